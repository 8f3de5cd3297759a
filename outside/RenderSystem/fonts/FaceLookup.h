#pragma once
// Finds the installed font file for a face name through fontconfig.
#include <string>

namespace Varnoth::Render {

struct CFaceFile {
  std::string path;
  int index = 0;       // the face inside the file
  std::string family;  // the family fontconfig chose
  bool substituted = false;  // the family asked for is not installed
};

// The closest installed face; raises when fontconfig finds no font at all.
CFaceFile FindFaceFile(const std::string& face, bool bold, bool italic);

}  // namespace Varnoth::Render
