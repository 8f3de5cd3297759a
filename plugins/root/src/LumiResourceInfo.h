/*
 * Presents a script object as a resource description. Each property is a pair of script methods,
 * and the inline overrides merely choose the number and the helper matching the value's type. No
 * property is cached here, so every read is a new script call.
 */
#pragma once
// A facade of a script image's resource description.
#include "Mirevo/ILumiResources.h"
#include "Script/BaseProxy.h"

namespace Mirevo {

class CLumiResourceInfo : public Varnoth::CObject<Varnoth::CBaseProxy, ILumiResourceInfo> {
public:
  static constexpr Varnoth::ULong implID = 597107;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Mirevo::CLumiResourceInfo";

  CLumiResourceInfo() : CObject(implID) {}
  const char* GetName() override { return "LumiResourceInfo"; }
  Varnoth::ULong GetImplID() override { return implID; }

  // The numbers must match those noted beside the interface's declarations; a wrong one would
  // still compile and reach another script method.
  Long GetType() override { return GetInt(4); }
  Long SetType(Long type) override { return SetInt(5, type); }
  Long GetWidth() override { return GetInt(6); }
  Long SetWidth(Long width) override { return SetInt(7, width); }
  Long GetHeight() override { return GetInt(8); }
  Long SetHeight(Long height) override { return SetInt(9, height); }
  Long GetFlags() override { return GetInt(10); }
  Long SetFlags(Long flags) override { return SetInt(11, flags); }
  Long GetIndex() override { return GetInt(12); }
  Long SetIndex(Long index) override { return SetInt(13, index); }
  ILumiResource* GetResource() override;
  Long SetResource(ILumiResource* resource) override;
  const char* GetFileName() override { return GetText(16); }
  Long SetFileName(const char* name) override { return SetText(17, name); }
  bool IsLoaded() override;
  Long SetLoaded(bool loaded) override;
  // Goes out as method 19 with no arguments, the number SetLoaded uses with one.
  const char* GetDescription() override { return GetText(19); }
  Long AddChild(ILumiResourceInfo* child, const char* name) override;
  Long SetName(const char* name) override { return SetText(21, name); }
  Long SetPath(const char* path) override { return SetText(22, path); }
  Long RemoveChild(ILumiResourceInfo* child) override;
  Long SetCategory(const char* category) override { return SetText(24, category); }
  Long SetThumbnail(const char* file) override { return SetText(25, file); }

private:
  // The getters return the popped answer, the setters the script call's result. A setter's return
  // value is thus never the value stored: SetInt(7, 640) gives 0 when the call ran.
  Long GetInt(Varnoth::ULong method);
  Long SetInt(Varnoth::ULong method, Long value);
  const char* GetText(Varnoth::ULong method);
  Long SetText(Varnoth::ULong method, const char* text);
};

}  // namespace Mirevo
