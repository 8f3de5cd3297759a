#pragma once
// Texts as they go into an SMTP command or a mail: checked, quoted, line-broken. Values come from
// scripts and data packs, so none may end a line or a command early.
#include <cstddef>
#include <string>

namespace Varnoth::Core::MailText {

// Raises when the value holds CR, LF or NUL; `what` names it in the error ("subject").
void CheckHeaderValue(const std::string& value, const char* what);
// CheckHeaderValue, and no "<" or ">", which would end the angle brackets early.
void CheckAddress(const std::string& address, const char* what);

// The text inside a quoted MIME parameter: `"` and `\` escaped with a backslash.
std::string QuoteParameter(const std::string& text);

// The part of a path after its last "\" or "/"; the whole path when it has neither.
std::string AttachmentName(const std::string& path);

// The text part as it goes through DATA: every bare CR, bare LF and CR LF becomes CR LF, and a line
// that begins with a full stop gets one more in front, so that no line of the text ends the data.
std::string ToDataLines(const std::string& text);

// The base64 text in lines of 72 characters (the last may be shorter), each followed by CR LF.
std::string BreakBase64Lines(const char* text, std::size_t length);

}  // namespace Varnoth::Core::MailText
