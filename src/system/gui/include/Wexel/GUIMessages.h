#pragma once
// The GUI's input and notice messages as behaviours publish them: the name, and the grob component
// whose properties the message grob of that message carries. The window manager's behaviour
// publishes the first 21 rows as they stand; every widget behaviour publishes all 31.
#include "VarnothTypes.h"

namespace Varnoth::Wexel {

inline constexpr const char* kKeyboardComponent = "KeybdMessageGrob.GrobComponent.qxx";
inline constexpr const char* kMouseComponent = "MouseMessageGrob.GrobComponent.qxx";
inline constexpr const char* kBaseComponent = "BaseGrob.GrobComponent.qxx";
// Every GUI message runs at this priority.
inline constexpr ULong kGUIMessagePriority = 500;

struct GUIMessage {
  const char* name;
  const char* parameterComponent;
};

// Indexes into kGUIMessages, which are also the message ids.
enum GUIMessageIndex : ULong {
  eCharEntryMsg, eKeyDownMsg, eKeyUpMsg, eAppCommandMsg,
  eLBtnDownMsg, eLBtnUpMsg, eLBtnDClickMsg, eMBtnDownMsg, eMBtnUpMsg, eMBtnDClickMsg,
  eRBtnDownMsg, eRBtnUpMsg, eRBtnDClickMsg, eMouseWheelMsg, eMouseMoveMsg,
  eMouseInMsg, eMouseOutMsg, eSetFocusMsg, eKillFocusMsg, eGetFocusMsg, eLostFocusMsg,
  ePaintMsg, eDoModalMsg, eEndModalMsg, eRemovedSubGrob, eAddedSubGrob, eClearedPanel,
  eShowMsg, eHideMsg, ePreSaveMsg, ePostSaveMsg,
  eGUIMessageCount
};

inline constexpr GUIMessage kGUIMessages[eGUIMessageCount] = {
    {"CharEntryMsg", kKeyboardComponent},  {"KeyDownMsg", kKeyboardComponent},
    {"KeyUpMsg", kKeyboardComponent},      {"AppCommandMsg", kKeyboardComponent},
    {"LBtnDownMsg", kMouseComponent},      {"LBtnUpMsg", kMouseComponent},
    {"LBtnDClickMsg", kMouseComponent},    {"MBtnDownMsg", kMouseComponent},
    {"MBtnUpMsg", kMouseComponent},        {"MBtnDClickMsg", kMouseComponent},
    {"RBtnDownMsg", kMouseComponent},      {"RBtnUpMsg", kMouseComponent},
    {"RBtnDClickMsg", kMouseComponent},    {"MouseWheelMsg", kMouseComponent},
    {"MouseMoveMsg", kMouseComponent},     {"MouseInMsg", kBaseComponent},
    {"MouseOutMsg", kBaseComponent},       {"SetFocusMsg", kBaseComponent},
    {"KillFocusMsg", kBaseComponent},      {"GetFocusMsg", kBaseComponent},
    {"LostFocusMsg", kBaseComponent},      {"PaintMsg", kBaseComponent},
    {"DoModalMsg", kBaseComponent},        {"EndModalMsg", kBaseComponent},
    {"RemovedSubGrob", kBaseComponent},    {"AddedSubGrob", kBaseComponent},
    {"ClearedPanel", kBaseComponent},      {"ShowMsg", kBaseComponent},
    {"HideMsg", kBaseComponent},           {"PreSaveMsg", ""},
    {"PostSaveMsg", ""},
};

inline constexpr bool IsKeyboardMessage(ULong index) { return index <= eAppCommandMsg; }
inline constexpr bool IsMouseMessage(ULong index) { return index >= eLBtnDownMsg && index <= eMouseMoveMsg; }

}  // namespace Varnoth::Wexel
