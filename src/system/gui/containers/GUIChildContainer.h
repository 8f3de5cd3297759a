#pragma once
// What the GUI's containers (the panel, the grob list) share: their children in order, each with
// its handles; a child joins at the end, leaving its old parent, and the join is undone when the
// parent change fails; the events "geAddedSubGrob", "geRemovedSubGrob" and "geClearedPanel",
// added at Init and thrown only from then on.
#include <vector>

#include "Voxadel/BaseGrobContainer.h"
#include "Wexel/GUIHandles.h"

namespace Varnoth::Wexel {

class CGUIChildContainer : public Voxadel::CBaseGrobContainer {
public:
  ULong GetNumSubGrobs() override { return static_cast<ULong>(m_children.size()); }
  // Null past the last child.
  Voxadel::IGrob* GetSubGrob(ULong index) override;

  // ISerializable: the grob's data under "parent_version", then the children in order in the vector
  // node "PanelContainerControls". Children read back are parented and adopted by the grob manager.
  void Serialize(Core::CSerializationManager& manager, void* userData) override;
  void PreUnserialize() override;

protected:
  struct Child {
    AutoPtr<Voxadel::IGrob> grob;
    ReprHdls handles;
  };

  ~CGUIChildContainer() override = default;

  // Joins `grob` as the last child; false when it already is one.
  bool Adopt(Voxadel::IGrob* grob);
  // Takes the child out and clears its parent.
  void ReleaseChild(std::vector<Child>::iterator child);
  // Every child leaves, its parent cleared; no event.
  virtual void ReleaseChildren();
  std::vector<Child>::iterator Find(Voxadel::IGrob* grob);
  // The children, held: their handlers may change the container while a caller walks them.
  std::vector<AutoPtr<Voxadel::IGrob>> Grobs() const;
  // Reads what Serialize wrote; a saved container of a version other than `expected` is refused,
  // naming `what`.
  void UnserializeChildren(Core::CSerializationManager& manager, unsigned char version, unsigned char expected,
                           const char* what, void* userData);
  // Once the children are initialised: their handles again (an Init may add the properties they
  // name) and the three events.
  void RefreshHandlesAndAddEvents();
  void ThrowAdded(Voxadel::IGrob* child) { Throw(m_addedEvent, child->GetInstanceID()); }
  void ThrowRemoved(ULong childId) { Throw(m_removedEvent, childId); }
  void ThrowCleared() { Throw(m_clearedEvent, GetInstanceID()); }
  bool EventsAdded() const { return m_eventsAdded; }

  std::vector<Child> m_children;

private:
  void Throw(ULong event, ULong parameter);

  ULong m_addedEvent = 0;
  ULong m_removedEvent = 0;
  ULong m_clearedEvent = 0;
  bool m_eventsAdded = false;
};

}  // namespace Varnoth::Wexel
