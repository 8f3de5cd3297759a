// The fabric's construction, its place in the scene (drawn, boxed, notified) and the small accessors.
#include "fabric/Fabric.h"

#include <cstring>

#include "ErrorHandler.h"
#include "Kernel.h"
#include "Logger.h"
#include "Mirevo/IStrip.h"
#include "Voxadel/MaterialLoading.h"

namespace Mirevo {

using namespace Varnoth;

namespace {

constexpr ULong kMeshBufferClass = 704804;
constexpr ULong kBoxHullClass = 300110;

// Turns a failed creation into a raised error that names the object, so the constructor can use
// the result without a null test.
template <class T>
AutoPtr<T> MakeObject(ULong implID, const char* what) {
  AutoPtr<T> made(Core::CreateObjectByImplID(implID));
  if (made == nullptr) Raise(Format("The fabric needs the %s (class %u)", what, implID));
  return made;
}

// Without its effect the fabric is still built and drawn, without a material.
AutoPtr<Render::IMaterialResource> DefaultMaterial() {
  try {
    return Voxadel::LoadMaterial(CFabric::kDefaultMaterialFile);
  } catch (const Core::CException& failure) {
    if (ILogger* logger = Core::CKernel::GetInstance().GetLogger()) {
      logger->Log(ILogger::eMsgError, "Mirevo", "The fabric is drawn without its default material: %s",
                  failure.GetDescription());
    }
    return nullptr;
  }
}

}  // namespace

// ==== Construction ====

CFabric::CFabric() {
  m_mesh = MakeObject<Voxadel::IMeshBuffer>(kMeshBufferClass, "mesh buffer");
  m_defaultMaterial = DefaultMaterial();
  // The material is null here when its effect could not be loaded; the record added below then
  // holds the same null under the default name.
  m_mesh->SetMaterial(0, m_defaultMaterial);
  m_dirty = true;
  m_numPieces = 1;
  m_pieceMeshes.resize(1);
  m_hull = MakeObject<Voxadel::IBoxHull>(kBoxHullClass, "box hull");
  m_materials.push_back({m_defaultMaterial, kDefaultMaterialName});
  m_quiet = false;
}

// ==== The render mesh ====

CFabric::IMeshBuffer* CFabric::GetMesh() {
  // The rebuild waits until someone asks for the mesh. The pointer handed out belongs to the
  // fabric.
  if (m_dirty) UpdateMesh();
  return m_mesh;
}

void CFabric::CommitMesh() {
  // Works on the render mesh as it stands, without looking at m_dirty. Listeners are told
  // afterwards, so they find the mesh already handed over.
  BuildRenderMesh(true);
  if (!m_quiet) SendNotification("UpdateMesh", nullptr);
}

// The transform is left as it comes: the render mesh sits where the fabric sits.
void CFabric::GetSubObject(ULong, Render::IRenderSystemClient*& client, CTransformf&) {
  if (m_dirty) UpdateMesh();
  client = static_cast<Render::IRenderSystemClient*>(m_mesh->GetInterface(Render::IRenderSystemClient::iid));
}

// ==== Box and hull ====

void CFabric::UpdateHull() {
  // The box is computed anew before it is read, as the mesh may have changed since the last time.
  m_mesh->ComputeBoundingBox();
  const Math::CAABBox box = m_mesh->GetBoundingBox();
  m_hull->SetBox(box.min, box.max);
}

Math::CAABBox CFabric::GetBoundingBox() {
  m_mesh->ComputeBoundingBox();
  return m_mesh->GetBoundingBox();
}

AutoPtr<Voxadel::IHull> CFabric::GetHullObject(Long kind) {
  // The kind asked for is an interface ID, and only the box hull's is answered. UpdateHull runs on
  // each such request, so the caller gets a hull fitted to the mesh's current box.
  if (kind != Voxadel::IBoxHull::iid || m_hull == nullptr) return nullptr;
  UpdateHull();
  return AutoPtr<Voxadel::IHull>(m_hull);
}

// ==== Notifications ====

void CFabric::GetNotification(const char* name, CNotificationParameters*) {
  // Only the flag is set, so several notifications in a row cost one rebuild at the next GetMesh
  // or GetSubObject.
  if (name != nullptr && std::strcmp(name, "UpdateMesh") == 0) m_dirty = true;
}

// ==== Elements ====

void CFabric::SetNumElements(u16 count) {
  m_numElements = count;
  // Elements below the new count keep their place and new places are null. Shrinking drops
  // pointers without deleting the strips, which the fabric does not own. SetElement and GetElement
  // do not check their index, so the count must be set first.
  m_elements.resize(count, nullptr);
}

void CFabric::ClearCutFlags() {
  for (IStrip* element : m_elements) {
    if (element != nullptr) element->SetCut(false);
  }
}

// ==== Face origins ====

ULong* CFabric::GetFaceOrigin(ULong face) {
  if (face >= m_faceOrigins.size())
    Raise(Format("CFabric: face %u has no origin (%u faces have one)", face, static_cast<ULong>(m_faceOrigins.size())));
  // Points into the vector, so it must not be kept across anything that resizes m_faceOrigins.
  return &m_faceOrigins[face];
}

IStrip* CFabric::OriginElement(ULong face, u16& triangle) {
  if (face >= m_faceOrigins.size()) return nullptr;
  const ULong origin = m_faceOrigins[face];
  const ULong element = origin & 0xFFFFu;
  // The low 16 bits name the element and the high 16 the triangle: origin 327683 is element 3,
  // triangle 5. The triangle is written even if null is returned below, so callers must test the
  // result before using it.
  triangle = static_cast<u16>(origin >> 16);
  if (element >= m_elements.size() || m_elements[element] == nullptr) return nullptr;
  IStrip* strip = m_elements[element];
  // The origin may be older than the strip now in that place, hence the check against its present
  // triangle count.
  return triangle < strip->GetNumTriangles() ? strip : nullptr;
}

// ==== Vertex values ====

float CFabric::GetVertexValue(ULong vertex) {
  if (vertex >= m_vertexValues.size())
    Raise(Format("CFabric: vertex value %u is past the %u there are", vertex, static_cast<ULong>(m_vertexValues.size())));
  return m_vertexValues[vertex];
}

void CFabric::SetVertexValue(ULong vertex, float value) {
  // Writing never extends the list; an index past its end raises an error just as reading does.
  if (vertex >= m_vertexValues.size())
    Raise(Format("CFabric: vertex value %u is past the %u there are", vertex, static_cast<ULong>(m_vertexValues.size())));
  m_vertexValues[vertex] = value;
}

}  // namespace Mirevo
