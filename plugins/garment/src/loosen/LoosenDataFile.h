#pragma once
// The loosen data file (a loose template, ".pkt"): a flat little-endian file with no header of its
// own beyond a reserved 16-bit word and the section count, then per section one has-data byte and,
// when it is not zero, a 16-bit point count and that many points of three 32-bit floats.
//
// The file carries no length or checksum, so the reader checks every count against the bytes the
// file has left before it sizes a list: a damaged file can never make it allocate beyond its data.
#include <cstdint>
#include <vector>

#include "Mirevo/ILoosenMoldData.h"

namespace Mirevo {

// Per section its has-data bit and its points; both lists have one entry per section.
struct LoosenSections {
  std::vector<bool> hasData;
  std::vector<ILoosenMoldData::PointList> points;
};

enum class LoosenFileRead {
  eRead,       // the sections hold the file's
  eNotOpened,  // no such file
  eDamaged,    // it ends before its counts say, or a read came short
};

// Reads a file through the virtual file system. Sections without data come back with empty lists.
LoosenFileRead ReadLoosenDataFile(const char* path, LoosenSections& sections);

// Writes the sections to a file through the virtual file system; false when the file cannot be
// created or completed (the earlier file of that path, if any, then stays as it was).
bool WriteLoosenDataFile(const char* path, const LoosenSections& sections);

}  // namespace Mirevo
