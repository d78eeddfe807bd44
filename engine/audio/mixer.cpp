/*
 * Mixes voices, each a position in a clip, through channels that carry volume and mute. Play
 * appends a voice, and Render sums them all, drops the finished ones and limits the result. One
 * mutex guards both lists; Find, MakeRoom and MixVoice take no lock themselves and rely on the
 * caller holding it. Without a device, AudioSystem drives Render from the frame loop.
 */
#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/statics/statics.h"
#include "engine/time/time.h"

namespace eng::audio {

Mixer& Mixer::Get() {
    static Mixer mixer;
    return mixer;
}

namespace {
const StaticsOwner kStatics{
    StaticLasting("eng::audio::Mixer::Get()::mixer", "no channels, no voices",
                  "the sound output; channels and voices belong to live sources"),
};
}  // namespace

// Room for every voice and as many fading out, so starting one never allocates.
Mixer::Mixer() {
    voices_.reserve(2 * maxVoices_);
}

Mixer::Channel* Mixer::Find(int channel) {
    for (Channel& c : channels_)
        if (c.id == channel) return &c;
    return nullptr;
}

int Mixer::AddChannel() {
    std::lock_guard lock(mutex_);
    // Ids count up from 1 and a removed one is not handed out again, so a stale id finds nothing.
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

bool Mixer::Play(int channel, std::shared_ptr<const AudioClip> clip, bool loop, float gain) {
    if (!clip || clip->samples.empty()) return false;
    std::lock_guard lock(mutex_);
    // The channel is looked up first, so a call with an unknown one takes no other voice's place.
    if (!Find(channel) || !MakeRoom()) return false;
    voices_.push_back({channel, std::move(clip), 0, loop, gain});
    return true;
}

// With every place taken, the oldest one-shot starts fading out and gives its place up; the
// fading ones are cut when even their room runs out (a burst of starts within a few ms).
bool Mixer::MakeRoom() {
    size_t sounding = 0;
    Voice* oldest = nullptr;
    for (Voice& v : voices_) {
        if (v.fade >= 0) continue;
        ++sounding;
        // Voices are appended and erasing keeps their order, so the first sounding one-shot is the
        // oldest.
        if (!oldest && !v.loop) oldest = &v;
    }
    if (sounding >= maxVoices_) {
        if (!oldest) return false;
        // A fading voice no longer counts as sounding: with 16 one-shots playing, this leaves 15,
        // and the new voice makes 16 again.
        oldest->fade = kFadeSamples;
        ++voicesTaken_;
    }
    // Keeps the push_back in Play within the reserved capacity. The voice with the fewest fade
    // samples left is the quietest step to cut.
    if (voices_.size() >= voices_.capacity()) {
        auto quietest = voices_.end();
        for (auto it = voices_.begin(); it != voices_.end(); ++it)
            if (it->fade >= 0 && (quietest == voices_.end() || it->fade < quietest->fade))
                quietest = it;
        if (quietest == voices_.end()) return false;
        voices_.erase(quietest);
    }
    return true;
}

void Mixer::SetMaxVoices(size_t voices) {
    std::lock_guard lock(mutex_);
    maxVoices_ = voices < 1 ? 1 : voices;
    voices_.reserve(2 * maxVoices_);
}

size_t Mixer::MaxVoices() const {
    std::lock_guard lock(mutex_);
    return maxVoices_;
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
    return static_cast<size_t>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.fade < 0; }));
}

void Mixer::MixVoice(Voice& v, float* out, int frames) {
    const Channel* c = Find(v.channel);
    const float gain = (c && !c->mute) ? c->volume * v.gain : 0.0f;
    const std::vector<float>& s = v.clip->samples;
    if (v.fade >= 0) {
        // The gain falls in a straight line: full at 128 samples left, half at 64. Render drops
        // the voice once fade reaches 0.
        for (int i = 0; i < frames && v.position < s.size() && v.fade > 0; ++i) {
            out[i] += s[v.position] * gain * static_cast<float>(v.fade) / kFadeSamples;
            --v.fade;
            if (++v.position == s.size() && v.loop) v.position = 0;
        }
        return;
    }
    // In runs up to the clip's end, so the inner loop is a plain multiply-add. A muted voice
    // still advances, so unmuting picks the tune up where it would be.
    size_t i = 0;
    const auto total = static_cast<size_t>(frames);
    // A looping clip of 1000 samples at position 600, asked for 700 frames, gives runs of 400 and
    // 300 and stops at 300. A one-shot would end after the first run.
    while (i < total && v.position < s.size()) {
        const size_t run = std::min(total - i, s.size() - v.position);
        if (gain != 0.0f) {
            const float* from = s.data() + v.position;
            float* to = out + i;
            for (size_t k = 0; k < run; ++k)
                to[k] += from[k] * gain;
        }
        i += run;
        v.position += run;
        if (v.position == s.size() && v.loop) v.position = 0;
    }
}

void Mixer::Render(float* out, int frames) {
    std::fill(out, out + frames, 0.0f);
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_)
        MixVoice(v, out, frames);
    // Loops wrap to 0 on reaching the end, so only their fade can match here.
    std::erase_if(voices_, [](const Voice& v) {
        return v.fade == 0 || v.position >= v.clip->samples.size();
    });
    // Runs even with no voices left, because the limiter still holds the last 64 samples and has
    // to let them out.
    limiter_.Process(out, frames);
    float peak = 0;
    for (int i = 0; i < frames; ++i)
        peak = std::max(peak, std::fabs(out[i]));
    lastPeak_ = peak;
    if (peak > maxPeak_) maxPeak_ = peak;
    framesMixed_ += static_cast<uint64_t>(frames);
}

void AudioSystem::AfterUpdate(float /*dt*/) {
    Mixer& mixer = Mixer::Get();
    if (mixer.DeviceDriven()) return;
    owed_ += static_cast<double>(Time::UnscaledDeltaTime()) * kSampleRate;
    const auto frames = static_cast<int>(owed_);
    if (frames <= 0) return;
    // The fraction carries over: at 16 ms a frame owes 705.6 samples, so 705 are rendered, and the
    // next frame owes 706.2.
    owed_ -= frames;
    scratch_.resize(static_cast<size_t>(frames));
    mixer.Render(scratch_.data(), frames);
}

}  // namespace eng::audio
