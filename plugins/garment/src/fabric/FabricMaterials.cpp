// One material record per subset: the render mesh's subset s draws with record s's material, and a
// face's subset is its piece once the piece materials have been reset.
#include "Mirevo/IStrip.h"
#include "fabric/Fabric.h"

namespace Mirevo {

using namespace Varnoth;

namespace {

const char* TextOf(const char* name) { return name != nullptr ? name : ""; }

}  // namespace

// The render system is not told: the caller commits or rebuilds.
void CFabric::ResetPieceMaterials() {
  FindPieces();
  const ULong pieces = m_pieces.Count();
  for (ULong p = 0; p < pieces; ++p) {
    for (const ULong* face = m_pieces.Begin(p); face != m_pieces.End(p); ++face) {
      Voxadel::MeshFace value = m_mesh->GetFace(*face);
      value.subset = p;
      m_mesh->SetFace(*face, value);
      u16 triangle = 0;
      if (IStrip* element = OriginElement(*face, triangle)) element->SetTriangleSubset(triangle, p);
    }
  }
  m_materials.clear();
  for (ULong p = 0; p < pieces; ++p) {
    m_materials.push_back({m_defaultMaterial, kDefaultMaterialName});
    m_mesh->SetMaterial(p, m_defaultMaterial);
  }
}

void CFabric::SetPieceMaterial(ULong piece, IMaterialResource* material, const char* name) {
  if (piece >= m_materials.size()) return;
  m_materials[piece] = {material, TextOf(name)};
  m_mesh->SetMaterial(piece, material);
}

// Past the last record, record 0 answers; without any record, null and an empty name.
CFabric::IMaterialResource* CFabric::GetPieceMaterialName(ULong piece, std::string& name) {
  if (m_materials.empty()) {
    name.clear();
    return nullptr;
  }
  const MaterialRecord& record = m_materials[piece < m_materials.size() ? piece : 0];
  name = record.name;
  return record.material;
}

// The faces keep their subsets until the next full rebuild copies the zeros in; records past 0
// stay. A fabric left without records gets record 0 back.
void CFabric::SetSingleMaterial(IMaterialResource* material, const char* name) {
  for (IStrip* element : m_elements) {
    if (element == nullptr) continue;
    const ULong triangles = element->GetNumTriangles();
    for (ULong j = 0; j < triangles; ++j) element->SetTriangleSubset(static_cast<u16>(j), 0);
  }
  MaterialRecord record = material != nullptr ? MaterialRecord{material, TextOf(name)}
                                              : MaterialRecord{m_defaultMaterial, kDefaultMaterialName};
  m_mesh->SetMaterial(0, record.material);
  if (m_materials.empty()) m_materials.resize(1);
  m_materials[0] = std::move(record);
}

}  // namespace Mirevo
