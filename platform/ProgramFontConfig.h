#pragma once
// The fontconfig configuration behind the program's own fonts (Platform/ProgramFonts.h), for the
// platform's text libraries that look faces up themselves.
#include <fontconfig/fontconfig.h>

namespace Varnoth::Platform {

// Built at the first call and kept for the program's life; null when none of its files is installed.
FcConfig* ProgramFontConfig();

}  // namespace Varnoth::Platform
