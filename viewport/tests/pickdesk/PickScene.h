#pragma once
// One scene of the pick desk in the program: built under the viewport's scene root, it logs its own
// state when that changed, answers the keys and names the objects of the viewport's selection.
#include <string>
#include <vector>

#include "BaseObject.h"
#include "Math/Point.h"
#include "Mirevo/IViewport.h"
#include "Mirevo/SensitiveInterfaces.h"
#include "PickDeskLayout.h"

namespace Mirevo::PickDeskTesting {

class CPickScene {
public:
  explicit CPickScene(IViewport* viewport) : m_viewport(viewport) {}
  virtual ~CPickScene() = default;
  CPickScene(const CPickScene&) = delete;
  CPickScene& operator=(const CPickScene&) = delete;

  // Logs what changed since the last call; `frame` is the frame being run.
  virtual void LogState(long frame) = 0;
  virtual void OnKey(char key) = 0;
  // The label of the scene's pickable object, "unknown" for any other.
  virtual std::string LabelOf(ISensitive* object) = 0;
  // Lets the listeners go before the viewport does.
  virtual void Shutdown() = 0;

  // "selection mesh _HIT_FACE_=12", "selection none": the viewport's selection, each entry by its
  // object's label and its hit's parameters.
  std::string SelectionLine();

protected:
  // A world point's pixel through the viewport's own camera.
  CPixelPoint PixelOf(const Varnoth::Math::CPoint3f& world) const;
  // Logs `line` when it differs from `logged`, and keeps it.
  static void LogWhenChanged(std::string& logged, const std::string& line);
  // Logs "<what> x,y ... in frame N" when the pixels differ from `logged`, and keeps them.
  static void LogPixelsWhenChanged(std::vector<CPixelPoint>& logged, const std::string& what,
                                   const std::vector<CPixelPoint>& pixels, long frame);

  IViewport* m_viewport;  // the root's, which outlives the scene
};

}  // namespace Mirevo::PickDeskTesting
