// Value links between properties (a string also with a texture or material property, carrying its
// text) and object links within one grob.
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

// A string stands for the text of a texture or a material; other objects have no text it could carry.
bool CarriesText(ULong kind) { return kind == eObjectKindTexture || kind == eObjectKindMaterial; }

bool ValueLinkable(PropertyType type, ULong kind, PropertyType sourceType, ULong sourceKind) {
  if (type == ePropertyObject && sourceType == ePropertyObject) return false;
  if (type == sourceType) return true;
  if (type == ePropertyString && sourceType == ePropertyObject) return CarriesText(sourceKind);
  if (type == ePropertyObject && sourceType == ePropertyString) return CarriesText(kind);
  return false;
}

// "property "sText" of grob CBaseGrob #3 (a string)", "... (an object of kind 702)".
std::string DescribeLinkEnd(const std::string& name, const std::string& grob, PropertyType type, ULong kind) {
  std::string what = type == ePropertyObject ? Format("an object of kind %u", static_cast<unsigned>(kind))
                                             : std::string("a ") + PropertyTypeName(type);
  return Format("property \"%s\" of grob %s (%s)", name.c_str(), grob.c_str(), what.c_str());
}

// Why two properties that the link would join can't be, where their types alone don't say it.
const char* RefusalReason(PropertyType type, PropertyType sourceType) {
  bool objectAndString = (type == ePropertyObject && sourceType == ePropertyString) ||
                         (type == ePropertyString && sourceType == ePropertyObject);
  if (type == ePropertyObject && sourceType == ePropertyObject) {
    return ": an object property shows only an object of its own grob";
  }
  if (objectAndString) return ": a string follows only a texture or a material (kind 701 or 702)";
  return "";
}

}  // namespace

void CBaseGrob::PropagateToLinks(ULong handle) {
  Property* property = m_state->properties.Find(handle);
  if (property == nullptr || property->links.empty()) return;
  // An object property carries its text, that of the property whose object it shows.
  PropertyValue value = m_state->properties.Shown(*property).value;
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
  bool objects = property.type == ePropertyObject && sourceType == ePropertyObject;
  if (objects && sourceInstanceID == m_state->instanceID) {
    CreatePropertyLink(handle, sourceHandle);
    return;
  }
  ULong sourceKind = source->GetPropertyObjectKind(sourceHandle);
  if (!ValueLinkable(property.type, property.objectKind, sourceType, sourceKind)) {
    // Every grob of this library is a CBaseGrob: its label names the source as this one's names it.
    std::string sourceLabel = static_cast<CBaseGrob*>(sourceInternals)->Label();
    Raise(Format("CreatePropertyLink: %s can't follow %s%s",
                 DescribeLinkEnd(property.name, Label(), property.type, property.objectKind).c_str(),
                 DescribeLinkEnd(source->GetPropertyName(sourceHandle), sourceLabel, sourceType, sourceKind).c_str(),
                 RefusalReason(property.type, sourceType)));
  }
  if (sourceInstanceID == m_state->instanceID && sourceHandle == handle) {
    Raise(Format("CreatePropertyLink: property \"%s\" of grob %s can't follow itself", property.name.c_str(),
                 Label().c_str()));
  }
  AddLinkEnd(handle, sourceInstanceID, sourceHandle);
  sourceInternals->AddLinkEnd(sourceHandle, m_state->instanceID, handle);
  try {
    CopyLinkedValue(*source, sourceHandle, handle);
  } catch (...) {
    // The source's text names nothing this property can load: no link, and nothing changed.
    RemoveLinkEnd(handle, sourceInstanceID, sourceHandle);
    sourceInternals->RemoveLinkEnd(sourceHandle, m_state->instanceID, handle);
    throw;
  }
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
  PropagateToLinks(handle);  // a string linked to it takes the text of the object it shows now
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
