#pragma once
// The script engine as the console uses it. The engine itself lies outside the Core library; the
// application publishes it as the configuration property "Script.script".
#include <string>
#include <vector>

#include "BaseObject.h"

namespace Varnoth::Core {

class IScript : public ICommon {
public:
  static constexpr Long iid = 101;

  // The error texts of the compilation, empty when the code compiled; the list stays the engine's.
  virtual const std::vector<std::string>* Compile(const char* name, const char* code) = 0;
  // True when the code ran; otherwise `error` describes what went wrong.
  virtual bool Execute(const char* code, void* context, std::string& error) = 0;
  virtual void ShowClassBrowser() = 0;

protected:
  ~IScript() = default;
};

}  // namespace Varnoth::Core
