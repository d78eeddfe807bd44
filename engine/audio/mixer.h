#pragma once
// The engine's audio: mono float clips at 44.1 kHz and one process-wide mixer that sums the
// voices playing on its channels. A channel is one audio source's line: its volume and mute
// flag apply to every voice on it (its looping music and its one-shot effects).
//
// The mixer holds at most MaxVoices() voices at once: a one-shot started when all are taken
// takes the place of the oldest one-shot, which fades out over a few milliseconds instead of
// stopping with a click; looping voices are never taken. The sum goes through a look-ahead
// limiter (limiter.h), so however many effects pile up the output stays under full scale and
// is never clipped.
//
// The mixer is driven by whoever consumes the sound: the desktop's audio device calls Render
// from its own thread; without a device (headless runs, a machine without sound) the
// AudioSystem renders each frame's worth itself and throws it away, so the same mixing runs
// and tests can measure what would be heard. All calls are thread-safe.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/limiter.h"
#include "engine/core/world.h"

namespace eng::audio {

inline constexpr int kSampleRate = 44100;

struct AudioClip {
    std::string name;
    std::vector<float> samples;  // mono, -1..1
    float Seconds() const { return static_cast<float>(samples.size()) / kSampleRate; }
};

class Mixer {
  public:
    static Mixer& Get();
    Mixer();

    int AddChannel();
    void RemoveChannel(int channel);
    void SetMute(int channel, bool mute);
    void SetVolume(int channel, float volume);
    // Starts a clip on a channel at `gain` (0..1); looping voices play until stopped. False
    // when nothing started: no such channel, an empty clip, or every voice taken by loops.
    bool Play(int channel, std::shared_ptr<const AudioClip> clip, bool loop, float gain = 1);
    // Stops the channel's looping voices, or all of its voices.
    void StopLoops(int channel);
    void StopAll(int channel);
    // Voices sounding, those fading out after being taken left aside.
    size_t Voices() const;
    static constexpr size_t kDefaultMaxVoices = 16;
    void SetMaxVoices(size_t voices);
    size_t MaxVoices() const;
    // One-shots that gave their place to a newer one, since the start.
    uint64_t VoicesTaken() const { return voicesTaken_; }

    // Mixes `frames` samples into out (overwriting it). Any thread.
    void Render(float* out, int frames);
    // A device consumes the mix, so the frame loop need not.
    void SetDeviceDriven(bool driven) { deviceDriven_ = driven; }
    bool DeviceDriven() const { return deviceDriven_; }
    // Loudest absolute sample of the last Render, and of every Render since ResetPeak, and
    // samples mixed so far.
    float LastPeak() const { return lastPeak_; }
    float MaxPeak() const { return maxPeak_; }
    void ResetPeak() { maxPeak_ = 0; }
    uint64_t FramesMixed() const { return framesMixed_; }

  private:
    struct Channel {
        int id;
        float volume = 1;
        bool mute = false;
    };
    struct Voice {
        int channel;
        std::shared_ptr<const AudioClip> clip;
        size_t position = 0;
        bool loop = false;
        float gain = 1;
        int fade = -1;  // samples left of the fade-out of a taken voice; -1 while it sounds
    };
    // About 3 ms: a taken voice's fade, short enough to free its place at once.
    static constexpr int kFadeSamples = 128;
    Channel* Find(int channel);
    bool MakeRoom();
    void MixVoice(Voice& voice, float* out, int frames);

    mutable std::mutex mutex_;
    std::vector<Channel> channels_;
    std::vector<Voice> voices_;
    size_t maxVoices_ = kDefaultMaxVoices;
    Limiter limiter_;
    int nextChannel_ = 1;
    std::atomic<bool> deviceDriven_{false};
    std::atomic<float> lastPeak_{0};
    std::atomic<float> maxPeak_{0};
    std::atomic<uint64_t> voicesTaken_{0};
    std::atomic<uint64_t> framesMixed_{0};
};

// Renders each frame's sound when no device does. Made by the first audio source of a world.
class AudioSystem : public WorldSystem {
  public:
    explicit AudioSystem(World&) {}
    void AfterUpdate(float dt) override;

  private:
    std::vector<float> scratch_;
    double owed_ = 0;
};

}  // namespace eng::audio
