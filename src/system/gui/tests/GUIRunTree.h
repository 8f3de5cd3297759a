#pragma once
// What every end-to-end test of the GUI puts into its run tree: the launcher's stand-in root, the
// GUI's stand-ins, the grob templates, components and instances, the effects and the GUI's data;
// the sample GUI of the tests' data folder; and the switches with which the root loads the test's
// grob files, adds the GUI process and loads panels under its window manager.
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "RunTree.h"

namespace GUITesting {

inline void AddGUI(LauncherTesting::CRunTree& tree) {
  tree.AddStandIns(GUI_STANDIN_DIR, {"StandInGUI"});
  for (const char* data : {"Dat/Grobs", "Dat/Shaders", "Dat/GUI"}) tree.CopyFromBuiltRunTree(data);
}

// The grob files of the tests' data folder, as "Dat/Test/<name>".
inline void AddSampleGUI(LauncherTesting::CRunTree& tree) {
  for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(GUI_TEST_DATA_DIR)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    tree.WriteFile("Dat/Test/" + entry.path().filename().string(), text.str());
  }
}

// The root loads `files` (comma-separated) and then adds the GUI process.
inline std::map<std::string, std::string> GUIStart(const std::string& files) {
  return {{"STANDIN_ROOT_GUI", "1"}, {"STANDIN_ROOT_GUI_FILES", files}};
}

// The root adds the GUI process, whose window manager comes from its own file, and loads the
// panel files `children` through its load-a-child operation, then `panels` through the grob
// manager naming it as parent (both comma-separated). What the engine logs comes into the
// stand-in log as "log <info|error|usage> <label>: <text>".
inline std::map<std::string, std::string> PanelsStart(const std::string& children, const std::string& panels = "") {
  return {{"STANDIN_ROOT_GUI", "1"},
          {"STANDIN_ROOT_GUI_CHILDREN", children},
          {"STANDIN_ROOT_GUI_PANELS", panels},
          {"STANDIN_ROOT_LOG", "1"}};
}

// A run without a display on the frame-stepped clock that saves the frame numbered `frame` as
// `shot` and ends a few frames later.
inline std::map<std::string, std::string> HeadlessShot(int frame, const std::filesystem::path& shot) {
  return {{"VARNOTH_VIDEO", "null"},
          {"VARNOTH_RENDER", "egl"},
          {"VARNOTH_FRAME_MS", "20"},
          {"VARNOTH_SCREENSHOT", std::to_string(frame) + ":" + shot.string()},
          {"VARNOTH_EXIT_AFTER_FRAMES", std::to_string(frame + 5)}};
}

// The test's window manager, with the behaviour that logs the GUI's input, holding `quads`: grob
// elements of its sub-grobs.
inline std::string WindowManagerFile(const std::string& quads = "") {
  return R"(<Grob class="StandIn::CFixtureWindowManager" name="WindowManager">
  <Object n="soEventProcessor" class="StandIn::CInputProbe"/>
  <Sub>)" + quads + R"(</Sub>
</Grob>
)";
}

}  // namespace GUITesting
