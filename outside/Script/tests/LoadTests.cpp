// Loading an image and its stubs: every problem is reported with its file, line and column; unknown
// names are errors when strict and skipped entries otherwise.
#include <cstring>

#include "ScriptTestSupport.h"
#include "XmlNesting.h"

using namespace Varnoth;
using Core::ScriptLoadError;

namespace {

const std::string goodImage = recorderImage;
const std::string goodStubs = recorderStubs;

// The root, then `depth` elements nested inside one another, one start tag a line: the one that goes
// deeper than the bound starts a line of its own.
std::string Nested(const char* root, int depth) {
  std::string text = std::string("<") + root + ">\n";
  for (int i = 0; i < depth; ++i) text += "<Deep>\n";
  for (int i = 0; i < depth; ++i) text += "</Deep>";
  return text + "</" + root + ">";
}
// The line of the first start tag deeper than the bound, the root being on line 1.
constexpr Long kFirstTooDeepLine = static_cast<Long>(Core::kMaxXmlElementDepth) + 1;

struct LoadCase {
  const char* what;
  std::string image;  // empty: no image file
  std::string stubs;
  ScriptLoadError::Code code;
  const char* file;
  Long line, column;
  const char* text;  // a part of the error's text
  bool skippedWhenLenient;
};

const LoadCase loadCases[] = {
    {"missing image", "", goodStubs, ScriptLoadError::eMissingFile, "Test.image.xml", 0, 0, "not found", false},
    {"missing stubs", goodImage, "", ScriptLoadError::eMissingFile, "Stubs/Stubs.xml", 0, 0, "not found", false},
    {"malformed image", "<Image>\n  <Class name=\"Recorder\"\n</Image>", goodStubs, ScriptLoadError::eMalformedXml,
     "Test.image.xml", 3, 1, "", false},
    {"malformed stubs", goodImage,
     "<Stubs>\n<Stub classId=\"9100\" class=\"Recorder\">\n  <Method iid=\"1\" n=\"4\" selector=\"name\"\n"
     "</Stub></Stubs>",
     ScriptLoadError::eMalformedXml, "Stubs/Stubs.xml", 4, 1, "", false},
    {"unknown kernel class",
     "<Image>\n <Class name=\"Recorder\" classSide=\"Fixture::CRecorderClass\" instances=\"Fixture::CRecorder\"/>\n"
     " <Class name=\"Ghost\" instances=\"Fixture::CNoSuchClass\"/>\n</Image>",
     goodStubs, ScriptLoadError::eUnknownKernelClass, "Test.image.xml", 3, 2, "Fixture::CNoSuchClass", true},
    {"stub naming no script class", goodImage,
     "<Stubs>\n<Stub classId=\"9100\" class=\"Recorder\"/>\n   <Stub classId=\"9101\" class=\"Ghost\"/>\n</Stubs>",
     ScriptLoadError::eUnknownScriptClass, "Stubs/Stubs.xml", 3, 4, "Ghost", true},
    {"duplicate stub class id", goodImage,
     "<Stubs>\n<Stub classId=\"9100\" class=\"Recorder\"/>\n<Stub classId=\"9100\" class=\"Recorder\"/>\n</Stubs>",
     ScriptLoadError::eDuplicateStub, "Stubs/Stubs.xml", 3, 1, "9100", true},
    {"unknown selector", goodImage,
     "<Stubs>\n<Stub classId=\"9100\" class=\"Recorder\">\n  <Method iid=\"1\" n=\"4\" selector=\"fly:\"/>\n"
     "</Stub>\n</Stubs>",
     ScriptLoadError::eUnknownSelector, "Stubs/Stubs.xml", 3, 3, "fly:", true},
    {"number that is no number", goodImage, "<Stubs><Stub classId=\"-4\" class=\"Recorder\"/></Stubs>",
     ScriptLoadError::eBadEntry, "Stubs/Stubs.xml", 1, 8, "classId", false},
    {"wrong root", "<Images/>", goodStubs, ScriptLoadError::eBadEntry, "Test.image.xml", 1, 1, "<Image>", false},
    // The parser recurses once per level: refused before it runs out of stack.
    {"image nested too deep", Nested("Image", 40000), goodStubs, ScriptLoadError::eMalformedXml, "Test.image.xml",
     kFirstTooDeepLine, 1, "nest deeper than 4096 levels", false},
    {"stubs nested too deep", goodImage, Nested("Stubs", 40000), ScriptLoadError::eMalformedXml, "Stubs/Stubs.xml",
     kFirstTooDeepLine, 1, "nest deeper than 4096 levels", false},
};

}  // namespace

TEST_F(ScriptTest, EachLoadProblemIsReportedWhereItIs) {
  for (const LoadCase& c : loadCases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(Data());
    std::filesystem::create_directories(Data() + "/Stubs");
    if (!c.image.empty()) WriteData("Test.image.xml", c.image);
    if (!c.stubs.empty()) WriteData("Stubs/Stubs.xml", c.stubs);
    AutoPtr<IScript> fresh = kernel.CreateObject(2000);
    const auto* errors = fresh->LoadImage("Test.image.xml", "Stubs/", "Stubs.xml", Core::scriptLoadStrict);
    ASSERT_EQ(errors->size(), 1u);
    const ScriptLoadError& error = errors->front();
    EXPECT_EQ(error.code, c.code);
    EXPECT_EQ(error.file, c.file);
    EXPECT_EQ(error.line, c.line);
    EXPECT_EQ(error.column, c.column);
    EXPECT_NE(error.text.find(c.text), std::string::npos) << error.text;
    // Nothing of a failed load is used.
    ULong computerID = 0, stubID = 0;
    EXPECT_FALSE(fresh->RegisterProxy(9100, &computerID, &stubID, nullptr));

    logger.lines.clear();
    const auto* lenient = fresh->LoadImage("Test.image.xml", "Stubs", "Stubs.xml", 0);
    if (!c.skippedWhenLenient) {
      EXPECT_EQ(lenient->size(), 1u);
      continue;
    }
    EXPECT_TRUE(lenient->empty());
    ASSERT_EQ(logger.lines.size(), 1u);
    EXPECT_NE(logger.lines[0].find(c.text), std::string::npos) << logger.lines[0];
    EXPECT_NE(logger.lines[0].find("skipped"), std::string::npos) << logger.lines[0];
    // The rest of the file is loaded.
    EXPECT_TRUE(fresh->RegisterProxy(9100, &computerID, &stubID, nullptr));
    fresh->UnregisterProxy(&computerID, stubID);
  }
}

// Nesting up to the bound is the parser's to read: the image and stubs load, their unknown elements
// ignored.
TEST_F(ScriptTest, FilesNestedAsDeepAsTheBoundLoad) {
  const int depth = static_cast<int>(Core::kMaxXmlElementDepth) - 1;  // below the root
  const std::string image = std::string(recorderImage).insert(std::strlen("<Image>"), Nested("Extra", depth - 1));
  const std::string stubs = std::string(recorderStubs).insert(std::strlen("<Stubs>"), Nested("Extra", depth - 1));
  WriteData("Test.image.xml", image);
  WriteData("Stubs/Stubs.xml", stubs);
  AutoPtr<IScript> fresh = kernel.CreateObject(2000);
  const auto* errors = fresh->LoadImage("Test.image.xml", "Stubs", "Stubs.xml", Core::scriptLoadStrict);
  for (const auto& error : *errors) ADD_FAILURE() << error.file << ":" << error.line << ": " << error.text;
  ULong computerID = 0, stubID = 0;
  EXPECT_TRUE(fresh->RegisterProxy(9100, &computerID, &stubID, nullptr));
  fresh->UnregisterProxy(&computerID, stubID);
}

// The virtual file system keeps listing a file it has seen; one deleted since cannot be read, and
// the load says so.
TEST_F(ScriptTest, AFileListedButDeletedBeforeTheLoadIsALoadError) {
  for (const char* gone : {"Test.image.xml", "Stubs/Stubs.xml"}) {
    SCOPED_TRACE(gone);
    WriteData("Test.image.xml", goodImage);
    WriteData("Stubs/Stubs.xml", goodStubs);
    ASSERT_TRUE(vfs->ExistFile("Test.image.xml"));
    ASSERT_TRUE(vfs->ExistFile("Stubs/Stubs.xml"));
    ASSERT_TRUE(std::filesystem::remove(Data() + "/" + gone));
    ASSERT_TRUE(vfs->ExistFile(gone)) << "still listed";
    AutoPtr<IScript> fresh = kernel.CreateObject(2000);
    const auto* errors = fresh->LoadImage("Test.image.xml", "Stubs", "Stubs.xml", Core::scriptLoadStrict);
    ASSERT_EQ(errors->size(), 1u);
    EXPECT_EQ(errors->front().code, ScriptLoadError::eMissingFile);
    EXPECT_EQ(errors->front().file, gone);
    EXPECT_NE(errors->front().text.find("Can't open"), std::string::npos) << errors->front().text;
  }
}

TEST_F(ScriptTest, StartMakesEachClassSideOnceAndTheEngineReleasesThem) {
  ASSERT_TRUE(LoadRecorder());
  int before = record->liveClassSides;
  engine->Start();
  engine->Start();
  EXPECT_EQ(record->liveClassSides, before + 1);
  engine = nullptr;
  EXPECT_EQ(record->liveClassSides, before);
}
