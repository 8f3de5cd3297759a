#pragma once
// The model behind CToolWindow: the window, its controls, and what a desktop peer reports of the
// user. The peer changes the model only through these calls, so model and peer never disagree.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/ToolWindows.h"
#include "ToolTextModel.h"
#include "ToolWindowPeer.h"

namespace Varnoth::Platform {

struct ToolFontChoice {
  std::string face;  // as resolved
  int pixelHeight = 0;
  int weight = 400;
};

struct ToolControl {
  enum class Kind { TabStrip, TextView, Button };
  Kind kind = Kind::Button;
  ToolRect place;
  bool visible = true;
  std::optional<ToolFontChoice> font;
  std::vector<std::string> tabLabels;
  int selectedTab = -1;
  std::string buttonLabel;
  std::unique_ptr<CToolTextModel> text;
};

struct CToolWindow::Impl {
  Impl(CToolWindow& self, const char* title, ToolRect frame, IToolWindowOwner* owner)
      : self(self), title(title != nullptr ? title : ""), frame(frame), owner(owner) {}

  ToolControlId Add(ToolControl control);
  // Throws std::invalid_argument for an id this window never gave, or a control of another kind.
  const ToolControl& Control(ToolControlId id) const;
  ToolControl& Control(ToolControlId id);
  const ToolControl& Control(ToolControlId id, ToolControl::Kind kind) const;
  ToolControl& Control(ToolControlId id, ToolControl::Kind kind);
  CToolTextModel& Text(ToolControlId view) { return *Control(view, ToolControl::Kind::TextView).text; }
  const CToolTextModel& Text(ToolControlId view) const { return *Control(view, ToolControl::Kind::TextView).text; }

  // Runs `change` on a text view's model and tells the peer what moved: text, marks, scrolling.
  template <class Change>
  void ChangeText(ToolControlId view, Change&& change);
  void SetClientSize(int width, int height);

  // What the peer reports of the user.
  // A key of a view: true when the owner swallowed it.
  bool ReportKey(ToolControlId view, ToolKey key);
  // Replaces [start, end) as typing, pasting or deleting did; nothing in a read-only view.
  std::optional<TextChange> UserEdit(ToolControlId view, std::size_t start, std::size_t end, const std::string& text);
  void UserSelect(ToolControlId view, std::size_t anchor, std::size_t caret);
  void UserScrolled(ToolControlId view, int firstLine, bool atEnd);
  void UserMovedOrResized(ToolRect newFrame);

  CToolWindow& self;
  std::string title;
  ToolRect frame;
  IToolWindowOwner* owner;
  bool visible = false;
  bool destroyed = false;
  std::vector<ToolControl> controls;
  std::unique_ptr<IToolWindowPeer> peer;  // last: it goes first, while the model still stands
};

template <class Change>
void CToolWindow::Impl::ChangeText(ToolControlId view, Change&& change) {
  CToolTextModel& model = Text(view);
  std::size_t caret = model.GetCaret();
  std::size_t anchor = model.GetAnchor();
  int firstLine = model.GetFirstVisibleLine();
  std::optional<TextChange> changed = change(model);
  if (!peer) return;
  if (changed) peer->TextChanged(view, *changed);
  if (peer && (changed || caret != model.GetCaret() || anchor != model.GetAnchor())) peer->SelectionChanged(view);
  if (peer && firstLine != model.GetFirstVisibleLine()) peer->Scrolled(view);
}

}  // namespace Varnoth::Platform
