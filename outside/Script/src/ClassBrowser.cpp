/*
 * Turns the kernel's reflection records into indented text and shows text in a tool window with a
 * single view. DescribeReflectedRecords only builds and returns its part of the listing; the
 * caller passes the finished text to Show. The window is created once, with the browser as its
 * owner, and lives until the browser is destroyed, so closing and showing it reuse the same view.
 */
#include "ClassBrowser.h"

#include "Kernel.h"
#include "Reflection.h"

namespace Varnoth::Script {

namespace {

std::string Spell(const TypeInfo& type) {
  // Indexed by the kind's value, so the order must follow TypeInfo's kinds; a value past the end
  // gives "?". Kind 3 with a const reference qualifier is spelled "const long&".
  static const char* const kinds[] = {"void", "", "unsigned long", "long", "unsigned short", "short", "unsigned char",
                                      "signed char", "bool", "float", "double", "?", "?", "char", "std::string", "AutoPtr"};
  std::string base = type.kind < std::size(kinds) ? kinds[type.kind] : "?";
  if (type.kind == TypeInfo::kNamed) base = type.name;
  // Only the element's name is used, so a qualifier on the element does not appear; a missing
  // element type gives "AutoPtr<?>".
  if (type.kind == TypeInfo::kAutoPtr) base += "<" + (type.elementType.Get() != nullptr ? type.elementType->name : "?") + ">";
  switch (type.qualifier) {
    case TypeInfo::kPointer: return base + "*";
    case TypeInfo::kReference: return base + "&";
    case TypeInfo::kConstReference: return "const " + base + "&";
    case TypeInfo::kConstPointer: return "const " + base + "*";
    case TypeInfo::kConstValue: return "const " + base;
    default: return base;
  }
}

std::string SpellList(const std::vector<TypeInfo>& types) {
  std::string text;
  // The separator depends on the text so far, so the first type gets none and an empty list leaves
  // empty parentheses.
  for (const TypeInfo& type : types) text += (text.empty() ? "" : ", ") + Spell(type);
  return text;
}

// Appends to `text` under a heading the caller has already written. Enumerations take one line
// each, such as "enum Mode: Off 0 On 1".
void DescribeClass(const ClassDesc& record, std::string& text) {
  for (const ParamDesc& member : record.members) text += "    " + Spell(member.type) + " " + member.name + "\n";
  for (const TypeListDesc& constructor : record.constructors) text += "    new(" + SpellList(constructor.parameters) + ")\n";
  for (const MethodDesc& method : record.methods)
    text += "    " + Spell(method.result) + " " + method.name + "(" + SpellList(method.parameters) + ")\n";
  for (const EnumDesc& enumeration : record.enums) {
    text += "    enum " + enumeration.name + ":";
    for (const EnumValueDesc& value : enumeration.values) text += " " + value.name + " " + std::to_string(value.value);
    text += "\n";
  }
}

}  // namespace

std::string DescribeReflectedRecords() {
  CReflectionInfo& records = Core::CKernel::GetInstance().GetReflectionInfo();
  std::string text = "Reflected classes\n";
  for (const ClassDesc& record : records.classes) {
    text += "  " + record.name + "\n";
    DescribeClass(record, text);
  }
  text += "Interfaces\n";
  for (const InterfaceDesc& record : records.interfaces) {
    text += "  " + record.name + " (" + std::to_string(record.iid) + ")\n";
    // An interface record is accepted as a ClassDesc, so both sections share one layout.
    DescribeClass(record, text);
  }
  return text;
}

CClassBrowser::CClassBrowser() {
  Platform::ToolRect area = Platform::CToolWindow::GetWorkArea();
  // Offset from the work area's own origin, which need not be zero: an area starting at y 25 puts
  // the window at y 65.
  m_window = std::make_unique<Platform::CToolWindow>("Class Browser", Platform::ToolRect{area.x + 40, area.y + 40, 520, 600}, this);
  Platform::ToolTextViewStyle style;
  style.multiLine = true;
  style.readOnly = true;
  style.scrollBars = true;
  m_view = m_window->AddTextView(style);
  // Gives the view its first size from the client area, through the same code as later resizes;
  // m_window and m_view must both be set by now.
  OnToolResize(m_window->GetClientWidth(), m_window->GetClientHeight());
}

// Destroys the window while the browser, its owner, still exists; the CToolWindow object itself
// goes afterwards with m_window.
CClassBrowser::~CClassBrowser() { m_window->Destroy(); }

void CClassBrowser::Show(const std::string& text) {
  m_window->SetText(m_view, text);
  // A refreshed listing starts at its top, wherever the previous one was scrolled to.
  m_window->ScrollToLine(m_view, 0);
  m_window->Show();
}

// Closing only hides it: the next ShowClassBrowser shows it again, refreshed.
bool CClassBrowser::OnToolClose() {
  m_window->Hide();
  return false;
}

void CClassBrowser::OnToolResize(int clientWidth, int clientHeight) {
  m_window->Place(m_view, Platform::ToolRect{0, 0, clientWidth, clientHeight});
}

}  // namespace Varnoth::Script
