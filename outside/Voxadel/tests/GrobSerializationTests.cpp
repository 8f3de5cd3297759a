// Grobs and containers saved and read back through the serialization manager, in both chunk
// formats: every property type with its description and limits, hosted objects with the values
// of the properties they add, events, and children, which the grob manager adopts.
#include <gmock/gmock.h>

#include "GrobFileTestSupport.h"
#include "SerializationManager.h"
#include "fixtures/FixtureBehaviour.h"
#include "../src/GrobPropertyAccess.h"

using namespace Varnoth;
using namespace Varnoth::Voxadel;
using Manager = Core::CSerializationManager;

namespace {

// Every property of a grob, described, in order: what a round trip must keep.
std::vector<std::string> Described(IGrob* grob) {
  // Lines stand in handle-index order, so comparing two of these lists checks the order of the
  // properties as well as their content.
  std::vector<std::string> lines;
  for (ULong i = 0; i < grob->GetNumProperties(); ++i) {
    PropertyRecord r = DescribeProperty(*grob, grob->GetPropertyHandleAt(i));
    // The visitor turns whichever type the value holds into text: strings as they are, numbers and
    // bools through std::to_string, so true reads "1" and 0.5f reads "0.500000".
    std::string value = std::visit(
        [](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, std::string>) return v;
          else if constexpr (std::is_arithmetic_v<T>) return std::to_string(v);
          else {
            std::string bytes;
            // What is left are the math types, read as a run of floats: 16 numbers for a 4 × 4
            // matrix. A value type with members that aren't floats would need its own branch
            // above. With six decimals printed, smaller differences go unnoticed.
            const auto* floats = reinterpret_cast<const float*>(&v);
            for (std::size_t k = 0; k < sizeof(T) / sizeof(float); ++k) bytes += std::to_string(floats[k]) + " ";
            return bytes;
          }
        },
        r.value);
    // Handles and instance ids stay out of the line, so two different grobs with equal properties
    // give equal text.
    lines.push_back(r.name + "|" + r.description + "|" + std::to_string(r.type) + "|" + std::to_string(r.mode) + "|" +
                    std::to_string(r.objectKind) + "|" + std::to_string(r.maxLength) + "|" +
                    std::to_string(r.hasRange) + "|" + std::to_string(r.longMin) + ":" + std::to_string(r.longMax) +
                    "|" + std::to_string(r.floatMin) + ":" + std::to_string(r.floatMax) + "|" + value);
  }
  return lines;
}

// Direct children only, in container order; a caller wanting the next level passes a child that is
// itself a container.
std::vector<std::string> Names(IGrob* container) {
  std::vector<std::string> names;
  for (ULong i = 0; i < ContainerOf(container)->GetNumSubGrobs(); ++i) names.push_back(Child(container, i)->GetInstanceName());
  return names;
}

}  // namespace

class GrobSerialization : public GrobFileTest {
protected:
  void SetUp() override {
    GrobFileTest::SetUp();
    MountWritable();
  }

  // A panel with every property type, a behaviour whose own property was changed, an event and
  // two children, the second a container with a child of its own.
  AutoPtr<IGrob> MakePanel() {
    // The values are chosen so that loss shows: limits, empty descriptions, unequal components and
    // differing modes all reach the text that Described compares.
    AutoPtr<IGrob> panel = MakeContainer();
    panel->SetInstanceName("Panel");
    panel->AddProperty("iCount", "count", Long(-3), Long(-5), Long(5), 4);
    // The largest signed 32-bit number, in a property without limits, next to one that has them.
    panel->AddProperty("iPlain", "", Long(0x7FFFFFFF), 4);
    panel->AddProperty("fValue", "value", 0.5f, 0.0f, 1.0f, 7);
    panel->AddProperty("bShown", "", true, 4);
    // A letter outside ASCII and the characters that XML reads as markup, so the XML format has to
    // escape the text and restore it.
    panel->AddProperty("sText", "text", "héllo <&>", 32, 4);
    panel->AddProperty("p3Position", "", Math::CPoint3f{1, -2, 3.5f}, 4);
    panel->AddProperty("p4Colour", "", Math::CPoint4f{0.1f, 0.2f, 0.3f, 0.4f}, 4);
    panel->AddProperty("qTurn", "", Math::CQuatf{0, 0.7f, 0, 0.7f}, 4);
    Math::CTransformf transform{};
    transform.basis.m[0][0] = transform.basis.m[1][1] = transform.basis.m[2][2] = 2;
    transform.translation = {4, 5, 6};
    panel->AddProperty("tPlace", "", transform, 4);
    Math::CMatrix4f matrix{};
    // The elements run from -7.5 to 7.5 and no two are equal, so a transposed or shifted matrix
    // would not compare equal.
    for (int k = 0; k < 16; ++k) matrix.m[k / 4][k % 4] = static_cast<float>(k) - 7.5f;
    panel->AddProperty("mWorld", "", matrix, 4);
    // Hosting the behaviour adds the properties written in the next two lines, so this must come
    // first.
    panel->AddProperty("soEventProcessor", "", "Fixture::CButtonBehaviour", 256, eObjectKindClass, 4);
    panel->SetProperty("soEventProcessor.iPresses", Long(42));
    panel->SetProperty("ButtonData.bPressed", true);
    panel->AddEvent("geChanged", "BaseGrob.GrobComponent.qxx");

    AutoPtr<IGrob> first = MakeGrob();
    first->SetInstanceName("d0");
    // The child gets a behaviour of its own so that the test can read from its recorded calls how
    // the loaded child was treated.
    first->AddProperty("soEventProcessor", "", "Fixture::CPanelBehaviour", 256, eObjectKindClass, 4);
    AutoPtr<IGrob> second = MakeContainer();
    second->SetInstanceName("d1");
    AutoPtr<IGrob> inner = MakeGrob();
    inner->SetInstanceName("inner");
    ContainerOf(second)->AddSubGrob(inner);
    ContainerOf(panel)->AddSubGrob(first);
    ContainerOf(panel)->AddSubGrob(second);
    return panel;
  }

  // Saves the grob to a file and loads it with a second manager, so nothing the writer remembers
  // can help the reader. The grob passed in stays as it was, and the result is a separate object.
  AutoPtr<IGrob> RoundTrip(IGrob* grob, Manager::SerializeMode mode) {
    {
      // The inner block destroys the writer before the same file is opened for reading.
      Manager writer;
      writer.SerializeBegin(vfs->CreateFile("Dat/Panel.sav", 34, kWritableFolder, Data().c_str(), "./"), mode,
                            Manager::eCheckTypes);
      SerializeHelper::SerializeObject(writer, AutoPtr<IGrob>(grob), "Panel");
      writer.SerializeEnd();
    }
    Manager reader;
    // The reader isn't told the mode: the same calls load both chunk formats.
    reader.UnserializeBegin(vfs->OpenFile("Dat/Panel.sav", FileSystem::eFileRead));
    AutoPtr<IGrob> read(reader.Unserialize(nullptr));
    reader.UnserializeEnd();
    return read;
  }
};

TEST_F(GrobSerialization, ARoundTripThroughEitherChunkFormatKeepsEveryPropertyHostedObjectsAndChildren) {
  // Each format gets a new panel and writes the same path again, so the second pass replaces the
  // first pass's file.
  for (Manager::SerializeMode mode : {Manager::eModeBinary, Manager::eModeXML}) {
    AutoPtr<IGrob> panel = MakePanel();
    AutoPtr<IGrob> read;
    // The result is assigned inside the lambda so that an exception becomes text, and a failure
    // shows the message together with the mode.
    ASSERT_EQ(ErrorOf([&] { read = RoundTrip(panel, mode); }), "<no error>") << mode;
    ASSERT_NE(read.Get(), nullptr) << mode;
    // Both grobs are alive here, so the loaded one needs an instance id of its own.
    EXPECT_NE(read->GetInstanceID(), panel->GetInstanceID());
    EXPECT_EQ(Described(read), Described(panel)) << mode;
    // Described covers properties only, so the event needs its own check.
    EXPECT_TRUE(read->ExistEvent("geChanged", nullptr));

    // The hosted behaviour was made again, and it has the values of the properties it added.
    ICommon* behaviour = read->GetConnectedObject("soEventProcessor");
    ASSERT_NE(behaviour, nullptr);
    EXPECT_NE(behaviour, panel->GetConnectedObject("soEventProcessor"));
    // 42 was written after the behaviour was hosted, so making the object again from its class
    // name is not enough: the saved value has to be applied after the object has added its
    // property.
    EXPECT_EQ(Value<Long>(read, "soEventProcessor.iPresses"), 42);

    EXPECT_EQ(Names(read), (std::vector<std::string>{"d0", "d1"}));
    // The second child is a container, so this shows that loading goes down more than one level.
    EXPECT_EQ(Names(Child(read, 1)), (std::vector<std::string>{"inner"}));
    EXPECT_EQ(Described(Child(read, 1)), Described(Child(panel, 1)));
    // Each child read was adopted by the grob manager: initialised once, in its container.
    auto* childBehaviour = static_cast<IFixtureBehaviour*>(
        Child(read, 0)->GetConnectedObject("soEventProcessor")->GetInterface(IFixtureBehaviour::iid));
    // The whole list is compared, so a second Init would fail here too.
    EXPECT_EQ(childBehaviour->Calls(), (std::vector<std::string>{"Init"}));
    EXPECT_TRUE(Child(read, 0)->IsInitialised());
    EXPECT_EQ(Child(read, 0)->GetParent(), ContainerOf(read));
  }
}

TEST_F(GrobSerialization, AGrobOfAnotherVersionIsRefused) {
  AutoPtr<IGrob> grob = MakeGrob();
  Manager writer;
  // XML is used because the saved file can then be edited as text.
  writer.SerializeBegin(vfs->CreateFile("Dat/Panel.sav", 34, kWritableFolder, Data().c_str(), "./"),
                        Manager::eModeXML, Manager::eCheckTypes);
  SerializeHelper::SerializeObject(writer, grob, "Grob");
  writer.SerializeEnd();
  std::ifstream in(root / "data/Dat/Panel.sav");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Finds the first version element in the file.
  const std::size_t at = text.find("<version>1</version>");
  // Stops the test if the text is missing; otherwise replace would be called with npos and throw.
  ASSERT_NE(at, std::string::npos) << text;
  // Both strings are 20 characters long, so only the digit changes and the rest of the file stays
  // byte for byte the same.
  text.replace(at, 20, "<version>9</version>");
  Write("Dat/Panel.sav", text);
  Manager reader;
  reader.UnserializeBegin(vfs->OpenFile("Dat/Panel.sav", FileSystem::eFileRead));
  // Only the part of the message that names the unexpected version is compared, so the rest of its
  // wording is free to change.
  EXPECT_THAT(ErrorOf([&] { reader.Unserialize(nullptr); }), ::testing::HasSubstr("version 9"));
}
