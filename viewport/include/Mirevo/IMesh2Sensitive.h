#pragma once
// A mesh in a scene node made pickable face by face and movable as a whole or by its vertices: the
// object takes the mesh's place in the node and draws the mesh through itself.
#include "BaseObject.h"
#include "Render/IRenderSystemClient.h"

namespace Mirevo {

class ISceneGraphNode;

class IMesh2Sensitive : public Varnoth::ICommon {
public:
  static constexpr Varnoth::Long iid = 859223;

  // Takes the node's content as the mesh client and stands in for it.
  virtual void SetNode(ISceneGraphNode* node) = 0;                                // 4
  // Gives the node its mesh client back and leaves every viewport's selection; without a mesh
  // client the node is left empty.
  virtual void Detach() = 0;                                                      // 5
  virtual void SetMeshClient(Varnoth::Render::IRenderSystemClient* client) = 0;   // 6
  // The object's IMeshBuffer, whose vertices the points show; null without one.
  virtual void SetMesh(Varnoth::ICommon* object) = 0;                             // 7
  // 0 moves the whole object, 1 the selected vertices.
  virtual void SetVertexMode(Varnoth::Long mode) = 0;                             // 8
  virtual Varnoth::Long GetVertexMode() = 0;                                      // 9

protected:
  ~IMesh2Sensitive() = default;
};

}  // namespace Mirevo
