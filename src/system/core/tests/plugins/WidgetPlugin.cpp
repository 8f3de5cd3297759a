// A plug-in whose class is described to the script engine: the tests call it only through its
// reflection records.
#include <cstdint>

#include "Kernel.h"
#include "LifeRecord.h"
#include "ModuleContract.h"
#include "Reflection.h"

namespace {

using namespace Varnoth;

class IWidget : public ICommon {
public:
  static constexpr Long iid = 7100;
  virtual Long Add(Long a, Long b) = 0;
  virtual void Scale(Long& value) const = 0;
  virtual bool IsEven(Long value) = 0;

protected:
  // Protected and not virtual, so code holding an IWidget can't delete it and has to go through
  // Release.
  ~IWidget() = default;
};

class CWidget : public CObject<CBaseObject, IWidget> {
public:
  // The values have a gap, so a description that merely counted from the first one would get
  // Square wrong.
  enum Shape { Round = 1, Square = 4 };
  static constexpr ULong implID = 7001;
  static constexpr const char* category = "Widgets";
  static constexpr const char* className = "Fixture::CWidget";

  CWidget() = default;
  // The copy's factor is one higher, which tells it from its source: scaling 5 gives 10 on a new
  // widget and 15 on its clone.
  CWidget(const CWidget& other) : CObject(other), m_factor(other.m_factor + 1) {}
  const char* GetName() override { return "CWidget"; }
  ULong GetImplID() override { return implID; }

  Long Add(Long a, Long b) override { return a + b; }
  void Scale(Long& value) const override { value *= m_factor; }
  // Works for negative numbers as well: -3 % 2 is -1 in C++, which is not 0.
  bool IsEven(Long value) override { return value % 2 == 0; }
  // The one is widened before the shift, giving 1099511627776, a result that would be cut off if
  // passed through 32 bits.
  std::int64_t Big() { return std::int64_t{1} << 40; }
  AutoPtr<IWidget> Clone() {
    AutoPtr<IWidget> copy(new CWidget(*this));
    // The new object starts with its creator's reference and the AutoPtr holds another. Giving up
    // the creator's leaves the AutoPtr as sole owner, so the clone goes when its last holder does.
    copy->Release();
    return copy;
  }
  AutoPtr<IWidget> Nothing() { return AutoPtr<IWidget>(); }
  const char* Label() { return "widget"; }
  Long Length(const std::string& text) { return static_cast<Long>(text.size()); }
  static Long Version() { return 3; }

  Long m_factor = 2;
};

// A plain structure described with its data members.
struct WidgetSize {
  Long width;
  Long height;
};

}  // namespace

VARNOTH_MODULE_EXPORT int GetBuildConfiguration() { return ReleaseUnicode; }

VARNOTH_MODULE_EXPORT void RegisterObjects(Core::CKernel& kernel) {
  Core::RegisterClass<CWidget>(kernel);
}

// Empties the info, builds each description in full and only then adds it to the list. The class
// records carry constructors, methods, an enum or fields, while the interface record carries just
// its name, id and type.
VARNOTH_MODULE_EXPORT void GetReflectionInfo(CReflectionInfo& info) {
  info.Clear();
  ClassDesc widget("CWidget", TypeTag<CWidget>());
  // The methods declared in IWidget name CWidget explicitly, because a pointer such as
  // &IWidget::Add has the interface as its class. Version is static and has no object, yet is
  // added by the same call.
  widget.AddConstructor<>(Constructor<CWidget>)
      .AddConstructor<const CWidget&>(Constructor<CWidget, const CWidget&>)
      .AddMethod<CWidget>("add", &IWidget::Add)
      .AddMethod<CWidget>("scale", &IWidget::Scale)
      .AddMethod<CWidget>("isEven", &IWidget::IsEven)
      .AddMethod("big", &CWidget::Big)
      .AddMethod("clone", &CWidget::Clone)
      .AddMethod("nothing", &CWidget::Nothing)
      .AddMethod("label", &CWidget::Label)
      .AddMethod("length", &CWidget::Length)
      .AddMethod("version", &CWidget::Version);
  EnumDesc::AddValues(widget.AddEnum<CWidget::Shape>("Shape"),
                      EnumValueDesc("Round", CWidget::Round) + EnumValueDesc("Square", CWidget::Square));
  ClassDesc size("WidgetSize", TypeTag<WidgetSize>());
  // Fields are described by type and byte offset, so the type given here must match the member's
  // declaration.
  size.AddConstructor<>(Constructor<WidgetSize>)
      .AddField<Long>("width", offsetof(WidgetSize, width))
      .AddField<Long>("height", offsetof(WidgetSize, height));
  ClassDesc::AddToList(info, widget);
  ClassDesc::AddToList(info, size);
  InterfaceDesc::AddToList(info, InterfaceDesc("IWidget", IWidget::iid, TypeTag<IWidget>()));
}
