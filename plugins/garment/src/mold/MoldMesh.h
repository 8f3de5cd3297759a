#pragma once
// One representation of a mold folder (the body mesh or its loose variant), loaded through the
// resource manager's representation system and held, with its mesh buffer, while the folder is read.
#include <string>

#include "BaseObject.h"
#include "Voxadel/IGrobRepresentation.h"
#include "Voxadel/IMeshBuffer.h"

namespace Mirevo {

struct MoldMesh {
  Varnoth::AutoPtr<Varnoth::Voxadel::IGrobRepresentation> representation;
  Varnoth::AutoPtr<Varnoth::Voxadel::IMeshBuffer> mesh;
  Varnoth::ULong vertexCount = 0;
  Varnoth::ULong faceCount = 0;
  Varnoth::ULong texVertexCount = 0;  // of texture channel 0
};

// Refused (MoldFileRefusal naming the file) when the representation does not load, does not answer
// IGrobRepresentation or has no mesh buffer.
MoldMesh LoadMoldMesh(const std::string& file);

}  // namespace Mirevo
