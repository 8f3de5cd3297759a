#pragma once
// The loose modifier as the program works it: the shipped window manager (the GUI's fixtures, the
// shipped data and the run tree mounted, the render system off screen) with the viewport library
// and this plug-in registered from a folder of their own; the shipped tools kernel with its real
// loose tools; a small torso written into the test's data folder, with two loose templates beside
// it; the modifier wired as its pipeline wires it, its panel in the window manager and an undo
// history of the test's own. The panel's messages go through the panel grob as its widgets send
// them.
//
// The small torso: sections 0 to 3 rings of four points, 4 and 5 the left arm's and 6 and 7 the
// right arm's rings of three points (4 mirrors 6, 5 mirrors 7). Its templates: "default" holds
// every section, "wide" the torso's sections 1 to 3 only. Each test writes its mold into a folder of
// its own, so that no template of another test shares a key with its own.
#include <gmock/gmock.h>

#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "LooseTemplateFiles.h"
#include "Mirevo/ILooseModifier.h"
#include "Mirevo/IMold.h"
#include "Mirevo/ITool.h"
#include "Mirevo/IToolsKernel.h"
#include "ModifierDriving.h"
#include "MoldFiles.h"
#include "ShiftTestSupport.h"
#include "WindowManagerFixtures.h"
#include "loose/LooseModifier.h"

namespace LooseTesting {

using namespace WexelTesting;
using LooseTemplateFiles::TemplateShape;
using Math::CPoint3f;
using ShiftTesting::CTestHistory;
using u16 = std::uint16_t;
using Points = std::vector<CPoint3f>;
using Weights = std::vector<float>;

constexpr ULong kLooseClass = 703980;
constexpr ULong kMoldClass = 309723;
constexpr const char* kShippedToolsKernel = "Dat/Grobs/Instances/Tools/MirevoToolsKernel.Grob.qxx";
constexpr float kNear = 1e-5f;

// The loose tools in the factory's order.
enum Tool : ULong { eAverage, eEqual, eConstant, eGauss, eLinear1, eLinear2, eParabolic1, eParabolic2 };

// How far each template moves a point of a section from its base position.
inline CPoint3f DefaultOffset(u16 section, u16 point) {
  return {0.5f + 0.25f * static_cast<float>(point), 1.0f + static_cast<float>(section), -0.5f * static_cast<float>(section)};
}
inline CPoint3f WideOffset(u16, u16 point) { return {2.0f, 0.0f, 1.0f + static_cast<float>(point)}; }
inline bool WideHasData(u16 section) { return section >= 1 && section <= 3; }

::testing::AssertionResult PointsNear(const Points& actual, const Points& expected, float tolerance = kNear);
::testing::AssertionResult WeightsNear(const Weights& actual, const Weights& expected, float tolerance = kNear);

// A point moved from `base` by each weight times its template's displacement, in order, as the
// modifier computes it.
inline CPoint3f Loosened(const CPoint3f& base, const std::vector<std::pair<float, CPoint3f>>& contributions) {
  CPoint3f p = base;
  for (const auto& [weight, displacement] : contributions) {
    p = {weight * displacement.x + p.x, weight * displacement.y + p.y, weight * displacement.z + p.z};
  }
  return p;
}

class LooseModifierTest : public WindowManagerTest {
protected:
  void SetUp() override;
  void TearDown() override;

  // The tools kernel grob file loaded, as the root process loads it, and what it needs first.
  virtual const char* ToolsKernelFile() const { return kShippedToolsKernel; }
  virtual void PrepareTools() {}

  Mirevo::CLooseModifier& Modifier() { return *static_cast<Mirevo::CLooseModifier*>(modifier.Get()); }
  Mirevo::CLooseTemplatesPanel& Templates() { return *Modifier().GetTemplatesPanel(); }
  Mirevo::LooseTemplate& Template(const std::string& name);
  Mirevo::IToolsFactory& Factory() { return *toolsKernel->GetToolFactory("LooseToolsFactory"); }

  void Activate();
  // The mold's selection as clicks leave it, told to the modifier as its pipeline tells it.
  void Select(std::initializer_list<u16> sections);
  // The listed template of that name made current, as its item in the list does.
  void Choose(const std::string& name);
  // The group scale's item (0 for 1, ..., 3 for 4) selected, as a click on it does.
  void ChooseGroupScale(Long item);

  Voxadel::IGrob* Panel() { return Modifier().GetPanelGrob(); }
  Voxadel::IGrob* Control(const char* name);
  // A message of the panel, sent by the control as its widget sends it.
  void Send(const char* message, const char* control);
  void Press(const char* button) { Send("ButtonUp", button); }
  // A drag of the slider from where it stands to `value`.
  void Drag(float value);
  float Slider() { return Value<float>(Control("looseSlider"), "SliderData.fValue"); }
  std::string Text() { return Value<std::string>(Control("looseSliderText"), "sText"); }
  bool Disabled(const char* control) { return Value<bool>(Control(control), "LocalState.bDisabled"); }

  Points PointsOf(u16 section) { return ShiftTesting::PointsOf(*mold, section); }
  Points BasePoints(u16 section);
  // The section loosened by `weight` toward the template, from its base positions.
  Points TowardTemplate(u16 section, const TemplateShape& shape, float weight);
  Weights WeightsOf(const std::string& name, u16 section);
  std::vector<std::string> Errors() const;

  // A folder of its own for a mold of the test's, its "LooseTemplates" beside the mold's files.
  std::string NewMoldFolder();
  // The data folder mounted as the program's working folder, where templates are saved, as the
  // program mounts its own.
  void MountDataAsWorkingFolder();
  // A template file written through the file system, which then lists it at once.
  void WriteTemplateFile(const std::string& path, const TemplateShape& shape);
  std::string moldFolder;  // "Molds/<own>/", as the mold's GetFolder gives it
  AutoPtr<Mirevo::IMold> mold;
  TemplateShape defaultShape, wideShape;
  AutoPtr<Voxadel::IGrob> toolsKernelGrob;
  Mirevo::IToolsKernel* toolsKernel = nullptr;
  AutoPtr<CTestHistory> history = Make<CTestHistory>();
  AutoPtr<Mirevo::ILooseModifier> modifier;
  bool activated = false;
};

}  // namespace LooseTesting
