/*
 * Gets raw pointers and command objects out of configuration properties and puts objects in, which
 * CDITactor needs to swap the focus handler and restore it.
 */
#include "tactor/FocusProperty.h"

#include "ErrorHandler.h"

namespace Varnoth::Tactor {

void* ReadPointerProperty(Core::CProperty& property) {
  // Every pointer type is stored as one pointer.
  return *static_cast<void**>(property.GetValuePointer());
}

ICommand* ReadCommandProperty(Core::CProperty& property) {
  return static_cast<ICommand*>(property.GetInterface(ICommand::iid));
}

void WriteObjectProperty(Core::CProperty& property, ICommon* object) {
  // The held type decides the write, so the property keeps its type; a type other than these two
  // raises an error.
  if (property.GetType() == typeid(AutoPtr<ICommon>)) {
    property.GetValue<AutoPtr<ICommon>>() = object;
  } else if (property.GetType() == typeid(ICommon*)) {
    property.SetValue<ICommon*>(object);
  } else {
    Raise(Format("Property %s does not hold an object", property.GetName()));
  }
}

}  // namespace Varnoth::Tactor
