// The XML chunk format: the printed layout, value texts, node names and lookup, chunk headers and
// damaged documents.
#include <functional>

#include "serialization/ChunkXML.h"
#include "serialization/SerializationFixture.h"
#include "SerializeHelperSTL.h"

using namespace SerializationTesting;
using namespace Varnoth::SerializeHelper;
using Varnoth::Core::CChunkXML;

namespace {

// Puts the nodes into the frame that the writer prints around its data. Documents to be read whose
// nodes carry no type attribute pass "no", which turns the type comparison off.
std::string Document(const std::string& nodes, const char* typeCheck = "yes") {
  return std::string("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\" ?>\n<VarNoth typeCheck=\"") +
         typeCheck + "\">\n\t<data>" + nodes + "</data>\n</VarNoth>";
}

// An object node with a single chunk whose header parts are given by the caller, so that a case
// can leave one out or change their order.
std::string Chunk(const std::string& header) {
  return "<Object type=\"TUserClass\"><CHUNK name=\"CByteHolder\">" + header + "</CHUNK></Object>";
}

// The value is captured by copy, so the returned function can sit in a case table and run later.
template <class T>
std::function<void(Manager&)> Writes(T value) {
  return [value](Manager& m) { m.Serialize(value, "V"); };
}

// Reads "V" into a value that starts as `start`.
template <class T>
std::function<void(Manager&)> ReadsBack(T expected, T start) {
  // `start` has to differ from `expected`: a read that left the value untouched would pass
  // otherwise.
  return [expected, start](Manager& m) {
    T value = start;
    m.Unserialize(value, "V");
    EXPECT_EQ(value, expected);
  };
}

}  // namespace

TEST_F(SerializationTest, XmlFilesMatchTheirGoldenText) {
  Write("Dat/empty.xml", Manager::eModeXML, Manager::eCheckTypes, [](Manager&) {});
  EXPECT_EQ(Bytes("Dat/empty.xml"), Golden("empty-check.xml"));

  AutoPtr<CByteHolder> holder = Make<CByteHolder>();
  holder->byte = 42;
  // Holds a zero byte and bytes above 0x7F, so the data can't be handled as text that ends at the
  // first zero.
  const unsigned char raw[3] = {0x00, 0xAB, 0xFF};
  Write("Dat/values.xml", Manager::eModeXML, Manager::eCheckTypes, [&](Manager& m) {
    m.Serialize(Long{512}, "Width");
    m.Serialize(false, "Flag");
    m.Serialize(1.5f, "Scale");
    m.Serialize(1.5, "Precise");
    m.Serialize(Math::CPoint2f{1, 2}, "Point");
    m.Serialize(Math::CColorb{255, 128, 0, 64}, "Tint");
    m.SerializeRaw(raw, 3, "Raw");
    m.Serialize(std::string("a  b & c"), "Label");
    SerializeObject(m, holder, "Child");
    SerializeObject(m, AutoPtr<ISerializable>(), "Nothing");
  });
  EXPECT_EQ(Bytes("Dat/values.xml"), Golden("values.xml"));

  // The stored golden text is read, not the file just written, so the reader is held to the format
  // even if reader and writer were to change together.
  Put("Dat/golden.xml", Golden("values.xml"));
  Read("Dat/golden.xml", [](Manager& m) {
    Long width = 0;
    Math::CColorb tint;
    unsigned char bytes[3] = {};
    std::string label;
    AutoPtr<ISerializable> child;
    // Starts as a live object, so that reading the null object has to clear the pointer and can't
    // pass by leaving it alone.
    AutoPtr<ISerializable> nothing = AutoPtr<ISerializable>(Make<CNode>());
    m.Unserialize(width, "Width");
    m.Unserialize(tint, "Tint");
    m.UnserializeRaw(bytes, 3, "Raw");
    m.Unserialize(label, "Label");
    UnserializeObject(m, child, "Child");
    UnserializeObject(m, nothing, "Nothing");
    EXPECT_EQ(width, 512);
    EXPECT_EQ(std::vector<int>({tint.r, tint.g, tint.b, tint.a}), std::vector<int>({255, 128, 0, 64}));
    EXPECT_EQ(std::vector<int>(bytes, bytes + 3), std::vector<int>({0x00, 0xAB, 0xFF}));
    EXPECT_EQ(label, "a  b & c");
    ASSERT_NE(As<CByteHolder>(child), nullptr);
    EXPECT_EQ(As<CByteHolder>(child)->byte, 42);
    EXPECT_EQ(nothing.Get(), nullptr);
  });

  // Without type checks the root says typeCheck="no" and the node is written without its type
  // attribute.
  Write("Dat/plain.xml", Manager::eModeXML, Manager::eNoCheckTypes,
        [](Manager& m) { m.Serialize(Long{512}, "Width"); });
  EXPECT_EQ(Bytes("Dat/plain.xml"),
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\" ?>\n"
            "<VarNoth typeCheck=\"no\">\n\t<data>\n\t\t<Width>512</Width>\n\t</data>\n</VarNoth>");
}

TEST_F(SerializationTest, XmlValueTextsAreWrittenAndReadAsTheFormatSays) {
  // The text has twelve numbers in groups of three, the nine of the basis and then the
  // translation. The 1 in m[0][0] therefore comes first and the 4 in translation.z last.
  Math::CTransformf transform;
  transform.basis.m[0][0] = 1;
  transform.translation.z = 4;
  // `text` is the node's whole line without its indentation. A 32-bit unsigned value is printed as
  // if signed: 3000000000 - 4294967296 = -1294967296, and reading it back wraps it to the same
  // bits. The numbers of a point are right-aligned to 12 characters with one space between them,
  // which is why the gaps in its text are uneven.
  struct Case {
    const char* what;
    std::function<void(Manager&)> write;
    std::string text;
    std::function<void(Manager&)> readBack;
  } cases[] = {
      {"false", Writes(false), "<V type=\"TBool\">False</V>", ReadsBack(false, true)},
      {"unsigned past 31 bits", Writes(ULong{3000000000u}), "<V type=\"TUInt32\">-1294967296</V>",
       ReadsBack(ULong{3000000000u}, ULong{0})},
      // 64-bit values keep their high half.
      {"unsigned 64-bit", Writes(UInt64{4294967296ull}), "<V type=\"TUInt64\">4294967296</V>",
       ReadsBack(UInt64{4294967296ull}, UInt64{0})},
      {"signed 64-bit", Writes(Int64{-5}), "<V type=\"TInt64\">-5</V>", ReadsBack(Int64{-5}, Int64{0})},
      {"point", Writes(Math::CPoint3f{1, -2, 3}), "<V type=\"TCPoint3f\">   1.0000000   -2.0000000    3.0000000</V>",
       ReadsBack(Math::CPoint3f{1, -2, 3}, Math::CPoint3f{})},
      {"transform", Writes(transform),
       "<V type=\"TCTransformf\">1.0000000 0.0000000 0.0000000, 0.0000000 0.0000000 0.0000000, 0.0000000 0.0000000 "
       "0.0000000, 0.0000000 0.0000000 4.0000000</V>",
       ReadsBack(transform, Math::CTransformf{})},
      // Seven decimals are the stored text: smaller magnitudes read back as 0.
      {"tiny float", Writes(1e-8f), "<V type=\"TFloat\">0.0000000</V>", ReadsBack(0.0f, 1.0f)},
  };
  for (const Case& c : cases) {
    Write("Dat/value.xml", Manager::eModeXML, Manager::eCheckTypes, c.write);
    // The two tabs in front and the line break behind belong to the search, so the full line has
    // to match and not just a part of it.
    EXPECT_NE(Bytes("Dat/value.xml").find("\t\t" + c.text + "\n"), std::string::npos) << c.what << "\n"
                                                                                      << Bytes("Dat/value.xml");
    Read("Dat/value.xml", c.readBack);
  }
}

TEST_F(SerializationTest, XmlTextsReadAsTheCLibraryReadsThem) {
  // The nodes have no types, so one text can be read as different kinds of value; Empty is read
  // both as a number and as a string below.
  Put("Dat/texts.xml", Document("<T1>True</T1><T2>true</T2><T3>1</T3><T4>TRUE</T4>"
                                "<Old>-1294967296</Old><Short>0A</Short><Half>1.5</Half><Empty></Empty>",
                                "no"));
  Read("Dat/texts.xml", [](Manager& m) {
    // Each flag starts as the opposite of what is expected, so a read that changed nothing would
    // show. The exact text "True" alone gives true here; "true", "1" and "TRUE" give false.
    bool flags[4] = {false, true, true, true};
    const char* names[4] = {"T1", "T2", "T3", "T4"};
    for (int i = 0; i < 4; ++i) m.Unserialize(flags[i], names[i]);
    EXPECT_EQ(std::vector<bool>(flags, flags + 4), std::vector<bool>({true, false, false, false}));
    // A 64-bit value stored as its signed low half reads back as before.
    UInt64 old = 0;
    m.Unserialize(old, "Old");
    // The text is read as a signed number and widened: -1294967296 has the low half 0xB2D05E00,
    // which is 3000000000, and its sign fills the high half with ones.
    EXPECT_EQ(old, 0xFFFFFFFFB2D05E00ull);
    // The text "0A" holds one byte, so the other two keep the values they start with.
    unsigned char raw[3] = {1, 2, 3};
    m.UnserializeRaw(raw, 3, "Short");
    EXPECT_EQ(std::vector<int>(raw, raw + 3), std::vector<int>({0x0A, 2, 3}));
    // One number is stored for two coordinates: x takes 1.5 and y keeps its 7.
    Math::CPoint2f half{7, 7};
    m.Unserialize(half, "Half");
    EXPECT_EQ(half, (Math::CPoint2f{1.5f, 7}));
    // An empty text leaves a number as it was but makes a string empty, so the two start values
    // have to be told apart from the result.
    Long unchanged = 9;
    std::string emptied = "x";
    m.Unserialize(unchanged, "Empty");
    m.Unserialize(emptied, "Empty");
    EXPECT_EQ(unchanged, 9);
    EXPECT_EQ(emptied, "");
  });
}

TEST_F(SerializationTest, XmlNodeNamesMayHoldOnlyLettersDigitsHyphensAndUnderscores) {
  const std::string refused = "Node name can contain only alpha-numeric characters, hyphens (-) and underscores (_)";
  // The names are bytes in ISO-8859-1. The letters 0xE9, 0xC0 and 0xFF are taken, while 0xE7, the
  // no-break space 0xA0 and the multiplication sign 0xD7 are refused. The literal with 0xA0 is
  // split in two because a hex escape swallows the hex digits that follow it, and the letter b is
  // one.
  struct Case {
    std::string name;
    std::string error;
  } cases[] = {
      {"", "Node name can't be null"},
      {"a b", "Invalid node name <a b>. Node name can't contain white spaces"},
      {"a.b", "Invalid node name <a.b>. " + refused},
      {"a(b", "Invalid node name <a(b>. " + refused},
      {"a)b", "Invalid node name <a)b>. " + refused},
      {"caf\xE7", "Invalid node name <caf\xE7>. " + refused},
      // Names that XML cannot hold, which would make the whole file unreadable.
      {"1st", "Invalid node name <1st>. " + refused},
      {"-a", "Invalid node name <-a>. " + refused},
      {"a\tb", "Invalid node name <a\tb>. " + refused},
      {"a\nb", "Invalid node name <a\nb>. " + refused},
      {"a\"b", "Invalid node name <a\"b>. " + refused},
      {"a\x7F", "Invalid node name <a\x7F>. " + refused},
      {"a\xA0" "b", "Invalid node name <a\xA0" "b>. " + refused},
      {"x\xD7y", "Invalid node name <x\xD7y>. " + refused},
      {"Good-name_2", "<no error>"},
      {"_9-", "<no error>"},
      {"\xE9t\xE9", "<no error>"},
      {"\xC0\xFF", "<no error>"},
  };
  for (const Case& c : cases) {
    // A new manager for each name, so a refused name can't influence the next case. The writing is
    // ended after a refusal too.
    Manager manager;
    manager.SerializeBegin(Create("Dat/names.xml"), Manager::eModeXML, Manager::eCheckTypes);
    EXPECT_EQ(ErrorOf([&] { manager.Serialize(Long{1}, c.name.c_str()); }), c.error) << c.name;
    manager.SerializeEnd();
    if (c.error != "<no error>") continue;
    // A name the writer takes reads back.
    Read("Dat/names.xml", [&](Manager& m) {
      Long v = 0;
      EXPECT_EQ(ErrorOf([&] { m.Unserialize(v, c.name.c_str()); }), "<no error>") << c.name;
      EXPECT_EQ(v, 1) << c.name;
    });
  }
  // The reader checks the name before it searches: the error for "a.b" is about the name and not
  // about a missing node.
  Put("Dat/names.xml", Document("<Good-name_2>1</Good-name_2>", "no"));
  Read("Dat/names.xml", [](Manager& m) {
    Long v = 0;
    EXPECT_EQ(ErrorOf([&] { m.Unserialize(v, "a.b"); }),
              "Invalid node name <a.b>. Node name can contain only "
              "alpha-numeric characters, hyphens (-) and underscores (_)");
  });
}

TEST_F(SerializationTest, XmlNodesAreFoundByNameInAnyOrder) {
  Write("Dat/order.xml", Manager::eModeXML, Manager::eCheckTypes, [](Manager& m) {
    m.Serialize(Long{1}, "A");
    m.Serialize(Long{2}, "B");
    m.Serialize(1.5f, "Scale");
  });
  Read("Dat/order.xml", [](Manager& m) {
    Long a = 0;
    Long b = 0;
    // B is read first, so the search for A begins behind A's place and has to come round to the
    // front.
    m.Unserialize(b, "B");
    m.Unserialize(a, "A");
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(ErrorOf([&] { m.Unserialize(a, "Missing"); }), "Node <Missing> not found inside node <data>");
    // Scale was written as a float and the document has type checks on, so reading it into an
    // integer is refused instead of converted.
    Long scale = 0;
    EXPECT_EQ(ErrorOf([&] { m.Unserialize(scale, "Scale"); }), "Node <Scale> type differs from expected type");
  });
}

TEST_F(SerializationTest, XmlNodesOfOneNameAreTakenAfterTheNodeReadLast) {
  Put("Dat/repeated.xml", Document("<X>1</X><Y>5</Y><X>2</X>", "no"));
  Read("Dat/repeated.xml", [](Manager& m) {
    std::vector<Long> values(4, 0);
    m.Unserialize(values[0], "X");
    m.Unserialize(values[1], "X");  // the next X after the first
    m.Unserialize(values[2], "Y");  // none after the second X: the first Y
    m.Unserialize(values[3], "X");  // the next X after that Y
    EXPECT_EQ(values, (std::vector<Long>{1, 2, 5, 2}));
  });
}

TEST_F(SerializationTest, ItemsWrittenInReverseOrderAreFoundInALinearNumberOfSteps) {
  // Walking every sibling for every item would look at n * n / 2 elements.
  for (int items : {4000, 8000}) {
    std::string nodes;
    // The nodes run from the highest number down to d0 while the loop below reads d0 first, so a
    // search that goes forward from the last node read has to pass nearly the whole list for each
    // item.
    for (int i = items - 1; i >= 0; --i) nodes += "<d" + std::to_string(i) + ">" + std::to_string(i) + "</d" + std::to_string(i) + ">";
    const std::string text = Document(nodes, "no");
    bool typeChecks = false;
    AutoPtr<CChunkXML> chunk(new CChunkXML(text.c_str(), typeChecks));
    // The new object already has a reference of its own and the AutoPtr adds one. Giving the first
    // back leaves the AutoPtr as the owner; without this the chunk would leak.
    chunk->Release();
    for (int i = 0; i < items; ++i) {
      Long value = -1;
      // The type given here tells ReadBytes how to turn the node's text into bytes, so it has to
      // fit the variable that receives them.
      chunk->OpenReadNode(("d" + std::to_string(i)).c_str(), TInt32);
      chunk->ReadBytes(&value, sizeof value);
      chunk->CloseReadNode();
      ASSERT_EQ(value, i);
    }
    // For 8000 items the limit is 64000 elements, where walking the siblings would take about 32
    // million. Running two sizes shows that the count grows with the number of items and not with
    // its square.
    EXPECT_LT(chunk->GetElementsVisited(), 8u * items) << items;
  }
}

TEST_F(SerializationTest, XmlChunkHeadersMustBeComplete) {
  // An empty instID counts as not found. The parts also have to come in the order instID, implID,
  // version, data: the fourth case has a version, but in front of the implID, and it is reported
  // as missing.
  struct Case {
    std::string nodes;
    std::string error;
  } cases[] = {
      {"<Object type=\"TUserClass\" />", "Chunk node not found"},
      {Chunk("<instID></instID><implID>7</implID><version>2</version><data />"), "Chunk instance ID not found"},
      {Chunk("<instID>0</instID><version>2</version><data />"), "Chunk implementation ID not found"},
      {Chunk("<instID>0</instID><version>2</version><implID>7</implID><data />"), "Chunk version not found"},
      {Chunk("<instID>0</instID><implID>7</implID><version>2</version>"), "Chunk data not found"},
  };
  for (const Case& c : cases) {
    Put("Dat/chunk.xml", Document(c.nodes));
    Read("Dat/chunk.xml", [&](Manager& m) {
      AutoPtr<ISerializable> object;
      EXPECT_EQ(ErrorOf([&] { UnserializeObject(m, object, "Object"); }), c.error) << c.nodes;
    });
  }
}

TEST_F(SerializationTest, XmlStringsKeepTheirWhiteSpaceAndTheirWholeLength) {
  // Covers what an XML round trip tends to lose: runs of spaces, spaces at the ends, texts of
  // white space alone, markup characters, bytes above 0x7F and long texts. XML parsers are meant
  // to turn a plain "\r\n" into "\n", so the carriage return comes back only if the format
  // protects it.
  const std::string texts[] = {"a  b",
                               "line\nbreak\r\n",
                               "\ttab",
                               " lead",
                               "trail ",
                               "<&>\"'",
                               " ",
                               "\n",
                               " \t\r\n ",
                               "caf\xE9 \x80",
                               std::string(2000, 'x'),
                               std::string(20000, 'y') + "z"};
  for (const std::string& text : texts) {
    // The same text goes through both string types, since each has its own overload for writing
    // and reading.
    const HashString key(text);
    Write("Dat/text.xml", Manager::eModeXML, Manager::eCheckTypes, [&](Manager& m) {
      m.Serialize(text, "Text");
      m.Serialize(key, "Key");
    });
    Read("Dat/text.xml", [&](Manager& m) {
      std::string read;
      HashString readKey;
      m.Unserialize(read, "Text");
      m.Unserialize(readKey, "Key");
      EXPECT_EQ(read, text) << text.substr(0, 20);
      EXPECT_STREQ(readKey.c_str(), key.c_str()) << text.substr(0, 20);
    });
  }
}

TEST_F(SerializationTest, AChunkReadIntoAFixedBufferCutsALongerText) {
  const std::string text = Document("<Long>" + std::string(2000, 'a') + "</Long>", "no");
  // Starts as the opposite of what the document says: the constructor has to set it from the
  // typeCheck attribute.
  bool typeChecks = true;
  AutoPtr<CChunkXML> chunk(new CChunkXML(text.c_str(), typeChecks));
  chunk->Release();
  EXPECT_FALSE(typeChecks);
  // The result and its closing zero fill the buffer exactly: 1018 characters, 5 for the "[...]"
  // mark and 1 for the zero make 1024, and 250 + 5 + 1 make 256. With 10 bytes the text is cut to
  // 9 characters without the mark.
  struct Case {
    ULong count;
    std::string read;
  } cases[] = {
      {1024, std::string(1018, 'a') + "[...]"}, {256, std::string(250, 'a') + "[...]"}, {10, std::string(9, 'a')}};
  for (const Case& c : cases) {
    // Filled with question marks and not zeros, so the closing zero has to come from ReadBytes.
    std::vector<char> buffer(c.count, '?');
    // The same node is opened again for each case: it is the only one of its name, and the search
    // comes back to it after it was read.
    chunk->OpenReadNode("Long", TString);
    chunk->ReadBytes(buffer.data(), c.count);
    chunk->CloseReadNode();
    EXPECT_EQ(std::string(buffer.data()), c.read) << c.count;
  }
  // A vector is a container type with no text form of its own, so the node opens but its bytes
  // can't be read. Type checks are off in this document, so opening it with another type raises no
  // error.
  chunk->OpenReadNode("Long", TVector);
  EXPECT_EQ(ErrorOf([&] {
              char b[4];
              chunk->ReadBytes(b, 4);
            }),
            "Trying to unserialize an unknown data format");
  // Without a document text the chunk is one for writing. The vector node is refused there in the
  // same way, when bytes are written and not when it is opened.
  AutoPtr<CChunkXML> writing(new CChunkXML(nullptr, true));
  writing->Release();
  writing->OpenWriteNode("List", TVector);
  EXPECT_EQ(ErrorOf([&] { writing->WriteBytes("abcd", 4); }), "Trying to serialize an unknown data format");
}

TEST_F(SerializationTest, DamagedOrDeepXmlDocumentsAreRefusedBeforeTheyAreRead) {
  // Gives `depth` opening tags followed by as many closing ones; with an empty `close` the tags
  // stay open.
  auto nested = [](int depth, const std::string& open, const std::string& close) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += open;
    for (int i = 0; i < depth; ++i) text += close;
    return text;
  };
  const std::string prefix = "Error while parsing XML file Dat/bad.xml, description: ";
  // The first three cases are a document cut off in the middle, one without a root and one without
  // a data node. The nested ones go 5000 levels deep against a limit of 4096. In the last case the
  // 5000 tags stand inside a comment and must not count: the real elements are only VarNoth, data
  // and two empty siblings, three levels deep.
  struct Case {
    std::string text;
    std::string error;
  } cases[] = {
      {"<?xml version=\"1.0\" ?><VarNoth><data>", prefix + "Error reading Element value."},
      {"<?xml version=\"1.0\" ?>", prefix + "The document has no root element"},
      {"<?xml version=\"1.0\" ?><VarNoth />", prefix + "The root element has no \"data\" element"},
      // Quoted "/>" must not hide the nesting from the check.
      {Document(nested(5000, "<a b=\"/>\">", "</a>")), prefix + "Elements nested deeper than 4096 levels"},
      {Document(nested(5000, "<a>", "</a>")), prefix + "Elements nested deeper than 4096 levels"},
      {Document(std::string("<!--") + nested(5000, "<a>", "") + "--><a/><a/>"), "<no error>"},
  };
  for (const Case& c : cases) {
    Put("Dat/bad.xml", c.text);
    Manager manager;
    // UnserializeBegin itself has to report the damage, before a single value is asked for.
    EXPECT_EQ(ErrorOf([&] { manager.UnserializeBegin(vfs->OpenFile("Dat/bad.xml", 9)); }), c.error)
        << c.text.substr(0, 60);
  }
}
