/*
 * Builds the drawings and hand-written records that the formwork tests start from, and drives host
 * commands and selections for them. Objects are made bottom up: a cut goes into model space first,
 * then the element, view, picture or bar that refers to it by id, and last the other side's list
 * is given the new id. A pointer left from creation is released before its object is reopened by
 * id for writing. The record helpers work on a strict memory filer, so both the order and the
 * types of the writes matter.
 */
#include "formwork_env.h"

#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "DbXrecord.h"
#include "TZStringArray.h"
#include "DbLine.h"
#include "DbPolyline.h"
#include "DbSymbolTable.h"
#include "EdCommandStack.h"
#include "OvEd.h"
#include "OvHost.h"
#include "YlRcBarReference.h"
#include "YlRcCutView.h"
#include "YlRcFormworkCut.h"
#include "YlRcFormworkCut2d.h"
#include "RxDynamicLinker.h"
#include "sds.h"
#include "win/text.h"

OdDbObjectId appendToModelSpace(OdDbDatabase* db, OdDbEntity* entity) {
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  return space->appendOdDbEntity(entity);
}

OdDbMemoryFilerPtr strictFiler(OdDbDatabase* db) {
  OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createObject();
  filer->setDatabase(db);
  filer->setStrict(true);
  return filer;
}

// Writes the entity twice, first the YlRcEntity part alone to measure it, then the whole record,
// and returns what follows the measured length. With 40 common bytes in a record of 100, the last
// 60 come back. This needs dwgOutFields to write the common part first and at the same length both
// times.
std::vector<OdUInt8> ownRecord(const YlRcEntity* entity, OdDbDatabase* db, OdDb::FilerType type) {
  OdDbMemoryFilerPtr filer = strictFiler(db);
  filer->setFilerType(type);
  // The qualified name bypasses virtual dispatch; a plain call would measure the whole record and
  // leave nothing to return.
  entity->YlRcEntity::dwgOutFields(filer.get());
  const std::size_t common = filer->data().size();
  filer->reset();
  entity->dwgOutFields(filer.get());
  return std::vector<OdUInt8>(filer->data().begin() + static_cast<std::ptrdiff_t>(common), filer->data().end());
}

void FormworkRows::write(OdDbDwgFiler* f, bool withEntityPart) const {
  // A throwaway formwork supplies the common part, so only the rows after it are spelled out by
  // hand.
  if (withEntityPart) YlRcFormwork::createObject()->YlRcEntity::dwgOutFields(f);
  f->wrInt32(31);
  f->wrInt32(version);
  f->wrDouble(2.5);
  // The length 3 counts the terminating zero along with the two characters of the name.
  f->wrInt32(3);
  f->wrBytes("W1", 3);
  f->wrInt32(0);
  for (int i = 0; i < 8; ++i) f->wrPoint3d(OdGePoint3d(i, 0, 0));
  f->wrInt32(static_cast<OdInt32>(cuts.size()));
  for (const OdDbObjectId& id : cuts) f->wrHardPointerId(id);
  f->wrInt32(static_cast<OdInt32>(hiddenCuts.size()));
  for (const OdDbObjectId& id : hiddenCuts) f->wrHardPointerId(id);
  f->wrInt32(0);
  f->wrInt32(static_cast<OdInt32>(cutViews.size()));
  for (const OdDbObjectId& id : cutViews) f->wrSoftPointerId(id);
  // The version decides which fields exist: version 2 has these two integers and the level sets
  // below but not the closing flag, version 1 has only the level sets, version 0 none of them.
  if (version > 1) {
    f->wrInt32(0);
    f->wrInt32(0);
  }
  for (const OdDbObjectId& id : actual) f->wrSoftPointerId(id);
  f->wrBool(false);
  f->wrDouble(4.0);
  for (double h : {1.0, 2.0, 3.0}) f->wrDouble(h);
  f->wrBool(true);
  f->wrInt32(visibilities);
  for (OdInt32 i = 0; i < visibilities; ++i) f->wrInt32(1);
  f->wrInt32(holeLayers);
  // With holeLayers 2 and holeLayerBlocks 1 the record announces two blocks and holds one, so a
  // reader can be given a count that does not match.
  const OdInt32 blocks = holeLayerBlocks < 0 ? holeLayers : holeLayerBlocks;
  for (OdInt32 i = 0; i < blocks; ++i) {
    f->wrInt32(i + 1 == blocks ? lastHoleLayerVersion : 1);
    // The values differ within a block and between blocks, 0.5 to 7.5 in the first and 1.5 to 8.5
    // in the second, so a swapped or skipped field shows.
    for (int k = 0; k < 8; ++k) f->wrDouble(k + 0.5 + i);
    f->wrBytes("\x01\x00\x00\x00", 4);
    f->wrDouble(8.5);
    f->wrBytes("\x02\x00\x00\x00", 4);
    f->wrBytes("\x04\x00\x00\x00", 4);
  }
  if (version >= 1) {
    f->wrInt32(3);
    for (int i = 0; i < 3; ++i) YlRcFormworkLevelSet().writeDwg(f);
  }
  if (version >= 3) f->wrBool(exportFlag);
}

OdResult readRows(const FormworkRows& rows, YlRcFormwork* into, OdDbDatabase* db) {
  OdDbMemoryFilerPtr filer = strictFiler(db);
  rows.write(filer.get());
  // Writing leaves the filer at its end; reading has to start again from the first byte.
  filer->seek(0, OdDb::kSeekFromStart);
  return into->dwgInFields(filer.get());
}

PlanElement::PlanElement(OdDbDatabase* db, const char16_t* name, OdGePoint2d low, OdGePoint2d high) {
  OdDbPolylinePtr outline = OdDbPolyline::createObject();
  // Corners run round the rectangle from low; the defaults give (0,0), (1000,0), (1000,400),
  // (0,400).
  const OdGePoint2d corners[4] = {low, {high.x, low.y}, high, {low.x, high.y}};
  for (unsigned int i = 0; i < 4; ++i) outline->addVertexAt(i, corners[i]);
  outline->setClosed(true);
  YlRcFormworkCutPtr plan = YlRcFormworkCut::createObject();
  plan->setType(CutType::kPlan);
  plan->setCoordSystem(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis);
  plan->appendEntity(outline.get());
  cut = appendToModelSpace(db, plan.get());
  plan.release();
  // kOdRxObjAttach hands the new object's own reference to the pointer instead of adding a second
  // one.
  YlRcFormworkPtr f(new YlRcFormwork(300, name), kOdRxObjAttach);
  id = appendToModelSpace(db, f.get());
  f->appendFormworkCut(cut, false);
}

ImageInView::ImageInView(OdDbDatabase* db, const OdGeVector3d& x, const OdGeVector3d& y, const char16_t* name,
                         OdGePoint2d low, OdGePoint2d high)
    : element(db, name, low, high) {
  YlRcCutViewPtr v(new YlRcCutView(element.id, element.cut), kOdRxObjAttach);
  v->setCoordSystem(OdGePoint3d(5000, 0, 0), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis);
  view = appendToModelSpace(db, v.get());
  v.release();
  // The view already knows its element from the constructor; this adds the link back, so the two
  // agree.
  openAs<YlRcFormwork>(element.id, OdDb::kForWrite)->appendCutView(view);
  image = addImage(db, x, y);
}

OdDbObjectId ImageInView::addImage(OdDbDatabase* db, const OdGeVector3d& x, const OdGeVector3d& y) {
  YlRcFormworkCut2dPtr i(new YlRcFormworkCut2d(element.cut, 0.02), kOdRxObjAttach);
  // Taking the normal from x and y keeps the frame right-handed for mirrored axes too: X with -Y
  // gives -Z.
  i->setCoordSys(OdGePoint3d(5000, 0, 0), x, y, x.crossProduct(y));
  i->setCutViewId(view);
  const OdDbObjectId id = appendToModelSpace(db, i.get());
  i.release();
  openAs<YlRcCutView>(view, OdDb::kForWrite)->appendCutCuts2d(id);
  return id;
}

OdDbObjectId placeBar(OdDbDatabase* db, const OdDbObjectId& cut, const OdDbObjectId& definition) {
  YlRcBarReferencePtr r(new YlRcBarReference(OdGePoint3d(1, 1, 0), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                             OdGeVector3d::kZAxis, cut, definition, YlRcCoverArray(), 1.0),
                        kOdRxObjAttach);
  const OdDbObjectId id = appendToModelSpace(db, r.get());
  r.release();
  openAs<YlRcFormworkCut>(cut, OdDb::kForWrite)->appendBarReference(id);
  return id;
}

OdDbObjectId addLayer(OdDbDatabase* db, const char16_t* name, bool locked) {
  OdDbLayerTablePtr table = db->getLayerTableId().safeOpenObject(OdDb::kForWrite);
  OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
  layer->setName(name);
  layer->setIsLocked(locked);
  return table->add(layer.get());
}

CutWithBar::CutWithBar(OdDbDatabase* db) {
  YlRcBarDefinitionPtr d = makeBar({{0, 0, 0}, {1, 0, 0}});
  definitionId = db->addOdDbObject(d.get());
  YlRcFormworkCutPtr cut = YlRcFormworkCut::createObject();
  cut->setName(u"A-A");
  OdDbLinePtr line = OdDbLine::createObject();
  line->setEndPoint(OdGePoint3d(2, 0, 0));
  cut->appendEntity(line.get());
  cutId = appendToModelSpace(db, cut.get());
  // placeBar reopens the cut for writing by its id, so this pointer must let go first.
  cut.release();
  referenceId = placeBar(db, cutId, definitionId);
}

void spoilNameList(OdDbDatabase* db) {
  OdDbDictionaryPtr nod = db->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
  nod->remove(OdString(YLRC_FORMWORK_NAMES_KEY));
  // A lookup under the key still finds an object, but casting it to TZStringArray gives null.
  nod->setAt(OdString(YLRC_FORMWORK_NAMES_KEY), OdDbXrecord::createObject().get());
}

bool WithCutViewPlugin::loadedHere = false;

void WithCutViewPlugin::SetUpTestSuite() {
  // Remembers whether the module was absent, so that teardown unloads it only if this suite loaded
  // it.
  loadedHere = odrxDynamicLinker()->getModule(OdString(u"PvReoCutView.orx")).isNull();
  if (!loadedHere) return;
  const OdString path(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoCutView.orx").c_str());
  ASSERT_FALSE(odrxDynamicLinker()->loadModule(path, false).isNull());
}

void WithCutViewPlugin::TearDownTestSuite() {
  if (loadedHere) odrxDynamicLinker()->unloadModule(OdString(u"PvReoCutView.orx"));
}

bool runAs(const char16_t* command, std::function<void()> fn, const char16_t* outer) {
  // The command handlers capture nothing and reach the function and the inner name through these
  // statics. They hold one call at a time, so fn must not call runAs itself.
  static std::function<void()> body;
  static OdString inner;
  body = std::move(fn);
  inner = OdString(command);
  odedRegCmds()->addCommand(u"FORMWORK_TEST", command, command, 0, [](OdEdCommandContext*) { body(); });
  // With command A and outer B the host runs B, whose handler executes A, which then calls fn.
  if (outer)
    odedRegCmds()->addCommand(u"FORMWORK_TEST", outer, outer, 0, [](OdEdCommandContext* context) {
      odedRegCmds()->executeCommand(inner, context);
    });
  const bool ran = ovhost::runCommand(outer ? outer : command);
  odedRegCmds()->removeGroup(u"FORMWORK_TEST");
  // Drops whatever fn captured, so nothing from the caller's scope is kept after the return.
  body = nullptr;
  return ran;
}

void selectAsPickfirst(std::initializer_list<OdDbObjectId> ids) {
  if (ids.size() == 0) {
    sds_sssetfirst(nullptr, nullptr);
    return;
  }
  sds_name set = {0, 0}, entity;
  bool first = true;
  for (const OdDbObjectId& id : ids) {
    ASSERT_EQ(ovdbGetSdsName(entity, id), eOk);
    // The first call passes no set and so creates one holding the entity; later calls add to that
    // same set.
    ASSERT_EQ(sds_ssadd(entity, first ? nullptr : set, set), RTNORM);
    first = false;
  }
  ASSERT_EQ(sds_sssetfirst(nullptr, set), RTNORM);
  sds_ssfree(set);
}

void selectAsPrevious(std::initializer_list<OdDbObjectId> ids) {
  selectAsPickfirst(ids);
  // The implied selection takes the grips and becomes the previous set.
  sds_name previous;
  ASSERT_EQ(sds_ssget(u"_I", nullptr, nullptr, nullptr, previous), RTNORM);
  sds_ssfree(previous);
  // Clearing has to follow the sds_ssget above, which needs the implied selection still in place.
  selectAsPickfirst({});
}
