#pragma once
// Vector maths for the engine and the game: GLM types under short names.
// Left-handed world: x to the screen's right, y up towards the camera, z up the screen.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

// Euler angles in degrees, applied z about Z, then x about X, then y about Y.
Quat EulerToQuat(const Vec3& degrees);
// The inverse of EulerToQuat, each angle in [0, 360).
Vec3 QuatToEuler(const Quat& q);

}  // namespace eng
