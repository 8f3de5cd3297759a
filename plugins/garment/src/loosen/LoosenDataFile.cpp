#include "loosen/LoosenDataFile.h"

#include <algorithm>
#include <bit>

#include "FileSystem.h"
#include "Kernel.h"
#include "ErrorHandler.h"
#include "Logger.h"
#include "VirtualFileSystem.h"

namespace Mirevo {

using namespace Varnoth;
using PointList = ILoosenMoldData::PointList;

namespace {

constexpr ULong kReadMode = FileSystem::eFileRead;
constexpr ULong kWriteMode = FileSystem::eFileWrite | FileSystem::eFileBinary;
// Templates are written where the program's data folder is, as every other saved file.
constexpr ULong kDataFolderFileSystem = 500;
constexpr std::size_t kPointBytes = 12;

void LogError(const char* format, const char* path) {
  if (ILogger* logger = Core::CKernel::GetInstance().GetLogger()) logger->Log(ILogger::eMsgError, "Mirevo", format, path);
}

// Reads a file front to back and never past the size it had when opened, so that a count can be
// weighed against what is left before anything is sized by it.
class CBoundedReader {
public:
  explicit CBoundedReader(FileSystem::IFile& file) : m_file(file), m_left(file.GetSize()) {}

  bool Holds(std::uint64_t bytes) const { return bytes <= m_left; }
  // A read may move fewer bytes than asked for; only one that moves none ends the file early.
  bool Read(void* out, ULong bytes) {
    if (!Holds(bytes)) return false;
    auto* at = static_cast<unsigned char*>(out);
    for (ULong moved = 0; moved < bytes;) {
      const ULong step = m_file.Read(at + moved, bytes - moved);
      if (step == 0 || step > bytes - moved) return false;
      moved += step;
    }
    m_left -= bytes;
    return true;
  }
  bool ReadU8(std::uint8_t& value) { return Read(&value, 1); }
  bool ReadU16(std::uint16_t& value) {
    unsigned char bytes[2];
    if (!Read(bytes, 2)) return false;
    value = static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
    return true;
  }

private:
  FileSystem::IFile& m_file;
  ULong m_left;
};

float FloatAt(const unsigned char* bytes) {
  std::uint32_t word = 0;
  for (int k = 3; k >= 0; --k) word = (word << 8) | bytes[k];
  return std::bit_cast<float>(word);
}

bool ReadPoints(CBoundedReader& reader, PointList& points) {
  std::uint16_t count = 0;
  if (!reader.ReadU16(count) || !reader.Holds(std::uint64_t{count} * kPointBytes)) return false;
  std::vector<unsigned char> bytes(count * kPointBytes);
  if (!reader.Read(bytes.data(), static_cast<ULong>(bytes.size()))) return false;
  points.resize(count);
  for (std::size_t j = 0; j < count; ++j) {
    const unsigned char* at = bytes.data() + j * kPointBytes;
    points[j] = {FloatAt(at), FloatAt(at + 4), FloatAt(at + 8)};
  }
  return true;
}

bool ReadSections(CBoundedReader& reader, LoosenSections& sections) {
  std::uint16_t reserved = 0, count = 0;
  // Every section takes at least its has-data byte.
  if (!reader.ReadU16(reserved) || !reader.ReadU16(count) || !reader.Holds(count)) return false;
  sections.hasData.assign(count, false);
  sections.points.assign(count, {});
  for (std::size_t i = 0; i < count; ++i) {
    std::uint8_t hasData = 0;
    if (!reader.ReadU8(hasData)) return false;
    sections.hasData[i] = hasData != 0;
    if (hasData != 0 && !ReadPoints(reader, sections.points[i])) return false;
  }
  return true;
}

void PutU16(std::vector<unsigned char>& out, std::uint16_t value) {
  out.push_back(static_cast<unsigned char>(value & 0xFF));
  out.push_back(static_cast<unsigned char>(value >> 8));
}

void PutFloat(std::vector<unsigned char>& out, float value) {
  const auto word = std::bit_cast<std::uint32_t>(value);
  for (int k = 0; k < 4; ++k) out.push_back(static_cast<unsigned char>(word >> (8 * k)));
}

std::vector<unsigned char> Encode(const LoosenSections& sections) {
  std::vector<unsigned char> out;
  PutU16(out, 0);
  PutU16(out, static_cast<std::uint16_t>(sections.hasData.size()));
  for (std::size_t i = 0; i < sections.hasData.size(); ++i) {
    out.push_back(sections.hasData[i] ? 1 : 0);
    if (!sections.hasData[i]) continue;
    const PointList& points = sections.points[i];
    // The count is 16 bits wide: no more points than it can name, so that the file stays whole.
    const auto count = static_cast<std::uint16_t>(std::min<std::size_t>(points.size(), 0xFFFF));
    PutU16(out, count);
    for (std::size_t j = 0; j < count; ++j) {
      PutFloat(out, points[j].x);
      PutFloat(out, points[j].y);
      PutFloat(out, points[j].z);
    }
  }
  return out;
}

}  // namespace

LoosenFileRead ReadLoosenDataFile(const char* path, LoosenSections& sections) {
  Core::CVirtualFileSystem& files = *Core::CKernel::GetInstance().GetVirtualFileSystem();
  // Opening a missing file is an error of the file system; a missing template is only not read.
  if (!files.ExistFile(path)) return LoosenFileRead::eNotOpened;
  AutoPtr<FileSystem::IFile> file = files.OpenFile(path, kReadMode);
  if (file == nullptr) return LoosenFileRead::eNotOpened;
  CBoundedReader reader(*file);
  if (ReadSections(reader, sections)) return LoosenFileRead::eRead;
  LogError("The loose template %s ends before its counts say: it is not read", path);
  return LoosenFileRead::eDamaged;
}

// Null, logged, when the file cannot be made (its folder missing or not writable among others).
AutoPtr<FileSystem::IFile> CreateTemplateFile(const char* path) {
  AutoPtr<FileSystem::IFile> file;
  try {
    file = Core::CKernel::GetInstance().GetVirtualFileSystem()->CreateFile(path, kWriteMode, kDataFolderFileSystem,
                                                                            "./", "./");
  } catch (const Core::CException&) {
    file = nullptr;
  }
  if (file == nullptr) LogError("The loose template %s cannot be created", path);
  return file;
}

bool WriteLoosenDataFile(const char* path, const LoosenSections& sections) {
  AutoPtr<FileSystem::IFile> file = CreateTemplateFile(path);
  if (file == nullptr) return false;
  const std::vector<unsigned char> bytes = Encode(sections);
  const auto size = static_cast<ULong>(bytes.size());
  // Released without Close, a short file is abandoned and the earlier one stays.
  if (file->Write(bytes.data(), size) != size || !file->Close()) {
    LogError("The loose template %s cannot be written whole", path);
    return false;
  }
  return true;
}

}  // namespace Mirevo
