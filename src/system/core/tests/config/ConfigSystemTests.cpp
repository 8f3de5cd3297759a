/*
 * Exercises the property tree behind CConfigSystem through its public calls: dotted keys, typed
 * values, pointer and object properties, error texts, removal and iteration. The fixture gives
 * each test its own config system, so nothing carries over between tests. CCounted objects go into
 * properties to show how many references the tree holds and when the last one is dropped. Error
 * cases run through ErrorOf, which yields the text of the raised error, or "<no error>" when
 * nothing was raised.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/ErrorText.h"
#include "ConfigSystem.h"
#include "Kernel.h"

using namespace Varnoth;
using Varnoth::Core::CConfigSystem;
using Varnoth::Core::CException;
using Varnoth::Core::CProperty;
using Varnoth::Core::CPropertyDomain;

namespace {

// Makes its reference count readable and reports its own destruction through a flag that the test
// owns. The flag has to outlive the object, because the destructor writes through the pointer;
// null means nobody wants the report.
class CCounted : public CBaseObject {
public:
  explicit CCounted(bool* destroyed = nullptr) : m_destroyed(destroyed) {}
  ~CCounted() override {
    if (m_destroyed != nullptr) *m_destroyed = true;
  }
  const char* GetName() override { return "CCounted"; }
  Long Count() const { return GetRefCount(); }

private:
  bool* m_destroyed;
};

class ConfigTest : public ::testing::Test {
protected:
  // Gives up the creation reference instead of deleting, so a test that takes a further reference
  // must return it itself.
  ~ConfigTest() override { config->Release(); }

  CConfigSystem* config = new CConfigSystem;
};

}  // namespace

TEST_F(ConfigTest, AnswersItsInterfaces) {
  EXPECT_EQ(config->GetImplID(), 6u);
  EXPECT_EQ(CConfigSystem::implID, 6u);
  EXPECT_STREQ(config->GetName(), "CConfigSystem");
  // The cast is right only because the iid asked for belongs to the interface named in the cast;
  // the two must change together.
  auto* asInterface = static_cast<Core::IConfigSystem*>(config->GetInterface(Core::IConfigSystem::iid));
  ASSERT_NE(asInterface, nullptr);
  // Asking through either interface must give the same ICommon address, which is what lets callers
  // compare pointers to recognise one object.
  EXPECT_EQ(asInterface->GetInterface(ICommon::iid), config->GetInterface(ICommon::iid));
  EXPECT_EQ(config->GetInterface(2), nullptr);
}

TEST_F(ConfigTest, AddingCreatesDomainsOnDemandAndReadingCreatesNothing) {
  EXPECT_FALSE(config->ExistProperty("a.b.c"));
  EXPECT_EQ(config->FindSubDomain("a"), nullptr);
  // One call makes domain "a", then "b" inside it, and stores "c" there. The domain and the
  // property each know only their last segment, as the name checks below show.
  config->AddPropertyInt32("a.b.c", 5);
  EXPECT_EQ(config->GetPropertyInt32("a.b.c"), 5);
  ASSERT_NE(config->FindSubDomain("a.b"), nullptr);
  EXPECT_STREQ(config->FindSubDomain("a.b")->GetDomainName(), "b");
  EXPECT_STREQ(config->GetProperty("a.b.c").GetName(), "c");
  // The lookup gets through the existing "a" and fails at "x"; the next line proves that asking
  // did not leave an "a.x" behind.
  EXPECT_FALSE(config->ExistProperty("a.x.y"));
  EXPECT_EQ(config->FindSubDomain("a.x"), nullptr);
}

TEST_F(ConfigTest, TypedPropertiesRoundTrip) {
  config->AddPropertyInt32("T.iLong", -7);
  config->AddPropertyFloat("T.fFloat", 1.5f);
  config->AddPropertyBool("T.bBool", true);
  config->AddPropertyString("T.sString", "text with blanks");
  // AddProperty takes the property's type from its argument, hence the explicit ULong. The value
  // lies above 2147483647, so a detour through a signed 32-bit number would show.
  config->AddProperty("T.uiUnsigned", ULong{4000000000u}, CProperty::eReadOnly);

  config->SetPropertyInt32("T.iLong", 9);
  // Like 1.5, -2.25 has an exact binary form, so comparing floats for equality is sound here.
  config->SetPropertyFloat("T.fFloat", -2.25f);
  config->SetPropertyBool("T.bBool", false);
  config->SetPropertyString("T.sString", "replaced");
  EXPECT_EQ(config->GetPropertyInt32("T.iLong"), 9);
  EXPECT_EQ(config->GetPropertyFloat("T.fFloat"), -2.25f);
  EXPECT_FALSE(config->GetPropertyBool("T.bBool"));
  EXPECT_EQ(config->GetPropertyString("T.sString"), "replaced");

  CProperty& unsignedProperty = config->GetProperty("T.uiUnsigned");
  EXPECT_EQ(unsignedProperty.GetValue<ULong>(), 4000000000u);
  EXPECT_EQ(unsignedProperty.GetAttributes(), CProperty::eReadOnly);
  EXPECT_TRUE(unsignedProperty.GetType() == typeid(ULong));
  // A plain number has no object behind it, so even ICommon is answered with null.
  EXPECT_EQ(unsignedProperty.GetInterface(ICommon::iid), nullptr);

  // Readers may keep the storage's address and see later values.
  Long& live = config->GetProperty("T.iLong").GetValue<Long>();
  // The set must write into the existing storage. If it swapped in a new value object, live would
  // no longer follow the property and could not go from 9 to 11.
  config->SetPropertyInt32("T.iLong", 11);
  EXPECT_EQ(live, 11);
}

TEST_F(ConfigTest, TypeMismatchesRaiseAndChangeNothing) {
  config->AddPropertyString("T.sName", "kept");
  config->AddPropertyInt32("T.iCount", 3);
  struct Case {
    // Lambdas without captures convert to plain function pointers, so the config system is passed
    // in as an argument.
    void (*call)(CConfigSystem*);
  } cases[] = {
      {[](CConfigSystem* c) { c->SetPropertyInt32("T.sName", 4); }},
      {[](CConfigSystem* c) { c->SetPropertyObject("T.sName", nullptr); }},
      {[](CConfigSystem* c) { c->GetPropertyFloat("T.iCount"); }},
      {[](CConfigSystem* c) { c->GetPropertyString("T.iCount"); }},
      {[](CConfigSystem* c) { c->GetProperty("T.iCount").SetValue(2.0f); }},
  };
  // rfind with position 0 can match only at the start, so a result of 0 means the text begins with
  // this prefix, whatever follows it.
  for (const Case& c : cases) EXPECT_EQ(ErrorOf([&] { c.call(config); }).rfind("Type mismatch in property ", 0), 0u);
  EXPECT_EQ(config->GetPropertyString("T.sName"), "kept");
  EXPECT_EQ(config->GetPropertyInt32("T.iCount"), 3);
}

TEST_F(ConfigTest, ErrorsCarryTheTextsUsersSee) {
  config->AddPropertyInt32("a.b.c", 5);
  // These two lengths mark the boundary: a domain name of 255 characters is accepted, one of 256
  // is refused. ExistProperty raises for the long name as well instead of answering false.
  std::string tooLong(256, 'd');
  std::string longest(255, 'd');
  struct Case {
    std::string key;
    // The setter case reports GetProperty because setting looks up an existing property first; it
    // does not create a missing one.
    void (*call)(CConfigSystem*, const char*);
    std::string text;
  } cases[] = {
      {"a.b.c", [](CConfigSystem* c, const char* k) { c->AddPropertyInt32(k, 6); },
       "Error in AddProperty(\"a.b.c\").\n  c property already exists"},
      {"x.y", [](CConfigSystem* c, const char* k) { c->GetProperty(k); },
       "Error in GetProperty(\"x.y\").\n  Subdomain not found."},
      {"a.b.z", [](CConfigSystem* c, const char* k) { c->GetPropertyInt32(k); },
       "Error in GetProperty(\"a.b.z\").\n  Can't GetProperty z. It doesn't exist"},
      {"a.b.z", [](CConfigSystem* c, const char* k) { c->SetPropertyBool(k, true); },
       "Error in GetProperty(\"a.b.z\").\n  Can't GetProperty z. It doesn't exist"},
      {tooLong + ".k", [](CConfigSystem* c, const char* k) { c->AddPropertyBool(k, true); },
       "Domain name length too long, max name length is 256 characters"},
      {tooLong + ".k", [](CConfigSystem* c, const char* k) { c->ExistProperty(k); },
       "Domain name length too long, max name length is 256 characters"},
      {"k", [](CConfigSystem* c, const char* k) { c->AddPropertyPointer(k, static_cast<Long*>(nullptr), CProperty::eNone); },
       "Error in AddProperty(\"k\").\n  Trying to assing a null pointer is not allowed"},
      {longest + ".k", [](CConfigSystem* c, const char* k) { c->AddPropertyBool(k, true); }, "<no error>"},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorOf([&] { c.call(config, c.key.c_str()); }), c.text) << c.key.substr(0, 20);
  // The refused duplicate tried to store 6, so 5 shows that the old value survived. Likewise the
  // null pointer case must not leave an empty "k" in the root.
  EXPECT_EQ(config->GetPropertyInt32("a.b.c"), 5);
  EXPECT_FALSE(config->ExistProperty("k"));
}

TEST_F(ConfigTest, PointerPropertiesShowThePublishersVariable) {
  // The property keeps the address of this variable and no copy, so the variable must live for as
  // long as the property is used.
  Long counter = 1;
  config->AddPropertyPointer("Stats.iCounter", &counter, CProperty::eReadOnly);
  counter = 42;
  EXPECT_EQ(config->GetPropertyInt32("Stats.iCounter"), 42);
  // eReadOnly does not stop this setter: the write goes through to counter. The attribute has to
  // be checked by whoever wants to honour it.
  config->SetPropertyInt32("Stats.iCounter", 43);
  EXPECT_EQ(counter, 43);
  EXPECT_EQ(ErrorOf([&] { config->AddPropertyPointer("Stats.iCounter", &counter, CProperty::eNone); }),
            "Error in AddProperty(\"Stats.iCounter\").\n  iCounter property already exists");

  int window = 0;
  void* handle = &window;
  config->AddPropertyPointer("Kelm.hWnd", &handle, static_cast<CProperty::AttributeType>(11));
  // The property holds a raw void pointer, which cannot be asked for interfaces, so the answer is
  // null.
  EXPECT_EQ(config->GetProperty("Kelm.hWnd").GetInterface(ICommon::iid), nullptr);
  EXPECT_EQ(config->GetProperty("Kelm.hWnd").GetAttributes(), 11);

  // Removing the domain leaves the publisher's variables untouched.
  config->RemoveSubDomain("Stats");
  EXPECT_FALSE(config->ExistProperty("Stats.iCounter"));
  EXPECT_EQ(counter, 43);
}

TEST_F(ConfigTest, ObjectPropertiesHoldReferences) {
  bool destroyed = false;
  auto* object = new CCounted(&destroyed);
  config->AddPropertyObject("Objects.held", object);
  // One reference belongs to the test and one to the property.
  EXPECT_EQ(object->Count(), 2);
  // Setting the object that is already held must be neutral: one reference taken, one given back,
  // still 2.
  config->SetPropertyObject("Objects.held", object);
  EXPECT_EQ(object->Count(), 2);
  EXPECT_EQ(config->GetPropertyObject("Objects.held"), object->GetInterface(ICommon::iid));
  EXPECT_EQ(config->GetProperty("Objects.held").GetInterface(IBaseObject::iid), object->GetInterface(IBaseObject::iid));
  EXPECT_EQ(config->GetProperty("Objects.held").GetInterface(77), nullptr);

  auto* other = new CCounted;
  config->SetPropertyObject("Objects.held", other);
  // Replacing the value moves the property's reference: object falls from 2 to 1 and other rises
  // from 1 to 2.
  EXPECT_EQ(object->Count(), 1);
  EXPECT_EQ(other->Count(), 2);
  config->RemoveProperty("Objects.held");
  EXPECT_EQ(other->Count(), 1);
  other->Release();

  // A null object is a legal value here, unlike the null address that AddPropertyPointer refuses.
  config->AddPropertyObject("Objects.empty", nullptr);
  EXPECT_EQ(config->GetPropertyObject("Objects.empty"), nullptr);
  config->AddPropertyInt32("Objects.iNumber", 1);
  // Asking a number for its object gives null and raises nothing, unlike the other typed getters
  // on a mismatch.
  EXPECT_EQ(config->GetPropertyObject("Objects.iNumber"), nullptr);

  // A domain that nobody else holds takes its objects with it.
  config->AddPropertyObject("Objects.inner.deep", object);
  // The domain now holds the last reference, so object must not be touched once the domain is
  // removed below.
  object->Release();
  EXPECT_FALSE(destroyed);
  config->RemoveSubDomain("Objects");
  EXPECT_TRUE(destroyed);
}

TEST_F(ConfigTest, CommandAndClassPointerPropertiesForwardInterfaces) {
  auto* object = new CCounted;
  ICommon* command = object->GetInterface(ICommon::iid);
  config->AddProperty("Kernel.Command", command, CProperty::eHidden);
  config->AddProperty("FileSystem.Object", object, CProperty::eNone);
  EXPECT_EQ(object->Count(), 1);  // plain pointers hold no reference
  // The property passes the request on to the object it points to, whether it was stored as
  // ICommon or as its own class.
  EXPECT_EQ(config->GetProperty("Kernel.Command").GetInterface(IBaseObject::iid), object->GetInterface(IBaseObject::iid));
  EXPECT_EQ(config->GetProperty("FileSystem.Object").GetInterface(ICommon::iid), command);
  EXPECT_EQ(config->GetPropertyObject("Kernel.Command"), command);
  ICommon* none = nullptr;
  config->AddProperty("Kernel.Nothing", none, CProperty::eHidden);
  EXPECT_EQ(config->GetProperty("Kernel.Nothing").GetInterface(ICommon::iid), nullptr);
  // Both domains go before the final Release, since their plain pointers would otherwise outlive
  // the object.
  config->RemoveSubDomain("Kernel");
  config->RemoveSubDomain("FileSystem");
  object->Release();
}

TEST_F(ConfigTest, OddKeysResolveThroughEmptyNamedDomains) {
  // Each dot splits, even next to nothing: "a..b" is property "b" in the domain "" inside "a",
  // "a." is property "" in "a", and ".a" is property "a" in a domain "" below the root.
  config->AddPropertyInt32("a..b", 1);
  config->AddPropertyInt32("a.", 2);
  config->AddPropertyInt32(".a", 3);
  config->AddPropertyInt32("root", 4);
  ASSERT_NE(config->FindSubDomain("a"), nullptr);
  // Read as a domain path, "a." means the child named "" inside "a", although as a property key it
  // names a property of "a" itself.
  CPropertyDomain* empty = config->FindSubDomain("a.");
  ASSERT_NE(empty, nullptr);
  EXPECT_STREQ(empty->GetDomainName(), "");
  EXPECT_TRUE(empty->ExistProperty("b"));
  EXPECT_TRUE(config->FindSubDomain("a")->ExistProperty(""));
  // The first call returns the root, the second asks the root for its own child named "".
  EXPECT_TRUE(config->FindSubDomain("")->FindSubDomain("")->ExistProperty("a"));
  EXPECT_TRUE(config->FindSubDomain("")->ExistProperty("root"));
  EXPECT_EQ(config->GetPropertyInt32("a."), 2);
  EXPECT_EQ(config->GetPropertyInt32(".a"), 3);
}

TEST_F(ConfigTest, KeysAreCaseSensitiveAndNamesMayBeBothPropertyAndDomain) {
  config->AddPropertyInt32("Case.value", 1);
  config->AddPropertyInt32("Case.Value", 2);
  // Properties and domains have separate names, so the domain "value" appears beside the property
  // "value" without replacing it.
  config->AddPropertyInt32("Case.value.inner", 3);
  EXPECT_EQ(config->GetPropertyInt32("Case.value"), 1);
  EXPECT_EQ(config->GetPropertyInt32("Case.Value"), 2);
  EXPECT_EQ(config->GetPropertyInt32("Case.value.inner"), 3);
  EXPECT_FALSE(config->ExistProperty("case.value"));
}

TEST_F(ConfigTest, RemovingIsQuietForMissingKeysAndKeepsTheRoot) {
  config->RemoveProperty("nowhere.at.all");
  config->RemoveSubDomain("nowhere");
  config->AddPropertyInt32("top", 1);
  // The empty path means the root, and removing that is ignored, so "top" keeps its value.
  config->RemoveSubDomain("");
  EXPECT_NE(config->FindSubDomain(""), nullptr);
  EXPECT_EQ(config->GetPropertyInt32("top"), 1);
  config->RemoveProperty("top");
  EXPECT_FALSE(config->ExistProperty("top"));
  config->AddPropertyInt32("top", 2);  // the name is free again
  EXPECT_EQ(config->GetPropertyInt32("top"), 2);
}

TEST_F(ConfigTest, DomainIteratorsVisitEveryEntryOnce) {
  config->AddPropertyInt32("D.one", 1);
  config->AddPropertyInt32("D.two", 2);
  config->AddPropertyInt32("D.sub.three", 3);
  config->AddPropertyInt32("D.other.four", 4);
  CPropertyDomain* domain = config->FindSubDomain("D");
  Long sum = 0;
  int properties = 0;
  // End has to be checked before each access. The count shows that nothing is missed or repeated,
  // and the sum 1 + 2 that the entries of the inner domains stay out.
  for (auto it = domain->GetPropertyIterator(); !it.End(); it.Next()) {
    sum += it.GetValue()->GetValue<Long>();
    EXPECT_STREQ(it.GetKey(), it.GetValue()->GetName());
    ++properties;
  }
  EXPECT_EQ(properties, 2);
  EXPECT_EQ(sum, 3);
  int domains = 0;
  for (auto it = domain->GetSubDomainIterator(); !it.End(); it.Next()) {
    EXPECT_STREQ(it.GetKey(), it.GetValue()->GetDomainName());
    ++domains;
  }
  EXPECT_EQ(domains, 2);
}
