/*
 * Numbers the input messages and gives their names at the same positions, so that a behaviour can
 * register the names and later switch on the index.
 */
#pragma once
// The GUI's input messages that a viewport panel's behaviours take, in id order.
#include "VarnothTypes.h"

namespace Mirevo {

enum PanelInputMessage : Varnoth::ULong {
  eCharEntryMsg, eKeyDownMsg, eKeyUpMsg, eAppCommandMsg,
  eLBtnDownMsg, eLBtnUpMsg, eLBtnDClickMsg, eMBtnDownMsg, eMBtnUpMsg, eMBtnDClickMsg,
  eRBtnDownMsg, eRBtnUpMsg, eRBtnDClickMsg, eMouseWheelMsg, eMouseMoveMsg,
  eMouseInMsg, eMouseOutMsg, eGetFocusMsg, eLostFocusMsg,
  ePanelInputMessageCount
};

// Must match the enum entry for entry: eLBtnDownMsg is 4, so "LBtnDownMsg" stands fifth.
inline constexpr const char* kPanelInputMessages[ePanelInputMessageCount] = {
    "CharEntryMsg", "KeyDownMsg",    "KeyUpMsg",    "AppCommandMsg", "LBtnDownMsg", "LBtnUpMsg",   "LBtnDClickMsg",
    "MBtnDownMsg",  "MBtnUpMsg",     "MBtnDClickMsg", "RBtnDownMsg", "RBtnUpMsg",   "RBtnDClickMsg", "MouseWheelMsg",
    "MouseMoveMsg", "MouseInMsg",    "MouseOutMsg", "GetFocusMsg",   "LostFocusMsg"};

}  // namespace Mirevo
