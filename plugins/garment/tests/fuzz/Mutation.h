#pragma once
// One step of the garment fuzzers' mutations: at a random place of the file, a piece of its format
// written over what stands there or inserted, a run dropped or repeated, the file cut short, a bit
// flipped, or a random byte inserted. Each fuzzer gives its pieces and the span a piece written over
// replaces.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <random>
#include <string>
#include <utility>

namespace GarmentFuzzing {

// (start, length) of what a piece written at `at` replaces.
using Span = std::pair<std::size_t, std::size_t>;
using OverwrittenSpan = std::function<Span(const std::string& text, std::size_t at, const std::string& piece)>;

inline void MutateOnce(std::mt19937& random, std::string& text, const std::function<std::string()>& nextPiece,
                       const OverwrittenSpan& overwritten) {
  const std::size_t at = text.empty() ? 0 : random() % (text.size() + 1);
  const std::string piece = nextPiece();
  switch (random() % 7) {
    case 0: {  // a piece written over what stands there
      const auto [start, length] = overwritten(text, at, piece);
      text.replace(start, length, piece);
      break;
    }
    case 1:  // a piece inserted
      text.insert(at, piece);
      break;
    case 2:  // a run dropped
      if (!text.empty()) text.erase(at % text.size(), 1 + random() % 24);
      break;
    case 3:  // the file cut short
      text.resize(at);
      break;
    case 4:  // a run repeated
      if (!text.empty()) text.insert(at, text.substr(at % text.size(), 1 + random() % 64));
      break;
    case 5:  // a bit flipped
      if (!text.empty()) text[at % text.size()] ^= static_cast<char>(1u << (random() % 8));
      break;
    default:  // a random byte
      text.insert(at, 1, static_cast<char>(random() % 256));
      break;
  }
}

// The bytes a piece covers where it is written.
inline Span PieceSpan(const std::string& text, std::size_t at, const std::string& piece) {
  return {at, std::min(piece.size(), text.size() - at)};
}

}  // namespace GarmentFuzzing
