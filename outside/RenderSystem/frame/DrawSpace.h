#pragma once
// Where untransformed vertices land: through the world, view and projection transforms, into the
// viewport.
#include "Math/Matrix.h"
#include "Math/Transform.h"
#include "frame/Viewport.h"

namespace Varnoth::Render {

class CDrawSpace {
public:
  void SetWorld(const Math::CTransformf& world);
  void SetView(const Math::CTransformf& view);
  void SetProjection(const Math::CMatrix4f& projection);
  const Math::CTransformf& GetWorld() const { return m_world; }
  const Math::CTransformf& GetView() const { return m_view; }
  const Math::CMatrix4f& GetProjection() const { return m_projection; }

  // world x view x projection, for row vectors: clip = (x, y, z, 1) x GetClip().
  const Math::CMatrix4f& GetClip() const;
  // The inverse of world x view's basis: a normal n goes into view space as n x its transpose, which
  // keeps it square to the surface when the transforms scale unevenly.
  const Math::CMatrix3f& GetNormalBasis() const;

  CViewport viewport;

private:
  Math::CTransformf m_world = Math::CTransformf::Identity();
  Math::CTransformf m_view = Math::CTransformf::Identity();
  Math::CMatrix4f m_projection = Math::CMatrix4f::Identity();
  mutable Math::CMatrix4f m_clip = Math::CMatrix4f::Identity();
  mutable bool m_clipStale = false;
  mutable Math::CMatrix3f m_normalBasis = Math::CMatrix3f::Identity();
  mutable bool m_normalBasisStale = false;
};

}  // namespace Varnoth::Render
