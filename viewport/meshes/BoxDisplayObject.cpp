/*
 * Draws an axis-aligned box as twelve lines in one colour. SetBox turns the two extreme corners
 * into eight vertices and 24 indices, makes the render buffers and sees to the material, while the
 * constructor only selects the line list. GetSubObject then hands out the mesh itself.
 */
#include "Mirevo/BoxDisplayObject.h"

#include "Render/IRenderSystemRasterizer.h"
#include "Voxadel/MaterialLoading.h"

namespace Mirevo {

using namespace Varnoth;

namespace {

constexpr const char* kBoxEffect = "Dat/shaders/VertexColor.fx";
constexpr ULong kBoxColour = 0xFF0000FF;
// Pairs of corners: the face at min z, the face at max z, then the four edges joining them.
constexpr Word kEdges[24] = {0, 1, 1, 2, 2, 3, 3, 0, 0, 4, 4, 5, 5, 6, 6, 7, 7, 4, 3, 7, 2, 6, 1, 5};

}  // namespace

CBoxDisplayObject::CBoxDisplayObject() { m_mesh.SetPrimitiveType(Render::eLineList); }

void CBoxDisplayObject::SetBox(float minX, float minY, float minZ, float maxX, float maxY, float maxZ) {
  const float dx = maxX - minX, dy = maxY - minY, dz = maxZ - minZ;
  // Corner i + 4 is corner i moved to max z, which kEdges relies on. For a box from (0, 0, 0) to
  // (1, 2, 3), corner 2 is (1, 2, 0) and corner 6 is (1, 2, 3), joined by the pair 2, 6.
  const Math::CPoint3f corners[8] = {
      {minX, minY, minZ},           {minX, minY + dy, minZ},      {minX + dx, minY + dy, minZ},
      {minX + dx, minY, minZ},      {minX, minY, minZ + dz},      {minX, minY + dy, minZ + dz},
      {minX + dx, minY + dy, minZ + dz}, {minX + dx, minY, minZ + dz},
  };
  m_mesh.SetNumVertices(8);
  m_mesh.SetNumColorChannels(1);
  for (ULong i = 0; i < 8; ++i) {
    m_mesh.SetVertex(i, corners[i]);
    m_mesh.SetColor(0, i, kBoxColour);
  }
  m_mesh.SetNumIndices(24);
  for (ULong i = 0; i < 24; ++i) m_mesh.SetIndex(i, kEdges[i]);
  m_mesh.CreateRenderBuffers();
  AutoPtr<Render::IMaterialResource> material;
  ULong first = 0, count = 0, base = 0;
  std::string name;
  // A material already on the mesh is kept, so later SetBox calls do not load the effect again.
  const bool hasMaterial = m_mesh.GetMaterial(0, material, first, count, base, name) && material != nullptr;
  if (!hasMaterial) m_mesh.SetMaterial(Voxadel::LoadMaterial(kBoxEffect));
}

void CBoxDisplayObject::GetSubObject(ULong index, Render::IRenderSystemClient*& client, Math::CTransformf&) {
  client = index == 0 ? static_cast<Render::IRenderSystemClient*>(&m_mesh) : nullptr;
}

}  // namespace Mirevo
