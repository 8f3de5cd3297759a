/*
 * Turns the description's methods into numbered script calls on `m_binding`. Setters hand over
 * tagged arguments and return the call's own result, while getters drop that result and pop the
 * answer by the type they expect. The integer and text helpers carry the plain properties, and
 * objects and flags have bodies of their own.
 */
#include "LumiResourceInfo.h"

namespace Mirevo {

using Varnoth::Long;
using Varnoth::ULong;
namespace Tag = Varnoth::Core;

// GetWidth, for example, arrives here as method 6: the call runs first, then its integer answer is
// popped.
Long CLumiResourceInfo::GetInt(ULong method) {
  m_binding.Call(method, ILumiResourceInfo::iid);
  return m_binding.PopInteger();
}

Long CLumiResourceInfo::SetInt(ULong method, Long value) { return m_binding.Call(method, ILumiResourceInfo::iid, {{Tag::eTagInt, value}}); }

const char* CLumiResourceInfo::GetText(ULong method) {
  m_binding.Call(method, ILumiResourceInfo::iid);
  return m_binding.Pop<const char*>(Tag::eTagText);
}

Long CLumiResourceInfo::SetText(ULong method, const char* text) { return m_binding.Call(method, ILumiResourceInfo::iid, {{Tag::eTagText, text}}); }

ILumiResource* CLumiResourceInfo::GetResource() {
  m_binding.Call(14, ILumiResourceInfo::iid);
  return static_cast<ILumiResource*>(m_binding.Pop<Varnoth::ICommon*>(ILumiResource::iid));
}

Long CLumiResourceInfo::SetResource(ILumiResource* resource) {
  return m_binding.Call(15, ILumiResourceInfo::iid, {{ILumiResource::iid, resource}});
}

bool CLumiResourceInfo::IsLoaded() {
  m_binding.Call(18, ILumiResourceInfo::iid);
  return m_binding.Pop<bool>(Tag::eTagBool);
}

// Shares number 19 with GetDescription, so the bool argument must stay: it is what sets the two
// apart.
Long CLumiResourceInfo::SetLoaded(bool loaded) { return m_binding.Call(19, ILumiResourceInfo::iid, {{Tag::eTagBool, loaded}}); }

Long CLumiResourceInfo::AddChild(ILumiResourceInfo* child, const char* name) {
  return m_binding.Call(20, ILumiResourceInfo::iid, {{ILumiResourceInfo::iid, child}, {Tag::eTagText, name}});
}

Long CLumiResourceInfo::RemoveChild(ILumiResourceInfo* child) {
  return m_binding.Call(23, ILumiResourceInfo::iid, {{ILumiResourceInfo::iid, child}});
}

}  // namespace Mirevo
