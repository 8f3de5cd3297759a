#pragma once
// The render system's status, found before any window exists by making a context of its own.
#include "VarnothTypes.h"

namespace Varnoth::Render {

// 0 usable, 1 no OpenGL 3.3 core context can be made, 2 the context lacks what drawing needs.
// Leaves no context current.
Long ProbeStatus();

}  // namespace Varnoth::Render
