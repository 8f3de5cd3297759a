/*
 * Hashes and compares resource names without regard to ASCII case; both fold the same way, so
 * equal names have equal hashes.
 */
#include "Kelm/ResourceNames.h"

namespace Varnoth::Kelm {

namespace {

unsigned char FoldAscii(char c) {
  unsigned char byte = static_cast<unsigned char>(c);
  return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
}

}  // namespace

ULong HashResourceName(const char* name) {
  ULong hash = 5381;
  // "A" and "a" both give 5381 * 33 + 97 = 177670.
  for (const char* c = name; *c != '\0'; ++c) hash = hash * 33 + FoldAscii(*c);
  return hash;
}

bool SameResourceName(const char* a, const char* b) {
  for (;; ++a, ++b) {
    if (FoldAscii(*a) != FoldAscii(*b)) return false;
    if (*a == '\0') return true;
  }
}

}  // namespace Varnoth::Kelm
