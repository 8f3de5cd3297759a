#pragma once
// Data packs (".qxp"): many files in one, read in place.
//
// Layout, little-endian, no padding:
//   magic        4 bytes  "QXP1"
//   count        u32      number of files N
//   N entries:   name length u32, name bytes (a relative path, '/' or '\' between folders),
//                offset u32 (from the start of the pack), size u32
//   the files' bytes, at their offsets
// Names never start with a separator and hold no ".." component, drive colon or control byte.
// Once letter case and separators are folded, no two names are the same and no name is both a
// file and a folder: each name opens exactly one file.
#include <cstdint>
#include <string>
#include <vector>

namespace Varnoth::FileSystems {

struct PackEntry {
  std::string name;
  std::uint32_t offset = 0;
  std::uint32_t size = 0;
};

// Reads a pack's index, checking it against the pack's own size; false with `error` set when the
// pack is missing, damaged or names a file that cannot stand in it. The entries come back with
// '/' between folders.
bool ReadPackIndex(const char* packPath, std::vector<PackEntry>& entries, std::string& error);

// Reads one file's bytes out of a pack.
bool ReadPackEntry(const char* packPath, const PackEntry& entry, std::vector<char>& bytes);

// Writes every file under `folder` (sub-folders included, in name order) into a new pack; nothing
// is written when the files' names could not all stand in one or a file cannot be read, and a pack
// already there is replaced only by a whole one (FileReplacement.h).
bool WritePack(const char* folder, const char* packPath, std::string& error);

// True when a name may stand in a pack.
bool IsSafePackName(const std::string& name);

// True when a pack may hold all these names together (see above); false with `error` naming the
// first offender.
bool CheckPackNames(const std::vector<std::string>& names, std::string& error);

}  // namespace Varnoth::FileSystems
