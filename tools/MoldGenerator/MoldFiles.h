#pragma once
// Mold folders written from plain data: the two representation files (with the OBJ geometry each
// names), the sections file and the strips file of a path prefix P:
//   P + ".Representation.qxx"          the body mesh        (geometry: P's base name + ".obj")
//   P + "Holgado.Representation.qxx"   the loose body mesh  (geometry: P's base name + "Holgado.obj")
//   P + "Secciones.txt", P + "Strips.txt"
// Shared by the build's mold generator and the tests, which write small and damaged folders
// through the same code.
#include <cstdint>
#include <string>
#include <vector>

namespace MoldFiles {

struct Vec3 {
  float x = 0, y = 0, z = 0;
};

// A triangle: three vertex indices and three texture-vertex indices (0-based), wound
// counter-clockwise seen from outside.
struct Face {
  std::uint32_t v[3] = {0, 0, 0};
  std::uint32_t t[3] = {0, 0, 0};
};

struct Mesh {
  std::vector<Vec3> positions;
  std::vector<Vec3> texCoords;  // u, v, 0
  std::vector<Face> faces;
};

struct PairGroup {
  std::string name;
  std::int64_t a = 0, b = 0, c = 0;  // count, first section of each run
};

struct Mold {
  std::int64_t closedFlag = 1;
  Mesh body;
  std::vector<Vec3> loosePositions;                  // the loose mesh: same faces and texture
  std::vector<std::vector<std::uint32_t>> sections;  // per section, its body vertices in point order
  std::vector<PairGroup> groups;
  std::vector<std::vector<std::uint32_t>> strips;  // per strip, its body faces
};

// Every file of the folder; false (with nothing promised of what was written) when one cannot be.
bool WriteMoldFolder(const std::string& prefix, const Mold& mold);

// One file each, for tests that damage or leave out one of them.
bool WriteRepresentation(const std::string& representationPath, const std::string& objFileName);
bool WriteObj(const std::string& path, const std::vector<Vec3>& positions, const Mesh& mesh);
bool WriteSections(const std::string& path, const Mold& mold);
bool WriteStrips(const std::string& path, const Mold& mold);

// The generated mold: a torso tube of `torsoRings` closed rings of `torsoPoints` points (sections 0
// up, bottom to top, in planes y = const, 120 high, radius 30), and two arm tubes of `armRings`
// rings of `armPoints` points in planes x = const (the left arm's sections next, then the right
// arm's), mirrored by the pair group "Arms". One strip per band between neighbouring rings of a
// tube; one texture island per tube with one seam; the loose mesh pushed out radially (torso by
// 10 %, arms by 15 %). The three tubes share no vertex.
struct TorsoScale {
  int torsoRings = 16;
  int torsoPoints = 32;
  int armRings = 8;
  int armPoints = 16;
};
Mold MakeTorsoMold(const TorsoScale& scale = {});

// A loose template (".pkt", in a "LooseTemplates" folder beside the mold's files): per section of
// the mold whether it has data and, when it has, one point per point of the section.
struct TemplateSection {
  bool hasData = false;
  std::vector<Vec3> points;
};
using TemplateSections = std::vector<TemplateSection>;

// Every section at its place in the loose mesh: the fully loose shape.
TemplateSections LooseShapeTemplate(const Mold& mold);
// The first `flared` sections (the torso's, from the hem up) pushed out from their centres, the
// first by `push` (0.25: 25 %) and each next one by a step less; the other sections without data.
TemplateSections FlaredTemplate(const Mold& mold, int flared, double push);
// The loosen data file: little-endian; a reserved 16-bit 0, the 16-bit section count, then per
// section one has-data byte (1 or 0) and, with data, the 16-bit point count and the points as three
// 32-bit floats each.
bool WriteTemplateFile(const std::string& path, const TemplateSections& sections);

}  // namespace MoldFiles
