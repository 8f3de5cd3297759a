// Grob properties as text for the widgets, and the default look of a text grob.
#include "Wexel/GUIGrobText.h"

#include <cstdio>
#include <string>

#include "ErrorHandler.h"
#include "Reflection.h"
#include "Voxadel/IGrob.h"

namespace Varnoth::Wexel {

// The property holds only the tail of the name: a value of "RepresentationNormal" looks up
// "ControlForms.soRepresentationNormal". The result is null when the grob lacks the property or
// nothing is connected under that name, so callers must test it.
Voxadel::IGrobRepresentation* GetActiveRepresentation(Voxadel::IGrob* grob) {
  std::string active;
  if (!grob->GetProperty("sRepresentationActive", active)) return nullptr;
  ICommon* look = grob->GetConnectedObject(("ControlForms.so" + active).c_str());
  return look != nullptr ? static_cast<Voxadel::IGrobRepresentation*>(look->GetInterface(Voxadel::IGrobRepresentation::iid))
                         : nullptr;
}

// The property's exact runtime type picks the format; a type outside the four handled here is
// raised as an error.
bool Property2String(std::string& text, Core::CProperty& property) {
  const std::type_info& type = property.GetType();
  char buffer[1024];
  if (type == typeid(std::string)) {
    text = property.GetValue<std::string>();
  } else if (type == typeid(Long)) {
    std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(property.GetValue<Long>()));
    text = buffer;
  } else if (type == typeid(float)) {
    // "%f" writes six decimals, so 1.5 becomes "1.500000".
    std::snprintf(buffer, sizeof buffer, "%f", static_cast<double>(property.GetValue<float>()));
    text = buffer;
  } else if (type == typeid(bool)) {
    text = property.GetValue<bool>() ? "true" : "false";
  } else {
    std::snprintf(buffer, sizeof buffer, "Can't Convert type %s to String", RuntimeTypeName(type).c_str());
    Raise(buffer);
  }
  return true;
}

ULong String2FLI(const char* text) {
  // Bytes after the terminating zero are not read: they count as zeros.
  ULong identifier = 0;
  // The first character lands in the lowest byte: "AB" gives 0x41 | 0x42 << 8 = 0x4241. Characters
  // past the fourth are ignored. Without the unsigned cast, a character above 0x7F could be
  // sign-extended over the higher bytes.
  for (int i = 0; i < 4 && text[i] != '\0'; ++i) identifier |= ULong(static_cast<unsigned char>(text[i])) << (8 * i);
  return identifier;
}

void ConfigDefaultText(IGUIText* text) {
  if (text == nullptr) return;
  auto* grob = static_cast<Voxadel::IGrob*>(text->GetInterface(Voxadel::IGrob::iid));
  // Each look has its own font object, so the defaults are written four times, to paths such as
  // "TextForms.RepresentationNormal.soFont.sName".
  for (const char* look : {"RepresentationNormal", "RepresentationNormalOver", "RepresentationDown",
                           "RepresentationDownOver"}) {
    const std::string font = std::string("TextForms.") + look + ".soFont";
    grob->SetProperty((font + ".sName").c_str(), "Arial");
    grob->SetProperty((font + ".iHeight").c_str(), Long{12});
  }
  grob->SetProperty("ControlSize.fHScale", 1.0f);
  grob->SetProperty("ControlSize.fVScale", 1.0f);
  grob->SetProperty("iWidth", Long{100});
}

}  // namespace Varnoth::Wexel
