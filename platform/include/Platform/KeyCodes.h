#pragma once
// Virtual-key codes, with the values the engine's key handling compares against. Letters and
// digits are their upper-case ASCII codes ('A' .. 'Z', '0' .. '9'). Both Shift keys report
// VK_SHIFT, both Control keys VK_CONTROL and both Alt keys VK_MENU.
#include <cstdint>

namespace Varnoth::Platform {

using VirtualKey = std::uint8_t;

constexpr VirtualKey VK_LBUTTON = 0x01;
constexpr VirtualKey VK_RBUTTON = 0x02;
constexpr VirtualKey VK_CANCEL = 0x03;
constexpr VirtualKey VK_MBUTTON = 0x04;
constexpr VirtualKey VK_BACK = 0x08;
constexpr VirtualKey VK_TAB = 0x09;
constexpr VirtualKey VK_CLEAR = 0x0C;
constexpr VirtualKey VK_RETURN = 0x0D;
constexpr VirtualKey VK_SHIFT = 0x10;
constexpr VirtualKey VK_CONTROL = 0x11;
constexpr VirtualKey VK_MENU = 0x12;
constexpr VirtualKey VK_PAUSE = 0x13;
constexpr VirtualKey VK_CAPITAL = 0x14;
constexpr VirtualKey VK_ESCAPE = 0x1B;
constexpr VirtualKey VK_SPACE = 0x20;
constexpr VirtualKey VK_PRIOR = 0x21;  // Page Up
constexpr VirtualKey VK_NEXT = 0x22;   // Page Down
constexpr VirtualKey VK_END = 0x23;
constexpr VirtualKey VK_HOME = 0x24;
constexpr VirtualKey VK_LEFT = 0x25;
constexpr VirtualKey VK_UP = 0x26;
constexpr VirtualKey VK_RIGHT = 0x27;
constexpr VirtualKey VK_DOWN = 0x28;
constexpr VirtualKey VK_SNAPSHOT = 0x2C;  // Print Screen
constexpr VirtualKey VK_INSERT = 0x2D;
constexpr VirtualKey VK_DELETE = 0x2E;
constexpr VirtualKey VK_LWIN = 0x5B;
constexpr VirtualKey VK_RWIN = 0x5C;
constexpr VirtualKey VK_APPS = 0x5D;
constexpr VirtualKey VK_NUMPAD0 = 0x60;  // .. VK_NUMPAD9 = 0x69
constexpr VirtualKey VK_MULTIPLY = 0x6A;
constexpr VirtualKey VK_ADD = 0x6B;
constexpr VirtualKey VK_SEPARATOR = 0x6C;
constexpr VirtualKey VK_SUBTRACT = 0x6D;
constexpr VirtualKey VK_DECIMAL = 0x6E;
constexpr VirtualKey VK_DIVIDE = 0x6F;
constexpr VirtualKey VK_F1 = 0x70;  // .. VK_F24 = 0x87
constexpr VirtualKey VK_F2 = 0x71;
constexpr VirtualKey VK_F3 = 0x72;
constexpr VirtualKey VK_F4 = 0x73;
constexpr VirtualKey VK_F5 = 0x74;
constexpr VirtualKey VK_F6 = 0x75;
constexpr VirtualKey VK_F7 = 0x76;
constexpr VirtualKey VK_F8 = 0x77;
constexpr VirtualKey VK_F9 = 0x78;
constexpr VirtualKey VK_F10 = 0x79;
constexpr VirtualKey VK_F11 = 0x7A;
constexpr VirtualKey VK_F12 = 0x7B;
constexpr VirtualKey VK_NUMLOCK = 0x90;
constexpr VirtualKey VK_SCROLL = 0x91;
// The side-specific codes exist for key-state queries; key messages never carry them.
constexpr VirtualKey VK_LSHIFT = 0xA0;
constexpr VirtualKey VK_RSHIFT = 0xA1;
constexpr VirtualKey VK_LCONTROL = 0xA2;
constexpr VirtualKey VK_RCONTROL = 0xA3;
constexpr VirtualKey VK_LMENU = 0xA4;
constexpr VirtualKey VK_RMENU = 0xA5;
constexpr VirtualKey VK_OEM_1 = 0xBA;       // ;:
constexpr VirtualKey VK_OEM_PLUS = 0xBB;    // =+
constexpr VirtualKey VK_OEM_COMMA = 0xBC;   // ,<
constexpr VirtualKey VK_OEM_MINUS = 0xBD;   // -_
constexpr VirtualKey VK_OEM_PERIOD = 0xBE;  // .>
constexpr VirtualKey VK_OEM_2 = 0xBF;       // /?
constexpr VirtualKey VK_OEM_3 = 0xC0;       // `~
constexpr VirtualKey VK_OEM_4 = 0xDB;       // [{
constexpr VirtualKey VK_OEM_5 = 0xDC;       // \|
constexpr VirtualKey VK_OEM_6 = 0xDD;       // ]}
constexpr VirtualKey VK_OEM_7 = 0xDE;       // '"
constexpr VirtualKey VK_OEM_102 = 0xE2;     // the extra key beside the left Shift

}  // namespace Varnoth::Platform
