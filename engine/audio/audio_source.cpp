/*
 * A source claims one mixer channel on first need, with channel_ at 0 until then, and sends both
 * its clip and its effects through it. Mute and volume are also kept here, so values set before
 * the channel exists are applied when it is made.
 */
#include "engine/audio/audio_source.h"

#include "engine/core/game_object.h"

namespace eng {

int AudioSource::Channel() {
    if (channel_ == 0) {
        channel_ = audio::Mixer::Get().AddChannel();
        audio::Mixer::Get().SetMute(channel_, mute_);
        audio::Mixer::Get().SetVolume(channel_, volume_);
    }
    return channel_;
}

void AudioSource::Awake() {
    GetGameObject()->GetWorld().System<audio::AudioSystem>();
    Channel();
    if (playOnAwake && clip) Play();
}

AudioSource::~AudioSource() {
    // The mixer erases the channel's voices with it, so loops and effects end here too.
    if (channel_ != 0) audio::Mixer::Get().RemoveChannel(channel_);
}

void AudioSource::Play() {
    audio::Mixer::Get().StopLoops(Channel());
    if (!clip) return;
    audio::Mixer::Get().Play(Channel(), clip, loop);
    playing_ = loop;
}

void AudioSource::Stop() {
    audio::Mixer::Get().StopLoops(Channel());
    playing_ = false;
}

bool AudioSource::PlayOneShot(std::shared_ptr<const audio::AudioClip> effect, float volumeScale) {
    return audio::Mixer::Get().Play(Channel(), std::move(effect), false, volumeScale);
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    if (channel_ != 0) audio::Mixer::Get().SetMute(channel_, mute);
}

void AudioSource::SetVolume(float volume) {
    volume_ = volume;
    if (channel_ != 0) audio::Mixer::Get().SetVolume(channel_, volume);
}

}  // namespace eng
