/*
 * Describes the operating system in one line, which GetOSName gathers from the platform and
 * ComposeOSName puts together from plain strings.
 */
#include "SystemInfo.h"

#include <sstream>

#include "Platform/SystemIdentity.h"

namespace Varnoth::Core {

namespace {

// The value of one os-release assignment: quotes removed, backslash escapes resolved.
std::string Unquote(const std::string& value) {
  if (value.empty() || (value[0] != '"' && value[0] != '\'')) return value;
  std::string text;
  for (std::size_t i = 1; i < value.size() && value[i] != value[0]; ++i) {
    // Only double quotes give the backslash a meaning: the character after it is taken as it is,
    // so an escaped quote does not end the value.
    if (value[i] == '\\' && value[0] == '"' && i + 1 < value.size()) ++i;
    text += value[i];
  }
  return text;
}

std::string OsReleaseValue(const std::string& osRelease, const std::string& key) {
  std::istringstream lines(osRelease);
  std::string prefix = key + "=";
  for (std::string line; std::getline(lines, line);) {
    // The match starts at the beginning of the line, so "NAME=" does not hit "PRETTY_NAME=". The
    // first match wins.
    if (line.compare(0, prefix.size(), prefix) == 0) return Unquote(line.substr(prefix.size()));
  }
  return std::string();
}

}  // namespace

std::string ComposeOSName(const std::string& osRelease, const std::string& systemName, const std::string& release,
                          const std::string& machine) {
  std::string distribution = OsReleaseValue(osRelease, "PRETTY_NAME");
  if (distribution.empty()) distribution = OsReleaseValue(osRelease, "NAME");
  std::string name = distribution.empty() ? std::string() : distribution + " ";
  // "Example 1", "Linux", "6.1" and "x86_64" give "Example 1 Linux version 6.1 (x86_64)".
  return name + systemName + " version " + release + " (" + machine + ")";
}

std::string GetOSName() {
  Platform::KernelIdentity identity;
  if (!Platform::GetKernelIdentity(identity)) return "Unknown";
  return ComposeOSName(Platform::ReadOsRelease(), identity.systemName, identity.release, identity.machine);
}

// Every supported system offers the wide-character functions.
bool IsUnicodeOS() { return true; }

}  // namespace Varnoth::Core
