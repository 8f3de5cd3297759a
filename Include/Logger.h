#pragma once
// The kernel's one logger: named sections of printf-style lines, each with a message type.
#include "BaseObject.h"

namespace Varnoth {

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

  const char* GetName() override { return "CNullLogger"; }
  ULong GetImplID() override { return implID; }

  void CreateSection(const char*, MsgType) override {}
  void EndSection(MsgType) override {}
  void Log(const char*, MsgType, const char*, const char*, ...) override {}
  void Log(MsgType, const char*, const char*, ...) override {}
  void Clear() override {}
  void ToForeground(void*) override {}
};

}  // namespace Core
}  // namespace Varnoth
