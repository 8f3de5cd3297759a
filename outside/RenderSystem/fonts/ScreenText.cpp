/*
 * Keeps lines of text in fractions of the frame and shows them through one text object, registered
 * as an overlay of the render system. AddLine and Clear change only the list. The quads are
 * rebuilt when the number of sub-objects is asked for, so GetNumSubObjects has to come before
 * GetSubObject in each frame.
 */
#include "fonts/ScreenText.h"

#include "ConfigSystem.h"
#include "ErrorHandler.h"
#include "Kelm/IResourceManager.h"
#include "Kernel.h"
#include "RenderSystem.h"
#include "fonts/FontSystem.h"

namespace Varnoth::Render {
namespace {

Core::CConfigSystem& Config() { return *Core::CKernel::GetInstance().GetConfigSystem(); }

IFontResourceSystem* FontSystem() {
  // A missing link in this chain gives null, which the constructor turns into an error.
  auto* manager = static_cast<Kelm::IResourceManager*>(
      Config().ExistProperty("Kelm.resourceManager")
          ? Config().GetProperty("Kelm.resourceManager").GetInterface(Kelm::IResourceManager::iid)
          : nullptr);
  Kelm::IResourceSystem* system = manager != nullptr ? manager->GetResourceSystem(CFontSystem::implID) : nullptr;
  return system != nullptr ? static_cast<IFontResourceSystem*>(system->GetInterface(IFontResourceSystem::iid)) : nullptr;
}

}  // namespace

CScreenText::CScreenText() {
  ICommon* published =
      Config().ExistProperty("RenderSystem.renderSystem") ? Config().GetProperty("RenderSystem.renderSystem").GetInterface(IRenderSystem::iid) : nullptr;
  // Overlays are registered with the concrete class, so the interface is cast back to it. A
  // missing property and a different implementation both end as null here.
  m_renderSystem = dynamic_cast<CRenderSystem*>(static_cast<IRenderSystem*>(published));
  if (m_renderSystem == nullptr) Raise("Screen text needs the render system in \"RenderSystem.renderSystem\"");
  IFontResourceSystem* fonts = FontSystem();
  if (fonts == nullptr) Raise("Screen text needs the font system of the resource manager");
  fonts->CreateFont(m_font, kFace, kHeight, false, false, false, false, true);
  m_font->CreateTextObject(m_text);
  // Registered last: a constructor that raises runs no destructor, so an earlier registration
  // would leave the render system with a dead overlay.
  m_renderSystem->AddOverlay(this);
}

CScreenText::~CScreenText() { m_renderSystem->RemoveOverlay(this); }

void CScreenText::Clear() { m_lines.clear(); }

void CScreenText::AddLine(float x, float y, ULong colour, const char* text) {
  m_lines.push_back({x, y, colour, text != nullptr ? text : ""});
}

ULong CScreenText::GetNumSubObjects(ICommon*) {
  // The text object may still hold the quads of cleared lines; answering 0 keeps them from being
  // drawn.
  if (m_lines.empty()) return 0;
  Rebuild(Config().GetPropertyInt32("RenderSystem.iWidth"), Config().GetPropertyInt32("RenderSystem.iHeight"));
  return 1;
}

void CScreenText::GetSubObject(ULong, IRenderSystemClient*& client, Math::CTransformf&) {
  client = static_cast<IRenderSystemClient*>(m_text->GetInterface(IRenderSystemClient::iid));
}

// The frame may have changed its size since the lines were added.
void CScreenText::Rebuild(int width, int height) {
  m_text->Clear();
  for (const CLine& line : m_lines) {
    CTextParams params;
    // A fraction of 0.5 in a frame 1024 wide gives pixel 512; the rest is cut off.
    params.x = static_cast<Long>(line.x * static_cast<float>(width));
    params.y = static_cast<Long>(line.y * static_cast<float>(height));
    // The colour is packed as alpha, red, green, blue from the top byte down: 0x80FF0000 is red at
    // about half alpha.
    params.alpha = static_cast<float>(line.colour >> 24) / 255.0f;
    params.red = static_cast<float>((line.colour >> 16) & 0xFF) / 255.0f;
    params.green = static_cast<float>((line.colour >> 8) & 0xFF) / 255.0f;
    params.blue = static_cast<float>(line.colour & 0xFF) / 255.0f;
    m_text->AddText(line.text.c_str(), &params);
  }
}

}  // namespace Varnoth::Render
