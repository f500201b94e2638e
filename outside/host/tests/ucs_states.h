// The UCS states a command that sets its own frame must give back as it found them: a plain UCS, a named
// one and an orthographic front one, each set over an earlier UCS that UCS P must land in afterwards.
#pragma once

#include <gtest/gtest.h>

#include "DbDatabase.h"
#include "DbSymbolTable.h"
#include "Ge/GeMatrix3d.h"
#include "OvEd.h"

namespace ucsstates {

enum class Kind { plain, named, front };

struct Case {
  const char* name;
  Kind kind;
};

inline constexpr Case kCases[] = {{"plain UCS", Kind::plain}, {"named UCS", Kind::named}, {"front UCS", Kind::front}};

// What the command found: the state it must leave.
struct Found {
  OdGeMatrix3d ucs;
  OdDbObjectId named;
  int orthographic = 0;
  OdGeMatrix3d before;  // where UCS P goes
};

// A frame far from the world's: origin 2e6,2e6, turned a quarter about Z.
inline OdGeMatrix3d FarFrame() {
  return OdGeMatrix3d().setCoordSystem(OdGePoint3d(2e6, 2e6, 0), OdGeVector3d::kYAxis, -OdGeVector3d::kXAxis,
                                       OdGeVector3d::kZAxis);
}

// The current UCS made the case's over a UCS of its own: the plain and the named UCS take the given frame
// (a command whose picks are scripted in world points keeps the world's), the named record made in the
// current document's drawing under a name of the frame's origin.
inline Found Enter(Kind kind, const OdGeMatrix3d& frame = FarFrame()) {
  Found f;
  f.before = OdGeMatrix3d::translation(OdGeVector3d(7, 8, 0));
  EXPECT_TRUE(ovedSetCurrentUCS(f.before));
  switch (kind) {
    case Kind::plain:
      f.ucs = frame;
      EXPECT_TRUE(ovedSetCurrentUCS(f.ucs));
      break;
    case Kind::named: {
      // The current document's drawing: the one whose UCS state is set (the working one may be another).
      OdDbDatabase* db = curDoc() ? curDoc()->database() : nullptr;
      if (!db) {
        ADD_FAILURE() << "no current drawing";
        return f;
      }
      OdGePoint3d origin;
      OdGeVector3d x, y, z;
      frame.getCoordSystem(origin, x, y, z);
      OdString name;
      name.format(u"Given back %.0f %.0f", origin.x, origin.y);
      OdDbSymbolTablePtr table = db->getUCSTableId().safeOpenObject(OdDb::kForWrite);
      // A record of the name an earlier test made may hold other axes about the same origin: it takes this
      // frame's.
      f.named = table->getAt(name);
      OdDbUCSTableRecordPtr record = f.named.isNull() ? OdDbUCSTableRecord::createObject()
                                                      : OdDbUCSTableRecord::cast(f.named.safeOpenObject(OdDb::kForWrite));
      record->setOrigin(origin);
      record->setXAxis(x);
      record->setYAxis(y);
      if (f.named.isNull()) {
        record->setName(name);
        f.named = table->add(record);
      }
      f.ucs = frame;
      EXPECT_TRUE(ovedSetCurrentNamedUCS(f.named));
      break;
    }
    case Kind::front:
      f.ucs.setCoordSystem(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis, OdGeVector3d::kZAxis, -OdGeVector3d::kYAxis);
      f.orthographic = 3;
      EXPECT_TRUE(ovedSetCurrentOrthographicUCS(3, f.ucs));
      break;
  }
  return f;
}

// The name, the kind and the matrix as found, and UCS P landing in the UCS before them.
inline void ExpectGivenBack(const Found& f, const char* label) {
  OdGeMatrix3d now;
  ASSERT_TRUE(ovedGetCurrentUCS(now)) << label;
  EXPECT_TRUE(now.isEqualTo(f.ucs)) << label << ": the UCS origin went to " << (now * OdGePoint3d::kOrigin).x << ","
                                    << (now * OdGePoint3d::kOrigin).y;
  EXPECT_EQ(ovedCurrentNamedUCS(nullptr), f.named) << label;
  EXPECT_EQ(ovedUcsOrthographicKind(nullptr), f.orthographic) << label;
  ASSERT_TRUE(ovedRestorePreviousUCS()) << label;
  ASSERT_TRUE(ovedGetCurrentUCS(now)) << label;
  EXPECT_TRUE(now.isEqualTo(f.before)) << label << ": UCS P went to " << (now * OdGePoint3d::kOrigin).x << ","
                                       << (now * OdGePoint3d::kOrigin).y;
  ovedSetCurrentUCS(OdGeMatrix3d::kIdentity);
}

}  // namespace ucsstates
