// Writes the generated mold folder for a path prefix (its folder is made when missing), with its
// two loose templates in the folder's "LooseTemplates/": "default" (the fully loose shape) and
// "flared" (the torso's lower eight sections pushed out toward the hem, the others without data):
//   MakeMold <prefix> [torsoRings torsoPoints armRings armPoints]
// The counts default to the shipped mold's; larger ones make molds for benchmarks. A ring's seam
// gives it one texture vertex more than its points, so rings of 64 points or more give a section
// more texture vertices than a vertex code can place apart.
#include <algorithm>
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

// The flared template: the torso's eight lowest sections, the hem pushed out by a quarter.
constexpr int kFlaredSections = 8;
constexpr double kFlaredPush = 0.25;

bool WriteTemplates(const std::filesystem::path& folder, const MoldFiles::Mold& mold) {
  const std::filesystem::path templates = folder / "LooseTemplates";
  std::error_code error;
  std::filesystem::create_directories(templates, error);
  const int flared = std::min(kFlaredSections, static_cast<int>(mold.sections.size()));
  return MoldFiles::WriteTemplateFile((templates / "default.pkt").string(), MoldFiles::LooseShapeTemplate(mold)) &&
         MoldFiles::WriteTemplateFile((templates / "flared.pkt").string(),
                                      MoldFiles::FlaredTemplate(mold, flared, kFlaredPush));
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
  const MoldFiles::Mold mold = MoldFiles::MakeTorsoMold(scale);
  if (!MoldFiles::WriteMoldFolder(prefix, mold)) {
    std::fprintf(stderr, "%s: cannot write the mold files of %s\n", argv[0], prefix.c_str());
    return 1;
  }
  if (!WriteTemplates(folder, mold)) {
    std::fprintf(stderr, "%s: cannot write the loose templates of %s\n", argv[0], prefix.c_str());
    return 1;
  }
  return 0;
}
