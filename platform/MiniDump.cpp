#include "Platform/MiniDump.h"

#include <elf.h>
#include <link.h>
#include <locale.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace Varnoth::Platform {

namespace {

constexpr char kMagic[4] = {'V', 'D', 'M', 'P'};
constexpr ULong kVersion = 1;
constexpr UInt64 kMaxStackBytes = 64 * 1024;
constexpr ULong kMaxBlock = 1u << 24;  // no field of a dump is larger: refuse what claims more

struct NamedRegister {
  const char* name;
  int index;
};

constexpr NamedRegister kRegisters[] = {
    {"rax", REG_RAX}, {"rbx", REG_RBX}, {"rcx", REG_RCX}, {"rdx", REG_RDX}, {"rsi", REG_RSI},
    {"rdi", REG_RDI}, {"rbp", REG_RBP}, {"rsp", REG_RSP}, {"r8", REG_R8},   {"r9", REG_R9},
    {"r10", REG_R10}, {"r11", REG_R11}, {"r12", REG_R12}, {"r13", REG_R13}, {"r14", REG_R14},
    {"r15", REG_R15}, {"rip", REG_RIP}, {"eflags", REG_EFL},
};

class Writer {
public:
  void Bytes(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const Byte*>(data);
    m_buffer.insert(m_buffer.end(), bytes, bytes + size);
  }
  void U8(Byte value) { m_buffer.push_back(value); }
  void U32(ULong value) {
    for (int i = 0; i < 4; ++i) m_buffer.push_back(static_cast<Byte>(value >> (8 * i)));
  }
  void U64(UInt64 value) {
    for (int i = 0; i < 8; ++i) m_buffer.push_back(static_cast<Byte>(value >> (8 * i)));
  }
  void Block(const void* data, std::size_t size) {
    U32(static_cast<ULong>(size));
    Bytes(data, size);
  }
  const std::vector<Byte>& Buffer() const { return m_buffer; }

private:
  std::vector<Byte> m_buffer;
};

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
    for (std::size_t i = 0; i < sizeof(T); ++i) value |= static_cast<T>(bytes[i]) << (8 * i);
    return true;
  }

  std::vector<Byte> m_data;
  std::size_t m_position = 0;
};

std::vector<Byte> BuildIdOf(const dl_phdr_info* info) {
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& header = info->dlpi_phdr[i];
    if (header.p_type != PT_NOTE) continue;
    const auto* note = reinterpret_cast<const Byte*>(info->dlpi_addr + header.p_vaddr);
    const Byte* end = note + header.p_memsz;
    while (note + sizeof(ElfW(Nhdr)) <= end) {
      const auto* noteHeader = reinterpret_cast<const ElfW(Nhdr)*>(note);
      const Byte* name = note + sizeof(ElfW(Nhdr));
      const Byte* desc = name + ((noteHeader->n_namesz + 3) & ~3u);
      if (noteHeader->n_type == NT_GNU_BUILD_ID && noteHeader->n_namesz == 4 &&
          std::memcmp(name, "GNU", 4) == 0) {
        return std::vector<Byte>(desc, desc + noteHeader->n_descsz);
      }
      note = desc + ((noteHeader->n_descsz + 3) & ~3u);
    }
  }
  return {};
}

std::string ExecutablePath() {
  char path[4096];
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  return length > 0 ? std::string(path, static_cast<std::size_t>(length)) : std::string();
}

int AddModule(dl_phdr_info* info, std::size_t, void* argument) {
  auto* modules = static_cast<std::vector<DumpModule>*>(argument);
  std::string path = info->dlpi_name != nullptr ? info->dlpi_name : "";
  if (path.empty() && modules->empty()) path = ExecutablePath();  // the program comes first, unnamed
  modules->push_back(DumpModule{info->dlpi_addr, BuildIdOf(info), path});
  return 0;
}

// The readable part of the thread's stack from the stack pointer towards the stack's base. It reads
// across other frames' locals on purpose, so AddressSanitizer is kept out of it; the bytes are read
// one by one through a volatile pointer, as a library copy would be checked inside the library.
__attribute__((no_sanitize("address"))) std::vector<Byte> StackFrom(UInt64 stackPointer) {
  pthread_attr_t attributes;
  if (pthread_getattr_np(pthread_self(), &attributes) != 0) return {};
  void* low = nullptr;
  std::size_t size = 0;
  pthread_attr_getstack(&attributes, &low, &size);
  pthread_attr_destroy(&attributes);
  UInt64 base = reinterpret_cast<UInt64>(low) + size;
  if (stackPointer < reinterpret_cast<UInt64>(low) || stackPointer >= base) return {};
  UInt64 length = std::min(base - stackPointer, kMaxStackBytes);
  const auto* bytes = reinterpret_cast<const volatile Byte*>(stackPointer);
  std::vector<Byte> stack(length);
  for (UInt64 i = 0; i < length; ++i) stack[i] = bytes[i];
  return stack;
}

// Month names come from the user's locale, as the rest of the program keeps the C one.
std::size_t FormatInUserLocale(char* output, std::size_t capacity, const char* picture, const std::tm& when) {
  locale_t user = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(0));
  if (user == static_cast<locale_t>(0)) return std::strftime(output, capacity, picture, &when);
  std::size_t length = strftime_l(output, capacity, picture, &when, user);
  freelocale(user);
  return length;
}

}  // namespace

bool WriteMiniDump(const char* path, const ExceptionPointers& pointers) {
  if (path == nullptr || pointers.context == nullptr) return false;
  const auto* context = static_cast<const ucontext_t*>(pointers.context);
  Writer out;
  out.Bytes(kMagic, sizeof kMagic);
  out.U32(kVersion);
  out.U32(static_cast<ULong>(syscall(SYS_gettid)));
  out.U32(static_cast<ULong>(pointers.signal));
  out.U64(pointers.faultAddress);

  out.U32(static_cast<ULong>(std::size(kRegisters)));
  for (const NamedRegister& reg : kRegisters) {
    out.U8(static_cast<Byte>(std::strlen(reg.name)));
    out.Bytes(reg.name, std::strlen(reg.name));
    out.U64(static_cast<UInt64>(context->uc_mcontext.gregs[reg.index]));
  }

  std::vector<DumpModule> modules;
  dl_iterate_phdr(AddModule, &modules);
  out.U32(static_cast<ULong>(modules.size()));
  for (const DumpModule& module : modules) {
    out.U64(module.loadAddress);
    out.Block(module.buildId.data(), module.buildId.size());
    out.Block(module.path.data(), module.path.size());
  }

  UInt64 stackPointer = static_cast<UInt64>(context->uc_mcontext.gregs[REG_RSP]);
  std::vector<Byte> stack = StackFrom(stackPointer);
  out.U64(stackPointer);
  out.Block(stack.data(), stack.size());

  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) return false;
  bool written = std::fwrite(out.Buffer().data(), 1, out.Buffer().size(), file) == out.Buffer().size();
  return std::fclose(file) == 0 && written;
}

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
  bool ok = in.U32(contents.threadId) && in.U32(signal) && in.U64(contents.faultAddress) && in.U32(registerCount);
  contents.signal = static_cast<Long>(signal);
  for (ULong i = 0; ok && i < registerCount; ++i) {
    Byte length = 0;
    DumpRegister reg;
    ok = in.U8(length);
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
    std::snprintf(line, sizeof line, "  0x%016" PRIX64 " %s %s\n", module.loadAddress,
                  buildId.empty() ? "-" : buildId.c_str(), module.path.c_str());
    text += line;
  }
  std::snprintf(line, sizeof line, "\nStack at 0x%016" PRIX64 ", %zu bytes:\n", contents.stackAddress,
                contents.stack.size());
  text += line;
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

std::string MakeDumpPath(std::time_t when) {
  char date[64] = "??.???.????";
  char time[64] = "??.??.???";
  std::tm local{};
  if (localtime_r(&when, &local) != nullptr) {
    if (FormatInUserLocale(date, sizeof date, "%d.%b.%Y", local) == 0) std::strcpy(date, "??.???.????");
    if (FormatInUserLocale(time, sizeof time, "%H.%M.%S", local) == 0) std::strcpy(time, "??.??.???");
  }
  mkdir("Dumps", 0777);  // an existing folder is fine
  return std::string("Dumps/") + date + " " + time + ".dmp";
}

}  // namespace Varnoth::Platform
