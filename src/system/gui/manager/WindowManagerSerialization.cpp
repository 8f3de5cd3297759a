// The window manager in chunk files: its grob, then its children ("WindowManagerControls"). The top
// grob and the tooltip are not saved.
#include "ConfigSystem.h"
#include "ErrorHandler.h"
#include "Kernel.h"
#include "SerializeHelperSTL.h"
#include "Voxadel/IGrobManager.h"
#include "manager/WindowManager.h"

namespace Varnoth::Wexel {

using SerializeHelper::CManagerAccess;
using Voxadel::IGrob;

namespace {

constexpr const char* kControlsNode = "WindowManagerControls";

// The children read from a chunk file, each a grob.
std::vector<AutoPtr<IGrob>> ReadChildren(Core::CSerializationManager& manager, void* userData) {
  std::vector<AutoPtr<IGrob>> children;
  CManagerAccess::OpenNode(manager, kControlsNode, SerializeHelper::TVector);
  SerializeHelper::UnserializeItems<AutoPtr<Core::ISerializable>>(
      manager, userData, [&](AutoPtr<Core::ISerializable>&& object) {
        AutoPtr<IGrob> child(object);
        if (child == nullptr) Raise("A saved window manager holds an object that is not a grob");
        children.push_back(child);
      });
  CManagerAccess::CloseNode(manager);
  return children;
}

Voxadel::IGrobManager& GrobManager() {
  auto* grobs = static_cast<Voxadel::IGrobManager*>(
      Core::CKernel::GetInstance().GetConfigSystem()->GetProperty("Kelm.grobManager").GetInterface(Voxadel::IGrobManager::iid));
  if (grobs == nullptr) Raise("Kelm.grobManager holds no grob manager");
  return *grobs;
}

}  // namespace

void CWindowManager::Serialize(Core::CSerializationManager& manager, void* userData) {
  manager.Serialize(CBaseGrob::GetVersion(), "parent_version");
  CBaseGrob::Serialize(manager, userData);
  CManagerAccess::OpenNode(manager, kControlsNode, SerializeHelper::TVector);
  SerializeHelper::SerializeVector(manager, m_children.begin(), m_children.end(), static_cast<ULong>(m_children.size()),
                                   userData);
  CManagerAccess::CloseNode(manager);
}

void CWindowManager::PreUnserialize() {
  CBaseGrob::PreUnserialize();
  ReleaseChildren();
}

// The children read are parented first, so that the grob manager initialises them where they are.
void CWindowManager::Unserialize(Core::CSerializationManager& manager, unsigned char, void* userData) {
  unsigned char parentVersion = 0;
  manager.Unserialize(parentVersion, "parent_version");
  CBaseGrob::Unserialize(manager, parentVersion, userData);
  if (manager.GetState() != Core::CSerializationManager::eStateIdle) {
    std::vector<AutoPtr<IGrob>> children = ReadChildren(manager, userData);
    ReleaseChildren();
    m_children = std::move(children);
  }
  m_childHandles.clear();
  for (const AutoPtr<IGrob>& child : m_children) {
    SetSubGrobContainer(child, true);
    GrobManager().AdoptGrob(child);
    m_childHandles.push_back(GetHandles(child));
  }
}

}  // namespace Varnoth::Wexel
