// What is fixed per explorer category (names, pictures, record class, new-record name, list columns), the
// standard coordinate systems and views that head two lists, and the explorer's registered messages.
#pragma once

#include <cstdint>

#include "OvString.h"
#include "RxObject.h"

struct ExplorerColumnInfo {
  int32_t titleStringId;
  OvString englishTitle;
  int32_t width;
  int32_t columnId;
  int32_t alignment;  // 0 left, 1 right, 2 centred
};

struct ExplorerCategoryInfo {
  int32_t nameStringId;
  const char* englishName;
  int32_t treeBitmapId;
  int32_t treeSelectedBitmapId;
  // The class's descriptor is asked for when used: the kit registers its classes after this table is made.
  OdRxClass* (*recordClass)();
  int32_t newNameStringId;
  const char* englishNewName;
  int32_t columnCount;
  const ExplorerColumnInfo* columns;
  // Run-time slots, null at load: the detail view's pair of image indexes and the tree's one index, made
  // and freed by their owners.
  void* itemViewImage;
  void* treeImages;
};

constexpr int kExplorerCategoryCount = 10;

// A text of the explorer's resource library; the host's marker for a missing number counts as none and
// gives the fallback (empty when null).
OvString ExplorerText(int32_t id, const char16_t* fallback = nullptr);
extern ExplorerCategoryInfo ExplorerCategoryTable[kExplorerCategoryCount];

struct StandardUcsInfo {
  int32_t nameStringId;
  OvString defaultName;
  double origin[3];
  double xAxis[3];
  double yAxis[3];
  int32_t orthographicView;  // 0 none, 1 top, 2 bottom, 3 front, 4 back, 5 left, 6 right
};
constexpr int kStandardUcsCount = 7;
extern const StandardUcsInfo StandardUcsTable[kStandardUcsCount];

struct StandardViewInfo {
  OvString defaultName;
  double direction[3];
  int32_t nameStringId;
  int32_t bitmapId;  // 0: no picture
};
constexpr int kStandardViewCount = 14;
extern const StandardViewInfo StandardViewTable[kStandardViewCount];

// The four registered messages' numbers, registered when the module is loaded.
extern const unsigned WM_BLOCKSELCHANGE;
extern const unsigned WM_XREFSELCHANGE;
extern const unsigned WM_LAYOUTSELCHANGE;
extern const unsigned WM_ORVAEXPLREFRESH;
