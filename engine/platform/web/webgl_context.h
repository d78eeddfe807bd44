#pragma once
// The one way the web builds open WebGL: a version 1 context on a canvas, without alpha, depth,
// stencil or multisampling (the renderer draws opaque sorted quads), keeping its last frame
// readable so page screenshots see what was drawn.

namespace eng {

// Creates the context on the canvas matching `canvasSelector` ("#canvas") and makes it current.
// The context's handle, or 0 when the browser gives no WebGL 1 context.
int CreateWebGlContext(const char* canvasSelector);

}  // namespace eng
