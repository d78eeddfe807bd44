/*
 * Builds a clip's tracks and events and samples a track at a given time. The key builders turn
 * typed keys into Keyframes and hand each track to Add, which sorts it by time. The samplers look
 * for the first key after the time, by binary search or from the caller's hint, so they rely on
 * that order.
 */
#include "engine/anim/clip.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

template <class V, class ToVec4>
Track NumberTrack(std::string path, TrackProperty property,
                  const std::vector<std::pair<float, V>>& keys, ToVec4 toVec4) {
    Track track{std::move(path), property, {}};
    track.keys.reserve(keys.size());
    for (const auto& [time, value] : keys)
        track.keys.push_back({time, toVec4(value), nullptr});
    return track;
}

Vec4 FromVec3(const Vec3& v) {
    return Vec4(v, 0);
}

bool KeyBefore(const Keyframe& a, const Keyframe& b) {
    return a.time < b.time;
}

// The first key strictly after time.
std::vector<Keyframe>::const_iterator After(const Track& track, float time) {
    return std::upper_bound(track.keys.begin(), track.keys.end(), time,
                            [](float t, const Keyframe& k) { return t < k.time; });
}

// The index of the first key strictly after time, as After gives it: the hint when it is that
// index (every key before it at or before time, the key at it after time), the next one when the
// playhead has just passed a key, a search otherwise.
size_t AfterFrom(const Track& track, float time, size_t& hint) {
    const std::vector<Keyframe>& keys = track.keys;
    const size_t n = keys.size();
    // A hint may lie past the last key, so i <= n is tested before any key is read, and keys[i] is
    // skipped when i is n.
    auto fits = [&](size_t i) {
        return i <= n && (i == 0 || keys[i - 1].time <= time) && (i == n || time < keys[i].time);
    };
    // The second test moves hint itself on, so it already holds the answer if that fits. With keys
    // at 0, 0.1 and 0.2 and hint 1, time 0.15 gives 2 without a search; looping back to 0.05 from
    // hint 3 needs one.
    if (!fits(hint) && !fits(++hint)) hint = static_cast<size_t>(After(track, time) - keys.begin());
    return hint;
}

// The track must have keys, as next is read even when it is begin. Keys at 1 and 3 with values 10
// and 20 give u = 0.25 and the value 12.5 at time 1.5.
Vec4 Blend(const Track& track, std::vector<Keyframe>::const_iterator next, float time) {
    if (next == track.keys.begin()) return next->value;
    if (next == track.keys.end()) return track.keys.back().value;
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    const float span = b.time - a.time;
    const float u = span > 0 ? (time - a.time) / span : 1;
    return a.value + (b.value - a.value) * u;
}

}  // namespace

// The sort is stable, so keys with equal times keep the order given; from that time on the last of
// them counts, which lets a blended track jump.
Clip& Clip::Add(Track track) {
    std::stable_sort(track.keys.begin(), track.keys.end(), KeyBefore);
    tracks.push_back(std::move(track));
    return *this;
}

Clip& Clip::SpriteKeys(std::string path, const std::vector<std::pair<float, const Sprite*>>& keys) {
    Track track{std::move(path), TrackProperty::Sprite, {}};
    for (const auto& [time, sprite] : keys)
        track.keys.push_back({time, Vec4(0), sprite});
    return Add(std::move(track));
}

Clip& Clip::SpriteFrames(std::string path, const std::vector<const Sprite*>& frames, float fps) {
    std::vector<std::pair<float, const Sprite*>> keys;
    // At 10 fps, three frames get keys at 0, 0.1 and 0.2; the clip's length is not touched. An fps
    // of zero or less puts every key at 0, so the last frame shows.
    const float step = fps > 0 ? 1 / fps : 0;
    for (size_t i = 0; i < frames.size(); ++i)
        keys.emplace_back(static_cast<float>(i) * step, frames[i]);
    return SpriteKeys(std::move(path), keys);
}

Clip& Clip::PositionKeys(std::string path, const std::vector<std::pair<float, Vec3>>& keys) {
    return Add(NumberTrack(std::move(path), TrackProperty::LocalPosition, keys, FromVec3));
}

Clip& Clip::RotationKeys(std::string path, const std::vector<std::pair<float, Vec3>>& keys) {
    return Add(NumberTrack(std::move(path), TrackProperty::LocalRotation, keys, FromVec3));
}

Clip& Clip::ScaleKeys(std::string path, const std::vector<std::pair<float, Vec3>>& keys) {
    return Add(NumberTrack(std::move(path), TrackProperty::LocalScale, keys, FromVec3));
}

Clip& Clip::ColorKeys(std::string path, const std::vector<std::pair<float, Color>>& keys) {
    return Add(NumberTrack(std::move(path), TrackProperty::Color, keys,
                           [](const Color& c) { return Vec4(c.r, c.g, c.b, c.a); }));
}

Clip& Clip::AlphaKeys(std::string path, const std::vector<std::pair<float, float>>& keys) {
    return Add(NumberTrack(std::move(path), TrackProperty::Alpha, keys,
                           [](float a) { return Vec4(a, 0, 0, 0); }));
}

Clip& Clip::ActiveKeys(std::string path, const std::vector<std::pair<float, bool>>& keys) {
    return Add(NumberTrack(std::move(path), TrackProperty::Active, keys,
                           [](bool on) { return Vec4(on ? 1.0f : 0.0f, 0, 0, 0); }));
}

Clip& Clip::Event(float time, std::function<void(GameObject&)> call) {
    // Inserting after events of equal time keeps those in the order they were added.
    auto at = std::upper_bound(events.begin(), events.end(), time,
                               [](float t, const AnimEvent& e) { return t < e.time; });
    events.insert(at, AnimEvent{time, std::move(call)});
    return *this;
}

float Clip::LocalTime(double t) const {
    // This also keeps a zero length away from fmod, which would give NaN. With length 0.5, a
    // playhead of 1.25 gives 0.25 when looping and 0.5 when not; a looping one at exactly 1 gives
    // 0, the start.
    if (length <= 0) return 0;
    if (!loop) return static_cast<float>(std::min(t, double{length}));
    return static_cast<float>(std::fmod(t, double{length}));
}

Vec4 SampleLinear(const Track& track, float time) {
    if (track.keys.empty()) return Vec4(0);
    return Blend(track, After(track, time), time);
}

const Keyframe* SampleStep(const Track& track, float time) {
    // The result points into track.keys, so it holds only until that vector changes.
    if (track.keys.empty()) return nullptr;
    auto next = After(track, time);
    return next == track.keys.begin() ? &*next : &*(next - 1);
}

Vec4 SampleLinear(const Track& track, float time, size_t& hint) {
    if (track.keys.empty()) return Vec4(0);
    const size_t next = AfterFrom(track, time, hint);
    return Blend(track, track.keys.begin() + static_cast<std::ptrdiff_t>(next), time);
}

const Keyframe* SampleStep(const Track& track, float time, size_t& hint) {
    if (track.keys.empty()) return nullptr;
    const size_t next = AfterFrom(track, time, hint);
    return &track.keys[next == 0 ? 0 : next - 1];
}

}  // namespace eng
