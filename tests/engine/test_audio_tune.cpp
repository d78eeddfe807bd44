// Tunes rendered in one pass sound as the note-by-note synthesiser's voices mixed together.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/synth.h"
#include "engine/audio/tune.h"

namespace eng::audio {
namespace {

TEST(TuneTest, OnePassMatchesTheVoicesRenderedAndMixed) {
    struct Case {
        const char* what;
        Voicing voicing;
        std::vector<Note> notes;
    };
    const Case cases[] = {
        {"square bass with rests",
         {Wave::Square, 0.01f, 0.06f, 0.25f},
         {{45, 1, 0.6f}, {-1, 0.5f}, {52, 0.5f, 0.3f}, {57, 2, 0.5f}}},
        {"triangle lead", {Wave::Triangle, 0.01f, 0.05f, 0.5f}, {{69, 1, 0.3f}, {72, 1.5f, 0.3f}}},
        {"sine", {Wave::Sine, 0.005f, 0.08f, 0.5f}, {{81, 0.25f, 0.5f}}},
        {"saw", {Wave::Saw, 0.002f, 0.02f, 0.5f}, {{40, 0.75f, 0.4f}}},
        {"gliding sine", {Wave::Sine, 0.005f, 0.1f, 0.5f}, {{72, 1, 0.5f, -12}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const AudioClip other = Render("other", {{60, 3, 0.4f}}, 120, {Wave::Triangle});
        const AudioClip voice = Render("voice", c.notes, 120, c.voicing);
        const AudioClip mixed = MixClips("mixed", {&voice, &other}, 0.35f);
        const AudioClip tune = RenderTune(
            "tune", {{c.notes, c.voicing}, {{{60, 3, 0.4f}}, {Wave::Triangle}}}, 120, 0.35f);
        EXPECT_EQ(tune.name, "tune");
        ASSERT_EQ(tune.samples.size(), mixed.samples.size());
        // A glide steps its pitch by a constant factor rather than working it out afresh, so
        // its phase may wander a little by the end (a sine shows it without a square's steps).
        const float tolerance = c.notes[0].slide != 0 ? 0.02f : 1e-4f;
        float worst = 0;
        for (size_t i = 0; i < tune.samples.size(); ++i)
            worst = std::max(worst, std::fabs(tune.samples[i] - mixed.samples[i]));
        EXPECT_LT(worst, tolerance);
    }
}

}  // namespace
}  // namespace eng::audio
