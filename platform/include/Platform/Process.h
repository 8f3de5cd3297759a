#pragma once
// Processes: starting a program and waiting.
#include <cstdint>

namespace Varnoth::Platform {

// Starts the program at `path` (relative paths against the working directory) without arguments,
// with this process's environment and working directory and no handles but the standard streams.
// The program runs on its own: nobody waits for it. False when it could not be started.
bool StartProgram(const char* path);

std::uint32_t CurrentProcessId();

void SleepMilliseconds(std::uint32_t milliseconds);

}  // namespace Varnoth::Platform
