// A test plug-in for the host program, until the cut view commands place cut views: FWIMAGE makes the
// element W1 with a plan cut outlined by 0..1000 x 0..400 (300 deep), a bar placed in the cut as the bar
// commands place it, and a cut view of the element at (5000, 0, 0) holding the cut's picture at scale
// 0.02; it prints the handles. FWGRIPS measures a 2D cut and lists its grip points, as a host shows grips
// before one is dragged. FWLOCK puts an entity on the layer "Locked" and locks it; YlRcControlVisibility
// stands in for the visibility command that the right-click menu runs.
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DbPolyline.h"
#include "DbSymbolTable.h"
#include "DrawingHelpers.h"
#include "EdCommandStack.h"
#include "Ge/GeExtents3d.h"
#include "OvHost.h"
#include "PvReoDbObjectPointer.h"
#include "RxModule.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarItems.h"
#include "YlRcBarReference.h"
#include "YlRcCutView.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "YlRcFormworkCut2d.h"
#include "sds.h"

namespace {

// Registers four modal commands under one group when the module loads and removes them by that
// group name when it unloads. FWIMAGE builds its objects in order of dependency, appending each so
// that the next can be given its object id. FWGRIPS and FWLOCK ask for a handle, such as one
// FWIMAGE prints, and look it up in the working database. The commands share no variables: the
// drawing and the printed handles are what link them.
const char16_t kGroup[] = u"FORMWORK_IMAGE";

// Returned by value, so a caller's c_str() stays valid only until the end of the full expression,
// which is long enough for one ovPrintf call.
OdString handleOf(const OdDbObjectId& id) { return id.getHandle().ascii(); }

void makeImage(OdEdCommandContext*) {
  OdDbPolylinePtr outline = OdDbPolyline::createObject();
  const OdGePoint2d corners[4] = {{0, 0}, {1000, 0}, {1000, 400}, {0, 400}};
  // Each index equals the current vertex count, so the corners are added in order; closing the
  // polyline supplies the fourth side, from (0, 400) back to (0, 0), without a repeated corner.
  for (unsigned int i = 0; i < 4; ++i) outline->addVertexAt(i, corners[i]);
  outline->setClosed(true);
  YlRcFormworkCutPtr plan(new YlRcFormworkCut(u"Plan", CutType::kPlan), kOdRxObjAttach);
  plan->appendEntity(outline.get());
  OdDbObjectId cut, formwork, view, image, bar;
  AppendEntityToSpace(plan.get(), cut, u"*Model_Space", 1);
  YlRcFormworkPtr element(new YlRcFormwork(300.0, u"W1"), kOdRxObjAttach);
  AppendEntityToSpace(element.get(), formwork, u"*Model_Space", 0);
  // The element is already appended and is changed again here and at the end of the command, so it
  // has to be open for write.
  element->upgradeOpen();
  element->appendFormworkCut(cut, false);

  // A straight bar 0.6 long (storage units), placed at (200, 200) along X.
  YlRcBarVertexArray vertices;
  vertices.append(new YlRcBarVertex(OdGePoint3d(), OdGeVector3d(), 0.0, false));
  vertices.append(new YlRcBarVertex(OdGePoint3d(0.6, 0, 0), OdGeVector3d(), 0.0, false));
  YlRcBarDefinitionPtr definition(
      new YlRcBarDefinition(&vertices, OdGeMatrix3d::kIdentity, OdGePoint3d(), OdGeVector3d(), OdGeVector3d(), nullptr,
                            nullptr, 0.0, 0.0, 0.012, u"B500B", 0.01, 0.01, 0.01, u"1", 0, -1, true, -1, 0, u"21",
                            -1.0, -1.0),
      kOdRxObjAttach);
  // Any nonzero result ends the command before the handles are printed, so a script sees the
  // refusal line instead.
  if (definition->appendToDatabase(nullptr, nullptr, nullptr, nullptr, false) != 0) {
    ovPrintf(u"FWIMAGE mark refused\n");
    return;
  }
  YlRcBarReferencePtr reference(new YlRcBarReference(OdGePoint3d(200, 200, 0), OdGeVector3d::kXAxis,
                                                     OdGeVector3d::kYAxis, OdGeVector3d::kZAxis, cut,
                                                     definition->objectId(), YlRcCoverArray(), 1.0),
                                kOdRxObjAttach);
  // The reference was given the definition's object id above, so the definition need not stay open
  // while the reference is appended.
  definition.release();
  if (reference->appendBarReference(reference.get(), bar) != 0) {
    ovPrintf(u"FWIMAGE bar refused\n");
    return;
  }
  reference.release();

  YlRcCutViewPtr cutView(new YlRcCutView(formwork, cut), kOdRxObjAttach);
  cutView->setCoordSystem(OdGePoint3d(5000, 0, 0), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis);
  cutView->setScaleFactor(0.02);
  AppendEntityToSpace(cutView.get(), view, u"*Model_Space", 0);
  // Scale, origin and axes repeat those of the cut view; change them in both places to keep the
  // picture in its view.
  YlRcFormworkCut2dPtr picture(new YlRcFormworkCut2d(cut, 0.02), kOdRxObjAttach);
  picture->setCoordSys(OdGePoint3d(5000, 0, 0), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis);
  picture->setCutViewId(view);
  AppendEntityToSpace(picture.get(), image, u"*Model_Space", 1);
  // The link runs both ways: the picture already holds the view's id, and the view can take the
  // picture's id only now that appending has set it.
  cutView->appendCutCuts2d(image);
  cutView.release();
  element->appendCutView(view);
  ovPrintf(u"FWIMAGE W=%s CUT=%s BAR=%s VIEW=%s IMAGE=%s\n", handleOf(formwork).c_str(), handleOf(cut).c_str(),
           handleOf(bar).c_str(), handleOf(view).c_str(), handleOf(image).c_str());
}

void listGrips(OdEdCommandContext*) {
  OdDbDatabase* db = oddbHostAppServices()->workingDatabase();
  char16_t handle[64] = {};
  // With 0 as the first argument a space ends the input as Enter does; a cancelled prompt leaves
  // without output.
  if (sds_getstring(0, u"Handle of the 2D cut: ", handle, 64) != RTNORM) return;
  PvReoDbObjectPointer<YlRcFormworkCut2d> image(db->getOdDbObjectId(OdDbHandle(OdString(handle))), OdDb::kForRead);
  if (image.openStatus() != eOk) {
    ovPrintf(u"FWGRIPS no 2D cut\n");
    return;
  }
  // The extents are not read afterwards; the call is there to measure the cut before its grips are
  // asked for.
  OdGeExtents3d extents;
  image.object()->getGeomExtents(extents);
  OdGePoint3dArray grips;
  image.object()->getGripPoints(grips);
  for (unsigned i = 0; i < grips.size(); ++i) ovPrintf(u"FWGRIPS %d %.4f,%.4f\n", static_cast<int>(i), grips[i].x, grips[i].y);
}

void lockLayer(OdEdCommandContext*) {
  OdDbDatabase* db = oddbHostAppServices()->workingDatabase();
  char16_t handle[64] = {};
  if (sds_getstring(0, u"Handle of the entity: ", handle, 64) != RTNORM) return;
  OdDbObjectPtr object;
  // A failed open returns silently, so the FWLOCK line appears only after the whole command has
  // run.
  if (db->getOdDbObjectId(OdDbHandle(OdString(handle))).openObject(object, OdDb::kForWrite) != eOk) return;
  OdDbLayerTablePtr table = db->getLayerTableId().safeOpenObject(OdDb::kForWrite);
  OdDbObjectId layerId = table->getAt(u"Locked");
  // The first run creates the layer; later runs find it by name and reuse it.
  if (layerId.isNull()) {
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
    layer->setName(u"Locked");
    layerId = table->add(layer.get());
  }
  OdDbEntity::cast(object)->setLayer(layerId);
  // The entity is closed with its new layer set before that layer is locked.
  object.release();
  OdDbLayerTableRecord::cast(layerId.safeOpenObject(OdDb::kForWrite))->setIsLocked(true);
  ovPrintf(u"FWLOCK %s\n", handle);
}

void visibility(OdEdCommandContext*) { ovPrintf(u"FWVISIBILITY chosen\n"); }

class FormworkImageModule : public OdRxModule {
public:
  void initApp() override {
    odedRegCmds()->addCommand(kGroup, u"FWIMAGE", u"FWIMAGE", OdEdCommand::kModal, makeImage);
    odedRegCmds()->addCommand(kGroup, u"FWGRIPS", u"FWGRIPS", OdEdCommand::kModal, listGrips);
    odedRegCmds()->addCommand(kGroup, u"FWLOCK", u"FWLOCK", OdEdCommand::kModal, lockLayer);
    odedRegCmds()->addCommand(kGroup, u"YlRcControlVisibility", u"YlRcControlVisibility", OdEdCommand::kModal,
                              visibility);
  }
  // Removes all four commands at once because each was added under kGroup; one added under another
  // group would outlive the module and point at unloaded code.
  void uninitApp() override { odedRegCmds()->removeGroup(kGroup); }
};

}  // namespace

ODRX_DEFINE_DYNAMIC_MODULE(FormworkImageModule)
