#pragma once
// The texts that stand for values in the XML chunk format.
#include <string>

#include "Chunk.h"

namespace Varnoth::Core {

// The text of a value of `count` bytes; raises for a type that has no value text.
std::string WriteValueText(SerializeHelper::SerializeType type, const void* data, ULong count);
// Reads a value text into `count` bytes. A string fills a buffer of `count` bytes and is cut when
// longer; what a text does not give is left unchanged. Raises for a type that has no value text.
void ReadValueText(SerializeHelper::SerializeType type, const char* text, void* data, ULong count);

}  // namespace Varnoth::Core
