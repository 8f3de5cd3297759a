/*
 * Wraps a mesh buffer by handing its render client and bounding box to the base, and looks up the
 * built mesh afresh at each request.
 */
#include "PickableMesh.h"

namespace Mirevo::PickingTesting {

using namespace Varnoth;

namespace {

Render::IRenderSystemClient* ClientOf(Voxadel::IMeshBuffer* buffer) {
  return static_cast<Render::IRenderSystemClient*>(buffer->GetInterface(Render::IRenderSystemClient::iid));
}

}  // namespace

CPickableMesh::CPickableMesh(std::string label, Voxadel::IMeshBuffer* buffer)
    : CObject(std::move(label), ClientOf(buffer), buffer->GetBoundingBox()), m_buffer(buffer) {}

Voxadel::CSimpleMesh* CPickableMesh::GetMesh() {
  ICommon* built = m_buffer->GetBuiltObject();
  // Null passes through both steps: no built object, or one without the holder interface, gives a
  // null mesh.
  auto* holder = built != nullptr ? static_cast<Voxadel::IMeshHolder*>(built->GetInterface(Voxadel::IMeshHolder::iid))
                                  : nullptr;
  return holder != nullptr ? holder->GetMesh() : nullptr;
}

}  // namespace Mirevo::PickingTesting
