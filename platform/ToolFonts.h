#pragma once
// Font faces for tool windows, resolved through the desktop's font configuration.
#include <string>

namespace Varnoth::Platform {

// The family that the font configuration uses for `face` at this size and weight (100 to 900): the
// face itself when it is installed, else the fallback that takes its place.
std::string ResolveFontFace(const char* face, double pixelSize, int weight);

}  // namespace Varnoth::Platform
