// Grob files loaded through the grob manager: from a folder and from a data pack, with
// components, templates, includes, attachments and links; their errors and their limits.
#include <gmock/gmock.h>

#include "MoldFiles.h"
#include "PackFormat.h"
#include "GrobFileTestSupport.h"
#include "GrobResourceTestSupport.h"
#include "Voxadel/IMeshBuffer.h"
#include "fixtures/FixtureBehaviour.h"

using namespace Varnoth;
using namespace Varnoth::Voxadel;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using namespace std::string_literals;

namespace {

using Calls = std::vector<std::string>;

// Null when the grob has no object under "soEventProcessor", or one that is not a fixture
// behaviour. Callers that use the result directly rely on the file having set one.
IFixtureBehaviour* BehaviourOf(IGrob* grob) {
  ICommon* object = grob->GetConnectedObject("soEventProcessor");
  return object != nullptr ? static_cast<IFixtureBehaviour*>(object->GetInterface(IFixtureBehaviour::iid)) : nullptr;
}

// A panel with a behaviour, a button that reports to it, a caption that follows the button's text
// and a row included from another file.
const char kPanel[] = R"(<?xml version="1.0" encoding="ISO-8859-1"?>
<Grob class="Voxadel::CBaseGrobContainerVector" name="MakeUpPanel">
  <Use component="BaseGrob.GrobComponent.qxx"/>
  <Object n="soEventProcessor" class="Fixture::CPanelBehaviour"/>
  <P n="p3Position" t="p3" v="10 20 0"/>
  <Event n="geOpened" component="BaseGrob.GrobComponent.qxx"/>
  <Sub>
    <Grob name="Title">
      <Use component="BaseGrob.GrobComponent.qxx"/>
      <P n="sText" t="s" v=""/>
      <Link n="sText" target="../OkButton" tn="sLabel"/>
    </Grob>
    <Grob name="OkButton">
      <Use component="BaseGrob.GrobComponent.qxx"/>
      <P n="sLabel" t="s" v="Accept"/>
      <Object n="soEventProcessor" class="Fixture::CButtonBehaviour">
        <P n="ButtonData.bPressed" t="b" v="true"/>
        <P n="iPresses" t="i" v="7"/>
      </Object>
      <Attach event="geReleasedButton" target=".." message="ButtonUp"/>
    </Grob>
    <Include file="Dat\Grobs\Instances\ROW.grob.QXX" name="item0"/>
  </Sub>
</Grob>
)";

// The name "Row" must give way to the "item0" of the panel's <Include>, which also writes this
// file's path with backslashes and in another case.
const char kRow[] = R"(<Grob name="Row"><Use component="BaseGrob.GrobComponent.qxx"/><P n="iIndex" t="i" v="3"/></Grob>)";

}  // namespace

// Holds one set of panel files and one check of the resulting tree, so that loading from a folder
// and from a pack are held to the same result.
class GrobFileLoading : public GrobFileTest {
protected:
  // The folder is a parameter because the files go either into the mounted data folder or into one
  // that is packed first. BaseGrob.GrobComponent.qxx is not written here: it comes from the
  // shipped data, which the test must mount as well.
  void WritePanelFiles(const std::filesystem::path& folder) {
    WriteTo(folder / "Dat/GUI/Grobs/Instances/Panel.Grob.qxx", kPanel);
    WriteTo(folder / "Dat/Grobs/Instances/Row.Grob.qxx", kRow);
  }

  // Whatever the place the files came from, the tree is the same.
  void ExpectPanel(IGrob* panel) {
    // A failed ASSERT leaves only this function, not the test that called it, so the checks after
    // it can rely on the panel while the caller goes on.
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetInstanceName(), "Named");  // the name given to LoadInstance wins
    EXPECT_EQ(panel->GetParent(), manager->GetRootGrobContainer());
    // Two grobs written in place and the included one, in the order of the file.
    ASSERT_EQ(ContainerOf(panel)->GetNumSubGrobs(), 3u);
    IGrob* title = Child(panel, 0);
    IGrob* button = Child(panel, 1);
    IGrob* row = Child(panel, 2);
    EXPECT_EQ(title->GetInstanceName(), "Title");
    EXPECT_EQ(button->GetInstanceName(), "OkButton");
    EXPECT_EQ(row->GetInstanceName(), "item0");
    EXPECT_EQ(Value<Long>(row, "iIndex"), 3);
    EXPECT_EQ(Value<Math::CPoint3f>(panel, "p3Position"), (Math::CPoint3f{10, 20, 0}));
    EXPECT_TRUE(panel->ExistEvent("geOpened", nullptr));

    // The hosted behaviour took the values set under it, and each behaviour had one Init,
    // children before the panel.
    EXPECT_TRUE(Value<bool>(button, "ButtonData.bPressed"));
    // Both values were written inside the button's <Object>, but iPresses is reached under the
    // object's name while ButtonData.bPressed is reached by its bare name.
    EXPECT_EQ(Value<Long>(button, "soEventProcessor.iPresses"), 7);
    // The button's list may hold other calls besides Init, so the Init entries are counted; the
    // panel's list must hold nothing else yet.
    EXPECT_EQ(std::count(BehaviourOf(button)->Calls().begin(), BehaviourOf(button)->Calls().end(), "Init"), 1);
    EXPECT_EQ(BehaviourOf(panel)->Calls(), Calls{"Init"});

    // The link follows a sibling made after it; the attachment reaches the parent.
    EXPECT_EQ(Value<std::string>(title, "sText"), "Accept");
    // Changing the source after the load tells a live link from a value copied once while loading.
    button->SetProperty("sLabel", "OK");
    EXPECT_EQ(Value<std::string>(title, "sText"), "OK");
    // The message is invoked on the button, yet the entry is looked for in the panel's list. The
    // ID in it is the button's, so the panel learns which grob sent the message.
    button->Invoke("ButtonUp", 0);
    EXPECT_EQ(BehaviourOf(panel)->Calls(), (Calls{"Init", "ButtonUp " + std::to_string(button->GetInstanceID())}));
    EXPECT_EQ(manager->GetGrobByInstanceID(button->GetInstanceID()), button);
  }
};

// The path mixes both separators and differs in case from the file written. ErrorOf puts the text
// of a load error into the test's output instead of ending the test with an exception.
TEST_F(GrobFileLoading, AFileFromAFolderGivesTheWholeTreeWhateverTheCaseAndSeparators) {
  WritePanelFiles(root / "data");
  MountFolders();
  AutoPtr<IGrob> panel;
  ASSERT_EQ(ErrorOf([&] { panel = Load("dat\\gui/GROBS\\instances/panel.grob.qxx", "Named"); }), "<no error>");
  ExpectPanel(panel);
}

// The files are written to "pack", which is never mounted itself, and MountFolders is not called.
// The panel can therefore come only from the pack, while its component comes from the shipped
// data.
TEST_F(GrobFileLoading, AFileFromAMountedPackGivesTheSameTree) {
  WritePanelFiles(root / "pack");
  std::string error;
  const std::string pack = (root / "Grobs.qxp").string();
  ASSERT_TRUE(FileSystems::WritePack((root / "pack").c_str(), pack.c_str(), error)) << error;
  vfs->MountFileSystem(kPack, pack.c_str(), "./");
  MountShippedData();
  AutoPtr<IGrob> panel = Load("Dat/GUI/Grobs/Instances/Panel.Grob.qxx", "Named");
  ExpectPanel(panel);
}

// Numbers in one value may be separated by spaces, commas or both, and unsigned values may be
// decimal or hexadecimal.
TEST_F(GrobFileLoading, EveryPropertyTypeReadsItsValueSyntax) {
  Write("Dat/Values.Grob.qxx", R"(<Grob>
    <P n="i" t="i" v="-5" min="-10" max="10"/>  <P n="argb" t="ui" v="0xFF336699"/>  <P n="big" t="ui" v="4294967295"/>
    <P n="f" t="f" v="0.25" min="0" max="1"/>   <P n="b" t="b" v="1"/>  <P n="s" t="s" v="x y" limit="8" desc="text"/>
    <P n="p3" t="p3" v="1,2, 3"/>  <P n="p4" t="p4" v="1 2 3 4"/>  <P n="q" t="q" v="0 0 0 1"/>
    <P n="t" t="t" v="1 0 0, 0 1 0, 0 0 1, 5 6 7"/>
    <P n="m" t="m" v="1 0 0 0  0 1 0 0  0 0 1 0  8 9 10 1"/>
    <P n="so" t="so" class="Fixture::CPanelBehaviour"/>
  </Grob>)");
  MountFolders();
  AutoPtr<IGrob> grob = Load("Dat/Values.Grob.qxx");
  EXPECT_EQ(Value<Long>(grob, "i"), -5);
  // Unsigned properties are read through Long, so the cast back is needed to compare values such
  // as 0xFF336699 as they were written.
  EXPECT_EQ(static_cast<ULong>(Value<Long>(grob, "argb")), 0xFF336699u);
  EXPECT_EQ(static_cast<ULong>(Value<Long>(grob, "big")), 0xFFFFFFFFu);
  Long min = 0, max = 0;
  EXPECT_TRUE(grob->GetPropertyLimits(grob->GetPropertyHandle("i"), min, max));
  EXPECT_EQ(std::make_pair(min, max), std::make_pair(Long(-10), Long(10)));
  EXPECT_EQ(Value<float>(grob, "f"), 0.25f);
  EXPECT_TRUE(Value<bool>(grob, "b"));
  EXPECT_EQ(Value<std::string>(grob, "s"), "x y");
  ULong limit = 0;
  EXPECT_TRUE(grob->GetPropertyLimits(grob->GetPropertyHandle("s"), limit));
  EXPECT_EQ(limit, 8u);
  EXPECT_STREQ(grob->GetPropertyDescription(grob->GetPropertyHandle("s")), "text");
  EXPECT_EQ(Value<Math::CPoint3f>(grob, "p3"), (Math::CPoint3f{1, 2, 3}));
  EXPECT_EQ(Value<Math::CPoint4f>(grob, "p4"), (Math::CPoint4f{1, 2, 3, 4}));
  EXPECT_EQ(Value<Math::CQuatf>(grob, "q"), (Math::CQuatf{0, 0, 0, 1}));
  // The value has twelve numbers: nine for the three rows, then the translation 5 6 7.
  EXPECT_EQ(Value<Math::CTransformf>(grob, "t").translation, (Math::CPoint3f{5, 6, 7}));
  // Sixteen numbers fill the matrix row by row, so m[3][2] is number 3 * 4 + 2 = 14 counted from
  // zero, which is the 10 in the last row.
  EXPECT_EQ(Value<Math::CMatrix4f>(grob, "m").m[3][2], 10.0f);
  // An object property with a class and no value still creates its object.
  EXPECT_NE(grob->GetConnectedObject("so"), nullptr);
}

// Follows iClicks through three layers, where the later one wins: the component sets 2, the
// template that uses it sets 5, and a grob based on the template sets 9. The component itself uses
// another one, so nested uses are covered too.
TEST_F(GrobFileLoading, ATemplateMadeOfComponentsHasAllTheirPropertiesAndEvents) {
  Write("Dat/Grobs/Components/Clicks.GrobComponent.qxx", R"(<GrobComponent>
      <Use component="MouseMessageGrob.GrobComponent.qxx"/>
      <P n="iClicks" t="i" v="2"/>
      <Event n="geClicked" component="MouseMessageGrob.GrobComponent.qxx"/>
    </GrobComponent>)");
  Write("Dat/Grobs/Templates/Clicker.GrobTemplate.qxx", R"(<Grob class="Voxadel::CBaseGrob">
      <Use component="BaseGrob.GrobComponent.qxx"/>
      <Use component="Clicks.GrobComponent.qxx"/>
      <P n="iClicks" t="i" v="5"/>
    </Grob>)");
  MountFolders();
  const ULong before = RootCount();
  AutoPtr<IGrob> grob;
  // The template is given by file name alone, in another case, and is found in
  // Dat/Grobs/Templates.
  manager->CreateFromTemplate(grob, 0, "CLICKER.GrobTemplate.qxx", "Clicker1");
  ASSERT_NE(grob.Get(), nullptr);
  EXPECT_EQ(grob->GetParent(), nullptr);  // parent 0: placed nowhere
  EXPECT_EQ(RootCount(), before);
  EXPECT_EQ(grob->GetInstanceName(), "Clicker1");
  // None of these names stands in the two files written above, so they must arrive through what
  // those files use.
  for (const char* name : {"sName", "uiModifier", "uiXCoord", "uiYCoord", "uiXDelta", "uiYDelta", "fWheelRotation"}) {
    EXPECT_TRUE(grob->ExistProperty(name, nullptr)) << name;
  }
  EXPECT_EQ(Value<Long>(grob, "iClicks"), 5);  // the template's own value comes after the component's
  EXPECT_TRUE(grob->ExistEvent("geClicked", nullptr));

  // A template as the base of a grob in an instance file.
  Write("Dat/Two.Grob.qxx", R"(<Grob class="Voxadel::CBaseGrobContainerVector"><Sub>
      <Grob template="Clicker.GrobTemplate.qxx" name="a"><P n="iClicks" t="i" v="9"/></Grob>
    </Sub></Grob>)");
  AutoPtr<IGrob> two = Load("Dat/Two.Grob.qxx");
  // The instance's own value replaces the template's 5, and the check after it shows that the rest
  // of the template is still there.
  EXPECT_EQ(Value<Long>(Child(two, 0), "iClicks"), 9);
  EXPECT_TRUE(Child(two, 0)->ExistProperty("fWheelRotation", nullptr));
}

// The smoke test of the shipped data: every template builds, every component applies.
TEST_F(GrobFileLoading, EveryShippedTemplateAndComponentLoads) {
  MountFolders();
  const std::filesystem::path shipped = std::filesystem::path(SHIPPED_DATA_DIR) / "Dat/Grobs";
  int files = 0;
  // The names are taken from the shipped folder on disk, so a template or component added there is
  // tested without a change here.
  for (const auto& entry : std::filesystem::directory_iterator(shipped / "Templates")) {
    AutoPtr<IGrob> grob;
    EXPECT_EQ(ErrorOf([&] { manager->CreateFromTemplate(grob, 0, entry.path().filename().c_str(), ""); }), "<no error>");
    EXPECT_NE(grob.Get(), nullptr) << entry.path();
    ++files;
  }
  for (const auto& entry : std::filesystem::directory_iterator(shipped / "Components")) {
    // A component cannot be loaded by itself, since an instance file must hold a <Grob>; a small
    // grob that uses it stands around it. The same file is rewritten for each component, so every
    // load has to read it again.
    Write("Dat/Uses.Grob.qxx", "<Grob><Use component=\"" + entry.path().filename().string() + "\"/></Grob>");
    EXPECT_EQ(ErrorOf([&] { Load("Dat/Uses.Grob.qxx"); }), "<no error>") << entry.path();
    ++files;
  }
  // Without this, two empty folders would let the test pass with nothing loaded.
  EXPECT_GT(files, 0);
}

// The files the build generates into the run tree load as well: the mold's two representations,
// each holding the generator's mesh.
class GeneratedDataLoading : public GrobResourceTest {
protected:
  // The generated folder is mounted beside the test's own folder and after it in lookup order, so
  // a file a test writes would still hide a generated one.
  void SetUp() override {
    GrobResourceTest::SetUp();
    MountAfterTestFolder(GENERATED_DATA_DIR, "generated");
    StartResources();
  }
};

TEST_F(GeneratedDataLoading, TheMoldRepresentationsLoadWithTheGeneratorsMesh) {
  // The mold is made again in the test and compared with what was read from the generated files.
  // The positions are compared exactly, so the geometry text has to carry enough digits for each
  // float to read back unchanged.
  const MoldFiles::Mold mold = MoldFiles::MakeTorsoMold();
  const struct {
    const char* file;
    // Only the positions differ between the two representations. Faces and texture coordinates are
    // those of mold.body for both, which the checks below rely on.
    const std::vector<MoldFiles::Vec3>* positions;
  } representations[] = {{"Dat/Molds/Torso/Torso.Representation.qxx", &mold.body.positions},
                         {"Dat/Molds/Torso/TorsoHolgado.Representation.qxx", &mold.loosePositions}};
  for (const auto& file : representations) {
    SCOPED_TRACE(file.file);
    AutoPtr<IGrobRepresentation> representation = LoadRepresentation(file.file);
    ASSERT_NE(representation.Get(), nullptr);
    ICommon* object = representation->GetMesh();
    ASSERT_NE(object, nullptr);
    auto* mesh = static_cast<IMeshBuffer*>(object->GetInterface(IMeshBuffer::iid));
    ASSERT_NE(mesh, nullptr);
    // The expected count is that of the positions alone, without vertices a split at texture seams
    // would add. The sizes are asserted before the loops, which index the mold's lists by the
    // mesh's counts.
    ASSERT_EQ(mesh->GetNumVertices(), file.positions->size());
    for (ULong v = 0; v < mesh->GetNumVertices(); ++v) {
      const MoldFiles::Vec3& p = (*file.positions)[v];
      ASSERT_EQ(mesh->GetVertex(v), (Math::CPoint3f{p.x, p.y, p.z})) << v;
    }
    ASSERT_EQ(mesh->GetNumTexCoords(0), mold.body.texCoords.size());
    ASSERT_EQ(mesh->GetNumFaces(), mold.body.faces.size());
    for (ULong f = 0; f < mesh->GetNumFaces(); ++f) {
      const MeshFace face = mesh->GetFace(f);
      const MeshTexFace texFace = mesh->GetTexFace(0, f);
      for (ULong corner = 0; corner < 3; ++corner) {
        // Position and texture corners are compared separately because each has its own index.
        // Faces and corners must keep the generator's order, as a turned corner order would flip a
        // face.
        ASSERT_EQ(face.v[corner], mold.body.faces[f].v[corner]) << f;
        ASSERT_EQ(texFace.v[corner], mold.body.faces[f].t[corner]) << f;
      }
    }
  }
}

// Each text is written to the same file and must fail with an error that starts from the file and
// the line of the offending element. Whatever was built before the error must be gone from the
// root container.
TEST_F(GrobFileLoading, BadFilesRaiseErrorsNamingTheFileAndLineAndLeaveNothingBehind) {
  struct Case {
    std::string text;
    const char* error;
  };
  const Case cases[] = {
      {"<Grob>\n<P n=\"a\" t=\"i\" v=\"1\">\n</Grob>", "Dat/Bad.Grob.qxx:3: malformed XML"},
      {"", "Dat/Bad.Grob.qxx:0: malformed XML"},
      {"<GrobComponent/>", "Dat/Bad.Grob.qxx:1: the file holds <GrobComponent>, not <Grob>"},
      {"<Grob>\n  <Frob/>\n</Grob>", "Dat/Bad.Grob.qxx:2: <Frob> has no place in <Grob>"},
      {"<Grob>\n<P n=\"a\" t=\"x\" v=\"1\"/></Grob>", "Dat/Bad.Grob.qxx:2: unknown property type \"x\""},
      {"<Grob>\n<P n=\"a\" t=\"i\" v=\"12abc\"/></Grob>", "Dat/Bad.Grob.qxx:2: \"12abc\" is not a value of type \"i\""},
      {"<Grob>\n<P n=\"a\" t=\"p3\" v=\"1 2\"/></Grob>", "Dat/Bad.Grob.qxx:2: \"1 2\" is not a value of type \"p3\""},
      {"<Grob>\n<P t=\"i\" v=\"1\"/></Grob>", "Dat/Bad.Grob.qxx:2: <P> needs the attribute \"n\""},
      {"<Grob>\n<P n=\"a\" t=\"i\" v=\"1\" min=\"0\"/></Grob>", "Dat/Bad.Grob.qxx:2: \"min\" and \"max\" go together"},
      {"<Grob>\n<P n=\"a\" t=\"i\" v=\"1\"/>\n<P n=\"a\" t=\"f\" v=\"1\"/></Grob>",
       "Dat/Bad.Grob.qxx:3: Property \"a\" exists as long, not as float"},
      {"<Grob class=\"No::CSuchClass\"/>", "Dat/Bad.Grob.qxx:1: "},
      {"<Grob>\n<Sub/></Grob>", "Dat/Bad.Grob.qxx:2: <Sub> in a grob that is not a container"},
      {"<Grob class=\"Voxadel::CBaseGrobContainerVector\"><Sub>\n<Include file=\"Dat/Gone.Grob.qxx\"/></Sub></Grob>",
       "Dat/Bad.Grob.qxx:2: Dat/Gone.Grob.qxx: file not found"},
      {"<Grob>\n<Use component=\"Gone.GrobComponent.qxx\"/></Grob>",
       "Dat/Bad.Grob.qxx:2: Dat/Grobs/Components/Gone.GrobComponent.qxx: file not found"},
      {"<Grob>\n<Attach event=\"e\" target=\"../Nobody\" message=\"m\"/></Grob>",
       "Dat/Bad.Grob.qxx:2: no grob \"../Nobody\" from here"},
      {"<Grob>\n<Link n=\"a\" target=\"#0\"/></Grob>", "Dat/Bad.Grob.qxx:2: no grob \"#0\" from here"},
      {"<Grob>\n\n<P n=\"a\" t=\"s\" v=\"\0\"/></Grob>"s, "Dat/Bad.Grob.qxx:3: the file holds a zero byte"},
  };
  MountFolders();
  // Taken before the loop, so the comparison holds whatever the manager keeps in its root
  // container from the start.
  const ULong before = RootCount();
  for (const Case& c : cases) {
    Write("Dat/Bad.Grob.qxx", c.text);
    EXPECT_THAT(ErrorOf([&] { Load("Dat/Bad.Grob.qxx"); }), HasSubstr(c.error)) << c.text;
    EXPECT_EQ(RootCount(), before) << c.text;
  }
  // No other file names this one, so the message has no file and line in front, and it is compared
  // whole.
  EXPECT_EQ(ErrorOf([&] { Load("Dat/Missing.Grob.qxx"); }), "Dat/Missing.Grob.qxx: file not found");
  AutoPtr<IGrob> none;
  EXPECT_THAT(ErrorOf([&] { manager->CreateFromTemplate(none, 0, "Missing.GrobTemplate.qxx", ""); }),
              HasSubstr("Dat/Grobs/Templates/Missing.GrobTemplate.qxx: file not found"));
  // A failed creation leaves the caller's pointer null.
  EXPECT_EQ(none.Get(), nullptr);
}

// The virtual file system lists a folder once; a file deleted since is still listed, and the
// load must say which file it could not open.
TEST_F(GrobFileLoading, AFileListedButDeletedSinceGivesAnErrorNamingIt) {
  struct Case {
    const char* gone;
    const char* load;
    const char* error;
  };
  const Case cases[] = {
      {"Dat/Gone.Grob.qxx", "Dat/Gone.Grob.qxx", "Can't open Dat/Gone.Grob.qxx, file not found"},
      {"Dat/Gone.Grob.qxx", "Dat/Includes.Grob.qxx",
       "Dat/Includes.Grob.qxx:2: Can't open Dat/Gone.Grob.qxx, file not found"},
      {"Dat/Grobs/Components/Gone.GrobComponent.qxx", "Dat/Uses.Grob.qxx",
       "Dat/Uses.Grob.qxx:2: Can't open Dat/Grobs/Components/Gone.GrobComponent.qxx, file not found"},
      {"Dat/Grobs/Templates/Gone.GrobTemplate.qxx", "Dat/Based.Grob.qxx",
       "Dat/Based.Grob.qxx:2: Can't open Dat/Grobs/Templates/Gone.GrobTemplate.qxx, file not found"},
  };
  const std::string container = "<Grob class=\"Voxadel::CBaseGrobContainerVector\"><Sub>\n";
  MountFolders();
  for (const Case& c : cases) {
    // All three naming files are written before ExistFile looks into Dat, so that its single
    // listing holds them as well.
    Write("Dat/Includes.Grob.qxx", container + "<Include file=\"Dat/Gone.Grob.qxx\"/></Sub></Grob>");
    Write("Dat/Uses.Grob.qxx", "<Grob>\n<Use component=\"Gone.GrobComponent.qxx\"/></Grob>");
    Write("Dat/Based.Grob.qxx", container + "<Grob template=\"Gone.GrobTemplate.qxx\"/></Sub></Grob>");
    Write(c.gone, "<Grob/>");
    // The file has to be seen while it exists, or it would never be listed. The same check after
    // the removal confirms the stale entry the test depends on; without it, the load would stop
    // earlier with the plain "file not found" error.
    ASSERT_TRUE(vfs->ExistFile(c.gone)) << c.gone;
    std::filesystem::remove(root / "data" / c.gone);
    ASSERT_TRUE(vfs->ExistFile(c.gone)) << c.gone << ": still listed";
    // Compared whole: a file loaded directly has no prefix, while one reached through another file
    // carries that file's name and line.
    EXPECT_EQ(ErrorOf([&] { Load(c.load); }), c.error);
    EXPECT_EQ(RootCount(), 0u) << c.load;
  }
}

TEST_F(GrobFileLoading, FilesBeyondTheLimitsAreRefusedNamingTheFile) {
  auto repeat = [](const std::string& part, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += part;
    return text;
  };
  struct Case {
    std::string text;
    const char* error;
  };
  // Each text is just past its limit. A round of the first opens <Grob> and <Sub>, so 129 rounds
  // nest 258 levels where 256 are allowed; 128 would still fit. The next two put 65537 children or
  // properties in one element, one more than allowed, and the last has a value of 64 * 1024 + 1 =
  // 65537 bytes.
  const Case cases[] = {
      {repeat("<Grob class=\"Voxadel::CBaseGrobContainerVector\"><Sub>", 129) + repeat("</Sub></Grob>", 129),
       "Dat/Big.Grob.qxx:1: elements nest deeper than 256 levels"},
      {"<Grob class=\"Voxadel::CBaseGrobContainerVector\"><Sub>" + repeat("<Grob/>", 65537) + "</Sub></Grob>",
       "Dat/Big.Grob.qxx:1: more than 65536 children or properties in one element"},
      {"<Grob>" + repeat("<P n=\"a\" t=\"i\" v=\"1\"/>", 65537) + "</Grob>",
       "Dat/Big.Grob.qxx:1: more than 65536 children or properties in one element"},
      {"<Grob>\n<P n=\"a\" t=\"s\" v=\"" + std::string(64 * 1024 + 1, 'x') + "\"/></Grob>",
       "Dat/Big.Grob.qxx:2: a name or value is longer than 65536 bytes"},
  };
  MountFolders();
  for (const Case& c : cases) {
    Write("Dat/Big.Grob.qxx", c.text);
    // A failure prints the expected error, not the text, which runs to hundreds of thousands of
    // characters in the larger cases.
    EXPECT_THAT(ErrorOf([&] { Load("Dat/Big.Grob.qxx"); }), HasSubstr(c.error)) << c.error;
    EXPECT_EQ(RootCount(), 0u);
  }
  // Just inside the limits is fine.
  Write("Dat/Big.Grob.qxx", "<Grob>\n<P n=\"a\" t=\"s\" v=\"" + std::string(64 * 1024, 'x') + "\"/></Grob>");
  // Exactly 65536 bytes are accepted, so the limit is inclusive. The loaded grob is a temporary
  // that lives until the end of this statement, long enough for Value to read it.
  EXPECT_EQ(Value<std::string>(Load("Dat/Big.Grob.qxx"), "a").size(), 64u * 1024);
}

// Each behaviour notes its grob's name when initialised. The template brings a child of its own
// and the instance adds a second one, so the order between the two sources is tested as well.
TEST_F(GrobFileLoading, GrobsAreInitialisedChildrenFirstAlsoUnderATemplate) {
  Write("Dat/Grobs/Templates/Box.GrobTemplate.qxx", R"(<Grob class="Voxadel::CBaseGrobContainerVector">
      <Use component="BaseGrob.GrobComponent.qxx"/>
      <Object n="soEventProcessor" class="Fixture::COrderBehaviour"/>
      <Sub><Grob name="fromTemplate"><Object n="soEventProcessor" class="Fixture::COrderBehaviour"/></Grob></Sub>
    </Grob>)");
  Write("Dat/Order.Grob.qxx", R"(<Grob class="Voxadel::CBaseGrobContainerVector" name="top">
      <Object n="soEventProcessor" class="Fixture::COrderBehaviour"/>
      <Sub>
        <Grob template="Box.GrobTemplate.qxx" name="box">
          <Sub><Grob name="added"><Object n="soEventProcessor" class="Fixture::COrderBehaviour"/></Grob></Sub>
        </Grob>
        <Grob name="last"><Object n="soEventProcessor" class="Fixture::COrderBehaviour"/></Grob>
      </Sub>
    </Grob>)");
  MountFolders();
  AutoPtr<IGrob> top = Load("Dat/Order.Grob.qxx");
  // Asked through the top grob, though the list holds the names of all five: the order behaviours
  // share one list.
  IFixtureBehaviour* order = BehaviourOf(top);
  ASSERT_NE(order, nullptr);
  // Depth first, in file order: box's children come before box, the template's child ahead of the
  // added one, then "last" and finally "top". "box" appears once and after "added", so a grob made
  // from a template is not initialised until the instance's own children are in place.
  EXPECT_EQ(order->Calls(), (Calls{"fromTemplate", "added", "box", "last", "top"}));
  // The shared list is emptied so that these names do not show up for a later reader.
  order->ClearCalls();
}
