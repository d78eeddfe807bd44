/*
 * Plays the engine mixer through a Web Audio script processor and passes vibration and suspend
 * requests to the browser. Start opens the context and hands the page the address of g_block; from
 * then on each audio callback calls duskpatrol_audio_render to fill that block and copies it to
 * the output.
 */
#include "engine/platform/web/web_audio.h"

#include <emscripten/emscripten.h>

#include <vector>

#include "engine/audio/mixer.h"
#include "engine/audio/vibration.h"
#include "engine/log/log.h"

namespace eng::web_audio {
namespace {

constexpr int kBlock = 2048;  // samples a callback; about 46 ms at 44.1 kHz
bool g_started = false;
// Must not be resized after Start: the page keeps the raw address of its samples.
std::vector<float> g_block(kBlock);

// clang-format off
EM_JS(int, DuskOpenAudio, (int sampleRate, int block, float* samples), {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    var context;
    try {
        context = new Context({ sampleRate: sampleRate });
    } catch (e) {
        context = new Context();
    }
    var node = context.createScriptProcessor(block, 0, 1);
    node.onaudioprocess = function (e) {
        var out = e.outputBuffer.getChannelData(0);
        Module._duskpatrol_audio_render(out.length);
        // HEAPF32 is indexed in floats, so the byte address is divided by 4. The view is taken
        // anew each callback, after the render, because growing the heap replaces HEAPF32.
        out.set(HEAPF32.subarray(samples >> 2, (samples >> 2) + out.length));
    };
    node.connect(context.destination);
    if (context.state === 'suspended') context.resume();
    Module.duskAudio = context;
    return 1;
});

EM_JS(void, DuskVibrate, (int milliseconds), {
    if (navigator.vibrate) navigator.vibrate(milliseconds);
});

EM_JS(void, DuskSuspendAudio, (int suspended), {
    var context = Module.duskAudio;
    if (!context) return;
    if (suspended) context.suspend(); else context.resume();
});
// clang-format on

}  // namespace

bool Start() {
    if (g_started) return true;
    if (!DuskOpenAudio(audio::kSampleRate, kBlock, g_block.data())) {
        LogMessage("no sound: the browser has no Web Audio");
        return false;
    }
    // Set after success alone, so a failed Start can be tried again.
    g_started = true;
    audio::Mixer::Get().SetDeviceDriven(true);
    return true;
}

void SetSuspended(bool suspended) {
    if (g_started) DuskSuspendAudio(suspended ? 1 : 0);
}

void UseVibration() {
    vibration::SetMotor([](int milliseconds) { DuskVibrate(milliseconds); });
}

}  // namespace eng::web_audio

// The audio context's callback: mixes `frames` samples into the block the page copies out.
extern "C" EMSCRIPTEN_KEEPALIVE void duskpatrol_audio_render(int frames) {
    auto& block = eng::web_audio::g_block;
    // Keeps the mixer from writing past g_block if asked for more than kBlock samples.
    if (frames > static_cast<int>(block.size())) frames = static_cast<int>(block.size());
    eng::audio::Mixer::Get().Render(block.data(), frames);
}
