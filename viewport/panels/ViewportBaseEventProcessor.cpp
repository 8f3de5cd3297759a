/*
 * Maps panel buttons to viewport calls through a table of names. Init looks up the viewport once
 * and keeps it; each message then resolves its parameter, an instance id, to a button grob, whose
 * name selects the row and so the action and mode. Any step that finds nothing ends the message
 * without effect.
 */
#include "panels/ViewportBaseEventProcessor.h"

#include <string>

#include "Voxadel/IGrob.h"
#include "Voxadel/IGrobContainer.h"

namespace Mirevo {

using namespace Varnoth;

namespace {

// In the order of the header's Message enum, which Invoke compares the index with.
constexpr const char* kMessages[] = {"ButtonUp", "SelectionChanged"};

// What a panel button does to the viewport.
struct PanelButton {
  enum Action { eSetMode, eSetSecondaryMode, eFrameScene };
  const char* name;
  Action action;
  ViewportMode mode;
};

// Names are compared whole: "PanelViewportBtnZoom" is not "PanelViewportBtnZoomRegion".
constexpr PanelButton kPanelButtons[] = {
    {"PanelViewportBtnOrbit", PanelButton::eSetMode, eModeOrbit},
    {"PanelViewportBtnPan", PanelButton::eSetMode, eModePan},
    {"PanelViewportBtnCenter", PanelButton::eFrameScene, eModeNone},
    {"PanelViewportBtnZoomRegion", PanelButton::eSetMode, eModeZoomRectangle},
    {"PanelViewportBtnZoom", PanelButton::eSetMode, eModeZoom},
    {"PanelViewportBtnPanR", PanelButton::eSetSecondaryMode, eModePan},
    {"PanelViewportBtnZoomR", PanelButton::eSetSecondaryMode, eModeZoom},
    {"SelectViewportPanel", PanelButton::eSetMode, eModeSelection},
    {"OrbitViewportPanelR", PanelButton::eSetSecondaryMode, eModeOrbit},
    {"ZoomRectangleViewportPanelR", PanelButton::eSetSecondaryMode, eModeZoomRectangle},
};

// Null stays null, so lookups can be chained without a test at each step.
template <class T>
T* As(ICommon* object) {
  return object != nullptr ? static_cast<T*>(object->GetInterface(T::iid)) : nullptr;
}

// The viewport a panel shows: the first sub-grob of its first sub-grob that is a container.
AutoPtr<IViewport> ViewportOfPanel(Voxadel::IGrob* panel) {
  auto* children = As<Voxadel::IGrobContainer>(panel);
  for (ULong i = 0; children != nullptr && i < children->GetNumSubGrobs(); ++i) {
    auto* container = As<Voxadel::IGrobContainer>(children->GetSubGrob(i));
    if (container == nullptr) continue;
    // The first container decides: if it is empty or its first sub-grob is no viewport, the result
    // is null and later containers are not tried.
    return container->GetNumSubGrobs() > 0 ? As<IViewport>(container->GetSubGrob(0)) : nullptr;
  }
  return nullptr;
}

}  // namespace

CViewportBaseEventProcessor::CViewportBaseEventProcessor() : CPanelProcessor(kMessages) {}

void CViewportBaseEventProcessor::Init() { m_viewport = ViewportOfPanel(Grob()); }

void CViewportBaseEventProcessor::Invoke(ULong index, Long parameter) {
  if (index >= eMessageCount || IsDisabled()) return;
  IGrob* sender = GrobById(parameter);
  // "ButtonUp" carries the id of the button itself, "SelectionChanged" that of the group, which
  // takes one more step to reach the chosen item.
  PressPanelButton(index == eButtonUpMsg ? sender : SelectedItemOf(sender));
}

// A grob without the property counts as enabled.
bool CViewportBaseEventProcessor::IsDisabled() const {
  bool disabled = false;
  return Grob() != nullptr && Grob()->GetProperty("LocalState.bDisabled", disabled) && disabled;
}

Voxadel::IGrob* CViewportBaseEventProcessor::SelectedItemOf(IGrob* group) const {
  Long item = 0;
  if (group == nullptr || !group->GetProperty("SelectionData.iSelectedItemID", item)) return nullptr;
  return GrobById(item);
}

// A name outside the table falls through the loop and changes nothing. "PanelViewportBtnPanR", for
// example, passes the "PanelViewportBtnPan" row and sets the secondary mode to eModePan.
void CViewportBaseEventProcessor::PressPanelButton(IGrob* button) {
  if (button == nullptr || m_viewport == nullptr) return;
  const std::string name = button->GetInstanceName();
  for (const PanelButton& known : kPanelButtons) {
    if (name != known.name) continue;
    AutoPtr<IViewport> viewport = m_viewport;  // the viewport may leave the panel meanwhile
    switch (known.action) {
      case PanelButton::eSetMode: viewport->SetViewportMode(known.mode); break;
      case PanelButton::eSetSecondaryMode: viewport->SetSecondaryMode(known.mode); break;
      case PanelButton::eFrameScene: viewport->FrameScene(true); break;
    }
    return;
  }
}

}  // namespace Mirevo
