/*
 * Serves controllers whose layout and readings are set from code. Entries are never removed, so an
 * index from Attach stays valid; Set, Unplug and Describe throw on a bad index, while Open and
 * Read return false.
 */
#include "Platform/InputDevices.h"

namespace Varnoth::Platform {

int CScriptedControllers::Attach(const ControllerLayout& layout) {
  m_controllers.push_back(Controller{layout, ControllerReading{}, true});
  return static_cast<int>(m_controllers.size()) - 1;
}

void CScriptedControllers::Set(int index, const ControllerReading& reading) { m_controllers.at(index).reading = reading; }

// The entry still counts in CountAttached, but Open and Read now fail, as with a pulled cable.
void CScriptedControllers::Unplug(int index) { m_controllers.at(index).plugged = false; }

int CScriptedControllers::CountAttached() { return static_cast<int>(m_controllers.size()); }

ControllerLayout CScriptedControllers::Describe(int index) { return m_controllers.at(index).layout; }

bool CScriptedControllers::Open(int index) { return index >= 0 && index < CountAttached() && m_controllers[index].plugged; }

void CScriptedControllers::Close(int) {}

bool CScriptedControllers::Read(int index, ControllerReading& reading) {
  if (index < 0 || index >= CountAttached() || !m_controllers[index].plugged) return false;
  reading = m_controllers[index].reading;
  return true;
}

}  // namespace Varnoth::Platform
