#pragma once
// The limits a representation file and its geometry are held to, and the bounded read of a file,
// so that a damaged or hostile file gives an error naming it instead of exhausting the memory.
#include <cstddef>
#include <string>

#include "VarnothTypes.h"

namespace Varnoth::Voxadel::RepresentationLimits {

constexpr ULong kMaxRepresentationFileBytes = 1024 * 1024;
constexpr ULong kMaxGeometryFileBytes = 64 * 1024 * 1024;
// The built mesh names its vertices with 16-bit indices: more positions could never be drawn.
constexpr std::size_t kMaxPositions = 0x10000;
constexpr std::size_t kMaxTexCoords = 1 << 20;
constexpr std::size_t kMaxFaces = 1 << 20;
constexpr std::size_t kMaxSubsets = 1024;

// Every byte of a file of the virtual file system. An error starting with `where` when the file
// cannot be opened or read, and, before anything is allocated, when it is larger than `limit`.
std::string ReadFileWithin(const std::string& path, ULong limit, const std::string& where);

}  // namespace Varnoth::Voxadel::RepresentationLimits
