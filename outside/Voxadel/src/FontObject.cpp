/*
 * Adds a face and a height property to a grob and, when a font is asked for, reads both back and
 * has the running font system make one that matches. The handles stored while the properties are
 * added are what the later reads use. The font itself is not kept here, so each request reads the
 * current values.
 */
#include "FontObject.h"

#include "ResourceAccess.h"

namespace Varnoth::Voxadel {

namespace {

constexpr ULong kFontSystem = 800538;
// Kept and reported for editors; the font system clamps a height outside them itself.
constexpr Long kMinHeight = 1, kMaxHeight = 256;

// Gives null both when no resource manager runs and when it has no font system, so the caller
// needs a single check.
Render::IFontResourceSystem* RunningFontSystem() {
  Kelm::IResourceManager* manager = RunningResourceManager();
  Kelm::IResourceSystem* system = manager != nullptr ? manager->GetResourceSystem(kFontSystem) : nullptr;
  return system != nullptr
             ? static_cast<Render::IFontResourceSystem*>(system->GetInterface(Render::IFontResourceSystem::iid))
             : nullptr;
}

}  // namespace

void CFontObject::AddOwnProperties(IGrob& grob) {
  m_face = AddOwn(grob.AddProperty(Named("sName").c_str(), "Font face", defaultFace, 256, ePropertyModeDefault));
  m_height = AddOwn(grob.AddProperty(Named("iHeight").c_str(), "Font height in pixels", defaultHeight, kMinHeight,
                                     kMaxHeight, ePropertyModeDefault));
}

void CFontObject::GetFontInstance(AutoPtr<Render::IFont>& out) {
  out = nullptr;
  Render::IFontResourceSystem* fonts = RunningFontSystem();
  if (fonts == nullptr) return;
  // The defaults stand when there is no grob to read from.
  std::string face = defaultFace;
  Long height = defaultHeight;
  if (IGrob* grob = Grob()) {
    grob->GetProperty(m_face, face);
    grob->GetProperty(m_height, height);
  }
  fonts->CreateFont(out, face.c_str(), height, false, false, false, false, true);
}

}  // namespace Varnoth::Voxadel
