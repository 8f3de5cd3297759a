#pragma once
// The grob list: a GUI container whose items stand one under the other, 20 base units apart, by
// the place each had when it was added (a removal moves no other item). Text items take their
// size from the list's "iTextSize", "iTextHeight" and "iTextWidth". The list draws nothing of its
// own; its grob's behaviour, when it has one, passes the paint on to the items.
#include <vector>

#include "containers/GUIChildContainer.h"
#include "Wexel/GUIHandles.h"
#include "Wexel/IGUIContainer.h"
#include "Wexel/IGrobList.h"

namespace Varnoth::Wexel {

class CGrobList : public CObject<CGUIChildContainer, IGrobList, IGUIContainer> {
public:
  static constexpr ULong implID = 665773;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Wexel::CGrobList";

  const char* GetName() override { return "GrobList"; }
  ULong GetImplID() override { return implID; }

  // Takes the list's handles, ties every item to the list again (after a load) and adds the
  // events "geAddedSubGrob", "geRemovedSubGrob" and "geClearedPanel": items added, removed or
  // cleared before it throw none.
  void Init() override;

  // IGrobContainer. A removed item is first announced by the message "RemoveControl" on the list.
  void AddSubGrob(Voxadel::IGrob* grob) override;
  void RemoveSubGrob(Voxadel::IGrob* grob) override;
  void ClearSubGrobs() override;

  // IGrobList
  Voxadel::IGrob* AddTextItem(const char* text) override;
  void AddItem(Voxadel::IGrob* item) override { AddSubGrob(item); }
  void SetFirstItem(Long first) override;
  void SetNumShowItems(Long count) override;
  Long UpdatePressedItems() override;
  Voxadel::IGrob* GetPressedItem(Long index) override;
  Long GetPressedItemIndex(Long index) override;

  // IGUIContainer
  Math::CPoint3f& GetPosition(Math::CPoint3f& position) override;
  ReprHdls& GetSubGrobHandles(ReprHdls& handles, ULong index) override;
  // Every visible item is tried, last to first, so that where items overlap the one of the lowest
  // place wins; an item that is a GUI container answers for the point, even with nothing. No item
  // hit: the list itself, or nothing when it is transparent.
  Voxadel::IGrob* HitTest(float x, float y) override;
  void BringToFront(Voxadel::IGrob*) override {}
  bool HasContentsArea() override { return false; }
  void GetContentsArea(float&, float&, float&, float&) override {}
  void GetContentsDisplacement(float&, float&) override {}
  Math::CPoint3f& GetContentsPosition(Math::CPoint3f& position) override { return GetPosition(position); }

  // ISerializable: the grob's data under "parent_version", then the items in order in the vector
  // node "PanelContainerControls". Items read back keep the places they were saved with.
  unsigned char GetVersion() override { return 0; }
  void Unserialize(Core::CSerializationManager& manager, unsigned char version, void* userData) override;

protected:
  ~CGrobList() override = default;
  void OnGrobDestroy() override { ReleaseChildren(); }
  // The pressed items leave with them.
  void ReleaseChildren() override;

private:
  // The list's own properties, taken at Init.
  struct OwnHandles {
    ULong position = 0, transparent = 0, firstItem = 0, numShowItems = 0, textSize = 0, textHeight = 0,
          textWidth = 0;
  };

  Voxadel::IGrob* Self() { return this; }
  void LinkTextSize(Voxadel::IGrob* item);
  void PlaceAt(const Child& child, ULong index);
  // An item at the point gives the result: itself, or its own hit test's answer; a miss leaves it.
  void HitItem(const Child& child, float x, float y, Voxadel::IGrob*& result);

  std::vector<Voxadel::IGrob*> m_pressed;  // not held: an item removed leaves this list too
  OwnHandles m_own;
  bool m_restoring = false;  // items read back keep their saved places
};

}  // namespace Varnoth::Wexel
