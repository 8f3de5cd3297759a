/*
 * Keeps a mold's content and what is derived from it in step. A load splits the path into folder
 * and name, lets the folder reader fill a separate content and installs that through TakeContent,
 * which a refusal and the destructor also use, with an empty content. Installing moves the
 * notification link to the new line collection and drops the old selection and change marks.
 * Section queries then read the installed lists, while selection calls go to the collection, whose
 * selection is copied here when its count is asked.
 */
#include "mold/Mold.h"

#include <utility>

#include "ErrorHandler.h"
#include "Kernel.h"
#include "mold/Mold3DEventHandler.h"
#include "mold/MoldFileRefusal.h"
#include "mold/MoldFolderReader.h"
#include "mold/MoldPath.h"

namespace Mirevo {

using namespace Varnoth;

namespace {

constexpr ULong kBoxHullClass = 300110;

}  // namespace

// ==== Construction ====

CMold::CMold() {
  AutoPtr<CMold3DEventHandler> handler(new CMold3DEventHandler(this));
  handler->Release();  // the creator's count; the AutoPtr keeps its own
  m_ownHandler = handler.Get();
  SetHandler(AutoPtr<I3DEventHandler>(handler.Get()));
  m_hull = AutoPtr<Voxadel::IBoxHull>(Core::CreateObjectByImplID(kBoxHullClass));
  if (m_hull == nullptr) Raise("The mold needs the box hull (class 300110)");
}

// Whoever still holds the handler or the collection must not reach back into a mold that is gone.
CMold::~CMold() {
  if (m_ownHandler != nullptr) m_ownHandler->Detach();
  TakeContent(MoldContent{});
}

// ==== Loading ====

bool CMold::Load(const char* path) {
  const std::string prefix = path != nullptr ? path : "";
  const MoldPathParts parts = SplitMoldPath(prefix);
  m_folder = parts.folder;
  m_name = parts.name;
  MoldContent content;
  try {
    CMoldFolderReader reader(prefix);
    const CMoldFolderReader::Outcome outcome = reader.Read(content);
    // Here the mold keeps the content it had; a missing strips file still replaces the content but
    // also answers false.
    if (outcome == CMoldFolderReader::Outcome::NoSectionsFile) return false;
    TakeContent(std::move(content));
    return outcome == CMoldFolderReader::Outcome::Loaded;
  } catch (const MoldFileRefusal& refusal) {
    LogMoldFileRefusal(refusal);
    TakeContent(MoldContent{});
    return false;
  }
}

void CMold::TakeContent(MoldContent content) {
  auto* self = static_cast<INotifyGenerator*>(this);
  // The old collection may outlive this content, so it must stop notifying the mold before the
  // pointer to it is overwritten.
  if (m_content.lines != nullptr) AutoPtr<INotifyGenerator>(m_content.lines)->DisconnectObject(self);
  m_content = std::move(content);
  ILineCollection* lines = m_content.lines;
  m_linesIntersectable = lines != nullptr ? static_cast<IIntersectable*>(lines->GetInterface(IIntersectable::iid)) : nullptr;
  m_linesHandler = lines != nullptr ? AutoPtr<ISensitive>(m_content.lines)->GetHandler().Get() : nullptr;
  if (lines != nullptr) AutoPtr<INotifyGenerator>(m_content.lines)->ConnectObject(self);
  m_selectedSections.clear();
  ClearChangedSections();
}

// ==== Parts and mirrors ====

std::int16_t CMold::GetNextSection(u16 index) {
  // The index must name a section. Part numbers 1, 1, 2 answer 1 for section 0 and -1 for sections
  // 1 and 2, the end being tested before partNumbers[next] is read.
  const std::size_t next = index + 1u;
  if (next == m_content.sections.size() || m_content.partNumbers[next] != m_content.partNumbers[index]) return -1;
  return static_cast<std::int16_t>(next);
}

std::int16_t CMold::GetPreviousSection(u16 index) {
  if (index == 0 || m_content.partNumbers[index - 1u] != m_content.partNumbers[index]) return -1;
  return static_cast<std::int16_t>(index - 1);
}

// ==== Selection and changes ====

// Before a load there is no collection: nothing is selected and nothing can be.
void CMold::ClearSelection() {
  if (m_content.lines != nullptr) m_content.lines->ClearSelection();
}

std::uint16_t CMold::GetNumSelectedSections() {
  // GetSelectedSection reads this copy without refreshing it, so the count has to be asked first.
  CopySelection();
  return static_cast<u16>(m_selectedSections.size());
}

void CMold::CopySelection() {
  m_selectedSections.clear();
  if (m_content.lines == nullptr) return;
  std::vector<std::int32_t> selection;
  m_content.lines->GetSelection(selection);
  m_selectedSections.assign(selection.begin(), selection.end());
}

void CMold::SetPickAllSections(bool on) {
  if (m_content.lines != nullptr) m_content.lines->SetSelectAny(on);
}

// Also sizes the list to the sections, so it must run after new content is in place:
// SetSectionChanged writes by index without a check.
void CMold::ClearChangedSections() { m_changedSections.assign(m_content.sections.size(), false); }

}  // namespace Mirevo
