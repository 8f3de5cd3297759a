#pragma once
// The bases of grob containers: CBaseGrobContainer for classes that keep their children their own
// way, CBaseGrobContainerVector for a plain ordered list.
#include <vector>

#include "Render/IRenderSystemClient.h"
#include "Voxadel/BaseGrob.h"
#include "Voxadel/IGrobContainer.h"

namespace Varnoth::Voxadel {

class CBaseGrobContainer : public CObject<CBaseGrob, IGrobContainer> {
public:
  const char* GetName() override { return "CBaseGrobContainer"; }

protected:
  ~CBaseGrobContainer() override = default;
  // Makes this container the grob's parent, or clears its parent; the grob notifies "SetParent".
  // A grob that is this container or holds it is refused: the tree would loop.
  void SetSubGrobContainer(IGrob* grob, bool attach);
  void CheckCanHold(IGrob* grob);

  // What every container saves first: the grob's own data under the grob's version
  // ("parent_version"). Reading it back refuses a saved container of a version other than
  // `expected`, naming `what`.
  void SerializeGrobData(Core::CSerializationManager& manager, void* userData);
  void UnserializeGrobData(Core::CSerializationManager& manager, unsigned char version, unsigned char expected,
                           const char* what, void* userData);
  // The children saved as objects in the vector node `node` (type 23, the serialization vector).
  void SerializeSubGrobs(Core::CSerializationManager& manager, const char* node,
                         const std::vector<AutoPtr<IGrob>>& children, void* userData);
  // The children read back from that node: each is added through AddSubGrob, then handed to the
  // grob manager's AdoptGrob (or initialised, where no grob manager runs).
  void UnserializeSubGrobs(Core::CSerializationManager& manager, const char* node, void* userData);
};

// As a render client it is a group of those of its children that are render clients (52), in
// their order, and draws nothing of its own.
class CBaseGrobContainerVector : public CObject<CBaseGrobContainer, Render::IRenderSystemClient> {
public:
  static constexpr ULong implID = 737402;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Voxadel::CBaseGrobContainerVector";

  const char* GetName() override { return "CBaseGrobContainerVector"; }
  ULong GetImplID() override { return implID; }

  void AddSubGrob(IGrob* grob) override;
  void RemoveSubGrob(IGrob* grob) override;
  void ClearSubGrobs() override;
  ULong GetNumSubGrobs() override;
  IGrob* GetSubGrob(ULong index) override;

  // Saves the grob's own data under the grob's version ("parent_version"), then the children as
  // objects ("SubGrobs"). Each child read is added and handed to the grob manager's AdoptGrob.
  unsigned char GetVersion() override { return 1; }
  void Serialize(Core::CSerializationManager& manager, void* userData) override;
  void Unserialize(Core::CSerializationManager& manager, unsigned char version, void* userData) override;

  // IRenderSystemClient
  Render::IMaterialResource* GetMaterial() override { return nullptr; }
  Render::IMultiRenderBuffer* GetVertexBuffer() override { return nullptr; }
  Render::IRenderBuffer* GetIndexBuffer() override { return nullptr; }
  const Math::CPoint3f* GetLocalOrigin() override { return nullptr; }
  const Math::CTransformf* GetLocalMatrix() override { return nullptr; }
  ULong GetNumSubObjects(ICommon* camera) override;
  // Past the last: the client comes back null. The transform is left as it is.
  void GetSubObject(ULong index, Render::IRenderSystemClient*& client, Math::CTransformf& transform) override;
  void RenderPrimitives(Render::IRenderSystemRasterizer* /*rasterizer*/) override {}

protected:
  ~CBaseGrobContainerVector() override = default;
  void OnGrobDestroy() override;

private:
  std::vector<AutoPtr<IGrob>> m_children;
};

}  // namespace Varnoth::Voxadel
