#pragma once
// For test render systems that keep no render state: the transform and viewport operations of
// the render system, doing nothing. `Base` is the test's object answering IRenderSystem.
#include "Math/Matrix.h"
#include "Math/Transform.h"

template <class Base>
class CWithoutRenderState : public Base {
public:
  void SetWorldTransform(const Varnoth::Math::CTransformf&) override {}
  void SetViewTransform(const Varnoth::Math::CTransformf&) override {}
  void SetProjection(const Varnoth::Math::CMatrix4f&) override {}
  void GetWorldTransform(Varnoth::Math::CTransformf&) override {}
  void GetViewTransform(Varnoth::Math::CTransformf&) override {}
  void GetProjection(Varnoth::Math::CMatrix4f&) override {}
  void SetViewport(Varnoth::ULong, Varnoth::ULong, Varnoth::ULong, Varnoth::ULong, float, float) override {}
  void GetViewport(Varnoth::ULong&, Varnoth::ULong&, Varnoth::ULong&, Varnoth::ULong&, float&, float&) override {}
};
