/*
 * Helpers over TinyXML elements that test an element's name, read its attributes and raise errors
 * in the form "file:line: what". An absent attribute gives a fallback through Attribute but an
 * error through Required, so a caller of Required can use the result without testing it.
 */
#pragma once
// Reading the elements of grob files, and the errors about them: each names the file and the line.
#include <tinyxml.h>

#include <cstring>
#include <string>

#include "ErrorHandler.h"

namespace Varnoth::Voxadel {

[[noreturn]] inline void Fail(const std::string& file, int line, const std::string& what) {
  Raise((file + ":" + std::to_string(line) + ": " + what).c_str());
}

[[noreturn]] inline void Fail(const std::string& file, const TiXmlElement& element, const std::string& what) {
  Fail(file, element.Row(), what);
}

inline bool Is(const TiXmlElement& element, const char* name) { return std::strcmp(element.Value(), name) == 0; }

// The fallback is for an absent attribute only; one that is present but empty gives an empty
// string.
inline std::string Attribute(const TiXmlElement& element, const char* name, const char* fallback = nullptr) {
  const char* value = element.Attribute(name);
  return value != nullptr ? value : (fallback != nullptr ? fallback : "");
}

inline std::string Required(const TiXmlElement& element, const char* name, const std::string& file) {
  const char* value = element.Attribute(name);
  if (value == nullptr || *value == '\0') {
    Fail(file, element, std::string("<") + element.Value() + "> needs the attribute \"" + name + "\"");
  }
  return value;
}

}  // namespace Varnoth::Voxadel
