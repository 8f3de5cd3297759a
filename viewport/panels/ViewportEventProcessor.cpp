#include "panels/ViewportEventProcessor.h"

#include <string>

#include "Mirevo/ViewportEvent3D.h"
#include "Tactor/LogicEvent.h"
#include "Voxadel/IGrob.h"
#include "Voxadel/IGrobContainer.h"
#include "Wexel/GUIWorld.h"
#include "Wexel/IGUIContainer.h"
#include "panels/PanelInputMessages.h"

namespace Mirevo {

using namespace Varnoth;
using Tactor::EventState;

bool CViewportEventProcessor::s_buttonHeld = false;

namespace {

// The wheel turns by this much per notch and unit of the viewport's height.
constexpr float kWheelFactor = 20.0f;

// What a button message makes: the event's name, its state, and whether it presses or releases.
struct ButtonMessage {
  PanelInputMessage message;
  const char* name;
  EventState state;
  bool press;
};

constexpr ButtonMessage kButtonMessages[] = {
    {eLBtnDownMsg, "Fire", Tactor::eStateStartPress, true},    {eLBtnUpMsg, "Fire", Tactor::eStateEndPress, false},
    {eRBtnDownMsg, "Change", Tactor::eStateStartPress, true},  {eRBtnUpMsg, "Change", Tactor::eStateEndPress, false},
    {eMBtnDownMsg, "Middle", Tactor::eStateStartPress, true},  {eMBtnUpMsg, "Middle", Tactor::eStateEndPress, false},
};

const ButtonMessage* ButtonMessageOf(ULong index) {
  for (const ButtonMessage& button : kButtonMessages) {
    if (button.message == index) return &button;
  }
  return nullptr;
}

template <class T>
T* As(ICommon* object) {
  return object != nullptr ? static_cast<T*>(object->GetInterface(T::iid)) : nullptr;
}

Long LongOf(Voxadel::IGrob& grob, const char* name) {
  Long value = 0;
  grob.GetProperty(name, value);
  return value;
}

}  // namespace

CViewportEventProcessor::CViewportEventProcessor() : CPanelProcessor(kPanelInputMessages) {}

void CViewportEventProcessor::SetGrob(IGrob* grob) {
  CPanelProcessor::SetGrob(grob);
  m_viewport = As<IViewport>(grob);
  m_eventListener = As<IViewportEventListener>(grob);
}

void CViewportEventProcessor::Invoke(ULong index, Long parameter) {
  if (m_viewport == nullptr || m_eventListener == nullptr) return;
  AutoPtr<IGrob> message(GrobById(parameter));
  if (message == nullptr) return;
  if (index >= eLBtnDownMsg && index <= eMouseMoveMsg) {
    OnMouse(index, *message);
  } else if (index == eKeyDownMsg || index == eKeyUpMsg) {
    OnKey(index, *message);
  }
}

// Double clicks send nothing; the position is the pointer's in the container's rectangle, from
// -1 to 1 left to right and bottom to top.
void CViewportEventProcessor::OnMouse(ULong index, IGrob& message) {
  if (index == eLBtnDClickMsg || index == eMBtnDClickMsg || index == eRBtnDClickMsg) return;
  Rectangle area;
  if (!ReadRectangle(area)) return;
  const float x = static_cast<float>(LongOf(message, "uiXCoord"));
  const float y = static_cast<float>(LongOf(message, "uiYCoord"));
  Tactor::LogicEvent logic;
  ViewportEvent3D event;
  event.event = &logic;
  event.position = {(x - area.origin.x) / area.width * 2.0f - 1.0f, 1.0f - (y - area.origin.y) / area.height * 2.0f};
  event.viewportOrigin = area.origin;
  event.viewportSize = {area.width, area.height};
  if (const ButtonMessage* button = ButtonMessageOf(index)) {
    event.eventType = button->name;
    logic.state = button->state;
    if (button->press) ButtonDown(); else ButtonUp();
  } else if (index == eMouseWheelMsg) {
    float rotation = 0.0f;
    message.GetProperty("fWheelRotation", rotation);
    event.eventType = "MouseWheel";
    logic.state = Tactor::eStatePressed;
    event.position.y = rotation / area.height * kWheelFactor;
    s_buttonHeld = false;
  } else {
    event.eventType = "MouseXMove";
    logic.state = s_buttonHeld ? Tactor::eStatePressed : Tactor::eStateNone;
  }
  event.keyFlags = static_cast<std::uint16_t>(LongOf(message, "uiModifier"));
  Send(event);
}

void CViewportEventProcessor::OnKey(ULong index, IGrob& message) {
  Tactor::LogicEvent logic;
  logic.state = index == eKeyDownMsg ? Tactor::eStateStartPress : Tactor::eStateEndPress;
  ViewportEvent3D event;
  event.event = &logic;
  event.eventType = "KeyPressed";
  event.keyChar = static_cast<char>(LongOf(message, "cChar"));
  Send(event);
}

// The size is the container's "ControlSize."; its place is where the GUI puts it.
bool CViewportEventProcessor::ReadRectangle(Rectangle& rectangle) {
  Voxadel::IGrobContainer* parent = Grob() != nullptr ? Grob()->GetParent() : nullptr;
  auto* parentGrob = As<IGrob>(parent);
  if (parentGrob == nullptr || !parentGrob->GetProperty("ControlSize.fHScale", rectangle.width) ||
      !parentGrob->GetProperty("ControlSize.fVScale", rectangle.height)) {
    return false;
  }
  if (!(rectangle.width > 0.0f) || !(rectangle.height > 0.0f)) return false;
  Math::CPoint3f origin{0.0f, 0.0f, 0.0f};
  if (auto* container = As<Wexel::IGUIContainer>(parent)) container->GetPosition(origin);
  rectangle.origin = {origin.x, origin.y};
  return true;
}

// The first press takes the GUI mouse; a press while it is held changes nothing more.
void CViewportEventProcessor::ButtonDown() {
  s_buttonHeld = true;
  if (m_captureCount > 0) return;
  m_captureCount = 1;
  InvokeOnWindowManager("CaptureMouse");
}

// Any release gives the mouse back; a release without a press finds nothing to give.
void CViewportEventProcessor::ButtonUp() {
  s_buttonHeld = false;
  if (m_captureCount < 1) return;
  --m_captureCount;
  InvokeOnWindowManager("ReleaseMouse");
}

void CViewportEventProcessor::InvokeOnWindowManager(const char* message) {
  Wexel::CGUIWorld* world = Wexel::CGUIWorld::GetGUIWorld();
  AutoPtr<IGrob> windowManager(world != nullptr ? As<IGrob>(world->GetWindowManager()) : nullptr);
  if (windowManager == nullptr || Grob() == nullptr || !windowManager->ExistMessage(message)) return;
  windowManager->Invoke(message, static_cast<Long>(Grob()->GetInstanceID()));
}

// The viewport may let go of the panel, and with it of this behaviour, while it handles the event.
void CViewportEventProcessor::Send(ViewportEvent3D& event) {
  AutoPtr<IViewportEventListener> listener(m_eventListener);
  AutoPtr<Varnoth::Voxadel::IBehaviorProcessor> alive(this);
  event.viewport = m_viewport;
  listener->ProcessEvent(&event);
}

}  // namespace Mirevo
