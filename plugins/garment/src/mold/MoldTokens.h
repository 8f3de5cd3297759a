#pragma once
// The tokens of one mold text file, read in order: decimal integers separated by tabs, blanks and
// line ends. Every read names what it expects, so that a file that ends early or holds a value out
// of range is refused (MoldFileRefusal) at the token at fault.
#include <string>

#include "IFile.h"
#include "SimpleParser.h"

namespace Mirevo {

class CMoldTokens {
public:
  using Long = Varnoth::Long;

  // The whole file, read through the file object.
  CMoldTokens(std::string fileName, Varnoth::FileSystem::IFile& file);

  const std::string& FileName() const { return m_fileName; }
  bool AtEnd() const { return m_next >= m_parser.GetNumParams(); }
  // The position (from 1) of the token the next read takes.
  Long NextPosition() const { return m_next + 1; }

  // A token that must be there, whatever it holds.
  void Skip(const char* what);
  // The next token as an integer from `low` to `high`.
  Long Read(Long low, Long high, const char* what);
  // The next token as an integer, any value.
  Long ReadAny(const char* what);

  [[noreturn]] void Refuse(Long position, const std::string& reason) const;

private:
  void ExpectToken(const char* what) const;

  std::string m_fileName;
  Varnoth::CSimpleParser m_parser;
  Long m_next = 0;
};

}  // namespace Mirevo
