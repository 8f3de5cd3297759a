#pragma once
// The messages between a CLogger and the logger tool. They keep the numbers and the record layout
// of the tool's window messages; a local socket in the user's private folder carries them, and
// the sender waits for the tool's reply to every message.
//
// A message on the socket, little-endian, field by field:
//   u32 message: kRequest or kRecord
//   u64 first parameter
//   kRequest: u64 second parameter
//   kRecord:  u64 record kind, u32 record size (always kRecordSize), the record
// and the tool answers each message with a u32 reply.
//
// The record: i32 depth, i32 message type, then the first label (128 bytes), the second label
// (128 bytes) and the text (1024 bytes), each zero-terminated; bytes after a zero mean nothing.
#include <cstddef>
#include <string>

#include "VarnothTypes.h"

namespace Varnoth::Platform {
class CLocalChannel;
}

namespace Varnoth::Core::LoggerProtocol {

constexpr ULong kRequest = 0x0402;  // a request: the tool's user message
constexpr ULong kRecord = 0x004A;   // a record: the tool's copy-data message

// The first parameter of a request.
enum Request : ULong { eIdentify = 1, eClear = 2, eAttach = 7, eToForeground = 9 };
// An attach whose process id is this is a detach.
constexpr UInt64 kDetach = 0xFFFFFFFF;

enum RecordKind : ULong { eLogLine = 1, eOpenSection = 5, eCloseSection = 6 };

// The tool's answer to identify, and its acknowledgement of everything else.
constexpr ULong kIdentification = 0x56524B53;
constexpr ULong kAcknowledge = 0x41434B31;

constexpr std::size_t kLabelSize = 128;
constexpr std::size_t kTextSize = 1024;
constexpr std::size_t kRecordSize = 8 + 2 * kLabelSize + kTextSize;
static_assert(kRecordSize == 1288);

// A received depth is bounded to -kMaxDepth..kMaxDepth: a receiver indents by it.
constexpr Long kMaxDepth = 64;

// The name the tool listens under in the user's private folder.
constexpr const char kToolName[] = "Varnoth_Logger_class";

struct LoggerRecord {
  Long depth = 0;
  Long type = 0;
  char firstLabel[kLabelSize] = {};
  char secondLabel[kLabelSize] = {};
  char text[kTextSize] = {};
};

// One message as the tool receives it. For a record, `second` holds the record kind.
struct Message {
  ULong message = 0;
  UInt64 first = 0;
  UInt64 second = 0;
  LoggerRecord record;
};

// The socket path of the tool; false when the user's private folder is not usable.
bool GetToolAddress(std::string& path);

// Send a message and wait for the reply: 0 when the tool does not answer.
ULong SendRequest(Platform::CLocalChannel& tool, Request request, UInt64 parameter);
ULong SendRecord(Platform::CLocalChannel& tool, RecordKind kind, const LoggerRecord& record);

// The tool's side. False when the peer has gone or sent something that is not a message of the
// protocol (an unknown message, request or record kind, a record of another size). The depth of a
// record arrives bounded to kMaxDepth either way.
bool ReceiveMessage(Platform::CLocalChannel& peer, Message& message);
bool SendReply(Platform::CLocalChannel& peer, ULong reply);

}  // namespace Varnoth::Core::LoggerProtocol
