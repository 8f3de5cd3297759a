#pragma once
// The live windows and window classes of the process. A handle is a number never given twice, so a
// handle of a destroyed window finds nothing instead of another window.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "Platform/Window.h"

namespace Varnoth::Platform::Detail {

class CMessageQueue;

struct WindowClassRecord {
  std::uint32_t style = 0;
  WindowProcedure procedure = nullptr;
  CursorHandle cursor = nullptr;
};

struct WindowRecord {
  WindowHandle handle = nullptr;
  std::string className;
  WindowClassRecord windowClass;
  std::string title;  // Windows-1252
  std::uint32_t style = 0;
  // The client area on the screen.
  int x = 0;
  int y = 0;
  int width = 1;
  int height = 1;
  bool visible = false;
  bool destroying = false;  // between WM_DESTROY and its removal
  std::uint32_t nativeId = 0;  // the desktop's id of the window (SDL window id)
  void* native = nullptr;      // the desktop's window; null in the null back-end
  // Of the thread that made it; shared, so that posts from other threads never reach a queue that
  // went with its thread.
  std::shared_ptr<CMessageQueue> queue;
};

class CWindowRegistry {
public:
  bool AddClass(const WindowClass& windowClass);
  bool RemoveClass(const char* name);
  bool FindClass(const char* name, WindowClassRecord& found) const;

  // Stores the record under a new handle and answers it.
  WindowHandle Add(WindowRecord record);
  void Remove(WindowHandle window);
  // Null for a stale or unknown handle. Windows are destroyed only by the thread that owns them, so
  // the record stays valid on that thread until it destroys the window.
  WindowRecord* Find(WindowHandle window);
  WindowRecord* FindByNativeId(std::uint32_t nativeId);
  // The oldest live window: the one scripted input and VARNOTH_EXIT_AFTER_FRAMES aim at.
  WindowRecord* First();
  bool HasWindowsOf(const CMessageQueue* queue) const;
  // The queue of the window's thread, or null for a stale handle.
  std::shared_ptr<CMessageQueue> QueueOf(WindowHandle window) const;

private:
  mutable std::mutex m_mutex;
  std::map<std::string, WindowClassRecord> m_classes;
  std::map<std::uintptr_t, WindowRecord> m_windows;  // by handle value, oldest first
  std::uintptr_t m_lastHandle = 0;
};

CWindowRegistry& Registry();

}  // namespace Varnoth::Platform::Detail
