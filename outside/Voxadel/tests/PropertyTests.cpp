// Typed, described properties: every kind, limits kept but not enforced, errors, and "SetProp"
// delivered inside the write.
#include "GrobTestSupport.h"

using namespace Varnoth;
using namespace Varnoth::Voxadel;

namespace {

// Checks a grob's properties through its interface alone: values go in and come out by name and by
// handle, and failures are compared with their exact error texts. Transform and Matrix build
// values that differ with their base, so RoundTrip can tell a later write from the initial value
// for each property type. The remaining tests cover limits, failed calls, notifications and
// handles, each on grobs of its own, so no state passes from one test to the next.
Math::CTransformf Transform(float base) {
  Math::CTransformf t;
  t.basis.m[0][0] = base;
  t.translation = {base, base + 1, base + 2};
  return t;
}

// Each element gets its own value, base + 4r + c, so Matrix(100) has 106 in row 1, column 2. A
// swapped or lost element therefore makes the comparison fail.
Math::CMatrix4f Matrix(float base) {
  Math::CMatrix4f m;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) m.m[r][c] = base + static_cast<float>(r * 4 + c);
  return m;
}

// Adds a property of T with `initial`, reads it, writes `later` by name and reads it by handle.
template <class T>
void RoundTrip(IGrob& grob, const char* name, PropertyType type, const T& initial, const T& later) {
  SCOPED_TRACE(name);
  ULong handle = kNoHandle;
  // The overloads differ by type: a string is added as a C string with a maximum length, a float
  // with its lower and upper limit, the others with the value alone.
  if constexpr (std::is_same_v<T, std::string>) {
    handle = grob.AddProperty(name, "described", initial.c_str(), 256, ePropertyModeDefault);
  } else if constexpr (std::is_same_v<T, float>) {
    handle = grob.AddProperty(name, "described", initial, -100.0f, 100.0f, ePropertyModeDefault);
  } else {
    handle = grob.AddProperty(name, "described", initial, ePropertyModeDefault);
  }
  // A failed ASSERT leaves only this helper; the calling test goes on with its next type.
  ASSERT_NE(handle, kNoHandle);
  EXPECT_EQ(grob.GetPropertyType(handle), type);
  EXPECT_STREQ(grob.GetPropertyName(handle), name);
  EXPECT_STREQ(grob.GetPropertyDescription(handle), "described");
  EXPECT_EQ(grob.GetPropertyMode(handle), ePropertyModeDefault);
  EXPECT_EQ(grob.GetPropertyHandle(name), handle);
  T value{};
  EXPECT_TRUE(grob.GetProperty(name, value));
  EXPECT_TRUE(value == initial);
  // Strings are written as C strings but read into a std::string, so the write needs a branch and
  // the reads do not.
  if constexpr (std::is_same_v<T, std::string>) {
    grob.SetProperty(name, later.c_str());
  } else {
    grob.SetProperty(name, later);
  }
  EXPECT_TRUE(grob.GetProperty(handle, value));
  EXPECT_TRUE(value == later);
}

}  // namespace

TEST_F(GrobTest, EveryPropertyTypeKeepsItsValueAndDescription) {
  AutoPtr<IGrob> grob = MakeGrob();
  RoundTrip<Long>(*grob, "iCount", ePropertyLong, 7, -3);
  RoundTrip<float>(*grob, "fScale", ePropertyFloat, 0.5f, -2.25f);
  RoundTrip<bool>(*grob, "LocalState.bVisible", ePropertyBool, true, false);
  // The brackets belong to the name, as the dot does in the line above: RoundTrip expects both
  // names back unchanged.
  RoundTrip<std::string>(*grob, "[sPath]", ePropertyString, "Dat/Grobs/", "Dat/GUI/");
  RoundTrip<Math::CPoint3f>(*grob, "p3Position", ePropertyPoint3, {1, 2, 3}, {-1, 0.5f, 9});
  RoundTrip<Math::CPoint4f>(*grob, "p4Colour", ePropertyPoint4, {1, 2, 3, 4}, {4, 3, 2, 1});
  RoundTrip<Math::CQuatf>(*grob, "qOrientation", ePropertyQuat, {0, 0, 0, 1}, {0.5f, 0.5f, 0.5f, 0.5f});
  RoundTrip<Math::CTransformf>(*grob, "tLocal", ePropertyTransform, Transform(1), Transform(5));
  RoundTrip<Math::CMatrix4f>(*grob, "mWorld", ePropertyMatrix, Matrix(0), Matrix(100));

  ULong object = grob->AddProperty("soBehaviour", "a behaviour", "", 256, eObjectKindClass, ePropertyModeDefault);
  EXPECT_EQ(grob->GetPropertyType(object), ePropertyObject);
  // The kind is kept beside the type: the type says only that the property is an object.
  EXPECT_EQ(grob->GetPropertyObjectKind(object), ULong(eObjectKindClass));
  EXPECT_EQ(grob->GetConnectedObject(object), nullptr);

  // Properties stay in the order they were added.
  ASSERT_EQ(grob->GetNumProperties(), 10u);
  EXPECT_STREQ(grob->GetPropertyName(grob->GetPropertyHandleAt(0)), "iCount");
  EXPECT_STREQ(grob->GetPropertyName(grob->GetPropertyHandleAt(9)), "soBehaviour");
  // An index equal to the count is past the end and gives kNoHandle, not an error.
  EXPECT_EQ(grob->GetPropertyHandleAt(10), kNoHandle);
}

TEST_F(GrobTest, LimitsAreReportedButNeverEnforced) {
  AutoPtr<IGrob> grob = MakeGrob();
  // -1 means "no selection" in the lists; clamping it to 0 would select the first item.
  ULong selected = grob->AddProperty("TextListData.iSelectedItem", "", Long(-1), Long(0), Long(100), ePropertyModeDefault);
  ULong value = grob->AddProperty("SpinnerData.fValue", "", 0.25f, 0.0f, 1.0f, ePropertyModeDefault);
  ULong text = grob->AddProperty("EditBoxData.sText", "", "", 4, ePropertyModeDefault);

  // Each write breaks its limit: -1 lies below 0, 2.5 above 1, and the text has 16 characters
  // where 4 are declared. All three must read back whole.
  grob->SetProperty(selected, Long(-1));
  grob->SetProperty(value, 2.5f);
  grob->SetProperty(text, "longer than four");
  Long item = 0;
  float number = 0;
  std::string words;
  grob->GetProperty(selected, item);
  grob->GetProperty(value, number);
  grob->GetProperty(text, words);
  EXPECT_EQ(item, -1);
  EXPECT_EQ(number, 2.5f);
  EXPECT_EQ(words, "longer than four");

  // The start values differ from every limit expected below, so a call that returned true without
  // writing would be noticed.
  Long low = 9, high = 9;
  float lowF = 9, highF = 9;
  ULong length = 0;
  EXPECT_TRUE(grob->GetPropertyLimits(selected, low, high));
  EXPECT_EQ(low, 0);
  EXPECT_EQ(high, 100);
  EXPECT_TRUE(grob->GetPropertyLimits(value, lowF, highF));
  EXPECT_EQ(lowF, 0.0f);
  EXPECT_EQ(highF, 1.0f);
  EXPECT_TRUE(grob->GetPropertyLimits(text, length));
  EXPECT_EQ(length, 4u);
  // A property without limits says so.
  ULong plain = grob->AddProperty("iPlain", "", Long(3), ePropertyModeDefault);
  EXPECT_FALSE(grob->GetPropertyLimits(plain, low, high));
}

TEST_F(GrobTest, MissingPropertiesAndWrongTypesChangeNothing) {
  AutoPtr<IGrob> grob = MakeGrob();
  ULong count = grob->AddProperty("iCount", "first", Long(5), ePropertyModeDefault);

  // A read of a missing property leaves the variable as it was.
  Long untouched = 42;
  EXPECT_FALSE(grob->GetProperty("iMissing", untouched));
  // The cast picks the overload that takes a handle; an unknown handle is treated like an unknown
  // name.
  EXPECT_FALSE(grob->GetProperty(ULong(987654321), untouched));
  EXPECT_EQ(untouched, 42);
  EXPECT_EQ(grob->GetPropertyHandle("iMissing"), kNoHandle);
  // Unlike a failed GetProperty, a failed ExistProperty does write its result: 77 must become
  // kNoHandle.
  ULong handle = 77;
  EXPECT_FALSE(grob->ExistProperty("iMissing", &handle));
  EXPECT_EQ(handle, kNoHandle);

  std::string label = "CBaseGrob #" + std::to_string(grob->GetInstanceID());
  // Reading a missing property only returns false, but writing or removing one is an error, and so
  // is a wrong type in either direction. Nothing is converted: 1.5 is not cut to 1 for a long. The
  // texts name the property and the grob, so they must match to the letter.
  struct Case {
    std::function<void()> call;
    std::string error;
  } cases[] = {
      {[&] { grob->SetProperty("iMissing", Long(1)); }, "SetProperty: no property \"iMissing\" in grob " + label},
      {[&] { grob->SetProperty(count, 1.5f); }, "SetProperty: property \"iCount\" of grob " + label + " is a long, not a float"},
      {[&] { grob->SetProperty(count, "text"); }, "SetProperty: property \"iCount\" of grob " + label + " is a long, not a string"},
      {[&] { float f; grob->GetProperty(count, f); }, "Property \"iCount\" of grob " + label + " is a long, not a float"},
      {[&] { grob->AddProperty("iCount", "second", Long(9), ePropertyModeDefault); },
       "Property \"iCount\" already exists in grob " + label},
      {[&] { grob->RemoveProperty("iMissing"); }, "RemoveProperty: no property \"iMissing\" in grob " + label},
      {[&] { grob->AddProperty("soThing", "", "No::SuchClass", 256, eObjectKindClass, ePropertyModeDefault); },
       "Can't create the object \"No::SuchClass\" (kind 0) of property \"soThing\" in grob " + label},
  };
  // The cases share one grob, so the checks after the loop cover what all of them together may
  // have left behind.
  for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.call), c.error);

  Long value = 0;
  grob->GetProperty(count, value);
  // The value 5 and the description "first" show that the refused second "iCount" replaced
  // neither.
  EXPECT_EQ(value, 5);
  EXPECT_STREQ(grob->GetPropertyDescription(count), "first");
  // An object that can't be created leaves no property behind, so the count stays at 1.
  EXPECT_FALSE(grob->ExistProperty("soThing", nullptr));
  EXPECT_EQ(grob->GetNumProperties(), 1u);
}

TEST_F(GrobTest, EveryWriteNotifiesInsideTheWriteAndRemovalNotifiesFirst) {
  AutoPtr<IGrob> grob = MakeGrob();
  ULong value = grob->AddProperty("SliderData.fValue", "", 0.0f, 0.0f, 1.0f, ePropertyModeDefault);
  CGrobProbe probe;
  probe.Listen(grob, {"SetProp", "RemProp"});
  std::vector<float> seen;
  std::vector<ULong> handles;
  probe.action = [&](Core::CNotificationInfo* info) {
    // The cast relies on the probe listening to "SetProp" and "RemProp" alone, which both bring
    // this type of information.
    auto* prop = static_cast<CGrobPropNotificationInfo*>(info);
    EXPECT_EQ(prop->m_pGrob, grob.Get());
    handles.push_back(prop->m_uiHandle);
    // A read that failed would leave -1 here, which the checks on the seen values would catch.
    float now = -1;
    grob->GetProperty("SliderData.fValue", now);  // still readable when "RemProp" arrives
    seen.push_back(now);
  };

  grob->SetProperty(value, 0.75f);
  EXPECT_EQ(seen, std::vector<float>{0.75f});  // delivered before SetProperty returned
  grob->SetProperty("SliderData.fValue", 0.75f);  // the same value is still a write
  grob->RemoveProperty(value);
  EXPECT_EQ(probe.heard, (std::vector<std::string>{"prop SliderData.fValue", "prop SliderData.fValue",
                                                   "removed SliderData.fValue"}));
  EXPECT_EQ(seen.back(), 0.75f);
  // The removal still carries the handle of the property that is about to go.
  EXPECT_EQ(handles, (std::vector<ULong>{value, value, value}));
  EXPECT_FALSE(grob->ExistProperty("SliderData.fValue", nullptr));
}

// Both grobs use the same name and add it first, so a handle made from the name or from the
// position would collide.
TEST_F(GrobTest, HandlesAreNeverSharedBetweenGrobs) {
  AutoPtr<IGrob> a = MakeGrob();
  AutoPtr<IGrob> b = MakeGrob();
  ULong ha = a->AddProperty("iSame", "", Long(1), ePropertyModeDefault);
  ULong hb = b->AddProperty("iSame", "", Long(2), ePropertyModeDefault);
  EXPECT_NE(ha, hb);
  // A handle of one grob names nothing in another.
  EXPECT_EQ(b->GetPropertyType(ha), ePropertyNone);
  a->RemoveProperty(ha);
  // Even the same name in the same grob gets a new handle, so a handle kept from before the
  // removal can't reach the new property.
  EXPECT_NE(a->AddProperty("iSame", "", Long(3), ePropertyModeDefault), ha);
}
