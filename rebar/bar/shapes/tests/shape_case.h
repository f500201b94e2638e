// Table cases of the catalogue generators: a record and its picks in, the bar of the work area out.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "BarDialogParams.h"
#include "DbBlockTableRecord.h"
#include "RxDynamicLinker.h"
#include "YlRcCutView.h"
#include "Ge/GeVector3dArray.h"
#include "GlobalStruct.h"
#include "ShapeHub.h"
#include "YlRcKeywordArray.h"
#include "factory_texts.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/text.h"

namespace shape_case {

struct XY {
  double x, y;
};
// A cover entry: direction and distance; {0, 0, 0} is a zero entry.
struct Entry {
  double x, y, dist;
};

using RowSet = std::set<int32_t>;

struct Input {
  int32_t type = 0;
  double diameter = 12;
  int32_t outer = 0;
  std::vector<double> dims;
  std::vector<double> lengths;
  std::vector<XY> picks;
};

inline BarDialogParams Record(const Input& in, int32_t row) {
  BarDialogParams r;
  r.shapeType = in.type;
  r.shapeRow = row;
  r.diameter = in.diameter;
  r.outerDimensions = in.outer;
  for (size_t i = 0; i < in.dims.size(); ++i) r.shapeDims[i] = in.dims[i];
  for (size_t i = 0; i < in.lengths.size(); ++i) r.sideLengths[i] = in.lengths[i];
  for (size_t i = 0; i < in.picks.size(); ++i)
    TheGlobalStruct().refPoints[i] = OdGePoint3d(in.picks[i].x, in.picks[i].y, 0.0);
  return r;
}

// The boxes of the generators carry texts of the delivered text database.
inline void UseShapeTexts() { ASSERT_TRUE(LoadTextDatabase()); }

// Runs the hub on the record with an empty message-box log.
inline bool Solve(BarDialogParams& r) {
  UseShapeTexts();
  win::msgBoxClear();
  return SolveTypeShape(&r);
}

inline void ExpectVertices(const std::vector<XY>& expected, double tol = 1e-9) {
  const GlobalStruct& g = TheGlobalStruct();
  ASSERT_EQ(g.vertices.length(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(g.vertices[i].x, expected[i].x, tol) << "V" << i;
    EXPECT_NEAR(g.vertices[i].y, expected[i].y, tol) << "V" << i;
    EXPECT_EQ(g.vertices[i].z, 0.0) << "V" << i;
  }
}

inline void ExpectCovers(const std::vector<Entry>& expected, double tol = 1e-4) {
  const GlobalStruct& g = TheGlobalStruct();
  ASSERT_EQ(g.coverDirs.length(), expected.size());
  ASSERT_EQ(g.coverDists.length(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(g.coverDirs[i].x, expected[i].x, tol) << "entry " << i;
    EXPECT_NEAR(g.coverDirs[i].y, expected[i].y, tol) << "entry " << i;
    EXPECT_NEAR(g.coverDists[i], expected[i].dist, 1e-9) << "entry " << i;
  }
}

// Which cover entries are zero entries, as a string of '0' (zero entry) and 'c' (a cover).
inline std::string ZeroEntries() {
  const GlobalStruct& g = TheGlobalStruct();
  std::string out;
  for (unsigned i = 0; i < g.coverDirs.length(); ++i)
    out += g.coverDirs[i].isZeroLength() && g.coverDists[i] == 0.0 ? '0' : 'c';
  return out;
}

inline std::u16string Code() { return TheGlobalStruct().shapeCode; }

// The boxes shown since Solve, as "text <id>/<flags>".
inline std::vector<std::u16string> Boxes() {
  std::vector<std::u16string> boxes;
  for (const win::MsgBoxRecord& r : win::msgBoxLog()) boxes.push_back(r.text + win::format(u"/%u", r.type));
  return boxes;
}
// One warning box of the text: the lines do not meet (5303), the dimensions do not fit (6400).
inline std::vector<std::u16string> WarningBox(int32_t textId) {
  OdString text;
  GetTextById(text, textId);
  return {std::u16string(text.c_str()) + win::format(u"/%u", MB_ICONWARNING)};
}
inline std::vector<std::u16string> MeetBox() { return WarningBox(5303); }
inline std::vector<std::u16string> FlangeBox() { return WarningBox(6400); }

// A cut view of the scale in the drawing: the hub takes its scale from there.
inline OdDbObjectId CutViewOfScale(OdDbDatabase* db, double scale) {
  const OdString path(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoCutView.orx"));
  EXPECT_FALSE(odrxDynamicLinker()->loadModule(path, false).isNull());
  YlRcCutViewPtr view = YlRcCutView::createObject();
  view->setScaleFactor(scale);
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  return space->appendOdDbEntity(view.get());
}

// A rejected row: false, nothing in the lists, no box.
inline void ExpectRowRefused(const Input& in, int32_t row) {
  BarDialogParams r = Record(in, row);
  EXPECT_FALSE(Solve(r)) << "row " << row;
  const GlobalStruct& g = TheGlobalStruct();
  EXPECT_EQ(g.vertices.length() + g.coverDirs.length() + g.coverDists.length(), 0u) << "row " << row;
  EXPECT_TRUE(win::msgBoxLog().empty()) << "row " << row;
}

// One example of a row: the bar's vertices, its cover entries (empty: not checked) and the end covers.
struct Example {
  const char* what;
  Input in;
  int32_t row;
  std::vector<XY> v;
  std::vector<Entry> covers;
  double start, end;
};

inline void RunExamples(const std::vector<Example>& cases, double tol = 1e-9) {
  for (const Example& c : cases) {
    SCOPED_TRACE(c.what);
    BarDialogParams r = Record(c.in, c.row);
    ASSERT_TRUE(Solve(r));
    ExpectVertices(c.v, tol);
    if (!c.covers.empty()) ExpectCovers(c.covers);
    EXPECT_EQ(r.startCover, c.start);
    EXPECT_EQ(r.endCover, c.end);
  }
}

// What every row of a type gives with one input: the number of vertices, the end covers and which
// cover entries are zero entries (see ZeroEntries).
struct RowFacts {
  unsigned vertices;
  double start, end;
  std::string zeros;
};

// Every row from 0 to last succeeds with its code and number and the facts of its row; rows -1 and
// last + 1 are refused.
inline void ExpectEveryRow(const Input& in, int32_t last, const char16_t* code, int32_t number,
                           const std::function<RowFacts(int32_t)>& facts) {
  for (int32_t row = 0; row <= last; ++row) {
    SCOPED_TRACE(row);
    const RowFacts f = facts(row);
    BarDialogParams r = Record(in, row);
    ASSERT_TRUE(Solve(r));
    EXPECT_EQ(TheGlobalStruct().vertices.length(), f.vertices);
    EXPECT_EQ(Code(), code);
    EXPECT_EQ(TheGlobalStruct().shapeNumber, number);
    EXPECT_EQ(r.startCover, f.start);
    EXPECT_EQ(r.endCover, f.end);
    EXPECT_EQ(ZeroEntries(), f.zeros);
    EXPECT_TRUE(win::msgBoxLog().empty());
  }
  for (int32_t row : {-1, last + 1}) ExpectRowRefused(in, row);
}

// Rows whose meets fail answer false with one box 5303 and nothing appended; the others succeed.
inline void ExpectFailingRows(const Input& in, int32_t last, const RowSet& failing) {
  for (int32_t row = 0; row <= last; ++row) {
    SCOPED_TRACE(row);
    BarDialogParams r = Record(in, row);
    const bool fails = failing.count(row) != 0;
    EXPECT_EQ(Solve(r), !fails);
    if (!fails) continue;
    EXPECT_EQ(Boxes(), MeetBox());
    const GlobalStruct& g = TheGlobalStruct();
    EXPECT_EQ(g.vertices.length() + g.coverDirs.length() + g.coverDists.length(), 0u);
  }
}

}  // namespace shape_case
