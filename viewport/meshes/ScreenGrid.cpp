/*
 * Draws a grid of vertical and horizontal lines centred on the window, with vertices given
 * directly in window pixels. Setup stores the camera, the window size and the projection scale of
 * that moment, and nothing is drawn before it. After that each GetNumSubObjects call rebuilds the
 * lines from the camera's present projection, and GetSubObject hands out the mesh. SetZoom and
 * SetColors only store values, which the next rebuild picks up.
 */
#include "meshes/ScreenGrid.h"

#include "ConfigSystem.h"
#include "ErrorHandler.h"
#include "Kernel.h"
#include "Mirevo/ViewportCamera.h"
#include "Render/IRenderSystemRasterizer.h"
#include "Voxadel/MaterialLoading.h"

namespace Mirevo {

using namespace Varnoth;

namespace {

constexpr const char* kGridEffect = "Dat/Shaders/VertexColor.fx";
// Just beyond the near plane, so that the grid lies in front of the scene.
constexpr float kDepthBeyondNear = 1.01f;
constexpr Long kLargestZoomLevel = 4;

}  // namespace

CScreenGrid::CScreenGrid() {
  m_mesh.Init(true, false);
  m_mesh.SetPrimitiveType(Render::eLineList);
  m_mesh.SetMaterial(Voxadel::LoadMaterial(kGridEffect));
}

void CScreenGrid::SetColors(ULong vertical, ULong horizontal) {
  m_verticalColour = vertical;
  m_horizontalColour = horizontal;
}

// The mesh is made for four times the lines a frame draws.
void CScreenGrid::Setup(CViewportCamera* camera, Word cellsAcross, Word cellsDown) {
  if (camera == nullptr) Raise("CScreenGrid: Setup without a camera");
  // CurrentCell divides by this count. A zero count down is allowed and takes the count across.
  if (cellsAcross == 0) Raise("CScreenGrid: Setup with no cell across");
  Core::CConfigSystem& config = *Core::CKernel::GetInstance().GetConfigSystem();
  m_width = static_cast<float>(config.GetPropertyInt32("RenderSystem.iWidth"));
  m_height = static_cast<float>(config.GetPropertyInt32("RenderSystem.iHeight"));
  m_camera = camera;
  m_cellsAcross = cellsAcross;
  m_cellsDown = cellsDown != 0 ? cellsDown : cellsAcross;
  // These are the reference for CurrentCell: cells keep their nominal size while the projection
  // scale stays as it is here, and double when it doubles.
  m_scaleX = camera->GetProjectionMatrix()[0][0];
  m_scaleY = camera->GetProjectionMatrix()[1][1];
  // Each step of Rebuild draws four lines, so 8 vertices. With 10 by 8 cells LinesPerSide is 64, a
  // frame uses 512 vertices and the buffers are made for 2048.
  const ULong vertices = 4 * 8 * LinesPerSide();
  m_mesh.SetNumVertices(vertices);
  m_mesh.SetNumIndices(vertices);
  m_mesh.SetNumColorChannels(1);
  m_mesh.FillRenderBuffers();
}

void CScreenGrid::SetZoom(Long level) {
  // Level 3 gives factor 3, level -4 gives 0.25 and level 9 is cut to 4. Levels -1, 0 and 1 all
  // give 1.
  if (level > kLargestZoomLevel) level = kLargestZoomLevel;
  if (level < -kLargestZoomLevel) level = -kLargestZoomLevel;
  if (level > 0) m_zoomFactor = static_cast<float>(level);
  else if (level < 0) m_zoomFactor = 1.0f / static_cast<float>(-level);
  else m_zoomFactor = 1.0f;
}

ULong CScreenGrid::GetNumSubObjects(ICommon*) {
  if (m_camera == nullptr) return 0;
  // The rebuild happens in this query, so the count has to be asked for before the mesh is drawn,
  // or the lines show an earlier camera or zoom.
  Rebuild();
  return m_mesh.GetNumVertices() > 0 ? 1 : 0;
}

void CScreenGrid::GetSubObject(ULong index, Render::IRenderSystemClient*& client, Math::CTransformf&) {
  client = index == 0 ? static_cast<Render::IRenderSystemClient*>(&m_mesh) : nullptr;
}

// Both counts are at least 1 after Setup, so the subtraction cannot wrap. One cell each way gives
// 0 lines and an empty mesh.
ULong CScreenGrid::LinesPerSide() const { return 4 * (static_cast<ULong>(m_cellsAcross) + m_cellsDown - 2); }

CScreenGrid::Cell CScreenGrid::CurrentCell() const {
  const Math::CMatrix4f& projection = m_camera->GetProjectionMatrix();
  const float rx = projection[0][0] / m_scaleX;
  const float ry = projection[1][1] / m_scaleY;
  // A window 800 pixels wide with 10 cells, factor 2 and an unchanged projection gives cells 160
  // pixels wide.
  return {m_width / m_cellsAcross * m_zoomFactor * rx, m_height / m_cellsDown * m_zoomFactor * ry};
}

// For each step j out from the centre: a vertical line on either side, then a horizontal one on
// either side, each spanning the whole grid.
void CScreenGrid::Rebuild() {
  const ULong n = LinesPerSide();
  const Cell cell = CurrentCell();
  const Math::CMatrix4f& m = m_camera->GetProjectionMatrix();
  const float d = kDepthBeyondNear * m_camera->GetNearPlane();
  // Depth d goes through the projection as a row vector, giving the one z and w that all grid
  // vertices share.
  const float z = d * m[2][2] + m[3][2];
  const float w = d * m[2][3] + m[3][3];
  const float cx = m_width / 2, cy = m_height / 2;
  // This equals the offset of the outermost line, so lines end exactly where the last crossing
  // line runs.
  const float halfSpanX = (static_cast<float>(n) - 0.5f) * cell.width;
  const float halfSpanY = (static_cast<float>(n) - 0.5f) * cell.height;
  m_mesh.SetNumVertices(8 * n);
  m_mesh.SetNumIndices(8 * n);
  for (ULong i = 0; i < 8 * n; ++i) m_mesh.SetIndex(i, static_cast<Word>(i));
  for (ULong j = 0; j < n; ++j) {
    const float dx = cell.width / 2 + static_cast<float>(j) * cell.width;
    const float dy = cell.height / 2 + static_cast<float>(j) * cell.height;
    const ULong first = 8 * j;
    SetLine(first, cx + dx, cy - halfSpanY, cx + dx, cy + halfSpanY, m_verticalColour, z, w);
    SetLine(first + 2, cx - dx, cy - halfSpanY, cx - dx, cy + halfSpanY, m_verticalColour, z, w);
    SetLine(first + 4, cx - halfSpanX, cy + dy, cx + halfSpanX, cy + dy, m_horizontalColour, z, w);
    SetLine(first + 6, cx - halfSpanX, cy - dy, cx + halfSpanX, cy - dy, m_horizontalColour, z, w);
  }
}

// Fills the pair `vertex`, `vertex + 1`; since indices run in sequence, `vertex` must be even for
// the pair to form one line.
void CScreenGrid::SetLine(ULong vertex, float x0, float y0, float x1, float y1, ULong colour, float z, float w) {
  m_mesh.SetVertex(vertex, Math::CPoint4f{x0, y0, z, w});
  m_mesh.SetVertex(vertex + 1, Math::CPoint4f{x1, y1, z, w});
  m_mesh.SetColor(0, vertex, colour);
  m_mesh.SetColor(0, vertex + 1, colour);
}

}  // namespace Mirevo
