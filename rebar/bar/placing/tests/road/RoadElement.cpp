// A test plug-in for the host program: what the tests ask of a drawing beyond the element the application
// makes. ROADPLAN makes an element with a plan cut for the ring commands, ROADDISC a circular slab for the
// radial command, until they move to the formwork commands. ROADLOCK locks the current layer, so that a run
// can show the commands give the lock back. ROADCROSSBAR puts a straight bar of mark 9 across the plan cut of
// the road's element (along Z through x 500, y 200, from z -100 to 100), listed with that cut, and prints its
// handle for a pick. ROADHIDE makes every formwork element of model space invisible, for the placing
// commands' visibility warning.
#include <cmath>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DbLine.h"
#include "DbSymbolTable.h"
#include "EdCommandStack.h"
#include "OvHost.h"
#include "PvReoBaseExports.h"
#include "PvReoDbObjectPointer.h"
#include "RxModule.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarReference.h"
#include "YlRcCutView.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "YlRcFormworkCut2d.h"
#include "formwork_element.h"

namespace {

const char16_t kGroup[] = u"PLACE_ROAD";

// A cut view of cut i with the 2D image of that cut, the element made the current one; the handles
// printed after the command's name.
void showCut(OdDbDatabase* db, const FormworkElement& element, int i, const char16_t* command) {
  // The view is made first (it makes its frame layer), its image goes into the drawing before it.
  YlRcCutViewPtr made(new YlRcCutView(element.id, element.cuts[i]), kOdRxObjAttach);
  YlRcFormworkCut2dPtr image(new YlRcFormworkCut2d(element.cuts[i], 1.0), kOdRxObjAttach);
  const OdDbObjectId imageId = appendToModel(db, image.get());
  const OdDbObjectId view = appendToModel(db, made.get());
  image->setCutViewId(view);
  {
    // The view cuts the element in the plane of its cut, looking along the cut's normal, and is placed
    // at the origin with the image of the cut.
    OdGePoint3d o;
    OdGeVector3d x, y, z;
    PvReoDbObjectPointer<YlRcFormworkCut> cut(element.cuts[i], OdDb::kForRead);
    cut.object()->getCoordSystem(o, x, y, z);
    made->setCut(OdGePlane(o, x, y), z.normal(), true);
    made->setJig(OdGePoint3d::kOrigin, 0.0, false);
    made->appendCutCuts2d(imageId);
    made->setExtentsToArray();
  }
  {
    PvReoDbObjectPointer<YlRcFormwork> e(element.id, OdDb::kForWrite);
    e.object()->appendCutView(view);
  }
  SetActualFormwork(element.id);
  ovPrintf(u"%s element=%s cut=%s view=%s image=%s\n", command, element.id.getHandle().ascii().c_str(),
           element.cuts[i].getHandle().ascii().c_str(), view.getHandle().ascii().c_str(),
           imageId.getHandle().ascii().c_str());
}

// ROADPLAN: an element with a plan cut (the third, z = 300, outlined by the element's box) and a cut view of
// it with its 2D image, for the commands that lay bars in the plan.
void makePlanElement(OdEdCommandContext*) {
  OdDbDatabase* db = oddbHostAppServices()->workingDatabase();
  FormworkElement element(db, {-1, -1, -1, 2}, 3);
  element.outline(2, {{100, 0, 300}, {2000, 0, 300}, {2000, 400, 300}, {100, 400, 300}});
  {
    // Named, so that a dialog opened without a picked cut view can show it as the current cut.
    PvReoDbObjectPointer<YlRcFormworkCut> plan(element.cuts[2], OdDb::kForWrite);
    plan.object()->setName(u"P");
  }
  showCut(db, element, 2, u"ROADPLAN");
}

// ROADDISC: a circular slab of radius 8100 about the origin, its plan cut (z = 300) outlined by a polygon of
// 48 sides, with a cut view of it and its 2D image.
void makeDiscElement(OdEdCommandContext*) {
  OdDbDatabase* db = oddbHostAppServices()->workingDatabase();
  FormworkElement element(db, {-1, -1, -1, 2}, 3);
  std::vector<OdGePoint3d> corners;
  const int sides = 48;
  for (int k = 0; k < sides; ++k) {
    const double a = 2.0 * 3.14159265358979323846 * k / sides;
    corners.emplace_back(8100.0 * std::cos(a), 8100.0 * std::sin(a), 300.0);
  }
  element.outline(2, corners);
  showCut(db, element, 2, u"ROADDISC");
}

void crossBar(OdEdCommandContext*) {
  OdDbDatabase* db = oddbHostAppServices()->workingDatabase();
  OdDbObjectId cutId;
  {
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done() && cutId.isNull(); it->step())
      if (YlRcFormworkPtr element = YlRcFormwork::cast(it->objectId().openObject()))
        if (element->lengthCut() > 0) cutId = (*element.get())[0ul];
  }
  if (cutId.isNull()) return;
  YlRcBarVertexArray vertices;
  vertices.append(new YlRcBarVertex(OdGePoint3d(0, 0, 0), OdGeVector3d(), 0.0, false));
  vertices.append(new YlRcBarVertex(OdGePoint3d(0, 0.2, 0), OdGeVector3d(), 0.0, false));
  YlRcBarDefinitionPtr definition(
      new YlRcBarDefinition(&vertices, OdGeMatrix3d::kIdentity, OdGePoint3d(), OdGeVector3d(), OdGeVector3d(), nullptr,
                            nullptr, 0.0, 0.0, 0.012, u"B500B", 0.01, 0.01, 0.01, u"9", 0, -1, true, -1, 0, u"21",
                            -1.0, -1.0),
      kOdRxObjAttach);
  definition->appendToDatabase(nullptr, nullptr, nullptr, nullptr, false);
  // The definition runs along its Y axis, which the reference turns onto the world's Z.
  YlRcBarReferencePtr bar(new YlRcBarReference(OdGePoint3d(500, 200, -100), OdGeVector3d::kXAxis, OdGeVector3d::kZAxis,
                                               -OdGeVector3d::kYAxis, cutId, definition->objectId(), YlRcCoverArray(),
                                               1.0),
                          kOdRxObjAttach);
  const OdDbObjectId id = appendToModel(db, bar.get());
  bar.release();
  PvReoDbObjectPointer<YlRcFormworkCut> cut(cutId, OdDb::kForWrite);
  if (cut.openStatus() == eOk) cut.object()->appendBarReference(id);
  ovPrintf(u"ROADCROSSBAR %s\n", id.getHandle().ascii().c_str());
}

void lockCurrentLayer(OdEdCommandContext*) {
  OdDbDatabase* db = oddbHostAppServices()->workingDatabase();
  OdDbLayerTableRecordPtr(db->getCLAYER().safeOpenObject(OdDb::kForWrite))->setIsLocked(true);
  ovPrintf(u"ROADLOCK\n");
}

void hideElements(OdEdCommandContext*) {
  OdDbDatabase* db = oddbHostAppServices()->workingDatabase();
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  int hidden = 0;
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
    if (YlRcFormworkPtr element = YlRcFormwork::cast(it->objectId().openObject(OdDb::kForWrite))) {
      element->setVisibility(OdDb::kInvisible, true);
      ++hidden;
    }
  ovPrintf(u"ROADHIDE %d\n", hidden);
}

class RoadElementModule : public OdRxModule {
public:
  void initApp() override {
    odedRegCmds()->addCommand(kGroup, u"ROADPLAN", u"ROADPLAN", OdEdCommand::kModal, makePlanElement);
    odedRegCmds()->addCommand(kGroup, u"ROADDISC", u"ROADDISC", OdEdCommand::kModal, makeDiscElement);
    odedRegCmds()->addCommand(kGroup, u"ROADLOCK", u"ROADLOCK", OdEdCommand::kModal, lockCurrentLayer);
    odedRegCmds()->addCommand(kGroup, u"ROADCROSSBAR", u"ROADCROSSBAR", OdEdCommand::kModal, crossBar);
    odedRegCmds()->addCommand(kGroup, u"ROADHIDE", u"ROADHIDE", OdEdCommand::kModal, hideElements);
  }
  void uninitApp() override { odedRegCmds()->removeGroup(kGroup); }
};

}  // namespace

ODRX_DEFINE_DYNAMIC_MODULE(RoadElementModule)
