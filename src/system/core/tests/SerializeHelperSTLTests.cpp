// Containers in files: "size" and "d0", "d1", ... items, pairs of "first" and "second", maps.
#include "SerializeHelperSTL.h"

#include <map>
#include <vector>

#include "SerializationFixture.h"

using namespace SerializationTesting;
using namespace Varnoth::SerializeHelper;

namespace {

// Per section, the weights of each template: the shape the garment data keeps.
using Parameters = std::vector<std::vector<std::pair<HashString, std::vector<float>>>>;

// One member for each shape to be tested: plain values, nested vectors with pairs, a map of
// objects and a vector of objects.
struct Containers {
  std::vector<unsigned short> sections;
  Parameters parameters;
  std::map<ULong, AutoPtr<ISerializable>> pieces;
  std::vector<AutoPtr<ISerializable>> children;
};

// The container node is opened here, and SerializeVector puts the size and the items inside it. A
// map is written by the same function, as its items are pairs.
void WriteContainers(Manager& m, const Containers& c) {
  CManagerAccess::OpenNode(m, "Sections", TVector);
  SerializeVector(m, c.sections.begin(), c.sections.end(), static_cast<ULong>(c.sections.size()));
  CManagerAccess::CloseNode(m);
  CManagerAccess::OpenNode(m, "Parameters", TVector);
  SerializeVector(m, c.parameters.begin(), c.parameters.end(), static_cast<ULong>(c.parameters.size()));
  CManagerAccess::CloseNode(m);
  CManagerAccess::OpenNode(m, "Pieces", TMap);
  SerializeVector(m, c.pieces.begin(), c.pieces.end(), static_cast<ULong>(c.pieces.size()));
  CManagerAccess::CloseNode(m);
  CManagerAccess::OpenNode(m, "Children", TVector);
  SerializeVector(m, c.children.begin(), c.children.end(), static_cast<ULong>(c.children.size()));
  CManagerAccess::CloseNode(m);
}

// Opens the nodes by the same names and in the same order as WriteContainers. Only here does the
// map need a function of its own.
void ReadContainers(Manager& m, Containers& c) {
  CManagerAccess::OpenNode(m, "Sections", TVector);
  UnserializeVector(m, c.sections);
  CManagerAccess::CloseNode(m);
  CManagerAccess::OpenNode(m, "Parameters", TVector);
  UnserializeVector(m, c.parameters);
  CManagerAccess::CloseNode(m);
  CManagerAccess::OpenNode(m, "Pieces", TMap);
  UnserializeMap(m, c.pieces);
  CManagerAccess::CloseNode(m);
  CManagerAccess::OpenNode(m, "Children", TVector);
  UnserializeVector(m, c.children);
  CManagerAccess::CloseNode(m);
}

// Flattens the keys into plain strings for comparison. The section boundaries get lost, so the
// test checks the number of sections separately.
std::vector<std::string> Keys(const Parameters& parameters) {
  std::vector<std::string> keys;
  for (const auto& section : parameters) {
    for (const auto& pair : section) keys.push_back(pair.first.c_str());
  }
  return keys;
}

}  // namespace

TEST_F(SerializationTest, NestedContainersOfValuesPairsAndObjectsReadBackInBothFormats) {
  AutoPtr<CNode> node = Make<CNode>();
  node->value = 5;
  Containers written;
  // Includes 0 and 65535, the two ends of an unsigned short.
  written.sections = {3, 0, 65535};
  // An empty weight list and an empty section check that a size of 0 works at inner levels too.
  written.parameters = {{{"molds/a", {0.5f, 1}}, {"molds/b", {}}}, {}, {{"molds/c", {2}}}};
  written.pieces = {{7, AutoPtr<ISerializable>(node)}, {2, AutoPtr<ISerializable>()}};
  // The same node as under key 7 of pieces, so the file must refer to one object twice; the null
  // entry covers the empty reference.
  written.children = {AutoPtr<ISerializable>(node), AutoPtr<ISerializable>()};
  for (Manager::SerializeMode mode : {Manager::eModeBinary, Manager::eModeXML}) {
    for (Manager::SerializeCheck check : {Manager::eCheckTypes, Manager::eNoCheckTypes}) {
      SCOPED_TRACE(std::to_string(mode) + "/" + std::to_string(check));
      Write("Dat/containers.sav", mode, check, [&](Manager& m) { WriteContainers(m, written); });
      Containers read;
      // Read is told neither the mode nor the check, so both have to be recognized from the file.
      Read("Dat/containers.sav", [&](Manager& m) { ReadContainers(m, read); });
      EXPECT_EQ(read.sections, written.sections);
      EXPECT_EQ(Keys(read.parameters), Keys(written.parameters));
      ASSERT_EQ(read.parameters.size(), 3u);
      EXPECT_EQ(read.parameters[0][0].second, (std::vector<float>{0.5f, 1}));
      EXPECT_EQ(read.parameters[2][0].second, std::vector<float>{2});
      // Asserted before the lookups, because operator[] would quietly add a missing key.
      ASSERT_EQ(read.pieces.size(), 2u);
      EXPECT_EQ(read.pieces[2].Get(), nullptr);
      ASSERT_NE(As<CNode>(read.pieces[7]), nullptr);
      EXPECT_EQ(As<CNode>(read.pieces[7])->value, 5);
      ASSERT_EQ(read.children.size(), 2u);
      // Compares addresses: the two references must lead to one object, not to two equal copies.
      EXPECT_EQ(read.children[0].Get(), read.pieces[7].Get());
      EXPECT_EQ(read.children[1].Get(), nullptr);
    }
  }
}

TEST_F(SerializationTest, AMapIsAListOfPairNodes) {
  std::map<ULong, std::string> names = {{4, "Silk"}};
  Write("Dat/map.xml", Manager::eModeXML, Manager::eCheckTypes, [&](Manager& m) {
    CManagerAccess::OpenNode(m, "Names", TMap);
    // The 1 is the number of pairs in names, given by hand.
    SerializeVector(m, names.begin(), names.end(), 1);
    CManagerAccess::CloseNode(m);
  });
  EXPECT_NE(Bytes("Dat/map.xml").find("\t\t<Names type=\"TMap\">\n"
                                      "\t\t\t<size type=\"TUInt32\">1</size>\n"
                                      "\t\t\t<d0 type=\"TPair\">\n"
                                      "\t\t\t\t<first type=\"TUInt32\">4</first>\n"
                                      "\t\t\t\t<second type=\"TString\">Silk</second>\n"
                                      "\t\t\t</d0>\n"
                                      "\t\t</Names>\n"),
            std::string::npos)
      << Bytes("Dat/map.xml");
  // A key read twice keeps its first value.
  Put("Dat/map.xml", "<?xml version=\"1.0\" ?><VarNoth><data><Names><size>2</size>"
                     "<d0><first>4</first><second>Silk</second></d0><d1><first>4</first><second>Wool</second></d1>"
                     "</Names></data></VarNoth>");
  std::map<ULong, std::string> read;
  Read("Dat/map.xml", [&](Manager& m) {
    CManagerAccess::OpenNode(m, "Names", TMap);
    UnserializeMap(m, read);
    CManagerAccess::CloseNode(m);
  });
  // The size says 2, yet one pair must remain: the one with "Wool" is dropped without an error.
  // The text read here also has no type attributes, unlike the one written above.
  EXPECT_EQ(read, names);
}

TEST_F(SerializationTest, AListWhoseItemsAreNotItsSizeStopsTheWrite) {
  const std::vector<Long> items = {1, 2};
  // One less and one more than the two items, so a list that is too long and one that is too short
  // must both be refused.
  for (ULong announced : {1u, 3u}) {
    // Emptied so that the last line examined below comes from this round.
    logger.lines.clear();
    // There is no SerializeEnd; the destructor releases the chunks and the unfinished write is
    // abandoned.
    Manager manager;
    manager.SerializeBegin(Create("Dat/list.sav"), Manager::eModeBinary, Manager::eCheckTypes);
    EXPECT_EQ(ErrorOf([&] { SerializeVector(manager, items.begin(), items.end(), announced); }),
              "Different number of items serialized than wanted");
    ASSERT_FALSE(logger.lines.empty());
    // The report must name SerializeHelperSTL as its place, so moving the check within that source
    // can make this expectation fail.
    EXPECT_NE(logger.lines.back().find("[File: SerializeHelperSTL, Line: 40"), std::string::npos) << logger.lines.back();
  }
}

TEST(QuerySerializable, GivesTheSaveableInterfaceAndEmptiesItsArgument) {
  AutoPtr<ICommon> node(static_cast<IBaseObject*>(Make<CNode>().Get()));
  // Taken before the call, because QuerySerializable empties node.
  ISerializable* expected = As<CNode>(AutoPtr<ISerializable>(node));
  AutoPtr<ISerializable> serializable = QuerySerializable(node);
  EXPECT_EQ(serializable.Get(), expected);
  EXPECT_EQ(node.Get(), nullptr);
  // An empty pointer is a valid argument and gives an empty result.
  AutoPtr<ICommon> nothing;
  EXPECT_EQ(QuerySerializable(nothing).Get(), nullptr);
}
