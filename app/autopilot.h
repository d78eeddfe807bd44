#pragma once
// The autopilot (--autopilot): a player that plays the game as a person would, with one finger.
// Fed once per frame, after the front end's own input and before the world's frame, it reads
// the shown screen and the field and acts only through eng::Input, at pixel positions:
//
//   menu      closes the shop if it is open, waits a moment, then drags to start a run;
//   play      swipes (press, move, release over three frames) whenever a clearly better heading
//             turns up, a few times a second at most: away from zombies and bomb zombies, towards
//             strays and coins, keeping zombies within the guns' reach (autopilot_steering.h);
//   results   taps the buttons by widget name: on game over, continue when a rewarded
//             advertisement is ready and the seeded draw says so, otherwise no thanks; on victory,
//             claim or no thanks; the close button of an advertisement overlay.
//
// Its draws come from a private generator seeded from --seed, so the game's own random sequence
// is untouched and a seeded run replays exactly.
//
// The novice pilot (pilot.h) plays the same way with a new player's hand: in play it looks at
// the field only every so often, does not see an enemy that has just come, leaves coins and
// out-of-the-way strays alone, and misaims its drags. Menus and result screens are the same.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/pilot.h"
#include "engine/core/math.h"
#include "engine/random/random.h"

namespace autopilot {

class Autopilot {
  public:
    explicit Autopilot(uint64_t seed, Pilot pilot = Pilot::Expert);

    // One frame's worth of finger; `now` is the unscaled engine clock in seconds.
    void Feed(double now);

    // From now on every game over is answered with no thanks, whatever the draw.
    void DeclineContinues() { declineContinues_ = true; }

    // Swipes made in play since the start (for the report and tests).
    int Swipes() const { return swipes_; }

  private:
    enum class Touch { Press, Move, Release };
    struct Step {
        Touch touch;
        eng::Vec2 pixel;
    };

    void Decide(double now);
    // The novice keeps track of when each enemy came onto the field, frame by frame.
    void WatchThreats(double now);
    // The field as this pilot sees it.
    Field SeeField(double now) const;
    void OnMenu(double now);
    void OnPlay(double now);
    void OnGameOver(double now);
    void OnVictory(double now);
    // Taps the named widget if it is shown; false when it is not.
    bool TapWidget(std::string_view name, double now);
    void Swipe(eng::Vec2 direction, double now);

    // The private generator: uniform in [0, 1).
    float Draw();
    bool Chance(float p) { return Draw() < p; }

    eng::Random::Generator rng_;
    std::deque<Step> steps_;  // pointer events still to play, one per frame
    double nextAction_ = 0;   // no new gesture before this time
    std::string screen_;      // the screen seen at the last decision
    double screenSince_ = 0;
    float screenLook_ = 0;            // how long this screen is looked at before the first gesture
    std::optional<bool> wantReward_;  // the seeded choice for this result screen
    int swipes_ = 0;
    bool declineContinues_ = false;

    Pilot pilot_;
    Handicaps handicaps_;
    // The novice's misaims come from a generator of their own: the game's shared source is never
    // touched, so the field plays out from the same draws, and the gestures' own draws above
    // stay apart from the handicaps.
    eng::Random::Generator handicapRng_;
    ThreatMemory threats_;
    double nextLook_ = 0;  // the novice's next look at the field in play
};

}  // namespace autopilot
