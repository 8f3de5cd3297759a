/*
 * Turns a caret and a selection, given as character places, into positions, sizes and visibility
 * written to the edit box's sub-grobs. Find picks the parts from the owner's children,
 * LoadMissingHighlights fills the gaps, and Prepare caches their property handles, in that order.
 * Place then measures the shown text and moves the caret and highlights through those handles.
 * Measured coordinates are relative to the text's top left, so the text's position is added before
 * writing. A handle of 0 means there is no property to write, and such writes are skipped.
 */
#include "editing/EditBoxParts.h"

#include "behaviours/NamedChildren.h"

namespace Varnoth::Wexel {

namespace {

// Gives an empty pointer when no child has the name, which later code tests for to tell a missing
// part.
AutoPtr<Voxadel::IGrob> LastNamed(Voxadel::IGrob* owner, const char* name) {
  std::vector<AutoPtr<Voxadel::IGrob>> named = ChildrenNamed(owner, name);
  return named.empty() ? AutoPtr<Voxadel::IGrob>() : named.back();
}

void WriteIf(Voxadel::IGrob* grob, ULong handle, bool value) {
  if (grob != nullptr && handle != 0) grob->SetProperty(handle, value);
}

void WriteIf(Voxadel::IGrob* grob, ULong handle, float value) {
  if (grob != nullptr && handle != 0) grob->SetProperty(handle, value);
}

}  // namespace

void CEditBoxParts::Find(Voxadel::IGrob* owner) {
  // Also zeroes the cached handles, so those of earlier parts are not used on the new ones before
  // Prepare runs.
  Clear();
  m_text = LastNamed(owner, kTextName);
  m_cursor = LastNamed(owner, kCursorName);
  for (int i = 0; i < eHighlightCount; ++i) m_highlights[i] = LastNamed(owner, kHighlightNames[i]);
}

void CEditBoxParts::LoadMissingHighlights(Voxadel::IGrobManager& manager, Voxadel::IGrob* owner) {
  for (int i = 0; i < eHighlightCount; ++i) {
    // Filled slot by slot: an owner with only "SelectionBox01" gets the other two loaded.
    if (m_highlights[i] == nullptr) {
      manager.LoadInstance(m_highlights[i], owner->GetInstanceID(), kHighlightFile, kHighlightNames[i], 0);
    }
  }
}

void CEditBoxParts::Prepare() {
  for (auto& highlight : m_highlights) {
    if (highlight != nullptr) highlight->SetProperty("LocalState.bSelectable", false);
  }
  // Used without a check, so a caret must have been found first; the edit box's Init raises an
  // error otherwise.
  m_cursor->SetProperty("LocalState.bSelectable", false);
  m_cursorHandles = GetHandles(m_cursor);
  for (int i = 0; i < eHighlightCount; ++i) m_highlightHandles[i] = GetHandles(m_highlights[i]);
}

void CEditBoxParts::Clear() {
  for (auto it = m_highlights.rbegin(); it != m_highlights.rend(); ++it) *it = nullptr;
  m_cursor = nullptr;
  m_text = nullptr;
  m_cursorHandles = {};
  m_highlightHandles = {};
}

// Read afresh for every placement, so a text grob that was moved or resized is followed. The
// caller must have checked m_text.
CEditBoxParts::TextBox CEditBoxParts::ReadTextBox() const {
  TextBox box;
  Long width = 0, height = 0;
  m_text->GetProperty("p3Position", box.position);
  m_text->GetProperty("iWidth", width);
  m_text->GetProperty("iHeight", height);
  box.width = static_cast<float>(width);
  box.height = static_cast<float>(height);
  return box;
}

void CEditBoxParts::Place(const CTextMeasure& measure, const std::string& shown, const CEditedText& edited) {
  if (m_text == nullptr || m_cursor == nullptr || !measure.Valid()) return;
  const float lineHeight = measure.LineHeight();
  const TextBox box = ReadTextBox();
  float x = 0, y = 0;
  measure.PositionAfter(shown, edited.Caret(), x, y);
  PlaceCursor(box, x, y, lineHeight);
  PlaceHighlights(measure, shown, edited, box, lineHeight);
}

// The caret stays inside the text's box: at its right edge past it, on its last line below it.
void CEditBoxParts::PlaceCursor(const TextBox& box, float x, float y, float lineHeight) {
  if (x > box.width) x = box.width;
  // With a box 40 high and lines of 16, a caret at y 48 is put at 24. A box lower than one line
  // leaves y as measured, since the subtraction would give a negative place.
  if (box.height >= lineHeight && y > box.height - lineHeight) y = box.height - lineHeight;
  if (m_cursorHandles.position != 0) {
    m_cursor->SetProperty(m_cursorHandles.position, Math::CPoint3f{box.position.x + x, box.position.y + y, 0});
  }
}

void CEditBoxParts::PlaceHighlights(const CTextMeasure& measure, const std::string& shown, const CEditedText& edited,
                                    const TextBox& box, float lineHeight) {
  if (!edited.HasSelection()) {
    for (int i = 0; i < eHighlightCount; ++i) HideBox(static_cast<Highlight>(i));
    return;
  }
  float xa = 0, ya = 0, xb = 0, yb = 0;
  measure.PositionAfter(shown, edited.Start(), xa, ya);
  measure.PositionAfter(shown, edited.End(), xb, yb);
  const Math::CPoint3f& p = box.position;
  // Both ends lie on the same line, so one box is enough: from xa 10 to xb 50 it is 40 wide.
  if (yb == ya) {
    ShowBox(eFirstLine, p.x + xa, p.y + ya, p.z, xb - xa, lineHeight);
    HideBox(eMiddleLines);
    HideBox(eLastLine);
    return;
  }
  // Over several lines the first box runs from the start to the text's right edge, and the last
  // from the left edge to the selection's end.
  ShowBox(eFirstLine, p.x + xa, p.y + ya, p.z, box.width - xa, lineHeight);
  ShowBox(eLastLine, p.x, p.y + yb, p.z, xb, lineHeight);
  // Full lines lie between only when the ends are more than one line apart. With lines of 16, ya 0
  // and yb 48, the middle box starts at 16 and is 32 high; with yb 16 it is hidden.
  if (yb - ya > lineHeight) {
    ShowBox(eMiddleLines, p.x, p.y + ya + lineHeight, p.z, box.width, yb - ya - lineHeight);
  } else {
    HideBox(eMiddleLines);
  }
}

void CEditBoxParts::ShowBox(Highlight which, float x, float y, float z, float width, float height) {
  Voxadel::IGrob* grob = m_highlights[which];
  const ReprHdls& handles = m_highlightHandles[which];
  if (grob == nullptr) return;
  WriteIf(grob, handles.visible, true);
  WriteIf(grob, handles.height, height);
  WriteIf(grob, handles.width, width);
  if (handles.position != 0) grob->SetProperty(handles.position, Math::CPoint3f{x, y, z});
}

void CEditBoxParts::HideBox(Highlight which) { WriteIf(m_highlights[which].Get(), m_highlightHandles[which].visible, false); }

void CEditBoxParts::ShowCursor(bool shown) { WriteIf(m_cursor.Get(), m_cursorHandles.visible, shown); }

// Reads the grob's own property instead of keeping a flag. Without a caret or its handle the
// answer is false.
bool CEditBoxParts::IsCursorShown() const {
  bool shown = false;
  if (m_cursor != nullptr && m_cursorHandles.visible != 0) m_cursor->GetProperty(m_cursorHandles.visible, shown);
  return shown;
}

}  // namespace Varnoth::Wexel
