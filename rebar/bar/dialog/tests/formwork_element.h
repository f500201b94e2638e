// A formwork element with three 3D cuts (or the first `count` of them), each with its own coordinate
// system (cut i has its origin on axis i and its normal along it), and a 2D image of the first cut.
#pragma once

#include <set>
#include <vector>

#include "DbDatabase.h"
#include "DbEntity.h"
#include "Ge/GePoint3d.h"
#include "YlRcBarReference.h"

OdDbObjectId appendToModel(OdDbDatabase* db, OdDbEntity* entity);

struct FormworkElement {
  // stored: the bend, loop, 3D and actual cut the element's record names, as cut indexes (-1 none).
  explicit FormworkElement(OdDbDatabase* db, std::vector<int> stored = {-1, -1, -1, -1}, int count = 3);
  // Remembers cuts by index (-1 leaves that one alone): bend, loop, 3D, then the actual cut.
  void remember(int bend, int loop, int cut3d, int actual);
  // bend, loop, 3D and actual cut as cut indexes, -1 for none.
  std::vector<int> remembered() const;
  // Outlines cut i by the closed chain of lines through corners, for new cuts to be laid across it.
  void outline(int i, const std::vector<OdGePoint3d>& corners);
  // No current element any more: the element erased (else the base plug-in falls back on the drawing's
  // first element).
  void erase();

  OdDbObjectId id, cuts[3], cut2d;
  OdGePoint3d origins[3] = {{100, 0, 0}, {0, 200, 0}, {0, 0, 300}};

private:
  int index(OdDbObjectId cut) const;
};

// The bar references a drawing has told as changed since their append: the element's cut views hear of a
// bar only through its changes, and a new object's first close tells none.
struct ChangesAfterAppend : OdDbDatabaseReactor {
  std::set<OdDbStub*> appended, changed;
  void objectAppended(const OdDbDatabase*, const OdDbObject* object) override {
    if (object->isKindOf(YlRcBarReference::desc())) appended.insert(object->objectId());
  }
  void objectModified(const OdDbDatabase*, const OdDbObject* object) override {
    if (appended.count(object->objectId())) changed.insert(object->objectId());
  }
};
