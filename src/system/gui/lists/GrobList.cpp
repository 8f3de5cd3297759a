/*
 * Keeps a column of child grobs and answers questions about them: where they stand, which is under
 * a point, which are pressed. Items made by AddTextItem go through AddSubGrob like any other,
 * which adopts, links, places and announces them. The pressed items are a snapshot:
 * UpdatePressedItems must run before GetPressedItem and GetPressedItemIndex tell anything new. The
 * snapshot holds bare pointers, so removing and clearing prune it together with the children.
 * Loops that call into items run over a copy of the child list, since an item may change it.
 */
#include "lists/GrobList.h"

#include <algorithm>

#include "ErrorHandler.h"
#include "SerializationManager.h"
#include "Voxadel/IGrob.h"
#include "Voxadel/IGrobManager.h"
#include "Wexel/IGUIText.h"

namespace Varnoth::Wexel {

namespace {

using Voxadel::IGrob;

// An item's own height plays no part, so one taller than this overlaps the next.
constexpr float kItemSpacing = 20.0f;

constexpr const char* kTextTemplate = "DefaultText.grobtemplate.qxx";
constexpr const char* kTextItemName = "TextItem%u";
constexpr const char* kItemBehaviour = "Wexel::CCheckButtonEventProcessor";
constexpr const char* kPressedProperty = "CheckButtonData.bPressed";

struct ItemColour {
  const char* property;
  Math::CPoint4f colour;
};
// States not listed here keep the colours the template gives them.
constexpr ItemColour kItemColours[] = {
    {"TextForms.RepresentationDown.p4Color", {0.0f, 0.7f, 0.0f, 1.0f}},
    {"TextForms.RepresentationDownOver.p4Color", {0.0f, 1.0f, 0.0f, 1.0f}},
    {"TextForms.RepresentationNormalOver.p4Color", {0.5f, 0.5f, 0.5f, 1.0f}},
};

// An item's text property and the list's property it follows.
constexpr std::pair<const char*, const char*> kTextSizeLinks[] = {
    {"iSize", "iTextSize"}, {"iHeight", "iTextHeight"}, {"iWidth", "iTextWidth"}};

template <class T>
T* InterfaceOf(ICommon* object) {
  return object != nullptr ? static_cast<T*>(object->GetInterface(T::iid)) : nullptr;
}

// A handle of 0 gives the fallback back untouched; otherwise the by-value parameter doubles as the
// receiver of the read.
template <class T>
T ValueOf(IGrob* grob, ULong handle, T fallback) {
  if (handle != 0) grob->GetProperty(handle, fallback);
  return fallback;
}

// A text item measures by its text box, any other item by the size behind its handles.
void SizeOf(IGrob* grob, const ReprHdls& handles, float& width, float& height) {
  if (grob->GetInterface(IGUIText::iid) != nullptr) {
    Long textWidth = 0, textHeight = 0;
    grob->GetProperty("iWidth", textWidth);
    grob->GetProperty("iHeight", textHeight);
    width = static_cast<float>(textWidth);
    height = static_cast<float>(textHeight);
    return;
  }
  // A missing size handle counts as 0, which leaves the item hit only on the line or point of its
  // place.
  width = ValueOf(grob, handles.width, 0.0f);
  height = ValueOf(grob, handles.height, 0.0f);
}

}  // namespace

// ---- Init ---------------------------------------------------------------------------------------

void CGrobList::Init() {
  m_own.position = GetPropertyHandle("p3Position");
  m_own.transparent = GetPropertyHandle("LocalState.bTransparent");
  m_own.firstItem = GetPropertyHandle("iFirstItem");
  m_own.numShowItems = GetPropertyHandle("iNumShowItems");
  m_own.textSize = GetPropertyHandle("iTextSize");
  m_own.textHeight = GetPropertyHandle("iTextHeight");
  m_own.textWidth = GetPropertyHandle("iTextWidth");
  Voxadel::IGrobManager* grobManager = Voxadel::RunningGrobManager();
  // A copy: an item's Init may change the list.
  const std::vector<Child> children = m_children;
  for (const Child& child : children) {
    if (grobManager != nullptr) {
      // With no manager running the list starts the item itself, unless it was started before.
      grobManager->AdoptGrob(child.grob);
    } else if (!child.grob->IsInitialised()) {
      child.grob->Init();
    }
    SetSubGrobContainer(child.grob, true);
  }
  RefreshHandlesAndAddEvents();
  CBaseGrobContainer::Init();
}

// ---- The items ----------------------------------------------------------------------------------

void CGrobList::AddSubGrob(IGrob* grob) {
  if (!Adopt(grob)) return;
  if (grob->GetInterface(IGUIText::iid) != nullptr) LinkTextSize(grob);
  // Relies on Adopt having put the grob last: the first item gets index 0 and y 0, the third index
  // 2 and y 40. Items being read back are not moved.
  if (!m_restoring) PlaceAt(m_children.back(), static_cast<ULong>(m_children.size() - 1));
  ThrowAdded(grob);
}

// The item follows whichever of the list's text sizes the list has.
void CGrobList::LinkTextSize(IGrob* item) {
  for (const auto& [itemProperty, listProperty] : kTextSizeLinks) {
    // Both ends are checked first, so a property missing on either side costs only that one link.
    if (ExistProperty(listProperty, nullptr) && item->ExistProperty(itemProperty, nullptr)) {
      item->CreatePropertyLink(itemProperty, GetInstanceID(), listProperty);
    }
  }
}

void CGrobList::PlaceAt(const Child& child, ULong index) {
  ULong position = child.handles.position;
  // Without a kept handle the property is looked up by name, which fills in the handle; an item
  // that has no position at all is left alone.
  if (position == 0 && !child.grob->ExistProperty("p3Position", &position)) return;
  child.grob->SetProperty(position, Math::CPoint3f{0.0f, kItemSpacing * static_cast<float>(index), 0.0f});
}

void CGrobList::RemoveSubGrob(IGrob* grob) {
  if (grob == nullptr || Find(grob) == m_children.end()) return;
  // Keeps the grob alive through the message's handlers and the release, as its pointer is still
  // compared afterwards.
  AutoPtr<IGrob> held(grob);
  const ULong id = grob->GetInstanceID();
  Invoke("RemoveControl", static_cast<Long>(id));
  // The message's handlers may have taken the item out already.
  auto found = Find(grob);
  if (found == m_children.end()) return;
  std::erase(m_pressed, grob);
  ReleaseChild(found);
  ThrowRemoved(id);
}

void CGrobList::ClearSubGrobs() {
  ReleaseChildren();
  ThrowCleared();
}

void CGrobList::ReleaseChildren() {
  // Emptied before the base lets the children go, so that no pointer here outlives its grob.
  m_pressed.clear();
  CGUIChildContainer::ReleaseChildren();
}

// ---- The list's own operations ------------------------------------------------------------------

IGrob* CGrobList::AddTextItem(const char* text) {
  Voxadel::IGrobManager* grobManager = Voxadel::RunningGrobManager();
  if (grobManager == nullptr) Raise("GrobList: AddTextItem: no grob manager runs to make the item");
  // Numbered by the present count: the item added to a list of two is "TextItem2".
  const std::string name = Format(kTextItemName, static_cast<unsigned>(m_children.size()));
  AutoPtr<IGrob> item;
  grobManager->CreateFromTemplate(item, 0, kTextTemplate, name.c_str());
  // The behaviour is made by its class name, as a grob file names it.
  item->SetProperty("soEventProcessor", kItemBehaviour);
  item->SetProperty("sText", text != nullptr ? text : "");
  for (const ItemColour& colour : kItemColours) item->SetProperty(colour.property, colour.colour);
  // Added last, so that whoever hears of the new item finds its text, behaviour and colours
  // already set.
  AddItem(item);
  return item;
}

void CGrobList::SetFirstItem(Long first) { SetProperty("iFirstItem", first); }

void CGrobList::SetNumShowItems(Long count) { SetProperty("iNumShowItems", count); }

Long CGrobList::UpdatePressedItems() {
  m_pressed.clear();
  for (const Child& child : m_children) {
    bool pressed = false;
    // An item without the property counts as not pressed. With items 1 and 3 of five pressed the
    // result is 2, and GetPressedItemIndex(1) then gives 3.
    if (child.grob->GetProperty(kPressedProperty, pressed) && pressed) m_pressed.push_back(child.grob);
  }
  return static_cast<Long>(m_pressed.size());
}

IGrob* CGrobList::GetPressedItem(Long index) {
  if (index < 0 || static_cast<std::size_t>(index) >= m_pressed.size()) return nullptr;
  return m_pressed[static_cast<std::size_t>(index)];
}

// A pressed item never stands before its own place among the pressed ones.
Long CGrobList::GetPressedItemIndex(Long index) {
  IGrob* pressed = GetPressedItem(index);
  if (pressed == nullptr) return -1;
  for (std::size_t place = static_cast<std::size_t>(index); place < m_children.size(); ++place) {
    if (m_children[place].grob.Get() == pressed) return static_cast<Long>(place);
  }
  return -1;
}

// ---- Place and hit test -------------------------------------------------------------------------

Math::CPoint3f& CGrobList::GetPosition(Math::CPoint3f& position) {
  position = Math::CPoint3f{};
  GetProperty("p3Position", position);
  // Positions add up through nested containers: a list at (10, 5) in a parent whose contents start
  // at (100, 50) is at (110, 55). A parent that is no GUI container adds nothing.
  if (auto* parent = InterfaceOf<IGUIContainer>(GetParent())) {
    Math::CPoint3f origin{};
    parent->GetContentsPosition(origin);
    position.x += origin.x;
    position.y += origin.y;
    position.z += origin.z;
  }
  return position;
}

ReprHdls& CGrobList::GetSubGrobHandles(ReprHdls& handles, ULong index) {
  return handles = index < m_children.size() ? m_children[index].handles : NullHandles();
}

IGrob* CGrobList::HitTest(float x, float y) {
  bool transparent = false;
  GetProperty("LocalState.bTransparent", transparent);
  // A copy: an item answering in turn is not to pull the list from under the loop.
  const std::vector<Child> children = m_children;
  IGrob* result = nullptr;
  // No early exit: a later hit overwrites an earlier one. With item 0 covering y 0 to 30 and item
  // 1 y 20 to 40, a point at y 25 hits both and item 0, tried last, stays.
  for (auto child = children.rbegin(); child != children.rend(); ++child) HitItem(*child, x, y, result);
  if (result != nullptr) return result;
  // The list's own size is not tested here; HitItem, for one, tests a container's box before
  // asking it.
  return transparent ? nullptr : Self();
}

void CGrobList::HitItem(const Child& child, float x, float y, IGrob*& result) {
  // An item without a visibility handle counts as hidden.
  if (!ValueOf(child.grob.Get(), child.handles.visible, false)) return;
  const Math::CPoint3f place = ValueOf(child.grob.Get(), child.handles.position, Math::CPoint3f{});
  float width = 0, height = 0;
  SizeOf(child.grob, child.handles, width, height);
  // Both edges belong to the item: at y 20 with height 20 it is hit from 20 to 40 inclusive.
  if (x < place.x || x > place.x + width || y < place.y || y > place.y + height) return;
  auto* container = InterfaceOf<IGUIContainer>(child.grob.Get());
  // A container expects the point relative to itself: (15, 45) becomes (15, 5) for one at (0, 40).
  // Its null answer also wipes out a hit found before.
  result = container != nullptr ? container->HitTest(x - place.x, y - place.y) : child.grob.Get();
}

// ---- Saving -------------------------------------------------------------------------------------

void CGrobList::Unserialize(Core::CSerializationManager& manager, unsigned char version, void* userData) {
  // While this is up AddSubGrob skips placing. It must come down on failure too, or items added
  // later would never be placed.
  m_restoring = true;
  try {
    // The qualified call passes this class's own version, even if a derived class overrides
    // GetVersion.
    UnserializeChildren(manager, version, CGrobList::GetVersion(), "grob list", userData);
  } catch (...) {
    m_restoring = false;
    throw;
  }
  m_restoring = false;
}

}  // namespace Varnoth::Wexel
