/*
 * Connects a browser canvas to the engine's input and frame loop. Open creates the WebGL context
 * and registers callbacks that carry a raw pointer to the page. Between frames those callbacks
 * decide which finger or button owns the pointer and queue events in CSS pixels; PollEvents then
 * starts Input's frame, refits the canvas and converts the queue to drawable pixels. Visibility
 * changes take a separate path through SetHidden and are latched until the next poll.
 */
#include "engine/platform/web/web_page.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstring>

#include "engine/log/log.h"
#include "engine/platform/web/webgl_context.h"

namespace eng {
namespace {

// The canvas's on-page rectangle in CSS pixels: left, top, width, height.
// clang-format off
EM_JS(void, DuskCanvasRect, (const char* selector, double* out), {
    var canvas = document.querySelector(UTF8ToString(selector));
    var r = canvas ? canvas.getBoundingClientRect() : { left: 0, top: 0, width: 1, height: 1 };
    HEAPF64[(out >> 3) + 0] = r.left;
    HEAPF64[(out >> 3) + 1] = r.top;
    HEAPF64[(out >> 3) + 2] = r.width;
    HEAPF64[(out >> 3) + 3] = r.height;
});
// clang-format on

WebPage* Page(void* userData) {
    return static_cast<WebPage*>(userData);
}

glm::vec2 Client(long x, long y) {
    return {static_cast<float>(x), static_cast<float>(y)};
}

// The first finger down holds the pointer until it lifts; other fingers are ignored.
EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* userData) {
    WebPage* page = Page(userData);
    // Runs for any lifted finger, not just the one holding the pointer. A cancelled touch does not
    // count as a gesture.
    if (type == EMSCRIPTEN_EVENT_TOUCHEND) page->Gesture();
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The list also holds fingers that are down but had no part in this event.
        if (!t.isChanged) continue;
        const glm::vec2 at = Client(t.clientX, t.clientY);
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            if (page->activeTouch >= 0 || page->mouseHeld) continue;
            page->activeTouch = t.identifier;
            page->Queue({WebPage::Event::Press, at});
        } else if (t.identifier == page->activeTouch) {
            if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
                page->Queue({WebPage::Event::Move, at});
            } else {
                // Reached for touchcancel as well as touchend, so a touch the browser takes away
                // still releases the pointer.
                page->activeTouch = -1;
                page->Queue({WebPage::Event::Release, at});
            }
        }
    }
    // Handled: no scrolling, zooming or emulated mouse events.
    return EM_TRUE;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* userData) {
    WebPage* page = Page(userData);
    const glm::vec2 at = Client(e->clientX, e->clientY);
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
        // Returning EM_FALSE leaves other buttons, and clicks made while a finger holds the
        // pointer, to the browser's own handling.
        if (e->button != 0 || page->activeTouch >= 0) return EM_FALSE;
        page->Gesture();
        page->mouseHeld = true;
        page->Queue({WebPage::Event::Press, at});
        return EM_TRUE;
    }
    // Moves and lifts arrive from the whole document, so those that did not begin with a press on
    // the canvas are left to the page.
    if (!page->mouseHeld) return EM_FALSE;
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        page->Queue({WebPage::Event::Move, at});
    } else if (e->button == 0) {
        page->mouseHeld = false;
        page->Queue({WebPage::Event::Release, at});
    }
    return EM_TRUE;
}

// Escape is the browser's back key; a held key's repeats are not new presses. The browser keeps
// its own use of the key (leaving full screen).
EM_BOOL OnKey(int, const EmscriptenKeyboardEvent* e, void* userData) {
    if (!e->repeat && std::strcmp(e->key, "Escape") == 0)
        Page(userData)->Queue({WebPage::Event::Key, {0, 0}});
    return EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* userData) {
    Page(userData)->SetHidden(e->hidden != 0);
    return EM_FALSE;
}

// Starts (on) or stops the page's event callbacks: touch and mouse on the canvas, the mouse's
// moves and lifts anywhere on the document, the keyboard's Escape, and the page's visibility.
void Listen(const char* selector, void* self, bool on) {
    // A null callback unregisters the handler, which is how the destructor uses this function.
    emscripten_set_touchstart_callback(selector, self, EM_TRUE, on ? OnTouch : nullptr);
    emscripten_set_touchmove_callback(selector, self, EM_TRUE, on ? OnTouch : nullptr);
    emscripten_set_touchend_callback(selector, self, EM_TRUE, on ? OnTouch : nullptr);
    emscripten_set_touchcancel_callback(selector, self, EM_TRUE, on ? OnTouch : nullptr);
    // A drag that leaves the canvas still moves and ends the pointer.
    emscripten_set_mousedown_callback(selector, self, EM_TRUE, on ? OnMouse : nullptr);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, self, EM_TRUE,
                                      on ? OnMouse : nullptr);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, self, EM_TRUE,
                                    on ? OnMouse : nullptr);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE,
                                    on ? OnKey : nullptr);
    emscripten_set_visibilitychange_callback(self, EM_FALSE, on ? OnVisibility : nullptr);
}

}  // namespace

std::unique_ptr<WebPage> WebPage::Open(const std::string& canvasSelector) {
    const int context = CreateWebGlContext(canvasSelector.c_str());
    if (context == 0) {
        LogError("web: the browser gives no WebGL 1 context");
        return nullptr;
    }

    std::unique_ptr<WebPage> page(new WebPage());
    page->selector_ = canvasSelector;
    page->context_ = context;
    const char* selector = canvasSelector.c_str();
    // The callbacks keep this address. It stays valid when the unique_ptr is moved, since the page
    // itself does not move.
    void* self = page.get();
    Listen(selector, self, true);
    // The callback reports changes alone, so a page opened in a hidden tab has to be asked for its
    // state here.
    EmscriptenVisibilityChangeEvent visibility;
    if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS)
        page->hidden_ = visibility.hidden != 0;
    page->FitCanvas();
    return page;
}

WebPage::~WebPage() {
    const char* selector = selector_.c_str();
    // Handlers go first: one that fired after destruction would use a dangling page pointer.
    Listen(selector, nullptr, false);
    if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

void WebPage::FitCanvas() {
    double rect[4] = {0, 0, 1, 1};
    DuskCanvasRect(selector_.c_str(), rect);
    // At least 1 in each direction, since PollEvents divides by cssSize_.
    cssSize_ = {static_cast<float>(std::max(rect[2], 1.0)),
                static_cast<float>(std::max(rect[3], 1.0))};
    const double ratio = emscripten_get_device_pixel_ratio();
    // Rounded to whole pixels: a canvas 393 CSS pixels wide at ratio 2.75 gives 1080.75, so 1081.
    const glm::ivec2 size(std::max(1, static_cast<int>(std::lround(rect[2] * ratio))),
                          std::max(1, static_cast<int>(std::lround(rect[3] * ratio))));
    // Setting a canvas's size clears it and reallocates its buffer even when the size is the same,
    // so it is done on a change only.
    if (size != drawable_) {
        emscripten_set_canvas_element_size(selector_.c_str(), size.x, size.y);
        drawable_ = size;
    }
    Input::SetScreenSize(drawable_.x, drawable_.y);
    canvasOrigin_ = {static_cast<float>(rect[0]), static_cast<float>(rect[1])};
}

void WebPage::SetHidden(bool hidden) {
    hidden_ = hidden;
    // Latched, so a page hidden and shown again between two polls still gives one paused frame.
    if (hidden) hiddenSinceFrame_ = true;
}

void WebPage::PollEvents() {
    pausedFrame_ = hidden_ || hiddenSinceFrame_;
    hiddenSinceFrame_ = false;
    Input::BeginFrame();
    // Comes before the conversion below, which needs the canvas's current place and size.
    FitCanvas();
    // Input's frame has begun and the sizes are fresh even while held; just the queue waits.
    if (holding_) return;
    // CSS pixels from the page's top left to the drawable's pixels from its bottom left.
    const glm::vec2 scale = glm::vec2(drawable_) / cssSize_;
    for (const Event& e : queued_) {
        const glm::vec2 local = e.cssPosition - canvasOrigin_;
        // For a 360x640 canvas at left 20, top 0 and ratio 3, an event at (200, 160) has local
        // (180, 160) and lands on (540, 1440): y is flipped before scaling.
        const Vec2 at(local.x * scale.x, (cssSize_.y - local.y) * scale.y);
        switch (e.kind) {
            case Event::Press:
                Input::Press(at);
                break;
            case Event::Move:
                Input::MoveTo(at);
                break;
            case Event::Release:
                Input::Release(at);
                break;
            case Event::Key:
                Input::PressKey(eng::Key::Escape);
                break;
        }
    }
    queued_.clear();
}

void WebPage::Queue(Event event) {
    queued_.push_back(event);
}

void WebPage::OnFirstGesture(std::function<void()> callback) {
    // Has to be set before the first gesture; a callback given later is not run.
    firstGesture_ = std::move(callback);
}

void WebPage::Gesture() {
    if (gestured_) return;
    // Set before the call, so the callback cannot run twice even if it leads back here.
    gestured_ = true;
    if (firstGesture_) firstGesture_();
}

}  // namespace eng
