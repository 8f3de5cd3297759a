#pragma once
// How deep elements may nest in the XML files the engine parses. The XML parser reads, and frees,
// an element and its children recursively, one call per level: a deeper document would exhaust
// the stack, so it is refused before the parser sees it.
#include "VarnothTypes.h"

namespace Varnoth::Core {

constexpr ULong kMaxXmlElementDepth = 4096;

// The start tag that first goes deeper than the limit: its line and column, from 1.
struct XmlNestingPlace {
  bool tooDeep = false;
  Long line = 0;
  Long column = 0;
};

// Scans the text as the parser will read it: comments, CDATA sections, declarations and attribute
// values hold no elements.
XmlNestingPlace FindXmlNestingDeeperThan(const char* text, ULong limit = kMaxXmlElementDepth);

}  // namespace Varnoth::Core
