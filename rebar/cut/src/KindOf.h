// The object as a T when its class derives from T, else null. A cast also asks each level of the object's
// class for a protocol extension (a lookup under the class registry's lock), which a walk over every copy
// or every entity of a drawing would pay per object; no entity class has one registered.
#pragma once

#include "DbObject.h"

template <class T>
T* KindOf(OdDbObject* object) {
  return object && object->isKindOf(T::desc()) ? static_cast<T*>(object) : nullptr;
}
