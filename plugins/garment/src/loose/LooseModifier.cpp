/*
 * Loosens a mold's sections and passes slider amounts on to the tools. ApplyTo prepares flags,
 * templates and weights, then runs Apply on the kept mold and on the given one; Apply takes either
 * the saved form or the live flags, and both end in LoosenSection. During editing, LoosenSelected
 * sends the amount through TellTools and then calls Apply. The live form passes over a section
 * unless it is flagged here and marked changed on the mold.
 */
#include "loose/LooseModifier.h"

#include "Mirevo/IMold.h"
#include "Mirevo/ToolNotificationInfos.h"
#include "loose/LooseSectionLoosening.h"

namespace Mirevo {

using namespace Varnoth;

// The two interfaces are separate bases of the object, so each id needs the cast to its own base;
// a pointer to the wrong one would call through the wrong function table.
ICommon* CLooseModifier::GetInterface(Long id) {
  if (id == ILooseModifier::iid || id == IMoldModifier::iid || id == IModifier::iid) {
    return static_cast<ILooseModifier*>(this);
  }
  if (id == Voxadel::IBehaviorProcessor::iid) return static_cast<Voxadel::IBehaviorProcessor*>(this);
  return Base::GetInterface(id);
}

// The tools and the panel's grobs are let go with the modifier; the listener base leaves the
// active tool's "FinishUpdate" and the notifier base then tells its listeners that it goes.
CLooseModifier::~CLooseModifier() {
  // Comes first, while m_toolsKernel still holds its reference: the factory is known here only by
  // a raw pointer.
  DisconnectTools();
  m_templatesPanel = nullptr;
  m_currentAction = nullptr;
  for (AutoPtr<IGrob>& control : m_controls) control = nullptr;
  m_panel.Replace(nullptr);
  m_toolsKernel = nullptr;
}

void CLooseModifier::SetEnvironment(IGrob* panelContainer, IViewport* viewport) {
  m_panelContainer = panelContainer;
  m_viewport = viewport;
}

void CLooseModifier::Create() {
  if (m_mold == nullptr) return;
  m_sectionCount = static_cast<u16>(m_mold->GetNumSections());
  m_sectionFlags.assign(m_sectionCount, false);
}

// The templates are the shared list's: their displacements are made again for the new mold and
// their weights start from 0.
void CLooseModifier::SetMold(IMold* mold) {
  // The section count and flags still describe the previous mold until Create runs, as it does at
  // the start of ApplyTo.
  m_mold = mold;
  if (m_templatesPanel != nullptr) m_templatesPanel->ResetAllTemplates();
}

void CLooseModifier::CreateTemplatesPanel(bool resetWeights) {
  m_templatesPanel = AutoPtr<CLooseTemplatesPanel>(new CLooseTemplatesPanel(this));
  m_templatesPanel->Release();  // the creation's reference
  if (resetWeights) m_templatesPanel->ResetAllTemplates();
  m_templatesPanel->SetMold(m_mold);
}

// ==== The templates ====

bool CLooseModifier::TakesPart(const LooseTemplate& loose) const { return m_takingPart.count(loose.key.GetHash()) != 0; }

void CLooseModifier::SetTakesPart(const LooseTemplate& loose) { m_takingPart.insert(loose.key.GetHash()); }

std::vector<LooseTemplate*> CLooseModifier::TemplatesTakingPart() const {
  std::vector<LooseTemplate*> taking;
  if (m_templatesPanel == nullptr) return taking;
  for (ULong t = 0; t < m_templatesPanel->GetNumListed(); ++t) {
    LooseTemplate& loose = m_templatesPanel->GetListed(t);
    if (TakesPart(loose)) taking.push_back(&loose);
  }
  return taking;
}

const std::vector<CLooseModifier::u16>& CLooseModifier::SelectedWithData() const {
  // Static because a reference is returned: the empty list must outlive the call.
  static const std::vector<u16> none;
  if (m_templatesPanel == nullptr || m_templatesPanel->GetCurrentTemplate() == nullptr) return none;
  return m_templatesPanel->GetSelectedSections();
}

bool CLooseModifier::HasSection(IMold& mold, u16 section) const {
  // Both limits count, since the flags are sized for the kept mold and `mold` may be another: with
  // 12 flags and a mold of 10 sections, section 11 is refused.
  return section < m_sectionFlags.size() && section < mold.GetNumSections();
}

// ==== Evaluation ====

bool CLooseModifier::Apply(ICommon* target) {
  if (!m_active || m_templatesPanel == nullptr) return true;
  IMold* mold = target != nullptr ? static_cast<IMold*>(target->GetInterface(IMold::iid)) : m_mold;
  if (mold == nullptr) return true;
  if (m_saved.HasSections()) {
    LoosenSavedSections(*mold);
  } else {
    LoosenLiveSections(*mold);
  }
  // Only a pass over the kept mold by default clears its dirty flag; a mold passed as `target`
  // keeps its own, and so does one that an early return left unevaluated.
  if (target == nullptr) mold->SetDirty(false);
  return true;
}

// Every saved section is loosened, changed or not: the saved form is what the mold must show.
void CLooseModifier::LoosenSavedSections(IMold& mold) {
  m_saved.ForEachSection([&](u16 section, std::span<const LooseSavedWeights::Pair> pairs) {
    if (!HasSection(mold, section)) return;
    // Keeps the section among the live ones, so that it can still be loosened once the saved form
    // is dropped.
    m_sectionFlags[section] = true;
    std::vector<LooseTemplate*> templates;
    for (const LooseSavedWeights::Pair& pair : pairs) {
      const std::int32_t index = m_templatesPanel->FindTemplate(pair.first);
      if (index >= 0) templates.push_back(&m_templatesPanel->GetListed(static_cast<ULong>(index)));
    }
    LoosenSection(mold, section, templates);
  });
}

void CLooseModifier::LoosenLiveSections(IMold& mold) {
  const std::vector<LooseTemplate*> templates = TemplatesTakingPart();
  for (std::size_t s = 0; s < m_sectionFlags.size(); ++s) {
    const auto section = static_cast<u16>(s);
    if (m_sectionFlags[s] && HasSection(mold, section) && mold.IsSectionChanged(section)) {
      LoosenSection(mold, section, templates);
    }
  }
}

bool CLooseModifier::ApplyTo(IMold* mold) {
  if (m_mold == nullptr) return true;
  // Must precede the copying of the saved weights: HasSection refuses every section while the
  // flags are empty. It also clears all flags, so the passes below loosen only what a saved form
  // brings back.
  Create();
  if (m_templatesPanel == nullptr) CreateTemplatesPanel(false);
  CopySavedWeightsToTemplates();
  Apply(nullptr);
  Apply(mold);
  return true;
}

// A saved section the mold lacks, or a template the key finds no more, is left out. A template's
// list keeps its length (one weight per point of its section): the saved weights fill it as far as
// they go.
void CLooseModifier::CopySavedWeightsToTemplates() {
  std::size_t skipped = 0;
  m_saved.ForEachSection([&](u16 section, std::span<const LooseSavedWeights::Pair> pairs) {
    if (!HasSection(*m_mold, section)) {
      ++skipped;
      return;
    }
    for (const LooseSavedWeights::Pair& pair : pairs) {
      const std::int32_t index = m_templatesPanel->FindTemplate(pair.first);
      if (index < 0) continue;
      LooseTemplate& loose = m_templatesPanel->GetListed(static_cast<ULong>(index));
      SetTakesPart(loose);
      if (std::vector<float>* weights = loose.WeightsOf(section)) {
        // Read before the assignment, which gives the list the saved length. For 16 points, 12
        // saved weights are followed by four zeros, and 20 are cut to 16.
        const std::size_t length = weights->size();
        *weights = pair.second;
        weights->resize(length, 0.0f);
      }
    }
  });
  LogSkippedSections(skipped, m_sectionCount);
}

void CLooseModifier::MarkSectionChanged(u16 section) {
  // Checked before the flag is written, as an index past the end of m_sectionFlags would write
  // outside it.
  if (m_mold == nullptr || !HasSection(*m_mold, section)) return;
  m_sectionFlags[section] = true;
  m_mold->SetSectionChanged(section, true);
}

void CLooseModifier::ApplyAndRedraw() {
  Apply(nullptr);
  // Has to follow Apply, which clears the same flag on the kept mold when it evaluates.
  if (m_mold != nullptr) m_mold->SetDirty(true);
}

// ==== The loose tools ====

void CLooseModifier::OnSelectionChanged() {
  WriteSlider(0.0f);
  // Without a panel the count is 0, which disables the three controls and leaves the tools untold.
  const u16 selected = m_templatesPanel != nullptr ? m_templatesPanel->SyncSelection() : 0;
  const bool none = selected == 0;
  for (Control control : {eSlider, eResetButton, eLooseButton}) SetDisabled(control, none);
  if (!none) TellTools(eInitSelection, 0.0f);
}

void CLooseModifier::LoosenSelected(float amount) {
  if (SelectedCount() == 0) return;
  // The tool writes its weights while it is being notified, so Apply must come second to use them.
  TellTools(eMakeSelectedSectionsLoosen, amount);
  Apply(nullptr);
}

// Before the panel is set up there are no slots, and nobody to tell.
void CLooseModifier::TellTools(ToolSlot slot, float amount) {
  if (!m_panelCreated) return;
  CLooseToolsNotificationInfo record;
  record.mold = m_mold;
  record.count = SelectedCount();
  record.sections = SelectedWithData();
  LooseTemplate* current = m_templatesPanel != nullptr ? m_templatesPanel->GetCurrentTemplate() : nullptr;
  // The address of the template's own table, not a copy: what a listener writes there changes the
  // current template directly.
  record.offsets = current != nullptr ? &current->weights : nullptr;
  record.baseValue = m_lastAmount;
  record.maximum = m_groupScale;
  record.value = amount;
  record.invert = m_invert;
  record.update = m_report;
  NotifyListeners(m_toolSlots[slot], &record);
}

Core::INotifyListener::ListenerRetInfo CLooseModifier::Notify(const FastString& key, Core::INotifier* notifier,
                                                              Core::CNotificationInfo* info) {
  if (key == FastString("FinishUp") && info != nullptr && info->m_uiCID == CLooseToolsUpdateNotificationInfo::CID) {
    OnFinishUpdate(*info);
  } else if (key == FastString("geSelectionChanged")) {
    OnGroupSelectionChanged(notifier);
  }
  return Base::Notify(key, notifier, info);
}

}  // namespace Mirevo
