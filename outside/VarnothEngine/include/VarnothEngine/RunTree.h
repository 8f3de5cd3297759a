#pragma once
// The run tree: the folder that holds VarnothEngine/ and Dat/. The engine's programs lie in it or in
// a folder below it (Tools/), and work in it whatever folder they were started from: the kernel
// loader's "VarnothEngine/Core.so" and the data's relative paths ("Dat/...", "Dumps/") start there.
#include <filesystem>

#include "Platform/Dialogs.h"
#include "Platform/Modules.h"

namespace Varnoth {

// Makes the run tree the working folder; `fromProgramFolder` leads there from the program's own
// folder ("." or ".."). The program's file comes with its links resolved, as the dynamic linker
// takes it for the program's $ORIGIN: the run tree is the one whose Core.so the program linked.
// False when the program's file is unknown or the folder cannot be entered.
inline bool EnterRunTree(const char* fromProgramFolder) {
  const std::filesystem::path program = Platform::GetProgramPath();
  if (!program.has_parent_path()) return false;
  return Platform::SetCurrentDirectory((program.parent_path() / fromProgramFolder).lexically_normal().c_str());
}

}  // namespace Varnoth
