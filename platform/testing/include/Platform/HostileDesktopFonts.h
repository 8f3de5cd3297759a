#pragma once
// A desktop whose font configuration aliases the faces the program asks for ("Arial", "Tahoma",
// "Lucida Console", the generic families, and any other) to DejaVu Serif, as a desktop with other
// fonts installed aliases them to its own. Fontconfig reads the configuration that FONTCONFIG_FILE
// names once, when it starts, so a test runs itself again in a child process of its test program
// started under it.
#include <map>
#include <string>

namespace Varnoth::Platform::Testing {

// The family each face asked for becomes on that desktop.
inline constexpr const char* kHostileFamily = "DejaVu Serif";

// True in a child that RunUnderHostileDesktopFonts started. There it also checks, as a failure of
// the test, that the desktop's configuration really gives DejaVu Serif for "Arial".
bool UnderHostileDesktopFonts();

// Runs the calling test again in a child of this test program under that desktop's configuration,
// written into a folder of its own, with `environment` added. The calling test fails when the child
// does not pass it, with the child's output.
void RunUnderHostileDesktopFonts(const std::map<std::string, std::string>& environment = {});

}  // namespace Varnoth::Platform::Testing
