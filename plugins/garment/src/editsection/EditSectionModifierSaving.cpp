// The edit-section modifier's saved form: its state, the changed flags ("SectionsChanged") and,
// for each changed section in ascending order, its offsets ("SectionVector"). A document read
// whole replaces what the modifier held; one that cannot be read changes nothing.
#include <utility>

#include "SerializeHelperSTL.h"
#include "editsection/EditSectionModifier.h"

namespace Mirevo {

using namespace Varnoth;
using Core::CSerializationManager;

namespace {

constexpr const char* kModifierState = "ModifierState";
constexpr const char* kSectionsChanged = "SectionsChanged";
constexpr const char* kSectionVector = "SectionVector";

}  // namespace

void CEditSectionModifier::Serialize(CSerializationManager& manager, void* userData) {
  manager.Serialize(m_state, kModifierState, userData);
  SerializeHelper::SerializeItem(manager, m_edits.changed, kSectionsChanged, userData);
  for (std::size_t i = 0; i < m_edits.changed.size() && i < m_edits.displacement.size(); ++i) {
    if (m_edits.changed[i]) SerializeHelper::SerializeItem(manager, m_edits.displacement[i], kSectionVector, userData);
  }
}

void CEditSectionModifier::Unserialize(CSerializationManager& manager, unsigned char, void* userData) {
  bool state = false;
  manager.Unserialize(state, kModifierState, userData);
  if (manager.GetState() == CSerializationManager::eStateIdle) {
    m_state = state;
    return;
  }
  SectionEdits read = m_edits;
  read.changed.clear();
  SerializeHelper::UnserializeItem(manager, read.changed, kSectionsChanged, userData);
  read.ResizeLists(read.changed.size());
  for (std::size_t i = 0; i < read.changed.size(); ++i) {
    if (!read.changed[i]) continue;
    SectionPoints offsets;
    SerializeHelper::UnserializeItem(manager, offsets, kSectionVector, userData);
    read.displacement[i] = std::move(offsets);
  }
  m_state = state;
  m_edits = std::move(read);
  m_toldMismatch.clear();
}

}  // namespace Mirevo
