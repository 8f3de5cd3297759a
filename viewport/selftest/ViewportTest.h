#pragma once
// The viewport library's built-in self-test: makes and releases two viewports through the kernel.
// It needs what a viewport reads (the render system, the resource manager, the tools kernel), so it
// runs inside the program, not in the self-test tool.
#include "BaseObject.h"
#include "RegressionTest.h"

namespace Mirevo {

class CViewportTest : public Varnoth::CObject<Varnoth::CBaseObject, Varnoth::IRegressionTest> {
public:
  static constexpr Varnoth::ULong implID = 983155;
  static constexpr const char* category = Varnoth::IRegressionTest::category;
  static constexpr const char* className = "CViewportTest";

  const char* GetName() override { return "ViewportTest"; }
  Varnoth::ULong GetImplID() override { return implID; }

  const char* GetModuleName() override { return "Mirevo-Viewport"; }
  const char* GetTestName() override { return "ViewportTest"; }
  const char* GetAuthor() override { return "Mirevo viewport library"; }
  // Raises when a viewport cannot be made or does not answer IViewport.
  void Run() override;
};

}  // namespace Mirevo
