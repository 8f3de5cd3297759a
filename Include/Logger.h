#pragma once
// The kernel's one logger: named sections of printf-style lines, each with a message type.
#include <memory>

#include "BaseObject.h"

namespace Varnoth {

namespace Platform {
class CLocalChannel;
}

class ILogger : public ICommon {
public:
  static constexpr Long iid = 5;

  // Loggers pass the type on unchanged; 1 ordinary lines, 2 error reports, 3 usage lines.
  enum MsgType : std::int32_t { eMsgInfo = 1, eMsgError = 2, eMsgUsage = 3 };

  virtual void CreateSection(const char* name, MsgType type) = 0;
  virtual void EndSection(MsgType type) = 0;
  virtual void Log(const char* firstLabel, MsgType type, const char* secondLabel, const char* format, ...)
      __attribute__((format(printf, 5, 6))) = 0;
  virtual void Log(MsgType type, const char* secondLabel, const char* format, ...)
      __attribute__((format(printf, 4, 5))) = 0;
  virtual void Clear() = 0;
  virtual void ToForeground(void* window) = 0;

protected:
  ~ILogger() = default;
};

namespace Core {

// Discards everything; the kernel installs one so that a logger is always present.
class CNullLogger : public CObject<CBaseObject, ILogger> {
public:
  static constexpr ULong implID = 4;
  static constexpr const char* category = "Logger";
  static constexpr const char* className = "Core::CNullLogger";

  const char* GetName() override { return "CNullLogger"; }
  ULong GetImplID() override { return implID; }

  void CreateSection(const char*, MsgType) override {}
  void EndSection(MsgType) override {}
  void Log(const char*, MsgType, const char*, const char*, ...) override {}
  void Log(MsgType, const char*, const char*, ...) override {}
  void Clear() override {}
  void ToForeground(void*) override {}
};

// Forwards everything to the logger tool, a program of its own, which it starts when none runs.
// It connects once, while it is constructed, and drops the tool for good when the tool does not
// acknowledge a section or a clear.
class CLogger : public CObject<CBaseObject, ILogger> {
public:
  static constexpr ULong implID = 5;
  static constexpr const char* category = "Logger";
  static constexpr const char* className = "Core::CLogger";

  CLogger();
  // A copy talks to the same tool, and detaches again when it is destroyed.
  CLogger(const CLogger& other);
  CLogger& operator=(const CLogger& other);
  ~CLogger() override;

  const char* GetName() override { return "CLogger"; }
  ULong GetImplID() override { return implID; }

  void CreateSection(const char* name, MsgType type) override;
  void EndSection(MsgType type) override;
  void Log(const char* firstLabel, MsgType type, const char* secondLabel, const char* format, ...) override
      __attribute__((format(printf, 5, 6)));
  void Log(MsgType type, const char* secondLabel, const char* format, ...) override
      __attribute__((format(printf, 4, 5)));
  void Clear() override;
  void ToForeground(void* window) override;

private:
  // A tool that answers the handshake, or null. Stores nothing.
  std::shared_ptr<Platform::CLocalChannel> GetLoggerHWND();
  // Connects to the tool, starting it when none answers.
  void OpenLoggerWindow();
  void DoLog(const char* firstLabel, MsgType type, const char* secondLabel, const char* text);
  // Forgets the tool unless the reply acknowledges.
  void CheckReply(ULong reply);

  // The connection to the tool, shared with copies; null while no tool is connected.
  std::shared_ptr<Platform::CLocalChannel> m_toolWindow;
  Long m_sectionDepth = 0;
};

}  // namespace Core
}  // namespace Varnoth
