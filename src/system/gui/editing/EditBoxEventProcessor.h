#pragma once
// The edit box: a one-line text field. It keeps the text in "EditBoxData.sText", takes characters
// and editing keys from the keyboard focus, moves a caret measured by the font of its "Text"
// child, selects with Shift and the arrows or by dragging, copies, cuts and pastes through the
// GUI's own clipboard, may show the text masked with asterisks, cuts it to
// "EditBoxData.iMaxLength", and tells its parent ("TextChanged") and its listeners
// ("geTextChanged") around every edit. The caret blinks on a process timer while the box has the
// focus. It draws nothing itself: its sub-grobs "Text", "Cursor" and "SelectionBox01" to "03" do.
#include <string>

#include "Kelm/IKelmTimer.h"
#include "Wexel/EventProcessor.h"
#include "editing/EditBoxParts.h"
#include "editing/EditedText.h"

namespace Varnoth::Wexel {

class CEditBoxEventProcessor : public CEventProcessor {
public:
  static constexpr ULong implID = 686066;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Wexel::CEditBoxEventProcessor";
  const char* GetName() override { return "CEditBoxEventProcessor"; }

  void AddProperties(const char* prefix) override;
  void RemoveProperties(const char* prefix) override;
  // Raises an error naming the grob when it has no "Text" or no "Cursor" child.
  void Init() override;
  // The grob's own property writes, and the blink timer's ticks (answered 1).
  ListenerRetInfo Notify(const FastString& key, Core::INotifier* notifier, Core::CNotificationInfo* info) override;

  void OnCharEntry(Voxadel::IGrob* message) override;
  void OnKeyDown(Voxadel::IGrob* message) override;
  void OnKeyUp(Voxadel::IGrob* message) override;
  // Shift released while another grob had the focus never reaches the box: it is let go here.
  void OnKillFocus(Voxadel::IGrob* message) override;
  void OnLeftButtonDown(Voxadel::IGrob* message) override;
  void OnLeftButtonUp(Voxadel::IGrob* message) override;
  void OnMouseMove(Voxadel::IGrob* message) override;

protected:
  ~CEditBoxEventProcessor() override;

private:
  // ---- Properties and display (EditBoxEventProcessor.cpp) ----
  void ReadProperties();
  void TakeWrittenProperty(ULong handle);
  void TakeWrittenText();
  void TakeMaxLength();
  void TakePassword();
  void LinkShownText();
  void ShowMask();
  // The text as shown: asterisks when masked.
  std::string ShownText() const;
  void Refresh();
  // The text written to "EditBoxData.sText" without the write resetting the caret.
  void WriteText();
  // "TextChanged" to the parent, then "geTextChanged".
  void NotifyChange();
  void StartBlinking();
  void StopBlinking();
  void Blink();
  Core::INotifier* TimerNotifier() const;

  // ---- Keyboard (EditBoxKeys.cpp) ----
  // What a character does; false for those that end there, without the closing steps.
  bool ApplyCharacter(unsigned char c);
  void InsertCharacter(unsigned char c);
  void CloseEdit();
  void DeleteSelection();
  void DeleteAtCaret();

  // ---- Mouse (EditBoxMouse.cpp) ----
  // The hit test of the message's point on the shown text, mapped to a character place.
  std::size_t PlaceOfHit(Long hit) const;
  Long HitTestAt(Voxadel::IGrob* message, bool truncateOrigin);

  CEditedText m_edit;
  CEditBoxParts m_parts;
  bool m_numeric = false;
  Long m_maxLength = 256;
  bool m_masked = false;
  bool m_shiftHeld = false;
  bool m_dragging = false;
  bool m_writingText = false;
  bool m_initialised = false;
  ULong m_textHandle = 0;
  ULong m_numericHandle = 0;
  ULong m_maxLengthHandle = 0;
  ULong m_passwordHandle = 0;
  ULong m_textChangedEvent = 0;
  AutoPtr<Kelm::IKelmTimer> m_timer;

  // An accent typed in any edit box waits for the next character typed in any of them.
  static bool s_deadKeyPending;
};

}  // namespace Varnoth::Wexel
