#pragma once
// What GUI widgets do with grob properties as text: the look a grob shows, a configuration value
// as text, four-letter identifiers, and the default look of a text grob.
#include <string>

#include "ConfigSystem.h"
#include "Voxadel/IGrobRepresentation.h"
#include "Wexel/IGUIText.h"

namespace Varnoth::Voxadel {
class IGrob;
}

namespace Varnoth::Wexel {

// The representation named by "sRepresentationActive": the object connected at "ControlForms.so"
// followed by that name, as IGrobRepresentation; null when there is none.
Voxadel::IGrobRepresentation* GetActiveRepresentation(Voxadel::IGrob* grob);
// A string, long ("%d"), float ("%f") or bool ("true"/"false") property as text; any other type is
// a fatal error and false.
bool Property2String(std::string& text, Core::CProperty& property);
// The first four bytes of the text as one little-endian number; a shorter text counts its
// terminating zero and zeros after it.
ULong String2FLI(const char* text);
// "Arial" at 12 pixels in the four button representations, scale 1 and width 100. Null does nothing.
void ConfigDefaultText(IGUIText* text);

}  // namespace Varnoth::Wexel
