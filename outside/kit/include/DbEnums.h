// Enumerations of the drawing database. The numbers are those the system's code passes around.
#pragma once

#include "OdaCommon.h"

namespace OdDb {
// kForRead is 0 and kNotOpen is -1, so a mode used as a plain condition is false for read and true
// for not open; compare with the names.
enum OpenMode { kNotOpen = -1, kForRead = 0, kForWrite = 1, kForNotify = 2 };

enum FilerType {
  kFileFiler = 0,
  kCopyFiler = 1,
  kUndoFiler = 2,
  kBagFiler = 3,
  kIdXlateFiler = 4,
  kPageFiler = 5,
  kDeepCloneFiler = 6,
  kIdFiler = 7,
  kPurgeFiler = 8,
  kWblockCloneFiler = 9,
};

// The numbering skips 5, so a table indexed by this type needs a slot for it.
enum DeepCloneType {
  kDcCopy = 0,
  kDcExplode = 1,
  kDcBlock = 2,
  kDcXrefBind = 3,
  kDcSymTableMerge = 4,
  kDcInsert = 6,
  kDcWblock = 7,
  kDcObjects = 8,
  kDcXrefInsert = 9,
  kDcInsertCopy = 10,
  kDcWblkObjects = 11,
};

enum DuplicateRecordCloning {
  kDrcNotApplicable = 0,
  kDrcIgnore = 1,
  kDrcReplace = 2,
  kDrcXrefMangleName = 3,
  kDrcMangleName = 4,
  kDrcUnmangleName = 5,
};

// kDHL_CURRENT and kDHL_2700 are both 33, so one switch cannot have a case for each.
enum DwgVersion { kDHL_CURRENT = 33, kDHL_1800 = 23, kDHL_2100 = 27, kDHL_2400 = 31, kDHL_2700 = 33 };
enum MaintReleaseVer { kMRelease0 = 0, kMRelease1 = 1 };

enum Visibility { kVisible = 0, kInvisible = 1 };

// Values from 0 up are hundredths of a millimetre: kLnWt025 is 25, or 0.25 mm. The three negative
// ones are not widths, so test the sign before computing with a weight.
enum LineWeight {
  kLnWt000 = 0, kLnWt005 = 5, kLnWt009 = 9, kLnWt013 = 13, kLnWt015 = 15, kLnWt018 = 18, kLnWt020 = 20,
  kLnWt025 = 25, kLnWt030 = 30, kLnWt035 = 35, kLnWt040 = 40, kLnWt050 = 50, kLnWt053 = 53, kLnWt060 = 60,
  kLnWt070 = 70, kLnWt080 = 80, kLnWt090 = 90, kLnWt100 = 100, kLnWt106 = 106, kLnWt120 = 120,
  kLnWt140 = 140, kLnWt158 = 158, kLnWt200 = 200, kLnWt211 = 211,
  kLnWtByLayer = -1, kLnWtByBlock = -2, kLnWtByLwDefault = -3,
};

enum MeasurementValue { kEnglish = 0, kMetric = 1 };
enum UnitsValue {
  kUnitsUndefined = 0, kUnitsInches = 1, kUnitsFeet = 2, kUnitsMiles = 3, kUnitsMillimeters = 4,
  kUnitsCentimeters = 5, kUnitsMeters = 6, kUnitsKilometers = 7,
};
}  // namespace OdDb
