/*
 * Switches mold sections on and off and keeps a flag for each, so that the choice outlives an
 * evaluation and is saved. A button press enters at Invoke, goes through PressButton to one of
 * three edits and ends in SwitchAndRecord, which changes section and flag together and passes the
 * old flags to the undo history. When the pipeline applies the modifier, WriteFlags copies the
 * flags into the sections, but only once a deletion or loaded data has turned m_modifierState on.
 * The mold must be set before Create, Activate or an edit, which use it unchecked.
 */
#include "deletesection/DeleteSectionModifier.h"

#include <algorithm>

#include "ErrorHandler.h"
#include "Kernel.h"
#include "Logger.h"
#include "Mirevo/IMold.h"
#include "Mirevo/ISceneGraphNode.h"
#include "Mirevo/IViewport.h"
#include "SerializeHelperSTL.h"
#include "Voxadel/IGrobManager.h"
#include "deletesection/SectionsActions.h"
#include "modifiers/ActionRecording.h"

namespace Mirevo {

using namespace Varnoth;

namespace {

constexpr const char* kButtonUp = "ButtonUp";
// The place of "ButtonUp" in m_messages, which BuildPanel fills; Invoke compares with it, so list
// and number must change together.
constexpr ULong kButtonUpMessage = 0;
// Both names are keys in saved garments: under a changed name, data saved earlier would no longer
// be found.
constexpr const char* kModifierState = "ModifierState";
constexpr const char* kSectionsState = "SectionsState";

void LogError(const char* text) {
  // The text goes in as an argument, not as the format, so a percent sign in it is printed as it
  // stands.
  if (ILogger* logger = Core::CKernel::GetInstance().GetLogger()) logger->Log(ILogger::eMsgError, "Mirevo", "%s", text);
}

}  // namespace

ICommon* CDeleteSectionModifier::GetInterface(Long id) {
  if (id == IMoldModifier::iid || id == IModifier::iid) return static_cast<IDeleteSectionModifier*>(this);
  return CObject::GetInterface(id);
}

// ==== The pipeline's calls ====

void CDeleteSectionModifier::SetEnvironment(IGrob* panelContainer, IViewport* viewport) {
  m_panelContainer = panelContainer;
  m_viewport = viewport;
}

void CDeleteSectionModifier::Create() {
  // Drops flags from before, so a second call switches everything back on in the flags; the
  // sections themselves are not touched here.
  m_sectionFlags.assign(m_mold->GetNumSections(), true);
  m_toldMismatch.reset();
}

void CDeleteSectionModifier::Destroy() { m_panel.Detach(); }

// A modifier loaded with a garment gets no environment until its host gives one: what it lacks is
// left out.
void CDeleteSectionModifier::Activate() {
  if (!m_panelBuilt) BuildPanel();
  m_panel.ShowIn(m_panelContainer);
  ShowModifierScene(m_viewport, m_sceneNode);
  m_mold->SetPickAllSections(true);
}

// The mold keeps picking every section: the next modifier sets what it needs.
void CDeleteSectionModifier::Deactivate() {
  m_panel.HideFrom(m_panelContainer);
  HideModifierScene(m_viewport, m_sceneNode);
}

// The pipeline never stops here.
bool CDeleteSectionModifier::Apply(ICommon* target) {
  if (!m_modifierState) return true;
  IMold* mold = target != nullptr ? static_cast<IMold*>(target->GetInterface(IMold::iid)) : m_mold;
  // A target that offers no mold interface counts as success too, with nothing written.
  if (mold == nullptr) return true;
  WriteFlags(*mold);
  if (target == nullptr) m_mold->SetDirty(true);
  return true;
}

// Unlike Apply, this needs a mold that is not null and leaves its dirty mark to the caller.
bool CDeleteSectionModifier::ApplyTo(IMold* mold) {
  if (m_modifierState) WriteFlags(*mold);
  return true;
}

// ==== Sections and their flags ====

void CDeleteSectionModifier::SwitchSection(u16 index, bool on) {
  m_mold->GetSection(index)->SetState(on);
  // Without this the next WriteFlags would put the section back to its old state. The index is
  // unchecked and must be below the flag count, which CoverMoldSections ensures for the panel's
  // edits.
  m_sectionFlags[index] = on;
}

void CDeleteSectionModifier::WriteFlags(IMold& target) {
  const ULong sections = target.GetNumSections();
  // Only indices that both sides have are written: with 10 flags and 12 sections, 0 to 9 are set,
  // while 10 and 11 keep their state and the mismatch is logged.
  const std::size_t count = std::min<std::size_t>(m_sectionFlags.size(), sections);
  for (std::size_t i = 0; i < count; ++i) target.GetSection(static_cast<u16>(i))->SetState(m_sectionFlags[i]);
  if (m_sectionFlags.size() != sections) TellCountMismatch(sections);
}

void CDeleteSectionModifier::TellCountMismatch(ULong moldSections) {
  const std::pair<std::size_t, ULong> mismatch(m_sectionFlags.size(), moldSections);
  // An empty optional equals no pair, so the first mismatch gets through. 10 flags against 12
  // sections is then logged once, and again only after a different pair or a reset.
  if (m_toldMismatch == mismatch) return;
  m_toldMismatch = mismatch;
  const std::size_t applied = std::min<std::size_t>(mismatch.first, moldSections);
  LogError(Format("The delete section modifier holds %u section flags for a mold of %u sections: only the first %u "
                  "are applied.",
                  static_cast<unsigned>(mismatch.first), static_cast<unsigned>(moldSections),
                  static_cast<unsigned>(applied)));
}

void CDeleteSectionModifier::CoverMoldSections() {
  const std::size_t sections = m_mold->GetNumSections();
  // Grows only: 10 flags for 12 sections gain two that are on, while flags beyond a smaller mold
  // are kept.
  if (m_sectionFlags.size() < sections) m_sectionFlags.resize(sections, true);
}

std::vector<std::uint16_t> CDeleteSectionModifier::SelectedSections() {
  const u16 count = m_mold->GetNumSelectedSections();
  std::vector<u16> sections;
  for (u16 k = 0; k < count; ++k) sections.push_back(m_mold->GetSelectedSection(k));
  return sections;
}

std::vector<std::uint16_t> CDeleteSectionModifier::EverySection() {
  std::vector<u16> sections(m_mold->GetNumSections());
  for (std::size_t i = 0; i < sections.size(); ++i) sections[i] = static_cast<u16>(i);
  return sections;
}

void CDeleteSectionModifier::MarkEverySectionChanged() {
  for (u16 section : EverySection()) m_mold->SetSectionChanged(section, true);
}

// ==== The panel's edits ====

void CDeleteSectionModifier::DeleteSelectedSections() {
  const std::vector<u16> selected = SelectedSections();
  // Leaving here keeps an empty entry out of the undo history and the modifier state as it was.
  if (selected.empty()) return;
  MarkEverySectionChanged();
  // From now on the flags are applied and saved. Undo and reset leave this on, so flags that are
  // all on again are still written into the sections.
  m_modifierState = true;
  m_hasChanges = true;
  SwitchAndRecord(new CDeleteSectionsAction(*this, *m_mold), selected, false);
}

void CDeleteSectionModifier::RestoreSelectedSections() {
  const std::vector<u16> selected = SelectedSections();
  if (selected.empty()) return;
  MarkEverySectionChanged();
  SwitchAndRecord(new CRestoreSectionsAction(*this, *m_mold), selected, true);
}

void CDeleteSectionModifier::ResetSections() {
  // No separate marking is needed: the list holds every section, and SwitchAndRecord marks each
  // one it switches.
  SwitchAndRecord(new CRestoreSectionsAction(*this, *m_mold), EverySection(), true);
}

void CDeleteSectionModifier::SwitchAndRecord(CSectionsAction* action, const std::vector<u16>& sections, bool on) {
  // Takes a reference before the creator's is released; the other way round the count could reach
  // zero and destroy the action while it is in use.
  AutoPtr<CSectionsAction> held(action);
  action->Release();  // the creator's count: the history keeps its own
  // Must come before the loop, which reads and writes the flags by section index without a check.
  CoverMoldSections();
  for (u16 index : sections) {
    // The old flag is read before the switch overwrites it: deleting section 4 while it is on
    // records (4, true), then stores false, and undo brings true back.
    action->Add(index, m_sectionFlags[index]);
    SwitchSection(index, on);
    m_mold->SetSectionChanged(index, true);
  }
  RecordAction(m_actionManager, held);
  m_mold->SetDirty(true);
}

// ==== The panel ====

void CDeleteSectionModifier::BuildPanel() {
  Voxadel::IGrobManager* manager = Voxadel::RunningGrobManager();
  if (manager == nullptr) return;  // no GUI runs: nothing to show; the next activation looks again
  m_messages.assign(1, kButtonUp);
  if (!m_panel.IsLoaded()) m_panel.Load(*manager, kPanelFile, kPanelInstance);
  m_panel.Attach(static_cast<Voxadel::IBehaviorProcessor*>(this));
  m_panelBuilt = true;
}

void CDeleteSectionModifier::GetMessageInfo(ULong index, std::string& name, ULong& id, std::string& parameterComponent,
                                            ULong& priority) {
  // An index past the list, as any is before the panel is built, gives an empty name instead of
  // reading out of bounds.
  DescribePanelMessage(index < m_messages.size() ? m_messages[index].c_str() : "", index, name, id, parameterComponent,
                       priority);
}

// Whichever button it was, the selection is cleared afterwards; a failing edit ends this message
// only.
void CDeleteSectionModifier::Invoke(ULong index, Long parameter) {
  if (m_panel.IsDisabled() || index != kButtonUpMessage) return;
  Voxadel::IGrobManager* manager = Voxadel::RunningGrobManager();
  // The parameter is the sender's instance number. A sender that is not found leaves the name
  // empty, which matches no button, so only the selection is cleared.
  IGrob* button = manager != nullptr ? manager->GetGrobByInstance(static_cast<ULong>(parameter)) : nullptr;
  const std::string name = button != nullptr ? button->GetInstanceName() : std::string();
  try {
    PressButton(name);
  } catch (const Core::CException& failure) {
    LogPanelFailure("delete section modifier", name.c_str(), failure.GetDescription());
  }
  m_mold->ClearSelection();
}

void CDeleteSectionModifier::PressButton(const std::string& name) {
  struct Button {
    const char* name;
    void (CDeleteSectionModifier::*press)();
  };
  static constexpr Button kButtons[] = {{"resetButton", &CDeleteSectionModifier::ResetSections},
                                        {"deleteButton", &CDeleteSectionModifier::DeleteSelectedSections},
                                        {"restoreButton", &CDeleteSectionModifier::RestoreSelectedSections}};
  for (const Button& button : kButtons) {
    if (name == button.name) return (this->*button.press)();
  }
}

// ==== Saved state ====

// The flags mean nothing while the state is off, so they are saved only once it is on.
void CDeleteSectionModifier::Serialize(Core::CSerializationManager& manager, void* userData) {
  manager.Serialize(m_modifierState, kModifierState, userData);
  if (m_modifierState) SerializeHelper::SerializeItem(manager, m_sectionFlags, kSectionsState, userData);
}

void CDeleteSectionModifier::Unserialize(Core::CSerializationManager& manager, unsigned char, void* userData) {
  manager.Unserialize(m_modifierState, kModifierState, userData);
  // With the state off no flags were saved, so none are looked for and those held stay.
  if (!m_modifierState || manager.GetState() == Core::CSerializationManager::eStateIdle) return;
  // Read into a local list first, so that a read that throws leaves the present flags whole.
  std::vector<bool> flags;
  SerializeHelper::UnserializeItem(manager, flags, kSectionsState, userData);
  m_sectionFlags = std::move(flags);
  // The loaded flags may not fit the mold either, and that deserves its own message.
  m_toldMismatch.reset();
}

}  // namespace Mirevo
