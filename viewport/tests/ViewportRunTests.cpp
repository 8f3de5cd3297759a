// The viewport library in the real program: the launcher started from a run tree of the test's own
// whose product folder holds the built library, with a probe as the root process.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RunTree.h"

namespace {

using namespace LauncherTesting;
using ::testing::Contains;
using ::testing::IsSupersetOf;

const std::map<std::string, std::string> kHeadless = {{"VARNOTH_VIDEO", "null"}, {"VARNOTH_RENDER", "egl"}};

// A tree with the probe root and, when asked, the built library in its Mirevo++/ and the rows of
// classes the probe is to make.
LauncherRun RunProbe(bool withViewport, const std::string& registrationRows = "") {
  CRunTree tree({});
  tree.AddStandIns(VIEWPORT_STANDIN_DIR, {"ViewportProbeRoot"});
  if (withViewport) tree.AddProductPlugins({"Viewport"});
  if (!registrationRows.empty()) {
    tree.WriteFile("RegistrationRows.txt", registrationRows);
    // Meshes and sprites load their materials and textures when made.
    for (const char* folder : {"Dat/Shaders", "Dat/Textures"}) tree.CopyFromBuiltRunTree(folder);
  }
  return tree.Start(kHeadless);
}

TEST(ViewportRun, TheKernelLoadsTheLibraryFromTheProductFolderAndItReportsItsBuild) {
  LauncherRun run = RunProbe(true);
  EXPECT_EQ(run.exitCode, 0) << run.errorOutput;
  EXPECT_THAT(run.log, IsSupersetOf({"kernel module Viewport.so registered", "Viewport.so build 307 configuration 5"}));
}

// The library's class table, row by row in its order: each class is made by its class id and by its
// registered name, and a category other than "None" lists it.
TEST(ViewportRun, EveryClassOfTheTableIsMadeByIdAndByNameInItsCategory) {
  struct Row {
    unsigned implID;
    const char* name;
    const char* category;
  };
  const Row rows[] = {
      {594391, "Mirevo::CViewport", "None"},
      {976990, "Mirevo::CEventManager", "None"},
      {692383, "Mirevo::CSceneGraphNode", "None"},
      {861512, "Mirevo::CLineCollection", "None"},
      {674164, "Mirevo::CPointsCollection", "None"},
      {32074, "Mirevo::C3DPolyline", "None"},
      {225678, "Mirevo::C3DAutoSpline", "None"},
      {970582, "Mirevo::CLineEditor", "None"},
      {18616, "Mirevo::CMesh2Sensitive", "None"},
      {209534, "Mirevo::CScreenGrid", "None"},
      {11111, "Mirevo::CRayMeshCollider", "None"},
      {821534, "Mirevo::CHLCollider", "None"},
      {493012, "Mirevo::CSTProcessProxy", "None"},
      {528870, "Mirevo::CViewportEventProcessor", "None"},
      {32197, "Mirevo::CViewportContainerProcessor", "None"},
      {47303, "Mirevo::CViewportBaseEventProcessor", "None"},
      {758820, "Mirevo::CLimitedMoveEventProcessor", "None"},
      {361969, "Mirevo::CMirevoToolsKernel", "MirevoToolsKernel"},
      {24201, "Mirevo::CLinesToolsFactory", "MirevoTools"},
      {521180, "Mirevo::CLooseToolsFactory", "MirevoTools"},
      {619416, "Mirevo::CNodeToolsFactory", "MirevoTools"},
      {732331, "Mirevo::CMoldToolsFactory", "MirevoTools"},
      {449738, "Mirevo::C3DPolyLineTool", "LinesCreationTools"},
      {817688, "Mirevo::C3DAutoSplineCreationTool", "LinesCreationTools"},
      {368989, "Mirevo::C3DRectangleTool", "LinesCreationTools"},
      {716706, "Mirevo::C3DDefaultLineEditionTool", "LinesEditionTools"},
      {832795, "Mirevo::C3DPolylineEditionTool", "LinesEditionTools"},
      {997895, "Mirevo::C3DAutoSplineEditionTool", "LinesEditionTools"},
      {920105, "Mirevo::CAverageLooseTool", "LooseTools"},
      {321198, "Mirevo::CConstantLooseTool", "LooseTools"},
      {160279, "Mirevo::CLinear1LooseTool", "LooseTools"},
      {637146, "Mirevo::CLinear2LooseTool", "LooseTools"},
      {242859, "Mirevo::CGaussLooseTool", "LooseTools"},
      {121399, "Mirevo::CParabolic1LooseTool", "LooseTools"},
      {343598, "Mirevo::CParabolic2LooseTool", "LooseTools"},
      {892884, "Mirevo::CEqualLooseTool", "LooseTools"},
      {284516, "Mirevo::CMoveNodeTool", "NodeEditionTools"},
      {220673, "Mirevo::C3DSectionEditionTool", "MoldTools"},
      {18067, "Mirevo::CGrobPointsCollection", "EditionObject"},
      {194336, "Mirevo::CEditionRectangle", "EditionObject"},
      {611359, "Mirevo::CLineSelector", "EditionObject"},
      {983155, "CViewportTest", "RegressionTest"},
  };
  std::string file;
  std::vector<std::string> expected;
  for (const Row& row : rows) {
    file += std::to_string(row.implID) + " " + row.name + " " + row.category + "\n";
    const bool listed = std::string(row.category) != "None";  // the kernel lists no class under "None"
    expected.push_back(std::string("row ") + row.name + ": by id " + std::to_string(row.implID) + ", by name " +
                       std::to_string(row.implID) + ", " + (listed ? "listed" : "not listed") + " in " + row.category);
  }
  LauncherRun run = RunProbe(true, file);
  EXPECT_EQ(run.exitCode, 0) << run.errorOutput;
  std::vector<std::string> rowLines;
  for (const std::string& line : run.log) {
    if (line.rfind("row ", 0) == 0) rowLines.push_back(line);
  }
  EXPECT_EQ(rowLines, expected);
}

// Memory crosses the library's border both ways: the library allocates from Core's heap, so that
// Core may free what the library allocated, and the library frees what Core allocated.
TEST(ViewportRun, ABlockAllocatedInTheLibraryIsFreedByCoreAndTheReverse) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer's operator new replaces the engine heap's in this build";
#endif
  LauncherRun run = RunProbe(true);
  EXPECT_EQ(run.exitCode, 0) << run.errorOutput;
  EXPECT_THAT(run.log, IsSupersetOf({"Viewport.so allocates in Core's heap: yes", "Core frees Viewport.so's block: yes",
                                     "Viewport.so frees Core's block: yes"}));
}

// The other half of the proof: the probe sees no library that the product folder does not hold.
TEST(ViewportRun, WithoutTheLibraryInTheProductFolderNothingIsLoaded) {
  LauncherRun run = RunProbe(false);
  EXPECT_EQ(run.exitCode, 0) << run.errorOutput;
  EXPECT_THAT(run.log, IsSupersetOf({"kernel module Viewport.so missing", "Viewport.so not loaded from Mirevo++"}));
}

}  // namespace
