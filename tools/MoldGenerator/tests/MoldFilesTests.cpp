// The generated mold's shape (tubes, rings, strips, winding, mirror arms, loose mesh) and the mold
// folder files written from it and read back.
#include <gmock/gmock.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <iterator>
#include <sstream>
#include <string>

#include "MoldFiles.h"

using namespace MoldFiles;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// A tube of the generated mold: its rings are the sections first .. first + rings - 1.
struct Tube {
  std::uint32_t first = 0;
  std::uint32_t rings = 0;
  std::uint32_t points = 0;
  // Loose positions are expected at centre + looseFactor * (body position - centre), so 1.10 takes
  // a point 30 from the centre to 33.
  double looseFactor = 1;
};

// Restates the section layout from the scale alone, without asking the mold, in the order torso,
// left arm, right arm; the mirror test picks the arms by that position. For the default scale the
// tubes start at sections 0, 16 and 24.
std::vector<Tube> TubesOf(const TorsoScale& scale) {
  const auto torsoRings = static_cast<std::uint32_t>(scale.torsoRings);
  const auto armRings = static_cast<std::uint32_t>(scale.armRings);
  return {{0, torsoRings, static_cast<std::uint32_t>(scale.torsoPoints), 1.10},
          {torsoRings, armRings, static_cast<std::uint32_t>(scale.armPoints), 1.15},
          {torsoRings + armRings, armRings, static_cast<std::uint32_t>(scale.armPoints), 1.15}};
}

// The geometry checks run in double, so that rounding in the checks themselves stays far below
// their tolerances; D() converts from the mold's float Vec3.
struct V {
  double x = 0, y = 0, z = 0;
};
V operator-(V a, V b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V operator+(V a, V b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V operator*(double s, V a) { return {s * a.x, s * a.y, s * a.z}; }
double Dot(V a, V b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V Cross(V a, V b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Length(V a) { return std::sqrt(Dot(a, a)); }
V D(const Vec3& p) { return {p.x, p.y, p.z}; }

// Mean of the ring's vertices. The section must not be empty: the division by its size would turn
// the result into NaN.
V Centre(const Mold& mold, std::uint32_t section) {
  V sum;
  for (std::uint32_t vertex : mold.sections[section]) sum = sum + D(mold.body.positions[vertex]);
  return (1.0 / static_cast<double>(mold.sections[section].size())) * sum;
}

// Where a point lies off its tube's axis (the line through the first and last rings' centres).
V OffAxis(const Mold& mold, const Tube& tube, V p) {
  const V base = Centre(mold, tube.first);
  const V axis = Centre(mold, tube.first + tube.rings - 1) - base;
  // The quotient is the position along the axis, 0 at the first ring's centre and 1 at the last
  // one's. It needs two rings with different centres, as a single ring has an axis of length zero.
  const V along = (Dot(p - base, axis) / Dot(axis, axis)) * axis;
  return (p - base) - along;
}

// Each body vertex's section.
std::map<std::uint32_t, std::uint32_t> SectionOfVertex(const Mold& mold) {
  std::map<std::uint32_t, std::uint32_t> sectionOf;
  for (std::uint32_t s = 0; s < mold.sections.size(); ++s) {
    // A vertex listed in two sections would keep the later one here; that no vertex is listed
    // twice is checked by HasOneClosedSectionPerRingAndOneStripPerBand.
    for (std::uint32_t vertex : mold.sections[s]) sectionOf[vertex] = s;
  }
  return sectionOf;
}

// Returns a reference into the caller's vector, which must therefore outlive the result and must
// not be empty.
const Tube& TubeOfSection(const std::vector<Tube>& tubes, std::uint32_t section) {
  for (const Tube& tube : tubes) {
    if (section >= tube.first && section < tube.first + tube.rings) return tube;
  }
  // ADD_FAILURE records the failure but does not leave the function, so a valid reference still
  // has to be returned.
  ADD_FAILURE() << "section " << section << " in no tube";
  return tubes.front();
}

class GeneratedTorsoMold : public ::testing::TestWithParam<TorsoScale> {};

}  // namespace

// The last scale is the smallest closed shape: two rings of three points, hence a single band per
// tube. The others are the default, a finer torso, and a torso and arms of equal fineness.
INSTANTIATE_TEST_SUITE_P(Scales, GeneratedTorsoMold,
                         ::testing::Values(TorsoScale{}, TorsoScale{64, 64, 8, 16}, TorsoScale{64, 64, 64, 64},
                                           TorsoScale{2, 3, 2, 3}),
                         [](const ::testing::TestParamInfo<TorsoScale>& info) {
                           const TorsoScale& s = info.param;
                           // GoogleTest wants test names that are unique and made of letters and
                           // digits, so the numbers are joined by words and "x": the default scale
                           // becomes Torso16x32Arms8x16.
                           return "Torso" + std::to_string(s.torsoRings) + "x" + std::to_string(s.torsoPoints) + "Arms" +
                                  std::to_string(s.armRings) + "x" + std::to_string(s.armPoints);
                         });

TEST_P(GeneratedTorsoMold, HasOneClosedSectionPerRingAndOneStripPerBand) {
  const TorsoScale scale = GetParam();
  const Mold mold = MakeTorsoMold(scale);
  const std::vector<Tube> tubes = TubesOf(scale);
  EXPECT_EQ(mold.closedFlag, 1);
  // Fatal, because the loops below index mold.sections by the expected layout.
  ASSERT_EQ(mold.sections.size(), static_cast<std::size_t>(scale.torsoRings + 2 * scale.armRings));
  ASSERT_EQ(mold.groups.size(), 1u);
  EXPECT_EQ(mold.groups[0].name, "Arms");
  EXPECT_EQ(mold.groups[0].a, scale.armRings);
  EXPECT_EQ(mold.groups[0].b, scale.torsoRings);
  EXPECT_EQ(mold.groups[0].c, scale.torsoRings + scale.armRings);
  // A tube of n rings has n - 1 bands and no strip joins two tubes: the default scale gives 15 + 2
  // * 7 = 29 strips.
  EXPECT_EQ(mold.strips.size(), static_cast<std::size_t>(scale.torsoRings - 1 + 2 * (scale.armRings - 1)));
  // Each band has one quad per ring point, the last closing the ring, and two triangles per quad.
  // For the default scale: 2 * (15 * 32 + 2 * 7 * 16) = 1408 faces.
  const std::size_t faces = 2 * (static_cast<std::size_t>(scale.torsoRings - 1) * scale.torsoPoints +
                                 2 * static_cast<std::size_t>(scale.armRings - 1) * scale.armPoints);
  EXPECT_EQ(mold.body.faces.size(), faces);
  EXPECT_EQ(mold.loosePositions.size(), mold.body.positions.size());

  // Every vertex lies on exactly one section: the tubes share none.
  std::multiset<std::uint32_t> listed;
  for (const Tube& tube : tubes) {
    for (std::uint32_t s = tube.first; s < tube.first + tube.rings; ++s) {
      EXPECT_EQ(mold.sections[s].size(), tube.points) << s;
      listed.insert(mold.sections[s].begin(), mold.sections[s].end());
    }
  }
  EXPECT_EQ(listed.size(), mold.body.positions.size());
  // Equal sizes of the set and the multiset mean that no index is listed twice. With as many
  // entries as positions and the highest index at size - 1, the sections cover every vertex
  // exactly once.
  EXPECT_EQ(std::set<std::uint32_t>(listed.begin(), listed.end()).size(), listed.size());
  EXPECT_EQ(*listed.rbegin(), mold.body.positions.size() - 1);
}

TEST_P(GeneratedTorsoMold, EachStripIsTheBandBetweenTwoNeighbouringRingsOfOneTube) {
  const Mold mold = MakeTorsoMold(GetParam());
  const std::vector<Tube> tubes = TubesOf(GetParam());
  const auto sectionOf = SectionOfVertex(mold);
  std::vector<std::uint32_t> faceUses(mold.body.faces.size(), 0);
  // Runs on across the tubes, so the strips must come in the order of the sections, torso first,
  // with no entry where one tube ends and the next begins.
  std::uint32_t k = 0;
  for (const Tube& tube : tubes) {
    for (std::uint32_t ring = tube.first; ring + 1 < tube.first + tube.rings; ++ring, ++k) {
      ASSERT_LT(k, mold.strips.size());
      std::set<std::uint32_t> sections;
      for (std::uint32_t f : mold.strips[k]) {
        ASSERT_LT(f, mold.body.faces.size());
        ++faceUses[f];
        for (std::uint32_t vertex : mold.body.faces[f].v) sections.insert(sectionOf.at(vertex));
      }
      // The set is sorted, so this holds exactly when the strip's faces touch both rings and no
      // third one.
      EXPECT_THAT(sections, ElementsAre(ring, ring + 1)) << "strip " << k;
      EXPECT_EQ(mold.strips[k].size(), 2 * tube.points) << "strip " << k;
    }
  }
  EXPECT_EQ(k, mold.strips.size());
  // The strips divide up the faces: a face left out would count 0, one listed in two strips 2.
  EXPECT_THAT(faceUses, ::testing::Each(1u));
}

// Seen from outside every face is counter-clockwise: its normal points away from its tube's axis.
TEST_P(GeneratedTorsoMold, FacesAreCounterClockwiseSeenFromOutside) {
  const Mold mold = MakeTorsoMold(GetParam());
  const std::vector<Tube> tubes = TubesOf(GetParam());
  const auto sectionOf = SectionOfVertex(mold);
  for (std::size_t f = 0; f < mold.body.faces.size(); ++f) {
    const Face& face = mold.body.faces[f];
    const V a = D(mold.body.positions[face.v[0]]);
    const V b = D(mold.body.positions[face.v[1]]);
    const V c = D(mold.body.positions[face.v[2]]);
    // By the right-hand rule this normal points towards a viewer who sees a, b, c run
    // counter-clockwise.
    const V normal = Cross(b - a, c - a);
    // One vertex is enough to find the tube, since the strip test holds all three corners to two
    // neighbouring rings of one tube.
    const Tube& tube = TubeOfSection(tubes, sectionOf.at(face.v[0]));
    const V outward = OffAxis(mold, tube, (1.0 / 3) * (a + b + c));
    // Asks for an angle under 60 degrees, not just under 90. The coarsest ring, a triangle, still
    // passes: at radius 30 its side lies 15 from the axis and the face's centroid about 8.7 along
    // the side, which makes 30 degrees. A face without area fails, as 0 > 0 is false.
    ASSERT_GT(Dot(normal, outward), 0.5 * Length(normal) * Length(outward)) << "face " << f;
  }
}

// One texture island per tube: each ring's points have one texture vertex each, the seam point two
// (u = 0 and u = 1), and the faces cover every texture vertex.
TEST_P(GeneratedTorsoMold, EachRingHasOneSeamPointWithTwoTextureVertices) {
  const Mold mold = MakeTorsoMold(GetParam());
  // Positions and texture vertices are tied together only through face corners, so the pairs are
  // gathered from there.
  std::map<std::uint32_t, std::set<std::uint32_t>> texOfVertex;
  std::set<std::uint32_t> usedTex;
  for (const Face& face : mold.body.faces) {
    for (int e = 0; e < 3; ++e) {
      ASSERT_LT(face.t[e], mold.body.texCoords.size());
      texOfVertex[face.v[e]].insert(face.t[e]);
      usedTex.insert(face.t[e]);
    }
  }
  // Indices are in range by the check above, so equal counts mean that no texture vertex is left
  // unused.
  EXPECT_EQ(usedTex.size(), mold.body.texCoords.size());
  for (std::uint32_t s = 0; s < mold.sections.size(); ++s) {
    std::set<std::uint32_t> ringTex;
    int seams = 0;
    for (std::uint32_t vertex : mold.sections[s]) {
      // For a vertex that no face uses, operator[] yields an empty set, which then fails the size
      // check in the else branch.
      const std::set<std::uint32_t>& tex = texOfVertex[vertex];
      ringTex.insert(tex.begin(), tex.end());
      if (tex.size() == 2) {
        ++seams;
        // The set is ordered by index, so this also fixes the order of the pair: the u = 0 vertex
        // must have the lower index, the u = 1 vertex the higher.
        EXPECT_EQ(mold.body.texCoords[*tex.begin()].x, 0.0f);
        EXPECT_EQ(mold.body.texCoords[*tex.rbegin()].x, 1.0f);
      } else {
        EXPECT_EQ(tex.size(), 1u) << "section " << s << " vertex " << vertex;
      }
    }
    EXPECT_EQ(seams, 1) << "section " << s;
    // n points need n + 1 texture vertices, 33 for a ring of 32. A smaller number would mean that
    // two points of the ring share one.
    EXPECT_EQ(ringTex.size(), mold.sections[s].size() + 1) << "section " << s;
    for (std::uint32_t t : ringTex) {
      EXPECT_GE(mold.body.texCoords[t].x, 0.0f);
      EXPECT_LE(mold.body.texCoords[t].x, 1.0f);
    }
  }
}

TEST_P(GeneratedTorsoMold, TheArmsMirrorEachOtherAndTheLooseMeshIsPushedOutRadially) {
  const TorsoScale scale = GetParam();
  const Mold mold = MakeTorsoMold(scale);
  const std::vector<Tube> tubes = TubesOf(scale);
  const Tube& left = tubes[1];
  const Tube& right = tubes[2];
  for (std::uint32_t m = 0; m < right.rings; ++m) {
    // Point j of one arm is compared with point j of the other. A reflection reverses the winding,
    // so the arms cannot list their corners in the same order and both pass the counter-clockwise
    // test.
    for (std::uint32_t j = 0; j < right.points; ++j) {
      for (const auto* positions : {&mold.body.positions, &mold.loosePositions}) {
        const Vec3& l = (*positions)[mold.sections[left.first + m][j]];
        const Vec3& r = (*positions)[mold.sections[right.first + m][j]];
        EXPECT_GT(r.x, 0.0f);
        // Exact comparison on purpose: negating a float loses nothing, so mirrored coordinates can
        // match to the last bit.
        EXPECT_EQ(l.x, -r.x) << m << " " << j;
        EXPECT_EQ(l.y, r.y) << m << " " << j;
        EXPECT_EQ(l.z, r.z) << m << " " << j;
      }
    }
  }
  for (const Tube& tube : tubes) {
    for (std::uint32_t s = tube.first; s < tube.first + tube.rings; ++s) {
      const V centre = Centre(mold, s);
      for (std::uint32_t vertex : mold.sections[s]) {
        // The push is measured from the ring's own centre, so a ring stays in its plane: an arm
        // point 8 from the centre moves to 9.2 and keeps its x.
        const V expected = centre + tube.looseFactor * (D(mold.body.positions[vertex]) - centre);
        EXPECT_LT(Length(D(mold.loosePositions[vertex]) - expected), 1e-4) << "section " << s;
      }
    }
  }
}

// The shipped mold's measures, which the garment view's checks and the fixture rely on.
TEST(TorsoMoldMeasures, StandsOnTheFloorWithItsArmsAtShoulderHeightOutsideTheTorso) {
  // The numbers below are written out rather than derived from TorsoScale, so a change of the
  // default scale or of a measure shows up here.
  const Mold mold = MakeTorsoMold();
  for (std::uint32_t s = 0; s < 16; ++s) {
    for (std::uint32_t j = 0; j < 32; ++j) {
      const Vec3& p = mold.body.positions[mold.sections[s][j]];
      // 16 rings, 8 apart, span 0 to 120.
      EXPECT_EQ(p.y, 8.0f * static_cast<float>(s));
      EXPECT_NEAR(std::hypot(p.x, p.z), 30.0, 1e-4);
    }
  }
  for (std::uint32_t m = 0; m < 8; ++m) {
    for (std::uint32_t j = 0; j < 16; ++j) {
      // Section 24 is the right arm's first, after 16 torso and 8 left arm sections; the left arm
      // follows from the mirror test.
      const Vec3& p = mold.body.positions[mold.sections[24 + m][j]];
      EXPECT_EQ(p.x, 36.0f + 10.0f * static_cast<float>(m));
      EXPECT_NEAR(std::hypot(p.y - 100.0, p.z), 8.0, 1e-4);
      // 33 is the loose torso's radius, 30 * 1.1, so the loose arm also stays clear of the loose
      // torso.
      EXPECT_GT(std::abs(mold.loosePositions[mold.sections[24 + m][j]].x), 33.0f);
    }
  }
  // Point j of every ring runs the same way round: point 0 of each torso ring faces +z, point 8 +x.
  EXPECT_NEAR(mold.body.positions[mold.sections[5][0]].z, 30.0, 1e-4);
  // 8 of 32 points is a quarter turn, which fixes the direction of the numbering and not just its
  // start.
  EXPECT_NEAR(mold.body.positions[mold.sections[5][8]].x, 30.0, 1e-4);
}

namespace {

class MoldFolderWriting : public ::testing::Test {
protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time apart. Tests within one
    // process reuse the name, which works because TearDown removes the folder after each.
    folder = std::filesystem::temp_directory_path() / ("moldfiles-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  // A file that cannot be opened is reported here and read as empty text, so the caller's
  // comparison goes on and fails too.
  std::string Read(const std::string& name) const {
    std::ifstream in(folder / name);
    EXPECT_TRUE(in.good()) << name;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Splits at any white space, so comparisons by token ignore indentation and line breaks; Lines()
  // is there for checks on the layout.
  std::vector<std::string> Tokens(const std::string& name) const {
    std::istringstream text(Read(name));
    std::vector<std::string> tokens;
    for (std::string token; text >> token;) tokens.push_back(token);
    return tokens;
  }
  std::vector<std::string> Lines(const std::string& name) const {
    std::istringstream text(Read(name));
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
  }

  std::filesystem::path folder;
};

void Append(std::vector<std::string>& tokens, std::uint64_t value) { tokens.push_back(std::to_string(value)); }

// The expected content of the sections file, built apart from the writer: flag, section count,
// then index, size and vertices per section, then the groups. A mold of scale {2, 3, 2, 3} starts
// with 1 6 0 3 and three vertex indices.
std::vector<std::string> SectionTokens(const Mold& mold) {
  std::vector<std::string> tokens;
  // A fixed 1 and not mold.closedFlag, so this fits only molds whose flag is 1, as the generated
  // one's is.
  Append(tokens, 1);
  Append(tokens, mold.sections.size());
  for (std::size_t s = 0; s < mold.sections.size(); ++s) {
    Append(tokens, s);
    Append(tokens, mold.sections[s].size());
    for (std::uint32_t vertex : mold.sections[s]) Append(tokens, vertex);
  }
  Append(tokens, mold.groups.size());
  for (const PairGroup& group : mold.groups) {
    // Compared as a single token, so the group name must not contain white space.
    tokens.push_back(group.name);
    for (std::int64_t value : {group.a, group.b, group.c}) Append(tokens, static_cast<std::uint64_t>(value));
  }
  return tokens;
}

// Unlike the sections file this one has no leading count: it starts directly with strip 0 and its
// size, which is 64 faces for the default torso.
std::vector<std::string> StripTokens(const Mold& mold) {
  std::vector<std::string> tokens;
  for (std::size_t k = 0; k < mold.strips.size(); ++k) {
    Append(tokens, k);
    Append(tokens, mold.strips[k].size());
    for (std::uint32_t f : mold.strips[k]) Append(tokens, f);
  }
  return tokens;
}

// The OBJ read back: its positions, texture vertices and faces (0-based again), and where each
// "usemtl" stood, counted in faces before it.
struct ObjFile {
  std::vector<Vec3> positions;
  std::vector<Vec3> texCoords;
  std::vector<Face> faces;
  std::vector<std::pair<std::size_t, std::string>> materials;
  // Lines with a tag the reader does not know and faces with something after the third corner; the
  // round-trip test expects none.
  std::vector<std::string> unknown;
};

ObjFile ReadObj(const std::vector<std::string>& lines) {
  ObjFile obj;
  for (const std::string& line : lines) {
    std::istringstream in(line);
    std::string tag;
    in >> tag;
    if (tag == "v" || tag == "vt") {
      Vec3 value;
      std::string x, y, z;
      in >> x >> y >> z;
      // A coordinate missing from the line leaves its string empty, which strtof reads as 0, so a
      // "vt" line with two numbers gives a third coordinate of 0.
      value = {std::strtof(x.c_str(), nullptr), std::strtof(y.c_str(), nullptr), std::strtof(z.c_str(), nullptr)};
      (tag == "v" ? obj.positions : obj.texCoords).push_back(value);
    } else if (tag == "f") {
      Face face;
      for (int e = 0; e < 3; ++e) {
        char slash = 0;
        in >> face.v[e] >> slash >> face.t[e];
        // OBJ counts from 1. An index that was 0 or could not be read wraps round to 4294967295
        // and then fails the comparison of faces.
        --face.v[e];
        --face.t[e];
      }
      std::string rest;
      if (in >> rest) obj.unknown.push_back(line);
      obj.faces.push_back(face);
    } else if (tag == "usemtl") {
      std::string name;
      in >> name;
      // The number of faces read so far: 0 means that the material was set before the first face.
      obj.materials.emplace_back(obj.faces.size(), name);
    } else if (!tag.empty() && tag[0] != '#') {
      obj.unknown.push_back(line);
    }
  }
  return obj;
}

void ExpectSameVectors(const std::vector<Vec3>& read, const std::vector<Vec3>& written) {
  // ASSERT leaves only this helper, not the calling test, but it keeps the loop from reading past
  // the end of the shorter list.
  ASSERT_EQ(read.size(), written.size());
  for (std::size_t i = 0; i < read.size(); ++i) {
    EXPECT_EQ(read[i].x, written[i].x) << i;
    EXPECT_EQ(read[i].y, written[i].y) << i;
    EXPECT_EQ(read[i].z, written[i].z) << i;
  }
}

void ExpectSameFaces(const std::vector<Face>& read, const std::vector<Face>& written) {
  ASSERT_EQ(read.size(), written.size());
  for (std::size_t f = 0; f < read.size(); ++f) {
    EXPECT_THAT(read[f].v, ElementsAreArray(written[f].v)) << f;
    EXPECT_THAT(read[f].t, ElementsAreArray(written[f].t)) << f;
  }
}

}  // namespace

TEST_F(MoldFolderWriting, EveryFileReadsBackAsTheMoldItWasWrittenFrom) {
  const Mold mold = MakeTorsoMold();
  // The prefix is a folder plus the beginning of the file names: "Torso" gives Torso.obj,
  // TorsoHolgado.obj, TorsoSecciones.txt and so on.
  ASSERT_TRUE(WriteMoldFolder((folder / "Torso").string(), mold));

  struct Representation {
    const char* file;
    const char* node;
    const char* obj;
    const std::vector<Vec3>* positions;
  };
  for (const Representation& rep : {Representation{"Torso.Representation.qxx", "Torso", "Torso.obj", &mold.body.positions},
                                    Representation{"TorsoHolgado.Representation.qxx", "TorsoHolgado", "TorsoHolgado.obj",
                                                   &mold.loosePositions}}) {
    SCOPED_TRACE(rep.file);
    // Tokens end at white space, so one element with an attribute appears as two entries, such as
    // <Node and name="Torso">.
    EXPECT_THAT(Tokens(rep.file),
                ElementsAre("<Representation>", "<Node", std::string("name=\"") + rep.node + "\">", "<Content",
                            std::string("mesh=\"") + rep.obj + "\"/>", "<Material", "name=\"Body\"/>", "</Node>",
                            "</Representation>"));
    const ObjFile obj = ReadObj(Lines(rep.obj));
    EXPECT_THAT(obj.unknown, ElementsAre());
    ExpectSameVectors(obj.positions, *rep.positions);
    ExpectSameVectors(obj.texCoords, mold.body.texCoords);
    // The loose OBJ must repeat the body's faces in the same order, as sections and strips refer
    // to vertices and faces by index for both meshes.
    ExpectSameFaces(obj.faces, mold.body.faces);
    // One material for the whole mesh, set ahead of the first face, with the name that the
    // representation gives.
    EXPECT_THAT(obj.materials, ElementsAre(std::make_pair(std::size_t{0}, std::string("Body"))));
  }
  EXPECT_EQ(Tokens("TorsoSecciones.txt"), SectionTokens(mold));
  EXPECT_EQ(Tokens("TorsoStrips.txt"), StripTokens(mold));
  // One record a line: the flag, the count, the sections, the group count and the groups; a line
  // per strip.
  EXPECT_EQ(Lines("TorsoSecciones.txt").size(), 2 + mold.sections.size() + 1 + mold.groups.size());
  EXPECT_EQ(Lines("TorsoStrips.txt").size(), mold.strips.size());
}

// Positions that a short decimal form would round read back bit for bit; a texture vertex with a
// third coordinate keeps it.
TEST_F(MoldFolderWriting, FloatsReadBackExactly) {
  Mold mold;
  // Values that six significant digits would lose: 0.9999999 below would become 1, and 16777217 is
  // stored as 16777216 and would print as 1.67772e+07. The others try very small, very large and
  // negative numbers and minus zero.
  mold.body.positions = {{0.1f, 1.0f / 3.0f, -123456.789f}, {1e-30f, 3.4e38f, -0.0f}, {16777217.0f, 2.5f, 1e-7f}};
  mold.loosePositions = mold.body.positions;
  mold.body.texCoords = {{0.3f, 0.7f, 0}, {1.0f / 7.0f, 0.9999999f, 0.25f}, {0, 1, 0}};
  // Texture indices run against the vertex indices, so a writer that swapped the two would be
  // noticed.
  mold.body.faces = {Face{{0, 1, 2}, {2, 1, 0}}};
  ASSERT_TRUE(WriteObj((folder / "M.obj").string(), mold.body.positions, mold.body));
  const ObjFile obj = ReadObj(Lines("M.obj"));
  ExpectSameVectors(obj.positions, mold.body.positions);
  ExpectSameVectors(obj.texCoords, mold.body.texCoords);
  ExpectSameFaces(obj.faces, mold.body.faces);
  // Needed on top of ExpectSameVectors, because -0.0f == 0.0f holds and a lost sign would pass
  // there.
  EXPECT_TRUE(std::signbit(obj.positions[1].z));
}

TEST_F(MoldFolderWriting, AFolderThatCannotBeWrittenAnswersFalse) {
  const Mold mold = MakeTorsoMold({2, 3, 2, 3});
  // The folder "Missing" does not exist, and the writer is expected to report that instead of
  // creating it.
  EXPECT_FALSE(WriteMoldFolder((folder / "Missing" / "Torso").string(), mold));
  EXPECT_FALSE(WriteSections((folder / "Missing" / "S.txt").string(), mold));
  EXPECT_FALSE(WriteRepresentation((folder / "Missing" / "R.Representation.qxx").string(), "R.obj"));
  if (std::filesystem::exists("/dev/full")) {
    // On Linux this device can be opened but refuses written data. With a buffered stream the
    // error may appear only at the flush, so checking that the file opened is not enough for the
    // writer.
    EXPECT_FALSE(WriteStrips("/dev/full", mold));  // the disk fills up while writing
  }
}

// A name with XML's special characters stays one attribute value.
TEST_F(MoldFolderWriting, TheRepresentationQuotesItsNames) {
  ASSERT_TRUE(WriteRepresentation((folder / "Q.Representation.qxx").string(), "A&\"B<\".obj"));
  // Compares the raw text, since line break and indentation count here. The node name is the OBJ
  // file name without ".obj", and both places are escaped.
  EXPECT_THAT(Read("Q.Representation.qxx"),
              ::testing::HasSubstr("<Node name=\"A&amp;&quot;B&lt;&quot;\">\n    <Content mesh=\"A&amp;&quot;B&lt;&quot;.obj\"/>"));
}

// ---- Loose templates ----

// "default" holds every section at its loose place; "flared" the torso's lowest sections pushed out
// from their centres, more the nearer the hem, 25 % at most, and nothing for the others.
TEST(GeneratedTemplates, DefaultIsTheLooseShapeAndFlaredWidensTheHem) {
  // Ten torso rings but only eight flared below, so the sections without data include two torso
  // rings as well as the arms.
  const TorsoScale scale{10, 6, 3, 4};
  const Mold mold = MakeTorsoMold(scale);
  const TemplateSections loose = LooseShapeTemplate(mold);
  ASSERT_EQ(loose.size(), mold.sections.size());
  for (std::size_t s = 0; s < loose.size(); ++s) {
    EXPECT_TRUE(loose[s].hasData) << s;
    std::vector<Vec3> expected;
    for (std::uint32_t vertex : mold.sections[s]) expected.push_back(mold.loosePositions[vertex]);
    ExpectSameVectors(loose[s].points, expected);
  }

  const TemplateSections flared = FlaredTemplate(mold, 8, 0.25);
  ASSERT_EQ(flared.size(), mold.sections.size());
  // Above the largest possible factor, 1.25, so the first section passes the check for a falling
  // factor.
  double previous = 2;
  for (std::size_t s = 0; s < flared.size(); ++s) {
    SCOPED_TRACE(s);
    // Fatal, because points[0] is read below for every section with data.
    ASSERT_EQ(flared[s].hasData, s < 8);
    if (s >= 8) continue;
    // Torso rings stand round the y axis: the radius grows by the section's factor.
    const Vec3 base = mold.body.positions[mold.sections[s][0]];
    const Vec3 pushed = flared[s].points[0];
    const double factor = std::hypot(pushed.x, pushed.z) / std::hypot(base.x, base.z);
    // The step is 0.25 / 8 = 0.03125: section 0 grows by 1.25, section 1 by 1.21875 and section 7
    // by 1.03125. The factor applies to the body's radius, not to that of the loose mesh.
    EXPECT_NEAR(factor, 1.0 + 0.25 * (8.0 - static_cast<double>(s)) / 8.0, 1e-5);
    EXPECT_LT(factor, previous);
    // The centre lies in the ring's plane, so pushing out from it leaves the height unchanged.
    EXPECT_FLOAT_EQ(pushed.y, base.y);
    previous = factor;
  }
}

TEST_F(MoldFolderWriting, ATemplateFileIsLittleEndianWithABytePerSectionAndItsPoints) {
  // Three cases: data with a point, no data although a point is given, which must not reach the
  // file, and data with an empty list, which still writes its count of 0.
  const TemplateSections sections = {{true, {{1, 2, 3}}}, {false, {{9, 9, 9}}}, {true, {}}};
  ASSERT_TRUE(WriteTemplateFile((folder / "t.pkt").string(), sections));
  std::ifstream in(folder / "t.pkt", std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  using namespace std::string_literals;
  // The s suffix keeps the zero bytes, where a plain literal would end at the first one. Header 00
  // 00 and count 03 00; section 0 with flag 01, count 01 00 and the floats 1, 2, 3 (1.0f is
  // 3F800000, low byte first); section 1 as the single byte 00; section 2 as 01 00 00. That makes
  // 23 bytes.
  EXPECT_EQ(bytes, "\x00\x00\x03\x00"s + "\x01\x01\x00"s + "\x00\x00\x80\x3F\x00\x00\x00\x40\x00\x00\x40\x40"s + "\x00"s +
                       "\x01\x00\x00"s);
  EXPECT_FALSE(WriteTemplateFile((folder / "missing" / "t.pkt").string(), sections));
}
