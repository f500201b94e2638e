// A stamp that moves on whenever its object may change, so that answers worked out from an object can be
// kept with the stamp they were read at. The object moves it on at each open for write, each close of a
// write open and each read of its filed state (undo, copy, file); while the object is open for write its
// stamp proves nothing, as the change is still under way.
#pragma once

#include <cstdint>

#include "DbObject.h"
#include "PvReoBarApi.h"

// A fresh value, unique in the process: an object made in the place of another never takes up its stamp.
PVREOBAR_API uint64_t NextObjectRevision();
// The last value handed out: unchanged as long as no bar reference or definition may have changed.
PVREOBAR_API uint64_t LastObjectRevision();
// The drawing units per stored unit now: answers in drawing units change with the settings, not the object.
PVREOBAR_API double RevisionUnits();

class ObjectRevision {
public:
  ObjectRevision() : m_value(NextObjectRevision()) {}
  // A copy is another object with its own history.
  ObjectRevision(const ObjectRevision&) : m_value(NextObjectRevision()) {}
  ObjectRevision& operator=(const ObjectRevision&) {
    bump();
    return *this;
  }
  void bump() { m_value = NextObjectRevision(); }
  uint64_t value() const { return m_value; }

private:
  uint64_t m_value;
};

// What a kept answer was read from: the object's id, its stamp and the units then.
struct RevisionKey {
  OdDbObjectId id;
  uint64_t revision = 0;
  double units = 0.0;

  // The key of `object` as it stands now; empty (never matching) for an object outside a database or open
  // for write.
  template <class T>
  static RevisionKey of(const T* object) {
    RevisionKey key;
    if (!object || object->objectId().isNull() || object->isWriteEnabled()) return key;
    key.id = object->objectId();
    key.revision = object->revision();
    key.units = RevisionUnits();
    return key;
  }
  bool holds() const { return !id.isNull(); }
  bool operator==(const RevisionKey& other) const {
    return holds() && id == other.id && revision == other.revision && units == other.units;
  }
  bool operator!=(const RevisionKey& other) const { return !(*this == other); }
};
