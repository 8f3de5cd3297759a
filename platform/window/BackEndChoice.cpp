/*
 * Picks the window back-end once, on first use: VARNOTH_VIDEO set to exactly "null" selects the
 * null one, otherwise SDL's.
 */
#include <cstdlib>
#include <cstring>

#include "WindowBackEnd.h"

namespace Varnoth::Platform::Detail {

IWindowBackEnd& BackEnd() {
  static const std::unique_ptr<IWindowBackEnd> backEnd = [] {
    const char* video = std::getenv("VARNOTH_VIDEO");
    return video != nullptr && std::strcmp(video, "null") == 0 ? MakeNullBackEnd() : MakeSdlBackEnd();
  }();
  return *backEnd;
}

}  // namespace Varnoth::Platform::Detail
