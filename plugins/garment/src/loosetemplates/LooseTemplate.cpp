/*
 * Gives bounded access to a template's per-point tables and keeps the shared list that owns the
 * templates. Panels count themselves in and out as users, and the list is emptied when the count
 * reaches zero, which ends every pointer handed out by Find or Add.
 */
#include "loosetemplates/LooseTemplate.h"

#include <algorithm>

namespace Mirevo {

float LooseTemplate::WeightAt(std::size_t section, std::size_t point) const {
  if (section >= weights.size() || point >= weights[section].size()) return 0.0f;
  return weights[section][point];
}

LooseTemplate::CPoint3f LooseTemplate::DisplacementAt(std::size_t section, std::size_t point) const {
  if (section >= displacements.size() || point >= displacements[section].size()) return {0.0f, 0.0f, 0.0f};
  return displacements[section][point];
}

std::vector<float>* LooseTemplate::WeightsOf(std::size_t section) {
  return section < weights.size() ? &weights[section] : nullptr;
}

CLooseTemplateList& CLooseTemplateList::Shared() {
  static CLooseTemplateList list;
  return list;
}

void CLooseTemplateList::RemoveUser() {
  // The count is unsigned, so the test keeps a surplus call from wrapping it round to a huge
  // number.
  if (m_users > 0) --m_users;
  if (m_users == 0) Clear();
}

LooseTemplate* CLooseTemplateList::Find(const Varnoth::HashString& key) {
  const Varnoth::ULong hash = key.GetHash();
  for (const std::unique_ptr<LooseTemplate>& loose : m_templates) {
    if (loose->key.GetHash() == hash) return loose.get();
  }
  return nullptr;
}

LooseTemplate& CLooseTemplateList::Add(std::unique_ptr<LooseTemplate> loaded) {
  m_templates.push_back(std::move(loaded));
  return *m_templates.back();
}

// The templates themselves stay where they are: only the list's pointers to them move.
void CLooseTemplateList::Sort() {
  // Stability keeps templates of equal order in loading order: A(0), B(-1), C(0) becomes B, A, C.
  std::stable_sort(m_templates.begin(), m_templates.end(),
                   [](const std::unique_ptr<LooseTemplate>& a, const std::unique_ptr<LooseTemplate>& b) {
                     return a->sortOrder < b->sortOrder;
                   });
}

void CLooseTemplateList::Clear() { m_templates.clear(); }

}  // namespace Mirevo
