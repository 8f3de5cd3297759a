/*
 * Checks the raw text of a grob file, first for zero bytes and then for elements nested too deep.
 * The nesting check is one pass over the text that raises the depth at an opening tag and lowers
 * it at a closing one. It moves forward only through Step, which counts the line breaks, so that
 * an error can name the right line.
 */
#include "GrobFileLimits.h"

#include <cstring>

#include "ErrorHandler.h"

namespace Varnoth::Voxadel::GrobFileLimits {

namespace {

// A rough scan that follows only what changes the nesting: tags, comments, declarations,
// character data and quoted attribute values. The parser judges everything else afterwards.
class CNestingScan {
public:
  CNestingScan(const std::string& file, const std::string& text) : m_file(file), m_text(text) {}

  void Run() {
    while (m_at < m_text.size()) {
      if (m_text[m_at] != '<') {
        Step();
        continue;
      }
      // The longer prefixes are tested before "<!", since a comment or character data may hold a
      // ">" that would end a plain declaration too early.
      if (StartsWith("<!--")) SkipPast("-->");
      else if (StartsWith("<![CDATA[")) SkipPast("]]>");
      else if (StartsWith("<?") || StartsWith("<!")) SkipPast(">");
      else if (StartsWith("</")) CloseTag();
      else OpenTag();
    }
  }

private:
  bool StartsWith(const char* prefix) const { return m_text.compare(m_at, std::strlen(prefix), prefix) == 0; }
  void Step() {
    if (m_text[m_at] == '\n') ++m_line;
    ++m_at;
  }
  void SkipPast(const char* end) {
    std::size_t found = m_text.find(end, m_at);
    // Without an end mark the rest of the text is skipped, which ends the scan.
    std::size_t stop = found == std::string::npos ? m_text.size() : found + std::strlen(end);
    while (m_at < stop) Step();
  }
  void CloseTag() {
    SkipPast(">");
    // The depth is unsigned, so a stray closing tag at depth 0 must not lower it.
    if (m_depth > 0) --m_depth;
  }
  void OpenTag() {
    // A tag may run over several lines; the error names the one where it opens.
    const ULong line = m_line;
    char quote = 0;
    char last = 0;
    Step();
    while (m_at < m_text.size()) {
      char c = m_text[m_at];
      Step();
      if (quote != 0) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '>') {
        // A tag such as <P/> has '/' just before '>' and adds no level. The 256th open element
        // passes, the 257th raises.
        if (last != '/' && ++m_depth > kMaxNesting) {
          Raise((m_file + ":" + std::to_string(line) + ": elements nest deeper than " + std::to_string(kMaxNesting) +
                 " levels")
                    .c_str());
        }
        return;
      }
      last = c;
    }
  }

  const std::string& m_file;
  const std::string& m_text;
  std::size_t m_at = 0;
  ULong m_line = 1;
  ULong m_depth = 0;
};

}  // namespace

void CheckText(const std::string& file, const std::string& text) {
  std::size_t zero = text.find('\0');
  if (zero != std::string::npos) {
    ULong line = 1;
    for (std::size_t i = 0; i < zero; ++i) line += text[i] == '\n';
    Raise((file + ":" + std::to_string(line) + ": the file holds a zero byte").c_str());
  }
  CNestingScan(file, text).Run();
}

void RefuseNestedFile(const std::string& where, const std::string& path) {
  Raise((where + path + ": files nest deeper than " + std::to_string(kMaxNesting) + " levels").c_str());
}

}  // namespace Varnoth::Voxadel::GrobFileLimits
