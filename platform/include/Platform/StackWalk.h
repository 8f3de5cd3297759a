#pragma once
// Walks the calling thread's stack with the compiler's unwinder (call-frame information, not
// frame pointers) and describes code addresses: module, function, source file and line.
#include <string>
#include <vector>

#include "VarnothTypes.h"

namespace Varnoth::Platform {

struct StackFrame {
  UInt64 pc = 0;       // the return address, or the faulting instruction of a saved context
  bool exact = false;  // pc is the instruction itself: look it up as it is, not one byte earlier
  // The address to describe: a return address points after its call, so its call is one byte back.
  UInt64 LookupAddress() const { return exact || pc == 0 ? pc : pc - 1; }
};

// Frames of the calling thread, innermost first: frames[0] lies in the function that called
// CaptureStack, after `skip` frames are dropped. At most 256 frames.
std::vector<StackFrame> CaptureStack(int skip);

// Frames from a saved machine context (a ucontext_t captured by a signal handler or getcontext):
// the context's own instruction first, then the frames above it when it lies on this thread's stack.
std::vector<StackFrame> CaptureStackFromContext(const void* context);

struct SourceLine {
  std::string file;  // full path as recorded in the debug information
  Long line = 0;
  UInt64 offset = 0;  // bytes from the first byte of the line to the address
};

// Module, symbol and line look-ups over the modules loaded in this process. Local debug files are
// searched only in the given folders; nothing is ever fetched over the network.
class SymbolResolver {
public:
  SymbolResolver();
  ~SymbolResolver();
  SymbolResolver(const SymbolResolver&) = delete;
  SymbolResolver& operator=(const SymbolResolver&) = delete;

  // Registers every module loaded now. `searchPath` lists folders holding separate debug files,
  // each followed by ';'. False when the process's modules could not be read.
  bool Start(const std::string& searchPath);
  void Stop();
  bool Started() const;

  // The module's file name, without its folder and without the ".so" suffix.
  bool FindModule(UInt64 address, std::string& name);
  // The function's plain name (PlainFunctionName).
  bool FindFunction(UInt64 address, std::string& name);
  bool FindLine(UInt64 address, SourceLine& line);

private:
  struct State;
  State* m_state;
};

// The plain name of a function from its demangled name: its qualified name with template
// arguments, without return type, parameters, qualifiers, ABI tags or clone suffixes.
std::string PlainFunctionName(const std::string& demangled);

// The extension of separate debug-information files, looked for in the folders of the search path.
constexpr const char kDebugFileExtension[] = ".debug";

}  // namespace Varnoth::Platform
