#pragma once
// What the shift modifier's tests share: an undo history reduced to what the application's keeps
// (the very actions, undone newest first, redone in turn, a new edit dropping the redo tail), and
// the points of a section.
#include <cstdint>
#include <vector>

#include "BaseObject.h"
#include "Math/Point.h"
#include "Mirevo/IActionManager.h"
#include "Mirevo/IMold.h"

namespace ShiftTesting {

using namespace Varnoth;

class CTestHistory : public CObject<CBaseObject, Mirevo::IActionManager> {
public:
  const char* GetName() override { return "TestHistory"; }
  Long AddAction(Mirevo::IAction* action) override {
    kept.resize(done);
    kept.emplace_back(action);
    done = kept.size();
    return static_cast<Long>(done);
  }
  bool Undo() override { return done > 0 && kept[--done]->Undo(); }
  bool Redo() override { return done < kept.size() && kept[done++]->Redo(); }
  Mirevo::IAction* GetUndoAction() override { return done > 0 ? kept[done - 1].Get() : nullptr; }

  std::vector<AutoPtr<Mirevo::IAction>> kept;
  std::size_t done = 0;  // actions not undone, from the first
};

template <class T>
AutoPtr<T> Made() {
  AutoPtr<T> made(new T);
  made->Release();  // the creation's reference
  return made;
}

inline std::vector<Math::CPoint3f> PointsOf(Mirevo::IMold& mold, std::uint16_t section) {
  AutoPtr<Mirevo::ISection> s = mold.GetSection(section);
  std::vector<Math::CPoint3f> points(s->GetNumPoints());
  for (std::uint16_t i = 0; i < points.size(); ++i) s->GetPoint(points[i], i);
  return points;
}

// The points moved by `units` along the normal.
inline std::vector<Math::CPoint3f> Moved(std::vector<Math::CPoint3f> points, const Math::CPoint3f& normal, float units) {
  for (Math::CPoint3f& p : points) p = {p.x + normal.x * units, p.y + normal.y * units, p.z + normal.z * units};
  return points;
}

}  // namespace ShiftTesting
