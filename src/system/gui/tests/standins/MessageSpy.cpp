/*
 * Attaches a listening behaviour to a widget for the input, hover and focus messages that the
 * widget already has. The constructor picks those messages and remembers their table indexes, and
 * OnMessage maps its own index back through that list before logging.
 */
#include "MessageSpy.h"

#include "ProbeSupport.h"
#include "StandInLog.h"
#include "Wexel/GUIMessages.h"

namespace StandIn {

using namespace Varnoth;
using Varnoth::Wexel::kGUIMessages;

namespace {

// Below the GUI messages' priority: the spy sees a message before the widget acts on it.
constexpr ULong kSpyPriority = Wexel::kGUIMessagePriority - 1;

// Both ends are included, so this relies on the enumeration keeping the spied messages together.
bool IsSpied(ULong index) { return index >= Wexel::eLBtnDownMsg && index <= Wexel::eLostFocusMsg; }

}  // namespace

void CMessageSpy::AddTo(Voxadel::IGrob& widget) {
  AutoPtr<CMessageSpy> spy(new CMessageSpy(widget));
  // Gives up the creation reference, leaving the AutoPtr's; a spy that found no messages is not
  // handed to the widget.
  spy->Release();
  if (!spy->m_messages.empty()) widget.AddProcessor(spy);
}

CMessageSpy::CMessageSpy(Voxadel::IGrob& widget) {
  for (ULong index = 0; index < Wexel::eGUIMessageCount; ++index) {
    if (!IsSpied(index) || !widget.ExistMessage(kGUIMessages[index].name)) continue;
    AddMessage(kGUIMessages[index].name, kSpyPriority, kGUIMessages[index].parameterComponent);
    // Grows in step with AddMessage: if only table indexes 3 and 7 are added, message 1 of the spy
    // means 7.
    m_messages.push_back(index);
  }
}

void CMessageSpy::OnMessage(ULong spied, Long parameter) {
  const ULong index = m_messages.at(spied);
  const std::string widget = Grob()->GetInstanceName();
  if (!Wexel::IsMouseMessage(index)) {
    Log("MSG %s %s in frame %ld", kGUIMessages[index].name, widget.c_str(), FrameNumber());
    return;
  }
  Voxadel::IGrob* message = GrobOf(parameter);
  if (message == nullptr) {
    Log("MSG %s %s without a message grob", kGUIMessages[index].name, widget.c_str());
    return;
  }
  Log("MSG %s %s %ld %ld %ld %ld", kGUIMessages[index].name, widget.c_str(), LongOf(*message, "uiXCoord"),
      LongOf(*message, "uiYCoord"), LongOf(*message, "uiXDelta"), LongOf(*message, "uiYDelta"));
}

}  // namespace StandIn
