#pragma once
// Loose template files written by the tests and the fuzzers: per section of a mold the points of a
// loose shape (none for a section without data), in the loosen data file's layout: a reserved
// 16-bit word, the section count, then per section a has-data byte and, with data, a 16-bit point
// count and the points as three 32-bit floats, all little-endian.
#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "Math/Point.h"
#include "Mirevo/IMold.h"

namespace LooseTemplateFiles {

using Varnoth::Math::CPoint3f;
// Per section its points; an empty list is a section without data.
using TemplateShape = std::vector<std::vector<CPoint3f>>;

inline void PutU16(std::string& bytes, unsigned value) {
  bytes += static_cast<char>(value & 0xFF);
  bytes += static_cast<char>((value >> 8) & 0xFF);
}

inline void PutFloat(std::string& bytes, float value) {
  const auto word = std::bit_cast<std::uint32_t>(value);
  for (int k = 0; k < 4; ++k) bytes += static_cast<char>(word >> (8 * k));
}

inline std::string TemplateBytes(const TemplateShape& sections) {
  std::string bytes;
  PutU16(bytes, 0);
  PutU16(bytes, static_cast<unsigned>(sections.size()));
  for (const std::vector<CPoint3f>& points : sections) {
    bytes += static_cast<char>(points.empty() ? 0 : 1);
    if (points.empty()) continue;
    PutU16(bytes, static_cast<unsigned>(points.size()));
    for (const CPoint3f& p : points) {
      PutFloat(bytes, p.x);
      PutFloat(bytes, p.y);
      PutFloat(bytes, p.z);
    }
  }
  return bytes;
}

inline void WriteTemplate(const std::filesystem::path& file, const TemplateShape& sections) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc) << TemplateBytes(sections);
}

// The mold's sections at their base positions moved by `offset` (section, point), for the sections
// `hasData` accepts; the others without data.
inline TemplateShape ShapeOfMold(Mirevo::IMold& mold, const std::function<CPoint3f(std::uint16_t, std::uint16_t)>& offset,
                                 const std::function<bool(std::uint16_t)>& hasData) {
  TemplateShape sections(mold.GetNumSections());
  for (std::uint16_t s = 0; s < sections.size(); ++s) {
    if (!hasData(s)) continue;
    Varnoth::AutoPtr<Mirevo::ISection> section = mold.GetSection(s);
    for (std::uint16_t j = 0; j < section->GetNumPoints(); ++j) {
      const CPoint3f base = section->GetBasePosition(j);
      const CPoint3f by = offset(s, j);
      sections[s].push_back({base.x + by.x, base.y + by.y, base.z + by.z});
    }
  }
  return sections;
}

}  // namespace LooseTemplateFiles
