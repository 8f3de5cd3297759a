/*
 * Loads grobs from files and keeps them in a tree whose root container is made on first need. A
 * load resolves the parent, lets a CGrobFileReader build the grob, names and attaches it, and then
 * finishes the reader. Init publishes the manager in the config system, where RunningGrobManager
 * finds it. Shutdown and the destructor share Withdraw, which takes back the key, empties the tree
 * and releases the shared material looks, in that order.
 */
#include "Voxadel/GrobManager.h"

#include <string>

#include "ConfigSystem.h"
#include "ErrorHandler.h"
#include "GrobFileReader.h"
#include "Kernel.h"
#include "Voxadel/GrobRegistry.h"
#include "Voxadel/IGrobContainer.h"
#include "Voxadel/MaterialLooks.h"

namespace Varnoth::Voxadel {

namespace {

constexpr const char kPublishedName[] = "Kelm.grobManager";
constexpr const char kRootClass[] = "Voxadel::CBaseGrobContainerVector";

Core::CConfigSystem& Config() { return *Core::CKernel::GetInstance().GetConfigSystem(); }

const char* Text(const char* text) { return text != nullptr ? text : ""; }

}  // namespace

IGrobManager* RunningGrobManager() {
  Core::CConfigSystem* config = Core::CKernel::GetInstance().GetConfigSystem();
  // Null before Init and after Withdraw, so callers have to test the result.
  if (config == nullptr || !config->ExistProperty(kPublishedName)) return nullptr;
  return static_cast<IGrobManager*>(config->GetProperty(kPublishedName).GetInterface(IGrobManager::iid));
}

CGrobManager::~CGrobManager() { Withdraw(); }

void CGrobManager::MakeRoot() {
  // Repeated calls are harmless, which lets the getters below ask for the root before Init has
  // run.
  if (m_root != nullptr) return;
  m_root = Core::CKernel::GetInstance().CreateObject(kRootClass);
  if (m_root == nullptr) Raise("GrobManager: the root container can't be made");
  m_root->SetInstanceName("Root");
  m_root->Init();
}

void CGrobManager::Init() {
  MakeRoot();
  if (!m_published) {
    if (Config().ExistProperty(kPublishedName)) Raise("GrobManager: \"Kelm.grobManager\" is published already");
    // No reference: the manager removes the key before it goes.
    Config().AddProperty(kPublishedName, static_cast<ICommon*>(static_cast<IGrobManager*>(this)),
                         Core::CProperty::ePrivate);
    // Set only once the key is in place: if another manager holds it, Init raises with the flag
    // still false, and Withdraw leaves that manager's key alone.
    m_published = true;
  }
}

void CGrobManager::Shutdown() { Withdraw(); }

void CGrobManager::Withdraw() {
  // A second run, as when the destructor follows Shutdown, finds the flag false and no root, so
  // neither the key nor the tree is touched again.
  if (m_published) {
    m_published = false;
    if (Core::CKernel::GetInstance().GetConfigSystem() != nullptr && Config().ExistProperty(kPublishedName)) {
      Config().RemoveProperty(kPublishedName);
    }
  }
  AutoPtr<IGrob> root;
  // The member is emptied before the grobs are let go, so a nested Withdraw finds no root to
  // clear.
  std::swap(root, m_root);
  if (auto* container = root != nullptr ? static_cast<IGrobContainer*>(root->GetInterface(IGrobContainer::iid)) : nullptr) {
    container->ClearSubGrobs();
  }
  // While the render system still exists: no material outlives its context.
  ReleaseMaterialLooks();
}

IGrobContainer* CGrobManager::GetRootGrobContainer() {
  MakeRoot();
  return static_cast<IGrobContainer*>(m_root->GetInterface(IGrobContainer::iid));
}

ULong CGrobManager::GetDefaultParent() {
  MakeRoot();
  return m_root->GetInstanceID();
}

IGrob* CGrobManager::FindRootGrob(const char* name) {
  IGrobContainer* root = GetRootGrobContainer();
  // Looks at the root's direct children, not deeper, and the first match wins. A null name is
  // compared as empty text.
  for (ULong i = 0; i < root->GetNumSubGrobs(); ++i) {
    IGrob* grob = root->GetSubGrob(i);
    if (grob != nullptr && grob->GetInstanceName() == Text(name)) return grob;
  }
  return nullptr;
}

IGrobContainer* CGrobManager::ParentContainer(ULong parent, const char* operation) {
  // Parent 0 asks for a grob outside the tree; an unknown id or a grob that is no container raises
  // instead.
  if (parent == 0) return nullptr;
  IGrob* grob = GetGrobByInstanceID(parent);
  if (grob == nullptr) Raise(Format("GrobManager: %s: no grob #%u to be the parent", operation, static_cast<unsigned>(parent)));
  auto* container = static_cast<IGrobContainer*>(grob->GetInterface(IGrobContainer::iid));
  if (container == nullptr) {
    Raise(Format("GrobManager: %s: grob #%u is not a container", operation, static_cast<unsigned>(parent)));
  }
  return container;
}

void CGrobManager::Place(IGrob* grob, IGrobContainer* parent, const char* instanceName) {
  // Without a given name the grob keeps the one it has. Naming comes first, so the parent receives
  // the grob under its final name.
  if (instanceName != nullptr && *instanceName != '\0') grob->SetInstanceName(instanceName);
  if (parent != nullptr) parent->AddSubGrob(grob);
}

void CGrobManager::CreateFromTemplate(AutoPtr<IGrob>& grob, ULong parent, const char* templateFile,
                                      const char* instanceName) {
  Make(grob, parent, instanceName, "CreateFromTemplate",
       [&](CGrobFileReader& reader) { return reader.BuildTemplate(Text(templateFile)); });
}

void CGrobManager::LoadInstance(AutoPtr<IGrob>& grob, ULong parent, const char* file, const char* instanceName,
                                ULong flags) {
  // Cleared here as well as in Make, so that refused flags also leave the caller with null.
  grob = nullptr;
  if (flags != 0) Raise(Format("GrobManager: LoadInstance of %s: unknown flags %u", Text(file), static_cast<unsigned>(flags)));
  Make(grob, parent, instanceName, "LoadInstance",
       [&](CGrobFileReader& reader) { return reader.BuildInstance(Text(file)); });
}

template <class Build>
void CGrobManager::Make(AutoPtr<IGrob>& grob, ULong parent, const char* instanceName, const char* operation,
                        Build build) {
  grob = nullptr;
  // Resolved before the file is read, so a bad parent id fails with nothing built.
  IGrobContainer* container = ParentContainer(parent, operation);
  CGrobFileReader reader(*this);
  AutoPtr<IGrob> made = build(reader);
  // The grob joins the tree before Finish, so the reader's last steps run with its parent and name
  // in place.
  Place(made, container, instanceName);
  try {
    reader.Finish();
  } catch (...) {
    // A grob that failed to come together leaves no trace in the tree.
    if (container != nullptr) container->RemoveSubGrob(made);
    throw;
  }
  // Handed over only after Finish succeeded; on any failure the caller's pointer stays null.
  grob = made;
}

ULong CGrobManager::LoadInstance(const char* file, const char* instanceName, ULong flags) {
  AutoPtr<IGrob> grob;
  LoadInstance(grob, GetDefaultParent(), file, instanceName, flags);
  // The local reference ends here; the caller gets the id and finds the grob again through
  // GetGrobByInstanceID.
  return grob->GetInstanceID();
}

IGrob* CGrobManager::GetGrobByInstanceID(ULong instanceID) { return Voxadel::GetGrobByInstanceID(instanceID); }

void CGrobManager::AdoptGrob(IGrob* grob) {
  if (grob == nullptr) Raise("GrobManager: AdoptGrob: no grob given");
  // A grob that has a parent stays where it is. Init runs in both cases, and after the grob has
  // its place.
  if (grob->GetParent() == nullptr) GetRootGrobContainer()->AddSubGrob(grob);
  grob->Init();
}

}  // namespace Varnoth::Voxadel
