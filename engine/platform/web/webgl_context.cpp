#include "engine/platform/web/webgl_context.h"

#include <emscripten/html5.h>

namespace eng {

int CreateWebGlContext(const char* canvasSelector) {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 1;
    attrs.minorVersion = 0;
    attrs.alpha = false;
    attrs.depth = false;
    attrs.stencil = false;
    attrs.antialias = false;
    // The browser may hand the drawn buffer to the page as it is instead of copying it out
    // every frame, which phone GPUs pay for dearly. Nothing reads a frame back after it is
    // shown: page screenshots take what the page composited.
    attrs.preserveDrawingBuffer = false;
    // The renderer draws with WebGL 1's core alone. Turning on every extension the browser
    // offers would cost a round of look-ups at context creation, which is a tenth of a slow
    // phone's start.
    attrs.enableExtensionsByDefault = false;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context(canvasSelector, &attrs);
    if (context <= 0) return 0;
    emscripten_webgl_make_context_current(context);
    return static_cast<int>(context);
}

}  // namespace eng
