#pragma once
// The program's own fonts: the DejaVu files that Debian's fonts-dejavu-core and fonts-dejavu-extra
// install, and the face names the engine's data and windows ask for ("Arial", "Tahoma", "Lucida
// Console", ...) mapped onto their families. Faces are looked up there, never through the desktop's
// font configuration, whose aliases differ from machine to machine: text looks the same everywhere.
#include <mutex>
#include <set>
#include <string>

namespace Varnoth::Platform {

struct ProgramFace {
  std::string path;     // empty when none of the program's files is installed
  int index = 0;        // the face inside the file
  std::string family;   // the DejaVu family chosen
  bool mapped = false;  // the name is one of the program's; else DejaVu Sans stands in for it
};

// The file for `face` at an OpenType weight (400 regular, 700 bold) and slant; the name's case does
// not matter.
ProgramFace FindProgramFace(const std::string& face, int weight, bool italic);

// The names of faces that are not the program's, each reported once by whoever keeps this list.
class CUnmappedFaces {
public:
  // True the first time `face` (in any case) is given.
  bool IsNew(const std::string& face);

private:
  std::mutex m_mutex;
  std::set<std::string> m_faces;
};

}  // namespace Varnoth::Platform
