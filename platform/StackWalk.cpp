/*
 * Collects the return addresses of a thread's stack and turns addresses into module, function and
 * source line names. Capturing relies on the compiler's unwinder alone and yields plain addresses,
 * so the costlier naming can be done separately. Names come from a libdwfl session that the
 * resolver opens over the running process, with the dynamic linker as a second source for
 * functions. Demangled names are then reduced to the bare qualified name. Start() has to succeed
 * before modules and lines can be found.
 */
#include "Platform/StackWalk.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <elfutils/libdwfl.h>
#include <fcntl.h>
#include <ucontext.h>
#include <unistd.h>
#include <unwind.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace Varnoth::Platform {

namespace {

// Counts the frames kept, not the ones skipped.
constexpr int kMaxFrames = 256;  // a corrupt stack must not walk forever

// Carried through the unwinder's untyped argument; `skip` falls by one for each frame dropped.
struct WalkState {
  std::vector<StackFrame>* frames;
  int skip;
};

// Called once for each frame, innermost first. Any code but _URC_NO_REASON ends the walk.
_Unwind_Reason_Code CollectFrame(struct _Unwind_Context* context, void* argument) {
  auto* state = static_cast<WalkState*>(argument);
  if (static_cast<int>(state->frames->size()) >= kMaxFrames) return _URC_END_OF_STACK;
  int beforeInstruction = 0;
  // A pc is normally a return address, one past its call. The flag is set where it is the address
  // of an instruction not yet completed, as in a frame interrupted by a signal.
  UInt64 pc = _Unwind_GetIPInfo(context, &beforeInstruction);
  if (state->skip > 0) {
    --state->skip;
    return _URC_NO_REASON;
  }
  state->frames->push_back(StackFrame{pc, beforeInstruction != 0});
  return _URC_NO_REASON;
}

}  // namespace

// Must not be inlined: without a frame of its own, the extra skip would drop the caller's frame.
__attribute__((noinline)) std::vector<StackFrame> CaptureStack(int skip) {
  std::vector<StackFrame> frames;
  frames.reserve(64);
  // The unwinder reports this function first; drop it so that frames[0] lies in our caller.
  WalkState state{&frames, skip + 1};
  _Unwind_Backtrace(CollectFrame, &state);
  return frames;
}

// For use in a signal handler, on the interrupted thread. The unwinder passes through the signal
// frame, so the interrupted pc turns up in the current stack: the handler's frames before it are
// dropped and its callers after it kept. If the pc is not found, the result is that single frame.
std::vector<StackFrame> CaptureStackFromContext(const void* context) {
  const auto* machine = static_cast<const ucontext_t*>(context);
  UInt64 pc = static_cast<UInt64>(machine->uc_mcontext.gregs[REG_RIP]);
  std::vector<StackFrame> frames{StackFrame{pc, true}};
  std::vector<StackFrame> current = CaptureStack(0);
  for (std::size_t i = 0; i < current.size(); ++i) {
    if (current[i].pc != pc) continue;
    frames.insert(frames.end(), current.begin() + static_cast<long>(i) + 1, current.end());
    break;
  }
  return frames;
}

// ---- symbols ----

namespace {

// Separate debug files are looked up only in the resolver's own folders.
int FindLocalDebugInfo(Dwfl_Module* module, void** userdata, const char* moduleName, Dwarf_Addr base,
                       const char* fileName, const char* debugLink, GElf_Word crc, char** debugFileName);

Dwfl_Callbacks MakeCallbacks() {
  Dwfl_Callbacks callbacks{};
  callbacks.find_elf = dwfl_linux_proc_find_elf;
  callbacks.find_debuginfo = FindLocalDebugInfo;
  return callbacks;
}

// Static because the session keeps the pointer given to dwfl_begin().
const Dwfl_Callbacks kCallbacks = MakeCallbacks();
// Brings the resolver's folders to the callback below. libdwfl loads debug information only when a
// query needs it, so the pointer is set just around such queries and is null otherwise.
thread_local const std::vector<std::string>* t_searchFolders = nullptr;

// Tries each folder in order for the name in the module's debug link, or for the module's file
// name with the debug extension. On success libdwfl takes over both the open descriptor and the
// path, which therefore has to be a malloc copy.
int FindLocalDebugInfo(Dwfl_Module*, void**, const char*, Dwarf_Addr, const char* fileName, const char* debugLink,
                       GElf_Word, char** debugFileName) {
  if (t_searchFolders == nullptr || fileName == nullptr) return -1;
  std::string base = std::strrchr(fileName, '/') != nullptr ? std::strrchr(fileName, '/') + 1 : fileName;
  std::string wanted = debugLink != nullptr ? debugLink : base + kDebugFileExtension;
  for (const std::string& folder : *t_searchFolders) {
    std::string path = folder + "/" + wanted;
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    *debugFileName = strdup(path.c_str());
    return fd;
  }
  return -1;  // use the debug information inside the module's own file
}

// Empty parts are dropped: "a;;b" gives "a" and "b".
std::vector<std::string> SplitFolders(const std::string& searchPath) {
  std::vector<std::string> folders;
  std::size_t start = 0;
  while (start < searchPath.size()) {
    std::size_t end = searchPath.find(';', start);
    if (end == std::string::npos) end = searchPath.size();
    if (end > start) folders.push_back(searchPath.substr(start, end - start));
    start = end + 1;
  }
  return folders;
}

// "/opt/x/libgame.so" becomes "libgame", while "libc.so.6" keeps its ending because the suffix is
// not last.
std::string ModuleDisplayName(const char* path) {
  const char* slash = std::strrchr(path, '/');
  std::string name = slash != nullptr ? slash + 1 : path;
  const std::string suffix = ".so";
  if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
    name.erase(name.size() - suffix.size());
  }
  return name;
}

// ---- function names ----

bool IsIdentifierCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// "f[abi:cxx11]" -> "f", "f(int) [clone .cold]" -> "f(int)": tags that only the compiler needs.
std::string WithoutCompilerTags(std::string name) {
  for (const char* tag : {"[abi:", " [clone "}) {
    // The search resumes at the same position, as a second tag may have moved up there:
    // "f[abi:a][abi:b]" loses both.
    for (std::size_t at = name.find(tag); at != std::string::npos; at = name.find(tag, at)) {
      std::size_t end = name.find(']', at);
      if (end == std::string::npos) break;
      name.erase(at, end + 1 - at);
    }
  }
  return name;
}

// "ns::Class::Method(int) const" -> "ns::Class::Method": the parameter list is the last
// top-level parenthesised group.
std::string WithoutParameters(const std::string& name) {
  // Scanning from the end with a depth count keeps parentheses inside parameters together: "f(void
  // (*)(int))" is cut right after "f". A group at the very start is left alone, since cutting
  // there would leave no name.
  int depth = 0;
  for (std::size_t i = name.size(); i-- > 0;) {
    if (name[i] == ')') {
      ++depth;
    } else if (name[i] == '(') {
      if (--depth == 0) return i > 0 ? name.substr(0, i) : name;
    }
  }
  return name;
}

// Matches the whole word only, so "operators" and "my_operator" do not count.
bool IsOperatorKeyword(const std::string& name, std::size_t at) {
  constexpr std::size_t kLength = 8;
  return name.compare(at, kLength, "operator") == 0 && (at == 0 || !IsIdentifierCharacter(name[at - 1])) &&
         (at + kLength == name.size() || !IsIdentifierCharacter(name[at + kLength]));
}

// The length of the operator symbol at `at` ("<<=", "()", "->", ...), whose brackets do not nest.
std::size_t OperatorSymbolLength(const std::string& name, std::size_t at) {
  // Longer symbols stand before their own beginnings: with "<" ahead of "<<=", only one character
  // would be skipped.
  static const char* const kSymbols[] = {"<<=", ">>=", "<=>", "->*", "()", "[]", "->", "<<", ">>", "<=",
                                         ">=",  "==",  "!=",  "&&",  "||", "++", "--", "+=", "-=", "*=",
                                         "/=",  "%=",  "&=",  "|=",  "^=", "<",  ">",  "+",  "-",  "*",
                                         "/",   "%",   "^",   "&",   "|",  "~",  "!",  "=",  ","};
  for (const char* symbol : kSymbols) {
    if (name.compare(at, std::strlen(symbol), symbol) == 0) return std::strlen(symbol);
  }
  return 0;
}

// Where the qualified name starts: after the last blank outside all brackets, which ends the return
// type that a template function's name carries. Blanks in an operator's own name ("operator new",
// "operator< <int>") do not count; angle brackets within parentheses are comparisons, not nesting.
std::size_t QualifiedNameStart(const std::string& name) {
  // In "int ns::Max<int, long>" the blank after "int" sets the start to 4; the one after the comma
  // lies within angle brackets and does not move it.
  constexpr std::size_t kKeywordLength = 8;
  int parentheses = 0, angles = 0, others = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < name.size(); ++i) {
    bool outside = parentheses == 0 && angles == 0 && others == 0;
    if (IsOperatorKeyword(name, i)) {
      if (outside) break;  // the rest is the operator's own name
      // Steps over the operator's symbol, so that its brackets do not upset the depth counts; the
      // loop itself adds the last 1.
      i += kKeywordLength + OperatorSymbolLength(name, i + kKeywordLength) - 1;
      continue;
    }
    switch (name[i]) {
      case '(': ++parentheses; break;
      case ')': --parentheses; break;
      case '[': case '{': ++others; break;
      case ']': case '}': --others; break;
      case '<': angles += parentheses == 0 ? 1 : 0; break;
      case '>': angles -= parentheses == 0 ? 1 : 0; break;
      case ' ': start = outside ? i + 1 : start; break;
      default: break;
    }
  }
  return start;
}

// A symbol that is not a mangled C++ name, such as "main", comes back unchanged. The demangler's
// buffer comes from malloc, hence std::free.
std::string Demangle(const char* symbol) {
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(symbol, nullptr, nullptr, &status),
                                                        &std::free);
  if (status != 0 || demangled == nullptr) return symbol;
  return PlainFunctionName(demangled.get());
}

}  // namespace

// The order matters: tags go first, then the parameters, and only then is the return type looked
// for, so blanks after the parameter list, as in "f() const", are already gone.
std::string PlainFunctionName(const std::string& demangled) {
  std::string name = WithoutParameters(WithoutCompilerTags(demangled));
  name.erase(0, QualifiedNameStart(name));
  // A function that returns a function pointer sits inside its return type: "void (*f())(int)".
  if (name.size() > 3 && name[0] == '(' && (name[1] == '*' || name[1] == '&') && name.back() == ')') {
    // "void (*f())(int)" has become "(*f())" by now; taking off the two characters in front and
    // the one behind leaves "f()", and a second pass gives "f".
    return PlainFunctionName(name.substr(2, name.size() - 3));
  }
  return name;
}

struct SymbolResolver::State {
  Dwfl* dwfl = nullptr;
  std::vector<std::string> folders;
};

SymbolResolver::SymbolResolver() : m_state(new State) {}

SymbolResolver::~SymbolResolver() {
  Stop();
  delete m_state;
}

// Takes a snapshot of the modules mapped now; calling it again replaces the earlier session. On
// failure no session is left open.
bool SymbolResolver::Start(const std::string& searchPath) {
  Stop();
  m_state->folders = SplitFolders(searchPath);
  m_state->dwfl = dwfl_begin(&kCallbacks);
  if (m_state->dwfl == nullptr) return false;
  dwfl_report_begin(m_state->dwfl);
  int result = dwfl_linux_proc_report(m_state->dwfl, getpid());
  dwfl_report_end(m_state->dwfl, nullptr, nullptr);
  if (result != 0) {
    Stop();
    return false;
  }
  return true;
}

// May be called repeatedly, or without a session. Ending the session also frees its modules and
// the strings it handed out.
void SymbolResolver::Stop() {
  if (m_state->dwfl != nullptr) dwfl_end(m_state->dwfl);
  m_state->dwfl = nullptr;
}

bool SymbolResolver::Started() const { return m_state->dwfl != nullptr; }

// Needs no debug information, so the search folders are not set here.
bool SymbolResolver::FindModule(UInt64 address, std::string& name) {
  if (m_state->dwfl == nullptr) return false;
  Dwfl_Module* module = dwfl_addrmodule(m_state->dwfl, address);
  if (module == nullptr) return false;
  const char* file = dwfl_module_info(module, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  if (file == nullptr) return false;
  name = ModuleDisplayName(file);
  return true;
}

// Works without a started session too, through the dynamic linker alone.
bool SymbolResolver::FindFunction(UInt64 address, std::string& name) {
  if (m_state->dwfl != nullptr) {
    t_searchFolders = &m_state->folders;
    Dwfl_Module* module = dwfl_addrmodule(m_state->dwfl, address);
    const char* symbol = module != nullptr ? dwfl_module_addrname(module, address) : nullptr;
    t_searchFolders = nullptr;
    if (symbol != nullptr) {
      name = Demangle(symbol);
      return true;
    }
  }
  // Exported symbols are known to the dynamic linker even where the symbol table is stripped.
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(address), &info) != 0 && info.dli_sname != nullptr) {
    name = Demangle(info.dli_sname);
    return true;
  }
  return false;
}

// Needs debug information for the module, from its own file or the search folders. `line` is
// changed only on success.
bool SymbolResolver::FindLine(UInt64 address, SourceLine& line) {
  if (m_state->dwfl == nullptr) return false;
  t_searchFolders = &m_state->folders;
  Dwfl_Module* module = dwfl_addrmodule(m_state->dwfl, address);
  Dwfl_Line* found = module != nullptr ? dwfl_module_getsrc(module, address) : nullptr;
  t_searchFolders = nullptr;
  if (found == nullptr) return false;
  Dwarf_Addr start = 0;
  int number = 0;
  const char* file = dwfl_lineinfo(found, &start, &number, nullptr, nullptr, nullptr);
  if (file == nullptr) return false;
  line.file = file;
  line.line = number;
  // The distance in bytes from the start of the line's code; the test keeps the unsigned
  // subtraction from wrapping.
  line.offset = address >= start ? address - start : 0;
  return true;
}

}  // namespace Varnoth::Platform
