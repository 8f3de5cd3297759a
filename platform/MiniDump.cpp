/*
 * Writes the state of a stopped thread to a compact binary file, and reads such a file back and
 * turns it into text. The writer sends the header, registers, loaded modules and stack through a
 * FileSink, which uses a fixed buffer and plain system calls and goes back to fill in counts known
 * only afterwards. ReadMiniDump takes the same fields in the same order through a Reader, so the
 * two must change together. Numbers are stored low byte first, and blocks of varying length follow
 * a 32-bit size.
 */
#include "Platform/MiniDump.h"

#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace Varnoth::Platform {

namespace {

constexpr char kMagic[4] = {'V', 'D', 'M', 'P'};
// The reader refuses other versions, so a change to the order or size of the fields needs a new
// number.
constexpr ULong kVersion = 1;
// Must not exceed kMaxBlock, or the reader would refuse the stack.
constexpr std::size_t kMaxStackBytes = 64 * 1024;
// Memory is copied in pieces that never cross a boundary of this size, so that each piece is
// readable as a whole or not at all, whatever the page size above it.
constexpr UInt64 kSmallestPage = 4096;
constexpr ULong kMaxBlock = 1u << 24;  // no field of a dump is larger: refuse what claims more

struct NamedRegister {
  const char* name;
  int index;
};

// Names are stored with the values, so the reader needs no such table and entries can be added
// without breaking it. A name's length is stored in one byte.
constexpr NamedRegister kRegisters[] = {
    {"rax", REG_RAX}, {"rbx", REG_RBX}, {"rcx", REG_RCX}, {"rdx", REG_RDX}, {"rsi", REG_RSI},
    {"rdi", REG_RDI}, {"rbp", REG_RBP}, {"rsp", REG_RSP}, {"r8", REG_R8},   {"r9", REG_R9},
    {"r10", REG_R10}, {"r11", REG_R11}, {"r12", REG_R12}, {"r13", REG_R13}, {"r14", REG_R14},
    {"r15", REG_R15}, {"rip", REG_RIP}, {"eflags", REG_EFL},
};

// Buffered writes to a file with write(2) alone; counts fields whose size is known only once
// written and patches them in place.
class FileSink {
public:
  // The descriptor stays the caller's: the sink never closes it.
  explicit FileSink(int fd) : m_fd(fd) {}
  // Flushes only when more bytes meet a full buffer: 5000 bytes put into an empty one write 4096
  // and leave 904 waiting.
  void Bytes(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const Byte*>(data);
    while (size > 0) {
      if (m_used == sizeof m_buffer) Flush();
      std::size_t part = std::min(size, sizeof m_buffer - m_used);
      std::memcpy(m_buffer + m_used, bytes, part);
      m_used += part;
      bytes += part;
      size -= part;
    }
  }
  void U8(Byte value) { Bytes(&value, 1); }
  // Low byte first whatever the machine's order: 0x01020304 is stored as 04 03 02 01.
  void U32(ULong value) {
    Byte bytes[4];
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<Byte>(value >> (8 * i));
    Bytes(bytes, 4);
  }
  void U64(UInt64 value) {
    Byte bytes[8];
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<Byte>(value >> (8 * i));
    Bytes(bytes, 8);
  }
  // An empty block may come with a null pointer, as a module without a build id gives: Bytes then
  // touches nothing.
  void Block(const void* data, std::size_t size) {
    U32(static_cast<ULong>(size));
    Bytes(data, size);
  }
  // Where the next byte goes in the file.
  UInt64 Position() const { return m_written + m_used; }
  // Replaces a u32 written earlier at `position`.
  void PatchU32(UInt64 position, ULong value) {
    // The field may still be in the buffer, and only after a flush does m_written match the end of
    // the file, to which the second seek returns.
    Flush();
    Byte bytes[4];
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<Byte>(value >> (8 * i));
    if (lseek(m_fd, static_cast<off_t>(position), SEEK_SET) < 0 || !WriteAll(bytes, 4)) m_failed = true;
    if (lseek(m_fd, static_cast<off_t>(m_written), SEEK_SET) < 0) m_failed = true;
  }
  // Copies memory that may end in unreadable pages, page by page, as far as it can be read: the
  // write system call answers EFAULT where reading would fault. Called straight, so that no
  // memory checker counts the other frames' locals as read. Answers the bytes copied.
  std::size_t MemoryAsFarAsReadable(UInt64 address, std::size_t most) {
    // What follows bypasses the buffer, so the bytes waiting there must reach the file first.
    Flush();
    std::size_t copied = 0;
    while (copied < most && !m_failed) {
      UInt64 at = address + copied;
      // The first piece runs to the next boundary: from an address ending in 0x234 it is 4096 -
      // 564 = 3532 bytes, and the later ones are whole pages. After a short write the piece is
      // worked out again from the new address.
      std::size_t part = std::min<std::size_t>(most - copied, kSmallestPage - at % kSmallestPage);
      long result = syscall(SYS_write, m_fd, at, part);
      // Stopping here does not mark the sink as failed: the dump just holds less memory.
      if (result <= 0) break;  // EFAULT: the readable part ends here
      copied += static_cast<std::size_t>(result);
      m_written += static_cast<UInt64>(result);
    }
    return copied;
  }
  // True when everything reached the file.
  bool Finish() {
    Flush();
    return !m_failed;
  }

private:
  // Repeats after partial writes and interruptions. It leaves m_written alone, since PatchU32 also
  // uses it to overwrite bytes already counted.
  bool WriteAll(const Byte* data, std::size_t size) {
    while (size > 0) {
      ssize_t result = write(m_fd, data, size);
      if (result < 0 && errno == EINTR) continue;
      if (result <= 0) return false;
      data += result;
      size -= static_cast<std::size_t>(result);
    }
    return true;
  }
  void Flush() {
    if (m_used == 0) return;
    if (!WriteAll(m_buffer, m_used)) m_failed = true;
    // Counted even after a failure, so positions stay consistent while m_failed, which is never
    // cleared, makes Finish answer false.
    m_written += m_used;
    m_used = 0;
  }

  int m_fd;
  Byte m_buffer[4096];
  std::size_t m_used = 0;
  UInt64 m_written = 0;
  bool m_failed = false;
};

// Reads fields from a copy of the whole file. m_position never passes the end of the data, so the
// subtractions that give the remaining length cannot wrap around.
class Reader {
public:
  explicit Reader(std::vector<Byte> data) : m_data(std::move(data)) {}
  bool Bytes(void* out, std::size_t size) {
    if (m_data.size() - m_position < size) return false;
    std::memcpy(out, m_data.data() + m_position, size);
    m_position += size;
    return true;
  }
  bool U8(Byte& value) { return Bytes(&value, 1); }
  bool U32(ULong& value) { return Little(value); }
  bool U64(UInt64& value) { return Little(value); }
  template <class Container>
  bool Block(Container& out) {
    ULong size = 0;
    // The size is checked against the bytes that remain before anything is allocated, so a damaged
    // size of 0xFFFFFFFF costs nothing.
    if (!U32(size) || size > kMaxBlock || m_data.size() - m_position < size) return false;
    out.assign(m_data.begin() + static_cast<long>(m_position), m_data.begin() + static_cast<long>(m_position + size));
    m_position += size;
    return true;
  }

private:
  template <class T>
  bool Little(T& value) {
    Byte bytes[sizeof(T)];
    if (!Bytes(bytes, sizeof(T))) return false;
    value = 0;
    // Widened before the shift, or the upper four bytes of a 64-bit value would be shifted beyond
    // an int.
    for (std::size_t i = 0; i < sizeof(T); ++i) value |= static_cast<T>(bytes[i]) << (8 * i);
    return true;
  }

  std::vector<Byte> m_data;
  std::size_t m_position = 0;
};

// Points into the module's own mapped memory, so it holds only while the module stays loaded.
struct BuildId {
  const Byte* bytes = nullptr;
  std::size_t size = 0;
};

// Looks through the note segments for the first GNU build id. Name and description are each padded
// to 4 bytes: with the 12-byte header, a 4-byte name and a 20-byte id, the id starts at 16 and the
// next note at 36. A module without one gives an empty id.
BuildId BuildIdOf(const dl_phdr_info* info) {
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& header = info->dlpi_phdr[i];
    if (header.p_type != PT_NOTE) continue;
    // Segment addresses in the headers are relative to the module's load address.
    const auto* note = reinterpret_cast<const Byte*>(info->dlpi_addr + header.p_vaddr);
    const Byte* end = note + header.p_memsz;
    while (note + sizeof(ElfW(Nhdr)) <= end) {
      const auto* noteHeader = reinterpret_cast<const ElfW(Nhdr)*>(note);
      const Byte* name = note + sizeof(ElfW(Nhdr));
      const Byte* desc = name + ((noteHeader->n_namesz + 3) & ~3u);
      // The name is compared as well, because note types have a meaning only within one name. Its
      // length of 4 counts the terminating zero.
      if (noteHeader->n_type == NT_GNU_BUILD_ID && noteHeader->n_namesz == 4 &&
          std::memcmp(name, "GNU", 4) == 0) {
        return BuildId{desc, noteHeader->n_descsz};
      }
      note = desc + ((noteHeader->n_descsz + 3) & ~3u);
    }
  }
  return {};
}

// Passed through dl_iterate_phdr's untyped argument to carry the sink and the running count
// between calls.
struct ModuleWalk {
  FileSink* out;
  ULong count;
};

// The program comes first, without a name: its path is the executable's.
int WriteModule(dl_phdr_info* info, std::size_t, void* argument) {
  auto* walk = static_cast<ModuleWalk*>(argument);
  char executable[4096];
  const char* path = info->dlpi_name != nullptr ? info->dlpi_name : "";
  if (path[0] == '\0' && walk->count == 0) {
    ssize_t length = readlink("/proc/self/exe", executable, sizeof executable - 1);
    // readlink does not terminate its result, hence the byte held back above. If it fails, the
    // path is left empty.
    executable[length > 0 ? length : 0] = '\0';
    path = executable;
  }
  BuildId id = BuildIdOf(info);
  walk->out->U64(info->dlpi_addr);
  walk->out->Block(id.bytes, id.size);
  walk->out->Block(path, std::strlen(path));
  ++walk->count;
  // A nonzero answer would end the walk early.
  return 0;
}

void WriteRegisters(FileSink& out, const ucontext_t& context) {
  out.U32(static_cast<ULong>(std::size(kRegisters)));
  for (const NamedRegister& reg : kRegisters) {
    out.U8(static_cast<Byte>(std::strlen(reg.name)));
    out.Bytes(reg.name, std::strlen(reg.name));
    out.U64(static_cast<UInt64>(context.uc_mcontext.gregs[reg.index]));
  }
}

// The number of modules is known only after the walk, so a zero holds its place until then.
void WriteModules(FileSink& out) {
  UInt64 countAt = out.Position();
  out.U32(0);
  ModuleWalk walk{&out, 0};
  dl_iterate_phdr(WriteModule, &walk);
  out.PatchU32(countAt, walk.count);
}

// The stack from the stack pointer towards its base, as far as it is readable.
void WriteStack(FileSink& out, UInt64 stackPointer) {
  // Size and bytes take the same form as FileSink::Block, which is why the reader can use
  // Reader::Block for the stack.
  out.U64(stackPointer);
  UInt64 sizeAt = out.Position();
  out.U32(0);
  std::size_t copied = out.MemoryAsFarAsReadable(stackPointer, kMaxStackBytes);
  out.PatchU32(sizeAt, static_cast<ULong>(copied));
}

}  // namespace

// Must run on the thread that `pointers` describes, because the thread id stored is the caller's.
// An existing file is overwritten, and a failure while writing leaves an incomplete one behind.
bool WriteMiniDump(const char* path, const ExceptionPointers& pointers) {
  if (path == nullptr || pointers.context == nullptr) return false;
  const auto& context = *static_cast<const ucontext_t*>(pointers.context);
  // Only the owner may open the file, which holds raw stack memory.
  int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  FileSink out(fd);
  out.Bytes(kMagic, sizeof kMagic);
  out.U32(kVersion);
  out.U32(static_cast<ULong>(syscall(SYS_gettid)));
  out.U32(static_cast<ULong>(pointers.signal));
  out.U64(pointers.faultAddress);
  WriteRegisters(out, context);
  WriteModules(out);
  WriteStack(out, static_cast<UInt64>(context.uc_mcontext.gregs[REG_RSP]));
  bool written = out.Finish();
  // close comes first in the condition so that the descriptor is released even when writing
  // failed.
  return close(fd) == 0 && written;
}

// A wrong header leaves `contents` untouched; a later failure leaves in it what was read up to
// there.
bool ReadMiniDump(const char* path, DumpContents& contents, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = "cannot open the file";
    return false;
  }
  Reader in(std::vector<Byte>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>()));
  char magic[4];
  ULong version = 0, signal = 0, registerCount = 0, moduleCount = 0;
  if (!in.Bytes(magic, 4) || std::memcmp(magic, kMagic, 4) != 0 || !in.U32(version) || version != kVersion) {
    error = "not a dump of this format";
    return false;
  }
  contents = DumpContents{};
  // The first read that fails stops this chain and the loops below, so a damaged count of billions
  // ends at the first missing entry.
  bool ok = in.U32(contents.threadId) && in.U32(signal) && in.U64(contents.faultAddress) && in.U32(registerCount);
  contents.signal = static_cast<Long>(signal);
  for (ULong i = 0; ok && i < registerCount; ++i) {
    Byte length = 0;
    DumpRegister reg;
    ok = in.U8(length);
    // At most 255 characters, and none when the length itself could not be read.
    reg.name.resize(length);
    ok = ok && in.Bytes(reg.name.data(), length) && in.U64(reg.value);
    if (ok) contents.registers.push_back(reg);
  }
  ok = ok && in.U32(moduleCount);
  for (ULong i = 0; ok && i < moduleCount; ++i) {
    DumpModule module;
    ok = in.U64(module.loadAddress) && in.Block(module.buildId) && in.Block(module.path);
    if (ok) contents.modules.push_back(module);
  }
  ok = ok && in.U64(contents.stackAddress) && in.Block(contents.stack);
  if (!ok) error = "the dump is cut short or damaged";
  return ok;
}

std::string DescribeMiniDump(const DumpContents& contents) {
  std::string text;
  char line[512];
  std::snprintf(line, sizeof line, "Thread: %u\nSignal: %d\nFault address: 0x%016" PRIX64 "\n\nRegisters:\n",
                contents.threadId, contents.signal, contents.faultAddress);
  text += line;
  for (const DumpRegister& reg : contents.registers) {
    std::snprintf(line, sizeof line, "  %-6s 0x%016" PRIX64 "\n", reg.name.c_str(), reg.value);
    text += line;
  }
  text += "\nModules:\n";
  for (const DumpModule& module : contents.modules) {
    std::string buildId;
    for (Byte b : module.buildId) {
      std::snprintf(line, sizeof line, "%02x", b);
      buildId += line;
    }
    // The dash keeps the columns in place for a module without a build id.
    std::snprintf(line, sizeof line, "  0x%016" PRIX64 " %s %s\n", module.loadAddress,
                  buildId.empty() ? "-" : buildId.c_str(), module.path.c_str());
    text += line;
  }
  std::snprintf(line, sizeof line, "\nStack at 0x%016" PRIX64 ", %zu bytes:\n", contents.stackAddress,
                contents.stack.size());
  text += line;
  // Sixteen bytes a row, the last one shorter if need be: 40 bytes give rows of 16, 16 and 8, at
  // offsets 0x00, 0x10 and 0x20 from the stack pointer.
  for (std::size_t offset = 0; offset < contents.stack.size(); offset += 16) {
    std::snprintf(line, sizeof line, "  0x%016" PRIX64 ":", contents.stackAddress + offset);
    text += line;
    for (std::size_t i = offset; i < std::min(offset + 16, contents.stack.size()); ++i) {
      std::snprintf(line, sizeof line, " %02X", contents.stack[i]);
      text += line;
    }
    text += "\n";
  }
  return text;
}

}  // namespace Varnoth::Platform
