/*
 * Keeps the points as parallel arrays of position, colour and selected bit, and copies them into a
 * sprite object that does the drawing. SetNumPoints sizes the arrays and the sprites together;
 * SetPoint and SetPointColor then change the arrays alone, and nothing reaches the sprites until
 * Update. The constructor installs an event handler that points back at the collection, and the
 * destructor cuts that link.
 */
#include "curves/points/PointsCollection.h"

#include "curves/points/PointsCollection3DEventHandler.h"
#include "Voxadel/MaterialLoading.h"

namespace Mirevo {

using namespace Varnoth;

namespace {

constexpr const char* kSpriteEffect = "Dat/Shaders/PointSprites.fx";
constexpr const char* kSpritePicture = "Dat/Textures/halo.tga";

}  // namespace

CPointsCollection::CPointsCollection() {
  AutoPtr<CPointsCollection3DEventHandler> handler(new CPointsCollection3DEventHandler(this));
  handler->Release();  // the creator's count; the AutoPtr keeps its own
  m_pointsHandler = handler.Get();
  SetHandler(AutoPtr<I3DEventHandler>(handler.Get()));
  AutoPtr<Render::IMaterialResource> material = Voxadel::LoadMaterial(kSpriteEffect);
  if (Render::IMaterialParameters* parameters = material->GetParameters(); parameters != nullptr)
    parameters->SetParameterText("diffuseTexture", kSpritePicture);
  m_Sprites.SetMaterial(material);
  m_editionMode = EditionModeType{1};
  m_directionMode = EditionModeDirection{4};
  m_coordRefMode = EditionModeCoordRef{0};
}

CPointsCollection::~CPointsCollection() {
  // Someone may still hold the handler; it must not reach back into a collection that is gone.
  if (m_pointsHandler != nullptr) m_pointsHandler->Detach();
}

// ------------------------------------------------------------------------------------------------
// The points

void CPointsCollection::SetNumPoints(ULong count) {
  // Existing entries keep their values; added points start unselected in the default point colour.
  m_vPoints.resize(count, CPoint3f{});
  m_vColors.resize(count, m_uiPointColor);
  m_vSelectedBits.resize(count, false);
  // The selection keeps only the points that remain, as the bits do.
  const auto gone = [count](std::int32_t index) { return index < 0 || static_cast<ULong>(index) >= count; };
  // With a count of 3, a selection of 1, 3, 4 shrinks to 1, so later lookups by selected index
  // stay in range.
  std::erase_if(m_vSelection, gone);
  std::erase_if(m_vSavedSelection, gone);
  std::erase_if(m_vHits, gone);
  m_Sprites.SetNumPoints(count);
}

void CPointsCollection::SetPoint(ULong index, const CPoint3f& point) {
  if (index >= m_vPoints.size()) return;
  m_vPoints[index] = point;
}

void CPointsCollection::SetPointColor(ULong index, ULong color) {
  if (index >= m_vColors.size()) return;
  m_vColors[index] = color;
}

const Math::CPoint3f* CPointsCollection::GetPoint(ULong index) {
  // The pointer goes straight into the vector, so a SetNumPoints that reallocates leaves it
  // dangling.
  return index < m_vPoints.size() ? &m_vPoints[index] : nullptr;
}

void CPointsCollection::Update() {
  for (ULong i = 0; i < m_vPoints.size(); ++i) m_Sprites.SetPoint(i, m_vPoints[i]);
  RecolourSprites();
}

void CPointsCollection::RecolourSprites() {
  // The selected colour only covers a point's own one, which stays in m_vColors and returns on
  // deselection.
  for (ULong i = 0; i < m_vColors.size(); ++i)
    m_Sprites.SetColor(i, m_vSelectedBits[i] ? m_uiSelectedColor : m_vColors[i]);
}

// ------------------------------------------------------------------------------------------------
// Render client

ULong CPointsCollection::GetNumSubObjects(ICommon*) { return m_Sprites.GetNumPoints() > 0 ? 1 : 0; }

void CPointsCollection::GetSubObject(ULong index, Render::IRenderSystemClient*& client, CTransformf&) {
  // The client is a member of this collection and lives no longer than it; the transform is left
  // untouched.
  client = index == 0 ? static_cast<Render::IRenderSystemClient*>(&m_Sprites) : nullptr;
}

}  // namespace Mirevo
