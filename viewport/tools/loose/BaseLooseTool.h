#pragma once
// The base of the loose tools: a grob that reads the garment's loosening records, changes the mold's
// offset table in place along a falloff and answers on its slot "FinishUpdate" with a
// CLooseToolsUpdateNotificationInfo. Records of another class, and null ones, are ignored.
//
// A derived tool names itself, builds its profile (BuildProfile), takes its own step after a
// "MakeSelectedSectionLoosen" record has been read (LoosenSelection) and may apply a section's delta
// its own way (ApplySectionOffset); the average and equal tools also add to "InitSelection"
// (SelectionInitialised).
#include <cstdint>
#include <optional>
#include <vector>

#include "Mirevo/I3DCurve.h"
#include "Mirevo/ILooseTool.h"
#include "Mirevo/IMold.h"
#include "Voxadel/BaseGrob.h"
#include "Voxadel/IGrobContainer.h"
#include "tools/loose/LooseSelectionGeometry.h"

namespace Varnoth::Voxadel {
class IGrobManager;
}

namespace Mirevo {

class CLooseToolsNotificationInfo;

class CBaseLooseTool : public Varnoth::CObject<Varnoth::Voxadel::CBaseGrob, ILooseTool> {
public:
  using Long = Varnoth::Long;
  using ULong = Varnoth::ULong;
  using IGrobContainer = Varnoth::Voxadel::IGrobContainer;
  using Base = Varnoth::CObject<Varnoth::Voxadel::CBaseGrob, ILooseTool>;

  static constexpr const char* category = "LooseTools";

  CBaseLooseTool();
  CBaseLooseTool(const CBaseLooseTool&) = delete;
  CBaseLooseTool& operator=(const CBaseLooseTool&) = delete;

  const char* GetName() override { return "CBaseLooseTool"; }
  // ITool answers with the ILooseTool sub-object, whose table opens with ITool's.
  Varnoth::ICommon* GetInterface(Long id) override;
  // Takes the grob manager and makes the slot "FinishUpdate".
  void Init() override;

  // ---- ITool ----
  const char* GetToolID() override { return "LooseTools"; }
  void InitializeTool(IToolsFactory* factory) override { m_factory = factory; }
  void FinalizeTool() override {}
  IGrobContainer* GetGUIPanel() override { return m_guiPanel; }
  void SetGUIPanel(IGrobContainer* panel) override { m_guiPanel = panel; }
  void GetConfigParameter(Long& parameter) override { parameter = 7; }
  void ActivateTool() override {}

  // ---- ILooseTool ----
  void SetMold(IMold* mold) override { m_mold = mold; }
  void InitSelection(CNotificationInfo* info) override;
  void MakeSectionLoosen(CNotificationInfo* info) override;
  void MakeSelectedSectionLoosen(CNotificationInfo* info) override;
  void Reset(CNotificationInfo* info) override;

  // Adds `delta` to every point's offset of the section, kept within [0, maximum].
  virtual void ApplySectionOffset(std::uint16_t section, float delta);
  virtual void BuildProfile() {}

  float GetBaseValue() const { return m_baseValue; }
  float GetValue() const { return m_value; }
  const CLooseSelectionGeometry& GetSelectionGeometry() const { return m_geometry; }
  I3DCurve* GetProfile() const { return m_profile; }

protected:
  ~CBaseLooseTool() override;

  // The tool's own part of "InitSelection", once the record has been read.
  virtual void SelectionInitialised() {}
  // The tool's own part of "MakeSelectedSectionLoosen", once the record has been read.
  virtual void LoosenSelection() {}

  // The offsets of a section, or null when the table has no entry for it.
  std::vector<float>* OffsetsOf(std::uint16_t section) const;
  // The first `count` listed sections (fewer when the record lists fewer).
  std::vector<std::uint16_t> ListedSections() const;
  // The mean offset of the listed sections' points becomes the base value and is reported.
  void ReportMean();
  void MeasureSelection();
  void SendFinish(std::uint32_t kind, float value);

  IMold* m_mold = nullptr;
  float m_value = 0.0f;
  float m_baseValue = 0.0f;
  float m_maximum = 0.0f;
  // Set by the first "MakeSelectedSectionLoosen"; until then each record brings its own maximum.
  bool m_maximumKept = false;
  bool m_update = false;
  Varnoth::AutoPtr<I3DCurve> m_profile;
  std::optional<ULong> m_finishSlot;
  Varnoth::Voxadel::IGrobManager* m_grobManager = nullptr;
  CLooseSelectionGeometry m_geometry;
  CMoldOffsetTable* m_offsets = nullptr;
  std::uint16_t m_count = 0;
  std::vector<std::uint16_t> m_selected;
  std::uint16_t m_section = 0;
  bool m_invert = false;
  CLooseToolsNotificationInfo* m_lastRecord = nullptr;
  IToolsFactory* m_factory = nullptr;
  Varnoth::AutoPtr<IGrobContainer> m_guiPanel;

private:
  // The common first part of the four slots: null for a record that is not a loosening record.
  CLooseToolsNotificationInfo* Read(CNotificationInfo* info);
};

}  // namespace Mirevo
