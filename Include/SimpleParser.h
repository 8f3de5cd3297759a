#pragma once
// The parser every command object splits its line with: a command word out of a list, then the
// parameters. Compiled into each library so that every command parses the same way.
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ErrorHandler.h"
#include "IFile.h"

namespace Varnoth {

class CSimpleParser {
public:
  // `line` and `separators` may be null; null separators are blanks, tabs, line ends and commas.
  CSimpleParser(const char* commands, const char* line, const char* separators = nullptr)
      : m_separators(separators != nullptr ? separators : m_defaultSeparators), m_quoting(true) {
    std::string word;
    for (const char* rest = commands != nullptr ? commands : ""; std::size_t used = NextToken(rest, word);
         rest += used) {
      m_commands.push_back(word);
    }
    if (line == nullptr) return;
    m_line = line;
    Parse();
  }

  // Splits a whole file: with the default separators every non-empty line is one parameter.
  // Quotes have no meaning in a file.
  explicit CSimpleParser(FileSystem::IFile* file, const char* separators = nullptr)
      : m_separators(separators != nullptr ? separators : "\n\r"), m_quoting(false) {
    if (file == nullptr) Raise("A file should be provided");
    ULong size = file->GetSize();
    // A short read keeps only the bytes that arrived.
    m_line.assign(static_cast<std::size_t>(size) + 1, '\0');
    ULong read = file->Read(m_line.data(), size);
    m_line.resize(read < size ? read : size);
    Parse();
  }

  // The same split over a file's text already read whole.
  struct FileText {
    std::string bytes;
  };
  explicit CSimpleParser(FileText file, const char* separators = nullptr)
      : m_line(std::move(file.bytes)), m_separators(separators != nullptr ? separators : "\n\r"), m_quoting(false) {
    Parse();
  }

  // Reads one token into `token`; the number of characters consumed, 0 when no token is left.
  std::size_t NextToken(const char* text, std::string& token) const {
    std::size_t count = 0;
    while (text[count] != '\0' && IsSeparator(text[count])) ++count;
    token.clear();
    if (text[count] == '\0') return 0;
    bool inQuotes = false;
    for (char c = text[count]; c != '\0'; c = text[count]) {
      ++count;
      if (m_quoting && c == '"') {
        inQuotes = !inQuotes;
        continue;
      }
      if (inQuotes ? EndsQuotedToken(c) : IsSeparator(c)) break;
      token += c;
    }
    return count;
  }

  void Parse() {
    m_commandIndex = -1;
    const char* rest = m_line.c_str();
    std::string token;
    if (!m_commands.empty()) {
      rest += NextToken(rest, token);
      for (std::size_t i = 0; i < m_commands.size() && m_commandIndex < 0; ++i) {
        if (m_commands[i] == token) m_commandIndex = static_cast<Long>(i);
      }
      if (m_commandIndex < 0) {
        Raise(Format("Unknown command: %s", m_line.c_str()));
      }
    }
    while (std::size_t used = NextToken(rest, token)) {
      m_params.push_back(token);
      rest += used;
    }
  }

  Long GetNumParams() const { return static_cast<Long>(m_params.size()); }

  const char* GetParam(Long index) const { return InRange(index) ? m_params[index].c_str() : nullptr; }

  // Decimal, leading blanks skipped, stopping at the first character that does not fit; values
  // beyond 32 bits are clamped.
  Long GetIntParam(Long index) const {
    if (!InRange(index)) return 0x7FFFFFFF;
    long long value = std::strtoll(m_params[index].c_str(), nullptr, 10);
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<Long>(value);
  }

  float GetFloatParam(Long index) const {
    if (!InRange(index)) return HUGE_VALF;
    return std::strtof(m_params[index].c_str(), nullptr);
  }

  bool GetBoolParam(Long index) const { return InRange(index) && m_params[index] == "true"; }

  // The command word that starts the line, as an index into the list; -1 when there is no list.
  Long m_commandIndex = -1;

private:
  bool IsSeparator(char c) const { return c != '\0' && m_separators.find(c) != std::string::npos; }
  bool EndsQuotedToken(char c) const { return std::memchr(m_quotedTokenEnds, c, sizeof m_quotedTokenEnds) != nullptr; }
  bool InRange(Long index) const { return index >= 0 && index < GetNumParams(); }

  std::string m_line;
  std::vector<std::string> m_commands;
  std::string m_separators;
  std::vector<std::string> m_params;
  static constexpr char m_defaultSeparators[6] = {'\t', ' ', '\n', '\r', ',', '\0'};
  // Inside quotes only the end of the text or a line end ends a token.
  static constexpr char m_quotedTokenEnds[3] = {'\0', '\n', '\r'};
  bool m_quoting;
};

}  // namespace Varnoth
