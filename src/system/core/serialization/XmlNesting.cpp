/*
 * Finds the first element nested deeper than a limit, in one pass over the text, without recursion
 * or a tree. The scan jumps from one '<' to the next and counts depth, while the skipping helpers
 * carry it over comments, CDATA and attribute values, whose brackets open and close nothing.
 */
#include "XmlNesting.h"

#include <cstring>

namespace Varnoth::Core {

namespace {

const char* SkipPast(const char* position, const char* token) {
  const char* found = std::strstr(position, token);
  // Without the token the result is the end of the text, which ends the caller's scan.
  return found != nullptr ? found + std::strlen(token) : position + std::strlen(position);
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Past the '>' that ends a start tag. An attribute value is skipped whole: it may hold '>' and "/>".
const char* SkipStartTag(const char* position, bool& selfClosing) {
  selfClosing = false;
  char previous = '\0';
  bool valueNext = false;  // after '=', a quote opens a value
  for (; *position != '\0'; previous = *position++) {
    const char c = *position;
    if (c == '>') {
      selfClosing = previous == '/';
      return position + 1;
    }
    if (valueNext && (c == '"' || c == '\'')) {
      const char* closing = std::strchr(position + 1, c);
      if (closing == nullptr) return position + std::strlen(position);
      // Lands on the closing quote; the loop's own step moves past it.
      position = closing;
    }
    valueNext = c == '=' || (valueNext && IsBlank(c));
  }
  return position;
}

// Counted only once a tag is refused: the scan itself stays one pass without line bookkeeping.
XmlNestingPlace PlaceOf(const char* text, const char* at) {
  XmlNestingPlace place{true, 1, 1};
  for (const char* c = text; c < at; ++c) {
    if (*c == '\n') {
      ++place.line;
      place.column = 1;
    } else {
      ++place.column;
    }
  }
  return place;
}

}  // namespace

XmlNestingPlace FindXmlNestingDeeperThan(const char* text, ULong limit) {
  ULong depth = 0;
  for (const char* position = std::strchr(text, '<'); position != nullptr; position = std::strchr(position, '<')) {
    // Comments and CDATA come before the general '!' case because they may hold '>' themselves.
    if (std::strncmp(position, "<!--", 4) == 0) {
      position = SkipPast(position + 4, "-->");
    } else if (std::strncmp(position, "<![CDATA[", 9) == 0) {
      position = SkipPast(position + 9, "]]>");
    } else if (position[1] == '?' || position[1] == '!') {
      position = SkipPast(position, ">");
    } else if (position[1] == '/') {
      if (depth > 0) --depth;
      position = SkipPast(position, ">");
    } else {
      const char* tag = position;
      bool selfClosing = false;
      position = SkipStartTag(position + 1, selfClosing);
      // With limit 2, "<a><b><c>" is refused at "<c>", where depth reaches 3; "<c/>" would not
      // count.
      if (!selfClosing && ++depth > limit) return PlaceOf(text, tag);
    }
  }
  return {};
}

}  // namespace Varnoth::Core
