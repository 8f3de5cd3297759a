#pragma once
// Files read whole through the engine's virtual file system.
#include <string>

namespace Varnoth::Render {

// False when the file does not exist; an error when it exists but cannot be read.
bool ReadFileBytes(const char* path, std::string& bytes);

}  // namespace Varnoth::Render
