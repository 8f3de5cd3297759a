#pragma once
// The render object of a grob that draws through "soRepresentation": hosted in that object property,
// it adds "<prefix>.bSolid", ".bTransparency", ".soTexture" and ".p4Color" to its grob, listens to
// the grob's writes and keeps the material of the look they give (a flat colour, or a texture
// blended by its alpha when transparency is set), taken from the per-look cache.
#include <string>

#include "Math/Point.h"
#include "Notifier.h"
#include "Voxadel/IGrobConnectable.h"
#include "Wexel/GUIHandles.h"
#include "Wexel/IGUIRenderObject.h"

namespace Varnoth::Wexel {

class CGUIRenderObject : public CObject<Core::CBaseNotifyListener, Voxadel::IGrobConnectable, IGUIRenderObject> {
public:
  static constexpr ULong implID = 623780;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Wexel::CGUIRenderObject";
  const char* GetName() override { return "CGUIRenderObject"; }

  // IGrobConnectable: null disconnects.
  void ConnectToGrob(Voxadel::IGrob* grob) override;
  Voxadel::IGrob* GetConnectedGrob() override { return m_grob; }
  void ReConnectToGrob(Voxadel::IGrob*, const char*) override {}
  void AddProperties(const char* prefix) override;
  void RemoveProperties(const char* prefix) override;
  void AddMessageProcessors() override {}
  void RemoveMessageProcessors() override {}

  // IGUIRenderObject
  Render::IMaterialResource* GetMaterial() override { return m_material; }
  ULong FillBuffers(GUIVertex*& vertices, GUIIndex*& indices, ULong firstVertex) override;
  ULong GetNumVertices() override;
  ULong GetNumIndices() override;

  // The grob's "SetProp" of one of the four properties.
  ListenerRetInfo Notify(const FastString& key, Core::INotifier* notifier, Core::CNotificationInfo* info) override;

protected:
  ~CGUIRenderObject() override = default;

private:
  void Disconnect();
  const ReprHdls& Handles();
  // The look follows solid and colour, or texture and transparency.
  bool DrawsSolid() const { return m_solid || m_textureName.empty(); }
  void ChooseMaterial();

  std::string m_prefix;
  Voxadel::IGrob* m_grob = nullptr;  // the grob holds this object, not the reverse
  ReprHdls m_handles;
  ULong m_listenerHandle = 0;
  ULong m_solidHandle = 0;
  ULong m_transparencyHandle = 0;
  ULong m_textureHandle = 0;
  ULong m_colourHandle = 0;
  bool m_solid = true;
  bool m_transparency = false;
  std::string m_textureName;
  Math::CPoint4f m_colour;
  AutoPtr<Render::IMaterialResource> m_material;
};

}  // namespace Varnoth::Wexel
