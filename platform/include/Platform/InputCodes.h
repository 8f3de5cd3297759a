#pragma once
// The codes the input library relies on: key codes (PC set-1 scan codes, 0x80 set on extended
// keys), the offsets of the mouse and controller states, device flags and the named result codes.
#include <cstdint>

namespace Varnoth::Platform {

// ---- Result codes ----
using InputResult = std::int32_t;
namespace InputResults {
constexpr InputResult Ok = 0;
constexpr InputResult BufferOverflow = 1;  // a read that lost records; the records it has are valid
constexpr InputResult NoEffect = 1;        // the call had nothing to do
constexpr InputResult Acquired = static_cast<InputResult>(0x800700AAu);
constexpr InputResult NotAcquired = static_cast<InputResult>(0x8007000Cu);
constexpr InputResult InputLost = static_cast<InputResult>(0x8007001Eu);
constexpr InputResult OtherAppHasPriority = static_cast<InputResult>(0x80070005u);
constexpr InputResult InvalidParam = static_cast<InputResult>(0x80070057u);
constexpr InputResult DeviceNotRegistered = static_cast<InputResult>(0x80040154u);
constexpr InputResult NotInitialized = static_cast<InputResult>(0x80070015u);
constexpr InputResult OldVersion = static_cast<InputResult>(0x8007047Eu);
constexpr InputResult OutOfMemory = static_cast<InputResult>(0x8007000Eu);
constexpr InputResult Fail = static_cast<InputResult>(0x80004005u);
}  // namespace InputResults

inline bool InputFailed(InputResult result) { return result < 0; }

// The result code's name ("DIERR_NOTACQUIRED") and what it means; never null.
const char* InputResultName(InputResult result);
const char* InputResultDescription(InputResult result);

// ---- Device set-up ----
constexpr std::uint32_t kInputVersion = 0x0800;

// Cooperative levels.
constexpr std::uint32_t kCoopExclusive = 0x01;
constexpr std::uint32_t kCoopNonExclusive = 0x02;
constexpr std::uint32_t kCoopForeground = 0x04;
constexpr std::uint32_t kCoopBackground = 0x08;
constexpr std::uint32_t kCoopNoWinKey = 0x10;

// Device classes and enumeration.
constexpr std::uint32_t kDeviceClassAll = 0;
constexpr std::uint32_t kDeviceClassGameController = 4;
constexpr std::uint32_t kEnumAttachedOnly = 0x01;
constexpr bool kEnumContinue = true;
constexpr bool kEnumStop = false;

// Device types (low byte of a capability record's device type).
constexpr std::uint32_t kDeviceTypeMouse = 0x12;
constexpr std::uint32_t kDeviceTypeKeyboard = 0x13;
constexpr std::uint32_t kDeviceTypeGamepad = 0x15;

// Object types; bits 8..23 hold the object's instance number.
constexpr std::uint32_t kObjectAll = 0x00000000;
constexpr std::uint32_t kObjectRelativeAxis = 0x00000001;
constexpr std::uint32_t kObjectAbsoluteAxis = 0x00000002;
constexpr std::uint32_t kObjectAxis = kObjectRelativeAxis | kObjectAbsoluteAxis;
constexpr std::uint32_t kObjectPushButton = 0x00000004;
constexpr std::uint32_t kObjectToggleButton = 0x00000008;
constexpr std::uint32_t kObjectButton = kObjectPushButton | kObjectToggleButton;
constexpr std::uint32_t kObjectPov = 0x00000010;
constexpr std::uint32_t MakeObjectInstance(std::uint32_t n) { return (n & 0xFFFF) << 8; }
constexpr std::uint32_t ObjectInstanceOf(std::uint32_t type) { return (type >> 8) & 0xFFFF; }

// Properties, and how a property header names its object.
enum class InputProperty : std::uint32_t { BufferSize = 1, AxisMode = 2, Range = 4 };
constexpr std::uint32_t kPropertyByDevice = 0;
constexpr std::uint32_t kPropertyByOffset = 1;
constexpr std::uint32_t kPropertyById = 2;

// ---- Key codes ----
namespace Keys {
constexpr std::uint8_t Escape = 0x01, Key1 = 0x02, Key2 = 0x03, Key3 = 0x04, Key4 = 0x05, Key5 = 0x06,
                       Key6 = 0x07, Key7 = 0x08, Key8 = 0x09, Key9 = 0x0A, Key0 = 0x0B, Minus = 0x0C,
                       Equals = 0x0D, Back = 0x0E, Tab = 0x0F, Q = 0x10, W = 0x11, E = 0x12, R = 0x13, T = 0x14,
                       Y = 0x15, U = 0x16, I = 0x17, O = 0x18, P = 0x19, LBracket = 0x1A, RBracket = 0x1B,
                       Return = 0x1C, LControl = 0x1D, A = 0x1E, S = 0x1F, D = 0x20, F = 0x21, G = 0x22,
                       H = 0x23, J = 0x24, K = 0x25, L = 0x26, Semicolon = 0x27, Apostrophe = 0x28, Grave = 0x29,
                       LShift = 0x2A, Backslash = 0x2B, Z = 0x2C, X = 0x2D, C = 0x2E, V = 0x2F, B = 0x30,
                       N = 0x31, M = 0x32, Comma = 0x33, Period = 0x34, Slash = 0x35, RShift = 0x36,
                       Multiply = 0x37, LMenu = 0x38, Space = 0x39, Capital = 0x3A, F1 = 0x3B, F2 = 0x3C,
                       F3 = 0x3D, F4 = 0x3E, F5 = 0x3F, F6 = 0x40, F7 = 0x41, F8 = 0x42, F9 = 0x43, F10 = 0x44,
                       NumLock = 0x45, Scroll = 0x46, Numpad7 = 0x47, Numpad8 = 0x48, Numpad9 = 0x49,
                       Subtract = 0x4A, Numpad4 = 0x4B, Numpad5 = 0x4C, Numpad6 = 0x4D, Add = 0x4E,
                       Numpad1 = 0x4F, Numpad2 = 0x50, Numpad3 = 0x51, Numpad0 = 0x52, Decimal = 0x53,
                       Oem102 = 0x56, F11 = 0x57, F12 = 0x58, F13 = 0x64, F14 = 0x65, F15 = 0x66, Kana = 0x70,
                       AbntC1 = 0x73, Convert = 0x79, NoConvert = 0x7B, Yen = 0x7D, AbntC2 = 0x7E,
                       NumpadEquals = 0x8D, PrevTrack = 0x90, At = 0x91, Colon = 0x92, Underline = 0x93,
                       Kanji = 0x94, Stop = 0x95, Ax = 0x96, Unlabeled = 0x97, NextTrack = 0x99,
                       NumpadEnter = 0x9C, RControl = 0x9D, Mute = 0xA0, Calculator = 0xA1, PlayPause = 0xA2,
                       MediaStop = 0xA4, VolumeDown = 0xAE, VolumeUp = 0xB0, WebHome = 0xB2,
                       NumpadComma = 0xB3, Divide = 0xB5, SysRq = 0xB7, RMenu = 0xB8, Pause = 0xC5,
                       Home = 0xC7, Up = 0xC8, Prior = 0xC9, Left = 0xCB, Right = 0xCD, End = 0xCF, Down = 0xD0,
                       Next = 0xD1, Insert = 0xD2, Delete = 0xD3, LWin = 0xDB, RWin = 0xDC, Apps = 0xDD,
                       Power = 0xDE, Sleep = 0xDF, Wake = 0xE3, WebSearch = 0xE5, WebFavorites = 0xE6,
                       WebRefresh = 0xE7, WebStop = 0xE8, WebForward = 0xE9, WebBack = 0xEA, MyComputer = 0xEB,
                       Mail = 0xEC, MediaSelect = 0xED;
}  // namespace Keys

constexpr std::uint32_t kKeyDown = 0x80;  // a key's or button's byte and record data while it is down

// ---- Mouse state: three 32-bit axes, then eight button bytes (20 bytes) ----
constexpr std::uint32_t kMouseX = 0, kMouseY = 4, kMouseWheel = 8, kMouseButton0 = 12;
constexpr std::uint32_t kMouseButtons = 8;
constexpr std::int32_t kWheelNotch = 120;

// ---- Controller state (80 bytes) ----
constexpr std::uint32_t kJoyX = 0, kJoyY = 4, kJoyZ = 8, kJoyRx = 12, kJoyRy = 16, kJoyRz = 20, kJoySlider0 = 24,
                        kJoySlider1 = 28, kJoyPov0 = 32, kJoyButton0 = 48;
constexpr std::uint32_t kJoyAxes = 8;  // six axes and two sliders
constexpr std::uint32_t kJoyPovs = 4;
constexpr std::uint32_t kJoyButtons = 32;
constexpr std::uint32_t kPovCentred = 0xFFFFFFFFu;

}  // namespace Varnoth::Platform
