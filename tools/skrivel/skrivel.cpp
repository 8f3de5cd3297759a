// Skrivel, the logger tool: prints the sections and lines that the engine's loggers send,
// indented by section depth. With VARNOTH_LOGGER_RECORD=<file> it also writes every message it
// receives to that file, one line each, so that tests can read what arrived. A program whose output
// is not a terminal starts it with no output at all (nobody would read it there, and a pipe held
// open would keep the program's reader waiting); the record file is then the way to see it.
//
// It answers every program of the user that connects. It ends when the last attached program has
// closed its connection, or after a while without any program attaching at all.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "diagnostics/LoggerProtocol.h"
#include "Platform/LocalSocket.h"
#include "Platform/Process.h"
#include "Timer.h"

using namespace Varnoth;
using namespace Varnoth::Core::LoggerProtocol;

namespace {

constexpr ULong kWaitForFirstAttachMs = 10000;
constexpr int kPollMs = 200;

struct Client {
  std::unique_ptr<Platform::CLocalChannel> channel;
  bool attached = false;
};

// Tabs, line ends and backslashes escaped, so that one message stays one line of the record.
std::string Escaped(const char* text) {
  std::string escaped;
  for (const char* c = text; *c != '\0'; ++c) {
    switch (*c) {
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
  std::string labels = first;
  if (!labels.empty() && second[0] != '\0') labels += ' ';
  labels += second;
  return labels.empty() ? labels : labels + ": ";
}

std::string Indent(Long depth) { return std::string(depth > 0 ? 2 * static_cast<std::size_t>(depth) : 0, ' '); }

class CTool {
public:
  CTool(std::unique_ptr<Platform::CLocalListener> listener, std::FILE* record)
      : m_listener(std::move(listener)), m_record(record), m_started(Core::CTimer::GetNativeTime()) {
    Record("start\t" + std::to_string(Platform::CurrentProcessId()));
  }

  void Run() {
    while (!ShouldEnd()) {
      std::vector<int> handles{m_listener->Handle()};
      for (const Client& client : m_clients) handles.push_back(client.channel->Handle());
      std::vector<Client> accepted;
      for (std::size_t index : Platform::WaitForInput(handles, kPollMs)) {
        if (index == 0) {
          if (auto channel = m_listener->Accept()) accepted.push_back(Client{std::move(channel)});
        } else {
          Answer(m_clients[index - 1]);
        }
      }
      std::fflush(stdout);
      std::erase_if(m_clients, [](const Client& client) { return !client.channel; });
      for (Client& client : accepted) m_clients.push_back(std::move(client));
    }
  }

private:
  bool ShouldEnd() {
    bool anyAttached = false;
    for (const Client& client : m_clients) anyAttached = anyAttached || client.attached;
    if (anyAttached) m_everAttached = true;
    if (m_everAttached) return !anyAttached;
    return Core::CTimer::GetNativeTime() - m_started > kWaitForFirstAttachMs;
  }

  // One message and its reply; a client that sends no proper message is dropped.
  void Answer(Client& client) {
    Message message;
    if (ReceiveMessage(*client.channel, message)) {
      ULong reply = message.message == kRequest ? HandleRequest(client, message) : HandleRecord(message);
      if (SendReply(*client.channel, reply)) return;
    }
    client.channel.reset();
  }

  void Record(const std::string& line) {
    if (m_record == nullptr) return;
    std::fprintf(m_record, "%s\n", line.c_str());
    std::fflush(m_record);  // complete before the reply lets the sender go on
  }

  ULong HandleRequest(Client& client, const Message& message) {
    switch (static_cast<Request>(message.first)) {
      case eIdentify:
        Record("identify");
        return kIdentification;
      case eAttach:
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
    }
    return 0;  // the decoder lets no other request through
  }

  ULong HandleRecord(const Message& message) {
    const LoggerRecord& r = message.record;
    std::string position = std::to_string(r.depth) + "\t" + std::to_string(r.type);
    switch (static_cast<RecordKind>(message.second)) {
      case eLogLine:
        Record("line\t" + position + "\t" + Escaped(r.firstLabel) + "\t" + Escaped(r.secondLabel) + "\t" +
               Escaped(r.text));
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
    }
    return 0;  // the decoder lets no other kind through
  }

  std::unique_ptr<Platform::CLocalListener> m_listener;
  std::FILE* m_record;
  std::vector<Client> m_clients;
  bool m_everAttached = false;
  ULong m_started;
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
  std::FILE* record = recordPath != nullptr ? std::fopen(recordPath, "a") : nullptr;
  CTool(std::move(listener), record).Run();
  if (record != nullptr) std::fclose(record);
  return 0;
}
