/*
 * Plays a user at an X11 desktop for tests of GTK windows and reads back what the windows show.
 * Keys, pointer moves, clicks and wheel turns go to the X server through XTest and return to the
 * program as events, which it handles when its main loop runs; a test therefore pumps between an
 * input and the check of its effect. Windows are looked up by title, and the text views and tab
 * strips in them by walking the widget tree. Screenshots read the root window, so they show what
 * is really on the screen.
 */
#include "Platform/DesktopTestSupport.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "Platform/CodePage.h"

namespace Varnoth::Platform::Testing {

namespace {

// In microseconds, as usleep takes it: 10 ms between two tries of PumpUntil, and half of that
// after a turn of Pump.
constexpr useconds_t kPumpPause = 10000;

// The events go through the desktop's own connection, so that a sync also reads what they caused.
Display* XDisplay() { return gdk_x11_display_get_xdisplay(gdk_display_get_default()); }

// Shift goes down before the key and comes up after it, because the modifiers held at the key
// press decide the character. XFlush sends the requests off but does not wait until the server has
// handled them.
void SendKey(KeyCode key, bool shift) {
  Display* display = XDisplay();
  KeyCode shiftKey = XKeysymToKeycode(display, XK_Shift_L);
  if (shift) XTestFakeKeyEvent(display, shiftKey, True, CurrentTime);
  XTestFakeKeyEvent(display, key, True, CurrentTime);
  XTestFakeKeyEvent(display, key, False, CurrentTime);
  if (shift) XTestFakeKeyEvent(display, shiftKey, False, CurrentTime);
  XFlush(display);
}

struct KeyStroke {
  KeyCode key = 0;
  bool shift = false;
};

// Printable ASCII characters are their own key symbols; the keyboard's map tells whether the key
// gives the character as it is or with Shift.
KeyStroke StrokeFor(char c) {
  Display* display = XDisplay();
  const KeySym symbol = static_cast<unsigned char>(c);
  const KeyCode key = XKeysymToKeycode(display, symbol);
  // On a US keyboard 'a' and 'A' share one key: 'a' matches level 0 and needs no Shift, while 'A'
  // fails there and matches level 1.
  if (key != 0 && XkbKeycodeToKeysym(display, key, 0, 0) == symbol) return {key, false};
  if (key != 0 && XkbKeycodeToKeysym(display, key, 0, 1) == symbol) return {key, true};
  throw std::invalid_argument(std::string("The keyboard has no key for '") + c + "'");
}

// Asks for a realized window, since XWindowOf needs the GDK window behind it. When several match,
// the last in GTK's list wins. The list is freed here but the widgets are not owned, so the result
// carries no reference. It is never null: a missing window throws.
GtkWidget* ShownWindow(const char* title) {
  GList* windows = gtk_window_list_toplevels();
  GtkWidget* found = nullptr;
  for (GList* entry = windows; entry != nullptr; entry = entry->next) {
    const char* shown = gtk_window_get_title(GTK_WINDOW(entry->data));
    if (shown != nullptr && std::strcmp(shown, title) == 0 && gtk_widget_get_realized(GTK_WIDGET(entry->data))) {
      found = GTK_WIDGET(entry->data);
    }
  }
  g_list_free(windows);
  if (found == nullptr) throw std::invalid_argument(std::string("No window <") + title + "> is shown");
  return found;
}

Window XWindowOf(const char* title) { return gdk_x11_window_get_xid(gtk_widget_get_window(ShownWindow(title))); }

// Searches depth first and stops at the first notebook, so one nested in another's page is not
// reached.
GtkWidget* FindNotebook(GtkWidget* widget) {
  if (GTK_IS_NOTEBOOK(widget)) return widget;
  if (!GTK_IS_CONTAINER(widget)) return nullptr;
  GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
  GtkWidget* found = nullptr;
  for (GList* child = children; child != nullptr && found == nullptr; child = child->next) {
    found = FindNotebook(GTK_WIDGET(child->data));
  }
  g_list_free(children);
  return found;
}

// The visible text view under a point of `window` (its own coordinates), or null.
GtkWidget* TextViewAt(GtkWidget* window, GtkWidget* widget, int x, int y) {
  // An unmapped widget ends the search of its branch: notebook pages behind the current one are
  // unmapped, and their text views could otherwise claim the same point.
  if (!gtk_widget_get_mapped(widget)) return nullptr;
  if (GTK_IS_TEXT_VIEW(widget)) {
    int left = 0, top = 0;
    gtk_widget_translate_coordinates(widget, window, 0, 0, &left, &top);
    // The right and bottom edges lie outside: a view at left 10 with width 100 takes x from 10 to
    // 109.
    const bool inside = x >= left && y >= top && x < left + gtk_widget_get_allocated_width(widget) &&
                        y < top + gtk_widget_get_allocated_height(widget);
    return inside ? widget : nullptr;
  }
  if (!GTK_IS_CONTAINER(widget)) return nullptr;
  GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
  GtkWidget* found = nullptr;
  for (GList* child = children; child != nullptr && found == nullptr; child = child->next) {
    found = TextViewAt(window, GTK_WIDGET(child->data), x, y);
  }
  g_list_free(children);
  return found;
}

GtkTextBuffer* BufferShownAt(const char* title, int x, int y) {
  GtkWidget* window = ShownWindow(title);
  GtkWidget* view = TextViewAt(window, window, x, y);
  if (view == nullptr) {
    throw std::invalid_argument("Window <" + std::string(title) + "> shows no text at " + std::to_string(x) + "," +
                                std::to_string(y));
  }
  return gtk_text_view_get_buffer(GTK_TEXT_VIEW(view));
}

// The buffer's text, from UTF-8 back to the system's code page ('?' where it has no byte).
std::string TextOf(GtkTextBuffer* buffer) {
  GtkTextIter start, end;
  gtk_text_buffer_get_bounds(buffer, &start, &end);
  gchar* utf8 = gtk_text_buffer_get_text(buffer, &start, &end, TRUE);
  std::string text;
  for (const gchar* c = utf8; *c != '\0'; c = g_utf8_next_char(c)) {
    // Set afresh for every character, so that one without a byte in the code page cannot repeat
    // the byte before it.
    unsigned char byte = '?';
    UnicodeToCodePage(g_utf8_get_char(c), byte);
    text += static_cast<char>(byte);
  }
  g_free(utf8);
  return text;
}

// The desktop's own connection while it runs, so that what it drew before comes first; without a
// desktop in this program, one of the screenshot's own.
class CScreenConnection {
public:
  // m_own stays null when GDK has a display, which also tells the destructor that the connection
  // is not its to close.
  CScreenConnection() : m_own(gdk_display_get_default() == nullptr ? XOpenDisplay(nullptr) : nullptr) {}
  ~CScreenConnection() {
    if (m_own != nullptr) XCloseDisplay(m_own);
  }
  CScreenConnection(const CScreenConnection&) = delete;
  CScreenConnection& operator=(const CScreenConnection&) = delete;
  Display* Get() const { return m_own != nullptr ? m_own : XDisplay(); }

private:
  Display* m_own;
};

// One 8-bit colour channel of a pixel, by the visual's mask for it.
std::uint8_t Channel(unsigned long pixel, unsigned long mask) {
  // Without a set bit in the mask the loop below would find nothing to stop at.
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1UL) == 0) ++shift;
  const unsigned long maximum = mask >> shift;
  // Scales a channel of any width to 0..255. The mask 0xF800 gives shift 11 and maximum 31, so a
  // stored 16 becomes 16 * 255 / 31 = 131, and 31 becomes 255.
  return static_cast<std::uint8_t>(((pixel & mask) >> shift) * 255UL / maximum);
}

}  // namespace

std::string TextShownAt(const char* title, int x, int y) { return TextOf(BufferShownAt(title, x, y)); }

// Gives false when no visible text view lies at the point, where TextShownAt throws; an unknown
// title throws in both.
bool TextViewHasKeyboardAt(const char* title, int x, int y) {
  GtkWidget* window = ShownWindow(title);
  GtkWidget* view = TextViewAt(window, window, x, y);
  return view != nullptr && gtk_widget_has_focus(view);
}

CShownTextRecorder::CShownTextRecorder(const char* title, int x, int y) {
  GtkTextBuffer* buffer = BufferShownAt(title, x, y);
  // This reference keeps the buffer alive if its window goes first, so that the destructor can
  // still disconnect from it.
  g_object_ref(buffer);
  m_buffer = buffer;
  // Connected after the default handler, which makes the insertion, so OnInserted finds the new
  // text in the buffer. The handler holds `this`, so the recorder must stay at its address while
  // it lives.
  m_handler = g_signal_connect_after(buffer, "insert-text", G_CALLBACK(OnInserted), this);
}

CShownTextRecorder::~CShownTextRecorder() {
  g_signal_handler_disconnect(m_buffer, m_handler);
  g_object_unref(m_buffer);
}

void CShownTextRecorder::OnInserted(void* buffer, void*, char*, int, void* recorder) {
  // Records the whole text, not the inserted piece: "ab" and then "c" put into an empty buffer are
  // kept as "ab" and "abc".
  static_cast<CShownTextRecorder*>(recorder)->m_texts.push_back(TextOf(GTK_TEXT_BUFFER(buffer)));
}

bool DesktopIsRequired() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && std::strcmp(ci, "true") == 0;
}

// Pumps before the first check, so that waiting events count, and gives up with false after
// kPumpAttempts tries.
bool PumpUntil(const std::function<bool()>& done) {
  for (int i = 0; i < kPumpAttempts; ++i) {
    PumpToolWindows();
    if (done()) return true;
    PauseBetweenPumps();
  }
  return false;
}

void Pump(int times) {
  for (int i = 0; i < times; ++i) {
    PumpToolWindows();
    usleep(kPumpPause / 2);
  }
}

void PauseBetweenPumps() { usleep(kPumpPause); }

// Unlike XFlush, waits until the server has handled the requests sent so far; False leaves the
// events that arrived in the queue.
void SyncWithDisplay() { XSync(XDisplay(), False); }

// An unknown name and a symbol that no key carries both end as key 0 and throw. Shift is not held,
// so name a key by its plain symbol.
void PressKeyOnKeyboard(const char* keyName) {
  KeySym symbol = XStringToKeysym(keyName);
  KeyCode key = symbol == NoSymbol ? 0 : XKeysymToKeycode(XDisplay(), symbol);
  if (key == 0) throw std::invalid_argument(std::string("The keyboard has no key <") + keyName + ">");
  SendKey(key, false);
}

void TypeOnKeyboard(const std::string& text) {
  for (char c : text) {
    KeyStroke stroke = StrokeFor(c);
    SendKey(stroke.key, stroke.shift);
    // Lets the program take in one stroke before the next. A character without a key throws in its
    // own turn, after those before it were typed.
    Pump(3);
  }
}

void ClickAt(int x, int y) {
  MovePointerTo(x, y);
  // Ten turns, at least 50 ms, let the program notice the pointer over the widget before the
  // button goes down.
  Pump(10);
  ClickLeftButton();
}

void MovePointerTo(int x, int y) {
  Display* display = XDisplay();
  XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
  XFlush(display);
}

void ClickLeftButton() {
  Display* display = XDisplay();
  XTestFakeButtonEvent(display, 1, True, CurrentTime);
  XTestFakeButtonEvent(display, 1, False, CurrentTime);
  XFlush(display);
}

// X reports the wheel as buttons 4 (up) and 5 (down).
void TurnWheelAt(int x, int y, int notches) {
  Display* display = XDisplay();
  XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
  // The sign picks the button and the size the number of clicks: -2 clicks button 4 twice, 3
  // clicks button 5 three times, and 0 just moves the pointer.
  const unsigned int button = notches < 0 ? 4 : 5;
  for (int notch = 0; notch < std::abs(notches); ++notch) {
    XTestFakeButtonEvent(display, button, True, CurrentTime);
    XTestFakeButtonEvent(display, button, False, CurrentTime);
  }
  XFlush(display);
}

// A window manager sends WM_DELETE_WINDOW when the user clicks the close box.
void RequestCloseOnDisplay(const char* title) {
  Display* display = XDisplay();
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = XWindowOf(title);
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server delivers the event to the client that created the window,
  // so the program meets it in its normal event queue.
  XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
  XFlush(display);
}

// Without a window manager the X server resizes the window itself and tells the program.
void ResizeOnDisplay(const char* title, int width, int height) {
  Display* display = XDisplay();
  XResizeWindow(display, XWindowOf(title), static_cast<unsigned int>(width), static_cast<unsigned int>(height));
  XFlush(display);
}

// The place is in the window's coordinates, not the screen's, so a click on the tab must add the
// window's origin. Tabs count from 0.
ToolRect TabLabelPlace(const char* title, int index) {
  GtkWidget* window = ShownWindow(title);
  GtkWidget* notebook = FindNotebook(window);
  if (notebook == nullptr) throw std::invalid_argument(std::string("Window <") + title + "> has no tab strip");
  GtkWidget* page = gtk_notebook_get_nth_page(GTK_NOTEBOOK(notebook), index);
  if (page == nullptr) throw std::invalid_argument("The tab strip has no tab " + std::to_string(index));
  GtkWidget* label = gtk_notebook_get_tab_label(GTK_NOTEBOOK(notebook), page);
  ToolRect place{0, 0, gtk_widget_get_allocated_width(label), gtk_widget_get_allocated_height(label)};
  gtk_widget_translate_coordinates(label, window, 0, 0, &place.x, &place.y);
  return place;
}

CScreenshot::CScreenshot(ToolRect area) {
  CScreenConnection connection;
  Display* display = connection.Get();
  if (display == nullptr || area.width <= 0 || area.height <= 0) return;
  // X reads only what lies on the screen; the rest of the area stays black.
  const int screen = DefaultScreen(display);
  // Clipped because XGetImage ends in an X error for a part outside the root window. An area at x
  // -10 with width 100 is read from column 0 to 89 if the screen is that wide.
  const int left = std::max(0, area.x);
  const int top = std::max(0, area.y);
  const int right = std::min(DisplayWidth(display, screen), area.x + area.width);
  const int bottom = std::min(DisplayHeight(display, screen), area.y + area.height);
  if (left >= right || top >= bottom) return;
  XImage* image = XGetImage(display, DefaultRootWindow(display), left, top, static_cast<unsigned int>(right - left),
                            static_cast<unsigned int>(bottom - top), AllPlanes, ZPixmap);
  if (image == nullptr) return;
  const Visual* visual = DefaultVisual(display, screen);
  m_width = area.width;
  m_height = area.height;
  m_pixels.assign(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height), ToolColor{});
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      const unsigned long pixel = XGetPixel(image, x - left, y - top);
      // The image starts at the clipped corner, the picture at the area's: with area.x -10 and
      // left 0, screen column 0 is image column 0 but picture column 10.
      m_pixels[static_cast<std::size_t>(y - area.y) * static_cast<std::size_t>(m_width) +
               static_cast<std::size_t>(x - area.x)] = {Channel(pixel, visual->red_mask),
                                                        Channel(pixel, visual->green_mask),
                                                        Channel(pixel, visual->blue_mask)};
    }
  }
  XDestroyImage(image);
}

ToolColor CScreenshot::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
    throw std::out_of_range("Point " + std::to_string(x) + "," + std::to_string(y) + " is outside the screenshot");
  }
  return m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)];
}

bool CScreenshot::Contains(ToolRect area, ToolColor color, int tolerance) const {
  // Parts of `area` outside the picture are skipped, so At cannot throw here and an empty overlap
  // gives false. The tolerance applies to each channel and includes its bound: with 2, a red of
  // 100 matches 98 to 102.
  for (int y = std::max(0, area.y); y < std::min(m_height, area.y + area.height); ++y) {
    for (int x = std::max(0, area.x); x < std::min(m_width, area.x + area.width); ++x) {
      ToolColor pixel = At(x, y);
      if (std::abs(pixel.red - color.red) <= tolerance && std::abs(pixel.green - color.green) <= tolerance &&
          std::abs(pixel.blue - color.blue) <= tolerance) {
        return true;
      }
    }
  }
  return false;
}

bool CScreenshot::Save(const std::string& path) const {
  if (!IsTaken()) return false;
  std::vector<guchar> bytes;
  bytes.reserve(m_pixels.size() * 3);
  for (const ToolColor& pixel : m_pixels) bytes.insert(bytes.end(), {pixel.red, pixel.green, pixel.blue});
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
  // The pixbuf uses `bytes` without copying them, so the vector must outlive it. Rows follow each
  // other without padding, hence the stride of width * 3.
  GdkPixbuf* image = gdk_pixbuf_new_from_data(bytes.data(), GDK_COLORSPACE_RGB, FALSE, 8, m_width, m_height,
                                              m_width * 3, nullptr, nullptr);
  const bool saved = gdk_pixbuf_save(image, path.c_str(), "png", nullptr, nullptr) != FALSE;
  g_object_unref(image);
  return saved;
}

}  // namespace Varnoth::Platform::Testing
