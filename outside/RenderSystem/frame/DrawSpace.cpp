/*
 * Holds the transforms of a draw and derives the clip matrix and normal basis from them on demand.
 * Setters only mark results stale; the getters rebuild what is marked and keep it for the next
 * call.
 */
#include "frame/DrawSpace.h"

#include "Math/Inverse.h"
#include "Math/TransformOps.h"

namespace Varnoth::Render {

void CDrawSpace::SetWorld(const Math::CTransformf& world) {
  m_world = world;
  m_clipStale = true;
  m_normalBasisStale = true;
}

void CDrawSpace::SetView(const Math::CTransformf& view) {
  m_view = view;
  m_clipStale = true;
  m_normalBasisStale = true;
}

void CDrawSpace::SetProjection(const Math::CMatrix4f& projection) {
  m_projection = projection;
  // The normal basis comes from world and view alone, so it stays valid.
  m_clipStale = true;
}

// Made once for all the draws between two changes.
const Math::CMatrix4f& CDrawSpace::GetClip() const {
  if (m_clipStale) {
    m_clip = Math::ToMatrix4(Math::Compose(m_world, m_view)) * m_projection;
    m_clipStale = false;
  }
  return m_clip;
}

const Math::CMatrix3f& CDrawSpace::GetNormalBasis() const {
  if (m_normalBasisStale) {
    m_normalBasis = Math::Inverse(Math::Compose(m_world, m_view).basis);
    m_normalBasisStale = false;
  }
  return m_normalBasis;
}

}  // namespace Varnoth::Render
