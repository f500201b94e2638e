// A placed bar through the automation server, as a plug-in meets it: the wrapper's answer to a transformation
// says whether the bar took it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "AutoDoc.h"
#include "AutoEntities.h"
#include "AutoValues.h"
#include "DbBlockTableRecord.h"
#include "OvDoc.h"
#include "OvEd.h"
#include "YlRcBarReference.h"
#include "auto_test_support.h"
#include "definition_env.h"
#include "row_env.h"
#include "shape_matrices.h"

using namespace ORVA_AUTOMATION;

namespace {

// The host gives the documents it opens their automation objects, as the program sets it up; set before the
// test environment starts the host.
const bool g_documentAutomation = (ovhost::setDocumentAutomation(autoDocumentAutomation()), true);

// A matrix as a client fills one, entry by entry.
IOrvaMatrix* matrixOf(const OdGeMatrix3d& m) {
  ATL::CComObject<CAutoMatrix>* made = nullptr;
  ATL::CComObject<CAutoMatrix>::CreateInstance(&made);
  made->Init(nullptr);
  IOrvaMatrix* out = nullptr;
  made->QueryInterface(ORVA_UUIDOF(IOrvaMatrix), reinterpret_cast<void**>(&out));
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) out->SetValue(r, c, m.entry[r][c]);
  return out;
}

IOrvaPoint* pointAt(const OdGePoint3d& at) {
  ATL::CComObject<CAutoPoint>* made = nullptr;
  ATL::CComObject<CAutoPoint>::CreateInstance(&made);
  made->Init(nullptr, nullptr, at.x, at.y, at.z);
  IOrvaPoint* out = nullptr;
  made->QueryInterface(ORVA_UUIDOF(IOrvaPoint), reinterpret_cast<void**>(&out));
  return out;
}

// A document of the host's with its automation object and a straight bar's definition.
class BarThroughAutomation : public ::testing::Test {
protected:
  void SetUp() override {
    db = document.get();
    ASSERT_NE(db, nullptr);
    ASSERT_EQ(CastToOrvaDoc(curDoc())->m_pAutoDoc->QueryInterface(ORVA_UUIDOF(IOrvaDocument),
                                                                   reinterpret_cast<void**>(&automation.p)),
              S_OK);
    ASSERT_EQ(YlRcBarItems(db).mergeDef(makeBar({{0, 0, 0}, {1, 0, 0}}).get(), definition), 0);
  }
  // What run answers on the wrapper a client gets by the entity's handle. The wrapper keeps the entity open:
  // it is let go before the entity is read back.
  HRESULT onWrapper(const OdDbObjectId& id, const std::function<HRESULT(IOrvaEntity*)>& run) {
    Ref<IDispatch> wrapper;
    if (automation->HandleToObject(Bstr(std::u16string(id.getHandle().ascii().c_str())), &wrapper) != S_OK)
      return E_UNEXPECTED;
    Ref<IOrvaEntity> entity;
    if (wrapper->QueryInterface(ORVA_UUIDOF(IOrvaEntity), reinterpret_cast<void**>(&entity.p)) != S_OK)
      return E_UNEXPECTED;
    return run(entity);
  }

  ScratchDocument document;
  OdDbDatabase* db = nullptr;
  Ref<IOrvaDocument> automation;
  OdDbObjectId definition;
};

TEST_F(BarThroughAutomation, ARefusedTransformationIsAnErrorAndATakenOneMovesTheBar) {
  const OdGePoint3d at(3000, 1000, 0), centre(1000, 500, 0);
  YlRcBarReferencePtr bar(new YlRcBarReference(at, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis,
                                               OdDbObjectId(), definition, YlRcCoverArray(), 1.0),
                          kOdRxObjAttach);
  const OdDbObjectId id = OdDbBlockTableRecord::cast(db->getModelSpaceId().safeOpenObject(OdDb::kForWrite))
                              ->appendOdDbEntity(bar.get());
  bar.release();
  const OdGeVector3d step(250, -40, 10);
  const struct {
    const char* name;
    std::function<HRESULT(IOrvaEntity*)> run;
    bool taken;
  } cases[] = {
      {"TransformBy a scaling by 2 about a point off the origin",
       [&](IOrvaEntity* e) {
         Ref<IOrvaMatrix> m;
         m.p = matrixOf(OdGeMatrix3d::scaling(2.0, centre));
         return e->TransformBy(m);
       },
       false},
      {"ScaleEntity by 2 about that point",
       [&](IOrvaEntity* e) {
         Ref<IOrvaPoint> base;
         base.p = pointAt(centre);
         return e->ScaleEntity(base, 2.0);
       },
       false},
      {"TransformBy a translation",
       [&](IOrvaEntity* e) {
         Ref<IOrvaMatrix> m;
         m.p = matrixOf(OdGeMatrix3d::translation(step));
         return e->TransformBy(m);
       },
       true},
      {"Move by the same step",
       [&](IOrvaEntity* e) {
         Ref<IOrvaPoint> from, to;
         from.p = pointAt(centre);
         to.p = pointAt(centre + step);
         return e->Move(from, to);
       },
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    YlRcBarReferencePtr(YlRcBarReference::cast(id.safeOpenObject(OdDb::kForWrite)))->setInsPoint(at);
    EXPECT_EQ(onWrapper(id, c.run), c.taken ? S_OK : E_FAIL);
    const OdGePoint3d now = YlRcBarReference::cast(id.safeOpenObject())->getInsPoint(-1);
    EXPECT_TRUE(now.isEqualTo(c.taken ? at + step : at)) << now.x << "," << now.y << "," << now.z;
  }
}

// TransformBy of a placed bar and of a row as a plug-in sends it: moves, turns and mirrors are taken and
// keep the bar's frame perpendicular; a uniform scaling, an unequal one or a shear is an error and leaves
// the bar's record as it was. Each bar lies away from the origin, turned in its plane, so that a scaling
// normalised axis by axis would show.
TEST_F(BarThroughAutomation, TransformByTakesWhatKeepsTheBarsShapeAndRefusesTheRest) {
  const OdGePoint3d at(3000, 1000, 500);
  const OdGeVector3d x = OdGeVector3d(3, 4, 0).normal(), y = OdGeVector3d(-4, 3, 0).normal();
  const struct {
    const char* kind;
    std::function<YlRcBarReferencePtr()> make;
  } kinds[] = {
      {"bar",
       [&] {
         return YlRcBarReferencePtr(new YlRcBarReference(at, x, y, OdGeVector3d::kZAxis, OdDbObjectId(), definition,
                                                         YlRcCoverArray(), 1.0),
                                    kOdRxObjAttach);
       }},
      {"row",
       [&] {
         YlRcBarReferencePtr row = makeRow(definition, {{0, 0}, {1000, 0}}, 100, {{4, 200}}, 100);
         row->setInsPoint(at);
         row->xAxis = x;
         row->yAxis = y;
         return row;
       }},
  };
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  for (const auto& kind : kinds)
    for (const ShapeMatrix& c : shapeMatrices()) {
      SCOPED_TRACE(std::string(kind.kind) + ", " + c.name);
      YlRcBarReferencePtr made = kind.make();
      const OdDbObjectId id = space->appendOdDbEntity(made.get());
      made.release();
      const std::vector<OdUInt8> before = filedRecord(id.safeOpenObject().get());
      const HRESULT hr = onWrapper(id, [&](IOrvaEntity* e) {
        Ref<IOrvaMatrix> m;
        m.p = matrixOf(c.m);
        return e->TransformBy(m);
      });
      const bool taken = c.keepsShapes && !c.scales;
      EXPECT_EQ(hr, taken ? S_OK : E_FAIL);
      YlRcBarReferencePtr bar = YlRcBarReference::cast(id.safeOpenObject());
      if (!taken) {
        EXPECT_EQ(filedRecord(bar.get()), before);
        continue;
      }
      EXPECT_TRUE(bar->getInsPoint(-1).isEqualTo(c.m * at, OdGeTol(1e-6)));
      EXPECT_TRUE(bar->xAxis.isEqualTo((c.m * x).normal(), OdGeTol(1e-9)));
      EXPECT_NEAR(bar->xAxis.dotProduct(bar->yAxis), 0.0, 1e-12);
      EXPECT_NEAR(bar->yAxis.length(), 1.0, 1e-12);
    }
}

}  // namespace
