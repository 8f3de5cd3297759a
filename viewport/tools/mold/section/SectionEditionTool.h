#pragma once
// The mold tool that reshapes the mold's selected section: the user drags one point of the
// section's line and its neighbours on the line, and optionally the nearest points of the
// neighbouring sections, follow by a falloff set on the tool's panel. The points are edited by a
// private default line edition tool bound to the line; this tool listens to it, moves the followers
// and passes its "BeginUpdate", "Update" and "FinishUpdate" on to the garment.
#include <cstdint>
#include <vector>

#include "Mirevo/I3DCurve.h"
#include "Mirevo/IMold.h"
#include "Mirevo/ISectionEditionTool.h"
#include "Mirevo/MoldTool.h"
#include "tools/mold/section/SectionEditionToolEventProcessor.h"
#include "tools/mold/section/SectionFalloff.h"

namespace Mirevo {

class ILineEditionTool;
class CLinesEditionToolsNotificationInfo;

class C3DSectionEditionTool : public Varnoth::CObject<CMoldTool, ISectionEditionTool>,
                              private CSectionEditionToolEventProcessor::IOwner {
public:
  static constexpr ULong implID = 220673;
  static constexpr const char* category = "MoldTools";
  static constexpr const char* className = "Mirevo::C3DSectionEditionTool";
  static constexpr ULong kHighlightColour = 0xffff58ff;

  C3DSectionEditionTool();

  const char* GetName() override { return "C3DSectionEditionTool"; }
  ULong GetImplID() override { return implID; }

  // ---- ITool / IMoldTool ----
  const char* GetToolName() override { return "3DSectionEditionTool"; }
  Long GetToolOrder() override { return 0; }
  // Takes the private line edition tool from the tools kernel.
  void InitializeTool(IToolsFactory* factory) override;
  // The first call loads the panel; every call shows it in the container.
  void SetGUIPanel(IGrobContainer* container) override;
  // Binds the line of the mold's one selected section; any other selection leaves the panel disabled.
  void SetMold(IMold* mold) override;
  // Stands in for the section line in its node; the panel waits for one selected point.
  void ActivateTool() override;
  // Gives the line back, sets range and shape to 0 and takes the panel away; harmless when repeated.
  void FinalizeTool() override;
  void SetCoordRefPlane(const CPoint3f& centre, const CPoint3f& side, const CPoint3f& up) override;

  // ---- IToolAction: the private tool edits the points ----
  void OnMouseDown(CNotificationInfo* info) override;
  void OnMouseMove(CNotificationInfo* info) override;
  void OnMouseUp(CNotificationInfo* info) override;
  void OnReset(CNotificationInfo* info) override;
  void SetMode(ToolEditionMode mode) override;

  // ---- The tool's own operations ----
  void UpdateBoundingBox() override;
  // Listens to the private tool's four slots; a missing one is fatal.
  void Connect() override;
  void Disconnect() override;

  // ---- IRenderSystemClient: the private tool draws the line and its points ----
  ULong GetNumSubObjects(Varnoth::ICommon* camera) override;
  void GetSubObject(ULong index, IRenderSystemClient*& client, CTransformf& transform) override;

  // ---- ISectionEditionTool ----
  bool IsMultipleSectionEdit() override;
  void GetSections(std::vector<std::uint32_t>& sections) override { sections = m_sectionList; }
  std::uint32_t GetNumPressPoints() override { return static_cast<std::uint32_t>(m_pointsAtPress); }
  void SetRange(float range) override { m_panelProcessor->SetRange(range); }
  void SetShape(float shape) override { m_panelProcessor->SetShape(shape); }
  void SetMultipleSections(bool on) override;
  float GetRange() override { return m_range; }
  float GetShape() override { return m_shape; }
  bool GetMultipleSections() override { return m_multipleSections; }

  ListenerRetInfo Notify(const Varnoth::FastString& key, Varnoth::Core::INotifier* notifier,
                         CNotificationInfo* info) override;

  // The panel grob, once SetGUIPanel has loaded it.
  Varnoth::Voxadel::IGrob* GetPanelGrob() const { return m_panelGrob; }

protected:
  ~C3DSectionEditionTool() override;
  // The tool that edits the line's points: its edit interface, mouse and notifier.
  void TakePrivateTool(Varnoth::ICommon* tool);

private:
  // The points of a neighbouring section that follow the drag.
  struct CAffectedSection {
    std::uint32_t section = 0;
    CAffectedPoints points;
  };
  enum PrivateSlot { ePrivateUpdate, ePrivateBeginUpdate, ePrivateFinishUpdate, ePrivateSelectionUpdate, ePrivateSlotCount };

  // ---- The private tool's reports ----
  void OnBeginUpdate(CLinesEditionToolsNotificationInfo& record);
  void OnUpdate(CLinesEditionToolsNotificationInfo& record);
  void OnFinishUpdate(CLinesEditionToolsNotificationInfo& record);
  void OnSelectionUpdate(CLinesEditionToolsNotificationInfo& record);
  void StopListeningToPrivateTool();

  // ---- The falloff ----
  // The followers of point `point` on its line and, when asked, on the neighbouring sections.
  void SelectSections(std::uint32_t point);
  // Walks the neighbours one way from the current section, at most 20, while each is on and follows.
  template <class Step>
  void AddFollowingSections(std::uint16_t current, Step step);
  // Moves the followers by their share of the dragged point's step since the last update.
  void UpdateAffectedPoints();
  void ResetSectionListColours();
  I3DCurve* LineOfSection(std::uint32_t section) const;
  std::uint16_t CurrentSection() const;

  // ---- CSectionEditionToolEventProcessor::IOwner ----
  void TakeRange(float range) override { m_range = range; }
  void TakeShape(float shape) override { m_shape = shape; }
  void TakeMultipleSections(bool on) override { m_multipleSections = on; }
  bool ReselectSections() override;
  void MarkMoldDirty() override;

  Varnoth::AutoPtr<Varnoth::ICommon> m_privateObject;  // kept alive while listened to
  ILineEditionTool* m_privateTool = nullptr;
  IToolAction* m_currentTarget = nullptr;
  Varnoth::Core::INotifier* m_currentNotifier = nullptr;
  float m_range = 0.0f;
  float m_shape = 0.0f;
  std::int32_t m_selectedPoint = -1;
  CPoint3f m_lastPosition{0, 0, 0};
  CAffectedPoints m_affectedPoints;
  std::vector<CAffectedSection> m_affectedSections;
  std::vector<std::uint32_t> m_sectionList;
  std::int32_t m_pointsAtPress = 0;
  bool m_multipleSections = false;
  std::uint32_t m_pressOpen = 0;
  Varnoth::AutoPtr<Varnoth::Voxadel::IGrob> m_panelGrob;
  Varnoth::AutoPtr<IMold> m_heldMold;
  Varnoth::AutoPtr<I3DCurve> m_sectionLine;
  ULong m_highlightColour = kHighlightColour;
  Varnoth::AutoPtr<CSectionEditionToolEventProcessor> m_panelProcessor;
};

}  // namespace Mirevo
