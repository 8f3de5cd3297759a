/*
 * Resolves a face name with its bold and italic wishes to a font file and the face's index inside
 * it. The search itself belongs to the platform layer. This code turns an empty result into an
 * error, logs a name the platform does not map and marks a family that differs from the one asked
 * for.
 */
#include "fonts/FaceLookup.h"

#include <strings.h>

#include "ErrorHandler.h"
#include "Kernel.h"
#include "Logger.h"
#include "Platform/ProgramFonts.h"

namespace Varnoth::Render {
namespace {

constexpr int kRegular = 400;
constexpr int kBold = 700;

void WarnOnceNotTheProgramsFace(const std::string& face, const std::string& family) {
  // Static, so a face asked for again later in the run does not repeat its warning.
  static Platform::CUnmappedFaces warned;
  if (!warned.IsNew(face)) return;
  ILogger* logger = Core::CKernel::GetInstance().GetLogger();
  if (logger != nullptr)
    logger->Log(ILogger::eMsgError, "RenderSystem",
                "Warning: font \"%s\" is none of the program's fonts: \"%s\" stands in for it", face.c_str(),
                family.c_str());
}

}  // namespace

CFaceFile FindFaceFile(const std::string& face, bool bold, bool italic) {
  Platform::ProgramFace found = Platform::FindProgramFace(face, bold ? kBold : kRegular, italic);
  if (found.path.empty()) Raise(Format("No installed font can stand in for \"%s\"", face.c_str()));
  if (!found.mapped) WarnOnceNotTheProgramsFace(face, found.family);
  CFaceFile file;
  file.path = found.path;
  file.index = found.index;
  file.family = found.family;
  // Case is ignored: "dejavu sans" answered with "DejaVu Sans" is no substitution.
  file.substituted = strcasecmp(file.family.c_str(), face.c_str()) != 0;
  return file;
}

}  // namespace Varnoth::Render
