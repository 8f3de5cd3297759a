#pragma once
// A GUI container that stacks its items one under the other (check-box texts, mostly) and tells
// which of its check items are pressed.
#include "BaseObject.h"

namespace Varnoth::Voxadel {
class IGrob;
}

namespace Varnoth::Wexel {

class IGrobList : public ICommon {
public:
  static constexpr Long iid = 634645;

  // [4] A new check-box text item showing `text`, added at the end; the list holds it (no
  // reference is added for the caller).
  virtual Voxadel::IGrob* AddTextItem(const char* text) = 0;
  // [5] Appends the grob as an item.
  virtual void AddItem(Voxadel::IGrob* item) = 0;
  // [6] Written to "iFirstItem" and "iNumShowItems"; the list itself neither scrolls nor hides.
  virtual void SetFirstItem(Long first) = 0;
  virtual void SetNumShowItems(Long count) = 0;
  // [8] Collects the items whose "CheckButtonData.bPressed" is true, in list order; how many.
  virtual Long UpdatePressedItems() = 0;
  // [9] The pressed item of that place among the last collected, no reference added; null past them.
  virtual Voxadel::IGrob* GetPressedItem(Long index) = 0;
  // [10] The place in the list of the pressed item `index`, or -1.
  virtual Long GetPressedItemIndex(Long index) = 0;

protected:
  ~IGrobList() = default;
};

}  // namespace Varnoth::Wexel
