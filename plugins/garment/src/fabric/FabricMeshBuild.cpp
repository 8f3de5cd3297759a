// The render mesh rebuilt from the visible elements. Vertices are welded by code: a vertex listed
// by several elements takes its index, and keeps its position, from the first visible element that
// lists it. Texture coordinates are welded the same way by texture code, so a texture seam runs
// exactly where elements give one mold point different texture codes.
#include "ErrorHandler.h"
#include "Kernel.h"
#include "Logger.h"
#include "Mirevo/IStrip.h"
#include "fabric/Fabric.h"

namespace Mirevo {

using namespace Varnoth;

namespace {

bool Shown(IStrip* element) { return element != nullptr && element->IsVisible(); }

ULong OriginWord(ULong element, ULong triangle) { return element | triangle << 16; }

}  // namespace

CFabric::ElementCounts CFabric::CountVisible() {
  ElementCounts counts;
  for (IStrip* element : m_elements) {
    if (!Shown(element)) continue;
    counts.triangles += element->GetNumTriangles();
    counts.vertices += element->GetNumVertices();
  }
  return counts;
}

void CFabric::WeldVertices(IStrip& element) {
  const ULong count = element.GetNumVertices();
  for (ULong i = 0; i < count; ++i) {
    const std::uint32_t code = element.GetVertexCode(static_cast<u16>(i));
    if (m_vertexMap.Find(code) != CCodeIndexMap::kAbsent) continue;
    m_vertexMap.Insert(code, m_mesh->AddVertex(element.GetVertexPosition(static_cast<u16>(i))));
  }
}

void CFabric::WeldTextureVertices(IStrip& element) {
  const ULong count = element.GetNumTextureVertices();
  for (ULong i = 0; i < count; ++i) {
    const std::uint32_t code = element.GetTextureVertexCode(static_cast<u16>(i));
    if (m_textureMap.Find(code) != CCodeIndexMap::kAbsent) continue;
    m_textureMap.Insert(code, m_mesh->AddTexCoord(0, element.GetTextureVertexPosition(static_cast<u16>(i))));
  }
}

ULong CFabric::Mapped(const CCodeIndexMap& map, std::uint32_t code) {
  const std::uint32_t index = map.Find(code);
  return index != CCodeIndexMap::kAbsent ? index : 0;
}

void CFabric::WriteFace(ULong face, const StripTriangle& triangle) {
  Voxadel::MeshFace value;
  value.v[0] = Mapped(m_vertexMap, triangle.code0);
  value.v[1] = Mapped(m_vertexMap, triangle.code1);
  value.v[2] = Mapped(m_vertexMap, triangle.code2);
  value.subset = triangle.subset;
  m_mesh->SetFace(face, value);
  for (ULong e = 0; e < 3; ++e) m_mesh->SetFaceEdgeFlag(face, e, triangle.edgeFlags[e]);
}

void CFabric::UpdateMesh() {
  const ElementCounts counts = CountVisible();
  m_vertexMap.Clear(counts.vertices);
  m_textureMap.Clear(counts.vertices);
  m_mesh->SetNumVertices(0, 0);
  m_mesh->SetNumFaces(counts.triangles, 0);
  m_mesh->SetEdgeFlagMode(true);
  m_mesh->SetNumTexChannels(1);
  m_mesh->SetNumTexCoords(0, 0);
  m_faceOrigins.assign(counts.triangles, 0);

  ULong face = 0;
  for (ULong k = 0; k < m_elements.size(); ++k) {
    IStrip* element = m_elements[k];
    if (!Shown(element)) continue;
    WeldVertices(*element);
    WeldTextureVertices(*element);
    const ULong triangles = element->GetNumTriangles();
    for (ULong j = 0; j < triangles; ++j, ++face) {
      WriteFace(face, element->GetTriangle(static_cast<u16>(j)));
      m_faceOrigins[face] = OriginWord(k, j);
      const StripMapTriangle& mapped = element->GetTextureTriangle(static_cast<u16>(j));
      Voxadel::MeshTexFace corners;
      corners.v[0] = Mapped(m_textureMap, mapped.code0);
      corners.v[1] = Mapped(m_textureMap, mapped.code1);
      corners.v[2] = Mapped(m_textureMap, mapped.code2);
      m_mesh->SetTexFace(0, face, corners);
    }
  }
  m_mesh->Finalize(0);
  BuildRenderMesh(true);
  // The values are sized to the new vertices before anyone hears of the rebuild.
  m_vertexValues.assign(m_mesh->GetNumVertices(), 0.0f);
  AnnounceRebuild();
}

// Texture coordinates, texture faces and vertex values stay as the last full rebuild left them, and
// the render system keeps drawing its last copy until the mesh is committed.
void CFabric::UpdateMeshGeometry() {
  const ElementCounts counts = CountVisible();
  m_vertexMap.Clear(counts.vertices);
  m_mesh->SetNumVertices(0, 0);
  m_mesh->SetNumFaces(counts.triangles, 0);
  m_mesh->SetEdgeFlagMode(true);
  m_faceOrigins.clear();
  m_faceOrigins.reserve(counts.triangles);

  ULong face = 0;
  for (ULong k = 0; k < m_elements.size(); ++k) {
    IStrip* element = m_elements[k];
    if (!Shown(element)) continue;
    WeldVertices(*element);
    const ULong triangles = element->GetNumTriangles();
    for (ULong j = 0; j < triangles; ++j, ++face) {
      WriteFace(face, element->GetTriangle(static_cast<u16>(j)));
      m_faceOrigins.push_back(OriginWord(k, j));
    }
  }
  AnnounceRebuild();
}

void CFabric::AnnounceRebuild() {
  m_dirty = false;
  if (!m_quiet) SendNotification("UpdateMesh", nullptr);
}

void CFabric::BuildRenderMesh(bool toRenderSystem) {
  if (m_mesh->Update(toRenderSystem)) {
    m_buildRefusalLogged = false;
    return;
  }
  if (m_buildRefusalLogged) return;
  m_buildRefusalLogged = true;
  if (ILogger* logger = Core::CKernel::GetInstance().GetLogger()) {
    logger->Log(ILogger::eMsgError, "Mirevo",
                "CFabric: the render mesh of %u vertices and %u faces cannot be drawn (at most 65536 vertices, "
                "counting those split at seams and colour borders); the last mesh drawn stays",
                m_mesh->GetNumVertices(), m_mesh->GetNumFaces());
  }
}

}  // namespace Mirevo
