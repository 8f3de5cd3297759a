/*
 * Sorts window messages into mouse and keyboard ones and fills the matching notification record.
 * Two tables map message numbers to record types, and both the tests and the decoders look them
 * up, so a message added to a table is recognised and decoded alike.
 */
#include "notifications/MessageDecoding.h"

namespace Varnoth::Kelm {

namespace {

using namespace Platform;
using Mouse = CMouseMsgNotificationInfo;
using Keybd = CKeybdMsgNotificationInfo;

struct MessageType {
  std::uint32_t message;
  Long type;
};

constexpr MessageType kMouseTypes[] = {
    {WM_LBUTTONDOWN, Mouse::eLButtonDown},   {WM_LBUTTONUP, Mouse::eLButtonUp},
    {WM_LBUTTONDBLCLK, Mouse::eLButtonDblClk}, {WM_MBUTTONDOWN, Mouse::eMButtonDown},
    {WM_MBUTTONUP, Mouse::eMButtonUp},       {WM_MBUTTONDBLCLK, Mouse::eMButtonDblClk},
    {WM_RBUTTONDOWN, Mouse::eRButtonDown},   {WM_RBUTTONUP, Mouse::eRButtonUp},
    {WM_RBUTTONDBLCLK, Mouse::eRButtonDblClk}, {WM_MOUSEWHEEL, Mouse::eMouseWheel},
    {WM_MOUSEMOVE, Mouse::eMouseMove},
};

// Several messages share a type: system keys count as ordinary key presses and releases.
constexpr MessageType kKeyboardTypes[] = {
    {WM_KEYDOWN, Keybd::eKeyDown},    {WM_SYSKEYDOWN, Keybd::eKeyDown}, {WM_KEYUP, Keybd::eKeyUp},
    {WM_SYSKEYUP, Keybd::eKeyUp},     {WM_CHAR, Keybd::eCharacter},     {WM_DEADCHAR, Keybd::eCharacter},
    {WM_SYSDEADCHAR, Keybd::eCharacter}, {WM_UNICHAR, Keybd::eCharacter}, {WM_APPCOMMAND, Keybd::eCharacter},
};

// Gives null for a message that is not in the table, which the two tests turn into false.
template <std::size_t N>
const MessageType* Find(const MessageType (&table)[N], std::uint32_t message) {
  for (const MessageType& entry : table) {
    if (entry.message == message) return &entry;
  }
  return nullptr;
}

}  // namespace

bool IsMouseMessage(std::uint32_t message) { return Find(kMouseTypes, message) != nullptr; }

bool IsKeyboardMessage(std::uint32_t message) { return Find(kKeyboardTypes, message) != nullptr; }

void DecodeMouseMessage(CMouseMsgNotificationInfo& info, std::uint32_t message, MessageWParam wParam,
                        MessageLParam lParam) {
  // The caller must have checked IsMouseMessage first, as the lookup result is used without a null
  // test.
  info.type = Find(kMouseTypes, message)->type;
  info.x = PositionX(lParam);
  info.y = PositionY(lParam);
  // Whole notches: the distance divided in integers, as the listeners count them.
  const int distance = static_cast<std::int16_t>(HighWord(wParam));
  // With a WHEEL_DELTA of 120, a distance of 180 gives 1, -180 gives -1 and 60 gives 0.
  info.wheel = static_cast<float>(distance / WHEEL_DELTA);
  info.keys = LowWord(wParam);
}

void DecodeKeyboardMessage(CKeybdMsgNotificationInfo& info, std::uint32_t message, MessageWParam wParam,
                           MessageLParam lParam) {
  // Needs a message that IsKeyboardMessage accepts, for the same reason.
  info.type = Find(kKeyboardTypes, message)->type;
  info.key = static_cast<Byte>(wParam & 0xFF);
  // Keeps the low 32 bits, which hold the repeat count and key flags of a key message.
  info.lParam = static_cast<Long>(static_cast<std::uint32_t>(lParam));
}

}  // namespace Varnoth::Kelm
