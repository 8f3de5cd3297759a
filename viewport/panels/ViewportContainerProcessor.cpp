#include "panels/ViewportContainerProcessor.h"

#include "Voxadel/IGrob.h"
#include "Voxadel/IGrobContainer.h"
#include "panels/PanelInputMessages.h"

namespace Mirevo {

using namespace Varnoth;

CViewportContainerProcessor::CViewportContainerProcessor() : CPanelProcessor(kPanelInputMessages) {}

// By index within the current count: a sub-grob's handler may add or remove sub-grobs.
void CViewportContainerProcessor::Invoke(ULong index, Long parameter) {
  if (index >= ePanelInputMessageCount || Grob() == nullptr) return;
  auto* container = static_cast<Voxadel::IGrobContainer*>(Grob()->GetInterface(Voxadel::IGrobContainer::iid));
  if (container == nullptr) return;
  for (ULong i = 0; i < container->GetNumSubGrobs(); ++i) {
    AutoPtr<Voxadel::IGrob> child(container->GetSubGrob(i));  // its handler may drop the container's reference
    if (child != nullptr) child->Invoke(kPanelInputMessages[index], parameter);
  }
}

}  // namespace Mirevo
