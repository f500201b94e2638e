// A test plug-in for the host program: FIELDROW sets a field up in a test element (its plan cut the
// actual one), takes the first bar from two picked points, lays the row along the field's edge and the
// new cut through it, as the field commands will once they run. It prints what it made.
#include "CKladeniData.h"
#include "BarSheetRecords.h"
#include "DbBlockTableRecord.h"
#include "DbHostAppServices.h"
#include "DbPolyline.h"
#include "EdCommandStack.h"
#include "OvHost.h"
#include "PvReoBaseExports.h"
#include "PvReoDbObjectPointer.h"
#include "RxModule.h"
#include "TZBarField.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarReference.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "formwork_element.h"
#include "sds.h"

namespace {

const char16_t kGroup[] = u"FIELD_ROAD";

bool pickPoint(const char16_t* prompt, OdGePoint3d& point) {
  sds_point p{};
  if (sds_getpoint(nullptr, prompt, p) != RTNORM) return false;
  point.set(p[0], p[1], p[2]);
  return true;
}

void fieldRow(OdEdCommandContext*) {
  OdDbDatabase* db = oddbHostAppServices()->workingDatabase();
  FormworkElement element(db, {-1, -1, -1, -1});
  {
    PvReoDbObjectPointer<YlRcFormworkCut> plan(element.cuts[2], OdDb::kForWrite);
    plan.object()->setType(CutType::kPlan);
  }
  element.remember(-1, -1, -1, 2);
  element.outline(2, {{-200, -600, 300}, {2400, -600, 300}, {2400, 2400, 300}, {-200, 2400, 300}});
  SetActualFormwork(element.id);

  TZBarField field;
  if (const int status = field.initFromElement(OdDbObjectId())) {
    ovPrintf(u"FIELDROW set-up failed %d\n", status);
    return;
  }
  OdGePoint3d a, b;
  if (!pickPoint(u"\nStart of the first bar: ", a) || !pickPoint(u"\nEnd of the first bar: ", b)) return;
  a.z = b.z = field.cutFrame.origin.z;
  const OdGeVector3d along = (b - a).normal();
  const OdGeVector3d across = field.cutFrame.z.crossProduct(along);

  // The first bar: a straight mark in storage units, placed at the first point.
  YlRcBarVertexArray vertices;
  vertices.append(new YlRcBarVertex(OdGePoint3d(), OdGeVector3d(), 0.0, false));
  vertices.append(new YlRcBarVertex(OdGePoint3d(a.distanceTo(b) / 1000.0, 0, 0), OdGeVector3d(), 0.0, false));
  YlRcBarDefinitionPtr definition(
      new YlRcBarDefinition(&vertices, OdGeMatrix3d::kIdentity, OdGePoint3d(), OdGeVector3d(), OdGeVector3d(), nullptr,
                            nullptr, 0.0, 0.0, 0.012, u"B500B", 0.01, 0.01, 0.01, u"1", 0, -1, true, -1, 0, u"21",
                            -1.0, -1.0),
      kOdRxObjAttach);
  if (definition->appendToDatabase(nullptr, nullptr, nullptr, nullptr, false) != 0) {
    ovPrintf(u"FIELDROW mark refused\n");
    return;
  }
  definition->downgradeOpen();
  // A field bar stands square to the cut: its plane holds the cut normal, its normal runs along the field.
  OdDbObjectPtr reference(new YlRcBarReference(a, along, field.cutFrame.z, -across, field.layingCutId,
                                               definition->objectId(), YlRcCoverArray(), 1.0),
                          kOdRxObjAttach);
  field.newReferenceId = appendToModel(db, OdDbEntity::cast(reference).get());
  definition.release();
  reference.release();

  // The field's edge runs square to the bar, 2000 long, in the cut plane.
  OdDbPolylinePtr edge = OdDbPolyline::createObject();
  edge->addVertexAt(0, OdGePoint2d(a.x, a.y));
  const OdGePoint3d far = a + across * 2000.0;
  edge->addVertexAt(1, OdGePoint2d(far.x, far.y));
  edge->setElevation(a.z);
  field.layingPath = edge;
  field.firstCorner = a;
  field.firstBarStart = field.firstBarStartInset = a;
  field.firstBarEnd = field.firstBarEndInset = b;
  field.placeRecord = new FieldPlaceData;
  InitFieldPlaceData(*field.placeRecord);
  field.placeRecord->layout = 2;

  field.layingRecord = new CKladeniData;
  field.layingRecord2 = new CKladeniData;
  CKladeniData& laying = *field.layingRecord;
  laying.distanceKind = 1;
  laying.cenDistance = 200;
  laying.firstDistance = laying.lastDistance = 50;
  laying.diameter = 0.012;
  const int laid = field.layBarsInRows(field.layingRecord, field.layingRecord2, true);
  ovPrintf(u"FIELDROW row=%d bars=%d\n", laid, static_cast<int>(field.layingRecord2->countBars));
  if (laid != 0) return;
  OdDbObjectId view, image;
  const bool cut = field.makeCutThroughBars(view, image, true);
  ovPrintf(u"FIELDROW cut=%d row=%s cut=%s\n", cut ? 1 : 0, field.newRowId.getHandle().ascii().c_str(),
           field.layingCutId.getHandle().ascii().c_str());
  // The limit lines are the command's temporaries: the picture shows the row and the element.
  field.releaseWorkData();
}

class FieldRoadModule : public OdRxModule {
public:
  void initApp() override {
    odedRegCmds()->addCommand(kGroup, u"FIELDROW", u"FIELDROW", OdEdCommand::kModal, fieldRow);
  }
  void uninitApp() override { odedRegCmds()->removeGroup(kGroup); }
};

}  // namespace

ODRX_DEFINE_DYNAMIC_MODULE(FieldRoadModule)
