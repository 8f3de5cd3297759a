/*
 * Copies, moves, hashes and compares a string that either owns its text or refers to text held
 * elsewhere. Assigning or moving leaves the target owning its text.
 */
#include "HashString.h"

#include <cstring>
#include <utility>

namespace Varnoth {

// Outside text is not ours to move, so it is copied.
HashString::HashString(HashString&& other) noexcept
    : m_text(other.m_outside != nullptr ? std::string(other.m_outside) : std::move(other.m_text)) {}

HashString& HashString::operator=(const HashString& other) {
  if (this != &other) {
    m_text = other.c_str();
    m_outside = nullptr;
  }
  return *this;
}

HashString& HashString::operator=(HashString&& other) noexcept {
  if (this != &other) {
    m_text = other.m_outside != nullptr ? std::string(other.m_outside) : std::move(other.m_text);
    m_outside = nullptr;
  }
  return *this;
}

// djb2 over the text, each byte taken as a signed 8-bit value, wrapping at 32 bits.
ULong HashString::GetHash() const {
  // For "ab": 5381 * 33 + 97 = 177670, then 177670 * 33 + 98 = 5863208. A byte of 0xE9 adds -23,
  // not 233.
  ULong hash = 5381;
  for (const char* c = c_str(); *c != '\0'; ++c) {
    hash = hash * 33 + static_cast<ULong>(static_cast<std::int8_t>(*c));
  }
  return hash;
}

// Byte order, case-sensitive.
bool HashString::operator<(const HashString& other) const { return std::strcmp(c_str(), other.c_str()) < 0; }

bool HashString::operator==(const HashString& other) const { return std::strcmp(c_str(), other.c_str()) == 0; }

}  // namespace Varnoth
