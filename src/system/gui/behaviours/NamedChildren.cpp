// Composite widgets' parts, found by name.
#include "behaviours/NamedChildren.h"

#include <cstring>

#include "Kernel.h"
#include "Logger.h"
#include "Voxadel/IGrobContainer.h"

namespace Varnoth::Wexel {

// The names are fixed here; Find later fills in the grobs.
CNamedChildren::CNamedChildren(std::initializer_list<const char*> names) {
  for (const char* name : names) m_parts.push_back({name, {}});
}

void CNamedChildren::Find(Voxadel::IGrob* owner, const char* behaviour, bool warnMissing) {
  // Parts from an earlier search go first, so a child since removed does not stay behind.
  Clear();
  for (CPart& part : m_parts) {
    const std::vector<AutoPtr<Voxadel::IGrob>> named = ChildrenNamed(owner, part.name.c_str());
    // If several children share the name, the last one is kept.
    if (!named.empty()) part.grob = named.back();
  }
  if (!warnMissing) return;
  ILogger* logger = Core::CKernel::GetInstance().GetLogger();
  for (const CPart& part : m_parts) {
    if (part.grob || logger == nullptr) continue;
    logger->Log(ILogger::eMsgError, "Wexel", "Warning: %s \"%s\" has no child \"%s\"; it does without it", behaviour,
                GrobLabel(owner).c_str(), part.name.c_str());
  }
}

// Null both for a name not given to the constructor and for a part Find did not meet. The pointer
// is borrowed: m_parts holds the reference until Clear or the next Find.
Voxadel::IGrob* CNamedChildren::Get(const char* name) const {
  for (const CPart& part : m_parts) {
    if (part.name == name) return part.grob.Get();
  }
  return nullptr;
}

void CNamedChildren::Clear() {
  for (CPart& part : m_parts) part.grob = nullptr;
}

// Looks at direct children only, in the container's order. A null owner, or one that is no
// container, gives an empty list.
std::vector<AutoPtr<Voxadel::IGrob>> ChildrenNamed(Voxadel::IGrob* owner, const char* name) {
  std::vector<AutoPtr<Voxadel::IGrob>> named;
  auto* container = owner != nullptr
                        ? static_cast<Voxadel::IGrobContainer*>(owner->GetInterface(Voxadel::IGrobContainer::iid))
                        : nullptr;
  const ULong count = container != nullptr ? container->GetNumSubGrobs() : 0;
  for (ULong i = 0; i < count; ++i) {
    Voxadel::IGrob* child = container->GetSubGrob(i);
    std::string childName;
    if (child != nullptr && child->GetProperty("sName", childName) && childName == name) named.emplace_back(child);
  }
  return named;
}

// A grob with id 42 and no sName gives #42; null gives #0.
std::string GrobLabel(Voxadel::IGrob* grob) {
  std::string name;
  if (grob != nullptr && grob->GetProperty("sName", name) && !name.empty()) return name;
  return "#" + std::to_string(grob != nullptr ? grob->GetInstanceID() : 0);
}

}  // namespace Varnoth::Wexel
