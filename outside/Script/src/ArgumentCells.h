#pragma once
// The cells of a proxy's argument buffer: 16 bytes each, {tag, stored kind, payload}. The stored
// kind says what the payload holds; the tag a pop gives says what the caller wants of it.
#include <cstdint>

#include "IScript.h"
#include "Script/ScriptObject.h"

namespace Varnoth::Script {

enum CellKind : Long { eCellEmpty = 0, eCellInt, eCellFloat, eCellText, eCellBool, eCellPointer, eCellObject };

struct ArgumentCell {
  Long tag;
  Long kind;
  union {
    std::int64_t integer;
    double real;
    const char* text;
    void* pointer;
    ICommon* object;
  } payload;
};
static_assert(sizeof(ArgumentCell) == 16, "cells are 16 bytes");

constexpr std::size_t cellsPerBuffer = Core::scriptBufferSize / sizeof(ArgumentCell);
// The last cell is kept for the result.
constexpr std::size_t maxArguments = cellsPerBuffer - 1;

// A pushed value as the cell stores it; raises for a tag the engine does not know.
ArgumentCell CellFromPush(Long tag, std::intptr_t value);
// The argument a script method receives for a pushed cell.
ScriptValue ValueFromCell(const ArgumentCell& cell);
// A result cell; texts and objects point into `result`, which must outlive the cell's reading.
ArgumentCell CellFromResult(const ScriptValue& result);
// Writes the cell's value through `out` as the tag asks; an empty cell gives 0, false, "" or null.
void PopCell(const ArgumentCell& cell, Long tag, void* out);

// Counts the pushes of one call: they start at a buffer and follow each other. Invoke takes the
// count when its buffer is where they started, so a call without pushes reads no stale cell.
class CPushTracker {
public:
  // Raises "script argument buffer full", with nothing written, when no room would be left.
  void BeforePush(void* cursor);
  void AfterPush(void* cursor) { m_end = cursor; ++m_count; }
  // The number of arguments pushed for a call on `buffer`; forgets them.
  std::size_t TakeArguments(void* buffer);

private:
  void* m_start = nullptr;
  void* m_end = nullptr;
  std::size_t m_count = 0;
};

}  // namespace Varnoth::Script
