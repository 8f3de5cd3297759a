/*
 * Resolves a requested face name, weight and slant to one of the DejaVu font files, through a
 * fontconfig configuration that holds only those files. The tables of families and mappings feed
 * both the substitution rules and the test for whether a face is known, so the two agree. The
 * configuration is built once, at the first lookup, and each lookup then runs a pattern through
 * the rules and the matcher. A separate set remembers face names, so that a caller can react to
 * each one once.
 */
#include "Platform/ProgramFonts.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iterator>
#include <memory>

#include "ProgramFontConfig.h"

namespace Varnoth::Platform {

namespace {

// Where Debian's fonts-dejavu packages install the faces.
constexpr const char* kFontFolder = "/usr/share/fonts/truetype/dejavu";
// Each family in four styles: regular, bold, italic, bold italic (the italic ones come with
// fonts-dejavu-extra).
constexpr const char* kFontFiles[] = {
    "DejaVuSans.ttf",     "DejaVuSans-Bold.ttf",     "DejaVuSans-Oblique.ttf",     "DejaVuSans-BoldOblique.ttf",
    "DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf", "DejaVuSansMono-Oblique.ttf", "DejaVuSansMono-BoldOblique.ttf",
    "DejaVuSerif.ttf",    "DejaVuSerif-Bold.ttf",    "DejaVuSerif-Italic.ttf",     "DejaVuSerif-BoldItalic.ttf"};

// These must equal the family names stored inside the font files, because the matcher compares
// them with those.
constexpr const char* kSans = "DejaVu Sans";
constexpr const char* kMono = "DejaVu Sans Mono";
constexpr const char* kSerif = "DejaVu Serif";
constexpr const char* kFamilies[] = {kSans, kMono, kSerif};

// A requested face and the family that takes its place. Both strings go into the XML rules
// unescaped, so neither may hold "&" or "<".
struct FaceMapping {
  const char* face;
  const char* family;
};
// The rules run in this order on the same pattern: a family that also stood as a later face would
// be mapped a second time.
constexpr FaceMapping kMappings[] = {
    // The faces of the engine's data and windows.
    {"Arial", kSans},
    {"Tahoma", kSans},
    {"Lucida Console", kMono},
    // The other fixed-pitch faces of the engine's home desktop keep a fixed pitch.
    {"Courier New", kMono},
    {"Courier", kMono},
    {"Consolas", kMono},
    {"Fixedsys", kMono},
    {"Terminal", kMono},
    // The generic families, as the desktop's toolkit names its defaults.
    {"sans-serif", kSans},
    {"Sans", kSans},
    {"serif", kSerif},
    {"monospace", kMono},
    {"Mono", kMono},
};

// Lets a unique_ptr release a pattern on every return path.
struct PatternDeleter {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

const FcChar8* Text(const char* text) { return reinterpret_cast<const FcChar8*>(text); }

// Copies the first value of the property, since the string fontconfig returns belongs to the
// pattern. Empty when the property is absent.
std::string StringOf(FcPattern* pattern, const char* object) {
  FcChar8* value = nullptr;
  if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || value == nullptr) return {};
  return reinterpret_cast<const char*>(value);
}

// Each mapped face becomes its family, and every face gets DejaVu Sans as its last choice, so that
// nothing but DejaVu Sans stands in for a face that is not the program's.
std::string MappingRules() {
  std::string rules = "<?xml version=\"1.0\"?><fontconfig>";
  for (const FaceMapping& mapping : kMappings) {
    rules += std::string("<match target=\"pattern\"><test name=\"family\"><string>") + mapping.face +
             "</string></test><edit name=\"family\" mode=\"assign\" binding=\"strong\"><string>" + mapping.family +
             "</string></edit></match>";
  }
  rules += std::string("<match target=\"pattern\"><edit name=\"family\" mode=\"append_last\" binding=\"strong\">") +
           "<string>" + kSans + "</string></edit></match>";
  // A rescan interval of 0 keeps fontconfig from checking periodically whether its configuration
  // has changed.
  return rules + "<config><rescan><int>0</int></rescan></config></fontconfig>";
}

// Starts from an empty configuration, so the system's own fonts and rules take no part. One
// installed file is enough to keep it; with none, or if the rules do not load, it is destroyed and
// the answer is null.
FcConfig* BuildConfig() {
  FcConfig* config = FcConfigCreate();
  if (config == nullptr) return nullptr;
  bool hasFonts = false;
  if (FcConfigParseAndLoadFromMemory(config, Text(MappingRules().c_str()), FcTrue) == FcTrue) {
    for (const char* file : kFontFiles) {
      const std::string path = std::string(kFontFolder) + "/" + file;
      if (FcConfigAppFontAddFile(config, Text(path.c_str())) == FcTrue) {
        hasFonts = true;
      } else {
        std::fprintf(stderr, "Fonts: %s is not installed; its style is drawn in the closest one installed\n",
                     path.c_str());
      }
    }
  }
  if (hasFonts) return config;
  FcConfigDestroy(config);
  return nullptr;
}

// Ignores case, as fontconfig does when it compares families: "ARIAL" counts as "Arial".
bool IsProgramFace(const std::string& face) {
  const auto same = [&](const char* name) { return strcasecmp(name, face.c_str()) == 0; };
  return std::any_of(std::begin(kFamilies), std::end(kFamilies), same) ||
         std::any_of(std::begin(kMappings), std::end(kMappings),
                     [&](const FaceMapping& mapping) { return same(mapping.face); });
}

}  // namespace

// The static makes the build happen once even with several threads calling. A null result is kept
// too, so fonts installed later are not noticed.
FcConfig* ProgramFontConfig() {
  static FcConfig* const config = BuildConfig();
  return config;
}

// With all files installed, "Arial" at weight 700 in italic becomes DejaVu Sans by the rules and
// matches the bold oblique file. An unknown face still gets a path through the last-choice rule,
// so `mapped` is what tells the two apart; it is set even when there is no configuration.
ProgramFace FindProgramFace(const std::string& face, int weight, bool italic) {
  ProgramFace found;
  found.mapped = IsProgramFace(face);
  FcConfig* config = ProgramFontConfig();
  if (config == nullptr) return found;
  Pattern pattern(FcPatternCreate());
  FcPatternAddString(pattern.get(), FC_FAMILY, Text(face.c_str()));
  // OpenType weights run from 1 to 1000 and fontconfig has its own scale, on which 400 is 80 and
  // 700 is 200.
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, FcWeightFromOpenType(std::clamp(weight, 1, 1000)));
  FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  // The matcher expects both substitutions to have run, the configuration's rules first and then
  // the defaults for what is still unset.
  FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  Pattern match(FcFontMatch(config, pattern.get(), &result));
  if (!match) return found;
  found.path = StringOf(match.get(), FC_FILE);
  FcPatternGetInteger(match.get(), FC_INDEX, 0, &found.index);
  found.family = StringOf(match.get(), FC_FAMILY);
  return found;
}

// True the first time a name is seen, whatever its case: after "Foo", "FOO" is not new. Test and
// insertion are one step under the lock, so two threads cannot both get true for the same name.
bool CUnmappedFaces::IsNew(const std::string& face) {
  std::string folded = face;
  std::transform(folded.begin(), folded.end(), folded.begin(), [](unsigned char c) { return std::tolower(c); });
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_faces.insert(folded).second;
}

}  // namespace Varnoth::Platform
