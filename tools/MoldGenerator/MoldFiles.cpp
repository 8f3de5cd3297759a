/*
 * Builds a torso mold with two arms as tubes in memory and writes molds and loose templates to
 * disk. MakeTorsoMold appends each tube's vertices, sections, faces and strips to one Mold, whose
 * tight and loose positions share the same indices and faces. WriteMoldFolder then writes that
 * mold as text files, while the template functions pick points out of it section by section for
 * WriteTemplateFile's binary form. Indices count from 0 in memory and in the section and strip
 * files, but from 1 in the OBJ files.
 */
#include "MoldFiles.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <numbers>
#include <bit>
#include <fstream>

namespace MoldFiles {

namespace {

// A text file being written: every failure (open, print, close) sticks, so a writer checks once.
class COutFile {
public:
  // A failed open leaves a null file: Print then does nothing and Close returns false, so callers
  // need no check of their own here.
  explicit COutFile(const std::string& path) : m_file(std::fopen(path.c_str(), "w")) {}
  // Closes the file when Close was not called. The result is lost here, so a writer must end with
  // Close to learn of a failure.
  ~COutFile() {
    if (m_file != nullptr) std::fclose(m_file);
  }
  COutFile(const COutFile&) = delete;
  COutFile& operator=(const COutFile&) = delete;

  // The attribute's positions are 2 and 3 because the hidden this argument counts as the first.
  __attribute__((format(printf, 2, 3))) void Print(const char* format, ...) {
    if (m_file == nullptr) return;
    std::va_list args;
    va_start(args, format);
    if (std::vfprintf(m_file, format, args) < 0) m_failed = true;
    va_end(args);
  }
  // Each value brings its own leading space, so the list can follow a count already printed on the
  // same line: count 3 with 7, 8, 9 gives "3 7 8 9".
  void Line(const std::vector<std::uint32_t>& values) {
    for (std::uint32_t value : values) Print(" %u", static_cast<unsigned>(value));
    Print("\n");
  }
  bool Close() {
    if (m_file == nullptr) return false;
    const bool closed = std::fclose(m_file) == 0;
    // Keeps the destructor from closing the file a second time.
    m_file = nullptr;
    return closed && !m_failed;
  }

private:
  std::FILE* m_file;
  bool m_failed = false;
};

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Escapes text for an attribute in double quotes, the only kind written here; a single quote can
// stay as it is.
std::string XmlAttribute(const std::string& text) {
  std::string escaped;
  for (char c : text) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

// %.9g gives every float back exactly when read.
void PrintFloats(COutFile& out, const char* tag, const Vec3& value, bool withZ) {
  if (withZ) {
    out.Print("%s %.9g %.9g %.9g\n", tag, value.x, value.y, value.z);
  } else {
    out.Print("%s %.9g %.9g\n", tag, value.x, value.y);
  }
}

// ---- The generated mold ----

struct Vec3d {
  double x = 0, y = 0, z = 0;
};

Vec3d operator+(Vec3d a, Vec3d b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3d operator*(double s, Vec3d a) { return {s * a.x, s * a.y, s * a.z}; }

// A tube of closed rings round a straight axis: ring i's centre lies at origin + axis × (length ×
// i / (rings - 1)); its point j at angle 2π j / points from e1 towards e2. With e1 × e2 = axis the
// points run counter-clockwise seen from the axis's far end. A mirrored tube is that tube with x
// negated, so its points run the other way round and its faces are wound the other way.
struct TubeShape {
  int rings = 0;
  int points = 0;
  Vec3d origin, axis, e1, e2;
  double length = 0;
  double radius = 0;
  double looseFactor = 1;
  bool mirrored = false;
  float vBottom = 0, vTop = 1;  // the tube's band of the texture
};

// Negates after rounding to float, so a mirrored point's x is the exact opposite of the unmirrored
// one's.
Vec3 ToFloat(Vec3d p, bool mirrored) {
  const float x = static_cast<float>(p.x);
  return {mirrored ? -x : x, static_cast<float>(p.y), static_cast<float>(p.z)};
}

// Needs at least two rings, since the length is shared among rings - 1 gaps. With length 120 and 5
// rings, ring 1 lies 30 along the axis.
Vec3d RingCentre(const TubeShape& tube, int ring) {
  return tube.origin + (tube.length * ring / (tube.rings - 1)) * tube.axis;
}

// Has length 1 as long as e1 and e2 are perpendicular unit vectors; AddTube scales it by the
// radius.
Vec3d RingOffset(const TubeShape& tube, int point) {
  const double angle = 2 * std::numbers::pi * point / tube.points;
  return std::cos(angle) * tube.e1 + std::sin(angle) * tube.e2;
}

// Appends the tube's vertices (ring by ring, point order), texture vertices (points + 1 per ring:
// the seam column at u = 0 and again at u = 1), one section per ring and one strip per band.
void AddTube(Mold& mold, const TubeShape& tube) {
  Mesh& body = mold.body;
  // The mold may already hold other tubes, so the indices below are offset by what is there at the
  // start.
  const auto firstVertex = static_cast<std::uint32_t>(body.positions.size());
  const auto firstTexVertex = static_cast<std::uint32_t>(body.texCoords.size());
  const auto columns = static_cast<std::uint32_t>(tube.points + 1);
  for (int i = 0; i < tube.rings; ++i) {
    const Vec3d centre = RingCentre(tube, i);
    std::vector<std::uint32_t> section;
    for (int j = 0; j < tube.points; ++j) {
      const Vec3d offset = RingOffset(tube, j);
      // The index is taken before the vertex is appended, so it is that vertex's own. The loose
      // position is appended in step to keep the same index.
      section.push_back(static_cast<std::uint32_t>(body.positions.size()));
      body.positions.push_back(ToFloat(centre + tube.radius * offset, tube.mirrored));
      mold.loosePositions.push_back(ToFloat(centre + (tube.radius * tube.looseFactor) * offset, tube.mirrored));
    }
    mold.sections.push_back(std::move(section));
    const float v = tube.vBottom + (tube.vTop - tube.vBottom) * static_cast<float>(i) / static_cast<float>(tube.rings - 1);
    for (std::uint32_t j = 0; j < columns; ++j) {
      body.texCoords.push_back({static_cast<float>(j) / static_cast<float>(tube.points), v, 0});
    }
  }
  const auto points = static_cast<std::uint32_t>(tube.points);
  // A strip joins ring i to ring i + 1, so there is one strip fewer than rings. Writing the test
  // as i + 1 < rings avoids an unsigned subtraction.
  for (std::uint32_t i = 0; i + 1 < static_cast<std::uint32_t>(tube.rings); ++i) {
    std::vector<std::uint32_t> strip;
    for (std::uint32_t j = 0; j < points; ++j) {
      // The band's quad a b c d, b and c one point on from a and d, c and d one ring up.
      const std::uint32_t vertex[4] = {firstVertex + i * points + j, firstVertex + i * points + (j + 1) % points,
                                       firstVertex + (i + 1) * points + (j + 1) % points,
                                       firstVertex + (i + 1) * points + j};
      const std::uint32_t tex[4] = {firstTexVertex + i * columns + j, firstTexVertex + i * columns + j + 1,
                                    firstTexVertex + (i + 1) * columns + j + 1, firstTexVertex + (i + 1) * columns + j};
      // The quad is cut along its diagonal a c into the triangles a b c and a c d.
      const int halves[2][3] = {{0, 1, 2}, {0, 2, 3}};
      for (const auto& half : halves) {
        Face face;
        for (int e = 0; e < 3; ++e) {
          // Negating x turns a face inside out, so a mirrored tube takes the corners in the order
          // 0, 2, 1: a b c becomes a c b. Vertex and texture index use the same corner and stay
          // paired.
          const int corner = tube.mirrored ? half[(3 - e) % 3] : half[e];
          face.v[e] = vertex[corner];
          face.t[e] = tex[corner];
        }
        strip.push_back(static_cast<std::uint32_t>(body.faces.size()));
        body.faces.push_back(face);
      }
    }
    mold.strips.push_back(std::move(strip));
  }
}

// The body's measures: the torso stands on y = 0; the arms leave it at shoulder height, a little
// apart from its side so that even the loose meshes do not touch.
constexpr double kTorsoHeight = 120;
constexpr double kTorsoRadius = 30;
constexpr double kShoulderHeight = 100;
// The loose torso reaches 30 × 1.10 = 33, which leaves a gap of 3 before the arm's first ring.
constexpr double kArmStart = 36;
constexpr double kArmLength = 70;
constexpr double kArmRadius = 8;

TubeShape TorsoTube(const TorsoScale& scale) {
  TubeShape torso;
  torso.rings = scale.torsoRings;
  torso.points = scale.torsoPoints;
  torso.origin = {0, 0, 0};
  // e1 × e2 must equal the axis for the faces to point outwards; here z × x = y. Section 0 is
  // therefore the ring at the bottom, y = 0.
  torso.axis = {0, 1, 0};
  torso.e1 = {0, 0, 1};
  torso.e2 = {1, 0, 0};
  torso.length = kTorsoHeight;
  torso.radius = kTorsoRadius;
  torso.looseFactor = 1.10;
  torso.vBottom = 0;
  torso.vTop = 0.5f;
  return torso;
}

// The right arm along +x; the left arm is its mirror image.
TubeShape ArmTube(const TorsoScale& scale, bool left) {
  TubeShape arm;
  arm.rings = scale.armRings;
  arm.points = scale.armPoints;
  arm.origin = {kArmStart, kShoulderHeight, 0};
  arm.axis = {1, 0, 0};
  arm.e1 = {0, 1, 0};
  arm.e2 = {0, 0, 1};
  arm.length = kArmLength;
  arm.radius = kArmRadius;
  arm.looseFactor = 1.15;
  arm.mirrored = left;
  // The tubes share one texture: the torso has v from 0 to 0.5, the left arm 0.5 to 0.75 and the
  // right arm 0.75 to 1.
  arm.vBottom = left ? 0.5f : 0.75f;
  arm.vTop = left ? 0.75f : 1.0f;
  return arm;
}

}  // namespace

// The node is named after the mesh file without its last extension: "a.b.obj" gives "a.b".
bool WriteRepresentation(const std::string& representationPath, const std::string& objFileName) {
  std::string nodeName = objFileName;
  const std::size_t dot = nodeName.find_last_of('.');
  if (dot != std::string::npos) nodeName.resize(dot);
  COutFile out(representationPath);
  out.Print("<Representation>\n  <Node name=\"%s\">\n    <Content mesh=\"%s\"/>\n    <Material name=\"Body\"/>\n"
            "  </Node>\n</Representation>\n",
            XmlAttribute(nodeName).c_str(), XmlAttribute(objFileName).c_str());
  return out.Close();
}

// The positions come separately from the mesh, so that the tight and the loose shape can be
// written with the same faces and texture vertices. They must be in the mesh's vertex order.
bool WriteObj(const std::string& path, const std::vector<Vec3>& positions, const Mesh& mesh) {
  COutFile out(path);
  for (const Vec3& p : positions) PrintFloats(out, "v", p, true);
  for (const Vec3& t : mesh.texCoords) PrintFloats(out, "vt", t, t.z != 0);
  out.Print("usemtl Body\n");
  for (const Face& f : mesh.faces) {
    out.Print("f");
    // OBJ counts vertices and texture vertices from 1.
    for (int e = 0; e < 3; ++e) out.Print(" %u/%u", f.v[e] + 1u, f.t[e] + 1u);
    out.Print("\n");
  }
  return out.Close();
}

// Writes the closed flag and the section count, then per section its number, its vertex count and
// its vertices, then the group count and one line per group.
bool WriteSections(const std::string& path, const Mold& mold) {
  COutFile out(path);
  out.Print("%lld\n%zu\n", static_cast<long long>(mold.closedFlag), mold.sections.size());
  for (std::size_t s = 0; s < mold.sections.size(); ++s) {
    out.Print("%zu %zu", s, mold.sections[s].size());
    out.Line(mold.sections[s]);
  }
  out.Print("%zu\n", mold.groups.size());
  for (const PairGroup& group : mold.groups) {
    out.Print("%s %lld %lld %lld\n", group.name.c_str(), static_cast<long long>(group.a),
              static_cast<long long>(group.b), static_cast<long long>(group.c));
  }
  return out.Close();
}

// One line per strip: its number, its face count and its faces. Unlike the sections file, it has
// no total at the top.
bool WriteStrips(const std::string& path, const Mold& mold) {
  COutFile out(path);
  for (std::size_t k = 0; k < mold.strips.size(); ++k) {
    out.Print("%zu %zu", k, mold.strips[k].size());
    out.Line(mold.strips[k]);
  }
  return out.Close();
}

bool WriteMoldFolder(const std::string& prefix, const Mold& mold) {
  const std::string base = BaseName(prefix);
  // Each call stands before "&& written", so a failed file does not keep the later ones from being
  // tried, yet the result stays false.
  bool written = WriteRepresentation(prefix + ".Representation.qxx", base + ".obj");
  written = WriteRepresentation(prefix + "Holgado.Representation.qxx", base + "Holgado.obj") && written;
  written = WriteObj(prefix + ".obj", mold.body.positions, mold.body) && written;
  written = WriteObj(prefix + "Holgado.obj", mold.loosePositions, mold.body) && written;
  written = WriteSections(prefix + "Secciones.txt", mold) && written;
  return WriteStrips(prefix + "Strips.txt", mold) && written;
}

Mold MakeTorsoMold(const TorsoScale& scale) {
  Mold mold;
  mold.closedFlag = 1;
  AddTube(mold, TorsoTube(scale));
  // The section count before a tube is added is the number of that tube's first section. With 20
  // torso rings and 6 arm rings, the group reads 6, 20, 26: the number of sections in an arm, then
  // where the left and the right arm start.
  const auto leftArm = static_cast<std::int64_t>(mold.sections.size());
  AddTube(mold, ArmTube(scale, true));
  const auto rightArm = static_cast<std::int64_t>(mold.sections.size());
  AddTube(mold, ArmTube(scale, false));
  mold.groups.push_back({"Arms", scale.armRings, leftArm, rightArm});
  return mold;
}

// ---- Loose templates ----

namespace {

// Sums in double to limit rounding. An empty list gives the origin, as the divisor is then 1.
Vec3 Centre(const std::vector<Vec3>& points) {
  Vec3d sum;
  for (const Vec3& p : points) sum = sum + Vec3d{p.x, p.y, p.z};
  const double n = points.empty() ? 1.0 : static_cast<double>(points.size());
  return {static_cast<float>(sum.x / n), static_cast<float>(sum.y / n), static_cast<float>(sum.z / n)};
}

std::vector<Vec3> SectionPoints(const std::vector<Vec3>& positions, const std::vector<std::uint32_t>& section) {
  std::vector<Vec3> points;
  for (std::uint32_t vertex : section) points.push_back(positions[vertex]);
  return points;
}

// Low byte first, and just the low 16 bits are kept: 300 (0x012C) becomes 2C 01. Counts must
// therefore stay below 65536.
void PutU16(std::string& out, std::uint32_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

// Writes the float's bits low byte first whatever the machine's own byte order: 1.0 (0x3F800000)
// becomes 00 00 80 3F.
void PutFloat(std::string& out, float value) {
  const auto word = std::bit_cast<std::uint32_t>(value);
  for (int k = 0; k < 4; ++k) out += static_cast<char>((word >> (8 * k)) & 0xFF);
}

}  // namespace

TemplateSections LooseShapeTemplate(const Mold& mold) {
  TemplateSections sections;
  for (const std::vector<std::uint32_t>& section : mold.sections) {
    sections.push_back({true, SectionPoints(mold.loosePositions, section)});
  }
  return sections;
}

// Scales the tight body's first sections about their own centres, most at section 0 and less with
// each one up. Sections from flared onwards keep their default value. With flared at 0 or less the
// loop does not run, so nothing is divided by zero.
TemplateSections FlaredTemplate(const Mold& mold, int flared, double push) {
  TemplateSections sections(mold.sections.size());
  for (int i = 0; i < flared && i < static_cast<int>(mold.sections.size()); ++i) {
    // With 8 sections and a push of 0.25, section 0 grows by 1.25, section 4 by 1.125 and section
    // 7 by 1.03125.
    const double factor = 1.0 + push * (flared - i) / flared;
    std::vector<Vec3> points = SectionPoints(mold.body.positions, mold.sections[i]);
    const Vec3 centre = Centre(points);
    for (Vec3& p : points) {
      p = {static_cast<float>(centre.x + factor * (p.x - centre.x)), static_cast<float>(centre.y + factor * (p.y - centre.y)),
           static_cast<float>(centre.z + factor * (p.z - centre.z))};
    }
    sections[i] = {true, std::move(points)};
  }
  return sections;
}

// Lays out a 16-bit zero and the section count, then for each section a flag byte and, when it has
// data, a point count and three floats per point. A section of 8 points takes 1 + 2 + 96 = 99
// bytes.
bool WriteTemplateFile(const std::string& path, const TemplateSections& sections) {
  std::string bytes;
  PutU16(bytes, 0);
  PutU16(bytes, static_cast<std::uint32_t>(sections.size()));
  for (const TemplateSection& section : sections) {
    bytes += static_cast<char>(section.hasData ? 1 : 0);
    // A section without data is its flag byte alone, but it must still be written, since a
    // section's place in the file is its number.
    if (!section.hasData) continue;
    PutU16(bytes, static_cast<std::uint32_t>(section.points.size()));
    for (const Vec3& p : section.points) {
      PutFloat(bytes, p.x);
      PutFloat(bytes, p.y);
      PutFloat(bytes, p.z);
    }
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  // Closing flushes what is still buffered, so the stream is tested after it; a failed open, write
  // or flush then gives false.
  out.close();
  return static_cast<bool>(out);
}

}  // namespace MoldFiles
