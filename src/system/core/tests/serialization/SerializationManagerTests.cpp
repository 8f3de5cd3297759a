// The manager's life cycle and the binary chunk format, byte for byte.
#include <cstdlib>
#include <cstring>
#include <functional>

#include "support/MemoryFile.h"
#include "serialization/SerializationFixture.h"

using namespace SerializationTesting;
using Varnoth::SerializeHelper::SerializeType;

namespace {

// Turns bytes into spaced pairs of digits, so "\x01\x2A" becomes "01 2A" and a failed comparison
// shows which byte differs. Empty input gives an empty text.
std::string Hex(const std::string& bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text;
  // The bytes are taken as unsigned char, so that the shift gives 0 to 15. A negative char would
  // index outside the digit table.
  for (unsigned char c : bytes) {
    if (!text.empty()) text += ' ';
    text += kDigits[c >> 4];
    text += kDigits[c & 15];
  }
  return text;
}

// One value of every type the manager writes; all zero until filled.
struct AllValues {
  signed char int8 = 0;
  unsigned char uint8 = 0;
  short int16 = 0;
  unsigned short uint16 = 0;
  Long int32 = 0;
  ULong uint32 = 0;
  Int64 int64 = 0;
  UInt64 uint64 = 0;
  float real = 0;
  double precise = 0;
  bool flag = false;
  HashString key;
  std::string text;
  Math::CPoint2f point2;
  Math::CPoint3f point3;
  Math::CPoint4f point4;
  Math::CQuatf quat;
  Math::CMatrix4f matrix;
  Math::CTransformf transform;
  Math::CColorf color;
  Math::CColorb colorBytes;
  // Not part of VisitBoth: raw bytes need a length and go through SerializeRaw and UnserializeRaw,
  // so the round-trip test handles them on their own.
  unsigned char raw[3] = {};

  // The values are chosen so that a lost sign or a narrowed width changes them, and the fractions
  // are exact in binary, so the test can compare with == even after a trip through text.
  static AllValues Filled() {
    AllValues v;
    v.int8 = -7;
    // Above 127, so it would turn negative if it were handled as a signed byte. The 60000 and
    // 4000000000 below do the same for 16 and 32 bits.
    v.uint8 = 250;
    v.int16 = -30000;
    v.uint16 = 60000;
    v.int32 = -2000000000;
    v.uint32 = 4000000000u;
    // Needs more than 32 bits, so cutting it to 32 would leave 0.
    v.int64 = -(Int64{1} << 40);
    // Sets the highest and some of the lowest bits, so that losing either half or reading it as
    // signed shows.
    v.uint64 = (UInt64{1} << 63) + 5;
    v.real = 0.25f;
    v.precise = -1.0 / 8;
    v.flag = true;
    v.key = "Key";
    v.text = "text";
    v.point2 = {1, 2};
    v.point3 = {1, 2, 3};
    v.point4 = {1, 2, 3, 4};
    v.quat = {0.5f, -0.5f, 0.25f, 1};
    // Gives the sixteen cells different values from -7.5 to 7.5, so swapped rows and columns are
    // noticed: i = 6 puts -1.5 in m[1][2], while m[2][1] gets 1.5.
    for (int i = 0; i < 16; ++i) v.matrix.m[i / 4][i % 4] = static_cast<float>(i) - 7.5f;
    for (int i = 0; i < 9; ++i) v.transform.basis.m[i / 3][i % 3] = static_cast<float>(i) * 0.5f;
    v.transform.translation = {10, 20, 30};
    v.color = {0.5f, 0.25f, 1, 0};
    v.colorBytes = {255, 128, 0, 64};
    // With raw[0] left at zero the block is 00 AB FF: a zero byte that must not end it and two
    // bytes with the high bit set.
    v.raw[1] = 0xAB;
    v.raw[2] = 0xFF;
    return v;
  }
};

// Every value of two sets side by side, under its node name: one list for writing, reading and
// comparing, so that they cannot drift apart.
template <class Read, class Written, class Op>
void VisitBoth(Read& a, Written& b, Op op) {
  // The order here is the order in the file. Binary nodes carry no names, so writing and reading
  // must visit the values in the same sequence. A value added here must also be counted in
  // CheckedSize.
  op(a.int8, b.int8, "Int8");
  op(a.uint8, b.uint8, "UInt8");
  op(a.int16, b.int16, "Int16");
  op(a.uint16, b.uint16, "UInt16");
  op(a.int32, b.int32, "Int32");
  op(a.uint32, b.uint32, "UInt32");
  op(a.int64, b.int64, "Int64");
  op(a.uint64, b.uint64, "UInt64");
  op(a.real, b.real, "Float");
  op(a.precise, b.precise, "Double");
  op(a.flag, b.flag, "Bool");
  op(a.key, b.key, "HashString");
  op(a.text, b.text, "String");
  op(a.point2, b.point2, "Point2");
  op(a.point3, b.point3, "Point3");
  op(a.point4, b.point4, "Point4");
  op(a.quat, b.quat, "Quat");
  op(a.matrix, b.matrix, "Matrix");
  op(a.transform, b.transform, "Transform");
  op(a.color, b.color, "Colorf");
  op(a.colorBytes, b.colorBytes, "Colorb");
}

// The general case. The overloads below take over for the types that are compared by their text or
// by their members.
template <class T>
bool Same(const T& a, const T& b) {
  return a == b;
}

// Compares the characters of the two keys, so a key that was read back must have the same text,
// whatever HashString itself compares.
bool Same(const HashString& a, const HashString& b) { return std::strcmp(a.c_str(), b.c_str()) == 0; }

// Where both templates fit, C++ picks the more specialised one, so a CColor comes here and not to
// the == version.
template <class T>
bool Same(const Math::CColor<T>& a, const Math::CColor<T>& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// A written value has its type byte and then exactly its bytes: strings add their "size" node.
ULong CheckedSize(const AllValues& v) {
  // One term for each value that is not a string, in the order of VisitBoth: 227 bytes. The 48 is
  // the transform, nine floats of basis and three of translation.
  const ULong values = 1 + 1 + 2 + 2 + 4 + 4 + 8 + 8 + 4 + 8 + 1 + 8 + 12 + 16 + 16 + 64 + 48 + 16 + 4;
  // Each of the two strings has a type byte, then the type byte and four bytes of its size node,
  // then its characters without a closing zero. "Key" and "text" give 12 + 3 + 4 = 19.
  const ULong strings = 2 * (1 + 1 + 4) + static_cast<ULong>(std::strlen(v.key.c_str()) + v.text.size());
  // The format byte, 19 type bytes for the values that are not strings, the two sums, then a type
  // byte and three bytes for the raw block: 1 + 19 + 227 + 19 + 1 + 3 = 270.
  return 1 + 19 + values + strings + 1 + 3;
}

// Reads one node of a type into a value that is then dropped.
template <class T>
std::function<void(Manager&)> Reads(const char* name) {
  // Captures the pointer and not the text, so the name must outlive the returned function. The
  // callers pass string literals.
  return [name](Manager& m) {
    T value{};
    // Objects are read through UnserializeObject and plain values through the manager's own
    // overloads. The choice is made at compile time, so only the branch that fits T has to
    // compile.
    if constexpr (std::is_same_v<T, AutoPtr<ISerializable>>) {
      UnserializeObject(m, value, name);
    } else {
      m.Unserialize(value, name);
    }
  };
}

// A saveable object whose data stops half-way with an error.
class CBroken : public CBaseSerializable {
public:
  const char* GetName() override { return "CBroken"; }
  // Not zero, so the manager accepts the object and the failure comes from within Serialize. The
  // class is only ever written here and needs no registration.
  ULong GetImplID() override { return 9203; }
  void Serialize(Manager& manager, void*) override {
    // Leaves a value in the open chunk before the error, so the write is abandoned with partial
    // content and with the chunk unfinished.
    manager.Serialize(Long{7}, "Before");
    Raise("Broken half-way");
  }
};

// Opens the node "Pending" and in it the chunk of a CByteHolder holding 0x11, and leaves both open.
void OpenPendingChunk(Manager& manager) {
  // The caller decides what happens to the two open levels: dropping the manager abandons them,
  // while CloseChunk and then CloseNode complete an object that reads back as a CByteHolder.
  CManagerAccess::OpenNode(manager, "Pending", Varnoth::SerializeHelper::TUserClass);
  std::string chunkName = "CByteHolder";
  ULong instanceID = 0;
  // Class id and version match what CByteHolder reports for itself, and the data that follows
  // matches its Serialize, so a reader cannot tell this chunk from one written by SerializeObject.
  ULong implID = CByteHolder::implID;
  unsigned char version = 2;
  CManagerAccess::OpenChunk(manager, chunkName, instanceID, implID, version);
  // Differs from the 0x2A a new CByteHolder starts with, so finding 0x11 after reading proves that
  // the value came from the file.
  manager.Serialize(static_cast<unsigned char>(0x11), "Byte");
}

}  // namespace

TEST_F(SerializationTest, BinaryFilesMatchTheirGoldenBytes) {
  // The stored files fix the format independently of the reader: a change made to writing and
  // reading alike would pass a round trip but fail here.
  struct Case {
    const char* golden;
    Manager::SerializeCheck check;
    std::function<void(Manager&)> body;
  } cases[] = {
      {"empty-check.bin", Manager::eCheckTypes, [](Manager&) {}},
      {"empty-nocheck.bin", Manager::eNoCheckTypes, [](Manager&) {}},
      {"null-reference.bin", Manager::eCheckTypes,
       [](Manager& m) { SerializeObject(m, AutoPtr<ISerializable>(), "Nothing"); }},
      {"int32-check.bin", Manager::eCheckTypes, [](Manager& m) { m.Serialize(Long{512}, "Width"); }},
      {"int32-nocheck.bin", Manager::eNoCheckTypes, [](Manager& m) { m.Serialize(Long{512}, "Width"); }},
      {"first-object.bin", Manager::eCheckTypes, [](Manager& m) { SerializeObject(m, Make<CByteHolder>(), "Holder"); }},
      {"empty-string.bin", Manager::eCheckTypes, [](Manager& m) { m.Serialize(std::string(), "Label"); }},
  };
  for (const Case& c : cases) {
    Write("Dat/golden.bin", Manager::eModeBinary, c.check, c.body);
    EXPECT_EQ(Hex(Bytes("Dat/golden.bin")), Hex(Golden(c.golden))) << c.golden;
  }

  // Reads the file left by the last case, the empty string, so that case must stay last. The label
  // starts with other text to show that an empty string is really stored into it.
  Read("Dat/golden.bin", [](Manager& m) {
    std::string label = "unchanged";
    m.Unserialize(label, "Label");
    EXPECT_EQ(label, "");
  });
  Put("Dat/object.bin", Golden("first-object.bin"));
  Read("Dat/object.bin", [](Manager& m) {
    AutoPtr<ISerializable> holder;
    UnserializeObject(m, holder, "Holder");
    ASSERT_NE(As<CByteHolder>(holder), nullptr);
    EXPECT_EQ(As<CByteHolder>(holder)->byte, 0x2A);
  });
}

TEST_F(SerializationTest, EveryValueTypeReadsBackInBothFormatsWithAndWithoutTypeChecks) {
  const AllValues written = AllValues::Filled();
  for (Manager::SerializeMode mode : {Manager::eModeBinary, Manager::eModeXML}) {
    for (Manager::SerializeCheck check : {Manager::eCheckTypes, Manager::eNoCheckTypes}) {
      Write("Dat/all.sav", mode, check, [&](Manager& m) {
        // Both arguments are the same set because writing needs just one; the lambda ignores the
        // second.
        VisitBoth(written, written,
                  [&](const auto& value, const auto&, const char* name) { m.Serialize(value, name); });
        m.SerializeRaw(written.raw, 3, "Raw");
      });
      SCOPED_TRACE(std::to_string(mode) + "/" + std::to_string(check));
      AllValues read;
      Read("Dat/all.sav", [&](Manager& m) {
        // Read is told neither the mode nor the check, so both must have been recognised from the
        // file itself.
        EXPECT_EQ(m.GetMode(), mode);
        EXPECT_EQ(m.GetCheck(), check);
        VisitBoth(read, read, [&](auto& value, auto&, const char* name) { m.Unserialize(value, name); });
        m.UnserializeRaw(read.raw, 3, "Raw");
      });
      VisitBoth(read, written, [](const auto& r, const auto& w, const char* name) { EXPECT_TRUE(Same(r, w)) << name; });
      // Compared as ints, so that a failure prints numbers and not characters.
      EXPECT_EQ(std::vector<int>(read.raw, read.raw + 3), std::vector<int>(written.raw, written.raw + 3));
      if (mode == Manager::eModeBinary && check == Manager::eCheckTypes) {
        // CheckedSize counts type bytes, which exist only in a binary file written with type
        // checks.
        EXPECT_EQ(Bytes("Dat/all.sav").size(), CheckedSize(written));
      }
    }
  }
}

TEST_F(SerializationTest, NestedChunkSizesCountTheirOwnHeaderAndEverythingInside) {
  AutoPtr<CNode> outer = Make<CNode>();
  AutoPtr<CNode> inner = Make<CNode>();
  outer->next = AutoPtr<ISerializable>(inner);
  Write("Dat/nested.bin", Manager::eModeBinary, Manager::eNoCheckTypes,
        [&](Manager& m) { SerializeObject(m, outer, "Outer"); });
  const std::string bytes = Bytes("Dat/nested.bin");
  // Takes the offset of a chunk header and reads the two low bytes of the size field, which starts
  // 9 bytes in. That is enough for sizes below 65536.
  auto sizeAt = [&](std::size_t header) {
    return static_cast<ULong>(static_cast<unsigned char>(bytes[header + 9])) |
           static_cast<ULong>(static_cast<unsigned char>(bytes[header + 10])) << 8;
  };
  // Inner: header, value, two null references.  Outer: header, value, the inner chunk, a null reference.
  const ULong innerSize = 13 + 4 + 13 + 13;
  // The inner header follows the format byte, the outer header and the outer value, at offset 18.
  // Its size is 13 + 4 + 13 + 13 = 43, because a null reference still takes a full header.
  EXPECT_EQ(sizeAt(1 + 13 + 4), innerSize);
  // The outer size includes the whole inner chunk: 13 + 4 + 43 + 13 = 73. The format byte belongs
  // to no chunk, so the file is 74 bytes long.
  EXPECT_EQ(sizeAt(1), 13 + 4 + innerSize + 13);
  EXPECT_EQ(bytes.size(), 1 + 13 + 4 + innerSize + 13);
  outer->next = nullptr;
}

TEST_F(SerializationTest, DamagedBinaryFilesGiveTheFormatsErrors) {
  // The errors differ by how much is left: with nothing after the format byte the message names
  // the node, while a value or header that has begun and is cut short gives the general message
  // about too many bytes.
  struct Case {
    const char* what;
    std::string bytes;
    std::function<void(Manager&)> read;
    std::string error;
  } cases[] = {
      {"float read as long", std::string("\x01\x08\x00\x00\xC0\x3F", 6), Reads<Long>("Width"),
       "Node <Width> type 8 differs from expected type 4"},
      {"past the end", std::string("\x00", 1), Reads<Long>("Extra"),
       "Unable to read node <Extra>, reading beyond buffer size"},
      {"cut value", std::string("\x01\x04\x00\x02", 4), Reads<Long>("Width"),
       "Trying to read too much bytes from buffer"},
      {"cut chunk header", std::string("\x00\x00\x00\x00\x00\x07", 6), Reads<AutoPtr<ISerializable>>("Holder"),
       "Trying to read too much bytes from buffer"},
      // A stored length of 4 GB is checked against the bytes that are there, not allocated.
      {"huge string", std::string("\x00\xFF\xFF\xFF\xFF", 5) + "abc", Reads<std::string>("Label"),
       "Trying to read too much bytes from buffer"},
  };
  for (const Case& c : cases) {
    Put("Dat/damaged.bin", c.bytes);
    // The error is caught inside the body, so Read still goes on to UnserializeEnd after the
    // failed read.
    Read("Dat/damaged.bin", [&](Manager& m) { EXPECT_EQ(ErrorOf([&] { c.read(m); }), c.error) << c.what; });
  }
}

TEST_F(SerializationTest, BinaryReadsGiveTrueOnlyForOneAndCutHashStringsAtAZeroByte) {
  // The format byte, two bools, then twice a length of 5 and five characters, 21 bytes. The
  // literal is split because a hex escape takes all the hex digits after it, and "\x00ab" would
  // become one character. The explicit length keeps the zero bytes.
  Put("Dat/values.bin", std::string("\x00\x02\x01\x05\x00\x00\x00"
                                    "ab\0cd"
                                    "\x05\x00\x00\x00"
                                    "ab\0cd",
                                    21));
  Read("Dat/values.bin", [](Manager& m) {
    // Each bool starts as the opposite of what is expected, so a read that stored nothing would
    // fail.
    bool two = true;
    bool one = false;
    HashString key;
    std::string text;
    m.Unserialize(two, "Two");
    m.Unserialize(one, "One");
    m.Unserialize(key, "Key");
    m.Unserialize(text, "Text");
    EXPECT_FALSE(two);
    EXPECT_TRUE(one);
    // The key is cut at the zero, yet all five of its bytes are consumed, or the text after it
    // would not read correctly.
    EXPECT_STREQ(key.c_str(), "ab");
    EXPECT_EQ(text, std::string("ab\0cd", 5));
  });
}

TEST_F(SerializationTest, AnEmptyOrMissingFileReadsAsEmptyAndChangesNothing) {
  Put("Dat/empty.sav", "");
  for (bool missing : {false, true}) {
    Manager manager;
    // No file at all must behave like a file of no bytes. The temporary AutoPtr lives until the
    // call has returned, so the raw pointer is valid throughout it.
    manager.UnserializeBegin(missing ? nullptr : vfs->OpenFile("Dat/empty.sav", 9).Get());
    EXPECT_EQ(manager.GetState(), Manager::eStateEmpty);
    Long value = 17;
    std::string text = "kept";
    // Reading from an empty source is no error. The variables keep what they had, which lets
    // callers set defaults before they read.
    manager.Unserialize(value, "Width");
    manager.Unserialize(text, "Label");
    EXPECT_EQ(value, 17);
    EXPECT_EQ(text, "kept");
    // Code that opens nodes itself learns from the false result that there is nothing to read.
    EXPECT_FALSE(CManagerAccess::OpenNode(manager, "Width", Varnoth::SerializeHelper::TInt32));
    std::vector<AutoPtr<ISerializable>> objects(1, AutoPtr<ISerializable>(Make<CNode>()));
    manager.Unserialize(&objects, nullptr);
    // The list keeps its entry. A file that was written without objects is different: reading that
    // one empties the vector.
    EXPECT_EQ(objects.size(), 1u);
    manager.UnserializeEnd();
    EXPECT_EQ(manager.GetState(), Manager::eStateIdle);
  }
}

TEST_F(SerializationTest, OnlyATextThatStartsWithTheXmlDeclarationIsReadAsXml) {
  // The single blank before the declaration is enough to make this a binary file.
  Put("Dat/blank.sav", " <?xml version=\"1.0\" ?><VarNoth><data /></VarNoth>");
  Put("Dat/xml.sav", "<?xml version=\"1.0\" ?><VarNoth typeCheck=\"no\"><data /></VarNoth>");
  // Shorter than the declaration it is compared with, so recognising XML must not depend on those
  // bytes being there.
  Put("Dat/short.sav", "<?xm");
  struct Case {
    const char* path;
    Manager::SerializeMode mode;
  } cases[] = {{"Dat/blank.sav", Manager::eModeBinary},
               {"Dat/xml.sav", Manager::eModeXML},
               {"Dat/short.sav", Manager::eModeBinary}};
  for (const Case& c : cases) {
    // Only the mode is asked for and no node is read, so the text taken as binary does not have to
    // make sense as data.
    Read(c.path, [&](Manager& m) { EXPECT_EQ(m.GetMode(), c.mode) << c.path; });
  }
}

TEST_F(SerializationTest, MisusedChunksAndFilesAreRefused) {
  Manager idle;
  std::string name;
  ULong id = 0;
  ULong implID = 0;
  unsigned char version = 0;
  // A chunk needs a file being written or read, and this manager has neither.
  EXPECT_EQ(ErrorOf([&] { CManagerAccess::OpenChunk(idle, name, id, implID, version); }), "Can not create main chunk");
  EXPECT_EQ(ErrorOf([&] { idle.Serialize(Long{1}, "Width"); }), "No file is being written or read");
  EXPECT_EQ(ErrorOf([&] { idle.SerializeBegin(nullptr, Manager::eModeBinary, Manager::eCheckTypes); }),
            "Serialization failed: can not create main chunk");
  for (Manager::SerializeMode mode : {Manager::eModeBinary, Manager::eModeXML}) {
    Manager manager;
    manager.SerializeBegin(Create("Dat/close.sav"), mode, Manager::eCheckTypes);
    // The main chunk belongs to SerializeBegin and SerializeEnd. A surplus CloseChunk is refused
    // without harm to the write, which then ends normally.
    EXPECT_EQ(ErrorOf([&] { CManagerAccess::CloseChunk(manager); }), "Trying to close main chunk");
    manager.SerializeEnd();
  }
}

TEST_F(SerializationTest, AFileIsWrittenOnlyWhenTheWriteEndsWhole) {
  struct Case {
    const char* what;
    std::function<void(Manager&)> end;  // ends or abandons a write that holds "Width"
    std::string error;                  // raised when the write ends
  } cases[] = {
      {"an object fails and the write is ended",
       [](Manager& m) {
         // The cause is reported here, when the object fails. SerializeEnd then raises nothing
         // more and drops the write.
         EXPECT_EQ(ErrorOf([&] { SerializeObject(m, Make<CBroken>(), "Broken"); }), "Broken half-way");
         m.SerializeEnd();
       },
       "<no error>"},
      {"an object fails and the manager goes",
       [](Manager& m) { ErrorOf([&] { SerializeObject(m, Make<CBroken>(), "Broken"); }); }, "<no error>"},
      {"the manager goes in the middle", [](Manager& m) { OpenPendingChunk(m); }, "<no error>"},
      {"a node is left open",
       [](Manager& m) {
         // No object has failed here, so an unbalanced write comes to light only in SerializeEnd,
         // which must report it instead of saving.
         CManagerAccess::OpenNode(m, "Open", Varnoth::SerializeHelper::TVector);
         m.SerializeEnd();
       },
       "Serialization failed: file Dat/save.sav not written, its nodes and chunks are not balanced"},
  };
  for (Manager::SerializeMode mode : {Manager::eModeBinary, Manager::eModeXML}) {
    for (const Case& c : cases) {
      Put("Dat/save.sav", "earlier");
      {
        // The inner block destroys the manager before the file is looked at, so cases that never
        // call SerializeEnd also cover what the destructor does.
        Manager manager;
        manager.SerializeBegin(Create("Dat/save.sav"), mode, Manager::eNoCheckTypes);
        manager.Serialize(Long{512}, "Width");
        // The value has been serialized, but the file must not change before the write ends.
        EXPECT_EQ(Bytes("Dat/save.sav"), "earlier");
        EXPECT_EQ(ErrorOf([&] { c.end(manager); }), c.error) << c.what;
      }
      EXPECT_EQ(Bytes("Dat/save.sav"), "earlier") << c.what << " " << mode;
      // An abandoned write must not leave a temporary file beside the real one.
      EXPECT_EQ(FilesIn("Dat"), std::vector<std::string>{"save.sav"}) << c.what;
    }
    // A write that ends whole replaces the file, and one ended after a failure leaves the manager
    // ready for the next.
    Manager manager;
    manager.SerializeBegin(Create("Dat/save.sav"), mode, Manager::eNoCheckTypes);
    // The returned error text is ignored; this failure only prepares the check that the same
    // manager can be used again.
    ErrorOf([&] { SerializeObject(manager, Make<CBroken>(), "Broken"); });
    manager.SerializeEnd();
    EXPECT_EQ(manager.GetState(), Manager::eStateIdle);
    manager.SerializeBegin(Create("Dat/save.sav"), mode, Manager::eNoCheckTypes);
    manager.Serialize(Long{512}, "Width");
    OpenPendingChunk(manager);
    // The levels close from the inside out, the chunk before the node that holds it. Both must be
    // closed before SerializeEnd, or the write counts as unbalanced.
    CManagerAccess::CloseChunk(manager);
    CManagerAccess::CloseNode(manager);
    manager.SerializeEnd();
    Read("Dat/save.sav", [](Manager& m) {
      Long width = 0;
      m.Unserialize(width, "Width");
      EXPECT_EQ(width, 512);
      AutoPtr<ISerializable> pending;
      UnserializeObject(m, pending, "Pending");
      ASSERT_NE(As<CByteHolder>(pending), nullptr);
      EXPECT_EQ(As<CByteHolder>(pending)->byte, 0x11);
    });
  }
  // A process that dies before the write ends leaves the earlier file whole.
  const std::string before = Bytes("Dat/save.sav");
  // The block runs in a child process. _Exit ends it at once without running destructors, so the
  // manager gets no chance to tidy up. The parent then compares the file with the bytes taken
  // before.
  EXPECT_EXIT(
      {
        Manager manager;
        manager.SerializeBegin(Create("Dat/save.sav"), Manager::eModeBinary, Manager::eNoCheckTypes);
        manager.Serialize(Long{1}, "Width");
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(Bytes("Dat/save.sav"), before);
}

TEST_F(SerializationTest, AFileThatCannotBeWrittenOrClosedIsAnErrorAndTheManagerCanGoOn) {
  struct Case {
    const char* what;
    // How many bytes the file in memory accepts before it takes no more.
    ULong room;
    // Whether Close succeeds. The second case takes all the data and fails only at this last step.
    bool closes;
  } cases[] = {{"a full disk: it takes the first eight bytes and no more", 8, true},
               {"a close that cannot put the file in place", CMemoryFile::kNoLimit, false}};
  for (Manager::SerializeMode mode : {Manager::eModeBinary, Manager::eModeXML}) {
    for (const Case& c : cases) {
      AutoPtr<CMemoryFile> file(new CMemoryFile("", 0, c.room, {"full.sav", "Dat/", "Dat/full.sav"}));
      // Gives up the reference that came with new, as Make does, so that the AutoPtr alone owns
      // the file.
      file->Release();
      file->closes = c.closes;
      Manager manager;
      manager.SerializeBegin(file.Get(), mode, Manager::eCheckTypes);
      // A hundred characters do not fit in eight bytes. No error is expected here, only when the
      // write ends.
      manager.Serialize(std::string(100, 'x'), "Text");
      EXPECT_EQ(ErrorOf([&] { manager.SerializeEnd(); }), "Serialization failed: can not write file Dat/full.sav")
          << c.what << " " << mode;
      // The failed end must still return the manager to idle, or the SerializeBegin that follows
      // could not start a new file.
      EXPECT_EQ(manager.GetState(), Manager::eStateIdle);

      // The manager is whole: the next file is written as usual.
      manager.SerializeBegin(Create("Dat/next.sav"), mode, Manager::eCheckTypes);
      manager.Serialize(Long{3}, "Three");
      manager.SerializeEnd();
      Read("Dat/next.sav", [](Manager& m) {
        Long three = 0;
        m.Unserialize(three, "Three");
        EXPECT_EQ(three, 3);
      });
    }
  }
}

TEST(SerializeByteOrder, SwapsTheBytesOfEachWidth) {
  using Varnoth::Core::CSerializeByteOrder;
  EXPECT_EQ(CSerializeByteOrder::SwapInt16(0x1234), 0x3412);
  EXPECT_EQ(CSerializeByteOrder::SwapInt32(0x12345678u), 0x78563412u);
  EXPECT_EQ(CSerializeByteOrder::SwapInt64(0x0102030405060708ull), 0x0807060504030201ull);
  // The swap is its own inverse, so doing it twice restores the value.
  EXPECT_EQ(CSerializeByteOrder::SwapFloat(CSerializeByteOrder::SwapFloat(1.5f)), 1.5f);
  // 1.0f has the bits 3F800000, which swap to 0000803F. The bits are compared because the swapped
  // pattern is a tiny number of no use as a float. The double below goes from 3FF0000000000000 to
  // 000000000000F03F in the same way.
  EXPECT_EQ(__builtin_bit_cast(std::uint32_t, CSerializeByteOrder::SwapFloat(1.0f)), 0x0000803Fu);
  EXPECT_EQ(__builtin_bit_cast(std::uint64_t, CSerializeByteOrder::SwapDouble(1.0)), 0x000000000000F03Full);
}
