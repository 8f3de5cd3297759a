#pragma once
// The behaviour of a GUI grob and the base of every widget behaviour. It turns the 31 GUI messages
// (kGUIMessages) into calls of its handlers, keeps the grob's "LocalState." flags in a cache and
// reacts when one of them changes, raises "ge" events on its grob at hover, focus, enabling,
// visibility, transparency and modal changes, passes the keyboard focus up the chain of parents
// and takes it back down, and chooses the grob's look on "PaintMsg" before passing the paint on
// to its sub-grobs.
//
// A widget derived from it adds its messages from index eGUIMessageCount on (answering them in
// GetNumMessages, GetMessageInfo and Invoke and passing lower indexes here), its properties
// ("<Widget>Data.<field>") in AddProperties after this class's, and its "ge" events in Init.
#include <array>
#include <span>
#include <string>

#include "Notifier.h"
#include "Voxadel/IBehaviorProcessor.h"
#include "Voxadel/IGrob.h"
#include "Voxadel/IGrobConnectable.h"
#include "Wexel/GUIHandles.h"
#include "Wexel/GUIMessages.h"
#include "Wexel/IEventProcessor.h"

namespace Varnoth::Voxadel {
class IGrobContainer;
class IGrobManager;
}  // namespace Varnoth::Voxadel

namespace Varnoth::Wexel {

class IWindowManager;

class CEventProcessor
    : public CObject<Core::CBaseNotifyListener, Voxadel::IGrobConnectable, Voxadel::IBehaviorProcessor, IEventProcessor> {
public:
  static constexpr ULong implID = 453187;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Wexel::CEventProcessor";

  // Takes the grob manager from "Kelm.grobManager".
  CEventProcessor();
  const char* GetName() override { return "CEventProcessor"; }
  // Widget behaviours are known to the kernel by their registration only.
  ULong GetImplID() override { return 0; }

  // IGrobConnectable
  void ConnectToGrob(Voxadel::IGrob* grob) override;
  Voxadel::IGrob* GetConnectedGrob() override { return m_grob; }
  void ReConnectToGrob(Voxadel::IGrob* grob, const char* prefix) override;
  void AddProperties(const char* prefix) override;
  void RemoveProperties(const char* prefix) override;
  void AddMessageProcessors() override;
  void RemoveMessageProcessors() override;

  // IBehaviorProcessor
  void Init() override;
  void SetGrob(Voxadel::IGrob*) override {}
  ULong GetNumMessages() override { return eGUIMessageCount; }
  void GetMessageInfo(ULong index, std::string& name, ULong& id, std::string& parameterComponent,
                      ULong& priority) override;
  void Invoke(ULong index, Long parameter) override;
  void Shutdown() override {}

  // INotifyListener: the grob's "SetProp", "GrobDestroy" and "SetParent".
  ListenerRetInfo Notify(const FastString& key, Core::INotifier* notifier, Core::CNotificationInfo* info) override;

  // IEventProcessor
  void OnCharEntry(Voxadel::IGrob*) override {}
  void OnKeyDown(Voxadel::IGrob*) override {}
  void OnKeyUp(Voxadel::IGrob*) override {}
  void OnAppCommand(Voxadel::IGrob*) override {}
  // A click asks the window manager for the keyboard focus.
  void OnLeftButtonDown(Voxadel::IGrob* message) override;
  void OnLeftButtonUp(Voxadel::IGrob*) override {}
  void OnLeftButtonDoubleClick(Voxadel::IGrob*) override {}
  void OnMiddleButtonDown(Voxadel::IGrob*) override {}
  void OnMiddleButtonUp(Voxadel::IGrob*) override {}
  void OnMiddleButtonDoubleClick(Voxadel::IGrob*) override {}
  void OnRightButtonDown(Voxadel::IGrob*) override {}
  void OnRightButtonUp(Voxadel::IGrob*) override {}
  void OnRightButtonDoubleClick(Voxadel::IGrob*) override {}
  void OnMouseWheel(Voxadel::IGrob*) override {}
  void OnMouseMove(Voxadel::IGrob*) override {}
  void OnMouseIn(Voxadel::IGrob* message) override;
  void OnMouseOut(Voxadel::IGrob* message) override;
  void OnSetFocus(Voxadel::IGrob* message) override;
  void OnKillFocus(Voxadel::IGrob* message) override;
  void OnGetFocus(Voxadel::IGrob* child) override;
  void OnLostFocus(Voxadel::IGrob* child) override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnVisible() override;
  void OnInvisible() override;
  void OnTransparent() override;
  void OnNotTransparent() override;
  void OnPaint(Voxadel::IGrob* message) override;

protected:
  ~CEventProcessor() override;

  // ---- Handlers a widget overrides ----
  virtual void OnShow();
  virtual void OnHide();
  virtual void OnResize();
  virtual void OnDoModal(Voxadel::IGrob* message);
  virtual void OnEndModal(Voxadel::IGrob* message);
  virtual void EndModal();
  virtual void OnDestroy();
  virtual void OnSetParent(Voxadel::IGrobContainer* previous, Voxadel::IGrobContainer* current);
  virtual void OnRemovedSubGrob(Voxadel::IGrob*) {}
  virtual void OnAddedSubGrob(Voxadel::IGrob*) {}
  virtual void OnClearedPanel(Voxadel::IGrob*) {}
  virtual void OnPreSave();
  virtual void OnPostSave();
  virtual void AddRepresentationProperties();
  virtual void RemoveRepresentationProperties();
  // Whether a descendant taking the focus comes to the front of the grob's GUI container; a grob
  // whose sub-grobs' order means something (the items of a group) keeps it.
  virtual bool RaisesFocusedChild() const { return true; }

  // ---- What widgets share ----
  Voxadel::IGrob* Grob() const { return m_grob; }
  ULong InstanceId() const { return m_instanceId; }
  const std::string& Prefix() const { return m_prefix; }
  const ReprHdls& Handles() const { return m_reprHandles; }
  Voxadel::IGrobManager* GrobManager() const { return m_grobManager; }
  // The grob of `instanceId`, or null when the grob manager knows none (a grob already destroyed).
  Voxadel::IGrob* GrobById(Long instanceId) const;
  // The grob's parent container as a grob, or null.
  Voxadel::IGrob* ParentGrob() const;
  // The GUI world's window manager and its grob, looked up at each use, never kept: null when there
  // is no world; the grob is null too while the window manager is being destroyed (the grob
  // manager no longer knows it then, though it still stands in the world as it lets its panels go).
  IWindowManager* WindowManager() const;
  Voxadel::IGrob* WindowManagerGrob() const;
  // `message` with the grob's instance id on the window-manager grob; with `onlyIfListed`, only
  // when that grob has the message.
  void InvokeOnWindowManager(const char* message, bool onlyIfListed = false);
  // `message` with the grob's instance id on the parent grob, when it has the message.
  void InvokeOnParent(const char* message);
  // `message` with `parameter` on `receiver`, held for the call (its handlers may let go of the
  // last other reference to it); nothing without a receiver, or when it lacks the message.
  static void InvokeOn(Voxadel::IGrob* receiver, const char* message, Long parameter);
  // Throws one of the grob's events with the grob's instance id.
  void Throw(ULong eventId);
  // "PaintMsg" with the grob's instance id on every direct sub-grob that has it, in order.
  void PaintSubGrobs();

  // The cached "LocalState." flags.
  bool IsDisabled() const { return m_disabled; }
  bool IsInBBox() const { return m_inBBox; }
  bool IsVisible() const { return m_visible; }
  bool IsTransparent() const { return m_transparent; }
  bool IsSelectable() const { return m_selectable; }
  bool IsSelected() const { return m_selected; }
  bool UsesDoubleClick() const { return m_useDblClick; }
  bool IsInModal() const { return m_inModal; }
  // The handle of "soRepresentation", 0 when the grob draws through "ControlForms.".
  ULong RepresentationHandle() const { return m_representationHandle; }
  // The handles of "Representations.soDefault/Selected/DisabledRepresentation" (0 when not added).
  ULong DefaultRepresentation() const { return m_defaultRepr; }
  ULong SelectedRepresentation() const { return m_selectedRepr; }
  ULong DisabledRepresentation() const { return m_disabledRepr; }
  // GetMessageInfo for a widget whose own messages follow the base's: `ownNames` from index
  // eGUIMessageCount on, each with the base component and the GUI priority; lower indexes are the
  // base's, and an index past both is an error naming the widget.
  void DescribeMessage(std::span<const char* const> ownNames, ULong index, std::string& name, ULong& id,
                       std::string& parameterComponent, ULong& priority);
  // Adds one of the "Representations." object properties as the base adds its own three.
  ULong AddRepresentationProperty(const char* name);

private:
  // The base's events, in the order Init adds them.
  enum Event {
    eMouseInEvent, eMouseOutEvent, eGetFocusEvent, eLostFocusEvent, eDisabledEvent, eEnabledEvent,
    eVisibleEvent, eInvisibleEvent, eTransparentEvent, eNotTransparentEvent, eStartModalEvent,
    eEndModalEvent, eResizeEvent, eEventCount
  };
  // The grob's notifier slots the base listens to, in the order it joins them.
  enum Slot { eSetPropSlot, eRemPropSlot, eGrobDestroySlot, eSetParentSlot, eSlotCount };
  // The "LocalState." flags, in the order of their handles.
  enum Flag { eDisabledFlag, eInBBoxFlag, eVisibleFlag, eTransparentFlag, eSelectableFlag, eSelectedFlag,
              eBackgroundFlag, eUseDblClickFlag, eFlagCount };

  void DispatchMessage(ULong index, Voxadel::IGrob* message);
  void OnPropertySet(ULong handle);
  void ReadFlags();
  void WriteFlag(Flag flag, bool value);
  bool ReadFlag(Flag flag);
  bool& Cached(Flag flag);
  // Reads the flag into the cache; whether its value changed.
  bool Refresh(Flag flag);
  void ChooseRepresentation();
  // Takes the focus for the grob itself (`focused` is the grob) or for a descendant.
  void TakeFocus(ULong focused);
  void GiveUpFocus(ULong focused);
  // The container to tell of a focus change: the one just left while the grob changes parent.
  Voxadel::IGrob* FocusParent() const;

  Voxadel::IGrob* m_grob = nullptr;  // the grob owns its behaviour, not the reverse
  Core::INotifier* m_notifier = nullptr;
  ULong m_instanceId = 0;
  ReprHdls m_reprHandles{};
  Voxadel::IGrobManager* m_grobManager = nullptr;  // no reference: it outlives every grob
  std::string m_prefix;
  std::array<ULong, eSlotCount> m_slots{};
  std::array<ULong, eSlotCount> m_listeners{};
  std::array<ULong, eFlagCount> m_flagHandles{};
  ULong m_representationHandle = 0;
  bool m_disabled = false;
  bool m_inBBox = false;
  bool m_visible = false;
  bool m_transparent = false;
  bool m_selectable = false;
  bool m_selected = false;
  bool m_background = false;
  bool m_useDblClick = false;
  ULong m_defaultRepr = 0;
  ULong m_selectedRepr = 0;
  ULong m_disabledRepr = 0;
  bool m_needsRepaint = false;
  bool m_inModal = false;
  bool m_saving = false;
  bool m_changingParent = false;
  Voxadel::IGrobContainer* m_previousParent = nullptr;
  std::array<ULong, eEventCount> m_events{};
};

}  // namespace Varnoth::Wexel
