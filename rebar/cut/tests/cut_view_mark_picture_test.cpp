// A drawing of cut line marks, one of each symbol for each text angle, some whole and some in two strokes:
// saved, reopened strictly with every field as it was and both line types bound in the reopened drawing,
// and painted by the host (build/tests/cut/marks.png, for a person to look at).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "DbFile.h"
#include "DbMemoryFiler.h"
#include "RxDynamicLinker.h"
#include "host_run.h"
#include "mark_fixture.h"
#include "row_env.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

std::vector<OdUInt8> filed(const YlRcCutViewMark* mark, OdDbDatabase* db) {
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  f->setDatabase(db);
  f->setIdStorage(OdDbMemoryFiler::kIdsAsHandles);
  mark->dwgOutFields(f.get());
  return f->data();
}

}  // namespace

TEST(CutViewMarkPicture, EverySymbolAndTextAngleSavedReopenedAndPainted) {
  odrxDynamicLinker()->loadModule(OdString(u"PvReoCutView.orx"), false);
  ScratchDrawing drawing;
  OdDbDatabase* db = drawing.get();
  lineTypeNamed(db, u"DASHED");
  std::vector<OdDbObjectId> marks;
  for (int angle = 0; angle < 3; ++angle) {
    for (int symbol = 0; symbol < 9; ++symbol) {
      // Rows by text angle, the line turned a little more in each column; the depth on its left.
      const double turn = (symbol - 4) * 10.0 * M_PI / 180.0;
      const OdGeVector3d along(100.0 * std::cos(turn), 100.0 * std::sin(turn), 0.0);
      MarkShape shape;
      shape.from = OdGePoint3d(symbol * 160.0, -angle * 160.0, 0);
      shape.to = shape.from + along;
      shape.depth = OdGeVector3d(-along.y, along.x, 0).normal() * 40.0;
      shape.symbol = static_cast<TZMark::MarkSymbol>(symbol);
      shape.angle = static_cast<TZMark::TextAngle>(angle);
      shape.continuous = symbol % 2 == 0;
      shape.lineType = shape.continuous ? u"CONTINUOUS" : u"DASHED";
      shape.symbolLength = 12.0;
      shape.thickness = 1.0;
      shape.lineLength = 25.0;
      shape.textHeight = 10.0;
      const std::u16string label = u"A" + std::u16string(1, char16_t(u'0' + symbol));
      shape.text = label.c_str();
      marks.push_back(appendToModel(db, newMark(shape).get()));
    }
  }

  std::vector<OdString> warnings;
  OdDbDatabasePtr back = saveAndReadStrictly(db, warnings);
  ASSERT_FALSE(back.isNull());
  EXPECT_TRUE(warnings.empty()) << (warnings.empty() ? "" : win::utf16ToUtf8(warnings[0].c_str()));
  OdDbLinetypeTablePtr types = back->getLinetypeTableId().safeOpenObject();
  const OdDbObjectId continuous = types->getAt(OdString(u"CONTINUOUS")), dashed = types->getAt(OdString(u"DASHED"));
  for (const OdDbObjectId& id : marks) {
    YlRcCutViewMarkPtr before = YlRcCutViewMark::cast(id.openObject());
    YlRcCutViewMarkPtr after = YlRcCutViewMark::cast(back->getOdDbObjectId(id.getHandle()).openObject());
    ASSERT_FALSE(after.isNull());
    EXPECT_EQ(filed(after.get(), back.get()), filed(before.get(), db));
    // The symbols in the reopened drawing's "CONTINUOUS", the line in its own line type.
    for (const OdGiRecord& r : drawn(after.get(), back.get())) {
      if (r.depth == 1) EXPECT_EQ(r.traits.lineType, (after->isLineCont() ? continuous : dashed).stub());
      if (r.depth == 0 && r.kind != OdGiRecord::kText) EXPECT_EQ(r.traits.lineType, continuous.stub());
    }
  }

  const fs::path pictures = fs::path(ORVA_BIN_DIR).parent_path() / "tests" / "cut";
  fs::create_directories(pictures);
  const fs::path work = pictures / "work";
  fs::create_directories(work);
  odDbWriteFile(db, OdString(win::utf8ToUtf16((pictures / "marks.dwg").string()).c_str()));
  const std::string output =
      runHost(work, "OPEN\n" + (pictures / "marks.dwg").string() + "\nPNGOUT\n" + (pictures / "marks.png").string() +
                        "\n\n\nQUIT\n",
              "/ld PvReoFormwork.orx /ld PvReoBar.orx /ld PvReoCutView.orx ");
  EXPECT_TRUE(fs::exists(pictures / "marks.png")) << output;
  EXPECT_EQ(output.find("(exit status"), std::string::npos) << output;
  EXPECT_EQ(output.find("proxy"), std::string::npos) << output;
  fs::remove_all(work);
}
