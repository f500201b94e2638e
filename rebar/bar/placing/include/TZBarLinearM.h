// The command object of all running-metre work: turning placed bars into running-metre items
// (MakeLMIFromSel_cmd), the laying of running-metre bars in contours, their placing in the cover and
// the level list of the level dialogs. Other commands create one only to call convertToRunningMetre.
#pragma once

#include <cstdint>

#include "CSeznam.h"
#include "DbObjectId.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePlane.h"
#include "Ge/GePoint3d.h"
#include "Ge/GePoint3dArray.h"
#include "Ge/GeVector3d.h"
#include "OdArray.h"
#include "PvReoBarApi.h"
#include "win/types.h"

struct CKladeniBmData;
struct LevelParamRecord;
class OdDbEntity;

// Capacity of markText, terminator included: a typed Int32 needs 11 units.
constexpr int kLinearMarkText = 12;

// One level of an element, and (as the list's container) the level list itself.
class PVREOBAR_API CDataSetLevel : public CSeznam {
public:
  CDataSetLevel() = default;
  // A level taken from a dialog's record, which need not be terminated: at most 255 characters of its name.
  explicit CDataSetLevel(const LevelParamRecord& record);
  ~CDataSetLevel() override;
  // The level as a dialog's record; a longer name is cut to 255 characters and the terminator.
  void toRecord(LevelParamRecord& record) const;

  char16_t* name = nullptr;  // owned
  uint8_t firstFlag = 1;
  uint8_t secondFlag = 1;
  double firstValue = 0.0;
  double secondValue = 0.0;
};

class PVREOBAR_API TZBarLinearM {
public:
  TZBarLinearM();
  TZBarLinearM(const TZBarLinearM&) = delete;
  TZBarLinearM& operator=(const TZBarLinearM&) = delete;
  virtual ~TZBarLinearM();

  // Frame selectors: the picked bar's 2D cut frame when inCut2d is 1, else the element frame; the view
  // normal of the element's 2D cut when hasCut2d is 1, else the cut normal.
  OdGeVector3d& getPickXAxis(OdGeVector3d& axis) const;
  OdGeVector3d& getPickYAxis(OdGeVector3d& axis) const;
  OdGeVector3d& getPickNormal(OdGeVector3d& normal) const;
  OdGeVector3d& getViewNormal(OdGeVector3d& normal) const;

  // ---- placed bars into running-metre items
  void makeFromSelection();
  bool chooseMarks();
  bool selectMarkByNumber(const char16_t* text, OdDbObjectId& definitionId);
  int32_t collectMarkReferences(OdDbObjectId definitionId, OdDbObjectIdArray& referenceIdsOut);
  bool checkSameBarData(OdDbObjectId definitionId);
  bool selectMarkReferences(OdDbObjectId definitionId, int32_t& status);
  static bool RejectRunningMetreBars(OdDbEntity* entity, void* data);
  void addReferences(const OdDbObjectIdArray& references, OdDbObjectId definitionId);
  // Re-points every reference to a yard definition of one running-metre item; the first array is not
  // read. The last result of the yard filing (1 with no references), 0 when the mark list is empty.
  int32_t convertToRunningMetre(const OdDbObjectIdArray& ids, const OdDbObjectIdArray& references, int32_t& mark);
  // After a conversion: the item `madeMark` takes `firstFreeMark`, the first mark that was free before the
  // caller made the definitions `own`. Those of `own` from that mark on that no bar uses any more give
  // their marks up first, or the item could not take the first of them (a listed mark is refused).
  static void takeFirstFreeMark(int32_t firstFreeMark, int32_t madeMark, const OdDbObjectIdArray& own,
                                const OdArray<const OdDbObjectIdArray*>& references);
  // The definitions `ids` that no bar uses, neither by their own reference lists nor among `references`
  // (bars not yet registered with a cut name their definition all the same), erased; each gives its mark
  // of `marks` up.
  static void eraseUnusedDefinitions(const OdDbObjectIdArray& ids, const OdArray<int32_t>& marks,
                                     const OdArray<const OdDbObjectIdArray*>& references);
  // The factor prompt of the first pass: 0 taken (and stored), 1 the command ends.
  int32_t editLapFactor();

  // ---- laying in contours
  bool getRowSetting(CKladeniBmData* dialogRecord, CKladeniBmData* output);
  bool computeLaying(const OdDbObjectIdArray& contours, CKladeniBmData* record, CKladeniBmData* warnings,
                     OdGePoint3dArray& points, int32_t draw);
  static void scaleLayingRecord(CKladeniBmData* record, double factor);
  int32_t checkSpacing(double spacing, CKladeniBmData* warnings);
  bool pickContours(uint8_t& picked);
  void sortContours();

  // ---- placing in the cover
  double computeBarAngle() const;
  // The bar's angle in the cover for the side and depth flags; flipped tells whether the element is seen
  // from its other face.
  double coverAngle(uint8_t side, uint8_t depth, bool& flipped) const;
  // The reference bar in a cut parallel to workPlane, or the element shown; false when cancelled.
  bool pickCoverBar(OdDbObjectId& barId, OdDbObjectId& cut2dId);
  // With the pick flag: a reference bar picked and the bar being placed dragged into the cover; without
  // it: the bar moved to the distance from its face. True when placed.
  bool insertInCover(double distance, uint8_t pick, uint8_t* side, uint8_t depth, CKladeniBmData* record);
  bool barEndPoints(OdGePoint3d& first, OdGePoint3d& last) const;
  // The distance of a picked reference point from the face the side flag names, plus a typed distance;
  // a keyword turns the side. False when the input ends otherwise.
  bool getDistFromRefPoint(uint8_t& side, double& distance);
  bool showPreview() const;

  // ---- levels
  bool getLevelParam(void (*callback)(LevelParamRecord*), int32_t* current);
  void getDataLevelParam(const LevelParamRecord* record);
  bool setLevelParam(int32_t current, uint8_t reload);
  // The name (turned into upper case in place) against the levels of the element's other cut types:
  // 0 used, 1 free, -1 no element.
  int32_t checkNameLevel(char16_t* name);

  CDataSetLevel* levelList = nullptr;
  int32_t cutType = 0;
  CKladeniBmData* layingRecord = nullptr;
  char16_t markText[kLinearMarkText] = {};
  OdDbObjectIdArray referenceIds;
  OdDbObjectIdArray cutIds;
  OdDbObjectIdArray markIds;
  OdDbObjectIdArray tempIds;
  OdDbObjectId firstMarkId;
  OdDbObjectId placedBarId;
  OdDbObjectId formworkId;
  OdDbObjectId formworkCutId;
  OdGePlane workPlane;
  OdGeVector3d placementShift;
  HMODULE barDll = nullptr;
  HMODULE setViewDll = nullptr;
  HMODULE insertDll = nullptr;
  HMODULE barEditDll = nullptr;
  OdDbObjectIdArray contourIds;
  OdDbObjectId barLayerId;
  OdDbObjectId tempLayerId;
  OdGeMatrix3d viewToCut, cutToView;
  OdGePoint3d viewOrigin;
  OdGeVector3d viewXAxis, viewYAxis, viewNormal;
  OdGePlane viewPlane;
  OdGeMatrix3d worldToCut, cutToWorld;
  OdGePoint3d cutOrigin;
  OdGeVector3d cutNormal, cutXAxis, cutYAxis;
  OdGePlane cutPlane, depthStartPlane, depthEndPlane;
  OdGeMatrix3d cut2dToCut, cutToCut2d;
  OdGePoint3d cut2dOrigin;
  OdGeVector3d cut2dXAxis, cut2dYAxis, cut2dNormal;
  OdGePlane cut2dPlane;
  OdGePoint3d elementOrigin;
  OdGeVector3d elementNormal, elementXAxis, elementYAxis;
  uint8_t inCut2d = 0;
  uint8_t hasCut2d = 0;
  double pickScale = 1.0;
  double viewScale = 1.0;
  OdDbObjectId guideLineIds[2];
  OdGePoint3d startPoint, endPoint;
  // Read by the placing callbacks before anything sets them: given a defined start.
  double elementDepth = 0.0;
  double coverOffset = 0.0;
  double barAngle = 0.0;
  double lapFactor = 1.05;
  int32_t currentLevel = 0;
  int32_t directionSign = 1;
  OdGePoint3d basePoint;
  OdGePoint3dArray extentPoints;
  uint8_t eraseTemporaries = 1;
};

// The running-metre object of the command in progress, for the dialog callbacks and the level exports.
PVREOBAR_API extern TZBarLinearM* activeLinearM;
PVREOBAR_API extern TZBarLinearM* activeLevelCommand;

extern "C" {
PVREOBAR_API void MakeLMIFromSel_cmd();
PVREOBAR_API void InsertLMI();
}
