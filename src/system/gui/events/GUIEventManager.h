#pragma once
// Brings the window's "MouseMsg" and "KeybdMsg" into the GUI: each message is copied into a
// message grob and invoked by its GUI name on the grob holding the GUI mouse capture, else on the
// window-manager grob. It listens before the viewports; while the GUI holds the mouse it keeps the
// window capture and stops the notification, so that later listeners do not see the mouse.
#include <array>

#include "ConfigSystem.h"
#include "Kelm/KelmNotifications.h"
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

private:
  // Handles of the mouse message grob's properties, in the order of its component.
  enum MouseProperty { eModifier, eXCoord, eYCoord, eXDelta, eYDelta, eWheelRotation, eMouseProperties };
  // Handles of the keyboard message grob's properties.
  enum KeyboardProperty { eChar, eKeyStatus, eKeyboardProperties };

  void CreateMessageGrobs();
  void ReleaseMessageGrobs();
  void LeaveKelm();
  ListenerRetInfo OnMouse(Kelm::CMouseMsgNotificationInfo& mouse);
  ListenerRetInfo OnKeyboard(const Kelm::CKeybdMsgNotificationInfo& keyboard);
  void WriteMouseMessage(const Kelm::CMouseMsgNotificationInfo& mouse);
  // The identity the window capture is taken under.
  ICommon* Self() { return GetInterface(ICommon::iid); }

  Core::INotifier* m_kelm = nullptr;  // no reference: the window layer outlives the GUI
  ULong m_mouseSlot = 0;
  ULong m_keyboardSlot = 0;
  ULong m_mouseListener = 0;
  ULong m_keyboardListener = 0;
  AutoPtr<Voxadel::IGrob> m_mouseMessageGrob;
  AutoPtr<Voxadel::IGrob> m_keyboardMessageGrob;
  std::array<ULong, eMouseProperties> m_mouseHandles{};
  std::array<ULong, eKeyboardProperties> m_keyboardHandles{};
  AutoPtr<Voxadel::IGrob> m_captureGrob;
  bool m_captured = false;  // GetCapture's state: 1 while a grob holds the mouse
  Core::CProperty* m_widthProperty = nullptr;
  Core::CProperty* m_heightProperty = nullptr;
};

}  // namespace Varnoth::Wexel
