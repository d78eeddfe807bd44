// The desktop window's pointer and pause state, fed with SDL events as the window system would
// send them. Runs on SDL's offscreen driver.
#include <cstdlib>
#include <memory>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/platform/desktop/desktop_window.h"

namespace eng {
namespace {

// Pointer positions expected below follow from this size: events count y from the top, so y 20
// becomes 200 - 20 = 180.
constexpr glm::ivec2 kSize{100, 200};

class DesktopWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Must come before the window opens, since SDL picks its video driver when video starts.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        WindowOptions options;
        options.size = kSize;
        options.vsync = false;
        window_ = DesktopWindow::Open(options);
        ASSERT_NE(window_, nullptr);
        window_->PollEvents();  // whatever the driver says on opening
        // Input is static and outlives each window, so state from an earlier test must be cleared.
        Input::Reset();
        // Events carry this id to name their window; it is read from the GL context that opening
        // made current.
        id_ = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    }

    // Motion and button events use different members of the SDL_Event union, so the fields are
    // filled by type. The which argument names the source device; SDL_TOUCH_MOUSEID marks a mouse
    // event that SDL derives from a touch.
    void Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = id_;
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.windowID = id_;
            e.button.which = which;
            e.button.button = button;
            e.button.x = x;
            e.button.y = y;
        }
        // SDL copies the event into its queue, so the local may go; nothing reacts until Frame
        // polls.
        SDL_PushEvent(&e);
    }
    // Touch positions are fractions of the window from its top left, not pixels.
    void Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }
    void Window(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = id_;
        e.window.event = event;
        SDL_PushEvent(&e);
    }
    // Returns the window's own state by reference; tests copy it into a PointerState to keep one
    // frame's values.
    const PointerState& Frame() {
        window_->PollEvents();
        return window_->Pointer();
    }

    std::unique_ptr<DesktopWindow> window_;
    Uint32 id_ = 0;
};

// Down and up are reported only in the frame of the change, while held lasts from press to
// release.
TEST_F(DesktopWindowTest, MousePressHoldAndReleaseInPixelsFromTheBottomLeft) {
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    PointerState p = Frame();
    EXPECT_TRUE(p.down && p.held && !p.up);
    EXPECT_EQ(p.position, glm::vec2(10, 180));

    Mouse(SDL_MOUSEMOTION, 30, 40);
    p = Frame();
    EXPECT_TRUE(!p.down && p.held && !p.up);
    EXPECT_EQ(p.position, glm::vec2(30, 160));

    Mouse(SDL_MOUSEBUTTONUP, 35, 45);
    p = Frame();
    EXPECT_TRUE(!p.down && !p.held && p.up);
    EXPECT_EQ(p.position, glm::vec2(35, 155));

    // With no new event the release must not be reported again.
    p = Frame();
    EXPECT_FALSE(p.down || p.held || p.up);
}

// Both events arrive in one poll, so a quick tap must still show its two edges although the button
// is already up at the end.
TEST_F(DesktopWindowTest, TapWithinOneFrameIsBothDownAndUp) {
    Mouse(SDL_MOUSEBUTTONDOWN, 50, 100);
    Mouse(SDL_MOUSEBUTTONUP, 50, 100);
    PointerState p = Frame();
    EXPECT_TRUE(p.down && p.up && !p.held);
}

TEST_F(DesktopWindowTest, OtherButtonsAreNotThePointer) {
    Mouse(SDL_MOUSEBUTTONDOWN, 50, 100, SDL_BUTTON_RIGHT);
    EXPECT_FALSE(Frame().down);
}

TEST_F(DesktopWindowTest, FirstTouchIsThePointerAndItsMouseEchoIsIgnored) {
    Finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f);
    Mouse(SDL_MOUSEBUTTONDOWN, 25, 150, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
    PointerState p = Frame();
    EXPECT_TRUE(p.down && p.held);
    // 0.25 of 100 is 25, and 0.75 down from the top of 200 leaves 50 from the bottom.
    EXPECT_EQ(p.position, glm::vec2(25, 50));

    Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f);  // a second finger does not take over
    Finger(SDL_FINGERMOTION, 8, 0.9f, 0.9f);
    Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f);
    p = Frame();
    EXPECT_FALSE(p.down);
    // Follows finger 7; finger 8 would have given (90, 20).
    EXPECT_EQ(p.position, glm::vec2(50, 100));

    Finger(SDL_FINGERUP, 8, 0.9f, 0.9f);
    // Lifting the second finger must not end the first one's press.
    EXPECT_TRUE(Frame().held);
    Finger(SDL_FINGERUP, 7, 0.5f, 0.5f);
    Mouse(SDL_MOUSEBUTTONUP, 50, 100, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
    p = Frame();
    EXPECT_TRUE(p.up && !p.held);
}

TEST_F(DesktopWindowTest, LosingFocusOrMinimisingPausesAndEndsAPress) {
    EXPECT_FALSE(window_->Paused());
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
    Frame();
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    // No button release was sent: losing focus alone must end the press, or it would stay held.
    PointerState p = Frame();
    EXPECT_TRUE(window_->Paused());
    EXPECT_TRUE(p.up && !p.held);
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    Frame();
    EXPECT_FALSE(window_->Paused());

    Window(SDL_WINDOWEVENT_MINIMIZED);
    Frame();
    EXPECT_TRUE(window_->Paused());
    Window(SDL_WINDOWEVENT_RESTORED);
    Frame();
    EXPECT_FALSE(window_->Paused());
}

TEST_F(DesktopWindowTest, ResizeChangesTheDrawableAndTheScreenSize) {
    SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 300, 400);
    Frame();
    // Set only for the frame that takes in the new size; the next Frame clears it.
    EXPECT_TRUE(window_->Resized());
    EXPECT_EQ(window_->DrawableSize(), glm::ivec2(300, 400));
    EXPECT_EQ(Input::ScreenWidth(), 300);
    EXPECT_EQ(Input::ScreenHeight(), 400);
    Frame();
    EXPECT_FALSE(window_->Resized());
}

}  // namespace
}  // namespace eng
