#pragma once
// What the render system needs of a context beyond OpenGL 3.3 core itself.
#include <string>

namespace Varnoth::Render {

// The first thing the current context lacks, or empty. Besides the fixed needs (framebuffer blits,
// packed BGRA vertex colours) VARNOTH_RENDER_REQUIRE may name further extensions, space-separated:
// the test setting that shows how a context lacking something is reported.
std::string FindMissingCapability();

}  // namespace Varnoth::Render
