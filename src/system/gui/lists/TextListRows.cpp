// The text list's rows: check-text grobs made from the row file inside the list grob, as many as
// the window shows, filled from the items at the paint after a change.
#include <algorithm>

#include "ErrorHandler.h"
#include "Math/Point.h"
#include "Voxadel/IGrob.h"
#include "Voxadel/IGrobContainer.h"
#include "Voxadel/IGrobManager.h"
#include "lists/TextListEventProcessor.h"

namespace Varnoth::Wexel {

using Voxadel::IGrob;

namespace {

constexpr const char* kRowName = "TextItem";
constexpr const char* kSource = "TextListEventProcessor";
// Each row property and the list property it follows.
constexpr const char* kRowLinks[][2] = {
    {"iWidth", "TextListData.iTextWidth"}, {"iHeight", "TextListData.iTextHeight"}, {"iSize", "TextListData.iTextSize"}};
// Each row event and the list message it reaches.
constexpr const char* kRowEvents[][2] = {{"geUncheckedButton", "ItemReleased"}, {"geCheckedButton", "ItemPressed"}};
constexpr const char* kRowDoubleClick = "LocalState.bUseDblClick";
// Rows stand this far from the list's left edge.
constexpr float kRowIndent = 1.0f;
// At most the rows "TextListData.iNumShowItems" is described to hold: a row count from a hostile
// height or a script's write would otherwise make rows without end.
constexpr Long kMostRows = 100;

bool HasEvent(IGrob* row, const char* event) { return row->ExistEvent(event, nullptr); }

}  // namespace

void CTextListEventProcessor::OnPaint(IGrob*) {
  if (m_dirty) {
    FollowFirstItem();
    MatchRowsToWindow();
    FillRows();
    const bool needsScrollBar = m_items.Count() > m_numShowItems;
    if (ScrollBar() != nullptr && needsScrollBar != m_scrollBarShown) ShowScrollBar(needsScrollBar);
    m_dirty = false;
  }
  PaintSubGrobs();
}

// ---- Making and dropping rows -------------------------------------------------------------------

void CTextListEventProcessor::MatchRowsToWindow() {
  const size_t wanted = static_cast<size_t>(std::clamp(m_numShowItems, Long{0}, kMostRows));
  while (m_rows.size() < wanted) CreateRow();
  while (m_rows.size() > wanted) {
    RemoveRow(m_rows.back());
    m_rows.pop_back();
  }
  for (size_t k = 0; k < m_rows.size(); ++k) {
    m_rows[k]->SetProperty("p3Position", Math::CPoint3f{kRowIndent, static_cast<float>(k) * m_textHeight, 0.0f});
  }
}

void CTextListEventProcessor::CreateRow() {
  AutoPtr<IGrob> row;
  GrobManager()->LoadInstance(row, InstanceId(), m_rowFile.c_str(), kRowName, 0);
  if (row == nullptr) {
    CErrorHandler::VarnothError(
        Format("Text list \"%s\" cannot make a row from %s", GrobLabel(Grob()).c_str(), m_rowFile.c_str()), kSource,
        __LINE__);
  }
  for (const auto& [rowName, listName] : kRowLinks) {
    RequireRowPart(row, row->GetPropertyHandle(rowName) != 0, "iWidth property not found in text grob");
    row->CreatePropertyLink(row->GetPropertyHandle(rowName), InstanceId(), Grob()->GetPropertyHandle(listName));
  }
  const Long own = static_cast<Long>(InstanceId());
  for (const auto& [event, message] : kRowEvents) {
    RequireRowPart(row, HasEvent(row, event), Format("Doesn't exists '%s' event in text grob", event));
    row->AttachToEvent(event, message, own);
  }
  RequireRowPart(row, row->GetPropertyHandle(kRowDoubleClick) != 0,
                 "Property 'LocalState.bUseDblClick' not found in text grob.");
  row->SetProperty(kRowDoubleClick, m_useDblClick);
  RequireRowPart(row, HasEvent(row, "geDoubleClicked"), "Doesn't exists 'geDoubleClicked' event in text grob");
  row->AttachToEvent("geDoubleClicked", "ItemDblClicked", own);
  m_rows.push_back(row);
}

void CTextListEventProcessor::RequireRowPart(IGrob* row, bool present, const char* message) {
  if (present) return;
  RemoveRow(row);
  CErrorHandler::VarnothError(Format("%s (%s, a row of \"%s\")", message, m_rowFile.c_str(), GrobLabel(Grob()).c_str()),
                              kSource, __LINE__);
}

void CTextListEventProcessor::RemoveRows() {
  for (AutoPtr<IGrob>& row : m_rows) RemoveRow(row);
  m_rows.clear();
}

// A row someone else took out already is only forgotten.
void CTextListEventProcessor::RemoveRow(IGrob* row) {
  auto* list = static_cast<Voxadel::IGrobContainer*>(Grob()->GetInterface(Voxadel::IGrobContainer::iid));
  if (list != nullptr && row->GetParent() == list) list->RemoveSubGrob(row);
}

// ---- Filling rows -------------------------------------------------------------------------------

// The rows' presses and releases that the filling causes choose nothing.
void CTextListEventProcessor::FillRows() {
  struct CPainting {
    bool& flag;
    explicit CPainting(bool& painting) : flag(painting) { flag = true; }
    ~CPainting() { flag = false; }
  } painting(m_painting);
  for (size_t k = 0; k < m_rows.size(); ++k) FillRow(m_rows[k], ItemAtRow(static_cast<Long>(k)));
}

// A row past the last item is empty and disabled.
void CTextListEventProcessor::FillRow(IGrob* row, Long item) {
  const bool shows = m_items.Contains(item);
  const std::string& text = m_items.Text(item);
  row->SetProperty("sText", text.c_str());
  row->SetProperty("sTooltipText", text.c_str());
  row->SetProperty("CheckButtonData.bPressed", shows && m_items.IsSelected(item));
  row->SetProperty("LocalState.bDisabled", !shows);
}

}  // namespace Varnoth::Wexel
