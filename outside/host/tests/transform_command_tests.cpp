// MOVE, ROTATE, SCALE, COPY, MIRROR and ARRAY on kit lines, what CMDNAMES, CMDACTIVE and the previous selection
// say while an entity is transformed, and the grip stretch a scripted GRIP is.
#include <algorithm>
#include <cmath>
#include <vector>

#include "Db3dSolid.h"
#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "DbHatch.h"
#include "DbIdMapping.h"
#include "DbMInsertBlock.h"
#include "DbSymbolTable.h"
#include "DbDatabase.h"
#include "DbLine.h"
#include "DbMText.h"
#include "DbAttribute.h"
#include "DbXrecord.h"
#include "host_test_util.h"

namespace {

std::vector<std::u16string>& heard() {
  static std::vector<std::u16string> names;
  return names;
}

std::u16string cmdnames() {
  sds_resbuf rb{};
  sds_getvar(u"CMDNAMES", &rb);
  std::u16string names = rb.resval.rstring ? rb.resval.rstring : u"";
  std::free(rb.resval.rstring);
  return names;
}

// CMDACTIVE and the size of the previous selection set, as "1 p1".
std::u16string activeAndPrevious() {
  sds_resbuf rb{};
  sds_getvar(u"CMDACTIVE", &rb);
  const int active = rb.resval.rint;
  long count = 0;
  sds_name set{0, 0};
  if (sds_ssget(u"_P", nullptr, nullptr, nullptr, set) == RTNORM) {
    int64_t n = 0;
    sds_sslength(set, &n);
    count = n;
    sds_ssfree(set);
  }
  return std::u16string(1, char16_t(u'0' + active)) + u" p" + char16_t(u'0' + count);
}

// A line that notes CMDNAMES whenever it is transformed or its grips move.
class ListeningLine : public OdDbLine {
  ODRX_DECLARE_MEMBERS(ListeningLine);

public:
  OdResult subTransformBy(const OdGeMatrix3d& xform) override {
    heard().push_back(cmdnames() + u" " + activeAndPrevious());
    return OdDbLine::subTransformBy(xform);
  }
  OdResult subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) override {
    heard().push_back(cmdnames());
    return OdDbLine::subMoveGripPointsAt(indices, offset);
  }
};
ODRX_DXF_DEFINE_MEMBERS(ListeningLine, OdDbLine, DBOBJECT_CONSTR, 1, 0, 1, u"LISTENINGLINE", u"ListeningLine | test")

// A line that takes no copy of itself, as an object whose copy needs a part that cannot be copied.
class RefusingLine : public OdDbLine {
  ODRX_DECLARE_MEMBERS(RefusingLine);

public:
  OdDbObjectPtr subDeepClone(OdDbIdMapping&, OdDbObject*, bool) const override { return OdDbObjectPtr(); }
};
ODRX_DXF_DEFINE_MEMBERS(RefusingLine, OdDbLine, DBOBJECT_CONSTR, 1, 0, 1, u"REFUSINGLINE", u"RefusingLine | test")

// A text of a plug-in's class, which draws its text itself.
class OwnText : public OdDbText {
  ODRX_DECLARE_MEMBERS(OwnText);
};
ODRX_DXF_DEFINE_MEMBERS(OwnText, OdDbText, DBOBJECT_CONSTR, 1, 0, 1, u"OWNTEXT", u"OwnText | test")

class TransformCommands : public HostTest {
protected:
  void SetUp() override {
    HostTest::SetUp();
    startHost();
    ListeningLine::rxInit();
    RefusingLine::rxInit();
    OwnText::rxInit();
    heard().clear();
  }
  void TearDown() override {
    HostTest::TearDown();
    OwnText::rxUninit();
    RefusingLine::rxUninit();
    ListeningLine::rxUninit();
  }
  OdDbDatabase* db() { return static_cast<OdDbDatabase*>(curDoc()->database()); }
  // A listening (or another) line from a to b in model space; its handle for a pick.
  template <class Line = ListeningLine>
  std::u16string addLine(const OdGePoint3d& a, const OdGePoint3d& b) {
    OdSmartPtr<Line> line = Line::createObject();
    line->setStartPoint(a);
    line->setEndPoint(b);
    OdDbBlockTableRecordPtr space = db()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    space->appendOdDbEntity(line.get());
    return u"#" + std::u16string(line->handle().ascii().c_str());
  }
  // The handle of the first line of model space, for a pick.
  std::u16string firstLine() {
    OdDbBlockTableRecordPtr space = db()->getModelSpaceId().safeOpenObject();
    OdDbObjectIteratorPtr it = space->newIterator();
    return it->done() ? u"" : u"#" + std::u16string(it->objectId().getHandle().ascii().c_str());
  }
  // The lines of model space as (start, end), in order.
  std::vector<std::pair<OdGePoint3d, OdGePoint3d>> lines() {
    std::vector<std::pair<OdGePoint3d, OdGePoint3d>> found;
    OdDbBlockTableRecordPtr space = db()->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
      OdDbLinePtr line = OdDbLine::cast(it->objectId().openObject());
      if (!line.isNull()) found.emplace_back(line->startPoint(), line->endPoint());
    }
    return found;
  }
  void expectLines(const std::vector<std::pair<OdGePoint3d, OdGePoint3d>>& want) {
    const auto got = lines();
    ASSERT_EQ(got.size(), want.size()) << out();
    for (size_t i = 0; i < want.size(); ++i) {
      EXPECT_TRUE(got[i].first.isEqualTo(want[i].first)) << i;
      EXPECT_TRUE(got[i].second.isEqualTo(want[i].second)) << i;
    }
  }
};

using P = OdGePoint3d;

TEST_F(TransformCommands, MoveCopyMirrorArray) {
  const std::u16string line = addLine(P(0, 0, 0), P(1, 0, 0));
  ASSERT_EQ(run(u"MOVE\n" + line + u"\n\n0,0\n5,1\n"), 0) << out();
  expectLines({{P(5, 1, 0), P(6, 1, 0)}});
  ASSERT_EQ(run(u"COPY\n" + line + u"\n\n0,0\n0,2\n"), 0) << out();
  expectLines({{P(5, 1, 0), P(6, 1, 0)}, {P(5, 3, 0), P(6, 3, 0)}});
  // Mirrored in the Y axis, the source erased.
  ASSERT_EQ(run(u"MIRROR\n" + line + u"\n\n0,0\n0,1\nYes\n"), 0) << out();
  expectLines({{P(5, 3, 0), P(6, 3, 0)}, {P(-5, 1, 0), P(-6, 1, 0)}});
  // A quarter turn about (5, 3).
  const std::u16string copy = firstLine();
  ASSERT_EQ(run(u"ROTATE\n" + copy + u"\n\n5,3\n90\n"), 0) << out();
  expectLines({{P(5, 3, 0), P(5, 4, 0)}, {P(-5, 1, 0), P(-6, 1, 0)}});
  // Twice as long about (5, 2).
  ASSERT_EQ(run(u"SCALE\n" + copy + u"\n\n5,2\n2\n"), 0) << out();
  expectLines({{P(5, 4, 0), P(5, 6, 0)}, {P(-5, 1, 0), P(-6, 1, 0)}});
  // Each acts with its selection as the previous set, a command running.
  EXPECT_EQ(heard(), (std::vector<std::u16string>{u"MOVE 1 p1", u"COPY 1 p1", u"MIRROR 1 p1", u"ROTATE 1 p1",
                                                  u"SCALE 1 p1"}));
  sds_resbuf rb{};
  ASSERT_EQ(sds_getvar(u"CMDACTIVE", &rb), RTNORM);
  EXPECT_EQ(rb.restype, RTSHORT);
  EXPECT_EQ(rb.resval.rint, 0);
}

TEST_F(TransformCommands, ArrayOfRowsAndColumns) {
  const std::u16string line = addLine(P(0, 0, 0), P(1, 0, 0));
  ASSERT_EQ(run(u"ARRAY\n" + line + u"\n\n2\n3\n10\n4\n"), 0) << out();
  std::vector<std::pair<P, P>> want;
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) want.push_back({P(4 * c, 10 * r, 0), P(4 * c + 1, 10 * r, 0)});
  expectLines(want);
  EXPECT_EQ(heard().size(), 5u);
  // Counts beyond what a drawing can take fail the command and copy nothing.
  EXPECT_EQ(run(u"ARRAY\n" + line + u"\n\n1000\n1000\n"), 1);
  EXPECT_EQ(lines().size(), 6u);
}

// The hatch lines and the gradient turn with the boundary under ROTATE and MIRROR, and U turns them back:
// each direction is checked in the world, as the normal may turn over.
TEST_F(TransformCommands, HatchPatternAndGradientTurnWithTheBoundary) {
  OdDbHatchPtr hatch = OdDbHatch::createObject();
  hatch->setPattern(OdDbHatch::kUserDefined, OdString(u"_USER"));
  hatch->setPatternAngle(30 * M_PI / 180);
  hatch->setGradientAngle(60 * M_PI / 180);
  OdGePoint2dArray square;
  for (const auto& [x, y] : {std::pair{1, 0}, {3, 0}, {3, 2}, {1, 2}}) square.append(OdGePoint2d(x, y));
  hatch->appendLoop(OdDbHatch::kExternal, square, OdGeDoubleArray());
  OdDbBlockTableRecordPtr(db()->getModelSpaceId().safeOpenObject(OdDb::kForWrite))->appendOdDbEntity(hatch);
  const std::u16string pick = u"#" + std::u16string(hatch->handle().ascii().c_str());
  hatch = nullptr;
  // The live hatch's world directions of the pattern and the gradient, in degrees, and its first corner.
  const auto seen = [&](double& pattern, double& gradient, OdGePoint3d& corner) {
    OdDbBlockTableRecordPtr space = db()->getModelSpaceId().safeOpenObject();
    OdDbObjectIteratorPtr it = space->newIterator();
    ASSERT_FALSE(it->done());
    OdDbHatchPtr h = OdDbHatch::cast(it->objectId().openObject());
    ASSERT_FALSE(h.isNull());
    const OdGeMatrix3d toWorld = OdGeMatrix3d::planeToWorld(h->normal());
    const auto world = [&](double a) {
      const OdGeVector3d d = toWorld * OdGeVector3d(std::cos(a), std::sin(a), 0);
      const double deg = std::atan2(d.y, d.x) * 180 / M_PI;
      return deg < -1e-9 ? deg + 360 : deg;
    };
    pattern = world(h->patternAngle());
    gradient = world(h->gradientAngle());
    OdInt32 type;
    OdGePoint2dArray v;
    OdGeDoubleArray b;
    h->getLoopAt(0, type, v, b);
    corner = toWorld * OdGePoint3d(v[0].x, v[0].y, 0) + h->normal() * h->elevation();
  };
  const struct {
    const char16_t* script;
    double pattern, gradient;
    P corner;
  } cases[] = {
      {u"ROTATE\n%\n\n0,0\n90\n", 120, 150, P(0, 1, 0)},
      {u"MIRROR\n%\n\n0,0\n0,1\nYes\n", 150, 120, P(-1, 0, 0)},
      {u"MIRROR\n%\n\n0,0\n1,1\nYes\n", 60, 30, P(0, 1, 0)},
  };
  for (const auto& c : cases) {
    std::u16string script = c.script;
    script.replace(script.find(u'%'), 1, pick);
    ASSERT_EQ(run(script), 0) << out();
    double pattern, gradient;
    OdGePoint3d corner;
    seen(pattern, gradient, corner);
    EXPECT_NEAR(pattern, c.pattern, 1e-9) << win::utf16ToUtf8(c.script);
    EXPECT_NEAR(gradient, c.gradient, 1e-9) << win::utf16ToUtf8(c.script);
    EXPECT_TRUE(corner.isEqualTo(c.corner)) << win::utf16ToUtf8(c.script);
    ASSERT_EQ(run(u"U\n"), 0) << out();
    seen(pattern, gradient, corner);
    EXPECT_NEAR(pattern, 30, 1e-9);
    EXPECT_NEAR(gradient, 60, 1e-9);
    EXPECT_TRUE(corner.isEqualTo(P(1, 0, 0)));
  }
}

// A source that refuses its copy stays as it is, MIRROR's erase of the sources included; the user is told
// once per command, however many items ARRAY makes.
TEST_F(TransformCommands, ASourceThatRefusesItsCopyIsKeptAndToldOnce) {
  const std::u16string refusing = addLine<RefusingLine>(P(0, 0, 0), P(1, 0, 0));
  const std::u16string line = addLine(P(1, 1, 0), P(2, 1, 0));
  const auto told = [&](const std::u16string& script) {
    const size_t from = out().size();
    EXPECT_EQ(run(script), 0) << out();
    const std::string said = out().substr(from);
    int n = 0;
    for (size_t at = said.find("1 of 2 objects could not be copied"); at != std::string::npos;
         at = said.find("1 of 2 objects could not be copied", at + 1))
      ++n;
    return n;
  };
  EXPECT_EQ(told(u"MIRROR\n" + refusing + u"\n" + line + u"\n\n0,0\n0,1\nYes\n"), 1);
  expectLines({{P(0, 0, 0), P(1, 0, 0)}, {P(-1, 1, 0), P(-2, 1, 0)}});
  // The mirror image, after the kept source.
  OdDbBlockTableRecordPtr space = db()->getModelSpaceId().safeOpenObject();
  OdDbObjectIteratorPtr it = space->newIterator();
  it->step();
  const std::u16string copy = u"#" + std::u16string(it->objectId().getHandle().ascii().c_str());
  EXPECT_EQ(told(u"ARRAY\n" + refusing + u"\n" + copy + u"\n\n2\n2\n10\n4\n"), 1);
  std::vector<std::pair<P, P>> want{{P(0, 0, 0), P(1, 0, 0)}};
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c) want.push_back({P(4 * c - 1, 10 * r + 1, 0), P(4 * c - 2, 10 * r + 1, 0)});
  expectLines(want);
}

namespace {
// A grid of 2 rows 10 apart and 3 columns 4 apart of a block of one line 0,0 to 1,0, at 5,0 in model space.
OdDbObjectId addGridOfTicks(OdDbDatabase* db) {
  OdDbBlockTableRecordPtr rec = OdDbBlockTableRecord::createObject();
  rec->setName(OdString(u"TICK"));
  const OdDbObjectId block = OdDbBlockTablePtr(db->getBlockTableId().safeOpenObject(OdDb::kForWrite))->add(rec);
  OdDbLinePtr l = OdDbLine::createObject();
  l->setEndPoint(P(1, 0, 0));
  rec->appendOdDbEntity(l);
  OdDbMInsertBlockPtr grid = OdDbMInsertBlock::createObject();
  grid->setBlockTableRecord(block);
  grid->setPosition(P(5, 0, 0));
  grid->setColumns(3);
  grid->setRows(2);
  grid->setColumnSpacing(4);
  grid->setRowSpacing(10);
  return OdDbBlockTableRecordPtr(db->getModelSpaceId().safeOpenObject(OdDb::kForWrite))->appendOdDbEntity(grid);
}
}  // namespace

// EXPLODE of a grid of 2 rows and 3 columns gives every cell's line at its place and erases the grid; U
// brings the grid back and takes the lines away.
TEST_F(TransformCommands, ExplodeOfAMultipleInsertGivesEveryCell) {
  const OdDbObjectId gridId = addGridOfTicks(db());
  ASSERT_EQ(run(u"EXPLODE\n#" + std::u16string(gridId.getHandle().ascii().c_str()) + u"\n\n"), 0) << out();
  std::vector<std::pair<P, P>> want;
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) want.push_back({P(5 + 4 * c, 10 * r, 0), P(6 + 4 * c, 10 * r, 0)});
  expectLines(want);
  EXPECT_TRUE(gridId.isErased());
  ASSERT_EQ(run(u"U\n"), 0) << out();
  EXPECT_TRUE(lines().empty());
  EXPECT_FALSE(gridId.isErased());
}

// SCALE 2 of a grid doubles its spacings with its cells, so that the doubled cells stay apart as they were
// drawn; U gives the grid back as it was.
TEST_F(TransformCommands, ScaleOfAMultipleInsertScalesItsSpacings) {
  const OdDbObjectId gridId = addGridOfTicks(db());
  const std::u16string grid = u"#" + std::u16string(gridId.getHandle().ascii().c_str());
  ASSERT_EQ(run(u"SCALE\n" + grid + u"\n\n5,0\n2\n"), 0) << out();
  {
    OdDbMInsertBlockPtr scaled = gridId.safeOpenObject();
    EXPECT_EQ(8.0, scaled->columnSpacing());
    EXPECT_EQ(20.0, scaled->rowSpacing());
    EXPECT_EQ(2.0, scaled->scaleFactors().sx);
  }
  ASSERT_EQ(run(u"EXPLODE\n" + grid + u"\n\n"), 0) << out();
  std::vector<std::pair<P, P>> want;
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) want.push_back({P(5 + 8 * c, 20 * r, 0), P(7 + 8 * c, 20 * r, 0)});
  expectLines(want);
  ASSERT_EQ(run(u"U\nU\n"), 0) << out();
  OdDbMInsertBlockPtr back = gridId.safeOpenObject();
  EXPECT_EQ(4.0, back->columnSpacing());
  EXPECT_EQ(10.0, back->rowSpacing());
  EXPECT_EQ(1.0, back->scaleFactors().sx);
}

// SCALE down past the modeler's smallest size leaves that solid as it was and says why, and how much of
// the selection was scaled; a refusal for any other cause keeps its short report.
TEST_F(TransformCommands, ScaleSaysWhyASolidIsLeftUnscaled) {
  const auto addBox = [&](double size, const OdGeVector3d& at) {
    OdDb3dSolidPtr solid = OdDb3dSolid::createObject();
    EXPECT_EQ(solid->createBox(size, size, size), eOk);
    solid->transformBy(OdGeMatrix3d::translation(at));
    OdDbBlockTableRecordPtr space = db()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    const OdDbObjectId id = space->appendOdDbEntity(solid.get());
    return std::make_pair(id, u"#" + std::u16string(id.getHandle().ascii().c_str()));
  };
  const auto volumeOf = [](const OdDbObjectId& id) {
    double v = 0;
    EXPECT_EQ(OdDb3dSolid::cast(id.openObject())->getVolume(v), eOk);
    return v;
  };
  const std::u16string line = addLine(P(0, 0, 0), P(1, 0, 0));
  const auto big = addBox(1, OdGeVector3d(10, 0, 0)), small = addBox(0.005, OdGeVector3d(20, 0, 0));
  ASSERT_EQ(run(u"SCALE\n" + line + u"\n" + big.second + u"\n" + small.second + u"\n\n0,0\n0.001\n"), 0) << out();
  const std::string said = out();
  EXPECT_NE(said.find("3dSolid not transformed: it would fall under the modeler's smallest size.\n"
                      "2 of 3 objects were scaled.\n"),
            std::string::npos)
      << said;
  EXPECT_EQ(said.find("not transformed: 5"), std::string::npos) << said;
  expectLines({{P(0, 0, 0), P(0.001, 0, 0)}});
  EXPECT_NEAR(volumeOf(big.first), 1e-9, 1e-18);
  EXPECT_NEAR(volumeOf(small.first), 1.25e-7, 1e-18);
  // Grown back, nothing is refused and nothing is counted.
  ovhost::clearOutput();
  ASSERT_EQ(run(u"SCALE\n" + big.second + u"\n\n0,0\n1000\n"), 0) << out();
  EXPECT_EQ(out().find("scaled"), std::string::npos) << out();
  EXPECT_NEAR(volumeOf(big.first), 1, 1e-9);
}

// EXPLODE of an insert of a line that keeps an extension dictionary: the piece owns a copy of it, entry
// and all. U takes the piece and its copy back, REDO brings both again, and ERASE of the piece then U give
// the piece back with its copy; the block's line keeps its own dictionary throughout.
TEST_F(TransformCommands, ExplodedPiecesDictionaryCopyFollowsUndoRedoAndErase) {
  OdDbBlockTableRecordPtr rec = OdDbBlockTableRecord::createObject();
  rec->setName(OdString(u"TAGGED"));
  const OdDbObjectId block = OdDbBlockTablePtr(db()->getBlockTableId().safeOpenObject(OdDb::kForWrite))->add(rec);
  OdDbLinePtr l = OdDbLine::createObject();
  l->setEndPoint(P(1, 0, 0));
  const OdDbObjectId lineId = rec->appendOdDbEntity(l);
  l->createExtensionDictionary();
  const OdDbObjectId dictId = l->extensionDictionary();
  l.release();
  rec.release();
  OdDbDictionaryPtr(dictId.safeOpenObject(OdDb::kForWrite))
      ->setAt(OdString(u"TAG"), OdDbXrecordPtr(OdDbXrecord::createObject()));
  OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
  ref->setBlockTableRecord(block);
  ref->setPosition(P(5, 0, 0));
  const OdDbObjectId refId =
      OdDbBlockTableRecordPtr(db()->getModelSpaceId().safeOpenObject(OdDb::kForWrite))->appendOdDbEntity(ref);
  ref.release();
  ASSERT_EQ(run(u"EXPLODE\n#" + std::u16string(refId.getHandle().ascii().c_str()) + u"\n\n"), 0) << out();
  OdDbObjectId pieceId;
  for (OdDbObjectIteratorPtr it = OdDbBlockTableRecordPtr(db()->getModelSpaceId().safeOpenObject())->newIterator();
       !it->done(); it->step())
    if (OdDbLine::cast(it->entity()).get()) pieceId = it->objectId();
  ASSERT_FALSE(pieceId.isNull());
  const OdDbObjectId copyId = OdDbLinePtr(pieceId.safeOpenObject())->extensionDictionary();
  ASSERT_FALSE(copyId.isNull());
  ASSERT_NE(dictId, copyId);
  const OdDbObjectId entryId = OdDbDictionaryPtr(copyId.safeOpenObject())->getAt(OdString(u"TAG"));
  ASSERT_FALSE(entryId.isNull());
  // Whether the piece, its copy and the copy's entry are in the drawing, the copy owned by the piece.
  const auto live = [&](bool in) {
    EXPECT_EQ(!in, pieceId.isErased());
    EXPECT_EQ(!in, copyId.isErased());
    EXPECT_EQ(!in, entryId.isErased());
    if (in) EXPECT_EQ(pieceId, OdDbDictionaryPtr(copyId.safeOpenObject())->ownerId());
    EXPECT_EQ(dictId, OdDbLinePtr(lineId.safeOpenObject())->extensionDictionary());
    EXPECT_EQ(1u, OdDbDictionaryPtr(dictId.safeOpenObject())->numEntries());
  };
  live(true);
  ASSERT_EQ(run(u"U\n"), 0) << out();
  live(false);
  EXPECT_FALSE(refId.isErased());
  ASSERT_EQ(run(u"REDO\n"), 0) << out();
  live(true);
  EXPECT_TRUE(refId.isErased());
  const std::u16string piece = u"#" + std::u16string(pieceId.getHandle().ascii().c_str());
  ASSERT_EQ(run(u"ERASE\n" + piece + u"\n\n"), 0) << out();
  EXPECT_TRUE(pieceId.isErased());
  ASSERT_EQ(run(u"U\n"), 0) << out();
  live(true);
}

// STRETCH moves the points inside its crossing window as drawn in the UCS: under a UCS turned by other than
// quarters the window is slanted in the world, and the points just outside its edges, though inside its
// world box, stay.
TEST_F(TransformCommands, StretchMovesThePointsInsideTheWindowAsDrawnInTheUcs) {
  const double turn = 0.5235987755982988;  // 30 degrees
  OdGeMatrix3d moved, quarter, turned;
  moved.setToTranslation(OdGeVector3d(5000, -300, 0));
  quarter.setCoordSystem(P(-300, 40, 0), OdGeVector3d::kYAxis, -OdGeVector3d::kXAxis, OdGeVector3d::kZAxis);
  turned.setCoordSystem(P(1000, 500, 0), OdGeVector3d(std::cos(turn), std::sin(turn), 0),
                        OdGeVector3d(-std::sin(turn), std::cos(turn), 0), OdGeVector3d::kZAxis);
  const std::pair<OdGeMatrix3d, const char*> systems[] = {
      {OdGeMatrix3d::kIdentity, "world"}, {moved, "moved"}, {quarter, "turned a quarter"}, {turned, "turned 30 degrees"}};
  for (const auto& [ucs, what] : systems) {
    ASSERT_TRUE(ovedSetCurrentUCS(ucs));
    // In the UCS, each line crosses the window 8,-1 to 12,6 and ends just outside it (the right edge's
    // middle, the top edge's middle) or just inside.
    const std::pair<P, P> inUcs[] = {{P(-20, 2.5, 0), P(12.3, 2.5, 0)},
                                     {P(10, -20, 0), P(10, 6.3, 0)},
                                     {P(-20, 1, 0), P(11.7, 1, 0)},
                                     {P(9, -20, 0), P(9, 5.7, 0)}};
    const bool moves[] = {false, false, true, true};
    auto world = [&](P p) { return p.transformBy(ucs); };
    for (const auto& [a, b] : inUcs) addLine(world(a), world(b));
    ASSERT_EQ(run(u"STRETCH\n8,-1\n12,6\n0,0\n0,10\n"), 0) << out();
    std::vector<std::pair<P, P>> want;
    for (size_t i = 0; i < std::size(inUcs); ++i)
      want.push_back({world(inUcs[i].first), world(inUcs[i].second + OdGeVector3d(0, moves[i] ? 10 : 0, 0))});
    SCOPED_TRACE(what);
    expectLines(want);
    OdDbBlockTableRecordPtr space = db()->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
      it->objectId().safeOpenObject(OdDb::kForWrite)->erase();
  }
  ovedSetCurrentUCS(OdGeMatrix3d::kIdentity);
}

TEST_F(TransformCommands, GripMoveIsAGripStretch) {
  const std::u16string line = addLine(P(0, 0, 0), P(1, 0, 0));
  ASSERT_EQ(run(u"grip " + line + u" 1 0,3\n"), 0) << out();
  EXPECT_EQ(heard(), (std::vector<std::u16string>{u"GRIP_STRETCH"}));
  EXPECT_EQ(cmdnames(), u"");
}

// MIRROR keeps texts, multiline texts and the attributes of block references reading as they read while
// MIRRTEXT is 0: each fills the mirrored place of its box, reads left to right, and its justification is
// mirrored about its mirrored anchor. With MIRRTEXT 1 they are mirror images, as a plug-in's class built on
// the text, which draws itself, always is.
TEST_F(TransformCommands, MirrorKeepsTextsReadableUnlessMirrtextIsOne) {
  enum Kind { kText, kMText, kAttribute, kOwnText };
  struct Case {
    const char* what;
    Kind kind;
    int mirrtext;
    P a, b;  // the mirror line
    OdDb::TextHorzMode horz = OdDb::kTextLeft;
    OdDb::TextVertMode vert = OdDb::kTextBase;
    double rotation = 0.0;
    // The copy: its reading direction, the z of its normal, its justification.
    OdGeVector3d reading;
    double normalZ = 1.0;
    OdDb::TextHorzMode wantHorz = OdDb::kTextLeft;
    OdDb::TextVertMode wantVert = OdDb::kTextBase;
    OdDbMText::AttachmentPoint at = OdDbMText::kTopLeft, wantAt = OdDbMText::kTopLeft;
  };
  using V = OdGeVector3d;
  const P o(0, 0, 0);
  const Case cases[] = {
      {"about a vertical line", kText, 0, o, P(0, 1, 0), OdDb::kTextLeft, OdDb::kTextBase, 0, V(1, 0, 0), 1,
       OdDb::kTextRight},
      {"about a horizontal line", kText, 0, o, P(1, 0, 0), OdDb::kTextLeft, OdDb::kTextBase, 0, V(1, 0, 0), 1,
       OdDb::kTextLeft, OdDb::kTextTop},
      {"about a steep line", kText, 0, o, P(1, 2, 0), OdDb::kTextLeft, OdDb::kTextBase, 0, V(0.6, -0.8, 0), 1,
       OdDb::kTextRight},
      {"about a flat slanted line", kText, 0, o, P(2, 1, 0), OdDb::kTextLeft, OdDb::kTextBase, 0, V(0.6, 0.8, 0), 1,
       OdDb::kTextLeft, OdDb::kTextTop},
      {"reading up, about a vertical line", kText, 0, o, P(0, 1, 0), OdDb::kTextLeft, OdDb::kTextBase, OdaPI2,
       V(0, 1, 0), 1, OdDb::kTextLeft, OdDb::kTextTop},
      {"right and top, about a vertical line", kText, 0, o, P(0, 1, 0), OdDb::kTextRight, OdDb::kTextTop, 0,
       V(1, 0, 0), 1, OdDb::kTextLeft, OdDb::kTextTop},
      {"middle, about a steep line", kText, 0, o, P(1, 2, 0), OdDb::kTextMid, OdDb::kTextBase, 0, V(0.6, -0.8, 0), 1,
       OdDb::kTextMid},
      {"aligned, about a horizontal line", kText, 0, o, P(1, 0, 0), OdDb::kTextAlign, OdDb::kTextBase, 0,
       V(1, 0, 0), 1, OdDb::kTextAlign},
      {"mtext about a vertical line", kMText, 0, o, P(0, 1, 0), {}, {}, 0, V(1, 0, 0), 1, {}, {},
       OdDbMText::kTopLeft, OdDbMText::kTopRight},
      {"mtext about a horizontal line", kMText, 0, o, P(1, 0, 0), {}, {}, 0, V(1, 0, 0), 1, {}, {},
       OdDbMText::kMiddleRight, OdDbMText::kMiddleRight},
      {"mtext about a steep line", kMText, 0, o, P(1, 2, 0), {}, {}, 0, V(0.6, -0.8, 0), 1, {}, {},
       OdDbMText::kBottomLeft, OdDbMText::kBottomRight},
      {"attribute about a vertical line", kAttribute, 0, o, P(0, 1, 0), OdDb::kTextLeft, OdDb::kTextBase, 0,
       V(1, 0, 0), 1, OdDb::kTextRight},
      {"mirrored text", kText, 1, o, P(0, 1, 0), OdDb::kTextLeft, OdDb::kTextBase, 0, V(-1, 0, 0), -1},
      {"mirrored attribute", kAttribute, 1, o, P(0, 1, 0), OdDb::kTextLeft, OdDb::kTextBase, 0, V(-1, 0, 0), -1},
      {"mirrored mtext", kMText, 1, o, P(0, 1, 0), {}, {}, 0, V(-1, 0, 0), -1},
      // A plug-in's text keeps what its own transform does.
      {"a plug-in's text", kOwnText, 0, o, P(0, 1, 0), OdDb::kTextLeft, OdDb::kTextBase, 0, V(-1, 0, 0), -1},
  };
  OdDbObjectId block;
  {
    OdDbBlockTableRecordPtr rec = OdDbBlockTableRecord::createObject();
    rec->setName(OdString(u"LABEL"));
    block = OdDbBlockTablePtr(db()->getBlockTableId().safeOpenObject(OdDb::kForWrite))->add(rec);
    OdDbLinePtr l = OdDbLine::createObject();
    l->setEndPoint(P(1, 0, 0));
    rec->appendOdDbEntity(l);
  }
  const P anchor(10, 5, 0);
  const auto pointText = [](const P& p) {
    return std::u16string(OdString().format(u"%g,%g", p.x, p.y).c_str());
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const OdGeMatrix3d mirror = OdGeMatrix3d::mirroring(OdGePlane(c.a, (c.b - c.a).crossProduct(OdGeVector3d::kZAxis)));
    OdDbObjectId sourceId;
    OdGePoint3dArray box;
    {
      OdDbBlockTableRecordPtr space = db()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
      if (c.kind == kMText) {
        OdDbMTextPtr text = OdDbMText::createObject();
        text->setContents(OdString(u"AB\\PCDE"));
        text->setTextHeight(2);
        text->setAttachment(c.at);
        text->setLocation(anchor);
        sourceId = space->appendOdDbEntity(text);
        text->getBoundingPoints(box);
      } else {
        OdDbTextPtr text = c.kind == kText      ? OdDbText::createObject()
                           : c.kind == kOwnText ? OdDbTextPtr(OwnText::createObject())
                                                : OdDbTextPtr(OdDbAttribute::createObject());
        text->setTextString(OdString(u"ABCD"));
        text->setHeight(2);
        text->setRotation(c.rotation);
        text->setHorizontalMode(c.horz);
        text->setVerticalMode(c.vert);
        text->setPosition(anchor);
        // Aligned between its two points, as long as it is.
        text->setAlignmentPoint(c.horz == OdDb::kTextAlign ? anchor + OdGeVector3d(4 * 0.6 * 2, 0, 0) : anchor);
        text->adjustAlignment(db());
        text->getBoundingPoints(box);
        if (c.kind != kAttribute) {
          sourceId = space->appendOdDbEntity(text);
        } else {
          OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
          ref->setBlockTableRecord(block);
          ref->setPosition(P(8, 4, 0));
          sourceId = space->appendOdDbEntity(ref);
          ref->appendAttribute(OdDbAttribute::cast(text).get());
        }
      }
    }
    ASSERT_EQ(run(u"SETVAR\nMIRRTEXT\n" + std::u16string(1, char16_t(u'0' + c.mirrtext)) + u"\nMIRROR\n#" +
                  std::u16string(sourceId.getHandle().ascii().c_str()) + u"\n\n" + pointText(c.a) + u"\n" +
                  pointText(c.b) + u"\nYes\n"),
              0)
        << out();
    EXPECT_TRUE(sourceId.isErased());
    OdDbObjectId copyId;
    for (OdDbObjectIteratorPtr it = OdDbBlockTableRecordPtr(db()->getModelSpaceId().safeOpenObject())->newIterator();
         !it->done(); it->step())
      copyId = it->objectId();
    ASSERT_NE(copyId, sourceId);
    OdDbEntityPtr copy = OdDbEntity::cast(copyId.openObject());
    if (c.kind == kAttribute) {
      OdDbObjectIteratorPtr it = OdDbBlockReference::cast(copy)->attributeIterator();
      ASSERT_FALSE(it->done());
      copy = OdDbEntity::cast(it->objectId().openObject());
    }
    OdGePoint3dArray got;
    OdGeVector3d reading, normal;
    if (OdDbMTextPtr text = OdDbMText::cast(copy); !text.isNull()) {
      reading = text->direction();
      normal = text->normal();
      if (c.mirrtext == 0) {
        EXPECT_TRUE(text->location().isEqualTo(mirror * anchor));
      }
      EXPECT_EQ(text->attachment(), c.wantAt);
      text->getBoundingPoints(got);
    } else {
      OdDbTextPtr t = OdDbText::cast(copy);
      ASSERT_FALSE(t.isNull());
      normal = t->normal();
      reading = normal.perpVector().normal().rotateBy(t->rotation(), normal);
      EXPECT_EQ(t->horizontalMode(), c.wantHorz);
      EXPECT_EQ(t->verticalMode(), c.wantVert);
      // Anchored where its anchor was mirrored to.
      if (c.mirrtext == 0 && c.horz != OdDb::kTextAlign && c.kind != kOwnText) {
        EXPECT_TRUE(t->alignmentPoint().isEqualTo(mirror * anchor));
      }
      t->getBoundingPoints(got);
    }
    EXPECT_TRUE(reading.isEqualTo(c.reading, OdGeTol(1e-9))) << reading.x << "," << reading.y << "," << reading.z;
    EXPECT_NEAR(normal.z, c.normalZ, 1e-9);
    // The box fills the mirrored box, whatever corner goes where.
    ASSERT_EQ(got.size(), box.size());
    for (const OdGePoint3d& corner : box) {
      const OdGePoint3d want = mirror * corner;
      EXPECT_TRUE(std::any_of(got.begin(), got.end(), [&](const OdGePoint3d& p) { return p.isEqualTo(want, OdGeTol(1e-9)); }))
          << "no corner at " << want.x << "," << want.y;
    }
  }
}

}  // namespace
