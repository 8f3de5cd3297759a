// The base of render clients: a serializable notifier whose client answers nothing and draws
// nothing, and whose operations a subclass overrides one by one.
#include <gtest/gtest.h>

#include "Math/Transform.h"
#include "Notifier.h"
#include "Render/IRenderSystemClient.h"
#include "SerializationManager.h"
#include "Voxadel/BaseRenderSystemClient.h"

using namespace Varnoth;
using Render::IRenderSystemClient;

namespace {

class CBareClient : public Voxadel::CBaseRenderSystemClient {};

// A group: one sub-object, itself, moved by a transform of its own.
class CGroupClient : public Voxadel::CBaseRenderSystemClient {
public:
  ULong GetNumSubObjects(ICommon*) override { return 1; }
  void GetSubObject(ULong, IRenderSystemClient*& client, Math::CTransformf&) override { client = this; }
};

template <class T>
AutoPtr<T> Made() {
  AutoPtr<T> client(new T);
  client->Release();  // the creation's own reference
  return client;
}

IRenderSystemClient* ClientOf(ICommon* object) {
  return static_cast<IRenderSystemClient*>(object->GetInterface(IRenderSystemClient::iid));
}

}  // namespace

TEST(BaseRenderSystemClient, AnswersNoMaterialNoBuffersNoPlaceNoSubObjectsAndDrawsNothing) {
  AutoPtr<CBareClient> bare = Made<CBareClient>();
  IRenderSystemClient* client = ClientOf(static_cast<Core::INotifier*>(bare.Get()));
  ASSERT_NE(client, nullptr);
  EXPECT_NE(bare->GetInterface(Core::INotifier::iid), nullptr);
  EXPECT_NE(bare->GetInterface(Core::ISerializable::iid), nullptr);

  EXPECT_EQ(client->GetMaterial(), nullptr);
  EXPECT_EQ(client->GetVertexBuffer(), nullptr);
  EXPECT_EQ(client->GetIndexBuffer(), nullptr);
  EXPECT_EQ(client->GetLocalOrigin(), nullptr);
  EXPECT_EQ(client->GetLocalMatrix(), nullptr);
  EXPECT_EQ(client->GetNumSubObjects(nullptr), 0u);
  IRenderSystemClient* sub = client;
  Math::CTransformf transform{};
  client->GetSubObject(0, sub, transform);
  EXPECT_EQ(sub, nullptr);
  client->RenderPrimitives(nullptr);  // nothing to draw, so no rasterizer is needed
}

TEST(BaseRenderSystemClient, ASubclassOverridesOnlyWhatItHas) {
  AutoPtr<CGroupClient> group = Made<CGroupClient>();
  IRenderSystemClient* client = ClientOf(static_cast<Core::INotifier*>(group.Get()));
  ASSERT_EQ(client->GetNumSubObjects(nullptr), 1u);
  IRenderSystemClient* sub = nullptr;
  Math::CTransformf transform{};
  client->GetSubObject(0, sub, transform);
  EXPECT_EQ(sub, client);
  EXPECT_EQ(client->GetMaterial(), nullptr);
}
