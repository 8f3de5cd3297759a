/*
 * Turns call stacks and single code addresses into readable text, and writes minidumps, through
 * one shared walker object. The lookups first call StartUp, which makes the symbol resolver and
 * gives it the folders of debug files found below the working folder. A trace without a context is
 * captured by RecordStart into m_start and then described frame by frame. Results stay in the
 * buffers m_trace and m_info, so a returned pointer holds its text only until the next call that
 * fills the same buffer.
 */
#include "StackWalker.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ErrorHandler.h"
#include "Platform/Directory.h"
#include "Platform/MiniDump.h"
#include "Platform/StackWalk.h"

namespace Varnoth::Core {

namespace {

constexpr ULong kPatternSize = 4096;
constexpr int kMaxFolderDepth = 32;  // folder links and deep trees must not recurse without end

// The walker's own errors carry no trace: building them must not walk the stack again.
[[noreturn]] void RaiseWithoutTrace(const char* message, ULong line) {
  throw CException(message, false, nullptr, __FILE__, line);
}

bool EndsWith(const std::string& text, const char* suffix) {
  std::size_t length = std::strlen(suffix);
  // The size test comes first, because the subtraction would wrap round for a text shorter than
  // the suffix.
  return text.size() >= length && text.compare(text.size() - length, length, suffix) == 0;
}

// "dir/name.ext" -> "name.ext"
const char* FileNameOf(const std::string& path) {
  // The result points into path and lives no longer than it does.
  std::size_t slash = path.find_last_of("/\\");
  return path.c_str() + (slash == std::string::npos ? 0 : slash + 1);
}

}  // namespace

struct CStackWalker::StartFrames {
  std::vector<Platform::StackFrame> frames;
};

CStackWalker::CStackWalker() : m_trace{}, m_info{}, m_start(new StartFrames) {}

CStackWalker::~CStackWalker() {
  delete m_resolver;
  delete m_start;
}

CStackWalker& CStackWalker::GetInstance() {
  static CStackWalker walker;
  return walker;
}

// Each of the two steps sets its flag only after it has succeeded. When LoadSymbols raises an
// error, the next call repeats that step and keeps the resolver already made.
void CStackWalker::StartUp() {
  if (m_symbolsReady) return;
  if (!m_libraryReady) {
    LoadDbgHelp();
    m_libraryReady = true;
  }
  LoadSymbols();
  m_symbolsReady = true;
}

void CStackWalker::LoadDbgHelp() {
  // The debug-information reader is linked in; only its state is made here.
  if (m_resolver == nullptr) m_resolver = new Platform::SymbolResolver;
}

void CStackWalker::LoadSymbols() {
  char path[kPathSize] = "";
  // Extra local folders of separate debug files; nothing is ever fetched from a server.
  if (const char* extra = std::getenv("VARNOTH_DEBUG_PATH")) {
    BoundedAppend(path, kPathSize, extra);
    BoundedAppend(path, kPathSize, ";");
  }
  // The scan appends to the list, so the folders from the variable stay in front.
  FindDirectories(".", path, kPathSize);
  if (!m_resolver->Start(path)) RaiseWithoutTrace("pSymInitialize", __LINE__);
}

void CStackWalker::FindDirectories(const char* folder, char* output, ULong capacity) {
  FindDirectories(folder, output, capacity, 0);
}

// Adds a folder after its subfolders: with debug files in . and ./bin the list reads ./bin;.; in
// that order. The first folder has depth 0 and the deepest one listed has depth 31. A folder that
// cannot be listed adds nothing.
void CStackWalker::FindDirectories(const char* folder, char* output, ULong capacity, int depth) {
  std::vector<Platform::DirectoryEntry> entries;
  if (!Platform::ListDirectory(folder, entries)) return;
  bool holdsDebugFiles = false;
  for (const Platform::DirectoryEntry& entry : entries) {
    if (entry.isDirectory) {
      if (depth + 1 >= kMaxFolderDepth) continue;
      char sub[kPatternSize];
      BoundedCopy(sub, kPatternSize, folder);
      BoundedAppend(sub, kPatternSize, "/");
      BoundedAppend(sub, kPatternSize, entry.name.c_str());
      FindDirectories(sub, output, capacity, depth + 1);
    } else if (!entry.isLink && EndsWith(entry.name, Platform::kDebugFileExtension)) {
      holdsDebugFiles = true;
    }
  }
  if (holdsDebugFiles && capacity != 0) {
    BoundedAppend(output, capacity, folder);
    BoundedAppend(output, capacity, ";");
  }
}

// Must stay out of line, as must GetStack: the skip of 2 counts both as real frames.
__attribute__((noinline)) void CStackWalker::RecordStart(int skip) {
  // Drop this function and GetStack's own frame: frame 0 then lies in GetStack's caller.
  m_start->frames = Platform::CaptureStack(skip + 2);
}

__attribute__((noinline)) const char* CStackWalker::GetStack(Long skip) {
  RecordStart(0);
  // The added 1 drops the direct caller's own frame too, so GetStack(0) starts with the function
  // that called the caller. The cast keeps nullptr from matching the void** overload as well.
  return GetStack(static_cast<const void*>(nullptr), skip + 1);
}

// Without a context it describes the frames last stored by RecordStart, which must have run just
// before.
const char* CStackWalker::GetStack(const void* context, Long skip) {
  StartUp();
  m_trace[0] = '\0';
  std::vector<Platform::StackFrame> frames =
      context != nullptr ? Platform::CaptureStackFromContext(context) : m_start->frames;
  int written = 0;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    if (static_cast<Long>(i) < skip) continue;
    char number[32];
    // The number counts printed lines, not frames: with skip 2, frame 2 is printed as [0].
    std::snprintf(number, sizeof number, "[%d]", written++);
    BoundedAppend(m_trace, kTraceSize, number);
    const Platform::StackFrame& frame = frames[i];
    if (frame.pc != 0) BoundedAppend(m_trace, kTraceSize, DescribeAddress(frame.pc, frame.LookupAddress()));
    BoundedAppend(m_trace, kTraceSize, "\n");
  }
  return m_trace;
}

__attribute__((noinline)) void CStackWalker::GetStack(void** addresses, Long count) {
  RecordStart(0);
  GetStackInternal(addresses, count);
}

void CStackWalker::GetStackInternal(void** addresses, Long count) {
  StartUp();
  const std::vector<Platform::StackFrame>& frames = m_start->frames;
  // Frame 0 is the caller's own; the addresses start where the caller's caller resumes.
  for (Long i = 0; i < count && static_cast<std::size_t>(i) + 1 < frames.size(); ++i) {
    // With 4 frames and a count of 10, entries 0 to 2 are written and the rest keep what the
    // caller put there.
    addresses[i] = reinterpret_cast<void*>(frames[static_cast<std::size_t>(i) + 1].pc);
  }
}

const char* CStackWalker::GetInfoFromAddr(const void* address) {
  if (address == nullptr) return "";
  StartUp();
  UInt64 value = reinterpret_cast<UInt64>(address);
  return DescribeAddress(value, value);
}

const char* CStackWalker::DescribeAddress(UInt64 shown, UInt64 lookup) {
  m_info[0] = '\0';
  std::string name;
  if (m_resolver->FindModule(lookup, name)) {
    char prefix[40];
    std::snprintf(prefix, sizeof prefix, " [0x%016" PRIX64 "] ", shown);
    BoundedAppend(m_info, kInfoSize, prefix);
    BoundedAppend(m_info, kInfoSize, name.c_str());
  } else {
    BoundedAppend(m_info, kInfoSize, "<Unknown module>");
  }
  BoundedAppend(m_info, kInfoSize, "!");
  BoundedAppend(m_info, kInfoSize, m_resolver->FindFunction(lookup, name) ? name.c_str() : "<Unknown function>");
  Platform::SourceLine line;
  if (m_resolver->FindLine(lookup, line)) {
    char source[512];
    if (line.offset != 0) {
      std::snprintf(source, sizeof source, "!%s (line %d + %d bytes)", FileNameOf(line.file),
                    static_cast<int>(line.line), static_cast<int>(line.offset));
    } else {
      std::snprintf(source, sizeof source, "!%s (line %d)", FileNameOf(line.file), static_cast<int>(line.line));
    }
    BoundedAppend(m_info, kInfoSize, source);
  }
  return m_info;
}

void CStackWalker::GetModuleInfoFromAddr(const void* address, char* output, ULong capacity) {
  // With no capacity there is no room even for the terminator, so output is left alone.
  if (capacity == 0) return;
  output[0] = '\0';
  if (address == nullptr) return;
  StartUp();
  std::string name;
  UInt64 value = reinterpret_cast<UInt64>(address);
  if (!m_resolver->FindModule(value, name)) {
    BoundedCopy(output, capacity, "<Unknown module>");
    return;
  }
  char prefix[40];
  std::snprintf(prefix, sizeof prefix, " [0x%016" PRIX64 "] ", value);
  BoundedCopy(output, capacity, prefix);
  BoundedAppend(output, capacity, name.c_str());
}

void CStackWalker::GetFileInfoFromAddr(const void* address, char* output, ULong capacity) {
  if (capacity == 0) return;
  output[0] = '\0';
  if (address == nullptr) return;
  StartUp();
  Platform::SourceLine line;
  bool found = m_resolver->FindLine(reinterpret_cast<UInt64>(address), line);
  BoundedCopy(output, capacity, found ? FileNameOf(line.file) : "<Unknown file>");
}

// The deferred-load flag is cleared before the symbols load, or costs one restart if they are
// loaded already; later calls go straight to the lookup.
void CStackWalker::DumpModuleInfo(UInt64 address) {
  if (!m_symbolsReady) {
    m_symbolOptions &= ~kDeferredLoads;
    StartUp();
  } else if ((m_symbolOptions & kDeferredLoads) != 0) {
    m_symbolOptions &= ~kDeferredLoads;
    RestartSymbols();
  }
  std::string name;
  m_resolver->FindModule(address, name);
}

void CStackWalker::Reload() {
  if (m_symbolsReady) RestartSymbols();
}

void CStackWalker::RestartSymbols() {
  // Until the symbols load again they are not ready, so a failed restart is tried again later.
  m_symbolsReady = false;
  m_resolver->Stop();
  LoadSymbols();
  m_symbolsReady = true;
}

// Needs only the resolver step of StartUp, so a dump does not depend on the symbols being loaded.
void CStackWalker::CreateMiniDump(const char* path, const Platform::ExceptionPointers* pointers) {
  if (!m_libraryReady) {
    LoadDbgHelp();
    m_libraryReady = true;
  }
  if (pointers == nullptr || path == nullptr) return;
  Platform::WriteMiniDump(path, *pointers);
}

}  // namespace Varnoth::Core
