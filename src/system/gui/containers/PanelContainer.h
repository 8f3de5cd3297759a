#pragma once
// The ordinary GUI panel: a grob container whose children are its controls, in drawing order (the
// last is drawn in front and hit first). A panel may clip its children to a contents area and
// shift them by a displacement (a scrolled view); panels nest.
#include <vector>

#include "containers/GUIChildContainer.h"
#include "Wexel/GUIHandles.h"
#include "Wexel/IGUIContainer.h"

namespace Varnoth::Wexel {

class CPanelContainer : public CObject<CGUIChildContainer, IGUIContainer> {
public:
  static constexpr ULong implID = 564972;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Wexel::CPanelContainer";

  const char* GetName() override { return "PanelContainer"; }
  ULong GetImplID() override { return implID; }

  // Initialises the children not yet initialised, takes their handles again and adds the panel's
  // events "geAddedSubGrob", "geRemovedSubGrob" and "geClearedPanel". Children added, removed or
  // cleared before it throw none.
  void Init() override;

  // IGrobContainer. A removed child is also announced by the message "RemoveControl" on the panel,
  // with the child's instance id.
  void AddSubGrob(Voxadel::IGrob* grob) override;
  void RemoveSubGrob(Voxadel::IGrob* grob) override;
  void ClearSubGrobs() override;

  // IGUIContainer
  Math::CPoint3f& GetPosition(Math::CPoint3f& position) override;
  // Unchecked, as GetSubGrob.
  ReprHdls& GetSubGrobHandles(ReprHdls& handles, ULong index) override;
  // The topmost child that takes clicks (selectable, not disabled) and whose rectangle holds the
  // point, edges included; a child panel is asked in turn, and when it finds nothing the search
  // goes on below it. Nothing hit: the panel itself unless it is transparent or the point lies
  // outside it. Visibility and the contents displacement play no part.
  Voxadel::IGrob* HitTest(float x, float y) override;
  void BringToFront(Voxadel::IGrob* grob) override;
  // From "PanelData."; a panel without "PanelData.bContentsArea" has no area and no displacement,
  // and leaves the outputs as they are.
  bool HasContentsArea() override;
  void GetContentsArea(float& x, float& y, float& width, float& height) override;
  void GetContentsDisplacement(float& dx, float& dy) override;
  Math::CPoint3f& GetContentsPosition(Math::CPoint3f& position) override;

  // ISerializable, as every GUI container saves.
  unsigned char GetVersion() override { return 0; }
  void Unserialize(Core::CSerializationManager& manager, unsigned char version, void* userData) override;

protected:
  ~CPanelContainer() override = default;
  void OnGrobDestroy() override { ReleaseChildren(); }

private:
  Voxadel::IGrob* Self() { return this; }
  // Taken at Init, or at first use when the panel is asked before its Init (a child's Init).
  const ReprHdls& OwnHandles();
  const PanelHdls& PanelHandles();
  Voxadel::IGrob* HitChild(const Child& child, float x, float y);
  bool HitsItself(float x, float y);

  ReprHdls m_ownHandles;
  PanelHdls m_panelHandles;
};

}  // namespace Varnoth::Wexel
