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

// The least square whose correctly rounded square root reaches `limit`: every square at or past
// it has a root of `limit` or more (the root never falls as the square grows) and every square
// below it a root under `limit`, so a search for points nearer than `limit` can pass over a
// point by its squared distance without taking the root. 0 for a limit of 0 or less, NaN for a
// NaN limit.
float SquaredDistanceCut(float limit);

}  // namespace eng
