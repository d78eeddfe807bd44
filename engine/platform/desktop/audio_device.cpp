/*
 * Opens SDL's audio output and lets its callback pull mono float samples from the mixer for as
 * long as the AudioDevice lives.
 */
#include "engine/platform/desktop/audio_device.h"

#include <SDL.h>

#include <string>

#include "engine/audio/mixer.h"
#include "engine/log/log.h"

namespace eng {
namespace {

void Fill(void* /*user*/, Uint8* stream, int bytes) {
    // SDL counts bytes and Render takes a count of floats: 4096 bytes are 1024 samples.
    audio::Mixer::Get().Render(reinterpret_cast<float*>(stream),
                               bytes / static_cast<int>(sizeof(float)));
}

}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        LogMessage(std::string("no sound: ") + SDL_GetError());
        return nullptr;
    }
    SDL_AudioSpec want{};
    want.freq = audio::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = Fill;
    SDL_AudioSpec have{};
    // The final 0 allows no format changes, so SDL converts as needed and Fill's mono float layout
    // holds.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        LogMessage(std::string("no sound: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    audio::Mixer::Get().SetDeviceDriven(true);
    // Devices open paused, so the mixer is marked device-driven before the first callback.
    SDL_PauseAudioDevice(id, 0);
    return std::unique_ptr<AudioDevice>(new AudioDevice(id));
}

AudioDevice::~AudioDevice() {
    SDL_CloseAudioDevice(id_);
    audio::Mixer::Get().SetDeviceDriven(false);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace eng
