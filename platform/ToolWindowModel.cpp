/*
 * Holds a window's controls under their ids and applies what the user does to them. Control checks
 * the id and kind for the other calls, and Text builds on it to reach a view's model. Edits pass
 * through ChangeText, which informs the peer; selection and scrolling reported by the peer go
 * straight into the model. The owner hears of keys and of real size changes.
 */
#include "ToolWindowModel.h"

#include <stdexcept>

namespace Varnoth::Platform {

namespace {

const char* KindName(ToolControl::Kind kind) {
  switch (kind) {
    case ToolControl::Kind::TabStrip: return "tab strip";
    case ToolControl::Kind::TextView: return "text view";
    case ToolControl::Kind::Button: return "button";
  }
  return "control";
}

}  // namespace

// Ids count from 1, in the order the controls were added.
ToolControlId CToolWindow::Impl::Add(ToolControl control) {
  // May move the controls in memory, so a ToolControl reference must not be kept across Add. The
  // control is stored before the peer hears of its id, so the peer can look it up.
  controls.push_back(std::move(control));
  auto id = static_cast<ToolControlId>(controls.size());
  if (peer) peer->ControlAdded(id);
  return id;
}

const ToolControl& CToolWindow::Impl::Control(ToolControlId id) const {
  if (id < 1 || static_cast<std::size_t>(id) > controls.size()) {
    throw std::invalid_argument("Tool window \"" + title + "\" has no control " + std::to_string(id));
  }
  return controls[static_cast<std::size_t>(id) - 1];
}

ToolControl& CToolWindow::Impl::Control(ToolControlId id) {
  // Casting const away is allowed because this overload runs on a non-const object.
  return const_cast<ToolControl&>(static_cast<const Impl&>(*this).Control(id));
}

const ToolControl& CToolWindow::Impl::Control(ToolControlId id, ToolControl::Kind kind) const {
  const ToolControl& control = Control(id);
  if (control.kind != kind) {
    throw std::invalid_argument("Control " + std::to_string(id) + " of tool window \"" + title + "\" is a " +
                                KindName(control.kind) + ", not a " + KindName(kind));
  }
  return control;
}

ToolControl& CToolWindow::Impl::Control(ToolControlId id, ToolControl::Kind kind) {
  return const_cast<ToolControl&>(static_cast<const Impl&>(*this).Control(id, kind));
}

void CToolWindow::Impl::SetClientSize(int width, int height) {
  width = std::max(0, width);
  height = std::max(0, height);
  // An unchanged size stops here, so a repeated report or a mere move does not reach OnToolResize.
  if (width == frame.width && height == frame.height) return;
  frame.width = width;
  frame.height = height;
  if (owner != nullptr) owner->OnToolResize(width, height);
}

bool CToolWindow::Impl::ReportKey(ToolControlId view, ToolKey key) {
  // False leaves the key to the view. Views that did not ask for keys never trouble the owner.
  if (destroyed || owner == nullptr || !Text(view).GetStyle().reportsKeys) return false;
  return owner->OnToolKey(view, key);
}

std::optional<TextChange> CToolWindow::Impl::UserEdit(ToolControlId view, std::size_t start, std::size_t end,
                                                      const std::string& text) {
  if (destroyed || Text(view).GetStyle().readOnly) return std::nullopt;
  std::optional<TextChange> edit;
  ChangeText(view, [&](CToolTextModel& model) {
    // ChangeText returns nothing, so the result is carried out through `edit` as well as returned
    // to it for the peer.
    edit = model.Edit(start, end, text);
    return edit;
  });
  return edit;
}

void CToolWindow::Impl::UserSelect(ToolControlId view, std::size_t anchor, std::size_t caret) {
  Text(view).SetSelection(anchor, caret);
}

void CToolWindow::Impl::UserScrolled(ToolControlId view, int firstLine, bool atEnd) {
  CToolTextModel& model = Text(view);
  if (atEnd) {
    // `firstLine` is ignored here; the model uses the end by its own line count.
    model.ScrollToEnd();
  } else {
    model.ScrollToLine(firstLine);
  }
}

void CToolWindow::Impl::UserMovedOrResized(ToolRect newFrame) {
  if (destroyed) return;
  frame.x = newFrame.x;
  frame.y = newFrame.y;
  SetClientSize(newFrame.width, newFrame.height);
}

}  // namespace Varnoth::Platform
