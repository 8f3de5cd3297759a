#pragma once
// The registry of the editing tools and of the named mouse cursors. Everyone reaches it through the
// configuration property "Mirevo.Tools.mirevoToolsKernel".
#include "BaseObject.h"

namespace Mirevo {

class ITool;
class IToolsFactory;

class IToolsKernel : public Varnoth::ICommon {
public:
  static constexpr Varnoth::Long iid = 4578;
  using ULong = Varnoth::ULong;

  virtual void InitKernel() = 0;                                                                    // 4
  virtual void ShutdownKernel() = 0;                                                                // 5
  virtual ULong GetNumFactories() = 0;                                                              // 6
  // 0 for a factory that is not registered.
  virtual ULong GetNumToolInFactory(const char* factoryID) = 0;                                     // 7
  virtual ULong GetNumToolInFactoryWithID(const char* factoryID, const char* toolsID) = 0;          // 8
  // The pointers handed out below carry no new reference.
  virtual IToolsFactory* GetToolFactory(const char* factoryID) = 0;                                 // 9
  virtual const char* GetToolFactoryID(ULong index) = 0;                                            // 10
  virtual ITool* GetTool(const char* factoryID, ULong index) = 0;                                   // 11
  // The index-th tool whose tools ID matches; null when there is none.
  virtual ITool* GetToolID(const char* factoryID, const char* toolsID, ULong index) = 0;            // 12
  virtual ITool* GetToolName(const char* factoryID, const char* toolsID, const char* toolName) = 0;  // 13
  virtual void RegisterCursor(const char* imageFile, const char* cursorName, ULong hotSpotX,
                              ULong hotSpotY) = 0;                                                  // 14
  virtual void SetCursor(const char* cursorName) = 0;                                               // 15
  // By registration order, from 0.
  virtual void SetCursor(ULong cursorIndex) = 0;                                                    // 16

protected:
  ~IToolsKernel() = default;
};

}  // namespace Mirevo
