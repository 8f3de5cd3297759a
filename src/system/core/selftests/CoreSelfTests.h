#pragma once
// Core's built-in self-tests, registered in the category "RegressionTest". Each one checks one
// service of Core through the kernel, as any library would reach it.
#include "Kernel.h"
#include "RegressionTest.h"

namespace Varnoth::Core {

// What every Core test has in common: its class id, its library and its author.
template <ULong Id>
class CCoreRegressionTest : public CObject<CBaseObject, IRegressionTest> {
public:
  static constexpr ULong implID = Id;
  static constexpr const char* category = IRegressionTest::category;

  ULong GetImplID() override { return implID; }
  const char* GetModuleName() override { return "Core"; }
  const char* GetAuthor() override { return "Varnoth Core"; }
};

// Creates the full logger (class 5) through the kernel and releases it at once.
class CKernelTest : public CCoreRegressionTest<96802> {
public:
  static constexpr const char* className = "CKernelTest";
  const char* GetName() override { return "KernelTest"; }
  const char* GetTestName() override { return "KernelTest"; }
  void Run() override;
};

// Adds, finds, removes and reads back a property of the kernel's configuration.
class CConfigSystemTest : public CCoreRegressionTest<59907> {
public:
  static constexpr const char* className = "CConfigSystemTest";
  const char* GetName() override { return "ConfigSystemTest"; }
  const char* GetTestName() override { return "ConfigSystemTest"; }
  void Run() override;
};

// Sets the x87 precision to 64 bits, reads it back and restores it.
class CFPUControlTest : public CCoreRegressionTest<763520> {
public:
  static constexpr const char* className = "CFPUControlTest";
  const char* GetName() override { return "CFPUCOntrolTest"; }
  const char* GetTestName() override { return "FPUControl Test"; }
  void Run() override;
};

// One 8-byte block through the kernel's memory manager must move its figures by one block.
class CMemoryTest : public CCoreRegressionTest<731843> {
public:
  static constexpr const char* className = "CMemoryTest";
  const char* GetName() override { return "MemoryTest"; }
  const char* GetTestName() override { return "MemoryTest"; }
  void Run() override;
};

// Two seconds of sleep must read as two seconds of the engine timer. Blocks for that long.
class CTimerTest : public CCoreRegressionTest<295380> {
public:
  static constexpr const char* className = "CTimerTest";
  const char* GetName() override { return "TimerTest"; }
  const char* GetTestName() override { return "TimerTest"; }
  void Run() override;
};

// Takes and gives back references on a plain object until the last one destroys it.
class CBaseObjectTest : public CCoreRegressionTest<959015> {
public:
  static constexpr const char* className = "CBaseObjectTest";
  const char* GetName() override { return "BaseObjectTest"; }
  const char* GetTestName() override { return "BaseObjectTest"; }
  void Run() override;
};

// Lists Dat/VFSFiles/Tres through the virtual file system, with either separator: exactly the
// files 1.txt, 2.txt and 3.txt must match "*.txt".
class CVFSTest : public CCoreRegressionTest<24659> {
public:
  static constexpr const char* className = "CVFSTest";
  const char* GetName() override { return "VFSTest"; }
  const char* GetTestName() override { return "VirtualFileSystem Test"; }
  void Run() override;
};

}  // namespace Varnoth::Core
