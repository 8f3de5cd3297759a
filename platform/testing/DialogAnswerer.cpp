// A person at a modal dialog. The dialog's call does not return until the dialog ends, so the person
// acts from a timer of the desktop's main loop, which the dialog's nested loop runs.
#include <gtk/gtk.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "Platform/DesktopTestSupport.h"

namespace Varnoth::Platform::Testing {

namespace {

constexpr guint kTurnMilliseconds = 10;

struct ShownButton {
  int x = 0;
  std::string label;
  GtkWidget* widget = nullptr;
};

GtkWidget* MappedWindow(const std::string& title) {
  GList* windows = gtk_window_list_toplevels();
  GtkWidget* found = nullptr;
  for (GList* entry = windows; entry != nullptr && found == nullptr; entry = entry->next) {
    const char* shown = gtk_window_get_title(GTK_WINDOW(entry->data));
    if (shown != nullptr && title == shown && gtk_widget_get_mapped(GTK_WIDGET(entry->data))) {
      found = GTK_WIDGET(entry->data);
    }
  }
  g_list_free(windows);
  return found;
}

// The buttons and the other labels under `widget`; a button's own label counts as the button.
void Collect(GtkWidget* dialog, GtkWidget* widget, std::vector<ShownButton>& buttons,
             std::vector<std::string>& texts) {
  if (GTK_IS_BUTTON(widget)) {
    const char* label = gtk_button_get_label(GTK_BUTTON(widget));
    ShownButton button{0, label != nullptr ? label : "", widget};
    int y = 0;
    gtk_widget_translate_coordinates(widget, dialog, 0, 0, &button.x, &y);
    buttons.push_back(button);
    return;
  }
  if (GTK_IS_LABEL(widget)) {
    texts.emplace_back(gtk_label_get_text(GTK_LABEL(widget)));
    return;
  }
  if (!GTK_IS_CONTAINER(widget)) return;
  GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
  for (GList* child = children; child != nullptr; child = child->next) {
    Collect(dialog, GTK_WIDGET(child->data), buttons, texts);
  }
  g_list_free(children);
}

// The centre of `widget` on the screen.
void ScreenCentre(GtkWidget* dialog, GtkWidget* widget, int& x, int& y) {
  int left = 0, top = 0;
  gdk_window_get_origin(gtk_widget_get_window(dialog), &left, &top);
  int inside = 0, below = 0;
  gtk_widget_translate_coordinates(widget, dialog, 0, 0, &inside, &below);
  x = left + inside + gtk_widget_get_allocated_width(widget) / 2;
  y = top + below + gtk_widget_get_allocated_height(widget) / 2;
}

ToolRect ScreenFrame(GtkWidget* dialog) {
  ToolRect frame{0, 0, gtk_widget_get_allocated_width(dialog), gtk_widget_get_allocated_height(dialog)};
  gdk_window_get_origin(gtk_widget_get_window(dialog), &frame.x, &frame.y);
  return frame;
}

}  // namespace

struct CDialogAnswerer::State {
  enum class Phase { Waiting, Drawing, Pointing, Done };

  std::string title;
  Action action;
  std::string what;
  Phase phase = Phase::Waiting;
  int turns = 0;
  GtkWidget* dialog = nullptr;  // held while the answerer looks at it
  gulong drawHandler = 0;
  bool drawn = false;
  GtkWidget* target = nullptr;  // the button to click
  bool acted = false;
  std::vector<std::string> buttons;
  std::vector<std::string> texts;
  std::optional<CScreenshot> screenshot;
  guint timer = 0;

  static gboolean Turn(gpointer data);
  static void OnDrawn(GtkWidget*, cairo_t*, gpointer data) { static_cast<State*>(data)->drawn = true; }

  void Look();
  void Note();
  bool Point();
  void Act();
  void GiveUp();
  void LetGo();
};

// One turn: the dialog appears, is drawn, is noted and pointed at; then the person acts.
gboolean CDialogAnswerer::State::Turn(gpointer data) {
  auto* state = static_cast<State*>(data);
  if (++state->turns > kDialogTurns) {
    state->GiveUp();
  } else if (state->phase == Phase::Waiting) {
    state->Look();
  } else if (state->phase == Phase::Drawing && state->drawn) {
    state->Note();
    state->phase = state->Point() ? Phase::Pointing : Phase::Done;
  } else if (state->phase == Phase::Pointing) {
    state->Act();
  }
  if (state->phase != Phase::Done) return G_SOURCE_CONTINUE;
  state->LetGo();
  state->timer = 0;
  return G_SOURCE_REMOVE;
}

// It may have been drawn before the answerer looked: it is drawn once more.
void CDialogAnswerer::State::Look() {
  GtkWidget* shown = MappedWindow(title);
  if (shown == nullptr) return;
  dialog = GTK_WIDGET(g_object_ref(shown));
  drawHandler = g_signal_connect_after(dialog, "draw", G_CALLBACK(OnDrawn), this);
  gtk_widget_queue_draw(dialog);
  phase = Phase::Drawing;
}

void CDialogAnswerer::State::Note() {
  std::vector<ShownButton> shown;
  Collect(dialog, dialog, shown, texts);
  std::sort(shown.begin(), shown.end(), [](const ShownButton& a, const ShownButton& b) { return a.x < b.x; });
  for (const ShownButton& button : shown) {
    buttons.push_back(button.label);
    if (button.label == what) target = button.widget;
  }
  screenshot.emplace(ScreenFrame(dialog));
}

// Puts the pointer where the action needs it; false when there is nothing more to wait for.
bool CDialogAnswerer::State::Point() {
  int x = 0, y = 0;
  switch (action) {
    case Action::ClickButton:
      if (target == nullptr) return false;
      ScreenCentre(dialog, target, x, y);
      MovePointerTo(x, y);
      return true;
    case Action::PressKey: return true;
    case Action::CloseBox:
      RequestCloseOnDisplay(title.c_str());
      acted = true;
      return false;
  }
  return false;
}

// Once the program knows where the pointer is, over the button; a key once the dialog has the
// keyboard's focus.
void CDialogAnswerer::State::Act() {
  if (action == Action::ClickButton) {
    if ((gtk_widget_get_state_flags(target) & GTK_STATE_FLAG_PRELIGHT) == 0) return;
    ClickLeftButton();
  } else {
    if (!gtk_window_is_active(GTK_WINDOW(dialog))) return;
    PressKeyOnKeyboard(what.c_str());
  }
  acted = true;
  phase = Phase::Done;
}

void CDialogAnswerer::State::GiveUp() {
  if (dialog != nullptr) gtk_window_close(GTK_WINDOW(dialog));
  phase = Phase::Done;
}

void CDialogAnswerer::State::LetGo() {
  if (dialog == nullptr) return;
  if (g_signal_handler_is_connected(dialog, drawHandler)) g_signal_handler_disconnect(dialog, drawHandler);
  g_object_unref(dialog);
  dialog = nullptr;
  target = nullptr;
}

CDialogAnswerer::CDialogAnswerer(std::string title, Action action, std::string what)
    : m_state(std::make_unique<State>()) {
  m_state->title = std::move(title);
  m_state->action = action;
  m_state->what = std::move(what);
  m_state->timer = g_timeout_add(kTurnMilliseconds, &State::Turn, m_state.get());
}

CDialogAnswerer::~CDialogAnswerer() {
  if (m_state->timer != 0) g_source_remove(m_state->timer);
  m_state->LetGo();
}

bool CDialogAnswerer::HasActed() const { return m_state->acted; }
const std::vector<std::string>& CDialogAnswerer::Buttons() const { return m_state->buttons; }
const std::vector<std::string>& CDialogAnswerer::Texts() const { return m_state->texts; }
const std::optional<CScreenshot>& CDialogAnswerer::Screenshot() const { return m_state->screenshot; }

}  // namespace Varnoth::Platform::Testing
