/*
 * Forwards focus changes and viewport events to the handler of the mold's line collection, asked
 * of the mold at each call so that a newly loaded collection is reached at once.
 */
#include "mold/Mold3DEventHandler.h"

#include "mold/Mold.h"

namespace Mirevo {

I3DEventHandler* CMold3DEventHandler::LinesHandler() const {
  return m_mold != nullptr ? m_mold->LinesHandler() : nullptr;
}

void CMold3DEventHandler::AcquireFocus(Varnoth::Long focusMode) {
  if (I3DEventHandler* lines = LinesHandler()) lines->AcquireFocus(focusMode);
}

void CMold3DEventHandler::NotifyEvent(ViewportEvent3D* event) {
  if (I3DEventHandler* lines = LinesHandler()) lines->NotifyEvent(event);
}

void CMold3DEventHandler::LoseFocus() {
  if (I3DEventHandler* lines = LinesHandler()) lines->LoseFocus();
}

}  // namespace Mirevo
