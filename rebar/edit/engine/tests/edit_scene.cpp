/*
 * Builds the drawings that the tests edit, from the bottom up: a definition is made in memory and
 * stored, references name it by id, and bar cuts name those references in turn. Some links run
 * both ways, so drawing a reference or a bar cut also enters its id in the formwork cut or cut
 * view that lists it. Marks share one formwork cut, `home`, made when first needed. ModuleScene
 * adds two libraries, which its SetUp must load before the dialogs can be given answers and
 * TearDown frees.
 */
#include "edit_scene.h"

#include "DbBlockTableRecord.h"
#include "DbSymbolTable.h"
#include "PvReoDbObjectPointer.h"
#include "RxDynamicLinker.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinitionRing.h"
#include "YlRcCutView.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "YlRcKeywordArray.h"
#include "YlRcBarItems.h"
#include "module_log.h"
#include "win/text.h"

// Scales the definition's points to drawing units before applying the reference's matrix, because
// the matrix places the bar in drawing units. If either object fails to open, the test is marked
// failed and the result is empty, so callers should check the size before indexing.
std::vector<OdGePoint3d> PlacedVertices(const OdDbObjectId& ref) {
  PvReoDbObjectPointer<YlRcBarReference> reference(ref, OdDb::kForRead);
  EXPECT_EQ(reference.openStatus(), eOk);
  if (reference.openStatus() != eOk) return {};
  OdGeMatrix3d m;
  reference.object()->getMatrix(0, m);
  PvReoDbObjectPointer<YlRcBarDefinition> definition(reference.object()->getBarDefinitionId(), OdDb::kForRead);
  EXPECT_EQ(definition.openStatus(), eOk);
  YlRcBarVertexArray vertices;
  if (definition.openStatus() == eOk)
    definition.object()->getVertices(vertices, nullptr, nullptr, nullptr, nullptr, nullptr);
  std::vector<OdGePoint3d> out;
  for (int32_t i = 0; i < vertices.length(); ++i) {
    const OdGePoint3d& p = vertices[i]->point;
    out.push_back(OdGePoint3d(ToDrawingUnits(p.x), ToDrawingUnits(p.y), ToDrawingUnits(p.z)).transformBy(m));
  }
  return out;
}

void EditScene::SetUpTestSuite() { odrxDynamicLinker()->loadModule(OdString(u"PvReoEdit.orx"), false); }

// The edit state is reached through a free function and not held by the fixture, so what one test
// leaves there would reach the next.
void EditScene::SetUp() {
  EditState().lastSegmentObject = OdDbObjectId();
  EditState().schemes.clear();
}

OdDbObjectId EditScene::layer(const char16_t* name, bool locked, int16_t colorIndex, bool change) {
  OdDbLayerTablePtr table = db()->getLayerTableId().safeOpenObject(OdDb::kForWrite);
  OdDbObjectId id = table->getAt(OdString(name));
  // With `change` false an existing layer is returned untouched, so reference() and barCut() can
  // make sure of their layer without unlocking one that the test locked earlier.
  if (!id.isNull() && !change) return id;
  if (id.isNull()) {
    OdDbLayerTableRecordPtr record = OdDbLayerTableRecord::createObject();
    record->setName(OdString(name));
    id = table->add(record);
  }
  // A layer just added is opened again here; the pointer that created it ended with the block
  // above.
  OdDbLayerTableRecordPtr record = id.safeOpenObject(OdDb::kForWrite);
  record->setIsLocked(locked);
  record->setColorIndex(colorIndex);
  return id;
}

OdDbObjectId EditScene::store(YlRcBarDefinitionPtr definition, const char16_t* mark, const char16_t* grade,
                              const char16_t* name, bool inFormwork) {
  definition->setNrItemSimple(mark);
  if (inFormwork) {
    if (home.isNull()) home = formworkCut();
    definition->appendFormworkCut(home);
  }
  // The grade buffer is replaced by hand: the old array is freed, and the new one has room for the
  // terminator, so "B500B" takes 6 characters.
  delete[] definition->barMaterial;
  const std::u16string g = grade;
  definition->barMaterial = new OdChar[g.size() + 1];
  std::copy(g.c_str(), g.c_str() + g.size() + 1, definition->barMaterial);
  definition->setName(name);
  return db()->addOdDbObject(definition.get());
}

OdDbObjectId EditScene::mark(const char16_t* text, std::initializer_list<V> points, double d, double fillet,
                             const char16_t* grade) {
  YlRcBarDefinitionPtr definition = makeBar(points, d);
  const OdDbObjectId id = store(definition, text, grade);
  if (fillet > 0.0) {
    OdArray<double> fillets;
    // One radius per vertex, with 0 at both ends where nothing bends: four points and a fillet of
    // 0.04 give 0, 0.04, 0.04, 0.
    for (size_t i = 0; i < points.size(); ++i) fillets.append(i == 0 || i + 1 == points.size() ? 0.0 : fillet);
    YlRcBarDefinitionPtr open = id.safeOpenObject(OdDb::kForWrite);
    open->setBarFillet(fillets, true, nullptr, nullptr, nullptr);
  }
  return id;
}

OdDbObjectId EditScene::ring(const char16_t* text, double D, double angle, double d) {
  // kOdRxObjAttach takes over the count that `new` starts with; adding another would leave the
  // ring alive after its last pointer.
  YlRcBarDefinitionPtr definition(new YlRcBarDefinitionRing(D, OdGeMatrix3d::kIdentity, 0.0, angle, 0, 0, nullptr,
                                                            nullptr, 0.0, 0.0, d, u"B500B", 0.0, u"1", 0, 0, true,
                                                            -1, 0, u"TT12;ring", -1.0, -1.0),
                                  kOdRxObjAttach);
  return store(definition, text, u"B500B", u"TT12;ring");
}

OdDbObjectId EditScene::append(OdDbEntity* entity) {
  OdDbBlockTableRecordPtr space = db()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  return space->appendOdDbEntity(entity);
}

OdDbObjectId EditScene::rowCut(const OdDbObjectId& row, int bars, double spacing) {
  YlRcBarRowCutPtr cut = YlRcBarRowCut::createObject();
  cut->setRefId(row);
  OdArray<OdGeMatrix3d> matrices;
  OdArray<bool> inCut;
  for (int i = 0; i < bars; ++i) {
    // The first bar stays in place: 3 bars at spacing 200 are shifted by 0, 200 and 400. Both
    // arrays grow together, one entry per bar.
    matrices.append(OdGeMatrix3d::translation(OdGeVector3d(0, spacing * i, 0)));
    inCut.append(true);
  }
  cut->setTransMatrixArray(matrices, inCut);
  return append(cut.get());
}

OdDbObjectId EditScene::reference(const OdDbObjectId& definition, const OdDbObjectId& formworkCut,
                                  const char16_t* layerName, int16_t colorIndex, double linetypeScale) {
  layer(layerName, false, 7, false);
  YlRcBarReferencePtr bar = YlRcBarReference::createObject();
  bar->barDefinitionId = definition;
  bar->formworkCutId = formworkCut;
  const OdDbObjectId id = append(bar.get());
  // The layer is set by name once the bar is in the drawing whose layer table holds that name.
  bar->setLayer(OdString(layerName));
  bar->setColorIndex(colorIndex);
  bar->setLinetypeScale(linetypeScale);
  bar.release();
  if (!formworkCut.isNull()) {
    YlRcFormworkCutPtr cut = formworkCut.safeOpenObject(OdDb::kForWrite);
    cut->appendBarReference(id);
    YlRcBarDefinitionPtr def = definition.safeOpenObject(OdDb::kForWrite);
    OdArray<OdDbObjectId> listed;
    def->getFormworkCut(&listed);
    // A second reference of the same mark in this cut finds the cut already listed, as does a mark
    // that store() put in `home`; a mark may still gain further cuts.
    if (!listed.contains(formworkCut)) def->appendFormworkCut(formworkCut);
  }
  return id;
}

OdDbObjectId EditScene::formworkCut(const char16_t* concreteClass) {
  YlRcFormworkPtr formwork = YlRcFormwork::createObject();
  formwork->setConcreteClass(concreteClass);
  const OdDbObjectId formworkId = append(formwork.get());
  formwork.release();
  YlRcFormworkCutPtr cut = YlRcFormworkCut::createObject();
  cut->setFormworkId(formworkId);
  return append(cut.get());
}

OdDbObjectId EditScene::formworkOf(const OdDbObjectId& formworkCut) {
  YlRcFormworkCutPtr cut = formworkCut.safeOpenObject(OdDb::kForRead);
  return cut->getFormworkId();
}

OdDbObjectId EditScene::barCut(const OdDbObjectId& reference, const OdDbObjectId& formworkCut,
                               const OdGeMatrix3d& placement, const char16_t* layerName) {
  layer(layerName, false, 7, false);
  YlRcBarCutPtr cut = YlRcBarCut::createObject();
  cut->setRefId(reference);
  cut->setFormCutId(formworkCut);
  cut->setBarMatTransForm(placement);
  const OdDbObjectId id = append(cut.get());
  cut->setLayer(OdString(layerName));
  cut.release();
  YlRcFormworkPtr formwork = formworkOf(formworkCut).safeOpenObject(OdDb::kForWrite);
  OdArray<OdDbObjectId> views;
  formwork->getCutViews(views);
  OdDbObjectId viewId;
  // The element's first cut view is reused, so later bar cuts of the same element land in one
  // view.
  if (views.isEmpty()) {
    YlRcCutViewPtr view = YlRcCutView::createObject();
    viewId = append(view.get());
    formwork->appendCutView(viewId);
  } else {
    viewId = views[0];
  }
  YlRcCutViewPtr view = viewId.safeOpenObject(OdDb::kForWrite);
  view->appendBarCutId(id);
  return id;
}

BarEditParams EditScene::fill(std::initializer_list<OdDbObjectId> selection, bool rowOption) {
  BarEditParams params;
  OdArray<OdDbObjectId> ids;
  for (const OdDbObjectId& id : selection) ids.append(id);
  // The working data goes into the fixture's `work`, so it outlives this call and a later fill
  // uses the same object.
  FillEditParams(ids, 0, params, work, rowOption);
  return params;
}

void ModuleScene::SetUp() {
  EditScene::SetUp();
  dialogs = LoadLibraryW(win::utf8ToUtf16(std::string(EDIT_TEST_MODS) + "/full/PvReoEdit.dll").c_str());
  items = LoadLibraryW(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoItemManager.orx").c_str());
  ASSERT_NE(dialogs, nullptr);
  ASSERT_NE(items, nullptr);
  procOf<void (*)()>(dialogs, "EditDlg_Clear")();
  answer(-1);
  // dictMark() uses `home` directly, without the creation on demand that store() has, so it must
  // exist before the test body.
  if (home.isNull()) home = formworkCut();
}

// Runs even when SetUp stopped at a failed ASSERT, hence the null checks. The dialog log is
// cleared while its library is still loaded.
void ModuleScene::TearDown() {
  DiscardSavedDefinition();
  if (dialogs) {
    procOf<void (*)()>(dialogs, "EditDlg_Clear")();
    FreeLibrary(dialogs);
  }
  if (items) FreeLibrary(items);
}

void ModuleScene::answer(int32_t value) { procOf<void (*)(int32_t)>(dialogs, "EditDlg_SetAnswer")(value); }

// Reading the calls also empties the log, so the next look counts just the calls made since.
std::vector<std::string> ModuleScene::dialogCalls() { return takeModuleLog(dialogs, "EditDlg_Log", "EditDlg_Clear"); }

OdDbObjectId ModuleScene::dictMark(int32_t number, std::initializer_list<V> points, double d) {
  YlRcBarDefinitionPtr bar = makeBar(points, d);
  bar->setNrItemSimple(win::format(u"%d", number).c_str());
  bar->appendFormworkCut(home);
  OdDbObjectId id;
  // The mark enters through the bar dictionary, not by a plain add to the database as in store().
  // A nonzero result fails the test but does not stop it.
  EXPECT_EQ(YlRcBarItems(db()).mergeDef(bar.get(), id), 0);
  return id;
}

std::u16string ModuleScene::markOf(const OdDbObjectId& definition) {
  // The `true` lets an erased definition be opened, so its mark can still be read after an edit
  // has replaced it.
  YlRcBarDefinitionPtr d = YlRcBarDefinition::cast(definition.safeOpenObject(OdDb::kForRead, true));
  return d->getNrItem();
}

// Opens without asking for erased objects, so an erased one is refused; any other failure to open
// counts as erased too.
bool ModuleScene::erased(const OdDbObjectId& id) {
  OdDbObjectPtr object;
  return id.openObject(object, OdDb::kForRead) != eOk;
}

std::u16string SaidForText(int32_t id) {
  OdString known;
  GetTextById(known, id);
  // With no text found, id 5068 gives "5068".
  return known.isEmpty() ? std::u16string(win::format(u"%d", id)) : std::u16string(known.c_str());
}
