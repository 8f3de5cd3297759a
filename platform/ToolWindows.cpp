/*
 * Turns calls on a tool window into changes of its model and passes them on to the desktop window
 * that mirrors it, if there is one. The state lives in the Impl, so queries and changes work the
 * same with or without a peer. A change is stored first and announced afterwards. Text views go
 * through ChangeText, whose callback edits the text model and returns a TextChange, or nullopt
 * when only the layout, font, selection or scroll position moved. Tab changes, button clicks and
 * close requests also reach the owner, when one was given.
 */
#include "Platform/ToolWindows.h"

#include <stdexcept>

#include "RichText.h"
#include "ToolDesktop.h"
#include "ToolFonts.h"
#include "ToolWindowModel.h"

namespace Varnoth::Platform {

using Kind = ToolControl::Kind;

CToolWindow::CToolWindow(const char* title, ToolRect frame, IToolWindowOwner* owner)
    : m_impl(std::make_unique<Impl>(*this, title, frame, owner)) {}

// The peer was created from a reference to the Impl, so it goes first, while the Impl's other
// members still exist.
CToolWindow::~CToolWindow() { m_impl->peer.reset(); }

// ---- The window ----

void CToolWindow::Show() {
  if (m_impl->destroyed) return;
  m_impl->visible = true;
  // The peer is made at the first Show and kept through Hide. Creation may yield null: the window
  // then still counts as visible, and the next Show tries again.
  if (!m_impl->peer) m_impl->peer = CreateDesktopPeer(*m_impl);
  if (m_impl->peer) m_impl->peer->VisibilityChanged();
}

void CToolWindow::Hide() {
  m_impl->visible = false;
  if (m_impl->peer) m_impl->peer->VisibilityChanged();
}

bool CToolWindow::IsVisible() const { return m_impl->visible; }

void CToolWindow::Resize(int width, int height) {
  if (m_impl->destroyed) return;
  m_impl->SetClientSize(width, height);
  if (m_impl->peer) m_impl->peer->FrameChanged();
}

ToolRect CToolWindow::GetFrame() const { return m_impl->frame; }
// The frame's width and height are those of the client area, so no border is subtracted.
int CToolWindow::GetClientWidth() const { return m_impl->frame.width; }
int CToolWindow::GetClientHeight() const { return m_impl->frame.height; }

void CToolWindow::Destroy() {
  // The flag is permanent: Show returns early from now on, so no new peer can appear. The model
  // stays readable, and a second call changes nothing.
  m_impl->destroyed = true;
  m_impl->visible = false;
  m_impl->peer.reset();
}

bool CToolWindow::IsDestroyed() const { return m_impl->destroyed; }
bool CToolWindow::HasPeer() const { return m_impl->peer != nullptr; }
ToolRect CToolWindow::GetWorkArea() { return GetDesktopWorkArea(); }

// ---- Controls ----

ToolControlId CToolWindow::AddTabStrip(const std::vector<std::string>& labels) {
  ToolControl control;
  control.kind = Kind::TabStrip;
  control.tabLabels = labels;
  // With no labels the selection is -1, and SelectTab then throws for every index.
  control.selectedTab = labels.empty() ? -1 : 0;
  return m_impl->Add(std::move(control));
}

ToolControlId CToolWindow::AddTextView(const ToolTextViewStyle& style) {
  ToolControl control;
  control.kind = Kind::TextView;
  control.text = std::make_unique<CToolTextModel>(style);
  return m_impl->Add(std::move(control));
}

ToolControlId CToolWindow::AddButton(const char* label) {
  ToolControl control;
  control.kind = Kind::Button;
  control.buttonLabel = label != nullptr ? label : "";
  return m_impl->Add(std::move(control));
}

void CToolWindow::Place(ToolControlId control, ToolRect rect) {
  ToolControl& placed = m_impl->Control(control);
  placed.place = rect;
  if (placed.kind == Kind::TextView) {
    // The number of lines that fit depends on the height, so the text model learns it before the
    // peer is told of the new place.
    m_impl->ChangeText(control, [&](CToolTextModel& model) -> std::optional<TextChange> {
      model.SetViewHeight(rect.height);
      return std::nullopt;
    });
  }
  if (m_impl->peer) m_impl->peer->ControlPlaced(control);
}

ToolRect CToolWindow::GetPlace(ToolControlId control) const { return m_impl->Control(control).place; }

void CToolWindow::SetVisible(ToolControlId control, bool visible) {
  m_impl->Control(control).visible = visible;
  if (m_impl->peer) m_impl->peer->ControlVisibilityChanged(control);
}

bool CToolWindow::IsVisible(ToolControlId control) const { return m_impl->Control(control).visible; }

std::string CToolWindow::SetFont(ToolControlId control, const char* face, int pixelHeight, int weight) {
  ToolControl& target = m_impl->Control(control);
  target.font = ToolFontChoice{ResolveFontFace(face, pixelHeight, weight), pixelHeight, weight};
  if (m_impl->peer) m_impl->peer->FontChanged(control);
  return target.font->face;
}

std::string CToolWindow::SetTextFont(ToolControlId control, const char* face, int points) {
  // Points become pixels at 96 per inch: 12 points give 12 * 96 / 72 = 16. The model itself is
  // given the size in points.
  std::string resolved = ResolveFontFace(face, points * 96.0 / 72.0, 400);
  m_impl->ChangeText(control, [&](CToolTextModel& model) -> std::optional<TextChange> {
    model.SetTextFont(resolved, points);
    return std::nullopt;
  });
  if (m_impl->peer) m_impl->peer->FontChanged(control);
  return resolved;
}

// ---- Tab strips ----

int CToolWindow::GetSelectedTab(ToolControlId tabs) const { return m_impl->Control(tabs, Kind::TabStrip).selectedTab; }

void CToolWindow::SelectTab(ToolControlId tabs, int index) {
  ToolControl& strip = m_impl->Control(tabs, Kind::TabStrip);
  // The range is checked before the destroyed flag, so a bad index throws even on a destroyed
  // window.
  if (index < 0 || static_cast<std::size_t>(index) >= strip.tabLabels.size()) {
    throw std::out_of_range("Tab strip " + std::to_string(tabs) + " has no tab " + std::to_string(index));
  }
  // Selecting the current tab notifies nobody. Since the index is stored before the calls below, a
  // handler that selects the same tab again stops here instead of recursing.
  if (m_impl->destroyed || index == strip.selectedTab) return;
  strip.selectedTab = index;
  if (m_impl->peer) m_impl->peer->TabSelected(tabs);
  if (m_impl->owner != nullptr) m_impl->owner->OnToolTabChanged(tabs, index);
}

// ---- Text views ----

std::string CToolWindow::GetText(ToolControlId view) const { return m_impl->Text(view).GetText(); }

void CToolWindow::SetText(ToolControlId view, const std::string& text) {
  m_impl->ChangeText(view, [&](CToolTextModel& model) -> std::optional<TextChange> { return model.Replace(text); });
}

const std::vector<ToolTextRun>& CToolWindow::GetRuns(ToolControlId view) const { return m_impl->Text(view).GetRuns(); }

void CToolWindow::AppendRun(ToolControlId view, const ToolTextRun& run) {
  m_impl->ChangeText(view, [&](CToolTextModel& model) -> std::optional<TextChange> { return model.Append(run); });
}

void CToolWindow::AppendRichText(ToolControlId view, const char* fragment, ToolColor color, bool bold) {
  // The fragment is parsed as a whole first, so the view receives it in one Append and one change.
  RichTextContent content = ParseRichText(fragment, color, bold);
  m_impl->ChangeText(view, [&](CToolTextModel& model) -> std::optional<TextChange> { return model.Append(content); });
}

void CToolWindow::TypeText(ToolControlId view, const std::string& text) {
  // Typing is dropped once the window is destroyed; SetText and AppendRun make no such check here.
  if (m_impl->destroyed) return;
  m_impl->ChangeText(view, [&](CToolTextModel& model) { return model.TypeAtCaret(text); });
}

std::size_t CToolWindow::GetCaret(ToolControlId view) const { return m_impl->Text(view).GetCaret(); }

void CToolWindow::SetCaret(ToolControlId view, std::size_t position) { Select(view, position, position); }

void CToolWindow::Select(ToolControlId view, std::size_t start, std::size_t end) {
  m_impl->ChangeText(view, [&](CToolTextModel& model) -> std::optional<TextChange> {
    model.SetSelection(start, end);
    // Scrolling comes after the selection is set, so that it follows the new caret.
    model.ScrollCaretIntoView();
    return std::nullopt;
  });
}

std::string CToolWindow::GetSelectedText(ToolControlId view) const { return m_impl->Text(view).GetSelectedText(); }

int CToolWindow::GetLineCount(ToolControlId view) const { return m_impl->Text(view).GetLineCount(); }
int CToolWindow::GetFirstVisibleLine(ToolControlId view) const { return m_impl->Text(view).GetFirstVisibleLine(); }
int CToolWindow::GetVisibleLineCount(ToolControlId view) const { return m_impl->Text(view).GetVisibleLineCount(); }
bool CToolWindow::IsScrolledToEnd(ToolControlId view) const { return m_impl->Text(view).IsScrolledToEnd(); }

void CToolWindow::ScrollToLine(ToolControlId view, int firstLine) {
  m_impl->ChangeText(view, [&](CToolTextModel& model) -> std::optional<TextChange> {
    model.ScrollToLine(firstLine);
    return std::nullopt;
  });
}

void CToolWindow::ScrollToEnd(ToolControlId view) {
  m_impl->ChangeText(view, [&](CToolTextModel& model) -> std::optional<TextChange> {
    model.ScrollToEnd();
    return std::nullopt;
  });
}

// ---- What a user does ----

void CToolWindow::PressKey(ToolControlId view, ToolKey key) {
  // ReportKey sees the key first; when it returns true, the text model never gets the key. A
  // destroyed window doesn't report it at all.
  if (m_impl->destroyed || m_impl->ReportKey(view, key)) return;
  m_impl->ChangeText(view, [&](CToolTextModel& model) { return model.HandleKey(key); });
}

void CToolWindow::ClickButton(ToolControlId button) {
  // The result is unused: the lookup is made for its check of the id and kind, before the early
  // return.
  m_impl->Control(button, Kind::Button);
  if (m_impl->destroyed || m_impl->owner == nullptr) return;
  m_impl->owner->OnToolButton(button);
}

void CToolWindow::RequestClose() {
  if (m_impl->destroyed) return;
  // Without an owner the window closes at once; otherwise the owner may refuse by answering false.
  // An owner that answers true must keep this object alive until the call returns, because Destroy
  // still runs on it. It may already have called Destroy itself.
  if (m_impl->owner == nullptr || m_impl->owner->OnToolClose()) Destroy();
}

void PumpToolWindows() { PumpDesktop(); }

}  // namespace Varnoth::Platform
