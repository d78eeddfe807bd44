#pragma once
// The one place the renderer includes OpenGL: ES 2.0 only, so the same code runs on desktop
// Mesa (which hands out ES 3.x, a superset) and in the browser's WebGL 1.
#include <GLES2/gl2.h>
