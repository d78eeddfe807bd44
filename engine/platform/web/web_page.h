#pragma once
// The web front end's page: a WebGL 1 context on the page's canvas, the canvas's backing store
// kept at its on-page size times the device's pixel ratio, touch and mouse turned into the
// engine's one primary pointer (eng::Input), the Escape key, and the page's visibility for the
// frame loop.
//
// The page's layout (the canvas filling the screen, letterboxed on wide screens) is the shell
// page's style sheet; this class follows whatever size the canvas is given.
//
// The browser delivers events between frames; they are queued and fed to Input at the start of
// the next frame (PollEvents), so a frame sees a press and release that both came before it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/input.h"

namespace eng {

class WebPage {
  public:
    // Creates the WebGL 1 context on the canvas matching `canvasSelector` ("#canvas") and
    // listens to its touch and mouse events and to the page's visibility. nullptr (and a
    // logged error) when the browser gives no WebGL 1 context.
    static std::unique_ptr<WebPage> Open(const std::string& canvasSelector);
    ~WebPage();
    WebPage(const WebPage&) = delete;
    WebPage& operator=(const WebPage&) = delete;

    // Starts Input's frame, fits the canvas to its on-page size (Input's screen size follows)
    // and feeds Input the pointer events that arrived since the last call. While events are
    // held they wait in the queue, in order, and reach Input at the first poll after.
    void PollEvents();
    void HoldEvents(bool hold) { holding_ = hold; }

    // The canvas's backing store in physical pixels.
    glm::ivec2 DrawableSize() const { return drawable_; }
    // True for a frame while the page is hidden (another tab, the phone's screen off, the app
    // switcher), and for the first frame after it was hidden at any moment since the last one:
    // the browser may skip frames entirely while hidden.
    bool Hidden() const { return pausedFrame_; }
    // Runs `callback` once, inside the handler of the first click or lifted finger: browsers
    // let a page start its sound only from such a user gesture.
    void OnFirstGesture(std::function<void()> callback);

    // Internal: called by the browser's event callbacks.
    struct Event {
        enum Kind { Press, Move, Release, Key } kind;
        glm::vec2 cssPosition;  // CSS pixels from the page's top left (none for Key: Escape)
    };
    void Queue(Event event);
    void SetHidden(bool hidden);
    void Gesture();
    long activeTouch = -1;  // identifier of the finger holding the pointer, -1 for none
    bool mouseHeld = false;

  private:
    WebPage() = default;
    void FitCanvas();

    std::string selector_;
    int context_ = 0;
    glm::ivec2 drawable_{1};
    glm::vec2 cssSize_{1.0f};
    glm::vec2 canvasOrigin_{0.0f};
    bool hidden_ = false;
    bool hiddenSinceFrame_ = false;
    bool pausedFrame_ = false;
    bool holding_ = false;
    std::vector<Event> queued_;
    std::function<void()> firstGesture_;
    bool gestured_ = false;
};

}  // namespace eng
