/*
 * Gives an autopilot a beginner's limits: it filters what the steering sees, delays when an enemy
 * counts as seen and yields an angle to turn a drag by. ThreatMemory holds the only lasting state;
 * Watch rebuilds it and Noticed reads it, so a frame's Watch has to come before its Noticed
 * queries. The other functions work on their arguments alone, Overlook editing the field in place
 * and AimError advancing the generator it is given.
 */
#include "app/pilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <glm/geometric.hpp>
#include <numbers>

namespace autopilot {

std::optional<Pilot> PilotByName(std::string_view name) {
    if (name == "expert") return Pilot::Expert;
    if (name == "novice") return Pilot::Novice;
    return std::nullopt;
}

const char* PilotName(Pilot pilot) {
    return pilot == Pilot::Novice ? "novice" : "expert";
}

std::string DescribeHandicaps(const Handicaps& h) {
    char text[320];
    std::snprintf(text, sizeof text,
                  "notices a new enemy %.2g s late, aims each drag off by an even draw within "
                  "%.0f degrees either way, redraws its drag only every %.2g s, %s, and picks up "
                  "a stray only when it lies ahead within %.2g units of its path",
                  h.noticeDelay, h.aimError, h.redrawEvery,
                  h.ignoresCoins ? "ignores coins" : "goes for coins", h.strayLane);
    return text;
}

void ThreatMemory::Watch(std::vector<uint64_t> ids, double now) {
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    // Both lists are sorted by id, so `old` only moves forward. With 3 and 7 remembered and ids 7
    // and 9 coming in, 3 is skipped, 7 keeps its time and 9 gets `now`.
    std::vector<std::pair<uint64_t, double>> kept;
    kept.reserve(ids.size());
    auto old = firstSeen_.begin();
    for (const uint64_t id : ids) {
        while (old != firstSeen_.end() && old->first < id)
            ++old;
        const bool known = old != firstSeen_.end() && old->first == id;
        kept.emplace_back(id, known ? old->second : now);
    }
    firstSeen_ = std::move(kept);
}

bool ThreatMemory::Noticed(uint64_t id, double now, double delay) const {
    const auto it =
        std::lower_bound(firstSeen_.begin(), firstSeen_.end(), id,
                         [](const auto& entry, uint64_t key) { return entry.first < key; });
    // A small allowance, so that a delay of a whole number of frames is not lost to rounding.
    return it != firstSeen_.end() && it->first == id && now - it->second >= delay - 1e-6;
}

void Overlook(Field& field, const Handicaps& handicaps) {
    if (handicaps.ignoresCoins) field.coins.clear();
    // Compares squared length, so a heading shorter than 0.5 counts as standing; this also keeps a
    // zero vector from reaching normalize.
    const bool walking = glm::dot(field.heading, field.heading) > 0.25f;
    const eng::Vec2 leader = field.squad.empty() ? eng::Vec2(0) : field.squad.front();
    const auto offTheWay = [&](eng::Vec2 stray) {
        if (!walking || field.squad.empty()) return true;
        const eng::Vec2 way = glm::normalize(field.heading);
        const eng::Vec2 to = stray - leader;
        const float ahead = glm::dot(to, way);
        // The cross product with a unit vector is the distance from the path's line. For way (0,
        // 1) and to (4, 2), ahead is 2 and aside is 4, so a lane of 3 drops the stray.
        const float aside = std::abs(to.x * way.y - to.y * way.x);
        return ahead <= 0 || aside > handicaps.strayLane;
    };
    std::erase_if(field.strays, offTheWay);
}

float AimError(eng::Random::Generator& generator, const Handicaps& handicaps) {
    // With a 32-bit draw the shift leaves 24 bits, which a float holds exactly, so the quotient
    // cannot round up to 1.
    const float unit = static_cast<float>(generator.Next() >> 8) / 16777216.0f;  // [0, 1)
    return handicaps.aimError * (2.0f * unit - 1.0f);
}

eng::Vec2 TurnedBy(eng::Vec2 direction, float degrees) {
    const float a = degrees * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(a);
    const float s = std::sin(a);
    return {direction.x * c - direction.y * s, direction.x * s + direction.y * c};
}

}  // namespace autopilot
