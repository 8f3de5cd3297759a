// Names and descriptions of the input result codes, for the error texts of whoever calls.
#include "Platform/InputCodes.h"

namespace Varnoth::Platform {

namespace {

// One row per known result; the texts are string literals, so the pointers handed out stay valid
// for the whole run.
struct ResultText {
  InputResult result;
  const char* name;
  const char* description;
};

// Searched from the top, so if two results had the same value the upper row would answer for both.
// A new result code needs a row here, or callers get the fallback texts.
constexpr ResultText kResultTexts[] = {
    {InputResults::Ok, "DI_OK", "The operation completed successfully."},
    {InputResults::BufferOverflow, "DI_BUFFEROVERFLOW",
     "The device buffer overflowed and some input was lost."},
    {InputResults::Acquired, "DIERR_ACQUIRED", "The operation cannot be performed while the device is acquired."},
    {InputResults::NotAcquired, "DIERR_NOTACQUIRED",
     "The operation cannot be performed unless the device is acquired."},
    {InputResults::InputLost, "DIERR_INPUTLOST", "Access to the input device has been lost. It must be re-acquired."},
    {InputResults::OtherAppHasPriority, "DIERR_OTHERAPPHASPRIO",
     "Another application has a higher priority level, preventing this call from succeeding."},
    {InputResults::InvalidParam, "DIERR_INVALIDPARAM",
     "An invalid parameter was passed to the returning function, or the object was not in a state that "
     "admitted the function to be called."},
    {InputResults::DeviceNotRegistered, "DIERR_DEVICENOTREG", "The device or device instance is not registered."},
    {InputResults::NotInitialized, "DIERR_NOTINITIALIZED", "This object has not been initialized."},
    {InputResults::OldVersion, "DIERR_OLDDIRECTINPUTVERSION",
     "The application requires a newer version of the input system."},
    {InputResults::OutOfMemory, "E_OUTOFMEMORY", "Ran out of memory."},
    {InputResults::Fail, "E_FAIL", "An undetermined error occurred inside the input subsystem."},
};

// Compares row by row and returns a pointer into the static table, or null when no row matches;
// both lookups below turn that null into their own fallback.
const ResultText* Find(InputResult result) {
  for (const ResultText& text : kResultTexts) {
    if (text.result == result) return &text;
  }
  return nullptr;
}

}  // namespace

// Gives "Unknown" for a code without a row and never null, so the result can go straight into a
// message.
const char* InputResultName(InputResult result) {
  const ResultText* text = Find(result);
  return text != nullptr ? text->name : "Unknown";
}

// Same lookup as the name, with "n/a" as the fallback.
const char* InputResultDescription(InputResult result) {
  const ResultText* text = Find(result);
  return text != nullptr ? text->description : "n/a";
}

}  // namespace Varnoth::Platform
