// Damaged mold folders: every count and index of the text files is checked against the tokens and
// the meshes, a section holds at most 64 points and 64 texture vertices, every strip vertex lies on
// a section, and the two representations load with meshes of one vertex count. A refused folder
// answers false with one log line naming the file and the token, and leaves the mold empty.
#include <gmock/gmock.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Mirevo/ViewportEvent3D.h"
#include "MoldFixture.h"
#include "Render/IRenderSystemClient.h"

namespace {

using namespace GarmentTesting;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// The files of the folder being damaged, `prefix` on the disk.
class DamagedFolder {
public:
  explicit DamagedFolder(std::string prefix) : m_prefix(std::move(prefix)) {}

  // Line `line` (from 0) of a file replaced, or the lines from `keep` on dropped.
  void ReplaceLine(const std::string& suffix, std::size_t line, const std::string& text) {
    std::vector<std::string> lines = Lines(suffix);
    lines.at(line) = text;
    Write(suffix, lines);
  }
  void KeepLines(const std::string& suffix, std::size_t keep) {
    std::vector<std::string> lines = Lines(suffix);
    lines.resize(keep);
    Write(suffix, lines);
  }
  void Overwrite(const std::string& suffix, const std::string& text) {
    std::ofstream(m_prefix + suffix, std::ios::binary | std::ios::trunc) << text;
  }
  void Remove(const std::string& suffix) { std::filesystem::remove(m_prefix + suffix); }

private:
  std::vector<std::string> Lines(const std::string& suffix) {
    std::ifstream in(m_prefix + suffix);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  void Write(const std::string& suffix, const std::vector<std::string>& lines) {
    std::ostringstream text;
    for (const std::string& line : lines) text << line << "\n";
    Overwrite(suffix, text.str());
  }

  std::string m_prefix;
};

// The small torso's files: "Secciones.txt" holds the closed flag (token 1), the section count (2),
// then per section its number, point count and vertices (section 0 from token 3, its vertices 5 to
// 8; the arms' sections have three points), the group count (47) and the group's name, a, b and c
// (48 to 51); "Strips.txt" per strip its number, face count and faces (strip 0's first face is
// token 3). The body mesh has 28 vertices and 36 faces.
struct FaultCase {
  const char* name;
  MoldFiles::Mold (*files)();
  void (*damage)(DamagedFolder&);
  const char* file;  // the suffix of the file named
  Varnoth::Long token;
};
void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }

MoldFiles::Mold Edited(void (*edit)(MoldFiles::Mold&)) {
  MoldFiles::Mold files = SmallTorso();
  edit(files);
  return files;
}
void NoDamage(DamagedFolder&) {}

const FaultCase kFaults[] = {
    {"VertexPastTheMesh", [] { return Edited([](MoldFiles::Mold& m) { m.sections[0][1] = 28; }); }, NoDamage,
     "Secciones.txt", 6},
    {"VertexPastEveryInteger", [] { return Edited([](MoldFiles::Mold& m) { m.sections[0][1] = 0xFFFFFFFFu; }); },
     NoDamage, "Secciones.txt", 6},
    {"SectionsFileEndsEarly", SmallTorso, [](DamagedFolder& f) { f.KeepLines("Secciones.txt", 5); }, "Secciones.txt",
     21},
    {"SectionCountOf65536", SmallTorso, [](DamagedFolder& f) { f.ReplaceLine("Secciones.txt", 1, "65536"); },
     "Secciones.txt", 2},
    {"NegativeSectionCount", SmallTorso, [](DamagedFolder& f) { f.ReplaceLine("Secciones.txt", 1, "-8"); },
     "Secciones.txt", 2},
    {"SixtyFivePoints",
     [] {
       return Edited([](MoldFiles::Mold& m) {
         for (int i = 0; i < 61; ++i) m.sections[0].push_back(m.sections[0][i % 4]);
       });
     },
     NoDamage, "Secciones.txt", 4},
    {"NoGroupCount", SmallTorso, [](DamagedFolder& f) { f.KeepLines("Secciones.txt", 10); }, "Secciones.txt", 47},
    {"MoreGroupsThanRecords", SmallTorso, [](DamagedFolder& f) { f.ReplaceLine("Secciones.txt", 10, "2"); },
     "Secciones.txt", 52},
    {"NegativeRunStart", [] { return Edited([](MoldFiles::Mold& m) { m.groups[0].b = -1; }); }, NoDamage,
     "Secciones.txt", 50},
    {"RunPastTheLastSection", [] { return Edited([](MoldFiles::Mold& m) { m.groups[0].c = 7; }); }, NoDamage,
     "Secciones.txt", 51},
    {"MorePairsThanSections", [] { return Edited([](MoldFiles::Mold& m) { m.groups[0].a = 9; }); }, NoDamage,
     "Secciones.txt", 49},
    {"FacePastTheMesh", [] { return Edited([](MoldFiles::Mold& m) { m.strips[0][0] = 36; }); }, NoDamage,
     "Strips.txt", 3},
    {"StripFileEndsInARecord", SmallTorso, [](DamagedFolder& f) { f.Overwrite("Strips.txt", "0 3 0 1\n"); },
     "Strips.txt", 5},
    {"StripFileEndsAfterANumber", SmallTorso, [](DamagedFolder& f) { f.Overwrite("Strips.txt", "0 2 0 1\n1\n"); },
     "Strips.txt", 6},
    {"StripOf65536Faces", SmallTorso, [](DamagedFolder& f) { f.Overwrite("Strips.txt", "0 65536 0 1 2\n"); },
     "Strips.txt", 2},
    // Strip 0's face 4 is the first to use vertex 3, which no section lists any more.
    {"StripVertexOnNoSection", [] { return Edited([](MoldFiles::Mold& m) { m.sections[0].pop_back(); }); }, NoDamage,
     "Strips.txt", 7},
    // A ring of 64 points has 65 texture vertices: the seam's column twice. Face 126 brings the 65th.
    {"SixtyFiveTextureVertices", [] { return MoldFiles::MakeTorsoMold({2, 64, 2, 3}); }, NoDamage, "Strips.txt", 129},
    {"NoBodyRepresentation", SmallTorso, [](DamagedFolder& f) { f.Remove(".Representation.qxx"); },
     ".Representation.qxx", 0},
    {"NoLooseRepresentation", SmallTorso, [](DamagedFolder& f) { f.Remove("Holgado.Representation.qxx"); },
     "Holgado.Representation.qxx", 0},
    {"DamagedBodyGeometry", SmallTorso, [](DamagedFolder& f) { f.Overwrite(".obj", "v 0 0\n"); },
     ".Representation.qxx", 0},
    {"LooseMeshOfAnotherVertexCount",
     [] { return Edited([](MoldFiles::Mold& m) { m.loosePositions.push_back({0, 0, 0}); }); }, NoDamage,
     "Holgado.Representation.qxx", 0},
};

class RefusedFolder : public MoldTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(RefusedFolder, AnswersFalseLogsTheFileAndTokenAndLeavesTheMoldEmpty) {
  ASSERT_TRUE(Load(Write(SmallTorso())));
  mold->SetSectionChanged(1, true);
  const std::string prefix = Write(GetParam().files(), "Damaged");
  DamagedFolder folder(OnDisk(prefix));
  GetParam().damage(folder);

  EXPECT_FALSE(Load(prefix));

  const std::string file = prefix + GetParam().file;
  const std::string named = GetParam().token > 0
                                ? "The mold file " + file + " is refused at token " + std::to_string(GetParam().token) + ": "
                                : "The mold file " + file + " is refused: ";
  ASSERT_THAT(MoldErrors(), SizeIs(1));
  EXPECT_THAT(MoldErrors().front(), HasSubstr(named));
  EXPECT_EQ(mold->GetNumSections(), 0u);
  EXPECT_EQ(mold->GetNumStrips(), 0u);
  EXPECT_EQ(mold->GetNumSelectedSections(), 0);
  EXPECT_FALSE(mold->GetBoundingBox()->IsValid());
  auto& client = *static_cast<Render::IRenderSystemClient*>(mold->GetInterface(Render::IRenderSystemClient::iid));
  Render::IRenderSystemClient* drawn = &client;
  Math::CTransformf transform = Math::CTransformf::Identity();
  client.GetSubObject(0, drawn, transform);
  EXPECT_EQ(drawn, nullptr) << "nothing left to draw";
  Mirevo::HitList hits;
  Mirevo::ViewportEvent3D event;
  auto& pickable = *static_cast<Mirevo::IIntersectable*>(mold->GetInterface(Mirevo::IIntersectable::iid));
  EXPECT_FALSE(pickable.IntersectRectangle(hits, {-1, -1}, {1, 1}, &event));
  EXPECT_THAT(hits, IsEmpty());
  EXPECT_STREQ(mold->GetMoldName(), "Damaged");
}

INSTANTIATE_TEST_SUITE_P(Faults, RefusedFolder, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MoldTest, AMoldRefusedOnceLoadsAGoodFolderAgain) {
  const std::string damaged = Write(Edited([](MoldFiles::Mold& m) { m.strips[0][0] = 36; }), "Damaged");
  EXPECT_FALSE(Load(damaged));
  ASSERT_TRUE(Load(Write(SmallTorso())));
  EXPECT_EQ(mold->GetNumSections(), 8u);
  EXPECT_EQ(mold->GetNumStrips(), 5u);
  EXPECT_TRUE(mold->GetBoundingBox()->IsValid());
  EXPECT_THAT(MoldErrors(), SizeIs(1));
}

}  // namespace
