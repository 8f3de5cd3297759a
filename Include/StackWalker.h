#pragma once
// Readable stack traces of the calling thread, descriptions of code addresses, and dumps of the
// process state.
#include "BaseObject.h"

namespace Varnoth::Platform {
struct ExceptionPointers;
class SymbolResolver;
struct StackFrame;
}  // namespace Varnoth::Platform

namespace Varnoth::Core {

class CStackWalker : public CBaseObject {
public:
  static CStackWalker& GetInstance();
  const char* GetName() override { return "CStackWalker"; }

  // The trace of the calling thread starting at the caller's caller, after `skip` more frames.
  const char* GetStack(Long skip);
  // The trace from a saved machine context, or with null from the frames the last GetStack recorded.
  const char* GetStack(const void* context, Long skip);
  // Stores up to `count` return addresses, the first being where the caller's caller resumes.
  void GetStack(void** addresses, Long count);
  // " [0x<address>] module!function!file.cpp (line N + M bytes)"; empty for a null address.
  const char* GetInfoFromAddr(const void* address);
  void GetModuleInfoFromAddr(const void* address, char* output, ULong capacity);
  void GetFileInfoFromAddr(const void* address, char* output, ULong capacity);
  // Switches deferred symbol loading off for good and looks the address's module up.
  void DumpModuleInfo(UInt64 address);
  // Registers the modules loaded since the symbols were last loaded.
  void Reload();
  void CreateMiniDump(const char* path, const Platform::ExceptionPointers* pointers);

private:
  friend struct StackWalkerProbe;  // lets tests reach the folder search

  static constexpr ULong kTraceSize = 8192;
  static constexpr ULong kInfoSize = 1024;
  static constexpr ULong kPathSize = 8192;
  static constexpr ULong kDeferredLoads = 0x4;

  CStackWalker();
  ~CStackWalker() override;

  void StartUp();
  void LoadDbgHelp();
  void LoadSymbols();
  void RestartSymbols();
  void FindDirectories(const char* folder, char* output, ULong capacity);
  void FindDirectories(const char* folder, char* output, ULong capacity, int depth);
  void GetStackInternal(void** addresses, Long count);
  void RecordStart(int skip);
  // Describes `lookup` into the info text, showing `shown` as the frame's address.
  const char* DescribeAddress(UInt64 shown, UInt64 lookup);

  bool m_libraryReady = false;
  bool m_symbolsReady = false;
  char m_trace[kTraceSize];
  char m_info[kInfoSize];
  ULong m_symbolOptions = 0x616;
  Platform::SymbolResolver* m_resolver = nullptr;
  // The frames recorded at the last GetStack call: the walk's start.
  struct StartFrames;
  StartFrames* m_start;
};

}  // namespace Varnoth::Core
