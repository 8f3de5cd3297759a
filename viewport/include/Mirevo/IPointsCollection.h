#pragma once
// A pickable set of 3D points drawn as sprites: the user picks, selects (click, Shift, Ctrl,
// rectangle) and drags them, and the collection tells its listeners what changed. The curves'
// control points send named notifications, each parameter a point index as a 32-bit signed value:
//   "SelectPoint"  the selection changed; one parameter per selected index, named "%d" by it
//   "BeginDrag"    a drag starts; one parameter per selected point, named by its place "0", "1", ...
//   "ContinueDrag" the selection moved; one parameter per moved point, named "%d" by its index
//   "EndDrag"      the press that dragged ended; the "BeginDrag" parameters again
// The line edition tools' control points (CGrobPointsCollection) report on three grob slots instead.
#include <cstdint>
#include <vector>

#include "BaseObject.h"
#include "Math/Point.h"
#include "Render/IMaterialResource.h"

namespace Mirevo {

class IPointsCollection : public Varnoth::ICommon {
public:
  static constexpr Varnoth::Long iid = 699433;

  // New points lie at the origin with the collection's point colour, unselected.
  virtual void SetNumPoints(Varnoth::ULong count) = 0;
  virtual Varnoth::ULong GetNumPoints() = 0;
  // Out-of-range indexes change nothing.
  virtual void SetPoint(Varnoth::ULong index, const Varnoth::Math::CPoint3f& point) = 0;
  // Packed 0xAARRGGBB.
  virtual void SetPointColor(Varnoth::ULong index, Varnoth::ULong color) = 0;
  // The stored point; null out of range.
  virtual const Varnoth::Math::CPoint3f* GetPoint(Varnoth::ULong index) = 0;
  // Hands the points to the sprites, selected ones in the selected colour.
  virtual void Update() = 0;
  virtual void SetMaterial(Varnoth::Render::IMaterialResource* material) = 0;
  virtual void SetFlagA(bool on) = 0;
  virtual void CreateRenderBuffers() = 0;
  // The selected indexes in selection order.
  virtual void GetSelection(std::vector<std::int32_t>& selection) = 0;
  // Colours change at the next Update; out-of-range indexes change nothing.
  virtual void SetSelected(Varnoth::ULong index, bool on) = 0;
  virtual void ClearSelection() = 0;
  // Hit tolerance handed to the camera before every point pick.
  virtual void SetPickSize(float size) = 0;
  virtual void SetFlagB(bool on) = 0;

protected:
  ~IPointsCollection() = default;
};

}  // namespace Mirevo
