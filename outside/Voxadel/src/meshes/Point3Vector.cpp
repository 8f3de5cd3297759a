// Point sprites drawn as a simple mesh of one point per vertex, rewritten before every draw.
#include "Voxadel/Point3Vector.h"

#include "ErrorHandler.h"

namespace Varnoth::Voxadel {

namespace {

constexpr ULong kWhite = 0xFFFFFFFFu;
constexpr ULong kMostPoints = 0x10000;  // what 16-bit indices name

// The holder takes its reference before the creation's own is released, so the count never drops
// to zero in between and the returned pointer is the only owner.
AutoPtr<CSimpleMesh> NewPointList(const CSimpleMesh* copied) {
  CSimpleMesh* mesh = copied != nullptr ? new CSimpleMesh(*copied) : new CSimpleMesh;
  AutoPtr<CSimpleMesh> held(mesh);
  mesh->Release();  // the creation's own reference
  return held;
}

}  // namespace

// The colour channel has to exist before a point can be coloured. Both channels are dynamic, so a
// moved or recoloured point shows at the next draw without an update call.
CPoint3Vector::CPoint3Vector() : m_points(NewPointList(nullptr)) {
  m_points->SetPrimitiveType(Render::ePointList);
  m_points->SetNumColorChannels(1);
  m_points->SetDynamicChannels(eMeshChannelPositions | eMeshChannelColors);
}

// The mesh is copied, not shared, so changing one object's points leaves the other's alone.
CPoint3Vector::CPoint3Vector(const CPoint3Vector& other) : CObject(other), m_points(NewPointList(other.m_points)) {}

CPoint3Vector& CPoint3Vector::operator=(const CPoint3Vector& other) {
  *m_points = *other.m_points;
  return *this;
}

CPoint3Vector::~CPoint3Vector() = default;

void CPoint3Vector::SetNumPoints(ULong count) {
  // The limit itself is allowed: 65536 points use the indices 0 to 65535, which still fit the
  // 16-bit cast below.
  if (count > kMostPoints) Raise(Format("CPoint3Vector: %u points are more than the %u it can draw", count, kMostPoints));
  // Read before the resize, so that only added points turn white: growing from 2 to 5 colours
  // points 2, 3 and 4 and leaves 0 and 1 as they were.
  const ULong before = GetNumPoints();
  m_points->SetNumVertices(count);
  m_points->SetNumIndices(count);
  for (ULong i = 0; i < count; ++i) m_points->SetIndex(i, static_cast<std::uint16_t>(i));
  for (ULong i = before; i < count; ++i) m_points->SetColor(0, i, kWhite);
}

void CPoint3Vector::SetPoint(ULong point, const Math::CPoint3f& position) { m_points->SetVertex(point, position); }

const Math::CPoint3f& CPoint3Vector::GetPoint(ULong point) const { return m_points->GetVertex(point); }

void CPoint3Vector::SetColor(ULong point, ULong color) { m_points->SetColor(0, point, color); }

ULong CPoint3Vector::GetColor(ULong point) const { return m_points->GetColor(0, point); }

void CPoint3Vector::SetMaterial(Render::IMaterialResource* material) { m_points->SetMaterial(material); }

// The result is borrowed, and stays valid while the mesh holds the material. Without a subset the
// lookup fails and the pointer stays null.
Render::IMaterialResource* CPoint3Vector::GetPointMaterial() const {
  AutoPtr<Render::IMaterialResource> material;
  ULong first = 0, count = 0, base = 0;
  std::string name;
  m_points->GetMaterial(0, material, first, count, base, name);
  return material;  // the mesh keeps its own reference
}

void CPoint3Vector::CreateRenderBuffers() { m_points->CreateRenderBuffers(); }

ULong CPoint3Vector::GetNumSubObjects(ICommon* camera) { return m_points->GetNumSubObjects(camera); }

void CPoint3Vector::GetSubObject(ULong index, Render::IRenderSystemClient*& client, Math::CTransformf& transform) {
  m_points->GetSubObject(index, client, transform);
}

}  // namespace Varnoth::Voxadel
