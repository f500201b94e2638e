// Yard rings under base definitions, for the tests of what other modules read as a yard's base: a yard
// ring's record files no base, so read back it names none, and after U of its join it still names the
// base in memory. Header only: the test programs that include it start their hosts their own way.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "DbDatabase.h"
#include "DbDictionary.h"
#include "DbFile.h"
#include "YlRcBarBaseDefinition.h"
#include "YlRcBarYardDefinition.h"

namespace yardrings {

// The definition under its mark in the drawing's bar dictionary, or its yard dictionary.
inline OdDbObjectId fileIn(OdDbDatabase* db, YlRcBarDefinition* definition, const OdChar* mark, bool yard) {
  OdDbDictionaryPtr named = db->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
  const OdString name(yard ? YlRcBarDefinition::m_barYardDefDictName : YlRcBarDefinition::m_barDefDictName);
  OdDbDictionaryPtr dictionary = OdDbDictionary::cast(named->getAt(name, OdDb::kForWrite));
  if (dictionary.isNull()) {
    dictionary = OdDbDictionary::createObject();
    named->setAt(name, dictionary);
  }
  definition->setNrItemSimple(mark);
  return dictionary->setAt(OdString(mark), definition);
}

// A base definition under its mark in the drawing's bar dictionary, with lists of its own.
inline OdDbObjectId fileBase(OdDbDatabase* db, const char16_t* mark, double diameter = 0.01) {
  YlRcBarBaseDefinitionPtr base = YlRcBarBaseDefinition::createObject();
  base->barDiameter = diameter;
  base->setName(u"Rings");
  const OdDbObjectId id = fileIn(db, base.get(), mark, false);
  base->checkBarBaseDef(nullptr);
  return id;
}

// The ring counted into the base, as placing its first bars does.
inline void join(const OdDbObjectId& base, const OdDbObjectId& ring, int32_t count = 1) {
  EXPECT_EQ(YlRcBarBaseDefinition::cast(base.safeOpenObject(OdDb::kForWrite))->addYardDef(ring, count), 0);
}

// A closed yard ring of 0.4 under its yard mark, joined to the base (with its count) when one is given.
inline OdDbObjectId fileRing(OdDbDatabase* db, const char16_t* yardMark, const OdDbObjectId& base = {},
                             int32_t count = 1, double diameter = 0.01) {
  YlRcBarYardDefinitionRingPtr ring(
      new YlRcBarYardDefinitionRing(0.4, OdGeMatrix3d::kIdentity, 0.0, 6.283185307179586, 0, 0, nullptr, nullptr,
                                    0.0, 0.0, diameter, u"B500B", 0.0, yardMark, 0, -1, false, -1, 0, u"YR", -1, -1),
      kOdRxObjAttach);
  const OdDbObjectId id = fileIn(db, ring.get(), yardMark, true);
  ring.release();
  if (!base.isNull()) join(base, id, count);
  return id;
}

// The join made under an undo record of the base's drawing and taken back by U.
inline void joinAndUndo(const OdDbObjectId& base, const OdDbObjectId& ring) {
  OdDbDatabase* db = base.database();
  db->startUndoRecord();
  join(base, ring);
  db->undo();
}

// The drawing saved and opened again, strictly (no warning allowed).
inline OdDbDatabasePtr readBack(OdDbDatabase* db) {
  const std::vector<OdUInt8> saved = odDbSaveDrawing(db);
  std::vector<OdString> warnings;
  OdDbFileReadOptions strict;
  strict.strict = true;
  strict.warnings = &warnings;
  OdDbDatabasePtr back = odDbLoadDrawing(saved.data(), saved.size(), strict);
  EXPECT_FALSE(back.isNull());
  EXPECT_TRUE(warnings.empty());
  return back;
}

// The object of the same handle in the drawing read back.
inline OdDbObjectId in(OdDbDatabase* back, const OdDbObjectId& id) { return back->getOdDbObjectId(id.getHandle()); }

}  // namespace yardrings
