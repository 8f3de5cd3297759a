/*
 * Hands out a file's tokens in order and refuses the file at the first one that breaks a rule. The
 * parser splits the text, and m_next, an index from 0, moves on by one with each token read or
 * skipped.
 */
#include "mold/MoldTokens.h"

#include "ErrorHandler.h"
#include "mold/MoldFileRefusal.h"

namespace Mirevo {

using namespace Varnoth;

namespace {

// Quotes mean nothing in these files: the file constructor of the parser leaves them as they are.
constexpr const char* kSeparators = "\t \n\r";

}  // namespace

CMoldTokens::CMoldTokens(std::string fileName, FileSystem::IFile& file)
    : m_fileName(std::move(fileName)), m_parser(&file, kSeparators) {}

void CMoldTokens::ExpectToken(const char* what) const {
  if (AtEnd()) Refuse(NextPosition(), Format("the file ends where the %s should be", what));
}

void CMoldTokens::Skip(const char* what) {
  ExpectToken(what);
  ++m_next;
}

Long CMoldTokens::ReadAny(const char* what) {
  ExpectToken(what);
  return m_parser.GetIntParam(m_next++);
}

Long CMoldTokens::Read(Long low, Long high, const char* what) {
  // Taken before ReadAny moves on, so a refusal names the bad token and not the one after it.
  const Long position = NextPosition();
  const Long value = ReadAny(what);
  if (value < low || value > high) {
    // With low above high, as in 0 to -1 for an empty list, every value is refused.
    Refuse(position, low <= high ? Format("the %s %d is not from %d to %d", what, static_cast<int>(value),
                                          static_cast<int>(low), static_cast<int>(high))
                                 : Format("the %s %d is out of range: there is none to name", what, static_cast<int>(value)));
  }
  return value;
}

void CMoldTokens::Refuse(Long position, const std::string& reason) const {
  throw MoldFileRefusal{m_fileName, position, reason};
}

}  // namespace Mirevo
