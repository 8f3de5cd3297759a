// Reading and writing what the tree's layout places.
#include "trees/TreeGeometry.h"

#include "Voxadel/IGrobContainer.h"
#include "Wexel/IGUIContainer.h"

namespace Varnoth::Wexel {

using Voxadel::IGrob;

Voxadel::IGrobContainer* GrobContainerOf(IGrob* grob) {
  return grob != nullptr ? static_cast<Voxadel::IGrobContainer*>(grob->GetInterface(Voxadel::IGrobContainer::iid))
                         : nullptr;
}

// The result is a held snapshot, so a caller may take sub-grobs out of the container while walking
// it, without shifting indices or losing the grob it stands on.
std::vector<CPlacedGrob> PlacedSubGrobs(IGrob* owner) {
  std::vector<CPlacedGrob> placed;
  Voxadel::IGrobContainer* container = GrobContainerOf(owner);
  if (container == nullptr) return placed;
  auto* gui = static_cast<IGUIContainer*>(owner->GetInterface(IGUIContainer::iid));
  const ULong count = container->GetNumSubGrobs();
  for (ULong i = 0; i < count; ++i) {
    IGrob* child = container->GetSubGrob(i);
    if (child == nullptr) continue;
    ReprHdls handles{};
    if (gui != nullptr) {
      // A null sub-grob is skipped but still uses up its index: with A, null, B in the container,
      // A gets the handles of 0 and B those of 2.
      gui->GetSubGrobHandles(handles, i);
    } else {
      handles = GetHandles(child);
    }
    placed.push_back({AutoPtr<IGrob>(child), handles});
  }
  return placed;
}

float FloatAt(IGrob* grob, ULong handle) {
  float value = 0;
  if (grob != nullptr && handle != 0) grob->GetProperty(handle, value);
  return value;
}

Math::CPoint3f PositionAt(IGrob* grob, ULong handle) {
  Math::CPoint3f position{0, 0, 0};
  if (grob != nullptr && handle != 0) grob->GetProperty(handle, position);
  return position;
}

// Only changes are written: every write notifies, and a grob whose size is written throws its
// resize event, which a layout run on each frame must not repeat.
namespace {

template <class T>
void WriteIfChanged(IGrob* grob, ULong handle, const T& value) {
  if (grob == nullptr || handle == 0) return;
  T current{};
  // A failed read has to lead to the write. current starts as zero, so comparing alone would drop
  // a write of 0 or false.
  if (grob->GetProperty(handle, current) && current == value) return;
  grob->SetProperty(handle, value);
}

}  // namespace

void SetFloatAt(IGrob* grob, ULong handle, float value) { WriteIfChanged(grob, handle, value); }

void SetPositionAt(IGrob* grob, ULong handle, const Math::CPoint3f& position) {
  WriteIfChanged(grob, handle, position);
}

void SetFlagAt(IGrob* grob, ULong handle, bool value) { WriteIfChanged(grob, handle, value); }

bool CanHold(IGrob* parent, IGrob* grob) {
  // With A holding B, CanHold(A, B) is true although B is already there, and CanHold(B, A) is
  // false.
  return parent != nullptr && grob != nullptr && parent != grob && !parent->IsDescendantOf(grob);
}

void PaintIfListed(IGrob* grob, ULong sender) {
  // Held so that the grob outlives its own paint, should the handler take it out of its container.
  AutoPtr<IGrob> held(grob);
  if (held != nullptr && held->ExistMessage("PaintMsg")) held->Invoke("PaintMsg", static_cast<Long>(sender));
}

}  // namespace Varnoth::Wexel
