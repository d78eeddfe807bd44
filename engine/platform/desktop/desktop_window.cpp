#include "engine/platform/desktop/desktop_window.h"

#include <SDL2/SDL.h>
#include <glm/common.hpp>

#include <algorithm>
#include <string>
#include <string_view>

#include "engine/log/log.h"
#include "engine/render/gl.h"
#include "engine/render/screenshot.h"

namespace eng {

struct DesktopWindow::Handles {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

namespace {

// Asks for ES 2.0 first, then ES 3.0: drivers that only hand out ES 3.x still run ES 2 code.
SDL_GLContext CreateContext(SDL_Window* window) {
    const int versions[][2] = {{2, 0}, {3, 0}};
    for (const auto& v : versions) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, v[0]);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, v[1]);
        if (SDL_GLContext context = SDL_GL_CreateContext(window)) return context;
        LogMessage(std::string("Window: no OpenGL ES ") + std::to_string(v[0]) + "." +
                   std::to_string(v[1]) + " context: " + SDL_GetError());
    }
    return nullptr;
}

// Without a display SDL falls back on its drivers that show nothing (offscreen, dummy): a
// player would sit before a game that never appears. Those serve only when asked for by name.
bool DriverWasChosen() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return false;
    const std::string name = driver;
    if (name != "offscreen" && name != "dummy") return true;
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    return asked && std::string(asked).find(name) != std::string::npos;
}

// The largest size of the asked-for shape that fits the display's usable area (less task
// bars and docks), so a window asked bigger than the screen opens whole. The offscreen driver
// has no real display and keeps the size asked for: its pictures are of that size.
glm::ivec2 FitToDisplay(glm::ivec2 asked) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::string_view(driver) == "offscreen") return asked;
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return asked;
    return FitInside(asked, {usable.w, usable.h});
}

}  // namespace

glm::ivec2 FitInside(glm::ivec2 asked, glm::ivec2 room) {
    if (asked.x <= room.x && asked.y <= room.y) return asked;
    const double scale =
        std::min(static_cast<double>(room.x) / asked.x, static_cast<double>(room.y) / asked.y);
    return {std::max(1, static_cast<int>(asked.x * scale)),
            std::max(1, static_cast<int>(asked.y * scale))};
}

std::unique_ptr<DesktopWindow> DesktopWindow::Open(const WindowOptions& options) {
    // EGL serves both the offscreen driver and X11 the same way; SDL_HINT_* in the
    // environment still win.
    SDL_SetHintWithPriority(SDL_HINT_VIDEO_X11_FORCE_EGL, "1", SDL_HINT_DEFAULT);
    // The first click on an unfocused window is a real press, as a tap is on a phone.
    SDL_SetHintWithPriority(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1", SDL_HINT_DEFAULT);
    constexpr const char* kNoDisplay =
        "Window: there is no display to open a window on; run with --headless, or with "
        "SDL_VIDEODRIVER=offscreen to draw without a display";
    // Checked before SDL looks for one, which has its own libraries print lines of their own.
    if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY") &&
        !SDL_getenv("SDL_VIDEODRIVER")) {
        LogError(kNoDisplay);
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        LogError(std::string("Window: SDL video did not start: ") + SDL_GetError());
        return nullptr;
    }
    if (!DriverWasChosen()) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        LogError(kNoDisplay);
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    std::unique_ptr<DesktopWindow> self(new DesktopWindow());
    self->sdl_ = std::make_unique<Handles>();
    const glm::ivec2 size = options.fullscreen ? options.size : FitToDisplay(options.size);
    if (size != options.size)
        LogMessage("Window: " + std::to_string(options.size.x) + "x" +
                   std::to_string(options.size.y) + " does not fit the display; opened at " +
                   std::to_string(size.x) + "x" + std::to_string(size.y));
    self->sdl_->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, size.x, size.y, flags);
    if (self->sdl_->window == nullptr) {
        LogError(std::string("Window: cannot open: ") + SDL_GetError());
        return nullptr;
    }
    self->sdl_->context = CreateContext(self->sdl_->window);
    if (self->sdl_->context == nullptr) {
        LogError("Window: the GL driver offers no OpenGL ES context");
        return nullptr;
    }
    if (options.vsync && SDL_GL_SetSwapInterval(1) != 0) {
        LogMessage(std::string("Window: no vsync: ") + SDL_GetError());
    }
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    self->glVersion_ = version ? version : "";
    self->UpdateSizes();
    return self;
}

DesktopWindow::~DesktopWindow() {
    if (sdl_) {
        if (sdl_->context) SDL_GL_DeleteContext(sdl_->context);
        if (sdl_->window) SDL_DestroyWindow(sdl_->window);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void DesktopWindow::UpdateSizes() {
    glm::ivec2 before = drawable_;
    SDL_GL_GetDrawableSize(sdl_->window, &drawable_.x, &drawable_.y);
    SDL_GetWindowSize(sdl_->window, &windowSize_.x, &windowSize_.y);
    if (drawable_ != before) resized_ = true;
    Input::SetScreenSize(drawable_.x, drawable_.y);
}

glm::vec2 DesktopWindow::WindowToPixels(float x, float y) const {
    // Mouse events come in window points; the drawable may have more pixels (high DPI).
    glm::vec2 scale = glm::vec2(drawable_) / glm::max(glm::vec2(windowSize_), glm::vec2(1.0f));
    return {x * scale.x, (static_cast<float>(windowSize_.y) - y) * scale.y};
}

bool DesktopWindow::PollEvents() {
    Input::BeginFrame();
    resized_ = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                quit_ = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
                // Touches also arrive as synthetic mouse events; the finger events handle them.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                    break;
                if (activeFinger_ < 0) {
                    mouseHeld_ = true;
                    Input::Press(WindowToPixels(static_cast<float>(e.button.x),
                                                static_cast<float>(e.button.y)));
                }
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID || activeFinger_ >= 0) break;
                Input::MoveTo(
                    WindowToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT ||
                    !mouseHeld_)
                    break;
                mouseHeld_ = false;
                Input::Release(
                    WindowToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                break;
            case SDL_FINGERDOWN:
                if (activeFinger_ >= 0 || mouseHeld_) break;
                activeFinger_ = static_cast<long long>(e.tfinger.fingerId);
                Input::Press({e.tfinger.x * static_cast<float>(drawable_.x),
                              (1.0f - e.tfinger.y) * static_cast<float>(drawable_.y)});
                break;
            case SDL_FINGERMOTION:
                if (static_cast<long long>(e.tfinger.fingerId) != activeFinger_) break;
                Input::MoveTo({e.tfinger.x * static_cast<float>(drawable_.x),
                               (1.0f - e.tfinger.y) * static_cast<float>(drawable_.y)});
                break;
            case SDL_FINGERUP:
                if (static_cast<long long>(e.tfinger.fingerId) != activeFinger_) break;
                activeFinger_ = -1;
                Input::Release({e.tfinger.x * static_cast<float>(drawable_.x),
                                (1.0f - e.tfinger.y) * static_cast<float>(drawable_.y)});
                break;
            case SDL_KEYDOWN:
                // The keyboard's Escape and a phone's back button; a held key's repeats are
                // not new presses.
                if (!e.key.repeat &&
                    (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
                    Input::PressKey(Key::Escape);
                break;
            case SDL_WINDOWEVENT:
                HandleWindowEvent(e.window.event);
                break;
            default:
                break;
        }
    }
    return !quit_;
}

void DesktopWindow::HandleWindowEvent(uint8_t event) {
    switch (event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            focused_ = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            focused_ = false;
            // The release may never reach an unfocused window; end the press here.
            mouseHeld_ = false;
            activeFinger_ = -1;
            if (Input::PointerHeld()) Input::Release(Input::PointerPosition());
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            minimised_ = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
            minimised_ = false;
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            UpdateSizes();
            break;
        default:
            break;
    }
}

bool DesktopWindow::SaveScreenshot(const std::string& path) const {
    return eng::SaveScreenshot(path, drawable_);
}

void DesktopWindow::Present() {
    SDL_GL_SwapWindow(sdl_->window);
}

}  // namespace eng
