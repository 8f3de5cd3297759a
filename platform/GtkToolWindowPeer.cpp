#include "GtkToolWindowPeer.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <utility>

#include "GtkStyleSheet.h"
#include "window/TextConversion.h"

namespace Varnoth::Platform {

struct CGtkToolWindowPeer::Widget {
  CGtkToolWindowPeer* peer = nullptr;
  ToolControlId id = 0;
  std::string name;
  GtkWidget* outer = nullptr;     // what the layout holds
  GtkWidget* textView = nullptr;  // text views only
  GtkTextBuffer* buffer = nullptr;
  GtkAdjustment* vertical = nullptr;
  int syncing = 0;  // while the model's changes are copied here, the desktop's signals are echoes
  // A scroll the model asked for that GTK has not settled yet: until it has, GTK's own moves (lines
  // laid out, the view allocated) are not the user's.
  bool scrollPending = false;
  guint settleSource = 0;
};

namespace {

std::optional<ToolKey> ReportedKey(guint keyval) {
  switch (keyval) {
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_ISO_Enter: return ToolKey::Return;
    case GDK_KEY_Tab:
    case GDK_KEY_KP_Tab:
    case GDK_KEY_ISO_Left_Tab: return ToolKey::Tab;
    case GDK_KEY_Up:
    case GDK_KEY_KP_Up: return ToolKey::Up;
    case GDK_KEY_Down:
    case GDK_KEY_KP_Down: return ToolKey::Down;
    default: return std::nullopt;
  }
}

// One tag per colour and weight, made when first needed.
GtkTextTag* StyleTag(GtkTextBuffer* buffer, const DisplayPiece& piece) {
  char name[32];
  std::snprintf(name, sizeof name, "varnoth-%02x%02x%02x-%d", piece.color.red, piece.color.green, piece.color.blue,
                piece.bold ? 1 : 0);
  GtkTextTag* tag = gtk_text_tag_table_lookup(gtk_text_buffer_get_tag_table(buffer), name);
  if (tag != nullptr) return tag;
  GdkRGBA color{piece.color.red / 255.0, piece.color.green / 255.0, piece.color.blue / 255.0, 1.0};
  return gtk_text_buffer_create_tag(buffer, name, "foreground-rgba", &color, "weight",
                                    piece.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL, nullptr);
}

// Face names go into the style sheet between quotes.
std::string Quoted(const std::string& face) {
  std::string quoted = "\"";
  for (char c : face) {
    if (c != '"' && c != '\\' && c != '\n' && c != '}' && c != ';') quoted += c;
  }
  return quoted + "\"";
}

std::string FontRules(const ToolFontChoice& font) {
  return "font-family: " + Quoted(font.face) + "; font-size: " + std::to_string(font.pixelHeight) +
         "px; font-weight: " + std::to_string(std::clamp(font.weight / 100 * 100, 100, 900)) + ";";
}

std::string ColorRule(ToolColor color) {
  return "rgb(" + std::to_string(color.red) + "," + std::to_string(color.green) + "," + std::to_string(color.blue) +
         ")";
}

GtkTextIter IterAt(GtkTextBuffer* buffer, std::size_t offset) {
  GtkTextIter iter;
  gtk_text_buffer_get_iter_at_offset(buffer, &iter, static_cast<gint>(offset));
  return iter;
}

std::size_t OffsetOf(const GtkTextIter* iter) { return static_cast<std::size_t>(gtk_text_iter_get_offset(iter)); }

// What the owner or the model threw inside a signal of GTK's. It must not unwind through GTK's C
// frames: it waits here until control is back in C++, and from then on the signals do nothing.
std::exception_ptr g_signalFailure;

// Runs `call` for a signal; answers `ignored` when it threw, or when an earlier signal did.
template <class Result, class Call>
Result CatchForGtk(Result ignored, Call&& call) {
  if (g_signalFailure) return ignored;
  try {
    return call();
  } catch (...) {
    g_signalFailure = std::current_exception();
    return ignored;
  }
}

template <class Call>
void CatchForGtk(Call&& call) {
  CatchForGtk(0, [&] {
    call();
    return 0;
  });
}

}  // namespace

bool HasSignalFailure() { return static_cast<bool>(g_signalFailure); }

void RethrowSignalFailure() {
  if (std::exception_ptr failure = std::exchange(g_signalFailure, nullptr)) std::rethrow_exception(failure);
}

// The desktop's signals: each hands what the user did to the model's own calls. A call that may
// reach the owner comes last, since the owner may destroy the window, and this peer with it.
struct CGtkToolWindowPeer::Signals {
  static CToolWindow::Impl& Model(Widget* widget) { return widget->peer->m_model; }

  // Kept open: the owner decides, and destroys the window itself.
  static gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer data) {
    return CatchForGtk<gboolean>(TRUE, [&] {
      static_cast<CGtkToolWindowPeer*>(data)->m_model.self.RequestClose();
      return TRUE;
    });
  }

  static gboolean OnConfigure(GtkWidget* window, GdkEventConfigure* event, gpointer data) {
    CatchForGtk([&] {
      int x = 0, y = 0;
      gtk_window_get_position(GTK_WINDOW(window), &x, &y);
      static_cast<CGtkToolWindowPeer*>(data)->m_model.UserMovedOrResized({x, y, event->width, event->height});
    });
    return FALSE;
  }

  static void OnSwitchPage(GtkNotebook*, GtkWidget*, guint page, gpointer data) {
    auto* widget = static_cast<Widget*>(data);
    if (widget->syncing != 0) return;
    CatchForGtk([&] { Model(widget).self.SelectTab(widget->id, static_cast<int>(page)); });
  }

  static void OnClicked(GtkButton*, gpointer data) {
    auto* widget = static_cast<Widget*>(data);
    CatchForGtk([&] { Model(widget).self.ClickButton(widget->id); });
  }

  // Return, Tab, Up and Down are the model's; other keys go to the owner, then, unless swallowed,
  // to GTK, whose edits come back through the buffer's signals. A key whose owner threw is
  // swallowed.
  static gboolean OnKeyPress(GtkWidget*, GdkEventKey* event, gpointer data) {
    auto* widget = static_cast<Widget*>(data);
    return CatchForGtk<gboolean>(TRUE, [&]() -> gboolean {
      if (std::optional<ToolKey> key = ReportedKey(event->keyval)) {
        Model(widget).self.PressKey(widget->id, *key);
        return TRUE;
      }
      return Model(widget).ReportKey(widget->id, ToolKey::Other) ? TRUE : FALSE;
    });
  }

  // GTK is about to insert: the model takes the text instead, and its change comes back here.
  // Where the model took nothing, GTK's buffer takes nothing either.
  static void OnInsertText(GtkTextBuffer* buffer, GtkTextIter* location, gchar* text, gint length, gpointer data) {
    auto* widget = static_cast<Widget*>(data);
    if (widget->syncing != 0) return;
    g_signal_stop_emission_by_name(buffer, "insert-text");
    std::size_t offset = OffsetOf(location);
    std::optional<TextChange> change;
    CatchForGtk([&] { change = Model(widget).UserEdit(widget->id, offset, offset, Detail::FromUtf8(std::string(text, static_cast<std::size_t>(length)))); });
    *location = IterAt(buffer, offset + (change ? change->inserted : 0));  // GTK goes on after the new text
  }

  static void OnDeleteRange(GtkTextBuffer* buffer, GtkTextIter* start, GtkTextIter* end, gpointer data) {
    auto* widget = static_cast<Widget*>(data);
    if (widget->syncing != 0) return;
    g_signal_stop_emission_by_name(buffer, "delete-range");
    std::size_t from = std::min(OffsetOf(start), OffsetOf(end));
    std::size_t to = std::max(OffsetOf(start), OffsetOf(end));
    std::optional<TextChange> change;
    CatchForGtk([&] { change = Model(widget).UserEdit(widget->id, from, to, ""); });
    *start = IterAt(buffer, from);
    *end = IterAt(buffer, change ? from : to);
  }

  static void OnMarkSet(GtkTextBuffer* buffer, GtkTextIter*, GtkTextMark* mark, gpointer data) {
    auto* widget = static_cast<Widget*>(data);
    if (widget->syncing != 0) return;
    GtkTextMark* insert = gtk_text_buffer_get_insert(buffer);
    GtkTextMark* bound = gtk_text_buffer_get_selection_bound(buffer);
    if (mark != insert && mark != bound) return;
    GtkTextIter caret, anchor;
    gtk_text_buffer_get_iter_at_mark(buffer, &caret, insert);
    gtk_text_buffer_get_iter_at_mark(buffer, &anchor, bound);
    CatchForGtk([&] { Model(widget).UserSelect(widget->id, OffsetOf(&anchor), OffsetOf(&caret)); });
  }

  static void OnScrolled(GtkAdjustment*, gpointer data) {
    auto* widget = static_cast<Widget*>(data);
    if (widget->syncing != 0 || widget->scrollPending) return;
    CatchForGtk([&] {
      ScrollPosition shown = ShownScroll(*widget);
      Model(widget).UserScrolled(widget->id, shown.firstLine, shown.atEnd);
    });
  }

  // More lines laid out, or a new view size: the model's scroll goes on being applied.
  static void OnScrollRangeChanged(GtkAdjustment*, gpointer data) {
    auto* widget = static_cast<Widget*>(data);
    if (widget->scrollPending) CatchForGtk([&] { ApplyScroll(*widget); });
  }

  static gboolean OnDrawn(GtkWidget*, cairo_t*, gpointer data) {
    auto* widget = static_cast<Widget*>(data);
    if (widget->scrollPending) SettleWhenIdle(*widget);
    return FALSE;
  }

  // GTK lays lines out in idle time; once nothing else is left to run, the layout is final and the
  // scroll the model asked for is the one shown.
  static void SettleWhenIdle(Widget& widget) {
    if (widget.settleSource != 0) return;
    widget.settleSource = g_idle_add_full(G_PRIORITY_LOW, &Settle, &widget, nullptr);
  }

  static gboolean Settle(gpointer data) {
    auto* widget = static_cast<Widget*>(data);
    widget->settleSource = 0;
    if (!gtk_widget_get_mapped(widget->textView)) return G_SOURCE_REMOVE;  // drawn again when shown
    CatchForGtk([&] {
      ApplyScroll(*widget);
      widget->scrollPending = !Reached(*widget, ShownScroll(*widget));
    });
    return G_SOURCE_REMOVE;
  }

  static void ApplyScroll(Widget& widget) {
    const CToolTextModel& text = Model(&widget).Text(widget.id);
    double last = std::max(0.0, gtk_adjustment_get_upper(widget.vertical) - gtk_adjustment_get_page_size(widget.vertical));
    double top = last;
    if (!(text.IsScrolledToEnd() && text.GetFirstVisibleLine() > 0)) {
      GtkTextIter line;
      gtk_text_buffer_get_iter_at_line(widget.buffer, &line, text.GetFirstVisibleLine());
      gint y = 0, height = 0;
      gtk_text_view_get_line_yrange(GTK_TEXT_VIEW(widget.textView), &line, &y, &height);
      top = std::min(static_cast<double>(y), last);
    }
    ++widget.syncing;
    gtk_adjustment_set_value(widget.vertical, top);
    --widget.syncing;
  }

  struct ScrollPosition {
    int firstLine = 0;
    bool atEnd = false;
  };

  static ScrollPosition ShownScroll(const Widget& widget) {
    double top = gtk_adjustment_get_value(widget.vertical);
    bool atEnd = top + gtk_adjustment_get_page_size(widget.vertical) >= gtk_adjustment_get_upper(widget.vertical) - 1.0;
    GtkTextIter line;
    gtk_text_view_get_line_at_y(GTK_TEXT_VIEW(widget.textView), &line, static_cast<gint>(top), nullptr);
    return {gtk_text_iter_get_line(&line), atEnd};
  }

  // GTK may show more lines than the model counts: at the end, it shows the model's first line too.
  static bool Reached(Widget& widget, ScrollPosition shown) {
    const CToolTextModel& text = Model(&widget).Text(widget.id);
    if (text.IsScrolledToEnd() && text.GetFirstVisibleLine() > 0) return shown.atEnd;
    return shown.firstLine == text.GetFirstVisibleLine() || (shown.atEnd && shown.firstLine <= text.GetFirstVisibleLine());
  }
};

CGtkToolWindowPeer::CGtkToolWindowPeer(CToolWindow::Impl& model) : m_model(model) {
  static int windows = 0;
  m_name = "varnoth-tool-" + std::to_string(++windows);
  m_window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWindow* window = GTK_WINDOW(m_window);
  gtk_window_set_title(window, Detail::ToUtf8(m_model.title).c_str());
  gtk_window_set_type_hint(window, GDK_WINDOW_TYPE_HINT_UTILITY);
  gtk_window_set_default_size(window, std::max(1, m_model.frame.width), std::max(1, m_model.frame.height));
  gtk_window_move(window, m_model.frame.x, m_model.frame.y);
  gtk_style_context_add_class(gtk_widget_get_style_context(m_window), "varnoth-tool");
  // Layouts, not fixed containers: controls placed past the edge must not make the window bigger.
  // The front layer takes the pointer only where it holds a visible control; elsewhere the pointer
  // goes through to the tabs.
  GtkWidget* overlay = gtk_overlay_new();
  m_back = gtk_layout_new(nullptr, nullptr);
  m_front = gtk_layout_new(nullptr, nullptr);
  gtk_container_add(GTK_CONTAINER(overlay), m_back);
  gtk_overlay_add_overlay(GTK_OVERLAY(overlay), m_front);
  gtk_overlay_set_overlay_pass_through(GTK_OVERLAY(overlay), m_front, TRUE);
  gtk_container_add(GTK_CONTAINER(m_window), overlay);
  gtk_widget_show_all(overlay);
  g_signal_connect(m_window, "delete-event", G_CALLBACK(Signals::OnDelete), this);
  g_signal_connect(m_window, "configure-event", G_CALLBACK(Signals::OnConfigure), this);
  for (std::size_t id = 1; id <= m_model.controls.size(); ++id) ControlAdded(static_cast<ToolControlId>(id));
  m_building = false;
}

CGtkToolWindowPeer::~CGtkToolWindowPeer() {
  g_signal_handlers_disconnect_by_data(m_window, this);
  for (const std::unique_ptr<Widget>& widget : m_widgets) {
    for (gpointer instance : {static_cast<gpointer>(widget->outer), static_cast<gpointer>(widget->textView),
                              static_cast<gpointer>(widget->buffer), static_cast<gpointer>(widget->vertical)}) {
      if (instance != nullptr) g_signal_handlers_disconnect_by_data(instance, widget.get());
    }
    if (widget->settleSource != 0) g_source_remove(widget->settleSource);
    RemoveStyleRules(widget->name);
  }
  gtk_widget_destroy(m_window);
}

// A half-built peer cannot be given up, since GTK's signals still point at it: a failure kept while
// it is built is thrown by the model's next call.
void CGtkToolWindowPeer::EndCall() {
  if (!m_building) RethrowSignalFailure();
}

void CGtkToolWindowPeer::VisibilityChanged() {
  gtk_widget_set_visible(m_window, m_model.visible);
  EndCall();
}

void CGtkToolWindowPeer::FrameChanged() {
  gtk_window_resize(GTK_WINDOW(m_window), std::max(1, m_model.frame.width), std::max(1, m_model.frame.height));
  if (GdkWindow* window = gtk_widget_get_window(m_window)) gdk_window_raise(window);
  EndCall();
}

void CGtkToolWindowPeer::ControlAdded(ToolControlId id) {
  const ToolControl& control = m_model.Control(id);
  m_widgets.push_back(std::make_unique<Widget>());
  Widget& widget = *m_widgets.back();
  widget.peer = this;
  widget.id = id;
  widget.name = m_name + "-" + std::to_string(id);
  switch (control.kind) {
    case ToolControl::Kind::TabStrip: AddTabStrip(widget, control); break;
    case ToolControl::Kind::TextView: AddTextView(widget, control); break;
    case ToolControl::Kind::Button: AddButton(widget, control); break;
  }
  gtk_widget_set_name(widget.outer, widget.name.c_str());
  gtk_layout_put(GTK_LAYOUT(LayerOf(id)), widget.outer, control.place.x, control.place.y);
  gtk_widget_show_all(widget.outer);
  ControlPlaced(id);
  ControlVisibilityChanged(id);
  UpdateStyle(id);
  if (control.kind == ToolControl::Kind::TabStrip) TabSelected(id);
  if (control.kind == ToolControl::Kind::TextView) {
    TextChanged(id, {0, 0, control.text->GetLength()});
    SelectionChanged(id);
    Scrolled(id);
  }
  EndCall();
}

void CGtkToolWindowPeer::AddTabStrip(Widget& widget, const ToolControl& control) {
  widget.outer = gtk_notebook_new();
  for (const std::string& label : control.tabLabels) {
    gtk_notebook_append_page(GTK_NOTEBOOK(widget.outer), gtk_box_new(GTK_ORIENTATION_VERTICAL, 0),
                             gtk_label_new(Detail::ToUtf8(label).c_str()));
  }
  g_signal_connect_after(widget.outer, "switch-page", G_CALLBACK(Signals::OnSwitchPage), &widget);
}

void CGtkToolWindowPeer::AddTextView(Widget& widget, const ToolControl& control) {
  const ToolTextViewStyle& style = control.text->GetStyle();
  widget.outer = gtk_scrolled_window_new(nullptr, nullptr);
  GtkScrolledWindow* scrolled = GTK_SCROLLED_WINDOW(widget.outer);
  GtkPolicyType policy = style.scrollBars ? GTK_POLICY_AUTOMATIC : GTK_POLICY_EXTERNAL;
  gtk_scrolled_window_set_policy(scrolled, policy, policy);
  gtk_scrolled_window_set_shadow_type(scrolled, GTK_SHADOW_IN);
  gtk_scrolled_window_set_overlay_scrolling(scrolled, FALSE);
  widget.textView = gtk_text_view_new();
  GtkTextView* view = GTK_TEXT_VIEW(widget.textView);
  gtk_text_view_set_editable(view, !style.readOnly);
  gtk_text_view_set_cursor_visible(view, !style.readOnly);
  gtk_text_view_set_wrap_mode(view, GTK_WRAP_NONE);
  gtk_text_view_set_left_margin(view, 2);
  gtk_text_view_set_right_margin(view, 2);
  gtk_container_add(GTK_CONTAINER(widget.outer), widget.textView);
  widget.buffer = gtk_text_view_get_buffer(view);
  widget.vertical = gtk_scrollable_get_vadjustment(GTK_SCROLLABLE(widget.textView));
  g_signal_connect(widget.textView, "key-press-event", G_CALLBACK(Signals::OnKeyPress), &widget);
  g_signal_connect(widget.buffer, "insert-text", G_CALLBACK(Signals::OnInsertText), &widget);
  g_signal_connect(widget.buffer, "delete-range", G_CALLBACK(Signals::OnDeleteRange), &widget);
  g_signal_connect_after(widget.buffer, "mark-set", G_CALLBACK(Signals::OnMarkSet), &widget);
  g_signal_connect(widget.vertical, "value-changed", G_CALLBACK(Signals::OnScrolled), &widget);
  g_signal_connect(widget.vertical, "changed", G_CALLBACK(Signals::OnScrollRangeChanged), &widget);
  g_signal_connect_after(widget.textView, "draw", G_CALLBACK(Signals::OnDrawn), &widget);
}

void CGtkToolWindowPeer::AddButton(Widget& widget, const ToolControl& control) {
  widget.outer = gtk_button_new_with_label(Detail::ToUtf8(control.buttonLabel).c_str());
  g_signal_connect(widget.outer, "clicked", G_CALLBACK(Signals::OnClicked), &widget);
}

GtkWidget* CGtkToolWindowPeer::LayerOf(ToolControlId id) const {
  return m_model.Control(id).kind == ToolControl::Kind::TabStrip ? m_back : m_front;
}

void CGtkToolWindowPeer::ControlPlaced(ToolControlId id) {
  const ToolRect& place = m_model.Control(id).place;
  GtkWidget* outer = WidgetOf(id).outer;
  gtk_layout_move(GTK_LAYOUT(LayerOf(id)), outer, place.x, place.y);
  gtk_widget_set_size_request(outer, std::max(1, place.width), std::max(1, place.height));
  UpdateFrontLayerInput();
  EndCall();
}

void CGtkToolWindowPeer::ControlVisibilityChanged(ToolControlId id) {
  gtk_widget_set_visible(WidgetOf(id).outer, m_model.Control(id).visible);
  UpdateFrontLayerInput();
  EndCall();
}

// The front layer covers the tabs: it takes the pointer only where it shows a control, and lets it
// through to the tabs elsewhere.
void CGtkToolWindowPeer::UpdateFrontLayerInput() {
  cairo_region_t* shown = cairo_region_create();
  for (const ToolControl& control : m_model.controls) {
    if (control.kind == ToolControl::Kind::TabStrip || !control.visible) continue;
    const cairo_rectangle_int_t place{control.place.x, control.place.y, std::max(1, control.place.width),
                                      std::max(1, control.place.height)};
    cairo_region_union_rectangle(shown, &place);
  }
  gtk_widget_input_shape_combine_region(m_front, shown);
  cairo_region_destroy(shown);
}

void CGtkToolWindowPeer::FontChanged(ToolControlId id) {
  UpdateStyle(id);
  EndCall();
}

// A control's fonts and colours, as rules under its name.
void CGtkToolWindowPeer::UpdateStyle(ToolControlId id) {
  const ToolControl& control = m_model.Control(id);
  const std::string selector = "#" + WidgetOf(id).name;
  std::string rules;
  if (control.kind == ToolControl::Kind::TextView) {
    const CToolTextModel& text = *control.text;
    rules += selector + " text { background-color: " + ColorRule(text.GetStyle().background) + "; }\n";
    if (!text.GetTextFace().empty()) {
      rules += selector + " textview { font-family: " + Quoted(text.GetTextFace()) +
               "; font-size: " + std::to_string(text.GetTextPoints()) + "pt; font-weight: 400; }\n";
    } else if (control.font) {
      rules += selector + " textview { " + FontRules(*control.font) + " }\n";
    }
  } else if (control.font) {
    rules += selector + " label { " + FontRules(*control.font) + " }\n";
  }
  SetStyleRules(WidgetOf(id).name, rules);
}

void CGtkToolWindowPeer::TabSelected(ToolControlId tabs) {
  Widget& widget = WidgetOf(tabs);
  ++widget.syncing;
  gtk_notebook_set_current_page(GTK_NOTEBOOK(widget.outer), m_model.Control(tabs).selectedTab);
  --widget.syncing;
  EndCall();
}

void CGtkToolWindowPeer::TextChanged(ToolControlId view, const TextChange& change) {
  Widget& widget = WidgetOf(view);
  ++widget.syncing;
  GtkTextIter start = IterAt(widget.buffer, change.start);
  if (change.erased > 0) {
    GtkTextIter end = IterAt(widget.buffer, change.start + change.erased);
    gtk_text_buffer_delete(widget.buffer, &start, &end);
  }
  for (const DisplayPiece& piece : m_model.Text(view).GetDisplayPieces(change.start, change.start + change.inserted)) {
    std::string utf8 = Detail::Utf8FromUnicode(piece.text);
    gtk_text_buffer_insert_with_tags(widget.buffer, &start, utf8.c_str(), static_cast<gint>(utf8.size()),
                                     StyleTag(widget.buffer, piece), nullptr);
  }
  --widget.syncing;
  EndCall();
}

void CGtkToolWindowPeer::SelectionChanged(ToolControlId view) {
  Widget& widget = WidgetOf(view);
  const CToolTextModel& text = m_model.Text(view);
  ++widget.syncing;
  GtkTextIter caret = IterAt(widget.buffer, text.GetCaret());
  GtkTextIter anchor = IterAt(widget.buffer, text.GetAnchor());
  gtk_text_buffer_select_range(widget.buffer, &caret, &anchor);
  --widget.syncing;
  EndCall();
}

// GTK scrolls at once as far as its lines are laid out, and again until they all are.
void CGtkToolWindowPeer::Scrolled(ToolControlId view) {
  Widget& widget = WidgetOf(view);
  widget.scrollPending = true;
  Signals::ApplyScroll(widget);
  Signals::SettleWhenIdle(widget);
  EndCall();
}

}  // namespace Varnoth::Platform
