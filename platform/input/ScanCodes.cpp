/*
 * Translates SDL scancodes into the key codes that the keyboard device uses as record offsets and
 * state indices. Letters go through a table in alphabetical order, digits and F1 to F10 through
 * plain arithmetic, and everything else through a list of pairs. Scancodes name positions and not
 * printed characters, so the key code does not change with the user's layout: the key marked A on
 * a French keyboard is SDL's Q position and gives Keys::Q.
 */
#include "ScanCodes.h"

#include <SDL.h>

#include "Platform/InputCodes.h"

namespace Varnoth::Platform::Detail {

namespace {

// One pair of the list below. Several scancodes may share a key: NONUSHASH and BACKSLASH both give
// Backslash, and MUTE and AUDIOMUTE both give Mute. The mapping therefore cannot be turned round
// to find the scancode of a key code.
struct ScancodeKey {
  SDL_Scancode scancode;
  std::uint8_t key;
};

// Letters, digits and the function keys run in order on both sides; the rest are listed.
constexpr ScancodeKey kListed[] = {
    {SDL_SCANCODE_RETURN, Keys::Return},        {SDL_SCANCODE_ESCAPE, Keys::Escape},
    {SDL_SCANCODE_BACKSPACE, Keys::Back},       {SDL_SCANCODE_TAB, Keys::Tab},
    {SDL_SCANCODE_SPACE, Keys::Space},          {SDL_SCANCODE_MINUS, Keys::Minus},
    {SDL_SCANCODE_EQUALS, Keys::Equals},        {SDL_SCANCODE_LEFTBRACKET, Keys::LBracket},
    {SDL_SCANCODE_RIGHTBRACKET, Keys::RBracket}, {SDL_SCANCODE_BACKSLASH, Keys::Backslash},
    {SDL_SCANCODE_NONUSHASH, Keys::Backslash},  {SDL_SCANCODE_SEMICOLON, Keys::Semicolon},
    {SDL_SCANCODE_APOSTROPHE, Keys::Apostrophe}, {SDL_SCANCODE_GRAVE, Keys::Grave},
    {SDL_SCANCODE_COMMA, Keys::Comma},          {SDL_SCANCODE_PERIOD, Keys::Period},
    {SDL_SCANCODE_SLASH, Keys::Slash},          {SDL_SCANCODE_CAPSLOCK, Keys::Capital},
    {SDL_SCANCODE_F11, Keys::F11},              {SDL_SCANCODE_F12, Keys::F12},
    {SDL_SCANCODE_F13, Keys::F13},              {SDL_SCANCODE_F14, Keys::F14},
    {SDL_SCANCODE_F15, Keys::F15},              {SDL_SCANCODE_PRINTSCREEN, Keys::SysRq},
    {SDL_SCANCODE_SCROLLLOCK, Keys::Scroll},    {SDL_SCANCODE_PAUSE, Keys::Pause},
    {SDL_SCANCODE_INSERT, Keys::Insert},        {SDL_SCANCODE_HOME, Keys::Home},
    {SDL_SCANCODE_PAGEUP, Keys::Prior},         {SDL_SCANCODE_DELETE, Keys::Delete},
    {SDL_SCANCODE_END, Keys::End},              {SDL_SCANCODE_PAGEDOWN, Keys::Next},
    {SDL_SCANCODE_RIGHT, Keys::Right},          {SDL_SCANCODE_LEFT, Keys::Left},
    {SDL_SCANCODE_DOWN, Keys::Down},            {SDL_SCANCODE_UP, Keys::Up},
    {SDL_SCANCODE_NUMLOCKCLEAR, Keys::NumLock}, {SDL_SCANCODE_KP_DIVIDE, Keys::Divide},
    {SDL_SCANCODE_KP_MULTIPLY, Keys::Multiply}, {SDL_SCANCODE_KP_MINUS, Keys::Subtract},
    {SDL_SCANCODE_KP_PLUS, Keys::Add},          {SDL_SCANCODE_KP_ENTER, Keys::NumpadEnter},
    {SDL_SCANCODE_KP_1, Keys::Numpad1},         {SDL_SCANCODE_KP_2, Keys::Numpad2},
    {SDL_SCANCODE_KP_3, Keys::Numpad3},         {SDL_SCANCODE_KP_4, Keys::Numpad4},
    {SDL_SCANCODE_KP_5, Keys::Numpad5},         {SDL_SCANCODE_KP_6, Keys::Numpad6},
    {SDL_SCANCODE_KP_7, Keys::Numpad7},         {SDL_SCANCODE_KP_8, Keys::Numpad8},
    {SDL_SCANCODE_KP_9, Keys::Numpad9},         {SDL_SCANCODE_KP_0, Keys::Numpad0},
    {SDL_SCANCODE_KP_PERIOD, Keys::Decimal},    {SDL_SCANCODE_NONUSBACKSLASH, Keys::Oem102},
    {SDL_SCANCODE_APPLICATION, Keys::Apps},     {SDL_SCANCODE_POWER, Keys::Power},
    {SDL_SCANCODE_KP_EQUALS, Keys::NumpadEquals}, {SDL_SCANCODE_STOP, Keys::Stop},
    {SDL_SCANCODE_MUTE, Keys::Mute},            {SDL_SCANCODE_VOLUMEUP, Keys::VolumeUp},
    {SDL_SCANCODE_VOLUMEDOWN, Keys::VolumeDown}, {SDL_SCANCODE_KP_COMMA, Keys::NumpadComma},
    {SDL_SCANCODE_INTERNATIONAL1, Keys::AbntC1}, {SDL_SCANCODE_INTERNATIONAL2, Keys::Kana},
    {SDL_SCANCODE_INTERNATIONAL3, Keys::Yen},   {SDL_SCANCODE_INTERNATIONAL4, Keys::Convert},
    {SDL_SCANCODE_INTERNATIONAL5, Keys::NoConvert}, {SDL_SCANCODE_LCTRL, Keys::LControl},
    {SDL_SCANCODE_LSHIFT, Keys::LShift},        {SDL_SCANCODE_LALT, Keys::LMenu},
    {SDL_SCANCODE_LGUI, Keys::LWin},            {SDL_SCANCODE_RCTRL, Keys::RControl},
    {SDL_SCANCODE_RSHIFT, Keys::RShift},        {SDL_SCANCODE_RALT, Keys::RMenu},
    {SDL_SCANCODE_RGUI, Keys::RWin},            {SDL_SCANCODE_AUDIONEXT, Keys::NextTrack},
    {SDL_SCANCODE_AUDIOPREV, Keys::PrevTrack},  {SDL_SCANCODE_AUDIOSTOP, Keys::MediaStop},
    {SDL_SCANCODE_AUDIOPLAY, Keys::PlayPause},  {SDL_SCANCODE_AUDIOMUTE, Keys::Mute},
    {SDL_SCANCODE_MEDIASELECT, Keys::MediaSelect}, {SDL_SCANCODE_MAIL, Keys::Mail},
    {SDL_SCANCODE_CALCULATOR, Keys::Calculator}, {SDL_SCANCODE_COMPUTER, Keys::MyComputer},
    {SDL_SCANCODE_AC_SEARCH, Keys::WebSearch},  {SDL_SCANCODE_AC_HOME, Keys::WebHome},
    {SDL_SCANCODE_AC_BACK, Keys::WebBack},      {SDL_SCANCODE_AC_FORWARD, Keys::WebForward},
    {SDL_SCANCODE_AC_STOP, Keys::WebStop},      {SDL_SCANCODE_AC_REFRESH, Keys::WebRefresh},
    {SDL_SCANCODE_AC_BOOKMARKS, Keys::WebFavorites}, {SDL_SCANCODE_SLEEP, Keys::Sleep},
};

// Indexed by the distance from SDL_SCANCODE_A, so the entries must stay in alphabetical order and
// number 26. Going through a table means that the key codes of the letters themselves need not be
// consecutive.
constexpr std::uint8_t kLetters[26] = {Keys::A, Keys::B, Keys::C, Keys::D, Keys::E, Keys::F, Keys::G,
                                       Keys::H, Keys::I, Keys::J, Keys::K, Keys::L, Keys::M, Keys::N,
                                       Keys::O, Keys::P, Keys::Q, Keys::R, Keys::S, Keys::T, Keys::U,
                                       Keys::V, Keys::W, Keys::X, Keys::Y, Keys::Z};

}  // namespace

// Tries the three ranges first and falls back to the list. The ranges and the list do not overlap,
// so the order of the tests affects speed and not the result.
std::uint8_t KeyCodeOfScancode(int scancode) {
  // SDL numbers A to Z without gaps, so C is index 2 and yields Keys::C.
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) return kLetters[scancode - SDL_SCANCODE_A];
  // SDL runs 1 .. 9, 0; so do the key codes.
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0) return static_cast<std::uint8_t>(Keys::Key1 + (scancode - SDL_SCANCODE_1));
  // Adds the distance from F1, so F4 gives Keys::F1 + 3; this holds only while the codes F1 to F10
  // are consecutive. The range ends at F10, and F11 to F15 are found in the list.
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F10) return static_cast<std::uint8_t>(Keys::F1 + (scancode - SDL_SCANCODE_F1));
  // A linear search is enough here, as it runs once per key event and repeats are filtered out
  // before it. No scancode is listed twice, so rows may be added or moved freely.
  for (const ScancodeKey& entry : kListed) {
    if (entry.scancode == scancode) return entry.key;
  }
  // Reached by SDL_SCANCODE_UNKNOWN and by keys not listed; the keyboard device drops the event on
  // 0.
  return 0;
}

}  // namespace Varnoth::Platform::Detail
