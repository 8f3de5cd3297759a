// The tooltip: a panel whose first sub-grob is its text, shown at the cursor and kept on screen.
// It is not the window manager's child, so its position is absolute.
#include "ClampedCast.h"
#include "ConfigSystem.h"
#include "Kernel.h"
#include "Voxadel/IGrobManager.h"
#include "Wexel/GUIWorld.h"
#include "Wexel/IGUIText.h"
#include "manager/WindowManager.h"

namespace Varnoth::Wexel {

using Voxadel::IGrob;

namespace {

// The tooltip's box leaves this much room around its text.
constexpr Long kTooltipMargin = 4;

void SetIfPresent(IGrob* grob, const char* name, const char* value) {
  if (ULong handle = grob->GetPropertyHandle(name)) grob->SetProperty(handle, value);
}

void SetIfPresent(IGrob* grob, const char* name, Long value) {
  if (ULong handle = grob->GetPropertyHandle(name)) grob->SetProperty(handle, value);
}

}  // namespace

void CWindowManager::LoadTooltip() {
  if (m_tooltip != nullptr) return;
  auto* grobs = static_cast<Voxadel::IGrobManager*>(Core::CKernel::GetInstance().GetConfigSystem()->GetProperty(
      "Kelm.grobManager").GetInterface(Voxadel::IGrobManager::iid));
  AutoPtr<IGrob> tooltip;
  grobs->LoadInstance(tooltip, grobs->GetDefaultParent(), kTooltipFile, "Tooltip", 0);
  m_tooltip = tooltip;
  m_tooltipHandles = tooltip != nullptr ? GetHandles(tooltip) : NullHandles();
}

// A tooltip without a text, or whose text has no font, is shown as an empty box.
void CWindowManager::ShowTooltip(const char* text) {
  if (m_tooltip == nullptr || m_tooltipHandles.position == 0) return;
  if (text == nullptr) text = "";
  Long x = 0, y = 0;
  GetCursor(x, y);
  m_tooltip->SetProperty(m_tooltipHandles.visible, true);
  m_tooltip->SetProperty(m_tooltipHandles.disabled, false);
  IGrob* label = TooltipText();
  if (label != nullptr) SetIfPresent(label, "sText", text);
  const Long width = static_cast<Long>(MeasureTooltip(label, text));
  const Long limit = m_scaled ? m_baseWidth : m_screenWidth;
  if (x + width + kTooltipMargin > limit) x = limit - width - kTooltipMargin;
  m_tooltip->SetProperty(m_tooltipHandles.position, Math::CPoint3f{static_cast<float>(x), static_cast<float>(y), 0});
  if (m_tooltipHandles.width != 0) m_tooltip->SetProperty(m_tooltipHandles.width, static_cast<float>(width + kTooltipMargin));
  if (label != nullptr) SetIfPresent(label, "iWidth", width);
}

void CWindowManager::HideTooltip() {
  if (m_tooltip == nullptr || m_tooltipHandles.visible == 0) return;
  m_tooltip->SetProperty(m_tooltipHandles.visible, false);
  m_tooltip->SetProperty(m_tooltipHandles.disabled, true);
}

// The cursor of the last mouse message, in base units.
void CWindowManager::GetCursor(Long& x, Long& y) {
  CGUIWorld* world = CGUIWorld::GetGUIWorld();
  IGUIEventManager* events = world != nullptr ? world->GetEventManager() : nullptr;
  IGrob* mouse = events != nullptr ? events->GetMouseMessageGrob() : nullptr;
  if (mouse != nullptr) {
    mouse->GetProperty("uiXCoord", x);
    mouse->GetProperty("uiYCoord", y);
  }
  if (!m_scaled) return;
  x = ClampedCast<Long>(static_cast<float>(x) / m_horizontalRatio);
  y = ClampedCast<Long>(static_cast<float>(y) / m_verticalRatio);
}

IGrob* CWindowManager::TooltipText() {
  auto* panel = static_cast<Voxadel::IGrobContainer*>(m_tooltip->GetInterface(Voxadel::IGrobContainer::iid));
  return panel != nullptr && panel->GetNumSubGrobs() > 0 ? panel->GetSubGrob(0) : nullptr;
}

// The text's width in base units: pixels across the screen's width become base units across the
// base width.
ULong CWindowManager::MeasureTooltip(IGrob* text, const char* tooltip) {
  auto* label = text != nullptr ? static_cast<IGUIText*>(text->GetInterface(IGUIText::iid)) : nullptr;
  Render::IFont* font = label != nullptr ? label->GetFont() : nullptr;
  if (font == nullptr) return 0;
  const ULong pixels = font->GetTextWidth(tooltip);
  if (!m_scaled || m_screenWidth <= 0) return pixels;
  return ClampedCast<ULong>(static_cast<float>(pixels) * static_cast<float>(m_baseWidth) / static_cast<float>(m_screenWidth));
}

}  // namespace Varnoth::Wexel
