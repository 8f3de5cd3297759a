// The default process, as the kernel creates it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ModuleContract.h"
#include "processes/ProcessFixture.h"

extern "C" void RegisterObjects(Varnoth::Core::CKernel& kernel);

using namespace KelmTesting;

TEST_F(ProcessTest, TheDefaultProcessRunsForEverDoingNothing) {
  RegisterObjects(kernel);
  AutoPtr<IKelmProcess> process = kernel.CreateObject(598542);
  ASSERT_NE(process.Get(), nullptr);
  EXPECT_STREQ(process->GetName(), "CBaseKelmProcess");
  EXPECT_EQ(process->GetImplID(), 0u);
  EXPECT_EQ(process->Signal("anything", nullptr), nullptr);
  // A process is a notifier too, with the "Destroy" slot of every notifier.
  auto* notifier = static_cast<Core::INotifier*>(process->GetInterface(Core::INotifier::iid));
  ASSERT_NE(notifier, nullptr);
  ULong slot = 0;
  EXPECT_TRUE(notifier->ExistSlot("Destroy", slot));

  Long id = manager->AddProcess(process, CPMExecEnv(0, CPMExecEnv::NormalPriority, 0));
  for (ULong ms = 10; ms <= 100; ms += 10) FrameAt(ms);
  std::string name;
  bool running = false;
  EXPECT_TRUE(manager->GetProcessName(id, name, running));
  EXPECT_TRUE(running);
}
