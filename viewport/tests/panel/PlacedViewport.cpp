#include "PlacedViewport.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "ErrorHandler.h"
#include "Wexel/GUIWorld.h"
#include "Wexel/IGUIEventManager.h"

namespace Mirevo::PanelTesting {

using namespace Varnoth;

namespace {

constexpr std::uintptr_t kPage = 4096;
// Far from the event manager, so that the whole viewport lies on one side of it.
constexpr std::uintptr_t kDistance = std::uintptr_t{1} << 32;

std::uintptr_t ListenerOf(Wexel::IGUIEventManager* manager) {
  return reinterpret_cast<std::uintptr_t>(manager->GetInterface(Core::INotifyListener::iid));
}

std::uintptr_t GUIListener() {
  Wexel::CGUIWorld* world = Wexel::CGUIWorld::GetGUIWorld();
  if (world == nullptr || world->GetEventManager() == nullptr) Raise("CPlacedViewport: the GUI is not up");
  return ListenerOf(world->GetEventManager());
}

bool AboveAsked() {
  const char* asked = std::getenv("VIEWPORT_PANEL_PLACED");
  return asked == nullptr || std::string(asked) != "below";
}

std::size_t Pages(std::size_t size) { return (size + kPage - 1) / kPage * kPage; }

// Places at growing distances from the event manager, until the system grants one on the asked
// side: the first ones near it, then further out, past the wide reservations a sanitizer's heap
// and shadow memory make.
std::vector<std::uintptr_t> Distances() {
  std::vector<std::uintptr_t> distances;
  for (std::uintptr_t step = 1; step <= 16; ++step) distances.push_back(step * kDistance);
  for (int shift = 36; shift <= 46; ++shift) distances.push_back(std::uintptr_t{1} << shift);
  return distances;
}

}  // namespace

void* CPlacedViewport::operator new(std::size_t size) {
  const std::uintptr_t gui = GUIListener();
  const bool above = AboveAsked();
  if (!above && gui < kDistance) Raise("CPlacedViewport: no room below the GUI event manager");
  for (std::uintptr_t distance : Distances()) {
    if (!above && distance > gui) break;
    const std::uintptr_t hint = ((above ? gui + distance : gui - distance) & ~(kPage - 1));
    void* block = mmap(reinterpret_cast<void*>(hint), Pages(size), PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
    if (block == MAP_FAILED) continue;
    if ((reinterpret_cast<std::uintptr_t>(block) > gui) == above) return block;
    munmap(block, Pages(size));
  }
  throw std::bad_alloc();
}

// The kernel makes registered classes without exceptions.
void* CPlacedViewport::operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return operator new(size);
  } catch (...) {
    return nullptr;
  }
}

void CPlacedViewport::operator delete(void* block, std::size_t size) { munmap(block, Pages(size)); }

bool CPlacedViewport::PlacedAboveTheGUI(CViewport* viewport) {
  return reinterpret_cast<std::uintptr_t>(static_cast<Core::INotifyListener*>(viewport)) > GUIListener();
}

}  // namespace Mirevo::PanelTesting
