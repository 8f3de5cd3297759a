// The mesh buffer's vertices, faces, box, build and drawing; its channels and edge flags are in
// MeshBufferChannels.cpp.
#include "meshes/MeshBuffer.h"

#include <algorithm>

#include "ErrorHandler.h"
#include "meshes/MeshBufferChecks.h"
#include "meshes/VertexNormals.h"

namespace Varnoth::Voxadel {

using namespace MeshBufferChecks;

// m_mesh is declared before m_holder, so it is already set when the holder takes it. Buffer and
// holder then share this one mesh, which builds refill rather than replace.
CMeshBuffer::CMeshBuffer() : m_mesh(new CSimpleMesh), m_holder(new CMeshHolder(m_mesh)) {
  m_mesh->Release();  // the creations' own references
  m_holder->Release();
}

// Shrinking leaves the faces alone: one that still names a dropped vertex stays as it is and makes
// Update return false until it is changed.
void CMeshBuffer::SetNumVertices(ULong count, ULong reserved) {
  m_arrays.vertices.reserve(reserved);
  m_arrays.vertices.resize(count);
  GeometryChanged();
}

Math::CPoint3f CMeshBuffer::GetVertex(ULong vertex) {
  Check(vertex, m_arrays.vertices.size(), "vertex");
  return m_arrays.vertices[vertex];
}

void CMeshBuffer::SetVertex(ULong vertex, const Math::CPoint3f& position) {
  Check(vertex, m_arrays.vertices.size(), "vertex");
  m_arrays.vertices[vertex] = position;
  GeometryChanged();
}

ULong CMeshBuffer::AddVertex(const Math::CPoint3f& position) {
  m_arrays.vertices.push_back(position);
  GeometryChanged();
  return static_cast<ULong>(m_arrays.vertices.size() - 1);
}

// The four per-face arrays are resized together because the build and the channel methods index
// them all by a face number checked against the faces alone.
void CMeshBuffer::SetNumFaces(ULong count, ULong reserved) {
  m_arrays.faces.reserve(reserved);
  m_arrays.colorFaces.reserve(reserved);
  m_arrays.texFaces.reserve(reserved);
  m_arrays.edgeFlags.reserve(reserved);
  m_arrays.faces.resize(count);
  m_arrays.colorFaces.resize(count);
  m_arrays.texFaces.resize(count);
  m_arrays.edgeFlags.resize(count);
  GeometryChanged();
}

MeshFace CMeshBuffer::GetFace(ULong face) {
  Check(face, m_arrays.faces.size(), "face");
  return m_arrays.faces[face];
}

void CMeshBuffer::SetFace(ULong face, const MeshFace& value) {
  Check(face, m_arrays.faces.size(), "face");
  m_arrays.faces[face] = value;
  GeometryChanged();
}

ULong CMeshBuffer::AddFace(const MeshFace& value) {
  m_arrays.faces.push_back(value);
  m_arrays.colorFaces.push_back({0, 0, 0});
  m_arrays.texFaces.push_back({});
  m_arrays.edgeFlags.push_back({0, 0, 0});
  GeometryChanged();
  return static_cast<ULong>(m_arrays.faces.size() - 1);
}

// Starts from an empty box so that vertices moved or removed since the last call no longer count;
// without vertices the box stays empty.
void CMeshBuffer::ComputeBoundingBox() {
  m_box.SetEmpty();
  for (const Math::CPoint3f& vertex : m_arrays.vertices) m_box.Merge(vertex);
}

// A failed build returns before the render buffers are touched, so the previous mesh and its
// subset ids stay in use together.
bool CMeshBuffer::Update(bool toRenderSystem) {
  if (!BuildSimpleMesh(m_arrays, VertexNormals(), m_looks, *m_mesh, m_builtSubsetIds)) return false;
  if (toRenderSystem) m_mesh->UpdateRenderBuffers();
  return true;
}

// The look is stored even for a subset without faces, and the next Update that finds faces in that
// subset uses it.
void CMeshBuffer::SetMaterialName(ULong subset, const char* name) {
  CheckGiven(name, "a material name");
  m_looks[subset].name = name;
  RelookBuiltSubset(subset);
}

void CMeshBuffer::SetMaterial(ULong subset, Render::IMaterialResource* material) {
  m_looks[subset].material = material;
  RelookBuiltSubset(subset);
}

// A subset's place in m_builtSubsetIds is its index in the built mesh: with faces in subsets 2 and
// 5 the ids are {2, 5}, so subset 5 is built subset 1. A subset that was not built has nothing to
// change yet.
void CMeshBuffer::RelookBuiltSubset(ULong subset) {
  auto built = std::find(m_builtSubsetIds.begin(), m_builtSubsetIds.end(), subset);
  if (built == m_builtSubsetIds.end()) return;
  const ULong index = static_cast<ULong>(built - m_builtSubsetIds.begin());
  AutoPtr<Render::IMaterialResource> previous;
  ULong firstIndex = 0, indexCount = 0, baseVertex = 0;
  std::string name;
  // SetMaterial takes the index range along with the look, so the range is read back first and
  // passed on unchanged; the old material and name are dropped.
  m_mesh->GetMaterial(index, previous, firstIndex, indexCount, baseVertex, name);
  const SubsetLook& look = m_looks[subset];
  m_mesh->SetMaterial(index, look.material, firstIndex, indexCount, baseVertex, look.name.c_str());
}

// Unknown flags raise before any array is touched. Shrinking changes capacity, not contents, so
// the built mesh and the cached normals stay valid.
void CMeshBuffer::Finalize(ULong flags) {
  if (flags != 0) Raise(Format("CMeshBuffer: Finalize knows no flags (%u given)", flags));
  m_arrays.vertices.shrink_to_fit();
  m_arrays.faces.shrink_to_fit();
  m_arrays.colorFaces.shrink_to_fit();
  m_arrays.texCoords.shrink_to_fit();
  m_arrays.texFaces.shrink_to_fit();
  m_arrays.edgeFlags.shrink_to_fit();
}

Math::CPoint3f CMeshBuffer::GetVertexNormal(ULong vertex) {
  Check(vertex, m_arrays.vertices.size(), "vertex");
  return VertexNormals()[vertex];
}

// GeometryChanged marks the normals stale, and the work waits until they are next asked for, so
// filling a large mesh vertex by vertex costs no recomputation. The returned reference shows the
// new values after a later recomputation.
const std::vector<Math::CPoint3f>& CMeshBuffer::VertexNormals() {
  if (m_normalsStale) {
    m_normals = ComputeVertexNormals(m_arrays.vertices, m_arrays.faces);
    m_normalsStale = false;
  }
  return m_normals;
}

// Index 0 gives the built mesh and other indexes give null; the transform is left as the caller
// passed it.
void CMeshBuffer::GetSubObject(ULong index, Render::IRenderSystemClient*& client, Math::CTransformf&) {
  client = index == 0 ? static_cast<Render::IRenderSystemClient*>(m_mesh.Get()) : nullptr;
}

}  // namespace Varnoth::Voxadel
