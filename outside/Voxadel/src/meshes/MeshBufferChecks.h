#pragma once
// The mesh buffer's argument checks: a bad index or a missing value is an error naming it that
// changes nothing.
#include <cstddef>

#include "ErrorHandler.h"
#include "VarnothTypes.h"

namespace Varnoth::Voxadel::MeshBufferChecks {

inline void Check(ULong position, std::size_t size, const char* what) {
  if (position >= size)
    Raise(Format("CMeshBuffer: %s %u is past the %u there are", what, position, static_cast<ULong>(size)));
}

inline void CheckGiven(const void* values, const char* what) {
  if (values == nullptr) Raise(Format("CMeshBuffer: %s given as a null pointer", what));
}

}  // namespace Varnoth::Voxadel::MeshBufferChecks
