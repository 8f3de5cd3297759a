// Globals: names bound to objects, each holding one reference for as long as it is bound.
#include "ScriptTestSupport.h"

using namespace Varnoth;

namespace {
// Makes the reference count readable from outside, as the test follows every step by it.
class CCounted : public CBaseObject {
public:
  const char* GetName() override { return "Counted"; }
  Long References() const { return GetRefCount(); }
};
}  // namespace

TEST_F(ScriptTest, GlobalsAreAddedSetAndRemovedWithTheirReferencesBalanced) {
  // A new object starts with one reference and the AutoPtr adds its own. The Release calls below
  // give up the first, so each count starts at 1.
  AutoPtr<CCounted> first(new CCounted);
  AutoPtr<CCounted> second(new CCounted);
  first->Release();
  second->Release();
  ICommon* a = static_cast<IBaseObject*>(first.Get());
  ICommon* b = static_cast<IBaseObject*>(second.Get());

  EXPECT_FALSE(engine->ExistsGlobal("configSystem"));
  EXPECT_FALSE(engine->SetGlobal("configSystem", a)) << "set of a missing name";
  EXPECT_FALSE(engine->RemoveGlobal("configSystem"));
  // None of the refused calls may keep a reference, and the plain pointers a and b hold none
  // either.
  EXPECT_EQ(first->References(), 1);

  EXPECT_TRUE(engine->AddGlobal("configSystem", a));
  EXPECT_TRUE(engine->ExistsGlobal("configSystem"));
  EXPECT_EQ(first->References(), 2);
  EXPECT_FALSE(engine->AddGlobal("configSystem", b)) << "add of an existing name";
  EXPECT_EQ(second->References(), 1);

  // Rebinding moves the engine's reference: the old object loses one and the new one gains it.
  EXPECT_TRUE(engine->SetGlobal("configSystem", b));
  EXPECT_EQ(first->References(), 1);
  EXPECT_EQ(second->References(), 2);

  EXPECT_TRUE(engine->RemoveGlobal("configSystem"));
  EXPECT_FALSE(engine->ExistsGlobal("configSystem"));
  EXPECT_EQ(second->References(), 1);

  // The engine's end releases what is still bound.
  EXPECT_TRUE(engine->AddGlobal("resourceManager", a));
  EXPECT_EQ(first->References(), 2);
  // Drops the last reference to the engine, which ends it with the name still bound.
  engine = nullptr;
  EXPECT_EQ(first->References(), 1);
}
