#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/time/time.h"

namespace eng::audio {

Mixer& Mixer::Get() {
    static Mixer mixer;
    return mixer;
}

Mixer::Channel* Mixer::Find(int channel) {
    for (Channel& c : channels_)
        if (c.id == channel) return &c;
    return nullptr;
}

int Mixer::AddChannel() {
    std::lock_guard lock(mutex_);
    channels_.push_back({nextChannel_});
    return nextChannel_++;
}

void Mixer::RemoveChannel(int channel) {
    std::lock_guard lock(mutex_);
    std::erase_if(channels_, [channel](const Channel& c) { return c.id == channel; });
    std::erase_if(voices_, [channel](const Voice& v) { return v.channel == channel; });
}

void Mixer::SetMute(int channel, bool mute) {
    std::lock_guard lock(mutex_);
    if (Channel* c = Find(channel)) c->mute = mute;
}

void Mixer::SetVolume(int channel, float volume) {
    std::lock_guard lock(mutex_);
    if (Channel* c = Find(channel)) c->volume = volume;
}

void Mixer::Play(int channel, std::shared_ptr<const AudioClip> clip, bool loop) {
    if (!clip || clip->samples.empty()) return;
    std::lock_guard lock(mutex_);
    if (!Find(channel)) return;
    voices_.push_back({channel, std::move(clip), 0, loop});
}

void Mixer::StopLoops(int channel) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [channel](const Voice& v) { return v.channel == channel && v.loop; });
}

void Mixer::StopAll(int channel) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [channel](const Voice& v) { return v.channel == channel; });
}

size_t Mixer::Voices() const {
    std::lock_guard lock(mutex_);
    return voices_.size();
}

void Mixer::Render(float* out, int frames) {
    std::fill(out, out + frames, 0.0f);
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        const Channel* c = Find(v.channel);
        // A muted voice still advances, so unmuting picks the tune up where it would be.
        const float gain = (c && !c->mute) ? c->volume : 0.0f;
        const std::vector<float>& s = v.clip->samples;
        for (int i = 0; i < frames && v.position < s.size(); ++i) {
            out[i] += s[v.position] * gain;
            if (++v.position == s.size() && v.loop) v.position = 0;
        }
    }
    std::erase_if(voices_, [](const Voice& v) { return v.position >= v.clip->samples.size(); });
    float peak = 0;
    for (int i = 0; i < frames; ++i) {
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
        peak = std::max(peak, std::fabs(out[i]));
    }
    lastPeak_ = peak;
    framesMixed_ += static_cast<uint64_t>(frames);
}

void AudioSystem::AfterUpdate(float /*dt*/) {
    Mixer& mixer = Mixer::Get();
    if (mixer.DeviceDriven()) return;
    owed_ += static_cast<double>(Time::UnscaledDeltaTime()) * kSampleRate;
    const auto frames = static_cast<int>(owed_);
    if (frames <= 0) return;
    owed_ -= frames;
    scratch_.resize(static_cast<size_t>(frames));
    mixer.Render(scratch_.data(), frames);
}

}  // namespace eng::audio
