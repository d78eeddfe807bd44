#pragma once
// The desktop's sound output: an SDL2 audio device whose callback, on SDL's audio thread,
// pulls the engine mixer's output. Without a usable device (no sound card, a test machine) the
// game runs on silently and the frame loop keeps the mixer running.
#include <memory>

namespace eng {

class AudioDevice {
  public:
    // nullptr, after one log message, when no device opens.
    static std::unique_ptr<AudioDevice> Open();
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

  private:
    explicit AudioDevice(unsigned id) : id_(id) {}
    unsigned id_;
};

}  // namespace eng
