#pragma once
// Reads the mold folder of a path prefix P into a new MoldContent: the body mesh
// P + ".Representation.qxx", its loose variant P + "Holgado.Representation.qxx" (same vertices in
// the same order), the sections file P + "Secciones.txt" and the strips file P + "Strips.txt".
//
// Sections are curves through body vertices; each listed vertex gets the vertex code of its place
// (StripGeometry.h). Strips are lists of body faces; their vertices and texture vertices are named
// by codes, a texture vertex by the section of the body vertex at the same face corner and its
// rank among that section's texture vertices in the order the faces first use them.
//
// Every count and index is checked against the tokens and the meshes before it is used; a folder
// that breaks a rule is refused with a MoldFileRefusal. A section addresses at most 64 points and 64
// texture vertices (a code holds no more), every strip vertex must lie on a section, and a strip
// holds at most 65535 faces, vertices and texture vertices (strips are walked with 16-bit indices).
#include <cstdint>
#include <string>
#include <vector>

#include "mold/MoldContent.h"
#include "mold/MoldMesh.h"
#include "mold/MoldTokens.h"

namespace Mirevo {

class CMoldFolderReader {
public:
  enum class Outcome {
    Loaded,
    NoSectionsFile,  // nothing read; the content is left as it was
    NoStripsFile,    // the content holds the sections, and no strips
  };

  explicit CMoldFolderReader(std::string prefix);
  // Throws MoldFileRefusal; the content is then left as it was.
  Outcome Read(MoldContent& content);

private:
  using u16 = std::uint16_t;
  using u32 = std::uint32_t;
  using Long = Varnoth::Long;

  void LoadMeshes();

  void ReadSections(CMoldTokens& tokens);
  void ReadSection(CMoldTokens& tokens, u16 section);
  void ReadPairGroups(CMoldTokens& tokens);

  void ReadStrips(CMoldTokens& tokens);
  void ReadStrip(CMoldTokens& tokens, u16 index);
  // Face `face` of the body mesh, read at token `position`, added to strip `index`.
  void AddFace(CMoldTokens& tokens, IStrip& strip, u16 index, u32 face, Long position);
  u32 AddCorner(CMoldTokens& tokens, IStrip& strip, u16 index, u32 vertex, Long position);
  u32 AddTextureCorner(CMoldTokens& tokens, IStrip& strip, u16 index, u32 texVertex, u32 vertex, Long position);

  std::string m_prefix;
  MoldMesh m_body;
  MoldMesh m_loose;
  MoldContent m_content;
  bool m_closed = false;
  // Working lists, per body vertex, per texture vertex or per section.
  std::vector<u32> m_vertexCode;
  std::vector<u32> m_texVertexCode;
  std::vector<std::int32_t> m_lastStripOfVertex;
  std::vector<std::int32_t> m_lastStripOfTexVertex;
  std::vector<u16> m_texVertexCount;
};

}  // namespace Mirevo
