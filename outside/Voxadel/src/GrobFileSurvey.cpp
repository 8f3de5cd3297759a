#include "GrobFileSurvey.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "ErrorHandler.h"
#include "GrobFileLimits.h"

namespace Varnoth::Voxadel {

namespace {

using namespace GrobFileLimits;

// What one use of a file applies, with the files it uses. Past a limit the exact figure does not
// matter: each count stops just above its limit and never overflows.
struct Amount {
  UInt64 elements = 0;
  UInt64 text = 0;  // bytes of attribute names and values

  Amount& operator+=(const Amount& more) {
    elements = std::min<UInt64>(elements + more.elements, UInt64(kMaxElementsInAll) + 1);
    text = std::min<UInt64>(text + more.text, UInt64(kMaxTextInAll) + 1);
    return *this;
  }
};

Amount AmountOfElement(const TiXmlElement& element) {
  Amount amount{1, 0};
  for (const TiXmlAttribute* a = element.FirstAttribute(); a != nullptr; a = a->Next()) {
    amount.text += std::strlen(a->Name()) + std::strlen(a->Value());
  }
  return amount;
}

// Every element under the root and the root itself, in document order, without recursion.
template <class Visit>
void ForEachElement(const TiXmlElement& root, Visit visit) {
  const TiXmlElement* at = &root;
  while (at != nullptr) {
    visit(*at);
    if (const TiXmlElement* child = at->FirstChildElement()) {
      at = child;
      continue;
    }
    while (at != &root && at->NextSiblingElement() == nullptr) at = at->Parent()->ToElement();
    at = at != &root ? at->NextSiblingElement() : nullptr;
  }
}

class CGrobFileSurvey {
public:
  explicit CGrobFileSurvey(CGrobFileSet& files) : m_files(files) {}

  Amount AmountOf(const GrobFileReference& reference) {
    const std::string identity = CGrobFileSet::Identity(reference.path);
    if (std::find(m_open.begin(), m_open.end(), identity) != m_open.end()) {
      Raise((reference.origin.Where() + reference.path + ": files include each other").c_str());
    }
    auto known = m_amounts.find(identity);
    if (known != m_amounts.end()) return known->second;
    if (m_open.size() >= kMaxNesting) RefuseNestedFile(reference.origin.Where(), reference.path);

    Amount amount;
    std::vector<GrobFileReference> used;
    ForEachElement(m_files.Root(reference), [&](const TiXmlElement& element) {
      amount += AmountOfElement(element);
      if (auto named = m_files.ReferenceOf(element, reference.path)) used.push_back(std::move(*named));
    });
    m_open.push_back(identity);
    for (const GrobFileReference& file : used) amount += AmountOf(file);
    m_open.pop_back();
    return m_amounts[identity] = amount;
  }

private:
  CGrobFileSet& m_files;
  std::vector<std::string> m_open;          // the identities of the files being followed
  std::map<std::string, Amount> m_amounts;  // by identity
};

[[noreturn]] void Refuse(const std::string& first, const std::string& what) {
  Raise((first + ": the files of this load hold more than " + what + " in all (a file counts as often as it is used)")
            .c_str());
}

}  // namespace

void SurveyGrobFiles(CGrobFileSet& files, const GrobFileReference& first) {
  const Amount amount = CGrobFileSurvey(files).AmountOf(first);
  if (amount.elements > kMaxElementsInAll) Refuse(first.path, std::to_string(kMaxElementsInAll) + " elements");
  if (amount.text > kMaxTextInAll) Refuse(first.path, std::to_string(kMaxTextInAll) + " bytes of names and values");
}

}  // namespace Varnoth::Voxadel
