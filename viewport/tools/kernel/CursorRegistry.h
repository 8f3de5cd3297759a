#pragma once
// The named mouse cursors: each an image with its hot spot, in registration order. The first
// registration of a name wins.
#include <map>
#include <string>
#include <vector>

#include "BaseObject.h"
#include "Kelm/IResource.h"

namespace Varnoth::Render {
class IRenderSystem;
}

namespace Mirevo {

class CCursorRegistry {
public:
  using ULong = Varnoth::ULong;

  struct CCursorEntry {
    std::string name;
    ULong hotSpotX = 0;
    ULong hotSpotY = 0;
    Varnoth::AutoPtr<Varnoth::Kelm::IResource> texture;
  };

  // A name registered already changes nothing; otherwise the image is loaded as a texture through
  // the published resource manager.
  void Register(const char* imageFile, const char* name, ULong hotSpotX, ULong hotSpotY);
  // Null for a name or an index that names no cursor.
  const CCursorEntry* Find(const char* name) const;
  const CCursorEntry* At(ULong index) const;
  ULong GetCount() const { return static_cast<ULong>(m_cursors.size()); }
  void Clear();

private:
  std::vector<CCursorEntry> m_cursors;
  std::map<std::string, std::size_t> m_indexByName;
};

// The render system's cursor becomes the entry's; a null entry or render system does nothing.
void ShowCursor(Varnoth::Render::IRenderSystem* renderSystem, const CCursorRegistry::CCursorEntry* cursor);

}  // namespace Mirevo
