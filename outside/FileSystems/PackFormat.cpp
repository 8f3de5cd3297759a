/*
 * Reads and writes data packs: a short head, an index of names with offsets and sizes, then the
 * files' bytes. Reading measures the index against the pack's real size as it goes, and writing
 * builds index and data in memory before either reaches the disk. Both directions put their names
 * through the same check, so a name that one accepts the other accepts too. A file's bytes are
 * fetched separately, with an entry taken from the index.
 */
#include "PackFormat.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

#include <unistd.h>

#include <cerrno>

#include "FileReplacement.h"

namespace Varnoth::FileSystems {

namespace {

constexpr char kMagic[4] = {'Q', 'X', 'P', '1'};
constexpr std::uint64_t kEntryFixedBytes = 12;  // name length, offset, size

// Two names that open the same file fold to the same key.
std::string Folded(std::string name) {
  for (char& c : name) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c == '\\') c = '/';
  }
  return name;
}

bool IsControl(char c) {
  // Where char is signed, a byte from 0x80 up is negative and would count as below 0x20; the cast
  // keeps UTF-8 names out of the control range.
  auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F;
}

// A name fit for a message: its control bytes are shown, not sent.
std::string Printable(const std::string& name) {
  std::string shown;
  for (char c : name) {
    if (!IsControl(c)) {
      shown += c;
      continue;
    }
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(c));
    shown += escaped;
  }
  return shown;
}

bool StartsWith(const std::string& text, const std::string& start) { return text.compare(0, start.size(), start) == 0; }

// Every byte onto the handle; false on a short write (a full disk).
bool WriteAll(int handle, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    // One call may take only part of the bytes, so each turn goes on from `done`. A signal that
    // interrupts the call before any byte went out is no failure, and the call is repeated.
    ssize_t written = write(handle, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += static_cast<std::size_t>(written);
  }
  return true;
}

// A whole file of the disk; false when it cannot be read to its end.
bool ReadFile(const std::filesystem::path& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

void PutU32(std::string& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Counts down the bytes the pack still has while it reads forward, so that a length taken from the
// file can be tested before memory is set aside for it. The size given must be what the stream
// holds from its present position.
class IndexReader {
public:
  IndexReader(std::istream& in, std::uint64_t size) : m_in(in), m_left(size) {}
  bool U32(std::uint32_t& value) {
    unsigned char bytes[4];
    if (!Bytes(bytes, 4)) return false;
    // The top byte is widened before its shift, since its high bit would not fit in an int.
    value = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
    return true;
  }
  bool Bytes(void* out, std::uint64_t count) {
    if (count > m_left) return false;
    m_in.read(static_cast<char*>(out), static_cast<std::streamsize>(count));
    m_left -= count;
    return static_cast<std::uint64_t>(m_in.gcount()) == count;
  }
  std::uint64_t Left() const { return m_left; }

private:
  std::istream& m_in;
  std::uint64_t m_left;
};

}  // namespace

bool IsSafePackName(const std::string& name) {
  if (name.empty() || name[0] == '/' || name[0] == '\\' || name.find(':') != std::string::npos) return false;
  // No path a caller can pass reaches a name with a control byte.
  if (std::any_of(name.begin(), name.end(), IsControl)) return false;
  std::size_t start = 0;
  // The test is <= so that a trailing separator yields a last, empty part: for "a/" start becomes
  // 2, equal to the size, and the name is refused.
  while (start <= name.size()) {
    std::size_t end = name.find_first_of("/\\", start);
    if (end == std::string::npos) end = name.size();
    std::string part = name.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

bool CheckPackNames(const std::vector<std::string>& names, std::string& error) {
  for (const std::string& name : names) {
    if (!IsSafePackName(name)) {
      error = "a pack may not hold the name " + Printable(name);
      return false;
    }
  }
  // Sorted, equal keys stand side by side; the names inside a folder come after the folder's own
  // key, though not always right after it ("a.txt" sorts between "a" and "a/b").
  std::vector<std::pair<std::string, std::size_t>> keys;  // the folded name, its index in `names`
  keys.reserve(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) keys.emplace_back(Folded(names[i]), i);
  std::sort(keys.begin(), keys.end());
  for (std::size_t k = 0; k < keys.size(); ++k) {
    const std::string& name = names[keys[k].second];
    if (k > 0 && keys[k].first == keys[k - 1].first) {
      error = "two files are named " + Printable(names[keys[k - 1].second]) + " and " + Printable(name);
      return false;
    }
    // With the keys a, a.txt and a/b, the search for "a/" passes a.txt, since '.' sorts before
    // '/', and lands on a/b: a is a folder too. Index 0 sorts this pair no later than any key with
    // the same text.
    std::pair<std::string, std::size_t> inside(keys[k].first + "/", 0);
    auto next = std::lower_bound(keys.begin(), keys.end(), inside);
    if (next != keys.end() && StartsWith(next->first, inside.first)) {
      error = Printable(name) + " is both a file and a folder";
      return false;
    }
  }
  return true;
}

bool ReadPackIndex(const char* packPath, std::vector<PackEntry>& entries, std::string& error) {
  std::error_code code;
  std::uint64_t size = std::filesystem::file_size(packPath, code);
  std::ifstream in(packPath, std::ios::binary);
  if (code || !in) {
    error = "the pack cannot be read";
    return false;
  }
  IndexReader reader(in, size);
  char magic[4];
  std::uint32_t count = 0;
  if (!reader.Bytes(magic, 4) || std::memcmp(magic, kMagic, 4) != 0 || !reader.U32(count)) {
    error = "not a data pack";
    return false;
  }
  // Every entry takes at least its fixed fields: a count the file cannot hold is damage.
  if (count > reader.Left() / kEntryFixedBytes) {
    error = "the pack's index is damaged";
    return false;
  }
  // Until here a failure leaves the caller's entries as they were; from here on it may leave them
  // empty or partly filled.
  entries.clear();
  std::vector<std::string> names;
  for (std::uint32_t i = 0; i < count; ++i) {
    PackEntry entry;
    std::uint32_t length = 0;
    // Tested before the resize, so a damaged length cannot ask for more memory than the pack has
    // bytes.
    if (!reader.U32(length) || length > reader.Left()) {
      error = "the pack's index is damaged";
      return false;
    }
    entry.name.resize(length);
    // Offset and size are added in 64 bits, where two u32 values cannot wrap; an entry may end
    // exactly at the pack's end.
    if (!reader.Bytes(entry.name.data(), length) || !reader.U32(entry.offset) || !reader.U32(entry.size) ||
        std::uint64_t{entry.offset} + entry.size > size) {
      error = "the pack's index is damaged";
      return false;
    }
    names.push_back(entry.name);
    entries.push_back(entry);
  }
  if (!CheckPackNames(names, error)) return false;
  for (PackEntry& entry : entries) std::replace(entry.name.begin(), entry.name.end(), '\\', '/');
  return true;
}

bool ReadPackEntry(const char* packPath, const PackEntry& entry, std::vector<char>& bytes) {
  std::ifstream in(packPath, std::ios::binary);
  if (!in.seekg(entry.offset)) return false;
  bytes.resize(entry.size);
  in.read(bytes.data(), entry.size);
  // A pack that has become shorter since its index was read gives fewer bytes, and so false.
  return static_cast<std::uint32_t>(in.gcount()) == entry.size;
}

bool WritePack(const char* folder, const char* packPath, std::string& error) {
  namespace fs = std::filesystem;
  std::vector<std::string> names;
  std::error_code code;
  for (auto it = fs::recursive_directory_iterator(folder, code); !code && it != fs::recursive_directory_iterator();
       it.increment(code)) {
    if (it->is_regular_file()) names.push_back(fs::relative(it->path(), folder).generic_string());
  }
  if (code) {
    error = "cannot list " + std::string(folder);
    return false;
  }
  // A directory is listed in no fixed order; sorting gives the same files the same pack.
  std::sort(names.begin(), names.end());
  // A pack that its readers would refuse is not made.
  if (!CheckPackNames(names, error)) return false;

  // Offsets count from the pack's start, so the whole index must be measured before the first one
  // is written. For files a of 3 bytes and b of 5, the data starts at 8 + 13 + 13 = 34: a lies at
  // 34 and b at 37.
  std::uint64_t dataStart = 8;
  for (const std::string& name : names) dataStart += kEntryFixedBytes + name.size();
  std::string index(kMagic, 4);
  PutU32(index, static_cast<std::uint32_t>(names.size()));
  std::string data;
  for (const std::string& name : names) {
    std::string bytes;
    if (!ReadFile(fs::path(folder) / name, bytes)) {
      error = "cannot read " + (fs::path(folder) / name).string();
      return false;
    }
    // Testing where this file would end, before the casts below, keeps both its offset and its
    // size within a u32.
    if (dataStart + data.size() + bytes.size() > UINT32_MAX) {
      error = "a pack holds at most 4 GiB";
      return false;
    }
    PutU32(index, static_cast<std::uint32_t>(name.size()));
    index += name;
    PutU32(index, static_cast<std::uint32_t>(dataStart + data.size()));
    PutU32(index, static_cast<std::uint32_t>(bytes.size()));
    data += bytes;
  }
  // The earlier pack stays until the new one is whole on the disk.
  std::string temporary;
  int handle = CreateReplacement(packPath, temporary);
  // A failed write still goes on to FinishReplacement, with `written` false; only a failed
  // CreateReplacement skips it.
  bool written = handle >= 0 && WriteAll(handle, index) && WriteAll(handle, data);
  if (handle < 0 || !FinishReplacement(handle, written, temporary, packPath)) {
    error = "cannot write " + std::string(packPath);
    return false;
  }
  return true;
}

}  // namespace Varnoth::FileSystems
