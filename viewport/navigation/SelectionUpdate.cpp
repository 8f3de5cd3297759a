#include "navigation/SelectionUpdate.h"

#include <algorithm>
#include <vector>

#include "Mirevo/I3DEventHandler.h"
#include "Mirevo/IViewport.h"
#include "Mirevo/SensitiveInterfaces.h"
#include "grob/ObjectIdentity.h"

namespace Mirevo {

namespace {

bool Contains(const HitList& entries, ISensitive* object) {
  return std::any_of(entries.begin(), entries.end(),
                     [object](const CHitTestInfo& entry) { return SameObject(entry.object, object); });
}

// Drops every hit on the object; true when there was one.
bool DropHitsOn(HitList& hits, ISensitive* object) {
  const auto kept = std::remove_if(hits.begin(), hits.end(),
                                   [object](const CHitTestInfo& hit) { return SameObject(hit.object, object); });
  const bool dropped = kept != hits.end();
  hits.erase(kept, hits.end());
  return dropped;
}

void AddEach(IViewport& viewport, const HitList& hits, Varnoth::Long focusMode) {
  for (auto hit = hits.rbegin(); hit != hits.rend(); ++hit) viewport.AddToSelection(*hit, focusMode);
}

// Keeps what was hit again, lets the rest go, then adds what is new.
void Replace(IViewport& viewport, HitList& hits) {
  std::vector<CHitTestInfo>& selection = *viewport.GetSelection();
  for (size_t i = selection.size(); i-- > 0;) {
    if (i >= selection.size()) continue;  // a focus call may have shortened it
    Varnoth::AutoPtr<ISensitive> object = selection[i].object;
    if (!DropHitsOn(hits, object)) viewport.RemoveFromSelection(object);
  }
  AddEach(viewport, hits, eFocusPlain);
}

void Add(IViewport& viewport, HitList& hits) {
  const HitList& selection = *viewport.GetSelection();
  std::erase_if(hits, [&selection](const CHitTestInfo& hit) { return Contains(selection, hit.object); });
  AddEach(viewport, hits, eFocusShift);
}

void Toggle(IViewport& viewport, HitList& hits) {
  // Judged against the selection as it was, so that a second hit on one object does not add it back.
  const HitList before = *viewport.GetSelection();
  HitList fresh;
  for (const CHitTestInfo& hit : hits) {
    if (Contains(before, hit.object)) {
      viewport.RemoveFromSelection(hit.object);
    } else {
      fresh.push_back(hit);
    }
  }
  AddEach(viewport, fresh, eFocusControl);
}

}  // namespace

void UpdateSelection(IViewport& viewport, HitList hits, const CSelectionKeys& keys) {
  if (keys.controlHeld) {
    if (keys.controlToggles) Toggle(viewport, hits);
  } else if (keys.shiftHeld) {
    if (keys.shiftAdds) Add(viewport, hits);
  } else {
    Replace(viewport, hits);
  }
}

}  // namespace Mirevo
