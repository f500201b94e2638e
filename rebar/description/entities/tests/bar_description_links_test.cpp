// The bar description's links to its bars: the count of bars in the element, dropping the lines to bars of
// another definition (not while removing is suspended), and sliding a line's end along its object.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbFile.h"
#include "DbHostAppServices.h"
#include "DbSymbolTable.h"
#include "DescMask.h"
#include "DescString.h"
#include "ObjectRevision.h"
#include "OdError.h"
#include "RxDynamicLinker.h"
#include "YlRcBarCut.h"
#include "YlRcBarReference.h"
#include "YlRcCutView.h"
#include "YlRcFormworkCut.h"
#include "YlShBarDescription.h"
#include "YlShBarRowDimension.h"
#include "definition_env.h"
#include "left_bar_fixture.h"
#include "row_env.h"
#include "win/text.h"

namespace {

// The protected operations, reached through member pointers named in a subclass.
struct Links : YlShBarDescription {
  using YlShBarDescription::moveGripOnObject;
  using YlShBarDescription::tameLines;
  using YlShBarDescription::removeOrphanLines;
};

// A row dimension whose dimension line runs from start to end over any bars.
class LinedDimension : public YlShBarRowDimension {
public:
  LinedDimension(const OdGePoint3d& s, const OdGePoint3d& e) : start(s), end(e) {}
  bool getLineLimits(OdGePoint3d& a, OdGePoint3d& b, OdInt32, OdInt32) const override {
    a = start;
    b = end;
    return true;
  }
  OdGePoint3d start, end;
};

class BarDescriptionLinks : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    for (const char* module : {"PvReoCutView.orx", "PvReoDescription.orx"}) {
      const OdString name(win::utf8ToUtf16(module));
      if (!odrxDynamicLinker()->getModule(name).isNull()) continue;
      ASSERT_FALSE(odrxDynamicLinker()
                       ->loadModule(OdString(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/" + module)), false)
                       .isNull());
      loaded().push_back(name);
    }
  }
  static void TearDownTestSuite() {
    for (auto it = loaded().rbegin(); it != loaded().rend(); ++it) odrxDynamicLinker()->unloadModule(*it);
    loaded().clear();
  }
  static std::vector<OdString>& loaded() {
    static std::vector<OdString> modules;
    return modules;
  }

  OdDbObjectId append(OdDbEntity* entity) {
    OdDbBlockTableRecordPtr space = drawing.get()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    return space->appendOdDbEntity(entity);
  }
  OdDbObjectId formworkCutOf(const OdDbObjectId& element) {
    YlRcFormworkCutPtr cut = YlRcFormworkCut::createObject();
    cut->setFormworkId(element);
    return append(cut.get());
  }
  OdDbObjectId barIn(const OdDbObjectId& formworkCut, const OdDbObjectId& definition) {
    OdDbObjectPtr r(new YlRcBarReference(OdGePoint3d(), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                         OdGeVector3d::kZAxis, formworkCut, definition, YlRcCoverArray(), 1.0),
                    kOdRxObjAttach);
    return append(OdDbEntity::cast(r).get());
  }
  // The description's answer to the element count of its object.
  static std::pair<OdResult, std::u16string> elementCount(YlShBarDescription* d) {
    char16_t buffer[Mobrel::kDescTextSize] = {};
    char16_t* text = buffer;
    const auto status = static_cast<OdResult>(d->getDescString(Mobrel::kElementCount, text));
    return {status, buffer};
  }

  ScratchDrawing drawing;
};

TEST_F(BarDescriptionLinks, BarsOfTheDefinitionInTheElement) {
  const OdDbObjectId element = append(makeLine(OdGePoint3d(), OdGePoint3d(1, 0, 0)).get());
  const OdDbObjectId otherElement = append(makeLine(OdGePoint3d(), OdGePoint3d(2, 0, 0)).get());
  const OdDbObjectId definition = addStraightBar(drawing.get()), otherDefinition = addStraightBar(drawing.get());
  const OdDbObjectId first = formworkCutOf(element), second = formworkCutOf(element);
  const OdDbObjectId described = barIn(first, definition);
  barIn(second, definition);
  barIn(formworkCutOf(otherElement), definition);
  barIn(first, otherDefinition);

  YlShBarDescriptionPtr d(new YlShBarDescription(), kOdRxObjAttach);
  d->setDescObjectId(described);
  EXPECT_EQ(elementCount(d.get()), (std::pair<OdResult, std::u16string>{eOk, u"2"}));

  YlRcBarRowReferencePtr row = makeRow(definition, {{0, 0}, {0, 2000}}, 0, {{4, 500}}, 0);
  ASSERT_EQ(row->getNrBar(false), 5);
  row->setFormworkCutId(second);
  append(row.get());
  EXPECT_EQ(elementCount(d.get()), (std::pair<OdResult, std::u16string>{eOk, u"7"}));

  // Lines to an erased bar and to one of the element: the erased one is dropped, the other counted.
  {
    OdDbObjectId gone = barIn(first, definition);
    YlShBarDescriptionPtr linked(new YlShBarDescription(OdGePoint3d(), OdGePoint3d(), 0, gone), kOdRxObjAttach);
    linked->setDescObjectId(OdDbObjectId());
    linked->appendRefLine(0, new YlShRefLine(OdGePoint3d(), OdGePoint3d(1, 1, 0), 0));
    linked->refLineAt(0, 1)->setObjectId(described);
    append(linked.get());
    gone.safeOpenObject(OdDb::kForWrite)->erase();
    EXPECT_EQ(elementCount(linked.get()), (std::pair<OdResult, std::u16string>{eOk, u"7"}));
    EXPECT_EQ(linked->numLines(), 1);
    EXPECT_TRUE(linked->isWriteEnabled());
  }

  // Without nodes and with a described object still there, nothing holds the description.
  {
    YlShBarDescriptionPtr lone(new YlShBarDescription(), kOdRxObjAttach);
    lone->setDescObjectId(described);
    append(lone.get());
    (lone.get()->*static_cast<void (YlShBarDescription::*)()>(&Links::removeOrphanLines))();
    EXPECT_TRUE(lone->isErased());
  }

  // A bar placed in no formwork cut lies in no element and is passed over; one naming a formwork cut
  // that is something else ends the walk with the open's own answer.
  barIn(OdDbObjectId(), definition);
  EXPECT_EQ(elementCount(d.get()), (std::pair<OdResult, std::u16string>{eOk, u"7"}));
  const OdDbObjectId strange = barIn(otherElement, definition);
  EXPECT_EQ(elementCount(d.get()).first, eNotThatKindOfClass);
  strange.safeOpenObject(OdDb::kForWrite)->erase();

  // An object outside any formwork cut, and one whose formwork cut is something else.
  d->setDescObjectId(element);
  EXPECT_EQ(elementCount(d.get()).first, eNotImplementedYet);
  d->setDescObjectId(barIn(element, definition));
  EXPECT_EQ(elementCount(d.get()).first, eNotThatKindOfClass);
}

// A bar cut counts with the element cut it works with: its bar's when it keeps none (as filed by older
// drawings) or keeps an erased one, as a cut told the bar's does. A bar in an erased element cut fails.
TEST_F(BarDescriptionLinks, ABarCutCountsInTheElementCutInForce) {
  const OdDbObjectId element = append(makeLine(OdGePoint3d(), OdGePoint3d(1, 0, 0)).get());
  const OdDbObjectId otherElement = append(makeLine(OdGePoint3d(), OdGePoint3d(2, 0, 0)).get());
  const OdDbObjectId definition = addStraightBar(drawing.get());
  const OdDbObjectId first = formworkCutOf(element), second = formworkCutOf(element);
  const OdDbObjectId bar = barIn(first, definition);
  barIn(second, definition);
  barIn(formworkCutOf(otherElement), definition);
  const OdDbObjectId erased = formworkCutOf(otherElement);
  erased.safeOpenObject(OdDb::kForWrite)->erase();
  const struct {
    const char* what;
    OdDbObjectId kept;
  } cases[] = {{"told the bar's", first}, {"none kept", OdDbObjectId()}, {"an erased one kept", erased}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    YlRcBarCutPtr cut = YlRcBarCut::createObject();
    cut->setRefId(bar);
    cut->setFormCutId(c.kept);
    const OdDbObjectId id = append(cut.get());
    cut.release();
    YlShBarDescriptionPtr d(new YlShBarDescription(), kOdRxObjAttach);
    d->setDescObjectId(id);
    EXPECT_EQ(elementCount(d.get()), (std::pair<OdResult, std::u16string>{eOk, u"2"}));
  }
  // A bar whose element cut is erased lies in no element that can be found: the count fails (and ends).
  YlShBarDescriptionPtr d(new YlShBarDescription(), kOdRxObjAttach);
  d->setDescObjectId(barIn(erased, definition));
  EXPECT_EQ(elementCount(d.get()).first, eKeyNotFound);
}

// A bar left live in an erased element cut lies in no element: erasing a cut passes over a bar that does
// not open for write (its layer locked) and over one its cut does not list (older drawings). The other
// descriptions count without it, in its element and in an element whose views lie far from the origin;
// the bar's own description fails (and ends); U brings every count back. A drawing filed in that state
// reads back in it.
TEST_F(BarDescriptionLinks, ABarLeftInAnErasedElementCutLiesInNoElement) {
  const struct Registered {
    Registered() { LockedLayerBar::rxInit(); }
    ~Registered() { LockedLayerBar::rxUninit(); }
  } registered;
  using Answer = std::pair<OdResult, std::u16string>;
  const Answer none{eKeyNotFound, u""};
  const struct {
    const char* what;
    bool locked;  // else the bar's cut does not list it
    bool alone;   // the only bar of its cut, so the erase changes no bar
    bool fromFile;
  } cases[] = {
      {"locked, beside a listed bar", true, false, false}, {"locked, alone", true, true, false},
      {"unlisted, beside a listed bar", false, false, false}, {"unlisted, alone", false, true, false},
      {"locked, read from a file", true, false, true},
  };
  const std::filesystem::path file = std::filesystem::path(testing::TempDir()) / "left-in-erased-cut.dwg";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDrawing scene;
    OdDbDatabase* db = scene.get();
    const auto inModel = [&](OdDbEntity* entity) {
      OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
      return space->appendOdDbEntity(entity);
    };
    OdDbObjectId layer;
    {
      OdDbSymbolTablePtr layers = db->getLayerTableId().safeOpenObject(OdDb::kForWrite);
      OdDbLayerTableRecordPtr record = OdDbLayerTableRecord::createObject();
      record->setName(u"Locked");
      layer = layers->add(record);
    }
    const OdGePoint3d away(1.0e6, -2.0e6, 3.0e3);
    const OdDbObjectId element = inModel(makeLine(OdGePoint3d(), OdGePoint3d(1, 0, 0)).get());
    const OdDbObjectId farElement = inModel(makeLine(away, away + OdGeVector3d(1, 0, 0)).get());
    const OdDbObjectId definition = addStraightBar(db);
    const auto cutOf = [&](const OdDbObjectId& of, const char16_t* name, const OdGePoint3d& origin) {
      YlRcFormworkCutPtr cut = YlRcFormworkCut::createObject();
      cut->setFormworkId(of);
      cut->setName(name);
      cut->setCoordSystem(origin, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis);
      return inModel(cut.get());
    };
    const OdDbObjectId gone = cutOf(element, u"A1", OdGePoint3d());
    const OdDbObjectId kept = cutOf(element, u"A2", OdGePoint3d(0, 0, 100));
    const OdDbObjectId farCut = cutOf(farElement, u"B1", away);
    const auto bar = [&](YlRcBarReference* made, const OdDbObjectId& cut, bool listed) {
      made->setFormworkCutId(cut);
      made->setBarDefinitionIdNoNotify(definition);
      const OdDbObjectId id = inModel(made);
      if (listed) YlRcFormworkCutPtr(cut.safeOpenObject(OdDb::kForWrite))->appendBarReference(id);
      return id;
    };
    const auto placed = [&](const OdDbObjectId& cut, const OdGePoint3d& at, bool listed = true) {
      return bar(new YlRcBarReference(at, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis,
                                      OdDbObjectId(), OdDbObjectId(), YlRcCoverArray(), 1.0),
                 cut, listed);
    };
    if (!c.alone) placed(gone, OdGePoint3d(0, 50, 0));
    OdDbObjectId left;
    if (c.locked) {
      OdSmartPtr<LockedLayerBar> made = LockedLayerBar::createObject();
      made->setLayer(layer);
      left = bar(made.get(), gone, true);
    } else {
      left = placed(gone, OdGePoint3d(0, 100, 0), false);
    }
    const OdDbObjectId inKept = placed(kept, OdGePoint3d(0, 0, 100));
    const OdDbObjectId inFar = placed(farCut, away);
    placed(farCut, away + OdGeVector3d(0, 100, 0));
    {
      YlRcBarRowReferencePtr row = makeRow(definition, {{0, 0}, {0, 2000}}, 0, {{4, 500}}, 0);
      row->setFormworkCutId(farCut);
      inModel(row.get());
    }
    // The bar cuts described, each in a view of its cut; the far one's view far from the origin too.
    const auto barCut = [&](const OdDbObjectId& of, const OdDbObjectId& cut, const OdDbObjectId& inElement,
                            const OdGePoint3d& viewAt) { return BarCutInView(inModel, of, cut, inElement, viewAt); };
    const OdDbObjectId described[] = {barCut(inKept, kept, element, OdGePoint3d(0, -5000, 0)),
                                      barCut(inFar, farCut, farElement, away + OdGeVector3d(20000, 0, 0)), left,
                                      barCut(left, gone, element, OdGePoint3d(0, -10000, 0))};
    std::vector<OdDbHandle> descriptions;
    for (const OdDbObjectId& object : described) {
      YlShBarDescriptionPtr d(new YlShBarDescription(), kOdRxObjAttach);
      d->setDescObjectId(object);
      descriptions.push_back(inModel(d.get()).getHandle());
    }
    OdDbLayerTableRecordPtr(layer.safeOpenObject(OdDb::kForWrite))->setIsLocked(true);

    const auto answers = [&](OdDbDatabase* in) {
      std::vector<Answer> all;
      for (const OdDbHandle& h : descriptions) {
        YlShBarDescriptionPtr d = YlShBarDescription::cast(in->getOdDbObjectId(h).openObject(OdDb::kForWrite));
        all.push_back(d.isNull() ? Answer{eNullObjectId, u"gone"} : elementCount(d.get()));
      }
      return all;
    };
    const std::u16string inElement = c.alone ? u"2" : u"3";
    const std::vector<Answer> before{{eOk, inElement}, {eOk, u"7"}, {eOk, inElement}, {eOk, inElement}};
    const std::vector<Answer> erased{{eOk, u"1"}, {eOk, u"7"}, none, none};
    ASSERT_EQ(answers(db), before);

    db->startUndoRecord();
    YlRcFormworkCutPtr(gone.safeOpenObject(OdDb::kForWrite))->erase();
    ASSERT_TRUE(gone.isErased());
    ASSERT_FALSE(left.isErased());
    EXPECT_EQ(answers(db), erased);
    if (c.fromFile) {
      odDbWriteFile(db, OdString(file.u16string().c_str()), OdDb::kDwg);
      OdDbDatabasePtr read = odDbReadFile(OdString(file.u16string().c_str()));
      ASSERT_FALSE(read.isNull());
      oddbHostAppServices()->setWorkingDatabase(read.get());
      EXPECT_EQ(answers(read.get()), erased);
      oddbHostAppServices()->setWorkingDatabase(db);
      std::filesystem::remove(file);
      continue;
    }
    db->undo();
    ASSERT_FALSE(gone.isErased());
    EXPECT_EQ(answers(db), before);
  }
}

// A cut gone altogether (a handle with no object: a damaged file, or a writer that keeps no erased objects)
// is as an erased one: a bar left in it lies in no element, and its own description and its bar cut's fail.
TEST_F(BarDescriptionLinks, ABarInACutThatIsGoneLiesInNoElement) {
  using Answer = std::pair<OdResult, std::u16string>;
  OdDbDatabase* db = drawing.get();
  const OdDbObjectId element = append(makeLine(OdGePoint3d(), OdGePoint3d(1, 0, 0)).get());
  const OdDbObjectId definition = addStraightBar(db);
  const OdDbObjectId cut = formworkCutOf(element);
  const OdDbObjectId gone = db->getOdDbObjectId(OdDbHandle(0xFFFFF0), true);
  OdDbObjectPtr nothing;
  ASSERT_EQ(gone.openObject(nothing, OdDb::kForRead, true), eWasPermanentlyErased);
  const OdDbObjectId inCut = barIn(cut, definition);
  barIn(cut, definition);
  const OdDbObjectId left = barIn(gone, definition);
  const auto barCutOf = [&](const OdDbObjectId& bar, const OdDbObjectId& kept) {
    YlRcBarCutPtr made = YlRcBarCut::createObject();
    made->setRefId(bar);
    made->setFormCutId(kept);
    return append(made.get());
  };
  const struct {
    const char* what;
    OdDbObjectId described;
    Answer answer;
  } cases[] = {
      {"a bar beside it", inCut, {eOk, u"2"}},
      {"a bar cut beside it", barCutOf(inCut, cut), {eOk, u"2"}},
      {"the bar left in it", left, {eKeyNotFound, u""}},
      {"the bar cut of the bar left in it", barCutOf(left, gone), {eKeyNotFound, u""}},
  };
  // Twice: from a new walk each time, then from the tally the last of them kept.
  for (const bool kept : {false, true})
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (kept ? ", kept tally" : ""));
      if (!kept) NextObjectRevision();
      YlShBarDescriptionPtr d(new YlShBarDescription(), kOdRxObjAttach);
      d->setDescObjectId(c.described);
      EXPECT_EQ(elementCount(d.get()), c.answer);
    }
}

// The kept tally goes with its drawing: a drawing opened in the place of a closed one, before any bar or
// definition moves the stamps, counts from its own walk, not from the closed drawing's.
TEST_F(BarDescriptionLinks, TheKeptTallyGoesWithItsDrawing) {
  const auto inModel = [](OdDbDatabase* db, OdDbEntity* entity) {
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    return space->appendOdDbEntity(entity);
  };
  // An element and its cut: neither moves the stamps.
  const auto elementCut = [&](OdDbDatabase* db) {
    const OdDbObjectId element = inModel(db, makeLine(OdGePoint3d(), OdGePoint3d(1, 0, 0)).get());
    YlRcFormworkCutPtr cut = YlRcFormworkCut::createObject();
    cut->setFormworkId(element);
    return std::pair{element, inModel(db, cut.get())};
  };
  std::uintptr_t closed = 0;
  uint64_t revision = 0;
  {
    ScratchDrawing first;
    OdDbDatabase* db = first.get();
    const auto [element, cut] = elementCut(db);
    const OdDbObjectId definition = addStraightBar(db);
    const auto bar = [&](const OdDbObjectId& in) {
      OdDbObjectPtr r(new YlRcBarReference(OdGePoint3d(), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                           OdGeVector3d::kZAxis, in, definition, YlRcCoverArray(), 1.0),
                      kOdRxObjAttach);
      return inModel(db, OdDbEntity::cast(r).get());
    };
    const OdDbObjectId described = bar(cut);
    bar(element);  // its cut is something else: every count of this drawing fails
    YlShBarDescriptionPtr d(new YlShBarDescription(), kOdRxObjAttach);
    d->setDescObjectId(described);
    ASSERT_EQ(elementCount(d.get()).first, eNotThatKindOfClass);
    closed = reinterpret_cast<std::uintptr_t>(db);
    revision = LastObjectRevision();
  }
  // Drawings opened and closed until one takes the closed one's address; none of them moves the stamps.
  std::optional<ScratchDrawing> second;
  if (!OpenAtAddress(second, closed)) GTEST_SKIP() << "no new drawing took the closed one's address";
  OdDbDatabase* db = second->get();
  const OdDbObjectId cut = elementCut(db).second;
  YlRcBarCutPtr barCut = YlRcBarCut::createObject();
  barCut->setFormCutId(cut);
  const OdDbObjectId described = inModel(db, barCut.get());
  barCut.release();
  ASSERT_EQ(LastObjectRevision(), revision);
  YlShBarDescriptionPtr d(new YlShBarDescription(), kOdRxObjAttach);
  d->setDescObjectId(described);
  EXPECT_EQ(elementCount(d.get()), (std::pair<OdResult, std::u16string>{eOk, u"0"}));
}

// A description counts in its own drawing, whichever drawing is the working one: two open drawings with
// two and three bars in an element, each counted while the other one works, in turn, with no stamp moving
// between the counts (so no tally of one serves the other).
TEST_F(BarDescriptionLinks, ADescriptionCountsInItsOwnDrawing) {
  const auto described = [](OdDbDatabase* db, int bars) {
    const auto inModel = [db](OdDbEntity* entity) {
      OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
      return space->appendOdDbEntity(entity);
    };
    const OdDbObjectId element = inModel(makeLine(OdGePoint3d(), OdGePoint3d(1, 0, 0)).get());
    YlRcFormworkCutPtr cut = YlRcFormworkCut::createObject();
    cut->setFormworkId(element);
    const OdDbObjectId cutId = inModel(cut.get());
    const OdDbObjectId definition = addStraightBar(db);
    OdDbObjectId bar;
    for (int i = 0; i < bars; ++i) {
      OdDbObjectPtr r(new YlRcBarReference(OdGePoint3d(0, i, 0), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                           OdGeVector3d::kZAxis, cutId, definition, YlRcCoverArray(), 1.0),
                      kOdRxObjAttach);
      bar = inModel(OdDbEntity::cast(r).get());
    }
    YlShBarDescriptionPtr d(new YlShBarDescription(), kOdRxObjAttach);
    d->setDescObjectId(bar);
    inModel(d.get());
    return d;
  };
  OdDbDatabase* first = drawing.get();
  const YlShBarDescriptionPtr inFirst = described(first, 2);
  ScratchDrawing other;
  OdDbDatabase* second = other.get();
  const YlShBarDescriptionPtr inSecond = described(second, 3);
  const struct {
    YlShBarDescription* description;
    OdDbDatabase* working;
    const char16_t* count;
  } cases[] = {{inFirst.get(), second, u"2"}, {inSecond.get(), first, u"3"}, {inFirst.get(), second, u"2"},
               {inSecond.get(), second, u"3"}, {inFirst.get(), first, u"2"}, {inSecond.get(), first, u"3"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.working == first ? "the first drawing working" : "the second drawing working");
    oddbHostAppServices()->setWorkingDatabase(c.working);
    EXPECT_EQ(elementCount(c.description), (std::pair<OdResult, std::u16string>{eOk, c.count}));
  }
  oddbHostAppServices()->setWorkingDatabase(second);
}

TEST_F(BarDescriptionLinks, BarsOfAnotherDefinitionLetGoUnlessSuspended) {
  // Each row cut of its own placed bar, so of its own definition.
  const auto rowCut = [&] {
    YlRcBarCutPtr cut = YlRcBarCut::createObject();
    cut->setRefId(barIn(OdDbObjectId(), addStraightBar(drawing.get())));
    return append(cut.get());
  };
  const OdDbObjectId a = rowCut(), b = rowCut();
  YlShBarDescriptionPtr d(new YlShBarDescription(OdGePoint3d(5, 5, 0), OdGePoint3d(), 0, a), kOdRxObjAttach);
  d->appendRefLine(0, new YlShRefLine(OdGePoint3d(1, 0, 0), OdGePoint3d(5, 5, 0), 0));
  d->refLineAt(0, 1)->setObjectId(b);
  append(d.get());
  const auto tame = static_cast<void (YlShBarDescription::*)(const OdDbObjectId&)>(&Links::tameLines);

  SuspendRemoving();
  (d.get()->*tame)(a);
  EXPECT_EQ(d->numLines(), 2);
  ResumeRemoving();
  (d.get()->*tame)(a);
  ASSERT_EQ(d->numLines(), 1);
  EXPECT_EQ(d->refLineAt(0, 0)->objectId(), b);
}

TEST_F(BarDescriptionLinks, LinesSlideOnTheirOwnDimension) {
  OdSmartPtr<LinedDimension> lower(new LinedDimension(OdGePoint3d(0, 0, 0), OdGePoint3d(10, 0, 0)), kOdRxObjAttach);
  OdSmartPtr<LinedDimension> upper(new LinedDimension(OdGePoint3d(0, 5, 0), OdGePoint3d(10, 5, 0)), kOdRxObjAttach);
  const OdDbObjectId a = append(lower.get()), b = append(upper.get());
  // Lines to [a, a, b], each running up from its point on the dimension line.
  YlShBarDescriptionPtr d(new YlShBarDescription(), kOdRxObjAttach);
  d->appendNode(new YlShRefLineNode());
  for (const auto& [id, p] : {std::pair{a, OdGePoint3d(2, 0, 0)}, std::pair{a, OdGePoint3d(4, 0, 0)},
                              std::pair{b, OdGePoint3d(4, 5, 0)}}) {
    YlShRefLine* line = new YlShRefLine(p, p + OdGeVector3d(0, 3, 0), 0);
    line->setObjectId(id);
    d->appendRefLine(0, line);
  }
  const auto slide = static_cast<Orva::ErrorStatus (YlShBarDescription::*)(int, const OdGeVector3d&)>(
      &Links::moveGripOnObject);
  const auto pointOf = [&](int line) { return d->refLineAt(0, line)->pointAt(0); };

  EXPECT_EQ((d.get()->*slide)(1, OdGeVector3d(1, 0, 0)), eOk);
  EXPECT_TRUE(pointOf(1).isEqualTo(OdGePoint3d(5, 0, 0)));
  EXPECT_EQ((d.get()->*slide)(2, OdGeVector3d(-1, 0, 0)), eOk);
  EXPECT_TRUE(pointOf(2).isEqualTo(OdGePoint3d(3, 5, 0)));
  EXPECT_TRUE(d->insertPoint().isEqualTo(OdGePoint3d(0, 0, 0)));

  // Past the dimension line's end the line's end holds at that end; the description follows.
  OdIntArray first;
  first.append(0);
  d->moveOnBar(first, OdGeVector3d(20, 0, 0));
  EXPECT_TRUE(pointOf(0).isEqualTo(OdGePoint3d(10, 0, 0)));
  EXPECT_TRUE(d->insertPoint().isEqualTo(OdGePoint3d(8, 0, 0)));
  EXPECT_EQ((d.get()->*slide)(3, OdGeVector3d(1, 0, 0)), eInvalidInput);
}

}  // namespace
