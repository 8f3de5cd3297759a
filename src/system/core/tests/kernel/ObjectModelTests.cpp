/*
 * Checks the reference counting and interface lookup of the object base classes, the smart pointer
 * built on them, and the hashed string key. A probe class with two interfaces reports its count
 * and its destruction, so the tests can follow each reference as it is taken and given back.
 * Lookup through GetInterface adds no reference, while an AutoPtr holds one for as long as it
 * points at the object.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "BaseObject.h"
#include "HashString.h"

using namespace Varnoth;

namespace {

class IFirst : public ICommon {
public:
  static constexpr Long iid = 901;
  virtual int First() = 0;
};

class ISecond : public ICommon {
public:
  static constexpr Long iid = 902;
  virtual int Second() = 0;
};

// No class here implements it, so a request for its id must be answered with null.
class IMissing : public ICommon {
public:
  static constexpr Long iid = 903;
};

// Counts destructions so tests can see when Release destroyed the object.
class CProbe : public CObject<CBaseObject, IFirst, ISecond> {
public:
  explicit CProbe(int* destroyed = nullptr) : m_destroyed(destroyed) {}
  // A copy also takes over the pointer to the destruction counter, so both objects would add to
  // the same number. The reference count is the base class's concern and is not copied.
  CProbe(const CProbe& other) = default;
  CProbe& operator=(const CProbe& other) = default;
  ~CProbe() override {
    if (m_destroyed != nullptr) ++*m_destroyed;
  }
  const char* GetName() override { return "CProbe"; }
  ULong GetImplID() override { return 77; }
  int First() override { return 1; }
  int Second() override { return 2; }
  Long Count() const { return GetRefCount(); }

private:
  // Not owned, and may be null. The integer must outlive the probe, whose destructor writes to it.
  int* m_destroyed;
};

// Leaves GetImplID to the base class, which answers 0.
class CPlain : public CBaseObject {
public:
  const char* GetName() override { return "CPlain"; }
};

}  // namespace

TEST(ObjectModel, ReleaseDestroysOnLastReference) {
  int destroyed = 0;
  auto* probe = new CProbe(&destroyed);
  EXPECT_EQ(probe->Count(), 1);
  probe->AddReference();
  // Release returns the count that is left: 2 becomes 1 here, then 1 becomes 0 and the object
  // destroys itself.
  EXPECT_EQ(probe->Release(), 1);
  EXPECT_EQ(destroyed, 0);
  EXPECT_EQ(probe->Release(), 0);
  EXPECT_EQ(destroyed, 1);
}

TEST(ObjectModel, CopiesStartWithTheirOwnCountAndAssignmentKeepsCounts) {
  CProbe source;
  // Four more references bring the source to 5, a number that would be noticed if construction or
  // assignment copied the count.
  for (int i = 0; i < 4; ++i) source.AddReference();
  CProbe copy(source);
  EXPECT_EQ(copy.Count(), 1);
  EXPECT_EQ(source.Count(), 5);
  copy = source;
  EXPECT_EQ(copy.Count(), 1);
  EXPECT_EQ(source.Count(), 5);
}

TEST(ObjectModel, EveryInterfaceReachesTheOneImplementation) {
  int destroyed = 0;
  auto* probe = new CProbe(&destroyed);
  ICommon* viaObject = probe->GetInterface(ICommon::iid);
  auto* first = static_cast<IFirst*>(probe->GetInterface(IFirst::iid));
  auto* second = static_cast<ISecond*>(probe->GetInterface(ISecond::iid));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->First(), 1);
  EXPECT_EQ(second->Second(), 2);

  // The ICommon pointer identifies the object whichever table is asked.
  EXPECT_EQ(first->GetInterface(ICommon::iid), viaObject);
  EXPECT_EQ(second->GetInterface(ICommon::iid), viaObject);
  // One interface can be asked for another directly, and the answer is the same pointer the object
  // itself gave.
  EXPECT_EQ(second->GetInterface(IFirst::iid), first);
  EXPECT_NE(first->GetInterface(IBaseObject::iid), nullptr);
  EXPECT_EQ(first->GetImplID(), 77u);
  EXPECT_EQ(second->GetImplID(), 77u);

  // Counting through one table is seen through the others.
  first->AddReference();
  // The count runs 1, 2, 1, 0. It reaches 0 only because the lookups above took no references.
  EXPECT_EQ(second->Release(), 1);
  EXPECT_EQ(first->Release(), 0);
  EXPECT_EQ(destroyed, 1);
}

TEST(ObjectModel, UnknownInterfaceIdsAnswerNull) {
  CPlain plain;
  EXPECT_EQ(plain.GetImplID(), 0u);
  EXPECT_NE(plain.GetInterface(ICommon::iid), nullptr);
  EXPECT_NE(plain.GetInterface(IBaseObject::iid), nullptr);
  // 903 is the id of IMissing. The other values belong to no interface that CPlain has.
  for (Long id : {0, 2, 903, -1}) EXPECT_EQ(plain.GetInterface(id), nullptr) << id;
}

TEST(AutoPtr, HoldsAndReleasesReferences) {
  int destroyed = 0;
  auto* probe = new CProbe(&destroyed);
  {
    // The pointer adds its own reference to the one the creator holds, so the count becomes 2.
    AutoPtr<IFirst> held(static_cast<IFirst*>(probe->GetInterface(IFirst::iid)));
    EXPECT_EQ(probe->Count(), 2);
    AutoPtr<IFirst> copy = held;
    EXPECT_EQ(probe->Count(), 3);
    copy = held.Get();  // the same pointer again changes nothing
    copy = copy;
    EXPECT_EQ(probe->Count(), 3);
  }
  EXPECT_EQ(probe->Count(), 1);
  probe->Release();
  EXPECT_EQ(destroyed, 1);
}

TEST(AutoPtr, ConversionAsksForTheTargetInterface) {
  auto* probe = new CProbe;
  AutoPtr<ICommon> common(probe->GetInterface(ICommon::iid));
  // Gives back the creator's reference. From here the object lives only through the smart
  // pointers, and the raw pointer is good only as long as they are.
  probe->Release();
  ASSERT_EQ(probe->Count(), 1);

  // Goes through GetInterface with the id of ISecond and takes a reference on the result.
  AutoPtr<ISecond> second = common;
  ASSERT_NE(second.Get(), nullptr);
  EXPECT_EQ(second->Second(), 2);
  EXPECT_EQ(probe->Count(), 2);

  // A failed lookup leaves the pointer empty and the count unchanged instead of raising.
  AutoPtr<IMissing> missing = common;
  EXPECT_EQ(missing.Get(), nullptr);
  EXPECT_EQ(probe->Count(), 2);

  AutoPtr<IFirst> first;
  first = second;
  EXPECT_EQ(first->First(), 1);
  EXPECT_EQ(probe->Count(), 3);

  // Converting an empty pointer must not ask it for an interface, since there is no object to ask.
  AutoPtr<IFirst> fromEmpty = AutoPtr<ISecond>();
  EXPECT_EQ(fromEmpty.Get(), nullptr);
}

// The hash starts at 5381 and each byte makes it hash * 33 + byte. For "abc" that gives 177670,
// 5863208 and 193485963. The byte E9 counts as -23, not 233.
TEST(HashString, HashesAsDjb2WithSignedBytes) {
  struct Case {
    const char* text;
    ULong hash;
  } cases[] = {
      {"", 5381u},
      {"abc", 193485963u},
      {"\xE9", 5381u * 33u - 23u},
  };
  for (const Case& c : cases) EXPECT_EQ(HashString(c.text).GetHash(), c.hash) << c.text;
  // 32-bit wrap-around over a long text.
  ULong expected = 5381;
  std::string text(100, 'z');
  for (char c : text) expected = expected * 33 + static_cast<ULong>(c);
  EXPECT_EQ(HashString(text).GetHash(), expected);
}

// Ordering treats bytes as unsigned, unlike the hash: E9 is 233 here and comes after 'a', which is
// 97.
TEST(HashString, OrdersBytewiseAndCaseSensitively) {
  EXPECT_TRUE(HashString("ABC") < HashString("abc"));
  EXPECT_FALSE(HashString("abc") < HashString("ABC"));
  EXPECT_FALSE(HashString("Logger") == HashString("logger"));
  EXPECT_TRUE(HashString("a") < HashString("\xE9"));  // bytes compare unsigned
}

TEST(HashString, LookUpKeysReferToTheCallersTextAndCopiesOwnTheirs) {
  char text[] = "Logger";
  // Refer keeps the caller's pointer and copies nothing, so the text must stay in place and
  // unchanged while the key is in use.
  HashString lookUp = HashString::Refer(text);
  EXPECT_EQ(lookUp.c_str(), text);
  EXPECT_TRUE(lookUp == HashString("Logger"));
  EXPECT_EQ(lookUp.GetHash(), HashString("Logger").GetHash());

  HashString copy = lookUp;
  HashString moved = HashString::Refer(text);
  // A move from a referring key must take its own copy of the text as well, or the change below
  // would show in the result.
  HashString movedInto = std::move(moved);
  text[0] = 'X';
  EXPECT_STREQ(copy.c_str(), "Logger");
  EXPECT_STREQ(movedInto.c_str(), "Logger");
  EXPECT_STREQ(lookUp.c_str(), "Xogger");
}
