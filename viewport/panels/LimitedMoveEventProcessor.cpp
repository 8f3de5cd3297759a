#include "panels/LimitedMoveEventProcessor.h"

#include "ConfigSystem.h"
#include "Kernel.h"
#include "Math/Point.h"
#include "Voxadel/IGrob.h"
#include "Voxadel/IGrobContainer.h"
#include "Wexel/ButtonLook.h"
#include "panels/ViewportContainerProcessor.h"

namespace Mirevo {

using namespace Varnoth;

namespace {

// "geStartMove" is the base's "geStartModal" by its first eight characters, so adding it gives
// that event: what is attached to either hears the start of a drag. Nothing both drags and runs
// modally.
constexpr const char* kEventNames[] = {"geStartMove", "geEndMove", "geMoving"};
constexpr float kWorkedOut = -1.0f;

float ReadFloat(Voxadel::IGrob* grob, const char* name, float otherwise) {
  float value = otherwise;
  grob->GetProperty(name, value);
  return value;
}

Long ReadDelta(Voxadel::IGrob* message, const char* name) {
  Long delta = 0;
  if (message != nullptr) message->GetProperty(name, delta);
  return delta;
}

// The render size in pixels; 0 when the render system has published none.
float WindowSize(const char* key) {
  Core::CConfigSystem& config = *Core::CKernel::GetInstance().GetConfigSystem();
  return config.ExistProperty(key) ? static_cast<float>(config.GetPropertyInt32(key)) : 0.0f;
}

void Replace(float& limit, float value) {
  if (limit == kWorkedOut) limit = value;
}

}  // namespace

void CLimitedMoveEventProcessor::Init() {
  CBaseButtonEventProcessor::Init();
  for (int event = 0; event < eEventCount; ++event) {
    m_events[event] = Grob()->AddEvent(kEventNames[event], Wexel::kBaseComponent);
  }
  ReadLimits();
  if (!Grob()->ExistProperty("Limits.bActiveLimits", &m_activeLimitsHandle)) m_activeLimitsHandle = 0;
  FitLimitsToViewportContainer();
}

void CLimitedMoveEventProcessor::ReadLimits() {
  m_limits = {ReadFloat(Grob(), "Limits.XMin", kWorkedOut), ReadFloat(Grob(), "Limits.XMax", kWorkedOut),
              ReadFloat(Grob(), "Limits.YMin", kWorkedOut), ReadFloat(Grob(), "Limits.YMax", kWorkedOut)};
}

// The panel may go as far as keeps the container's rectangle on the screen. The height is the
// window's less the container's, wherever the container stands in its panel.
void CLimitedMoveEventProcessor::FitLimitsToViewportContainer() {
  IGrob* container = ViewportContainerSibling();
  if (container == nullptr) return;
  Math::CPoint3f position{};
  container->GetProperty("p3Position", position);
  const float width = ReadFloat(container, "ControlSize.fHScale", 0.0f);
  const float height = ReadFloat(container, "ControlSize.fVScale", 0.0f);
  Replace(m_limits.xMin, -position.x);
  Replace(m_limits.xMax, WindowSize("RenderSystem.iWidth") - width - position.x);
  Replace(m_limits.yMin, -position.y);
  Replace(m_limits.yMax, WindowSize("RenderSystem.iHeight") - height);
}

Voxadel::IGrob* CLimitedMoveEventProcessor::ViewportContainerSibling() const {
  auto* parent = Grob()->GetParent();
  if (parent == nullptr) return nullptr;
  for (ULong i = 0; i < parent->GetNumSubGrobs(); ++i) {
    IGrob* sibling = parent->GetSubGrob(i);
    ICommon* behaviour = sibling != nullptr ? sibling->GetConnectedObject("soEventProcessor") : nullptr;
    if (behaviour != nullptr && behaviour->GetImplID() == CViewportContainerProcessor::implID) return sibling;
  }
  return nullptr;
}

void CLimitedMoveEventProcessor::OnLeftButtonDown(IGrob*) {
  if (!CanPress()) return;
  ShowActiveRepresentation(Wexel::ActiveRepresentationName(Wexel::ButtonLook::eDown));
  SetHeld(true);
  Throw(m_events[eStartMoveEvent]);
  InvokeOnWindowManager("SetFocusMsg");
  InvokeOnWindowManager("CaptureMouse");
  RequestRepaint();
}

// Wherever the mouse is: the drag ends. The next paint shows the released look also on a handle
// drawn through "soRepresentation", which the name alone does not change.
void CLimitedMoveEventProcessor::OnLeftButtonUp(IGrob*) {
  if (!IsHeld()) return;
  ShowActiveRepresentation(
      Wexel::ActiveRepresentationName(IsInBBox() ? Wexel::ButtonLook::eNormalOver : Wexel::ButtonLook::eNormal));
  SetHeld(false);
  Throw(m_events[eEndMoveEvent]);
  InvokeOnWindowManager("ReleaseMouse", true);
  RequestRepaint();
}

void CLimitedMoveEventProcessor::OnMouseMove(IGrob* message) {
  if (!IsHeld()) return;
  MovePanel(message);
  Throw(m_events[eMovingEvent]);
}

void CLimitedMoveEventProcessor::MovePanel(IGrob* message) {
  IGrob* panel = ParentGrob();
  Math::CPoint3f position;
  if (panel == nullptr || !panel->GetProperty("p3Position", position)) return;
  position.x += static_cast<float>(ReadDelta(message, "uiXDelta"));
  position.y += static_cast<float>(ReadDelta(message, "uiYDelta"));
  bool limited = false;
  if (m_activeLimitsHandle != 0) Grob()->GetProperty(m_activeLimitsHandle, limited);
  if (limited && !Allows(position.x, position.y)) return;
  panel->SetProperty("p3Position", position);
}

bool CLimitedMoveEventProcessor::Allows(float x, float y) const {
  return m_limits.xMin <= x && x <= m_limits.xMax && m_limits.yMin <= y && y <= m_limits.yMax;
}

}  // namespace Mirevo
