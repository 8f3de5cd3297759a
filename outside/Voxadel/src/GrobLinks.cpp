// Value links between properties and object links within one grob.
#include <algorithm>

#include "BaseGrobState.h"
#include "ErrorHandler.h"
#include "Voxadel/GrobRegistry.h"

namespace Varnoth::Voxadel {

namespace {

IGrobInternals* InternalsOf(IGrob* grob) {
  return grob != nullptr ? static_cast<IGrobInternals*>(grob->GetInterface(IGrobInternals::iid)) : nullptr;
}

// Writes `value` into the peer's property unless it holds it already: that is where a chain or a
// loop of links ends. False when the peer no longer has the property.
bool PushValue(IGrob& peer, ULong handle, const PropertyValue& value) {
  return std::visit(
      [&](const auto& wanted) {
        using T = std::decay_t<decltype(wanted)>;
        T current{};
        if (!peer.GetProperty(handle, current)) return false;
        if (SameValue(PropertyValue(current), value)) return true;
        if constexpr (std::is_same_v<T, std::string>) {
          peer.SetProperty(handle, wanted.c_str());
        } else {
          peer.SetProperty(handle, wanted);
        }
        return true;
      },
      value);
}

}  // namespace

void CBaseGrob::PropagateToLinks(ULong handle) {
  Property* property = m_state->properties.Find(handle);
  if (property == nullptr || property->links.empty()) return;
  PropertyValue value = property->value;
  std::vector<LinkEnd> links = property->links;
  for (const LinkEnd& end : links) {
    AutoPtr<IGrob> peer = GetGrobByInstanceID(end.instanceID);
    if (peer != nullptr && PushValue(*peer, end.handle, value)) continue;
    // The peer or its property is gone: forget this end.
    if (Property* still = m_state->properties.Find(handle)) std::erase(still->links, end);
  }
}

void CBaseGrob::CopyLinkedValue(IGrob& source, ULong sourceHandle, ULong handle) {
  PropertyValue value = m_state->properties.Find(handle)->value;
  std::visit(
      [&](auto& current) {
        using T = std::decay_t<decltype(current)>;
        source.GetProperty(sourceHandle, current);
        if constexpr (std::is_same_v<T, std::string>) {
          WriteText(handle, current.c_str());
        } else {
          Write(handle, current);
        }
      },
      value);
}

void CBaseGrob::CreatePropertyLink(ULong handle, ULong sourceInstanceID, ULong sourceHandle) {
  CKeepAlive alive(*this);
  Property& property = Existing(handle, "CreatePropertyLink");
  AutoPtr<IGrob> source = GetGrobByInstanceID(sourceInstanceID);
  IGrobInternals* sourceInternals = InternalsOf(source);
  if (sourceInternals == nullptr) {
    Raise(Format("CreatePropertyLink: no grob with instance id %u to link \"%s\" of grob %s to",
                 static_cast<unsigned>(sourceInstanceID), property.name.c_str(), Label().c_str()));
  }
  PropertyType sourceType = source->GetPropertyType(sourceHandle);
  if (sourceType == ePropertyNone) {
    Raise(Format("CreatePropertyLink: grob #%u has no property with handle %u", static_cast<unsigned>(sourceInstanceID),
                 static_cast<unsigned>(sourceHandle)));
  }
  if (property.type == ePropertyObject && sourceType == ePropertyObject) {
    if (sourceInstanceID != m_state->instanceID) {
      Raise(Format("CreatePropertyLink: object property \"%s\" of grob %s can only show an object of its own grob",
                   property.name.c_str(), Label().c_str()));
    }
    CreatePropertyLink(handle, sourceHandle);
    return;
  }
  if (sourceType != property.type || property.type == ePropertyObject) {
    Raise(Format("CreatePropertyLink: property \"%s\" of grob %s is a %s and can't follow a %s", property.name.c_str(),
                 Label().c_str(), PropertyTypeName(property.type), PropertyTypeName(sourceType)));
  }
  if (sourceInstanceID == m_state->instanceID && sourceHandle == handle) {
    Raise(Format("CreatePropertyLink: property \"%s\" of grob %s can't follow itself", property.name.c_str(),
                 Label().c_str()));
  }
  AddLinkEnd(handle, sourceInstanceID, sourceHandle);
  sourceInternals->AddLinkEnd(sourceHandle, m_state->instanceID, handle);
  CopyLinkedValue(*source, sourceHandle, handle);
}

void CBaseGrob::CreatePropertyLink(const char* name, ULong sourceInstanceID, const char* sourceName) {
  ULong handle = HandleOf(name, "CreatePropertyLink");
  IGrob* source = GetGrobByInstanceID(sourceInstanceID);
  ULong sourceHandle = source != nullptr ? source->GetPropertyHandle(sourceName) : kNoHandle;
  if (source != nullptr && sourceHandle == kNoHandle) {
    Raise(Format("CreatePropertyLink: grob #%u has no property \"%s\"", static_cast<unsigned>(sourceInstanceID),
                 sourceName != nullptr ? sourceName : ""));
  }
  CreatePropertyLink(handle, sourceInstanceID, sourceHandle);
}

void CBaseGrob::CreatePropertyLink(ULong handle, ULong targetHandle) {
  CKeepAlive alive(*this);
  Property& property = Existing(handle, "CreatePropertyLink");
  Property& target = Existing(targetHandle, "CreatePropertyLink");
  if (property.type != ePropertyObject || target.type != ePropertyObject) {
    Raise(Format("CreatePropertyLink: \"%s\" and \"%s\" of grob %s are not both object properties",
                 property.name.c_str(), target.name.c_str(), Label().c_str()));
  }
  if (m_state->properties.WouldLoop(handle, targetHandle)) {
    Raise(Format("CreatePropertyLink: \"%s\" showing \"%s\" in grob %s would make a loop", property.name.c_str(),
                 target.name.c_str(), Label().c_str()));
  }
  // A paint links the representation again every frame: only a change is news.
  if (property.shows == targetHandle) return;
  property.shows = targetHandle;
  NotifyProperty(m_state->setPropSlot, handle);
}

void CBaseGrob::DestroyPropertyLink(ULong handle) {
  CKeepAlive alive(*this);
  Property& property = Existing(handle, "DestroyPropertyLink");
  bool showed = property.shows != kNoHandle;
  property.shows = kNoHandle;
  DropLinks(handle);
  if (showed) NotifyProperty(m_state->setPropSlot, handle);
}

void CBaseGrob::DropLinks(ULong handle) {
  Property* property = m_state->properties.Find(handle);
  if (property == nullptr) return;
  std::vector<LinkEnd> links;
  links.swap(property->links);
  for (const LinkEnd& end : links) {
    if (IGrobInternals* peer = InternalsOf(GetGrobByInstanceID(end.instanceID))) {
      peer->RemoveLinkEnd(end.handle, m_state->instanceID, handle);
    }
  }
}

void CBaseGrob::AddLinkEnd(ULong handle, ULong peerInstanceID, ULong peerHandle) {
  Property& property = Existing(handle, "CreatePropertyLink");
  LinkEnd end{peerInstanceID, peerHandle};
  if (std::find(property.links.begin(), property.links.end(), end) == property.links.end()) property.links.push_back(end);
}

void CBaseGrob::RemoveLinkEnd(ULong handle, ULong peerInstanceID, ULong peerHandle) {
  if (Property* property = m_state->properties.Find(handle)) std::erase(property->links, LinkEnd{peerInstanceID, peerHandle});
}

}  // namespace Varnoth::Voxadel
