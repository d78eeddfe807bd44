#pragma once
// The one way the web builds open WebGL: a version 1 context on a canvas, without alpha, depth,
// stencil or multisampling (the renderer draws opaque sorted quads). The drawn buffer is not
// kept after it is shown (page screenshots take the page as composited).

namespace eng {

// Creates the context on the canvas matching `canvasSelector` ("#canvas") and makes it current.
// The context's handle, or 0 when the browser gives no WebGL 1 context.
int CreateWebGlContext(const char* canvasSelector);

}  // namespace eng
