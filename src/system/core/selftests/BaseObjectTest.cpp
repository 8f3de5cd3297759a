#include "selftests/CoreSelfTests.h"

namespace Varnoth::Core {

namespace {

constexpr int kExtraReferences = 25;

class CMyBase : public CBaseObject {
public:
  const char* GetName() override { return "MyBase"; }
};

}  // namespace

// The automatic pointer's reference is the last one; it destroys the object on the way out.
void CBaseObjectTest::Run() {
  auto* created = new CMyBase;
  AutoPtr<CMyBase> object(created);
  created->Release();
  for (int i = 0; i < kExtraReferences; ++i) object->AddReference();
  for (int i = 0; i < kExtraReferences; ++i) object->Release();
}

}  // namespace Varnoth::Core
