// The browser build's stand-in for libepoxy: WebGL 2 is OpenGL ES 3.0, whose functions the
// browser's GL library exports directly, so only the one query the renderer asks of epoxy is
// needed: whether this is desktop GL (never, here).
#pragma once

#include <GLES3/gl3.h>

inline bool epoxy_is_desktop_gl() { return false; }
