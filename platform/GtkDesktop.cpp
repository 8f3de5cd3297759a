// The desktop behind tool windows: GTK 3 on X11.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gtk/gtk.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "GtkToolWindowPeer.h"
#include "ToolDesktop.h"
#include "ToolFonts.h"

namespace Varnoth::Platform {

namespace {

constexpr ToolRect kScreenWithoutDesktop{0, 0, 1024, 768};
// A pump never runs for ever, whatever keeps GTK's context busy.
constexpr int kMaxEventsPerPump = 1000;
// How long a modal dialog's loop rests between two pumps when the desktop has nothing to do.
constexpr useconds_t kModalPumpInterval = 10000;

enum class DesktopState { NotStarted, Running, Failed };
DesktopState g_state = DesktopState::NotStarted;

bool IsVideoNull() {
  const char* video = std::getenv("VARNOTH_VIDEO");
  return video != nullptr && std::strcmp(video, "null") == 0;
}

bool HasDisplay() {
  const char* display = std::getenv("DISPLAY");
  return display != nullptr && *display != '\0';
}

bool IsMainThread() { return getpid() == static_cast<pid_t>(syscall(SYS_gettid)); }

// GTK starts once, at the first window shown; it must not change the C locale the engine runs in.
// GTK is the main thread's only: a window shown on another thread stays a model.
bool StartDesktop() {
  if (g_state != DesktopState::NotStarted) return g_state == DesktopState::Running && IsMainThread();
  if (IsVideoNull()) return false;
  if (!IsMainThread()) {
    std::fprintf(stderr, "Tool windows: shown first on a thread other than the main one; no desktop window\n");
    return false;
  }
  g_state = DesktopState::Failed;
  if (!HasDisplay()) {
    std::fprintf(stderr, "Tool windows: no display; the windows are models only\n");
    return false;
  }
  gtk_disable_setlocale();
  gdk_set_allowed_backends("x11");
  if (!gtk_init_check(nullptr, nullptr)) {
    std::fprintf(stderr, "Tool windows: GTK could not start on the display; the windows are models only\n");
    return false;
  }
  UseProgramFontsOnDesktop();
  g_state = DesktopState::Running;
  return true;
}

ToolRect FromGdk(const GdkRectangle& area) { return {area.x, area.y, area.width, area.height}; }

ToolRect GtkWorkArea() {
  GdkDisplay* display = gdk_display_get_default();
  GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
  if (monitor == nullptr && gdk_display_get_n_monitors(display) > 0) monitor = gdk_display_get_monitor(display, 0);
  if (monitor == nullptr) return kScreenWithoutDesktop;
  GdkRectangle area{};
  gdk_monitor_get_workarea(monitor, &area);
  return FromGdk(area);
}

// Before GTK runs, the X server answers: the window manager's work area, else the whole screen.
ToolRect XWorkArea() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return kScreenWithoutDesktop;
  Window root = DefaultRootWindow(display);
  ToolRect area{0, 0, DisplayWidth(display, DefaultScreen(display)), DisplayHeight(display, DefaultScreen(display))};
  Atom type = None;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  Atom workArea = XInternAtom(display, "_NET_WORKAREA", True);
  if (workArea != None &&
      XGetWindowProperty(display, root, workArea, 0, 4, False, XA_CARDINAL, &type, &format, &count, &remaining,
                         &data) == Success &&
      type == XA_CARDINAL && format == 32 && count == 4) {
    const long* values = reinterpret_cast<const long*>(data);
    area = {static_cast<int>(values[0]), static_cast<int>(values[1]), static_cast<int>(values[2]),
            static_cast<int>(values[3])};
  }
  if (data != nullptr) XFree(data);
  XCloseDisplay(display);
  return area;
}

}  // namespace

std::unique_ptr<IToolWindowPeer> CreateDesktopPeer(CToolWindow::Impl& window) {
  if (!StartDesktop()) return nullptr;
  return std::make_unique<CGtkToolWindowPeer>(window);
}

// A failure in a signal ends the pump; the events after it wait for the next one.
void PumpDesktop() {
  if (g_state != DesktopState::Running) return;
  for (int i = 0; i < kMaxEventsPerPump && !HasSignalFailure() && g_main_context_pending(nullptr); ++i) {
    g_main_context_iteration(nullptr, FALSE);
  }
  RethrowSignalFailure();
}

bool HasDesktopDisplay() { return !IsVideoNull() && HasDisplay(); }

bool StartDesktopForDialog() { return HasDesktopDisplay() && IsMainThread() && StartDesktop(); }

void RunDesktopUntil(const bool& finished) {
  while (!finished) {
    PumpDesktop();
    if (!finished) usleep(kModalPumpInterval);
  }
}

ToolRect GetDesktopWorkArea() {
  if (g_state == DesktopState::Running) return GtkWorkArea();
  if (!HasDesktopDisplay()) return kScreenWithoutDesktop;
  return XWorkArea();
}

}  // namespace Varnoth::Platform
