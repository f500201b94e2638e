// The editing commands of placed bars end to end in Orva.exe through the loader, saved and reopened
// strictly. YlRcRestoreBind, its progress window from the real PvReoBarEdit.dll, repairs a drawing with
// each kind of broken link (cut line marks included) in one run; YlRcMirrorRowRef, picking through the crossing selection, turns a
// row over and back; YlRcDimMeasureByCut, the 2D image picked by handle, sets DIMSCALE and DIMLFAC from a
// view of scale 2; YlRcCopyBars copies a bar into the cut of a second view; the row distance editor, run
// by a test command (EditProbe.orx), is scripted in its modeless window while the prompt waits;
// YlRcCreateRowFromBars joins two bars picked in the plan into a row. Folders kept in build/tests/<name>-run/.
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "cut_view_fixture.h"
#include "DbAuditInfo.h"
#include "DbBlockTableRecord.h"
#include "PvReoBaseExports.h"
#include "PvReoDbObjectPointer.h"
#include "RxDynamicLinker.h"
#include "YardDefinitions.h"
#include "YlRcBarBaseDefinition.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinitionBinder.h"
#include "YlRcBarItems.h"
#include "YlRcBarReference.h"
#include "YlRcCutView.h"
#include "YlRcCutViewMark.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "YlRcFormworkCut2d.h"
#include "definition_env.h"
#include "drawing_read.h"
#include "formwork_element.h"
#include "host_run.h"
#include "placing_fixture.h"
#include "row_env.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

OdDbObjectId Reference(OdDbDatabase* db, OdDbObjectId definition, OdDbObjectId cut,
                       const OdGePoint3d& at = OdGePoint3d::kOrigin, const OdGeVector3d& y = OdGeVector3d::kYAxis,
                       const OdGeVector3d& z = OdGeVector3d::kZAxis) {
  OdDbObjectPtr r(new YlRcBarReference(at, OdGeVector3d::kXAxis, y, z, cut, definition, YlRcCoverArray({0.0, 0.0}),
                                       1.0),
                  kOdRxObjAttach);
  OdDbEntity::cast(r)->setDatabaseDefaults(db);
  return appendToModel(db, OdDbEntity::cast(r).get());
}

// A bar cut of the reference in the view, listed by the view when listed is set.
OdDbObjectId BarCut(OdDbDatabase* db, OdDbObjectId reference, OdDbObjectId view, bool listed) {
  YlRcBarCutPtr c(new YlRcBarCut, kOdRxObjAttach);
  c->setRefId(reference);
  c->setCutViewId(view);
  const OdDbObjectId id = appendToModel(db, c.get());
  if (listed) {
    PvReoDbObjectPointer<YlRcCutView> v(view, OdDb::kForWrite);
    EXPECT_EQ(v.openStatus(), eOk);
    if (v.openStatus() == eOk) v.object()->appendBarCutId(id);
  }
  return id;
}

std::string Handle(OdDbObjectId id) { return win::utf16ToUtf8(id.getHandle().ascii().c_str()); }

OdDbObjectId ById(OdDbDatabase* db, const std::string& handle) {
  return db->getOdDbObjectId(OdDbHandle(win::utf8ToUtf16(handle).c_str()));
}

// A fresh folder for the run, with the plug-ins the test reads back with loaded here.
fs::path RunFolder(const char* name) {
  const fs::path dir = fs::path(ORVA_BIN_DIR).parent_path() / "tests" / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (const char* module : {"PvReoFormwork.orx", "PvReoCutView.orx", "PvReoBar.orx"})
    EXPECT_FALSE(odrxDynamicLinker()->loadModule(OdString(win::utf8ToUtf16(module).c_str())).isNull()) << module;
  return dir;
}

}  // namespace

TEST(EditHost, RestoringBindingsRepairsEachKindOfBrokenLinkInOneRun) {
  const fs::path dir = RunFolder("restore-bind-run");
  std::map<std::string, std::string> h;
  {
    ScratchDrawing drawing;
    OdDbDatabase* db = drawing.get();
    FormworkElement element(db);
    const OdDbObjectId plain = Store(Bar({{0, 0, 0}, {1, 0, 0}}, u"1", 0.01));
    const OdDbObjectId spatial = Store(Bar({{0, 0, 0}, {1, 0, 1}}, u"2", 0.01, 54));
    // References their formwork cut does not list.
    const OdDbObjectId one = Reference(db, plain, element.cuts[0]), two = Reference(db, plain, element.cuts[0]),
                       three = Reference(db, spatial, element.cuts[0]);
    // The definition lists a formwork cut that holds none of its references.
    {
      PvReoDbObjectPointer<YlRcBarDefinition> d(plain, OdDb::kForWrite);
      ASSERT_EQ(d.openStatus(), eOk);
      d.object()->appendFormworkCut(element.cuts[1]);
    }
    const OdDbObjectId view =
        appendToModel(db, YlRcCutViewPtr(new YlRcCutView(element.id, element.cuts[0]), kOdRxObjAttach).get());
    // A bar cut its view does not list; two bar cuts of one reference in one view.
    // A mark naming the view, which names no mark; a second view naming a mark that names no view.
    YlRcCutViewMarkPtr mark = YlRcCutViewMark::createObject();
    mark->setMarkCutId(view);
    h["mark"] = Handle(appendToModel(db, mark.get()));
    const OdDbObjectId lostMark = appendToModel(db, YlRcCutViewMark::createObject().get());
    YlRcCutViewPtr named(new YlRcCutView(element.id, element.cuts[1]), kOdRxObjAttach);
    named->appendOwnerLine(lostMark);
    h["named"] = Handle(appendToModel(db, named.get()));
    h["lostMark"] = Handle(lostMark);
    h["unlisted"] = Handle(BarCut(db, one, view, false));
    h["first"] = Handle(BarCut(db, two, view, true));
    h["second"] = Handle(BarCut(db, two, view, true));
    h["plain"] = Handle(plain);
    h["spatial"] = Handle(spatial);
    h["one"] = Handle(one);
    h["two"] = Handle(two);
    h["three"] = Handle(three);
    h["view"] = Handle(view);
    h["cut0"] = Handle(element.cuts[0]);
    h["cut1"] = Handle(element.cuts[1]);
    odDbWriteFile(db, OdString((dir / "broken.dwg").u16string().c_str()), OdDb::kDwg);
  }
  const std::string run = RunOrva(dir, "restore", "OPEN\nbroken.dwg\nYlRcRestoreBind\nSAVEAS\nrepaired.dwg\nQUIT\n");
  OdDbDatabasePtr db = ReadStrictly(dir / "repaired.dwg");
  ASSERT_FALSE(db.isNull()) << run;
  auto at = [&](const char* name) { return ById(db.get(), h[name]); };

  // The spatial shape stored as a spatial definition under its mark, its reference re-pointed.
  EXPECT_TRUE(at("spatial").isNull() || at("spatial").isErased()) << run;
  YlRcBarReferencePtr three = YlRcBarReference::cast(at("three").openObject());
  ASSERT_FALSE(three.isNull()) << run;
  const OdDbObjectId converted = three->getBarDefinitionId();
  YlRcBarDefinitionSpatialPtr spatial = YlRcBarDefinitionSpatial::cast(converted.openObject());
  ASSERT_FALSE(spatial.isNull()) << run;
  EXPECT_EQ(std::u16string(spatial->getNrItem()), u"2") << run;

  // Every reference in its formwork cut's list.
  YlRcFormworkCutPtr cut = YlRcFormworkCut::cast(at("cut0").openObject());
  ASSERT_FALSE(cut.isNull());
  OdArray<OdDbObjectId> held;
  cut->getReferences(at("plain"), held);
  EXPECT_TRUE(held.contains(at("one")) && held.contains(at("two"))) << run;
  held.clear();
  cut->getReferences(converted, held);
  EXPECT_TRUE(held.contains(at("three"))) << run;

  // The formwork cut without its references dropped from the definition.
  YlRcBarDefinitionPtr plain = YlRcBarDefinition::cast(at("plain").openObject());
  ASSERT_FALSE(plain.isNull());
  OdArray<OdDbObjectId> cuts;
  plain->getFormworkCut(&cuts);
  EXPECT_FALSE(cuts.contains(at("cut1"))) << run;

  // The view lists the unlisted bar cut and keeps the first of the two of one reference.
  YlRcCutViewPtr view = YlRcCutView::cast(at("view").openObject());
  ASSERT_FALSE(view.isNull());
  OdArray<OdDbObjectId> barCuts;
  view->getBarCutsId(barCuts);
  EXPECT_TRUE(barCuts.contains(at("unlisted"))) << run;
  EXPECT_TRUE(barCuts.contains(at("first"))) << run;
  EXPECT_FALSE(barCuts.contains(at("second"))) << run;
  EXPECT_TRUE(at("second").isNull() || at("second").isErased()) << run;
  // The view and the second mark take the marks' and the view's links back.
  EXPECT_EQ(view->getCutOwnerMark(), at("mark")) << run;
  YlRcCutViewMarkPtr lostMark = YlRcCutViewMark::cast(at("lostMark").openObject());
  ASSERT_FALSE(lostMark.isNull()) << run;
  EXPECT_EQ(lostMark->getMarkCutId(), at("named")) << run;
  // The progress window opened and closed.
  EXPECT_NE(run.find("141"), std::string::npos) << run;
}

TEST(EditHost, MirroringARowTwiceTurnsItOverAndBack) {
  const fs::path dir = RunFolder("mirror-run");
  std::string row;
  OdGeVector3d start;
  {
    ScratchDrawing drawing;
    OdDbDatabase* db = drawing.get();
    const OdDbObjectId definition = Store(Bar({{0, 0, 0}, {1, 0, 0}}, u"1", 0.01));
    YlRcBarRowReferencePtr made = makeRow(definition, {{0, 0}, {0, 3000}}, 0, {{2, 1000}}, 0);
    made->setDatabaseDefaults(db);
    start = made->refDirection;
    row = Handle(appendToModel(db, made.get()));
    odDbWriteFile(db, OdString((dir / "row.dwg").u16string().c_str()), OdDb::kDwg);
  }
  const std::string run = RunOrva(dir, "mirror", "OPEN\nrow.dwg\n"
                                  "YlRcMirrorRowRef\n0,1000\nSAVEAS\nonce.dwg\n"
                                  "YlRcMirrorRowRef\n0,1000\nSAVEAS\ntwice.dwg\nQUIT\n");
  auto direction = [&](const char* file) {
    if (!fs::exists(dir / file)) return OdGeVector3d();
    OdDbDatabasePtr db = ReadStrictly(dir / file);
    if (db.isNull()) return OdGeVector3d();
    YlRcBarRowReferencePtr r = YlRcBarRowReference::cast(ById(db.get(), row).openObject());
    return r.isNull() ? OdGeVector3d() : r->refDirection;
  };
  EXPECT_TRUE(direction("once.dwg").isEqualTo(-start)) << run;
  EXPECT_TRUE(direction("twice.dwg").isEqualTo(start)) << run;
}

TEST(EditHost, DimensioningByACutTakesTheDrawingScaleAndTheViewsReciprocal) {
  const fs::path dir = RunFolder("dimension-run");
  std::string image;
  {
    ScratchDrawing drawing;
    OdDbDatabase* db = drawing.get();
    const OdDbObjectId element = appendToModel(db, YlRcFormwork::createObject().get());
    YlRcFormworkCutPtr cut = YlRcFormworkCut::createObject();
    cut->setFormworkId(element);
    cut->setCoordSystem(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis);
    const OdDbObjectId cutId = appendToModel(db, cut.get());
    YlRcCutViewPtr view(new YlRcCutView(element, cutId), kOdRxObjAttach);
    view->setScaleFactor(2.0);
    const OdDbObjectId viewId = appendToModel(db, view.get());
    YlRcFormworkCut2dPtr cut2d(new YlRcFormworkCut2d(cutId, 1.0), kOdRxObjAttach);
    cut2d->setCutViewId(viewId);
    image = Handle(appendToModel(db, cut2d.get()));
    CutAlongItsCut(viewId, cutId, ById(db, image));
    {
      PvReoDbObjectPointer<YlRcFormwork> e(element, OdDb::kForWrite);
      e.object()->appendCutView(viewId);
    }
    SetActualFormwork(element);
    odDbWriteFile(db, OdString((dir / "view.dwg").u16string().c_str()), OdDb::kDwg);
  }
  const std::string run =
      RunOrva(dir, "dimension", "OPEN\nview.dwg\nYlRcDimMeasureByCut\n#" + image + "\nSAVEAS\nset.dwg\nQUIT\n");
  ASSERT_TRUE(fs::exists(dir / "set.dwg")) << run;
  OdDbDatabasePtr db = ReadStrictly(dir / "set.dwg");
  ASSERT_FALSE(db.isNull()) << run;
  EXPECT_EQ(db->getDIMSCALE(), 50.0) << run;
  EXPECT_EQ(db->getDIMLFAC(), 0.5) << run;
  EXPECT_NE(run.find("0.5"), std::string::npos) << run;
}

namespace {

// Two cut views of one element, each of its own element cut (the second 100 higher, its view 10000 to the
// right), and a bar of the first cut, listed by it and shown in the first view. extra adds to the drawing
// before it is written to views.dwg.
struct TwoViews {
  using Extra = std::function<void(OdDbDatabase*, OdDbObjectId definition, const OdDbObjectId* cuts)>;
  explicit TwoViews(const fs::path& dir, const Extra& extra = Extra()) {
    ScratchDrawing drawing;
    OdDbDatabase* db = drawing.get();
    const OdDbObjectId definition = Store(Bar({{0, 0, 0}, {1, 0, 0}}, u"1", 0.01));
    const OdDbObjectId element = appendToModel(db, YlRcFormwork::createObject().get());
    OdDbObjectId cutIds[2], views[2], images[2];
    for (int i = 0; i < 2; ++i) {
      YlRcFormworkCutPtr cut = YlRcFormworkCut::createObject();
      cut->setFormworkId(element);
      cut->setCoordSystem(OdGePoint3d(0, 0, 100.0 * i), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                          OdGeVector3d::kZAxis);
      cutIds[i] = appendToModel(db, cut.get());
      YlRcCutViewPtr view(new YlRcCutView(element, cutIds[i]), kOdRxObjAttach);
      view->setCoordSystem(OdGePoint3d(10000.0 * i, 0, 0), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                           OdGeVector3d::kZAxis);
      views[i] = appendToModel(db, view.get());
      YlRcFormworkCut2dPtr image(new YlRcFormworkCut2d(cutIds[i], 1.0), kOdRxObjAttach);
      image->setCutViewId(views[i]);
      images[i] = appendToModel(db, image.get());
      CutAlongItsCut(views[i], cutIds[i], images[i]);
      PvReoDbObjectPointer<YlRcFormwork> e(element, OdDb::kForWrite);
      e.object()->appendCutView(views[i]);
      cuts[i] = Handle(cutIds[i]);
    }
    const OdDbObjectId reference =
        appendToModel(db, new YlRcBarReference(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                               OdGeVector3d::kZAxis, cutIds[0], definition,
                                               YlRcCoverArray({0.0, 0.0}), 1.0));
    {
      PvReoDbObjectPointer<YlRcFormworkCut> cut(cutIds[0], OdDb::kForWrite);
      cut.object()->appendBarReference(reference);
    }
    barCut = Handle(BarCut(db, reference, views[0], true));
    source = Handle(reference);
    target = Handle(images[1]);
    if (extra) extra(db, definition, cutIds);
    SetActualFormwork(element);
    odDbWriteFile(db, OdString((dir / "views.dwg").u16string().c_str()), OdDb::kDwg);
  }
  std::string barCut, target, source, cuts[2];
};

}  // namespace

TEST(EditHost, CopyingBarsPutsTheCopyIntoTheTargetViewsCut) {
  const fs::path dir = RunFolder("copy-run");
  const TwoViews drawn(dir);
  const std::string &barCut = drawn.barCut, &target = drawn.target, &source = drawn.source;
  const std::string* cutHandles = drawn.cuts;
  const std::string run = RunOrva(dir, "copy", "OPEN\nviews.dwg\nYlRcCopyBars\n#" + barCut + "\n\n0,0\n10000,0\n#" +
                                                   target + "\nSAVEAS\ncopied.dwg\nQUIT\n");
  ASSERT_TRUE(fs::exists(dir / "copied.dwg")) << run;
  OdDbDatabasePtr db = ReadStrictly(dir / "copied.dwg");
  ASSERT_FALSE(db.isNull()) << run;
  auto referencesOf = [&](const std::string& cut) {
    OdArray<OdDbObjectId> all;
    YlRcFormworkCutPtr c = YlRcFormworkCut::cast(ById(db.get(), cut).openObject());
    if (c.isNull()) return all;
    YlRcBarReferencePtr original = YlRcBarReference::cast(ById(db.get(), source).openObject());
    if (!original.isNull()) c->getReferences(original->getBarDefinitionId(), all);
    return all;
  };
  const OdArray<OdDbObjectId> copies = referencesOf(cutHandles[1]);
  ASSERT_EQ(copies.size(), 1u) << run;
  EXPECT_EQ(referencesOf(cutHandles[0]).size(), 1u) << run;
  YlRcBarReferencePtr copy = YlRcBarReference::cast(copies[0].openObject());
  ASSERT_FALSE(copy.isNull()) << run;
  EXPECT_NE(Handle(copy->objectId()), source);
  EXPECT_EQ(Handle(copy->getFormworkCutId()), cutHandles[1]) << run;
  // Moved from the plane of the first cut to that of the second.
  EXPECT_NEAR(copy->getInsPoint(-1).z, 100.0, 1e-9) << run;
}

// A bar in no element cut is a plain bar: YlRcCopyBars' copy of a bar picked as a plain object is one, and
// COPY copies one as one. A bar naming a cut that does not list it (as that copy was once made) is
// copied into that cut. After each edit every bar's cut lists it but that one's, no cut lists a bar
// naming another, every entity audits clean, U gives the drawing back and U, REDO the edit.
TEST(EditHost, ABarInNoElementCutIsCopiedAsOneAndEveryCutListsWhatNamesIt) {
  const fs::path dir = RunFolder("plain-copy-run");
  std::string plain, unlisted;
  const TwoViews drawn(dir, [&](OdDbDatabase* db, OdDbObjectId definition, const OdDbObjectId* cuts) {
    plain = Handle(Reference(db, definition, OdDbObjectId(), OdGePoint3d(0, 500, 0)));
    unlisted = Handle(Reference(db, definition, cuts[0], OdGePoint3d(0, 1000, 0)));
  });
  struct Read {
    bool read = false;
    int bars = 0, inNoCut = 0, inTarget = 0, misnamed = 0, auditErrors = 0;
    std::vector<std::string> unlistedBars;  // bars naming a cut that does not list them
    std::map<OdUInt64, std::pair<OdString, std::vector<OdUInt8>>> records;
  };
  auto readBack = [&](const fs::path& file) {
    Read r;
    if (!fs::exists(file)) return r;
    OdDbDatabasePtr db = ReadStrictly(file);
    if (db.isNull()) return r;
    r.read = true;
    r.records = contents(db.get());
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
      OdDbObjectPtr object = it->objectId().openObject();
      OdDbAuditInfo audit;
      r.auditErrors += object->audit(&audit) != eOk || audit.numErrors() != 0;
      if (const YlRcBarReference* bar = YlRcBarReference::cast(object).get()) {
        ++r.bars;
        const OdDbObjectId named = bar->getFormworkCutId();
        r.inNoCut += named.isNull();
        r.inTarget += Handle(named) == drawn.cuts[1];
        YlRcFormworkCutPtr cut = YlRcFormworkCut::cast(named.openObject());
        if (!named.isNull() && (cut.isNull() || !cut->holdsReference(it->objectId())))
          r.unlistedBars.push_back(Handle(it->objectId()));
      } else if (const YlRcFormworkCut* cut = YlRcFormworkCut::cast(object).get()) {
        OdArray<OdDbObjectId> listed;
        cut->getReferenceIdArray(listed);
        for (const OdDbObjectId& id : listed) {
          YlRcBarReferencePtr bar = YlRcBarReference::cast(id.openObject());
          r.misnamed += bar.isNull() || bar->getFormworkCutId() != it->objectId();
        }
      }
    }
    return r;
  };
  const Read was = readBack(dir / "views.dwg");
  ASSERT_TRUE(was.read);
  ASSERT_EQ(was.unlistedBars, std::vector<std::string>{unlisted});
  const std::string copyBars = "YlRcCopyBars\n#" + drawn.barCut + "\n#" + drawn.source + "\n\n0,0\n10000,0\n#" +
                               drawn.target + "\n";
  const struct {
    const char* what;
    std::string edit;
    int steps, bars, inNoCut, inTarget;
    std::vector<std::string> unlistedBars;
  } cases[] = {
      // The bar copied into the target cut, and the picked bar itself plainly.
      {"copy bars", copyBars, 1, 5, 2, 1, {unlisted}},
      {"copy bars, then COPY of the plain copy", copyBars + "COPY\nL\n\n0,0\n0,100\n", 2, 6, 3, 1, {unlisted}},
      {"copy bars, then erase and restore the plain copy", copyBars + "ERASE\nL\n\nOOPS\n", 3, 5, 2, 1, {unlisted}},
      {"COPY of a bar in no cut", "COPY\n#" + plain + "\n\n0,0\n0,100\n", 1, 4, 2, 0, {unlisted}},
      {"COPY of a bar its cut does not list", "COPY\n#" + unlisted + "\n\n0,0\n0,100\n", 1, 4, 1, 0, {unlisted}},
      {"erase and restore a bar in no cut", "ERASE\n#" + plain + "\n\nOOPS\n", 2, 3, 1, 0, {unlisted}},
      // Restored, a bar is listed by the cut it names.
      {"erase and restore a bar its cut does not list", "ERASE\n#" + unlisted + "\n\nOOPS\n", 2, 3, 1, 0, {}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    const std::string name = std::to_string(&k - cases);
    std::string undo, redo = "U\nREDO\n";
    for (int i = 0; i < k.steps; ++i) undo += "U\n";
    const std::string open = "OPEN\nviews.dwg\n" + k.edit;
    const std::string out = RunOrva(dir, name, open + "SAVEAS\n" + name + ".dwg\nQUIT\n") +
                            RunOrva(dir, name + "-u", open + undo + "SAVEAS\n" + name + "-u.dwg\nQUIT\n") +
                            RunOrva(dir, name + "-r", open + redo + "SAVEAS\n" + name + "-r.dwg\nQUIT\n");
    EXPECT_EQ(out.find("Failed:"), std::string::npos) << out;
    const Read after = readBack(dir / (name + ".dwg"));
    ASSERT_TRUE(after.read) << out;
    EXPECT_EQ(after.bars, k.bars) << out;
    EXPECT_EQ(after.inNoCut, k.inNoCut) << out;
    EXPECT_EQ(after.inTarget, k.inTarget) << out;
    EXPECT_EQ(after.unlistedBars, k.unlistedBars) << out;
    EXPECT_EQ(after.misnamed, 0) << out;
    EXPECT_EQ(after.auditErrors, 0) << out;
    EXPECT_TRUE(readBack(dir / (name + "-u.dwg")).records == was.records) << out;
    EXPECT_TRUE(readBack(dir / (name + "-r.dwg")).records == after.records) << out;
  }
}

// OOPS after ERASE gives the drawing back as it was: a bar brings back the cut it has in a view (the view
// lays no second one beside it), an element its cuts, views, images and bars. U takes the OOPS back, REDO
// gives it again, and U of the ERASE alone gives the drawing back too.
TEST(EditHost, OopsAfterEraseGivesBackWhatTheEraseTook) {
  const fs::path dir = RunFolder("oops-run");
  std::string element;
  const TwoViews drawn(dir, [&](OdDbDatabase* db, OdDbObjectId, const OdDbObjectId* cuts) {
    // Named, as the element's commands make them: the element's erase takes its cuts, a cut's its bars.
    const OdDbObjectId elementId = YlRcFormworkCut::cast(cuts[0].openObject())->getFormworkId();
    element = Handle(elementId);
    YlRcFormwork::cast(elementId.openObject(OdDb::kForWrite))->setName(u"E");
    for (int i = 0; i < 2; ++i) YlRcFormworkCut::cast(cuts[i].openObject(OdDb::kForWrite))->setName(i ? u"B" : u"A");
    // The bar lists its cut, as the views leave a bar they lay.
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
      YlRcBarCutPtr cut = YlRcBarCut::cast(it->objectId().openObject());
      if (cut.isNull()) continue;
      PvReoDbObjectPointer<YlRcBarReference> bar(cut->getRefId(), OdDb::kForWrite);
      ASSERT_EQ(bar.openStatus(), eOk);
      bar.object()->appendBarCutIdSimple(it->objectId());
    }
    // The second view's depth holds the first cut too: the view lists it, as it does once it has seen a
    // bar of that cut.
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
      YlRcCutViewPtr view = YlRcCutView::cast(it->objectId().openObject(OdDb::kForWrite));
      if (!view.isNull() && view->getFormworkCutId() == cuts[1]) view->setFormCuts({cuts[1], cuts[0]});
    }
  });
  using Records = std::map<OdUInt64, std::pair<OdString, std::vector<OdUInt8>>>;
  auto readBack = [&](const fs::path& file) {
    OdDbDatabasePtr db = fs::exists(file) ? ReadStrictly(file) : OdDbDatabasePtr();
    return db.isNull() ? Records() : contents(db.get());
  };
  // The handles whose records differ, for the message.
  auto differing = [](const Records& a, const Records& b) {
    std::string handles;
    for (const auto& [handle, record] : a)
      if (!b.count(handle) || b.at(handle) != record) handles += " " + std::to_string(handle);
    for (const auto& [handle, record] : b)
      if (!a.count(handle)) handles += " +" + std::to_string(handle);
    return handles;
  };
  const Records was = readBack(dir / "views.dwg");
  ASSERT_FALSE(was.empty());
  const struct {
    const char* what;
    std::string erased;
  } cases[] = {{"a bar with its cut", drawn.source}, {"the element", element}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = "oops-" + std::to_string(&c - cases);
    const std::string erase = "OPEN\nviews.dwg\nERASE\n#" + c.erased + "\n\n";
    const std::string out =
        RunOrva(dir, name, erase + "SAVEAS\n" + name + "-e.dwg\nOOPS\nSAVEAS\n" + name + ".dwg\nU\nSAVEAS\n" +
                               name + "-u.dwg\nREDO\nSAVEAS\n" + name + "-r.dwg\nQUIT\n") +
        RunOrva(dir, name + "-eu", erase + "U\nSAVEAS\n" + name + "-eu.dwg\nQUIT\n");
    EXPECT_EQ(out.find("Failed:"), std::string::npos) << out;
    const Records erased = readBack(dir / (name + "-e.dwg"));
    ASSERT_FALSE(erased.empty()) << out;
    EXPECT_LT(erased.size(), was.size()) << out;
    const auto expectSame = [&](const std::string& file, const Records& expected, const char* step) {
      const Records read = readBack(dir / file);
      EXPECT_TRUE(read == expected) << step << ":" << differing(expected, read) << "\n" << out;
    };
    expectSame(name + ".dwg", was, "OOPS");
    expectSame(name + "-u.dwg", erased, "U of OOPS");
    expectSame(name + "-r.dwg", was, "REDO of OOPS");
    expectSame(name + "-eu.dwg", was, "U of ERASE");
  }
}

// A named element cut (its erase takes the bars it lists along) with a bar naming it that it does not list:
// ERASE of the cut takes its listed bar and leaves the other; U, OOPS, or U and REDO and U again, give the
// cut back listing exactly the bars it listed, the other bar still unlisted and live; so does U of an
// ERASE of both. (OOPS of the other bar lists it, as a restored bar is listed by the cut it names.)
TEST(EditHost, AnErasedCutTakenBackListsTheBarsItListedAndNoOther) {
  const fs::path dir = RunFolder("cut-erase-run");
  std::string unlisted;
  const TwoViews drawn(dir, [&](OdDbDatabase* db, OdDbObjectId definition, const OdDbObjectId* cuts) {
    PvReoDbObjectPointer<YlRcFormworkCut> cut(cuts[0], OdDb::kForWrite);
    cut.object()->setName(u"A");
    unlisted = Handle(Reference(db, definition, cuts[0], OdGePoint3d(0, 1000, 0)));
  });
  struct Read {
    bool read = false, cutLive = false;
    std::vector<std::string> listed, liveBars;
  };
  auto readBack = [&](const fs::path& file) {
    Read r;
    OdDbDatabasePtr db = fs::exists(file) ? ReadStrictly(file) : OdDbDatabasePtr();
    if (db.isNull()) return r;
    r.read = true;
    YlRcFormworkCutPtr cut = YlRcFormworkCut::cast(ById(db.get(), drawn.cuts[0]).openObject());
    r.cutLive = !cut.isNull();
    if (!cut.isNull()) {
      OdArray<OdDbObjectId> ids;
      cut->getReferenceIdArray(ids);
      for (const OdDbObjectId& id : ids) r.listed.push_back(Handle(id));
    }
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
      if (YlRcBarReference::cast(it->objectId().openObject()).get()) r.liveBars.push_back(Handle(it->objectId()));
    return r;
  };
  const Read was = readBack(dir / "views.dwg");
  ASSERT_TRUE(was.read);
  ASSERT_EQ(was.listed, std::vector<std::string>{drawn.source});
  const std::string erase = "ERASE\n#" + drawn.cuts[0] + "\n\n";
  {
    const std::string out = RunOrva(dir, "erased", "OPEN\nviews.dwg\n" + erase + "SAVEAS\nerased.dwg\nQUIT\n");
    const Read r = readBack(dir / "erased.dwg");
    ASSERT_TRUE(r.read) << out;
    EXPECT_FALSE(r.cutLive) << out;
    EXPECT_EQ(std::count(r.liveBars.begin(), r.liveBars.end(), drawn.source), 0) << out;
    EXPECT_EQ(std::count(r.liveBars.begin(), r.liveBars.end(), unlisted), 1) << out;
  }
  const std::string both = "ERASE\n#" + drawn.cuts[0] + "\n#" + unlisted + "\n\n";
  const struct {
    const char* what;
    std::string edit;
  } cases[] = {{"U", erase + "U\n"},
               {"OOPS", erase + "OOPS\n"},
               {"U, REDO, U", erase + "U\nREDO\nU\n"},
               {"both, U", both + "U\n"},
               {"both, U, REDO, U", both + "U\nREDO\nU\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = "back-" + std::to_string(&c - cases);
    const std::string out = RunOrva(dir, name, "OPEN\nviews.dwg\n" + c.edit + "SAVEAS\n" + name + ".dwg\nQUIT\n");
    EXPECT_EQ(out.find("Failed:"), std::string::npos) << out;
    const Read r = readBack(dir / (name + ".dwg"));
    ASSERT_TRUE(r.read) << out;
    EXPECT_TRUE(r.cutLive) << out;
    EXPECT_EQ(r.listed, was.listed) << out;
    EXPECT_EQ(r.liveBars, was.liveBars) << out;
  }
}

TEST(EditHost, TheRowDistanceEditorKeepsAnAppliedLeadOnOkAndPutsTheRowBackOnCancel) {
  const fs::path dir = RunFolder("row-dist-run");
  std::string row;
  double lead = 0.0;
  {
    ScratchDrawing drawing;
    OdDbDatabase* db = drawing.get();
    const OdDbObjectId definition = Store(Bar({{0, 0, 0}, {1, 0, 0}}, u"1", 0.01));
    YlRcBarRowReferencePtr made = makeRow(definition, {{0, 0}, {0, 3400}}, 100, {{3, 1000}}, 300);
    made->setDatabaseDefaults(db);
    lead = made->getPrvOds(false);
    row = Handle(appendToModel(db, made.get()));
    odDbWriteFile(db, OdString((dir / "row.dwg").u16string().c_str()), OdDb::kDwg);
  }
  // Enter at the first bar takes the whole row; the lead is applied in the open dialog while the prompt
  // waits, then OK or Cancel ends the prompt.
  auto edited = [&](const char* name, const char* close) {
    const std::string run = RunOrva(dir, name,
                                    "OPEN\nrow.dwg\nROWDISTEDIT\n#" + row +
                                        "\n\n!window 129\nclick 1018\ntype 1002 \"300\"\nclick 1004\n" + close + "\n!end\n" +
                                        "SAVEAS\n" + name + ".dwg\nQUIT\n",
                                    EDIT_PROBE);
    EXPECT_NE(run.find("ROWDISTEDIT 1"), std::string::npos) << run;
    if (!fs::exists(dir / (std::string(name) + ".dwg"))) return std::make_pair(-1.0, run);
    OdDbDatabasePtr db = ReadStrictly(dir / (std::string(name) + ".dwg"));
    YlRcBarRowReferencePtr r =
        db.isNull() ? YlRcBarRowReferencePtr() : YlRcBarRowReference::cast(ById(db.get(), row).openObject(OdDb::kForWrite));
    return std::make_pair(r.isNull() ? -1.0 : r->getPrvOds(false), run);
  };
  const auto kept = edited("ok", "ok");
  EXPECT_NEAR(kept.first, 300.0, 1e-6) << kept.second;
  const auto restored = edited("cancel", "cancel");
  EXPECT_NEAR(restored.first, lead, 1e-6) << restored.second;
}

TEST(EditHost, ARowFromTwoPickedBarsTakesTheirPlaceOnOk) {
  const fs::path dir = RunFolder("row-from-bars-run");
  std::string picked[2], left;
  {
    ScratchDrawing drawing;
    OdDbDatabase* db = drawing.get();
    const OdDbObjectId definition = Store(Bar({{0, 0, 0}, {1, 0, 0}}, u"1", 0.01));
    FormworkElement element(db);
    // The bars' third axis along -y: they lie in planes square to it, one behind the other along y, so
    // that each is picked apart in the plan.
    auto bar = [&](double y) {
      return Handle(Reference(db, definition, element.cuts[0], OdGePoint3d(0, y, 0), OdGeVector3d::kZAxis,
                              -OdGeVector3d::kYAxis));
    };
    picked[0] = bar(0);
    picked[1] = bar(1000);
    left = bar(2000);
    YlRcBarItems(db).appendItem(1);
    SetActualFormwork(element.id);
    odDbWriteFile(db, OdString((dir / "bars.dwg").u16string().c_str()), OdDb::kDwg);
  }
  const std::string run = RunOrva(dir, "row", "OPEN\nbars.dwg\n!msgbox OK\nYlRcCreateRowFromBars\n0,0\n0,1000\n\n"
                                              "SAVEAS\nrow.dwg\nQUIT\n");
  ASSERT_TRUE(fs::exists(dir / "row.dwg")) << run;
  OdDbDatabasePtr db = ReadStrictly(dir / "row.dwg");
  ASSERT_FALSE(db.isNull()) << run;
  for (const std::string& bar : picked) {
    const OdDbObjectId id = ById(db.get(), bar);
    EXPECT_TRUE(id.isNull() || id.isErased()) << run;
  }
  EXPECT_FALSE(YlRcBarReference::cast(ById(db.get(), left).openObject()).isNull()) << run;
  std::vector<int32_t> rows;
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    YlRcBarRowReferencePtr row = YlRcBarRowReference::cast(it->objectId().openObject());
    if (!row.isNull()) rows.push_back(row->getNrBar(false));
  }
  EXPECT_EQ(rows, (std::vector<int32_t>{2})) << run;
}

// A GRIP of the bar a side view of an element away from the origin lists, whose mark (plain or yard) has
// a second bar in no cut or one its cut does not list: the edited bar takes a new mark, the other keeps
// the old one and its length; U gives both bars the old mark as it was, REDO the edit again.
TEST(EditHost, AGripEditLeavesTheMarksBarInNoCutOrUnlistedAsItWas) {
  const fs::path dir = RunFolder("shared-grip-run");
  struct Read {
    bool read = false;
    std::string editedMark, otherMark;
    double editedLength = 0, otherLength = 0;
  };
  const struct {
    const char* what;
    bool yard, inCut;
  } cases[] = {{"plain, in no cut", false, false},
               {"plain, unlisted", false, true},
               {"yard, in no cut", true, false},
               {"yard, unlisted", true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = "shared-" + std::to_string(&c - cases);
    std::string edited, other;
    {
      ScratchDrawing drawing;
      OdDbDatabase* db = drawing.get();
      FormworkElement element(db);
      OdDbObjectId mark;
      if (c.yard) {
        int32_t number = 5;
        OdDbObjectId base;
        ASSERT_EQ(AppendYardDefinition(Bar({{0, 0, 0}, {1, 0, 0}}, u"5", 0.01), &number, &mark, &base, true, 1.0, 0),
                  YardRequest::kFiled);
      } else {
        mark = Store(Bar({{0, 0, 0}, {1, 0, 0}}, u"1", 0.01));
      }
      const OdDbObjectId cut = element.cuts[1];  // the plane XZ, 200 off the origin
      const auto place = [&](double x, const OdDbObjectId& in) {
        return Reference(db, mark, in, OdGePoint3d(x, 200, 1000), OdGeVector3d::kZAxis, -OdGeVector3d::kYAxis);
      };
      const OdDbObjectId listed = place(0, cut);
      PvReoDbObjectPointer<YlRcFormworkCut>(cut, OdDb::kForWrite).object()->appendBarReference(listed);
      PvReoDbObjectPointer<YlRcBarDefinition>(mark, OdDb::kForWrite).object()->appendFormworkCut(cut);
      edited = Handle(listed);
      other = Handle(place(500, c.inCut ? cut : OdDbObjectId()));
      odDbWriteFile(db, OdString((dir / (name + ".dwg")).u16string().c_str()), OdDb::kDwg);
    }
    auto readBack = [&](const fs::path& file) {
      Read r;
      OdDbDatabasePtr db = fs::exists(file) ? ReadStrictly(file) : OdDbDatabasePtr();
      if (db.isNull()) return r;
      const auto markOf = [&](const std::string& bar, std::string& mark, double& length) {
        YlRcBarReferencePtr b = YlRcBarReference::cast(ById(db.get(), bar).openObject());
        if (b.isNull()) return false;
        YlRcBarDefinitionPtr d = YlRcBarDefinition::cast(b->getBarDefinitionId().openObject());
        if (d.isNull()) return false;
        mark = Handle(d->objectId());
        length = d->vertices->getAt(1)->point.distanceTo(d->vertices->getAt(0)->point);
        return true;
      };
      r.read = markOf(edited, r.editedMark, r.editedLength) && markOf(other, r.otherMark, r.otherLength);
      return r;
    };
    const Read was = readBack(dir / (name + ".dwg"));
    ASSERT_TRUE(was.read);
    ASSERT_EQ(was.editedMark, was.otherMark);
    const std::string grip = "OPEN\n" + name + ".dwg\nGRIP\n#" + edited + "\n1\n1000,0,0\n";
    const std::string out = RunOrva(dir, name, grip + "SAVEAS\n" + name + "-e.dwg\nQUIT\n") +
                            RunOrva(dir, name + "-u", grip + "U\nSAVEAS\n" + name + "-u.dwg\nQUIT\n") +
                            RunOrva(dir, name + "-r", grip + "U\nREDO\nSAVEAS\n" + name + "-r.dwg\nQUIT\n");
    EXPECT_EQ(out.find("were not moved"), std::string::npos) << out;
    for (const char* suffix : {"-e", "-r"}) {
      SCOPED_TRACE(suffix);
      const Read r = readBack(dir / (name + suffix + ".dwg"));
      ASSERT_TRUE(r.read) << out;
      EXPECT_NE(r.editedMark, was.editedMark) << out;
      EXPECT_NEAR(r.editedLength, 2 * was.editedLength, 1e-9) << out;
      EXPECT_EQ(r.otherMark, was.otherMark) << out;
      EXPECT_NEAR(r.otherLength, was.otherLength, 1e-12) << out;
    }
    const Read back = readBack(dir / (name + "-u.dwg"));
    ASSERT_TRUE(back.read) << out;
    EXPECT_EQ(back.editedMark, was.editedMark) << out;
    EXPECT_EQ(back.otherMark, was.otherMark) << out;
    EXPECT_NEAR(back.editedLength, was.editedLength, 1e-12) << out;
    EXPECT_NEAR(back.otherLength, was.otherLength, 1e-12) << out;
  }
}

// A yard mark with a bar in each of two side views of elements away from the origin, the second cut named
// (its erase takes its bar along). The first bar leaves the yard (a GRIP, or its ERASE before the cut's),
// the cut's erase having taken the other: the yard goes. OOPS of the cut brings its bar back, and the yard
// with it, listed by its base; U takes the OOPS back, REDO gives it again.
TEST(EditHost, OopsOfACutBringsBackTheYardItsBarNames) {
  const fs::path dir = RunFolder("yard-oops-run");
  std::string first, second, cutA, yard, base;
  {
    ScratchDrawing drawing;
    OdDbDatabase* db = drawing.get();
    FormworkElement one(db), two(db);
    int32_t number = 5;
    OdDbObjectId mark, baseId;
    ASSERT_EQ(AppendYardDefinition(Bar({{0, 0, 0}, {1, 0, 0}}, u"5", 0.01), &number, &mark, &baseId, true, 1.0, 0),
              YardRequest::kFiled);
    const auto place = [&](double x, const OdDbObjectId& cut) {
      const OdDbObjectId id =
          Reference(db, mark, cut, OdGePoint3d(x, 200, 1000), OdGeVector3d::kZAxis, -OdGeVector3d::kYAxis);
      PvReoDbObjectPointer<YlRcFormworkCut>(cut, OdDb::kForWrite).object()->appendBarReference(id);
      PvReoDbObjectPointer<YlRcBarDefinition>(mark, OdDb::kForWrite).object()->appendFormworkCut(cut);
      return Handle(id);
    };
    first = place(0, one.cuts[1]);
    second = place(500, two.cuts[1]);
    PvReoDbObjectPointer<YlRcFormworkCut>(two.cuts[1], OdDb::kForWrite).object()->setName(u"A");
    cutA = Handle(two.cuts[1]);
    yard = Handle(mark);
    base = Handle(baseId);
    odDbWriteFile(db, OdString((dir / "yard.dwg").u16string().c_str()), OdDb::kDwg);
  }
  struct Read {
    bool read = false, cutLive = false, barLive = false, yardListed = false;
    std::string barMark;
  };
  auto readBack = [&](const fs::path& file) {
    Read r;
    OdDbDatabasePtr db = fs::exists(file) ? ReadStrictly(file) : OdDbDatabasePtr();
    if (db.isNull()) return r;
    r.read = true;
    r.cutLive = !YlRcFormworkCut::cast(ById(db.get(), cutA).openObject()).isNull();
    YlRcBarReferencePtr bar = YlRcBarReference::cast(ById(db.get(), second).openObject());
    r.barLive = !bar.isNull();
    if (bar.isNull()) return r;
    YlRcBarDefinitionPtr d = YlRcBarDefinition::cast(bar->getBarDefinitionId().openObject());
    if (!d.isNull()) r.barMark = Handle(d->objectId());
    YlRcBarBaseDefinitionPtr b = YlRcBarBaseDefinition::cast(ById(db.get(), base).openObject());
    if (!b.isNull())
      for (const YlRcDefToYard& member : b->getMembers())
        if (Handle(member.yardId) == yard && member.count >= 1) r.yardListed = true;
    return r;
  };
  const std::string eraseCut = "ERASE\n#" + cutA + "\n\n";
  const struct {
    const char* what;
    std::string leave;
  } ways[] = {{"GRIP of the other bar", eraseCut + "GRIP\n#" + first + "\n1\n1000,0,0\n"},
              {"ERASE of the other bar", "ERASE\n#" + first + "\n\n" + eraseCut}};
  for (const auto& way : ways) {
    SCOPED_TRACE(way.what);
    const std::string name = "oops-" + std::to_string(&way - ways);
    const std::string open = "OPEN\nyard.dwg\n" + way.leave + "OOPS\n";
    const std::string out = RunOrva(dir, name, open + "SAVEAS\n" + name + ".dwg\nQUIT\n") +
                            RunOrva(dir, name + "-u", open + "U\nSAVEAS\n" + name + "-u.dwg\nQUIT\n") +
                            RunOrva(dir, name + "-r", open + "U\nREDO\nSAVEAS\n" + name + "-r.dwg\nQUIT\n");
    for (const char* suffix : {"", "-r"}) {
      SCOPED_TRACE(suffix);
      const Read r = readBack(dir / (name + suffix + ".dwg"));
      ASSERT_TRUE(r.read) << out;
      EXPECT_TRUE(r.cutLive) << out;
      EXPECT_TRUE(r.barLive) << out;
      EXPECT_EQ(r.barMark, yard) << out;
      EXPECT_TRUE(r.yardListed) << out;
    }
    const Read undone = readBack(dir / (name + "-u.dwg"));
    ASSERT_TRUE(undone.read) << out;
    EXPECT_FALSE(undone.cutLive) << out;
    EXPECT_FALSE(undone.barLive) << out;
  }
}
