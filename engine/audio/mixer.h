#pragma once
// The engine's audio: mono float clips at 44.1 kHz and one process-wide mixer that sums the
// voices playing on its channels. A channel is one audio source's line: its volume and mute
// flag apply to every voice on it (its looping music and its one-shot effects).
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

    int AddChannel();
    void RemoveChannel(int channel);
    void SetMute(int channel, bool mute);
    void SetVolume(int channel, float volume);
    // Starts a clip on a channel; looping voices play until stopped.
    void Play(int channel, std::shared_ptr<const AudioClip> clip, bool loop);
    // Stops the channel's looping voices, or all of its voices.
    void StopLoops(int channel);
    void StopAll(int channel);
    size_t Voices() const;

    // Mixes `frames` samples into out (overwriting it). Any thread.
    void Render(float* out, int frames);
    // A device consumes the mix, so the frame loop need not.
    void SetDeviceDriven(bool driven) { deviceDriven_ = driven; }
    bool DeviceDriven() const { return deviceDriven_; }
    // Loudest absolute sample of the last Render, and samples mixed so far.
    float LastPeak() const { return lastPeak_; }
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
    };
    Channel* Find(int channel);

    mutable std::mutex mutex_;
    std::vector<Channel> channels_;
    std::vector<Voice> voices_;
    int nextChannel_ = 1;
    std::atomic<bool> deviceDriven_{false};
    std::atomic<float> lastPeak_{0};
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
