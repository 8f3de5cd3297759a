// The main views' viewports: found through the configuration, placed by their parent chain.
#include "host/ViewportHost.h"

#include "ConfigSystem.h"
#include "Kernel.h"
#include "Mirevo/IViewport.h"
#include "Mirevo/PublishedViewports.h"
#include "Voxadel/IGrob.h"
#include "Voxadel/IGrobContainer.h"
#include "Wexel/IGUIContainer.h"
#include "Wexel/IViewportContainer.h"
#include "Wexel/IWindowManager.h"

namespace Mirevo::App {

using namespace Varnoth;

namespace {

constexpr Long kViewportPriority = 45;

Core::CConfigSystem& Config() { return *Core::CKernel::GetInstance().GetConfigSystem(); }

template <class T>
T* As(ICommon* object) {
  return object != nullptr ? static_cast<T*>(object->GetInterface(T::iid)) : nullptr;
}

// A grob without the property counts as visible.
bool IsVisible(Voxadel::IGrob& grob) {
  bool visible = true;
  if (grob.ExistProperty("LocalState.bVisible", nullptr)) grob.GetProperty("LocalState.bVisible", visible);
  return visible;
}

Voxadel::IGrob* ParentOf(Voxadel::IGrob& grob) { return As<Voxadel::IGrob>(grob.GetParent()); }

// Every frame, for ever, between the application and the GUI.
Kelm::CPMExecEnv ViewportEnvironment() {
  return Kelm::CPMExecEnv(0, static_cast<Kelm::CPMExecEnv::TPriority>(kViewportPriority), 0);
}

}  // namespace

void CViewportHost::Update(bool dialogOpen) {
  for (const CPublishedViewport& published : PublishedViewports())
    HostViewport(published.number, published.grob, dialogOpen);
}

void CViewportHost::HostViewport(Long number, Voxadel::IGrob* grob, bool dialogOpen) {
  const CPlacement placement = Place(grob);
  if (placement.guiRoad) return;
  auto* viewport = As<IViewport>(grob);
  if (viewport == nullptr) return;
  const bool onScreen = placement.onScreen && !dialogOpen;
  // Sized before it is added, so that its first frame already draws in its place.
  if (placement.onScreen) Size(*viewport, *grob, *placement.windowManager);
  Schedule(m_hosted[number], grob, onScreen);
}

// Walks up to the root: a viewport container anywhere puts the viewport on the GUI road; reaching
// the window manager through visible grobs only puts it on screen.
CViewportHost::CPlacement CViewportHost::Place(Voxadel::IGrob* grob) {
  CPlacement placement;
  bool visible = IsVisible(*grob);
  for (Voxadel::IGrob* up = ParentOf(*grob); up != nullptr; up = ParentOf(*up)) {
    if (up->GetInterface(Wexel::IViewportContainer::iid) != nullptr) {
      placement.guiRoad = true;
      return placement;
    }
    if (auto* windowManager = As<Wexel::IWindowManager>(up)) {
      placement.windowManager = windowManager;
      placement.onScreen = visible;
      return placement;
    }
    visible = visible && IsVisible(*up);
  }
  return placement;
}

void CViewportHost::Schedule(CHosted& hosted, ICommon* viewport, bool onScreen) {
  if (onScreen && hosted.processID == 0) {
    hosted.processID = m_kelm.AddProcess(As<Kelm::IKelmProcess>(viewport), ViewportEnvironment());
    hosted.asleep = false;
  } else if (onScreen && hosted.asleep) {
    m_kelm.WakeUpProcess(hosted.processID);
    hosted.asleep = false;
  } else if (!onScreen && hosted.processID != 0 && !hosted.asleep) {
    m_kelm.SleepProcess(hosted.processID);
    hosted.asleep = true;
  }
}

// The rectangle of the viewport's parent panel; left as it is when the parent lacks its place.
void CViewportHost::Size(IViewport& viewport, Voxadel::IGrob& grob, Wexel::IWindowManager& windowManager) {
  Voxadel::IGrob* parent = ParentOf(grob);
  auto* container = As<Wexel::IGUIContainer>(parent);
  CPanelPlace panel;
  if (container == nullptr || !parent->GetProperty("ControlSize.fHScale", panel.width) ||
      !parent->GetProperty("ControlSize.fVScale", panel.height)) {
    return;
  }
  Math::CPoint3f position{};
  container->GetPosition(position);
  panel.x = position.x;
  panel.y = position.y;
  CScreen screen;
  windowManager.GetScale(screen.horizontalScale, screen.verticalScale);
  screen.width = Config().GetPropertyInt32("RenderSystem.iWidth");
  screen.height = Config().GetPropertyInt32("RenderSystem.iHeight");
  const std::optional<CViewportRect> wanted = ComputeViewportRect(panel, screen);
  if (!wanted) return;
  CViewportRect current;
  Math::CPoint2f leftTop{};
  viewport.GetViewportRect(leftTop, current.width, current.height);
  current.left = leftTop.x;
  current.top = leftTop.y;
  if (current == *wanted) return;
  viewport.SetViewportRect(Math::CPoint2f{wanted->left, wanted->top}, wanted->width, wanted->height);
  viewport.UpdateProjection();
}

}  // namespace Mirevo::App
