/*
 * Gives grobs typed properties, messages, events and hosted objects, with their data kept behind
 * one private State. A caller adds a property, keeps the returned handle, and uses that or the
 * name for later reads, writes and links. Behaviour processors bring the messages, and events are
 * attached to them by name and target instance ID. Work that needs two grobs, such as setting a
 * parent or keeping both ends of a link, goes through IGrobInternals instead of the public IGrob.
 */
#pragma once
// The base of every grob class. Derived classes extend Init, GetName, GetImplID and, for the last
// release, OnGrobDestroy.
#include <memory>

#include "Notifier.h"
#include "SerializationManager.h"
#include "Voxadel/IGrob.h"
#include "Voxadel/IGrobDataBrowser.h"

namespace Varnoth::Voxadel {

// A declaration is enough, as this header uses Property by reference alone; code that touches its
// fields needs the full definition.
struct Property;

// What the grobs of this library ask of each other: a container sets its child's parent
// (CBaseGrobContainer::SetSubGrobContainer), and a value link is kept at both of its ends.
class IGrobInternals : public ICommon {
public:
  static constexpr Long iid = 935061;
  virtual void SetParentContainer(IGrobContainer* parent) = 0;
  // An end is named by all three values, so one property can have several peers. The peer is given
  // by instance ID, not by pointer, so the call passes no reference to hold. RemoveLinkEnd takes
  // the same three values to name the end it drops.
  virtual void AddLinkEnd(ULong handle, ULong peerInstanceID, ULong peerHandle) = 0;
  virtual void RemoveLinkEnd(ULong handle, ULong peerInstanceID, ULong peerHandle) = 0;

protected:
  // Protected and not virtual: a grob cannot be deleted through this interface, and its life is
  // governed by its reference count.
  ~IGrobInternals() = default;
};

// Saved through the serialization manager (the notifier base makes it serializable): the notifier's
// version ("notifier_version") and data, its properties in order (name, description, type, mode,
// limits, value; an object property's text, so that the hosted object is made again and then
// takes the values of the properties it adds), then its events.
class CBaseGrob : public CObject<Core::CBaseNotifier, IGrob, IGrobInternals, IGrobDataBrowser> {
public:
  // A derived class that declares its own implID must override GetImplID as well, or its objects
  // go on reporting 737401.
  static constexpr ULong implID = 737401;
  static constexpr const char* category = "None";
  static constexpr const char* className = "Voxadel::CBaseGrob";

  // Defined out of line because State is incomplete here, and constructing the unique_ptr member
  // may need its destructor.
  CBaseGrob();
  CBaseGrob(const CBaseGrob&) = delete;
  CBaseGrob& operator=(const CBaseGrob&) = delete;

  const char* GetName() override { return "CBaseGrob"; }
  ULong GetImplID() override { return implID; }
  // The last release first notifies "GrobDestroy" while the whole object still stands.
  Long Release() override;

  // The static type of the value selects the property's type. Long comes with and without limits,
  // but float has only the form with min and max.
  ULong AddProperty(const char* name, const char* description, Long value, ULong mode) override;
  ULong AddProperty(const char* name, const char* description, const Math::CTransformf& value, ULong mode) override;
  ULong AddProperty(const char* name, const char* description, const Math::CMatrix4f& value, ULong mode) override;
  ULong AddProperty(const char* name, const char* description, const Math::CQuatf& value, ULong mode) override;
  ULong AddProperty(const char* name, const char* description, const Math::CPoint4f& value, ULong mode) override;
  ULong AddProperty(const char* name, const char* description, const Math::CPoint3f& value, ULong mode) override;
  // A text passed without a maxLength also ends up here: with four arguments, a char pointer
  // converts to bool. AddProperty("a", "b", "text", mode) would thus make a bool property.
  ULong AddProperty(const char* name, const char* description, bool value, ULong mode) override;
  // Differs from the plain string form by one argument. With maxLength, kind and mode it makes an
  // object property; with two numbers after the text the string form is chosen, and the second
  // number is taken as the mode.
  ULong AddProperty(const char* name, const char* description, const char* objectText, ULong maxLength, ULong kind,
                    ULong mode) override;
  ULong AddProperty(const char* name, const char* description, const char* value, ULong maxLength,
                    ULong mode) override;
  ULong AddProperty(const char* name, const char* description, float value, float min, float max,
                    ULong mode) override;
  ULong AddProperty(const char* name, const char* description, Long value, Long min, Long max, ULong mode) override;

  // The output is a non-const reference, so the variable's declared type picks the overload
  // without conversion: a double, for instance, binds to none of them. A literal 0 as the first
  // argument fits both handle and name, so handles should be passed as ULong.
  bool GetProperty(ULong handle, Math::CTransformf& value) override;
  bool GetProperty(const char* name, Math::CTransformf& value) override;
  bool GetProperty(ULong handle, Math::CMatrix4f& value) override;
  bool GetProperty(const char* name, Math::CMatrix4f& value) override;
  bool GetProperty(ULong handle, Math::CQuatf& value) override;
  bool GetProperty(const char* name, Math::CQuatf& value) override;
  bool GetProperty(ULong handle, Math::CPoint4f& value) override;
  bool GetProperty(const char* name, Math::CPoint4f& value) override;
  bool GetProperty(ULong handle, Math::CPoint3f& value) override;
  bool GetProperty(const char* name, Math::CPoint3f& value) override;
  bool GetProperty(ULong handle, bool& value) override;
  bool GetProperty(const char* name, bool& value) override;
  bool GetProperty(ULong handle, std::string& value) override;
  bool GetProperty(const char* name, std::string& value) override;
  bool GetProperty(ULong handle, float& value) override;
  bool GetProperty(const char* name, float& value) override;
  bool GetProperty(ULong handle, Long& value) override;
  bool GetProperty(const char* name, Long& value) override;

  // The outputs choose the form here too: two floats, two Longs, or the single maxLength that
  // belongs to texts.
  bool GetPropertyLimits(ULong handle, float& min, float& max) override;
  bool GetPropertyLimits(ULong handle, Long& min, Long& max) override;
  bool GetPropertyLimits(ULong handle, ULong& maxLength) override;
  PropertyType GetPropertyType(ULong handle) override;
  const char* GetPropertyName(ULong handle) override;
  ULong GetNumProperties() override;

  void SetProperty(ULong handle, const Math::CTransformf& value) override;
  void SetProperty(const char* name, const Math::CTransformf& value) override;
  void SetProperty(ULong handle, const Math::CMatrix4f& value) override;
  void SetProperty(const char* name, const Math::CMatrix4f& value) override;
  void SetProperty(ULong handle, const Math::CQuatf& value) override;
  void SetProperty(const char* name, const Math::CQuatf& value) override;
  void SetProperty(ULong handle, const Math::CPoint4f& value) override;
  void SetProperty(const char* name, const Math::CPoint4f& value) override;
  void SetProperty(ULong handle, const Math::CPoint3f& value) override;
  void SetProperty(const char* name, const Math::CPoint3f& value) override;
  void SetProperty(ULong handle, bool value) override;
  void SetProperty(const char* name, bool value) override;
  // Texts are read into a std::string but written from a char pointer, so a std::string has to be
  // passed with c_str().
  void SetProperty(ULong handle, const char* value) override;
  void SetProperty(const char* name, const char* value) override;
  void SetProperty(ULong handle, float value) override;
  void SetProperty(const char* name, float value) override;
  void SetProperty(ULong handle, Long value) override;
  void SetProperty(const char* name, Long value) override;

  ULong GetPropertyMode(ULong handle) override;
  const char* GetPropertyDescription(ULong handle) override;
  ULong GetPropertyObjectKind(ULong handle) override;
  // Index and handle are separate numbers. A walk over GetNumProperties goes through this method
  // to get the handle that the other methods take.
  ULong GetPropertyHandleAt(ULong index) override;

  ULong GetPropertyHandle(const char* name) override;
  bool ExistProperty(const char* name, ULong* handle) override;
  void RemoveProperty(ULong handle) override;
  void RemoveProperty(const char* name) override;

  void CreatePropertyLink(ULong handle, ULong sourceInstanceID, ULong sourceHandle) override;
  void CreatePropertyLink(const char* name, ULong sourceInstanceID, const char* sourceName) override;
  // Without an instance ID, both handles belong to this grob. The second one is named the target
  // here but the source in the three-argument form, so check the direction before replacing one
  // form with the other.
  void CreatePropertyLink(ULong handle, ULong targetHandle) override;
  void DestroyPropertyLink(ULong handle) override;

  void AddProcessor(IBehaviorProcessor* processor) override;
  void RemoveProcessor(IBehaviorProcessor* processor) override;
  bool ExistMessage(const char* name) override;
  // The returned id is what ThrowEvent takes, while attaching and detaching go by name; ExistEvent
  // leads from a name back to the id.
  ULong AddEvent(const char* name, const char* parameterComponent) override;
  bool ExistEvent(const char* name, ULong* id) override;
  void ThrowEvent(ULong id, Long parameter) override;
  // Messages are addressed by name here but by index at a processor. The second message a
  // CBaseBehaviorProcessor adds has index 1, whatever other processors the grob has.
  void Invoke(const char* message, Long parameter) override;
  void AttachToEvent(const char* event, const char* message, ULong targetInstanceID) override;
  void DetachFromEvent(const char* event, const char* message, ULong targetInstanceID) override;

  void Init() override;
  bool IsInitialised() override;
  bool IsDescendantOf(IGrob* ancestor) override;
  IGrobContainer* GetParent() override;
  std::string GetInstanceName() override;
  void SetInstanceName(const char* name) override;
  ULong GetInstanceID() override;

  ICommon* GetConnectedObject(ULong handle) override;
  ICommon* GetConnectedObject(const char* name) override;
  void SetConnectedObject(ULong handle, ICommon* object) override;
  void SetConnectedObject(const char* name, ICommon* object) override;
  ULong LoadChildInstance(const char* file, const char* instanceName, ULong flags) override;

  // ISerializable
  unsigned char GetVersion() override { return 1; }
  // Unserialize has to read in the order written here, properties before events. A change of
  // layout needs a new GetVersion, so that Unserialize can tell old data by its version argument.
  void Serialize(Core::CSerializationManager& manager, void* userData) override;
  void Unserialize(Core::CSerializationManager& manager, unsigned char version, void* userData) override;

  // IGrobDataBrowser
  AutoPtr<IGrobFolder> GetFolder(const char* name) override;

  // IGrobInternals
  void SetParentContainer(IGrobContainer* parent) override;
  void AddLinkEnd(ULong handle, ULong peerInstanceID, ULong peerHandle) override;
  void RemoveLinkEnd(ULong handle, ULong peerInstanceID, ULong peerHandle) override;

protected:
  // Protected, so outside code can neither delete a grob nor put one on the stack, and has to let
  // go through Release. The body must stand where State is complete, because it destroys m_state.
  ~CBaseGrob() override;
  // Runs at the last release after "GrobDestroy", before any destructor: let go of children here.
  virtual void OnGrobDestroy() {}

private:
  // Defined out of sight of derived classes, so a change to its fields does not alter their
  // layout.
  struct State;
  class CKeepAlive;

  // Properties
  Property& Adding(const char* name, PropertyType type, const char* description, ULong mode);
  // The result is a reference, so an unknown handle cannot be answered with null.
  Property& Existing(ULong handle, const char* operation);
  ULong HandleOf(const char* name, const char* operation);
  // These templates have no bodies here, so they can be instantiated only where their definitions
  // are visible.
  template <class T>
  ULong AddValue(const char* name, const char* description, const T& value, ULong mode);
  template <class T>
  bool Read(ULong handle, T& value);
  template <class T>
  bool ReadByName(const char* name, T& value);
  template <class T>
  void Write(ULong handle, const T& value);
  void WriteText(ULong handle, const char* text);
  void WriteString(ULong handle, const char* text);
  void AfterWrite(ULong handle);
  void PropagateToLinks(ULong handle);
  // Slot and handle have the same type, so the compiler will not notice if they are swapped.
  void NotifyProperty(ULong slot, ULong handle);
  void DropLinks(ULong handle);
  // The two handles belong to different grobs: sourceHandle to the source, handle to this one.
  void CopyLinkedValue(IGrob& source, ULong sourceHandle, ULong handle);
  std::string Label();

  // Hosted objects
  void Host(ULong handle, AutoPtr<ICommon> object);
  void Unhost(ULong handle);
  // The AutoPtr keeps the new object alive on its way to Host, which takes one by value.
  AutoPtr<ICommon> CreateObjectFor(const char* text, ULong kind, const char* propertyName);
  void DisconnectHostedObjects();

  // Material properties and their parameters' sub-properties
  void AddMaterialParameters(ULong handle);
  void RemoveMaterialParameters(ULong handle);
  void SetMaterialParameter(const Property& sub);
  void ShareMaterialLooks();

  // Processors
  void InitProcessor(IBehaviorProcessor* processor);
  void ShutdownProcessors();

  // This must come before destruction begins. Once the derived parts are gone, virtual calls reach
  // the base's versions, and a listener would no longer meet the whole grob.
  void NotifyDestroy();

  std::unique_ptr<State> m_state;
};

}  // namespace Varnoth::Voxadel
