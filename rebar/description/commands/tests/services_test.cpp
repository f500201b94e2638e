// The exports of the description plug-in in the host: the dialogs' preview lines, the cut selection store
// and the picks that change it (the highlights seen at each prompt), the changes of an open description,
// the layers of the layer standard, the model-space walk, the mask picked from a description, the shared
// routines and the class statics.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "BarGeometry.h"
#include "DbBlockTableRecord.h"
#include "DbLine.h"
#include "DescDialogSupport.h"
#include "DescTextHelpers.h"
#include "DescriptionExports.h"
#include "DescriptionHelpers.h"
#include "EdCommandStack.h"
#include "HostScript.h"
#include "LayerStandardCopy.h"
#include "OvView.h"
#include "PvReoBaseExports.h"
#include "SelectByCrossing.h"
#include "TZDataBarDraw.h"
#include "TZDataStore.h"
#include "UnitsAndInputs.h"
#include "YlRcBarYardDefinition.h"
#include "YlRcKeywordArray.h"
#include "YlShBarArcDimension.h"
#include "YlRcBarSummary.h"
#include "YlShBarDescription.h"
#include "YlShBarLineDescription.h"
#include "YlShBarRowDimension.h"
#include "YlTzTextStyle.h"
#include "cut_modules.h"
#include "cut_scene.h"
#include "definition_env.h"
#include "yard_rings.h"
#include "win/env.h"
#include "win/module.h"
#include "win/text.h"

namespace {

// An entity that refuses to open while `sealed` is set; one whose explode notes the running command.
bool sealed = false;
class SealedEntity : public OdDbEntity {
  ODRX_DECLARE_MEMBERS(SealedEntity);

protected:
  OdResult subOpen(OdDb::OpenMode mode) override { return sealed ? eWasOpenForWrite : OdDbEntity::subOpen(mode); }
};

std::vector<std::u16string> g_seen;
void noteExplode(const char16_t* where) {
  g_seen.push_back(std::u16string(where) + (IsExplodeCommandActive(true, false) ? u" explode" : u"") +
                   (IsExplodeCommandActive(false, true) ? u" drawing" : u""));
}
void transparentProbe(OdEdCommandContext*) { noteExplode(u"inner"); }

class ExplodeProbe : public OdDbEntity {
  ODRX_DECLARE_MEMBERS(ExplodeProbe);

protected:
  OdResult subExplode(OdRxObjectPtrArray&) const override {
    noteExplode(u"outer");
    ovhost::runCommand(u"DESCPROBEINNER");
    return eOk;
  }
};

}  // namespace

ODRX_DXF_DEFINE_MEMBERS(SealedEntity, OdDbEntity, DBOBJECT_CONSTR, 1, 0, 1, u"SEALEDENTITY", u"SealedEntity | test")
ODRX_DXF_DEFINE_MEMBERS(ExplodeProbe, OdDbEntity, DBOBJECT_CONSTR, 1, 0, 1, u"EXPLODEPROBE", u"ExplodeProbe | test")

namespace {

OdDbObjectId appendTo(OdDbDatabase* db, OdDbEntity* entity) {
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  return space->appendOdDbEntity(entity);
}

std::u16string handle(const OdDbObjectId& id) { return u"#" + std::u16string(id.getHandle().ascii().c_str()); }

bool highlighted(const OdDbObjectId& id) {
  OdDbEntityPtr e = OdDbEntity::cast(id.openObject());
  return !e.isNull() && e->isHighlighted();
}

// The real layer manager of bin, started over a copy of its standard once for the program.
HMODULE layerStandard() {
  static HMODULE module = StartLayerManager();
  return module;
}

// The working drawing is a new one and TZRCBIN names an empty folder while it lives: the drawing gets no
// layer manager, so the layer standard refuses every key word.
class WithoutLayerStandard {
public:
  WithoutLayerStandard()
      : m_saved(win::getEnv(u"TZRCBIN")),
        m_empty(std::filesystem::temp_directory_path() / ("orva-no-layer-standard-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(m_empty);
    win::setEnv(u"TZRCBIN", win::utf8ToUtf16(m_empty.string()));
  }
  ~WithoutLayerStandard() {
    win::setEnv(u"TZRCBIN", m_saved);
    std::filesystem::remove_all(m_empty);
  }

private:
  std::optional<std::u16string> m_saved;
  std::filesystem::path m_empty;
  ScratchDrawing m_drawing;
};

std::u16string layerName(const OdDbObjectId& id) {
  OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(id.openObject());
  return layer.isNull() ? u"-" : std::u16string(layer->getName().c_str());
}

class Services : public CutModulesTest {
protected:
  static void SetUpTestSuite() {
    CutModulesTest::SetUpTestSuite();
    SealedEntity::rxInit();
    ExplodeProbe::rxInit();
  }
  static void TearDownTestSuite() {
    ExplodeProbe::rxUninit();
    SealedEntity::rxUninit();
    CutModulesTest::TearDownTestSuite();
  }
  void SetUp() override {
    DescriptionCutStore() = DescriptionSelection();
    ASSERT_NE(layerStandard(), nullptr);
  }
  void TearDown() override {
    ovhost::scriptClear();
    DescriptionCutStore() = DescriptionSelection();
  }
};

// ---- class statics (first: the module is unloaded and loaded again)

TEST_F(Services, CastsCreationAndColours) {
  OdDbLinePtr line = OdDbLine::createObject();
  EXPECT_TRUE(YlShDescription::cast(line.get()).isNull());
  EXPECT_TRUE(YlShBarDescription::cast(line.get()).isNull());
  EXPECT_TRUE(YlShDimension::cast(line.get()).isNull());
  EXPECT_TRUE(YlShBarRowDimension::cast(line.get()).isNull());
  EXPECT_TRUE(YlShBarArcDimension::cast(nullptr).isNull());

  // Colours are kept in 16 bits and come back whole.
  YlShBarRowDimensionPtr dimension = YlShBarRowDimension::createObject();
  dimension->setMarkColor(256);
  dimension->setTextColor(7);
  EXPECT_EQ(dimension->getMarkColor(), 256);
  EXPECT_EQ(dimension->getTextColor(), 7);
  EXPECT_EQ(dimension->DP_getExtLineVec(), dimension->getExtLineVec());

  // The placement forms hand back their address.
  alignas(YlShBarDescription) unsigned char room[sizeof(YlShBarDescription)];
  void* place = YlShBarDescription::operator new(sizeof room, room);
  EXPECT_EQ(place, room);
  YlShBarDescription::operator delete(place, room);
  EXPECT_EQ(YlShDimension::operator new[](sizeof room, room), room);

  // Before the module registered the classes, creation fails with 255.
  const OdString module(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoDescription.orx"));
  ASSERT_TRUE(odrxDynamicLinker()->unloadModule(module));
  try {
    YlShBarRowDimension::createObject();
    ADD_FAILURE() << "created without a registered class";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), 255);
  }
  ASSERT_FALSE(odrxDynamicLinker()->loadModule(module, false).isNull());
  EXPECT_FALSE(YlShBarLineDescription::createObject().isNull());
}

// ---- preview lines

TEST_F(Services, PreviewLinesOfAMask) {
  TZDataBarDraw* settings = getDataBarDraw();
  ASSERT_NE(settings, nullptr);
  TZDataBarDraw saved;
  saved.copyFrom(*settings);
  settings->setBarPerpenDescMask(u"perpen\\lower");
  settings->setBarParallelDescMask(u"parallel");
  const OdDbObjectId cut = AppendCut(hostDatabase(), YlRcBarCut::createObject().get(),
                                     MarkedBar(hostDatabase(), u"7", 0.012));
  const std::u16string seventy(70, u'x');
  const struct {
    const char16_t* mask;
    int32_t kind;
    OdDbObjectId object;
    std::u16string upper, lower;
  } cases[] = {
      {u"abc", 1, OdDbObjectId(), u"abc", u""},  // no backslash: no lower line
      {u"&I\\%%c12.5", 1, cut, u"7", u"\u007C\u00C612..5"},
      {seventy.c_str(), 1, OdDbObjectId(), std::u16string(59, u'x'), u""},
      {nullptr, 1, OdDbObjectId(), u"perpen", u"lower"},  // the settings' mask of the kind
      {nullptr, 5, OdDbObjectId(), u"parallel", u""},
  };
  for (const auto& c : cases) {
    char16_t upper[kDescPreviewLine], lower[kDescPreviewLine];
    EXPECT_EQ(ModelessParams(c.mask, upper, lower, c.kind, c.object), 1);
    EXPECT_EQ(std::u16string(upper), c.upper) << win::utf16ToUtf8(c.mask ? c.mask : u"null");
    EXPECT_EQ(std::u16string(lower), c.lower) << win::utf16ToUtf8(c.mask ? c.mask : u"null");
  }
  // A buffer that is not there is not written.
  char16_t lower[kDescPreviewLine] = u"old";
  EXPECT_EQ(ModelessParams(u"a\\b", nullptr, lower, 1, OdDbObjectId()), 1);
  EXPECT_EQ(std::u16string(lower), u"b");
  EXPECT_EQ(ModelessParams(u"a\\b", nullptr, nullptr, 1, OdDbObjectId()), 1);

  // Over a set of cuts; nothing at all for a set that is not there.
  OdDbObjectIdArray cuts;
  cuts.append(cut);
  char16_t upper[kDescPreviewLine] = u"old";
  EXPECT_EQ(ItemlessParams(u"&I\\1.5", upper, lower, 1, nullptr), 0);
  EXPECT_EQ(std::u16string(upper), u"old");
  EXPECT_EQ(ItemlessParams(u"&I\\1.5", upper, lower, 1, &cuts), 1);
  EXPECT_EQ(std::u16string(upper), u"7");
  EXPECT_EQ(std::u16string(lower), u"1..5");
  EXPECT_EQ(ItemlessParams(nullptr, upper, nullptr, 1, &cuts), 1);
  EXPECT_EQ(std::u16string(upper), u"perpen");
  settings->copyFrom(saved);
}

// ---- the cut selection store and its picks

// Slot 1: two cuts of mark 1; slot 2: a cut of mark 2; slot 4: a row cut of mark 2; slot 6: a cut of
// mark 3. A line beside them.
class CutStore : public Services {
protected:
  void SetUp() override {
    Services::SetUp();
    OdDbDatabase* db = hostDatabase();
    const OdDbObjectId one = MarkedBar(db, u"1", 0.012), two = MarkedBar(db, u"2", 0.016),
                       three = MarkedBar(db, u"3", 0.02);
    a = AppendCut(db, YlRcBarCut::createObject().get(), one);
    b = AppendCut(db, YlRcBarCut::createObject().get(), one);
    c = AppendCut(db, YlRcBarCut::createObject().get(), two);
    row = AppendCut(db, YlRcBarRowCut::createObject().get(), two);
    six = AppendCut(db, YlRcBarCut::createObject().get(), three);
    OdDbLinePtr l = OdDbLine::createObject();
    l->setEndPoint(OdGePoint3d(1, 0, 0));
    line = appendTo(db, l.get());
    DescriptionSelection& store = DescriptionCutStore();
    store.addToCategory(1, a, 1);
    store.addToCategory(1, b, 1);
    store.addToCategory(2, c, 2);
    store.addToCategory(4, row, 2);
    store.addToCategory(6, six, 3);
  }
  void TearDown() override {
    ovhost::scriptClear();
    for (const OdDbObjectId& id : {a, b, c, row, six, line}) id.safeOpenObject(OdDb::kForWrite)->erase();
    Services::TearDown();
  }
  // "cuts marks cuts6 marks6" with every slot flagged.
  static std::string counts() {
    DescCountRequest request{{1, 1, 1, 1, 1, 1}, -1, -1, -1, -1};
    const int32_t result = GetNumbersForDialog(&request);
    EXPECT_EQ(result, request.marksOfKind6);
    return std::to_string(request.cuts) + " " + std::to_string(request.marks) + " " +
           std::to_string(request.cutsOfKind6) + " " + std::to_string(request.marksOfKind6);
  }
  // Which of a, b, c, row, six are highlighted: "10110".
  std::string lit() const {
    std::string s;
    for (const OdDbObjectId& id : {a, b, c, row, six}) s += highlighted(id) ? '1' : '0';
    return s;
  }
  // Answers the prompts with the lines, noting at each answer what was highlighted.
  std::vector<std::string> answering(std::vector<std::u16string> lines, const std::function<void()>& call) {
    std::vector<std::string> seen;
    ovhost::scriptClear();
    size_t next = 0;
    ovhost::scriptSetFeeder([&](std::u16string& line) {
      if (next == lines.size()) return false;
      seen.push_back(lit());
      line = lines[next++];
      return true;
    });
    call();
    ovhost::scriptSetFeeder(nullptr);
    EXPECT_EQ(next, lines.size());
    return seen;
  }
  OdDbObjectId a, b, c, row, six, line;
};

TEST_F(CutStore, CountsForTheDialog) {
  const struct {
    uint8_t kinds[6];
    int32_t cuts, cuts6, marks, marks6;
  } cases[] = {
      {{0, 0, 0, 0, 0, 0}, 0, 0, 0, 0},
      {{1, 1, 1, 1, 1, 1}, 4, 1, 2, 1},
      {{0, 1, 0, 1, 0, 0}, 2, 0, 1, 0},  // mark 2 stands in two slots: counted once
      {{1, 0, 0, 0, 0, 0}, 2, 0, 1, 0},
      {{0, 0, 0, 0, 0, 1}, 0, 1, 0, 1},
  };
  for (const auto& k : cases) {
    DescCountRequest request{};
    std::copy(k.kinds, k.kinds + 6, request.kinds);
    EXPECT_EQ(GetNumbersForDialog(&request), k.marks6);
    EXPECT_EQ(request.cuts, k.cuts);
    EXPECT_EQ(request.cutsOfKind6, k.cuts6);
    EXPECT_EQ(request.marks, k.marks);
    EXPECT_EQ(request.marksOfKind6, k.marks6);
  }
  EXPECT_EQ(GetNumbersForDialog(nullptr), 0);
}

TEST_F(CutStore, RemovedCutsComeBackIntoTheirSlots) {
  EXPECT_EQ(counts(), "4 2 1 1");
  const int redraws = ovhost::redrawAllCount();
  // One of the two cuts of mark 1, and the line (no cut): mark 1 is still counted. Then the only other
  // cut of mark 1: now it is not. An empty selection ends the removing.
  std::vector<std::string> seen = answering({handle(a) + u" " + handle(line), u"", handle(b), u"", u""},
                                            [] { RemoveEntities(nullptr); });
  EXPECT_EQ(seen, (std::vector<std::string>{"11111", "11111", "01111", "01111", "00111"}));
  EXPECT_EQ(lit(), "00000");
  EXPECT_EQ(ovhost::redrawAllCount(), redraws + 1);
  EXPECT_EQ(counts(), "2 1 1 1");

  // A cut never taken out is not added again; a removed one comes back into its own slot.
  seen = answering({handle(c) + u" " + handle(a), u""}, [] { EXPECT_EQ(AddEntities(), 0); });
  EXPECT_EQ(seen, (std::vector<std::string>{"00111", "00111"}));
  EXPECT_EQ(lit(), "00000");
  EXPECT_EQ(ovhost::redrawAllCount(), redraws + 2);
  EXPECT_EQ(counts(), "3 2 1 1");
  EXPECT_EQ(DescriptionCutStore().categoryIds[0].last(), a);
  EXPECT_EQ(DescriptionCutStore().categoryIds[1].length(), 1u);

  // Escape at the selection: nothing changes.
  answering({u"^C"}, [] { EXPECT_EQ(AddEntities(), 0); });
  EXPECT_EQ(counts(), "3 2 1 1");
}

TEST_F(CutStore, ShownUntilTheUserAnswers) {
  ovhost::clearOutput();
  const int redraws = ovhost::redrawAllCount();
  const std::vector<std::string> seen = answering({u"anything at all"}, [] { EXPECT_EQ(ShowEntities(), 0); });
  EXPECT_EQ(seen, (std::vector<std::string>{"11111"}));
  EXPECT_EQ(lit(), "00000");
  EXPECT_EQ(ovhost::redrawAllCount(), redraws);
  OdString prompt;
  GetTextById(prompt, 5614);
  EXPECT_NE(ovhost::output().find(prompt.c_str()), std::u16string::npos) << win::utf16ToUtf8(ovhost::output());
  EXPECT_EQ(counts(), "4 2 1 1");
}

// ---- the open description

TEST_F(Services, ChangesOfAnOpenDescription) {
  YlShBarDescriptionPtr d = YlShBarDescription::createObject();
  const OdDbObjectId id = appendTo(hostDatabase(), d.get());
  OdString upper, lower;
  ChangeMasks(u"a\\b\\c", d.get());
  d->getMasks(upper, lower);
  EXPECT_EQ(upper, OdString(u"a"));
  EXPECT_EQ(lower, OdString(u"b\\c"));
  ChangeMasks(u"single", d.get());
  d->getMasks(upper, lower);
  EXPECT_EQ(upper, OdString(u"single"));
  EXPECT_EQ(lower, OdString(u""));
  ChangeMasks(nullptr, d.get());
  ChangeMasks(u"x", nullptr);
  d->getMasks(upper, lower);
  EXPECT_EQ(upper, OdString(u"single"));

  OdDbObjectId layers[4];
  ChangeDescLayer(u"TEXTS", d.get());
  d->getLayers(layers[0], layers[1], layers[2], layers[3]);
  EXPECT_EQ(layerName(layers[3]), u"DESC_TEXTS");
  EXPECT_TRUE(layers[0].isNull());
  // No name, or a layer standard that refuses the key word: the description keeps its layer.
  ChangeDescLayer(u"", d.get());
  ChangeDescLayer(nullptr, d.get());
  {
    WithoutLayerStandard none;
    ChangeDescLayer(u"OTHER", d.get());
  }
  d->getLayers(layers[0], layers[1], layers[2], layers[3]);
  EXPECT_EQ(layerName(layers[3]), u"DESC_TEXTS");
  d.release();
  id.safeOpenObject(OdDb::kForWrite)->erase();
}

// ---- layers of the layer standard

TEST_F(Services, LayersOfADescription) {
  // Each role's layer is its key word's group and the name: marks 8 (BARMARK_), numbers 7 (BARNUM_),
  // descriptions 11 (DESC_), dimensions 12 (DIM_).
  const OdDbObjectId untouched = hostDatabase()->getLayerZeroId();
  struct Case {
    const char* name;
    const char16_t* names[5];
    bool fifthOut;
    bool standard;
    bool result;
    std::u16string ids[5];  // "=" the id untouched
  };
  const Case cases[] = {
      {"none", {u"", nullptr, u"", nullptr, u""}, true, true, true, {u"=", u"=", u"=", u"=", u"="}},
      {"only the fourth", {nullptr, nullptr, nullptr, u"D", nullptr}, true, true, true,
       {u"=", u"=", u"=", u"DESC_D", u"="}},
      {"all five",
       {u"M", u"S", u"T", u"F", u"R"},
       true,
       true,
       true,
       {u"BARMARK_M", u"BARMARK_S", u"BARNUM_T", u"DESC_F", u"DIM_R"}},
      {"a fifth without its output", {nullptr, nullptr, nullptr, nullptr, u"R"}, false, true, true,
       {u"=", u"=", u"=", u"=", u"="}},
      {"no layer standard", {u"M", u"S", u"T", u"F", nullptr}, true, false, false, {u"=", u"=", u"=", u"=", u"="}},
  };
  for (const Case& c : cases) {
    std::optional<WithoutLayerStandard> none;
    if (!c.standard) none.emplace();
    OdDbObjectId ids[5] = {untouched, untouched, untouched, untouched, untouched};
    EXPECT_EQ(MakeLayers(c.names[0], c.names[1], c.names[2], c.names[3], &ids[0], &ids[1], &ids[2], &ids[3],
                         c.names[4], c.fifthOut ? &ids[4] : nullptr),
              c.result)
        << c.name;
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(ids[i] == untouched ? u"=" : layerName(ids[i]), c.ids[i]) << c.name << " " << i;
  }
}

TEST_F(Services, ColourOfALayer) {
  // The layer standard's colour of the user under the key word: a delivered one, one recorded when its
  // layer was made (7), 0 for a user the key word lacks, 7 without a layer standard.
  EXPECT_EQ(GetLayerColor(u"MAIN", 2), 1);
  OdDbObjectId id;
  ASSERT_TRUE(MakeLayers(nullptr, nullptr, u"NUMBERS", nullptr, nullptr, nullptr, &id, nullptr));
  EXPECT_EQ(layerName(id), u"BARNUM_NUMBERS");
  EXPECT_EQ(GetLayerColor(u"NUMBERS", 7), 7);
  EXPECT_EQ(GetLayerColor(u"NUMBERS", 8), 0);  // not a user of that key word
  EXPECT_EQ(GetLayerColor(u"NOSUCH", 7), 0);
  EXPECT_EQ(GetLayerColor(nullptr, 7), 0);
  WithoutLayerStandard none;
  EXPECT_EQ(GetLayerColor(u"NUMBERS", 7), 7);
}

// ---- the walk over model space and what it finds

TEST_F(Services, WhetherTheDrawingHoldsDescriptions) {
  // Entities of the classes in a drawing of their own, the first one sealed when asked.
  // Message 5621 as the text database words it when a test has loaded one, else by its number.
  OdString known;
  GetTextById(known, 5621);
  const std::string cannotRead = known.isEmpty() ? "Error 5621." : win::utf16ToUtf8(known.c_str());
  auto exists = [&](std::initializer_list<OdRxClass*> classes, bool seal) {
    ScratchDrawing drawing;
    for (OdRxClass* c : classes) appendTo(drawing.get(), OdDbEntity::cast(c->create()).get());
    sealed = seal;
    testing::internal::CaptureStderr();
    const bool found = DescriptionExists() != 0;
    const std::string messages = testing::internal::GetCapturedStderr();
    sealed = false;
    return std::to_string(found) + (messages.find(cannotRead) != std::string::npos ? " 5621" : "");
  };
  EXPECT_EQ(exists({}, false), "0");
  EXPECT_EQ(exists({YlShBarRowDimension::desc()}, false), "0");
  EXPECT_EQ(exists({OdDbLine::desc(), YlShBarLineDescription::desc()}, false), "1");
  // An entity that does not open ends the walk: the description behind it is not seen.
  EXPECT_EQ(exists({SealedEntity::desc(), YlShBarDescription::desc()}, true), "0 5621");
  EXPECT_EQ(exists({SealedEntity::desc(), YlShBarDescription::desc()}, false), "1");
}

TEST_F(Services, MaskPickedFromADescription) {
  YlShBarDescriptionPtr d = YlShBarDescription::createObject();
  d->setMaskStrings(u"&N", u"&D1");
  const OdDbObjectId description = appendTo(hostDatabase(), d.get());
  d.release();
  OdDbLinePtr l = OdDbLine::createObject();
  l->setEndPoint(OdGePoint3d(1, 0, 0));
  const OdDbObjectId line = appendTo(hostDatabase(), l.get());
  const struct {
    std::u16string answer;
    int32_t size;
    bool result;
    std::u16string buffer;
  } cases[] = {
      {handle(description), 255, true, u"&N\\&D1"},
      {handle(description), 7, true, u"&N\\&D1"},
      {handle(description), 6, false, u"kept"},  // does not fit with its terminator
      {handle(line), 255, false, u"kept"},
      {u"^C", 255, false, u"kept"},
  };
  for (const auto& c : cases) {
    ovhost::scriptClear();
    ovhost::scriptAppend(c.answer);
    char16_t buffer[255] = u"kept";
    EXPECT_EQ(GetMaskFromDescription(buffer, c.size, 0) != 0, c.result) << win::utf16ToUtf8(c.answer) << c.size;
    EXPECT_EQ(std::u16string(buffer), c.buffer) << win::utf16ToUtf8(c.answer) << c.size;
    EXPECT_TRUE(ovhost::scriptExhausted());
  }
  // No buffer, or no room: false without asking.
  ovhost::scriptClear();
  ovhost::scriptAppend(handle(description));
  char16_t buffer[4] = u"abc";
  EXPECT_EQ(GetMaskFromDescription(nullptr, 255, 0), 0);
  EXPECT_EQ(GetMaskFromDescription(buffer, 0, 0), 0);
  EXPECT_EQ(GetMaskFromDescription(buffer, -3, 0), 0);
  EXPECT_EQ(std::u16string(buffer), u"abc");
  EXPECT_FALSE(ovhost::scriptExhausted());
  for (const OdDbObjectId& id : {description, line}) id.safeOpenObject(OdDb::kForWrite)->erase();
}

// A bar scheme gives the mask it shows (the extended one on an extended scheme), cut to the buffer with
// the terminator in its last character.
TEST_F(Services, MaskPickedFromABarScheme) {
  ASSERT_FALSE(odrxDynamicLinker()->loadModule(OdString(u"PvReoBarSummary.orx"), false).isNull());
  YlRcBarSummaryPtr s(new YlRcBarSummary(OdDbObjectId()), kOdRxObjAttach);
  s->setCurrentMask(u"&N&P&S&D1/&L1 - &T ks");
  const OdDbObjectId main = appendTo(hostDatabase(), s.get());
  s.release();
  YlRcBarSummaryPtr e(new YlRcBarSummary(OdDbObjectId()), kOdRxObjAttach);
  e->setCurrentMask(u"main");
  e->setExtended(true);
  e->setCurrentMask(u"&N&P");
  const OdDbObjectId extended = appendTo(hostDatabase(), e.get());
  e.release();
  const struct {
    OdDbObjectId picked;
    int32_t size;
    std::u16string buffer;
  } cases[] = {
      {main, 255, u"&N&P&S&D1/&L1 - &T ks"},
      {main, 7, u"&N&P&S"},
      {main, 1, u""},
      {extended, 255, u"&N&P"},
  };
  for (const auto& c : cases) {
    ovhost::scriptClear();
    ovhost::scriptAppend(handle(c.picked));
    char16_t buffer[255] = u"kept";
    EXPECT_EQ(GetMaskFromDescription(buffer, c.size, 0), 1) << c.size;
    EXPECT_EQ(std::u16string(buffer), c.buffer) << c.size;
  }
  for (const OdDbObjectId& id : {main, extended}) id.safeOpenObject(OdDb::kForWrite)->erase();
}

TEST_F(Services, RemovalSwitchIsNotCounted) {
  SuspendRemoving();
  SuspendRemoving();
  EXPECT_TRUE(RemovingSuspended());
  ResumeRemoving();
  EXPECT_FALSE(RemovingSuspended());
}

TEST_F(Services, CommandTextGoesToTheCommandLine) {
  ovhost::scriptClear();
  // The text is typed once the command that sent it has ended: inner line breaks as blanks.
  odedRegCmds()->addCommand(u"DESC_SERVICES_TEST", u"DESCPROBESEND", u"DESCPROBESEND", OdEdCommand::kModal,
                            [](OdEdCommandContext*) { EXPECT_EQ(SendString(u"YLRC\nONE\n"), 0); });
  EXPECT_TRUE(ovhost::runCommand(u"DESCPROBESEND"));
  odedRegCmds()->removeGroup(u"DESC_SERVICES_TEST");
  ovhost::ScriptLine next;
  ASSERT_TRUE(ovhost::scriptPeek(next));
  EXPECT_EQ(next.text, u"YLRC ONE");
}

TEST_F(Services, ObjectSnapsOffForAPickAndBack) {
  auto osmode = [](int16_t value) {
    sds_resbuf rb{};
    rb.restype = RTSHORT;
    rb.resval.rint = value;
    sds_setvar(u"OSMODE", &rb);
  };
  auto read = [] {
    sds_resbuf rb{};
    sds_getvar(u"OSMODE", &rb);
    return rb.resval.rint;
  };
  const struct {
    int16_t before, meanwhile, after;
  } cases[] = {
      {33, -1, 33},
      {33 | 16384, -1, 33 | 16384},  // running snaps off before the pick stay off
      {33, 7 | 16384, 7},            // the modes the user set meanwhile are kept
  };
  for (const auto& c : cases) {
    osmode(c.before);
    sds_resbuf saved{};
    SuppressObjectSnap(saved);
    EXPECT_EQ(read(), c.before | 16384);
    if (c.meanwhile >= 0) osmode(c.meanwhile);
    RestoreObjectSnap(saved);
    EXPECT_EQ(read(), c.after) << c.before;
  }
  osmode(0);
}

TEST_F(Services, ItemNumbersOfYardDefinitions) {
  OdDbDatabase* db = hostDatabase();
  const OdDbObjectId base = MarkedBar(db, u"12", 0.014);
  auto yard = [&](const OdDbObjectId& baseId) {
    YlRcBarVertexArray a = vertexArray({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    YlRcBarYardDefinitionPtr y(new YlRcBarYardDefinition(&a, OdGeMatrix3d::kIdentity, OdGePoint3d(), OdGeVector3d(),
                                                         OdGeVector3d(), nullptr, nullptr, 0.0, 0.0, 0.01, u"B500B",
                                                         0.0, 0.0, 0.0, u"3", 0, -1, true, -1, 0, u"Y", -1, -1),
                               kOdRxObjAttach);
    y->setBaseId(baseId);
    return y;
  };
  int32_t number = -1;
  YlRcBarYardDefinitionPtr bound = yard(base);
  EXPECT_TRUE(GetDefinitionItemNumber(bound.get(), number));
  EXPECT_EQ(number, 12);
  number = -1;
  EXPECT_FALSE(GetDefinitionItemNumber(yard(OdDbObjectId()).get(), number));
  EXPECT_EQ(number, -1);
  YlRcBarDefinitionPtr plain = YlRcBarDefinition::cast(base.openObject());
  EXPECT_TRUE(GetDefinitionItemNumber(plain.get(), number));
  EXPECT_EQ(number, 12);
  EXPECT_FALSE(GetDefinitionItemNumber(nullptr, number));

  const OdDbObjectId yardId = db->addOdDbObject(bound.get());
  OdDbObjectId out = yardId;
  EXPECT_EQ(GetYardBaseId(out, yardId), base);
  EXPECT_EQ(out, base);
  EXPECT_TRUE(GetYardBaseId(out, base).isNull());
  EXPECT_TRUE(out.isNull());
  EXPECT_TRUE(GetYardBaseId(out, OdDbObjectId()).isNull());
}

// The mark a description takes for a yard ring is the base's that lists the ring, by both readers: read
// back, where the ring's record names no base, and none once U took back its join, where the
// ring still names the base in memory.
TEST_F(Services, ItemNumbersOfYardRingsComeFromTheBaseListingThem) {
  ScratchDrawing drawing;
  OdDbDatabase* db = drawing.get();
  const OdDbObjectId base = yardrings::fileBase(db, u"12");
  const OdDbObjectId listed = yardrings::fileRing(db, u"1", base), loose = yardrings::fileRing(db, u"2");
  // The mark number (-1 for none) and the base.
  const auto told = [](const OdDbObjectId& ring) {
    int32_t number = -1;
    if (!GetDefinitionItemNumber(YlRcBarDefinition::cast(ring.openObject()).get(), number)) number = -1;
    OdDbObjectId base;
    GetYardBaseId(base, ring);
    return std::make_pair(number, base);
  };
  const auto none = std::make_pair(-1, OdDbObjectId());
  ASSERT_EQ(told(listed), std::make_pair(12, base));
  EXPECT_EQ(told(loose), none);
  OdDbDatabasePtr back = yardrings::readBack(db);
  const OdDbObjectId baseBack = yardrings::in(back.get(), base);
  EXPECT_EQ(told(yardrings::in(back.get(), listed)), std::make_pair(12, baseBack));
  yardrings::joinAndUndo(base, loose);
  EXPECT_EQ(told(loose), none);
}

TEST_F(Services, RowDimensionNotifiesItsCuts) {
  const OdDbObjectId cut = AppendCut(hostDatabase(), YlRcBarRowCut::createObject().get(),
                                     MarkedBar(hostDatabase(), u"8", 0.012));
  YlShBarRowDimensionPtr dimension = YlShBarRowDimension::createObject();
  OdDbObjectIdArray bars;
  bars.append(cut);
  dimension->setDescribedBars(bars);
  const OdDbObjectId id = appendTo(hostDatabase(), dimension.get());
  dimension.release();
  EXPECT_EQ(NotifyRowDimensionObjects(id), 0);
  OdDbObjectPtr opened = cut.openObject();
  const OdArray<OdDbObjectId>* dimensions = YlRcBarCut::cast(opened)->getDimIdArr();
  ASSERT_NE(dimensions, nullptr);
  EXPECT_TRUE(dimensions->contains(id));
  ClearDebugTrace();
  EXPECT_EQ(NotifyRowDimensionObjects(cut), eNotThatKindOfClass);
  EXPECT_EQ(std::u16string(LastDebugTrace()), u"Cannot open YlRcBarRowDimension");
  EXPECT_NE(NotifyRowDimensionObjects(OdDbObjectId()), 0);
}

// ---- shared routines

TEST(SharedRoutines, NumberTextsLoseTheirTrailingZeros) {
  const struct {
    std::u16string in, out;
  } cases[] = {{u"0.0", u"0"}, {u"10", u"10"}, {u"1.05", u"1.05"}, {u"12.500", u"12.5"}, {u"3.000", u"3"},
               {u"100", u"100"}, {u"", u""}};
  for (const auto& c : cases) {
    std::u16string text = c.in;
    TrimTrailingZeros(text.data());
    EXPECT_EQ(std::u16string(text.c_str()), c.out) << win::utf16ToUtf8(c.in);
  }
  TrimTrailingZeros(nullptr);
}

TEST(SharedRoutines, DisplayToleranceFollowsTheSettings) {
  TZDataStore* settings = BoundUnits().getSettingPtr();
  ASSERT_NE(settings, nullptr);
  TZDataCommon saved;
  saved.copyFrom(settings->common);
  // Lengths kept in drawing units as they are (factor 1): the step is the one before conversion.
  settings->common.Units = 1.0;
  settings->common.DimUnits = 1.0;
  const struct {
    int precision;
    double step;
  } cases[] = {{2, 0.01}, {0, 1.0}, {7, 0.00001}};
  for (const auto& c : cases) {
    settings->common.DrawPrecision = c.precision;
    EXPECT_NEAR(GetDisplayTolerance(), c.step, 1e-12) << c.precision;
  }
  // Millimetres of a drawing in metres: a thousandth, then in drawing units.
  settings->common.DimUnits = 1000.0;
  settings->common.Units = 1000.0;
  settings->common.DrawPrecision = 0;
  EXPECT_NEAR(GetDisplayTolerance(), 1.0, 1e-12);
  settings->common.Units = 0.0;
  EXPECT_EQ(GetDisplayTolerance(), 0.005);
  settings->common.copyFrom(saved);
}

TEST(SharedRoutines, TextStyleNames) {
  OdDbDatabase* db = hostDatabase();
  OdString name;
  EXPECT_TRUE(GetTextStyleName(name, db->getTextStyleStandardId()));
  EXPECT_EQ(name, OdString(u"Standard"));
  ClearDebugTrace();
  EXPECT_FALSE(GetTextStyleName(name, db->getLayerZeroId()));
  EXPECT_EQ(std::u16string(LastDebugTrace()), u"Bad object type");
  EXPECT_FALSE(GetTextStyleName(name, OdDbObjectId()));
  // A record without a name: the output is set, the answer is false.
  OdDbTextStyleTableRecordPtr unnamed = OdDbTextStyleTableRecord::createObject();
  const OdDbObjectId id = db->addOdDbObject(unnamed.get(), db->getTextStyleTableId());
  name = u"old";
  EXPECT_FALSE(GetTextStyleName(name, id));
  EXPECT_TRUE(name.isEmpty());
}

TEST(SharedRoutines, DescentOfATextStyle) {
  YlTzTextStyle style;
  style.setTextSize(2.0);
  const double small = style.descentHeight();
  EXPECT_GT(small, 0.0);
  EXPECT_LT(small, 2.0);
  style.setTextSize(4.0);
  EXPECT_NEAR(style.descentHeight(), 2 * small, 1e-9);
}

TEST(SharedRoutines, ExtentsOfBarVertices) {
  OdGePoint3d low(9, 9, 9), high(9, 9, 9);
  BarVerticesExtents(YlRcBarVertexArray(), low, high);
  EXPECT_EQ(low, OdGePoint3d::kOrigin);
  EXPECT_EQ(high, OdGePoint3d::kOrigin);
  YlRcBarVertexArray vertices;
  for (const OdGePoint3d& p : {OdGePoint3d(1, 5, 3), OdGePoint3d(-2, 4, 0), OdGePoint3d(3, -1, 7)}) {
    YlRcBarVertex* v = new YlRcBarVertex(OdGePoint3d(100, 100, 100), OdGeVector3d(), 0.0);
    v->axisPoint = p;
    vertices.append(v);
  }
  BarVerticesExtents(vertices, low, high);
  EXPECT_EQ(low, OdGePoint3d(-2, -1, 0));
  EXPECT_EQ(high, OdGePoint3d(3, 5, 0));
}

TEST_F(Services, ExplodeCommandSeenFromInside) {
  g_seen.clear();
  EXPECT_FALSE(IsExplodeCommandActive(true, true));
  odedRegCmds()->addCommand(u"DESC_SERVICES_TEST", u"DESCPROBEINNER", u"DESCPROBEINNER", OdEdCommand::kTransparent,
                            transparentProbe);
  OdDbEntityPtr probe = ExplodeProbe::createObject();
  const OdDbObjectId id = appendTo(hostDatabase(), probe.get());
  probe.release();
  ovhost::scriptClear();
  ovhost::scriptAppend(u"_.EXPLODE\n" + handle(id) + u"\n\n");
  ovhost::runCommands();
  odedRegCmds()->removeGroup(u"DESC_SERVICES_TEST");
  // The outermost command counts, also inside a transparent one.
  EXPECT_EQ(g_seen, (std::vector<std::u16string>{u"outer explode", u"inner explode"}));
  EXPECT_FALSE(IsExplodeCommandActive(true, true));
  OdDbObjectPtr left = id.openObject(OdDb::kForWrite, true);
  if (!left->isErased()) left->erase();
}

}  // namespace
