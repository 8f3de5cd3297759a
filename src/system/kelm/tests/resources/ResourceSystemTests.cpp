// A resource system: its database of names, the memory limit from its settings, eviction,
// compaction, clearing, its "Dump" command and its life cycle.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "ResourceTestSupport.h"

namespace ResourceFixture {
namespace {

using Kelm::CBaseResource;
using Kelm::IResource;
using Strings = std::vector<std::string>;

// Exercises one resource system at a time, mostly by loading named resources at chosen frames and
// reading the journal of loads and unloads. Limits are read during Init, so settings are written
// first, and a system must be shut down before another of the same name can start, as both would
// claim the same keys. In the eviction tests a size is part of the name, "f1#300000" taking 300000
// bytes, so the sums against a limit of 1048576 can be followed by hand.
constexpr ULong kMegabyte = 1u << 20;

// The resources that went, in the order they were unloaded.
Strings Unloaded(const Strings& journal) {
  Strings unloaded;
  for (const std::string& line : journal) {
    // Matches at the start of the line alone, so "load" lines are passed over. The prefix has 7
    // characters: "unload a#400000" gives "a#400000".
    if (line.rfind("unload ", 0) == 0) unloaded.push_back(line.substr(7));
  }
  return unloaded;
}

TEST_F(ResourceSystemTest, NamesDifferingInTheCaseOfAsciiLettersAreOneResource) {
  struct NamePair {
    const char* first;
    const char* second;
    bool same;
  };
  // The backslash row shows that separators are not made equal either. The literals with \xC9 and
  // \xE9 are split because the "c" that follows is a hexadecimal digit and would be read as part
  // of the escape.
  const NamePair pairs[] = {
      {"Dat/Textures/Stone.tga", "dat/textures/STONE.TGA", true},
      {"Dat/Textures/Stone.tga", "Dat/Textures/Stone.tga", true},
      {"Dat/Textures/Stone.tga", "Dat/Textures/Stone.tg", false},
      {"Dat/Textures/Stone.tga", "Dat\\Textures\\Stone.tga", false},
      {"Dat/Textures/\xC9" "cran.tga", "Dat/Textures/\xE9" "cran.tga", false},  // only ASCII letters fold
  };
  Start();
  for (const NamePair& pair : pairs) {
    SCOPED_TRACE(std::string(pair.first) + " / " + pair.second);
    // The counter runs on through all rows, so each row looks at its growth.
    ULong created = system->created;
    {
      // Both pointers live in this inner block, as compaction passes over resources that are still
      // held.
      AutoPtr<IResource> first = LoadAt(1, pair.first);
      AutoPtr<IResource> second = LoadAt(2, pair.second);
      EXPECT_EQ(first == second, pair.same);
      EXPECT_EQ(system->created - created, pair.same ? 1u : 2u);
    }
    system->CompactDataBase();  // the next pair starts without them
  }
}

TEST_F(ResourceSystemTest, TheMemoryLimitIsReadInMegabytesWhenTheSettingExists) {
  struct Limit {
    const char* meaning;
    bool present;
    Long megabytes;
    ULong bytes;
  };
  // The largest limit that fits is 4095 * 1048576 = 0xFFF00000. One megabyte more would be 2 to
  // the 32nd and wrap to 0, which means no limit, so larger settings are capped instead.
  const Limit limits[] = {
      {"no setting, no limit", false, 0, 0},
      {"zero, no limit", true, 0, 0},
      {"one megabyte", true, 1, kMegabyte},
      {"the largest that fits", true, 4095, 0xFFF00000u},
      {"4096 MB do not fit: the largest limit", true, 4096, 0xFFFFFFFFu},
      {"far too large: the largest limit", true, INT32_MAX, 0xFFFFFFFFu},
      {"negative, no limit", true, -1, 0},
      {"most negative, no limit", true, INT32_MIN, 0},
  };
  for (const Limit& limit : limits) {
    SCOPED_TRACE(limit.meaning);
    if (limit.present) SetMaxMemory("Textures", limit.megabytes);
    // The fixture's own system is not started in this test, which leaves the name "Textures" free
    // for a new one in each row.
    AutoPtr<CTestResourceSystem> started(new CTestResourceSystem("Textures", 700));
    started->Release();
    started->Init();
    EXPECT_EQ(started->GetMaxMemory(), limit.bytes);
    started->Shutdown();  // takes the settings with it
    EXPECT_FALSE(HasKey("Kelm.ResourceManager.Textures.iMaxMemory"));
  }
}

TEST_F(ResourceSystemTest, TheMultithreadFlagIsCopiedWhenTheSettingExists) {
  Start();
  EXPECT_FALSE(system->GetMultithreaded());
  // Frees the keys of the name "Textures"; otherwise the Init of the second system would find them
  // taken.
  system->Shutdown();
  Config().AddProperty("Kelm.ResourceManager.Textures.bMultithread", true, Core::CProperty::eNone);
  AutoPtr<CTestResourceSystem> started(new CTestResourceSystem("Textures", 700));
  started->Release();
  started->Init();
  EXPECT_TRUE(started->GetMultithreaded());
  started->Shutdown();
}

TEST_F(ResourceSystemTest, InitPublishesItsDumpCommandAndShutdownUnloadsEverythingAndRemovesItsKeys) {
  SetMaxMemory("Textures", 2);
  Start();
  AutoPtr<ICommon> dump(Config().GetProperty("Kelm.ResourceManager.Textures.Dump").GetInterface(ICommand::iid));
  EXPECT_NE(dump, nullptr);
  AutoPtr<IResource> held = LoadAt(1, "Dat/Textures/Stone.tga");
  AutoPtr<IResource> locked = LoadAt(1, "Dat/Textures/Wood.tga");
  locked->Lock();
  // Held by nobody, in contrast to the two before it.
  LoadAt(1, "Dat/Textures/Sand.tga");

  system->Shutdown();
  EXPECT_TRUE(system->IsShuttingDown());
  EXPECT_FALSE(held->IsLoaded());
  EXPECT_TRUE(locked->IsLoaded());
  EXPECT_EQ(Config().FindSubDomain("Kelm.ResourceManager.Textures"), nullptr);
  // What nobody holds goes first, then the held resource, although that one was loaded earlier.
  // The locked one is not unloaded even now.
  EXPECT_EQ(Unloaded(system->journal), (Strings{"Dat/Textures/Sand.tga", "Dat/Textures/Stone.tga"}));
}

TEST_F(ResourceSystemTest, ResourcesHeldAfterTheirSystemIsGoneDoNothing) {
  Start();
  AutoPtr<IResource> held = LoadAt(1, "Dat/Textures/Stone.tga");
  system->Shutdown();
  // Drops the fixture's reference while a resource is still held; its Load and Unload must then do
  // nothing instead of reaching for the system.
  system = nullptr;
  held->Load();
  EXPECT_FALSE(held->IsLoaded());
  held->Unload();
}

TEST_F(ResourceSystemTest, WithoutALimitNothingIsEvicted) {
  Start();
  for (const char* name : {"a#2000000", "b#3000000", "c#4000000"}) LoadAt(1, name);
  EXPECT_EQ(system->GetUsedMemory(), 9000000u);
  EXPECT_TRUE(Unloaded(system->journal).empty());
}

// A resource that is in memory before the incoming one arrives. By default it is unlocked with
// priority 0, so that frame and size decide.
struct Resident {
  const char* name;  // with its size
  Long frame;
  ULong priority = 0;
  bool locked = false;
};

// The residents, the load that may exceed the limit, and the names expected to leave, in that
// order.
struct EvictionCase {
  const char* meaning;
  std::vector<Resident> residents;
  const char* incoming;  // loaded in the frame after the residents
  Strings unloaded;
};

class EvictionTest : public ResourceSystemTest {
protected:
  // A new system under a limit of `megabytes`, started.
  void StartWithLimit(Long megabytes) {
    // The setting comes before the start, and an earlier system must be shut down by now: this
    // both frees its keys and removes its old setting.
    SetMaxMemory("Textures", megabytes);
    system = new CTestResourceSystem("Textures", 700);
    system->Release();
    Start();
  }
  // Twenty resources of 50000 bytes, last asked for in the frames 1 to 20 in a shuffled order;
  // those of odd frames go into `held`. Their names in the order of their frames.
  Strings LoadShuffled(std::vector<AutoPtr<IResource>>& held) {
    Strings byFrame(20);
    for (Long i = 0; i < 20; ++i) {
      // 7 and 20 have no common factor, so the frames 1 to 20 come up once each: 1, 8, 15, 2 and
      // so on. The total of 1000000 bytes stays below one megabyte, so nothing is evicted while
      // loading.
      Long accessFrame = (i * 7) % 20 + 1;
      std::string name = "r" + std::to_string(i) + "#50000";
      AutoPtr<IResource> resource = LoadAt(accessFrame, name.c_str());
      if (accessFrame % 2 == 1) held.push_back(resource);
      // Frame 1 goes to index 0, so the held resources of odd frames end up at the even indices.
      byFrame[accessFrame - 1] = name;
    }
    return byFrame;
  }
  // The residents take their places in the order, changes told to the system as a kind would.
  void Settle(const std::vector<Resident>& residents) {
    for (const Resident& resident : residents) {
      AutoPtr<IResource> resource = LoadAt(resident.frame, resident.name);
      resource->SetPriority(resident.priority);
      if (resident.locked) resource->Lock();
      // A changed priority does not move the resource in the order by itself; this call makes the
      // system place it anew.
      system->OnUpdateResource(&AsBase(resource));
    }
  }
};

TEST_F(EvictionTest, TheLeastWantedGoFirstAndOnlyUntilTheMemoryFits) {
  // The residents come to 900000 bytes. Another 300000 makes 1200000, and dropping one resident is
  // enough; another 1000000 leaves room for just 48576, so all that are not locked must go. With
  // one locked, 1300000 bytes remain.
  const EvictionCase cases[] = {
      {"the oldest access first",
       {{"f3#300000", 3}, {"f1#300000", 1}, {"f2#300000", 2}},
       "in#1000000",
       {"f1#300000", "f2#300000", "f3#300000"}},
      {"the highest priority value first",
       {{"p0#300000", 1, 0}, {"p5#300000", 2, 5}, {"p2#300000", 3, 2}},
       "in#1000000",
       {"p5#300000", "p2#300000", "p0#300000"}},
      {"the smallest first among equals",
       {{"m#300000", 1}, {"l#400000", 1}, {"s#200000", 1}},
       "in#1000000",
       {"s#200000", "m#300000", "l#400000"}},
      {"only as many as needed",
       {{"f1#300000", 1}, {"f2#300000", 2}, {"f3#300000", 3}},
       "in#300000",
       {"f1#300000"}},
      {"a locked one stays, and the memory stays above the limit",
       {{"f1#300000", 1, 0, true}, {"f2#300000", 2}, {"f3#300000", 3}},
       "in#1000000",
       {"f2#300000", "f3#300000"}},
  };
  for (const EvictionCase& c : cases) {
    SCOPED_TRACE(c.meaning);
    StartWithLimit(1);
    Settle(c.residents);
    AutoPtr<IResource> incoming = LoadAt(10, c.incoming);
    // Compares the order as well as the names, since the journal is written as the resources go.
    EXPECT_EQ(Unloaded(system->journal), c.unloaded);
    ASSERT_NE(incoming, nullptr);
    EXPECT_TRUE(incoming->IsLoaded());
    system->Shutdown();
  }
}

TEST_F(EvictionTest, ManyResourcesLeaveInTheOrderOfTheirLastAccess) {
  StartWithLimit(1);
  Strings byFrame;
  {
    std::vector<AutoPtr<IResource>> held;
    byFrame = LoadShuffled(held);
  }
  // Exactly as large as the limit, so all twenty have to leave, and afterwards the memory may be
  // equal to the limit.
  LoadAt(30, "in#1048576");
  EXPECT_EQ(Unloaded(system->journal), byFrame);
  EXPECT_EQ(system->GetUsedMemory(), kMegabyte);
}

TEST_F(EvictionTest, CompactionTakesResourcesOutOfTheMiddleOfTheOrderWithoutDisturbingIt) {
  StartWithLimit(1);
  std::vector<AutoPtr<IResource>> held;
  Strings byFrame = LoadShuffled(held);
  Strings heldByFrame;
  // Steps by two through the frames 1, 3, 5 and so on, which are the ones still held.
  for (std::size_t i = 0; i < byFrame.size(); i += 2) heldByFrame.push_back(byFrame[i]);
  system->CompactDataBase();
  // Forgets the unloads of the compaction, so that the next check sees eviction alone.
  system->journal.clear();
  LoadAt(30, "in#1048576");
  // The held resources are evicted all the same: a reference protects from compaction, but not
  // from the memory limit.
  EXPECT_EQ(Unloaded(system->journal), heldByFrame);
}

TEST_F(EvictionTest, ALoadNeverUnloadsTheResourceItLoads) {
  struct OwnLoad {
    const char* meaning;
    Long earlierFrame;     // when the incoming resource was loaded before; 0 for a new one
    ULong priority;        // set while it was loaded before
    const char* incoming;
  };
  // The resident and the incoming resource share frame 5, so the later rules would choose between
  // them. A priority of 9 or a size of 500000 against 600000 would then put the incoming one
  // first, yet it stays. The last row exceeds the limit by itself and is kept too.
  const OwnLoad cases[] = {
      {"a new resource is as recent as its load", 0, 0, "in#600000"},
      {"a reloaded resource is as recent as its load", 1, 0, "in#600000"},
      {"a higher priority value", 1, 9, "in#600000"},
      {"smaller than the others of its frame", 0, 0, "in#500000"},
      {"larger than the limit by itself", 0, 0, "in#2000000"},
  };
  for (const OwnLoad& c : cases) {
    SCOPED_TRACE(c.meaning);
    StartWithLimit(1);
    if (c.earlierFrame != 0) {
      AutoPtr<IResource> before = LoadAt(c.earlierFrame, c.incoming);
      before->SetPriority(c.priority);
      // Unloaded but still known, so the next load is a true reload of the same object with its
      // priority kept.
      before->Unload();
    }
    LoadAt(5, "resident#600000");
    AutoPtr<IResource> incoming = LoadAt(5, c.incoming);
    ASSERT_NE(incoming, nullptr);
    EXPECT_TRUE(incoming->IsLoaded());
    Strings unloaded{"resident#600000"};
    // The unload made by hand above is in the journal as well and comes first.
    if (c.earlierFrame != 0) unloaded.insert(unloaded.begin(), c.incoming);
    EXPECT_EQ(Unloaded(system->journal), unloaded);
    system->Shutdown();
  }
}

TEST_F(EvictionTest, ALockedResourceAtTheTopStopsEviction) {
  StartWithLimit(1);
  // The returned pointer is dropped at once, but the lock stays with the resource in the database.
  LoadAt(1, "f1#300000")->Lock();
  LoadAt(2, "f2#300000")->Lock();
  AutoPtr<IResource> incoming = LoadAt(3, "in#1000000");
  EXPECT_TRUE(Unloaded(system->journal).empty());
  EXPECT_TRUE(incoming->IsLoaded());
  // 300000 + 300000 + 1000000: with locked resources alone left to choose from, the load goes
  // through above the limit.
  EXPECT_EQ(system->GetUsedMemory(), 1600000u);
}

TEST_F(EvictionTest, ACopyLoadedApartLeavesItsOriginalsPlaceInTheOrder) {
  StartWithLimit(1);
  AutoPtr<IResource> original = LoadAt(1, "a#400000");
  LoadAt(2, "b#400000");
  original->Unload();
  // Copied while the original is unloaded, so the copy starts unloaded and does its own load in
  // frame 3.
  AutoPtr<CBaseResource> copy(new CTestResource(static_cast<CTestResource&>(AsBase(original))));
  copy->Release();
  frame = 3;
  copy->Load();
  // b, the copy and the original make 1200000 bytes. The memory of the copy counts, but it is b
  // that has to leave.
  LoadAt(4, "a#400000");
  // 400000 + 400000 + 600000 is too much again. By its frame 3 the copy would go before the
  // original with frame 4, but the original goes, as the copy has no place in the order.
  LoadAt(5, "in#600000");
  EXPECT_EQ(Unloaded(system->journal), (Strings{"a#400000", "b#400000", "a#400000"}));
  EXPECT_FALSE(original->IsLoaded());
  EXPECT_TRUE(copy->IsLoaded());
}

TEST_F(EvictionTest, DumpSortsTheOrderAnewAndChangesNoCount) {
  struct DumpCase {
    bool dump;
    const char* first;
  };
  for (DumpCase c : {DumpCase{false, "f1#300000"}, DumpCase{true, "f3#300000"}}) {
    SCOPED_TRACE(c.dump ? "with Dump" : "without Dump");
    StartWithLimit(1);
    LoadAt(1, "f1#300000");
    LoadAt(2, "f2#300000");
    AutoPtr<IResource> wanted = LoadAt(3, "f3#300000");
    wanted->SetPriority(9);  // not told: only a new sort sees it
    if (c.dump) {
      system->Exec("Dump");
      EXPECT_EQ(system->GetLoadCount(), 3u);
      EXPECT_EQ(system->GetUnloadCount(), 0u);
      EXPECT_EQ(system->GetUsedMemory(), 900000u);
    }
    // 900000 + 300000 bytes call for one unload. In the order as it was kept, f1 has the oldest
    // frame; sorted anew, f3 goes first for its priority of 9.
    LoadAt(4, "in#300000");
    EXPECT_EQ(Unloaded(system->journal), Strings{c.first});
    system->Shutdown();
  }
}

TEST_F(ResourceSystemTest, CompactionDropsOnlyWhatNobodyHoldsOrLocks) {
  Start();
  AutoPtr<IResource> held = LoadAt(1, "held.tga");
  // Locked but not held, so that the lock alone has to keep it.
  LoadAt(1, "locked.tga")->Lock();
  LoadAt(1, "dropped.tga");
  IResource* heldBefore = held;
  system->CompactDataBase();
  EXPECT_EQ(Unloaded(system->journal), Strings{"dropped.tga"});

  ULong created = system->created;
  EXPECT_EQ(LoadAt(2, "held.tga"), heldBefore);
  EXPECT_EQ(LoadAt(2, "locked.tga")->GetLockCount(), 1u);
  // Both came from their old entries. The dropped one has lost its entry, so asking for it again
  // makes a new object.
  EXPECT_EQ(system->created, created);
  LoadAt(2, "dropped.tga");
  EXPECT_EQ(system->created, created + 1);
}

TEST_F(ResourceSystemTest, ClearingUnloadsWhatStaysButKeepsItsEntries) {
  Start();
  AutoPtr<IResource> held = LoadAt(1, "held.tga");
  AutoPtr<IResource> locked = LoadAt(1, "locked.tga");
  locked->Lock();
  LoadAt(1, "dropped.tga");
  system->ClearDataBase();
  EXPECT_FALSE(held->IsLoaded());
  EXPECT_TRUE(locked->IsLoaded());
  // Clearing first drops what nobody holds, then unloads the rest except for the locked one.
  EXPECT_EQ(Unloaded(system->journal), (Strings{"dropped.tga", "held.tga"}));

  ULong created = system->created;
  // Found under another spelling of its name, the same object is loaded again without a new one
  // being made.
  EXPECT_EQ(LoadAt(2, "HELD.tga"), held);
  EXPECT_TRUE(held->IsLoaded());
  EXPECT_EQ(system->created, created);
}

TEST_F(ResourceSystemTest, AnUnknownCommandIsFatalAndNamesTheLine) {
  Start();
  EXPECT_EQ(ErrorOf([&] { system->Exec("Compact now"); }), "Unknown command: Compact now");
  // Commands are compared with their case, unlike the names of resources.
  EXPECT_EQ(ErrorOf([&] { system->Exec("dump"); }), "Unknown command: dump");
}

TEST_F(ResourceSystemTest, ASecondInitFindsItsDumpKeyTaken) {
  Start();
  // The key of the first Init is still there, so the second stops with an error instead of
  // replacing it.
  EXPECT_EQ(ErrorOf([&] { system->Init(); }),
            "Error in AddProperty(\"Kelm.ResourceManager.Textures.Dump\").\n  Dump property already exists");
}

}  // namespace
}  // namespace ResourceFixture
