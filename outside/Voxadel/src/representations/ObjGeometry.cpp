/*
 * Turns OBJ text into arrays of positions, texture coordinates and triangles. The text is cut into
 * lines and the lines into words; each line with words goes, with its file and number, to one
 * reader that holds the growing arrays and the current subset. Order matters: a corner can name
 * only what stands above it, and a face joins the material named last. The first error ends the
 * reading, so a partial result is never returned.
 */
#include "representations/ObjGeometry.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "GrobFileElements.h"
#include "representations/RepresentationLimits.h"

namespace Varnoth::Voxadel {

namespace {

using namespace RepresentationLimits;

// The carriage return counts as blank, so lines ending in CR LF leave nothing on their last word.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The words of one line, comments cut off.
std::vector<std::string_view> Words(std::string_view line) {
  // Without a '#' the search gives npos and the whole line stays. A '#' inside a word cuts it too:
  // "usemtl a#b" names "a".
  line = line.substr(0, line.find('#'));
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && IsBlank(line[at])) ++at;
    std::size_t end = at;
    while (end < line.size() && !IsBlank(line[end])) ++end;
    // After trailing blanks both positions stand at the line's end, and this test keeps an empty
    // word out.
    if (end > at) words.push_back(line.substr(at, end - at));
    at = end;
  }
  return words;
}

// One line's reading, with errors naming its file and line.
class CObjLine {
public:
  // The file name is held by reference and the words are views into the text, so a line must not
  // outlive either.
  CObjLine(const std::string& file, int line, std::vector<std::string_view> words)
      : m_file(file), m_line(line), m_words(std::move(words)) {}

  [[noreturn]] void Refuse(const std::string& why) const { Fail(m_file, m_line, why); }

  // Needs at least one word, so lines without any must be skipped before a CObjLine is made.
  std::string_view Keyword() const { return m_words[0]; }
  std::size_t Arguments() const { return m_words.size() - 1; }
  std::string_view Argument(std::size_t i) const { return m_words[i + 1]; }

  float Number(std::size_t i) const {
    const std::string_view word = Argument(i);
    float value = 0;
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The parse must use up the whole word, so "1.5x" is refused. The finite test is needed
    // because "inf" and "nan" do parse.
    if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(value))
      Refuse("\"" + std::string(word) + "\" is not a finite number");
    return value;
  }

  // A 1-based index among the `count` given so far, as a 0-based one.
  std::uint32_t Index(std::string_view word, std::size_t count, const char* what) const {
    std::uint64_t value = 0;
    // An unsigned parse takes no minus sign, so the relative indices OBJ knows, such as -1, are
    // refused.
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size() || word.empty())
      Refuse("\"" + std::string(word) + "\" is not a " + what + " number");
    // With 4 given, 1 to 4 pass and become 0 to 3.
    if (value == 0 || value > count)
      Refuse(std::string(what) + " " + std::string(word) + " does not exist (" + std::to_string(count) + " given before)");
    return static_cast<std::uint32_t>(value - 1);
  }

private:
  const std::string& m_file;
  int m_line;
  std::vector<std::string_view> m_words;
};

class CObjReader {
public:
  CObjReader(const std::string& file, const std::vector<std::string>& subsetNames)
      : m_file(file), m_subsetNames(subsetNames) {}

  void Read(const CObjLine& line) {
    const std::string_view keyword = line.Keyword();
    if (keyword == "v") ReadPosition(line);
    else if (keyword == "vt") ReadTexCoord(line);
    else if (keyword == "usemtl") ReadMaterial(line);
    else if (keyword == "f") ReadFace(line);
    else line.Refuse("\"" + std::string(keyword) + "\" is not a statement of a representation's geometry");
  }

  // Moves the arrays out, so it is to be called once, after the last line.
  ObjGeometry Take() { return std::move(m_geometry); }

private:
  // Runs before the addition, so an array can reach its limit but not pass it.
  static void CheckRoom(const CObjLine& line, std::size_t count, std::size_t limit, const char* what) {
    if (count >= limit) line.Refuse("more than " + std::to_string(limit) + " " + what);
  }
  static void CheckArguments(const CObjLine& line, std::size_t least, std::size_t most, const char* form) {
    if (line.Arguments() < least || line.Arguments() > most) line.Refuse(std::string("expected ") + form);
  }

  void ReadPosition(const CObjLine& line) {
    // The count is tested before any argument is fetched, since Argument itself does not check its
    // position.
    CheckArguments(line, 3, 3, "\"v x y z\"");
    CheckRoom(line, m_geometry.positions.size(), kMaxPositions, "positions");
    m_geometry.positions.push_back({line.Number(0), line.Number(1), line.Number(2)});
  }

  void ReadTexCoord(const CObjLine& line) {
    CheckArguments(line, 2, 3, "\"vt u v [w]\"");
    CheckRoom(line, m_geometry.texCoords.size(), kMaxTexCoords, "texture vertices");
    m_geometry.texCoords.push_back({line.Number(0), line.Number(1), line.Arguments() == 3 ? line.Number(2) : 0.0f});
  }

  // The place of the name in the list becomes the subset of the faces that follow, until the next
  // usemtl.
  void ReadMaterial(const CObjLine& line) {
    CheckArguments(line, 1, 1, "\"usemtl <material name>\"");
    const std::string_view name = line.Argument(0);
    for (std::size_t s = 0; s < m_subsetNames.size(); ++s) {
      if (m_subsetNames[s] == name) {
        m_subset = static_cast<std::uint32_t>(s);
        return;
      }
    }
    line.Refuse("the material \"" + std::string(name) + "\" is none of the representation's <Material> names");
  }

  void ReadFace(const CObjLine& line) {
    CheckArguments(line, 3, 3, "a triangle \"f v/vt v/vt v/vt\"");
    CheckRoom(line, m_geometry.faces.size(), kMaxFaces, "faces");
    MeshFace face;
    MeshTexFace texFace;
    face.subset = m_subset;
    for (std::size_t corner = 0; corner < 3; ++corner) {
      const std::string_view word = line.Argument(corner);
      // Split at the first slash: "3/7" gives position 2 and texture vertex 6. In "3/7/1" the
      // second part is "7/1", which is refused as a number.
      const std::size_t slash = word.find('/');
      if (slash == std::string_view::npos) line.Refuse("the corner \"" + std::string(word) + "\" names no texture vertex");
      face.v[corner] = line.Index(word.substr(0, slash), m_geometry.positions.size(), "vertex");
      texFace.v[corner] = line.Index(word.substr(slash + 1), m_geometry.texCoords.size(), "texture vertex");
    }
    // Both are added only after all three corners have been read, which keeps the two arrays at
    // one length and a face and its texture face at the same index.
    m_geometry.faces.push_back(face);
    m_geometry.texFaces.push_back(texFace);
  }

  const std::string& m_file;
  const std::vector<std::string>& m_subsetNames;
  std::uint32_t m_subset = 0;
  ObjGeometry m_geometry;
};

}  // namespace

ObjGeometry ReadObjGeometry(const std::string& file, const std::string& text, const std::vector<std::string>& subsetNames) {
  CObjReader reader(file, subsetNames);
  int lineNumber = 0;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    // Blank and comment lines count too, so the number in an error matches the file.
    ++lineNumber;
    std::vector<std::string_view> words = Words(std::string_view(text).substr(at, end - at));
    if (!words.empty()) reader.Read(CObjLine(file, lineNumber, std::move(words)));
    // Steps over the line break. A last line without one ends at the text's size, so this goes
    // past it and the loop stops.
    at = end + 1;
  }
  return reader.Take();
}

}  // namespace Varnoth::Voxadel
