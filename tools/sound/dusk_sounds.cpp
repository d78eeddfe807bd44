// Writes every sound of the game into a folder as 16-bit mono WAV files at 44.1 kHz: each
// effect under its report name (gunshot.wav, ...), the two tunes (MainMenu.wav, Gameplay.wav),
// and firefight.wav, two seconds of sixteen guns with hits and deaths through the game's
// mixer, as a crowded moment of a run sounds. Prints each file's length and peak.
//
//     dusk_sounds OUT
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/mixer.h"
#include "game/ui/sound_bank.h"
#include "game/ui/sound_effects.h"

namespace {

using eng::audio::kSampleRate;

void Put(std::ofstream& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.put(static_cast<char>((value >> (8 * i)) & 0xff));
}

bool WriteWav(const std::filesystem::path& path, const std::vector<float>& samples) {
    std::ofstream out(path, std::ios::binary);
    const auto data = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    Put(out, 36 + data, 4);
    out.write("WAVEfmt ", 8);
    Put(out, 16, 4);
    Put(out, 1, 2);  // plain samples
    Put(out, 1, 2);  // one channel
    Put(out, kSampleRate, 4);
    Put(out, kSampleRate * 2, 4);
    Put(out, 2, 2);
    Put(out, 16, 2);
    out.write("data", 4);
    Put(out, data, 4);
    for (float s : samples) {
        const auto v = static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        Put(out, static_cast<uint16_t>(v), 2);
    }
    return static_cast<bool>(out);
}

bool Write(const std::filesystem::path& dir, const std::string& name,
           const std::vector<float>& samples) {
    float peak = 0;
    for (float s : samples)
        peak = std::max(peak, std::fabs(s));
    std::printf("%-14s %6.3f s  peak %.3f\n", name.c_str(),
                static_cast<double>(samples.size()) / kSampleRate, static_cast<double>(peak));
    return WriteWav(dir / (name + ".wav"), samples);
}

// Two seconds of a squad of sixteen in a fight, through the game's own mixer and its voice
// limit: shots as often as the guns' cadence and the squad-wide gap let them, a hit and a
// death now and then, over the tune.
std::vector<float> Firefight() {
    eng::audio::Mixer& mixer = eng::audio::Mixer::Get();
    const int channel = mixer.AddChannel();
    mixer.Play(channel, game::Sounds().gameplay, true);
    std::vector<float> out;
    constexpr int kBlock = 441;  // 10 ms
    for (int block = 0; block < 200; ++block) {
        if (block % 7 == 0) mixer.Play(channel, SfxClip(Sfx::GUNSHOT), false);
        if (block % 9 == 4) mixer.Play(channel, SfxClip(Sfx::BULLET_HIT), false, 0.9f);
        if (block % 31 == 12) mixer.Play(channel, SfxClip(Sfx::ENEMY_DEATH), false);
        if (block % 45 == 20) mixer.Play(channel, SfxClip(Sfx::COIN_PICKUP), false);
        std::vector<float> chunk(kBlock);
        mixer.Render(chunk.data(), kBlock);
        out.insert(out.end(), chunk.begin(), chunk.end());
    }
    mixer.RemoveChannel(channel);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: dusk_sounds OUT\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    bool ok = true;
    for (int i = 0; i < SFX_COUNT; ++i) {
        const auto effect = static_cast<Sfx>(i);
        ok = Write(dir, std::string(SfxName(effect)), SfxClip(effect)->samples) && ok;
    }
    ok = Write(dir, "MainMenu", game::Sounds().mainMenu->samples) && ok;
    ok = Write(dir, "Gameplay", game::Sounds().gameplay->samples) && ok;
    ok = Write(dir, "firefight", Firefight()) && ok;
    if (!ok) std::fprintf(stderr, "dusk_sounds: cannot write into %s\n", argv[1]);
    return ok ? 0 : 1;
}
