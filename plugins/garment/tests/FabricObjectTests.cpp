// The fabric as an object: made by its class, dirty until its first build, rebuilt lazily and told
// "UpdateMesh" by name only, telling its listeners after each rebuild unless quiet, its hull round
// the render mesh, its vertex values refused past their end, and what it only stores.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ErrorHandler.h"
#include "FabricFixture.h"
#include "Render/IRenderSystemClient.h"
#include "Voxadel/IPhysicController.h"

namespace {

using namespace GarmentTesting;
using Math::CPoint3f;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

using ObjectTest = FabricTest;

Mirevo::StripGeometry OneQuad() { return Grid(1, 1); }

TEST_F(ObjectTest, AnswersItsInterfacesAndStartsWithOneDefaultRecordAndOnePiece) {
  EXPECT_EQ(fabric->GetImplID(), kFabricClass);
  EXPECT_EQ(fabric->GetInterface(Mirevo::IFabric::iid), static_cast<ICommon*>(fabric.Get()));
  EXPECT_NE(fabric->GetInterface(Render::IRenderSystemClient::iid), nullptr);
  EXPECT_NE(fabric->GetInterface(Voxadel::IPhysicController::iid), nullptr);
  EXPECT_NE(fabric->GetInterface(Mirevo::INotifyGenerator::iid), nullptr) << "the pickable base's";
  EXPECT_NE(fabric->GetInterface(Mirevo::ISensitive::iid), nullptr);
  EXPECT_EQ(fabric->GetInterface(999999), nullptr);

  EXPECT_EQ(fabric->GetNumElements(), 0);
  EXPECT_EQ(fabric->GetNumPieces(), 1u);
  ASSERT_EQ(fabric->GetNumMaterials(), 1u);
  std::string name;
  EXPECT_NE(fabric->GetPieceMaterialName(0, name), nullptr) << "the default material, loaded from " << kFabricEffect;
  EXPECT_EQ(name, "Default");
  EXPECT_THAT(FabricErrors(), IsEmpty());
  EXPECT_NE(fabric->GetPieceMesh(0), nullptr) << "a piece the fabric never searched has an empty mesh";
  EXPECT_EQ(fabric->GetPieceMesh(0)->GetNumVertices(), 0u);
}

// An effect that does not load leaves the fabric without a default material: it says so once, and
// is built and drawn all the same.
class BrokenEffectTest : public FabricTest {
protected:
  bool MountsRunTree() const override { return false; }
  void ProvideFabricEffect() override {
    const std::filesystem::path effect = std::filesystem::path(Data()) / kFabricEffect;
    std::filesystem::create_directories(effect.parent_path());
    std::ofstream(effect) << "technique T\n{\n\tpass p0\n\t{\n\t\tNoSuchState = true;\n\t}\n}\n";
  }
};

TEST_F(BrokenEffectTest, AFabricWhoseEffectDoesNotLoadIsBuiltWithoutAMaterialAndSaysSo) {
  ASSERT_EQ(FabricErrors().size(), 1u);
  EXPECT_THAT(FabricErrors()[0], HasSubstr("without its default material"));
  std::string name;
  EXPECT_EQ(fabric->GetPieceMaterialName(0, name), nullptr);
  EXPECT_EQ(name, "Default");
  NewStrip(OneQuad());
  UseStrips();
  fabric->UpdateMesh();
  EXPECT_EQ(Built(Mesh()).GetNumIndices(), 6u);
  EXPECT_EQ(FabricErrors().size(), 1u);
}

// The first read builds an empty mesh and tells once, with no parameters; the next read does not
// build again.
TEST_F(ObjectTest, ANewFabricIsDirtyAndItsFirstGetMeshBuildsAndTellsOnce) {
  EXPECT_TRUE(Concrete(*fabric).IsDirty());
  EXPECT_THAT(heard->heard, IsEmpty());
  Voxadel::IMeshBuffer* mesh = fabric->GetMesh();
  ASSERT_NE(mesh, nullptr);
  EXPECT_FALSE(Concrete(*fabric).IsDirty());
  EXPECT_EQ(mesh->GetNumVertices(), 0u);
  EXPECT_EQ(mesh->GetNumFaces(), 0u);
  EXPECT_EQ(Concrete(*fabric).NumVertexValues(), 0u);
  EXPECT_THAT(heard->heard, ElementsAre("UpdateMesh"));
  EXPECT_FALSE(heard->withParameters);
  EXPECT_EQ(fabric->GetMesh(), mesh);
  EXPECT_EQ(heard->heard.size(), 1u) << "a clean fabric is not rebuilt";
}

// The scene draws the render mesh: its one sub-object, rebuilt at the first draw only, the
// transform left as it came.
TEST_F(ObjectTest, GetSubObjectRebuildsADirtyFabricOnceAndHandsOutTheRenderMesh) {
  NewStrip(OneQuad());
  UseStrips();
  auto* client = static_cast<Render::IRenderSystemClient*>(fabric->GetInterface(Render::IRenderSystemClient::iid));
  EXPECT_EQ(client->GetNumSubObjects(nullptr), 1u);
  for (int draw = 0; draw < 2; ++draw) {
    Render::IRenderSystemClient* sub = nullptr;
    Math::CTransformf transform = Math::CTransformf::Identity();
    client->GetSubObject(7, sub, transform);
    EXPECT_EQ(sub, fabric->GetMesh()->GetInterface(Render::IRenderSystemClient::iid));
    EXPECT_EQ(transform, Math::CTransformf::Identity());
  }
  EXPECT_EQ(Mesh().GetNumFaces(), 2u);
  EXPECT_THAT(heard->heard, ElementsAre("UpdateMesh"));
  EXPECT_EQ(client->GetMaterial(), nullptr);
  EXPECT_EQ(client->GetVertexBuffer(), nullptr);
}

// Each of the three operations does its work whether quiet or not; only the telling differs.
TEST_F(ObjectTest, QuietRebuildsAndCommitsDoTheirWorkAndTellNothing) {
  struct Case {
    const char* name;
    void (*run)(Mirevo::IFabric&);
    bool rebuilds;
  };
  const Case cases[] = {
      {"UpdateMesh", [](Mirevo::IFabric& f) { f.UpdateMesh(); }, true},
      {"UpdateMeshGeometry", [](Mirevo::IFabric& f) { f.UpdateMeshGeometry(); }, true},
      {"CommitMesh", [](Mirevo::IFabric& f) { f.CommitMesh(); }, false},
  };
  NewStrip(OneQuad());
  UseStrips();
  fabric->GetMesh();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool quiet : {true, false}) {
      heard->heard.clear();
      strips[0]->SetVertexPosition(0, {-1, -2, quiet ? 3.0f : 4.0f});
      Generator(*fabric).GetNotification("UpdateMesh", nullptr);
      fabric->SetQuiet(quiet);
      c.run(*fabric);
      if (c.rebuilds) {
        EXPECT_FALSE(Concrete(*fabric).IsDirty());
        EXPECT_EQ(Mesh().GetVertex(0), (CPoint3f{-1, -2, quiet ? 3.0f : 4.0f}));
      }
      EXPECT_EQ(heard->heard.size(), quiet ? 0u : 1u);
    }
  }
  // The commit hands the render mesh as it stands to the render system.
  fabric->SetQuiet(true);
  Mesh().SetVertex(0, {5, 6, 7});
  fabric->CommitMesh();
  EXPECT_EQ(Built(Mesh()).GetVertex(Built(Mesh()).GetIndex(0)), (CPoint3f{5, 6, 7}));
}

// Only the exact name makes the fabric dirty.
TEST_F(ObjectTest, OnlyTheExactNameUpdateMeshMakesItDirty) {
  struct Case {
    const char* name;
    bool dirty;
  };
  const Case cases[] = {{"UpdateMesh", true},  {"UpdateMeshes", false}, {"UpdateMes", false}, {"updatemesh", false},
                        {"Update", false},     {"", false},             {"ForceEvaluate", false}, {nullptr, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name != nullptr ? c.name : "(null)");
    fabric->GetMesh();
    ASSERT_FALSE(Concrete(*fabric).IsDirty());
    Generator(*fabric).GetNotification(c.name, nullptr);
    EXPECT_EQ(Concrete(*fabric).IsDirty(), c.dirty);
  }
}

// Changing an element does not make the fabric dirty: whoever changes it says so.
TEST_F(ObjectTest, ElementsAreHeldAsGivenAndTheirChangesWaitForUpdateMesh) {
  Mirevo::IStrip& a = NewStrip(OneQuad());
  Mirevo::IStrip& b = NewStrip(Grid(1, 1, NoFlags, 5));
  fabric->SetNumElements(3);
  EXPECT_EQ(fabric->GetNumElements(), 3);
  EXPECT_EQ(fabric->GetElement(2), nullptr);
  fabric->SetElement(0, &a);
  fabric->SetElement(2, &b);
  EXPECT_EQ(fabric->GetElement(0), &a);
  EXPECT_EQ(Mesh().GetNumFaces(), 4u) << "an element never set contributes nothing";
  a.SetVertexPosition(0, {9, 9, 9});
  EXPECT_EQ(Mesh().GetVertex(0), (CPoint3f{0, 0, 0}));
  Generator(*fabric).GetNotification("UpdateMesh", nullptr);
  EXPECT_EQ(Mesh().GetVertex(0), (CPoint3f{9, 9, 9}));

  a.SetCut(true);
  b.SetCut(true);
  fabric->ClearCutFlags();
  EXPECT_FALSE(a.IsCut());
  EXPECT_FALSE(b.IsCut());
  fabric->SetNumElements(1);
  EXPECT_EQ(fabric->GetNumElements(), 1);
  EXPECT_EQ(fabric->GetElement(0), &a);
}

// Asked for the box hull, the fabric boxes its render mesh as it is now; other kinds get nothing.
TEST_F(ObjectTest, TheBoxHullHoldsTheRenderMeshsCurrentBox) {
  NewStrip(Grid(2, 1));
  UseStrips();
  fabric->GetMesh();
  auto* controller = static_cast<Voxadel::IPhysicController*>(fabric->GetInterface(Voxadel::IPhysicController::iid));
  EXPECT_EQ(controller->GetHullObject(12345), nullptr);
  EXPECT_EQ(controller->GetHullObject(Voxadel::IHull::iid), nullptr);
  for (CPoint3f moved : {CPoint3f{-3, 0.5f, 2}, CPoint3f{4, 7, -1}}) {
    Mesh().SetVertex(1, moved);
    AutoPtr<Voxadel::IHull> hull = controller->GetHullObject(Voxadel::IBoxHull::iid);
    ASSERT_NE(hull, nullptr);
    AutoPtr<Voxadel::IBoxHull> box(hull);
    ASSERT_NE(box, nullptr);
    CPoint3f min, max;
    box->GetBox(min, max);
    Mesh().ComputeBoundingBox();
    EXPECT_EQ(min, Mesh().GetBoundingBox().min);
    EXPECT_EQ(max, Mesh().GetBoundingBox().max);
    EXPECT_EQ(max, fabric->GetBoundingBox().max);
  }
}

// One value per render vertex, zero after every full rebuild; past the end is the engine's error,
// naming the index, and changes nothing.
TEST_F(ObjectTest, VertexValuesAreOnePerVertexAndRefusedPastTheirEnd) {
  NewStrip(OneQuad());
  UseStrips();
  fabric->UpdateMesh();
  ASSERT_EQ(Concrete(*fabric).NumVertexValues(), 4u);
  fabric->SetVertexValue(3, 0.75f);
  EXPECT_EQ(fabric->GetVertexValue(3), 0.75f);
  EXPECT_EQ(fabric->GetVertexValue(0), 0.0f);
  for (ULong past : {4u, 5u, 0xFFFFFFFFu}) {
    try {
      fabric->GetVertexValue(past);
      ADD_FAILURE() << "read " << past;
    } catch (const Core::CException& refused) {
      EXPECT_THAT(refused.GetDescription(), HasSubstr("vertex value " + std::to_string(past)));
    }
    EXPECT_THROW(fabric->SetVertexValue(past, 1.0f), Core::CException);
  }
  EXPECT_EQ(Concrete(*fabric).NumVertexValues(), 4u);
  fabric->UpdateMesh();
  EXPECT_EQ(fabric->GetVertexValue(3), 0.0f);
}

// A listener that reads the values while it hears of a rebuild reads the new mesh's.
TEST_F(ObjectTest, ListenersHearOfARebuildWithTheValuesAlreadySizedToIt) {
  class CReader : public CObject<CBaseObject, Mirevo::INotifyGenerator> {
  public:
    explicit CReader(Mirevo::IFabric& fabric) : m_fabric(fabric) {}
    const char* GetName() override { return "Reader"; }
    void ConnectObject(INotifyGenerator*) override {}
    void DisconnectObject(INotifyGenerator*) override {}
    void SendNotification(const char*, Mirevo::CNotificationParameters*) override {}
    void GetNotification(const char*, Mirevo::CNotificationParameters*) override {
      lastVertex = m_fabric.GetVertexValue(m_fabric.GetMesh()->GetNumVertices() - 1);
      m_fabric.SetVertexValue(0, 0.5f);
    }
    float lastVertex = -1;

  private:
    Mirevo::IFabric& m_fabric;
  };
  NewStrip(OneQuad());
  UseStrips();
  AutoPtr<CReader> reader(new CReader(*fabric));
  reader->Release();
  Generator(*fabric).ConnectObject(reader.Get());
  fabric->UpdateMesh();
  EXPECT_EQ(reader->lastVertex, 0.0f);
  EXPECT_EQ(fabric->GetVertexValue(0), 0.5f) << "what the listener wrote stays";
  Generator(*fabric).DisconnectObject(reader.Get());
}

TEST_F(ObjectTest, TheUserValueIsOnlyStored) {
  NewStrip(OneQuad());
  UseStrips();
  fabric->SetUserValue(0xDEADBEEFu);
  fabric->UpdateMesh();
  fabric->FindPieces();
  fabric->ResetPieceMaterials();
  fabric->SetTransparent(true, true);
  fabric->SetSingleMaterial(nullptr, nullptr);
  EXPECT_EQ(fabric->GetUserValue(), 0xDEADBEEFu);
  fabric->SetUserValue(7);
  EXPECT_EQ(fabric->GetUserValue(), 7u);
}

// The fabric names the face it is asked about when the face has no origin.
TEST_F(ObjectTest, FaceOriginsAreAddressedAndAFaceWithoutOneIsRefused) {
  NewStrip(OneQuad());
  UseStrips();
  fabric->GetMesh();
  ULong* origin = fabric->GetFaceOrigin(1);
  EXPECT_EQ(*origin, 1u << 16);
  EXPECT_THROW(fabric->GetFaceOrigin(2), Core::CException);
  EXPECT_THROW(fabric->GetFacePiece(2), Core::CException);
}

}  // namespace
