// Containers in files: "size" and "d0", "d1", ... items, pairs of "first" and "second", maps.
#include "SerializeHelperSTL.h"

#include <gmock/gmock.h>

#include <map>
#include <vector>

#include "serialization/SerializationFixture.h"

using namespace SerializationTesting;
using namespace Varnoth::SerializeHelper;
using ::testing::StartsWith;

namespace {

// Per section, the weights of each template: the shape the garment data keeps.
using Parameters = std::vector<std::vector<std::pair<HashString, std::vector<float>>>>;

// One member for each shape under test: plain numbers, vectors nested with pairs, a map of objects
// and a vector of objects. The same type serves for what is written and what is read back.
struct Containers {
  std::vector<unsigned short> sections;
  Parameters parameters;
  std::map<ULong, AutoPtr<ISerializable>> pieces;
  std::vector<AutoPtr<ISerializable>> children;
};

// The caller opens and closes each container's own node.
template <class Container>
void WriteNode(Manager& m, const char* name, SerializeType type, const Container& items) {
  CManagerAccess::OpenNode(m, name, type);
  // The last argument must equal the number of items between the iterators, or SerializeVector
  // raises an error. Taking it from the container itself keeps the two in step.
  SerializeVector(m, items.begin(), items.end(), static_cast<ULong>(items.size()));
  CManagerAccess::CloseNode(m);
}

// The two ReadItems overloads let ReadNode take either container, as the compiler picks the one
// that fits. Writing needs no such pair, because SerializeVector works on iterators.
template <class T>
void ReadItems(Manager& m, std::vector<T>& items) {
  UnserializeVector(m, items);
}

template <class K, class V>
void ReadItems(Manager& m, std::map<K, V>& items) {
  UnserializeMap(m, items);
}

template <class Container>
void ReadNode(Manager& m, const char* name, SerializeType type, Container& items) {
  CManagerAccess::OpenNode(m, name, type);
  ReadItems(m, items);
  CManagerAccess::CloseNode(m);
}

// Both directions through one list of nodes.
template <class Values, class Op>
void VisitContainers(Values& c, Op op) {
  // Names, types and order are stated once here, so writing and reading cannot drift apart. Each
  // call passes another container type, so op has to be generic, as the lambdas with auto
  // parameters are.
  op("Sections", TVector, c.sections);
  op("Parameters", TVector, c.parameters);
  op("Pieces", TMap, c.pieces);
  op("Children", TVector, c.children);
}

// Flattens the keys of all sections into one list, here molds/a, molds/b, molds/c. Section borders
// are lost and an empty section leaves no trace, so the test checks the number of sections
// separately.
std::vector<std::string> Keys(const Parameters& parameters) {
  std::vector<std::string> keys;
  for (const auto& section : parameters) {
    for (const auto& pair : section) keys.push_back(pair.first.c_str());
  }
  return keys;
}

}  // namespace

TEST_F(SerializationTest, NestedContainersOfValuesPairsAndObjectsReadBackInBothFormats) {
  // This one object goes into both pieces and children, so that the test can tell a shared object
  // from two equal copies.
  AutoPtr<CNode> node = Make<CNode>();
  node->value = 5;
  Containers written;
  // Unsorted on purpose of the comparison below: a list must come back in its own order. 0 and
  // 65535 are the ends of the 16-bit range.
  written.sections = {3, 0, 65535};
  // Covers emptiness at two levels: molds/b has no weights, and the middle of the three sections
  // has no pairs.
  written.parameters = {{{"molds/a", {0.5f, 1}}, {"molds/b", {}}}, {}, {{"molds/c", {2}}}};
  // The map iterates by key, so the null pointer under 2 is written before the object under 7.
  written.pieces = {{7, AutoPtr<ISerializable>(node)}, {2, AutoPtr<ISerializable>()}};
  written.children = {AutoPtr<ISerializable>(node), AutoPtr<ISerializable>()};
  for (Manager::SerializeMode mode : {Manager::eModeBinary, Manager::eModeXML}) {
    for (Manager::SerializeCheck check : {Manager::eCheckTypes, Manager::eNoCheckTypes}) {
      SCOPED_TRACE(std::to_string(mode) + "/" + std::to_string(check));
      Write("Dat/containers.sav", mode, check, [&](Manager& m) {
        VisitContainers(
            written, [&](const char* name, SerializeType type, const auto& items) { WriteNode(m, name, type, items); });
      });
      // A fresh target for each combination, so nothing read in an earlier pass can satisfy the
      // checks.
      Containers read;
      Read("Dat/containers.sav", [&](Manager& m) {
        VisitContainers(read,
                        [&](const char* name, SerializeType type, auto& items) { ReadNode(m, name, type, items); });
      });
      EXPECT_EQ(read.sections, written.sections);
      EXPECT_EQ(Keys(read.parameters), Keys(written.parameters));
      ASSERT_EQ(read.parameters.size(), 3u);
      // Comparing floats exactly is sound here, since 0.5, 1 and 2 all have exact binary forms.
      EXPECT_EQ(read.parameters[0][0].second, (std::vector<float>{0.5f, 1}));
      EXPECT_EQ(read.parameters[2][0].second, std::vector<float>{2});
      // Has to come before the lookups: operator[] adds a null entry for an absent key, so a lost
      // key 2 would otherwise pass the null check below.
      ASSERT_EQ(read.pieces.size(), 2u);
      EXPECT_EQ(read.pieces[2].Get(), nullptr);
      ASSERT_NE(As<CNode>(read.pieces[7]), nullptr);
      EXPECT_EQ(As<CNode>(read.pieces[7])->value, 5);
      ASSERT_EQ(read.children.size(), 2u);
      // Compares addresses, not values: the object reached from both containers must come back as
      // one object.
      EXPECT_EQ(read.children[0].Get(), read.pieces[7].Get());
      EXPECT_EQ(read.children[1].Get(), nullptr);
    }
  }
}

TEST_F(SerializationTest, AMapIsAListOfPairNodes) {
  std::map<ULong, std::string> names = {{4, "Silk"}};
  Write("Dat/map.xml", Manager::eModeXML, Manager::eCheckTypes,
        [&](Manager& m) { WriteNode(m, "Names", TMap, names); });
  EXPECT_NE(Bytes("Dat/map.xml")
                .find("\t\t<Names type=\"TMap\">\n"
                      "\t\t\t<size type=\"TUInt32\">1</size>\n"
                      "\t\t\t<d0 type=\"TPair\">\n"
                      "\t\t\t\t<first type=\"TUInt32\">4</first>\n"
                      "\t\t\t\t<second type=\"TString\">Silk</second>\n"
                      "\t\t\t</d0>\n"
                      "\t\t</Names>\n"),
            std::string::npos)
      << Bytes("Dat/map.xml");
  // A key read twice keeps its first value.
  Put("Dat/map.xml",
      "<?xml version=\"1.0\" ?><VarNoth><data><Names><size>2</size>"
      "<d0><first>4</first><second>Silk</second></d0><d1><first>4</first><second>Wool</second></d1>"
      "</Names></data></VarNoth>");
  std::map<ULong, std::string> read;
  // The text put in place above has no type attributes, unlike the written one, and is still read.
  // Its two items share key 4, so the result holds one entry, Silk, and equals names.
  Read("Dat/map.xml", [&](Manager& m) { ReadNode(m, "Names", TMap, read); });
  EXPECT_EQ(read, names);
}

TEST_F(SerializationTest, AListWhoseItemsAreNotItsSizeStopsTheWrite) {
  const std::vector<Long> items = {1, 2};
  // One fewer and one more than the two items present. SerializeVector is called directly, because
  // WriteNode passes the true count.
  for (ULong announced : {1u, 3u}) {
    // Leaves just this pass's lines, so that back() below cannot find the message of the pass
    // before.
    logger.lines.clear();
    Manager manager;
    manager.SerializeBegin(Create("Dat/list.sav"), Manager::eModeBinary, Manager::eCheckTypes);
    EXPECT_EQ(ErrorOf([&] { SerializeVector(manager, items.begin(), items.end(), announced); }),
              "Different number of items serialized than wanted");
    ASSERT_FALSE(logger.lines.empty());
    // The logged position includes the source line that raises the error. Moving that line within
    // SerializeHelperSTL means adapting the number here.
    EXPECT_NE(logger.lines.back().find("[File: SerializeHelperSTL, Line: 40"), std::string::npos)
        << logger.lines.back();
  }
}

TEST(QuerySerializable, GivesTheSaveableInterfaceAndEmptiesItsArgument) {
  AutoPtr<ICommon> node(static_cast<IBaseObject*>(Make<CNode>().Get()));
  // Taken before the call, since QuerySerializable leaves node empty and the address could no
  // longer be had from it.
  ISerializable* expected = As<CNode>(AutoPtr<ISerializable>(node));
  AutoPtr<ISerializable> serializable = QuerySerializable(node);
  EXPECT_EQ(serializable.Get(), expected);
  EXPECT_EQ(node.Get(), nullptr);
  AutoPtr<ICommon> nothing;
  EXPECT_EQ(QuerySerializable(nothing).Get(), nullptr);
}

// A damaged "size" of a thousand million over two items: the read ends at the first item the data
// does not hold, or where binary data without type checks runs out, and the error names the list.
TEST_F(SerializationTest, AListWhoseSizePromisesMoreItemsThanItHoldsEndsWithAnErrorNamingIt) {
  struct Case {
    Manager::SerializeMode mode;
    Manager::SerializeCheck check;
    // With a further value behind the list, a read that runs past the two items meets bytes that
    // belong to something else instead of the end of the data.
    bool followedByMoreData;
  };
  std::vector<Case> cases;
  for (Manager::SerializeMode mode : {Manager::eModeBinary, Manager::eModeXML}) {
    for (Manager::SerializeCheck check : {Manager::eCheckTypes, Manager::eNoCheckTypes}) {
      for (bool more : {false, true}) cases.push_back({mode, check, more});
    }
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + "/" + std::to_string(c.check) + (c.followedByMoreData ? "/more" : ""));
    Write("Dat/list.sav", c.mode, c.check, [&](Manager& m) {
      CManagerAccess::OpenNode(m, "Names", TVector);
      // The list is written by hand, as SerializeVector refuses a count that differs from its
      // items.
      m.Serialize(ULong(1000000000), "size");
      m.Serialize(Long(7), "d0");
      m.Serialize(Long(8), "d1");
      CManagerAccess::CloseNode(m);
      if (c.followedByMoreData) m.Serialize(std::string("after the list"), "After");
    });
    std::vector<Long> named;
    // Just the start is compared, because the item at which the read stops depends on the format
    // and on what follows the list.
    EXPECT_THAT(ErrorOf([&] { Read("Dat/list.sav", [&](Manager& m) { UnserializeItem(m, named, "Names", nullptr); }); }),
                StartsWith("List <Names> of 1000000000 items: item d"));
    // At least two, not exactly two: without type checks, binary bytes after the list can pass for
    // further items. Items read before the error stay in the vector.
    ASSERT_GE(named.size(), 2u);
    EXPECT_EQ(named[0], 7);
    EXPECT_EQ(named[1], 8);
    // Read by a caller that opened the list's node itself.
    std::vector<Long> unnamed;
    // Here the node is opened by ReadNode and UnserializeVector is not given its name, so the
    // message speaks of a list without one.
    EXPECT_THAT(ErrorOf([&] { Read("Dat/list.sav", [&](Manager& m) { ReadNode(m, "Names", TVector, unnamed); }); }),
                StartsWith("A list of 1000000000 items: item d"));
  }
}

// The innermost list that falls short is told, inside the item of each list around it.
TEST_F(SerializationTest, AShortListInsideAnotherIsNamedWithTheItemThatHoldsIt) {
  Put("Dat/nested.xml",
      "<?xml version=\"1.0\" ?><VarNoth><data><Rows><size>1</size>"
      "<d0><size>3</size><d0>1.5</d0></d0></Rows></data></VarNoth>");
  std::vector<std::vector<float>> rows;
  // Rows promises one item and has it, but that inner list promises three and holds only d0, 1.5.
  // Its d1 fails first, and the finished message runs from the outermost list to the cause.
  EXPECT_EQ(ErrorOf([&] { Read("Dat/nested.xml", [&](Manager& m) { UnserializeItem(m, rows, "Rows", nullptr); }); }),
            "List <Rows> of 1 items: item d0 is missing or damaged\n"
            "List <d0> of 3 items: item d1 is missing or damaged\n"
            "Node <d1> not found inside node <d0>");
}
