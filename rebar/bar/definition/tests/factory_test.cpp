// The definition factory: marks settled with scripted dialogs, answer cells, the vertex clean-up, the ring
// of the last definitions' matrices and the small mark and mapping services.
#include <cmath>
#include <memory>
#include <stdexcept>

#include "CallFunctions.h"
#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "DbMemoryFiler.h"
#include "DefinitionFactory.h"
#include "GlobalStruct.h"
#include "OvHost.h"
#include "ProcAddress.h"
#include "TZDataBar.h"
#include "YlRcBarReference.h"
#include "PvReoBaseExports.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "YlRcKeywordArray.h"
#include "YlTzException.h"
#include "definition_env.h"
#include "bar_dialogs.h"
#include "dialog_user.h"
#include "settings_scope.h"
#include "factory_texts.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/text.h"

namespace {

const double kPi = 3.14159265358979323846;

// The test modules loaded by name, held loaded so their answers and counts last across the factory's calls.
class Module {
public:
  // A failed load leaves a null handle, which loaded() reports and the destructor skips. Each
  // instance holds one reference on the library and gives it back when it goes, so addresses taken
  // through get() are good only as long as the instance lives.
  explicit Module(const char16_t* name) : m_library(LoadLibraryW(name)) {}
  ~Module() {
    if (m_library) FreeLibrary(m_library);
  }
  template <class Fn>
  Fn get(const char* name) const {
    return GetProcAs<Fn>(m_library, name);
  }
  bool loaded() const { return m_library != nullptr; }

private:
  HMODULE m_library;
};

// The members are destroyed in reverse order, so the scripted dialogs and the item manager module
// go before m_drawing. googletest builds a new fixture for each test; state kept in globals, such
// as StoredMarkTransforms, is not part of it and carries over between tests.
class Factory : public ::testing::Test {
protected:
  // A fatal assertion here keeps the test body from running, so no test starts without its texts
  // or modules. The message box log and the command line output are emptied last, because the
  // tests compare them whole, for example a log of exactly one box.
  void SetUp() override {
    ASSERT_TRUE(LoadTextDatabase());
    ASSERT_TRUE(m_dialogs.loaded() && m_items.loaded());
    replaceAllAnswers(1);
    win::msgBoxClear();
    ovhost::clearOutput();
  }
  void TearDown() override { win::msgBoxClear(); }

  // The questions about a mark shown since the answers were given: the unplaced mark's (WarningDlg, a
  // Yes/No box).
  std::vector<std::u16string> markQuestions() const {
    // IsSolveWarning splits the dialogs' question list in two: this method keeps what
    // solveWarnings() leaves out. Each question therefore counts in exactly one of
    // markDialogsAsked() and errBarAsked(), and a zero in one says nothing about the other.
    std::vector<std::u16string> out;
    for (const std::u16string& q : m_dialogs.questions())
      if (!IsSolveWarning(q)) out.push_back(q);
    return out;
  }
  // The mark questions and the placed mark's dialog (BarWarningDlg, template 153) since the user's last
  // answers.
  int32_t markDialogsAsked() const { return static_cast<int32_t>(markQuestions().size()) + m_dialogs.ended(153); }
  // The solve warnings' questions (ErrBar) since the answers were given, and their number.
  std::vector<std::u16string> solveWarnings() const {
    std::vector<std::u16string> out;
    for (const std::u16string& q : m_dialogs.questions())
      if (IsSolveWarning(q)) out.push_back(q);
    return out;
  }
  int32_t errBarAsked() const { return static_cast<int32_t>(solveWarnings().size()); }
  // The replace-all dialog (template 130) of the scheme plug-in's dialog library: the user's answer (1 OK,
  // else Cancel) and how often it was shown.
  void replaceAllAnswers(int32_t answer) { m_replaceAll.answer({answer == 1 ? u"ok" : u"cancel"}); }
  int32_t replaceAllAsked() { return m_replaceAll.shown(); }

  ScratchDrawing m_drawing;
  BarDialogs m_dialogs;
  Module m_items{u"PvReoItemManager.orx"};
  DialogUser m_replaceAll{130};
};

// The defaults describe an L with legs of 1 and 0.5, so 1.5 long, and tests name only what
// differs. Designated initialisers must follow the order of the fields here. An initializer_list
// does not own its points, so a Request has to be used within the expression that builds it, as
// the calls of create() do.
struct Request {
  int32_t mark = 1;
  std::initializer_list<V> points = {{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}};
  const char16_t* steel = u"B500B";
  int32_t* cell355 = nullptr;
  bool quiet = false;
  bool join = false;
};

// Passes the request on with yard false and kind 0. The tests read the result as 1 for a newly
// filed definition, 2 for an existing mark given back, 0 for a refusal and -1 for a failure. The
// vertices are a local copy, so whatever the factory does to them, the request keeps its points.
int32_t create(const Request& r, int32_t* markOut) {
  YlRcBarVertexArray v = vertexArray(r.points);
  OdGeVector3d cs, ce;
  int32_t roundType = -1, anchorType = 0;
  return CreateBarDefinition(r.mark, markOut, &v, &cs, &ce, nullptr, nullptr, 0.0, 0.0, 0.01, r.steel, 0.01, 0.01,
                             0.01, 0, -1, true, false, u"21", -1.0, -1.0, 0, nullptr, r.cell355, &roundType,
                             &anchorType, r.quiet, false, r.join);
}

// The names in the bar dictionary besides the mark list, sorted.
std::vector<std::u16string> storedMarks() {
  std::vector<std::u16string> names;
  OdDbDictionaryPtr named = OdDbDictionary::cast(hostDatabase()->getNamedObjectsDictionaryId().openObject());
  OdDbDictionaryPtr bars = OdDbDictionary::cast(named->getAt(u"YLRC_BAR_DICT", OdDb::kForRead));
  if (bars.isNull()) return names;
  for (OdDbDictionaryIteratorPtr it = bars->newIterator(); !it->done(); it->next())
    if (it->name() != OdString(u"ITEMS")) names.push_back(it->name().c_str());
  return names;
}

// The bar dictionary's name for the entry, erased or not: its iterator skips erased entries, its file does not.
std::u16string markEntryName(const OdDbObjectId& id) {
  OdDbDictionaryPtr named = OdDbDictionary::cast(hostDatabase()->getNamedObjectsDictionaryId().openObject());
  OdDbDictionaryPtr bars = OdDbDictionary::cast(named->getAt(u"YLRC_BAR_DICT", OdDb::kForRead));
  return bars.isNull() ? std::u16string() : std::u16string(bars->nameAt(id).c_str());
}

// An unknown mark gives -1.0, which no real length can match, so a missing definition fails the
// caller's comparison instead of crashing it. For the shapes used here the length is the sum of
// the legs: 1 + 0.5 = 1.5 for the default L and 2 + 1 = 3 for the larger one.
double storedLength(int32_t mark) {
  OdDbObjectId id;
  if (GetBarDefinitionIdByNumber(mark, id) != 0) return -1.0;
  YlRcBarDefinitionPtr d = YlRcBarDefinition::cast(id.openObject());
  return d->getLength(false, false, false, -1);
}

// A single bar of the mark placed in model space.
OdDbObjectId placeMark(int32_t mark) {
  OdDbObjectId id;
  EXPECT_EQ(GetBarDefinitionIdByNumber(mark, id), 0);
  OdDbObjectPtr r(new YlRcBarReference(OdGePoint3d(), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                       OdGeVector3d::kZAxis, OdDbObjectId(), id, YlRcCoverArray(), 1.0),
                  kOdRxObjAttach);
  OdDbBlockTableRecordPtr space = hostDatabase()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  return space->appendOdDbEntity(OdDbEntity::cast(r).get());
}

// Gives the types of the logged boxes in the order shown, as signed numbers so that they compare
// with a list of MB_ constants. Comparing the whole list checks number, order and kind of the
// boxes at once.
std::vector<int32_t> messages() {
  std::vector<int32_t> ids;
  for (const win::MsgBoxRecord& m : win::msgBoxLog()) ids.push_back(static_cast<int32_t>(m.type));
  return ids;
}

// An empty text fails the test and prints its id. Without this check a missing text could be
// compared with an empty message and match it.
std::u16string text(int32_t id) {
  OdString t;
  GetTextById(t, id);
  EXPECT_FALSE(t.isEmpty()) << id;
  return t.c_str();
}

// Mark 3 is filed and announced on the command line. The same shape asked under 7 gives result 2
// and mark 3, with nothing printed and nothing filed. With steel B420 in place of B500B the shape
// no longer counts as equal: the call returns 0 and shows one box, whose type 48 is
// MB_ICONEXCLAMATION.
TEST_F(Factory, EqualShapeJoinsAndAnotherGradeIsRefused) {
  int32_t mark = 0;
  ASSERT_EQ(create({.mark = 3}, &mark), 1);
  EXPECT_EQ(mark, 3);
  // The message is searched for rather than compared whole, so other output around it does no
  // harm; the line breaks on both sides make sure that it stands on a line of its own.
  EXPECT_NE(ovhost::output().find(u"\n" + win::format(text(5324).c_str(), 3) + u"\n"), std::u16string::npos);

  ovhost::clearOutput();
  EXPECT_EQ(create({.mark = 7}, &mark), 2);
  EXPECT_EQ(mark, 3);
  EXPECT_EQ(ovhost::output(), u"");
  EXPECT_EQ(storedMarks(), std::vector<std::u16string>{u"3"});

  EXPECT_EQ(create({.mark = 8, .steel = u"B420"}, &mark), 0);
  ASSERT_EQ(win::msgBoxLog().size(), 1u);
  EXPECT_EQ(win::msgBoxLog()[0].text, text(5337));
  EXPECT_EQ(win::msgBoxLog()[0].type, 48u);
  EXPECT_EQ(storedMarks(), std::vector<std::u16string>{u"3"});
  // The mark list is kept beside the definitions, so it is checked too: neither the joined mark 7
  // nor the refused mark 8 may have been entered in it.
  EXPECT_EQ(YlRcBarItems().items(), OdArray<int32_t>({3}));
  EXPECT_EQ(markDialogsAsked(), 0);
}

TEST_F(Factory, AnEqualBarUnderANewMarkIsReportedPlacedOrNot) {
  // Whether mark 3 is placed or only filed, and whatever joining says, the same bar asked under mark 7
  // is mark 3's. Only a definition held open elsewhere is not offered (it may be changing).
  struct Case {
    const char* what;
    bool placed, join, heldOpen;
    int32_t result, mark;
  };
  const Case cases[] = {
      {"filed only", false, false, false, 2, 3}, {"placed", true, false, false, 2, 3},
      {"filed only, joining", false, true, false, 2, 3}, {"held open elsewhere", false, false, true, 1, 7},
  };
  for (const Case& c : cases) {
    // Each case needs an empty drawing, as a mark 3 left over from the case before would turn the
    // first create() from 1 into 2.
    ScratchDrawing drawing;
    int32_t mark = 0;
    ASSERT_EQ(create({.mark = 3}, &mark), 1) << c.what;
    if (c.placed) placeMark(3);
    OdDbObjectId id;
    ASSERT_EQ(GetBarDefinitionIdByNumber(3, id), 0);
    OdDbObjectPtr held;
    // The smart pointer keeps the definition open until the end of the round. It is declared after
    // the drawing and so closes before the drawing goes. While it is open the equal mark 3 is
    // passed over, and the bar is filed a second time under 7 with result 1.
    if (c.heldOpen) held = id.openObject(OdDb::kForRead);
    EXPECT_EQ(create({.mark = 7, .join = c.join}, &mark), c.result) << c.what;
    EXPECT_EQ(mark, c.mark) << c.what;
    EXPECT_EQ(markDialogsAsked(), 0) << c.what;
  }
}

// Mark 0 is filed under the name 0 and handed back as 0; starting from -5 shows that the factory
// really writes the number. It prints nothing even though quiet is false, whereas mark 4 is silent
// because quiet is set.
TEST_F(Factory, MarkZeroIsTemporaryAndQuiet) {
  int32_t mark = -5;
  ASSERT_EQ(create({.mark = 0}, &mark), 1);
  EXPECT_EQ(mark, 0);
  EXPECT_EQ(storedMarks(), std::vector<std::u16string>{u"0"});
  EXPECT_EQ(ovhost::output(), u"");
  ASSERT_EQ(create({.mark = 4, .points = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}}, .quiet = true}, &mark), 1);
  EXPECT_EQ(ovhost::output(), u"");
  // Without a current formwork element the constructor's cut name stays.
  OdDbObjectId id;
  ASSERT_EQ(GetBarDefinitionIdByNumber(4, id), 0);
  EXPECT_EQ(OdString(YlRcBarDefinition::cast(id.openObject())->getBarViewCut()), OdString(u"?"));
}

// Another shape under a mark whose definition is not placed: WarningDlg's question decides.
TEST_F(Factory, UnplacedMarkOfAnotherShapeAsksWarningDlg) {
  // Yes puts the new shape under mark 5, so its length becomes 2 + 1 = 3. No returns 0 and leaves
  // the old one with 1 + 0.5 = 1.5. In both cases 5 stays the sole entry: an unplaced definition
  // is replaced, not renumbered.
  struct Case {
    int32_t answer;
    int32_t result;
    double length;  // of mark 5 afterwards
  } cases[] = {{IDYES, 1, 3.0}, {IDNO, 0, 1.5}};
  for (const Case& c : cases) {
    ScratchDrawing drawing;
    int32_t mark = 0;
    ASSERT_EQ(create({.mark = 5, .points = {{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}}}, &mark), 1);
    // The answer is given after the first create(), and the question count starts from there, so
    // the single question expected below belongs to the second call.
    m_dialogs.answer({c.answer});
    EXPECT_EQ(create({.mark = 5, .points = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}}}, &mark), c.result) << c.answer;
    EXPECT_EQ(mark, 5);
    ASSERT_EQ(markDialogsAsked(), 1);
    EXPECT_EQ(markQuestions()[0], win::format(DbText(5133).c_str(), u"5"));
    EXPECT_NEAR(storedLength(5), c.length, 1e-9) << c.answer;
    EXPECT_EQ(storedMarks(), std::vector<std::u16string>{u"5"});
  }
}

// Another shape under a placed mark: BarWarningDlg's OK moves the old mark up by one, its third button to
// the next free mark and offers to re-point the placed bars, cancel refuses.
TEST_F(Factory, PlacedMarkOfAnotherShapeAsksBarWarningDlg) {
  // With marks 5 and 9 filed, OK turns the old 5 into 5 + 1 = 6, while the third button takes the
  // number after the highest mark, 9 + 1 = 10. The marks column follows string order, which is why
  // 10 stands before 5.
  struct Case {
    int32_t answer;  // OK 1, the third button 18, Cancel 17
    const char16_t* user;
    int32_t result;
    int32_t renamedTo;  // 0: not renamed
    std::vector<std::u16string> marks;
  } cases[] = {{1, u"expect 153 { ok }", 1, 6, {u"5", u"6", u"9"}},
               {18, u"expect 153 { click 1291 }", 1, 10, {u"10", u"5", u"9"}},
               {17, u"expect 153 { cancel }", 0, 0, {u"5", u"9"}}};
  for (const Case& c : cases) {
    ScratchDrawing drawing;
    // Set again in each round so that the number of times the dialog was shown starts from zero;
    // otherwise the third button's showing would still be counted in the cancel round.
    replaceAllAnswers(1);
    int32_t mark = 0;
    ASSERT_EQ(create({.mark = 5}, &mark), 1);
    // Mark 9 is there to tell the two buttons apart. With 5 as the highest mark, both the next
    // number and the next free mark would be 6.
    ASSERT_EQ(create({.mark = 9, .points = {{0, 0, 0}, {3, 0, 0}, {3, 1, 0}}}, &mark), 1);
    const OdDbObjectId placed = placeMark(5);
    // The id is taken before the renumbering. Afterwards the same id must be found under the new
    // number, which shows that the old definition was renamed and not copied.
    OdDbObjectId oldId;
    ASSERT_EQ(GetBarDefinitionIdByNumber(5, oldId), 0);
    m_dialogs.act(c.user);
    EXPECT_EQ(create({.mark = 5, .points = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}}}, &mark), c.result) << c.answer;
    // A script that waits for dialog 153 in vain, or cannot find its button, is counted as an
    // error; the result code alone would not tell why a round went wrong.
    EXPECT_EQ(ui::script::errorCount(), 0u) << c.answer;
    EXPECT_EQ(storedMarks(), c.marks) << c.answer;
    EXPECT_EQ(markDialogsAsked(), 1);
    if (c.renamedTo) {
      // The item manager gave the old definition the new mark.
      OdDbObjectId renamed;
      ASSERT_EQ(GetBarDefinitionIdByNumber(c.renamedTo, renamed), 0);
      EXPECT_EQ(renamed, oldId);
      EXPECT_NEAR(storedLength(5), 3.0, 1e-9);
      EXPECT_NEAR(storedLength(c.renamedTo), 1.5, 1e-9);
    } else {
      EXPECT_NEAR(storedLength(5), 1.5, 1e-9);
    }
    // Only the third button offers to move the placed bars of the renumbered mark onto the new one: the
    // dialog shows both marks and its OK re-points the placed bar.
    OdDbObjectId newId;
    ASSERT_EQ(GetBarDefinitionIdByNumber(5, newId), 0);
    // A placed bar refers to its definition by id, not by mark. After OK it therefore still stands
    // for the old definition, now mark 6, without any change to the bar. After cancel mark 5 was
    // never renamed, so the id found under 5 is the one expected.
    const OdDbObjectId placedOn = YlRcBarReference::cast(placed.openObject())->getBarDefinitionId();
    if (c.answer == 18) {
      // The placed bar of the renumbered mark 10 now stands for the new mark 5.
      ASSERT_EQ(replaceAllAsked(), 1);
      EXPECT_EQ(placedOn, newId);
    } else {
      EXPECT_EQ(replaceAllAsked(), 0);
      EXPECT_EQ(placedOn, c.renamedTo ? oldId : newId) << c.answer;
    }
  }
}

// Joining an existing mark never asks and never takes over the other shape's entry.
TEST_F(Factory, JoinExistingGivesTheRequestedMarkAndLeavesTheDictionary) {
  int32_t mark = 0;
  ASSERT_EQ(create({.mark = 5}, &mark), 1);
  OdDbObjectId before;
  ASSERT_EQ(GetBarDefinitionIdByNumber(5, before), 0);
  EXPECT_EQ(create({.mark = 5, .points = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}}, .join = true}, &mark), 2);
  EXPECT_EQ(mark, 5);
  EXPECT_EQ(markDialogsAsked(), 0);
  OdDbObjectId after;
  ASSERT_EQ(GetBarDefinitionIdByNumber(5, after), 0);
  EXPECT_EQ(after, before);
  EXPECT_NEAR(storedLength(5), 1.5, 1e-9);
  EXPECT_EQ(storedMarks(), std::vector<std::u16string>{u"5"});
}

// The kind picks the plain, binder or spatial class, and the yard flag picks the yard variant of
// each. A kind outside these, here 7, falls back to the plain class. The null pointers passed for
// the vectors and for the round and anchor types show that these may be left out.
TEST_F(Factory, KindAndYardChooseTheClass) {
  struct Case {
    int32_t kind;
    bool yard;
    const char16_t* className;
  } cases[] = {{0, false, u"YlRcBarDefinition"},       {1, false, u"YlRcBarDefinitionBinder"},
               {2, false, u"YlRcBarDefinitionSpatial"}, {7, false, u"YlRcBarDefinition"},
               {0, true, u"YlRcBarYardDefinition"},     {1, true, u"YlRcBarYardDefinitionBinder"},
               {2, true, u"YlRcBarYardDefinitionSpatial"}};
  for (const Case& c : cases) {
    ScratchDrawing drawing;
    YlRcBarVertexArray v = vertexArray({{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}, {1, 0.5, 0.7}});
    int32_t mark = 0;
    ASSERT_EQ(CreateBarDefinition(3, &mark, &v, nullptr, nullptr, nullptr, nullptr, 0.0, 0.0, 0.01, u"B500B", 0.01,
                                  0.01, 0.01, 0, -1, true, c.yard, u"21;x", -1.0, -1.0, c.kind, nullptr, nullptr,
                                  nullptr, nullptr, true, true, false),
              1)
        << c.kind << c.yard;
    OdDbObjectId id;
    // Yard definitions are filed in a dictionary of their own, so the lookup has to name it; null
    // stands for the ordinary bar dictionary. The same mark 3 is therefore looked for in different
    // places depending on the yard flag.
    ASSERT_EQ(GetBarDefinitionIdByName(u"3", id, c.yard ? YlRcBarDefinition::m_barYardDefDictName : nullptr), 0);
    YlRcBarDefinitionPtr d = YlRcBarDefinition::cast(id.openObject());
    EXPECT_EQ(OdString(d->isA()->name()), OdString(c.className));
    EXPECT_EQ(OdString(d->getName()), OdString(u"21;x"));
    EXPECT_TRUE(d->isFreeLengthItem());
  }
}

TEST_F(Factory, AnswerCellAsksOncePerCommand) {
  // Both bars below have a leg under this limit, 0.5 and 0.6 against 0.8, so each of them would
  // raise the warning by itself. That makes the single question expected for the two calls
  // meaningful.
  ShortSegmentWarning warning(0.8);
  for (int32_t answer : {6, 7}) {
    ScratchDrawing drawing;
    m_dialogs.answer({answer});
    // The cell starts at -1, which means not answered yet. The first bar's answer turns it into 1
    // for yes (6) or 0 for no (7), and the second bar follows the cell without a question. After
    // no, both bars are refused and nothing is filed.
    int32_t cell = -1, mark = 0;
    const int32_t first = create({.mark = 1, .points = {{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}}, .cell355 = &cell}, &mark);
    const int32_t second = create({.mark = 2, .points = {{0, 0, 0}, {2, 0, 0}, {2, 0.6, 0}}, .cell355 = &cell}, &mark);
    EXPECT_EQ(errBarAsked(), 1);
    EXPECT_EQ(cell, answer == 6 ? 1 : 0);
    EXPECT_EQ(first, answer == 6 ? 1 : 0);
    EXPECT_EQ(second, answer == 6 ? 1 : 0);
    EXPECT_EQ(storedMarks().size(), answer == 6 ? 2u : 0u);
  }
}

// A closing kind that contradicts the geometry: refused, or with the retry appended with the closing decided
// from the geometry (the requested kind is put back afterwards).
TEST_F(Factory, ClosingKindRetriedFromTheGeometry) {
  for (bool retry : {false, true}) {
    ScratchDrawing drawing;
    win::msgBoxClear();
    YlRcBarDefinitionPtr d = makeBar({{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}}, 0.01, 0.01, 0);
    d->setNrItemSimple(u"6");
    // Kept because detach() passes the definition on to AppendBarDefinition and empties the smart
    // pointer. It is read only in the retry branch, where the definition was filed and lives in
    // the drawing.
    YlRcBarDefinition* raw = d.get();
    int32_t mark = 0;
    // Starts as a shift by (1, 2, 3) so that a matrix the call never wrote would be noticed. It
    // has to come back as the identity in both rounds, also when the definition is refused.
    OdGeMatrix3d matrix = OdGeMatrix3d::translation(OdGeVector3d(1, 2, 3));
    EXPECT_EQ(AppendBarDefinition(d.detach(), 6, &mark, nullptr, nullptr, nullptr, &matrix, true, retry, false),
              retry ? 1 : 0);
    EXPECT_TRUE(matrix.isEqualTo(OdGeMatrix3d::kIdentity));
    if (retry) {
      EXPECT_EQ(storedMarks(), std::vector<std::u16string>{u"6"});
      EXPECT_EQ(raw->closeStatus, 0);
      EXPECT_TRUE(win::msgBoxLog().empty());
    } else {
      EXPECT_TRUE(storedMarks().empty());
      ASSERT_EQ(win::msgBoxLog().size(), 1u);
      EXPECT_EQ(win::msgBoxLog()[0].text, text(6401));
    }
  }
}

// A definition whose admission throws; it counts its own destruction.
class ThrowingDefinition : public YlRcBarDefinition {
public:
  ThrowingDefinition(bool ownException, bool* destroyed) : m_own(ownException), m_destroyed(destroyed) {
    setNrItemSimple(u"8");
  }
  // The flag belongs to the test and is written through the pointer, so it must outlive the
  // definition.
  ~ThrowingDefinition() override { *m_destroyed = true; }
  // Throws without calling the base method, so nothing has been filed when the exception reaches
  // AppendBarDefinition. Depending on m_own it is either the reinforcement code's own exception or
  // one from the standard library.
  Orva::ErrorStatus appendToDatabase(OdChar*, OdDbObjectId*, OdGeMatrix3d*, OdGeVector3d*, bool) override {
    if (m_own) throw YlRcException(nullptr, 0, nullptr, nullptr, 15003);
    throw std::runtime_error("lost");
  }

private:
  bool m_own;
  bool* m_destroyed;
};

TEST_F(Factory, ThrownAdmissionFailsAndDeletesTheDefinition) {
  for (bool own : {true, false}) {
    win::msgBoxClear();
    bool destroyed = false;
    int32_t mark = 0;
    // AppendBarDefinition takes over the bare pointer and has to delete it when the admission
    // throws. Either exception ends in -1, not in the 0 of a refusal, and neither leaves the
    // function.
    EXPECT_EQ(AppendBarDefinition(new ThrowingDefinition(own, &destroyed), 8, &mark, nullptr, nullptr, nullptr,
                                  nullptr, false, false, false),
              -1);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(win::msgBoxLog().size(), own ? 1u : 0u);  // the reinforcement code's own errors are shown
    EXPECT_TRUE(storedMarks().empty());
    // The ring gets a record for mark 8 even though the definition failed, so a record found there
    // does not prove that the mark was filed.
    EXPECT_EQ(StoredTransformAt(StoredMarkTransforms, StoredMarkTransforms.newest())->mark, 8);
  }
}

// A definition that is appended as usual and then reports one warning; it tells the id it was filed under.
class WarnedDefinition : public YlRcBarDefinition {
public:
  WarnedDefinition(const YlRcBarDefinition& source, const OdChar* mark, Orva::ErrorStatus warning,
                   OdDbObjectId* filed = nullptr)
      : YlRcBarDefinition(source, mark), m_warning(warning), m_filed(filed) {}
  // The base method runs first and really files the definition; the warning replaces its status
  // only if that went well. The factory thus decides about a definition that is already in the
  // dictionary, and a refusal has to take it out again. The id is noted here because the
  // definition may be gone once the call returns.
  Orva::ErrorStatus appendToDatabase(OdChar* markOut, OdDbObjectId* idOut, OdGeMatrix3d* matrixOut,
                                     OdGeVector3d* shiftOut, bool checkMark) override {
    const Orva::ErrorStatus s = YlRcBarDefinition::appendToDatabase(markOut, idOut, matrixOut, shiftOut, checkMark);
    if (m_filed) *m_filed = objectId();
    return s == 0 ? m_warning : s;
  }

private:
  Orva::ErrorStatus m_warning;
  OdDbObjectId* m_filed;
};

TEST_F(Factory, EachWarningTakesItsOwnAnswerCell) {
  // The cells are passed in the order 354, 355, 356, so a warning that read its neighbour's cell
  // would show up as a wrong entry in the array.
  struct Case {
    Orva::ErrorStatus warning;
    int32_t textId;
    int cell;  // the index of the cell that the warning reads
  } cases[] = {{354, 5339, 0}, {355, 5340, 1}, {356, 5341, 2}};
  for (const Case& c : cases) {
    ScratchDrawing drawing;
    // Three answers cover the whole round: one for the first two bars, which share a cell, and one
    // each for marks 4 and 5, which have none. Mark 3 in between uses up no answer.
    m_dialogs.answer({IDYES, IDYES, IDYES});
    int32_t cells[3] = {-1, -1, -1};
    int32_t mark = 0;
    for (int32_t m : {1, 2}) {
      // The long leg depends on the mark, 2 for mark 1 and 3 for mark 2, so that no bar equals an
      // earlier one and is joined to it before its warning matters. The later bars, with 5, 9 and
      // 10, keep to this as well.
      YlRcBarDefinitionPtr shape = makeBar({{0, 0, 0}, {1.0 + m, 0, 0}, {1.0 + m, 0.5, 0}});
      const std::u16string text = win::format(u"%d", m);
      EXPECT_EQ(AppendBarDefinition(new WarnedDefinition(*shape, text.c_str(), c.warning), m, &mark, &cells[0],
                                    &cells[1], &cells[2], nullptr, true, false, false),
                1);
    }
    EXPECT_EQ(errBarAsked(), 1) << c.warning;
    EXPECT_EQ(SolveWarningId(solveWarnings().back()), c.textId);
    // Only the cell of the warning raised may change, to 1 for the yes; the other two must still
    // hold -1.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(cells[i], i == c.cell ? 1 : -1) << c.warning << " " << i;
    // A cell holding no refuses without asking; no cell asks every time.
    cells[c.cell] = 0;
    YlRcBarDefinitionPtr shape = makeBar({{0, 0, 0}, {5, 0, 0}, {5, 0.5, 0}});
    EXPECT_EQ(AppendBarDefinition(new WarnedDefinition(*shape, u"3", c.warning), 3, &mark, &cells[0], &cells[1],
                                  &cells[2], nullptr, true, false, false),
              0);
    EXPECT_EQ(errBarAsked(), 1);
    for (int32_t m : {4, 5}) {
      YlRcBarDefinitionPtr other = makeBar({{0, 0, 0}, {5.0 + m, 0, 0}, {5.0 + m, 0.5, 0}});
      const std::u16string text = win::format(u"%d", m);
      EXPECT_EQ(AppendBarDefinition(new WarnedDefinition(*other, text.c_str(), c.warning), m, &mark, nullptr,
                                    nullptr, nullptr, nullptr, true, false, false),
                1);
    }
    // One question from the first two bars and two from marks 4 and 5 make three. Mark 3 is
    // missing from the list below since its cell held 0.
    EXPECT_EQ(errBarAsked(), 3);
    EXPECT_EQ(storedMarks(), (std::vector<std::u16string>{u"1", u"2", u"4", u"5"}));
  }
}

// A mark filed to be offered and then refused goes, and its dictionary names it no more, however it was
// refused: asked, by an answer cell holding no, or as a definition the drawing takes no bar of (44).
TEST_F(Factory, ARefusedFiledMarkLeavesTheDictionary) {
  struct Case {
    Orva::ErrorStatus warning;
    int32_t cell;  // the 355 warning's answer cell
    int32_t asked;
    bool exclaimed;  // the refusal told in a message box of its own
  } cases[] = {{355, -1, 1, false}, {355, 0, 0, false}, {44, -1, 0, true}};
  for (const Case& c : cases) {
    ScratchDrawing drawing;
    win::msgBoxClear();
    m_dialogs.answer({IDNO});
    // A second definition that stays filed shows that the clean-up takes away just the refused
    // mark and neither the dictionary nor its other entries.
    YlRcBarDefinitionPtr kept = makeBar({{0, 0, 0}, {2, 0, 0}, {2, 0.5, 0}});
    int32_t mark = 0;
    ASSERT_EQ(AppendBarDefinition(new YlRcBarDefinition(*kept, u"1"), 1, &mark, nullptr, nullptr, nullptr, nullptr,
                                  true, false, false),
              1);
    OdDbObjectId filed;
    // A copy, because the factory may write the answer through the pointer and the table is
    // constant.
    int32_t cell = c.cell;
    YlRcBarDefinitionPtr shape = makeBar({{0, 0, 0}, {5, 0, 0}, {5, 0.5, 0}});
    EXPECT_EQ(AppendBarDefinition(new WarnedDefinition(*shape, u"3", c.warning, &filed), 3, &mark, nullptr, &cell,
                                  nullptr, nullptr, true, false, false),
              0)
        << c.warning << " " << c.cell;
    ASSERT_FALSE(filed.isNull()) << c.warning;
    // The id is not null but erased: the definition did get into the drawing and was removed
    // afterwards. The name is checked separately, as an erased object alone does not show that its
    // dictionary entry went too.
    EXPECT_TRUE(filed.isErased()) << c.warning;
    EXPECT_EQ(markEntryName(filed), u"") << c.warning << " " << c.cell;
    EXPECT_EQ(errBarAsked(), c.asked) << c.warning;
    // The comparison is true only if the log holds exactly one box and that box carries the
    // exclamation icon.
    EXPECT_EQ(messages() == std::vector<int32_t>{MB_ICONEXCLAMATION}, c.exclaimed) << c.warning;
    EXPECT_EQ(storedMarks(), std::vector<std::u16string>{u"1"}) << c.warning;
  }
}

// The ring is global and has five places, so six appends overwrite whatever earlier tests left in
// it, and then mark 1 as well. Valid indices are 0 to 4; asking for 5 gives null instead of
// wrapping round. The leg of 1 + m keeps the six shapes different, so that each is filed anew.
TEST_F(Factory, SixAppendsKeepTheLastFive) {
  for (int32_t m = 1; m <= 6; ++m) {
    int32_t mark = 0;
    ASSERT_EQ(create({.mark = m, .points = {{0, 0, 0}, {1.0 + m, 0, 0}, {1.0 + m, 0.5, 0}}}, &mark), 1);
  }
  OdGeMatrix3d found;
  EXPECT_FALSE(FindStoredMarkTransform(StoredMarkTransforms, 1, &found));
  for (int32_t m = 2; m <= 6; ++m) EXPECT_TRUE(FindStoredMarkTransform(StoredMarkTransforms, m, &found)) << m;
  EXPECT_EQ(StoredMarkTransforms.count(), 5);
  EXPECT_EQ(StoredTransformAt(StoredMarkTransforms, StoredMarkTransforms.newest())->mark, 6);
  EXPECT_EQ(StoredTransformAt(StoredMarkTransforms, 5), nullptr);
  EXPECT_TRUE(LastDefinitionMatrix.isEqualTo(OdGeMatrix3d::kIdentity));
}

TEST(FactoryRing, NewestRecordOfAMarkWinsAndWrapsAround) {
  StoredMarkTransformRing ring;
  // A shift no record has, so the check after the failed search shows that the output is left
  // untouched when the mark is not found.
  OdGeMatrix3d out = OdGeMatrix3d::translation(OdGeVector3d(9, 9, 9));
  EXPECT_FALSE(FindStoredMarkTransform(ring, 1, &out));
  EXPECT_TRUE(out.isEqualTo(OdGeMatrix3d::translation(OdGeVector3d(9, 9, 9))));
  // Marks 1..7 with mark 3 twice: the newest 3 (x = 7) sits at index 1 after wrapping.
  const int32_t marks[] = {1, 2, 3, 4, 5, 6, 3};
  // Push i lands in place i modulo 5: marks 1 to 5 fill places 0 to 4, then 6 overwrites 1 and the
  // second 3 overwrites 2. Place 2 still holds the older 3 with x = 3, so a search from the front
  // of the array by age would be wrong; it must start at the newest record.
  for (int i = 0; i < 7; ++i) ring.push(OdGeMatrix3d::translation(OdGeVector3d(i + 1, 0, 0)), marks[i]);
  EXPECT_EQ(ring.newest(), 1);
  ASSERT_TRUE(FindStoredMarkTransform(ring, 3, &out));
  EXPECT_TRUE(out.isEqualTo(OdGeMatrix3d::translation(OdGeVector3d(7, 0, 0))));
  EXPECT_FALSE(FindStoredMarkTransform(ring, 2, &out));
}

// ---- vertex clean-up

struct CleanCase {
  const char* what;
  std::initializer_list<V> in;
  std::vector<V> out;
  bool result;
  bool untouched = false;  // refused with the array as it was
};

// With the limit 0.01 the first case drops a start leg of exactly 0.01 and an end leg of 0.005, so
// a leg at the limit counts as short. A middle point on a straight run goes too, even where the
// bar turns back on itself: the leg to x = 2 and back to 1 becomes one leg to 1.
TEST(FactoryCleanUp, ShortEndsCollinearTurnBackArcsAndBrokenPoints) {
  const double nan = std::nan(""), inf = INFINITY;
  const double r = 1.0;
  auto on = [&](double a) { return V{r * std::cos(a), r * std::sin(a), 0}; };
  // An arc takes three vertices: the flagged start, a point it passes through and its end. Two
  // joined arcs keep the first one's start and the second one's middle point, so 0 to 90 and 90 to
  // 180 degrees become 0 to 180 through 135. The arc cases at 1.985 and 1.995 pi, or 357.3 and
  // 359.1 degrees, lie on either side of the limit for joining.
  auto arc = [&](double a) { return V{r * std::cos(a), r * std::sin(a), 0, true}; };
  const double q = kPi / 4;
  const CleanCase cases[] = {
      {"short ends", {{0, 0, 0}, {0.01, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1.005, 0}}, {{0.01, 0, 0}, {1, 0, 0}, {1, 1, 0}}, true},
      {"collinear", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}}, {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}}, true},
      {"turn back", {{0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, true},
      {"two arcs of one circle", {arc(0), on(q), arc(2 * q), on(3 * q), on(4 * q), {-1, 2, 0}},
       {arc(0), on(3 * q), {on(4 * q).x, on(4 * q).y, 0, false}, {-1, 2, 0}}, true},
      {"arcs just below the limit join", {arc(0), on(0.5 * kPi), arc(kPi), on(1.5 * kPi), on(1.985 * kPi)},
       {arc(0), on(1.5 * kPi), on(1.985 * kPi)}, true},
      {"arcs at the limit stay", {arc(0), on(0.5 * kPi), arc(kPi), on(1.5 * kPi), on(1.995 * kPi)},
       {arc(0), on(0.5 * kPi), arc(kPi), on(1.5 * kPi), on(1.995 * kPi)}, true},
      {"arc then straight corners", {arc(0), on(q), on(2 * q), {-1, 1, 0}, {-1, 2, 0}},
       {arc(0), on(q), on(2 * q), {-1, 1, 0}, {-1, 2, 0}}, true},
      {"too short", {{0, 0, 0}, {0.005, 0, 0}}, {}, false},
      {"a repeated inner corner", {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 1, 0}},
       {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 1, 0}}, true},
      {"an arc through a repeated point stays unjoined",
       {{0, 0, 0, true}, {1, 1, 0}, {2, 0, 0, true}, {2, 0, 0}, {3, 1, 0}, {4, 1, 0}},
       {{0, 0, 0, true}, {1, 1, 0}, {2, 0, 0, true}, {2, 0, 0}, {3, 1, 0}, {4, 1, 0}}, true},
      {"a point not a number", {{0, 0, 0}, {1, 0, 0}, {1, nan, 0}, {2, 1, 0}}, {}, false, true},
      {"an infinite point", {{0, 0, 0}, {1, 0, 0}, {inf, 1, 0}, {2, 1, 0}}, {}, false, true},
  };
  for (const CleanCase& c : cases) {
    YlRcBarVertexArray v = vertexArray(c.in);
    // Starts as the opposite of what is expected, so a call that throws before assigning fails the
    // comparison below as well.
    bool result = !c.result;
    EXPECT_NO_THROW(result = CleanUpBarVertices(v, 0.01)) << c.what;
    EXPECT_EQ(result, c.result) << c.what;
    if (c.untouched) EXPECT_EQ(v.length(), c.in.size()) << c.what;
    if (!c.result) continue;
    // Has to be fatal, as the loop below reads as many vertices as are expected and would run past
    // the end of a shorter array.
    ASSERT_EQ(v.length(), c.out.size()) << c.what;
    for (size_t i = 0; i < c.out.size(); ++i) {
      EXPECT_TRUE(v.getAt(i)->point.isEqualTo(OdGePoint3d(c.out[i].x, c.out[i].y, c.out[i].z), OdGeTol(1e-9)))
          << c.what << " " << i;
      EXPECT_EQ(v.getAt(i)->arcStart, c.out[i].arc) << c.what << " " << i;
    }
  }
}

// The message is the same as for a bar that is too short, but the result is -1 and not 0. Callers
// can thus tell broken coordinates from a bar that was refused.
TEST_F(Factory, ABarWithAPointNotANumberFails) {
  int32_t mark = 0;
  EXPECT_EQ(create({.mark = 2, .points = {{0, 0, 0}, {1, 0, 0}, {1, std::nan(""), 0}, {2, 1, 0}}}, &mark), -1);
  ASSERT_EQ(win::msgBoxLog().size(), 1u);
  EXPECT_EQ(win::msgBoxLog()[0].text, text(6402));
  EXPECT_TRUE(storedMarks().empty());
}

// The one leg of 0.005 is under the limit of 0.01, so the clean-up leaves no usable bar. This
// counts as a refusal with result 0 and is told in one box.
TEST_F(Factory, BarReducedBelowTwoVerticesIsRefused) {
  int32_t mark = 0;
  EXPECT_EQ(create({.mark = 2, .points = {{0, 0, 0}, {0.005, 0, 0}}}, &mark), 0);
  ASSERT_EQ(win::msgBoxLog().size(), 1u);
  EXPECT_EQ(win::msgBoxLog()[0].text, text(6402));
  EXPECT_TRUE(storedMarks().empty());
}

// ---- mappings and shape codes

TEST(FactoryMappings, DialogAndCatalogueChoices) {
  // Choices 0 to 3 have a type of their own; anything outside, such as 4 or -1, becomes 0.
  const std::pair<int32_t, int32_t> anchors[] = {{0, 1}, {1, 2}, {2, 6}, {3, 7}, {4, 0}, {5, 0}, {-1, 0}};
  for (auto [choice, type] : anchors) EXPECT_EQ(AnchorTypeFromDialog(choice), type) << choice;
  for (int32_t t = 0; t < 40; ++t) {
    const int32_t want = (t == 17 || t == 19 || t == 20 || t == 22 || t == 24 || t == 26 || t == 27 || t == 34) ? 0
                         : (t == 35 || t == 36)                                                                ? 1
                                                                                                                : -1;
    EXPECT_EQ(CloseStatusFromShapeType(t), want) << t;
  }
  TZDataBar* settings = CallGetDataBar();
  ASSERT_NE(settings, nullptr);
  // The settings object is shared with the rest of the program, so the three values are saved here
  // and put back at the end. The checks in between must not be fatal ones, since an early return
  // would skip the restoring.
  const bool savedDivide = settings->DivideSame, savedFirst = settings->FirstLonger;
  const int32_t savedType = settings->RoundingType;
  struct Rounding {
    bool divideSame, firstLonger;
    int32_t anchorType;
  };
  // When DivideSame is set the answer is 0 and FirstLonger has no influence. Only without it does
  // FirstLonger choose between 3 and 1.
  for (const Rounding& c : {Rounding{true, true, 0}, Rounding{true, false, 0}, Rounding{false, true, 3},
                            Rounding{false, false, 1}}) {
    settings->DivideSame = c.divideSame;
    settings->FirstLonger = c.firstLonger;
    EXPECT_EQ(DefaultRoundAnchorType(), c.anchorType) << c.divideSame << c.firstLonger;
  }
  // Just -1 and 1 pass through unchanged; other settings, here 2 and -3, fall back to 0.
  for (auto [setting, type] : {std::pair{-1, -1}, {1, 1}, {0, 0}, {2, 0}, {-3, 0}}) {
    settings->RoundingType = setting;
    EXPECT_EQ(DefaultRoundType(), type) << setting;
  }
  settings->DivideSame = savedDivide;
  settings->FirstLonger = savedFirst;
  settings->RoundingType = savedType;
}

// The name is split at the semicolon into code and suffix, and an empty suffix as in TT3; counts
// as none. The code keeps its spelling, so tt2 stays in small letters. A usable number pair in the
// suffix becomes the label, 3,4 for example, while 3,0 and x give no label. Without a suffix the
// bar's own mark 12 is used, doubled to 12,12 for the shape types 26 and 27.
TEST(FactoryShapeCodes, CodeSuffixPairsAndLabels) {
  struct Case {
    const char16_t* name;
    int32_t typeShape;
    const char16_t* code;    // null: none
    const char16_t* suffix;  // null: none
    int32_t kind;
    bool labelled;
    const char16_t* label;
  } cases[] = {
      {u"", 5, nullptr, nullptr, 0, true, u"12"},
      {u"TT2;3,4", 5, u"TT2", u"3,4", 3, true, u"3,4"},
      {u"tt2;3,0", 5, u"tt2", u"3,0", 0, false, nullptr},
      {u"TT2", 26, u"TT2", nullptr, 0, true, u"12,12"},
      {u"TT3;", 27, u"TT3", nullptr, 2, true, u"12,12"},
      {u"Tt4;x", 5, u"Tt4", u"x", 2, false, nullptr},
      {u"21;2,3", 5, u"21", u"2,3", 1, true, u"2,3"},
  };
  for (const Case& c : cases) {
    YlRcBarDefinitionPtr d = makeBar({{0, 0, 0}, {1, 0, 0}});
    d->setNrItemSimple(u"12");
    d->setName(c.name);
    d->setTypeShape(c.typeShape);
    const std::string what = win::utf16ToUtf8(c.name);
    // The code, the suffix and the label are new arrays that belong to the caller. The first is
    // freed by the unique_ptr, the other two by delete[], which does nothing on the null they hold
    // when there was no text.
    std::unique_ptr<OdChar[]> code(d->getShapeCode());
    if (c.code) {
      ASSERT_TRUE(code) << what;
      EXPECT_EQ(std::u16string(code.get()), c.code) << what;
    } else {
      EXPECT_FALSE(code) << what;
    }
    OdChar* suffix = nullptr;
    EXPECT_EQ(d->getNameSuffix(suffix), c.suffix != nullptr) << what;
    if (c.suffix) EXPECT_EQ(std::u16string(suffix), c.suffix) << what;
    delete[] suffix;
    EXPECT_EQ(d->getPairKind(), c.kind) << what;
    OdChar* label = nullptr;
    EXPECT_EQ(d->getPairedMarkText(label), c.labelled) << what;
    if (c.label) EXPECT_EQ(std::u16string(label), c.label) << what;
    delete[] label;
    // -7 shows that the type is left alone when there is no shape code: an empty name gives status
    // 21 and the output keeps its old value.
    TypeShapeId type = -7;
    EXPECT_EQ(d->getCodedShapeType(&type), c.name[0] ? 0 : 21) << what;
    EXPECT_EQ(type, c.name[0] ? c.typeShape : -7) << what;
  }
}

// ---- marks and the work area

TEST_F(Factory, UsedMarksAndTheNextFreeMark) {
  int32_t next = 0;
  EXPECT_TRUE(FirstFreeItem(&next));
  EXPECT_EQ(next, 1);
  OdArray<int32_t> used;
  EXPECT_TRUE(CollectUsedMarks(used));
  EXPECT_TRUE(used.isEmpty());
  YlRcBarItems items;
  for (int32_t m : {1, 2, 5, 6, 9}) items.appendItem(m);
  // One mark is already in the array to show that collecting adds to it without repeating: 2 keeps
  // its place at the front, and 1, 5, 6 and 9 follow in the order of the list.
  used.append(2);
  EXPECT_TRUE(CollectUsedMarks(used));
  EXPECT_EQ(used, OdArray<int32_t>({2, 1, 5, 6, 9}));
  EXPECT_TRUE(FirstFreeItem(&next));
  // The next free mark is one above the highest, 9 + 1 = 10. The gaps at 3, 4, 7 and 8 are not
  // filled, and an empty list gives 1.
  EXPECT_EQ(next, 10);
  EXPECT_TRUE(CallFirstFreeItem(&next));
  EXPECT_EQ(next, 10);
}

TEST(FactoryCutName, CopiesAtMostNinetyNineCharacters) {
  OdChar buffer[100];
  const std::u16string longName(300, u'c');
  // The buffer of 100 holds 99 characters and the closing zero. The return value is the number of
  // characters copied, without that zero.
  EXPECT_EQ(CopyCutName(longName.c_str(), buffer), 99u);
  EXPECT_EQ(std::u16string(buffer), std::u16string(99, u'c'));
  EXPECT_EQ(CopyCutName(u"Cut A", buffer), 5u);
  EXPECT_EQ(std::u16string(buffer), u"Cut A");
  // A formwork cut's name of any length fits the callers' buffers.
  for (const std::u16string& name : {longName, std::u16string(u"Section 1-1")}) {
    ScratchDrawing drawing;
    OdDbObjectPtr cut(new YlRcFormworkCut(name.c_str()), kOdRxObjAttach);
    const OdDbObjectId cutId = hostDatabase()->addOdDbObject(cut.get());
    // Lets go of the cut so that it is closed before FormworkCutName opens it by its id. From here
    // on the drawing keeps the object alive.
    cut.release();
    // The string is longer than the callers' buffers by 20 characters. The longest name fills
    // places 0 to 98 and puts its zero at 99, so everything from 100 on must still be the # sign;
    // a change there means that the copy ran too far.
    std::u16string guard(120, u'#');
    EXPECT_TRUE(FormworkCutName(cutId, guard.data()));
    EXPECT_EQ(std::u16string(guard.c_str()), name.substr(0, 99));
    EXPECT_EQ(guard.substr(100), std::u16string(20, u'#'));
  }
  EXPECT_FALSE(FormworkCutName(OdDbObjectId(), buffer));
  EXPECT_FALSE(GetCurrentCutName(nullptr));
  EXPECT_FALSE(GetCurrentCutName(buffer));  // no current formwork element
  EXPECT_EQ(buffer[0], 0);
}

namespace {
// A formwork element in model space whose cut list holds the cut: the list comes from the element's
// record (an older version, without over-counts), as a drawing brings it.
OdDbObjectId addFormworkWithCut(OdDbDatabase* db, OdDbObjectId cut) {
  YlRcFormworkPtr formwork = YlRcFormwork::createObject();
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  f->setDatabase(db);
  // The call names the base class so that only its part of the record is written. The formwork's
  // own part follows by hand, which is what allows a cut to be placed in the list.
  formwork->YlRcEntity::dwgOutFields(f.get());
  f->wrInt32(31);
  f->wrInt32(1);
  f->wrDouble(0.0);
  f->wrInt32(0);  // no name
  f->wrInt32(0);  // no concrete class
  for (int i = 0; i < 8; ++i) f->wrPoint3d(OdGePoint3d());
  // The number of cuts comes before their ids, so this 1 must match the single pointer written
  // next. The level sets further down follow the same rule with their count of 3.
  f->wrInt32(1);
  f->wrHardPointerId(cut);
  for (int list = 0; list < 3; ++list) f->wrInt32(0);  // hidden cuts, entities, cut views
  for (int i = 0; i < 4; ++i) f->wrSoftPointerId(OdDbObjectId());
  f->wrBool(true);
  f->wrDouble(1.0);
  for (int i = 0; i < 3; ++i) f->wrDouble(0.0);
  f->wrBool(false);
  f->wrInt32(0);  // saved visibilities
  f->wrInt32(0);  // hole layers
  f->wrInt32(3);
  for (int i = 0; i < 3; ++i) YlRcFormworkLevelSet().writeDwg(f.get());
  // After writing, the filer stands at the end of its data, so it has to go back to the start
  // before the same data can be read.
  f->seek(0, OdDb::kSeekFromStart);
  EXPECT_EQ(formwork->dwgInFields(f.get()), eOk);
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  return space->appendOdDbEntity(formwork.get());
}
}  // namespace

TEST(FactoryCutName, NameOfTheCurrentFormworksActualCut) {
  ScratchDrawing drawing;
  OdDbObjectPtr cut(new YlRcFormworkCut(u"Section 1-1"), kOdRxObjAttach);
  const OdDbObjectId cutId = hostDatabase()->addOdDbObject(cut.get());
  cut.release();
  const OdDbObjectId formworkId = addFormworkWithCut(hostDatabase(), cutId);
  SetActualFormwork(formworkId);
  OdChar buffer[100];
  EXPECT_FALSE(GetCurrentCutName(buffer));  // no actual cut yet
  // The buffer was not initialised, so the zero must come from the call: without a cut it returns
  // false but still leaves a valid, empty name.
  EXPECT_EQ(buffer[0], 0);
  // Having the cut in the list is not enough, it must also be made the actual one. The formwork is
  // opened in a temporary that closes at the end of this statement, before the name is asked for
  // again.
  ASSERT_TRUE(YlRcFormwork::cast(formworkId.safeOpenObject(OdDb::kForWrite))->setActualCut(cutId, Formwork::kViewKeep));
  EXPECT_TRUE(GetCurrentCutName(buffer));
  EXPECT_EQ(std::u16string(buffer), u"Section 1-1");
  // The current element is not a formwork: no cut.
  SetActualFormwork(cutId);
  EXPECT_FALSE(GetCurrentCutName(buffer));
  // The current formwork is kept outside the drawing and would outlast it; other tests rely on
  // there being none.
  SetActualFormwork(nullptr);
}

TEST(FactoryWorkArea, ClearEmptiesTheTenWorkArrays) {
  // The work area is one shared object for the whole program. The three checks that follow expect
  // its starting values and hold only as long as no earlier test has changed them.
  GlobalStruct& g = TheGlobalStruct();
  EXPECT_EQ(g.scaleFactor, 1.0);
  EXPECT_EQ(g.tol.equalPoint(), 1e-10);
  EXPECT_TRUE(g.cutMatrix.isEqualTo(OdGeMatrix3d::kIdentity));
  g.pickedPoints.append(OdGePoint3d());
  g.barPoints.append(OdGePoint3d());
  g.vertices.append(OdGePoint3d());
  g.pointDirections.append(OdGeVector3d());
  g.coverDirs.append(OdGeVector3d());
  g.segmentOffsets.append(1.0);
  g.coverDists.append(1.0);
  g.enteredCovers.append(1.0);
  g.arcStarts.append(1);
  g.keptIndices.append(1);
  g.arcIndices.append(1);
  ClearDialogWorkArrays();
  EXPECT_TRUE(g.pickedPoints.isEmpty() && g.barPoints.isEmpty() && g.vertices.isEmpty());
  EXPECT_TRUE(g.pointDirections.isEmpty() && g.coverDirs.isEmpty());
  EXPECT_TRUE(g.segmentOffsets.isEmpty() && g.coverDists.isEmpty() && g.enteredCovers.isEmpty());
  EXPECT_TRUE(g.arcStarts.isEmpty() && g.arcIndices.isEmpty());
  // keptIndices is the one array filled above that the clearing leaves alone. It is emptied by
  // hand below so that its entry does not reach later tests.
  EXPECT_EQ(g.keptIndices.size(), 1u);
  g.keptIndices.clear();

  TZPointList list;
  list.append(1, 2);
  list.append(3, 4);
  EXPECT_EQ(list.count(), 2);
  EXPECT_EQ(list.getAt(1).first, 3);
  // Two pairs occupy the indices 0 and 1; an index past the end gives the pair 0, 0 rather than an
  // error.
  EXPECT_EQ(list.getAt(2).first, 0);
  EXPECT_EQ(list.getAt(2).second, 0);
}

// ---- end frames

TEST(FactoryFrames, AnchorVectorsInTheEndFrames) {
  // An L in the XY plane: the start frame is the world frame, the end frame runs back along -Y.
  YlRcBarVertexArray l = vertexArray({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}});
  // Both vectors are changed in place to unit length and to the axes of their end. In the start
  // frame, which equals the world frame, (0, 2, 0) just becomes (0, 1, 0).
  OdGeVector3d start(0, 2, 0), end(0, 0, 3);
  AnchorVectorsToEndFrames(&start, &end, &l, OdDbObjectId(), false);
  EXPECT_TRUE(start.isEqualTo(OdGeVector3d(0, 1, 0), OdGeTol(1e-9)));
  // End frame: x = (0,-1,0), y towards the leg before, projected on x turned a quarter: (1,0,0) scaled.
  OdGeMatrix3d frame;
  frame.setCoordSystem(OdGePoint3d::kOrigin, OdGeVector3d(0, -1, 0), OdGeVector3d(-2, 0, 0),
                       OdGeVector3d(0, -1, 0).crossProduct(OdGeVector3d(-2, 0, 0)));
  // The frame's third axis is (0,-1,0) x (-2,0,0) = (0,0,-2). The vector (0,0,3) therefore has the
  // coordinates (0,0,-1.5) in it, and after scaling to length 1 the expected result is (0,0,-1).
  OdGeVector3d want(0, 0, 3);
  want.transformBy(frame.inverse());
  EXPECT_TRUE(end.isEqualTo(want.normal(), OdGeTol(1e-9)));
  // A straight bar takes its side from the space point; a zero vector stays zero.
  YlRcBarVertexArray straight = vertexArray({{0, 0, 0}, {0, 2, 0}});
  OdGeVector3d a(1, 0, 0), zero;
  AnchorVectorsToEndFrames(&a, &zero, &straight, OdDbObjectId(), false);
  EXPECT_TRUE(a.isEqualTo(OdGeVector3d(0, -1, 0), OdGeTol(1e-9)));
  EXPECT_TRUE(zero.isZeroLength());
  // The point is the middle of the bar, (0, 1, 0), plus its direction (0, 2, 0) turned a quarter
  // to (-2, 0, 0). A bar along Z has no direction in the XY plane to turn, so it gets the point
  // (1, 1, 0), which lies off its line.
  EXPECT_TRUE(StraightBarSpacePoint(straight).isEqualTo(OdGePoint3d(-2, 1, 0)));
  EXPECT_TRUE(StraightBarSpacePoint(vertexArray({{0, 0, 0}, {0, 0, 2}})).isEqualTo(OdGePoint3d(1, 1, 0)));
}

}  // namespace
