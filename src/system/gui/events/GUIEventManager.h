#pragma once
// Brings the window's "MouseMsg" and "KeybdMsg" into the GUI: each message is copied into a
// message grob and invoked by its GUI name on the grob holding the GUI mouse capture, else on the
// window-manager grob. While the GUI holds the mouse it keeps the window capture and stops the
// notification, so that later listeners do not see the mouse.
#include <array>

#include "Notifier.h"
#include "Voxadel/IGrob.h"
#include "Wexel/IGUIEventManager.h"

namespace Varnoth::Wexel {

class CGUIEventManager : public CObject<Core::CBaseNotifyListener, IGUIEventManager> {
public:
  static constexpr ULong implID = 366059;

  // Made by the GUI world with its window manager.
  CGUIEventManager();
  const char* GetName() override { return "CGUIEventManager"; }

  // IGUIEventManager
  Long SetCapture(Voxadel::IGrob* grob) override;
  Long ReleaseCapture(Voxadel::IGrob* grob) override;
  Long GetCapture(Voxadel::IGrob*& grob) override;
  Voxadel::IGrob* GetMouseMessageGrob() override;
  Voxadel::IGrob* GetKeybdMessageGrob() override;
  Long GetWidth() override;
  Long GetHeight() override;

  // INotifyListener
  ListenerRetInfo Notify(const FastString& key, Core::INotifier* notifier, Core::CNotificationInfo* info) override;

protected:
  ~CGUIEventManager() override;
};

}  // namespace Varnoth::Wexel
