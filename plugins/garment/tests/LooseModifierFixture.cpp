/*
 * Builds a small working program around the loose modifier and lets tests drive it like a user.
 * Setup brings up the window manager with both plug-in libraries, writes a mold and two templates
 * to disk, then creates the modifier but leaves it inactive, so a test calls Activate() itself.
 * The helpers reach the panel through messages and control properties, and compute the points a
 * test should expect. Teardown releases these objects before the base fixture closes the rest.
 */
#include "LooseModifierFixture.h"

#include <atomic>

namespace LooseTesting {

namespace fs = std::filesystem;

namespace {

// Pointwise hands over (actual, expected) pairs. Each axis is compared on its own, so being off by
// 0.9 of the tolerance on all three passes, though the distance is about 1.56 tolerances; a NaN
// coordinate fails.
MATCHER_P(PointNear, tolerance, "") {
  const CPoint3f& a = std::get<0>(arg);
  const CPoint3f& e = std::get<1>(arg);
  return std::abs(a.x - e.x) <= tolerance && std::abs(a.y - e.y) <= tolerance && std::abs(a.z - e.z) <= tolerance;
}

// Keeps the matcher's explanation in the assertion result, so a failed EXPECT_TRUE still tells
// which element differs.
template <class Matcher, class Value>
::testing::AssertionResult Explained(const Matcher& matcher, const Value& actual) {
  ::testing::StringMatchResultListener why;
  if (::testing::ExplainMatchResult(matcher, actual, &why)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << ::testing::PrintToString(actual) << " " << why.str();
}

}  // namespace

::testing::AssertionResult PointsNear(const Points& actual, const Points& expected, float tolerance) {
  // Pointwise also fails when the two lists differ in length.
  return Explained(::testing::Pointwise(PointNear(tolerance), expected), actual);
}

::testing::AssertionResult WeightsNear(const Weights& actual, const Weights& expected, float tolerance) {
  return Explained(::testing::Pointwise(::testing::FloatNear(tolerance), expected), actual);
}

void LooseModifierTest::SetUp() {
  WindowManagerTest::SetUp();
  // A fatal assertion in the base's SetUp() only returns from that function, so the failure has to
  // be checked here before going on.
  if (HasFatalFailure()) return;
  const fs::path plugins = root / "plugins";
  fs::create_directories(plugins);
  fs::create_symlink(VIEWPORT_LIBRARY, plugins / "Viewport.so");
  fs::create_symlink(GARMENT_LIBRARY, plugins / "Mirevo++.3D.so");
  kernel.RegisterDirectory(plugins.c_str());
  LoadWindowManager();
  if (HasFatalFailure()) return;
  PrepareTools();
  manager->LoadInstance(toolsKernelGrob, manager->GetDefaultParent(), ToolsKernelFile(), "ToolsKernel", 0);
  toolsKernel = As<Mirevo::IToolsKernel>(toolsKernelGrob);
  ASSERT_NE(toolsKernel, nullptr);

  moldFolder = NewMoldFolder();
  // The disk path includes Data(), while the mold is loaded by the path relative to it:
  // "Molds/Loose1/Small" for the first folder made.
  ASSERT_TRUE(MoldFiles::WriteMoldFolder(Data() + "/" + moldFolder + "Small", MoldFiles::MakeTorsoMold({4, 4, 2, 3})));
  mold = kernel.CreateObject(kMoldClass);
  ASSERT_NE(mold.Get(), nullptr);
  ASSERT_TRUE(mold->Load((moldFolder + "Small").c_str()));
  ASSERT_EQ(mold->GetFolder(), moldFolder);
  // Both shapes are computed from the loaded mold, so Load() comes first. The files are written
  // before the modifier exists.
  defaultShape = LooseTemplateFiles::ShapeOfMold(*mold, DefaultOffset, [](u16) { return true; });
  wideShape = LooseTemplateFiles::ShapeOfMold(*mold, WideOffset, WideHasData);
  const fs::path templates = fs::path(Data()) / moldFolder / "LooseTemplates";
  LooseTemplateFiles::WriteTemplate(templates / "wide.pkt", wideShape);
  LooseTemplateFiles::WriteTemplate(templates / "default.pkt", defaultShape);

  modifier = kernel.CreateObject(kLooseClass);
  ASSERT_NE(modifier.Get(), nullptr);
  modifier->SetMold(mold);
  modifier->SetSceneNode(nullptr);
  modifier->SetActionManager(history);
  modifier->Create();
  modifier->SetEnvironment(windowManagerGrob, nullptr);
}

// The modifier goes before the tools and the GUI it holds on to.
void LooseModifierTest::TearDown() {
  // TearDown() runs even when SetUp() stopped at an assertion, so the modifier may be null.
  if (modifier != nullptr) {
    if (activated) modifier->Deactivate();
    modifier->Destroy();
  }
  // The history lets go of its entries while the modifier and mold are still held here.
  history->kept.clear();
  modifier = nullptr;
  mold = nullptr;
  toolsKernel = nullptr;
  if (toolsKernelGrob != nullptr && toolsKernelGrob->GetParent() != nullptr) {
    toolsKernelGrob->GetParent()->RemoveSubGrob(toolsKernelGrob);
  }
  toolsKernelGrob = nullptr;
  WindowManagerTest::TearDown();
}

// The counter gives each call in this process its own folder, "Molds/Loose1/", then
// "Molds/Loose2/". The trailing slash lets callers append a file name directly.
std::string LooseModifierTest::NewMoldFolder() {
  static std::atomic<int> made{0};
  const std::string folder = "Molds/Loose" + std::to_string(++made) + "/";
  fs::create_directories(fs::path(Data()) / folder);
  return folder;
}

void LooseModifierTest::MountDataAsWorkingFolder() {
  // The mount is given "./", so Data() is made the current folder for the call. That setting
  // belongs to the whole process, hence the immediate return to the previous one.
  const fs::path previous = fs::current_path();
  fs::current_path(Data());
  vfs->MountFileSystem(kDataFolder, "./", "./");
  fs::current_path(previous);
}

void LooseModifierTest::WriteTemplateFile(const std::string& path, const TemplateShape& shape) {
  const std::string bytes = LooseTemplateFiles::TemplateBytes(shape);
  AutoPtr<FileSystem::IFile> file = vfs->CreateFile(path.c_str(), 34, kDataFolder, "./", "./");
  ASSERT_NE(file.Get(), nullptr) << path;
  file->Write(bytes.data(), static_cast<ULong>(bytes.size()));
  file->Close();
}

Mirevo::LooseTemplate& LooseModifierTest::Template(const std::string& name) {
  Mirevo::CLooseTemplatesPanel& panel = Templates();
  for (ULong i = 0; i < panel.GetNumListed(); ++i) {
    if (panel.GetListed(i).name == name) return panel.GetListed(i);
  }
  // A reference must be returned even after the failure is recorded, so the first listed template
  // stands in.
  ADD_FAILURE() << "no template " << name << " listed";
  return panel.GetListed(0);
}

void LooseModifierTest::Activate() {
  modifier->Activate();
  // Tells TearDown() to deactivate the modifier.
  activated = true;
}

void LooseModifierTest::Select(std::initializer_list<u16> sections) {
  // OnSelectionChanged() is passed no sections, so the mold's selection must be current before the
  // call.
  GarmentPrograms::SelectSections(*mold, sections);
  modifier->OnSelectionChanged();
}

void LooseModifierTest::Choose(const std::string& name) {
  Mirevo::CLooseTemplatesPanel& panel = Templates();
  for (ULong i = 0; i < panel.GetNumListed(); ++i) {
    if (panel.GetListed(i).name == name) return panel.SelectTemplate(i);
  }
  ADD_FAILURE() << "no template " << name << " listed";
}

void LooseModifierTest::ChooseGroupScale(Long item) {
  Control("GroupScalePanel")->SetProperty("SelectionData.iSelectedItem", item);
}

Voxadel::IGrob* LooseModifierTest::Control(const char* name) {
  Voxadel::IGrobContainer* controls = ContainerOf(Panel());
  // Searches the panel's direct children only; a null container counts as having no controls.
  for (ULong i = 0; controls != nullptr && i < controls->GetNumSubGrobs(); ++i) {
    if (controls->GetSubGrob(i)->GetInstanceName() == name) return controls->GetSubGrob(i);
  }
  ADD_FAILURE() << "no control " << name;
  return nullptr;
}

void LooseModifierTest::Send(const char* message, const char* control) {
  // The message carries the control's instance ID, not its name.
  Panel()->Invoke(message, static_cast<Long>(Control(control)->GetInstanceID()));
}

void LooseModifierTest::Drag(float value) {
  // The value changes between the start and end messages, in a single jump.
  Send("StartMoveMsg", "looseSlider");
  Control("looseSlider")->SetProperty("SliderData.fValue", value);  // the slider tells its panel "SliderMove"
  Send("EndMoveMsg", "looseSlider");
}

Points LooseModifierTest::BasePoints(u16 section) {
  AutoPtr<Mirevo::ISection> s = mold->GetSection(section);
  Points points;
  for (u16 j = 0; j < s->GetNumPoints(); ++j) points.push_back(s->GetBasePosition(j));
  return points;
}

Points LooseModifierTest::TowardTemplate(u16 section, const TemplateShape& shape, float weight) {
  Points points = BasePoints(section);
  for (std::size_t j = 0; j < points.size(); ++j) {
    const CPoint3f& base = points[j];
    const CPoint3f& target = shape[section][j];
    // Passes the weight and the offset from base to target: base x 1 and target x 3 give an offset
    // of 2.
    points[j] = Loosened(base, {{weight, {target.x - base.x, target.y - base.y, target.z - base.z}}});
  }
  return points;
}

Weights LooseModifierTest::WeightsOf(const std::string& name, u16 section) {
  const Weights* weights = Template(name).WeightsOf(section);
  // A section without weights yields an empty list, which a test can compare directly.
  return weights != nullptr ? *weights : Weights();
}

std::vector<std::string> LooseModifierTest::Errors() const {
  std::vector<std::string> errors;
  for (std::size_t i = 0; i < logger.lines.size(); ++i) {
    // Lines, types and labels are parallel lists sharing one index; only errors labelled "Mirevo"
    // are kept, in logged order.
    if (logger.types[i] == ILogger::eMsgError && logger.labels[i] == "Mirevo") errors.push_back(logger.lines[i]);
  }
  return errors;
}

}  // namespace LooseTesting
