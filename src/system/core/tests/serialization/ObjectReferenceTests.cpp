// Whole objects in files: instance ids, shared objects, cycles, null references, and the classes a
// file may ask to create.
#include <functional>

#include "serialization/SerializationFixture.h"

using namespace SerializationTesting;

namespace {

// A plain object that cannot be saved.
class CPlain : public CBaseObject {
public:
  const char* GetName() override { return "CPlain"; }
};

// It leaves GetImplID to the base class, and the refusal test expects the manager to see 0 for it.
// That is what separates it from CNode, which returns an id of its own.
class CNoId : public CBaseSerializable {
public:
  const char* GetName() override { return "CNoId"; }
};

// Answers ISerializable to the conversion that makes it, and then no more.
class CFickle : public CBaseSerializable {
public:
  const char* GetName() override { return "CFickle"; }
  ICommon* GetInterface(Long id) override {
    // The && counts only requests for ISerializable. The first one sees 0 and goes on to the base
    // class; from the second on the counter is above 0 and the answer is null. Other interface ids
    // leave the counter alone.
    if (id == ISerializable::iid && m_answered++ > 0) return nullptr;
    return CBaseSerializable::GetInterface(id);
  }

private:
  int m_answered = 0;
};

// Stands in as the factory of class 9303, so a class can be registered as serializable and still
// yield no object.
ICommon* CreateNothing() { return nullptr; }

// A binary file without type checks holding one object chunk header.
std::string ChunkOfClass(ULong implID, ULong instanceID = 0) {
  // One format byte, left at zero for no type checks, then the 13-byte header: instance id at 1,
  // class id at 5, version at 9 and size at 10. The version stays 0.
  std::string bytes(1 + 13, '\0');
  for (int i = 0; i < 4; ++i) {
    // Both ids go in lowest byte first. Class 9201 is 0x23F1, so bytes 5 to 8 become F1 23 00 00.
    bytes[1 + i] = static_cast<char>(instanceID >> (8 * i));
    bytes[5 + i] = static_cast<char>(implID >> (8 * i));
  }
  // The size field counts its own header, so 13 means a chunk with no content. The value fits the
  // lowest byte and the other three stay zero.
  bytes[10] = 13;
  return bytes;
}

// Reads four bytes, lowest first. The cast through unsigned char keeps a byte such as 0xF1 from
// being sign-extended over the higher bytes. There is no range check, so the caller must leave
// four bytes after the offset.
ULong FieldAt(const std::string& bytes, std::size_t at) {
  ULong value = 0;
  for (int i = 0; i < 4; ++i) value |= static_cast<ULong>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  return value;
}

// Instance ids in the order objects are first met: the root 0, its next 1; the top-level "Shared"
// node is an empty chunk naming the id its object got inside the root.
void ExpectInstanceIDs(const std::string& bytes) {
  EXPECT_EQ(FieldAt(bytes, 1), 0u);
  // Without type bytes the root's chunk is its 13-byte header, then its 4-byte value, then the
  // header of its next node, which puts that header at offset 18.
  EXPECT_EQ(FieldAt(bytes, 1 + 13 + 4), 1u);
  // A reference is a bare header, so the last 13 bytes of the file are the whole "Shared" node.
  // Its object got id 2 because b, written as part of the root, reaches it before the root writes
  // its own "Other".
  const std::size_t last = bytes.size() - 13;
  EXPECT_EQ(std::vector<ULong>({FieldAt(bytes, last), FieldAt(bytes, last + 4), FieldAt(bytes, last + 9)}),
            std::vector<ULong>({2, CNode::implID, 13}));
}

}  // namespace

// Identity is checked by comparing pointers, not values: a reader that made a second copy of the
// shared node or of the root would still get the numbers right but fail here.
TEST_F(SerializationTest, AGraphWithACycleASharedObjectAndANullReadsBackInBothFormats) {
  for (Manager::SerializeMode mode : {Manager::eModeBinary, Manager::eModeXML}) {
    for (Manager::SerializeCheck check : {Manager::eCheckTypes, Manager::eNoCheckTypes}) {
      SCOPED_TRACE(std::to_string(mode) + "/" + std::to_string(check));
      AutoPtr<CNode> a = Make<CNode>();
      AutoPtr<CNode> b = Make<CNode>();
      AutoPtr<CNode> shared = Make<CNode>();
      a->value = 1, b->value = 2, shared->value = 3;
      a->next = AutoPtr<ISerializable>(b);
      // Closes the cycle a to b to a. The writer must recognise the root while it is still in the
      // middle of writing it.
      b->next = AutoPtr<ISerializable>(a);
      a->other = AutoPtr<ISerializable>(shared);
      b->other = AutoPtr<ISerializable>(shared);
      Write("Dat/graph.sav", mode, check, [&](Manager& m) {
        SerializeObject(m, a, "Root");
        SerializeObject(m, shared, "Shared");
      });
      // The two nodes hold counted references to each other and would never be freed, so the cycle
      // is cut once the file is written. The nodes that were read get the same treatment at the
      // end of the pass.
      b->next = nullptr;
      if (mode == Manager::eModeBinary && check == Manager::eNoCheckTypes) ExpectInstanceIDs(Bytes("Dat/graph.sav"));

      std::vector<AutoPtr<ISerializable>> objects;
      Read("Dat/graph.sav", [&](Manager& m) { m.Unserialize(&objects, nullptr); });
      // Only the two top-level nodes are listed. The second node of the cycle is reached through
      // the root alone.
      ASSERT_EQ(objects.size(), 2u);
      CNode* readA = As<CNode>(objects[0]);
      ASSERT_NE(readA, nullptr);
      CNode* readB = As<CNode>(readA->next);
      ASSERT_NE(readB, nullptr);
      EXPECT_EQ(readB->next.Get(), objects[0].Get());
      EXPECT_EQ(readA->other.Get(), objects[1].Get());
      EXPECT_EQ(readB->other.Get(), objects[1].Get());
      CNode* readShared = As<CNode>(objects[1]);
      EXPECT_EQ(std::vector<Long>({readA->value, readB->value, readShared->value}), std::vector<Long>({1, 2, 3}));
      EXPECT_EQ(readShared->next.Get(), nullptr);
      // Three nodes in the file name this object, yet its content is read once; the others resolve
      // to the object already made.
      EXPECT_EQ(readShared->unserializeCalls, 1);
      // CNode reports version 3 when it is written, and the reader must hand that stored number to
      // Unserialize.
      EXPECT_EQ(readA->readVersion, 3);
      readB->next = nullptr;
    }
  }
}

TEST_F(SerializationTest, ObjectsThatCannotBeSavedStopTheWrite) {
  struct Case {
    AutoPtr<ICommon> object;
    std::string error;
  } cases[] = {
      {AutoPtr<ICommon>(Make<CNoId>()), "Trying to serialize object CNoId with implID = 0"},
      {AutoPtr<ICommon>(static_cast<IBaseObject*>(Make<CPlain>().Get())),
       "Trying to serialize a non-ISerializable object"},
  };
  for (const Case& c : cases) {
    Put("Dat/refused.sav", "earlier");
    Manager manager;
    manager.SerializeBegin(Create("Dat/refused.sav"), Manager::eModeBinary, Manager::eCheckTypes);
    // A good value goes in first, so the failed write already holds data that must not reach the
    // disk.
    manager.Serialize(Long{1}, "Before");
    EXPECT_EQ(ErrorOf([&] { SerializeObject(manager, c.object, "Object"); }), c.error);
    // The write lacks the object, so ending it leaves the earlier file.
    EXPECT_EQ(ErrorOf([&] { manager.SerializeEnd(); }), "<no error>");
    EXPECT_EQ(Bytes("Dat/refused.sav"), "earlier") << c.error;
  }
}

TEST_F(SerializationTest, AFileCreatesOnlyClassesRegisteredAsSerializable) {
  // Registered with the kernel directly, without RegisterObjectClass, so the kernel can create the
  // class but it is not marked as saveable.
  kernel.RegisterObject(9301, "None", Factory<CNode>, "Test::Unmarked");
  kernel.RegisterObject(9302, "None", Factory<CPlain>, "Test::PlainFirst");
  // The id is already taken by CPlain. The second registration must not make it saveable, or a
  // file could ask for a class that was never meant to be loaded; the IsSerializable check after
  // the loop confirms this.
  Core::RegisterObjectClass<CNode>(kernel, 9302, "None", Factory<CNode>, "Test::NodeSecond");
  Core::RegisterObjectClass<CNode>(kernel, 9303, "None", CreateNothing, "Test::Nothing");
  Core::RegisterObjectClass<CFickle>(kernel, 9304, "None", Factory<CFickle>, "Test::Fickle");
  struct Case {
    ULong implID;
    std::string error;
  } cases[] = {
      {5, "Unable to create object with implid 5"},  // the logger class, which would start a program
      {77777, "Unable to create object with implid 77777"},
      {9301, "Unable to create object with implid 9301"},
      {9302, "Unable to create object with implid 9302"},
      {9303, "Unable to create object with implid 9303"},
      {9304, "Trying to unserialize a non-ISerializable object"},
      {CByteHolder::implID, "Unable to read node <Byte>, reading beyond buffer size"},  // made, and reading
  };
  for (const Case& c : cases) {
    Put("Dat/class.bin", ChunkOfClass(c.implID));
    Read("Dat/class.bin", [&](Manager& m) {
      AutoPtr<ISerializable> object;
      // The last case shows how far a permitted class gets: the object is made, and its
      // Unserialize then asks for "Byte" in a file that ends right after the header.
      EXPECT_EQ(ErrorOf([&] { UnserializeObject(m, object, "Object"); }), c.error) << c.implID;
    });
  }
  EXPECT_FALSE(kernel.IsSerializable(9302));
  // Removing a class must also remove its saveable mark, so that the mark cannot outlive the
  // registration.
  kernel.UnRegisterObject(CByteHolder::implID);
  EXPECT_FALSE(kernel.IsSerializable(CByteHolder::implID));
}

TEST_F(SerializationTest, TheFilesObjectListEndsAtTheEndOrAtATopLevelNull) {
  AutoPtr<CNode> first = Make<CNode>();
  AutoPtr<CNode> second = Make<CNode>();
  struct Case {
    std::function<void(Manager&)> write;
    // The number of entries expected when the file is read into a vector.
    size_t listed;
    // The result expected when the same file is read as one object, which works only for a list of
    // exactly one.
    std::string single;
  } cases[] = {
      {[](Manager&) {}, 0, "Unserialize: vector size(0) is not 1. This stream must be unserialized in a vector"},
      {[&](Manager& m) { SerializeObject(m, first, "One"); }, 1, "<no error>"},
      {[&](Manager& m) {
         SerializeObject(m, first, "One");
         SerializeObject(m, second, "Two");
       },
       2, "Unserialize: vector size(2) is not 1. This stream must be unserialized in a vector"},
      {[&](Manager& m) {
         SerializeObject(m, first, "One");
         SerializeObject(m, AutoPtr<ISerializable>(), "None");
         SerializeObject(m, second, "Two");
       },
       1, "<no error>"},
  };
  for (Manager::SerializeMode mode : {Manager::eModeBinary, Manager::eModeXML}) {
    for (const Case& c : cases) {
      Write("Dat/list.sav", mode, Manager::eCheckTypes, c.write);
      // Starts with three null entries, so the size check also proves that reading replaces the
      // old content instead of adding to it. With nothing written the vector must shrink to 0.
      std::vector<AutoPtr<ISerializable>> objects(3);
      Read("Dat/list.sav", [&](Manager& m) { m.Unserialize(&objects, nullptr); });
      EXPECT_EQ(objects.size(), c.listed) << mode;
      Read("Dat/list.sav", [&](Manager& m) {
        AutoPtr<ISerializable> single;
        EXPECT_EQ(ErrorOf([&] { single = m.Unserialize(nullptr); }), c.single) << mode;
        if (c.single == "<no error>") {
          EXPECT_NE(As<CNode>(single), nullptr);
        }
      });
    }
  }
  // A file of no bytes at all gives the same error as a written file without objects, since both
  // lead to an empty list.
  Put("Dat/list.sav", "");
  Read("Dat/list.sav", [](Manager& m) {
    EXPECT_EQ(ErrorOf([&] { m.Unserialize(nullptr); }),
              "Unserialize: vector size(0) is not 1. This stream must be unserialized in a vector");
  });
}

TEST_F(SerializationTest, AManagerRemembersWrittenObjectsAcrossFilesUntilReset) {
  AutoPtr<CByteHolder> holder = Make<CByteHolder>();
  Manager manager;
  // Uses the one manager for all three files, unlike the fixture's Write, which makes a fresh
  // manager each time and so could not show what is remembered.
  auto writeHolder = [&](const char* path) {
    manager.SerializeBegin(Create(path), Manager::eModeBinary, Manager::eNoCheckTypes);
    SerializeObject(manager, holder, "Holder");
    manager.SerializeEnd();
  };
  writeHolder("Dat/first.bin");
  writeHolder("Dat/second.bin");
  // The format byte, a 13-byte header and the single data byte: 15 in all, with no type bytes.
  EXPECT_EQ(Bytes("Dat/first.bin").size(), 1u + 13 + 1);
  // Only a reference to the first file's object, which a reader of this file alone cannot resolve.
  EXPECT_EQ(Bytes("Dat/second.bin"), std::string("\0\0\0\0\0\x07\0\0\0\x02\x0D\0\0\0", 14));
  // Forgets the objects met so far, so the holder gets instance id 0 again and is written in full,
  // byte for byte as in the first file.
  manager.Reset();
  writeHolder("Dat/third.bin");
  EXPECT_EQ(Bytes("Dat/third.bin"), Bytes("Dat/first.bin"));
}

TEST_F(SerializationTest, ObjectChunksNestAtMostFiveHundredAndTwelveDeep) {
  const std::string error = "Chunks nested deeper than 512 levels";
  AutoPtr<CLink> head = Make<CLink>();
  // Each new link goes in front and holds the previous head, which makes a chain of 601 links,
  // well past the limit of 512.
  for (int i = 0; i < 600; ++i) {
    AutoPtr<CLink> link = Make<CLink>();
    link->next = AutoPtr<ISerializable>(head);
    head = link;
  }
  Manager writer;
  writer.SerializeBegin(Create("Dat/chain.bin"), Manager::eModeBinary, Manager::eNoCheckTypes);
  EXPECT_EQ(ErrorOf([&] { SerializeObject(writer, head, "Head"); }), error);
  writer.SerializeEnd();

  // A crafted file of 600 nested chunks is refused the same way, without exhausting the stack.
  std::string chain(1, '\0');
  // Each header has its own instance id, so it asks for a new object instead of referring to an
  // earlier one. The substr drops the format byte, of which the file has just one, and leaves 13
  // bytes per link.
  for (ULong i = 0; i < 600; ++i) chain += ChunkOfClass(CLink::implID, i).substr(1);
  Put("Dat/chain.bin", chain);
  Read("Dat/chain.bin", [&](Manager& m) {
    AutoPtr<ISerializable> read;
    EXPECT_EQ(ErrorOf([&] { UnserializeObject(m, read, "Head"); }), error);
  });
  while (head.Get() != nullptr) head = AutoPtr<CLink>(static_cast<CLink*>(head->next.Get()));
}
