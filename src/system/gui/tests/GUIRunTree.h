#pragma once
// What every end-to-end test of the GUI puts into its run tree: the launcher's stand-in root, the
// GUI's stand-ins, the grob templates and components, the effects and the generated GUI textures;
// and the switches with which the root loads the test's grob files and adds the GUI process.
#include <map>
#include <string>

#include "RunTree.h"

namespace GUITesting {

inline void AddGUI(LauncherTesting::CRunTree& tree) {
  tree.AddStandIns(GUI_STANDIN_DIR, {"StandInGUI"});
  for (const char* data : {"Dat/Grobs", "Dat/Shaders", "Dat/GUI/Textures"}) tree.CopyFromBuiltRunTree(data);
}

// The root loads `files` (comma-separated) and then adds the GUI process.
inline std::map<std::string, std::string> GUIStart(const std::string& files) {
  return {{"STANDIN_ROOT_GUI", "1"}, {"STANDIN_ROOT_GUI_FILES", files}};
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
