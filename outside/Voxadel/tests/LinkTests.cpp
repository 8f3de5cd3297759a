// Value links between properties, and object links that make one object property show another's.
#include <cmath>
#include <cstring>
#include <limits>

#include "GrobTestSupport.h"

using namespace Varnoth;
using namespace Varnoth::Voxadel;

namespace {

// T appears only in the result, so the caller has to name it, and it selects the GetProperty
// overload.
template <class T>
T Value(IGrob& grob, const char* name) {
  T value{};
  grob.GetProperty(name, value);
  return value;
}

}  // namespace

TEST_F(GrobTest, LinkedPropertiesFollowEachOtherBothWays) {
  AutoPtr<IGrob> view = MakeGrob();
  AutoPtr<IGrob> text = MakeGrob();
  view->AddProperty("PropViewData.sPropertyName", "", "old", 256, ePropertyModeDefault);
  text->AddProperty("sText", "", "Title", 256, ePropertyModeDefault);
  // The probes listen before the link is made, so the write that the link itself causes is counted
  // too.
  CGrobProbe viewProbe, textProbe;
  viewProbe.Listen(view, {"SetProp"});
  textProbe.Listen(text, {"SetProp"});

  // The linked property takes the source's value at once.
  view->CreatePropertyLink("PropViewData.sPropertyName", text->GetInstanceID(), "sText");
  EXPECT_EQ(Value<std::string>(*view, "PropViewData.sPropertyName"), "Title");

  view->SetProperty("PropViewData.sPropertyName", "from the view");
  EXPECT_EQ(Value<std::string>(*text, "sText"), "from the view");
  text->SetProperty("sText", "from the text");
  EXPECT_EQ(Value<std::string>(*view, "PropViewData.sPropertyName"), "from the text");
  // Three for the view: taking "Title" when linked, its own write, and the value that came from
  // the text.
  EXPECT_EQ(viewProbe.heard.size(), 3u);
  // Two for the text: the value from the view and its own write. Being linked to changed nothing
  // in it, so it was not notified then.
  EXPECT_EQ(textProbe.heard.size(), 2u);

  // Ended from either side, the link holds in neither direction.
  text->DestroyPropertyLink(text->GetPropertyHandle("sText"));
  view->SetProperty("PropViewData.sPropertyName", "alone");
  text->SetProperty("sText", "apart");
  // The text's last write was "apart", so finding "alone" shows that the value no longer crosses.
  EXPECT_EQ(Value<std::string>(*view, "PropViewData.sPropertyName"), "alone");
}

TEST_F(GrobTest, ALoopOfLinksEndsAndNotifiesEachPropertyOnce) {
  // The last two cases defeat a comparison with ==. NaN differs from itself, so the loop would
  // look changed on each pass and not end; -0.0 equals the 0.0 already there, so the write would
  // look like no change and not spread.
  struct Case {
    const char* name;
    float written;
  } cases[] = {{"a number", 5.0f}, {"NaN", std::numeric_limits<float>::quiet_NaN()}, {"negative zero", -0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AutoPtr<IGrob> grobs[3] = {MakeGrob(), MakeGrob(), MakeGrob()};
    // The limits are 0 to 1, yet the 5.0 written below has to arrive whole: the limits do not
    // clamp a write.
    for (auto& grob : grobs) grob->AddProperty("fValue", "", 0.0f, 0.0f, 1.0f, ePropertyModeDefault);
    // Grob 0 follows 1, 1 follows 2 and 2 follows 0, which closes the ring.
    for (int i = 0; i < 3; ++i) grobs[i]->CreatePropertyLink("fValue", grobs[(i + 1) % 3]->GetInstanceID(), "fValue");
    CGrobProbe probes[3];
    // Listening starts after the links are made, so only the write below is counted.
    for (int i = 0; i < 3; ++i) probes[i].Listen(grobs[i], {"SetProp"});

    grobs[1]->SetProperty("fValue", c.written);
    for (int i = 0; i < 3; ++i) {
      float value = Value<float>(*grobs[i], "fValue");
      // The bytes are compared because == would reject a correct NaN and accept 0.0 for -0.0.
      EXPECT_EQ(std::memcmp(&value, &c.written, sizeof value), 0) << i;
      // One notification per grob, the written one included: the value coming round the ring must
      // not set it again.
      EXPECT_EQ(probes[i].heard.size(), 1u) << i;
    }
  }
}

TEST_F(GrobTest, ALinkFollowsEvenWhenAListenerStopsTheNotification) {
  AutoPtr<IGrob> bar = MakeGrob();
  AutoPtr<IGrob> view = MakeGrob();
  bar->AddProperty("ScrollBarData.fValue", "", 0.0f, 0.0f, 1.0f, ePropertyModeDefault);
  view->AddProperty("fScroll", "", 0.0f, 0.0f, 1.0f, ePropertyModeDefault);
  view->CreatePropertyLink("fScroll", bar->GetInstanceID(), "ScrollBarData.fValue");
  CGrobProbe stopper;
  // Ends the notification at this listener, so the link must carry the value without depending on
  // later listeners being reached.
  stopper.result = Core::INotifyListener::eStop;
  stopper.Listen(bar, {"SetProp"}, 900);

  bar->SetProperty("ScrollBarData.fValue", 0.5f);
  EXPECT_EQ(Value<float>(*view, "fScroll"), 0.5f);
}

TEST_F(GrobTest, ALinkToAGrobThatIsGoneIsDropped) {
  AutoPtr<IGrob> survivor = MakeGrob();
  AutoPtr<IGrob> peer = MakeGrob();
  survivor->AddProperty("iValue", "", Long(1), ePropertyModeDefault);
  peer->AddProperty("iValue", "", Long(2), ePropertyModeDefault);
  survivor->CreatePropertyLink("iValue", peer->GetInstanceID(), "iValue");
  // The first way to lose a partner: its property goes while the grob lives on. The next write
  // must still succeed.
  peer->RemoveProperty("iValue");
  survivor->SetProperty("iValue", Long(3));
  AutoPtr<IGrob> gone = MakeGrob();
  gone->AddProperty("iValue", "", Long(0), ePropertyModeDefault);
  survivor->CreatePropertyLink("iValue", gone->GetInstanceID(), "iValue");
  // The second way: this drops the last reference, so the grob itself is gone when the survivor is
  // written.
  gone = nullptr;
  survivor->SetProperty("iValue", Long(4));
  // Creating the links had set the value to 2 and later to 0, so 4 shows that the last write took
  // effect on its own.
  EXPECT_EQ(Value<Long>(*survivor, "iValue"), 4);

  std::string label = "CBaseGrob #" + std::to_string(survivor->GetInstanceID());
  // An instance id that no grob in this test has.
  EXPECT_EQ(ErrorOf([&] { survivor->CreatePropertyLink("iValue", 987654321, "iValue"); }),
            "CreatePropertyLink: no grob with instance id 987654321 to link \"iValue\" of grob " + label + " to");
  survivor->AddProperty("fOther", "", 0.0f, 0.0f, 1.0f, ePropertyModeDefault);
  // Linking within one grob is allowed, so the refusal here comes from the types alone.
  EXPECT_EQ(ErrorOf([&] { survivor->CreatePropertyLink("iValue", survivor->GetInstanceID(), "fOther"); }),
            "CreatePropertyLink: property \"iValue\" of grob " + label +
                " (a long) can't follow property \"fOther\" of grob " + label + " (a float)");
}

TEST_F(GrobTest, AnObjectLinkShowsTheOtherObjectAndItsPropertyNames) {
  AutoPtr<IGrob> mannequin = MakeGrob();
  ULong shown = mannequin->AddProperty("soRepresentation", "", "", 256, eObjectKindRepresentation, ePropertyModeDefault);
  // The only one of the three object properties that hosts something, so what a link shows can be
  // told from an empty property.
  ULong makeUp = mannequin->AddProperty("soMakeUpRepresentation", "", "Voxadel::CBaseBehaviorProcessor", 256,
                                        eObjectKindRepresentation, ePropertyModeDefault);
  ULong dynamic = mannequin->AddProperty("soDynamicRepresentation", "", "", 256, eObjectKindRepresentation,
                                         ePropertyModeDefault);
  // A plain float whose name starts with that of the linked object property; this is what makes it
  // reachable under the name of the link.
  ULong morph = mannequin->AddProperty("soMakeUpRepresentation.Nodes.Head.Data.CloseEyes", "", 0.0f, 0.0f, 1.0f,
                                       ePropertyModeDefault);
  CGrobProbe probe;
  probe.Listen(mannequin, {"SetProp"});

  mannequin->CreatePropertyLink("soRepresentation", mannequin->GetInstanceID(), "soMakeUpRepresentation");
  // The same link given by handles instead of names. The single notification in the next check
  // shows that it was recognised.
  mannequin->CreatePropertyLink(shown, makeUp);  // the same link again is no change
  EXPECT_EQ(probe.heard, std::vector<std::string>{"prop soRepresentation"});
  EXPECT_EQ(mannequin->GetConnectedObject(shown), mannequin->GetConnectedObject(makeUp));
  // Without this, the comparison above would also pass if both were null.
  EXPECT_NE(mannequin->GetConnectedObject("soRepresentation"), nullptr);
  // Names below the link are the target's, with the target's handles.
  EXPECT_EQ(mannequin->GetPropertyHandle("soRepresentation.Nodes.Head.Data.CloseEyes"), morph);
  // Writing through the link's name changes the target's own property; there is no second value to
  // keep in step.
  mannequin->SetProperty("soRepresentation.Nodes.Head.Data.CloseEyes", 0.5f);
  EXPECT_EQ(Value<float>(*mannequin, "soMakeUpRepresentation.Nodes.Head.Data.CloseEyes"), 0.5f);

  // A link that would loop is refused; a new target replaces the old one.
  std::string label = "CBaseGrob #" + std::to_string(mannequin->GetInstanceID());
  // soRepresentation already shows soMakeUpRepresentation, so the reverse link would leave neither
  // with an object of its own to end at.
  EXPECT_EQ(ErrorOf([&] { mannequin->CreatePropertyLink(makeUp, shown); }),
            "CreatePropertyLink: \"soMakeUpRepresentation\" showing \"soRepresentation\" in grob " + label +
                " would make a loop");
  mannequin->CreatePropertyLink(shown, dynamic);
  // The new target hosts nothing and has no properties below its name, so both the object and the
  // names seen through the old link are gone.
  EXPECT_EQ(mannequin->GetConnectedObject(shown), nullptr);
  EXPECT_EQ(mannequin->GetPropertyHandle("soRepresentation.Nodes.Head.Data.CloseEyes"), kNoHandle);
  mannequin->DestroyPropertyLink(shown);
  // Without a link the property shows its own object again, and it was created with none.
  EXPECT_EQ(mannequin->GetConnectedObject(shown), nullptr);
}
