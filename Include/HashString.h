#pragma once
// The string key of the engine's hash maps: djb2 hash, byte-wise order, case-sensitive.
#include <cstddef>
#include <string>

#include "VarnothTypes.h"

namespace Varnoth {

class HashString {
public:
  HashString() = default;
  // A key for storage: owns a copy of the text.
  HashString(const char* text) : m_text(text != nullptr ? text : "") {}  // NOLINT
  HashString(const std::string& text) : m_text(text) {}                  // NOLINT
  // A look-up key: refers to the caller's text, which must not change while it is used.
  // Such a key is never stored; copying it makes an owning key.
  static HashString Refer(const char* text) {
    HashString key;
    key.m_outside = text != nullptr ? text : "";
    return key;
  }

  HashString(const HashString& other) : m_text(other.c_str()) {}
  HashString(HashString&& other) noexcept;
  HashString& operator=(const HashString& other);
  HashString& operator=(HashString&& other) noexcept;

  const char* c_str() const { return m_outside != nullptr ? m_outside : m_text.c_str(); }

  ULong GetHash() const;
  bool operator<(const HashString& other) const;
  bool operator==(const HashString& other) const;

  struct Hasher {
    std::size_t operator()(const HashString& key) const { return key.GetHash(); }
  };

private:
  std::string m_text;
  const char* m_outside = nullptr;
};

}  // namespace Varnoth
