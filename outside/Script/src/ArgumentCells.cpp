/*
 * Converts values between proxy calls and script methods through tagged cells, and counts the
 * arguments pushed for a call. An argument goes through CellFromPush and then ValueFromCell; a
 * result goes through CellFromResult and then PopCell. The stored kind decides how the payload is
 * read, while the caller's tag decides what is written out, so the two may differ. CPushTracker
 * tells one call's pushes from the next by the cursor alone.
 */
#include "ArgumentCells.h"

#include <cstring>

#include "ErrorHandler.h"

namespace Varnoth::Script {

namespace {

ArgumentCell MakeCell(Long tag, Long kind) {
  ArgumentCell cell;
  std::memset(&cell, 0, sizeof cell);
  cell.tag = tag;
  cell.kind = kind;
  return cell;
}

// A float is cut towards zero, so -2.7 gives -2; texts, pointers, objects and empty cells give 0.
std::int64_t IntegerOf(const ArgumentCell& cell) {
  switch (cell.kind) {
    case eCellInt: return cell.payload.integer;
    case eCellBool: return cell.payload.integer != 0;
    case eCellFloat: return static_cast<std::int64_t>(cell.payload.real);
    default: return 0;
  }
}

}  // namespace

ArgumentCell CellFromPush(Long tag, std::intptr_t value) {
  ArgumentCell cell = MakeCell(tag, eCellInt);
  // Positive tags are interface ids. The value is taken as an ICommon pointer without conversion,
  // so the caller must push exactly that.
  if (tag > 0) {
    cell.kind = eCellObject;
    cell.payload.object = reinterpret_cast<ICommon*>(value);
    return cell;
  }
  switch (tag) {
    case Core::eTagInt:
    // Only the low 32 bits count, and they are sign-extended: 0xFFFFFFFF becomes -1. A word is
    // zero-extended instead, so the same value gives 65535.
    case Core::eTagInt32: cell.payload.integer = static_cast<std::int32_t>(value); break;
    case Core::eTagWord: cell.payload.integer = static_cast<std::uint16_t>(value); break;
    case Core::eTagBool: cell.kind = eCellBool; cell.payload.integer = value != 0; break;
    case Core::eTagText:
      cell.kind = eCellText;
      // A null text is stored as an empty one, because ValueFromCell builds a std::string from the
      // pointer.
      cell.payload.text = value != 0 ? reinterpret_cast<const char*>(value) : "";
      break;
    case Core::eTagPointer: cell.kind = eCellPointer; cell.payload.pointer = reinterpret_cast<void*>(value); break;
    default: Raise(("Unknown script value tag " + std::to_string(tag)).c_str());
  }
  return cell;
}

ScriptValue ValueFromCell(const ArgumentCell& cell) {
  switch (cell.kind) {
    case eCellInt: return ScriptValue::Int(cell.payload.integer);
    case eCellFloat: return ScriptValue::Float(cell.payload.real);
    case eCellText: return ScriptValue::Text(cell.payload.text);
    case eCellBool: return ScriptValue::Bool(cell.payload.integer != 0);
    case eCellPointer: return ScriptValue::Opaque(cell.payload.pointer);
    case eCellObject: return ScriptValue::Of(cell.payload.object);
    default: return ScriptValue();
  }
}

ArgumentCell CellFromResult(const ScriptValue& result) {
  // A nil result matches no branch below and stays an empty cell.
  ArgumentCell cell = MakeCell(0, eCellEmpty);
  if (result.Is<std::int64_t>()) {
    cell.kind = eCellInt;
    cell.payload.integer = result.As<std::int64_t>();
  } else if (result.Is<double>()) {
    cell.kind = eCellFloat;
    cell.payload.real = result.As<double>();
  } else if (result.Is<std::string>()) {
    cell.kind = eCellText;
    // Borrowed from the string inside `result`, not copied.
    cell.payload.text = result.As<std::string>().c_str();
  } else if (result.Is<bool>()) {
    cell.kind = eCellBool;
    cell.payload.integer = result.As<bool>();
  } else if (result.Is<ScriptValue::Pointer>()) {
    cell.kind = eCellPointer;
    cell.payload.pointer = result.As<ScriptValue::Pointer>().address;
  } else if (result.Is<ScriptValue::Object>()) {
    cell.kind = eCellObject;
    cell.payload.object = result.As<ScriptValue::Object>().Get();
  }
  return cell;
}

void PopCell(const ArgumentCell& cell, Long tag, void* out) {
  if (tag > 0) {
    // The object is asked for the interface the tag names; a cell that holds no object gives null.
    ICommon* object = cell.kind == eCellObject ? cell.payload.object : nullptr;
    *static_cast<ICommon**>(out) = object != nullptr ? object->GetInterface(tag) : nullptr;
    return;
  }
  // A text pop of another kind of cell thus gives an empty string, not null.
  const char* text = cell.kind == eCellText ? cell.payload.text : "";
  switch (tag) {
    // `out` needs room for an address under this tag, although an integer fills only four bytes of
    // it.
    case Core::eTagInt:
      // What came back decides: a text gives its own address.
      if (cell.kind == eCellText) *static_cast<const char**>(out) = text;
      else *static_cast<std::int32_t*>(out) = static_cast<std::int32_t>(IntegerOf(cell));
      break;
    case Core::eTagInt32: *static_cast<std::int32_t*>(out) = static_cast<std::int32_t>(IntegerOf(cell)); break;
    // Keeps the low 16 bits: 70000 comes out as 4464.
    case Core::eTagWord: *static_cast<std::uint16_t*>(out) = static_cast<std::uint16_t>(IntegerOf(cell)); break;
    case Core::eTagText: *static_cast<const char**>(out) = text; break;
    case Core::eTagBool: *static_cast<bool*>(out) = IntegerOf(cell) != 0; break;
    case Core::eTagPointer: *static_cast<void**>(out) = cell.kind == eCellPointer ? cell.payload.pointer : nullptr; break;
    default: Raise(("Unknown script value tag " + std::to_string(tag)).c_str());
  }
}

// After three pushes from a buffer m_end is 48 bytes in; a cursor back at the start differs from
// it, so the count restarts and pushes of an abandoned call are dropped.
void CPushTracker::BeforePush(void* cursor) {
  // A push that does not follow the previous one opens a new call's arguments.
  if (m_count == 0 || cursor != m_end) {
    m_start = cursor;
    m_count = 0;
  }
  // A 400-byte buffer has 25 cells and the last is reserved, so the 25th push raises.
  if (m_count >= maxArguments) Raise("script argument buffer full");
}

std::size_t CPushTracker::TakeArguments(void* buffer) {
  std::size_t count = (m_count > 0 && m_start == buffer) ? m_count : 0;
  // Forgotten even when the buffer did not match, so these pushes cannot count for a later call.
  m_count = 0;
  m_start = m_end = nullptr;
  return count;
}

}  // namespace Varnoth::Script
