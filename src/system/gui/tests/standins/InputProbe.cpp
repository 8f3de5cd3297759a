/*
 * Registers every message of one name table with its grob, then uses the index each message
 * arrives with to find its name in that table again. The same index decides whether the message
 * grob is read for mouse or for keyboard properties.
 */
#include "InputProbe.h"

#include <iterator>
#include <string>

#include "ProbeSupport.h"
#include "StandInLog.h"

namespace StandIn {

using namespace Varnoth;

namespace {

// The mouse messages by the window layer's record types, then the keyboard's.
const char* const kMessages[] = {"LBtnDownMsg",  "LBtnUpMsg",     "LBtnDClickMsg", "MBtnDownMsg", "MBtnUpMsg",
                                 "MBtnDClickMsg", "RBtnDownMsg",  "RBtnUpMsg",     "RBtnDClickMsg",
                                 "MouseWheelMsg", "MouseMoveMsg", "CharEntryMsg",  "KeyDownMsg",  "KeyUpMsg",
                                 "AppCommandMsg"};
// The number of mouse names at the head of the table: index 10 is MouseMoveMsg, index 11
// CharEntryMsg. It must follow any change to that part of the table.
constexpr ULong kMouseMessages = 11;

}  // namespace

CInputProbe::CInputProbe() {
  // Messages are added in table order because OnMessage takes its index for a position in the
  // table.
  for (ULong i = 0; i < std::size(kMessages); ++i) {
    AddMessage(kMessages[i], 500, i < kMouseMessages ? "MouseMessageGrob.GrobComponent.qxx" : "KeybdMessageGrob.GrobComponent.qxx");
  }
}

void CInputProbe::OnMessage(ULong index, Long parameter) {
  Voxadel::IGrob* message = GrobOf(parameter);
  if (message == nullptr) {
    Log("GUI %s without a message grob (#%d)", kMessages[index], static_cast<int>(parameter));
    return;
  }
  if (index < kMouseMessages) {
    // Stays 0 in the log when the message grob has no wheel property.
    float wheel = 0;
    message->GetProperty("fWheelRotation", wheel);
    Log("GUI %s %d %d %d %d %d %g", kMessages[index], static_cast<int>(LongOf(*message, "uiModifier")),
        static_cast<int>(LongOf(*message, "uiXCoord")), static_cast<int>(LongOf(*message, "uiYCoord")),
        static_cast<int>(LongOf(*message, "uiXDelta")), static_cast<int>(LongOf(*message, "uiYDelta")),
        static_cast<double>(wheel));
  } else {
    Log("GUI %s %d 0x%08X", kMessages[index], static_cast<int>(LongOf(*message, "cChar")),
        static_cast<unsigned>(LongOf(*message, "uiKeyStatus")));
  }
}

}  // namespace StandIn
