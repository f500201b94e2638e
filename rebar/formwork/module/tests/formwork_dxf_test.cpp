// Formwork cuts, bare owners and 2D cuts through a drawing's DXF text and back, as DXFOUT and OPEN of the
// .dxf take them.
#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "DbDxfFiler.h"
#include "DbFile.h"
#include "YlRcFormworkCut.h"
#include "YlRcFormworkCut2d.h"
#include "win/text.h"
#include "formwork_env.h"

namespace {

// The drawing written as DXF and read back; every entity of the file must have been read.
OdDbDatabasePtr throughDxf(OdDbDatabase* db) {
  const std::string text = odDbSaveDxf(db);
  std::vector<OdString> warnings;
  OdDbDxfReadCounts counts;
  OdDbFileReadOptions options;
  options.warnings = &warnings;
  options.dxfCounts = &counts;
  OdDbDatabasePtr back = odDbLoadDxf(text.data(), text.size(), options);
  std::string told;
  for (const OdString& w : warnings) told += win::utf16ToUtf8(w.c_str()) + "\n";
  EXPECT_EQ(counts.understood, counts.entities) << told;
  return back;
}

template <class T>
OdSmartPtr<T> sameIn(OdDbDatabase* back, const OdDbObjectId& id) {
  OdDbObjectId there = back->getOdDbObjectId(id.getHandle());
  if (there.isNull()) return OdSmartPtr<T>();
  return T::cast(there.openObject(OdDb::kForRead));
}

struct CutCase {
  const char* what;
  CutType::Type kind;
  const char16_t* name;
  OdGePoint3d origin;
  OdGeVector3d x, y, z;
  double depth, area;
  bool withBar;
};

}  // namespace

// Each kind of cut comes back with every field it wrote: frame, kind, name, depth, reinforcement, element
// and layer. The reference list has no DXF form and comes back empty, with or without bars.
TEST(FormworkCutDxf, EveryKindComesBackWithItsFields) {
  const double r2 = std::sqrt(2.0), r6 = std::sqrt(6.0), r3 = std::sqrt(3.0);
  const CutCase cases[] = {
      {"plan at the origin", CutType::kPlan, u"A-A", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 0.25, 0.0, false},
      {"front with a bar", CutType::kFront, u"B-B", {1.5, -2.25, 3}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}, -2.5, 12.5,
       true},
      {"side, spaces and non-ASCII", CutType::kSide, u"Schnitt Ä-Ä  ø 断面", {-7, 0.1, 0}, {0, 1, 0}, {0, 0, 1},
       {1, 0, 0}, 1e-9, 0.1, true},
      {"3D far from the origin", CutType::kOther, u"C C", {1.0e7 + 0.125, -3.0e6, 4.5e5}, {1 / r2, 1 / r2, 0},
       {-1 / r6, 1 / r6, 2 / r6}, {1 / r3, -1 / r3, 1 / r3}, DBL_MAX, 1.0 / 3.0, true},
  };
  for (const CutCase& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDrawing scratch;
    OdDbDatabase* db = scratch.get();
    CutWithBar bar(db);
    OdDbObjectId cutId = bar.cutId;
    if (!c.withBar) {
      YlRcFormworkCutPtr bare = YlRcFormworkCut::createObject();
      cutId = appendToModelSpace(db, bare.get());
    }
    const OdDbObjectId layer = addLayer(db, u"CUTS");
    {
      YlRcFormworkCutPtr cut = openAs<YlRcFormworkCut>(cutId, OdDb::kForWrite);
      cut->setCoordSystem(c.origin, c.x, c.y, c.z);
      cut->setType(c.kind);
      cut->setName(c.name);
      cut->setCutDepth(c.depth);
      cut->setAreaReinforcement(c.area);
      cut->setFormworkId(bar.definitionId);
      cut->setLayer(layer);
      ASSERT_EQ(cut->lengthReference(), c.withBar ? 1u : 0u);
    }
    OdDbDatabasePtr back = throughDxf(db);
    ASSERT_FALSE(back.isNull());
    YlRcFormworkCutPtr read = sameIn<YlRcFormworkCut>(back.get(), cutId);
    ASSERT_FALSE(read.isNull()) << "the cut is not in the drawing read back";
    OdGePoint3d o;
    OdGeVector3d x, y, z;
    read->getCoordSystem(o, x, y, z);
    EXPECT_EQ(o, c.origin);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
    EXPECT_EQ(z, c.z);
    EXPECT_EQ(read->getType(), c.kind);
    EXPECT_EQ(OdString(read->getName()), OdString(c.name));
    EXPECT_EQ(read->getCutDepth(), c.depth);
    EXPECT_EQ(read->getAreaReinforcement(), c.area);
    EXPECT_EQ(read->getFormworkId().getHandle(), bar.definitionId.getHandle());
    EXPECT_EQ(win::utf16ToUtf8(read->layer().c_str()), "CUTS");
    EXPECT_EQ(read->lengthReference(), 0u);
    if (c.withBar) {
      EXPECT_FALSE(sameIn<OdDbEntity>(back.get(), bar.referenceId).isNull());
    }
  }
}

// A bare owner and a 2D cut write their entity part only; it is read back, so they keep their layer and
// colour and the file's next groups are not taken for theirs.
TEST(FormworkCutDxf, OwnerAndTwoDimensionalCutKeepTheirEntityPart) {
  ScratchDrawing scratch;
  OdDbDatabase* db = scratch.get();
  CutWithBar bar(db);
  const OdDbObjectId layer = addLayer(db, u"OWNERS ÄÖ");
  YlRcOwnerPtr owner = YlRcOwner::createObject();
  const OdDbObjectId ownerId = appendToModelSpace(db, owner.get());
  owner->setLayer(layer);
  owner->setColorIndex(3);
  owner.release();
  YlRcFormworkCut2dPtr view(new YlRcFormworkCut2d(bar.cutId, 1.0), kOdRxObjAttach);
  const OdDbObjectId viewId = appendToModelSpace(db, view.get());
  view->setLayer(layer);
  view->setColorIndex(5);
  view.release();
  OdDbDatabasePtr back = throughDxf(db);
  ASSERT_FALSE(back.isNull());
  const struct {
    OdDbObjectId id;
    OdRxClass* cls;
    OdUInt16 color;
  } rows[] = {{ownerId, YlRcOwner::desc(), 3}, {viewId, YlRcFormworkCut2d::desc(), 5}};
  for (const auto& row : rows) {
    SCOPED_TRACE(win::utf16ToUtf8(row.cls->name().c_str()));
    OdDbEntityPtr read = sameIn<OdDbEntity>(back.get(), row.id);
    ASSERT_FALSE(read.isNull());
    EXPECT_EQ(read->isA(), row.cls);
    EXPECT_EQ(win::utf16ToUtf8(read->layer().c_str()), "OWNERS ÄÖ");
    EXPECT_EQ(read->colorIndex(), row.color);
  }
  EXPECT_FALSE(sameIn<YlRcFormworkCut>(back.get(), bar.cutId).isNull());
}

// A cut's groups with one value that does not read: the read fails and the cut keeps what it had, its bar
// list too; the same groups whole read into it.
TEST(FormworkCutDxf, AValueThatDoesNotReadLeavesTheCutAsItWas) {
  ScratchDrawing scratch;
  OdDbDatabase* db = scratch.get();
  CutWithBar bar(db);
  YlRcFormworkCutPtr source = YlRcFormworkCut::createObject();
  source->setName(u"Other");
  source->setCutDepth(7.0);
  OdDbDxfWriterPtr writer = OdDbDxfWriter::create(db);
  source->dxfOutFields(writer.get());
  const std::vector<OdDbDxfGroup> whole = odDbDxfGroups(writer->text().data(), writer->text().size());
  std::vector<OdDbDxfGroup> damaged = whole;
  bool spoilt = false;
  for (OdDbDxfGroup& g : damaged)
    if (g.code == 41) g.value = "deep", spoilt = true;
  ASSERT_TRUE(spoilt);
  YlRcFormworkCutPtr cut = openAs<YlRcFormworkCut>(bar.cutId, OdDb::kForWrite);
  OdDbDxfReaderPtr reader = OdDbDxfReader::create(db, damaged.data(), damaged.size());
  EXPECT_NE(cut->dxfInFields(reader.get()), eOk);
  EXPECT_EQ(OdString(cut->getName()), OdString(u"A-A"));
  EXPECT_EQ(cut->getCutDepth(), DBL_MAX);
  EXPECT_EQ(cut->lengthReference(), 1u);
  reader = OdDbDxfReader::create(db, whole.data(), whole.size());
  ASSERT_EQ(cut->dxfInFields(reader.get()), eOk);
  EXPECT_EQ(OdString(cut->getName()), OdString(u"Other"));
  EXPECT_EQ(cut->getCutDepth(), 7.0);
  EXPECT_EQ(cut->lengthReference(), 0u);
}
