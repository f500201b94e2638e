// Rows for the tests: a bar definition in a scratch drawing and rows laid along simple paths.
#pragma once

#include <initializer_list>
#include <vector>
#include <utility>

#include "YlRcBarRowReference.h"
#include "definition_env.h"

struct PathVertex {
  double x, y, bulge = 0.0;
};

// A row of the definition along the path (in the XY plane), with the offsets and the groups given.
YlRcBarRowReferencePtr makeRow(OdDbObjectId definition, std::initializer_list<PathVertex> path, double first,
                               std::initializer_list<std::pair<double, double>> groups, double last);
// The groups of a row as (count, spacing) pairs.
std::vector<std::pair<double, double>> groupsOf(const YlRcBarRowReference* row);
// The path's vertices and bulges as x, y, bulge.
std::vector<PathVertex> pathOf(const YlRcBarRowReference* row);

// A definition that records what the row asks of its free-length sub-items.
class RecordingDefinition : public YlRcBarDefinition {
public:
  ODRX_DECLARE_MEMBERS(RecordingDefinition);
  RecordingDefinition() = default;
  bool isFreeLengthItem() const override { return free; }
  Orva::ErrorStatus compareFreeItems(OdArray<int32_t>& first, OdArray<int32_t>& second, const OdChar*,
                                     OdDbObjectId*, OdGeMatrix3d*, OdArray<OdGeVector3d>*) override {
    // Sub-items 5 and 7 are equal: both become 0; 9 becomes 1.
    first = OdArray<int32_t>({0, 0, 1});
    second = OdArray<int32_t>({5, 7, 9});
    return answer;
  }
  void removeAllSubItem() override { removedAll = true; }
  void cancelFreeLengthItem() override { cancelled = true; }
  Orva::ErrorStatus makeSubItem(OdArray<void*>, OdArray<int32_t>, OdGeMatrix3d, int32_t& subItem,
                                const OdGeMatrix3d*) override {
    made.push_back(subItem);
    subItem = 100 + static_cast<int32_t>(made.size());
    return 0;
  }
  bool free = true;
  Orva::ErrorStatus answer = 0;
  bool removedAll = false, cancelled = false;
  std::vector<int32_t> made;
};
void registerRecordingDefinition();

// A definition of a straight bar one storage unit long along X (1000 drawing units, centre (500, 0, 0)).
OdDbObjectId addStraightBar(OdDbDatabase* db);
// A free-length straight bar: sub-item 0 one unit long, sub-item 1 two units.
OdDbObjectId addFreeStraightBar(OdDbDatabase* db);
