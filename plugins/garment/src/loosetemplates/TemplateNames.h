#pragma once
// How loose template files are named and told apart: keys are lower-cased texts compared by their
// hash only, so that two paths that differ in letter case only name one template.
#include <string>

#include "HashString.h"

namespace Mirevo {

// Letters lower-cased as the system's code page (Windows-1252) does: A to Z, the accented capitals
// and the four capitals it keeps outside them.
std::string LowerCased(std::string text);

// A folder as a prefix of the paths below it: ending in a separator (an empty folder stays empty).
std::string FolderPrefix(const std::string& folder);

struct TemplateNames {
  Varnoth::HashString key;        // lower-cased directory + lower-cased name without extension
  Varnoth::HashString folderKey;  // lower-cased directory, ending in its separator
  std::string name;               // lower-cased name without extension
};

// The names of a template file by its path (a drive, if any, left out).
TemplateNames NamesOfTemplateFile(const std::string& path);

// The folder key the templates of a mold folder carry: lower-cased folder + "LooseTemplates/".
Varnoth::HashString TemplatesFolderKey(const std::string& moldFolder);

inline bool SameKey(const Varnoth::HashString& a, const Varnoth::HashString& b) { return a.GetHash() == b.GetHash(); }

}  // namespace Mirevo
