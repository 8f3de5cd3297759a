#pragma once
// A file held in memory for tests. It may claim more bytes than it can deliver, as a file that
// shrank between the size query and the read does, it may take fewer bytes than it is given, as a
// file on a full disk does, and its close may fail, as one whose replacement cannot be put in place.
#include <algorithm>
#include <cstring>
#include <string>

#include "IFile.h"

class CMemoryFile : public Varnoth::CObject<Varnoth::CBaseObject, Varnoth::FileSystem::IFile> {
public:
  using ULong = Varnoth::ULong;
  static constexpr ULong kNoLimit = 0xFFFFFFFFu;

  explicit CMemoryFile(std::string contents, ULong claimedSize = 0, ULong room = kNoLimit,
                       Varnoth::FileSystem::FileDescription description = {})
      : contents(std::move(contents)),
        m_size(claimedSize),
        m_room(room),
        m_description(std::move(description)) {}

  const char* GetName() override { return "CMemoryFile"; }
  Varnoth::FileSystem::FileDescription GetDescription() override { return m_description; }
  ULong GetSize() override { return m_size != 0 ? m_size : static_cast<ULong>(contents.size()); }
  void Reserved3() override {}
  void Reserved4() override {}
  void Reserved5() override {}
  ULong Read(void* buffer, ULong bytes) override {
    ULong count = std::min<ULong>(bytes, static_cast<ULong>(contents.size()));
    std::memcpy(buffer, contents.data(), count);
    return count;
  }
  ULong Write(const void* data, ULong bytes) override {
    ULong taken = std::min<ULong>(bytes, m_room - std::min<ULong>(m_room, static_cast<ULong>(contents.size())));
    contents.append(static_cast<const char*>(data), taken);
    return taken;
  }
  bool Close() override { return closes; }

  std::string contents;
  bool closes = true;

private:
  ULong m_size;
  ULong m_room;
  Varnoth::FileSystem::FileDescription m_description;
};
