// The dimension variables that a dimension style record holds and a dimension overrides one by one: one
// table, so the record, the dimension, their filing, the DIMSTYLE records of DXF and the "DSTYLE" override
// lists cannot drift apart. Each row: the accessor's stem (DIMASZ is dimasz / setDimasz), the value type,
// the setter's parameter type, the DXF group code (in DIMSTYLE records and in DSTYLE lists) and the kit's
// default (metric). In DIMSTYLE records the first group 70 is the record's flags and DIMTFILLCLR the
// second.
#pragma once

#include "DbCmColor.h"
#include "DbObjectId.h"
#include "OdString.h"

#define ODDB_DIM_VARIABLES(X)                                                       \
  X(post, OdString, const OdString&, 3, OdString())                                 \
  X(apost, OdString, const OdString&, 4, OdString())                                \
  X(scale, double, double, 40, 1.0)                                                 \
  X(asz, double, double, 41, 2.5)                                                   \
  X(exo, double, double, 42, 0.625)                                                 \
  X(dli, double, double, 43, 3.75)                                                  \
  X(exe, double, double, 44, 1.25)                                                  \
  X(rnd, double, double, 45, 0.0)                                                   \
  X(dle, double, double, 46, 0.0)                                                   \
  X(tp, double, double, 47, 0.0)                                                    \
  X(tm, double, double, 48, 0.0)                                                    \
  X(tol, bool, bool, 71, false)                                                     \
  X(lim, bool, bool, 72, false)                                                     \
  X(tih, bool, bool, 73, true)                                                      \
  X(toh, bool, bool, 74, true)                                                      \
  X(se1, bool, bool, 75, false)                                                     \
  X(se2, bool, bool, 76, false)                                                     \
  X(tad, OdInt16, OdInt16, 77, 0)                                                   \
  X(zin, OdUInt8, OdUInt8, 78, 0)                                                   \
  X(txt, double, double, 140, 2.5)                                                  \
  X(cen, double, double, 141, 2.5)                                                  \
  X(tsz, double, double, 142, 0.0)                                                  \
  X(altf, double, double, 143, 25.4)                                                \
  X(lfac, double, double, 144, 1.0)                                                 \
  X(tvp, double, double, 145, 0.0)                                                  \
  X(tfac, double, double, 146, 1.0)                                                 \
  X(gap, double, double, 147, 0.625)                                                \
  X(altrnd, double, double, 148, 0.0)                                               \
  X(alt, bool, bool, 170, false)                                                    \
  X(altd, OdUInt16, OdUInt16, 171, 2)                                               \
  X(tofl, bool, bool, 172, false)                                                   \
  X(sah, bool, bool, 173, false)                                                    \
  X(tix, bool, bool, 174, false)                                                    \
  X(soxd, bool, bool, 175, false)                                                   \
  X(clrd, OdCmColor, const OdCmColor&, 176, OdCmColor(OdCmEntityColor::kByBlock))   \
  X(clre, OdCmColor, const OdCmColor&, 177, OdCmColor(OdCmEntityColor::kByBlock))   \
  X(clrt, OdCmColor, const OdCmColor&, 178, OdCmColor(OdCmEntityColor::kByBlock))   \
  X(adec, OdInt16, OdInt16, 179, 0)                                                 \
  X(dec, OdInt16, OdInt16, 271, 2)                                                  \
  X(tdec, OdInt16, OdInt16, 272, 2)                                                 \
  X(altu, OdInt16, OdInt16, 273, 2)                                                 \
  X(alttd, OdInt16, OdInt16, 274, 2)                                                \
  X(aunit, OdInt16, OdInt16, 275, 0)                                                \
  X(frac, OdInt16, OdInt16, 276, 0)                                                 \
  X(lunit, OdInt16, OdInt16, 277, 2)                                                \
  X(dsep, OdChar, OdChar, 278, u'.')                                                \
  X(tmove, OdInt16, OdInt16, 279, 0)                                                \
  X(just, OdUInt16, OdUInt16, 280, 0)                                               \
  X(sd1, bool, bool, 281, false)                                                    \
  X(sd2, bool, bool, 282, false)                                                    \
  X(tolj, OdUInt8, OdUInt8, 283, 1)                                                 \
  X(tzin, OdUInt8, OdUInt8, 284, 0)                                                 \
  X(altz, OdUInt8, OdUInt8, 285, 0)                                                 \
  X(alttz, OdUInt8, OdUInt8, 286, 0)                                                \
  X(upt, bool, bool, 288, false)                                                    \
  X(atfit, OdInt16, OdInt16, 289, 3)                                                \
  X(txsty, OdDbObjectId, const OdDbObjectId&, 340, OdDbObjectId())                  \
  X(ldrblk, OdDbObjectId, const OdDbObjectId&, 341, OdDbObjectId())                 \
  X(blk, OdDbObjectId, const OdDbObjectId&, 342, OdDbObjectId())                    \
  X(blk1, OdDbObjectId, const OdDbObjectId&, 343, OdDbObjectId())                   \
  X(blk2, OdDbObjectId, const OdDbObjectId&, 344, OdDbObjectId())                   \
  X(lwd, OdInt16, OdInt16, 371, -2)                                                 \
  X(lwe, OdInt16, OdInt16, 372, -2)                                                 \
  X(tfill, OdInt16, OdInt16, 69, 0)                                                 \
  X(tfillclr, OdCmColor, const OdCmColor&, 70, OdCmColor(OdCmEntityColor::kByBlock)) \
  X(azin, OdInt16, OdInt16, 79, 0)                                                  \
  X(fxl, double, double, 49, 1.0)                                                   \
  X(fxlon, bool, bool, 290, false)                                                  \
  X(arcsym, OdInt16, OdInt16, 90, 0)

// The variables by position in the table. Rows are only ever added at the end: stored records and
// override lists name a variable by its position. The rows from lwd on came with the style record's
// version 3 and the dimension's version 4; older records file only those before.
enum class OdDbDimVar : OdUInt8 {
#define ODDB_DIM_ENUM(stem, T, P, code, def) stem,
  ODDB_DIM_VARIABLES(ODDB_DIM_ENUM)
#undef ODDB_DIM_ENUM
  kCount,
  kCountOfOlderRecords = lwd
};

// One variable's value, whatever its type: reals in real, numbers, flags, characters and packed colours
// in integer, texts in text, references in id.
struct OdDbDimVarValue {
  double real = 0.0;
  OdInt32 integer = 0;
  OdString text;
  OdDbObjectId id;
  bool operator==(const OdDbDimVarValue& o) const {
    return real == o.real && integer == o.integer && text == o.text && id == o.id;
  }
};

// The kinds of value, for filing and for the group types of DXF.
enum class OdDbDimVarKind : OdUInt8 { kReal, kFlag, kInt16, kUInt16, kUInt8, kChar, kText, kId, kColor };

struct OdDbDimVarInfo {
  const char* name;  // "DIMASZ"
  OdDbDimVarKind kind;
  int dxfCode;
};
// The row of a variable, and the variable of a DXF group code (kCount for none).
ORVA_KIT_API const OdDbDimVarInfo& oddbDimVarInfo(OdDbDimVar var);
ORVA_KIT_API OdDbDimVar oddbDimVarOfCode(int dxfCode);
// The kit's default of a variable.
ORVA_KIT_API const OdDbDimVarValue& oddbDimVarDefault(OdDbDimVar var);

// Declares the accessors of every variable in a class that holds them.
#define ODDB_DIM_DECLARE_ACCESSORS(stem, T, P, code, def) \
  T dim##stem() const;                                    \
  void setDim##stem(P value);
