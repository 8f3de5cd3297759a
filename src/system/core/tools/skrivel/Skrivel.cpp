// Skrivel, the logger tool: prints the sections and lines that the engine's loggers send,
// indented by section depth. With VARNOTH_LOGGER_RECORD=<file> it also writes every message it
// receives to that file, one line each, so that tests can read what arrived.
//
// It answers every program of the user that connects. It ends when the last attached program has
// closed its connection, or after a while without any program attaching at all.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "LoggerProtocol.h"
#include "Platform/LocalSocket.h"
#include "Platform/Process.h"
#include "Timer.h"

using namespace Varnoth;
using namespace Varnoth::Core::LoggerProtocol;

namespace {

constexpr ULong kWaitForFirstAttachMs = 10000;
// The longest wait for input in one turn of the main loop, so that the time limit for a first
// attach is checked even when nothing arrives.
constexpr int kPollMs = 200;

struct Client {
  std::unique_ptr<Platform::CLocalChannel> channel;
  // Set by an attach request and not reset by a detach message: the client counts as attached
  // until its connection is dropped.
  bool attached = false;
};

// Tabs, line ends and backslashes escaped, so that one message stays one line of the record.
std::string Escaped(const char* text) {
  std::string escaped;
  for (const char* c = text; *c != '\0'; ++c) {
    switch (*c) {
      // The backslash is escaped too, so that a backslash followed by t in the text stays distinct
      // from a tab in the record.
      case '\\': escaped += "\\\\"; break;
      case '\t': escaped += "\\t"; break;
      case '\n': escaped += "\\n"; break;
      case '\r': escaped += "\\r"; break;
      default: escaped += *c;
    }
  }
  return escaped;
}

std::string TypeTag(Long type) {
  switch (type) {
    case 1: return "info";
    case 2: return "error";
    case 3: return "usage";
    default: return "type " + std::to_string(type);
  }
}

// "first second: ", leaving out empty labels.
std::string Labels(const char* first, const char* second) {
  // "Core" and "Load" give "Core Load: ", "Load" alone gives "Load: ", and two empty labels give
  // nothing, not even the colon.
  std::string labels = first;
  if (!labels.empty() && second[0] != '\0') labels += ' ';
  labels += second;
  return labels.empty() ? labels : labels + ": ";
}

// Two spaces a level, so depth 3 gives six. A negative depth must be caught before the cast, which
// would turn it into a huge length.
std::string Indent(Long depth) { return std::string(depth > 0 ? 2 * static_cast<std::size_t>(depth) : 0, ' '); }

class CTool {
public:
  // The record may be null, which turns Record into a no-op. The tool does not close it; main
  // does, after the loop.
  explicit CTool(std::FILE* record) : m_record(record) {}

  void Record(const std::string& line) {
    if (m_record == nullptr) return;
    std::fprintf(m_record, "%s\n", line.c_str());
    std::fflush(m_record);  // complete before the reply lets the sender go on
  }

  // The reply to one message.
  ULong Handle(Client& client, const Message& message) {
    return message.message == kRequest ? HandleRequest(client, message) : HandleRecord(message);
  }

private:
  ULong HandleRequest(Client& client, const Message& message) {
    switch (message.first) {
      case eIdentify:
        Record("identify");
        return kIdentification;
      case eAttach:
        // For an attach request the second value is either the detach mark or the number of the
        // process that attaches.
        if (message.second == kDetach) {
          Record("detach");
          std::printf("[process detached]\n");
        } else {
          client.attached = true;
          Record("attach\t" + std::to_string(message.second));
          std::printf("[process %llu attached]\n", static_cast<unsigned long long>(message.second));
        }
        return kAcknowledge;
      case eClear:
        Record("clear");
        std::printf("---- cleared ----\n");
        return kAcknowledge;
      case eToForeground: {
        char window[32];
        std::snprintf(window, sizeof window, "%016llX", static_cast<unsigned long long>(message.second));
        Record(std::string("foreground\t") + window);
        return kAcknowledge;
      }
      default:
        // An unknown request is recorded and answered with 0. It still gets a reply, so the
        // connection stays open.
        Record("unknown request\t" + std::to_string(message.first));
        return 0;
    }
  }

  ULong HandleRecord(const Message& message) {
    const LoggerRecord& r = message.record;
    std::string position = std::to_string(r.depth) + "\t" + std::to_string(r.type);
    switch (message.second) {
      case eLogLine:
        Record("line\t" + position + "\t" + Escaped(r.firstLabel) + "\t" + Escaped(r.secondLabel) + "\t" +
               Escaped(r.text));
        // The text is printed as sent and no line end is added, unlike the section lines below.
        std::printf("%s[%s] %s%s", Indent(r.depth).c_str(), TypeTag(r.type).c_str(),
                    Labels(r.firstLabel, r.secondLabel).c_str(), r.text);
        return kAcknowledge;
      case eOpenSection:
        Record("open\t" + position + "\t" + Escaped(r.text));
        std::printf("%s+ %s (%s)\n", Indent(r.depth).c_str(), r.text, TypeTag(r.type).c_str());
        return kAcknowledge;
      case eCloseSection:
        Record("close\t" + position);
        std::printf("%s- (%s)\n", Indent(r.depth).c_str(), TypeTag(r.type).c_str());
        return kAcknowledge;
      default:
        Record("unknown record\t" + std::to_string(message.second));
        return 0;
    }
  }

  std::FILE* m_record;
};

}  // namespace

int main() {
  std::string address;
  if (!GetToolAddress(address)) {
    std::fprintf(stderr, "skrivel: no private folder for the logger socket\n");
    return 1;
  }
  std::unique_ptr<Platform::CLocalListener> listener = Platform::CLocalListener::Listen(address);
  if (!listener) {
    std::fprintf(stderr, "skrivel: another logger tool answers at %s\n", address.c_str());
    return 1;
  }
  const char* recordPath = std::getenv("VARNOTH_LOGGER_RECORD");
  // Opened for appending, so several runs can share one record. If opening fails, the pointer is
  // null and the tool runs without a record.
  std::FILE* record = recordPath != nullptr ? std::fopen(recordPath, "a") : nullptr;
  CTool tool(record);
  tool.Record("start\t" + std::to_string(Platform::CurrentProcessId()));

  std::vector<Client> clients;
  bool everAttached = false;
  ULong started = Core::CTimer::GetNativeTime();
  for (;;) {
    // The listener takes index 0 and client i takes index i + 1, which is why the loop below looks
    // up index - 1. The list is rebuilt each turn because clients come and go.
    std::vector<int> handles{listener->Handle()};
    for (const Client& client : clients) handles.push_back(client.channel->Handle());
    std::vector<std::size_t> ready = Platform::WaitForInput(handles, kPollMs);
    // New clients wait here until the loop over ready is done. Adding them to clients at once
    // could move its elements while a reference to one is in use.
    std::vector<Client> accepted;
    for (std::size_t index : ready) {
      if (index == 0) {
        if (auto channel = listener->Accept()) accepted.push_back(Client{std::move(channel)});
        continue;
      }
      Client& client = clients[index - 1];
      Message message;
      bool answered = ReceiveMessage(*client.channel, message) && SendReply(*client.channel, tool.Handle(client, message));
      // Only marks the client as gone. Erasing it here would shift the clients behind it, and the
      // remaining indexes in ready would point to the wrong ones.
      if (!answered) client.channel.reset();
      // Shows the output at once even when stdout is a pipe or file and therefore buffered.
      std::fflush(stdout);
    }
    std::erase_if(clients, [](const Client& client) { return !client.channel; });
    for (Client& client : accepted) clients.push_back(std::move(client));

    bool anyAttached = false;
    for (const Client& client : clients) anyAttached = anyAttached || client.attached;
    // Once true it stays true, which switches the loop from the first end condition to the other:
    // from then on the time limit no longer applies.
    everAttached = everAttached || anyAttached;
    // With two attached programs, the loop goes on after the first closes and ends after the
    // second. A client that connected but sent no attach request does not keep the tool running.
    if (everAttached && !anyAttached) break;
    if (!everAttached && Core::CTimer::GetNativeTime() - started > kWaitForFirstAttachMs) break;
  }
  if (record != nullptr) std::fclose(record);
  return 0;
}
