// OrvaDgnExport.orx as the host drives it: module, exporter, properties and the export of a drawing.
#include <gtest/gtest.h>

#include <cstdlib>

#include "CaptureServices.h"
#include "DbSymbolTable.h"
#include "DgElements.h"
#include "DgV7File.h"
#include "DgnExport.h"
#include "GsBase.h"
#include "OdaKit.h"
#include "RxDynamicLinker.h"
#include "RxObjectImpl.h"
#include "RxVariant.h"

using namespace OV_DGN_EXPORT;

namespace {

// The returned pointer holds its own reference, so the variant outlives v. Tests pass
// integer(16).get() straight to putAt; the temporary lasts until that statement ends, by which
// time the dictionary has to hold the value itself.
OdRxObjectPtr integer(OdInt32 value) {
  OdRxVariantPtr v = OdRxVariant::create();
  v->setInt32(value);
  return OdRxObjectPtr(v.get());
}
// The object has to be a variant, since the cast's result is used without a null check. The tests
// pass it nothing but the values of the two unit properties.
OdInt32 integerOf(const OdRxObjectPtr& o) { return OdRxVariant::cast(o.get())->getInt32(); }

// Turns an OdError into its code so that refused calls can be compared in a table. eOk means that
// f returned normally; an exception of another class passes through and fails the test.
OdResult codeOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const OdError& e) {
    return e.code();
  }
  return eOk;
}
}  // namespace

class DgnExportTest : public ::testing::Test {
protected:
  // The order matters: the search path has to be set before the module is loaded, the services
  // have to exist before odInitialize takes them, and the exporter comes from the loaded module.
  // It runs anew for each test, so property changes do not carry over from one test to the next.
  void SetUp() override {
    // The module finds the DGN kit's modules beside itself, as the host's folder holds them.
    std::string path = std::string(ORVA_BIN_DIR) + ":" + (getenv("PATH") ? getenv("PATH") : "");
    // The folder goes in front of the old value, so its modules are found before others of the
    // same name. An unset PATH counts as empty, because a std::string must not be built from a
    // null pointer.
    setenv("PATH", path.c_str(), 1);
    // Kept as a member because the tests read the messages it collects. TearDown does not release
    // it, so it lives on until the fixture object is destroyed, after odUninitialize.
    dwgServices = OdRxObjectImpl<CaptureServices>::createObject();
    odInitialize(nullptr, dwgServices.get());
    OdRxModulePtr m = odrxDynamicLinker()->loadModule(OdString(ORVA_BIN_DIR "/OrvaDgnExport.orx"), false);
    // A fatal failure in SetUp skips the test body, but TearDown still runs. It then finds the
    // members that are set further down still null.
    ASSERT_FALSE(m.isNull());
    // A borrowed pointer: m gives up its reference when SetUp returns, and module is neither
    // released nor deleted here, just reset before odUninitialize.
    module = static_cast<IDgnExportModule*>(m.get());
    // Nothing in the fixture loads TG_Db.tx by name, so finding it shows that loading the export
    // module brought the DGN kit in with it.
    ASSERT_FALSE(odrxDynamicLinker()->getModule(u"TG_Db.tx").isNull());
    exporter = module->create();
    props = exporter->properties();
    dgnServices = OdRxObjectImpl<OdDgHostAppServices>::createObject();
    dgnServices->setQuiet(true);
    dwg = OdDbDatabase::create();
  }
  // Everything that came from the kit or the module has to be let go before odUninitialize, since
  // releasing an object afterwards could run code of a module that is gone.
  void TearDown() override {
    props.release();
    exporter.release();
    dwg.release();
    dgnServices.release();
    module = nullptr;
    odUninitialize();
  }

  // Sets the two properties an export requires and leaves DgnDatabase and the units as they stand.
  // The result stays in DgnDatabase, so a second call writes into the same database unless the
  // test puts null there first.
  OdDgDatabasePtr exportNow() {
    props->putAt(u"DwgDatabase", dwg.get());
    props->putAt(u"DgnServices", dgnServices.get());
    // Two kinds of failure have to be told apart: a missing property is thrown from here, while a
    // step or an entity that fails ends up as text in dwgServices->messages and the call returns
    // normally.
    exporter->exportDatabase();
    return OdDgDatabase::cast(props->getAt(u"DgnDatabase").get());
  }

  OdSmartPtr<CaptureServices> dwgServices;
  IDgnExportModule* module = nullptr;
  OrvaDgnExportPtr exporter;
  // The exporter's own dictionary, not a copy, so values put here are what exportDatabase reads.
  OdRxDictionaryPtr props;
  OdDgHostAppServicesPtr dgnServices;
  // The source drawing, a new one for each test. The viewport test replaces it within its loop,
  // which works because exportNow puts the current one into the properties every time.
  OdDbDatabasePtr dwg;
};

// The order of the keys is part of the contract, because properties can also be reached by index:
// 0 is the drawing and 3 the master unit, and both are used that way below.
TEST_F(DgnExportTest, ThePropertiesHaveFiveFixedKeys) {
  const char16_t* keys[] = {u"DwgDatabase", u"DgnDatabase", u"DgnServices", u"MasterUnit", u"SubUnit"};
  ASSERT_EQ(props->numEntries(), 5u);
  // Checks the mapping in both directions, from index to key and from key to index.
  for (OdUInt32 i = 0; i < 5; ++i) {
    EXPECT_EQ(props->keyAt(i), keys[i]);
    EXPECT_EQ(props->idAt(keys[i]), i);
  }
  // The defaults before anything is put. With 12 as the master unit a drawing unit is 1,000,000
  // UORs, the scale that most length checks in these tests rely on.
  EXPECT_EQ(integerOf(props->getAt(u"MasterUnit")), 12);
  EXPECT_EQ(integerOf(props->getAt(u"SubUnit")), 13);
  // An unset property reads as null yet still counts as one of the five entries.
  EXPECT_TRUE(props->getAt(u"DwgDatabase").isNull());

  // The dictionary is shared: what is put through one reference is seen through another.
  props->putAt(u"MasterUnit", integer(16).get());
  EXPECT_EQ(integerOf(exporter->properties()->getAt(3)), 16);

  // Wrong classes, indexes past the end and changes of the key set are refused, the values unchanged.
  struct Case {
    const char* what;
    // Run later through codeOf, so an attempt that throws is compared with its expected code and
    // the remaining cases still get their turn.
    std::function<void()> put;
    OdResult code;
  } cases[] = {
      {"a DGN database as the drawing", [&] { props->putAt(u"DwgDatabase", dgnServices->createDatabase(true).get()); },
       eNotThatKindOfClass},
      {"services as the unit", [&] { props->putAt(u"SubUnit", dgnServices.get()); }, eNotThatKindOfClass},
      {"index 5", [&] { props->putAt(5u, dwg.get()); }, eInvalidInput},
      {"a new key", [&] { props->putAt(u"Other", dwg.get()); }, eNotApplicable},
      {"removing", [&] { props->remove(u"SubUnit"); }, eNotApplicable},
      {"renaming", [&] { props->resetKey(0, u"X"); }, eNotApplicable},
  };
  // The cases run one after another on the same dictionary. The two checks after the loop
  // therefore cover them together: had the rename, the removal or a wrong class got through,
  // DwgDatabase or SubUnit would read differently.
  for (const Case& c : cases) EXPECT_EQ(codeOf(c.put), c.code) << c.what;
  EXPECT_TRUE(props->getAt(u"DwgDatabase").isNull());
  EXPECT_EQ(integerOf(props->getAt(u"SubUnit")), 13);

  props->putAt(u"DwgDatabase", dwg.get());
  // The entry is the very object that was put, not a copy of it.
  EXPECT_EQ(props->getAt(0u).get(), dwg.get());
  // Null is accepted where an object of the wrong class is not. It empties the value and keeps the
  // key, which is how later tests ask for a new DGN database.
  props->putAt(u"DwgDatabase", nullptr);
  EXPECT_TRUE(props->getAt(0u).isNull());

  std::vector<OdString> walked;
  // The iterator has to follow the index order too, so the fifth key it meets is the one at index
  // 4.
  for (OdRxDictionaryIteratorPtr it = props->newIterator(); !it->done(); it->next()) walked.push_back(it->getKey());
  ASSERT_EQ(walked.size(), 5u);
  EXPECT_EQ(walked[4], u"SubUnit");
}

TEST_F(DgnExportTest, MissingServicesOrDrawingAreRefusedBeforeAnythingChanges) {
  try {
    // Both properties are missing here, so the message also fixes the order of the checks: the
    // services are asked for before the drawing.
    exporter->exportDatabase();
    // Reached when the export returns without throwing. ADD_FAILURE records the failure and does
    // not throw, so the catch below is not entered by it.
    ADD_FAILURE();
  } catch (const OdError& e) {
    EXPECT_EQ(e.description(), u"'DgnServices' property required");
  }
  props->putAt(u"DgnServices", dgnServices.get());
  try {
    exporter->exportDatabase();
    ADD_FAILURE();
  } catch (const OdError& e) {
    EXPECT_EQ(e.description(), u"'DwgDatabase' property required");
  }
  // The refusals came as exceptions alone: no DGN database was made and nothing was sent to the
  // drawing's services.
  EXPECT_TRUE(props->getAt(u"DgnDatabase").isNull());
  EXPECT_TRUE(dwgServices->messages.empty());
}

TEST_F(DgnExportTest, ANewDgnDatabaseGetsTheDrawingsAppsUnitsAndPalette) {
  props->putAt(u"MasterUnit", integer(16).get());
  props->putAt(u"SubUnit", integer(17).get());
  OdDgDatabasePtr dgn = exportNow();
  ASSERT_FALSE(dgn.isNull());
  // The streamed part is evaluated when the expectation fails, and then there is at least one
  // message, so messages[0] does not reach into an empty list. Later tests use the same pattern.
  EXPECT_TRUE(dwgServices->messages.empty()) << OdAnsiString(dwgServices->messages[0]).c_str();

  OdDbSymbolTablePtr apps = OdDbSymbolTable::cast(dwg->getRegAppTableId().openObject().get());
  size_t dwgApps = 0;
  // Looks up each application name of the drawing in the DGN table and counts them. With the equal
  // count after the loop, this shows that none is lost and none is added.
  for (OdDbSymbolTableIteratorPtr it = apps->newIterator(); !it->done(); it->step()) {
    ++dwgApps;
    EXPECT_FALSE(dgn->getRegAppTable()->getAt(it->getRecord()->getName()).isNull());
  }
  EXPECT_EQ(dgn->getRegAppTable()->recordIds().size(), dwgApps);

  OdDgModelPtr model = OdDgModel::cast(dgn->getDefaultModelId().openObject().get());
  EXPECT_EQ(model->getMasterUnit().name, u"ft");
  EXPECT_EQ(model->getMasterUnit().numerator, 39370.0);
  EXPECT_EQ(model->getMasterUnit().denominator, 12000.0);
  EXPECT_EQ(model->getSubUnit().name, u"in");
  // A metre holds 1,000,000 UORs and the foot is given as 39370/12000 to the metre, so one foot is
  // 1,000,000 * 12000 / 39370 = 304800.6096 UORs.
  EXPECT_NEAR(model->getStorageUnit().uorPerStorageUnit, 304800.6096, 1e-4);
  EXPECT_EQ(model->getAcsType(), 1u);
  EXPECT_EQ(dgn->getAngleReadoutPrec(), OdDg::kDecimal1);

  const std::vector<OdUInt32>& palette = dgn->getColorTable()->palette();
  const OdUInt32* dark = odcmAcadDarkPalette();
  // Stops at index 254 on purpose: the last entry is not taken from the dark palette.
  for (int i = 0; i < 255; ++i) EXPECT_EQ(palette[size_t(i)], dark[i]) << i;
  // Makes the next check meaningful. The source entry is not zero, so a zero in the DGN palette
  // shows that the export set it and did not copy it.
  EXPECT_NE(dark[255], 0u);
  EXPECT_EQ(palette[255], 0u);

  // Nothing of the export's protocol stays registered.
  OdRxClass* pe = static_cast<OdRxClass*>(odrxClassDictionary()->getAt(u"DgnExportPE").get());
  // The class has to be registered, or the lookups below would be asking for a null extension
  // class and prove nothing.
  ASSERT_NE(pe, nullptr);
  // OdDbObject is the common base of the other three, so the check covers an extension put on the
  // base as well as ones put on single entity classes.
  for (const char16_t* name : {u"OdDbObject", u"OdDbSpline", u"OdDbPolyFaceMesh", u"OdDbLine"}) {
    OdRxClass* c = static_cast<OdRxClass*>(odrxClassDictionary()->getAt(OdString(name)).get());
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->getX(pe).isNull());
  }

  // The file of the export carries the units.
  std::vector<OdUInt8> bytes = odDgWriteV7(dgn.get());
  OdDgV7File file = odDgReadV7(bytes.data(), bytes.size());
  EXPECT_EQ(file.masterName, u"ft");
  // Follows from the two units: 304800.6096 UORs to the foot over 25400.0508 to the inch gives 12.
  EXPECT_EQ(file.subPerMaster, 12);
  EXPECT_EQ(file.palette[255], 0u);
}

TEST_F(DgnExportTest, AGivenDgnDatabaseIsWrittenToAndHandedBack) {
  struct Case {
    OdInt32 master;
    // UORs expected for one master unit. For 17 it is 1,000,000 / 39.37 = 25400.0508, the inch
    // that goes with the foot of the test above.
    double uors;
  } cases[] = {{12, 1e6}, {13, 1000.0}, {17, 25400.0508}};
  OdDgDatabasePtr given;
  for (const Case& c : cases) {
    // A fresh database for each unit. Writing twice into one would bring the refused duplicate
    // styles that the end of this test looks at.
    given = dgnServices->createDatabase(true);
    props->putAt(u"DgnDatabase", given.get());
    props->putAt(u"MasterUnit", integer(c.master).get());
    OdDgDatabasePtr back = exportNow();
    // The export has to fill the caller's database and leave it in the property; an equal copy
    // would not do.
    EXPECT_EQ(back.get(), given.get());
    OdDgModelPtr model = OdDgModel::cast(given->getDefaultModelId().openObject().get());
    EXPECT_NEAR(model->getStorageUnit().uorPerStorageUnit, c.uors, 1e-4) << c.master;
  }
  EXPECT_TRUE(dwgServices->messages.empty());
  // A second export into a new database runs as the first did.
  props->putAt(u"DgnDatabase", nullptr);
  // MasterUnit is still 17 from the last case. Clearing DgnDatabase is enough to get a new
  // database, which then becomes the target of the next exportNow.
  OdDgDatabasePtr second = exportNow();
  EXPECT_NE(second.get(), given.get());
  EXPECT_TRUE(dwgServices->messages.empty());
  // Into the database already written, the styles it has are refused and reported; the rest still runs.
  exportNow();
  std::vector<OdString> expected;
  // The first 18 characters name the step, and what follows is the error's own text. "Export text
  // styles" and "Export line styles" are exactly 18 long, while the dimension step is cut after
  // its "s".
  for (const OdString& m : dwgServices->messages) expected.push_back(m.left(18));
  // The list is ordered, so it also fixes the sequence of the steps: text styles, then line
  // styles, then dimension styles.
  EXPECT_EQ(expected, (std::vector<OdString>{u"Export text styles", u"Export line styles", u"Export dimension s"}));
}

TEST_F(DgnExportTest, AStepThatFailsIsReportedAndTheOthersStillRun) {
  props->putAt(u"MasterUnit", integer(1000).get());  // no such unit: the model-space step fails
  OdDgDatabasePtr dgn = exportNow();
  ASSERT_EQ(dwgServices->messages.size(), 1u);
  // rfind with position 0 can match at the start alone, so this asks whether the message begins
  // with the name of the step.
  EXPECT_EQ(dwgServices->messages[0].str().rfind(u"Export model space: ", 0), 0u)
      << OdAnsiString(dwgServices->messages[0]).c_str();
  // The palette and the angle readout do not come from the failed step, so finding them set shows
  // that the export went on.
  EXPECT_EQ(dgn->getColorTable()->palette()[255], 0u);
  EXPECT_EQ(dgn->getAngleReadoutPrec(), OdDg::kDecimal1);
}

// ---- The blocks step.

#include "DbBlockTableRecord.h"
#include "DbSpline.h"
#include "DbXline.h"

namespace {
// The record gets its name before it enters the table, where it is looked up by name. An empty
// comment is the default, for blocks whose description does not matter.
OdDbObjectId addBlock(OdDbDatabase* db, const OdString& name, const OdString& comments = OdString()) {
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
  block->setName(name);
  block->setComments(comments);
  return OdDbSymbolTable::cast(db->getBlockTableId().openObject(OdDb::kForWrite).get())->add(block.get());
}
// The entity may come from a temporary pointer: that one lives until the end of the calling
// statement, and by then the block has taken the entity in. The id returned gives the handle that
// warnings quote.
OdDbObjectId append(const OdDbObjectId& block, OdDbEntity* e) {
  return OdDbBlockTableRecord::cast(block.openObject(OdDb::kForWrite).get())->appendOdDbEntity(e);
}
}  // namespace

TEST_F(DgnExportTest, BlocksBecomeSharedCellDefinitionsAndFailingEntitiesAreReported) {
  addBlock(dwg.get(), u"Empty", u"nothing in it");
  OdDbObjectId anonymous = addBlock(dwg.get(), u"*U1");
  // An xline has no export, so each one placed serves as a probe: a warning with its handle shows
  // that the export visited the block it lies in.
  append(anonymous, OdDbXline::createObject().get());
  OdDbObjectId xref = addBlock(dwg.get(), u"Site");
  // The path is what makes this block an external reference. Its content belongs to another file,
  // so neither a cell definition nor a warning for its xline is expected.
  OdDbBlockTableRecord::cast(xref.openObject(OdDb::kForWrite).get())->setPathName(u"site.dwg");
  append(xref, OdDbXline::createObject().get());
  // Paper space is not exported, so this xline must not turn up among the warnings.
  append(dwg->getPaperSpaceId(), OdDbXline::createObject().get());
  OdDbObjectId spline = append(dwg->getModelSpaceId(), OdDbSpline::createObject().get());
  OdDbObjectId xline = append(dwg->getModelSpaceId(), OdDbXline::createObject().get());

  OdDgDatabasePtr dgn = exportNow();
  OdDgSharedCellDefinitionTablePtr cells = dgn->getSharedCellDefinitionTable();
  OdDgSharedCellDefinitionPtr empty = OdDgSharedCellDefinition::cast(cells->getAt(u"Empty").openObject().get());
  ASSERT_FALSE(empty.isNull());
  EXPECT_EQ(empty->getDescription(), u"nothing in it");
  // A block without entities still becomes a definition, since inserts may refer to it.
  EXPECT_TRUE(empty->componentIds().empty());
  EXPECT_TRUE(empty->get3dFormatFlag());
  // The anonymous block gets its definition although its one entity failed: a failing entity is
  // left out and does not take the block with it.
  EXPECT_FALSE(cells->getAt(u"*U1").isNull());
  EXPECT_TRUE(cells->getAt(u"Site").isNull());
  EXPECT_TRUE(cells->getAt(u"*Model_Space").isNull());
  EXPECT_TRUE(cells->getAt(u"*Paper_Space").isNull());

  // One warning per failing entity, in stored order: the anonymous block's, then model space's two.
  const OdString anonymousLine = OdDbBlockTableRecord::cast(anonymous.openObject().get())->newIterator()->objectId().getHandle().ascii();
  std::vector<OdString> expected = {
      OdString(u"Export of entity ") + anonymousLine + u" has failed: Export of AcDbXline has not been implemented",
      OdString(u"Export of entity ") + spline.getHandle().ascii() + u" has failed: Export of AcDbSpline has not been implemented",
      OdString(u"Export of entity ") + xline.getHandle().ascii() + u" has failed: Export of AcDbXline has not been implemented",
  };
  // Comparing the whole list also proves the absences: a warning from the external reference or
  // from paper space would make it longer.
  EXPECT_EQ(dwgServices->messages, expected);
}

// ---- Curves and points through the whole export, into a file.

#include "DbArc.h"
#include "DbCircle.h"
#include "DbLine.h"
#include "DbPoint.h"

TEST_F(DgnExportTest, CurvesAndPointsReachTheFileInDrawingUnits) {
  OdDbObjectId space = dwg->getModelSpaceId();
  OdDbLinePtr line = OdDbLine::createObject();
  line->setStartPoint(OdGePoint3d(1, 2, 0));
  line->setEndPoint(OdGePoint3d(4, 6, 0));
  line->setColorIndex(1);
  // A weight of 0.30 mm becomes DGN weight 2, in the file check below as well as for levels.
  line->setLineWeight(OdDb::kLnWt030);
  append(space, line.get());
  OdDbArcPtr arc = OdDbArc::createObject();
  arc->setCenter(OdGePoint3d(10, 10, 0));
  arc->setRadius(2);
  arc->setStartAngle(0);
  arc->setEndAngle(M_PI / 2);
  append(space, arc.get());
  OdDbCirclePtr circle = OdDbCircle::createObject();
  circle->setCenter(OdGePoint3d(-5, 0, 0));
  circle->setRadius(1.5);
  append(space, circle.get());
  OdDbPointPtr point = OdDbPoint::createObject();
  point->setPosition(OdGePoint3d(3, 3, 0));
  append(space, point.get());

  OdDgDatabasePtr dgn = exportNow();
  EXPECT_TRUE(dwgServices->messages.empty()) << OdAnsiString(dwgServices->messages.front()).c_str();
  // Writing to V7 bytes and reading them back tests what another program would find in the file,
  // not just the objects in memory.
  std::vector<OdUInt8> bytes = odDgWriteV7(dgn.get());
  OdDgV7File f = odDgReadV7(bytes.data(), bytes.size());
  // Colour table, line, arc, circle, the point as a cell with its dot.
  ASSERT_EQ(f.elements.size(), 6u);
  EXPECT_EQ(f.elements[1].type, OdDgV7Element::kLine);
  EXPECT_EQ(f.elements[1].color, 1);
  EXPECT_EQ(f.elements[1].weight, 2);
  // The reader gives coordinates in drawing units again, so the end point is 6 and not 6,000,000
  // UORs.
  EXPECT_NEAR(f.elements[1].points[1].y, 6.0, 1e-6);
  EXPECT_EQ(f.elements[2].type, OdDgV7Element::kArc);
  // Drawing angles are in radians and the file's are in degrees: from 0 to M_PI / 2 is a sweep of
  // 90.
  EXPECT_NEAR(f.elements[2].sweepAngle, 90.0, 1e-6);
  EXPECT_NEAR(f.elements[2].primaryAxis, 2.0, 1e-6);
  // A circle has no element type of its own here and arrives as an ellipse, with its centre as the
  // first point.
  EXPECT_EQ(f.elements[3].type, OdDgV7Element::kEllipse);
  EXPECT_NEAR(f.elements[3].points[0].x, -5.0, 1e-6);
  EXPECT_EQ(f.elements[4].type, OdDgV7Element::kCellHeader);
  EXPECT_NEAR(f.elements[4].points[0].x, 3.0, 1e-6);
  // The dot carries the complex mark because it belongs to the cell header before it.
  EXPECT_TRUE(f.elements[5].complex);
}

// ---- Text styles, line styles and levels.

#include "DbLayerTransparency.h"
#include "ui/gdi.h"

namespace {
// Names the record, adds it to the table and hands it back still open for writing, so a test can
// fill it in afterwards. Callers that need one setting use the returned pointer as a temporary.
template <class Record>
OdSmartPtr<Record> addRecord(const OdDbObjectId& table, const OdString& name) {
  OdSmartPtr<Record> r = Record::createObject();
  r->setName(name);
  OdDbSymbolTable::cast(table.openObject(OdDb::kForWrite).get())->add(r.get());
  return r;
}

// A name that the table lacks comes back as a null pointer, not as an exception. The tests for
// styles and levels that must not exist depend on this.
template <class Record>
OdSmartPtr<Record> dgnRecord(const OdDgTablePtr& table, const OdString& name) {
  return OdSmartPtr<Record>::cast(table->getAt(name).openObject().get());
}

// Callback of the font enumeration; param carries the address of the vector to fill. Returning 0
// would end the enumeration at the first font, so it returns 1 for skipped fonts too.
int collectFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD type, LPARAM param) {
  if (type & TRUETYPE_FONTTYPE) reinterpret_cast<std::vector<std::u16string>*>(param)->push_back(font->lfFaceName);
  return 1;
}
}  // namespace

TEST_F(DgnExportTest, TextStylesGetTheirFontsOneRecordPerFont) {
  // A TrueType face the system has, if any.
  std::vector<std::u16string> faces;
  LOGFONTW logFont = {};
  // DEFAULT_CHARSET with an empty face name asks for the fonts of every character set. A face can
  // therefore be reported more than once, which does no harm to taking the first or searching for
  // one.
  logFont.lfCharSet = DEFAULT_CHARSET;
  HDC dc = GetDC(nullptr);
  EnumFontFamiliesExW(dc, &logFont, collectFace, reinterpret_cast<LPARAM>(&faces), 0);
  ReleaseDC(nullptr, dc);
  // Without any TrueType face a fixed name stands in, and the case table then expects the SHX type
  // for it, as for a face the system does not know.
  const OdString installed = faces.empty() ? OdString(u"Times New Roman") : OdString(faces.front().c_str());

  const OdDbObjectId styles = dwg->getTextStyleTableId();
  auto roman = addRecord<OdDbTextStyleTableRecord>(styles, u"Roman");
  roman->setFileName(u"romans.shx");
  roman->setTextSize(2.5);
  roman->setXScale(0.8);
  // The same font file in other letter case. It must lead to the font record of "Roman", so names
  // are compared in lower case and without the extension.
  addRecord<OdDbTextStyleTableRecord>(styles, u"Roman2")->setFileName(u"ROMANS.SHX");
  // Mixes both path separators and an upper-case extension: the folders and the extension go,
  // "isocp" stays, and .SHP makes it a shape font where .shx gives the SHX type.
  addRecord<OdDbTextStyleTableRecord>(styles, u"Iso")->setFileName(u"C:\\fonts\\sub/ISOCP.SHP");
  addRecord<OdDbTextStyleTableRecord>(styles, u"Face")->setFont(installed, true, false, 0, 0);
  addRecord<OdDbTextStyleTableRecord>(styles, u"Unknown")->setFont(u"No Such Face", false, false, 0, 0);
  // Names neither a file nor a face. The export falls back to Arial, whose type again depends on
  // whether the system has it.
  addRecord<OdDbTextStyleTableRecord>(styles, u"Plain");
  auto flags = addRecord<OdDbTextStyleTableRecord>(styles, u"Flags");
  flags->setFont(u"Mixed Face", false, false, 0, 0);
  // Bit 2 is the backwards flag, as the checks at the end show. Together with the vertical setting
  // it tests that one direction does not overwrite the other.
  flags->setFlagBits(2);
  flags->setIsVertical(true);
  flags->setObliquingAngle(0.2);
  auto asian = addRecord<OdDbTextStyleTableRecord>(styles, u"Asian");
  asian->setFileName(u"txt.shx");
  asian->setBigFontFileName(u"C:\\fonts\\bigfont.shx");

  OdDgDatabasePtr dgn = exportNow();
  EXPECT_TRUE(dwgServices->messages.empty());
  OdDgTablePtr dgnStyles = dgn->getTextStyleTable(), fonts = dgn->getFontTable();
  auto style = [&](const char16_t* name) { return dgnRecord<OdDgTextStyleTableRecord>(dgnStyles, name); };
  // A style names its font by entry id, not by object id, so the lookup has to go through the font
  // table of the same database.
  auto font = [&](const OdDgTextStyleTableRecordPtr& s) {
    return OdDgFontTableRecord::cast(fonts->getAtEntryId(s->getFontEntryId()).openObject().get());
  };
  struct Case {
    const char16_t* style;
    const char16_t* font;
    OdDgFontTableRecord::FontType type;
  } cases[] = {
      {u"Roman", u"romans", OdDgFontTableRecord::kFontTypeShx},
      {u"Roman2", u"romans", OdDgFontTableRecord::kFontTypeShx},
      {u"Iso", u"isocp", OdDgFontTableRecord::kFontTypeShape},
      {u"Face", installed.c_str(),
       faces.empty() ? OdDgFontTableRecord::kFontTypeShx : OdDgFontTableRecord::kFontTypeTrueType},
      {u"Unknown", u"No Such Face", OdDgFontTableRecord::kFontTypeShx},
      {u"Plain", u"Arial", faces.end() != std::find(faces.begin(), faces.end(), u"Arial")
                               ? OdDgFontTableRecord::kFontTypeTrueType
                               : OdDgFontTableRecord::kFontTypeShx},
      {u"Flags", u"Mixed Face", OdDgFontTableRecord::kFontTypeShx},
  };
  for (const Case& c : cases) {
    OdDgTextStyleTableRecordPtr s = style(c.style);
    ASSERT_FALSE(s.isNull()) << OdAnsiString(OdString(c.style)).c_str();
    OdDgFontTableRecordPtr f = font(s);
    ASSERT_FALSE(f.isNull()) << OdAnsiString(OdString(c.style)).c_str();
    EXPECT_EQ(f->getName(), OdString(c.font)) << OdAnsiString(OdString(c.style)).c_str();
    EXPECT_EQ(f->getType(), c.type) << OdAnsiString(OdString(c.style)).c_str();
  }
  EXPECT_EQ(style(u"Roman")->getFontEntryId(), style(u"Roman2")->getFontEntryId());

  // Sizes in DGN units (a metre of 1,000,000 UORs), the width from the height.
  EXPECT_DOUBLE_EQ(style(u"Roman")->getTextHeight(), 2.5e6);
  EXPECT_DOUBLE_EQ(style(u"Roman")->getTextWidth(), 2.0e6);
  // Backwards and vertical both stay; an obliquing angle makes the style italic.
  OdDgTextStyleTableRecordPtr f = style(u"Flags");
  EXPECT_EQ(f->getTextDirection(), 36u);
  EXPECT_TRUE(f->getBackwardsFlag() && f->getVerticalFlag() && !f->getUpsideDownFlag());
  EXPECT_TRUE(f->getItalicsFlag());
  // setFont asked for an upright face, so both the italic flag and this slant come from the
  // obliquing angle alone.
  EXPECT_DOUBLE_EQ(f->getSlant(), 0.2);
  EXPECT_TRUE(style(u"Face")->getBoldFlag());
  EXPECT_FALSE(style(u"Face")->getItalicsFlag());
  OdDgTextStyleTableRecordPtr a = style(u"Asian");
  // The big font gets a record in the same font table as ordinary fonts, with its folder and
  // extension removed in the same way.
  OdDgFontTableRecordPtr big = OdDgFontTableRecord::cast(fonts->getAtEntryId(a->getShxBigFontId()).openObject().get());
  ASSERT_FALSE(big.isNull());
  EXPECT_EQ(big->getName(), u"bigfont");
  EXPECT_EQ(big->getType(), OdDgFontTableRecord::kFontTypeShx);
  EXPECT_EQ(font(a)->getName(), u"txt");
  // The drawing's own style comes across under its name.
  EXPECT_FALSE(style(u"Standard").isNull());
}

namespace {
// One piece of a line pattern as the tests compare it: the length in UORs, and whether it is drawn
// or a gap.
struct Stroke {
  double length;
  bool dash;
};
// Follows the chain from the style to its definition and on to the line code resource. ASSERT
// macros need a void function, so each link is checked with EXPECT and an early return; the caller
// then stops at the wrong stroke count.
std::vector<Stroke> strokesOf(const OdDgLineStyleTableRecordPtr& style) {
  std::vector<Stroke> found;
  OdDgLineStyleDefTableRecordPtr def = OdDgLineStyleDefTableRecord::cast(style->getRefersToId().openObject().get());
  EXPECT_FALSE(def.isNull());
  if (def.isNull()) return found;
  EXPECT_EQ(def->getName(), style->getName());
  OdDgLineCodeResourcePtr code = OdDgLineCodeResource::cast(def->getResource().get());
  EXPECT_FALSE(code.isNull());
  if (code.isNull()) return found;
  EXPECT_TRUE(code->getCenterStretchPhaseModeFlag());
  for (const OdDgLineCodeResourceStrokeData& s : code->strokes()) {
    EXPECT_EQ(s.widthMode, 3u);
    EXPECT_EQ(s.invertInFirstCode, s.dash);
    EXPECT_EQ(s.invertInLastCode, s.dash);
    found.push_back({s.length, s.dash});
  }
  return found;
}

OdDbLinetypeTableRecordPtr linetype(OdDbDatabase* db, const OdString& name,
                                    const std::vector<std::pair<double, const char16_t*>>& dashes) {
  auto r = addRecord<OdDbLinetypeTableRecord>(db->getLinetypeTableId(), name);
  // The number of dashes has to be set first, because the calls below address them by index. A
  // positive length is a dash, a negative one a gap and zero a dot.
  r->setNumDashes(int(dashes.size()));
  for (size_t i = 0; i < dashes.size(); ++i) {
    r->setDashLengthAt(int(i), dashes[i].first);
    if (dashes[i].second) r->setTextAt(int(i), dashes[i].second);
  }
  return r;
}
}  // namespace

TEST_F(DgnExportTest, LinetypesBecomeLineStylesOfStrokes) {
  // A dot has no length, so its stroke becomes a short dash: 0.0001 drawing units, or 100 UORs.
  linetype(dwg.get(), u"DOTTY", {{0.5, nullptr}, {-0.25, nullptr}, {0.0, nullptr}, {-0.25, nullptr}});
  // Shows that it is zero that gets replaced, not merely a small value: 1e-9 * 1,000,000 stays
  // 0.001 UORs.
  linetype(dwg.get(), u"TINY", {{1e-9, nullptr}, {-0.5, nullptr}});
  // The piece that carries text is dropped together with its length of 0.2, so the dash of 0.5 and
  // the gap of 0.25 remain.
  linetype(dwg.get(), u"GAS", {{0.5, nullptr}, {-0.2, u"GAS"}, {-0.25, nullptr}});
  auto shape = linetype(dwg.get(), u"ZIG", {{0.5, nullptr}, {0.0, nullptr}});
  // A shape number has the same effect as text: the second piece is left out, and the zero length
  // does not turn into a dot.
  shape->setShapeNumberAt(1, 130);
  // The bar marks a name that comes from an external reference. Such a style is expected without
  // the scale-independent flag that the others get.
  linetype(dwg.get(), u"SITE|DASHED", {{0.5, nullptr}, {-0.5, nullptr}});
  OdDbLinePtr line = OdDbLine::createObject();
  line->setEndPoint(OdGePoint3d(1, 0, 0));
  append(dwg->getModelSpaceId(), line.get());
  line->setLinetype(OdDbSymbolTable::cast(dwg->getLinetypeTableId().openObject().get())->getAt(u"DOTTY"));

  OdDgDatabasePtr dgn = exportNow();
  EXPECT_TRUE(dwgServices->messages.empty());
  OdDgTablePtr styles = dgn->getLineStyleTable();
  auto style = [&](const char16_t* name) { return dgnRecord<OdDgLineStyleTableRecord>(styles, name); };
  const double m = 1e6;  // UORs per drawing unit
  struct Case {
    const char16_t* name;
    std::vector<Stroke> strokes;
  } cases[] = {
      {u"DOTTY", {{0.5 * m, true}, {0.25 * m, false}, {0.0001 * m, true}, {0.25 * m, false}}},
      {u"TINY", {{1e-9 * m, true}, {0.5 * m, false}}},
      {u"GAS", {{0.5 * m, true}, {0.25 * m, false}}},
      {u"ZIG", {{0.5 * m, true}}},
      {u"Continuous", {{1.0 * m, true}}},
  };
  for (const Case& c : cases) {
    OdDgLineStyleTableRecordPtr s = style(c.name);
    ASSERT_FALSE(s.isNull()) << OdAnsiString(OdString(c.name)).c_str();
    std::vector<Stroke> got = strokesOf(s);
    ASSERT_EQ(got.size(), c.strokes.size()) << OdAnsiString(OdString(c.name)).c_str();
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_NEAR(got[i].length, c.strokes[i].length, 1e-9) << OdAnsiString(OdString(c.name)).c_str() << " #" << i;
      EXPECT_EQ(got[i].dash, c.strokes[i].dash) << OdAnsiString(OdString(c.name)).c_str() << " #" << i;
    }
    EXPECT_TRUE(s->getRefersToElementFlag());
    EXPECT_EQ(s->getUnitsType(), 1u);
    EXPECT_EQ(s->getContinuousFlag(), OdString(c.name) == u"Continuous");
    EXPECT_TRUE(s->getSharedCellScaleIndependentFlag());
  }
  // The exception to the loop above, decided by the name: its dashes are as plain as those of the
  // other linetypes.
  EXPECT_FALSE(style(u"SITE|DASHED")->getSharedCellScaleIndependentFlag());
  EXPECT_TRUE(style(u"ByBlock").isNull());
  EXPECT_TRUE(style(u"ByLayer").isNull());
  // Entities find the line style of their linetype.
  OdDgLine3dPtr e = OdDgLine3d::cast(OdDgModel::cast(dgn->getDefaultModelId().openObject().get())->elementIds().at(0).openObject().get());
  EXPECT_EQ(e->getLineStyleEntryId(), OdInt32(style(u"DOTTY")->getEntryId()));
}

TEST_F(DgnExportTest, LayersBecomeLevelsLayerZeroTheDefaultLevel) {
  const OdDbObjectId layers = dwg->getLayerTableId();
  {
    // The inner scope closes the layer again before the drawing is exported. Layer "0" exists in
    // each new drawing, so it is opened for writing and not added.
    OdDbLayerTableRecordPtr zero =
        OdDbLayerTableRecord::cast(OdDbSymbolTable::cast(layers.openObject().get())->getAt(u"0").openObject(OdDb::kForWrite).get());
    zero->setColorIndex(3);
    zero->setIsFrozen(true);
  }
  linetype(dwg.get(), u"DASHED", {{0.5, nullptr}, {-0.5, nullptr}});
  auto walls = addRecord<OdDbLayerTableRecord>(layers, u"Walls");
  walls->setIsFrozen(true);
  walls->setIsOff(true);
  walls->setIsLocked(true);
  walls->setIsPlottable(false);
  walls->setDescription(u"outer walls");
  walls->setColorIndex(5);
  walls->setLineWeight(OdDb::kLnWt030);
  walls->setLinetypeObjectId(OdDbSymbolTable::cast(dwg->getLinetypeTableId().openObject().get())->getAt(u"DASHED"));
  // The number is an opacity from 0 to 255, while a level stores a percentage of transparency:
  // (255 - 127) / 255 is about 50, 0 gives 100 and 255 gives 0.
  oddbSetLayerTransparency(*walls, OdCmTransparency(OdUInt8(127)));
  oddbSetLayerTransparency(*addRecord<OdDbLayerTableRecord>(layers, u"Glass"), OdCmTransparency(OdUInt8(0)));
  oddbSetLayerTransparency(*addRecord<OdDbLayerTableRecord>(layers, u"Solid"), OdCmTransparency(OdUInt8(255)));
  OdDbLinePtr line = OdDbLine::createObject();
  append(dwg->getModelSpaceId(), line.get());
  line->setLayer(u"Walls");

  OdDgDatabasePtr dgn = exportNow();
  EXPECT_TRUE(dwgServices->messages.empty());
  OdDgTablePtr levels = dgn->getLevelTable();
  auto level = [&](const char16_t* name) { return dgnRecord<OdDgLevelTableRecord>(levels, name); };
  // "0" updated the level every DGN database has; no level of its own.
  EXPECT_TRUE(levels->getAt(u"0").isNull());
  // Default, Walls, Glass and Solid. A level made for layer "0" would be the fifth.
  EXPECT_EQ(levels->recordIds().size(), 4u);
  OdDgLevelTableRecordPtr def = level(u"Default");
  EXPECT_EQ(def->getEntryId(), OdDg::kDefaultLevelEntryId);
  EXPECT_EQ(def->getElementColorIndex(), 3u);
  EXPECT_TRUE(def->getIsFrozenFlag());
  // No transparency was set on this layer, and that has to read as opaque.
  EXPECT_EQ(def->getTransparency(), 0u);

  OdDgLevelTableRecordPtr w = level(u"Walls");
  EXPECT_TRUE(w->getIsFrozenFlag());
  // Off and frozen are separate states in both formats: off becomes hidden, and locked becomes
  // read-only just below.
  EXPECT_TRUE(w->getIsHiddenFlag());
  EXPECT_TRUE(w->getIsReadOnlyFlag());
  EXPECT_FALSE(w->getIsPlotFlag());
  EXPECT_EQ(w->getDescription(), u"outer walls");
  EXPECT_EQ(w->getElementColorIndex(), 5u);
  EXPECT_EQ(w->getElementLineWeight(), 2u);
  EXPECT_EQ(w->getElementLineStyleEntryId(),
            OdInt32(dgnRecord<OdDgLineStyleTableRecord>(dgn->getLineStyleTable(), u"DASHED")->getEntryId()));
  EXPECT_EQ(w->getTransparency(), 50u);
  EXPECT_EQ(level(u"Glass")->getTransparency(), 100u);
  EXPECT_EQ(level(u"Solid")->getTransparency(), 0u);
  // The line on "Walls" is on its level.
  OdDgGraphicsElementPtr e = OdDgGraphicsElement::cast(
      OdDgModel::cast(dgn->getDefaultModelId().openObject().get())->elementIds().at(0).openObject().get());
  EXPECT_EQ(e->getLevelEntryId(), w->getEntryId());
}

// ---- Dimension styles.

namespace {
// The element has to carry exactly one such linkage. If there is none, the failure is recorded and
// a default info comes back, so the caller's comparisons can still run.
OdDgDimensionInfoLinkage dimensionInfoOf(const OdDgElement& e) {
  OdDgDimensionInfoLinkage info;
  std::vector<OdDgAttributeLinkage> found = e.linkages(OdDgAttributeLinkage::kDimensionInfo);
  EXPECT_EQ(found.size(), 1u);
  if (!found.empty()) EXPECT_TRUE(OdDgDimensionInfoLinkage::read(found[0], info));
  return info;
}
}  // namespace

TEST_F(DgnExportTest, DimensionStylesTakeAccuraciesAndLengthsRelativeToTheTextHeight) {
  const OdDbObjectId table = dwg->getDimStyleTableId();
  const OdDbObjectId standardText = dwg->getTextStyleStandardId();
  struct Case {
    const char16_t* name;
    OdInt16 dec;
    OdUInt16 altd;
    double txt, exo, exe, asz;
    OdUInt32 primary, secondary;
    // The factor for lengths stored relative to the text height: 0.18 / 2.5 = 0.072 for "Five" and
    // 0.18 / 0.36 = 0.5 for "Corrupt".
    double ratio;  // 0.18 / dimtxt
  } cases[] = {
      {u"Two", 2, 4, 0.18, 0.625, 1.25, 0.18, 130, 136, 1.0},
      {u"Five", 5, 0, 2.5, 0.625, 1.25, 0.36, 144, 0, 0.072},
      {u"Corrupt", 12, 8, 0.36, 1.0, 2.0, 0.09, 144, 128, 0.5},
  };
  for (const Case& c : cases) {
    auto s = addRecord<OdDbDimStyleTableRecord>(table, c.name);
    s->setDimtxsty(standardText);
    // Twelve places are more than the target has a code for and end at the same 144 as five. The
    // alternate places in the next line follow their own path, where eight gives 128.
    s->setDimdec(c.dec);
    s->setDimaltd(c.altd);
    s->setDimtxt(c.txt);
    s->setDimexo(c.exo);
    s->setDimexe(c.exe);
    s->setDimasz(c.asz);
    s->setDimdli(3.75);
    s->setDimcen(0.09);
    // The scale goes over as a factor of its own. It must not be multiplied into the lengths,
    // which is why the text height below is expected without the 2.
    s->setDimscale(2.0);
    s->setDimclrt(OdCmColor(OdCmEntityColor::kByLayer));
    OdCmColor red;
    red.setColorIndex(1);
    s->setDimclrd(red);
  }
  OdDgDatabasePtr dgn = exportNow();
  EXPECT_TRUE(dwgServices->messages.empty()) << OdAnsiString(dwgServices->messages.at(0)).c_str();
  OdDgTextStyleTableRecordPtr text =
      dgnRecord<OdDgTextStyleTableRecord>(dgn->getTextStyleTable(), OdDbSymbolTableRecord::cast(standardText.openObject().get())->getName());
  ASSERT_FALSE(text.isNull());
  const double uors = 1000000.0;  // per metre, the default master unit
  for (const Case& c : cases) {
    SCOPED_TRACE(OdAnsiString(OdString(c.name)).c_str());
    OdDgDimStyleTableRecordPtr s = dgnRecord<OdDgDimStyleTableRecord>(dgn->getDimStyleTable(), c.name);
    ASSERT_FALSE(s.isNull());
    EXPECT_EQ(s->getPrimaryAccuracy(), c.primary);
    EXPECT_EQ(s->getSecondaryAccuracy(), c.secondary);
    // The accuracies are stored twice, in the style and in its linkage, and the two places have to
    // agree.
    const OdDgDimensionInfoLinkage info = dimensionInfoOf(*s);
    EXPECT_EQ(info.primaryAccuracy, c.primary);
    EXPECT_EQ(info.secondaryAccuracy, c.secondary);
    EXPECT_TRUE(info.usePrimaryAccuracy && info.useSecondaryAccuracy);
    EXPECT_EQ(s->getTextStyleEntryId(), text->getEntryId());
    EXPECT_EQ(s->getTextFontId(), text->getFontEntryId());
    EXPECT_DOUBLE_EQ(s->getDimScale(), 2.0);
    EXPECT_DOUBLE_EQ(s->getTextHeight(), c.txt * uors);
    // The ratio cancels out to the text height times 304800: for "Five", 54864 / 0.072 = 762000,
    // which is 2.5 * 304800.
    EXPECT_NEAR(s->getValue(OdDgDimStyleTableRecord::kValueTextLengthUnits), 54864.0 / c.ratio, 1e-6);
    EXPECT_NEAR(s->getValue(OdDgDimStyleTableRecord::kValueHalfTextRatio), 0.5 * c.ratio, 1e-12);
    // For "Five", 0.625 * 0.072 = 0.045, and the extension in the next line is 1.25 * 0.072 =
    // 0.09.
    EXPECT_NEAR(s->getExtensionLineOffset(), c.exo * c.ratio, 1e-12);
    EXPECT_NEAR(s->getExtensionLineExtension(), c.exe * c.ratio, 1e-12);
    EXPECT_EQ(s->getIntegerSetting(), -2);
    // The arrow size is divided by the fixed 0.18 and not by the style's own text height. "Five"
    // has 0.36 / 0.18 = 2 for the width and a third of that for the height.
    EXPECT_NEAR(s->getTerminatorHeight(), c.asz / 0.18 / 3.0, 1e-12);
    EXPECT_NEAR(s->getTerminatorWidth(), c.asz / 0.18, 1e-12);
    // The increment and the centre mark are absolute lengths in UORs, unlike the offsets above,
    // which are relative to the text.
    EXPECT_DOUBLE_EQ(s->getDimensionLineIncrement(), 3.75 * uors);
    EXPECT_DOUBLE_EQ(s->getCenterMarkSize(), 0.09 * uors);
    EXPECT_EQ(s->getTextColor(), OdDg::kColorByLevel);
    EXPECT_TRUE(s->getTextColorOverrideFlag());
    EXPECT_EQ(s->getDimensionColor(), 1u);
    // The extension line colour was not set, so the drawing's default applies and arrives as the
    // cell's colour. The dimension line weight at the end works the same way.
    EXPECT_EQ(s->getExtensionLineColor(), OdDg::kColorByCell);
    // No linetype of its own: the style's "no line style".
    EXPECT_EQ(s->getDimensionLineStyle(), 2147483646);
    EXPECT_EQ(s->getExtensionLineStyle(), 2147483646);
    EXPECT_EQ(s->getDimensionLineWeight(), OdDg::kLineWeightByCell);
  }
}

TEST_F(DgnExportTest, ADimensionStyleWithoutDgnTextStyleEndsTheStepTheStylesBeforeItStay) {
  const OdDbObjectId table = dwg->getDimStyleTableId();
  // A text style outside the text style table: the text style step made no DGN style of it.
  OdDbTextStyleTableRecordPtr unlisted = OdDbTextStyleTableRecord::createObject();
  unlisted->setName(u"Unlisted");
  // Gives the record an id in the drawing without listing it in a table, so a dimension style can
  // name it while a walk through the text styles does not meet it.
  const OdDbObjectId unlistedId = dwg->addOdDbObject(unlisted);
  unlisted.release();
  // The step takes the styles in the order they are added here, so the position of "NoText"
  // decides which ones are written before it stops.
  addRecord<OdDbDimStyleTableRecord>(table, u"Before")->setDimtxsty(dwg->getTextStyleStandardId());
  // Naming no text style is writing with the standard one.
  addRecord<OdDbDimStyleTableRecord>(table, u"Unnamed")->setDimtxsty(OdDbObjectId());
  addRecord<OdDbDimStyleTableRecord>(table, u"NoText")->setDimtxsty(unlistedId);
  addRecord<OdDbDimStyleTableRecord>(table, u"After")->setDimtxsty(dwg->getTextStyleStandardId());
  OdDgDatabasePtr dgn = exportNow();
  // One message for the whole step, unlike entities, which are reported one by one while their
  // neighbours continue.
  ASSERT_EQ(dwgServices->messages.size(), 1u);
  EXPECT_EQ(dwgServices->messages[0].str().rfind(u"Export dimension styles: ", 0), 0u);
  EXPECT_FALSE(dgn->getDimStyleTable()->getAt(u"Before").isNull());
  OdDgDimStyleTableRecordPtr unnamed = OdDgDimStyleTableRecord::cast(dgn->getDimStyleTable()->getAt(u"Unnamed").openObject().get());
  OdDgDimStyleTableRecordPtr before = OdDgDimStyleTableRecord::cast(dgn->getDimStyleTable()->getAt(u"Before").openObject().get());
  ASSERT_FALSE(unnamed.isNull());
  EXPECT_EQ(unnamed->getTextStyleEntryId(), before->getTextStyleEntryId());
  EXPECT_TRUE(dgn->getDimStyleTable()->getAt(u"NoText").isNull());
  EXPECT_TRUE(dgn->getDimStyleTable()->getAt(u"After").isNull());
  // The steps after it still ran.
  EXPECT_TRUE(OdDgView::cast(OdDgViewGroup::cast(dgn->getActiveViewGroupId().openObject().get())->viewIds()[0].openObject().get())->getVisibleFlag());
}

// ---- Viewports and named views.

namespace {
// Keeps the order of the group, so index 0 is the first view, where the active viewport is
// expected.
std::vector<OdDgViewPtr> viewsOf(const OdDgDatabasePtr& dgn) {
  std::vector<OdDgViewPtr> views;
  OdDgViewGroupPtr group = OdDgViewGroup::cast(dgn->getActiveViewGroupId().openObject().get());
  for (const OdDgElementId& id : group->viewIds()) views.push_back(OdDgView::cast(id.openObject().get()));
  return views;
}

// Leaves the target and the view direction alone. A new record then stays a top view, and a test
// that needs another direction sets both afterwards.
void setView(OdDbAbstractViewTableRecord& r, const OdGePoint2d& centre, double width, double height, double twist = 0.0) {
  r.setCenterPoint(centre);
  r.setWidth(width);
  r.setHeight(height);
  r.setViewTwist(twist);
}

OdDbViewportTableRecordPtr activeViewport(OdDbDatabase* dwg) {
  return OdDbViewportTableRecord::cast(
      OdDbSymbolTable::cast(dwg->getViewportTableId().openObject().get())->getAt(u"*Active", OdDb::kForWrite).get());
}

// Corner of the view's rectangle in UORs, measured along the view's own axes and not the world's.
OdGePoint3d low(const OdDgViewPtr& v) {
  OdGePoint3d l, h;
  v->getOrthographicExtents(l, h);
  return l;
}
OdGePoint3d high(const OdDgViewPtr& v) {
  OdGePoint3d l, h;
  v->getOrthographicExtents(l, h);
  return h;
}
}  // namespace

TEST_F(DgnExportTest, ViewportsFillTheActiveViewGroupTheActiveOneFirst) {
  struct Case {
    const char* what;
    int viewports;     // tiled viewports besides the active one
    int groupViews;    // views of the DGN view group before the export (8: a new database's)
    size_t viewsAfter;
    size_t visible;
  } cases[] = {
      {"one viewport", 0, 8, 8, 1},
      {"three viewports", 2, 8, 8, 3},
      {"a short group grows while records remain", 2, 2, 3, 3},
      {"never more than eight", 10, 2, 8, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a new drawing, no messages and no DGN database. Leftovers of the case
    // before would change the number of viewports or the group that gets filled.
    dwg = OdDbDatabase::create();
    dwgServices->messages.clear();
    props->putAt(u"DgnDatabase", nullptr);
    setView(*activeViewport(dwg.get()), OdGePoint2d(3, 4), 20, 10, 0.5);
    // The viewports lie 100 units apart and measure 2 by 2, so the extents of a DGN view tell
    // which viewport it came from.
    for (int i = 0; i < c.viewports; ++i)
      setView(*addRecord<OdDbViewportTableRecord>(dwg->getViewportTableId(), OdString().format(u"V%d", i + 2)),
              OdGePoint2d(100.0 * (i + 1), 0), 2, 2);
    if (c.groupViews != 8) {
      OdDgDatabasePtr given = dgnServices->createDatabase(true);
      OdDgViewGroupPtr group = OdDgViewGroup::createObject();
      group->setName(u"Short");
      // The group has to be in the table before it has an id, and it has to be the active one,
      // because that is the group the export fills.
      given->setActiveViewGroupId(given->getViewGroupTable(OdDg::kForWrite)->add(group.get()));
      for (int i = 0; i < c.groupViews; ++i) group->add(OdDgView::createObject().get());
      props->putAt(u"DgnDatabase", given.get());
    }
    OdDgDatabasePtr dgn = exportNow();
    EXPECT_TRUE(dwgServices->messages.empty());
    std::vector<OdDgViewPtr> views = viewsOf(dgn);
    // "Short" starts with two views: three viewports make it grow to three, and eleven make it
    // grow to the limit of eight. A group that already has eight keeps them all.
    ASSERT_EQ(views.size(), c.viewsAfter);
    for (size_t i = 0; i < views.size(); ++i) EXPECT_EQ(views[i]->getVisibleFlag(), i < c.visible) << "view " << i + 1;

    // The active viewport is a top view twisted by 0.5: turned about z, centred on its centre at z 0.
    const double s = 1000000.0;
    EXPECT_TRUE(views[0]->getOrthographicRotation().isEqualTo(OdGeMatrix3d::rotation(0.5, OdGeVector3d::kZAxis)));
    // Centre (3, 4) less half of 20 by 10 gives (-7, -1), and plus half gives (13, 9). The twist
    // does not move these values, because the centre is already given in the view's axes.
    EXPECT_TRUE(low(views[0]).isEqualTo(OdGePoint3d(-7 * s, -1 * s, 0)));
    EXPECT_TRUE(high(views[0]).isEqualTo(OdGePoint3d(13 * s, 9 * s, 0)));
    EXPECT_FALSE(views[0]->getFlag(OdDgView::kUseCamera));
    EXPECT_TRUE(views[0]->getFlag(OdDgView::kHighQualityFonts));
    EXPECT_FALSE(views[0]->getFlag(OdDgView::kLineWeights));
    if (c.visible > 1) EXPECT_TRUE(low(views[1]).isEqualTo(OdGePoint3d(99 * s, -1 * s, 0)));
  }
}

TEST_F(DgnExportTest, NamedViewsBecomeNamedDgnViews) {
  auto north = addRecord<OdDbViewTableRecord>(dwg->getViewTableId(), u"North");
  setView(*north, OdGePoint2d(0, 0), 4, 2);
  north->setTarget(OdGePoint3d(1, 2, 3));
  // The direction points from the target to the viewer, so the view looks along +y.
  north->setViewDirection(OdGeVector3d(0, -1, 0));
  OdDgDatabasePtr dgn = exportNow();
  EXPECT_TRUE(dwgServices->messages.empty());
  OdDgViewPtr v = dgnRecord<OdDgView>(dgn->getNamedViewTable(), u"North");
  ASSERT_FALSE(v.isNull());
  EXPECT_TRUE(v->getFlag(OdDgView::kNamed));
  EXPECT_TRUE(v->getVisibleFlag());
  // A front view: the rotation takes the world into the view's axes (x, up z, direction -y); the centre is
  // the target in those axes.
  const OdGeMatrix3d m = v->getOrthographicRotation();
  OdGePoint3d t(1, 2, 3);
  t.transformBy(m);
  const double s = 1000000.0;
  // The target (1, 2, 3) becomes (1, 3, -2) in the view's axes. Half of the 4 by 2 view is 2 by 1,
  // so the low corner is (-1, 2, -2) times 1,000,000.
  EXPECT_TRUE(low(v).isEqualTo(OdGePoint3d((t.x - 2) * s, (t.y - 1) * s, t.z * s)));
  OdGeVector3d dir(0, -1, 0);
  dir.transformBy(m);
  EXPECT_TRUE(dir.isEqualTo(OdGeVector3d::kZAxis));
}

// ---- External references across exports.

#include "DbBlockReference.h"

TEST_F(DgnExportTest, ReferenceFileNumbersCountOnAcrossExportsOfOneModuleLoad) {
  const OdDbObjectId site = addBlock(dwg.get(), u"Site");
  OdDbBlockTableRecord::cast(site.openObject(OdDb::kForWrite).get())->setPathName(u"C:\\plans\\site.dwg");
  OdDbBlockReferencePtr insert = OdDbBlockReference::createObject();
  insert->setDatabaseDefaults(dwg.get());
  insert->setBlockTableRecord(site);
  insert->setPosition(OdGePoint3d(10, 20, 0));
  append(dwg->getModelSpaceId(), insert.get());
  std::vector<OdUInt32> numbers;
  // Each round writes into a database of its own, so a number that goes on counting cannot come
  // from the DGN database. The expected start at 1 relies on SetUp having loaded the module anew.
  for (int i = 0; i < 2; ++i) {
    props->putAt(u"DgnDatabase", nullptr);
    OdDgDatabasePtr dgn = exportNow();
    OdDgModelPtr model = OdDgModel::cast(dgn->getDefaultModelId().openObject().get());
    // The attachment sits among the model's control elements, apart from the graphic elements that
    // elementIds lists.
    ASSERT_EQ(model->controlElementIds().size(), 1u);
    OdDgReferenceAttachmentHeaderPtr a = OdDgReferenceAttachmentHeader::cast(model->controlElementIds()[0].openObject().get());
    // The folder and the name stay, while the extension changes to that of the exported format.
    EXPECT_EQ(a->getFullFileName(), u"C:\\plans\\site.dgn");
    EXPECT_TRUE(a->getMasterOrigin().isEqualTo(OdGePoint3d(10e6, 20e6, 0)));
    numbers.push_back(a->getFileNumber());
  }
  EXPECT_TRUE(dwgServices->messages.empty());
  // The first attachment after the module is loaded is number 1; the next export goes on from there.
  EXPECT_EQ(numbers, (std::vector<OdUInt32>{1, 2}));
}

#include "DbBlockTableRecord.h"
#include "DbDimension.h"
#include "DbLeader.h"
#include "DbLine.h"
#include "DbMText.h"

// A dimension with the block of its pieces (as another program's file brings it), the kit's own
// dimension and a leader through the whole export: the dimension styles and blocks go first, so each
// finds its counterparts.
TEST_F(DgnExportTest, DimensionsAndLeadersGoOverWithTheirStyleAndBlock) {
  {
    // The inner scope closes every object opened here before the export reads the drawing.
    OdDbBlockTableRecordPtr pieces = OdDbBlockTableRecord::createObject();
    pieces->setName(u"*D1");
    OdDbSymbolTable::cast(dwg->getBlockTableId().openObject(OdDb::kForWrite).get())->add(pieces);
    OdDbLinePtr line = OdDbLine::createObject();
    line->setEndPoint(OdGePoint3d(10, 3, 0));
    pieces->appendOdDbEntity(line);
    OdDbBlockTableRecordPtr ms = dwg->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    for (int i = 0; i < 2; ++i) {
      OdDbRotatedDimensionPtr d = OdDbRotatedDimension::createObject();
      d->setDatabaseDefaults(dwg);
      d->setXLine1Point(OdGePoint3d(0, 10 * i, 0));
      d->setXLine2Point(OdGePoint3d(4, 10 * i, 0));
      d->setDimLinePoint(OdGePoint3d(2, 10 * i + 2, 0));
      ms->appendOdDbEntity(d);
      // Just the first dimension gets a block. The second stays without one, to show that no
      // dependency is written for it.
      if (i == 0) d->setDimBlockId(pieces->objectId());
    }
    OdDbMTextPtr text = OdDbMText::createObject();
    text->setDatabaseDefaults(dwg);
    text->setContents(u"see detail");
    text->setLocation(OdGePoint3d(20, 20, 0));
    // The text goes in before the leader, because attachAnnotation needs its id.
    const OdDbObjectId textId = ms->appendOdDbEntity(text);
    OdDbLeaderPtr leader = OdDbLeader::createObject();
    leader->setDatabaseDefaults(dwg);
    leader->appendVertex(OdGePoint3d(15, 15, 0));
    leader->appendVertex(OdGePoint3d(20, 20, 0));
    leader->setDimensionStyle(dwg->getDimStyleStandardId());
    leader->attachAnnotation(textId);
    // Ties the two together in the other direction as well: the text learns of the leader, whose
    // id exists once it has been appended.
    text->addPersistentReactor(ms->appendOdDbEntity(leader));
  }
  OdDgDatabasePtr dgn = exportNow();
  EXPECT_TRUE(dwgServices->messages.empty()) << OdAnsiString(dwgServices->messages.at(0)).c_str();
  OdDgModelPtr model = OdDgModel::cast(dgn->getDefaultModelId().openObject().get());
  std::vector<OdDgDimSizeArrowPtr> dimensions;
  int notes = 0, cells = 0, texts = 0;
  for (const OdDgElementId& id : model->elementIds()) {
    OdDgElementPtr e = id.openObject();
    // Sorts the elements by class. A cast to the wrong class gives null, so each of the sums below
    // grows by one exactly when the element is of that class.
    if (OdDgDimSizeArrowPtr d = OdDgDimSizeArrow::cast(e.get()); !d.isNull()) dimensions.push_back(d);
    notes += !OdDgDimNote::cast(e.get()).isNull();
    cells += !OdDgCellHeader3d::cast(e.get()).isNull();
    texts += !OdDgText3d::cast(e.get()).isNull();
  }
  ASSERT_EQ(dimensions.size(), 2u);
  EXPECT_EQ(notes, 1);
  EXPECT_EQ(cells, 1);  // the leader's text, in its cell and nowhere else
  EXPECT_EQ(texts, 0);
  OdDgSharedCellDefinitionPtr block = dgnRecord<OdDgSharedCellDefinition>(dgn->getSharedCellDefinitionTable(), u"*D1");
  ASSERT_FALSE(block.isNull());
  OdDgDepLinkageElementId link;
  const auto links = dimensions[0]->linkages(OdDgAttributeLinkage::kDependency);
  ASSERT_EQ(links.size(), 1u);
  ASSERT_TRUE(OdDgDepLinkageElementId::read(links[0], link));
  // The linkage holds the handle of the shared cell definition, so the block has to be in the DGN
  // database before the dimension is written.
  EXPECT_EQ(link.elementIds, std::vector<OdUInt64>{block->elementId().getHandle()});
  EXPECT_TRUE(dimensions[1]->linkages(OdDgAttributeLinkage::kDependency).empty());
}
