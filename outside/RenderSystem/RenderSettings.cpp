/*
 * Keeps the frame size and window mode in the config system's properties. ReadOrAddSettings fills
 * the gaps at start; ReadSettings alone serves the later look after each presented frame.
 */
#include "RenderSettings.h"

#include "ConfigSystem.h"
#include "ErrorHandler.h"
#include "Kernel.h"

namespace Varnoth::Render {
namespace {

constexpr const char* kWidth = "RenderSystem.iWidth";
constexpr const char* kHeight = "RenderSystem.iHeight";
constexpr const char* kWindowed = "RenderSystem.bWindowed";

Core::CConfigSystem& Config() { return *Core::CKernel::GetInstance().GetConfigSystem(); }

}  // namespace

CRenderSettings ReadOrAddSettings() {
  CRenderSettings defaults;
  // Each property is tested by itself, so a width set beforehand stays while a missing height gets
  // its default.
  if (!Config().ExistProperty(kWidth)) Config().AddPropertyInt32(kWidth, defaults.width);
  if (!Config().ExistProperty(kHeight)) Config().AddPropertyInt32(kHeight, defaults.height);
  if (!Config().ExistProperty(kWindowed)) Config().AddPropertyBool(kWindowed, defaults.windowed);
  return ReadSettings();
}

CRenderSettings ReadSettings() {
  CRenderSettings settings{Config().GetPropertyInt32(kWidth), Config().GetPropertyInt32(kHeight), Config().GetPropertyBool(kWindowed)};
  // Both ends are allowed: 1 and 16384 pass, 0 and 16385 raise, also when a script changes the
  // size mid-run.
  if (settings.width < 1 || settings.height < 1 || settings.width > 16384 || settings.height > 16384)
    Raise(Format("The render size %d x %d is not 1 to 16384 pixels each way", settings.width, settings.height));
  return settings;
}

}  // namespace Varnoth::Render
