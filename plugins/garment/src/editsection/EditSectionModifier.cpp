/*
 * Carries the section edits onto molds when the pipeline evaluates them. SetMold sizes the tables
 * to the mold. After that, Apply and ApplyTo both hand the work to m_edits and pass any mismatch
 * text to TellMismatch. Until m_state is set, by showing a selected section or by loading, both
 * leave the mold alone.
 */
#include "editsection/EditSectionModifier.h"

#include "Kernel.h"
#include "Logger.h"
#include "Mirevo/IMold.h"
#include "Mirevo/ISceneGraphNode.h"
#include "Mirevo/IViewport.h"

namespace Mirevo {

using namespace Varnoth;

bool CEditSectionModifier::s_moved = false;

ICommon* CEditSectionModifier::GetInterface(Long id) {
  if (id == IMoldModifier::iid || id == IModifier::iid) return static_cast<IMoldModifier*>(this);
  return Base::GetInterface(id);
}

// The grobs and the scene are let go with the modifier; the listener base leaves the tool's slots.
CEditSectionModifier::~CEditSectionModifier() {
  m_sectionAction = nullptr;
  m_sectionsAction = nullptr;
  m_ownNode = nullptr;
  m_editViewport = nullptr;
  m_toolsKernel = nullptr;
}

// ==== The pipeline's calls ====

void CEditSectionModifier::SetEnvironment(IGrob* panelContainer, IViewport* viewport) {
  m_panelContainer = panelContainer;
  m_viewport = viewport;
}

void CEditSectionModifier::SetMold(IMold* mold) {
  m_mold = mold;
  // A null mold is only stored: the edits and tool settings stay as they were.
  if (mold == nullptr) return;
  m_edits.TakeMold(*mold);
  m_toolSettings.resize(mold->GetNumSections());
}

void CEditSectionModifier::Create() {
  if (m_mold != nullptr) m_edits.Restart(m_mold->GetNumSections());
}

bool CEditSectionModifier::Apply(ICommon* target) {
  if (!m_state) return true;
  IMold* mold = target != nullptr ? static_cast<IMold*>(target->GetInterface(IMold::iid)) : m_mold;
  if (mold == nullptr) return true;
  // True limits the offsets to sections the mold itself marks changed; ApplyTo passes false to
  // skip that test.
  TellMismatch(m_edits.ApplyTo(*mold, true));
  if (target == nullptr) mold->SetDirty(true);
  return true;
}

bool CEditSectionModifier::ApplyTo(IMold* mold) {
  if (!m_state || mold == nullptr) return true;
  TellMismatch(m_edits.ApplyTo(*mold, false));
  return true;
}

void CEditSectionModifier::TellMismatch(const std::string& mismatch) {
  // A fitting evaluation does not clear the remembered text, so the same mismatch coming back
  // later stays unlogged.
  if (mismatch.empty() || mismatch == m_toldMismatch) return;
  m_toldMismatch = mismatch;
  if (ILogger* logger = Core::CKernel::GetInstance().GetLogger()) {
    logger->Log(ILogger::eMsgError, "Mirevo",
                "The edit section modifier's edits do not fit the mold (%s): they are applied as far as both go.",
                mismatch.c_str());
  }
}

void CEditSectionModifier::MarkEdited(u16 section) {
  // Section 5 with three flags held grows the list to six, the added ones false.
  if (section >= m_edits.changed.size()) m_edits.changed.resize(section + 1u, false);
  m_edits.changed[section] = true;
  // Without this mark Apply would pass over the section. m_mold must be set here.
  m_mold->SetSectionChanged(section, true);
}

}  // namespace Mirevo
