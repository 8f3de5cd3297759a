#pragma once
// Working a mold modifier without its panel on screen: sections selected as a click selects them,
// and the panel's messages run on the modifier's behaviour processor as the panel sends them.
#include <initializer_list>
#include <string>

#include "BaseObject.h"
#include "Mirevo/ILineCollection.h"
#include "Mirevo/IMold.h"
#include "Render/IRenderSystemClient.h"
#include "Voxadel/IBehaviorProcessor.h"
#include "shift/ShiftModifier.h"

namespace GarmentPrograms {

using namespace Varnoth;

// Selects the sections through the mold's line collection, whose selection is the mold's, as a
// click would.
inline void SelectSections(Mirevo::IMold& mold, std::initializer_list<std::uint16_t> sections) {
  auto* client = static_cast<Render::IRenderSystemClient*>(mold.GetInterface(Render::IRenderSystemClient::iid));
  Render::IRenderSystemClient* drawn = nullptr;
  Math::CTransformf transform = Math::CTransformf::Identity();
  client->GetSubObject(0, drawn, transform);
  auto* lines = static_cast<Mirevo::ILineCollection*>(drawn->GetInterface(Mirevo::ILineCollection::iid));
  lines->ClearSelection();
  for (std::uint16_t s : sections) lines->SelectLine(s, true);
  mold.GetNumSelectedSections();
}

// Runs the panel message of that name on a modifier's behaviour processor, as its panel would; false
// when it has no such message.
inline bool RunPanelMessage(Voxadel::IBehaviorProcessor& processor, const char* message, Long sender = 0) {
  for (ULong i = 0; i < processor.GetNumMessages(); ++i) {
    std::string name, component;
    ULong id = 0, priority = 0;
    processor.GetMessageInfo(i, name, id, component, priority);
    if (name != message) continue;
    processor.Invoke(i, sender);
    return true;
  }
  return false;
}

// A drag of the shift panel's slider over the selected sections: its start, one step of the
// amount, its end.
inline void DragShift(Mirevo::CShiftModifier& shift, float step) {
  RunPanelMessage(shift, "StartMoveMsg");
  shift.ShiftSelected(step);
  RunPanelMessage(shift, "EndMoveMsg");
}

}  // namespace GarmentPrograms
