#include "fonts/FaceLookup.h"

#include <fontconfig/fontconfig.h>
#include <strings.h>

#include "ErrorHandler.h"

namespace Varnoth::Render {
namespace {

std::string StringOf(FcPattern* pattern, const char* object) {
  FcChar8* value = nullptr;
  if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || value == nullptr) return {};
  return reinterpret_cast<const char*>(value);
}

}  // namespace

CFaceFile FindFaceFile(const std::string& face, bool bold, bool italic) {
  if (FcInit() == FcFalse) Raise("fontconfig cannot be initialised");
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(face.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  // Outline fonts only: glyphs are rasterised at any height.
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (match == nullptr) Raise(Format("No installed font can stand in for \"%s\"", face.c_str()));
  CFaceFile file;
  file.path = StringOf(match, FC_FILE);
  FcPatternGetInteger(match, FC_INDEX, 0, &file.index);
  file.family = StringOf(match, FC_FAMILY);
  FcPatternDestroy(match);
  if (file.path.empty()) Raise(Format("fontconfig gave no file for \"%s\"", face.c_str()));
  file.substituted = strcasecmp(file.family.c_str(), face.c_str()) != 0;
  return file;
}

}  // namespace Varnoth::Render
