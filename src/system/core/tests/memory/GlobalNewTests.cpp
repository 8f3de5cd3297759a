/*
 * Checks that operator new and delete resolve to Core.so for the whole process, and that what they
 * hand out lies in the memory manager's region. The first test looks only at symbols and load
 * order. The others each run a plain function in a fresh process, because the kernel they
 * initialise is a single instance shared by the process. Those functions call Init before touching
 * the region, and most compare the live block count before and after to prove that releases
 * balance allocations.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "Kernel.h"
#include "MemoryManager.h"
#include "memory/MemoryTestSupport.h"
#include "Platform/Modules.h"
#include "Platform/TestSupport.h"

using namespace MemoryTesting;
using namespace Varnoth;
using Varnoth::Core::CKernel;

namespace {

CKernel& Kernel() { return CKernel::GetInstance(); }
const CMemoryData& Region() { return Kernel().GetMemoryManager()->GetMemoryData(); }
ULong LiveBlocks() { return Kernel().GetMemoryManager()->GetMemoryStatus().uiAllocsCurrent; }

// The length test must come first: with a longer end the unsigned subtraction would wrap, and
// compare would throw out_of_range.
bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Every replaceable form of operator new and delete.
const char* const kOperatorSymbols[] = {
    "_Znwm",  "_Znam",  "_ZnwmRKSt9nothrow_t",  "_ZnamRKSt9nothrow_t",  "_ZnwmSt11align_val_t",
    "_ZnamSt11align_val_t",  "_ZnwmSt11align_val_tRKSt9nothrow_t",  "_ZnamSt11align_val_tRKSt9nothrow_t",
    "_ZdlPv", "_ZdaPv", "_ZdlPvm", "_ZdaPvm", "_ZdlPvRKSt9nothrow_t", "_ZdaPvRKSt9nothrow_t",
    "_ZdlPvSt11align_val_t", "_ZdaPvSt11align_val_t", "_ZdlPvmSt11align_val_t", "_ZdaPvmSt11align_val_t",
    "_ZdlPvSt11align_val_tRKSt9nothrow_t", "_ZdaPvSt11align_val_tRKSt9nothrow_t",
};

TEST(GlobalNewTest, EveryFormOfNewAndDeleteIsCoresForTheWholeProcess) {
  SKIP_WHERE_THE_SANITIZER_OWNS_NEW();
  for (const char* symbol : kOperatorSymbols) {
    EXPECT_TRUE(EndsWith(Platform::Testing::ModuleOfGlobalSymbol(symbol), "/Core.so")) << symbol;
  }
  // The order that makes it so: Core.so comes before libstdc++ in the global lookup scope.
  std::vector<std::string> modules = Platform::Testing::LoadedModules();
  // Starting at modules.size() stands for "not found". A missing Core.so then fails the last
  // check, and a missing libstdc++ is caught by the assertion before it, which would otherwise let
  // any position of Core.so pass. Taking the minimum keeps the first match.
  std::size_t core = modules.size(), standardLibrary = modules.size();
  for (std::size_t i = 0; i < modules.size(); ++i) {
    if (EndsWith(modules[i], "/Core.so")) core = std::min(core, i);
    if (modules[i].find("libstdc++") != std::string::npos) standardLibrary = std::min(standardLibrary, i);
  }
  ASSERT_LT(standardLibrary, modules.size());
  EXPECT_LT(core, standardLibrary);
}

using GlobalNewProcessTest = FreshProcessTest;

void TheStandardLibrarysOwnAllocationsComeFromTheRegion() {
  Kernel().Init();
  std::ostringstream text;  // its buffer is grown inside libstdc++
  for (int i = 0; i < 200; ++i) text << "line " << i << '\n';
  // The text is 1690 characters (10 lines of 7, 90 of 8, 100 of 9), too long for the string's
  // internal buffer, so data() points to an allocated block and not into the stack.
  std::string copy = text.str();
  EXPECT_TRUE(Region().Contains(copy.data()));
  std::vector<int> numbers(10000);
  EXPECT_TRUE(Region().InLowPart(numbers.data()));
  // The stream, string and vector are still alive here. The manager keeps its region mapped under
  // live blocks, so their destructors may run after shutdown.
  Kernel().Shutdown();
}

TEST_F(GlobalNewProcessTest, TheStandardLibrarysOwnAllocationsComeFromTheRegion) {
  SKIP_WHERE_THE_SANITIZER_OWNS_NEW();
  EXPECT_IN_FRESH_PROCESS(TheStandardLibrarysOwnAllocationsComeFromTheRegion);
}

// Alignment above operator new's default makes the compiler choose the align_val_t forms for these
// types.
struct alignas(64) CacheLine {
  char bytes[64];
};
struct alignas(4096) PageSized {
  char bytes[100];
};

void EveryFormIsAlignedAsThePlatformPromisesAndBalanced() {
  Kernel().Init();
  ULong before = LiveBlocks();
  // Steps of 7 from 1 land on 512, the largest small request, and then on 519, which goes to the
  // big-object heap.
  for (std::size_t size = 1; size <= 1100; size += 7) {
    // A block needs no stricter alignment than an object of its size could have: 1 gives 4, 15
    // gives 8, 22 gives 16.
    std::size_t expected = size >= 16 ? 16 : size >= 8 ? 8 : 4;
    void* single = ::operator new(size);
    char* array = new char[size];
    void* quiet = ::operator new(size, std::nothrow);
    for (void* p : {single, static_cast<void*>(array), quiet}) {
      EXPECT_TRUE(Region().Contains(p)) << size;
      EXPECT_EQ(AddressOf(p) % expected, 0u) << size;
    }
    ::operator delete(single, size);
    delete[] array;
    ::operator delete(quiet, std::nothrow);
  }
  auto* line = new CacheLine;
  auto* lines = new CacheLine[3];
  auto* page = new (std::nothrow) PageSized;
  // By size alone 8 bytes would be due 8-byte alignment; the explicit argument raises it to 16.
  void* small = ::operator new(8, std::align_val_t{16});
  EXPECT_EQ(AddressOf(line) % 64, 0u);
  EXPECT_EQ(AddressOf(lines) % 64, 0u);
  EXPECT_EQ(AddressOf(page) % 4096, 0u);
  EXPECT_EQ(AddressOf(small) % 16, 0u);
  delete line;
  delete[] lines;
  delete page;
  ::operator delete(small, std::align_val_t{16});
  EXPECT_EQ(LiveBlocks(), before);
  Kernel().Shutdown();
}

TEST_F(GlobalNewProcessTest, EveryFormIsAlignedAsThePlatformPromisesAndBalanced) {
  SKIP_WHERE_THE_SANITIZER_OWNS_NEW();
  EXPECT_IN_FRESH_PROCESS(EveryFormIsAlignedAsThePlatformPromisesAndBalanced);
}

void SizesBeyond32BitsAreRefusedBeforeTruncation() {
  Kernel().Init();
  ULong before = LiveBlocks();
  // Cut to 32 bits, the first two sizes would become 16 and 0 and wrongly succeed. The third drops
  // to 4294967260, which rounds up to 2^32 at a multiple of 64.
  for (std::size_t size : {(std::size_t{1} << 32) + 16, std::size_t{1} << 40, std::size_t{UINT32_MAX} - 3}) {
    if (size <= UINT32_MAX) size -= 32;  // fits 32 bits, but not once aligned to 64
    EXPECT_THROW(static_cast<void>(::operator new(size, std::align_val_t{64})), std::bad_alloc) << size;
    if (size <= UINT32_MAX) continue;  // the region's own refusal is tested with the heap
    EXPECT_THROW(static_cast<void>(::operator new(size)), std::bad_alloc) << size;
    EXPECT_EQ(::operator new[](size, std::nothrow), nullptr) << size;
  }
  // The refusal must leave the heap usable, unlike running out of the region, which is fatal.
  EXPECT_FALSE(Core::CMemoryManager::m_bFatalError);
  EXPECT_EQ(LiveBlocks(), before);
}

TEST_F(GlobalNewProcessTest, SizesBeyond32BitsAreRefusedBeforeTruncation) {
  SKIP_WHERE_THE_SANITIZER_OWNS_NEW();
  EXPECT_IN_FRESH_PROCESS(SizesBeyond32BitsAreRefusedBeforeTruncation);
}

// The cast is unchecked: F must match the exported function's real signature.
template <class F>
F Export(void* module, const char* name) {
  return reinterpret_cast<F>(Platform::FindExport(module, name));
}

void ContainersPassFromOnePlugInToAnother() {
  Kernel().Init();
  std::string error;
  void* maker = Platform::LoadModule((std::string(FIXTURE_DIR) + "/Containers/ContainerMaker.so").c_str(), error);
  void* taker = Platform::LoadModule((std::string(FIXTURE_DIR) + "/Containers/ContainerTaker.so").c_str(), error);
  ASSERT_NE(maker, nullptr) << error;
  ASSERT_NE(taker, nullptr) << error;
  using Index = std::map<std::string, std::vector<std::string>>;
  auto makeIndex = Export<Index* (*)(int)>(maker, "MakeIndex");
  auto makeBlock = Export<char* (*)(int)>(maker, "MakeBlock");
  auto growTrimAndDestroy = Export<int (*)(Index*)>(taker, "GrowTrimAndDestroy");
  auto dropBlock = Export<void (*)(char*)>(taker, "DropBlock");

  // Counted after loading, so that blocks allocated by loading the modules don't upset the
  // balance.
  ULong before = LiveBlocks();
  Index* index = makeIndex(100);
  EXPECT_TRUE(Region().Contains(index));
  EXPECT_EQ(index->at("entry 7"), std::vector<std::string>(3, std::string(40, 'h')));
  EXPECT_EQ(growTrimAndDestroy(index), 99 * 50 + 200);
  // Zero must still yield a block in the region; 512 and 513 lie on either side of the
  // small-object bound.
  for (int size : {0, 100, 512, 513, 70000}) {
    char* block = makeBlock(size);
    EXPECT_TRUE(Region().Contains(block)) << size;
    dropBlock(block);
  }
  EXPECT_EQ(LiveBlocks(), before);
  // Unloading invalidates the exported function pointers, so it follows their last call.
  Platform::UnloadModule(taker);
  Platform::UnloadModule(maker);
  Kernel().Shutdown();
}

TEST_F(GlobalNewProcessTest, ContainersPassFromOnePlugInToAnother) {
  SKIP_WHERE_THE_SANITIZER_OWNS_NEW();
  EXPECT_IN_FRESH_PROCESS(ContainersPassFromOnePlugInToAnother);
}

}  // namespace
