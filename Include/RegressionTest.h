#pragma once
// A built-in self-test. Libraries register their tests in the category "RegressionTest"; a runner
// creates them from there, asks for this interface and calls Run, which throws the engine's
// exception at the first failed check and returns when every check passed.
#include "BaseObject.h"

namespace Varnoth {

class IRegressionTest : public ICommon {
public:
  static constexpr Long iid = 61707;
  static constexpr const char* category = "RegressionTest";

  // The library under test.
  virtual const char* GetModuleName() = 0;
  virtual const char* GetTestName() = 0;
  virtual const char* GetAuthor() = 0;
  virtual void Run() = 0;

protected:
  ~IRegressionTest() = default;
};

}  // namespace Varnoth
