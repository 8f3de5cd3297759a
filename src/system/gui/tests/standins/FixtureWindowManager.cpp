/*
 * Stands in the GUI as its window manager, with a settable base size and the origin as its
 * position. Construction enters it in the configuration and the GUI world, and destruction takes
 * it out of both. For drawing, GetNumSubObjects gathers the batches and GetSubObject then hands
 * them out by index, so the count has to be asked for first.
 */
#include "FixtureWindowManager.h"

#include <string>

#include "ConfigSystem.h"
#include "Kernel.h"
#include "StandInLog.h"
#include "Wexel/GUIHandles.h"
#include "Wexel/GUIWorld.h"

namespace StandIn {

using namespace Varnoth;

namespace {

Core::CConfigSystem& Config() { return *Core::CKernel::GetInstance().GetConfigSystem(); }

}  // namespace

CFixtureWindowManager::CFixtureWindowManager() {
  Config().AddProperty("Wexel.WindowManager", static_cast<ICommon*>(static_cast<Wexel::IWindowManager*>(this)),
                       Core::CProperty::eNone);
  try {
    Wexel::CGUIWorld::GetInstance()->SetWindowManager(this);
  } catch (...) {
    // No destructor runs for an object that was never made: nothing may point at it.
    LeaveGUI();
    throw;
  }
}

CFixtureWindowManager::~CFixtureWindowManager() { LeaveGUI(); }

// Also serves a constructor that failed halfway, so it copes with a missing world. It removes the
// whole "Wexel" domain, not just the one property.
void CFixtureWindowManager::LeaveGUI() {
  Config().RemoveSubDomain("Wexel");
  if (Wexel::CGUIWorld* world = Wexel::CGUIWorld::GetGUIWorld()) world->SetWindowManager(nullptr);
}

void CFixtureWindowManager::SetBaseSize(Long width, Long height) {
  m_baseWidth = width;
  m_baseHeight = height;
}

void CFixtureWindowManager::GetBaseSize(Long& width, Long& height) {
  width = m_baseWidth;
  height = m_baseHeight;
}

// Screen size over base size, read afresh at each call: a width of 1600 on a base of 800 gives 2.
// The base size must not be zero.
void CFixtureWindowManager::GetScale(float& horizontal, float& vertical) {
  horizontal = static_cast<float>(Config().GetPropertyInt32("RenderSystem.iWidth")) / static_cast<float>(m_baseWidth);
  vertical = static_cast<float>(Config().GetPropertyInt32("RenderSystem.iHeight")) / static_cast<float>(m_baseHeight);
}

Math::CPoint3f& CFixtureWindowManager::GetPosition(Math::CPoint3f& position) {
  position = {0, 0, 0};
  return position;
}

Wexel::ReprHdls& CFixtureWindowManager::GetSubGrobHandles(Wexel::ReprHdls& handles, ULong index) {
  handles = Wexel::GetHandles(GetSubGrob(index));
  return handles;
}

Math::CPoint3f& CFixtureWindowManager::GetContentsPosition(Math::CPoint3f& position) { return GetPosition(position); }

ULong CFixtureWindowManager::GetNumSubObjects(ICommon*) {
  const ULong count = m_batches.Gather(*this);
  LogBatchesWhenChanged();
  return count;
}

// Logs the quads per batch, such as "GUI batches of 12 3", only when the text differs from the
// last one, so an unchanged GUI adds no lines.
void CFixtureWindowManager::LogBatchesWhenChanged() {
  std::string batches = "GUI batches of";
  for (ULong quads : m_batches.QuadCounts()) batches += " " + std::to_string(quads);
  if (batches == m_loggedBatches) return;
  m_loggedBatches = batches;
  Log("%s", batches.c_str());
}

// The index refers to the latest gathering; the transform is left as the caller passed it.
void CFixtureWindowManager::GetSubObject(ULong index, Render::IRenderSystemClient*& client, Math::CTransformf&) {
  client = m_batches.Batch(index);
}

}  // namespace StandIn
