// Rows in the edit record and in the reading of the edited bar: the row-distance choice for a row seen in
// its plane, for a row cut that shows its bars edge-on, and the row as it was read for restoring it.
#include <link.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "CKladeniData.h"
#include "EditEngine.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarCut.h"
#include "YlShBarRowDimension.h"
#include "edit_scene.h"
#include "row_env.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

using EditRows = EditScene;

TEST_F(EditRows, RowChoiceAndRowData) {
  const OdDbObjectId def = mark(u"5", {{0, 0, 0}, {1, 0, 0}});
  const OdDbObjectId formwork = formworkCut();
  YlRcBarRowReferencePtr row = makeRow(def, {{0, 0}, {0, 2000}}, 50.0, {{4, 200}}, 70.0);
  row->formworkCutId = formwork;
  const OdDbObjectId rowId = append(row.get());
  row.release();

  // Seen in its plane in plan: no row-distance edit; without the row option never.
  EXPECT_EQ(fill({rowId}, true).canEditRowDistances, 0);
  EXPECT_EQ(fill({rowId}, false).canEditRowDistances, 0);

  // A row cut whose bars stand edge-on in the view: the row-distance edit, no length edit.
  YlRcBarRowCutPtr cut = YlRcBarRowCut::createObject();
  cut->setRefId(rowId);
  OdArray<OdGeMatrix3d> matrices;
  OdArray<bool> inCut;
  for (int i = 0; i < 5; ++i) {
    matrices.append(OdGeMatrix3d::translation(OdGeVector3d(0, 200.0 * i, 0)) *
                    OdGeMatrix3d::rotation(kPi / 2, OdGeVector3d::kXAxis));
    inCut.append(i != 2);
  }
  cut->setTransMatrixArray(matrices, inCut);
  const OdDbObjectId cutId = append(cut.get());
  cut.release();
  EXPECT_TRUE(IsRowCutEdgeOn(cutId));
  EXPECT_FALSE(IsCutInBarPlane(cutId));
  OdGeMatrix3d view;
  ASSERT_TRUE(CutViewMatrix(cutId, view));
  EXPECT_TRUE((view * OdGeVector3d::kZAxis).isParallelTo(OdGeVector3d::kYAxis));
  BarEditParams p = fill({cutId}, true);
  EXPECT_EQ(p.cutKind, 2);
  EXPECT_EQ(p.canEditRowDistances, 1);
  EXPECT_EQ(p.canEditLengths, 0);
  EXPECT_EQ(fill({cutId}, false).canEditRowDistances, 0);

  // The row as it was, for putting it back when the sheet is left.
  YlRcBarVertexArray vertices;
  BarEditWork read;
  ASSERT_TRUE(ReadBarGeometry(vertices, read, cutId, true));
  EXPECT_EQ(read.rowStartOffset, 50.0);
  EXPECT_EQ(read.rowEndOffset, 70.0);
  EXPECT_FALSE(read.rowDistances.isEmpty());
  EXPECT_EQ(read.definitionId, def);
  EXPECT_EQ(vertices.length(), 2);
}

// A row spacing edit of a row cut: while it runs the cut shows all its bars and its row dimension is hidden;
// a refused edit gives back exactly what was taken, once.
TEST_F(EditRows, PartialVisibilitiesAroundASpacingEdit) {
  const OdDbObjectId def = mark(u"5", {{0, 0, 0}, {1, 0, 0}});
  YlRcBarRowReferencePtr row = makeRow(def, {{0, 0}, {0, 800}}, 0.0, {{4, 200}}, 0.0);
  const OdDbObjectId rowId = append(row.get());
  row.release();
  using Ints = std::vector<OdInt32>;
  const Ints someHidden{1, 0, 1, 1, 1}, dimensionShows{0};  // the dimension hides the mark of its one bar
  auto cutVisibility = [](const OdDbObjectId& id) {
    PvReoDbObjectPointer<YlRcBarRowCut> cut(id, OdDb::kForRead);
    const OdArray<OdInt32>* v = cut.object()->getBarVisibility();
    return v ? Ints(v->begin(), v->end()) : Ints();
  };
  auto dimensionState = [](const OdDbObjectId& id) {
    PvReoDbObjectPointer<YlShBarRowDimension> dimension(id, OdDb::kForRead);
    OdArray<OdInt32> states;
    dimension.object()->getVisibilyArray(states);
    Ints out(states.begin(), states.end());
    out.push_back(dimension.object()->visibility() == OdDb::kVisible ? 1 : 0);  // last: the dimension shown
    return out;
  };
  const struct {
    const char* name;
    Ints shown;           // the cut's bar visibility before (empty: all shown)
    int dimensionSlots;   // 0 none; 1 {dimension}; 2 {null, dimension}
    bool onTheReference;  // the callbacks given the row itself
    bool dimensionHidden;
  } cases[] = {
      {"all shown", {}, 1, false, false},
      {"hidden bars, no dimension", someHidden, 0, false, false},
      {"hidden bars, one dimension", someHidden, 1, false, true},
      {"hidden bars, the first dimension id null", someHidden, 2, false, true},
      {"the row reference", someHidden, 1, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const OdDbObjectId cutId = rowCut(rowId, 5, 200.0);
    if (!c.shown.empty()) {
      OdArray<OdInt32> shown;
      for (const OdInt32 v : c.shown) shown.append(v);
      PvReoDbObjectPointer<YlRcBarRowCut> open(cutId, OdDb::kForWrite);
      open.object()->setBarVisibility(&shown);
    }
    YlShBarRowDimensionPtr made(new YlShBarRowDimension(false, true, OdDbObjectIdArray({cutId}), 0, 4, 0),
                                 kOdRxObjAttach);
    const OdDbObjectId dimensionId = append(made.get());
    made.release();
    {
      PvReoDbObjectPointer<YlShBarRowDimension> dimension(dimensionId, OdDb::kForWrite);
      OdArray<OdInt32> states;
      for (const OdInt32 v : dimensionShows) states.append(v);
      dimension.object()->resetVisibilyArray(&states);
    }
    if (c.dimensionSlots) {
      OdArray<OdDbObjectId> ids;
      if (c.dimensionSlots == 2) ids.append(OdDbObjectId());
      ids.append(dimensionId);
      PvReoDbObjectPointer<YlRcBarRowCut> open(cutId, OdDb::kForWrite);
      open.object()->setDimIdArray(ids);
    }
    Ints dimensionBefore = dimensionShows;
    dimensionBefore.push_back(1);
    const OdDbObjectId target = c.onTheReference ? rowId : cutId;

    PrepareRowCutForDistEdit(target);
    EXPECT_EQ(cutVisibility(cutId), c.onTheReference ? c.shown : Ints());
    const Ints clearedAndHidden{1, 0};
    EXPECT_EQ(dimensionState(dimensionId), c.dimensionHidden ? clearedAndHidden : dimensionBefore);
    // The edit refused: everything as it was.
    RestoreRowCutAfterDistEdit(target);
    EXPECT_EQ(cutVisibility(cutId), c.shown);
    EXPECT_EQ(dimensionState(dimensionId), dimensionBefore);
    // A second restore of the same preparation changes nothing: the cut shown whole stays so.
    {
      PvReoDbObjectPointer<YlRcBarRowCut> open(cutId, OdDb::kForWrite);
      open.object()->setBarVisibility(nullptr);
    }
    RestoreRowCutAfterDistEdit(target);
    EXPECT_EQ(cutVisibility(cutId), Ints());
  }
}

// The scheme plug-in, loaded first here, exports a normalisation of its own under the same name as the bar
// plug-in's: the rows must still turn their bars and take their insertion angle with the bar plug-in's.
TEST_F(EditRows, RowAnglesWithTheSchemePluginLoadedFirst) {
  std::vector<std::string> loaded;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) {
        static_cast<std::vector<std::string>*>(out)->emplace_back(info->dlpi_name ? info->dlpi_name : "");
        return 0;
      },
      &loaded);
  // The loader's list is its lookup order for the modules the program was linked with.
  const auto at = [&](const char* file) {
    for (size_t i = 0; i < loaded.size(); ++i)
      if (std::filesystem::path(loaded[i]).filename() == file) return i;
    return loaded.size();
  };
  ASSERT_LT(at("PvReoBarSummary.orx"), at("PvReoBar.orx")) << "the premise: the scheme plug-in comes first";

  const OdDbObjectId def = mark(u"5", {{0, 0, 0}, {1, 0, 0}});
  // Each bar turns from the row's reference direction (X) to its path's direction.
  const struct {
    const char* what;
    std::initializer_list<PathVertex> path;
    OdGeVector3d x;
  } turns[] = {
      {"along X: not turned", {{0, 0}, {800, 0}}, OdGeVector3d::kXAxis},
      {"along Y: a quarter turn", {{0, 0}, {0, 800}}, OdGeVector3d::kYAxis},
      {"along -X: a half turn", {{800, 0}, {0, 0}}, -OdGeVector3d::kXAxis},
      {"along -Y: three quarters", {{0, 800}, {0, 0}}, -OdGeVector3d::kYAxis},
  };
  for (const auto& c : turns) {
    YlRcBarRowReferencePtr row = makeRow(def, c.path, 0.0, {{4, 200}}, 0.0);
    OdGeVector3d x, y, z;
    row->getCoordSystem(x, y, z, 2);
    EXPECT_TRUE(x.isEqualTo(c.x, OdGeTol(1e-9))) << c.what << ": " << x.x << "," << x.y << "," << x.z;
    EXPECT_TRUE(z.isEqualTo(OdGeVector3d::kZAxis, OdGeTol(1e-9))) << c.what;
  }

  // A laying record's given angle, brought into a full turn by one step.
  YlRcBarReferencePtr plain(new YlRcBarReference(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                                 OdGeVector3d::kZAxis, OdDbObjectId(), def,
                                                 YlRcCoverArray({0.02, 0.03}), 1.0),
                            kOdRxObjAttach);
  const struct {
    double given, taken;
  } angles[] = {{1.0, 1.0}, {2 * kPi + 1.0, 1.0}, {-0.5, 2 * kPi - 0.5}, {0.0, 0.0}};
  for (const auto& a : angles) {
    CKladeniData laying;
    laying.length = 800;
    laying.flags |= CKladeniData::kAngleGiven;
    laying.angle = a.given;
    YlRcBarRowReferencePtr row(new YlRcBarRowReference(*plain, laying, 0, OdDbObjectId(), 0), kOdRxObjAttach);
    EXPECT_NEAR(row->getAngleInsert(), a.taken, 1e-12) << "given " << a.given;
  }
}

}  // namespace
