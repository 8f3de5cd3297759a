#pragma once
// What a mesh buffer hands out as its built object: it holds the built mesh, so the mesh stays
// for whoever keeps the holder, and it is the same mesh that later builds refill.
#include "Voxadel/IMeshBuffer.h"
#include "Voxadel/SimpleMesh.h"

namespace Varnoth::Voxadel {

class CMeshHolder : public CObject<CBaseObject, IMeshHolder> {
public:
  explicit CMeshHolder(CSimpleMesh* mesh) : m_mesh(mesh) {}
  const char* GetName() override { return "CMeshHolder"; }

  CSimpleMesh* GetMesh() override { return m_mesh; }

protected:
  ~CMeshHolder() override = default;

private:
  AutoPtr<CSimpleMesh> m_mesh;
};

}  // namespace Varnoth::Voxadel
