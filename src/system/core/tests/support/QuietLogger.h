#pragma once
// A logger that keeps nothing: for runs (fuzzers) that expect refused cases by the thousand.
#include "BaseObject.h"
#include "Logger.h"

namespace Varnoth::Testing {

class CQuietLogger : public CObject<CBaseObject, ILogger> {
public:
  const char* GetName() override { return "QuietLogger"; }
  void CreateSection(const char*, MsgType) override {}
  void EndSection(MsgType) override {}
  void Log(const char*, MsgType, const char*, const char*, ...) override {}
  void Log(MsgType, const char*, const char*, ...) override {}
  void Clear() override {}
  void ToForeground(void*) override {}
};

}  // namespace Varnoth::Testing
