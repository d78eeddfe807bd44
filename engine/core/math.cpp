#include "engine/core/math.h"

#include <cmath>
#include <limits>

namespace eng {

Quat EulerToQuat(const Vec3& degrees) {
    const Vec3 r = glm::radians(degrees);
    const Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
    const Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
    const Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
    return qy * qx * qz;
}

namespace {
float Wrap360(float deg) {
    float w = std::fmod(deg, 360.0f);
    if (w < 0) w += 360.0f;
    if (w >= 360.0f) w -= 360.0f;
    return w;
}
}  // namespace

Vec3 QuatToEuler(const Quat& q) {
    // R = Ry * Rx * Rz; read x from R[2][1] (row 1, column 2 in maths order) and the rest
    // from the entries that do not mix with it.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // glm is column-major: m[col][row].
    const float sx = -m[2][1];
    float x, y, z;
    if (std::fabs(sx) < 0.99999f) {
        x = std::asin(sx);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight along y: y and z turn about the same axis, so put it all in y.
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

float SquaredDistanceCut(float limit) {
    if (std::isnan(limit)) return limit;
    if (limit <= 0) return 0;  // every distance but NaN reaches it, and NaN squares stay NaN
    // The square of the limit is within a step or two of the least square whose root reaches
    // it: walk up to one that does (infinity does, its root being infinite), then down while
    // the next lower one does too.
    constexpr float kInf = std::numeric_limits<float>::infinity();
    float cut = limit * limit;
    while (!(std::sqrt(cut) >= limit))
        cut = std::nextafter(cut, kInf);
    for (float lower = std::nextafter(cut, 0.0f); cut > 0 && std::sqrt(lower) >= limit;
         lower = std::nextafter(cut, 0.0f))
        cut = lower;
    return cut;
}

}  // namespace eng
