// The mesh buffer's arrays, box, build and drawing.
#include "meshes/MeshBuffer.h"

#include <algorithm>

#include "ErrorHandler.h"
#include "meshes/VertexNormals.h"

namespace Varnoth::Voxadel {

namespace {

void Check(ULong position, std::size_t size, const char* what) {
  if (position >= size) Raise(Format("CMeshBuffer: %s %u is past the %u there are", what, position, static_cast<ULong>(size)));
}

void CheckGiven(const void* values, const char* what) {
  if (values == nullptr) Raise(Format("CMeshBuffer: %s given as a null pointer", what));
}

ULong PackColor(const float* rgba) {
  auto byte = [](float component) {
    return static_cast<ULong>(std::clamp(component, 0.0f, 1.0f) * 255.0f + 0.5f);
  };
  return (byte(rgba[3]) << 24) | (byte(rgba[0]) << 16) | (byte(rgba[1]) << 8) | byte(rgba[2]);
}

}  // namespace

CMeshBuffer::CMeshBuffer() : m_mesh(new CSimpleMesh), m_holder(new CMeshHolder(m_mesh)) {
  m_mesh->Release();  // the creations' own references
  m_holder->Release();
}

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

void CMeshBuffer::SetNumFaces(ULong count, ULong reserved) {
  m_arrays.faces.reserve(reserved);
  m_arrays.colorFaces.reserve(reserved);
  m_arrays.faces.resize(count);
  m_arrays.colorFaces.resize(count);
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
  GeometryChanged();
  return static_cast<ULong>(m_arrays.faces.size() - 1);
}

void CMeshBuffer::SetNumColorChannels(ULong count) {
  if (count > 1) Raise(Format("CMeshBuffer: %u colour channels asked for; a mesh buffer has one at most", count));
  m_arrays.hasColorChannel = count == 1;
  if (m_arrays.hasColorChannel) return;
  m_arrays.colors.clear();
  std::fill(m_arrays.colorFaces.begin(), m_arrays.colorFaces.end(), ColorFace{0, 0, 0});
}

ULong CMeshBuffer::AddColor(const float* rgba) {
  CheckGiven(rgba, "a colour");
  m_arrays.colors.push_back(PackColor(rgba));
  return static_cast<ULong>(m_arrays.colors.size() - 1);
}

void CMeshBuffer::SetColorFace(ULong face, const std::uint32_t* colors) {
  Check(face, m_arrays.faces.size(), "face");
  CheckGiven(colors, "a face's colours");
  std::copy(colors, colors + 3, m_arrays.colorFaces[face].begin());
}

void CMeshBuffer::ComputeBoundingBox() {
  m_box.SetEmpty();
  for (const Math::CPoint3f& vertex : m_arrays.vertices) m_box.Merge(vertex);
}

bool CMeshBuffer::Update(bool toRenderSystem) {
  if (!BuildSimpleMesh(m_arrays, m_materials, *m_mesh, m_builtSubsetIds)) return false;
  if (toRenderSystem) m_mesh->UpdateRenderBuffers();
  return true;
}

void CMeshBuffer::SetMaterial(ULong subset, Render::IMaterialResource* material) {
  m_materials[subset] = material;
  auto built = std::find(m_builtSubsetIds.begin(), m_builtSubsetIds.end(), subset);
  if (built == m_builtSubsetIds.end()) return;
  const ULong index = static_cast<ULong>(built - m_builtSubsetIds.begin());
  AutoPtr<Render::IMaterialResource> previous;
  ULong firstIndex = 0, indexCount = 0, baseVertex = 0;
  std::string name;
  m_mesh->GetMaterial(index, previous, firstIndex, indexCount, baseVertex, name);
  m_mesh->SetMaterial(index, material, firstIndex, indexCount, baseVertex, name.c_str());
}

Math::CPoint3f CMeshBuffer::GetVertexNormal(ULong vertex) {
  Check(vertex, m_arrays.vertices.size(), "vertex");
  if (m_normalsStale) {
    m_normals = ComputeVertexNormals(m_arrays.vertices, m_arrays.faces);
    m_normalsStale = false;
  }
  return m_normals[vertex];
}

void CMeshBuffer::GetSubObject(ULong index, Render::IRenderSystemClient*& client, Math::CTransformf&) {
  client = index == 0 ? static_cast<Render::IRenderSystemClient*>(m_mesh.Get()) : nullptr;
}

}  // namespace Varnoth::Voxadel
