#pragma once
// Processes: starting a program and waiting.
#include <cstdint>
#include <string>

namespace Varnoth::Platform {

// Starts the program at `path` (relative paths against the working directory) without arguments,
// with this process's environment and working directory. The program runs on its own, in a session
// of its own, and nobody waits for it. It holds none of this process's handles: its input is
// /dev/null, and its output and error are this process's only where they are a terminal, else
// /dev/null too. False when it could not be started.
bool StartProgram(const char* path);

std::uint32_t CurrentProcessId();

void SleepMilliseconds(std::uint32_t milliseconds);

// The system keeps at most 15 characters of a thread's name.
constexpr std::size_t kThreadNameLength = 15;
// Names the calling thread for debuggers and process listings; a longer name keeps its first 15
// characters. False when the system refused it.
bool SetCurrentThreadName(const char* name);
std::string CurrentThreadName();

}  // namespace Varnoth::Platform
