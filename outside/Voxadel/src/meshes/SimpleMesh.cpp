// The mesh's arrays, subsets and update calls; its drawing is in SimpleMeshDrawing.cpp.
#include "Voxadel/SimpleMesh.h"

#include "ErrorHandler.h"
#include "meshes/MeshRenderBuffers.h"
#include "meshes/MeshSubsetClient.h"
#include "meshes/RenderSystemAccess.h"

namespace Varnoth::Voxadel {

namespace {

// Bad positions are an error that changes nothing.
void Check(ULong position, std::size_t size, const char* what) {
  if (position >= size) Raise(Format("CSimpleMesh: %s %u is past the %u there are", what, position, static_cast<ULong>(size)));
}

}  // namespace

// The buffer set exists from the start, still empty, so updates and draws need no null test.
CSimpleMesh::CSimpleMesh() : m_buffers(std::make_unique<CMeshRenderBuffers>()) {}

// The subset clients are not copied, because each refers to the mesh it was made for; the copy
// makes its own when drawn. Its new buffer set starts stale, so the first write covers everything.
CSimpleMesh::CSimpleMesh(const CSimpleMesh& other)
    : CObject(other),
      m_arrays(other.m_arrays),
      m_subsets(other.m_subsets),
      m_primitiveType(other.m_primitiveType),
      m_dynamicChannels(other.m_dynamicChannels),
      m_buffers(std::make_unique<CMeshRenderBuffers>()) {}

// The buffers are this mesh's own and stay; they are rewritten, or made anew, from the copied
// arrays at the next update or draw.
CSimpleMesh& CSimpleMesh::operator=(const CSimpleMesh& other) {
  // Assigning a mesh to itself changes nothing, so its buffers need not be marked for a full
  // rewrite.
  if (this == &other) return *this;
  m_arrays = other.m_arrays;
  m_subsets = other.m_subsets;
  m_primitiveType = other.m_primitiveType;
  m_dynamicChannels = other.m_dynamicChannels;
  m_buffers->MarkStale();
  return *this;
}

// Defined here, where the buffer set is a complete type, which its owning pointer needs to delete
// it.
CSimpleMesh::~CSimpleMesh() = default;

void CSimpleMesh::SetPrimitiveType(ULong type) {
  // The range test relies on the types being numbered without a gap.
  if (type < Render::ePointList || type > Render::eTriangleFan)
    Raise(Format("CSimpleMesh: primitive type %u is none of 1 (point list) to 6 (triangle fan)", type));
  m_primitiveType = type;
}

// Counts whole primitives and drops leftover indices: 7 indices make 2 listed triangles or 5 in a
// strip, and 3 listed lines or 6 in a strip. The strip and fan cases test for the minimum first,
// since the subtraction would wrap for fewer.
ULong CSimpleMesh::CountPrimitives(ULong n) const {
  switch (m_primitiveType) {
    case Render::ePointList: return n;
    case Render::eLineList: return n / 2;
    case Render::eLineStrip: return n >= 2 ? n - 1 : 0;
    case Render::eTriangleList: return n / 3;
    case Render::eTriangleStrip:
    case Render::eTriangleFan: return n >= 3 ? n - 2 : 0;
    default: return 0;
  }
}

// Every per-vertex array is resized together. The colour and texture-coordinate accessors test a
// vertex against the positions alone, so a channel of another length would be read past its end.
// Vertices below both counts keep their values, and added colours are 0.
void CSimpleMesh::SetNumVertices(ULong count) {
  m_arrays.positions.resize(count);
  for (auto& channel : m_arrays.colors) channel.resize(count);
  for (auto& channel : m_arrays.texCoords) channel.resize(count);
  if (m_arrays.hasNormals) m_arrays.normals.resize(count);
}

void CSimpleMesh::SetVertex(ULong vertex, const Math::CPoint3f& position) {
  Check(vertex, m_arrays.positions.size(), "vertex");
  m_arrays.positions[vertex] = position;
}

const Math::CPoint3f& CSimpleMesh::GetVertex(ULong vertex) const {
  Check(vertex, m_arrays.positions.size(), "vertex");
  return m_arrays.positions[vertex];
}

// The subsets' ranges stay as they are; each draw cuts them to the indices there are.
void CSimpleMesh::SetNumIndices(ULong count) { m_arrays.indices.resize(count); }

void CSimpleMesh::SetIndex(ULong position, std::uint16_t vertex) {
  Check(position, m_arrays.indices.size(), "index");
  m_arrays.indices[position] = vertex;
}

std::uint16_t CSimpleMesh::GetIndex(ULong position) const {
  Check(position, m_arrays.indices.size(), "index");
  return m_arrays.indices[position];
}

// An added channel gets one zero entry per vertex at once, the length the accessors count on;
// channels that stay keep their colours.
void CSimpleMesh::SetNumColorChannels(ULong count) { m_arrays.colors.resize(count, std::vector<ULong>(GetNumVertices())); }

void CSimpleMesh::SetColor(ULong channel, ULong vertex, ULong color) {
  Check(channel, m_arrays.colors.size(), "colour channel");
  Check(vertex, m_arrays.positions.size(), "vertex");
  m_arrays.colors[channel][vertex] = color;
}

ULong CSimpleMesh::GetColor(ULong channel, ULong vertex) const {
  Check(channel, m_arrays.colors.size(), "colour channel");
  Check(vertex, m_arrays.positions.size(), "vertex");
  return m_arrays.colors[channel][vertex];
}

void CSimpleMesh::SetNumTexCoordChannels(ULong count) {
  m_arrays.texCoords.resize(count, std::vector<Math::CPoint3f>(GetNumVertices()));
}

void CSimpleMesh::SetTexCoord(ULong channel, ULong vertex, const Math::CPoint3f& coordinate) {
  Check(channel, m_arrays.texCoords.size(), "texture-coordinate channel");
  Check(vertex, m_arrays.positions.size(), "vertex");
  m_arrays.texCoords[channel][vertex] = coordinate;
}

const Math::CPoint3f& CSimpleMesh::GetTexCoord(ULong channel, ULong vertex) const {
  Check(channel, m_arrays.texCoords.size(), "texture-coordinate channel");
  Check(vertex, m_arrays.positions.size(), "vertex");
  return m_arrays.texCoords[channel][vertex];
}

// Each call clears the normals to zero, even when they were already on. Switching them off empties
// the array, so the normal accessors then refuse every vertex.
void CSimpleMesh::SetHasNormals(bool on) {
  m_arrays.hasNormals = on;
  m_arrays.normals.assign(on ? GetNumVertices() : 0, Math::CPoint3f{0, 0, 0});
}

void CSimpleMesh::SetNormal(ULong vertex, const Math::CPoint3f& normal) {
  Check(vertex, m_arrays.normals.size(), "normal");
  m_arrays.normals[vertex] = normal;
}

const Math::CPoint3f& CSimpleMesh::GetNormal(ULong vertex) const {
  Check(vertex, m_arrays.normals.size(), "normal");
  return m_arrays.normals[vertex];
}

void CSimpleMesh::SetDynamicChannels(ULong channels) { m_dynamicChannels = channels; }

void CSimpleMesh::SetMaterial(ULong subset, Render::IMaterialResource* material, ULong firstIndex, ULong indexCount,
                              ULong baseVertex, const char* name) {
  // Subsets skipped on the way are filled with defaults: setting subset 3 of a mesh that has one
  // also creates 1 and 2.
  if (subset >= m_subsets.size()) m_subsets.resize(subset + 1);
  // A null name is stored as an empty one, since a string cannot be built from a null pointer.
  m_subsets[subset] = {material, firstIndex, indexCount, baseVertex, name != nullptr ? name : ""};
}

// When the subset does not exist, the outputs are left untouched. A mesh without subsets answers
// false even for subset 0, although it draws as a whole.
bool CSimpleMesh::GetMaterial(ULong subset, AutoPtr<Render::IMaterialResource>& material, ULong& firstIndex,
                              ULong& indexCount, ULong& baseVertex, std::string& name) const {
  if (subset >= m_subsets.size()) return false;
  const Subset& found = m_subsets[subset];
  material = found.material;
  firstIndex = found.firstIndex;
  indexCount = found.indexCount;
  baseVertex = found.baseVertex;
  name = found.name;
  return true;
}

// Makes subset 0 cover the whole mesh and keeps its name; further subsets stay and still draw. The
// name is copied first because the call overwrites the subset that holds it.
void CSimpleMesh::SetMaterial(Render::IMaterialResource* material) {
  const std::string name = m_subsets.empty() ? std::string() : m_subsets[0].name;
  SetMaterial(0, material, 0, kAllIndices, 0, name.c_str());
}

// With a count of 0 the mesh draws as one whole again, without a material of its own.
void CSimpleMesh::SetNumSubsets(ULong count) { m_subsets.resize(count); }

// Releasing first forces new buffers, where an update keeps those that still fit.
void CSimpleMesh::CreateRenderBuffers() {
  m_buffers->Release();
  WriteBuffers(true);
}

void CSimpleMesh::UpdateRenderBuffers() { WriteBuffers(true); }

void CSimpleMesh::ReleaseRenderBuffers() { m_buffers->Release(); }

void CSimpleMesh::WriteBuffers(bool all) {
  Render::IRenderSystem* render = RunningRenderSystem();
  // A dynamic write that is skipped here needs no mark, as every draw rewrites the dynamic
  // channels anyway.
  if (render == nullptr) {
    if (all) m_buffers->MarkStale();  // the first draw writes everything
    return;
  }
  m_buffers->Write(*render, m_arrays, m_dynamicChannels,
                   all ? CMeshRenderBuffers::Extent::eAll : CMeshRenderBuffers::Extent::eDynamic);
}

// Takes in every position, including those no index names; without vertices the box stays as
// constructed.
Math::CAABBox CSimpleMesh::GetBoundingBox() const {
  Math::CAABBox box;
  for (const Math::CPoint3f& position : m_arrays.positions) box.Merge(position);
  return box;
}

}  // namespace Varnoth::Voxadel
