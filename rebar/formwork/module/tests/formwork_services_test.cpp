// The formwork plug-in's small services: the dialog record, the exports the dialogs call, layers of
// formwork objects, colours and CMDECHO.
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbLine.h"
#include "DbSymbolTable.h"
#include "FormworkElementData.h"
#include "FormworkServices.h"
#include "FormworkState.h"
#include "OvEd.h"
#include "OvHost.h"
#include "ProcAddress.h"
#include "PvReoBaseExports.h"
#include "YlRcFormworkCut.h"
#include "formwork_env.h"
#include "hex_bytes.h"
#include "held_module.h"
#include "sds.h"
#include "win/msgbox.h"
#include "win/text.h"

extern "C" {
// These exports are declared by hand as the dialogs bind them: plain C names, a callback that gets
// one UTF-16 name per call, and a byte result that is 1 on success and 0 on failure.
uint8_t GetUserCuts(void (*callback)(const char16_t*));
uint8_t GetAcadLayers(void (*callback)(const char16_t*));
uint8_t FormworkNameExists(const char16_t* name);
// Three answers: -1 without a current element, 0 when a cut of that element already has the name,
// 1 when the name is free.
int32_t UniqueName(const char16_t* name);
int32_t LayerButtonUniversal(int32_t kind, int32_t flag);
}

namespace {

// The exports take a bare function pointer that carries no context, so the names are gathered in a
// global. collect only appends; a test clears the list before it compares.
std::vector<std::u16string> g_names;
void collect(const char16_t* name) { g_names.emplace_back(name); }

OdDbObjectId addCut(OdDbDatabase* db, const OdDbObjectId& element, const char16_t* name, CutType::Type type) {
  YlRcFormworkCutPtr cut = YlRcFormworkCut::createObject();
  cut->setName(name);
  cut->setType(type);
  OdDbObjectId id = appendToModelSpace(db, cut.get());
  // The cut is closed before the element is opened and takes it by id; a pointer still holding it
  // open for write would stand in the way of another open.
  cut.release();
  openAs<YlRcFormwork>(element, OdDb::kForWrite)->appendFormworkCut(id, false);
  return id;
}

bool locked(const OdDbObjectId& layer) {
  return OdDbLayerTableRecord::cast(layer.safeOpenObject())->isLocked();
}

}  // namespace

// ---- the dialog record

TEST(FormworkElementRecord, ANewRecordsBytes) {
  // Made over zeroed bytes, so that the gap before the doubles reads as the dialogs' side finds it.
  alignas(FormworkElementData) unsigned char bytes[sizeof(FormworkElementData)] = {};
  // Placement new needs storage aligned for the type, hence the alignas on the buffer; a plain
  // byte array could start at an address unfit for the doubles.
  FormworkElementData& record = *new (bytes) FormworkElementData;
  // 1100 bytes of empty texts, then the bytes and integers, a gap of four, the doubles and two windows.
  const std::string expected = std::string(2200, '0') + "00000000" + "00000000" + "ffffffff" + "ffffffff" +
                               "00000000" + "01000000" + "00000000" + "000000000000f03f" + "000000000000f03f" +
                               std::string(32, '0');
  // Two hex digits stand for one byte: 1100 bytes of text and seven groups of four make 1128, a
  // multiple of 8, where the first double starts. The seventh group is the gap. Each 1.0 reads
  // 000000000000f03f in little-endian order, and the whole record is 1160 bytes.
  EXPECT_EQ(hex(&record, sizeof record), expected);
  const struct {
    int32_t type;
    uint32_t bit;
  } types[] = {{0, 1}, {1, 2}, {2, 4}, {3, 8}, {-1, 8}, {7, 8}};
  // Types 0 to 2 give 1 shifted left by the type; everything else, negative values included, falls
  // to 8.
  for (const auto& t : types) EXPECT_EQ(CutTypeBit(t.type), t.bit) << t.type;
  const struct {
    uint32_t bit;
    int32_t type;
  } bits[] = {{1, 0}, {2, 1}, {4, 2}, {8, 3}, {0, 3}, {3, 3}, {16, 3}};
  // Only an exact single bit maps back. A combination such as 3 (1 and 2 together) counts as type
  // 3, so type -1 goes out as 8 and comes back as 3.
  for (const auto& b : bits) EXPECT_EQ(CutTypeOfBit(b.bit), b.type) << b.bit;
}

// ---- the exports of the dialogs

TEST(FormworkUtilities, CutsAndNamesOfTheCurrentElement) {
  ScratchDrawing scratch;
  OdDbDatabase* db = scratch.get();
  // The current element is state shared by the whole process. It is cleared first so that an
  // earlier test cannot leak in, and again at the end because the id belongs to a drawing that
  // goes away with the test.
  SetActualFormwork(nullptr);
  EXPECT_EQ(GetUserCuts(&collect), 0);
  EXPECT_EQ(UniqueName(u"A"), -1);
  PlanElement element(db, u"U1");  // a plan cut without name
  SetActualFormwork(element.id);
  g_names.clear();
  addCut(db, element.id, u"Front", CutType::kFront);
  // The result tells that the element's cuts could be walked, not that a name was reported: a lone
  // front cut and the unnamed plan cut still give 1.
  EXPECT_EQ(GetUserCuts(&collect), 1);
  EXPECT_TRUE(g_names.empty()) << "only principal cuts";
  addCut(db, element.id, u"Side B", CutType::kOther);
  addCut(db, element.id, u"Side A", CutType::kOther);
  EXPECT_EQ(GetUserCuts(&collect), 1);
  // Names come in the order the cuts were appended, not sorted: Side B stays before Side A.
  EXPECT_EQ(g_names, (std::vector<std::u16string>{u"Side B", u"Side A"}));
  const struct {
    const char16_t* name;
    int32_t unique;
  } names[] = {{u"side b", 0}, {u"FRONT", 0}, {u"Side C", 1}, {u"", 1}};
  // The comparison ignores case and covers principal cuts as well, so FRONT is taken although
  // GetUserCuts does not report that cut. The empty name is free even though the plan cut has
  // none.
  for (const auto& n : names) EXPECT_EQ(UniqueName(n.name), n.unique) << win::utf16ToUtf8(n.name);
  EXPECT_EQ(UniqueName(nullptr), 1);
  EXPECT_EQ(FormworkNameExists(u"U1"), 1);
  EXPECT_EQ(FormworkNameExists(u"U2"), 0);
  SetActualFormwork(nullptr);
}

// A callback that throws does not take the export down with it: the export answers its failure.
TEST(FormworkUtilities, NoExceptionLeavesAnExport) {
  ScratchDrawing scratch;
  PlanElement element(scratch.get(), u"X1");
  // A cut of kind kOther is needed here: without one the callback would never run and nothing
  // would be thrown.
  addCut(scratch.get(), element.id, u"Side", CutType::kOther);
  SetActualFormwork(element.id);
  auto throwing = [](const char16_t*) { throw std::runtime_error("callback"); };
  EXPECT_EQ(GetUserCuts(throwing), 0);
  // Layer 0 exists in every drawing, so this callback is certain to be called and to throw.
  EXPECT_EQ(GetAcadLayers(throwing), 0);
  SetActualFormwork(nullptr);
}

TEST(FormworkUtilities, LayersWithoutTheTemplates) {
  ScratchDrawing scratch;
  OdDbDatabase* db = scratch.get();
  for (const char16_t* name : {u"Walls", u"YlRcTemplate", u"YlRcTemplate1", u"ylrctemplate2", u"Slabs"})
    addLayer(db, name);
  OdDbLayerTableRecord::cast(addLayer(db, u"Gone").safeOpenObject(OdDb::kForWrite))->erase();
  g_names.clear();
  EXPECT_EQ(GetAcadLayers(&collect), 1);
  // The template names are matched by case, so ylrctemplate2 stays in the list, while the erased
  // layer Gone is left out.
  EXPECT_EQ(g_names, (std::vector<std::u16string>{u"0", u"Walls", u"ylrctemplate2", u"Slabs"}));
}

TEST(FormworkUtilities, TheLayerButtonAsksTheLayerManager) {
  HeldModule layers("PvReoLayerManager.orx");
  ASSERT_NE(layers.module, nullptr);
  auto log = GetProcAs<const char16_t* (*)()>(layers.module, "LayerDouble_Log");
  // The log keeps growing while the module is loaded. Its text is copied before the call, so that
  // only what the call added is compared.
  const std::u16string before = log();
  // The group arrives as 8 although 0x10008 was passed: the bit 0x10000 is not part of the group
  // number.
  EXPECT_EQ(LayerButtonUniversal(0x10008, 1), 1);
  EXPECT_EQ(std::u16string(log()).substr(before.size()), u"ParamsGroup 8 1;");
}

// ---- layers and colours

TEST(FormworkLayers, MissingLayersAreMadeOnlyWhenTheUserAgrees) {
  ScratchDrawing scratch;
  OdDbDatabase* db = scratch.get();
  HeldModule dialogs("PvReoFormwork.dll");
  ASSERT_NE(dialogs.module, nullptr);
  auto answer = GetProcAs<void (*)(int32_t)>(dialogs.module, "SetLayerNoExistsAnswer");
  OdDbLinePtr l = OdDbLine::createObject();
  const OdDbObjectId line = appendToModelSpace(db, l.get());
  // The line is closed here so that SetEntitiesLayer can open it for write.
  l.release();
  addLayer(db, u"Beams");
  const OdString before = OdDbEntity::cast(line.safeOpenObject())->layer();
  EXPECT_EQ(LayerExists(u"BEAMS"), 1);
  EXPECT_EQ(LayerExists(u"Columns"), 0);
  // Declined: nothing changes.
  answer(7);
  // 7 is the Windows IDNO and gives 0. The other refusal, -5 below, is neither Yes nor No and
  // gives -1, so a caller can tell the two apart.
  EXPECT_EQ(SetEntitiesLayer({line}, u"Columns"), 0);
  EXPECT_EQ(LayerExists(u"Columns"), 0);
  EXPECT_EQ(OdDbEntity::cast(line.safeOpenObject())->layer(), before);
  answer(-5);
  EXPECT_EQ(SetEntitiesLayer({line}, u"Columns"), -1);
  // The answer is still -5, yet the result is 1: the layer Beams is found whatever the case, so
  // nothing is asked, and an empty list of entities is no failure.
  EXPECT_EQ(SetEntitiesLayer({}, u"beams"), 1);
  answer(6);
  EXPECT_EQ(SetEntitiesLayer({line}, u"Columns"), 1);
  EXPECT_EQ(LayerExists(u"Columns"), 1);
  EXPECT_EQ(OdDbEntity::cast(line.safeOpenObject())->layer(), OdString(u"Columns"));
  const OdDbObjectId plain = CreateLayer(u"Plain");
  ASSERT_NE(plain, OdDbObjectId());
  // A linetype for the layer lists to show.
  ASSERT_FALSE(db->getLinetypeContinuousId().isNull());
  EXPECT_EQ(OdDbLayerTableRecordPtr(plain.safeOpenObject())->linetypeObjectId(),
            db->getLinetypeContinuousId());
  EXPECT_EQ(CreateLayer(u"Plain"), OdDbObjectId()) << "a name taken";
}

// The real dialog library from bin asks; a No makes no layer.
TEST(FormworkLayers, TheRealDialogLibraryAsks) {
  ScratchDrawing scratch;
  // Answers are queued before the question comes up, one for each message box.
  win::msgBoxPushAnswer(IDNO);
  EXPECT_EQ(AskCreateLayer(u"X"), 0);
  win::msgBoxPushAnswer(IDNO);
  // Even with no entities to move, a missing layer is asked about first.
  EXPECT_EQ(SetEntitiesLayer({}, u"X"), 0);
  EXPECT_EQ(LayerExists(u"X"), 0);
  win::msgBoxPushAnswer(IDYES);
  EXPECT_EQ(AskCreateLayer(u"X"), 1);
}

TEST(FormworkLayers, AFormworkOnALockedLayerOpensAndItsLayersAreLockedAgain) {
  ScratchDrawing scratch;
  OdDbDatabase* db = scratch.get();
  PlanElement element(db, u"L1");
  const OdDbObjectId layer = addLayer(db, u"Locked");
  // The layer is assigned before it is locked; once it is locked, the element would no longer open
  // for write in the ordinary way.
  OdDbEntity::cast(element.id.safeOpenObject(OdDb::kForWrite))->setLayer(layer);
  OdDbLayerTableRecord::cast(layer.safeOpenObject(OdDb::kForWrite))->setIsLocked(true);
  EXPECT_TRUE(IsEntityLayerLocked(element.id));
  // An id that opens nothing answers locked, so a caller that checks first does not go on to
  // write.
  EXPECT_TRUE(IsEntityLayerLocked(OdDbObjectId()));
  {
    YlRcFormworkPtr opened;
    OdDbObjectId unlocked;
    // The layer is unlocked to make the open possible and handed back in the third argument. It
    // stays unlocked after the element is open, so locking it again is left to the caller.
    EXPECT_EQ(OpenFormworkForWrite(opened, element.id, unlocked), 0);
    ASSERT_FALSE(opened.isNull());
    EXPECT_TRUE(opened->isWriteEnabled());
    EXPECT_EQ(unlocked, layer);
    EXPECT_FALSE(locked(layer));
  }
  // Unlocked layers are locked again as often as asked; the list stays.
  Formwork::Global().unlockedLayers.clear();
  Formwork::Global().unlockedLayers.append(layer);
  Formwork::Global().unlockedLayers.append(layer);
  // The count is of list entries, not of distinct layers or of locks that changed: one layer
  // listed twice gives 2, and gives 2 again when it is already locked.
  EXPECT_EQ(RelockLayers(), 2);
  EXPECT_TRUE(locked(layer));
  EXPECT_EQ(RelockLayers(), 2);
  EXPECT_TRUE(locked(layer));
  Formwork::Global().unlockedLayers.clear();
  {
    YlRcFormworkPtr opened;
    OdDbObjectId unlocked;
    const OdDbObjectId cutLayerFree = element.cut;
    // A cut is an entity but not a formwork: the status names the wrong class and the pointer
    // stays null.
    EXPECT_EQ(OpenFormworkForWrite(opened, cutLayerFree, unlocked), eNotThatKindOfClass);
    EXPECT_TRUE(opened.isNull());
  }
}

// An entity appended without the drawing's defaults has no layer of its own: it draws on "0", whose lock
// it answers.
TEST(FormworkLayers, AnEntityWithoutALayerAnswersTheLockOfLayerZero) {
  ScratchDrawing scratch;
  OdDbDatabase* db = scratch.get();
  OdDbLinePtr line = OdDbLine::createObject();
  OdDbObjectId id;
  {
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    id = space->appendOdDbEntity(line.get());
  }
  line.release();
  ASSERT_TRUE(OdDbEntity::cast(id.safeOpenObject())->layerId().isNull());
  for (bool zeroLocked : {false, true}) {
    // The temporary pointer closes the layer record at the end of the statement, so the new lock
    // state is in place before it is asked for.
    OdDbLayerTableRecord::cast(db->getLayerZeroId().safeOpenObject(OdDb::kForWrite))->setIsLocked(zeroLocked);
    EXPECT_EQ(IsEntityLayerLocked(id), zeroLocked) << zeroLocked;
  }
  OdDbLayerTableRecord::cast(db->getLayerZeroId().safeOpenObject(OdDb::kForWrite))->setIsLocked(false);
}

TEST(FormworkLayers, UniversalLayersTakeTheUsersKeyWord) {
  ScratchDrawing scratch;
  HeldModule layers("PvReoLayerManager.orx");
  const struct {
    const char16_t* name;
    uint8_t useKeyWord;
    const char16_t* layer;
  } cases[] = {{u"Text", 0, u"K8-Text"}, {u"Text", 1, u"K8-U8-Text"}, {u"none", 1, u"K8-none"}};
  // The key word goes between the group prefix and the name, giving K8-U8-Text. For the name none
  // no key word is added even when asked for.
  for (const auto& c : cases) {
    OdDbObjectId id;
    // The result is the very pointer passed in, with the id written through it; a null pointer
    // comes straight back as null.
    EXPECT_EQ(MakeLayerUniversal(&id, 8, c.name, c.useKeyWord), &id);
    ASSERT_FALSE(id.isNull()) << win::utf16ToUtf8(c.layer);
    EXPECT_EQ(OdDbLayerTableRecord::cast(id.safeOpenObject())->getName(), OdString(c.layer));
  }
  EXPECT_EQ(MakeLayerUniversal(nullptr, 8, u"Text", 0), nullptr);
}

// The host's palette, the one the drawing is drawn with, as a COLORREF; nothing outside the indexes.
TEST(FormworkColours, ThePaletteIsTheHosts) {
  const struct {
    int index;
    uint32_t rgb;
  } colours[] = {{0, 0},          {256, 0},      {300, 0},      {-1, 0},       {7, 0xFFFFFF},
                 {255, 0xFFFFFF}, {1, 0x0000FF}, {2, 0x00FFFF}, {5, 0xFF0000}, {10, 0x0000FF}};
  // A COLORREF holds red in the lowest byte: index 1, red, is 0x0000FF and index 5, blue, is
  // 0xFF0000. Index 0 (by block), 256 (by layer) and anything beyond give 0.
  for (const auto& c : colours) EXPECT_EQ(AciToRgb(c.index), c.rgb) << c.index;
  for (int index = 1; index < 256; ++index) EXPECT_EQ(AciToRgb(index), ovedGetRGB(index)) << index;
}

TEST(FormworkColours, TheBackgroundIsReadOrLeftAsPreset) {
  sds_resbuf saved{};
  ASSERT_EQ(sds_getvar(u"BKGCOLOR", &saved), RTNORM);
  // The preset is not black, so a 0 afterwards shows that the export wrote the colour.
  int32_t colour = 0x123456;
  EXPECT_EQ(GetAcadBackColorsRGB_Arx(&colour), 1);
  EXPECT_EQ(colour, 0);  // the host's black background
  sds_resbuf blue{};
  // The variable's own result type is reused, so that sds_setvar gets the type it handed out.
  blue.restype = saved.restype;
  OdCmEntityColor index;
  index.setColorIndex(5);
  // The value set is the packed colour, with the colour method beside index 5, not the bare index;
  // the export must resolve it through the palette to reach 0xFF0000.
  blue.resval.rlong = static_cast<int32_t>(index.color());
  ASSERT_EQ(sds_setvar(u"BKGCOLOR", &blue), RTNORM);
  EXPECT_EQ(GetAcadBackColorsRGB_Arx(&colour), 1);
  EXPECT_EQ(colour, 0xFF0000);
  ASSERT_EQ(sds_setvar(u"BKGCOLOR", &saved), RTNORM);
  EXPECT_EQ(GetAcadBackColorsRGB_Arx(nullptr), 1);
}

TEST(FormworkServices, CmdEchoIsPutBackOnce) {
  sds_resbuf value{};
  value.restype = RTSHORT;
  value.resval.rint = 0;
  ASSERT_EQ(sds_setvar(u"CMDECHO", &value), RTNORM);
  Formwork::Global().savedCmdEcho = 1;
  RestoreCmdEcho();
  // -1 marks that nothing is saved, which is what makes a second restore do nothing.
  EXPECT_EQ(Formwork::Global().savedCmdEcho, -1);
  ASSERT_EQ(sds_getvar(u"CMDECHO", &value), RTNORM);
  EXPECT_EQ(value.resval.rint, 1);
  // Set to 0 once more, so that a second restore of the old 1 would show.
  value.resval.rint = 0;
  sds_setvar(u"CMDECHO", &value);
  RestoreCmdEcho();  // nothing saved: nothing changes
  sds_getvar(u"CMDECHO", &value);
  EXPECT_EQ(value.resval.rint, 0);
  value.resval.rint = 1;
  sds_setvar(u"CMDECHO", &value);
}
