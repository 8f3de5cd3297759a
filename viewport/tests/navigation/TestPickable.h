#pragma once
// A pickable cube for the navigation tests: it answers a ray that crosses it in its node's frame
// and a rectangle that holds its centre as the event's camera projects it, and it notes the focus
// calls and the events its handler receives.
#include <string>
#include <vector>

#include "Math/AABBox.h"
#include "Math/Point.h"
#include "Mirevo/BaseSensitive.h"
#include "Render/IRenderSystemClient.h"

namespace NavigationTesting {

class CTestPickable : public Varnoth::CObject<Mirevo::CBaseSensitive, Varnoth::Render::IRenderSystemClient> {
public:
  using CPoint2f = Varnoth::Math::CPoint2f;
  using CPoint3f = Varnoth::Math::CPoint3f;

  // A cube of the half size about its node's origin.
  CTestPickable(std::string name, float halfSize);

  const char* GetName() override { return m_name.c_str(); }
  Varnoth::ULong GetImplID() override { return static_cast<Varnoth::ULong>(-1); }

  bool IntersectRay(Mirevo::HitList& hits, const CPoint3f& origin, const CPoint3f& direction, const CPoint2f& pixel,
                    Mirevo::ViewportEvent3D* event) override;
  bool IntersectRectangle(Mirevo::HitList& hits, const CPoint2f& corner1, const CPoint2f& corner2,
                          Mirevo::ViewportEvent3D* event) override;

  void AcquireFocus(Varnoth::Long focusMode) override { focusModes.push_back(focusMode); }
  void LoseFocus() override { ++focusLost; }
  void NotifyEvent(Mirevo::ViewportEvent3D* event) override;

  Varnoth::Render::IMaterialResource* GetMaterial() override { return nullptr; }
  Varnoth::Render::IMultiRenderBuffer* GetVertexBuffer() override { return nullptr; }
  Varnoth::Render::IRenderBuffer* GetIndexBuffer() override { return nullptr; }
  const CPoint3f* GetLocalOrigin() override { return nullptr; }
  const Varnoth::Math::CTransformf* GetLocalMatrix() override { return nullptr; }
  Varnoth::ULong GetNumSubObjects(Varnoth::ICommon*) override { return 0; }
  void GetSubObject(Varnoth::ULong, Varnoth::Render::IRenderSystemClient*& client,
                    Varnoth::Math::CTransformf&) override {
    client = nullptr;
  }
  void RenderPrimitives(Varnoth::Render::IRenderSystemRasterizer*) override {}

  // What the handler received: the event's name and state and its ray as the object saw it.
  struct CReceived {
    std::string name;
    Varnoth::Long state;
    CPoint3f origin, direction;
  };

  bool answersRays = true;
  int hitsPerRay = 1;  // as an object crossed twice by the ray answers
  bool answersRectangles = true;
  std::vector<Varnoth::Long> focusModes;
  int focusLost = 0;
  std::vector<CReceived> received;

private:
  std::string m_name;
};

}  // namespace NavigationTesting
