#pragma once
// The object model every engine object is built on: interfaces asked for by numeric id,
// reference counting, and the automatic pointer that holds references.
#include "VarnothTypes.h"

namespace Varnoth {

// The root interface. Every interface's table opens with these four operations.
// Each interface declares its id as `static constexpr Long iid`.
class ICommon {
public:
  static constexpr Long iid = 1;
  virtual Long Release() = 0;
  virtual void AddReference() = 0;
  virtual ICommon* GetInterface(Long iid) = 0;
  virtual ULong GetImplID() = 0;

protected:
  ~ICommon() = default;
};

class IBaseObject : public ICommon {
public:
  static constexpr Long iid = 10007;

protected:
  ~IBaseObject() = default;
};

// First base of every object: the class name and the virtual destructor.
class CSimpleBaseObject {
public:
  virtual const char* GetName() = 0;
  virtual ~CSimpleBaseObject() = default;
};

// Base of every reference-counted object. A new object's count is 1 and belongs to its creator.
class CBaseObject : public CSimpleBaseObject, public IBaseObject {
public:
  CBaseObject();
  CBaseObject(const CBaseObject&);
  CBaseObject& operator=(const CBaseObject&);
  ~CBaseObject() override;

  Long Release() override;
  void AddReference() override;
  ICommon* GetInterface(Long iid) override;
  ULong GetImplID() override;

protected:
  Long GetRefCount() const { return m_refCount; }

private:
  Long m_refCount;
};

// A class built on `Base` that adds the interfaces `Interfaces...`. Every interface base has its
// own table opening with the four common operations; this routes all of them to the one
// implementation of `Base`, and answers the listed interfaces' ids in GetInterface.
template <class Base, class... Interfaces>
class CObject : public Base, public Interfaces... {
public:
  using Base::Base;

  Long Release() override { return Base::Release(); }
  void AddReference() override { Base::AddReference(); }
  ULong GetImplID() override { return Base::GetImplID(); }
  ICommon* GetInterface(Long id) override {
    ICommon* own = FindInterface<Interfaces...>(id);
    return own != nullptr ? own : Base::GetInterface(id);
  }

protected:
  ~CObject() override = default;

private:
  template <class First, class... Rest>
  ICommon* FindInterface(Long id) {
    if (id == First::iid) return static_cast<First*>(this);
    if constexpr (sizeof...(Rest) > 0) return FindInterface<Rest...>(id);
    return nullptr;
  }
};

template <class T>
struct VarnothOwnershipPolicy {
  static void Take(T* p) { p->AddReference(); }
  static void Drop(T* p) { p->Release(); }
};

// Holds one reference on the object it points to. Converting from an AutoPtr of another type
// asks the object for T's interface id; an object without it gives an empty pointer.
template <class T, class Policy = VarnothOwnershipPolicy<T>>
class AutoPtr {
public:
  AutoPtr() = default;
  AutoPtr(T* p) : m_p(p) { Take(m_p); }  // NOLINT: implicit by design
  AutoPtr(const AutoPtr& other) : m_p(other.m_p) { Take(m_p); }
  template <class U, class P>
  AutoPtr(const AutoPtr<U, P>& other) : m_p(Convert(other.Get())) { Take(m_p); }  // NOLINT
  ~AutoPtr() { Drop(m_p); }

  AutoPtr& operator=(T* p) { Reset(p); return *this; }
  AutoPtr& operator=(const AutoPtr& other) { Reset(other.m_p); return *this; }
  template <class U, class P>
  AutoPtr& operator=(const AutoPtr<U, P>& other) { Reset(Convert(other.Get())); return *this; }

  T* operator->() const { return m_p; }
  T& operator*() const { return *m_p; }
  T* Get() const { return m_p; }
  operator T*() const { return m_p; }  // NOLINT: the raw pointer, no reference taken

private:
  static void Take(T* p) { if (p != nullptr) Policy::Take(p); }
  static void Drop(T* p) { if (p != nullptr) Policy::Drop(p); }

  template <class U>
  static T* Convert(U* source) {
    if (source == nullptr) return nullptr;
    return static_cast<T*>(source->GetInterface(T::iid));
  }

  void Reset(T* p) {
    if (p == m_p) return;
    T* old = m_p;
    Take(p);
    m_p = p;
    Drop(old);
  }

  T* m_p = nullptr;
};

}  // namespace Varnoth
