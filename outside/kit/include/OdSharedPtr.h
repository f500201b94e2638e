// OdSharedPtr<T>: a reference-counted pointer to any object (not only kit objects). Copies share the
// object and one counter; the object is deleted with the last reference. The counter is kept beside the
// object, so T needs no reference count of its own. Not thread-safe: one thread uses a set of copies.
#pragma once

#include <cstddef>
#include <utility>

template <class T>
class OdSharedPtr {
  T* m_pObject = nullptr;
  int* m_pRefCounter = nullptr;

  void release() {
    if (m_pRefCounter && --*m_pRefCounter == 0) {
      delete m_pRefCounter;
      delete m_pObject;
    }
    m_pObject = nullptr;
    m_pRefCounter = nullptr;
  }

  template <class U>
  friend class OdSharedPtr;

public:
  OdSharedPtr() noexcept = default;
  // Takes ownership of object (null makes an empty pointer).
  OdSharedPtr(T* object) : m_pObject(object) {
    if (object) {
      try {
        m_pRefCounter = new int(1);
      } catch (...) {
        delete object;
        throw;
      }
    }
  }
  OdSharedPtr(const OdSharedPtr& other) noexcept : m_pObject(other.m_pObject), m_pRefCounter(other.m_pRefCounter) {
    if (m_pRefCounter) ++*m_pRefCounter;
  }
  OdSharedPtr(OdSharedPtr&& other) noexcept : m_pObject(other.m_pObject), m_pRefCounter(other.m_pRefCounter) {
    other.m_pObject = nullptr;
    other.m_pRefCounter = nullptr;
  }
  // From a pointer to a derived class: shares its object and counter.
  template <class U>
  OdSharedPtr(const OdSharedPtr<U>& other) noexcept : m_pObject(other.m_pObject), m_pRefCounter(other.m_pRefCounter) {
    if (m_pRefCounter) ++*m_pRefCounter;
  }
  ~OdSharedPtr() { release(); }

  OdSharedPtr& operator=(const OdSharedPtr& other) noexcept {
    if (m_pRefCounter != other.m_pRefCounter) {
      if (other.m_pRefCounter) ++*other.m_pRefCounter;
      release();
      m_pObject = other.m_pObject;
      m_pRefCounter = other.m_pRefCounter;
    }
    return *this;
  }
  OdSharedPtr& operator=(OdSharedPtr&& other) noexcept {
    if (this != &other) {
      release();
      std::swap(m_pObject, other.m_pObject);
      std::swap(m_pRefCounter, other.m_pRefCounter);
    }
    return *this;
  }
  OdSharedPtr& operator=(T* object) {
    if (object != m_pObject) *this = OdSharedPtr(object);
    return *this;
  }

  T* get() noexcept { return m_pObject; }
  const T* get() const noexcept { return m_pObject; }
  T* operator->() { return m_pObject; }
  const T* operator->() const { return m_pObject; }
  T& operator*() { return *m_pObject; }
  const T& operator*() const { return *m_pObject; }
  operator T*() { return m_pObject; }
  operator const T*() const { return m_pObject; }

  bool isNull() const noexcept { return m_pObject == nullptr; }
  // Number of pointers sharing the object (0 for an empty pointer).
  int refCount() const noexcept { return m_pRefCounter ? *m_pRefCounter : 0; }
  void reset() { release(); }
};
