#pragma once
// Base64 (RFC 2045, "=" as the pad) between a byte buffer and a text buffer. The operations are
// virtual, in the order of the original table, so that a coder may be specialised.
#include "VarnothTypes.h"

namespace Varnoth::Core {

class Base64Coder {
public:
  // Up to four byte values and how many of them are in use (1 to 4).
  struct Group {
    Byte values[4] = {0, 0, 0, 0};
    Byte count = 0;
  };

  Base64Coder() = default;
  virtual ~Base64Coder();
  Base64Coder(const Base64Coder&) = delete;
  Base64Coder& operator=(const Base64Coder&) = delete;

  // A null text does nothing.
  virtual void Encode(const char* text);
  // The text buffer receives the base64 text of the data, without line breaks.
  virtual void Encode(const Byte* data, ULong length);
  // A null text does nothing.
  virtual void Decode(const char* text);
  // The data buffer receives the bytes. Blanks and control characters 7 to 13 are skipped; the data
  // ends at the first "=". Any other character outside the alphabet, data after a pad, or a lone
  // last character (less than a byte) raises an error.
  virtual void Decode(const char* text, ULong length);
  virtual Byte* GetData();
  virtual char* GetText();
  // The buffer holds at least `size` bytes, zero-filled, with its length 0.
  virtual void PrepareText(ULong size);
  virtual void PrepareData(ULong size);
  // Copies the characters that are not skipped.
  virtual void SetText(const char* text, ULong length);
  virtual void SetData(const Byte* data, ULong length);
  // Four characters for a group of 1 to 3 bytes, padded with "=".
  virtual void EncodeGroup(const Group& bytes, char* output);
  // The bytes of a group of 2 to 4 six-bit values; returns how many it carries (count - 1).
  virtual ULong DecodeGroup(const Group& values, Byte* output);
  virtual Group SplitGroup(const Group& bytes);
  virtual Group JoinGroup(const Group& values);
  virtual bool IsSkipped(char character);

  ULong GetDataLength() const { return m_dataLength; }
  ULong GetTextLength() const { return m_textLength; }

private:
  Byte* m_data = nullptr;
  char* m_text = nullptr;
  ULong m_dataCapacity = 0;
  ULong m_textCapacity = 0;
  ULong m_dataLength = 0;
  ULong m_textLength = 0;
};

}  // namespace Varnoth::Core
