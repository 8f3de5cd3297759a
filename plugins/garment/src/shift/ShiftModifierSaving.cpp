// The shift modifier's saved form: its state and section count, and while it has been used the
// moved sections and their amounts as two lists, entry by entry. Saved data that names sections the
// mold does not have is skipped with one log line.
#include "ErrorHandler.h"
#include "Kernel.h"
#include "Logger.h"
#include "Mirevo/IMold.h"
#include "SerializeHelperSTL.h"
#include "shift/ShiftModifier.h"

namespace Mirevo {

using namespace Varnoth;
using Core::CSerializationManager;

namespace {

constexpr const char* kState = "ModifierState";
constexpr const char* kSectionCount = "NumSections";
constexpr const char* kSections = "Sections";
constexpr const char* kParameters = "Parameters";
// Sections are numbered in 16 bits: a larger count is no mold's.
constexpr ULong kMostSections = 0x10000;

}  // namespace

void CShiftModifier::PreSerialize() {
  if (m_state) m_amounts.Compact(m_sectionCount);
}

void CShiftModifier::Serialize(CSerializationManager& manager, void* userData) {
  manager.Serialize(m_state, kState, userData);
  manager.Serialize(m_sectionCount, kSectionCount, userData);
  if (!m_state) return;
  SerializeHelper::SerializeItem(manager, m_amounts.savedSections, kSections, userData);
  SerializeHelper::SerializeItem(manager, m_amounts.savedAmounts, kParameters, userData);
}

void CShiftModifier::Unserialize(CSerializationManager& manager, unsigned char, void* userData) {
  manager.Unserialize(m_state, kState, userData);
  manager.Unserialize(m_sectionCount, kSectionCount, userData);
  if (m_sectionCount > kMostSections) {
    Raise(Format("CShiftModifier: a saved count of %u sections is more than a mold holds.",
                 static_cast<unsigned>(m_sectionCount)));
  }
  if (!m_state || manager.GetState() != CSerializationManager::eStateReading) return;
  m_amounts.ClearSaved();
  SerializeHelper::UnserializeItem(manager, m_amounts.savedSections, kSections, userData);
  SerializeHelper::UnserializeItem(manager, m_amounts.savedAmounts, kParameters, userData);
}

void CShiftModifier::PostUnserialize() { LogSkippedEntries(m_amounts.Expand(m_sectionCount), m_sectionCount); }

void CShiftModifier::FitToMold(IMold& mold) {
  const ULong count = mold.GetNumSections();
  if (count == m_sectionCount) return;
  m_sectionCount = count;
  LogSkippedEntries(m_amounts.Refit(count), count);
}

void CShiftModifier::LogSkippedEntries(ULong skipped, ULong sectionCount) {
  if (skipped == 0) return;
  if (ILogger* logger = Core::CKernel::GetInstance().GetLogger()) {
    logger->Log(ILogger::eMsgError, "Mirevo",
                "The shift modifier's saved sections do not fit a mold of %u sections: %u saved entries skipped.",
                static_cast<unsigned>(sectionCount), static_cast<unsigned>(skipped));
  }
}

}  // namespace Mirevo
