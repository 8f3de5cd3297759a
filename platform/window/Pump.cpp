/*
 * Drives input on the main thread: Pump takes the back-end's events and passes them through
 * DeliverEvent, then serves the tool windows and the script. Script commands are parsed into the
 * same kind of events and join the same path. One PumpState holds the drain count, the script and
 * the close request; it has no lock, because Pump and EndDrain turn other threads away before
 * touching it. EndDrain moves the count that script lines and the exit limit are measured against.
 */
#include "Pump.h"

#include <SDL2/SDL_events.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "EventTranslation.h"
#include "InputCommands.h"
#include "InputFeed.h"
#include "InputScript.h"
#include "MessageQueue.h"
#include "Platform/Clock.h"
#include "Platform/ToolWindows.h"
#include "WindowBackEnd.h"
#include "WindowRegistry.h"

namespace Varnoth::Platform::Detail {

namespace {

// Short enough that a blocking get stays responsive to messages other threads post.
constexpr int kWaitMilliseconds = 5;

// On Linux the first thread's id equals the process id.
bool IsMainThread() { return getpid() == static_cast<pid_t>(syscall(SYS_gettid)); }

// Zero: no limit.
std::uint32_t ReadExitAfterFrames() {
  const char* text = std::getenv("VARNOTH_EXIT_AFTER_FRAMES");
  if (text == nullptr || *text == '\0') return 0;
  std::uint32_t frames = 0;
  const char* end = text + std::strlen(text);
  auto [next, failure] = std::from_chars(text, end, frames);
  // The whole text must be a number: "12x" stops before the end, "-5" does not parse as unsigned,
  // and a value too large for 32 bits reports a failure. An explicit 0 is refused as well,
  // although 0 is what stands for no limit inside.
  if (failure != std::errc() || next != end || frames == 0) {
    std::fprintf(stderr, "VARNOTH_EXIT_AFTER_FRAMES=%s is not a count of frames; ignored\n", text);
    return 0;
  }
  return frames;
}

struct PumpState {
  std::uint32_t drains = 0;
  std::uint32_t exitAfterDrains = ReadExitAfterFrames();
  bool closePosted = false;
  bool scriptOpened = false;
  CInputScript script;
};

PumpState& State() {
  static PumpState state;
  return state;
}

// The script speaks to the first window: it starts when there is one.
void RunInputScript() {
  PumpState& state = State();
  if (Registry().First() == nullptr) return;
  if (!state.scriptOpened) {
    // Set before the path is read, so the environment is consulted only once, even when it names
    // no script.
    state.scriptOpened = true;
    const char* path = std::getenv("VARNOTH_INPUT_SCRIPT");
    if (path == nullptr || *path == '\0') return;
    state.script.Load(path, state.drains, GetTickMilliseconds());
  }
  if (!state.script.IsFinished()) state.script.RunDue(state.drains, GetTickMilliseconds(), RunInputCommand);
}

}  // namespace

void DeliverEvent(const SDL_Event& event) {
  FeedInputDevices(event);
  TranslateEvent(event);
}

bool RunInputCommand(const std::string& command, std::string& error) {
  std::vector<SDL_Event> events;
  // Parsed in full before anything is delivered, so an invalid command feeds no events.
  if (!ParseInputCommand(command, events, error)) return false;
  for (const SDL_Event& event : events) DeliverEvent(event);
  return true;
}

void Pump() {
  if (!IsMainThread()) return;
  std::vector<SDL_Event> events;
  BackEnd().TakeEvents(events);
  for (const SDL_Event& event : events) DeliverEvent(event);
  PumpToolWindows();
  RunInputScript();
}

// Drains count from the first window on: before it there is no frame loop to count.
void EndDrain() {
  WindowRecord* window = Registry().First();
  if (!IsMainThread() || window == nullptr) return;
  PumpState& state = State();
  ++state.drains;
  AdvanceFrameStep();
  // With a limit of 3, the first two drains return here and the third posts the close; closePosted
  // stops the fourth from posting another.
  if (state.exitAfterDrains == 0 || state.closePosted || state.drains < state.exitAfterDrains) return;
  state.closePosted = true;
  // Goes to the window's own queue, which need not be that of the calling thread.
  window->queue->Post({window->handle, WM_CLOSE, 0, 0, GetTickMilliseconds()});
}

void WaitBriefly() {
  // The queue wait serves the other threads, and also the main thread when the back-end has
  // nothing to wait for.
  if (IsMainThread() && BackEnd().WaitForEvents(kWaitMilliseconds)) return;
  ThreadQueue().Wait(kWaitMilliseconds);
}

}  // namespace Varnoth::Platform::Detail
