/*
 * Gives editing tools their shared start-up, plane refresh and cursor changes as free functions
 * that hold no state: the plane copies and the cursor flag belong to the caller. InitToolGrob
 * makes the grob hear its own "SetProp", which it can pass on to RereadPlaneOnSetProp.
 */
#include "tools/ToolGrobBasics.h"

#include "Voxadel/IGrobManager.h"
#include "tools/kernel/PublishedToolsKernel.h"

namespace Mirevo {

using namespace Varnoth;

CToolServices InitToolGrob(Voxadel::CBaseGrob& grob, CCoordRefPlaneProperties& plane) {
  // Attached before the listener is added, so the handles are known when the first change is
  // heard.
  plane.Attach(grob);
  grob.SetInstanceName(grob.GetName());
  grob.AddListener("SetProp", &grob, Core::INotifier::eDefaultPriority);
  return {PublishedToolsKernel(), Voxadel::RunningGrobManager()};
}

void RereadPlaneOnSetProp(Voxadel::IGrob& grob, CCoordRefPlaneProperties& plane, const FastString& key,
                          Core::CNotificationInfo* info) {
  if (const std::optional<ULong> changed = CCoordRefPlaneProperties::ChangedProperty(key, info))
    plane.Reread(grob, *changed);
}

void ShowCrossCursor(IToolsKernel* toolsKernel, bool& cursorSet) {
  if (toolsKernel != nullptr) toolsKernel->SetCursor("CrossCursor");
  cursorSet = true;
}

void ShowArrowCursor(IToolsKernel* toolsKernel, bool& cursorSet) {
  if (toolsKernel != nullptr) toolsKernel->SetCursor("ArrowCursor");
  cursorSet = false;
}

}  // namespace Mirevo
