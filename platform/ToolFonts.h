#pragma once
// Font faces for tool windows, resolved among the program's own fonts (Platform/ProgramFonts.h),
// never through the desktop's font configuration.
#include <string>

namespace Varnoth::Platform {

// The family that stands in for `face` at this weight (100 to 900): the program's family for the
// face, else DejaVu Sans. Every face is an outline, so the size chooses none.
std::string ResolveFontFace(const char* face, double pixelSize, int weight);

// Makes the desktop's text library look every face up among the program's own fonts, on the
// calling thread (the desktop's); the desktop keeps its own fonts when none of the program's is
// installed.
void UseProgramFontsOnDesktop();

}  // namespace Varnoth::Platform
