/*
 * Carries the logger's messages over a local channel as fixed-size, little-endian byte blocks. The
 * logger's side sends with SendRequest or SendRecord, and both wait in Exchange for a four-byte
 * reply; the other side reads with ReceiveMessage and answers with SendReply. Encoding and
 * decoding must keep the same field order and sizes, since nothing in the bytes names the fields.
 */
#include "diagnostics/LoggerProtocol.h"

#include <algorithm>
#include <cstring>

#include "Platform/LocalSocket.h"

namespace Varnoth::Core::LoggerProtocol {

namespace {

// Message kind, then two 8-byte values. A record starts with the same 20 bytes, which lets
// ReceiveMessage read them before it knows which of the two is coming.
constexpr std::size_t kRequestSize = 4 + 8 + 8;
constexpr std::size_t kRecordHeaderSize = 4 + 8 + 8 + 4;

// Writes a little-endian value of `bytes` bytes and returns the position after it.
Byte* Put(Byte* out, UInt64 value, std::size_t bytes) {
  // Shifting keeps the bytes independent of the machine's own order: 0x0102 in 4 bytes becomes 02
  // 01 00 00.
  for (std::size_t i = 0; i < bytes; ++i) out[i] = static_cast<Byte>(value >> (8 * i));
  return out + bytes;
}

UInt64 Get(const Byte* in, std::size_t bytes) {
  UInt64 value = 0;
  for (std::size_t i = 0; i < bytes; ++i) value |= static_cast<UInt64>(in[i]) << (8 * i);
  return value;
}

Byte* PutText(Byte* out, const char* text, std::size_t size) {
  std::memcpy(out, text, size);
  return out + size;
}

// A text field is read up to its first zero; a field without one is cut at its last byte.
const Byte* GetText(const Byte* in, char* text, std::size_t size) {
  std::memcpy(text, in, size);
  text[size - 1] = '\0';
  return in + size;
}

void EncodeRecord(const LoggerRecord& record, Byte* out) {
  // The depth can be negative: -1 travels as FF FF FF FF, and DecodeRecord's casts turn it back
  // into -1.
  out = Put(out, static_cast<ULong>(record.depth), 4);
  out = Put(out, static_cast<ULong>(record.type), 4);
  out = PutText(out, record.firstLabel, kLabelSize);
  out = PutText(out, record.secondLabel, kLabelSize);
  PutText(out, record.text, kTextSize);
}

void DecodeRecord(const Byte* in, LoggerRecord& record) {
  // The clamp bounds the depth whatever number the peer sent.
  record.depth = std::clamp(static_cast<Long>(static_cast<ULong>(Get(in, 4))), -kMaxDepth, kMaxDepth);
  record.type = static_cast<Long>(static_cast<ULong>(Get(in + 4, 4)));
  in = GetText(in + 8, record.firstLabel, kLabelSize);
  in = GetText(in, record.secondLabel, kLabelSize);
  GetText(in, record.text, kTextSize);
}

// Each message takes its reply before the next is sent; an unread one would be mistaken for the
// next answer. A broken channel gives 0, which callers see as a reply other than the one they
// expect.
ULong Exchange(Platform::CLocalChannel& tool, const Byte* message, std::size_t size) {
  Byte reply[4];
  if (!tool.Send(message, size) || !tool.Receive(reply, sizeof reply)) return 0;
  return static_cast<ULong>(Get(reply, 4));
}

bool IsRequest(UInt64 request) {
  return request == eIdentify || request == eClear || request == eAttach || request == eToForeground;
}

bool IsRecordKind(UInt64 kind) { return kind == eLogLine || kind == eOpenSection || kind == eCloseSection; }

}  // namespace

bool GetToolAddress(std::string& path) {
  if (!Platform::GetPrivateSocketFolder(path)) return false;
  path += "/";
  path += kToolName;
  return true;
}

ULong SendRequest(Platform::CLocalChannel& tool, Request request, UInt64 parameter) {
  Byte message[kRequestSize];
  Byte* out = Put(message, kRequest, 4);
  out = Put(out, request, 8);
  Put(out, parameter, 8);
  return Exchange(tool, message, sizeof message);
}

ULong SendRecord(Platform::CLocalChannel& tool, RecordKind kind, const LoggerRecord& record) {
  Byte message[kRecordHeaderSize + kRecordSize];
  Byte* out = Put(message, kRecord, 4);
  // A record leaves the first value at 0 and puts its kind in the second, where ReceiveMessage
  // looks for it.
  out = Put(out, 0, 8);
  out = Put(out, kind, 8);
  out = Put(out, kRecordSize, 4);
  EncodeRecord(record, out);
  return Exchange(tool, message, sizeof message);
}

// Any program of the user may connect: nothing it sends is trusted before it is checked here.
bool ReceiveMessage(Platform::CLocalChannel& peer, Message& message) {
  Byte header[kRecordHeaderSize];
  if (!peer.Receive(header, kRequestSize)) return false;
  message.message = static_cast<ULong>(Get(header, 4));
  message.first = Get(header + 4, 8);
  message.second = Get(header + 12, 8);
  // A request ends here, so nothing more is read and message.record stays untouched.
  if (message.message == kRequest) return IsRequest(message.first);
  if (message.message != kRecord || !IsRecordKind(message.second)) return false;
  // Only the exact record size is accepted, as the read below takes that many bytes. After a false
  // the rest of a message may still be in the channel, so the next read need not start at a
  // message.
  if (!peer.Receive(header + kRequestSize, 4) || Get(header + kRequestSize, 4) != kRecordSize) return false;
  Byte record[kRecordSize];
  if (!peer.Receive(record, sizeof record)) return false;
  DecodeRecord(record, message.record);
  return true;
}

bool SendReply(Platform::CLocalChannel& peer, ULong reply) {
  Byte bytes[4];
  Put(bytes, reply, 4);
  return peer.Send(bytes, sizeof bytes);
}

}  // namespace Varnoth::Core::LoggerProtocol
