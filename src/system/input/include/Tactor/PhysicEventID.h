/*
 * Gives each physical input one number that the rest of the input system uses as an index and a
 * map key. CEventMappings walks the values from 0 up to eSentinel, asks PhysicEvent for the key
 * name and device code of each, and publishes the value under that name. The module description
 * hands the same numbers to scripts, so a value is seen outside the library as well.
 */
#pragma once
// The fixed inputs of a keyboard, an eight-button mouse and a game controller; each value is its
// position in the list.
#include <cstdint>

namespace Varnoth::Tactor {

// No enumerator has an explicit value, so adding, removing or moving one shifts the ids after it,
// and the PhysicEvent entries must move in step.
enum PhysicEventID : std::int32_t {
  // Zero stands for no input: PhysicEventOfCode returns it for an unknown code, and MapEvent binds
  // nothing to it.
  eNoPhysicEvent, eKeyEscape, eKey1, eKey2, eKey3, eKey4,
  eKey5, eKey6, eKey7, eKey8, eKey9, eKey0,
  eKeyMinus, eKeyEquals, eKeyBack, eKeyTab, eKeyQ, eKeyW,
  eKeyE, eKeyR, eKeyT, eKeyY, eKeyU, eKeyI,
  eKeyO, eKeyP, eKeyLBracket, eKeyRBracket, eKeyReturn, eKeyLControl,
  eKeyA, eKeyS, eKeyD, eKeyF, eKeyG, eKeyH,
  eKeyJ, eKeyK, eKeyL, eKeySemicolon, eKeyApostrophe, eKeyGrave,
  eKeyLShift, eKeyBackslash, eKeyZ, eKeyX, eKeyC, eKeyV,
  eKeyB, eKeyN, eKeyM, eKeyComma, eKeyPeriod, eKeySlash,
  eKeyRShift, eKeyMultiply, eKeyLMenu, eKeySpace, eKeyCapital, eKeyF1,
  eKeyF2, eKeyF3, eKeyF4, eKeyF5, eKeyF6, eKeyF7,
  eKeyF8, eKeyF9, eKeyF10, eKeyNumlock, eKeyScroll, eKeyNumpad7,
  eKeyNumpad8, eKeyNumpad9, eKeySubtract, eKeyNumpad4, eKeyNumpad5, eKeyNumpad6,
  eKeyAdd, eKeyNumpad1, eKeyNumpad2, eKeyNumpad3, eKeyNumpad0, eKeyDecimal,
  eKeyOEM_102, eKeyF11, eKeyF12, eKeyF13, eKeyF14, eKeyF15,
  eKeyKana, eKeyABNT_C1, eKeyConvert, eKeyNoConvert, eKeyYen, eKeyABNT_C2,
  eKeyNumpadEquals, eKeyPrevTrack, eKeyAT, eKeyColon, eKeyUnderline, eKeyKanji,
  eKeyStop, eKeyAX, eKeyUnlabeled, eKeyNextTrack, eKeyNumpadEnter, eKeyRControl,
  eKeyMute, eKeyCalculator, eKeyPlayPause, eKeyMediaStop, eKeyVolumeDown, eKeyVolumeUp,
  eKeyWebHome, eKeyNumpadComma, eKeyDivide, eKeySysRQ, eKeyRMenu, eKeyPause,
  eKeyHome, eKeyUp, eKeyPrior, eKeyLeft, eKeyRight, eKeyEnd,
  eKeyDown, eKeyNext, eKeyInsert, eKeyDelete, eKeyLWin, eKeyRWin,
  eKeyAPPS, eKeyPower, eKeySleep, eKeyWake, eKeyWebSearch, eKeyWebFavorites,
  eKeyWebRefresh, eKeyWebStop, eKeyWebForward, eKeyWebBack, eKeyMyComputer, eKeyMail,
  eKeyMediaSelect, eMouseButton0, eMouseButton1, eMouseButton2, eMouseButton3, eMouseButton4,
  eMouseButton5, eMouseButton6, eMouseButton7, eMouseX, eMouseY, eMouseZ,
  eJoystickX, eJoystickY, eJoystickZ, eJoystickRX, eJoystickRY, eJoystickRZ,
  eJoystickSlider0, eJoystickSlider1, eJoystickPOV0, eJoystickPOV1, eJoystickPOV2, eJoystickPOV3,
  eJoystickButton0, eJoystickButton1, eJoystickButton2, eJoystickButton3, eJoystickButton4, eJoystickButton5,
  eJoystickButton6, eJoystickButton7, eJoystickButton8, eJoystickButton9, eJoystickButton10, eJoystickButton11,
  eJoystickButton12, eJoystickButton13, eJoystickButton14, eJoystickButton15, eJoystickButton16, eJoystickButton17,
  eJoystickButton18, eJoystickButton19, eJoystickButton20, eJoystickButton21, eJoystickButton22, eJoystickButton23,
  eJoystickButton24, eJoystickButton25, eJoystickButton26, eJoystickButton27, eJoystickButton28, eJoystickButton29,
  eJoystickButton30, eJoystickButton31, eSentinel
};

// Catches a changed count, not a swap: with eNoPhysicEvent at 0 the last real input,
// eJoystickButton31, is 199 and eSentinel 200.
static_assert(eSentinel == 200);

}  // namespace Varnoth::Tactor
