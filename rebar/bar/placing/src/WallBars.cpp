#include <cmath>
#include <memory>
#include <string>

#include "BarModelSpace.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DbPolyline.h"
#include "TZBarWall.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarItems.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"

TZBarWall* activeWall = nullptr;

CWallEdgeData::~CWallEdgeData() { releaseChain(this); }

namespace {

// Everything but the link.
void CopyFields(CWallEdgeData& to, const CWallEdgeData& from) {
  to.segmentKey = from.segmentKey;
  to.extensionSelector = from.extensionSelector;
  to.endKind = from.endKind;
  to.extensionA = from.extensionA;
  to.legLength0 = from.legLength0;
  to.setBackLegLength0 = from.setBackLegLength0;
  to.setBackDistance0 = from.setBackDistance0;
  to.extensionB = from.extensionB;
  to.legLength2 = from.legLength2;
  to.setBackLegLength2 = from.setBackLegLength2;
  to.setBackDistance2 = from.setBackDistance2;
}

}  // namespace

CWallEdgeData* CWallEdgeData::copyChain(const CWallEdgeData* source) {
  if (!source) return nullptr;
  // Built iteratively, so that a long chain costs no stack; a failed allocation frees the copy so far.
  std::unique_ptr<CWallEdgeData> copy(new CWallEdgeData);
  CopyFields(*copy, *source);
  CWallEdgeData* tail = copy.get();
  for (const CWallEdgeData* from = source->next; from; from = from->next) {
    tail->next = new CWallEdgeData;
    tail = tail->next;
    CopyFields(*tail, *from);
  }
  return copy.release();
}

void CWallEdgeData::releaseChain(CWallEdgeData* record) {
  if (!record) return;
  CWallEdgeData* item = record->next;
  record->next = nullptr;
  while (item) {
    CWallEdgeData* following = item->next;
    item->next = nullptr;
    delete item;
    item = following;
  }
}

const CWallEdgeData* CWallEdgeData::findByKey(const CWallEdgeData* first, int32_t key) {
  for (const CWallEdgeData* item = first; item; item = item->next)
    if (item->segmentKey == key) return item;
  return nullptr;
}

void ConvertWallLengthsToDrawing(CWallBarData* wall, UnitsAndInputs& units) {
  if (!wall) return;
  for (double* value : {&wall->cover1, &wall->cover2, &wall->diameter2, &wall->diameter0, &wall->linkDiameter,
                        &wall->spacing2, &wall->spacing0, &wall->extraLength, &wall->edgeDistance2,
                        &wall->edgeDistance0, &wall->barRounding, &wall->lineSegmentRounding})
    units.rozmerProNacteni(value, nullptr, -1, 0);
}

TZBarWall::TZBarWall(const CWallEdgeData* edgeChain, CWallBarData* wallRecord)
    : edges(CWallEdgeData::copyChain(edgeChain)), wall(wallRecord) {}

TZBarWall::~TZBarWall() {
  delete edges;
  delete bars2;
  delete bars0;
}

void TZBarWall::computeAxisDistances() {
  if (!wall) return;
  axisDistance2 = axisDistance0 = wall->cover1;
  if (wallType == 0 || wallType == 3) {
    // The layer of cut type 0 lies outside.
    axisDistance0 += wall->diameter0 / 2;
    axisDistance2 += wall->diameter2 / 2 + wall->diameter0;
  } else if (wallType == 1 || wallType == 2) {
    axisDistance2 += wall->diameter2 / 2;
    axisDistance0 += wall->diameter0 / 2 + wall->diameter2;
  }
}

void TZBarWall::measureContours(const OdDbObjectIdArray& contours, OdArray<int32_t>& firstSegments) {
  firstSegments.clear();
  int32_t segments = 0;
  for (unsigned i = 0; i < contours.size(); ++i) {
    OdDbObjectPtr object;
    OdDbPolyline* polyline = nullptr;
    if (contours[i].openObject(object, OdDb::kForRead) == eOk) polyline = OdDbPolyline::cast(object).get();
    if (!polyline) {
      firstSegments.append(-1);
      continue;
    }
    double area = 0.0;
    polyline->getArea(area);
    units.rozmerProUlozeni(nullptr, &area);
    units.rozmerProUlozeni(nullptr, &area);
    netArea += i == 0 ? area : -area;
    firstSegments.append(segments);
    segments += static_cast<int32_t>(polyline->numVerts()) - (polyline->isClosed() ? 0 : 1);
  }
}

bool TZBarWall::findFormworkCut(int32_t type, OdDbObjectId& cutId) const {
  OdDbObjectPtr object;
  if (formworkId.isNull() || formworkId.openObject(object, OdDb::kForRead) != eOk) return false;
  const YlRcFormwork* element = YlRcFormwork::cast(object).get();
  if (!element) return false;
  for (OdUInt32 i = 0; i < element->lengthCut(); ++i) {
    const OdDbObjectId id = (*element)[i];
    OdDbObjectPtr cutObject;
    if (id.isNull() || id.openObject(cutObject, OdDb::kForRead) != eOk) continue;
    const YlRcFormworkCut* cut = YlRcFormworkCut::cast(cutObject).get();
    if (cut && cut->getType() == type) {
      cutId = id;
      return true;
    }
  }
  return false;
}

int32_t TZBarWall::linkCount() const {
  const double perSquareMetre = wall ? std::trunc(wall->linksPerSquareMetre) : 0.0;
  return static_cast<int32_t>(perSquareMetre * std::trunc(netArea));
}

int32_t TZBarWall::convertLayerToRunningMetre(int32_t firstFreeMark, double factor) {
  const OdDbObjectIdArray bars = barIds, definitions = barDefIds;
  TZBarLinearM converter;
  converter.lapFactor = factor;
  int32_t mark = 0;
  const int32_t result = converter.convertToRunningMetre(definitions, bars, mark);
  if (result != 0) renumberRunningMetreMark(firstFreeMark, mark, definitions);
  return result;
}

void TZBarWall::renumberRunningMetreMark(int32_t firstFreeMark, int32_t madeMark, const OdDbObjectIdArray&) {
  const std::string made = std::to_string(madeMark), wanted = std::to_string(firstFreeMark);
  OdDbObjectId id;
  if (GetBarDefinitionIdByName(OdString(std::u16string(made.begin(), made.end()).c_str()), id) != 0) return;
  OdDbObjectPtr object;
  if (id.openObject(object, OdDb::kForWrite) != eOk) return;
  if (YlRcBarDefinition* definition = YlRcBarDefinition::cast(object).get())
    definition->setNrItem(std::u16string(wanted.begin(), wanted.end()).c_str(), false);
}

extern "C" int32_t GetContours(OdDbObjectIdArray* contours, uint8_t* picked) {
  OdDbDatabase* db = oddbHostAppServices()->workingDatabase();
  activeWall = new TZBarWall(nullptr, nullptr);
  if (db) CreateTemporaryLayer(db, activeWall->tempLayerId);
  int32_t wasLocked = 0;
  if (db) CallCheckLockLayer(db, db->getCLAYER(), 1, wasLocked);
  activeWall->eraseTemporaries = 0;
  uint8_t ignored = 0;
  const bool taken = activeWall->pickContours(picked ? *picked : ignored);
  if (taken) {
    activeWall->sortContours();
    if (contours)
      for (const OdDbObjectId& id : activeWall->contourIds) contours->append(id);
  }
  delete activeWall;
  activeWall = nullptr;
  if (db) CallCheckLockLayer(db, db->getCLAYER(), 0, wasLocked);
  return taken ? 1 : 0;
}
