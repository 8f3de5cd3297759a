#include "ToolFonts.h"

#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace Varnoth::Platform {

namespace {

// Fixed-pitch faces of the engine's home desktop that the font configuration does not classify:
// missing, they fall back to a fixed-pitch face, not to the default one.
constexpr const char* kFixedPitchFaces[] = {"Lucida Console", "Courier New", "Courier", "Consolas", "Fixedsys",
                                            "Terminal"};

struct PatternDeleter {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

bool IsFixedPitchFace(const std::string& face) {
  return std::any_of(std::begin(kFixedPitchFaces), std::end(kFixedPitchFaces),
                     [&](const char* fixed) { return strcasecmp(fixed, face.c_str()) == 0; });
}

// The family fontconfig matches for `face`; empty when it finds no font at all.
std::string Match(const std::string& face, double pixelSize, int weight) {
  Pattern pattern(FcPatternCreate());
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(face.c_str()));
  FcPatternAddDouble(pattern.get(), FC_PIXEL_SIZE, std::max(1.0, pixelSize));
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, FcWeightFromOpenType(std::clamp(weight, 1, 1000)));
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  Pattern match(FcFontMatch(nullptr, pattern.get(), &result));
  FcChar8* family = nullptr;
  if (!match || FcPatternGetString(match.get(), FC_FAMILY, 0, &family) != FcResultMatch) return {};
  return reinterpret_cast<const char*>(family);
}

}  // namespace

std::string ResolveFontFace(const char* face, double pixelSize, int weight) {
  std::string requested = face != nullptr ? face : "";
  std::string family = Match(requested, pixelSize, weight);
  if (strcasecmp(family.c_str(), requested.c_str()) != 0 && IsFixedPitchFace(requested)) {
    family = Match("monospace", pixelSize, weight);
  }
  if (family.empty()) {
    std::fprintf(stderr, "Tool windows: no font for \"%s\"; the desktop chooses one\n", requested.c_str());
    return requested;
  }
  return family;
}

}  // namespace Varnoth::Platform
