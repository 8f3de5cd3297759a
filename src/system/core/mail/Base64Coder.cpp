/*
 * Converts bytes to base64 text and back, with one owned buffer for each side. Encoding copies the
 * input to the data buffer and writes the text buffer group by group; decoding copies the text
 * without blanks and writes the data buffer. Either way both buffers are overwritten, so pointers
 * from GetData and GetText hold only until the next conversion.
 */
#include "mail/Base64Coder.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "ErrorHandler.h"

namespace Varnoth::Core {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kPadCharacter = '=';
constexpr Byte kPad = 255;
constexpr Byte kInvalid = 254;
constexpr std::uint64_t kBlockSize = 4096;

// Every alphabet character to its value, "=" to kPad, every other byte to kInvalid. Bytes with the
// top bit set are outside the alphabet too: they are not the ASCII characters below them.
const std::array<Byte, 256>& DecodeTable() {
  static const std::array<Byte, 256> table = [] {
    std::array<Byte, 256> values;
    values.fill(kInvalid);
    for (Byte value = 0; value < 64; ++value) values[static_cast<Byte>(kAlphabet[value])] = value;
    values[static_cast<Byte>(kPadCharacter)] = kPad;
    return values;
  }();
  return table;
}

// Sizes are 32-bit: a request that does not fit, once rounded up, is an error.
ULong CheckedSize(std::uint64_t size) {
  // PrepareBuffer rounds up by one block at most, so a size that passes here still fits in 32 bits
  // afterwards.
  if (size + kBlockSize > UINT32_MAX) Raise(Format("Base64Coder: %llu bytes are too many", static_cast<unsigned long long>(size)));
  return static_cast<ULong>(size);
}

// Releases the buffer and takes the next multiple of 4096 bytes strictly above `size` when it is too
// small; then zero-fills it whole.
template <class T>
void PrepareBuffer(T*& buffer, ULong& capacity, ULong size) {
  if (capacity < size || buffer == nullptr) {
    ULong rounded = static_cast<ULong>((size / kBlockSize + 1) * kBlockSize);
    delete[] buffer;
    // Pointer and capacity are reset before the allocation: if new throws, the destructor must not
    // find the freed block again.
    buffer = nullptr;
    capacity = 0;
    buffer = new T[rounded];
    capacity = rounded;
  }
  // The capacity counts elements, which equals bytes only because T is Byte or char.
  std::memset(buffer, 0, capacity);
}

}  // namespace

Base64Coder::~Base64Coder() {
  delete[] m_data;
  delete[] m_text;
}

void Base64Coder::Encode(const char* text) {
  if (text == nullptr) return;
  Encode(reinterpret_cast<const Byte*>(text), CheckedSize(std::strlen(text)));
}

void Base64Coder::Encode(const Byte* data, ULong length) {
  SetData(data, length);
  // Three bytes need four characters, so double the length is ample. For tiny inputs the rounding
  // makes up the difference: one byte asks for 2, gets at least 4096 and uses 4.
  PrepareText(CheckedSize(2 * static_cast<std::uint64_t>(length)));
  Group group;
  for (ULong i = 0; i < length; ++i) {
    group.values[group.count++] = data[i];
    if (group.count == 3) {
      EncodeGroup(group, m_text + m_textLength);
      m_textLength += 4;
      // The reset also zeroes the values, so a short last group is filled up with zero bits.
      group = Group{};
    }
  }
  if (group.count > 0) {
    EncodeGroup(group, m_text + m_textLength);
    m_textLength += 4;
  }
}

void Base64Coder::Decode(const char* text) {
  if (text == nullptr) return;
  Decode(text, CheckedSize(std::strlen(text)));
}

void Base64Coder::Decode(const char* text, ULong length) {
  const std::array<Byte, 256>& table = DecodeTable();
  SetText(text, length);
  PrepareData(length);
  Group group;
  bool padded = false;
  for (ULong i = 0; i < m_textLength; ++i) {
    Byte character = static_cast<Byte>(m_text[i]);
    Byte value = table[character];
    if (value == kPad) {
      // Pads are noted but not counted: "TQ", "TQ=" and "TQ==" all give the single byte 0x4D.
      padded = true;
      continue;
    }
    if (value == kInvalid) Raise(Format("Invalid base64 character 0x%02X", character));
    if (padded) Raise("Invalid base64 text: data after a pad character");
    group.values[group.count++] = value;
    if (group.count == 4) {
      m_dataLength += DecodeGroup(group, m_data + m_dataLength);
      group = Group{};
    }
  }
  // One character holds six bits, too few for a byte; two or three left over give one or two
  // bytes.
  if (group.count == 1) Raise("Invalid base64 text: a last character alone carries no byte");
  if (group.count > 1) m_dataLength += DecodeGroup(group, m_data + m_dataLength);
}

Byte* Base64Coder::GetData() { return m_data; }

char* Base64Coder::GetText() { return m_text; }

void Base64Coder::PrepareText(ULong size) {
  PrepareBuffer(m_text, m_textCapacity, size);
  m_textLength = 0;
}

void Base64Coder::PrepareData(ULong size) {
  PrepareBuffer(m_data, m_dataCapacity, size);
  m_dataLength = 0;
}

void Base64Coder::SetText(const char* text, ULong length) {
  PrepareText(length);
  for (ULong i = 0; i < length; ++i) {
    if (!IsSkipped(text[i])) m_text[m_textLength++] = text[i];
  }
}

void Base64Coder::SetData(const Byte* data, ULong length) {
  // The source must not lie in the data buffer, which is cleared or replaced before the copy.
  PrepareData(length);
  if (length > 0) std::memcpy(m_data, data, length);
  m_dataLength = length;
}

void Base64Coder::EncodeGroup(const Group& bytes, char* output) {
  Group values = SplitGroup(bytes);
  for (int i = 0; i < 4; ++i) output[i] = kAlphabet[values.values[i]];
  // The places without input bits hold "A" from the zero fill and are overwritten here. The byte
  // 0x4D alone gives "TQAA" first, then "TQ==".
  if (bytes.count < 3) output[3] = kPadCharacter;
  if (bytes.count < 2) output[2] = kPadCharacter;
}

ULong Base64Coder::DecodeGroup(const Group& values, Byte* output) {
  Group bytes = JoinGroup(values);
  // Three bytes are written even for a short group, so the output needs that room; the returned
  // count tells how many are valid. It must not be called with a count of 0.
  std::memcpy(output, bytes.values, 3);
  return values.count - 1u;
}

Base64Coder::Group Base64Coder::SplitGroup(const Group& bytes) {
  const Byte* b = bytes.values;
  Group values;
  // The bytes 0x4D, 0x61, 0x6E split into 19, 22, 5, 46, the text "TWFu".
  values.values[0] = static_cast<Byte>(b[0] >> 2);
  values.values[1] = static_cast<Byte>(((b[0] & 0x03) << 4) | (b[1] >> 4));
  values.values[2] = static_cast<Byte>(((b[1] & 0x0F) << 2) | (b[2] >> 6));
  values.values[3] = static_cast<Byte>(b[2] & 0x3F);
  values.count = 4;
  return values;
}

Base64Coder::Group Base64Coder::JoinGroup(const Group& values) {
  const Byte* v = values.values;
  Group bytes;
  // Reverses SplitGroup for values below 64: 19, 22, 5, 46 join to 0x4D, 0x61, 0x6E.
  bytes.values[0] = static_cast<Byte>((v[0] << 2) | (v[1] >> 4));
  bytes.values[1] = static_cast<Byte>(((v[1] & 0x0F) << 4) | (v[2] >> 2));
  bytes.values[2] = static_cast<Byte>(((v[2] & 0x03) << 6) | v[3]);
  bytes.count = 3;
  return bytes;
}

bool Base64Coder::IsSkipped(char character) {
  Byte value = static_cast<Byte>(character);
  return (value >= 7 && value <= 13) || value == ' ';
}

}  // namespace Varnoth::Core
