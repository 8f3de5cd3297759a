// The loose modifier's saved form: its state and, while it has been used, its section count and per
// loosened section the weights of every template taking part, each template named by its key.
// Preparing a save builds that form from the live one only when none is held, so that a loaded
// state saved again unedited is written back as it was read.
#include "Kernel.h"
#include "Logger.h"
#include "SerializeHelperSTL.h"
#include "loose/LooseModifier.h"

namespace Mirevo {

using namespace Varnoth;
using Core::CSerializationManager;

namespace {

// The nodes of the saved form, in their order.
constexpr struct {
  const char* state = "ModifierState";
  const char* sectionCount = "NumSections";
  const char* sections = "Sections";
  const char* pairCounts = "SectionMolds";
  const char* parameters = "Parameters";
} kNode{};

}  // namespace

void CLooseModifier::PreSerialize() {
  if (m_active && m_saved.parameters.empty()) BuildSavedForm();
}

void CLooseModifier::BuildSavedForm() {
  m_saved.Clear();
  const std::vector<LooseTemplate*> templates = TemplatesTakingPart();
  for (std::size_t s = 0; s < m_sectionFlags.size(); ++s) {
    if (!m_sectionFlags[s]) continue;
    const auto section = static_cast<u16>(s);
    LooseSavedWeights::PairList pairs;
    for (LooseTemplate* loose : templates) {
      const std::vector<float>* weights = loose->WeightsOf(section);
      pairs.emplace_back(loose->key, weights != nullptr ? *weights : std::vector<float>());
    }
    m_saved.sections.push_back(section);
    m_saved.pairCounts.push_back(static_cast<u16>(pairs.size()));
    if (!pairs.empty()) m_saved.parameters.push_back(std::move(pairs));
  }
}

// The notifier base's own version is not written.
void CLooseModifier::Serialize(CSerializationManager& manager, void* userData) {
  manager.Serialize(m_active, kNode.state, userData);
  if (!m_active) return;
  manager.Serialize(m_sectionCount, kNode.sectionCount, userData);
  SerializeHelper::SerializeItem(manager, m_saved.sections, kNode.sections, userData);
  SerializeHelper::SerializeItem(manager, m_saved.pairCounts, kNode.pairCounts, userData);
  SerializeHelper::SerializeItem(manager, m_saved.parameters, kNode.parameters, userData);
}

void CLooseModifier::Unserialize(CSerializationManager& manager, unsigned char, void* userData) {
  manager.Unserialize(m_active, kNode.state, userData);
  if (!m_active || manager.GetState() != CSerializationManager::eStateReading) return;
  manager.Unserialize(m_sectionCount, kNode.sectionCount, userData);
  m_saved.Clear();
  SerializeHelper::UnserializeItem(manager, m_saved.sections, kNode.sections, userData);
  SerializeHelper::UnserializeItem(manager, m_saved.pairCounts, kNode.pairCounts, userData);
  SerializeHelper::UnserializeItem(manager, m_saved.parameters, kNode.parameters, userData);
}

void CLooseModifier::LogSkippedSections(std::size_t skipped, ULong sectionCount) {
  if (skipped == 0) return;
  if (ILogger* logger = Core::CKernel::GetInstance().GetLogger()) {
    logger->Log(ILogger::eMsgError, "Mirevo",
                "The loose modifier's saved sections do not fit a mold of %u sections: %u saved sections skipped.",
                static_cast<unsigned>(sectionCount), static_cast<unsigned>(skipped));
  }
}

}  // namespace Mirevo
