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
    attrs.preserveDrawingBuffer = true;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context(canvasSelector, &attrs);
    if (context <= 0) return 0;
    emscripten_webgl_make_context_current(context);
    return static_cast<int>(context);
}

}  // namespace eng
