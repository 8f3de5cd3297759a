#pragma once
// The font system (resource system 800538): fonts by face, height and style, each made once; it
// also answers IRenderSystemClient (52) with the text renderer's client.
#include <map>
#include <string>
#include <tuple>

#include "Kelm/BaseResourceSystem.h"
#include "Render/IFont.h"
#include "fonts/Font.h"
#include "fonts/TextRendererClient.h"

namespace Varnoth::Render {

class CFontSystem : public CObject<Kelm::CBaseResourceSystem, IFontResourceSystem> {
public:
  static constexpr ULong implID = 800538;
  static constexpr const char* category = "ResourceSystem";
  static constexpr const char* className = "RenderSystem::CFontSystem";

  CFontSystem();
  const char* GetName() override { return "Fonts"; }
  ICommon* GetInterface(Long id) override;
  ULong GetImplID() override { return implID; }
  ULong GetResourceSystemType() override { return implID; }
  // Fonts are made by CreateFont, not loaded by name.
  AutoPtr<Kelm::CBaseResource> CreateResource(const char*) override { return {}; }
  AutoPtr<Kelm::IResource> GetResourceInterface(Kelm::CBaseResource*) override { return {}; }

  // IFontResourceSystem
  void CreateFont(AutoPtr<IFont>& out, const char* face, Long height, bool bold, bool italic, bool underline,
                  bool strikeOut, bool antialiased) override;

protected:
  ~CFontSystem() override;

private:
  using Key = std::tuple<std::string, Long, bool, bool, bool, bool, bool>;
  std::map<Key, AutoPtr<CFont>> m_fonts;
  AutoPtr<CTextRendererClient> m_textRenderer;
};

}  // namespace Varnoth::Render
