/*
 * Turns a mold's two meshes and two text files into a MoldContent. The order is fixed: the meshes
 * bound the indices in the text, the sections give body vertices their codes, and the strips are
 * built from those codes. Faces become strip triangles whose corners are looked up by mesh vertex,
 * with per-vertex records keeping a strip from holding the same vertex twice. Data that breaks a
 * limit is refused by an exception, and the caller's content is written only at the end, so a
 * failed read leaves it untouched.
 */
#include "mold/MoldFolderReader.h"

#include <algorithm>

#include "ErrorHandler.h"
#include "FileSystem.h"
#include "Kernel.h"
#include "Math/PointOps.h"
#include "Mirevo/StripGeometry.h"
#include "VirtualFileSystem.h"
#include "mold/MoldFileRefusal.h"
#include "mold/MoldObjects.h"

namespace Mirevo {

using namespace Varnoth;
using Math::CPoint3f;

namespace {

constexpr ULong kTextureChannel = 0;

// A code's position field holds 64 points; a code's section field 15 bits; part numbers 2g + 1
// and 2g + 2, and strip ids, 16 bits; strips are walked with 16-bit indices.
constexpr Long kMaxSectionPoints = 64;
// The last section index is then 0x7FFF, or 32767, which also fits the signed 16-bit answers of
// the mold's next and previous section.
constexpr Long kMaxSections = 0x8000;
// The last group is number 32766, whose runs become parts 65533 and 65534.
constexpr Long kMaxPairGroups = 0x7FFF;
constexpr Long kMaxStrips = 0x10000;
// At 65535 entries a 16-bit counter can still reach the count and end its loop; at 65536 it would
// wrap to 0 first.
constexpr Long kMaxStripEntries = 0xFFFF;

// The last index of a list of `count` entries, -1 for none.
Long LastIndex(ULong count) { return static_cast<Long>(std::min<ULong>(count, 0x7FFFFFFF)) - 1; }

// Null when the file is not there.
AutoPtr<FileSystem::IFile> OpenText(const std::string& name) {
  // A missing file is told apart here by a null result, so that Read can answer with an outcome
  // instead of a refusal.
  Core::CVirtualFileSystem& files = *Core::CKernel::GetInstance().GetVirtualFileSystem();
  if (!files.ExistFile(name.c_str())) return nullptr;
  return files.OpenFile(name.c_str(), FileSystem::eFileRead);
}

}  // namespace

// The prefix is joined to the file names as it stands: "molds/A" reads its sections from
// "molds/ASecciones.txt".
CMoldFolderReader::CMoldFolderReader(std::string prefix) : m_prefix(std::move(prefix)) {}

CMoldFolderReader::Outcome CMoldFolderReader::Read(MoldContent& content) {
  // Comes before the sections file is looked for, so differing vertex counts are refused even in a
  // folder without one.
  LoadMeshes();
  AutoPtr<FileSystem::IFile> sections = OpenText(m_prefix + "Secciones.txt");
  if (sections == nullptr) return Outcome::NoSectionsFile;
  CMoldTokens sectionTokens(m_prefix + "Secciones.txt", *sections);
  ReadSections(sectionTokens);
  AutoPtr<FileSystem::IFile> strips = OpenText(m_prefix + "Strips.txt");
  const Outcome outcome = strips != nullptr ? Outcome::Loaded : Outcome::NoStripsFile;
  if (strips != nullptr) {
    CMoldTokens stripTokens(m_prefix + "Strips.txt", *strips);
    ReadStrips(stripTokens);
  }
  FinishLines(*m_content.lines);
  // The copy shares the objects built here through their pointers; only the lists themselves are
  // duplicated.
  content = m_content;
  return outcome;
}

// ==== The meshes ====

void CMoldFolderReader::LoadMeshes() {
  m_body = LoadMoldMesh(m_prefix + ".Representation.qxx");
  m_loose = LoadMoldMesh(m_prefix + "Holgado.Representation.qxx");
  // One vertex index from the sections file reads both meshes, so their vertices must correspond
  // one to one.
  if (m_loose.vertexCount != m_body.vertexCount) {
    throw MoldFileRefusal{m_prefix + "Holgado.Representation.qxx", 0,
                          Format("the loose mesh has %u vertices, the body mesh %u",
                                 static_cast<unsigned>(m_loose.vertexCount), static_cast<unsigned>(m_body.vertexCount))};
  }
  // Code 0 marks a body vertex that no section has named yet, or a texture vertex that no face has
  // used yet.
  m_vertexCode.assign(m_body.vertexCount, 0);
  m_texVertexCode.assign(m_body.texVertexCount, 0);
}

// ==== "Secciones.txt" ====

void CMoldFolderReader::ReadSections(CMoldTokens& tokens) {
  // Any value other than 1 leaves the curves open; the flag holds for all sections of the file.
  m_closed = tokens.ReadAny("closed flag") == 1;
  const Long count = tokens.Read(0, kMaxSections, "section count");
  m_content.lines = NewLineCollection();
  for (Long i = 0; i < count; ++i) ReadSection(tokens, static_cast<u16>(i));
  const std::size_t sections = m_content.sections.size();
  // The lists can be sized only once the sections are known, and must be before pair groups and
  // strips write into them by index.
  m_content.sectionStrips.assign(sections, {});
  m_content.partNumbers.assign(sections, 0);
  m_content.symmetricSections.assign(sections, MoldContent::kNone);
  ReadPairGroups(tokens);
}

// The section's base positions and curve are the body mesh's vertices; its loose offsets run to
// the loose mesh's.
void CMoldFolderReader::ReadSection(CMoldTokens& tokens, u16 index) {
  // The number in the file is ignored: a section's index is its place in the file, which also
  // keeps it equal to its line index.
  tokens.Skip("section number");
  const Long points = tokens.Read(0, kMaxSectionPoints, "point count");
  AutoPtr<ISection> section = NewSection();
  AutoPtr<I3DCurve> curve = NewPolyline();
  for (Long j = 0; j < points; ++j) {
    const auto vertex = static_cast<u32>(tokens.Read(0, LastIndex(m_body.vertexCount), "vertex index"));
    // A vertex listed again takes the newer code, so strips tie it to the last section and point
    // that named it.
    m_vertexCode[vertex] = MakeVertexCode(index, static_cast<u32>(j));
    const CPoint3f base = m_body.mesh->GetVertex(vertex);
    section->AddBasePosition(base);
    // A body vertex at x = 1 with its loose counterpart at x = 1.5 gives an offset of 0.5, so base
    // plus offset is the loose position.
    section->AddLooseOffset(m_loose.mesh->GetVertex(vertex) - base);
    curve->AddPoint(base);
  }
  if (m_closed) curve->Close();
  AttachSectionCurve(*m_content.lines, *section, *curve, true);
  m_content.sections.push_back(section);
}

// Group g pairs section b + m with c + m for m below a: each is the other's mirror, and the runs
// are parts 2g + 1 and 2g + 2. A group of no pairs names no section, wherever its runs start.
void CMoldFolderReader::ReadPairGroups(CMoldTokens& tokens) {
  const Long groups = tokens.Read(0, kMaxPairGroups, "pair group count");
  const auto sections = static_cast<Long>(m_content.sections.size());
  for (Long g = 0; g < groups; ++g) {
    tokens.Skip("pair group name");
    const Long pairs = tokens.Read(0, sections, "pair count");
    Long first[2] = {0, 0};
    for (Long& start : first) {
      // Noted before the read moves on, so that a refusal points at the run start itself.
      const Long position = tokens.NextPosition();
      start = tokens.Read(0, 0xFFFF, "run start");
      // With 10 sections, a run of 3 may start at 7, as 7 + 3 = 10, but not at 8.
      if (pairs > 0 && start + pairs > sections) {
        tokens.Refuse(position, Format("the run of %d sections from section %d passes the last section, %d",
                                       static_cast<int>(pairs), static_cast<int>(start), static_cast<int>(sections - 1)));
      }
    }
    // With group 0, 3 pairs and runs starting at 2 and 10, section 2 mirrors 10, 3 mirrors 11 and
    // 4 mirrors 12; sections 2 to 4 are part 1 and 10 to 12 part 2.
    for (Long m = 0; m < pairs; ++m) {
      const auto b = static_cast<std::size_t>(first[0] + m);
      const auto c = static_cast<std::size_t>(first[1] + m);
      m_content.symmetricSections[b] = static_cast<u16>(c);
      m_content.symmetricSections[c] = static_cast<u16>(b);
      m_content.partNumbers[b] = static_cast<u16>(2 * g + 1);
      m_content.partNumbers[c] = static_cast<u16>(2 * g + 2);
    }
  }
}

// ==== "Strips.txt" ====

void CMoldFolderReader::ReadStrips(CMoldTokens& tokens) {
  // The value -1 lies below every strip index, so a vertex counts as not yet added even for strip
  // 0.
  m_lastStripOfVertex.assign(m_body.vertexCount, -1);
  m_lastStripOfTexVertex.assign(m_body.texVertexCount, -1);
  // Counted per section over the whole file, not per strip, since a texture vertex keeps one code
  // in all strips.
  m_texVertexCount.assign(m_content.sections.size(), 0);
  for (Long k = 0; !tokens.AtEnd(); ++k) {
    // The file gives no strip count, so the limit is tested as strips arrive; index 65536 would
    // wrap to 0 in the 16-bit cast.
    if (k == kMaxStrips) tokens.Refuse(tokens.NextPosition(), "a mold holds at most 65536 strips");
    ReadStrip(tokens, static_cast<u16>(k));
  }
}

void CMoldFolderReader::ReadStrip(CMoldTokens& tokens, u16 index) {
  AutoPtr<IStrip> strip = NewStrip();
  tokens.Skip("strip number");
  const Long faces = tokens.Read(0, kMaxStripEntries, "face count");
  for (Long i = 0; i < faces; ++i) {
    // Kept for the whole face, so that a fault found at one of its corners is reported at the
    // face's own token.
    const Long position = tokens.NextPosition();
    const auto face = static_cast<u32>(tokens.Read(0, LastIndex(m_body.faceCount), "face index"));
    AddFace(tokens, *strip, index, face, position);
  }
  strip->SetStripId(index);
  m_content.strips.push_back(strip);
}

void CMoldFolderReader::AddFace(CMoldTokens& tokens, IStrip& strip, u16 index, u32 face, Long position) {
  const Voxadel::MeshFace corners = m_body.mesh->GetFace(face);
  StripTriangle triangle;
  // The body corners must come first: they refuse a vertex that is out of range or on no section,
  // and the texture corners then look up its code unchecked.
  triangle.code0 = AddCorner(tokens, strip, index, corners.v[0], position);
  triangle.code1 = AddCorner(tokens, strip, index, corners.v[1], position);
  triangle.code2 = AddCorner(tokens, strip, index, corners.v[2], position);
  strip.AddTriangle(triangle);
  const Voxadel::MeshTexFace texCorners = m_body.mesh->GetTexFace(kTextureChannel, face);
  StripMapTriangle map;
  map.code0 = AddTextureCorner(tokens, strip, index, texCorners.v[0], corners.v[0], position);
  map.code1 = AddTextureCorner(tokens, strip, index, texCorners.v[1], corners.v[1], position);
  map.code2 = AddTextureCorner(tokens, strip, index, texCorners.v[2], corners.v[2], position);
  strip.AddTextureTriangle(map);
}

// A vertex is added once to each strip that uses it, and every strip registers with the sections
// its vertices lie on.
IStrip::u32 CMoldFolderReader::AddCorner(CMoldTokens& tokens, IStrip& strip, u16 index, u32 vertex, Long position) {
  if (vertex >= m_body.vertexCount) {
    tokens.Refuse(position, Format("the face names the vertex %u, past the body mesh's %u vertices",
                                   static_cast<unsigned>(vertex), static_cast<unsigned>(m_body.vertexCount)));
  }
  const u32 code = m_vertexCode[vertex];
  // Code 0 would weld every such vertex to section 0's first point.
  if (code == 0) tokens.Refuse(position, Format("the vertex %u lies on no section", static_cast<unsigned>(vertex)));
  // Relies on strips being read in ascending order, as the list compares only with its last entry.
  m_content.NoteSectionStrip(CodeSection(code), index);
  // A vertex last added to strip 0 is skipped by strip 0's later faces, as 0 < 0 fails, and added
  // again for strip 1.
  if (m_lastStripOfVertex[vertex] < index) {
    if (strip.GetNumVertices() >= kMaxStripEntries) tokens.Refuse(position, "the strip holds more than 65535 vertices");
    strip.AddVertex(code, m_body.mesh->GetVertex(vertex));
    m_lastStripOfVertex[vertex] = index;
  }
  return code;
}

// A texture vertex is coded, when a face first uses it, on the section of the body vertex at the
// same corner, as that section's next texture vertex.
IStrip::u32 CMoldFolderReader::AddTextureCorner(CMoldTokens& tokens, IStrip& strip, u16 index, u32 texVertex,
                                                 u32 vertex, Long position) {
  if (texVertex >= m_body.texVertexCount) {
    tokens.Refuse(position, Format("the face names the texture vertex %u, past the body mesh's %u",
                                   static_cast<unsigned>(texVertex), static_cast<unsigned>(m_body.texVertexCount)));
  }
  u32& code = m_texVertexCode[texVertex];
  if (code == 0) {
    // A texture vertex shared by corners on different sections stays with the section of the
    // corner that used it first.
    const u16 section = CodeSection(m_vertexCode[vertex]);
    u16& count = m_texVertexCount[section];
    if (count >= kMaxSectionPoints) {
      tokens.Refuse(position, Format("section %u gets more than 64 texture vertices", static_cast<unsigned>(section)));
    }
    // If section 3 already has two texture vertices, this one gets position 2 and the count
    // becomes 3; positions run from 0 to 63.
    code = MakeVertexCode(section, count++);
  }
  // Tested apart from the code, because a texture vertex coded in an earlier strip must still be
  // added to this strip's own list.
  if (m_lastStripOfTexVertex[texVertex] < index) {
    if (strip.GetNumTextureVertices() >= kMaxStripEntries) {
      tokens.Refuse(position, "the strip holds more than 65535 texture vertices");
    }
    strip.AddTextureVertex(code, m_body.mesh->GetTexCoord(kTextureChannel, texVertex));
    m_lastStripOfTexVertex[texVertex] = index;
  }
  return code;
}

}  // namespace Mirevo
