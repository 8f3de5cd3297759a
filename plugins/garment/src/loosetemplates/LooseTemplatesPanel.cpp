// The loose templates panel's side for the loose modifier: the mold, the listed templates of its
// folder, the current template and the selection shown in its preview. The scan is
// LooseTemplateScan.cpp, the displacements LooseTemplateOffsets.cpp, the grobs
// LooseTemplatesPanelGUI.cpp.
#include "loosetemplates/LooseTemplatesPanel.h"

#include "Mirevo/IModifier.h"
#include "Mirevo/ISceneGraphNode.h"
#include "Voxadel/IGrobManager.h"
#include "loosen/MoldShapeTemplate.h"
#include "loosetemplates/TemplateNames.h"

namespace Mirevo {

using namespace Varnoth;

CLooseTemplatesPanel::CLooseTemplatesPanel(IMoldModifier* owner)
    : m_owner(owner), m_grobManager(Voxadel::RunningGrobManager()) {
  CLooseTemplateList::Shared().AddUser();
}

// The templates stay in the plug-in's list for the other panels; the last panel empties it.
CLooseTemplatesPanel::~CLooseTemplatesPanel() {
  if (m_guiCreated) {
    m_panel.Detach();
    ListenToReloadButton(false);
  }
  if (m_sceneRoot != nullptr) m_sceneRoot->SetContent(nullptr);
  m_current = nullptr;
  m_listed.clear();
  CLooseTemplateList::Shared().RemoveUser();
}

ICommon* CLooseTemplatesPanel::GetInterface(Long id) {
  if (id == Voxadel::IBehaviorProcessor::iid) return static_cast<Voxadel::IBehaviorProcessor*>(this);
  return CBaseNotifier::GetInterface(id);
}

void CLooseTemplatesPanel::SetMold(IMold* mold) {
  m_mold = mold;
  if (m_mold != nullptr) ScanTemplates(m_mold->GetFolder());
  CLooseTemplateList::Shared().Sort();
  ListMoldTemplates();
}

void CLooseTemplatesPanel::ListMoldTemplates() {
  if (m_mold != nullptr) {
    ListTemplates(m_mold->GetFolder());
    return;
  }
  m_listed.clear();
  KeepCurrentTemplate();
}

CLooseTemplatesPanel::ULong CLooseTemplatesPanel::ListTemplates(const std::string& folder) {
  ScanTemplates(folder);
  m_listedFolder = TemplatesFolderKey(folder);
  m_listed.clear();
  CLooseTemplateList& templates = CLooseTemplateList::Shared();
  for (std::size_t i = 0; i < templates.Size(); ++i) {
    LooseTemplate& loose = templates.At(i);
    if (!SameKey(loose.folderKey, m_listedFolder)) continue;
    ComputeTemplateOffsets(loose, false);
    m_listed.push_back(&loose);
  }
  KeepCurrentTemplate();
  return GetNumListed();
}

void CLooseTemplatesPanel::KeepCurrentTemplate() {
  if (m_current == nullptr) return;
  const std::int32_t at = FindTemplate(m_current->key);
  if (at < 0) return ClearCurrentTemplate();
  m_currentIndex = at;
}

void CLooseTemplatesPanel::ClearCurrentTemplate() {
  m_current = nullptr;
  m_currentIndex = -1;
  m_selectedSections.clear();
  ShowCurrentInPreview();
}

// Indices outside the listed templates (the list box tells -1 for no item) choose nothing.
void CLooseTemplatesPanel::SelectTemplate(ULong index) {
  if (index >= m_listed.size() || static_cast<std::int32_t>(index) == m_currentIndex) return;
  m_currentIndex = static_cast<std::int32_t>(index);
  m_current = m_listed[index];
  if (!m_current->displayBuilt) {
    m_current->data->BuildDisplay();
    m_current->displayBuilt = true;
  }
  if (m_owner != nullptr) m_owner->OnSelectionChanged();
  ShowCurrentInPreview();
}

// Selected sections the template has no entry for are neither marked nor counted.
CLooseTemplatesPanel::u16 CLooseTemplatesPanel::SyncSelection() {
  if (m_mold == nullptr || m_current == nullptr) return 0;
  ILoosenMoldData& data = *m_current->data;
  data.ClearSelectedSections();
  m_selectedSections.clear();
  const ULong sections = data.GetNumSections();
  const u16 selected = m_mold->GetNumSelectedSections();
  for (u16 k = 0; k < selected; ++k) {
    const u16 section = m_mold->GetSelectedSection(k);
    if (section >= sections) continue;
    data.SetSectionSelected(section, true);
    if (data.HasData(section)) m_selectedSections.push_back(section);
  }
  data.BuildDisplay();
  m_current->displayBuilt = true;
  return static_cast<u16>(m_selectedSections.size());
}

// An index outside the listed templates has the empty key, which names none.
HashString CLooseTemplatesPanel::GetTemplateKey(ULong index) const {
  return index < m_listed.size() ? m_listed[index]->key : HashString();
}

std::int32_t CLooseTemplatesPanel::FindTemplate(const HashString& key) const {
  for (std::size_t i = 0; i < m_listed.size(); ++i) {
    if (SameKey(m_listed[i]->key, key)) return static_cast<std::int32_t>(i);
  }
  return -1;
}

bool CLooseTemplatesPanel::SaveFromMold(const std::string& path) {
  return m_mold != nullptr && WriteMoldShapeTemplate(*m_mold, path.c_str());
}

}  // namespace Mirevo
