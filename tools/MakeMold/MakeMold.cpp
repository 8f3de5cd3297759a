// Writes the generated mold folder for a path prefix (its folder is made when missing):
//   MakeMold <prefix> [torsoRings torsoPoints armRings armPoints]
// The counts default to the shipped mold's; larger ones make molds for benchmarks. A ring's seam
// gives it one texture vertex more than its points, so rings of 64 points or more give a section
// more texture vertices than a vertex code can place apart.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "MoldFiles.h"

namespace {

// A count of at least `least`, or 0 for anything else.
int ReadCount(const char* text, int least) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  return (*end == '\0' && value >= least && value <= 65535) ? static_cast<int>(value) : 0;
}

int Usage(const char* program) {
  std::fprintf(stderr,
               "usage: %s <prefix> [torsoRings torsoPoints armRings armPoints]\n"
               "  rings at least 2, points at least 3\n",
               program);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 6) return Usage(argv[0]);
  MoldFiles::TorsoScale scale;
  if (argc == 6) {
    scale.torsoRings = ReadCount(argv[2], 2);
    scale.torsoPoints = ReadCount(argv[3], 3);
    scale.armRings = ReadCount(argv[4], 2);
    scale.armPoints = ReadCount(argv[5], 3);
    if (scale.torsoRings == 0 || scale.torsoPoints == 0 || scale.armRings == 0 || scale.armPoints == 0) {
      return Usage(argv[0]);
    }
  }
  const std::string prefix = argv[1];
  const std::filesystem::path folder = std::filesystem::path(prefix).parent_path();
  std::error_code error;
  if (!folder.empty()) std::filesystem::create_directories(folder, error);
  if (!MoldFiles::WriteMoldFolder(prefix, MoldFiles::MakeTorsoMold(scale))) {
    std::fprintf(stderr, "%s: cannot write the mold files of %s\n", argv[0], prefix.c_str());
    return 1;
  }
  return 0;
}
