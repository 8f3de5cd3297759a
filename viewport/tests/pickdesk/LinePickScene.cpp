/*
 * Fills a line collection with closed polylines, puts it under the scene root and reports what
 * becomes of it. The constructor runs the whole set-up in order: lines, settings, Build, node,
 * then listener. After that LogState compares the projected points and the selection with what was
 * last logged, and OnKey changes the selection from outside the pointer. Shutdown ends the
 * listening that the constructor began.
 */
#include "LinePickScene.h"

#include "CurveDeskLayout.h"
#include "ErrorHandler.h"
#include "GrobStandIn.h"
#include "Math/TransformOps.h"
#include "SceneStandIn.h"
#include "StandInLog.h"

namespace Mirevo::PickDeskTesting {

using namespace Varnoth;
using SceneTesting::StandIns::Created;
using SceneTesting::StandIns::Interface;
using SceneTesting::StandIns::Made;

namespace {

constexpr ULong kSceneGraphNode = 692383;

}  // namespace

CLinePickScene::CLinePickScene(IViewport* viewport) : CPickScene(viewport) {
  m_collection = Created<ILineCollection>(kLineCollectionClass);
  if (m_collection == nullptr) Raise("no line collection made by its class id");
  AddLines();
  ApplySettings();
  m_collection->Build();
  m_node = Created<ISceneGraphNode>(kSceneGraphNode);
  m_node->SetContent(Interface<Render::IRenderSystemClient>(m_collection));
  viewport->GetSceneRoot()->AddChild(m_node);
  // The listener is connected last, so notifications sent while the collection is filled and built
  // don't reach the log.
  m_log = Made<CNotificationLog>();
  Interface<INotifyGenerator>(m_collection)->ConnectObject(m_log);
}

void CLinePickScene::AddLines() {
  const std::vector<CLineShape>& shapes = LineShapes();
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    AutoPtr<I3DCurve> curve = Created<I3DCurve>(CurveDeskTesting::kPolylineClass);
    if (curve == nullptr) Raise("no polyline made by its class id");
    const auto corners = LineCorners(shapes[i]);
    curve->SetNumPoints(static_cast<ULong>(corners.size()));
    for (ULong k = 0; k < corners.size(); ++k) curve->SetPoint(k, corners[k]);
    curve->Close();
    curve->Update();
    curve->SetFlag(shapes[i].flag);
    m_collection->AddLine(curve, shapes[i].colour);
    if (!shapes[i].enabled) m_collection->SetLineEnabled(static_cast<ULong>(i), false);
  }
}

void CLinePickScene::ApplySettings() {
  if (StandIn::Setting(kSelectAnySetting, 1) == 0) m_collection->SetSelectAny(false);
  // The default of -1 means unset and leaves the collection's own mode; 0 is a real mode and is
  // passed on.
  if (const long mode = StandIn::Setting(kDisplaySetting, -1); mode >= 0) m_collection->SetDisplayMode(static_cast<Long>(mode));
  auto* modes = Interface<IEditionMode>(m_collection);
  if (const long mode = StandIn::Setting(kEditionSetting, -1); mode >= 0) modes->SetEditionMode(EditionModeType(mode));
  // The values are read back from the collection, so the log shows what it took and not what the
  // settings asked for.
  StandIn::Log("lines: select any %s display mode %ld edition %d", m_collection->GetSelectAny() ? "true" : "false",
               static_cast<long>(m_collection->GetDisplayMode()), static_cast<int>(modes->GetEditionMode()));
}

void CLinePickScene::LogState(long frame) {
  // Resizing keeps the pixels already logged for each line; a new entry starts empty and so
  // differs from the first real points, which get logged.
  m_loggedLines.resize(m_collection->GetNumLines());
  for (ULong i = 0; i < m_collection->GetNumLines(); ++i) {
    I3DCurve* line = m_collection->GetLine(i);
    std::vector<CPixelPoint> pixels;
    for (ULong k = 0; k < line->GetNumPoints(); ++k) pixels.push_back(PixelOf(line->GetPoint(k)));
    LogPixelsWhenChanged(m_loggedLines[i], LineName(i), pixels, frame);
  }
  LogWhenChanged(m_loggedSelected, "lines selected" + SelectedLines());
}

void CLinePickScene::OnKey(char key) {
  if (key != kSelectUnflaggedKey[0]) return;
  m_collection->SelectLine(static_cast<ULong>(kUnflaggedLine), true);
  StandIn::Log("asked to select line %zu", kUnflaggedLine);
}

std::string CLinePickScene::LabelOf(ISensitive* object) {
  return object != nullptr && object == Interface<ISensitive>(m_collection) ? "lines" : "unknown";
}

void CLinePickScene::Shutdown() {
  // Disconnected while m_log still points to the listener, since the collection needs it to know
  // which one to drop.
  Interface<INotifyGenerator>(m_collection)->DisconnectObject(m_log);
  m_log = nullptr;
}

// " 2 0": the collection's selection in its order; " none" when empty.
std::string CLinePickScene::SelectedLines() {
  std::vector<std::int32_t> selection;
  m_collection->GetSelection(selection);
  if (selection.empty()) return " none";
  std::string text;
  for (std::int32_t line : selection) text += " " + std::to_string(line);
  return text;
}

}  // namespace Mirevo::PickDeskTesting
