// The loosen data shown as a mesh: the attached mold's strips placed at the stored points, each
// corner coloured by whether a selected section lists its strip. The geometry is built once, on the
// first BuildDisplay; later calls only write the colours anew. A strip is shown only when every
// section listing it has data and each of its corners names a stored point, so a template made for
// another mold never makes the mesh read outside its lists.
#include <unordered_map>

#include "ErrorHandler.h"
#include "Kernel.h"
#include "Logger.h"
#include "Voxadel/MaterialLoading.h"
#include "loosen/LoosenMoldData.h"

namespace Mirevo {

using namespace Varnoth;

namespace {

constexpr ULong kBoxHullClass = 300110;
constexpr ULong kMeshBufferClass = 704804;
constexpr const char* kPreviewMaterial = "Dat/Shaders/VertexColor_Alpha_2Pass.fx";

// Red, green, blue, alpha.
constexpr float kHighlightColour[4] = {0.95f, 0.0f, 0.01f, 0.95f};
constexpr float kPlainColour[4] = {0.01f, 0.0f, 0.95f, 0.95f};

// Vertex code to the index of its vertex or colour in the mesh.
using CodeMap = std::unordered_map<std::uint32_t, ULong>;

// Without its material the preview is still built, and drawn plain.
AutoPtr<Render::IMaterialResource> PreviewMaterial() {
  try {
    return Voxadel::LoadMaterial(kPreviewMaterial);
  } catch (const Core::CException& failure) {
    if (ILogger* logger = Core::CKernel::GetInstance().GetLogger()) {
      logger->Log(ILogger::eMsgError, "Mirevo", "The loose template preview is drawn without its material: %s",
                  failure.GetDescription());
    }
    return nullptr;
  }
}

template <class T>
AutoPtr<T> MakeObject(ULong implID, const char* what) {
  AutoPtr<T> made(Core::CreateObjectByImplID(implID));
  if (made == nullptr) Raise(Format("The loose template preview needs the %s (class %u)", what, implID));
  return made;
}

}  // namespace

bool CLoosenMoldData::SectionHasData(std::size_t section) const {
  return section < m_sections.hasData.size() && m_sections.hasData[section];
}

bool CLoosenMoldData::StripCornersStored(std::size_t strip) const {
  for (const StripTriangle& triangle : m_stripTriangles[strip]) {
    for (std::uint32_t code : {triangle.code0, triangle.code1, triangle.code2}) {
      const u16 section = CodeSection(code);
      if (!SectionHasData(section) || CodePoint(code) >= m_sections.points[section].size()) return false;
    }
  }
  return true;
}

const CLoosenMoldData::CPoint3f& CLoosenMoldData::CornerPosition(std::uint32_t code) const {
  return m_sections.points[CodeSection(code)][CodePoint(code)];
}

void CLoosenMoldData::BuildDisplay() {
  if (m_displayMesh == nullptr) CreateDisplayMesh();
  ColourDisplayMesh();
}

// Corners with equal codes share one vertex across all strips.
void CLoosenMoldData::CreateDisplayMesh() {
  m_hull = MakeObject<Voxadel::IBoxHull>(kBoxHullClass, "box hull");
  m_displayMesh = MakeObject<Voxadel::IMeshBuffer>(kMeshBufferClass, "mesh buffer");
  AutoPtr<Render::IMaterialResource> material = PreviewMaterial();
  std::vector<bool> shown(m_stripTriangles.size(), true);
  for (std::size_t i = 0; i < m_sectionStrips.size(); ++i) {
    if (SectionHasData(i)) continue;
    for (u16 strip : m_sectionStrips[i]) {
      if (strip < shown.size()) shown[strip] = false;
    }
  }
  m_displayMesh->SetNumColorChannels(1);
  CodeMap vertices;
  m_displayStrips.clear();
  for (std::size_t s = 0; s < m_stripTriangles.size(); ++s) {
    if (!shown[s] || !StripCornersStored(s)) continue;
    m_displayStrips.push_back(static_cast<u16>(s));
    for (const StripTriangle& triangle : m_stripTriangles[s]) {
      Voxadel::MeshFace face;
      const std::uint32_t codes[3] = {triangle.code0, triangle.code1, triangle.code2};
      for (int k = 0; k < 3; ++k) {
        auto [at, added] = vertices.try_emplace(codes[k], 0);
        if (added) at->second = m_displayMesh->AddVertex(CornerPosition(codes[k]));
        face.v[k] = at->second;
      }
      m_displayMesh->AddFace(face);
    }
  }
  m_displayMesh->SetMaterial(0, material);
}

// The strips the mesh holds, in the order it holds them, so colour triangle t is mesh triangle t.
// A corner shared by a highlighted and a plain strip has a colour of each.
void CLoosenMoldData::ColourDisplayMesh() {
  std::vector<bool> highlighted(m_stripTriangles.size(), false);
  for (std::size_t i = 0; i < m_sectionStrips.size(); ++i) {
    if (!SectionHasData(i) || i >= m_selected.size() || !m_selected[i]) continue;
    for (u16 strip : m_sectionStrips[i]) {
      if (strip < highlighted.size()) highlighted[strip] = true;
    }
  }
  m_displayMesh->SetNumColorChannels(0);
  m_displayMesh->SetNumColorChannels(1);
  CodeMap highlightColours, plainColours;
  ULong t = 0;
  for (u16 s : m_displayStrips) {
    const bool red = highlighted[s];
    CodeMap& colours = red ? highlightColours : plainColours;
    for (const StripTriangle& triangle : m_stripTriangles[s]) {
      std::uint32_t corners[3];
      const std::uint32_t codes[3] = {triangle.code0, triangle.code1, triangle.code2};
      for (int k = 0; k < 3; ++k) {
        auto [at, added] = colours.try_emplace(codes[k], 0);
        if (added) at->second = m_displayMesh->AddColor(red ? kHighlightColour : kPlainColour);
        corners[k] = static_cast<std::uint32_t>(at->second);
      }
      m_displayMesh->SetColorFace(t++, corners);
    }
  }
  m_displayMesh->Update(true);
}

// ==== Drawing and bounds ====

// Placed by nothing: the transform stays as the renderer gave it.
void CLoosenMoldData::GetSubObject(ULong, Render::IRenderSystemClient*& client, Math::CTransformf&) {
  client = m_displayMesh != nullptr
               ? static_cast<Render::IRenderSystemClient*>(m_displayMesh->GetInterface(Render::IRenderSystemClient::iid))
               : nullptr;
}

AutoPtr<Voxadel::IHull> CLoosenMoldData::GetHullObject(Long kind) {
  if (kind != Voxadel::IBoxHull::iid) return nullptr;
  if (m_displayMesh != nullptr && m_hull != nullptr) {
    m_displayMesh->ComputeBoundingBox();
    const Math::CAABBox box = m_displayMesh->GetBoundingBox();
    m_hull->SetBox(box.min, box.max);
  }
  return m_hull != nullptr ? AutoPtr<Voxadel::IHull>(AutoPtr<Voxadel::IBoxHull>(m_hull)) : nullptr;
}

}  // namespace Mirevo
