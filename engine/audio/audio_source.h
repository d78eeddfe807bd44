#pragma once
// An audio source: a component that plays its clip (looping or once) and one-shot effects on
// its own mixer channel. Its mute flag silences both at once without stopping them.
#include <memory>

#include "engine/audio/mixer.h"
#include "engine/core/component.h"

namespace eng {

class AudioSource : public Component {
  public:
    std::shared_ptr<const audio::AudioClip> clip;
    bool loop = true;
    bool playOnAwake = true;

    ~AudioSource() override;
    void Awake();

    void Play();  // restarts the clip
    void Stop();  // stops the clip; effects play out
    // An effect over the clip at `volumeScale` of the source's volume; false when the mixer
    // had no place for it.
    bool PlayOneShot(std::shared_ptr<const audio::AudioClip> effect, float volumeScale = 1);
    bool IsPlaying() const { return playing_; }

    bool Mute() const { return mute_; }
    void SetMute(bool mute);
    float Volume() const { return volume_; }
    void SetVolume(float volume);

  private:
    int Channel();
    int channel_ = 0;
    bool mute_ = false;
    bool playing_ = false;
    float volume_ = 1.0f;
};

}  // namespace eng
