// The draped-position buffer over real mesh buffers: positions read from one mesh and put back on
// another of the same vertex count only, and saved as "DrapedPos" in both chunk file formats.
#include <string>
#include <vector>

#include "ConfigSystem.h"
#include "GarmentKernel.h"
#include "Mirevo/IDrapedPosBuffer.h"
#include "RecordingRenderSystem.h"
#include "SerializeHelperSTL.h"
#include "SerializationManager.h"
#include "Voxadel/IMeshBuffer.h"

namespace {

using namespace GarmentTesting;
using Core::CSerializationManager;
using FileSystem::IFile;
using Core::ISerializable;
using Math::CPoint3f;
using Mirevo::IDrapedPosBuffer;
using Voxadel::IMeshBuffer;

constexpr ULong kMeshBufferClass = 704804;
constexpr ULong kBufferClass = 90302;
constexpr const char* kRenderSystemKey = "RenderSystem.renderSystem";

// Where vertex i of a test mesh lies.
CPoint3f Spread(ULong i) { return {float(i), 2.0f * float(i), -0.5f * float(i)}; }
CPoint3f Origin(ULong) { return {0, 0, 0}; }

std::vector<CPoint3f> Vertices(IMeshBuffer& mesh) {
  std::vector<CPoint3f> vertices;
  for (ULong i = 0; i < mesh.GetNumVertices(); ++i) vertices.push_back(mesh.GetVertex(i));
  return vertices;
}

class DrapedPosBufferTest : public GarmentKernel {
protected:
  void SetUp() override {
    GarmentKernel::SetUp();
    buffer = Make<IDrapedPosBuffer>(kBufferClass);
    ASSERT_NE(buffer.Get(), nullptr);
  }
  void TearDown() override {
    buffer = nullptr;
    if (kernel.GetConfigSystem()->ExistProperty(kRenderSystemKey)) kernel.GetConfigSystem()->RemoveProperty(kRenderSystemKey);
    GarmentKernel::TearDown();
  }

  // A mesh of `count` vertices placed by `place`, with one face, built once.
  AutoPtr<IMeshBuffer> Mesh(ULong count, CPoint3f (*place)(ULong)) {
    AutoPtr<IMeshBuffer> mesh = Make<IMeshBuffer>(kMeshBufferClass);
    for (ULong i = 0; i < count; ++i) mesh->AddVertex(place(i));
    if (count >= 3) mesh->AddFace({{0, 1, 2}, 0});
    EXPECT_TRUE(mesh->Update(false));
    return mesh;
  }
  // A render system that records the buffers handed to it.
  AutoPtr<recording::CRenderSystem> RecordingRender() {
    AutoPtr<recording::CRenderSystem> render = recording::Made<recording::CRenderSystem>();
    kernel.GetConfigSystem()->AddPropertyObject(kRenderSystemKey, render->GetInterface(ICommon::iid));
    return render;
  }

  AutoPtr<IFile> Create(const char* path) { return vfs->CreateFile(path, 34, kWritableFolder, Data().c_str(), "./"); }
  template <class Body>
  void Write(const char* path, CSerializationManager::SerializeMode mode, Body body) {
    CSerializationManager manager;
    manager.SerializeBegin(Create(path), mode, CSerializationManager::eCheckTypes);
    body(manager);
    manager.SerializeEnd();
  }
  template <class Body>
  void Read(const char* path, Body body) {
    CSerializationManager manager;
    manager.UnserializeBegin(vfs->OpenFile(path, 9));
    body(manager);
    manager.UnserializeEnd();
  }

  AutoPtr<IDrapedPosBuffer> buffer;
};

// A mesh of another vertex count is refused and left as it was, not even rebuilt; one of the same
// count takes the positions and is handed to the render system at once.
TEST_F(DrapedPosBufferTest, PositionsGoOnlyToAMeshOfTheSameVertexCount) {
  AutoPtr<IMeshBuffer> draped = Mesh(100, Spread);
  buffer->ReadFromMesh(draped);
  AutoPtr<recording::CRenderSystem> render = RecordingRender();

  AutoPtr<IMeshBuffer> smaller = Mesh(99, Origin);
  EXPECT_FALSE(buffer->WriteToMesh(smaller));
  EXPECT_EQ(Vertices(*smaller), std::vector<CPoint3f>(99, CPoint3f{0, 0, 0}));
  EXPECT_TRUE(render->made.empty()) << "the refused mesh was not built";

  AutoPtr<IMeshBuffer> same = Mesh(100, Origin);
  EXPECT_TRUE(buffer->WriteToMesh(same));
  EXPECT_EQ(Vertices(*same), Vertices(*draped));
  EXPECT_FALSE(render->made.empty()) << "built and handed over before any draw";
}

// Reading again replaces what the buffer held; an empty mesh leaves it empty.
TEST_F(DrapedPosBufferTest, ReadingAMeshReplacesThePositionsHeld) {
  buffer->ReadFromMesh(Mesh(5, Spread));
  buffer->ReadFromMesh(Mesh(3, Origin));
  EXPECT_TRUE(buffer->WriteToMesh(Mesh(3, Spread)));
  EXPECT_FALSE(buffer->WriteToMesh(Mesh(5, Spread)));
  buffer->ReadFromMesh(Mesh(0, Origin));
  EXPECT_FALSE(buffer->WriteToMesh(Mesh(3, Spread)));
}

// "DrapedPos" is a list: "size" 3, then "d0" to "d2", in order, in both formats; an object chunk
// of it reads back, made by its class id, with the positions in their order; reading into a buffer
// that holds positions replaces them.
TEST_F(DrapedPosBufferTest, ThreePositionsAreSavedAsAListAndReadBackInOrder) {
  const std::vector<CPoint3f> positions = {{1, 2, 3}, {-4, 5.5f, 0}, {0, 0, 1e6f}};
  AutoPtr<IMeshBuffer> saved = Make<IMeshBuffer>(kMeshBufferClass);
  for (const CPoint3f& p : positions) saved->AddVertex(p);
  buffer->ReadFromMesh(saved);
  AutoPtr<ISerializable> savable(buffer);
  ASSERT_NE(savable.Get(), nullptr);
  for (CSerializationManager::SerializeMode mode : {CSerializationManager::eModeBinary, CSerializationManager::eModeXML}) {
    SCOPED_TRACE(mode);
    Write("node.sav", mode, [&](CSerializationManager& m) { savable->Serialize(m, nullptr); });
    Read("node.sav", [&](CSerializationManager& m) {
      ASSERT_TRUE(SerializeHelper::CManagerAccess::OpenNode(m, "DrapedPos", SerializeHelper::TVector));
      ULong size = 0;
      m.Unserialize(size, "size");
      EXPECT_EQ(size, 3u);
      for (ULong i = 0; i < 3; ++i) {
        CPoint3f read;
        m.Unserialize(read, ("d" + std::to_string(i)).c_str());
        EXPECT_EQ(read, positions[i]) << i;
      }
      SerializeHelper::CManagerAccess::CloseNode(m);
    });

    AutoPtr<IDrapedPosBuffer> holding = Make<IDrapedPosBuffer>(kBufferClass);
    holding->ReadFromMesh(Mesh(5, Spread));
    Read("node.sav", [&](CSerializationManager& m) {
      AutoPtr<ISerializable>(holding)->Unserialize(m, 0, nullptr);
    });
    AutoPtr<IMeshBuffer> target = Mesh(3, Origin);
    EXPECT_TRUE(holding->WriteToMesh(target));
    EXPECT_EQ(Vertices(*target), positions);

    Write("chunk.sav", mode, [&](CSerializationManager& m) { SerializeHelper::SerializeObject(m, savable, "Draped"); });
    AutoPtr<ISerializable> read;
    Read("chunk.sav", [&](CSerializationManager& m) { SerializeHelper::UnserializeObject(m, read, "Draped"); });
    ASSERT_NE(read.Get(), nullptr);
    EXPECT_NE(read.Get(), savable.Get());
    EXPECT_EQ(read->GetImplID(), kBufferClass);
    AutoPtr<IDrapedPosBuffer> loaded(read);
    ASSERT_NE(loaded.Get(), nullptr);
    target = Mesh(3, Origin);
    EXPECT_TRUE(loaded->WriteToMesh(target));
    EXPECT_EQ(Vertices(*target), positions);
  }
}

}  // namespace
