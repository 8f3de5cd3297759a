/*
 * Turns parsed grob files into a tree of live grobs in two phases. Building walks the elements
 * recursively: it creates each grob, applies properties, objects, events and children, and brings
 * in templates, components and includes where they are used. Attachments and links are only
 * collected meanwhile, and finished grobs are put on a list. Finish then resolves the collected
 * targets and initialises the grobs in list order. Both lists are shared by the whole load, and
 * the nesting depth is passed down through the recursion and checked against a limit.
 */
#include "GrobFileReader.h"

#include <tinyxml.h>

#include "ErrorHandler.h"
#include "GrobFileElements.h"
#include "GrobFileLimits.h"
#include "GrobFileSurvey.h"
#include "GrobPropertyAccess.h"
#include "GrobValues.h"
#include "Kernel.h"
#include "Voxadel/GrobRegistry.h"
#include "Voxadel/IGrobContainer.h"
#include "Voxadel/IGrobManager.h"

namespace Varnoth::Voxadel {

namespace {

using namespace GrobFileLimits;

// Used for a grob element that has neither a class nor a template.
constexpr const char kDefaultClass[] = "Voxadel::CBaseGrob";

// Runs an operation on a grob; an error it raises is told again with the element's place.
template <class Operation>
void AtElement(const std::string& file, const TiXmlElement& element, Operation operation) {
  try {
    operation();
  } catch (const Core::CException& failure) {
    Fail(file, element, failure.GetDescription());
  }
}

IGrob* GrobOf(ICommon* object) {
  return object != nullptr ? static_cast<IGrob*>(object->GetInterface(IGrob::iid)) : nullptr;
}

IGrobContainer* ContainerOf(IGrob& grob) {
  return static_cast<IGrobContainer*>(grob.GetInterface(IGrobContainer::iid));
}

// When several children share the name, the first one is taken. A grob that is no container gives
// null, as if no child matched.
IGrob* ChildNamed(IGrob& grob, const std::string& name) {
  IGrobContainer* container = ContainerOf(grob);
  if (container == nullptr) return nullptr;
  for (ULong i = 0; i < container->GetNumSubGrobs(); ++i) {
    IGrob* child = container->GetSubGrob(i);
    if (child != nullptr && child->GetInstanceName() == name) return child;
  }
  return nullptr;
}

}  // namespace

CGrobFileReader::CGrobFileReader(IGrobManager& manager)
    : m_manager(manager), m_files(manager.GetTemplateFolder(), manager.GetComponentFolder()) {}
CGrobFileReader::~CGrobFileReader() = default;

AutoPtr<IGrob> CGrobFileReader::BuildInstance(const std::string& path) { return BuildFirst(m_files.Instance(path)); }

AutoPtr<IGrob> CGrobFileReader::BuildTemplate(const std::string& name) { return BuildFirst(m_files.Template(name)); }

AutoPtr<IGrob> CGrobFileReader::BuildFirst(const GrobFileReference& first) {
  // The survey comes before the first grob is created, so an error it raises leaves no half-built
  // tree behind.
  SurveyGrobFiles(m_files, first);
  return BuildFile(first, 0);
}

const TiXmlElement& CGrobFileReader::Root(const GrobFileReference& reference, ULong depth) {
  // Depth 256 still passes and 257 is refused. The test stands before the file is fetched, so
  // files that use each other in a circle cannot recurse without end.
  if (depth > kMaxNesting) RefuseNestedFile(reference.origin.Where(), reference.path);
  return m_files.Root(reference);
}

AutoPtr<IGrob> CGrobFileReader::BuildFile(const GrobFileReference& reference, ULong depth) {
  // From here on the errors carry the path of the file used, since the rows of its elements belong
  // to it and not to the file that refers to it.
  return BuildGrob(Root(reference, depth), reference.path, depth);
}

AutoPtr<IGrob> CGrobFileReader::CreateGrob(const TiXmlElement& element, const std::string& file, ULong depth) {
  // A template is built as a complete grob, to which the caller then adds the element's own
  // content. The class attribute is not read in that case.
  if (const std::optional<GrobFileReference> base = m_files.ReferenceOf(element, file)) {
    return BuildFile(*base, depth + 1);
  }
  const std::string className = Attribute(element, "class", kDefaultClass);
  AutoPtr<IGrob> grob;
  AtElement(file, element, [&] {
    AutoPtr<ICommon> object = Core::CKernel::GetInstance().CreateObject(className.c_str());
    grob = object;
    // Tells an object that exists but is no grob apart from a class that gave no object at all;
    // the latter leaves both pointers null and fails after the block.
    if (object != nullptr && grob == nullptr) Raise(("\"" + className + "\" is not a grob class").c_str());
  });
  if (grob == nullptr) Fail(file, element, "no grob class \"" + className + "\"");
  return grob;
}

AutoPtr<IGrob> CGrobFileReader::BuildGrob(const TiXmlElement& element, const std::string& file, ULong depth) {
  if (depth > kMaxNesting) Fail(file, element, "grobs nest deeper than " + std::to_string(kMaxNesting) + " levels");
  // For an element with a template, this call has already put the grob on m_built as the last
  // entry. That entry is taken off again below; otherwise Finish would call Init twice on the same
  // grob.
  AutoPtr<IGrob> grob = CreateGrob(element, file, depth);
  // A grob built from a template comes last in the order of initialisation again, after the
  // children this element adds.
  if (element.Attribute("template") != nullptr) m_built.pop_back();
  ApplyContent(*grob, element, file, depth, false);
  // After the content, whose components give every grob an empty name.
  if (const char* name = element.Attribute("name")) AtElement(file, element, [&] { grob->SetInstanceName(name); });
  // Counted on the filled grob, so that properties from its class, its template and its components
  // are included.
  if (grob->GetNumProperties() > kMaxProperties) {
    Fail(file, element, "more than " + std::to_string(kMaxProperties) + " properties in one grob");
  }
  // The children were pushed while ApplyContent ran: for a grob A with the child B, the list reads
  // B, A. The row is kept so that an Init failing later can still name this element.
  m_built.push_back({grob, {file, element.Row()}});
  return grob;
}

// Applies the child elements in file order, so a <P> after a <Use> is applied on top of what the
// component brought. With `component` set, <Attach>, <Link> and <Sub> fall through to the last
// branch and are refused.
void CGrobFileReader::ApplyContent(IGrob& grob, const TiXmlElement& element, const std::string& file, ULong depth,
                                   bool component) {
  for (const TiXmlElement* child = element.FirstChildElement(); child != nullptr;
       child = child->NextSiblingElement()) {
    if (Is(*child, "Use")) {
      ApplyComponent(grob, *child, file, depth + 1);
    } else if (Is(*child, "P")) {
      ApplyProperty(grob, *child, "", file);
    } else if (Is(*child, "Object")) {
      ApplyObject(grob, *child, "", file, depth + 1);
    } else if (Is(*child, "Event")) {
      const std::string name = Required(*child, "n", file);
      AtElement(file, *child, [&] { grob.AddEvent(name.c_str(), Attribute(*child, "component").c_str()); });
    } else if (!component && (Is(*child, "Attach") || Is(*child, "Link"))) {
      // The target may not be built yet, so the element is kept for Finish. Its pointer leads into
      // a document that m_files holds, while the AutoPtr keeps the grob alive until then.
      m_deferred.push_back({AutoPtr<IGrob>(&grob), child, file});
    } else if (!component && Is(*child, "Sub")) {
      ApplySubGrobs(grob, *child, file, depth + 1);
    } else {
      Fail(file, *child, std::string("<") + child->Value() + "> has no place in <" + element.Value() + ">");
    }
  }
}

void CGrobFileReader::ApplyComponent(IGrob& grob, const TiXmlElement& use, const std::string& file, ULong depth) {
  // The result can be used without a test: for a <Use>, ReferenceOf either gives a reference or
  // raises because the component attribute is missing.
  const GrobFileReference component = *m_files.ReferenceOf(use, file);
  ApplyContent(grob, Root(component, depth), component.path, depth, true);
}

// Gathers the whole element in a record and checks it before the grob is changed, so a bad
// attribute leaves the grob as it was. With the prefix "soFont", the name "iHeight" becomes
// "soFont.iHeight", unless the grob already has a property "iHeight".
void CGrobFileReader::ApplyProperty(IGrob& grob, const TiXmlElement& element, const std::string& prefix,
                                    const std::string& file) {
  PropertyRecord record;
  const std::string name = Required(element, "n", file);
  const std::string code = Required(element, "t", file);
  record.type = PropertyTypeOfCode(code);
  if (record.type == ePropertyNone) Fail(file, element, "unknown property type \"" + code + "\"");
  // Inside an object, a name is the object's sub-property unless the grob has it as it stands.
  record.name = prefix.empty() || grob.ExistProperty(name.c_str(), nullptr) ? name : prefix + "." + name;
  // The value of an object property is a class name, taken from "v" or, without that, from
  // "class"; ApplyObject prefers them the other way round.
  const std::string text = record.type == ePropertyObject ? Attribute(element, "v", Attribute(element, "class").c_str())
                                                          : Attribute(element, "v");
  if (!ParsePropertyValue(record.type, text, record.value)) {
    Fail(file, element, "\"" + text + "\" is not a value of type \"" + code + "\"");
  }
  record.description = Attribute(element, "desc");
  // Shared by the three optional attributes below, which are parsed as long whatever the
  // property's own type is. An absent one leaves the record's initial value.
  PropertyValue number;
  if (element.Attribute("mode") != nullptr) {
    if (!ParsePropertyValue(ePropertyLong, Attribute(element, "mode"), number)) Fail(file, element, "bad mode");
    record.mode = static_cast<ULong>(std::get<Long>(number));
  }
  if (element.Attribute("kind") != nullptr) {
    if (!ParsePropertyValue(ePropertyLong, Attribute(element, "kind"), number)) Fail(file, element, "bad kind");
    record.objectKind = static_cast<ULong>(std::get<Long>(number));
  }
  if (element.Attribute("limit") != nullptr) {
    if (!ParsePropertyValue(ePropertyLong, Attribute(element, "limit"), number)) Fail(file, element, "bad limit");
    record.maxLength = static_cast<ULong>(std::get<Long>(number));
  }
  const bool hasMin = element.Attribute("min") != nullptr;
  const bool hasMax = element.Attribute("max") != nullptr;
  if (hasMin || hasMax) {
    PropertyValue min, max;
    // The parse calls stand last, so they run only when both attributes are present and the type
    // can have a range. They also fill min and max, which the code below relies on.
    if (!hasMin || !hasMax || (record.type != ePropertyLong && record.type != ePropertyFloat) ||
        !ParsePropertyValue(record.type, Attribute(element, "min"), min) ||
        !ParsePropertyValue(record.type, Attribute(element, "max"), max)) {
      Fail(file, element, "\"min\" and \"max\" go together, on a long or float property, as numbers of its type");
    }
    record.hasRange = true;
    // The bounds were parsed as the property's own type, so std::get has to ask for that same
    // type; it throws for another one.
    if (record.type == ePropertyLong) {
      record.longMin = std::get<Long>(min);
      record.longMax = std::get<Long>(max);
    } else {
      record.floatMin = std::get<float>(min);
      record.floatMax = std::get<float>(max);
    }
  }
  AtElement(file, element, [&] { AddOrSetProperty(grob, record); });
}

void CGrobFileReader::ApplyObject(IGrob& grob, const TiXmlElement& element, const std::string& prefix,
                                  const std::string& file, ULong depth) {
  if (depth > kMaxNesting) Fail(file, element, "objects nest deeper than " + std::to_string(kMaxNesting) + " levels");
  const std::string name = Required(element, "n", file);
  // Nested objects build up a dotted name: "soFont" inside the object "TextForms" becomes
  // "TextForms.soFont".
  const std::string fullName = prefix.empty() ? name : prefix + "." + name;
  PropertyRecord record;
  record.name = fullName;
  record.type = ePropertyObject;
  record.value = Attribute(element, "class", Attribute(element, "v").c_str());
  record.description = Attribute(element, "desc");
  PropertyValue number;
  if (element.Attribute("kind") != nullptr) {
    if (!ParsePropertyValue(ePropertyLong, Attribute(element, "kind"), number)) Fail(file, element, "bad kind");
    record.objectKind = static_cast<ULong>(std::get<Long>(number));
  }
  // Must come before the children: ApplyProperty asks the grob which names exist, and the answer
  // should reflect the object set here.
  AtElement(file, element, [&] { AddOrSetProperty(grob, record); });
  for (const TiXmlElement* child = element.FirstChildElement(); child != nullptr;
       child = child->NextSiblingElement()) {
    if (Is(*child, "P")) ApplyProperty(grob, *child, fullName, file);
    else if (Is(*child, "Object")) ApplyObject(grob, *child, fullName, file, depth + 1);
    else Fail(file, *child, std::string("<") + child->Value() + "> has no place in <Object>");
  }
}

// Each child is built with all its descendants before it joins this grob, so it has no parent
// while its own content is applied.
void CGrobFileReader::ApplySubGrobs(IGrob& grob, const TiXmlElement& element, const std::string& file, ULong depth) {
  IGrobContainer* container = ContainerOf(grob);
  if (container == nullptr) Fail(file, element, "<Sub> in a grob that is not a container");
  for (const TiXmlElement* child = element.FirstChildElement(); child != nullptr;
       child = child->NextSiblingElement()) {
    AutoPtr<IGrob> sub;
    if (Is(*child, "Grob")) {
      sub = BuildGrob(*child, file, depth + 1);
    } else if (Is(*child, "Include")) {
      // A name on the <Include> is set after the one in the included file and so replaces it.
      sub = BuildFile(*m_files.ReferenceOf(*child, file), depth + 1);
      if (const char* name = child->Attribute("name")) AtElement(file, *child, [&] { sub->SetInstanceName(name); });
    } else {
      Fail(file, *child, std::string("<") + child->Value() + "> has no place in <Sub>");
    }
    // Asks the container itself, so children that came with a template count too. With 65536
    // already there, the next one is refused before it is added.
    if (container->GetNumSubGrobs() >= kMaxChildren) {
      Fail(file, *child, "more than " + std::to_string(kMaxChildren) + " children in one grob");
    }
    AtElement(file, *child, [&] { container->AddSubGrob(sub); });
  }
}

// Walks a path to a grob: "#" and a number look up an instance ID, a leading "/" starts at the
// root container, and other paths start at `from`. For "../Title" the first step goes to the
// parent and the second to the parent's child "Title". Empty steps and "." stay in place, so both
// "" and "." give `from` itself. A step that finds nothing leaves null, which ends the walk with
// an error.
IGrob* CGrobFileReader::ResolveTarget(IGrob& from, const std::string& path, const std::string& file,
                                      const TiXmlElement& element) {
  IGrob* at = &from;
  std::size_t start = 0;
  if (!path.empty() && path[0] == '#') {
    PropertyValue id;
    if (!ParsePropertyValue(ePropertyLong, path.substr(1), id)) Fail(file, element, "bad instance id \"" + path + "\"");
    at = GetGrobByInstanceID(static_cast<ULong>(std::get<Long>(id)));
    // The ID names the grob completely, so the walk below has no steps left.
    start = path.size();
  } else if (!path.empty() && path[0] == '/') {
    at = GrobOf(m_manager.GetRootGrobContainer());
    start = 1;
  }
  while (at != nullptr && start < path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string step = path.substr(start, end - start);
    if (step == "..") at = GrobOf(at->GetParent());
    else if (!step.empty() && step != ".") at = ChildNamed(*at, step);
    start = end + 1;
  }
  if (at == nullptr) Fail(file, element, "no grob \"" + path + "\" from here");
  return at;
}

void CGrobFileReader::MakeDeferred(const Deferred& deferred) {
  const TiXmlElement& element = *deferred.element;
  const std::string& file = deferred.file;
  // Without a target attribute the path is ".", which makes the grob its own target.
  IGrob* target = ResolveTarget(*deferred.grob, Attribute(element, "target", "."), file, element);
  const ULong targetID = target->GetInstanceID();
  if (Is(element, "Attach")) {
    const std::string event = Required(element, "event", file);
    const std::string message = Required(element, "message", file);
    AtElement(file, element, [&] { deferred.grob->AttachToEvent(event.c_str(), message.c_str(), targetID); });
  } else {
    const std::string name = Required(element, "n", file);
    // Without "tn", the target's property is taken to have the same name as the one linked here.
    const std::string targetName = Attribute(element, "tn", name.c_str());
    AtElement(file, element, [&] { deferred.grob->CreatePropertyLink(name.c_str(), targetID, targetName.c_str()); });
  }
}

// Makes all attachments and links before the first Init, so no grob is initialised while
// connections from this load are still open. Each list is swapped into a local one first: the
// member is empty while the calls run, and a second Finish does not repeat entries, even after an
// error.
void CGrobFileReader::Finish() {
  std::vector<Deferred> deferred;
  deferred.swap(m_deferred);
  for (const Deferred& item : deferred) MakeDeferred(item);
  std::vector<Built> built;
  built.swap(m_built);
  for (const Built& item : built) {
    // The first failing Init ends the loop: the grobs before it in the list are initialised, those
    // after it are not.
    try {
      item.grob->Init();
    } catch (const Core::CException& failure) {
      Fail(item.origin.file, item.origin.line, failure.GetDescription());
    }
  }
}

}  // namespace Varnoth::Voxadel
