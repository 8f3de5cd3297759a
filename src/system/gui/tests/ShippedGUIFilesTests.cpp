// The smoke test of the shipped grob files with the GUI registered: every template builds, every
// component applies and every instance file loads, with the window manager from its own file, the
// render system, the resources and the grob manager running. Files that later parts of the GUI
// ship are taken in as they come.
#include <gmock/gmock.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <ostream>
#include <utility>
#include <string>
#include <vector>

#include "WindowManagerFixtures.h"

using namespace WexelTesting;

namespace {

namespace fs = std::filesystem;

// The viewport library's data names its classes: the viewport library's own smoke test loads it,
// with both libraries registered. The application's panels name the viewport's and the application
// plug-in's, and the mold modifiers' panels and the loose templates panel the garment plug-in's: the
// plug-ins' tests load them.
constexpr const char* kViewportLibraryFolders[] = {"Dat/GUI/Grobs/Instances/Viewport/", "Dat/Grobs/Instances/Tools/",
                                                   "Dat/GUI/Grobs/Instances/App/",
                                                   "Dat/GUI/Grobs/Instances/Pipeline/",
                                                   "Dat/GUI/Grobs/Instances/Viewports/"};

bool IsViewportLibraryFile(const fs::path& relative) {
  const std::string path = relative.generic_string();
  for (const char* folder : kViewportLibraryFolders) {
    if (path.starts_with(folder)) return true;
  }
  return false;
}

}  // namespace

using ShippedGUIFiles = ShippedGUITest;

TEST_F(ShippedGUIFiles, EveryShippedTemplateComponentAndInstanceFileLoadsWithTheGUIRegistered) {
  LoadWindowManager();
  const fs::path shipped = SHIPPED_DATA_DIR;
  std::vector<std::string> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(shipped / "Dat")) {
    if (!IsGrobFile(entry)) continue;
    const fs::path relative = fs::relative(entry.path(), shipped);
    if (IsViewportLibraryFile(relative)) continue;
    files.push_back(relative.generic_string());
    if (relative == kWindowManagerFile) continue;  // loaded already: there is one window manager
    EXPECT_EQ(ErrorOf([&] { LoadShipped(relative); }), "<no error>") << relative;
  }
  // The GUI's own files are among them.
  EXPECT_THAT(files, ::testing::IsSupersetOf({std::string(kWindowManagerFile), std::string("Dat/GUI/Grobs/Instances/Tooltip.grob.qxx"),
                                              std::string("Dat/Grobs/Templates/DefaultText.grobtemplate.qxx")}));
  // The scroll bars a scroll-bar panel names by default.
  EXPECT_THAT(files, ::testing::IsSupersetOf({std::string("Dat/GUI/Grobs/Instances/HScrollBarFile.Grob.qxx"),
                                              std::string("Dat/GUI/Grobs/Instances/VScrollBarFile.Grob.qxx")}));
  // The grob panel's sample.
  EXPECT_THAT(files, ::testing::Contains(std::string("Dat/Grobs/Instances/Grunt.Grob.qxx")));
  // The item a tree view loads by default.
  EXPECT_THAT(files, ::testing::Contains(std::string("Dat/GUI/Grobs/Instances/TreeItem.Grob.qxx")));
}

// ---- The widget files ----
// Later panels build on them: each loads under a panel of the shipped window manager, and its
// looks show the face textures the texture generator makes.

namespace {

constexpr const char* kWidgetFolder = "Dat/GUI/Grobs/Instances/Widgets";

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Rgb& c) { return out << c.r << " " << c.g << " " << c.b; }

Rgb At(const Render::CFrameImage& frame, int x, int y) {
  const std::uint8_t* p = frame.Pixel(x, y);
  return {p[0], p[1], p[2]};
}

// The faces, as the texture generator describes them.
const Rgb kNormalFace{40, 80, 200}, kOverFace{0, 140, 140}, kDownFace{150, 30, 90}, kDownOverFace{200, 100, 0},
    kDisabledFace{80, 80, 80}, kProgressFill{48, 192, 96}, kHolderColour{51, 51, 51};

// The panel the widgets go under: a behaviour and "LocalState.bSelectable", as every panel between
// a widget and the window manager needs, or its widgets are neither painted nor clicked.
constexpr const char* kHolder = R"(<Grob class="Wexel::CPanelContainer" name="Holder">
  <Use component="GUIGrob.GrobComponent.qxx"/>
  <P n="ControlSize.fHScale" t="f" v="1024"/><P n="ControlSize.fVScale" t="f" v="768"/>
  <Object n="ControlForms.soRepresentationNormal" kind="527894" class="Voxadel::CQuadRepresentation">
    <Object n="soShader0" kind="702" v="Dat/Shaders/GUISolid.fx"><P n="uiColor" t="ui" v="0xFF333333"/></Object>
  </Object>
  <Object n="soEventProcessor" class="Wexel::CEventProcessor"/>
</Grob>
)";

std::string WidgetFile(const char* name) { return std::string(kWidgetFolder) + "/" + name; }

}  // namespace

class ShippedWidgetFiles : public WindowManagerTest {
protected:
  void SetUp() override {
    WindowManagerTest::SetUp();
    LoadWindowManager();
    if (HasFatalFailure()) return;
    holder = LoadUnder("Holder", kHolder);
    ASSERT_NE(holder, nullptr);
  }
  void TearDown() override {
    holder = nullptr;
    WindowManagerTest::TearDown();
  }

  // A file of the test's own holding `content`, loaded under the holder.
  AutoPtr<Voxadel::IGrob> LoadIntoHolder(const std::string& file, const std::string& content) {
    Write(file, content);
    return LoadFileIntoHolder(file);
  }
  AutoPtr<Voxadel::IGrob> LoadFileIntoHolder(const std::string& file) {
    AutoPtr<Voxadel::IGrob> grob;
    manager->LoadInstance(grob, holder->GetInstanceID(), file.c_str(), "", 0);
    return grob;
  }
  // A widget built on its shipped file at (x, y), as a panel places it.
  AutoPtr<Voxadel::IGrob> PlaceWidget(const char* name, int x, int y, const std::string& more = "") {
    return LoadIntoHolder("Dat/Scene/Placed.Grob.qxx", "<Grob template=\"" + WidgetFile(name) + "\">\n" +
                                                           "  <P n=\"p3Position\" t=\"p3\" v=\"" + std::to_string(x) +
                                                           " " + std::to_string(y) + " 0\"/>\n" + more + "</Grob>\n");
  }
  ULong HolderCount() { return ContainerOf(holder)->GetNumSubGrobs(); }

  AutoPtr<Voxadel::IGrob> holder;
};

TEST_F(ShippedWidgetFiles, EveryWidgetFileLoadsUnderAPanelOfTheShippedWindowManager) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(SHIPPED_DATA_DIR) / kWidgetFolder)) {
    if (!IsGrobFile(entry)) continue;
    const std::string name = entry.path().filename().string();
    names.push_back(name);
    AutoPtr<Voxadel::IGrob> widget;
    EXPECT_EQ(ErrorOf([&] { widget = LoadFileIntoHolder(WidgetFile(name.c_str())); }), "<no error>") << name;
    ASSERT_NE(widget, nullptr) << name;
    EXPECT_EQ(As<Voxadel::IGrob>(widget->GetParent()), holder.Get()) << name;
  }
  EXPECT_THAT(names, ::testing::UnorderedElementsAre("PushButton.Grob.qxx", "PushButtonForms.Grob.qxx",
                                                     "CheckButton.Grob.qxx", "CheckButtonForms.Grob.qxx",
                                                     "CommandButton.Grob.qxx", "DragHandle.Grob.qxx",
                                                     "ProgressBar.Grob.qxx",
                                                     // Sliders and scroll bars.
                                                     "Slider.Grob.qxx", "SliderKnob.Grob.qxx", "ScrollButton.Grob.qxx",
                                                     "VScrollBar.Grob.qxx", "HScrollBar.Grob.qxx",
                                                     "ScrollBarPanel.Grob.qxx",
                                                     // Choosing.
                                                     "SelectionGroup.Grob.qxx", "List.Grob.qxx",
                                                     // The grob list, the option text and the alert.
                                                     "GrobList.Grob.qxx", "OptionText.Grob.qxx", "AlertWindow.Grob.qxx",
                                                     // The text list.
                                                     "TextList.Grob.qxx",
                                                     // The edit boxes.
                                                     "EditBox.Grob.qxx", "PasswordEditBox.Grob.qxx",
                                                     // The spinner and the test panel.
                                                     "Spinner.Grob.qxx", "TestPanel.Grob.qxx",
                                                     // The combo box.
                                                     "ComboBox.Grob.qxx",
                                                     // The file dialogs.
                                                     "FastFileSelector.Grob.qxx", "FileSelector.Grob.qxx",
                                                     // The file browser, the colour selector and the grob panel.
                                                     "FileBrowser.Grob.qxx", "ColorSelector.Grob.qxx",
                                                     "GrobPanel.Grob.qxx",
                                                     // Trees.
                                                     "TreeView.Grob.qxx",
                                                     // The grob browser.
                                                     "GrobBrowser.Grob.qxx"));
  EXPECT_EQ(HolderCount(), names.size());
  EXPECT_EQ(ErrorOf([&] { DrawFrame(); }), "<no error>");
}

// The property views, each with its behaviour; the folder holds these and no more.
TEST_F(ShippedWidgetFiles, EveryPropertyViewFileLoadsUnderAPanelWithItsBehaviour) {
  const fs::path folder = fs::path(SHIPPED_DATA_DIR) / "Dat/GUI/Grobs/Instances/PropView";
  const std::map<std::string, std::string> behaviours = {
      {"IntPropView.grob.qxx", "CIntPropViewEventProcessor"},   {"FloatPropView.grob.qxx", "CFloatPropViewEventProcessor"},
      {"StringPropView.grob.qxx", "CStringPropViewEventProcessor"}, {"BoolPropView.grob.qxx", "CBoolPropViewEventProcessor"},
      {"V3fPropView.grob.qxx", "CV3fPropViewEventProcessor"},   {"V4fPropView.grob.qxx", "CV4fPropViewEventProcessor"},
      {"QuatPropView.grob.qxx", "CQuatPropViewEventProcessor"}};
  logger.lines.clear();
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    if (!IsGrobFile(entry)) continue;
    const std::string name = entry.path().filename().string();
    names.push_back(name);
    AutoPtr<Voxadel::IGrob> view;
    const std::string file = "Dat/GUI/Grobs/Instances/PropView/" + name;
    EXPECT_EQ(ErrorOf([&] { view = LoadFileIntoHolder(file); }), "<no error>") << name;
    ASSERT_NE(view, nullptr) << name;
    auto* behaviour = dynamic_cast<CSimpleBaseObject*>(view->GetConnectedObject("soEventProcessor"));
    ASSERT_NE(behaviour, nullptr) << name;
    EXPECT_EQ(std::string(behaviour->GetName()), behaviours.count(name) ? behaviours.at(name) : "") << name;
  }
  std::vector<std::string> expected;
  for (const auto& [name, behaviour] : behaviours) expected.push_back(name);
  EXPECT_THAT(names, ::testing::UnorderedElementsAreArray(expected));
  EXPECT_EQ(ErrorOf([&] { DrawFrame(); }), "<no error>");
  EXPECT_THAT(logger.lines, ::testing::Not(::testing::Contains(::testing::HasSubstr("does without it"))))
      << "no view misses a part";
}

// Whether the file names the unknown class itself or builds on a file that does, the error names
// the file and line of the element, and the panel holds nothing new.
TEST_F(ShippedWidgetFiles, AWidgetNamingAnUnknownBehaviourClassFailsNamingItsFileAndLineAndLeavesNothing) {
  Write("Dat/Scene/Unknown.Grob.qxx", R"(<Grob class="Wexel::CPanelContainer" name="Unknown">
  <Use component="GUIGrob.GrobComponent.qxx"/>
  <Object n="soEventProcessor" class="Wexel::CNoSuchEventProcessor"/>
</Grob>
)");
  struct Row {
    const char* file;
    const char* content;  // null: the file above
    const char* where;
  };
  const Row rows[] = {
      {"Dat/Scene/Unknown.Grob.qxx", nullptr, "Dat/Scene/Unknown.Grob.qxx:3: "},
      {"Dat/Scene/OnUnknown.Grob.qxx", R"(<Grob class="Wexel::CPanelContainer" name="Outer">
  <Use component="GUIGrob.GrobComponent.qxx"/>
  <Sub>
    <Grob template="Dat/GUI/Grobs/Instances/Widgets/PushButton.Grob.qxx" name="Fine"/>
    <Grob template="Dat/Scene/Unknown.Grob.qxx" name="Broken"/>
  </Sub>
</Grob>
)", "Dat/Scene/Unknown.Grob.qxx:3: "},
  };
  for (const Row& row : rows) {
    if (row.content != nullptr) Write(row.file, row.content);
    const ULong grobsBefore = RootCount();
    const std::string error = ErrorOf([&] { LoadFileIntoHolder(row.file); });
    EXPECT_EQ(error.rfind(row.where, 0), 0u) << error;
    EXPECT_THAT(error, ::testing::HasSubstr("Wexel::CNoSuchEventProcessor")) << row.file;
    EXPECT_EQ(HolderCount(), 0u) << row.file;
    EXPECT_EQ(RootCount(), grobsBefore) << row.file;
  }
  // The panel still takes widgets.
  EXPECT_NE(PlaceWidget("PushButton.Grob.qxx", 0, 0), nullptr);
}

// Each button-like widget wears the face of its state at the next frame: at rest, with the mouse
// over it, pressed (checked) with the mouse over it, pressed (checked) with the mouse gone, and
// disabled. The pixel read lies inside the widget, clear of its label.
TEST_F(ShippedWidgetFiles, ButtonLikeWidgetsWearTheFaceOfTheirState) {
  struct Step {
    const char* what;
    std::function<void(Voxadel::IGrob*)> act;
    Rgb face;
  };
  const std::vector<Step> steps = {
      {"at rest", [](Voxadel::IGrob*) {}, kNormalFace},
      {"mouse over", [](Voxadel::IGrob* w) { w->Invoke("MouseInMsg", 0); }, kOverFace},
      {"pressed, mouse over", [](Voxadel::IGrob* w) { w->Invoke("LBtnDownMsg", 0); }, kDownOverFace},
      {"pressed, mouse gone", [](Voxadel::IGrob* w) { w->Invoke("MouseOutMsg", 0); }, kDownFace},
      {"disabled", [](Voxadel::IGrob* w) { w->SetProperty("LocalState.bDisabled", true); }, kDisabledFace},
  };
  const char* widgets[] = {"PushButton.Grob.qxx",  "PushButtonForms.Grob.qxx", "CheckButton.Grob.qxx",
                           "CheckButtonForms.Grob.qxx", "CommandButton.Grob.qxx", "DragHandle.Grob.qxx"};
  for (const char* name : widgets) {
    AutoPtr<Voxadel::IGrob> widget = PlaceWidget(name, 100, 60);
    ASSERT_NE(widget, nullptr) << name;
    for (const Step& step : steps) {
      step.act(widget);
      DrawFrame();
      const Render::CFrameImage frame = ReadFrame("WidgetFaces.png");
      EXPECT_EQ(At(frame, 103, 63), step.face) << name << ", " << step.what;
      EXPECT_EQ(At(frame, 98, 63), kHolderColour) << name << ", left of it";
    }
    ContainerOf(holder)->RemoveSubGrob(widget);
  }
}

// The shipped window manager's behaviour brings a click in the window to the widget under it, and
// the focus passes up through the panel holding it.
TEST_F(ShippedWidgetFiles, AClickInTheWindowReachesAWidgetThroughTheShippedWindowManager) {
  using Mouse = Kelm::CMouseMsgNotificationInfo;
  AutoPtr<Voxadel::IGrob> button = PlaceWidget("PushButton.Grob.qxx", 100, 60);
  ASSERT_NE(button, nullptr);
  Mouse mouse;
  const auto send = [&](Long type) {
    mouse.type = type;
    mouse.x = 110;
    mouse.y = 70;
    kelm->Send(mouse);
    DrawFrame();
  };
  send(Mouse::eMouseMove);
  send(Mouse::eLButtonDown);
  EXPECT_TRUE(Value<bool>(button, "ButtonData.bPressed"));
  EXPECT_TRUE(Value<bool>(button, "LocalState.bSelected"));
  EXPECT_TRUE(Value<bool>(holder, "LocalState.bSelected"));
  EXPECT_EQ(At(ReadFrame("WidgetClicked.png"), 103, 63), kDownOverFace);
  send(Mouse::eLButtonUp);
  EXPECT_FALSE(Value<bool>(button, "ButtonData.bPressed"));
  EXPECT_EQ(At(ReadFrame("WidgetClicked.png"), 103, 63), kOverFace);
}

// The template's own label text, or the one a panel gives it through "sCaption".
TEST_F(ShippedWidgetFiles, AButtonsLabelShowsItsCaption) {
  AutoPtr<Voxadel::IGrob> plain = PlaceWidget("PushButton.Grob.qxx", 0, 0);
  AutoPtr<Voxadel::IGrob> labelled = PlaceWidget("CheckButtonForms.Grob.qxx", 0, 60, "  <P n=\"sCaption\" t=\"s\" v=\"Sound\"/>\n");
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(labelled, nullptr);
  EXPECT_EQ(Value<std::string>(Child(plain, 0), "sText"), "Push");
  EXPECT_EQ(Value<std::string>(Child(labelled, 0), "sText"), "Sound");
  EXPECT_FALSE(Value<bool>(Child(labelled, 0), "LocalState.bSelectable"));
}

// A panel sets the fraction and the maximum width; the first frame shows that much of the fill.
TEST_F(ShippedWidgetFiles, TheProgressBarFileShowsItsFractionAtTheFirstFrame) {
  AutoPtr<Voxadel::IGrob> bar = PlaceWidget("ProgressBar.Grob.qxx", 100, 60,
                                            "  <P n=\"ProgressBarData.iMaxWidth\" t=\"i\" v=\"400\"/>\n"
                                            "  <P n=\"ProgressBarData.fProgress\" t=\"f\" v=\"0.25\"/>\n");
  ASSERT_NE(bar, nullptr);
  DrawFrame();
  const Render::CFrameImage frame = ReadFrame("ProgressBarFile.png");
  EXPECT_EQ(Value<float>(bar, "fWidth"), 100);
  EXPECT_EQ(At(frame, 100, 60), kProgressFill);
  EXPECT_EQ(At(frame, 199, 83), kProgressFill);
  EXPECT_EQ(At(frame, 201, 70), kHolderColour);
  EXPECT_EQ(At(frame, 150, 85), kHolderColour);
}

// The slider and the scroll bars show their dark track, their grey knob and their buttons in the
// button faces where their files' headers say; a value written by the panel moves the knob there
// at once, and the knob lights up under the mouse.
TEST_F(ShippedWidgetFiles, TheSliderAndScrollBarFilesShowTheirTracksAndParts) {
  const Rgb kTrack{32, 32, 32}, kKnob{176, 176, 176}, kKnobOver{208, 208, 208};
  struct Probe {
    int x, y;  // from the widget's top left
    Rgb colour;
    const char* what;
  };
  struct Row {
    const char* file;
    const char* value;
    std::vector<Probe> probes;
  };
  const Row rows[] = {
      {"Slider.Grob.qxx", "SliderData.fValue",
       {{1, 1, kKnob, "knob at the start"}, {17, 8, kTrack, "track"}, {199, 15, kTrack, "track's end"},
        {200, 8, kHolderColour, "right of it"}, {8, 16, kHolderColour, "below it"}}},
      {"VScrollBar.Grob.qxx", "ScrollBarData.fValue",
       {{8, 8, kNormalFace, "ButtonUp"}, {8, 20, kKnob, "slider at the start"}, {8, 100, kTrack, "track"},
        {8, 192, kNormalFace, "ButtonDown"}, {16, 100, kHolderColour, "right of it"}}},
      {"HScrollBar.Grob.qxx", "ScrollBarData.fValue",
       {{8, 8, kNormalFace, "ButtonUp"}, {20, 8, kKnob, "slider at the start"}, {100, 8, kTrack, "track"},
        {192, 8, kNormalFace, "ButtonDown"}, {100, 16, kHolderColour, "below it"}}},
  };
  for (const Row& row : rows) {
    AutoPtr<Voxadel::IGrob> widget = PlaceWidget(row.file, 100, 60);
    ASSERT_NE(widget, nullptr) << row.file;
    DrawFrame();
    const Render::CFrameImage frame = ReadFrame("SlidingWidgets.png");
    for (const Probe& probe : row.probes) {
      EXPECT_EQ(At(frame, 100 + probe.x, 60 + probe.y), probe.colour) << row.file << ": " << probe.what;
    }
    // The value 1 puts the knob at the end of the track.
    widget->SetProperty(row.value, 1.0f);
    DrawFrame();
    const Render::CFrameImage moved = ReadFrame("SlidingWidgets.png");
    const bool vertical = std::string(row.file) == "VScrollBar.Grob.qxx";
    const int end = row.value == std::string("SliderData.fValue") ? 190 : 170;
    EXPECT_EQ(At(moved, 100 + (vertical ? 8 : end), 60 + (vertical ? end : 8)), kKnob) << row.file << ": at the end";
    EXPECT_EQ(At(moved, 100 + (vertical ? 8 : 20), 60 + (vertical ? 20 : 8)), kTrack) << row.file << ": left the start";
    Voxadel::IGrob* knob = Child(widget, row.value == std::string("SliderData.fValue") ? 0 : 1);
    knob->Invoke("MouseInMsg", 0);
    DrawFrame();
    EXPECT_EQ(At(ReadFrame("SlidingWidgets.png"), 100 + (vertical ? 8 : end), 60 + (vertical ? end : 8)), kKnobOver)
        << row.file << ": the mouse over the knob";
    ContainerOf(holder)->RemoveSubGrob(widget);
  }
}

// The shipped group's options are radio buttons: a click on one through the window checks it,
// shows its pressed face and unchecks the one checked before.
TEST_F(ShippedWidgetFiles, TheSelectionGroupFilesOptionsAreRadioButtons) {
  AutoPtr<Voxadel::IGrob> group = PlaceWidget("SelectionGroup.Grob.qxx", 100, 60);
  ASSERT_NE(group, nullptr);
  Kelm::CMouseMsgNotificationInfo mouse;
  const auto click = [&](Long y) {
    for (Long type : {Kelm::CMouseMsgNotificationInfo::eMouseMove, Kelm::CMouseMsgNotificationInfo::eLButtonDown,
                      Kelm::CMouseMsgNotificationInfo::eLButtonUp}) {
      mouse.type = type;
      mouse.x = 105;
      mouse.y = y;
      kelm->Send(mouse);
    }
  };
  click(63);
  click(97);
  EXPECT_EQ(Value<Long>(group, "SelectionData.iSelectedItem"), 1);
  EXPECT_FALSE(Value<bool>(Child(group, 0), "CheckButtonData.bPressed"));
  EXPECT_TRUE(Value<bool>(Child(group, 1), "CheckButtonData.bPressed"));
  EXPECT_EQ(Value<std::string>(Child(Child(group, 2), 0), "sText"), "Option 3");
  DrawFrame();
  const Render::CFrameImage frame = ReadFrame("SelectionGroupFile.png");
  EXPECT_EQ(At(frame, 103, 63), kNormalFace);
  EXPECT_EQ(At(frame, 103, 97), kDownOverFace);
  EXPECT_EQ(At(frame, 103, 131), kNormalFace);
  EXPECT_EQ(At(frame, 103, 92), kHolderColour) << "between the options";
}

// ---- The end-to-end tests' widget panel ----
// Its header lists where each widget shows and in which colour; the screenshot checks of the
// end-to-end tests rely on that list. Drawn here with a plain behaviour in place of the probe,
// which only the end-to-end run trees hold.

namespace {

const Rgb kWhite{255, 255, 255}, kBlack{0, 0, 0}, kPanelColour{51, 51, 51}, kHintColour{32, 96, 64},
    kTrackColour{32, 32, 32}, kMoverColour{96, 64, 32};

// Screen pixels [left, right) x [top, bottom) at scale 1.
struct Area {
  const char* what;
  int left, top, right, bottom;
  Rgb inside;
  std::optional<Rgb> around;  // just beyond the middle of each edge
  bool labelled;              // some pixel of the label's white inside
};

bool AnyPixelOf(const Render::CFrameImage& frame, const Area& a, const Rgb& colour) {
  for (int y = a.top; y < a.bottom; ++y) {
    for (int x = a.left; x < a.right; ++x) {
      if (At(frame, x, y) == colour) return true;
    }
  }
  return false;
}

void ExpectArea(const Render::CFrameImage& frame, const Area& a) {
  for (auto [x, y] : {std::pair{a.left, a.top}, {a.right - 1, a.top}, {a.left, a.bottom - 1}, {a.right - 1, a.bottom - 1}}) {
    EXPECT_EQ(At(frame, x, y), a.inside) << a.what << " at " << x << ", " << y;
  }
  const int midX = (a.left + a.right) / 2, midY = (a.top + a.bottom) / 2;
  if (a.around) {
    for (auto [x, y] : {std::pair{a.left - 1, midY}, {a.right, midY}, {midX, a.top - 1}, {midX, a.bottom}}) {
      EXPECT_EQ(At(frame, x, y), *a.around) << a.what << ", beyond it at " << x << ", " << y;
    }
  }
  if (a.labelled) {
    EXPECT_TRUE(AnyPixelOf(frame, a, kWhite)) << a.what << ": its label";
  }
}

}  // namespace

TEST_F(ShippedWidgetFiles, TheWidgetPanelShowsWhatItsHeaderLists) {
  std::ifstream in(fs::path(GUI_TEST_DATA_DIR) / "WidgetPanel.Grob.qxx", std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string probe = "class=\"StandIn::CWidgetProbe\"";
  ASSERT_NE(text.find(probe), std::string::npos);
  text.replace(text.find(probe), probe.size(), "class=\"Wexel::CEventProcessor\"");
  ContainerOf(windowManagerGrob)->RemoveSubGrob(holder);
  AutoPtr<Voxadel::IGrob> panel;
  EXPECT_EQ(ErrorOf([&] { panel = LoadUnder("WidgetPanel", text); }), "<no error>");
  ASSERT_NE(panel, nullptr);
  DrawFrame();
  const Render::CFrameImage frame = ReadFrame("WidgetPanel.png");
  const Area areas[] = {
      {"WidgetPanel", 64, 60, 704, 540, kPanelColour, kBlack, false},
      {"PushA", 84, 81, 180, 111, kNormalFace, kPanelColour, true},
      {"PushB", 200, 81, 296, 111, kNormalFace, kPanelColour, true},
      {"Check", 316, 81, 412, 111, kNormalFace, kPanelColour, true},
      {"Command", 84, 141, 180, 171, kNormalFace, kPanelColour, true},
      {"BadCommand", 200, 141, 296, 171, kNormalFace, kPanelColour, true},
      {"Hint", 316, 141, 412, 171, kHintColour, kPanelColour, true},
      {"Progress", 84, 360, 184, 384, kProgressFill, std::nullopt, false},
      {"ProgressTrack, beyond the fill", 184, 360, 484, 384, kTrackColour, std::nullopt, false},
      {"Mover", 84, 225, 244, 297, kMoverColour, std::nullopt, true},
      {"Handle", 84, 201, 244, 225, kNormalFace, std::nullopt, false},
  };
  for (const Area& area : areas) ExpectArea(frame, area);
  EXPECT_EQ(At(frame, 484, 372), kPanelColour) << "right of the track";
  EXPECT_EQ(At(frame, 83, 213), kPanelColour) << "left of the handle";
  EXPECT_EQ(At(frame, 164, 200), kPanelColour) << "above the handle";
  EXPECT_EQ(At(frame, 164, 297), kPanelColour) << "below the mover";
}

// The shipped list filled with eight check-text items shows the first five on its dark ground,
// one a row, beside its scroll bar; a click on a row checks that item, whose text turns orange
// under the mouse.
TEST_F(ShippedWidgetFiles, TheListFileShowsFiveRowsBesideItsScrollBar) {
  const Rgb kGround{24, 32, 48}, kTrack{32, 32, 32};
  AutoPtr<Voxadel::IGrob> list = PlaceWidget("List.Grob.qxx", 100, 60);
  ASSERT_NE(list, nullptr);
  for (int i = 0; i < 8; ++i) {
    AutoPtr<Voxadel::IGrob> item;
    manager->LoadInstance(item, manager->GetDefaultParent(), "Dat/GUI/Grobs/Instances/CheckText.grob.qxx", "", 0);
    ASSERT_NE(item, nullptr);
    item->SetProperty("sText", ("Item " + std::to_string(i)).c_str());
    list->Invoke("AddItemMsg", Long(item->GetInstanceID()));
  }
  // Pixels of the row's box (100 x 17 from the list's top left) that `wanted` accepts.
  const auto rowPixels = [](const Render::CFrameImage& frame, int row, auto wanted) {
    int count = 0;
    for (int y = 60 + 17 * row; y < 77 + 17 * row; ++y) {
      for (int x = 100; x < 200; ++x) count += wanted(At(frame, x, y));
    }
    return count;
  };
  const auto white = [](const Rgb& c) { return c == Rgb{255, 255, 255}; };
  const auto orange = [](const Rgb& c) { return c.r == 255 && c.g == 153; };
  DrawFrame();
  Render::CFrameImage frame = ReadFrame("ListFile.png");
  for (int row = 0; row < 5; ++row) EXPECT_GT(rowPixels(frame, row, white), 0) << "row " << row;
  EXPECT_EQ(At(frame, 198, 62), kGround);
  EXPECT_EQ(At(frame, 198, 144), kGround) << "the last row's bottom";
  EXPECT_EQ(At(frame, 150, 146), kHolderColour) << "below the list";
  EXPECT_EQ(At(frame, 208, 68), kNormalFace) << "the scroll bar's up arrow";
  EXPECT_EQ(At(frame, 208, 120), kTrack) << "its track below the slider";
  EXPECT_EQ(At(frame, 208, 137), kNormalFace) << "its down arrow";
  EXPECT_EQ(At(frame, 216, 100), kHolderColour) << "right of the scroll bar";

  Kelm::CMouseMsgNotificationInfo mouse;
  for (Long type : {Kelm::CMouseMsgNotificationInfo::eMouseMove, Kelm::CMouseMsgNotificationInfo::eLButtonDown,
                    Kelm::CMouseMsgNotificationInfo::eLButtonUp}) {
    mouse.type = type;
    mouse.x = 120;
    mouse.y = 85;
    kelm->Send(mouse);
  }
  EXPECT_EQ(Value<Long>(list, "ListData.iSelectedItem"), 1);
  DrawFrame();
  frame = ReadFrame("ListFile.png");
  EXPECT_GT(rowPixels(frame, 1, orange), 0);
  EXPECT_EQ(rowPixels(frame, 1, white), 0);
  EXPECT_GT(rowPixels(frame, 2, white), 0);
}
