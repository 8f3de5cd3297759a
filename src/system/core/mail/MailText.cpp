/*
 * Prepares the strings of a mail for sending: header values and addresses with characters that
 * would break the protocol are refused, the other texts are rewritten. The functions share no
 * state, and only the two checks raise. The rest accept empty input and return an empty string for
 * it.
 */
#include "mail/MailText.h"

#include <algorithm>

#include "ErrorHandler.h"

namespace Varnoth::Core::MailText {

namespace {

constexpr std::size_t kBase64LineLength = 72;

}  // namespace

void CheckHeaderValue(const std::string& value, const char* what) {
  // The explicit length 3 keeps the zero byte in the set; built from the literal alone, the string
  // would stop before it.
  if (value.find_first_of(std::string("\r\n\0", 3)) != std::string::npos) {
    Raise(Format("Line break or zero byte in the mail's %s", what));
  }
}

void CheckAddress(const std::string& address, const char* what) {
  CheckHeaderValue(address, what);
  if (address.find_first_of("<>") != std::string::npos) Raise(Format("Angle bracket in the mail's %s", what));
}

std::string QuoteParameter(const std::string& text) {
  std::string quoted;
  for (char character : text) {
    if (character == '"' || character == '\\') quoted += '\\';
    quoted += character;
  }
  return quoted;
}

std::string AttachmentName(const std::string& path) {
  std::size_t separator = path.find_last_of("\\/");
  return separator == std::string::npos ? path : path.substr(separator + 1);
}

std::string ToDataLines(const std::string& text) {
  std::string lines;
  lines.reserve(text.size() + text.size() / 16 + 2);
  // True from the start, so that a full stop opening the text is doubled as well.
  bool lineStart = true;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char character = text[i];
    if (character == '\r' || character == '\n') {
      // CR LF is one line end; a CR or LF alone is one too.
      if (character == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      lines += "\r\n";
      lineStart = true;
      continue;
    }
    if (lineStart && character == '.') lines += '.';
    lines += character;
    lineStart = false;
  }
  return lines;
}

std::string BreakBase64Lines(const char* text, std::size_t length) {
  std::string lines;
  // For 100 characters this reserves 104 bytes: two lines, each with its CR LF.
  lines.reserve(length + (length / kBase64LineLength + 1) * 2);
  for (std::size_t start = 0; start < length; start += kBase64LineLength) {
    lines.append(text + start, std::min(kBase64LineLength, length - start));
    lines += "\r\n";
  }
  return lines;
}

}  // namespace Varnoth::Core::MailText
