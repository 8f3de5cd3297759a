#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <thread>
#include <utility>
#include <string>
#include <vector>

#include "ConfigSystem.h"
#include "Kernel.h"
#include "MemoryManager.h"
#include "memory/MemoryTestSupport.h"
#include "support/RecordingLogger.h"

using namespace MemoryTesting;
using namespace Varnoth;
using Varnoth::Core::CKernel;
using Varnoth::Core::CMemoryManager;

namespace {

CKernel& Kernel() { return CKernel::GetInstance(); }
CMemoryManager& Manager() { return *Kernel().GetMemoryManager(); }
const CMemoryData& Region() { return Manager().GetMemoryData(); }
Long Statistic(const char* key) { return Kernel().GetConfigSystem()->GetPropertyInt32(key); }

using MemoryManagerTest = FreshProcessTest;

void RequestsAreRoutedBySizeAndAddress() {
  void* early = VarnothNew(24);  // before Init: the C heap
  EXPECT_FALSE(Region().IsReserved());
  // The heap alone: the kernel's services would leave freed blocks that a request may take whole.
  Manager().Init(0);
  EXPECT_FALSE(Region().Contains(early));
  Core::MemoryStatus before = Manager().GetMemoryStatus();
  VarnothDelete(early);
  VarnothDelete(nullptr);
  EXPECT_EQ(Manager().GetMemoryStatus().uiAllocsCurrent, before.uiAllocsCurrent);

  // Blocks keep the heap's own sizes and alignment: small ones their class, big ones 8-byte
  // multiples behind an 8-byte header.
  struct Case {
    ULong size;
    bool small;
    ULong used;
    ULong alignment;
  };
  for (Case c : {Case{0, true, 4, 4}, Case{5, true, 8, 8}, Case{512, true, 512, 8}, Case{513, false, 528, 8},
                 Case{100001, false, 100016, 8}}) {
    void* block = VarnothNew(c.size);
    EXPECT_EQ(Region().InHighPart(block), c.small) << c.size;
    EXPECT_EQ(Region().InLowPart(block), !c.small) << c.size;
    EXPECT_EQ(AddressOf(block) % c.alignment, 0u) << c.size;
    Core::MemoryStatus status = Manager().GetMemoryStatus();
    EXPECT_EQ(status.uiAllocsCurrent, before.uiAllocsCurrent + 1) << c.size;
    EXPECT_EQ(status.uiMemoryUsedCurrent, before.uiMemoryUsedCurrent + c.used) << c.size;
    VarnothDelete(block);
  }
  Manager().ShutDown();
}

TEST_F(MemoryManagerTest, RequestsAreRoutedBySizeAndAddress) { EXPECT_IN_FRESH_PROCESS(RequestsAreRoutedBySizeAndAddress); }

bool AllBytesAre(const Byte* from, const Byte* to, Byte value) {
  return std::all_of(from, to, [value](Byte b) { return b == value; });
}

// The exports fill the blocks of every class exactly, never a byte of their neighbours: on their
// quick path, built for the processor's widest stores, and on the whole way, which every call takes
// while each one is timed.
void TheExportsFillEveryClassExactly() {
  Manager().Init(0);
  constexpr Byte kNeighbour = 0x11;
  for (ULong period : {ULong{1} << 30, ULong{1}}) {
    CMemoryManager::SetCycleSamplePeriod(period);
    for (int step = 0; step < 256; ++step) VarnothDelete(VarnothNew(1));  // the running periods end
    for (ULong classIndex = 0; classIndex < Core::CSmallObjectAllocator::kClassCount; ++classIndex) {
      ULong size = classIndex == 0 ? 4 : 8 * classIndex;
      Byte* blocks[3];
      for (Byte*& block : blocks) block = static_cast<Byte*>(VarnothNew(size));
      std::sort(std::begin(blocks), std::end(blocks));
      ASSERT_TRUE(blocks[1] == blocks[0] + size && blocks[2] == blocks[1] + size) << size;
      std::memset(blocks[0], kNeighbour, size);
      std::memset(blocks[2], kNeighbour, size);
      VarnothDelete(blocks[1]);
      EXPECT_TRUE(AllBytesAre(blocks[1] + 4, blocks[1] + size, 0xB6)) << size << " period " << period;
      ASSERT_EQ(VarnothNew(size), blocks[1]) << size;
      EXPECT_TRUE(AllBytesAre(blocks[1], blocks[1] + size, 0xBA)) << size << " period " << period;
      EXPECT_TRUE(AllBytesAre(blocks[0], blocks[0] + size, kNeighbour)) << size << " period " << period;
      EXPECT_TRUE(AllBytesAre(blocks[2], blocks[2] + size, kNeighbour)) << size << " period " << period;
      for (Byte* block : blocks) VarnothDelete(block);
    }
  }
}

TEST_F(MemoryManagerTest, TheExportsFillEveryClassExactly) { EXPECT_IN_FRESH_PROCESS(TheExportsFillEveryClassExactly); }

// The size the heap records for a live block: a small block's class size, named by its page's
// tag, or a big block's payload size, from its header. An aligned big block may be handed out
// 8 bytes into its payload, behind a word whose in-use bit is clear.
ULong RecordedSize(Byte* block) {
  if (Region().InHighPart(block)) {
    Byte classIndex = CSmallObjectAllocator::PageOf(block)[CSmallObjectAllocator::kSmallPageSize - 1];
    return classIndex == 0 ? 4 : 8 * classIndex;
  }
  using Block = CBigObjectAllocator::Block;
  Block* header = Block::OfPayload(block);
  return (header->InUse() ? header : Block::OfPayload(block - 8))->Size();
}

struct Export {
  const char* name;
  void* (*allocate)(ULong);
  void (*release)(void*);
};

// Which request a check is about, written only when it fails: a trace would allocate, and leave
// freed blocks that a later request could be handed whole.
struct Served {
  const Export& form;
  ULong request;
  ULong period;
};

std::ostream& operator<<(std::ostream& out, const Served& served) {
  return out << served.form.name << " of " << served.request << " bytes, sample period " << served.period;
}

// A top block with no more than 520 bytes to spare for a request is handed out whole. One of
// 240 KB taken and given back leaves a top block of at least that size, below the 256 KB from
// which it gives pages back: room to cut every block of a big case from it.
void LeaveALargeTopBlock() { VarnothDelete(VarnothNew(240 << 10)); }

// Three blocks of one request through one export: each records the size it is served with and
// counts it in use (a big one with its 8-byte header); a small block is filled whole when handed
// out and from its fifth byte when taken back, a big one never, and neither fill reaches a byte
// of the blocks beside it. Big blocks stay live, so that no later request can take one of them.
void CheckServedBlocks(const Served& served, ULong recorded) {
  constexpr Byte kNeighbour = 0x11, kOwn = 0x22;
  bool small = served.request <= CMemoryManager::kLargestSmallSize;
  if (!small) LeaveALargeTopBlock();
  Core::MemoryStatus before = Manager().GetMemoryStatus();
  Byte* blocks[3];
  for (Byte*& block : blocks) block = static_cast<Byte*>(served.form.allocate(served.request));
  Core::MemoryStatus inUse = Manager().GetMemoryStatus();
  EXPECT_EQ(inUse.uiMemoryUsedCurrent - before.uiMemoryUsedCurrent, 3 * (small ? recorded : recorded + 8)) << served;
  EXPECT_EQ(inUse.uiAllocsCurrent - before.uiAllocsCurrent, 3u) << served;
  std::sort(std::begin(blocks), std::end(blocks));
  for (Byte* block : blocks) EXPECT_EQ(RecordedSize(block), recorded) << served;
  // A small block's fill covers its whole class size; the caller owns the bytes it asked for.
  ULong span = small ? recorded : served.request;
  if (small) {
    ASSERT_TRUE(blocks[1] == blocks[0] + span && blocks[2] == blocks[1] + span) << served;
    EXPECT_TRUE(AllBytesAre(blocks[1], blocks[1] + span, 0xBA)) << served;
  }
  std::memset(blocks[0], kNeighbour, span);
  std::memset(blocks[1], kOwn, span);
  std::memset(blocks[2], kNeighbour, span);
  served.form.release(blocks[1]);
  if (small) {
    EXPECT_TRUE(AllBytesAre(blocks[1] + 4, blocks[1] + span, 0xB6)) << served;
  }
  ASSERT_EQ(served.form.allocate(served.request), blocks[1]) << served;
  // A free big block keeps its links in its payload's first 16 bytes.
  EXPECT_TRUE(small ? AllBytesAre(blocks[1], blocks[1] + span, 0xBA)
                    : AllBytesAre(blocks[1] + 16, blocks[1] + span, kOwn))
      << served;
  EXPECT_TRUE(AllBytesAre(blocks[0], blocks[0] + span, kNeighbour)) << served;
  EXPECT_TRUE(AllBytesAre(blocks[2], blocks[2] + span, kNeighbour)) << served;
  EXPECT_EQ(Manager().GetMemoryStatus().uiMemoryUsedCurrent, inUse.uiMemoryUsedCurrent) << served;
  if (small) {
    for (Byte* block : blocks) served.form.release(block);  // the class's next blocks lie side by side again
  }
}

// Requests of every kind, odd ones beside the bounds of the fill's stores (16-byte stores up to
// 128 bytes, 64-byte runs beyond) and of the size classes: the size each export serves them with.
// Operator new's form gives a block of more than 8 bytes 16-byte alignment: a small one from a
// class of a multiple of 16, a big one 8 bytes more for the shift.
void EachRequestIsServedWithTheSizeItsHeapRecordsAndFillsExactlyItsBlock() {
  Manager().Init(0);
  struct Case {
    ULong request;
    ULong plain;
    ULong aligned;
  };
  const Case cases[] = {
      {0, 4, 4},          {1, 4, 4},          {5, 8, 8},          {9, 16, 16},        {17, 24, 32},
      {24, 24, 32},       {127, 128, 128},    {129, 136, 144},    {135, 136, 144},    {137, 144, 144},
      {191, 192, 192},    {193, 200, 208},    {255, 256, 256},    {257, 264, 272},    {383, 384, 384},
      {385, 392, 400},    {449, 456, 464},    {505, 512, 512},    {511, 512, 512},    {512, 512, 512},
      {513, 520, 528},    {520, 520, 528},    {521, 528, 536},    {583, 584, 592},    {600, 600, 608},
      {1000, 1000, 1008}, {1023, 1024, 1032}, {4095, 4096, 4104}, {4096, 4096, 4104}, {65537, 65544, 65552},
  };
  const Export exports[] = {{"VarnothNew", VarnothNew, VarnothDelete},
                            {"operator new's form", Core::PlatformAlignedNew, Core::PlatformAlignedDelete}};
  // Both paths: the quick one, and the whole way, which every call takes while each one is timed.
  for (ULong period : {ULong{1} << 30, ULong{1}}) {
    CMemoryManager::SetCycleSamplePeriod(period);
    for (int step = 0; step < 256; ++step) VarnothDelete(VarnothNew(1));  // the running periods end
    for (const Export& form : exports) {
      bool aligned = form.allocate != VarnothNew;
      for (const Case& c : cases) CheckServedBlocks(Served{form, c.request, period}, aligned ? c.aligned : c.plain);
    }
  }
}

TEST_F(MemoryManagerTest, EachRequestIsServedWithTheSizeItsHeapRecordsAndFillsExactlyItsBlock) {
  EXPECT_IN_FRESH_PROCESS(EachRequestIsServedWithTheSizeItsHeapRecordsAndFillsExactlyItsBlock);
}

void TheRegionIsReservedOnceWithTheSizeAsked() {
  Manager().Init(0);
  EXPECT_EQ(Region().GetReservedSize(), 134217728u);
  EXPECT_EQ(AddressOf(Region().GetLowBegin()) % 65536, 0u);
  Byte* base = Region().GetLowBegin();
  Manager().Init(1 << 20);
  EXPECT_EQ(Region().GetLowBegin(), base);
  EXPECT_EQ(Region().GetReservedSize(), 134217728u);
  EXPECT_EQ(CMemoryData::FormatSize(134217728), "128.00 MByte(s)");
}

TEST_F(MemoryManagerTest, TheRegionIsReservedOnceWithTheSizeAsked) {
  EXPECT_IN_FRESH_PROCESS(TheRegionIsReservedOnceWithTheSizeAsked);
}

void TheKernelPublishesTheSizeReservedAndLiveStatistics() {
  Kernel().SetReservedMemory(512u << 20);
  Kernel().Init();
  EXPECT_EQ(Region().GetReservedSize(), 512u << 20);
  EXPECT_EQ(Statistic("MemoryManager.iReservedMemory"), 512 << 20);
  Core::MemoryStatus status = Manager().GetMemoryStatus();
  EXPECT_EQ(Statistic("MemoryManager.iAllocsCurrent"), static_cast<Long>(status.uiAllocsCurrent));
  EXPECT_EQ(Statistic("MemoryManager.iAllocsTotal"), static_cast<Long>(status.uiAllocsTotal));
  EXPECT_EQ(Statistic("MemoryManager.iMemoryUsedCurrent"), static_cast<Long>(status.uiMemoryUsedCurrent));
  EXPECT_EQ(Statistic("MemoryManager.iMemoryUsedPeak"), static_cast<Long>(status.uiMemoryUsedPeak));

  Long allocs = Statistic("MemoryManager.iAllocsCurrent");
  Long used = Statistic("MemoryManager.iMemoryUsedCurrent");
  auto* numbers = new std::vector<int>(1000);  // a 24-byte object and a 4000-byte array
  EXPECT_EQ(Statistic("MemoryManager.iAllocsCurrent"), allocs + 2);
  EXPECT_EQ(Statistic("MemoryManager.iMemoryUsedCurrent"), used + 32 + 4008 + 8);
  delete numbers;
  EXPECT_EQ(Statistic("MemoryManager.iAllocsCurrent"), allocs);
  EXPECT_EQ(Statistic("MemoryManager.iMemoryUsedCurrent"), used);
  EXPECT_GE(Statistic("MemoryManager.iMemoryUsedPeak"), used + 4048);
  Kernel().Shutdown();
  EXPECT_FALSE(Manager().IsInitialised());
}

TEST_F(MemoryManagerTest, TheKernelPublishesTheSizeReservedAndLiveStatistics) {
  SKIP_WHERE_THE_SANITIZER_OWNS_NEW();
  EXPECT_IN_FRESH_PROCESS(TheKernelPublishesTheSizeReservedAndLiveStatistics);
}

void ReallocKeepsTheContentsWhereverTheBlocksLie() {
  char* early = static_cast<char*>(Manager().Alloc(40));  // the C heap
  std::memset(early, 'c', 40);
  Manager().Init(0);
  char* block = static_cast<char*>(Manager().Alloc(24));
  std::memset(block, 'a', 24);
  struct Step {
    ULong size;
    ULong kept;
  };
  for (Step step : {Step{600, 24}, Step{5000, 24}, Step{16, 16}}) {
    block = static_cast<char*>(Manager().Realloc(block, step.size));
    EXPECT_EQ(std::string(block, step.kept), std::string(step.kept, 'a')) << step.size;
  }
  char* moved = static_cast<char*>(Manager().Realloc(early, 1000));
  EXPECT_TRUE(Region().InLowPart(moved));
  EXPECT_EQ(std::string(moved, 40), std::string(40, 'c'));
  char* fresh = static_cast<char*>(Manager().Realloc(nullptr, 8));
  EXPECT_TRUE(Region().InHighPart(fresh));
  for (void* p : {static_cast<void*>(block), static_cast<void*>(moved), static_cast<void*>(fresh)}) Manager().Free(p);
}

TEST_F(MemoryManagerTest, ReallocKeepsTheContentsWhereverTheBlocksLie) {
  EXPECT_IN_FRESH_PROCESS(ReallocKeepsTheContentsWhereverTheBlocksLie);
}

void ShutdownKeepsTheRegionUnderLiveBlocks() {
  Manager().Init(1 << 20);
  auto* live = static_cast<int*>(Manager().Alloc(sizeof(int)));
  *live = 7;
  Byte* base = Region().GetLowBegin();
  Manager().ShutDown();
  EXPECT_FALSE(Manager().IsInitialised());
  ASSERT_TRUE(Region().IsReserved());
  EXPECT_EQ(*live, 7);  // still mapped
  void* outside = Manager().Alloc(64);
  EXPECT_FALSE(Region().Contains(outside));
  Manager().Free(outside);
  Manager().Free(live);  // ignored: the block stays where it is
  EXPECT_EQ(*live, 7);

  Manager().Init(0);  // takes the kept region up again, as it stands
  EXPECT_EQ(Region().GetLowBegin(), base);
  EXPECT_EQ(Region().GetReservedSize(), 1u << 20);
  Manager().Free(live);
  Manager().ShutDown();  // nothing live: the region goes back
  EXPECT_FALSE(Region().IsReserved());
  Manager().Init(0);
  EXPECT_EQ(Region().GetReservedSize(), 134217728u);
  EXPECT_EQ(Manager().GetMemoryStatus().uiAllocsCurrent, 0u);
  Manager().ShutDown();
}

TEST_F(MemoryManagerTest, ShutdownKeepsTheRegionUnderLiveBlocks) {
  EXPECT_IN_FRESH_PROCESS(ShutdownKeepsTheRegionUnderLiveBlocks);
}

void ThreadsShareTheHeapWithoutLosingABlock() {
  Kernel().Init();  // this thread takes the heap's lock first, and so is the one it favours
  ULong before = Manager().GetMemoryStatus().uiAllocsCurrent;
  // Each thread writes its own pattern into its blocks and finds it intact when it frees them.
  auto work = [](unsigned seed) {
    std::mt19937 random(seed);
    std::vector<std::pair<Byte*, ULong>> live;
    bool intact = true;
    for (int step = 0; step < 20000; ++step) {
      if (live.size() < 200 && random() % 2 == 0) {
        ULong size = random() % 2000;
        auto* block = static_cast<Byte*>(VarnothNew(size));
        std::memset(block, static_cast<int>(seed), size);
        live.emplace_back(block, size);
      } else if (!live.empty()) {
        std::size_t index = random() % live.size();
        auto [block, size] = live[index];
        intact = intact && std::all_of(block, block + size, [&](Byte b) { return b == static_cast<Byte>(seed); });
        VarnothDelete(block);
        live[index] = live.back();
        live.pop_back();
      }
    }
    for (auto [block, size] : live) VarnothDelete(block);
    return intact;
  };
  bool intact[5] = {};
  {
    std::vector<std::thread> threads;
    for (unsigned t = 1; t < 5; ++t) threads.emplace_back([&, t] { intact[t] = work(t); });
    intact[0] = work(0x5A);
    for (std::thread& thread : threads) thread.join();
  }
  for (bool each : intact) EXPECT_TRUE(each);
  EXPECT_EQ(Manager().GetMemoryStatus().uiAllocsCurrent, before);
  Kernel().Shutdown();
}

TEST_F(MemoryManagerTest, ThreadsShareTheHeapWithoutLosingABlock) {
  EXPECT_IN_FRESH_PROCESS(ThreadsShareTheHeapWithoutLosingABlock);
}

using MemoryManagerDeathTest = FreshProcessTest;

TEST_F(MemoryManagerDeathTest, FreeingUncommittedRegionMemoryIsFatalAndTheCHeapTakesOver) {
  EXPECT_EXIT(
      {
        Kernel().Init();
        void* region = VarnothNew(100);
        Byte* uncommitted = Region().GetLowTop() + 65536;
        try {
          VarnothDelete(uncommitted);
        } catch (const Core::CException& e) {
          bool named = e.GetDescription() == "Trying to free invalid address " + HexAddress(uncommitted);
          std::fprintf(stderr, "%s\n", named ? "the address is named" : e.GetDescription());
        }
        void* after = VarnothNew(100);
        VarnothDelete(region);  // ignored
        std::fprintf(stderr, "after: %s\n", Region().Contains(after) ? "region" : "C heap");
        std::_Exit(3);
      },
      testing::ExitedWithCode(3), "the address is named\nafter: C heap");
}

// The exports serve the usual small release without a call; anything else must still reach the
// checks of the whole path, untouched.
TEST_F(MemoryManagerDeathTest, ASmallBlockReleasedTwiceOrFromInsideIsFatalThroughEitherExport) {
  struct Case {
    const char* what;
    void* (*allocate)(ULong);
    void (*release)(void*);
    ULong offset;
    bool twice;
  };
  const Case cases[] = {
      {"VarnothDelete twice", VarnothNew, VarnothDelete, 0, true},
      {"VarnothDelete inside", VarnothNew, VarnothDelete, 8, false},
      {"the platform-aligned release twice", Core::PlatformAlignedNew, Core::PlatformAlignedDelete, 0, true},
      {"the platform-aligned release inside", Core::PlatformAlignedNew, Core::PlatformAlignedDelete, 16, false},
  };
  for (const Case& c : cases) {
    EXPECT_EXIT(
        {
          Kernel().Init();
          auto* block = static_cast<Byte*>(c.allocate(40));
          c.allocate(40);  // keeps the page from falling empty
          Core::MemoryStatus before = Manager().GetMemoryStatus();
          if (c.twice) c.release(block);
          try {
            c.release(block + c.offset);
          } catch (const Core::CException& e) {
            bool named = e.GetDescription() == "Trying to free invalid address " + HexAddress(block + c.offset);
            std::fprintf(stderr, "%s\n", named ? "the address is named" : e.GetDescription());
          }
          ULong released = c.twice ? 1 : 0;
          bool counted = Manager().GetMemoryStatus().uiAllocsCurrent == before.uiAllocsCurrent - released;
          std::fprintf(stderr, "%s\n", counted ? "counted once" : "miscounted");
          std::_Exit(3);
        },
        testing::ExitedWithCode(3), "the address is named\ncounted once")
        << c.what;
  }
}

TEST_F(MemoryManagerDeathTest, RunningOutOfTheRegionIsFatal) {
  EXPECT_EXIT(ExitWithRaisedError([] {
                Kernel().SetReservedMemory(4 << 20);
                Kernel().Init();
                for (int i = 0; i < 10; ++i) VarnothNew(1 << 20);
              }),
              testing::ExitedWithCode(3),
              "Insufficient memory \\(allocated: [0-9]+\\.[0-9]{2} [KM]Byte\\(s\\) / requested: "
              "[0-9]+\\.[0-9]{2} [KM]Byte\\(s\\)\\)");
}

class MemoryDumpTest : public testing::Test {
protected:
  void SetUp() override {
    Kernel().Init();
    Kernel().SetLogger(&logger);
  }
  void TearDown() override { Kernel().Shutdown(); }

  ICommand* Command() {
    return static_cast<ICommand*>(Kernel().GetConfigSystem()->GetProperty("MemoryManager.Dump").GetInterface(ICommand::iid));
  }
  bool Logged(const char* start) {
    for (const std::string& line : logger.lines) {
      if (line.rfind(start, 0) == 0) return true;
    }
    return false;
  }

  RecordingLogger logger;
};

TEST_F(MemoryDumpTest, OnlyMinInfoAndMaxInfoRunTheDumpAndAnythingElseGetsTheUsage) {
  for (const char* line : {"Dump", "Dump MinInfo MaxInfo", "Dump maxinfo", "Dump Minimal"}) {
    logger.lines.clear();
    logger.types.clear();
    logger.labels.clear();
    Command()->Exec(line);
    ASSERT_EQ(logger.lines.size(), 1u) << line;
    EXPECT_EQ(logger.lines[0], "Usage: MemoryManager.Dump([MaxInfo|MinInfo])") << line;
    EXPECT_EQ(logger.types[0], ILogger::eMsgUsage) << line;
    EXPECT_EQ(logger.labels[0], "CMemoryManager") << line;
  }
  logger.lines.clear();
  Command()->Exec("Dump MinInfo");
  EXPECT_TRUE(Logged("Small objects: "));
  EXPECT_FALSE(Logged("Big objects: "));
  Command()->Exec("Dump MaxInfo");
  EXPECT_TRUE(Logged("Big objects: "));
  EXPECT_TRUE(Logged("Big-object heap fragmentation: "));
  EXPECT_TRUE(Logged("Largest regions: committed "));
  EXPECT_EQ(logger.sections.front(), "MemoryManager.Dump");
}

TEST_F(MemoryDumpTest, ALineWithoutTheCommandWordIsUnrecognizedOrUnknown) {
  Command()->Exec(nullptr);
  ASSERT_EQ(logger.lines.size(), 1u);
  EXPECT_EQ(logger.lines[0], "Unrecognized command");
  EXPECT_EQ(logger.types[0], ILogger::eMsgInfo);
  EXPECT_EQ(logger.labels[0], "CMemoryManager");
  try {
    Command()->Exec("Show MaxInfo");
    ADD_FAILURE() << "no error";
  } catch (const Core::CException& e) {
    EXPECT_STREQ(e.GetDescription(), "Unknown command: Show MaxInfo");
  }
}

}  // namespace
