// Completion of property and domain names in the command input: the first Tab completes the
// longest beginning that all candidates share, a second Tab in a row lists them.
#include <cstring>
#include <string>

#include "ConfigSystem.h"
#include "ControlCenter.h"
#include "console/ConsoleAccess.h"

namespace Varnoth::Core {

namespace {

// The text after the last blank or opening parenthesis.
std::string LastToken(const char* line) {
  // Trailing separators do not empty the result: "a.b " still gives "a.b". Only a line without any
  // token gives an empty string.
  std::string last;
  for (const char* rest = line; *rest != '\0';) {
    rest += std::strspn(rest, " (");
    std::size_t length = std::strcspn(rest, " (");
    if (length > 0) last.assign(rest, length);
    rest += length;
  }
  return last;
}

bool StartsWith(const char* text, const std::string& prefix) {
  return std::strncmp(text, prefix.c_str(), prefix.size()) == 0;
}

// Folds every name of `names` that starts with `prefix` into `common`; false when two of them
// differ in their first character.
template <class Iterator>
bool CommonBeginning(Iterator names, const std::string& prefix, std::string& common, bool& matched,
                     bool (*smallestMatch)(std::string&, const std::string&)) {
  for (; !names.End(); names.Next()) {
    if (!StartsWith(names.GetKey(), prefix)) continue;
    matched = true;
    std::string candidate = names.GetKey();
    if (!smallestMatch(common, candidate)) return false;
  }
  return true;
}

}  // namespace

// True means that completion holds the text to append, which is empty when the candidates share
// nothing beyond the prefix. For "gfx.wi" with the properties width and widget in gfx, the common
// beginning is "wid" and completion becomes "d". Listing writes to the log instead and returns
// false.
bool CControlCenter::CompleteCmd(const char* line, std::string& completion, bool list) {
  completion.clear();
  std::string token = LastToken(line);
  std::string domainName;
  std::string prefix;
  if (token.empty()) {
    if (!list) return false;
  } else {
    Long position = 0;
    // Position 0 also means that no dot was found, so a token such as "width" becomes the prefix
    // as a whole and is looked up in the root.
    FindLast(token.c_str(), ".", position);
    if (position > 0) {
      domainName = token.substr(0, static_cast<std::size_t>(position));
      prefix = token.substr(static_cast<std::size_t>(position) + 1);
    } else {
      prefix = token;
    }
  }
  CPropertyDomain* domain = Config().FindSubDomain(domainName.c_str());
  if (domain == nullptr) return false;
  if (list) {
    ListCandidates(*domain, prefix);
    return false;
  }
  std::string properties;
  std::string subDomains;
  bool propertyMatched = false;
  bool subDomainMatched = false;
  if (!CommonBeginning(domain->GetPropertyIterator(), prefix, properties, propertyMatched, SmallestMatch)) return false;
  if (!CommonBeginning(domain->GetSubDomainIterator(), prefix, subDomains, subDomainMatched, SmallestMatch)) return false;
  if (propertyMatched == subDomainMatched) return false;  // both kinds, or nothing
  // Each name folded in starts with prefix, so the common beginning is at least that long and
  // substr stays in range.
  completion = (propertyMatched ? properties : subDomains).substr(prefix.size());
  return true;
}

void CControlCenter::ListCandidates(CPropertyDomain& domain, const std::string& prefix) {
  Log(eMsgNormal, "", "Properties");
  // Log lines between the increment and the decrement are indented; keep the two paired, or later
  // output stays shifted.
  ++m_indentationDepth;
  for (auto it = domain.GetPropertyIterator(); !it.End(); it.Next()) {
    if (!StartsWith(it.GetKey(), prefix)) continue;
    Log(ListedType(*it.GetValue()), "", "%s", it.GetKey());
  }
  --m_indentationDepth;
  Log(eMsgNormal, "", "SubDomains");
  ++m_indentationDepth;
  for (auto it = domain.GetSubDomainIterator(); !it.End(); it.Next()) {
    if (StartsWith(it.GetKey(), prefix)) Log(eMsgSubDomain, "", "%s", it.GetKey());
  }
  --m_indentationDepth;
}

// An empty common means that no candidate has been seen yet, so the first one is taken whole.
// After that common can only shrink: "width" followed by "widget" leaves "wid".
bool CControlCenter::SmallestMatch(std::string& common, const std::string& candidate) {
  if (common.empty() || candidate.compare(0, common.size(), common) == 0) {
    if (common.empty()) common = candidate;
    return true;
  }
  if (common.compare(0, candidate.size(), candidate) == 0) {
    common = candidate;
    return true;
  }
  std::size_t shared = 0;
  while (shared < common.size() && shared < candidate.size() && common[shared] == candidate[shared]) ++shared;
  // Shrinking common to nothing would make it look unused, and the next candidate would be taken
  // whole; hence it is left as it is and the search is given up.
  if (shared == 0) return false;
  common.resize(shared);
  return true;
}

// Searches backwards for the first character of `sought`. The character at index 0 is not
// compared, so position ends at 0 whenever nothing was found after it, and for an empty text.
const char* CControlCenter::FindLast(const char* text, const char* sought, Long& position) {
  position = static_cast<Long>(std::strlen(text)) - 1;
  if (position < 0) position = 0;
  while (position > 0 && text[position] != sought[0]) --position;
  return text + position;
}

}  // namespace Varnoth::Core
