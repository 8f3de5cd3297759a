/*
 * Lets scripts use native classes described by the kernel's reflection records. A class or an
 * instance is wrapped in a CReflected object, which a script value holds and AsReflected
 * recognises again. SendToReflected takes a send to such a value and tries a constructor, then a
 * data member, then a method. For constructors and methods, CallWithFrame converts the arguments
 * into slots, lays out their addresses in a CallFrame, makes the call and turns the result back
 * into a script value. A wrong argument type or an unknown selector ends in Raise.
 */
#include "ReflectedObjects.h"

#include <cstring>
#include <memory>

#include "ErrorHandler.h"
#include "Kernel.h"

namespace Varnoth::Script {

namespace {

CReflectionInfo& Records() { return Core::CKernel::GetInstance().GetReflectionInfo(); }

ClassDesc* FindClassRecord(const std::string& name) {
  for (ClassDesc& record : Records().classes)
    if (record.name == name) return &record;
  return nullptr;
}

// Matches the record's type name, which parameter and result types carry, whereas FindClassRecord
// matches the name scripts use.
ClassDesc* FindClassByType(const std::string& typeName) {
  for (ClassDesc& record : Records().classes)
    if (record.type.name == typeName) return &record;
  return nullptr;
}

// Searches the enums of every class record, so an enumeration is found whichever class declares
// it; the first match wins.
const EnumDesc* FindEnum(const std::string& typeName) {
  for (ClassDesc& record : Records().classes)
    for (const EnumDesc& enumeration : record.enums)
      if (enumeration.type.name == typeName) return &enumeration;
  return nullptr;
}

// A reflected class, or an instance of one: owned ones (made by a constructor) are freed through
// the record's deleter.
class CReflected : public CBaseObject {
public:
  // AsReflected asks an object for this id to tell wrappers from other script objects.
  static constexpr Long iid = 2072;
  CReflected(ClassDesc* record, void* instance, bool owned) : record(record), instance(instance), owned(owned) {}
  ~CReflected() override {
    // Reads the record, so the record must outlive its wrappers. Borrowed instances and the class
    // itself have owned false and are left alone.
    if (owned && record->deleter != nullptr) record->deleter(instance);
  }
  const char* GetName() override { return record->name.c_str(); }
  // Hands out the IBaseObject pointer without adding a reference. AsReflected casts back through
  // the same base, so the two casts must stay in step.
  ICommon* GetInterface(Long id) override { return id == iid ? static_cast<IBaseObject*>(this) : CBaseObject::GetInterface(id); }

  ClassDesc* record;
  void* instance;  // null: the class itself
  bool owned;
};

ScriptValue Wrap(ClassDesc* record, void* instance, bool owned) {
  auto* reflected = new CReflected(record, instance, owned);
  ScriptValue value = ScriptValue::Of(static_cast<IBaseObject*>(reflected));
  // Gives up the creation reference once the value holds the object; releasing earlier could free
  // it before it is returned.
  reflected->Release();
  return value;
}

// The returned pointer is borrowed from the value and is usable only while something keeps that
// object alive. Null means nil, another kind of value or an object that is no wrapper.
CReflected* AsReflected(const ScriptValue& value) {
  if (!value.Is<ScriptValue::Object>() || value.As<ScriptValue::Object>().Get() == nullptr) return nullptr;
  auto* found = value.As<ScriptValue::Object>()->GetInterface(CReflected::iid);
  return found != nullptr ? static_cast<CReflected*>(static_cast<IBaseObject*>(found)) : nullptr;
}

// 64-bit integers arrive as named types rather than with a kind of their own, so they are told
// apart by their runtime type name.
bool IsInt64Name(const std::string& name) {
  return name == RuntimeTypeName(typeid(UInt64)) || name == RuntimeTypeName(typeid(Int64));
}

// One converted argument: storage whose address goes into the frame.
struct ArgumentSlot {
  // Holds numbers and bools in place, so a type passed to Store must fit 16 bytes.
  alignas(16) unsigned char bytes[16] = {};
  std::string text;
  void* pointer = nullptr;
  // Often points into this same slot (bytes, text or pointer), so a slot must not be moved or
  // copied once Convert has filled it.
  void* address = nullptr;
};

// An engine object passed where an interface pointer is expected, asked for that interface.
void* InterfaceArgument(const std::string& typeName, const ScriptValue& value, const std::string& method) {
  if (value.IsNil() || value.As<ScriptValue::Object>().Get() == nullptr) return nullptr;
  // Keeps looking after a record whose interface the object does not answer, as another record may
  // carry the same type name.
  for (const InterfaceDesc& record : Records().interfaces) {
    if (record.type.name != typeName) continue;
    ICommon* found = value.As<ScriptValue::Object>()->GetInterface(static_cast<Long>(record.iid));
    if (found != nullptr) return found;
  }
  // Falls back to the interface name the value itself carries; on an exact match the object's
  // pointer is passed as it is.
  if (value.interfaceType == typeName) return value.As<ScriptValue::Object>().Get();
  Raise(("An object of " + typeName + " is expected by " + method).c_str());
}

std::int64_t IntegerArgument(const ScriptValue& value, const std::string& method) {
  // Bools count as integers here, true giving 1 and false 0; reals, texts and nil are refused.
  if (value.Is<std::int64_t>()) return value.As<std::int64_t>();
  if (value.Is<bool>()) return value.As<bool>();
  Raise(("An integer argument of " + method + " is expected").c_str());
}

template <class T>
void Store(ArgumentSlot& slot, T value) {
  std::memcpy(slot.bytes, &value, sizeof(T));
  slot.address = slot.bytes;
}

// Fills one slot for one parameter. For values and references the address leads to the value
// itself; for pointers it leads to slot.pointer, which holds the pointer to pass. A case that
// breaks instead of returning ends in the Raise after the switch.
void Convert(const TypeInfo& type, const ScriptValue& value, ArgumentSlot& slot, const std::string& method) {
  switch (type.kind) {
    case TypeInfo::kVoid:
      // An untyped pointer (a caller's user data) is passed through: nil or an opaque address.
      if (type.qualifier != TypeInfo::kPointer && type.qualifier != TypeInfo::kConstPointer) break;
      if (!value.IsNil() && !value.Is<ScriptValue::Pointer>())
        Raise(("An untyped pointer argument of " + method + " is nil or an address").c_str());
      slot.pointer = value.IsNil() ? nullptr : value.As<ScriptValue::Pointer>().address;
      slot.address = &slot.pointer;
      return;
    case TypeInfo::kULong: Store<ULong>(slot, static_cast<ULong>(IntegerArgument(value, method))); return;
    case TypeInfo::kLong: Store<Long>(slot, static_cast<Long>(IntegerArgument(value, method))); return;
    case TypeInfo::kUShort: Store<Word>(slot, static_cast<Word>(IntegerArgument(value, method))); return;
    case TypeInfo::kShort: Store<std::int16_t>(slot, static_cast<std::int16_t>(IntegerArgument(value, method))); return;
    case TypeInfo::kUChar: Store<unsigned char>(slot, static_cast<unsigned char>(IntegerArgument(value, method))); return;
    case TypeInfo::kSChar: Store<signed char>(slot, static_cast<signed char>(IntegerArgument(value, method))); return;
    case TypeInfo::kBool:
      if (!value.Is<bool>()) Raise(("A true or false argument of " + method + " is expected").c_str());
      Store<bool>(slot, value.As<bool>());
      return;
    case TypeInfo::kFloat:
    case TypeInfo::kDouble: {
      // Integers and bools are accepted for a real parameter too, so 3 is passed as 3.0.
      double real = value.Is<double>() ? value.As<double>() : static_cast<double>(IntegerArgument(value, method));
      if (type.kind == TypeInfo::kFloat) Store<float>(slot, static_cast<float>(real));
      else Store<double>(slot, real);
      return;
    }
    case TypeInfo::kChar:
    case TypeInfo::kString:
      if (!value.Is<std::string>()) Raise(("A text argument of " + method + " is expected").c_str());
      // The text is copied into the slot, so the characters stay in place for the whole call and a
      // callee that writes to them changes the copy.
      slot.text = value.As<std::string>();
      // A string by value or reference gets the address of the std::string, and a char pointer
      // gets the address of a pointer to its characters. A single char or a pointer to a string is
      // refused.
      if (type.kind == TypeInfo::kString && type.qualifier != TypeInfo::kPointer && type.qualifier != TypeInfo::kConstPointer) {
        slot.address = &slot.text;
      } else if (type.kind == TypeInfo::kChar && (type.qualifier == TypeInfo::kPointer || type.qualifier == TypeInfo::kConstPointer)) {
        slot.pointer = slot.text.data();
        slot.address = &slot.pointer;
      } else {
        break;
      }
      return;
    case TypeInfo::kNamed: {
      if (IsInt64Name(type.name) && type.qualifier != TypeInfo::kPointer) {
        Store<Int64>(slot, IntegerArgument(value, method));
        return;
      }
      // An enumeration argument is given either by the exact name of one of its values or as an
      // integer. Both are stored as Long, the width ReadValue uses to read one back.
      if (const EnumDesc* enumeration = FindEnum(type.name); enumeration && type.qualifier != TypeInfo::kPointer) {
        if (value.Is<std::string>()) {
          for (const EnumValueDesc& entry : enumeration->values)
            if (entry.name == value.As<std::string>()) {
              Store<Long>(slot, entry.value);
              return;
            }
          Raise(("#" + value.As<std::string>() + " is no value of " + enumeration->name).c_str());
        }
        Store<Long>(slot, static_cast<Long>(IntegerArgument(value, method)));
        return;
      }
      bool byPointer = type.qualifier == TypeInfo::kPointer || type.qualifier == TypeInfo::kConstPointer;
      // Nil and objects that are no wrappers can only be interface pointers here. Wrapped
      // instances go on to the type check below.
      if (byPointer && (value.IsNil() || (value.Is<ScriptValue::Object>() && AsReflected(value) == nullptr))) {
        slot.pointer = InterfaceArgument(type.name, value, method);
        slot.address = &slot.pointer;
        return;
      }
      CReflected* reflected = AsReflected(value);
      // Type names are compared exactly, so an instance of a derived class is refused, and so is
      // the class itself, which has no instance.
      if (reflected == nullptr || reflected->instance == nullptr || reflected->record->type.name != type.name)
        Raise(("An instance of " + type.name + " is expected by " + method).c_str());
      if (type.qualifier == TypeInfo::kPointer || type.qualifier == TypeInfo::kConstPointer) {
        slot.pointer = reflected->instance;
        slot.address = &slot.pointer;
      } else {
        // The instance is its own storage: no copy is made here, so a callee taking a reference
        // works on the script's object.
        slot.address = reflected->instance;
      }
      return;
    }
    default: break;
  }
  Raise(("A parameter of " + method + " has a kind the engine cannot pass").c_str());
}

// A value of the type at the address: for pointers and references, the address holds the address.
ScriptValue ReadValue(const TypeInfo& type, void* value, const std::string& method) {
  // Numbers and bools are read only when held by value; behind a pointer or reference their case
  // breaks to the Raise at the end.
  bool byAddress = type.qualifier == TypeInfo::kPointer || type.qualifier == TypeInfo::kConstPointer ||
                   type.qualifier == TypeInfo::kReference || type.qualifier == TypeInfo::kConstReference;
  switch (type.kind) {
    case TypeInfo::kULong: if (!byAddress) return ScriptValue::Int(*static_cast<ULong*>(value)); break;
    case TypeInfo::kLong: if (!byAddress) return ScriptValue::Int(*static_cast<Long*>(value)); break;
    case TypeInfo::kUShort: if (!byAddress) return ScriptValue::Int(*static_cast<Word*>(value)); break;
    case TypeInfo::kShort: if (!byAddress) return ScriptValue::Int(*static_cast<std::int16_t*>(value)); break;
    case TypeInfo::kUChar: if (!byAddress) return ScriptValue::Int(*static_cast<unsigned char*>(value)); break;
    case TypeInfo::kSChar: if (!byAddress) return ScriptValue::Int(*static_cast<signed char*>(value)); break;
    case TypeInfo::kBool: if (!byAddress) return ScriptValue::Bool(*static_cast<bool*>(value)); break;
    case TypeInfo::kFloat: if (!byAddress) return ScriptValue::Float(*static_cast<float*>(value)); break;
    case TypeInfo::kDouble: if (!byAddress) return ScriptValue::Float(*static_cast<double*>(value)); break;
    case TypeInfo::kChar:
      if (type.qualifier == TypeInfo::kPointer || type.qualifier == TypeInfo::kConstPointer) {
        // A null text pointer becomes nil, which keeps it distinct from an empty text.
        const char* text = *static_cast<const char**>(value);
        return text != nullptr ? ScriptValue::Text(text) : ScriptValue();
      }
      break;
    case TypeInfo::kAutoPtr: {
      // Reads the smart pointer's storage as the one pointer it holds, which relies on that
      // layout.
      ICommon* held = *static_cast<ICommon**>(value);
      return type.elementType.Get() != nullptr ? ScriptValue::Of(held, type.elementType->name) : ScriptValue::Of(held);
    }
    case TypeInfo::kNamed:
      if (IsInt64Name(type.name) && !byAddress) return ScriptValue::Int(*static_cast<Int64*>(value));
      if (FindEnum(type.name) != nullptr && !byAddress) return ScriptValue::Int(*static_cast<Long*>(value));
      if (byAddress) {
        // The instance is wrapped as borrowed, so the native object must outlive the script value.
        // A null pointer gives nil even when the class has no record; a non-null one without a
        // record raises.
        void* instance = *static_cast<void**>(value);
        ClassDesc* record = FindClassByType(type.name);
        if (record != nullptr && instance != nullptr) return Wrap(record, instance, false);
        if (instance == nullptr) return ScriptValue();
      }
      break;
    default: break;
  }
  Raise(("The result of " + method + " has a kind the engine cannot take").c_str());
}

ScriptValue ReadResult(const TypeInfo& type, CallFrame& frame, const std::string& method) {
  if (type.kind == TypeInfo::kVoid) return ScriptValue();
  if (frame.result == nullptr) Raise(("No result from " + method).c_str());
  return ReadValue(type, frame.result->GetValue(), method);
}

// Calls through the frame as Core's invokers read it: four words per argument, the first
// parameter on top.
template <class Call>
ScriptValue CallWithFrame(const std::vector<TypeInfo>& parameters, const TypeInfo* result, const ScriptArguments& arguments,
                          const std::string& method, Call call) {
  std::size_t count = parameters.size();
  // Sized once and never grown, because the slot addresses placed in the frame point into these
  // elements.
  std::vector<ArgumentSlot> slots(count);
  // Every argument is converted before the call, so a bad one raises with nothing invoked. The
  // callers have already checked that both counts agree.
  for (std::size_t i = 0; i < count; ++i) Convert(parameters[i], arguments[i], slots[i], method);
  // The extra word keeps the array non-empty when there are no arguments.
  std::vector<void*> words(count * CallFrame::kWordsPerArgument + 1, nullptr);
  // With two parameters and four words each, the first goes to words[4], the second to words[0],
  // and top becomes 8.
  for (std::size_t i = 0; i < count; ++i) words[(count - 1 - i) * CallFrame::kWordsPerArgument] = slots[i].address;
  CallFrame frame;
  frame.argumentWords = words.data();
  frame.top = static_cast<Long>(count * CallFrame::kWordsPerArgument);
  // Destroys the result on every way out, including a Raise from ReadResult. The returned script
  // value is built before this runs.
  struct ResultGuard {
    CallFrame& frame;
    ~ResultGuard() {
      if (frame.result != nullptr) frame.result->Destroy(0);
    }
  } guard{frame};
  void* made = call(frame);
  // Constructors pass no result type: what they made is the pointer returned by the call, not
  // frame.result.
  if (result == nullptr) return ScriptValue::Opaque(made);
  return ReadResult(*result, frame, method);
}

// Cuts at the first colon, so "new:with:" gives "new" and a unary selector stays whole.
std::string MethodName(const std::string& selector) {
  std::size_t colon = selector.find(':');
  return colon == std::string::npos ? selector : selector.substr(0, colon);
}

ScriptValue Construct(ClassDesc* record, const std::string& selector, const ScriptArguments& arguments) {
  std::string method = record->name + " " + selector;
  for (const TypeListDesc& constructor : record->constructors) {
    // The first constructor with the right number of parameters is taken. Types play no part in
    // the choice, so a wrong type raises in Convert and no later constructor is tried.
    if (constructor.parameters.size() != arguments.size() || constructor.factory == nullptr) continue;
    ScriptValue made = CallWithFrame(constructor.parameters, nullptr, arguments, method,
                                     [&](CallFrame& frame) { return constructor.factory(&frame); });
    void* instance = made.As<ScriptValue::Pointer>().address;
    if (instance == nullptr) Raise(("No memory for " + record->name).c_str());
    // Owned, so the instance goes through the record's deleter along with its wrapper.
    return Wrap(record, instance, true);
  }
  Raise((record->name + " has no constructor taking " + std::to_string(arguments.size()) + " arguments").c_str());
}

// Needs a non-null instance, since the field address is the instance plus the member's offset.
// False means no member has that name; a member of an unreadable type raises instead.
bool ReadMember(CReflected& reflected, const std::string& selector, ScriptValue& result) {
  for (const ParamDesc& member : reflected.record->members) {
    if (member.name != selector) continue;
    void* field = static_cast<unsigned char*>(reflected.instance) + member.offset;
    result = ReadValue(member.type, field, reflected.record->name + " " + selector);
    return true;
  }
  return false;
}

}  // namespace

ScriptValue ReflectedClassValue(const std::string& name) {
  ClassDesc* record = FindClassRecord(name);
  return record != nullptr ? Wrap(record, nullptr, false) : ScriptValue();
}

// Returns false just for receivers that are no wrappers. For a wrapper it sets the result and
// returns true, or raises.
bool SendToReflected(const ScriptValue& receiver, const std::string& selector, const ScriptArguments& arguments,
                     ScriptValue& result) {
  CReflected* reflected = AsReflected(receiver);
  if (reflected == nullptr) return false;
  ClassDesc* record = reflected->record;
  if (reflected->instance == nullptr && MethodName(selector) == "new") {
    result = Construct(record, selector, arguments);
    return true;
  }
  // Members come before methods, so a data member hides a method of the same name without
  // parameters.
  if (reflected->instance != nullptr && arguments.empty() && ReadMember(*reflected, selector, result)) return true;
  // Operators are recorded under a longer name: "<" is looked up as "< operand".
  std::string name = selector == "=" || selector == "<" ? selector + " operand" : MethodName(selector);
  for (const MethodDesc& method : record->methods) {
    if (method.name != name || method.parameters.size() != arguments.size() || method.invoker.Get() == nullptr) continue;
    std::string described = record->name + " " + name;
    result = CallWithFrame(method.parameters, &method.result, arguments, described, [&](CallFrame& frame) {
      method.invoker->Invoke(reflected->instance, &frame);
      // This return value goes unused, because a result type was passed and the result is read
      // from the frame.
      return static_cast<void*>(nullptr);
    });
    return true;
  }
  Raise((record->name + " does not understand #" + selector).c_str());
}

}  // namespace Varnoth::Script
