// The render system, its resource systems and the screen text, created by category and class id.
#include "Kernel.h"
#include "ModuleContract.h"
#include "RenderSystem.h"
#include "fonts/FontSystem.h"
#include "fonts/ScreenText.h"
#include "materials/MaterialSystem.h"
#include "textures/MaterialTextureSystem.h"
#include "textures/TextureSystem.h"

VARNOTH_MODULE_EXPORT int GetBuildConfiguration() { return Varnoth::ReleaseFinalMBCS; }

VARNOTH_MODULE_EXPORT void RegisterObjects(Varnoth::Core::CKernel& kernel) {
  using namespace Varnoth::Render;
  Varnoth::Core::RegisterClass<CRenderSystem>(kernel);
  Varnoth::Core::RegisterClass<CTextureSystem>(kernel);
  Varnoth::Core::RegisterClass<CMaterialTextureSystem>(kernel);
  Varnoth::Core::RegisterClass<CMaterialSystem>(kernel);
  Varnoth::Core::RegisterClass<CFontSystem>(kernel);
  Varnoth::Core::RegisterClass<CScreenText>(kernel);
}
