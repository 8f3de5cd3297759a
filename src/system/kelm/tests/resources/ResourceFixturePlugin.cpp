// A plug-in with two resource systems and one more class of their category that is none.
#include "Kernel.h"
#include "ModuleContract.h"
#include "TestResources.h"

namespace {

using namespace Varnoth;
using ResourceFixture::CTestResourceSystem;

// Exports the two functions of a plug-in and registers three classes under the category
// "ResourceSystem". Two of them are working resource systems that differ in name and class id. The
// third shares the category but derives from CBaseObject alone, so whoever gathers systems by
// category has to ask each object what it is.
class CFixtureTextures : public CTestResourceSystem {
public:
  static constexpr ULong implID = 7700;
  static constexpr const char* category = "ResourceSystem";
  static constexpr const char* className = "Fixture::CFixtureTextures";
  CFixtureTextures() : CTestResourceSystem("FixtureTextures", implID) {}
};

class CFixtureFonts : public CTestResourceSystem {
public:
  static constexpr ULong implID = 7701;
  static constexpr const char* category = "ResourceSystem";
  static constexpr const char* className = "Fixture::CFixtureFonts";
  CFixtureFonts() : CTestResourceSystem("FixtureFonts", implID) {}
};

class CNotAResourceSystem : public CBaseObject {
public:
  static constexpr ULong implID = 7702;
  // Deliberately the same category as the systems above: it makes the class turn up in the search
  // and be turned down there.
  static constexpr const char* category = "ResourceSystem";
  static constexpr const char* className = "Fixture::CNotAResourceSystem";
  const char* GetName() override { return "CNotAResourceSystem"; }
  ULong GetImplID() override { return implID; }
};

}  // namespace

VARNOTH_MODULE_EXPORT int GetBuildConfiguration() { return ReleaseFinalMBCS; }

// Ids and class names must differ between the three, as objects can be made by either.
VARNOTH_MODULE_EXPORT void RegisterObjects(Core::CKernel& kernel) {
  Core::RegisterClass<CFixtureTextures>(kernel);
  Core::RegisterClass<CFixtureFonts>(kernel);
  Core::RegisterClass<CNotAResourceSystem>(kernel);
}
