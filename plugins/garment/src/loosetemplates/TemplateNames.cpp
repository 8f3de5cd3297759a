/*
 * Turns template paths and mold folders into the lower-cased texts by which templates are matched.
 * A template file's directory, cut from its path, becomes its folder key, and TemplatesFolderKey
 * builds a key of the same form from a mold folder, so the two can be compared by hash.
 */
#include "loosetemplates/TemplateNames.h"

#include <cctype>

namespace Mirevo {

namespace {

constexpr const char* kTemplatesFolder = "LooseTemplates/";

char LowerCased(char c) {
  const auto byte = static_cast<unsigned char>(c);
  // In both ranges the small letter lies 0x20 higher; 0xD7 inside the second is the multiplication
  // sign, not a letter, so it stays.
  if ((byte >= 'A' && byte <= 'Z') || (byte >= 0xC0 && byte <= 0xDE && byte != 0xD7)) return static_cast<char>(byte + 0x20);
  switch (byte) {
    case 0x8A: return static_cast<char>(0x9A);  // S caron
    case 0x8C: return static_cast<char>(0x9C);  // OE
    case 0x8E: return static_cast<char>(0x9E);  // Z caron
    case 0x9F: return static_cast<char>(0xFF);  // Y diaeresis
    default: return c;
  }
}

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

}  // namespace

std::string LowerCased(std::string text) {
  for (char& c : text) c = LowerCased(c);
  return text;
}

std::string FolderPrefix(const std::string& folder) {
  return folder.empty() || IsSeparator(folder.back()) ? folder : folder + "/";
}

TemplateNames NamesOfTemplateFile(const std::string& path) {
  const bool hasDrive = path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0])) != 0;
  const std::string local = hasDrive ? path.substr(2) : path;
  const std::size_t separator = local.find_last_of("/\\");
  const std::size_t nameStart = separator == std::string::npos ? 0 : separator + 1;
  const std::size_t dot = local.rfind('.');
  // A dot before nameStart belongs to a folder: "a.b/shirt" has its last dot at 1 and nameStart 4,
  // so the name is "shirt" whole.
  const std::size_t nameEnd = dot == std::string::npos || dot < nameStart ? local.size() : dot;
  const std::string directory = LowerCased(local.substr(0, nameStart));
  std::string name = LowerCased(local.substr(nameStart, nameEnd - nameStart));
  // The members are initialised left to right, so name is copied into the key before it is moved
  // from.
  return {directory + name, directory, std::move(name)};
}

Varnoth::HashString TemplatesFolderKey(const std::string& moldFolder) {
  return LowerCased(FolderPrefix(moldFolder) + kTemplatesFolder);
}

}  // namespace Mirevo
