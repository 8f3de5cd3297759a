#pragma once
// The screen grid: lines in screen space around the centre of the render area, rebuilt every frame
// so that its cells follow the camera's projection scale and the grid's own zoom.
#include "Math/Transform.h"
#include "Mirevo/IScreenGrid.h"
#include "Mirevo/SuperSimpleMesh.h"
#include "Render/IRenderSystemClient.h"

namespace Mirevo {

class CScreenGrid : public Varnoth::CObject<Varnoth::CBaseObject, IScreenGrid, Varnoth::Render::IRenderSystemClient> {
public:
  using ULong = Varnoth::ULong;

  static constexpr ULong implID = 209534;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Mirevo::CScreenGrid";

  // Its lines are a dynamic mesh of pre-transformed positions drawn with "Dat/Shaders/VertexColor.fx".
  CScreenGrid();
  const char* GetName() override { return "CScreenGrid"; }
  ULong GetImplID() override { return implID; }

  // IScreenGrid
  void SetColors(ULong vertical, ULong horizontal) override;
  void Setup(CViewportCamera* camera, Varnoth::Word cellsAcross, Varnoth::Word cellsDown) override;
  void SetZoom(Varnoth::Long level) override;

  // IRenderSystemClient: the grid draws nothing itself; its mesh is its one sub-object.
  Varnoth::Render::IMaterialResource* GetMaterial() override { return nullptr; }
  Varnoth::Render::IMultiRenderBuffer* GetVertexBuffer() override { return nullptr; }
  Varnoth::Render::IRenderBuffer* GetIndexBuffer() override { return nullptr; }
  const Varnoth::Math::CPoint3f* GetLocalOrigin() override { return nullptr; }
  const Varnoth::Math::CTransformf* GetLocalMatrix() override { return &m_localMatrix; }
  // Rebuilds the lines for the camera given at Setup; 1 when there are any.
  ULong GetNumSubObjects(Varnoth::ICommon*) override;
  void GetSubObject(ULong index, Varnoth::Render::IRenderSystemClient*& client, Varnoth::Math::CTransformf&) override;
  void RenderPrimitives(Varnoth::Render::IRenderSystemRasterizer*) override {}

protected:
  ~CScreenGrid() override = default;

private:
  struct Cell {
    float width;
    float height;
  };

  // Lines on each side of the centre in each direction.
  ULong LinesPerSide() const;
  Cell CurrentCell() const;
  void Rebuild();
  // One line of two vertices from `vertex` on, in screen pixels at the grid's depth.
  void SetLine(ULong vertex, float x0, float y0, float x1, float y1, ULong colour, float z, float w);

  CSuperSimpleMesh m_mesh;
  Varnoth::Math::CTransformf m_localMatrix = Varnoth::Math::CTransformf::Identity();
  CViewportCamera* m_camera = nullptr;
  Varnoth::Word m_cellsAcross = 10;
  Varnoth::Word m_cellsDown = 10;
  float m_zoomFactor = 0.25f;
  ULong m_verticalColour = 0x55FF0000;
  ULong m_horizontalColour = 0x550000FF;
  float m_width = 0.0f;   // the render size at Setup
  float m_height = 0.0f;
  float m_scaleX = 1.0f;  // the camera's projection scales at Setup
  float m_scaleY = 1.0f;
};

}  // namespace Mirevo
