#pragma once
// Random input for headless runs: seeded taps, drags and holds through every screen, with the
// game's invariants checked after every frame.
//
// The monkey draws from its own generator, never the game's shared random source, so a seed
// replays the same presses whatever the game draws. A share of taps and holds aims at the
// centres of widgets a press would reach right now (menu controls, the shop, result screens,
// advertisement overlays); the rest land anywhere on the screen, on widgets or off them.
#include <cstdint>
#include <optional>
#include <random>
#include <set>
#include <string>

namespace app {

// What the invariant checks remember from one frame to the next.
struct InvariantWatch {
    int framesWithoutScreen = 0;
    double victorySince = -1;  // game clock when VICTORY was first seen with the play screen
};

// The first broken invariant after a frame, as "name: detail", or nothing when all hold:
// - squad: the squad list is never empty;
// - enemies: every enemy in the live list is active and not dead, and out of hit points only
//   when its kind's data gave it none (it has not been hit yet: the first hit kills it);
// - coins: the player's coins (held and stored) are never negative;
// - screen: the game state and the shown screen agree: WELCOME shows the menu, PLAYING the
//   play screen, DEFEAT the game-over screen, VICTORY the victory screen or, for the filled
//   bar's delay on the game clock, still the play screen; right after a scene reload no
//   screen is shown for at most a frame.
std::optional<std::string> CheckInvariants(InvariantWatch& watch);

class Monkey {
  public:
    // `events` pointer events (each press, move and release counts one) spread over `frames`.
    Monkey(uint64_t seed, uint64_t events, uint64_t frames);

    // Sends this frame's events; call after eng::Input::BeginFrame.
    void Feed();
    // Notes the screen shown after the frame, for the summary.
    void NoteScreen(const std::string& name);

    uint64_t EventsSent() const { return sent_; }
    // "seed S, E events, screens seen: ..." for the log.
    std::string Summary() const;

  private:
    enum class Gesture { None, Tap, Drag, Hold };
    struct Point {
        float x = 0, y = 0;
    };

    void StartGesture();
    Point RandomPoint();
    // A widget's centre a press would reach now, or a random point when none.
    Point AimedPoint();
    void Send(int kind, Point p);  // 0 press, 1 move, 2 release
    float Uniform(float a, float b);

    uint64_t seed_;
    uint64_t budget_;
    uint64_t sent_ = 0;
    uint64_t frame_ = 0;
    double framesPerEvent_;
    std::mt19937_64 rng_;
    Gesture gesture_ = Gesture::None;
    int framesLeft_ = 0;  // of the current gesture, or of the pause before the next
    Point at_, velocity_;
    std::set<std::string> screens_;
};

}  // namespace app
