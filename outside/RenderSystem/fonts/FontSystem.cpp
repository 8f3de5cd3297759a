/*
 * Makes fonts on request and shares them: requests that normalise to the same key get the same
 * font, with its atlas and texture. Only a key without a font goes through face lookup and
 * rasterising. The system also owns the text renderer's client and hands it out through
 * GetInterface.
 */
#include "fonts/FontSystem.h"

#include <algorithm>
#include <cctype>

#include "ClampedCast.h"
#include "Kernel.h"
#include "Logger.h"
#include "fonts/FaceLookup.h"
#include "fonts/Font.h"

namespace Varnoth::Render {
namespace {

// Heights beyond this would make atlases of many megabytes for one font.
constexpr Long kMaxHeight = 256;

void LogSubstitute(const char* asked, const CFaceFile& file) {
  ILogger* logger = Core::CKernel::GetInstance().GetLogger();
  if (logger != nullptr)
    logger->Log(ILogger::eMsgInfo, "RenderSystem", "Font \"%s\" is not installed: \"%s\" (%s) stands in for it", asked,
                file.family.c_str(), file.path.c_str());
}

}  // namespace

CFontSystem::CFontSystem() {
  auto* client = new CTextRendererClient;
  m_textRenderer = client;
  client->Release();
}

CFontSystem::~CFontSystem() = default;

ICommon* CFontSystem::GetInterface(Long id) {
  // The answer is a separate object that this one owns, not another side of the font system
  // itself.
  if (id == IRenderSystemClient::iid) return static_cast<IRenderSystemClient*>(m_textRenderer.Get());
  return CObject::GetInterface(id);
}

void CFontSystem::CreateFont(AutoPtr<IFont>& out, const char* face, Long height, bool bold, bool italic, bool underline,
                             bool strikeOut, bool antialiased) {
  std::string name = face != nullptr ? face : "";
  std::string folded = name;
  std::transform(folded.begin(), folded.end(), folded.begin(), [](unsigned char c) { return std::tolower(c); });
  // A negative height asks for the same size as its magnitude (of the smallest one too).
  height = ClampedCast<Long>(std::clamp<Int64>(height < 0 ? -Int64{height} : height, 1, kMaxHeight));
  // Case and the sign of the height are gone by now: "Arial" at -14 and "ARIAL" at 14 share one
  // font, height 0 becomes 1 and 1000 becomes 256.
  Key key{folded, height, bold, italic, underline, strikeOut, antialiased};
  // A new key gets an empty entry at once. If making the font raises, the entry stays empty and
  // the next request tries again.
  AutoPtr<CFont>& font = m_fonts[key];
  if (font == nullptr) {
    CFaceFile file = FindFaceFile(name, bold, italic);
    if (file.substituted) LogSubstitute(name.c_str(), file);
    auto* made = new CFont(CAtlasRequest{file.path, file.index, height, antialiased}, CFontStyle{underline, strikeOut});
    font = made;
    made->Release();
  }
  // The map keeps its own reference, so a font outlives its users.
  out = font.Get();
}

}  // namespace Varnoth::Render
