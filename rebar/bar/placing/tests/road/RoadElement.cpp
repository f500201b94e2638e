// A test plug-in for the host program: what the tests ask of a drawing beyond the element the application
// makes. ROADPLAN makes an element with a plan cut for the ring commands, ROADDISC a circular slab for the
// radial command, until they move to the formwork commands; their views are made as the formwork generator
// makes one (CreateCutView over the plan cut with the generator's record, at a given point). ROADLOCK locks
// the current layer, so that a run can show the commands give the lock back. ROADCROSSBAR puts a straight
// bar of mark 9 across the plan cut of the road's element (along Z through x 500, y 200, from z -100 to
// 100), listed with that cut, and prints its handle for a pick. ROADHIDE makes every formwork element of
// model space invisible, for the placing commands' visibility warning. ROADTOPLEVEL gives the first element's
// plan the levels "Bottom" and "Top" (both covers of 25 from their faces) with "Top" current.
#include <cmath>
#include <vector>

#include "CCutViewData.h"
#include "CutViewCreation.h"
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
#include "YlRcFormworkLevel.h"
#include "formwork_element.h"

namespace {

const char16_t kGroup[] = u"PLACE_ROAD";

// The view of cut i made the way the formwork generator makes one: its depth set, the record as the
// generator fills it, the cut chosen and the view placed with its content's bottom left at the point, so
// that its 2D image lies where the view draws its bar cuts. The handles printed after the command's name.
void generateView(const FormworkElement& element, int i, const OdGeVector3d& depth, const OdGePoint3d& at,
                  const char16_t* command) {
  {
    PvReoDbObjectPointer<YlRcFormworkCut> cut(element.cuts[i], OdDb::kForWrite);
    cut.object()->setCutDepth(depth);
  }
  SetActualFormwork(element.id);
  CCutViewData data;
  data.insertPoints = 6;
  data.barDrawDiameter = 1;
  data.barDrawChoice1 = 0;
  data.barDrawChoice2 = 0;
  data.barDrawType = 1;
  CCutViewData* const previous = CurrentCutViewData();
  const int32_t previousMode = CutViewCreationMode();
  SetCurrentCutViewData(&data);
  ChosenFormworkCuts().clear();
  ChosenFormworkCuts().append(element.cuts[i]);
  SetCutViewCreationMode(3);
  OdDbObjectId view;
  const int32_t status = CreateCutView(&at, &view, true);
  SetCutViewCreationMode(previousMode);
  SetCurrentCutViewData(previous);
  OdDbObjectId image;
  if (YlRcCutViewPtr made = YlRcCutView::cast(view.openObject()))
    if (!made->getFormworkCuts2d().isEmpty()) image = made->getFormworkCuts2d()[0];
  ovPrintf(u"%s element=%s cut=%s view=%s image=%s status=%d\n", command, element.id.getHandle().ascii().c_str(),
           element.cuts[i].getHandle().ascii().c_str(), view.getHandle().ascii().c_str(),
           image.getHandle().ascii().c_str(), status);
}

// ROADPLAN: an element with a plan cut (the third, z = 300, outlined by the element's box, 300 deep) and a
// cut view of it with its 2D image, for the commands that lay bars in the plan; the view lies over the
// plan's own coordinates.
void makePlanElement(OdEdCommandContext*) {
  OdDbDatabase* db = oddbHostAppServices()->workingDatabase();
  FormworkElement element(db, {-1, -1, -1, 2}, 3);
  element.outline(2, {{100, 0, 300}, {2000, 0, 300}, {2000, 400, 300}, {100, 400, 300}});
  {
    // Named, so that a dialog opened without a picked cut view can show it as the current cut.
    PvReoDbObjectPointer<YlRcFormworkCut> plan(element.cuts[2], OdDb::kForWrite);
    plan.object()->setName(u"P");
  }
  generateView(element, 2, OdGeVector3d(0, 0, -300), OdGePoint3d(100, 0, 0), u"ROADPLAN");
}

// ROADDISC: a circular slab of radius 8100 about the origin, its plan cut (z = 300) outlined by a polygon of
// 48 sides, 300 deep, with a cut view of it and its 2D image over the plan's own coordinates.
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
  generateView(element, 2, OdGeVector3d(0, 0, -300), OdGePoint3d(-8100, -8100, 0), u"ROADDISC");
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

void topLevel(OdEdCommandContext*) {
  OdDbDatabase* db = oddbHostAppServices()->workingDatabase();
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
    if (YlRcFormworkPtr element = YlRcFormwork::cast(it->objectId().openObject(OdDb::kForWrite))) {
      YlRcFormworkLevelSet* levels = element->getLevel(0);
      if (!levels) return;
      levels->clear();
      for (const char16_t* name : {u"Bottom", u"Top"}) {
        YlRcFormworkLevel level;
        level.setName(name);
        level.flag1 = name[0] == u'T';
        level.flag2 = true;
        level.value1 = 25.0;
        levels->append(level);
      }
      levels->setCurrent(1);
      ovPrintf(u"ROADTOPLEVEL\n");
      return;
    }
}

class RoadElementModule : public OdRxModule {
public:
  void initApp() override {
    odedRegCmds()->addCommand(kGroup, u"ROADPLAN", u"ROADPLAN", OdEdCommand::kModal, makePlanElement);
    odedRegCmds()->addCommand(kGroup, u"ROADDISC", u"ROADDISC", OdEdCommand::kModal, makeDiscElement);
    odedRegCmds()->addCommand(kGroup, u"ROADLOCK", u"ROADLOCK", OdEdCommand::kModal, lockCurrentLayer);
    odedRegCmds()->addCommand(kGroup, u"ROADCROSSBAR", u"ROADCROSSBAR", OdEdCommand::kModal, crossBar);
    odedRegCmds()->addCommand(kGroup, u"ROADHIDE", u"ROADHIDE", OdEdCommand::kModal, hideElements);
    odedRegCmds()->addCommand(kGroup, u"ROADTOPLEVEL", u"ROADTOPLEVEL", OdEdCommand::kModal, topLevel);
  }
  void uninitApp() override { odedRegCmds()->removeGroup(kGroup); }
};

}  // namespace

ODRX_DEFINE_DYNAMIC_MODULE(RoadElementModule)
