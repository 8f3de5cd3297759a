// The argument buffer: what each tag makes of a pushed value and of what the script method returned,
// its bound, and a call reading only its own arguments.
#include <cstring>
#include <functional>

#include "ScriptTestSupport.h"
#include "support/ErrorText.h"

using namespace Varnoth;
using Core::eTagBool;
using Core::eTagInt;
using Core::eTagInt32;
using Core::eTagPointer;
using Core::eTagText;
using Core::eTagWord;

namespace {
// Drives a proxy through whole calls: Start begins a call, Push fills one cell per argument,
// Invoke takes a method number and an interface id, and Pop reads the result under a tag. The
// steps must keep this order, since a call sees only what was pushed after its Start. These
// constants are method numbers that go with interface id 1. The recorder must be loaded before a
// proxy is used.
constexpr ULong echo = 4, nothing = 5, threeArguments = 7, count = 8;
}

TEST_F(ScriptTest, EachTagTurnsWhatTheScriptReturnedIntoWhatThePopGives) {
  ASSERT_TRUE(LoadRecorder());
  CTestProxy proxy(engine, 9100);
  CTestProxy other(engine, 9100);
  int local = 0;
  // The byte E9 lies outside ASCII, so this row also shows that text comes back byte for byte.
  const char* pushedText = "caf\xE9 au lait";
  const char* popped = nullptr;
  struct Row {
    const char* what;
    std::function<void()> push;  // nothing pushed: the "name" method, which answers a text
    std::function<std::string()> pop;
    std::string expected;
  };
  auto text = [&](Long tag) { popped = proxy.Pop<const char*>(tag); return std::string(popped); };
  // A row may push under one tag and pop under another, and the tag given to Pop decides the
  // conversion. In the word row 70000 does not fit 16 bits, and 70000 - 65536 leaves 4464. The
  // object row pushes one interface of the other proxy and must get the pointer of the interface
  // it asks for.
  const Row rows[] = {
      {"-2 with an integer", [&] { proxy.Push(eTagInt, -123456); }, [&] { return std::to_string(proxy.Pop<int32_t>(eTagInt)); }, "-123456"},
      {"-2 with a text result", nullptr, [&] { return text(eTagInt); }, "Recorder"},
      {"-4", [&] { proxy.Push(eTagInt32, -7); }, [&] { return std::to_string(proxy.Pop<int32_t>(eTagInt32)); }, "-7"},
      {"-6 narrows an integer", [&] { proxy.Push(eTagInt, 70000); }, [&] { return std::to_string(proxy.Pop<uint16_t>(eTagWord)); }, "4464"},
      {"-7 round trip", [&] { proxy.Push(eTagText, reinterpret_cast<std::intptr_t>(pushedText)); }, [&] { return text(eTagText); }, pushedText},
      {"-11 from a non-zero integer", [&] { proxy.Push(eTagInt, 5); }, [&] { return std::to_string(proxy.Pop<bool>(eTagBool)); }, "1"},
      {"-11 from zero", [&] { proxy.Push(eTagInt, 0); }, [&] { return std::to_string(proxy.Pop<bool>(eTagBool)); }, "0"},
      {"-20 round trip", [&] { proxy.Push(eTagPointer, reinterpret_cast<std::intptr_t>(&local)); },
       [&] { return std::to_string(proxy.Pop<void*>(eTagPointer) == &local); }, "1"},
      {"an interface id with an object",
       [&] { proxy.Push(Fixture::ICounter::iid, reinterpret_cast<std::intptr_t>(static_cast<Fixture::ICounter*>(&other))); },
       [&] { return std::to_string(proxy.Pop<ICommon*>(IScriptProxy::iid) == static_cast<IScriptProxy*>(&other)); }, "1"},
      {"an interface id with null", [&] { proxy.Push(Fixture::ICounter::iid, 0); },
       [&] { return std::to_string(proxy.Pop<ICommon*>(IScriptProxy::iid) == nullptr); }, "1"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    proxy.Start();
    if (row.push) row.push();
    // Rows without a push call method 5 of the counter interface, which is not the 5 named above
    // for interface id 1.
    EXPECT_EQ(proxy.Invoke(row.push ? echo : 5, row.push ? 1 : Fixture::ICounter::iid), Core::eInvokeRan);
    EXPECT_EQ(row.pop(), row.expected);
  }
  // A text result is the engine's own copy, not the caller's text.
  proxy.Start();
  proxy.Push(eTagText, reinterpret_cast<std::intptr_t>(pushedText));
  proxy.Invoke(echo, 1);
  EXPECT_NE(proxy.Pop<const char*>(eTagText), pushedText);
}

TEST_F(ScriptTest, TwentyFourPushesFitAndTheNextRaisesWritingNothing) {
  ASSERT_TRUE(LoadRecorder());
  CTestProxy proxy(engine, 9100);
  // The fill pattern makes a stray write by the refused push visible below.
  std::memset(proxy.Buffer(), 0xAB, Core::scriptBufferSize);
  proxy.Start();
  for (int i = 0; i < 24; ++i) proxy.Push(eTagInt, i);
  void* full = proxy.Cursor();
  EXPECT_EQ(ErrorOf([&] { proxy.Push(eTagInt, 99); }), "script argument buffer full");
  EXPECT_EQ(proxy.Cursor(), full);
  const unsigned char* resultCell = static_cast<const unsigned char*>(full);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(resultCell[i], 0xAB) << i;
  // 24 cells of 16 bytes put the cursor 384 bytes from the start.
  EXPECT_EQ(static_cast<char*>(full) - static_cast<char*>(proxy.Buffer()), 24 * 16);
  // Starting again at the buffer's start is a new call with room for 24 again.
  proxy.Start();
  proxy.Push(eTagInt, 1);
  EXPECT_EQ(proxy.Invoke(echo, 1), Core::eInvokeRan);
  EXPECT_EQ(proxy.Pop<int32_t>(eTagInt), 1);
}

TEST_F(ScriptTest, ACallReadsOnlyTheArgumentsPushedForIt) {
  ASSERT_TRUE(LoadRecorder());
  CTestProxy proxy(engine, 9100);
  proxy.Start();
  for (int i = 1; i <= 3; ++i) proxy.Push(eTagInt, i);
  EXPECT_EQ(proxy.Invoke(threeArguments, 1), Core::eInvokeRan);
  EXPECT_EQ(proxy.Pop<int32_t>(eTagInt), 3);
  proxy.Start();
  // Nothing is pushed after this Start, so the 0 and the bare log entry show that 1, 2 and 3 from
  // the call before are not read again.
  EXPECT_EQ(proxy.Invoke(count, 1), Core::eInvokeRan);
  EXPECT_EQ(proxy.Pop<int32_t>(eTagInt), 0);
  EXPECT_EQ(record->sends, (std::vector<std::string>{"Recorder three:args:here: 1 2 3", "Recorder count"}));
  // Two calls in a row leave their results at the same place.
  for (int i = 0; i < 2; ++i) {
    proxy.Start();
    proxy.Push(eTagInt, 8);
    proxy.Invoke(echo, 1);
    // One push moves the cursor by one 16-byte cell and the call leaves it there, so results do
    // not drift through the buffer.
    EXPECT_EQ(proxy.Cursor(), static_cast<char*>(proxy.Buffer()) + 16);
    EXPECT_EQ(proxy.Pop<int32_t>(eTagInt), 8);
  }
  // Arguments the selector does not take reach no method.
  proxy.Start();
  proxy.Push(eTagInt, 1);
  // The selector is looked up with the number of arguments as well, and one argument does not fit
  // this method.
  EXPECT_EQ(proxy.Invoke(nothing, 1), Core::eInvokeNoSelector);
  EXPECT_EQ(proxy.Pop<int32_t>(eTagInt), 0);
  proxy.Start();
  EXPECT_EQ(proxy.Invoke(40, 1), Core::eInvokeNoSelector);
}

TEST_F(ScriptTest, AnUnknownTagIsRefused) {
  ASSERT_TRUE(LoadRecorder());
  CTestProxy proxy(engine, 9100);
  proxy.Start();
  // The tag is refused before a cell is used, so the cursor is still at the start.
  EXPECT_EQ(ErrorOf([&] { proxy.Push(-3, 1); }), "Unknown script value tag -3");
  EXPECT_EQ(proxy.Cursor(), proxy.Buffer());
}
