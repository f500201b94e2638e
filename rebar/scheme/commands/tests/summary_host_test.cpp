// The schemes of a drawing edited in the host program: a main and an extended scheme of mark 1 over an
// element whose cut holds two single bars and a row of the mark; after ERASE of one bar, of both, COPY and
// MIRROR of a bar, EXPLODE of the row and U, the drawing saved and read back strictly holds the schemes the
// update leaves.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "DbBlockTableRecord.h"
#include "DbFile.h"
#include "YlRcBarReference.h"
#include "YlRcBarRowReference.h"
#include "YlRcBarSummary.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "definition_env.h"
#include "drawing_read.h"
#include "host_run.h"
#include "scheme_record.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

OdDbObjectId ToModel(OdDbDatabase* db, OdDbEntity* entity) {
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  return space->appendOdDbEntity(entity);
}

std::string Pick(const OdDbHandle& h) { return "#" + win::utf16ToUtf8(h.ascii().c_str()); }

TEST(SummaryHost, SchemesAfterErasingCopyingMirroringAndUndoingBars) {
  ASSERT_TRUE(startSchemePlugin());
  const fs::path dir = fs::temp_directory_path() / ("orva-summary-host-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  OdDbHandle bar1, bar2, row, main, extended;
  {
    ScratchDrawing drawing;
    OdDbDatabase* db = drawing.get();
    YlRcBarDefinitionPtr bar = makeBar({{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}});
    bar->setNrItemSimple(u"1");
    OdDbObjectId definition;
    ASSERT_EQ(YlRcBarItems(db).mergeDef(bar.get(), definition), 0);
    OdDbObjectId bars[2];
    for (int i = 0; i < 2; ++i) {
      OdDbObjectPtr r(new YlRcBarReference(OdGePoint3d(0, 2.0 * i, 0), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                           OdGeVector3d::kZAxis, OdDbObjectId(), definition, YlRcCoverArray(), 1.0),
                      kOdRxObjAttach);
      bars[i] = ToModel(db, OdDbEntity::cast(r).get());
    }
    YlRcFormworkCutPtr cut(new YlRcFormworkCut(), kOdRxObjAttach);
    const OdDbObjectId cutId = ToModel(db, cut.get());
    for (const OdDbObjectId& b : bars) ASSERT_EQ(cut->appendBarReference(b), 0);
    // A row of five bars of the mark along X, in the same cut.
    YlRcBarRowReferencePtr bars5 = YlRcBarRowReference::createObject();
    bars5->barDefinitionId = definition;
    bars5->angleInsert = -1.0;  // the bars follow the path
    OdGePoint3dArray path;
    path.append(OdGePoint3d(0, 10, 0));
    path.append(OdGePoint3d(1000, 10, 0));
    OdGeDoubleArray bulges;
    bulges.resize(2, 0.0);
    ASSERT_EQ(bars5->createPoly(path, bulges, OdGeVector3d::kXAxis, OdGeVector3d::kZAxis), 0);
    bars5->appendDist(4.0, 200.0);
    bars5->prvOds = bars5->prvOdsBase = 100.0;
    bars5->posOds = bars5->posOdsBase = 100.0;
    bars5->formworkCutId = cutId;
    const OdDbObjectId rowId = ToModel(db, bars5.get());
    ASSERT_EQ(cut->appendBarReference(rowId), 0);
    YlRcFormworkPtr element = YlRcFormwork::createObject();
    const OdDbObjectId elementId = ToModel(db, element.get());
    element->setCount(1.0);
    ASSERT_EQ(element->appendFormworkCut(cut.get(), false), 0);
    cut.release();
    element.release();
    OdDbObjectId schemes[2];
    for (int i = 0; i < 2; ++i) {
      // The main scheme stands for the first bar and the row, the extended one for the second bar.
      schemes[i] = addScheme(db, definition, i == 0 ? OdArray<OdDbObjectId>({bars[0], rowId}) : OdArray<OdDbObjectId>({bars[1]}), OdDbObjectId(),
                             OdGeMatrix3d::translation(OdGeVector3d(10, 5.0 * i, 0)));
      ASSERT_TRUE(schemes[i].isValid());
      YlRcBarSummaryPtr s = YlRcBarSummary::cast(schemes[i].openObject(OdDb::kForWrite));
      s->setFormSet({elementId});
      s->setExtended(i == 1);
      s->createScheme();
    }
    bar1 = bars[0].getHandle();
    bar2 = bars[1].getHandle();
    row = rowId.getHandle();
    main = schemes[0].getHandle();
    extended = schemes[1].getHandle();
    odDbWriteFile(db, OdString(win::utf8ToUtf16((dir / "marks.dwg").string()).c_str()));
  }
  const std::string modules = "/ld PvReoBar.orx /ld PvReoFormwork.orx /ld PvReoCutView.orx /ld PvReoBarSummary.orx ";
  const std::string open = "OPEN\n" + (dir / "marks.dwg").string() + "\n";
  struct Scheme {
    bool exists;
    bool extended;
    int references;
  };
  const struct {
    const char* name;
    std::string edit;
    Scheme main, extended;
  } cases[] = {
      // The main scheme lost its bar but keeps the row; the extended one keeps its bar.
      {"erase one bar", "ERASE\n" + Pick(bar1) + "\n\n", {true, false, 1}, {true, true, 1}},
      // The extended scheme lost its only bar and goes; the main one keeps the row.
      {"erase both bars", "ERASE\n" + Pick(bar1) + " " + Pick(bar2) + "\n\n", {true, false, 1}, {false}},
      // The main scheme left without bars: the extended one, which keeps one, takes its role.
      {"erase a bar and the row", "ERASE\n" + Pick(bar1) + " " + Pick(row) + "\n\n", {true, true, 0},
       {true, false, 1}},
      {"erase all bars", "ERASE\n" + Pick(bar1) + " " + Pick(bar2) + " " + Pick(row) + "\n\n", {false}, {false}},
      {"copy a bar", "COPY\n" + Pick(bar1) + "\n\n0,0\n0,7\n", {true, false, 2}, {true, true, 1}},
      {"mirror a bar", "MIRROR\n" + Pick(bar1) + "\n\n0,20\n1,20\nNo\n", {true, false, 2}, {true, true, 1}},
      // The row's pieces take its place in the main scheme.
      {"explode the row", "EXPLODE\n" + Pick(row) + "\n\n", {true, false, 1 + 5}, {true, true, 1}},
      {"erase one bar, undone", "ERASE\n" + Pick(bar1) + "\n\nU\n", {true, false, 2}, {true, true, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(dir / "edited.dwg");
    const std::string output = runHost(dir, open + c.edit + "SAVEAS\n" + (dir / "edited.dwg").string() + "\n", modules);
    EXPECT_EQ(output.find("Unhandled exception"), std::string::npos) << output;
    OdDbDatabasePtr edited = readStrict(dir / "edited.dwg");
    ASSERT_FALSE(edited.isNull()) << output;
    for (const auto& [handle, expected] : {std::pair{main, c.main}, std::pair{extended, c.extended}}) {
      const OdDbObjectId id = edited->getOdDbObjectId(handle);
      YlRcBarSummaryPtr s = YlRcBarSummary::cast(id.openObject());
      ASSERT_EQ(!s.isNull(), expected.exists) << Pick(handle) << output;
      if (s.isNull()) continue;
      EXPECT_EQ(s->getExtended(), expected.extended) << Pick(handle);
      EXPECT_EQ(int(schemeReferences(id).size()), expected.references) << Pick(handle);
      // Never a bar that is gone (the exploded row among them).
      for (const OdDbObjectId& r : schemeReferences(id))
        EXPECT_FALSE(OdDbEntity::cast(r.openObject()).isNull()) << Pick(handle) << " lists " << Pick(r.getHandle());
    }
  }
  fs::remove_all(dir);
}

}  // namespace
