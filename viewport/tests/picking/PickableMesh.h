#pragma once
// A mesh buffer as a pickable object: drawn through the buffer's own render client, picked by the
// buffer's box, and a holder of the mesh the buffer built, so that a collider registering its node
// finds the buffer's faces in their order.
#include "PickableDrawing.h"
#include "Voxadel/IMeshBuffer.h"

namespace Mirevo::PickingTesting {

class CPickableMesh : public Varnoth::CObject<CPickableDrawing, Varnoth::Voxadel::IMeshHolder> {
public:
  // The buffer is built and answers the render client.
  CPickableMesh(std::string label, Varnoth::Voxadel::IMeshBuffer* buffer);

  const char* GetName() override { return "PickableMesh"; }
  Varnoth::Voxadel::CSimpleMesh* GetMesh() override;

protected:
  ~CPickableMesh() override = default;

private:
  Varnoth::AutoPtr<Varnoth::Voxadel::IMeshBuffer> m_buffer;
};

}  // namespace Mirevo::PickingTesting
