// The current element and the element queries: picking the current element, the exports by id and by
// name, the element lists, and the exchange by index with the view-settings sheet of PvReoSetView.dll.
#include <atomic>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "DbFile.h"
#include "DbHostAppServices.h"
#include "ElementQueries.h"
#include "HostScript.h"
#include "OdStreamBuf.h"
#include "OvHost.h"
#include "PvReoBaseExports.h"
#include "YlRcBarReference.h"
#include "commands_env.h"
#include "ui/script.h"
#include "win/msgbox.h"

using namespace Formwork;

namespace {

struct SheetModules {
  HeldPath viewer{std::string(FORMWORK_CMD_MODS) + "/PvReoViewEx.orx"};
  HostMainWindow main;  // the sheet's owner
};

// The element sheet of PvReoSetView.dll (template 129) takes these actions; what it logged.
void sheetActions(const std::u16string& actions) {
  ui::script::clear();
  ASSERT_TRUE(ui::script::load(actions));
}
std::string sheetLog() { return ::testing::PrintToString(ui::script::log()); }

void script(const std::string& lines) {
  ovhost::scriptClear();
  ovhost::scriptAppend(win::utf8ToUtf16(lines), u"test");
}

std::string out() { return win::utf16ToUtf8(ovhost::output()); }

std::vector<std::u16string> g_names;
void collectName(const char16_t* name) { g_names.emplace_back(name); }
std::vector<std::pair<std::u16string, double>> g_rows;
void collectRow(const char16_t* name, double value) { g_rows.emplace_back(name, value); }

std::vector<std::u16string> names() {
  g_names.clear();
  GetElementNames(collectName);
  return g_names;
}

void setWorkOut(const OdDbObjectId& id, bool on, double count) {
  YlRcFormworkPtr f = openAs<YlRcFormwork>(id, OdDb::kForWrite);
  f->setWorkOut(on);
  f->setCount(count);
}

// A bar of a new stored definition placed in the cut.
OdDbObjectId barIn(OdDbDatabase* db, const OdDbObjectId& cut) {
  YlRcBarDefinitionPtr definition = makeBar({{0, 0, 0}, {1, 0, 0}});
  const OdDbObjectId definitionId = db->addOdDbObject(definition.get());
  return placeBar(db, cut, definitionId);
}

// A drawing of its own made the working one, at the same address as every drawing made so before: a
// drawing opened after a closed one may take its address, which the allocator grants only now and then.
// It holds what a new drawing holds, read back from a new drawing saved.
class DrawingInPlace {
public:
  DrawingInPlace() : m_previous(hostDatabase()) {
    if (Placed::live) throw std::logic_error("a drawing in place is still open");
    const std::vector<OdUInt8> fresh = odDbSaveDrawing(OdDbDatabase::create().get());
    OdMemoryStreamPtr stream = OdMemoryStream::createNew();
    stream->putBytes(fresh.data(), static_cast<OdUInt32>(fresh.size()));
    stream->rewind();
    m_db = new (place) Placed;
    m_db->readFile(stream.get());
    oddbHostAppServices()->setWorkingDatabase(m_db);
  }
  ~DrawingInPlace() {
    oddbHostAppServices()->setWorkingDatabase(m_previous);
    m_db->release();
    EXPECT_FALSE(Placed::live) << "the drawing in place outlived its scope";
  }
  DrawingInPlace(const DrawingInPlace&) = delete;
  DrawingInPlace& operator=(const DrawingInPlace&) = delete;
  OdDbDatabase* get() const { return m_db; }

private:
  // Counted as a new drawing is; its last release ends it where it lies.
  struct Placed : OdDbDatabase {
    Placed() { live = true; }
    ~Placed() override { live = false; }
    void addRef() override { ++refs; }
    void release() override {
      if (--refs == 0) this->~Placed();
    }
    long numRefs() const override { return refs.load(); }
    std::atomic<long> refs{1};
    static inline bool live = false;
  };
  alignas(Placed) static inline unsigned char place[sizeof(Placed)];
  Placed* m_db = nullptr;
  OdDbDatabase* m_previous;
};

}  // namespace

TEST(FormworkElements, ADrawingWithoutElementsListsNothing) {
  ScratchDocument doc;
  addLine(doc.get(), {0, 0, 0}, {1, 0, 0});
  ElementList().append(OdDbObjectId());
  CollectElements(ElementList());
  EXPECT_TRUE(ElementList().isEmpty());
  EXPECT_EQ(FindActualElement(), nullptr);
  EXPECT_TRUE(names().empty());
  g_rows.clear();
  GetWorkoutElementStr(collectRow);
  EXPECT_TRUE(g_rows.empty());
}

TEST(FormworkElements, ListsAndTheCurrentElementByIdAndName) {
  ScratchDocument doc;
  OdDbDatabase* db = doc.get();
  PlanElement a(db, u"Wall"), b(db, u"Beam", {2000, 0}, {3000, 400}), c(db, u"Wall", {4000, 0}, {5000, 400});
  EXPECT_EQ(names(), (std::vector<std::u16string>{u"Wall", u"Beam", u"Wall"}));
  EXPECT_EQ(OdDbObjectId(FindActualElement()), a.id);

  SetActualFormwork(nullptr);
  ovhost::clearOutput();
  EXPECT_NE(SetActualElementById(b.id), 0);
  EXPECT_EQ(OdDbObjectId(GetActualFormwork()), b.id);
  char16_t active[200] = {};
  DbText(5098, active, 200);
  EXPECT_EQ(out(), "\n" + win::utf16ToUtf8(active) + "Beam\n") << out();

  // Not an element: nothing changes, nothing is said.
  ovhost::clearOutput();
  SetActualElementById(b.cut);
  EXPECT_EQ(OdDbObjectId(GetActualFormwork()), b.id);
  EXPECT_EQ(out(), "");

  // Of two elements of one name the first in model-space order; an unknown name changes nothing.
  SetActualElementByName(u"Wall");
  EXPECT_EQ(OdDbObjectId(GetActualFormwork()), a.id);
  SetActualElementByName(u"wall");
  SetActualElementByName(u"Nothing");
  EXPECT_EQ(OdDbObjectId(GetActualFormwork()), a.id);
  EXPECT_EQ(std::u16string(GetActualElementName()), u"Wall");
  (void)c;
}

TEST(FormworkElements, OnlyElementsWithTheWorkoutFlagAreListed) {
  SheetModules modules;
  ScratchDocument doc;
  OdDbDatabase* db = doc.get();
  PlanElement a(db, u"A"), b(db, u"B", {2000, 0}, {3000, 400}), c(db, u"C", {4000, 0}, {5000, 400});
  setWorkOut(a.id, true, 2);
  setWorkOut(b.id, false, 3);
  setWorkOut(c.id, true, 4);
  g_rows.clear();
  GetWorkoutElementStr(collectRow);
  EXPECT_EQ(g_rows, (std::vector<std::pair<std::u16string, double>>{{u"A", 2}, {u"C", 4}}));

  // OK of the sheet (opened on its second tab) lists them, Cancel lists nothing.
  struct Case {
    const char16_t* actions;
    size_t listed;
  };
  for (const Case& k : {Case{u"expect 129 { ok }", 2}, Case{u"expect 129 { cancel }", 0}}) {
    sheetActions(k.actions);
    OdArray<OdDbObjectId> ids;
    OdArray<double> counts;
    ids.append(a.id);
    GetWorkoutElement(&ids, &counts);
    EXPECT_NE(sheetLog().find("129"), std::string::npos) << sheetLog();
    EXPECT_EQ(ui::script::errorCount(), 0u) << sheetLog();
    ASSERT_EQ(ids.size(), k.listed) << win::utf16ToUtf8(k.actions);
    ASSERT_EQ(counts.size(), k.listed);
    if (k.listed) {
      EXPECT_EQ(ids[0], a.id);
      EXPECT_EQ(ids[1], c.id);
      EXPECT_DOUBLE_EQ(counts[1], 4);
    }
  }
}

TEST(FormworkElements, TheCommandTakesThePickedObjectsElementOrOpensTheSheet) {
  SheetModules modules;
  ScratchDocument doc;
  OdDbDatabase* db = doc.get();
  PlanElement a(db, u"A"), b(db, u"B", {2000, 0}, {3000, 400});
  const OdDbObjectId bar = barIn(db, b.cut);
  const OdDbObjectId loose = addLine(db, {0, 0, 0}, {1, 1, 0});
  SetActualFormwork(a.id);

  // A line belongs to no element, a miss is asked again; the bar's element becomes current.
  script("#" + handleOf(loose) + "\nnothing\n#" + handleOf(bar) + "\n");
  ovhost::clearOutput();
  EXPECT_TRUE(runAs(u"YlRcSetActualElement", [] { SetActualElement_cmd(); }));
  EXPECT_EQ(OdDbObjectId(GetActualFormwork()), b.id) << out();
  EXPECT_EQ(ElementList().size(), 2u);

  // Cancel changes nothing.
  script("^C\n");
  runAs(u"YlRcSetActualElement", [] { SetActualElement_cmd(); });
  EXPECT_EQ(OdDbObjectId(GetActualFormwork()), b.id);

  // Enter opens the sheet on its element list, whose pick button finds the element itself, not its cut:
  // the picked element is chosen in the sheet and OK makes it current.
  sheetActions(u"expect 129 { click 1041 }\nexpect 129 { ok }");
  script("\n#" + handleOf(a.id) + "\n");
  ovhost::clearOutput();
  EXPECT_TRUE(runAs(u"YlRcSetActualElement", [] { SetActualElement_cmd(); }));
  EXPECT_EQ(ui::script::errorCount(), 0u) << sheetLog();
  EXPECT_EQ(OdDbObjectId(GetActualFormwork()), a.id) << out() << sheetLog();
  // A cut picked finds nothing: the sheet keeps the current element chosen.
  sheetActions(u"expect 129 { click 1041 }\nexpect 129 { ok }");
  script("\n#" + handleOf(b.cut) + "\n");
  ovhost::clearOutput();
  runAs(u"YlRcSetActualElement", [] { SetActualElement_cmd(); });
  EXPECT_EQ(ui::script::errorCount(), 0u) << sheetLog();
  EXPECT_EQ(OdDbObjectId(GetActualFormwork()), a.id) << out() << sheetLog();
}

TEST(FormworkElements, EnterWithoutACurrentElementSaysSo) {
  SheetModules modules;
  ScratchDocument doc;
  SetActualFormwork(nullptr);
  win::msgBoxClear();
  ui::script::clear();
  script("\n");
  ovhost::clearOutput();
  runAs(u"YlRcSetActualElement", [] { SetActualElement_cmd(); });
  ASSERT_EQ(win::msgBoxLog().size(), 1u);
  char16_t expected[200] = {};
  DbText(5550, expected, 200);
  EXPECT_EQ(win::msgBoxLog()[0].text, std::u16string(expected));
  EXPECT_TRUE(ui::script::log().empty()) << sheetLog();  // no sheet
}

TEST(FormworkElementParams, ReadAndWrittenByIndex) {
  ScratchDocument doc;
  OdDbDatabase* db = doc.get();
  PlanElement a(db, u"A"), b(db, u"B", {2000, 0}, {3000, 400});
  openAs<YlRcFormwork>(b.id, OdDb::kForWrite)->setConcreteClass(u"C30/37");
  openAs<YlRcFormwork>(b.id, OdDb::kForWrite)->setCount(2);
  openAs<YlRcFormwork>(b.id, OdDb::kForWrite)->isCountChanged();

  uint8_t visible = 7, workOut = 7;
  double count = 0;
  const char16_t* concrete = nullptr;
  GetElementParam(1, &visible, &workOut, &count, &concrete);
  EXPECT_EQ(visible, 1);
  EXPECT_EQ(workOut, 1);
  EXPECT_DOUBLE_EQ(count, 2);
  ASSERT_NE(concrete, nullptr);
  // The plug-in's copy outlives the element's open.
  EXPECT_EQ(std::u16string(concrete), u"C30/37");

  // Only a name: a rename and nothing else.
  SetElementParam(1, nullptr, nullptr, nullptr, nullptr, u"B2");
  {
    YlRcFormworkPtr f = openAs<YlRcFormwork>(b.id);
    EXPECT_EQ(std::u16string(f->getName()), u"B2");
    EXPECT_EQ(std::u16string(f->getConcreteClass()), u"C30/37");
    EXPECT_DOUBLE_EQ(f->count(), 2);
    EXPECT_TRUE(f->workOut());
    EXPECT_EQ(f->visibility(), OdDb::kVisible);
  }
  struct Case {
    uint8_t visible;
    OdDb::Visibility expected;
  };
  for (const Case& k : {Case{0, OdDb::kInvisible}, Case{1, OdDb::kVisible}, Case{2, OdDb::kInvisible}}) {
    SetElementParam(1, &k.visible, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(openAs<YlRcFormwork>(b.id)->visibility(), k.expected) << int(k.visible);
  }
  const uint8_t off = 0;
  SetElementParam(0, nullptr, &off, nullptr, u"C20/25", nullptr);
  EXPECT_FALSE(openAs<YlRcFormwork>(a.id)->workOut());
  EXPECT_EQ(std::u16string(openAs<YlRcFormwork>(a.id)->getConcreteClass()), u"C20/25");

  // The same count leaves the count-changed flag down, another raises it.
  const double same = 2, other = 5;
  SetElementParam(1, nullptr, nullptr, &same, nullptr, nullptr);
  EXPECT_FALSE(openAs<YlRcFormwork>(b.id, OdDb::kForWrite)->isCountChanged());
  SetElementParam(1, nullptr, nullptr, &other, nullptr, nullptr);
  EXPECT_TRUE(openAs<YlRcFormwork>(b.id, OdDb::kForWrite)->isCountChanged());

  // An index outside the list changes nothing and writes no output.
  for (int32_t index : {-1, 2, 1000}) {
    visible = 9;
    count = -1;
    concrete = u"kept";
    GetElementParam(index, &visible, &workOut, &count, &concrete);
    EXPECT_EQ(visible, 9);
    EXPECT_DOUBLE_EQ(count, -1);
    EXPECT_EQ(std::u16string(concrete), u"kept");
    SetElementParam(index, &off, &off, &other, u"X", u"Y");
  }
  EXPECT_EQ(names(), (std::vector<std::u16string>{u"A", u"B2"}));
}

TEST(FormworkElementParams, ARefusedNameIsReportedAndTheOldOneStays) {
  ScratchDocument doc;
  OdDbDatabase* db = doc.get();
  PlanElement a(db, u"A");
  spoilNameList(db);
  win::msgBoxClear();
  const double count = 4;
  SetElementParam(0, nullptr, nullptr, &count, nullptr, u"B");
  ASSERT_EQ(win::msgBoxLog().size(), 1u);
  EXPECT_EQ(names(), std::vector<std::u16string>{u"A"});
  EXPECT_DOUBLE_EQ(openAs<YlRcFormwork>(a.id)->count(), 4) << "the values before the name are written";
}

TEST(FormworkElementParams, PreviewOfAnElementItsCutsAndBars) {
  SheetModules modules;
  ScratchDocument doc;
  OdDbDatabase* db = doc.get();
  PlanElement lone(db, u"Lone"), barred(db, u"Barred", {2000, 0}, {3000, 400});
  const OdDbObjectId bar = barIn(db, barred.cut);
  // A cut without shapes or bars of its own added to the lone element.
  YlRcFormworkCutPtr empty = YlRcFormworkCut::createObject();
  OdDbObjectId emptyCut = appendToModelSpace(db, empty.get());
  empty.release();
  openAs<YlRcFormwork>(lone.id, OdDb::kForWrite)->appendFormworkCut(emptyCut, false);

  const auto h = [](const OdDbObjectId& id) { return handleOf(id); };
  struct Case {
    int32_t index;
    std::string objects;
  };
  for (const Case& k : {Case{0, " " + h(lone.id) + " " + h(lone.cut) + " " + h(emptyCut) + " labels 3"},
                        Case{1, " " + h(barred.id) + " " + h(barred.cut) + " " + h(bar) + " labels 3"},
                        Case{5, " labels 0"}}) {
    ovhost::clearOutput();
    LoadElement(k.index, 0);
    EXPECT_NE(out().find("ReadViewDir "), std::string::npos) << out();
    EXPECT_NE(out().find("\nReadObjects" + k.objects + " z 1 selector 4\n"), std::string::npos)
        << k.index << "\n"
        << out();
  }
}

TEST(FormworkElementParams, APickFindsOnlyElementsOfTheLastRefresh) {
  ScratchDocument doc;
  OdDbDatabase* db = doc.get();
  PlanElement a(db, u"A");
  uint8_t v, w;
  double c;
  const char16_t* t;
  GetElementParam(0, &v, &w, &c, &t);
  PlanElement b(db, u"B", {2000, 0}, {3000, 400});
  uint32_t index = 77;
  script("#" + handleOf(b.id) + "\n");
  EXPECT_EQ(GetElementRC(&index), 0);
  EXPECT_EQ(index, 77u);
  GetElementParam(0, &v, &w, &c, &t);
  script("#" + handleOf(b.id) + "\n");
  EXPECT_EQ(GetElementRC(&index), 1);
  EXPECT_EQ(index, 1u);
  script("^C\n");
  EXPECT_EQ(GetElementRC(&index), 0);
}

TEST(FormworkElementParams, TheEdgeExportsAnswerOneWithoutACall) {
  static int calls = 0;
  EdgeReadCallback read = [](int32_t, const double*, const double*, double) { ++calls; };
  EdgeAnswerCallback answer = [](int32_t, int32_t*, int32_t*, double*, double*, double*, double*, double*, double*,
                                 double*, double*) { ++calls; };
  for (int32_t n : {-1, 0, 5}) {
    EXPECT_EQ(ReadEdgeData(n, read), 1);
    EXPECT_EQ(SetEdgeData(n, answer), 1);
    EXPECT_EQ(ReadEdgeData(n, nullptr), 1);
  }
  EXPECT_EQ(calls, 0);
}

// The list is walked again only after elements came or went: each read by index still sees the drawing
// as it is, also after an erase, an unerase, a new element and a change of drawing.
TEST(FormworkElementParams, TheListFollowsTheDrawingBetweenReads) {
  ScratchDocument doc;
  OdDbDatabase* db = doc.get();
  PlanElement a(db, u"A"), b(db, u"B", {2000, 0}, {3000, 400});
  openAs<YlRcFormwork>(a.id, OdDb::kForWrite)->setCount(1);
  openAs<YlRcFormwork>(b.id, OdDb::kForWrite)->setCount(2);
  const auto countAt = [](int32_t index) {
    uint8_t v = 0, w = 0;
    double c = -1;
    const char16_t* t = nullptr;
    GetElementParam(index, &v, &w, &c, &t);
    return c;
  };
  EXPECT_DOUBLE_EQ(countAt(1), 2);
  openAs<YlRcFormwork>(a.id, OdDb::kForWrite)->erase();
  EXPECT_DOUBLE_EQ(countAt(0), 2);
  EXPECT_DOUBLE_EQ(countAt(1), -1);
  openAs<OdDbObject>(a.id, OdDb::kForWrite)->erase(false);
  EXPECT_DOUBLE_EQ(countAt(0), 1);
  PlanElement c(db, u"C", {4000, 0}, {5000, 400});
  openAs<YlRcFormwork>(c.id, OdDb::kForWrite)->setCount(3);
  EXPECT_DOUBLE_EQ(countAt(2), 3);
  {
    ScratchDocument another;
    PlanElement d(another.get(), u"D");
    openAs<YlRcFormwork>(d.id, OdDb::kForWrite)->setCount(9);
    EXPECT_DOUBLE_EQ(countAt(0), 9);
    EXPECT_DOUBLE_EQ(countAt(1), -1);
  }
  EXPECT_DOUBLE_EQ(countAt(0), 1);
  EXPECT_EQ(names(), (std::vector<std::u16string>{u"A", u"B", u"C"}));
}

// The list goes with its drawing: a drawing opened at the address of a closed one, with no element coming
// or going in a drawing the list watches, is read from its own walk, not from the closed drawing's list.
TEST(FormworkElementParams, TheListGoesWithItsDrawing) {
  const auto countAt = [](int32_t index) {
    double count = -1;
    GetElementParam(index, nullptr, nullptr, &count, nullptr);
    return count;
  };
  const OdDbDatabase* closed = nullptr;
  {
    DrawingInPlace doc;
    PlanElement a(doc.get(), u"A"), b(doc.get(), u"B", {2000, 0}, {3000, 400});
    openAs<YlRcFormwork>(a.id, OdDb::kForWrite)->setCount(1);
    openAs<YlRcFormwork>(b.id, OdDb::kForWrite)->setCount(2);
    ASSERT_DOUBLE_EQ(countAt(1), 2);
    closed = doc.get();
  }
  // Its element added before the list is read.
  DrawingInPlace second;
  ASSERT_EQ(second.get(), closed);
  const PlanElement c(second.get(), u"C");
  openAs<YlRcFormwork>(c.id, OdDb::kForWrite)->setCount(7);
  EXPECT_DOUBLE_EQ(countAt(0), 7);
  EXPECT_DOUBLE_EQ(countAt(1), -1);
}
