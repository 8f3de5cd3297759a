#pragma once
// How a spinner's or a slider's number reads in a text: four decimals. The spinner writes it into
// its edit box and reads back what the user typed there; the test panel shows it in its texts.
#include <string>

namespace Varnoth::Wexel {

// The value with four decimals, "-0.0100".
std::string ValueText(float value);

// The decimal number at the start of `text`, after leading blanks; characters after it are ignored.
// A text that does not start with one (or a number beyond a float's range) gives 0.
float NumberAtStart(const std::string& text);

}  // namespace Varnoth::Wexel
