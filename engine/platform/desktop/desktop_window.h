#pragma once
// The desktop front end's window: SDL2 with an OpenGL ES 2.0 context (ES 3.x accepted, it runs
// ES 2 code), high-DPI aware, vsync. Turns mouse and touch into the engine's one primary
// pointer (eng::Input) and Escape or the back button into Key::Escape, keeps Input's screen
// size at the drawable's, and tells the frame loop when to pause (focus lost, minimised).
// Works in a real window and under SDL's offscreen video driver (SDL_VIDEODRIVER=offscreen,
// EGL, no X server).
#include <cstdint>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/input/input.h"

namespace eng {

struct WindowOptions {
    std::string title = "Dusk Patrol";
    glm::ivec2 size{540, 960};  // window points; the drawable may be larger on high-DPI screens
    bool fullscreen = false;
    bool resizable = true;
    bool vsync = true;
};

// The largest size of `asked`'s shape that fits inside `room` (`asked` itself if it fits):
// a window asked bigger than the display opens at this size.
glm::ivec2 FitInside(glm::ivec2 asked, glm::ivec2 room);

class DesktopWindow {
  public:
    // Opens the window and its GL context; nullptr (and a logged error) when SDL or the GL
    // driver refuses.
    static std::unique_ptr<DesktopWindow> Open(const WindowOptions& options);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // Reads this frame's events: pointer, focus, resize. Starts Input's frame and feeds it the
    // presses, moves and releases. False once the user asked to quit.
    bool PollEvents();

    // The primary pointer as the game reads it (Input::Pointer()).
    const PointerState& Pointer() const { return Input::Pointer(); }
    // The drawable's size in physical pixels: the viewport and the screen size.
    glm::ivec2 DrawableSize() const { return drawable_; }
    glm::ivec2 WindowSize() const { return windowSize_; }
    // True while the window is minimised, hidden or without focus: the frame loop pauses
    // scaled time then.
    bool Paused() const { return minimised_ || !focused_; }
    // True for the frame whose events resized the drawable.
    bool Resized() const { return resized_; }
    // The GL context's version string, e.g. "OpenGL ES 3.2 Mesa ...".
    const std::string& GlVersion() const { return glVersion_; }

    // Saves the frame drawn so far as a PNG; call after drawing and before Present().
    bool SaveScreenshot(const std::string& path) const;
    // Shows the frame (swaps buffers; waits for vsync when on).
    void Present();

  private:
    DesktopWindow() = default;
    void UpdateSizes();
    glm::vec2 WindowToPixels(float x, float y) const;
    void HandleWindowEvent(uint8_t event);

    struct Handles;
    std::unique_ptr<Handles> sdl_;
    glm::ivec2 drawable_{0};
    glm::ivec2 windowSize_{0};
    bool focused_ = true;
    bool minimised_ = false;
    bool resized_ = false;
    bool quit_ = false;
    long long activeFinger_ = -1;  // SDL finger id holding the pointer, -1 for none or mouse
    bool mouseHeld_ = false;
    std::string glVersion_;
};

}  // namespace eng
