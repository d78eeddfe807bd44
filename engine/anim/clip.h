#pragma once
// An animation clip: tracks keyed over time and events at given times, built in code.
//
//   auto flyIn = std::make_shared<Clip>("FlyToPlayer", 0.5f);
//   flyIn->PositionKeys("", {{0, {999, 0, 0}}, {0.5f, {0.3f, 0, 0}}})
//        .Event(0.5f, AnimEvent::Call<&SCR_Gun::Use>());
//
// Tracks target the animator's own object (path "") or a child by path ("Body/Sprite"). Numbers
// (position, rotation, scale, colour, alpha) blend linearly between keys; sprites and active
// flags hold each key until the next. Before the first key a track shows the first key, after
// the last it holds the last.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace eng {

struct Sprite;

enum class TrackProperty { Sprite, LocalPosition, LocalRotation, LocalScale, Color, Alpha, Active };

struct Keyframe {
    float time = 0;
    Vec4 value{0};  // xyz for transforms, rgba for colour, x for alpha, x != 0 for active
    const Sprite* sprite = nullptr;
};

struct Track {
    std::string path;
    TrackProperty property = TrackProperty::LocalPosition;
    std::vector<Keyframe> keys;  // in time order
};

// A call at a time of the clip. Made with AnimEvent::Call, it calls a method of a component on
// the animator's own object (CallInParent: on it or the nearest parent that has one), enabled
// or not; with no such component it does nothing.
struct AnimEvent {
    float time = 0;
    std::function<void(GameObject&)> call;

    template <auto Method>
    static std::function<void(GameObject&)> Call();
    template <auto Method>
    static std::function<void(GameObject&)> CallInParent();
};

struct Clip {
    Clip() = default;
    explicit Clip(std::string clipName, float clipLength = 1, bool looping = false)
        : name(std::move(clipName)), length(clipLength), loop(looping) {}

    std::string name;
    float length = 1;  // seconds; events and exit times are measured against it
    bool loop = false;
    std::vector<Track> tracks;
    std::vector<AnimEvent> events;  // in time order

    Clip& SpriteKeys(std::string path, const std::vector<std::pair<float, const Sprite*>>& keys);
    // Frames shown one after the other at fps frames per second, from time 0.
    Clip& SpriteFrames(std::string path, const std::vector<const Sprite*>& frames, float fps);
    Clip& PositionKeys(std::string path, const std::vector<std::pair<float, Vec3>>& keys);
    // Euler angles in degrees, blended per angle (no wrapping through 360).
    Clip& RotationKeys(std::string path, const std::vector<std::pair<float, Vec3>>& keys);
    Clip& ScaleKeys(std::string path, const std::vector<std::pair<float, Vec3>>& keys);
    Clip& ColorKeys(std::string path, const std::vector<std::pair<float, Color>>& keys);
    Clip& AlphaKeys(std::string path, const std::vector<std::pair<float, float>>& keys);
    Clip& ActiveKeys(std::string path, const std::vector<std::pair<float, bool>>& keys);
    Clip& Event(float time, std::function<void(GameObject&)> call);

    // The time within the clip for a playhead that has run t seconds: wrapped when looping,
    // held at the end otherwise.
    float LocalTime(double t) const;

  private:
    Clip& Add(Track track);
};

// The blended value of a number track, and the key in force for a stepped one.
Vec4 SampleLinear(const Track& track, float time);
const Keyframe* SampleStep(const Track& track, float time);
// The same answers, starting from where the last sample of this track landed: `hint` is the
// index of the first key after the time, kept between calls by the caller. A playhead moves a
// little each frame, so the key it needs is almost always the one it had or the next.
Vec4 SampleLinear(const Track& track, float time, size_t& hint);
const Keyframe* SampleStep(const Track& track, float time, size_t& hint);

namespace detail {
template <class M>
struct MemberOf;
template <class C>
struct MemberOf<void (C::*)()> {
    using type = C;
};
}  // namespace detail

template <auto Method>
std::function<void(GameObject&)> AnimEvent::Call() {
    using T = typename detail::MemberOf<decltype(Method)>::type;
    return [](GameObject& o) {
        if (T* c = o.GetComponent<T>()) (c->*Method)();
    };
}

template <auto Method>
std::function<void(GameObject&)> AnimEvent::CallInParent() {
    using T = typename detail::MemberOf<decltype(Method)>::type;
    return [](GameObject& o) {
        if (T* c = o.GetComponentInParent<T>()) (c->*Method)();
    };
}

}  // namespace eng
