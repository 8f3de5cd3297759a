// The simple mesh as a render client: each draw first brings the buffers up to date, then its
// subsets draw as its sub-objects.
#include "ErrorHandler.h"
#include "Voxadel/SimpleMesh.h"
#include "meshes/MeshRenderBuffers.h"
#include "meshes/MeshSubsetClient.h"
#include "meshes/RenderSystemAccess.h"

namespace Varnoth::Voxadel {

ULong CSimpleMesh::GetNumSubObjects(ICommon*) {
  if (m_arrays.positions.empty() || m_arrays.indices.empty()) return 0;
  Render::IRenderSystem* render = RunningRenderSystem();
  if (render == nullptr) Raise("CSimpleMesh: drawn while no render system is published");
  m_buffers->Write(*render, m_arrays, m_dynamicChannels, CMeshRenderBuffers::Extent::eDynamic);
  return m_subsets.empty() ? 1 : GetNumSubsets();
}

void CSimpleMesh::GetSubObject(ULong index, Render::IRenderSystemClient*& client, Math::CTransformf&) {
  const ULong drawn = m_subsets.empty() ? 1 : GetNumSubsets();
  if (index >= drawn) {
    client = nullptr;
    return;
  }
  if (m_subsetClients.size() < drawn) m_subsetClients.resize(drawn);
  AutoPtr<CMeshSubsetClient>& subset = m_subsetClients[index];
  if (subset == nullptr) {
    subset = new CMeshSubsetClient(*this, index);
    subset->Release();  // the creation's own reference
  }
  client = subset;
}

const CSimpleMesh::Subset& CSimpleMesh::DrawnSubset(ULong index) const {
  static const Subset wholeMesh{nullptr, 0, kAllIndices, 0, ""};
  static const Subset nothing{};
  if (m_subsets.empty()) return index == 0 ? wholeMesh : nothing;
  return index < m_subsets.size() ? m_subsets[index] : nothing;
}

}  // namespace Varnoth::Voxadel
