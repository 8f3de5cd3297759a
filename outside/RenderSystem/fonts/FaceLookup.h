#pragma once
// Finds the font file for a face name among the program's own fonts (Platform/ProgramFonts.h), the
// same on every machine whatever the desktop's font configuration holds.
#include <string>

namespace Varnoth::Render {

struct CFaceFile {
  std::string path;
  int index = 0;       // the face inside the file
  std::string family;  // the family chosen
  bool substituted = false;  // the family asked for is not installed
};

// The program's face for the name; a name that is not the program's gets DejaVu Sans, with one
// warning naming it. Raises when none of the program's fonts is installed.
CFaceFile FindFaceFile(const std::string& face, bool bold, bool italic);

}  // namespace Varnoth::Render
