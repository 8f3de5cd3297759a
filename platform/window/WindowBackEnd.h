#pragma once
// Where windows live: on the desktop through SDL, or nowhere (VARNOTH_VIDEO=null: records only).
// The rest of the window layer is the same for both.
#include <memory>
#include <vector>

#include "Platform/Window.h"
#include "WindowRegistry.h"

union SDL_Event;

namespace Varnoth::Platform::Detail {

class IWindowBackEnd {
public:
  virtual ~IWindowBackEnd() = default;
  virtual const char* GetName() const = 0;
  virtual bool StartVideo() = 0;

  // Makes the desktop's window for the record (its style, title, place, size and visibility) and
  // fills in its native id and window; false when the desktop cannot.
  virtual bool CreateWindow(WindowRecord& window) = 0;
  virtual void DestroyWindow(WindowRecord& window) = 0;
  virtual void ShowWindow(WindowRecord& window) = 0;
  virtual void SetTitle(WindowRecord& window) = 0;
  virtual void SetSize(WindowRecord& window) = 0;
  virtual void SetPosition(WindowRecord& window) = 0;
  // False when the desktop refused.
  virtual bool SetFullscreen(WindowRecord& window, bool fullscreen) = 0;
  virtual void GetScreenSize(int& width, int& height) = 0;

  // Appends the desktop's pending events, oldest first, their time stamps in the platform's tick
  // (GetTickMilliseconds).
  virtual void TakeEvents(std::vector<SDL_Event>& events) = 0;
  // Waits until the desktop has an event, or `milliseconds` pass; false when there is no desktop
  // to wait for.
  virtual bool WaitForEvents(int milliseconds) = 0;

  virtual void CaptureMouse(bool capture) = 0;
  virtual void WarpMouse(int x, int y) = 0;
  virtual CursorHandle GetStandardCursor(StandardCursor kind) = 0;
  // Shows `cursor` over the application's windows, or no cursor at all.
  virtual void ShowCursor(CursorHandle cursor, bool visible) = 0;
};

// The back-end chosen by VARNOTH_VIDEO, for the life of the process.
IWindowBackEnd& BackEnd();

std::unique_ptr<IWindowBackEnd> MakeNullBackEnd();
std::unique_ptr<IWindowBackEnd> MakeSdlBackEnd();

}  // namespace Varnoth::Platform::Detail
