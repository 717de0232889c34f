#pragma once

// The GL entry points the renderer draws with: desktop GL 3.3 core (or GLES 3.0) through
// libepoxy, or WebGL2 in a browser, whose calls are GLES 3.0's. The renderer keeps to what both
// share, so one drawing code serves the two.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
