// Reference counting for kit classes: OdRxObjectImpl<T> counts references (atomically) and deletes the
// object with its last release; OdStaticRxObject<T> counts nothing, for objects whose life is decided
// elsewhere (statics, members, module-owned objects).
#pragma once

#include <atomic>

#include "RxObject.h"

template <class T, class TInterface = T>
class OdRxObjectImpl : public T {
  std::atomic<long> m_nRefCounter{1};

public:
  OdRxObjectImpl() = default;

  void addRef() override { ++m_nRefCounter; }
  void release() override {
    if (--m_nRefCounter == 0) delete this;
  }
  long numRefs() const override { return m_nRefCounter.load(); }

  // A new object with its one reference held by the returned pointer.
  static OdSmartPtr<TInterface> createObject() {
    return OdSmartPtr<TInterface>(static_cast<TInterface*>(new OdRxObjectImpl<T, TInterface>), kOdRxObjAttach);
  }
};

template <class T>
class OdStaticRxObject : public T {
public:
  OdStaticRxObject() = default;
  void addRef() override {}
  void release() override {}
  long numRefs() const override { return 1; }
};
