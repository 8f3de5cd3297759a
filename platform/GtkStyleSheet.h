#pragma once
// The one style sheet of the tool windows on the desktop's screen: each widget's rules under its
// name, so that controls take exact sizes, fonts and colours. GTK must be running.
#include <string>

namespace Varnoth::Platform {

// Replaces the rules kept under `key` (CSS text whose selectors name the widget).
void SetStyleRules(const std::string& key, const std::string& rules);
void RemoveStyleRules(const std::string& key);

}  // namespace Varnoth::Platform
