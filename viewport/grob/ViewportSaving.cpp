// Saving and loading a viewport: the grob's data under the grob's version, then its sub-grobs.
#include "grob/Viewport.h"

namespace Mirevo {

// Written as the grob container base writes itself: "parent_version", the grob's data, the
// sub-grobs.
void CViewport::Serialize(Varnoth::Core::CSerializationManager& manager, void* userData) {
  CBaseGrobContainerVector::Serialize(manager, userData);
}

// Each sub-grob read is made this viewport's child and handed to the grob manager, which
// initialises it.
void CViewport::Unserialize(Varnoth::Core::CSerializationManager& manager, unsigned char version, void* userData) {
  m_attachedGrobs.clear();
  UnserializeGrobData(manager, version, GetVersion(), "viewport", userData);
  UnserializeSubGrobs(manager, "SubGrobs", userData);
}

}  // namespace Mirevo
