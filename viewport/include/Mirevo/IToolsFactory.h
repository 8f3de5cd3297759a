#pragma once
// A group of tools of one kind: it keeps one of them active and drives it from the slots of the
// notifier it is connected to.
#include "BaseObject.h"
#include "Notifier.h"

namespace Mirevo {

class ITool;

class IToolsFactory : public Varnoth::ICommon {
public:
  static constexpr Varnoth::Long iid = 803132;
  using ULong = Varnoth::ULong;

  // Takes the factory's tools from the tools kernel, in the kernel's order.
  virtual void InitFactory() = 0;                                               // 4
  virtual void ShutdownFactory() = 0;                                           // 5
  virtual const char* GetFactoryID() = 0;                                       // 6
  virtual const char* GetToolsID() = 0;                                         // 7
  virtual ULong GetNumRegisteredTools() = 0;                                    // 8
  // Null for an index out of range.
  virtual ITool* GetTool(ULong index) = 0;                                      // 9
  virtual void ResetActiveTool() = 0;                                           // 10
  // A tool of another factory does nothing.
  virtual void SetActiveTool(ITool* tool) = 0;                                  // 11
  // An index out of range does nothing.
  virtual void SetActiveTool(ULong index) = 0;                                  // 12
  // Activates the n-th tool (from 0) whose tools ID is the text; no match does nothing.
  virtual void SetActiveToolID(const char* toolsID, ULong n) = 0;               // 13
  virtual ITool* GetActiveTool() = 0;                                           // 14
  // Leaves the earlier notifier first; resets the active tool.
  virtual void Connect(Varnoth::Core::INotifier* notifier) = 0;                 // 15
  virtual void Disconnect() = 0;                                                // 16

protected:
  ~IToolsFactory() = default;
};

}  // namespace Mirevo
