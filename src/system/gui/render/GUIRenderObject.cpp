#include "render/GUIRenderObject.h"

#include "ErrorHandler.h"
#include "Voxadel/GrobNotifications.h"
#include "Voxadel/IGrob.h"
#include "Voxadel/PropertyTypes.h"
#include "render/GUILooks.h"
#include "render/GUIQuad.h"

namespace Varnoth::Wexel {

namespace {

constexpr Core::INotifier::ListenerPriority kSetPropPriority = Core::INotifier::eDefaultPriority;

Core::INotifier* NotifierOf(Voxadel::IGrob& grob) {
  return static_cast<Core::INotifier*>(grob.GetInterface(Core::INotifier::iid));
}

}  // namespace

void CGUIRenderObject::ConnectToGrob(Voxadel::IGrob* grob) {
  Disconnect();
  if (grob == nullptr) return;
  Core::INotifier* notifier = NotifierOf(*grob);
  ULong slot = 0;
  if (notifier == nullptr || !notifier->ExistSlot("SetProp", slot)) {
    Raise(Format("GUIRenderObject can't get the SetProp slot in grob \"%s\" #%u.", grob->GetInstanceName().c_str(),
                 static_cast<unsigned>(grob->GetInstanceID())));
  }
  m_listenerHandle = notifier->AddListener(slot, this, kSetPropPriority);
  m_grob = grob;
  m_handles = GetHandles(grob);
}

// The grob calls it with null as it lets go of this object or goes itself (still whole then).
void CGUIRenderObject::Disconnect() {
  if (m_grob != nullptr && m_listenerHandle != 0) {
    if (Core::INotifier* notifier = NotifierOf(*m_grob)) notifier->RemoveListener(m_listenerHandle);
  }
  m_listenerHandle = 0;
  m_grob = nullptr;
  m_handles = NullHandles();
}

void CGUIRenderObject::AddProperties(const char* prefix) {
  m_prefix = prefix != nullptr ? prefix : "";
  if (m_grob == nullptr) return;
  const ULong mode = Voxadel::ePropertyModeDefault;
  m_solidHandle = m_grob->AddProperty((m_prefix + ".bSolid").c_str(), "", true, mode);
  m_transparencyHandle = m_grob->AddProperty((m_prefix + ".bTransparency").c_str(), "", false, mode);
  m_textureHandle =
      m_grob->AddProperty((m_prefix + ".soTexture").c_str(), "", "", 256, Voxadel::eObjectKindTexture, mode);
  m_colourHandle = m_grob->AddProperty((m_prefix + ".p4Color").c_str(), "", Math::CPoint4f{}, mode);
  m_grob->GetProperty(m_solidHandle, m_solid);
  m_grob->GetProperty(m_transparencyHandle, m_transparency);
  m_grob->GetProperty(m_textureHandle, m_textureName);
  m_grob->GetProperty(m_colourHandle, m_colour);
  ChooseMaterial();
}

// Properties already gone (removed by someone else) are skipped.
void CGUIRenderObject::RemoveProperties(const char*) {
  if (m_grob == nullptr) return;
  for (ULong* handle : {&m_solidHandle, &m_transparencyHandle, &m_textureHandle, &m_colourHandle}) {
    if (*handle != 0 && m_grob->GetPropertyName(*handle) != nullptr) m_grob->RemoveProperty(*handle);
    *handle = 0;
  }
}

// Only a change that takes part in the look chooses the material again.
Core::INotifyListener::ListenerRetInfo CGUIRenderObject::Notify(const FastString& key, Core::INotifier*,
                                                               Core::CNotificationInfo* info) {
  if (!(key == FastString("SetProp")) || info == nullptr ||
      info->m_uiCID != Voxadel::CGrobPropNotificationInfo::CID) {
    return eContinue;
  }
  auto* written = static_cast<Voxadel::CGrobPropNotificationInfo*>(info);
  if (m_grob == nullptr || written->m_pGrob != m_grob) return eContinue;
  const ULong handle = written->m_uiHandle;
  if (handle == m_solidHandle) {
    m_grob->GetProperty(handle, m_solid);
    ChooseMaterial();
  } else if (handle == m_transparencyHandle) {
    m_grob->GetProperty(handle, m_transparency);
    if (!DrawsSolid()) ChooseMaterial();
  } else if (handle == m_textureHandle) {
    m_grob->GetProperty(handle, m_textureName);
    if (!m_solid) ChooseMaterial();
  } else if (handle == m_colourHandle) {
    m_grob->GetProperty(handle, m_colour);
    if (DrawsSolid()) ChooseMaterial();
  }
  return eContinue;
}

// Set only once the new look stands: a look that fails to load leaves the material as it was.
void CGUIRenderObject::ChooseMaterial() {
  m_material = DrawsSolid() ? SolidLook(m_colour) : TexturedLook(m_textureName, m_transparency);
}

// A grob file may add the place and size after the representation: handles missing at the
// connection are taken again.
const ReprHdls& CGUIRenderObject::Handles() {
  if (m_grob != nullptr && (m_handles.position == 0 || m_handles.width == 0 || m_handles.height == 0)) {
    m_handles = GetHandles(m_grob);
  }
  return m_handles;
}

ULong CGUIRenderObject::FillBuffers(GUIVertex*& vertices, GUIIndex*& indices, ULong firstVertex) {
  return WriteQuad(PlaceQuad(m_grob, Handles()), vertices, indices, firstVertex);
}

ULong CGUIRenderObject::GetNumVertices() { return kQuadVertices; }

ULong CGUIRenderObject::GetNumIndices() { return kQuadIndices; }

}  // namespace Varnoth::Wexel
