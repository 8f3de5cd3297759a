#pragma once
// What each user of a material holds: its own parameter values over the shared effect. As a
// resource it stands for the shared material.
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "Kelm/IResource.h"
#include "Render/IMaterialResource.h"
#include "effects/ParameterLookup.h"
#include "materials/Material.h"
#include "textures/Texture.h"

namespace Varnoth::Render {

class CMaterialInstance : public CObject<CBaseObject, Kelm::IResource, IMaterialResource, IMaterialParameters>,
                          public CParameterLookup {
public:
  explicit CMaterialInstance(CMaterial* shared);
  const char* GetName() override { return "MaterialInstance"; }

  // IResource: the shared material's.
  ULong GetResourceType() override { return m_shared->GetResourceType(); }
  bool IsLoaded() override { return m_shared->IsLoaded(); }
  void Load() override { m_shared->Load(); }
  void Unload() override { m_shared->Unload(); }
  ULong GetSize() override { return m_shared->GetSize(); }
  void SetPriority(ULong priority) override { m_shared->SetPriority(priority); }
  ULong GetPriority() override { return m_shared->GetPriority(); }
  void Lock() override { m_shared->Lock(); }
  ULong GetLockCount() override { return m_shared->GetLockCount(); }
  void Unlock() override { m_shared->Unlock(); }
  ULong GetLastAccessFrame() override { return m_shared->GetLastAccessFrame(); }
  AutoPtr<ICommon> Acquire() override { return AutoPtr<ICommon>(); }
  Kelm::IResource* GetSharedResource() override { return m_shared.Get(); }

  // IMaterialResource
  IMaterialParameters* GetParameters() override { return this; }
  AutoPtr<IMaterialResource> Clone() override;
  const char* GetLookKey() override;

  // IMaterialParameters
  void SetParameterValue(const char* name, ULong value) override;
  void SetParameterText(const char* name, const char* text) override;
  ULong GetParameterCount() override;
  bool GetParameterInfo(ULong index, CMaterialParameterInfo& info) override;
  void SetParameterFloat(const char* name, float value) override;
  void SetParameterBool(const char* name, bool value) override;
  ULong GetParameterValue(const char* name) override;
  float GetParameterFloat(const char* name) override;
  bool GetParameterBool(const char* name) override;
  const char* GetParameterText(const char* name) override;

  // A texture parameter set to a texture made in memory.
  void SetParameterTexture(const char* name, CTexture* texture);

  // CParameterLookup: the value set on this instance, else the effect's default, else 0.
  double NumberOf(const std::string& parameter) const override;
  CTexture* TextureOf(const std::string& parameter) const override;

  CMaterial& GetMaterial() const { return *m_shared; }

protected:
  ~CMaterialInstance() override;

private:
  struct CTextureBinding {
    std::string file;  // as the user gave it
    AutoPtr<Kelm::IResource> texture;
  };

  // The effect, read again when the resource system unloaded it meanwhile.
  const CEffect& Effect() const;
  // The parameter of that name, of one of the accepted types; anything else is an error.
  const CEffectParameter& Parameter(const char* name, std::initializer_list<ParameterType> accepted) const;
  void MakeListing();

  AutoPtr<CMaterial> m_shared;
  std::map<std::string, double> m_numbers;
  std::map<std::string, CTextureBinding> m_textures;
  // What the listing handed out, made once: the names it points at live as long as this instance.
  std::vector<std::string> m_listedNames;
  std::vector<CMaterialParameterInfo> m_listing;
  bool m_listed = false;
  std::string m_lookKey;
};

}  // namespace Varnoth::Render
