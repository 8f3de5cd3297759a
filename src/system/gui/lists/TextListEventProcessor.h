#pragma once
// The text list: a panel that shows a window of rows out of a longer list of strings, lets the
// user pick one row (or none) and scrolls with its child "VerticalScrollBar". The strings and the
// selection live here; the rows are check-text grobs (made from "TextListData.sCheckTextGrob",
// named "TextItem") that the list creates inside its grob and fills again at the paint after each
// change. Clients fill it with "AddItemMsg", "RemoveItemMsg", "ClearTextListMsg" and choose with
// "SelectItemMsg", each naming the string by the message grob's "sName". The choice shows in
// "TextListData.iSelectedItem" (-1 for none) and "TextListData.sSelectedItemText", reaches the
// parent as "SelectionChanged" and is thrown as "geSelectionChanged".
//
// Rows are neither saved with the grob nor is the selection: "PreSaveMsg" takes them away and
// "PostSaveMsg" brings them back. A list without a scroll bar does without it.
#include <array>
#include <string>
#include <vector>

#include "ClampedCast.h"
#include "Wexel/EventProcessor.h"
#include "behaviours/NamedChildren.h"
#include "lists/TextListItems.h"

namespace Varnoth::Wexel {

class CTextListEventProcessor : public CEventProcessor {
public:
  static constexpr ULong implID = 201783;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Wexel::CTextListEventProcessor";

  // Its own messages, after the base's.
  enum Message : ULong {
    eScrollBarMoveMsg = eGUIMessageCount, eStartMoveMsg, eEndMoveMsg, eAddItemMsg, eRemoveItemMsg,
    eClearTextListMsg, eItemPressedMsg, eItemReleasedMsg, eItemDblClickedMsg, eSelectItemMsg, eMessageCount
  };

  CTextListEventProcessor();
  const char* GetName() override { return "CTextListEventProcessor"; }

  void ReConnectToGrob(Voxadel::IGrob* grob, const char* prefix) override;
  void AddProperties(const char* prefix) override;
  void RemoveProperties(const char* prefix) override;
  void Init() override;
  ULong GetNumMessages() override { return eMessageCount; }
  void GetMessageInfo(ULong index, std::string& name, ULong& id, std::string& parameterComponent,
                      ULong& priority) override;
  void Invoke(ULong index, Long parameter) override;
  ListenerRetInfo Notify(const FastString& key, Core::INotifier* notifier, Core::CNotificationInfo* info) override;
  void OnPaint(Voxadel::IGrob* message) override;

protected:
  ~CTextListEventProcessor() override = default;
  // The rows' order is the display order.
  bool RaisesFocusedChild() const override { return false; }

  virtual void OnScrollBarMove(Voxadel::IGrob* scrollBar);
  virtual void OnStartMove(Voxadel::IGrob*) {}
  virtual void OnEndMove(Voxadel::IGrob*) {}
  virtual void OnAddItem(Voxadel::IGrob* message);
  virtual void OnRemoveItem(Voxadel::IGrob* message);
  virtual void OnClearTextList(Voxadel::IGrob* message);
  virtual void OnSelectItem(Voxadel::IGrob* message);
  virtual void OnItemPressed(Voxadel::IGrob* row);
  virtual void OnItemReleased(Voxadel::IGrob* row);
  virtual void OnItemDblClicked(Voxadel::IGrob* row);
  void OnResize() override;
  void OnPreSave() override;
  void OnPostSave() override;

private:
  // In the order the list adds them.
  enum Property {
    eRowFile, eAlwaysSelected, eNumShowItems, eFirstItem, eSelectedItem, eSelectedText, eTextSize, eTextHeight,
    eTextWidth, eUseDblClick, ePropertyCount
  };
  enum Event { eSelectionChangedEvent, eItemDblClickedEvent, eEventCount };

  void Dispatch(ULong index, Voxadel::IGrob* grob);
  void ReadProperties();
  void OnPropertyWritten(ULong handle);
  Long ReadLong(Property property) const;

  // ---- The selection ----
  // Writes the two selection properties, tells the parent and throws "geSelectionChanged".
  void AnnounceSelection();
  void WriteSelection(Long index, const std::string& text);
  // The row's place among the shown rows, or -1.
  Long ShownRowOf(Voxadel::IGrob* row) const;

  // ---- Scrolling ----
  // Items beyond a window that starts at the first: what the scroll bar's value spans.
  // The first item and the row count may be anything a script wrote: these are reckoned wide.
  Long Range() const { return ClampedCast<Long>(Int64{m_items.Count()} - m_numShowItems); }
  Long ItemAtRow(Long row) const { return ClampedCast<Long>(Int64{m_firstItem} + row); }
  void SetFirstItem(Long first);
  // The scroll bar's step and value follow the first item shown; a paint after a change of the
  // strings brings them up to date too.
  void FollowFirstItem();
  void SetScrollStep(float step);
  void SetScrollValue(float value);
  float ScrollValue() const;
  // Enabled and visible, or disabled and invisible: a list that shows all its items has nothing to scroll.
  void EnableScrollBar(bool enabled);
  // "ShowMsg" or "HideMsg" on the scroll bar, the list laid out again for it.
  void ShowScrollBar(bool shown);
  Voxadel::IGrob* ScrollBar() const;
  void TakeScrollBarHandles();

  // ---- The rows (TextListRows.cpp) ----
  void MatchRowsToWindow();
  void CreateRow();
  // A row file that lacks what a row needs: the row goes again and the error names it.
  void RequireRowPart(Voxadel::IGrob* row, bool present, const char* message);
  void RemoveRows();
  void RemoveRow(Voxadel::IGrob* row);
  void FillRows();
  void FillRow(Voxadel::IGrob* row, Long item);

  CNamedChildren m_children;
  std::array<ULong, ePropertyCount> m_handles{};
  std::array<ULong, eEventCount> m_events{};
  ReprHdls m_scrollBarHandles{};
  ULong m_scrollValueHandle = 0;
  ULong m_scrollStepHandle = 0;

  std::string m_rowFile;
  bool m_alwaysSelected = false;
  Long m_firstItem = 0;
  Long m_numShowItems = 5;
  Long m_textSize = 10;
  Long m_textHeight = 17;
  Long m_textWidth = 100;
  bool m_useDblClick = true;

  CTextListItems m_items;
  std::vector<AutoPtr<Voxadel::IGrob>> m_rows;

  bool m_painting = false;
  bool m_scrollUpdate = false;
  bool m_scrollBarShown = false;
  bool m_dirty = true;
  bool m_initialised = false;
};

}  // namespace Varnoth::Wexel
