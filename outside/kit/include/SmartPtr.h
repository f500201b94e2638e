// OdSmartPtr<T>: a reference-counted pointer to a kit object. Included by RxObject.h.
//
// From a T (or a class derived from T) it simply adds a reference. From any other kit object it asks the
// object for T (queryX with T::desc()) and throws OdError_NotThatKindOfClass when the object is not a T;
// OdSmartPtr<T>::cast answers a null pointer instead. kOdRxObjAttach takes over the caller's reference
// instead of adding one (when the object then turns out not to be a T, that reference is released
// before the error is thrown).
// RxObject.h includes this file with ODRX_SMARTPTR_BODY defined, right after OdRxObject.
#ifndef ODRX_SMARTPTR_BODY
#include "RxObject.h"
#elif !defined(ODRX_SMARTPTR_DEFINED)
#define ODRX_SMARTPTR_DEFINED

#include <type_traits>
#include <utility>

template <class T>
class OdSmartPtr {
  template <class U>
  static constexpr bool kDirect = std::is_convertible_v<U*, T*>;
  template <class U>
  // conjunction stops at the first false term, so a class holding a smart pointer to itself (still
  // incomplete there) never reaches is_base_of.
  static constexpr bool kQueried =
      std::conjunction_v<std::negation<std::is_same<U, T>>, std::negation<std::is_convertible<U*, T*>>,
                         std::is_base_of<OdRxObject, U>>;

  T* m_pObject = nullptr;

  void internalAddRef() const {
    if (m_pObject) m_pObject->addRef();
  }

  // T of another kit object with one reference added, or an error when it is not a T.
  static T* queryRequired(const OdRxObject* object) {
    if (!object) return nullptr;
    OdRxObject* found = object->queryX(T::desc());
    if (!found) throw OdError_NotThatKindOfClass(object->isA(), T::desc());
    return static_cast<T*>(found);
  }

  void reset(T* object) {  // takes over one reference of object
    T* old = m_pObject;
    m_pObject = object;
    if (old) old->release();
  }

public:
  OdSmartPtr() noexcept = default;
  OdSmartPtr(const T* object) : m_pObject(const_cast<T*>(object)) { internalAddRef(); }
  OdSmartPtr(const T* object, OdRxObjMod) : m_pObject(const_cast<T*>(object)) {}
  template <class U, std::enable_if_t<kQueried<U>, int> = 0>
  OdSmartPtr(const U* object) : m_pObject(queryRequired(object)) {}
  template <class U, std::enable_if_t<kQueried<U>, int> = 0>
  OdSmartPtr(const U* object, OdRxObjMod) {
    if (!object) return;
    try {
      m_pObject = queryRequired(object);
    } catch (...) {
      const_cast<U*>(object)->release();
      throw;
    }
    const_cast<U*>(object)->release();
  }

  OdSmartPtr(const OdSmartPtr& other) : m_pObject(other.m_pObject) { internalAddRef(); }
  OdSmartPtr(OdSmartPtr&& other) noexcept : m_pObject(other.m_pObject) { other.m_pObject = nullptr; }
  template <class U, std::enable_if_t<kDirect<U>, int> = 0>
  OdSmartPtr(const OdSmartPtr<U>& other) : m_pObject(other.get()) {
    internalAddRef();
  }
  template <class U, std::enable_if_t<kDirect<U>, int> = 0>
  OdSmartPtr(OdSmartPtr<U>&& other) noexcept : m_pObject(other.detach()) {}
  template <class U, std::enable_if_t<kQueried<U>, int> = 0>
  OdSmartPtr(const OdSmartPtr<U>& other) : m_pObject(queryRequired(other.get())) {}

  ~OdSmartPtr() {
    if (m_pObject) m_pObject->release();
  }

  OdSmartPtr& operator=(const OdSmartPtr& other) {
    if (other.m_pObject) other.m_pObject->addRef();
    reset(other.m_pObject);
    return *this;
  }
  OdSmartPtr& operator=(OdSmartPtr&& other) noexcept {
    if (this != &other) reset(other.detach());
    return *this;
  }
  OdSmartPtr& operator=(const T* object) {
    if (object) const_cast<T*>(object)->addRef();
    reset(const_cast<T*>(object));
    return *this;
  }
  template <class U, std::enable_if_t<kQueried<U>, int> = 0>
  OdSmartPtr& operator=(const U* object) {
    reset(queryRequired(object));
    return *this;
  }
  template <class U, std::enable_if_t<kDirect<U>, int> = 0>
  OdSmartPtr& operator=(const OdSmartPtr<U>& other) {
    return *this = static_cast<const T*>(other.get());
  }
  template <class U, std::enable_if_t<kQueried<U>, int> = 0>
  OdSmartPtr& operator=(const OdSmartPtr<U>& other) {
    reset(queryRequired(other.get()));
    return *this;
  }

  // Null when the object is null or not a T.
  static OdSmartPtr cast(const OdRxObject* object) {
    if (!object) return OdSmartPtr();
    return OdSmartPtr(static_cast<T*>(object->queryX(T::desc())), kOdRxObjAttach);
  }

  // Takes over the caller's reference.
  void attach(const T* object) { reset(const_cast<T*>(object)); }
  template <class U, std::enable_if_t<kQueried<U>, int> = 0>
  void attach(const U* object) {
    *this = OdSmartPtr(object, kOdRxObjAttach);
  }
  // Gives up the pointer without releasing it.
  T* detach() noexcept {
    T* object = m_pObject;
    m_pObject = nullptr;
    return object;
  }
  void release() { reset(nullptr); }

  T* get() const noexcept { return m_pObject; }
  bool isNull() const noexcept { return m_pObject == nullptr; }
  // A null pointer throws OdError(eNullObjectPointer) rather than crash.
  T* operator->() const {
    if (!m_pObject) throw OdError(eNullObjectPointer);
    return m_pObject;
  }
  T& operator*() const { return *operator->(); }
  operator T*() const noexcept { return m_pObject; }
};

template <class T>
inline OdSmartPtr<T> odrxAttach(T* object) {
  return OdSmartPtr<T>(object, kOdRxObjAttach);
}

#endif
