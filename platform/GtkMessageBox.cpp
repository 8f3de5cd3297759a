/*
 * Turns a request into a window, runs the desktop until an answer exists, and hands it back
 * through `answer`. The desktop has to be started first, because the constructor already creates
 * widgets. Content builds the tree from TextArea and ButtonRow, and ButtonRow also picks the
 * default button, which the constructor focuses afterwards. Clicks, Escape and the close box all
 * meet in Finish, which raises the flag that Run waits on.
 */
#include "GtkMessageBox.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include "Platform/Window.h"
#include "ToolDesktop.h"
#include "window/TextConversion.h"

namespace Varnoth::Platform {

namespace {

constexpr int kSpacing = 12;
constexpr int kButtonSpacing = 6;
// A longer line wraps; a text taller than this share of the screen scrolls.
constexpr int kTextWidthInCharacters = 90;
constexpr int kTextHeightShare = 2;  // of 3

// A kind without a case of its own gets the error icon.
const char* IconName(MessageBoxKind kind) {
  switch (kind) {
    case MessageBoxKind::Warning: return "dialog-warning";
    case MessageBoxKind::Information: return "dialog-information";
    case MessageBoxKind::Question: return "dialog-question";
    default: return "dialog-error";
  }
}

// The box while it runs: GTK's signals end it through here. Destroying it takes the window away.
class CGtkMessageBox {
public:
  CGtkMessageBox(const MessageBoxRequest& request, void* parent);
  ~CGtkMessageBox() { gtk_widget_destroy(m_window); }
  // The signal handlers hold this object's address, and a copy would destroy the same window a
  // second time.
  CGtkMessageBox(const CGtkMessageBox&) = delete;
  CGtkMessageBox& operator=(const CGtkMessageBox&) = delete;

  int Run();

private:
  GtkWidget* Content();
  GtkWidget* TextArea();
  GtkWidget* ButtonRow();
  void BelongTo(void* parent);
  void Finish(int answer);

  static void OnClicked(GtkButton* button, gpointer box);
  static gboolean OnKeyPress(GtkWidget*, GdkEventKey* event, gpointer box);
  static gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer box);

  // Held by reference and read again by the signal handlers, so the request must outlive the box.
  const MessageBoxRequest& m_request;
  GtkWidget* m_window;
  GtkWidget* m_default = nullptr;
  bool m_finished = false;
  int m_answer;
};

CGtkMessageBox::CGtkMessageBox(const MessageBoxRequest& request, void* parent)
    : m_request(request), m_window(gtk_window_new(GTK_WINDOW_TOPLEVEL)), m_answer(request.closeAnswer) {
  GtkWindow* window = GTK_WINDOW(m_window);
  gtk_window_set_title(window, Detail::ToUtf8(request.title).c_str());
  gtk_window_set_type_hint(window, GDK_WINDOW_TYPE_HINT_DIALOG);
  gtk_window_set_modal(window, TRUE);
  gtk_window_set_resizable(window, FALSE);
  gtk_window_set_keep_above(window, TRUE);
  gtk_window_set_position(window, GTK_WIN_POS_CENTER);
  // Must come before the test below: ButtonRow, called from Content, sets m_default, which stays
  // null when no button carries the return answer.
  gtk_container_add(GTK_CONTAINER(m_window), Content());
  if (m_default != nullptr) {
    gtk_window_set_default(window, m_default);
    gtk_widget_grab_focus(m_default);
  }
  // Connected on the window, so Escape is seen before the focused widget gets the key.
  g_signal_connect(m_window, "key-press-event", G_CALLBACK(OnKeyPress), this);
  g_signal_connect(m_window, "delete-event", G_CALLBACK(OnDelete), this);
  BelongTo(parent);
}

// The box takes the keyboard as it appears, so that Return and Escape answer it at once.
int CGtkMessageBox::Run() {
  gtk_widget_show_all(m_window);
  gtk_window_present(GTK_WINDOW(m_window));
  RunDesktopUntil(m_finished);
  return m_answer;
}

// The icon and the text, the buttons below at the right.
GtkWidget* CGtkMessageBox::Content() {
  GtkWidget* message = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, kSpacing);
  const char* icon = IconName(m_request.kind);
  if (gtk_icon_theme_has_icon(gtk_icon_theme_get_default(), icon)) {
    GtkWidget* image = gtk_image_new_from_icon_name(icon, GTK_ICON_SIZE_DIALOG);
    gtk_widget_set_valign(image, GTK_ALIGN_START);
    gtk_box_pack_start(GTK_BOX(message), image, FALSE, FALSE, 0);
  }
  gtk_box_pack_start(GTK_BOX(message), TextArea(), TRUE, TRUE, 0);

  GtkWidget* content = gtk_box_new(GTK_ORIENTATION_VERTICAL, kSpacing);
  gtk_container_set_border_width(GTK_CONTAINER(content), kMessageBoxMargin);
  gtk_box_pack_start(GTK_BOX(content), message, TRUE, TRUE, 0);
  gtk_box_pack_end(GTK_BOX(content), ButtonRow(), FALSE, FALSE, 0);
  return content;
}

// Plain text, never markup; it can be selected and copied. A stack trace scrolls.
GtkWidget* CGtkMessageBox::TextArea() {
  GtkWidget* label = gtk_label_new(Detail::ToUtf8(m_request.text).c_str());
  gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
  gtk_label_set_line_wrap_mode(GTK_LABEL(label), PANGO_WRAP_WORD_CHAR);
  gtk_label_set_max_width_chars(GTK_LABEL(label), kTextWidthInCharacters);
  gtk_label_set_selectable(GTK_LABEL(label), TRUE);
  gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
  gtk_label_set_yalign(GTK_LABEL(label), 0.0f);

  GtkWidget* scrolled = gtk_scrolled_window_new(nullptr, nullptr);
  GtkScrolledWindow* area = GTK_SCROLLED_WINDOW(scrolled);
  // No sideways scrolling, since the label wraps; the two calls below let a short text keep the
  // box small.
  gtk_scrolled_window_set_policy(area, GTK_POLICY_NEVER, GTK_POLICY_AUTOMATIC);
  gtk_scrolled_window_set_propagate_natural_width(area, TRUE);
  gtk_scrolled_window_set_propagate_natural_height(area, TRUE);
  // A work area 1080 pixels high allows 1080 * 2 / 3 = 720 pixels of text. Multiplying first
  // matters: 2 / 3 alone is 0 in whole numbers.
  gtk_scrolled_window_set_max_content_height(area, GetDesktopWorkArea().height * kTextHeightShare / 3);
  gtk_container_add(GTK_CONTAINER(scrolled), label);
  return scrolled;
}

GtkWidget* CGtkMessageBox::ButtonRow() {
  GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, kButtonSpacing);
  gtk_box_set_homogeneous(GTK_BOX(row), TRUE);
  gtk_widget_set_halign(row, GTK_ALIGN_END);
  for (std::size_t i = 0; i < m_request.buttons.size(); ++i) {
    const MessageBoxButton& choice = m_request.buttons[i];
    GtkWidget* button = gtk_button_new_with_label(Detail::ToUtf8(choice.label).c_str());
    gtk_widget_set_size_request(button, kMessageBoxButtonWidth, kMessageBoxButtonHeight);
    // OnClicked reads the index back to find the answer. Index 0 is stored as a null pointer,
    // which reads back as 0, so the first button needs no special case.
    g_object_set_data(G_OBJECT(button), "varnoth-button", GINT_TO_POINTER(static_cast<int>(i)));
    g_signal_connect(button, "clicked", G_CALLBACK(OnClicked), this);
    // The first match wins: with answers 1, 2, 2 and a return answer of 2, the second button
    // becomes the default.
    if (choice.answer == m_request.returnAnswer && m_default == nullptr) {
      gtk_widget_set_can_default(button, TRUE);
      m_default = button;
    }
    gtk_box_pack_start(GTK_BOX(row), button, TRUE, TRUE, 0);
  }
  return row;
}

// A box that belongs to one of the program's windows stays above it.
void CGtkMessageBox::BelongTo(void* parent) {
  auto* native = static_cast<SDL_Window*>(GetNativeWindow(parent));
  if (native == nullptr) return;
  SDL_SysWMinfo info;
  // SDL checks this version before it fills the structure, so it must be set ahead of the query.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(native, &info) || info.subsystem != SDL_SYSWM_X11) return;
  GdkWindow* owner = gdk_x11_window_foreign_new_for_display(gdk_display_get_default(), info.info.x11.window);
  if (owner == nullptr) return;
  // The GDK window exists only once the widget is realized, and the hint is set before Run shows
  // it.
  gtk_widget_realize(m_window);
  gdk_window_set_transient_for(gtk_widget_get_window(m_window), owner);
  g_object_unref(owner);
}

// The first answer stands and later ones are dropped. The window is only hidden, because this runs
// inside a signal from it; the destructor destroys it after Run returns.
void CGtkMessageBox::Finish(int answer) {
  if (m_finished) return;
  m_finished = true;
  m_answer = answer;
  gtk_widget_hide(m_window);
}

void CGtkMessageBox::OnClicked(GtkButton* button, gpointer data) {
  auto* box = static_cast<CGtkMessageBox*>(data);
  const int index = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(button), "varnoth-button"));
  box->Finish(box->m_request.buttons[static_cast<std::size_t>(index)].answer);
}

// FALSE passes other keys on to GTK, which lets Return press a button.
gboolean CGtkMessageBox::OnKeyPress(GtkWidget*, GdkEventKey* event, gpointer data) {
  if (event->keyval != GDK_KEY_Escape) return FALSE;
  auto* box = static_cast<CGtkMessageBox*>(data);
  box->Finish(box->m_request.closeAnswer);
  return TRUE;
}

// TRUE keeps GTK from destroying the window itself, which the destructor still has to do.
gboolean CGtkMessageBox::OnDelete(GtkWidget*, GdkEvent*, gpointer data) {
  auto* box = static_cast<CGtkMessageBox*>(data);
  box->Finish(box->m_request.closeAnswer);
  return TRUE;
}

}  // namespace

bool ShowGtkMessageBox(const MessageBoxRequest& request, void* parent, int& answer) {
  if (!StartDesktopForDialog()) return false;
  CGtkMessageBox box(request, parent);
  answer = box.Run();
  return true;
}

}  // namespace Varnoth::Platform
