// The scheme plug-in's reactors in the host: drawings attached once each and detached when they close or
// the module stops, the notes of a command, the commands that update, the trigger of the lock release, and
// the update after erasing, copying and editing bars.
#include <gtest/gtest.h>

#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "DbBlockTableRecord.h"
#include "DbFile.h"
#include "DbHostAppServices.h"
#include "DbLine.h"
#include "EdCommandStack.h"
#include "GiRecorder.h"
#include "DbMemoryFiler.h"
#include "OvEd.h"
#include "HostScript.h"
#include "OvHost.h"
#include "RxDictionary.h"
#include "RxDynamicLinker.h"
#include "RxModule.h"
#include "SummaryReactors.h"
#include "TZDataStore.h"
#include "UnitsAndInputs.h"
#include "UndoRedoCommand.h"
#include "YlRcBarCut.h"
#include "YlRcBarReference.h"
#include "YlRcBarSummaryCut.h"
#include "YlRcBarYardDefinition.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "YlShBarDescription.h"
#include "YlShBarRowDimension.h"
#include "definition_env.h"
#include "scheme_record.h"
#include "win/text.h"

namespace {

int runScript(const std::u16string& script) {
  ovhost::scriptClear();
  ovhost::scriptAppend(script);
  return ovhost::runCommands();
}

std::u16string handleOf(const OdDbObjectId& id) { return u"#" + std::u16string(id.getHandle().ascii().c_str()); }

int countOf(const OdArray<OdDbDatabase*>& list, const OdDbDatabase* db) {
  int n = 0;
  for (OdDbDatabase* d : list) n += d == db;
  return n;
}

class SummaryReactors : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(startSchemePlugin());
    ASSERT_FALSE(odrxDynamicLinker()->loadModule(OdString(u"PvReoCutView.orx"), false).isNull());
  }

  OdDbDatabase* db() const { return m_document.get(); }
  YlRcSummaryDocData& notes() { return *SummaryDocReactor()->getDocData(curDoc()); }

  OdDbObjectId toModel(OdDbEntity* entity) {
    OdDbBlockTableRecordPtr space = db()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    return space->appendOdDbEntity(entity);
  }
  OdDbObjectId addDefinition(const char16_t* mark) {
    YlRcBarDefinitionPtr bar = makeBar({{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}});
    bar->setNrItemSimple(mark);
    OdDbObjectId id;
    EXPECT_EQ(YlRcBarItems(db()).mergeDef(bar.get(), id), 0);
    return id;
  }
  OdDbObjectId place(const OdDbObjectId& definition, double x = 0) {
    OdDbObjectPtr r(new YlRcBarReference(OdGePoint3d(x, 0, 0), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                         OdGeVector3d::kZAxis, OdDbObjectId(), definition, YlRcCoverArray(), 1.0),
                    kOdRxObjAttach);
    return toModel(OdDbEntity::cast(r).get());
  }
  // An element whose one cut holds the bars: what the schemes count. A named cut, as the element's commands
  // make them and the bars name, erases and brings back its bars with itself.
  OdDbObjectId addElement(const OdArray<OdDbObjectId>& bars, const OdChar* cutName = nullptr) {
    YlRcFormworkCutPtr cut(new YlRcFormworkCut(cutName), kOdRxObjAttach);
    const OdDbObjectId cutId = toModel(cut.get());
    for (const OdDbObjectId& bar : bars) {
      EXPECT_EQ(cut->appendBarReference(bar), 0);
      if (cutName) YlRcBarReference::cast(bar.safeOpenObject(OdDb::kForWrite))->setFormworkCutId(cutId);
    }
    YlRcFormworkPtr element = YlRcFormwork::createObject();
    const OdDbObjectId id = toModel(element.get());
    element->setCount(1.0);
    EXPECT_EQ(element->appendFormworkCut(cut.get(), false), 0);
    return id;
  }
  // A scheme of placed bars counting the element.
  OdDbObjectId scheme(const OdDbObjectId& definition, const OdArray<OdDbObjectId>& references, bool extended,
                      const OdDbObjectId& element = OdDbObjectId()) {
    const OdDbObjectId id = addScheme(db(), definition, references);
    YlRcBarSummaryPtr s = YlRcBarSummary::cast(id.openObject(OdDb::kForWrite));
    EXPECT_EQ(s->getSchemeType() & 0xF, 1u);
    s->setExtended(extended);
    if (element.isValid()) s->setFormSet({element});
    s->nullInvalidFlag();
    return id;
  }
  static YlRcBarSummaryPtr open(const OdDbObjectId& id) { return YlRcBarSummary::cast(id.openObject()); }
  // The main scheme of the bars, counting their element, built with a bubble.
  OdDbObjectId bubbledScheme(const OdDbObjectId& definition, const OdArray<OdDbObjectId>& bars) {
    const OdDbObjectId id = scheme(definition, bars, false, addElement(bars));
    YlRcBarSummaryPtr built = YlRcBarSummary::cast(id.openObject(OdDb::kForWrite));
    built->setBubble(YlShBarDescription::createObject().detach());
    EXPECT_EQ(built->createScheme(), 0);
    return id;
  }
  OdDbObjectId bentBarsScheme(OdDbObjectId& definition, OdDbObjectId& bar);
  // Every entity of model space drawn, as a window showing the drawing draws it.
  void drawModelSpace() { drawModelSpace(db()); }
  static void drawModelSpace(OdDbDatabase* database) {
    OdGiRecorder recorder;
    recorder.setDatabase(database);
    OdDbBlockTableRecordPtr space = database->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) recorder.draw(it->entity().get());
  }
  // Every note emptied, as after an update.
  void forget() { notes() = YlRcSummaryDocData(); }
  // The update, and the schemes it wrote and left with nothing invalid: those it rebuilt in its step. With
  // `marks`, what each scheme written was first filed invalid in (the parts its notes marked).
  std::set<OdDbStub*> updateRebuilding(std::map<OdDbStub*, OdUInt32>* marks = nullptr) {
    struct Written : PvReoDatabaseReactor {
      std::set<OdDbStub*> ids;
      std::map<OdDbStub*, OdUInt32> marks;
      void objectAppended(const OdDbDatabase*, const OdDbObject*) override {}
      void objectUnAppended(const OdDbDatabase*, const OdDbObject*) override {}
      void objectReAppended(const OdDbDatabase*, const OdDbObject*) override {}
      void objectErased(const OdDbDatabase*, const OdDbObject*, bool) override {}
      void objectModified(const OdDbDatabase*, const OdDbObject* object) override {
        if (const YlRcBarSummary* scheme = YlRcBarSummary::cast(object).get()) {
          ids.insert(object->objectId());
          marks.emplace(object->objectId(), scheme->getInvalidFlags());
        }
      }
    };
    OdStaticRxObject<Written> written;
    db()->addReactor(&written);
    SummaryDocReactor()->updateSchemes(curDoc());
    db()->removeReactor(&written);
    if (marks) *marks = written.marks;
    std::set<OdDbStub*> rebuilt;
    for (OdDbStub* id : written.ids)
      if (open(id)->getInvalidFlags() == 0) rebuilt.insert(id);
    return rebuilt;
  }

  ScratchDocument m_document;
};

// Each drawing that becomes current gets one reactor, however often it does; closing it, current or not,
// detaches it; a drawing never attached detaches nothing.
TEST_F(SummaryReactors, DrawingsAttachOnceAndDetachWhenTheyClose) {
  const OdArray<OdDbDatabase*>& attached = SummaryAttachedDatabases();
  OvApDocManager* documents = ovDocManagerPtr();
  OvApDocument* first = curDoc();
  EXPECT_EQ(countOf(attached, db()), 1);
  ASSERT_EQ(documents->appContextNewDocument(nullptr), eOk);
  OvApDocument* second = curDoc();
  const unsigned size = attached.size();
  EXPECT_EQ(attached.last(), second->database());
  for (int i = 0; i < 3; ++i) {
    documents->setCurDocument(first);
    documents->setCurDocument(second);
  }
  PvReoLoadDwg();
  EXPECT_EQ(attached.size(), size);
  EXPECT_EQ(SummaryAttachedReactorCount(), size);
  EXPECT_EQ(countOf(attached, first->database()), 1);
  EXPECT_EQ(countOf(attached, second->database()), 1);

  // The second closes while it is current, the third while the first is.
  OdDbDatabase* gone = second->database();
  documents->setCurDocument(second);
  documents->closeDocument(second);
  EXPECT_EQ(attached.size(), size - 1);
  EXPECT_EQ(countOf(attached, gone), 0);
  EXPECT_EQ(SummaryAttachedReactorCount(), size - 1);
  ASSERT_EQ(documents->appContextNewDocument(nullptr), eOk);
  OvApDocument* third = curDoc();
  OdDbDatabase* thirdDb = third->database();
  EXPECT_EQ(attached.last(), thirdDb);
  documents->setCurDocument(first);
  documents->closeDocument(third);  // not the current one
  EXPECT_EQ(countOf(attached, thirdDb), 0);
  EXPECT_EQ(attached.size(), size - 1);
  EXPECT_EQ(countOf(attached, db()), 1);
  {
    ScratchDrawing never;
    PvReoUnloadDwg();
    EXPECT_EQ(attached.size(), size - 1);
  }
}

// While commands run only notes are taken: undone and unerased objects none, an object modified often
// once, a bar of a row under the row too; a scheme at a cut is never listed as modified, and its row
// dimension's row cuts show every bar again.
TEST_F(SummaryReactors, NotesOfModifiedAndErasedObjects) {
  const OdDbObjectId definition = addDefinition(u"1");
  const OdDbObjectId a = place(definition), b = place(definition, 1), row = place(definition, 2);
  const OdDbObjectId plain = scheme(definition, {a}, false);
  forget();
  for (int i = 0; i < 5; ++i) {
    YlRcBarReferencePtr r = YlRcBarReference::cast(a.openObject(OdDb::kForWrite));
    r->setColorIndex(OdUInt16(1 + i));
  }
  {
    YlRcBarReferencePtr r = YlRcBarReference::cast(b.openObject(OdDb::kForWrite));
    r->setRowRefId(row);
    r->setColorIndex(2);
  }
  {
    YlRcBarDefinitionPtr d = YlRcBarDefinition::cast(definition.openObject(OdDb::kForWrite));
    d->setCountOverwrite(d->getCountOverwrite());
  }
  YlRcBarSummary::cast(plain.openObject(OdDb::kForWrite))->setColorIndex(3);
  EXPECT_EQ(notes().modifiedReferences.ids(), OdArray<OdDbObjectId>({a, b}));
  EXPECT_EQ(notes().references[row].memberIds.ids(), OdArray<OdDbObjectId>({b}));
  EXPECT_FALSE(notes().references[row].erased);
  EXPECT_EQ(notes().modifiedDefinitions.ids(), OdArray<OdDbObjectId>({definition}));
  EXPECT_EQ(notes().modifiedSchemes.ids(), OdArray<OdDbObjectId>({plain}));

  forget();
  OdDbEntityPtr(row.openObject(OdDb::kForWrite))->erase(true);
  EXPECT_EQ(notes().erasedReferences.ids(), OdArray<OdDbObjectId>({row}));
  EXPECT_TRUE(notes().references[row].erased);
  forget();
  OdDbEntityPtr(row.openObject(OdDb::kForWrite, true))->erase(false);
  EXPECT_TRUE(notes().erasedReferences.empty());
  EXPECT_TRUE(notes().references.empty());

  // A scheme at a cut of a row dimension: its row cut shows all of its bars again.
  const OdArray<OdInt32> shown({1, 0});
  const OdDbObjectId line = toModel(OdDbLine::createObject().get());
  for (bool ofDimension : {false, true}) {
    SCOPED_TRACE(ofDimension ? "a row dimension" : "a line");
    YlRcBarRowCutPtr rowCut = YlRcBarRowCut::createObject();
    rowCut->setRefId(a);
    rowCut->setTransMatrixArray({OdGeMatrix3d::kIdentity, OdGeMatrix3d::kIdentity}, {true, true});
    rowCut->setBarVisibility(&shown);
    const OdDbObjectId rowCutId = toModel(rowCut.get());
    rowCut.release();
    YlShBarRowDimensionPtr dimension = YlShBarRowDimension::createObject();
    dimension->appendDescId(rowCutId, 0);
    const OdDbObjectId dimensionId = toModel(dimension.get());
    dimension.release();
    const OdDbObjectId cutScheme = addScheme(db(), definition, {a}, rowCutId, OdGeMatrix3d::kIdentity,
                                             YlRcBarSummaryCut::desc());
    forget();
    {
      YlRcBarSummaryCutPtr s = YlRcBarSummaryCut::cast(cutScheme.openObject(OdDb::kForWrite));
      s->setDescId(ofDimension ? dimensionId : line);
    }
    EXPECT_TRUE(notes().modifiedSchemes.empty());
    YlRcBarRowCutPtr back = YlRcBarRowCut::cast(rowCutId.openObject());
    ASSERT_FALSE(back.isNull());
    ASSERT_NE(back->getBarVisibility(), nullptr);
    EXPECT_EQ(*back->getBarVisibility(), ofDimension ? OdArray<OdInt32>({0, 0}) : shown);
    back.release();
    OdDbEntityPtr(cutScheme.openObject(OdDb::kForWrite))->erase(true);
    EXPECT_EQ(notes().erasedSchemes.ids(), OdArray<OdDbObjectId>({cutScheme}));
  }
}

// The commands the editor reactor updates for at their start or end, by name as typed.
TEST_F(SummaryReactors, CommandsThatUpdateAtTheirStartOrEnd) {
  const struct {
    const char16_t* typed;
    bool start, end;
  } cases[] = {
      {u"_copy", true, true},          {u"MOVE", true, false},         {u"rotate", true, false},
      {u"ERASE", false, true},         {u"STRETCH", false, true},      {u"_YlRcBarBreak", false, true},
      {u"YLRCSCHEME", false, true},    {u"YLRCEDIT", true, true},      {u"MIRROR", true, true},
      {u"GRIP_STRETCH", true, true},   {u"ORTHO", false, false},       {u"LINE", false, false},
      {u"__COPY", false, false},       {u"", false, false},
  };
  auto reactor = OdRxObjectImpl<YlRcSummaryEditorReactor>::createObject();
  for (const auto& c : cases) {
    SCOPED_TRACE(win::utf16ToUtf8(c.typed));
    const OdString name = YlRcSummaryEditorReactor::normalize(c.typed);
    EXPECT_EQ(YlRcSummaryEditorReactor::inStartList(name), c.start);
    EXPECT_EQ(YlRcSummaryEditorReactor::inEndList(name), c.end);
    notes().formworksScanned = false;
    reactor->commandWillStart(c.typed);
    EXPECT_EQ(notes().formworksScanned, c.start);
    notes().formworksScanned = false;
    reactor->commandEnded(c.typed);
    EXPECT_EQ(notes().formworksScanned, c.end);
  }
}

// After a grip stretch the stretched schemes are built at once, and their notes go.
TEST_F(SummaryReactors, GripStretchRebuildsItsSchemes) {
  const OdDbObjectId definition = addDefinition(u"2");
  const OdDbObjectId bar = place(definition);
  const OdDbObjectId s = scheme(definition, {bar}, false, addElement({bar}));
  {
    YlRcBarSummaryPtr w = YlRcBarSummary::cast(s.openObject(OdDb::kForWrite));
    w->setInvalidFlag(YlRcBarSummary::kInvalidGeometry | YlRcBarSummary::kInvalidTexts);
  }
  EXPECT_EQ(notes().modifiedSchemes.ids(), OdArray<OdDbObjectId>({s}));
  auto reactor = OdRxObjectImpl<YlRcSummaryEditorReactor>::createObject();
  reactor->commandEnded(u"GRIP_STRETCH");
  EXPECT_EQ(open(s)->getInvalidFlags(), 0u);
  EXPECT_TRUE(notes().modifiedSchemes.empty());
}

// The lock release runs the update only for a write lock given back at the end of a command that does not
// undo or redo.
TEST_F(SummaryReactors, TheLockReleaseThatUpdates) {
  using L = OvApDocument;
  const struct {
    L::LockMode from, to;
    const char16_t* name;
    bool updates;
  } cases[] = {
      {L::kWrite, L::kNotLocked, u"#ERASE", true},   {L::kWrite, L::kNotLocked, u"#", true},
      {L::kWrite, L::kNotLocked, u"#U", false},      {L::kWrite, L::kNotLocked, u"#UNDO", false},
      {L::kWrite, L::kNotLocked, u"#REDO", false},   {L::kWrite, L::kNotLocked, u"#MREDO", false},
      {L::kWrite, L::kNotLocked, u"#PARTIALREGEN", false},
      {L::kWrite, L::kNotLocked, u"ERASE", false},   {L::kWrite, L::kNotLocked, u"", false},
      {L::kNotLocked, L::kWrite, u"#ERASE", false},  {L::kXWrite, L::kNotLocked, u"#ERASE", false},
      {L::kWrite, L::kRead, u"#ERASE", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(win::utf16ToUtf8(c.name));
    notes().formworksScanned = false;
    SummaryDocReactor()->documentLockModeWillChange(curDoc(), c.from, c.to, L::kNone, c.name);
    EXPECT_EQ(notes().formworksScanned, c.updates);
  }
  notes().formworksScanned = false;
  SummaryDocReactor()->documentLockModeWillChange(nullptr, L::kWrite, L::kNotLocked, L::kNone, u"#ERASE");
  EXPECT_FALSE(notes().formworksScanned);

  // Undo and redo by any name the command stack knows them by.
  for (const char16_t* name : {u"U", u"u", u"UNDO", u"undo", u"REDO", u"MREDO"})
    EXPECT_TRUE(IsUndoRedoCommandStr(OdString(name))) << win::utf16ToUtf8(name);
  for (const char16_t* name : {u"", u"ERASE", u"UNDONE", u"Q"})
    EXPECT_FALSE(IsUndoRedoCommandStr(OdString(name))) << win::utf16ToUtf8(name);
}

// Every command runs under the drawing's write lock and gives it back named by the command: the end of
// ERASE updates the schemes, that of U does not (nor notes what U brings back).
TEST_F(SummaryReactors, EraseUpdatesAndUndoLeavesTheSchemesAlone) {
  const OdDbObjectId definition = addDefinition(u"1");
  const OdDbObjectId a = place(definition), b = place(definition, 1);
  const OdDbObjectId element = addElement({a, b});
  const OdDbObjectId main = scheme(definition, {a}, false, element),
                     extended = scheme(definition, {b}, true, element);
  forget();
  ASSERT_EQ(runScript(u"ERASE\n" + handleOf(a) + u"\n\n"), 0);
  EXPECT_TRUE(notes().formworksScanned);
  EXPECT_TRUE(notes().erasedReferences.empty());
  EXPECT_TRUE(notes().references.empty());
  // The main scheme lost its bars: the extended one, which still has some, takes its role.
  EXPECT_FALSE(main.isErased());
  EXPECT_TRUE(open(main)->getExtended());
  EXPECT_FALSE(open(extended)->getExtended());

  forget();
  ASSERT_EQ(runScript(u"U\n"), 0);
  EXPECT_FALSE(a.isErased());
  EXPECT_FALSE(notes().formworksScanned);
  EXPECT_TRUE(notes().erasedReferences.empty());
}

// A bar erased in no command (as an automation block edits a drawing in the background, whose lock it does
// not take) and then a typed save: the file holds the schemes as the update leaves them, not as the save's
// own end updates them after it is written.
TEST_F(SummaryReactors, ASaveFilesTheSchemesAsTheEditsBeforeItLeaveThem) {
  const OdDbObjectId definition = addDefinition(u"1");
  const OdDbObjectId a = place(definition), b = place(definition, 1);
  const OdDbObjectId element = addElement({a, b});
  const OdDbObjectId main = scheme(definition, {a}, false, element),
                     extended = scheme(definition, {b}, true, element);
  forget();
  a.safeOpenObject(OdDb::kForWrite)->erase();
  ASSERT_FALSE(notes().references.empty());
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("scheme-saved-after-edit-" + std::to_string(::getpid()) + ".dwg");
  const std::u16string path = win::utf8ToUtf16(file.string());
  ASSERT_EQ(runScript(u"SAVEAS\n" + path + u"\n"), 0);
  ASSERT_EQ(ovDocManagerPtr()->appContextOpenDocument(path.c_str()), eOk);
  OvApDocument* opened = curDoc();
  OdDbDatabase* read = opened->database();
  EXPECT_TRUE(open(read->getOdDbObjectId(main.getHandle()))->getExtended()) << "filed as the main scheme";
  EXPECT_FALSE(open(read->getOdDbObjectId(extended.getHandle()))->getExtended()) << "filed without the main role";
  ovDocManagerPtr()->closeDocument(opened);
  std::filesystem::remove(file);
}

// Erasing every bar of the mark erases its schemes; a copied scheme its definition does not list joins
// the list; erasing the main scheme makes the next scheme of placed bars the main one, rebuilt as such.
TEST_F(SummaryReactors, TheUpdateRepairsHandsOnAndErases) {
  const OdDbObjectId definition = addDefinition(u"1");
  const OdDbObjectId a = place(definition), b = place(definition, 1);
  const OdDbObjectId element = addElement({a, b});
  const OdDbObjectId main = scheme(definition, {a}, false, element),
                     extended = scheme(definition, {b}, true, element);
  auto listed = [&] {
    YlRcBarDefinitionPtr d = YlRcBarDefinition::cast(definition.openObject());
    return d->getBarSummary() ? *d->getBarSummary() : OdArray<OdDbObjectId>();
  };
  // Unlisted: taken off the list behind the reactors' back.
  {
    YlRcBarDefinitionPtr d = YlRcBarDefinition::cast(definition.openObject(OdDb::kForWrite));
    d->removeBarSummary(extended);
  }
  forget();
  SummaryDocReactor()->updateSchemes(curDoc());
  EXPECT_EQ(listed(), OdArray<OdDbObjectId>({main, extended}));

  // The main scheme erased.
  OdDbEntityPtr(main.openObject(OdDb::kForWrite))->erase(true);
  EXPECT_EQ(notes().erasedSchemes.ids(), OdArray<OdDbObjectId>({main}));
  EXPECT_EQ(updateRebuilding(), std::set<OdDbStub*>({extended}));
  EXPECT_EQ(listed(), OdArray<OdDbObjectId>({extended}));
  EXPECT_FALSE(open(extended)->getExtended());
  EXPECT_TRUE(notes().erasedSchemes.empty());

  // All bars erased: the scheme goes.
  forget();
  ASSERT_EQ(runScript(u"ERASE\n" + handleOf(a) + u" " + handleOf(b) + u"\n\n"), 0);
  EXPECT_TRUE(extended.isErased());
}

// A yard definition's change rebuilds its base's schemes; a listed scheme of another definition leaves
// the list; the formworks count as not scanned until an update has run.
TEST_F(SummaryReactors, ModifiedDefinitionsInvalidateTheirSchemes) {
  const OdDbObjectId definition = addDefinition(u"4"), other = addDefinition(u"5");
  const OdDbObjectId own = scheme(definition, {place(definition)}, false);
  const OdDbObjectId foreign = scheme(other, {place(other)}, false);
  {
    YlRcBarDefinitionPtr d = YlRcBarDefinition::cast(definition.openObject(OdDb::kForWrite));
    d->appendBarSummary(foreign);
  }
  EXPECT_FALSE(notes().formworksScanned);
  // A yard definition of the base, noted as modified.
  YlRcBarVertexArray points = vertexArray({{0, 0, 0}, {2, 0, 0}});
  YlRcBarYardDefinitionPtr yard(new YlRcBarYardDefinition(&points, OdGeMatrix3d::kIdentity, OdGePoint3d(),
                                                          OdGeVector3d(), OdGeVector3d(), nullptr, nullptr, 0.0, 0.0,
                                                          0.01, u"B500B", 0.0, 0.0, 0.0, u"4", 0, -1, true, -1, 0,
                                                          u"Y", -1, -1),
                                kOdRxObjAttach);
  yard->setBaseId(definition);
  const OdDbObjectId yardId = db()->addOdDbObject(yard.get());
  yard.release();
  forget();
  notes().modifiedDefinitions.add(yardId);
  std::map<OdDbStub*, OdUInt32> marks;
  EXPECT_EQ(updateRebuilding(&marks), std::set<OdDbStub*>({own}));
  EXPECT_EQ(marks[own], 11u);
  EXPECT_EQ(open(foreign)->getInvalidFlags(), 0u);
  YlRcBarDefinitionPtr d = YlRcBarDefinition::cast(definition.openObject());
  EXPECT_EQ(*d->getBarSummary(), OdArray<OdDbObjectId>({own}));
}

// A modified element rebuilds the schemes of its bars, also of a bar naming its cut that the cut does not
// list (an older writer or an old copy left it so); a scheme of a bar elsewhere stays valid. The element
// lies far from the origin.
TEST_F(SummaryReactors, AModifiedElementInvalidatesTheSchemesOfTheBarsItsCutDoesNotList) {
  const OdDbObjectId listedMark = addDefinition(u"4"), unlistedMark = addDefinition(u"5"), away = addDefinition(u"6");
  const OdDbObjectId element = addElement({});
  OdArray<OdDbObjectId> cuts;
  YlRcFormwork::cast(element.openObject())->getCutsByLife(cuts, nullptr);
  ASSERT_EQ(cuts.size(), 1u);
  const OdDbObjectId cut = cuts[0];
  const OdGePoint3d far(1.0e6, -2.0e6, 3.0e3);
  YlRcFormworkCutPtr(cut.safeOpenObject(OdDb::kForWrite))
      ->setCoordSystem(far, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis);
  const auto inCut = [&](const OdDbObjectId& definition) {
    OdDbObjectPtr r(new YlRcBarReference(far, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis, cut,
                                         definition, YlRcCoverArray(), 1.0),
                    kOdRxObjAttach);
    return toModel(OdDbEntity::cast(r).get());
  };
  const OdDbObjectId listed = inCut(listedMark), unlisted = inCut(unlistedMark);
  EXPECT_EQ(YlRcFormworkCutPtr(cut.safeOpenObject(OdDb::kForWrite))->appendBarReference(listed), 0);
  ASSERT_FALSE(YlRcFormworkCutPtr(cut.safeOpenObject())->holdsReference(unlisted));
  const OdDbObjectId ofListed = scheme(listedMark, {listed}, false), ofUnlisted = scheme(unlistedMark, {unlisted}, false),
                     ofAway = scheme(away, {place(away)}, false);
  forget();
  notes().modifiedFormworks.add(element);
  EXPECT_EQ(updateRebuilding(), std::set<OdDbStub*>({ofListed, ofUnlisted}));
  EXPECT_EQ(open(ofAway)->getInvalidFlags(), 0u);
}

TEST(SummaryIdList, KeepsOrderAndIgnoresRepeatsAndInvalidIds) {
  ScratchDrawing drawing;
  OdDbBlockTableRecordPtr space = drawing.get()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  const OdDbObjectId x = space->appendOdDbEntity(OdDbLine::createObject().get());
  const OdDbObjectId y = space->appendOdDbEntity(OdDbLine::createObject().get());
  SummaryIdList list;
  EXPECT_EQ(list.add(y), 0);
  EXPECT_EQ(list.add(x), 1);
  EXPECT_EQ(list.add(y), -1);
  EXPECT_EQ(list.add(OdDbObjectId()), -1);
  EXPECT_EQ(list.ids(), OdArray<OdDbObjectId>({y, x}));
  list.clear();
  EXPECT_EQ(list.add(x), 0);
}

// Stopping the module takes every reactor off: the drawings' ones as well, whose code would go with it;
// only a started module attaches drawings.
TEST(SummaryModule, StopDetachesEveryDrawingAndRegistersNoScheme) {
  ASSERT_TRUE(startSchemePlugin());
  ScratchDocument document;
  ASSERT_GE(countOf(SummaryAttachedDatabases(), document.get()), 1);
  OdRxModulePtr module = odrxDynamicLinker()->getModule(OdString(u"PvReoBarSummary.orx"));
  ASSERT_FALSE(module.isNull());
  module->uninitApp();
  EXPECT_TRUE(SummaryAttachedDatabases().isEmpty());
  EXPECT_EQ(SummaryAttachedReactorCount(), 0u);
  EXPECT_TRUE(odrxClassDictionary()->getAt(OdString(u"YlRcBarSummary")).isNull());
  // Nothing is left to hear the drawings, and a drawing becoming current attaches nothing.
  EXPECT_EQ(SummaryDocReactor(), nullptr);
  PvReoLoadDwg();
  EXPECT_TRUE(SummaryAttachedDatabases().isEmpty());
  EXPECT_EQ(runScript(u"LINE\n0,0\n1,0\n\nERASE\n#last\n\n"), 0);
  // Started again, it watches the drawings open already, which become current no more.
  module->initApp();
  EXPECT_EQ(countOf(SummaryAttachedDatabases(), document.get()), 1);
  PvReoLoadDwg();
  EXPECT_FALSE(odrxClassDictionary()->getAt(OdString(u"YlRcBarSummary")).isNull());
  EXPECT_EQ(countOf(SummaryAttachedDatabases(), document.get()), 1);
}

}  // namespace

namespace {

OdDbObjectId g_bent;

// With `asHandles`, comparable across drawings read from one file.
std::vector<OdUInt8> filed(const OdDbObjectId& id, bool asHandles = false) {
  OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createObject();
  if (asHandles) filer->setIdStorage(OdDbMemoryFiler::kIdsAsHandles);
  OdDbObjectPtr(id.openObject())->dwgOutFields(filer.get());
  return filer->data();
}

}  // namespace

// Mark 1 bent once (legs of 1 m and 0.5 m), placed once in an element, and its scheme built; BENDMARK
// gives the mark a shape of three legs reaching 2 m.
OdDbObjectId SummaryReactors::bentBarsScheme(OdDbObjectId& definition, OdDbObjectId& bar) {
  definition = addDefinition(u"1");
  bar = place(definition);
  const OdDbObjectId main = scheme(definition, {bar}, false, addElement({bar}));
  EXPECT_EQ(YlRcBarSummary::cast(main.openObject(OdDb::kForWrite))->createScheme(), 0);
  g_bent = definition;
  odedRegCmds()->addCommand(u"SUMMARY_TEST_BEND", u"BENDMARK", u"BENDMARK", 0, [](OdEdCommandContext*) {
    YlRcBarDefinitionPtr d = YlRcBarDefinition::cast(g_bent.safeOpenObject(OdDb::kForWrite));
    YlRcBarVertexArray v = vertexArray({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}});
    d->setBarVertex(v);
    d->solveBar(false, false);
  });
  return main;
}

// A bent bar's shape edited by a command: its scheme takes the new shape in the command's step; U gives
// back the bar and the scheme byte for byte. Erasing the scheme's only bar erases the scheme; U
// brings it back as it was.
TEST_F(SummaryReactors, AnEditedShapeAndAnErasedBarTakenBackByU) {
  OdDbObjectId definition, bar;
  const OdDbObjectId main = bentBarsScheme(definition, bar);
  const auto rebuilt = [&] {
    YlRcBarSummary::cast(main.openObject(OdDb::kForWrite))->upgradeInvalidParts();
    OdGeExtents3d extents;
    open(main)->getGeomExtents(extents);
    OdGePoint3dArray grips;
    open(main)->getGripPoints(grips);
    return std::make_pair(extents.maxPoint().x - extents.minPoint().x, grips.size());
  };
  const auto straight = rebuilt();
  EXPECT_NEAR(straight.first, 1000.0, 1e-6);  // legs of 1 m and 0.5 m
  EXPECT_EQ(straight.second, 3u);
  const std::vector<OdUInt8> before = filed(main), barBefore = filed(definition);

  ASSERT_EQ(runScript(u"BENDMARK\n"), 0);
  EXPECT_EQ(open(main)->getInvalidFlags(), 0u);
  EXPECT_NEAR(rebuilt().first, 2000.0, 1e-6);  // rebuilt in the command's step, not by the test
  ASSERT_EQ(runScript(u"U\n"), 0);
  EXPECT_EQ(filed(definition), barBefore);
  EXPECT_EQ(filed(main), before);

  ASSERT_EQ(runScript(u"BENDMARK\n"), 0);
  const auto bent = rebuilt();
  EXPECT_NEAR(bent.first, 2000.0, 1e-6);  // the new shape reaches 2 m
  EXPECT_EQ(bent.second, 4u);
  const std::vector<OdUInt8> edited = filed(main);
  ASSERT_EQ(runScript(u"ERASE\n" + handleOf(bar) + u"\n\n"), 0);
  EXPECT_TRUE(main.isErased());
  ASSERT_EQ(runScript(u"U\n"), 0);
  ASSERT_FALSE(main.isErased());
  EXPECT_EQ(filed(main), edited);
  EXPECT_EQ(rebuilt(), bent);
  odedRegCmds()->removeGroup(u"SUMMARY_TEST_BEND");
}

// U after an edit and then a draw takes back the edit, and REDO brings it again: the edit's step holds the
// scheme rebuilt, and the draw writes nothing of its own.
TEST_F(SummaryReactors, UAfterADrawTakesBackTheEditBeforeIt) {
  OdDbObjectId definition, bar;
  const OdDbObjectId main = bentBarsScheme(definition, bar);
  const std::vector<OdUInt8> before = filed(main), barBefore = filed(definition);
  const std::u16string dir = win::utf8ToUtf16(::testing::TempDir());
  const struct {
    const char* name;
    std::u16string script;
  } edits[] = {{"a bend of the mark", u"BENDMARK\n"}, {"an erase of its only bar", u"ERASE\n" + handleOf(bar) + u"\n\n"}},
    draws[] = {
        {"PNGOUT", u"PNGOUT\n" + dir + u"edited.png\n\n\n"},
        {"a draw at the prompt", u""},  // as a window showing the drawing draws it
    };
  for (const auto& edit : edits)
    for (const auto& draw : draws) {
      SCOPED_TRACE(std::string(draw.name) + " after " + edit.name);
      ASSERT_EQ(runScript(edit.script), 0);
      const std::vector<OdUInt8> barEdited = filed(definition);
      const bool erased = bar.isErased();
      ASSERT_EQ(main.isErased(), erased);
      const std::vector<OdUInt8> edited = erased ? std::vector<OdUInt8>() : filed(main);
      if (!erased) {
        // The scheme shows the new shape at the command's end, and the draw changes nothing it files.
        EXPECT_EQ(open(main)->getInvalidFlags(), 0u);
        OdGeExtents3d extents;
        ASSERT_EQ(open(main)->getGeomExtents(extents), eOk);
        EXPECT_NEAR(extents.maxPoint().x - extents.minPoint().x, 2000.0, 1e-6);
      }
      if (draw.script.empty()) drawModelSpace();
      else ASSERT_EQ(runScript(draw.script), 0);
      if (!erased) EXPECT_TRUE(filed(main) == edited) << "changed by the draw";

      ASSERT_EQ(runScript(u"U\n"), 0);
      EXPECT_FALSE(bar.isErased());
      ASSERT_FALSE(main.isErased());
      EXPECT_EQ(filed(definition), barBefore);
      EXPECT_EQ(filed(main), before);
      ASSERT_EQ(runScript(u"REDO\n"), 0);
      EXPECT_EQ(bar.isErased(), erased);
      EXPECT_EQ(main.isErased(), erased);
      EXPECT_EQ(filed(definition), barEdited);
      if (!erased) EXPECT_TRUE(filed(main) == edited) << "not given back by REDO";
      ASSERT_EQ(runScript(u"U\n"), 0);
      ASSERT_EQ(filed(definition), barBefore);
      ASSERT_EQ(filed(main), before);
    }
  odedRegCmds()->removeGroup(u"SUMMARY_TEST_BEND");
}

// Every bar of a mark whose scheme was read invalid moved at the prompt, where no command's end follows
// them: the next draw makes the scheme follow, writing both definitions' lists. U after it leaves the scheme
// and the lists agreeing (the step it takes back holds the follow whole), and the scheme then draws with the
// bars' mark.
// A draw at the prompt follows in the move's own step, which U takes back; PNGOUT follows in its own.
TEST_F(SummaryReactors, UAfterADrawThatFollowsTheBarsKeepsTheLinksAgreeing) {
  const std::u16string dir = win::utf8ToUtf16(::testing::TempDir());
  const struct {
    const char* name;
    std::u16string script;  // empty: a draw of model space at the prompt
    bool drawn, moveStays;  // moveStays: U takes back the draw's follow alone
  } draws[] = {
      {"not drawn", u"", false, false},
      {"a draw at the prompt", u"", true, false},
      {"PNGOUT", u"PNGOUT\n" + dir + u"remarked.png\n\n\n", true, true},
  };
  const auto lists = [](const OdDbObjectId& definition, const OdDbObjectId& scheme) {
    YlRcBarDefinitionPtr d = YlRcBarDefinition::cast(definition.openObject());
    return d->getBarSummary() && d->getBarSummary()->contains(scheme);
  };
  odedRegCmds()->addCommand(u"SUMMARY_TEST_SETTLE", u"SETTLE", u"SETTLE", 0, [](OdEdCommandContext*) {});
  int mark = 10;
  for (const auto& draw : draws) {
    SCOPED_TRACE(draw.name);
    const std::u16string first = win::utf8ToUtf16(std::to_string(++mark));
    const std::u16string second = win::utf8ToUtf16(std::to_string(++mark));
    const OdDbObjectId d1 = addDefinition(first.c_str()), d2 = addDefinition(second.c_str());
    const OdDbObjectId bar = place(d1);
    const OdDbObjectId s = scheme(d1, {bar}, false, addElement({bar}));
    ASSERT_EQ(YlRcBarSummary::cast(s.openObject(OdDb::kForWrite))->createScheme(), 0);
    ASSERT_EQ(runScript(u"SETTLE\n"), 0);  // the setup is no longer the prompt's step
    // Left for its draw, as a file saved before it was drawn leaves it (in no step).
    db()->disableUndoRecording(true);
    YlRcBarSummary::cast(s.openObject(OdDb::kForWrite))->setInvalidFlag(YlRcBarSummary::kInvalidTexts);
    db()->disableUndoRecording(false);
    // Moved at the prompt, as automation moves it: no command's end sees it.
    YlRcBarReference::cast(bar.safeOpenObject(OdDb::kForWrite))->setBarDefinitionId(d2, true);
    ASSERT_EQ(open(s)->getBarDefId(), d1);  // left to the next draw
    if (draw.drawn) {
      if (draw.script.empty()) drawModelSpace();
      else ASSERT_EQ(runScript(draw.script), 0);
      ASSERT_EQ(open(s)->getBarDefId(), d2);
      ASSERT_TRUE(lists(d2, s));
      ASSERT_FALSE(lists(d1, s));
    }

    ASSERT_EQ(runScript(u"U\n"), 0);
    const OdDbObjectId barDef = YlRcBarReference::cast(bar.openObject())->getBarDefinitionId();
    EXPECT_EQ(barDef, draw.moveStays ? d2 : d1);
    EXPECT_EQ(open(s)->getBarDefId(), d1);
    EXPECT_TRUE(lists(d1, s));
    EXPECT_FALSE(lists(d2, s));

    drawModelSpace();
    EXPECT_EQ(open(s)->getInvalidFlags(), 0u);
    EXPECT_EQ(open(s)->getBarDefId(), barDef);
    EXPECT_TRUE(lists(barDef, s));
    EXPECT_FALSE(lists(barDef == d1 ? d2 : d1, s));
  }
  odedRegCmds()->removeGroup(u"SUMMARY_TEST_SETTLE");
}

namespace {
OdArray<OdDbObjectId> g_movedBars;
OdDbObjectId g_movedTo;
}  // namespace

// Every bar of a scheme's mark moved to another mark by a command: the scheme follows them at the
// command's end, in the command's step. U, with a draw after each as a window makes it, gets back past
// each command in turn, and so do two U in a row; REDO brings the moves back. Throughout, the scheme sits
// on the bars' mark, that mark alone lists it, and it draws that mark's shape.
TEST_F(SummaryReactors, UTakesBackAMarkMoveTogetherWithTheSchemesFollow) {
  odedRegCmds()->addCommand(u"SUMMARY_TEST_MOVE", u"MOVEMARK", u"MOVEMARK", 0, [](OdEdCommandContext*) {
    for (const OdDbObjectId& bar : g_movedBars)
      YlRcBarReference::cast(bar.safeOpenObject(OdDb::kForWrite))->setBarDefinitionId(g_movedTo, true);
  });
  const struct {
    const char* name;
    int bars;
  } rows[] = {{"the scheme's only bar", 1}, {"both bars of the scheme", 2}};
  int mark = 30;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Marks of legs 1, 2 and 3 m long: the scheme's width tells which one it shows.
    OdDbObjectId marks[3];
    for (int i = 0; i < 3; ++i) {
      const double leg = i + 1.0;
      YlRcBarDefinitionPtr bar = makeBar({{0, 0, 0}, {leg, 0, 0}, {leg, 0.5, 0}});
      bar->setNrItemSimple(win::utf8ToUtf16(std::to_string(++mark)).c_str());
      ASSERT_EQ(YlRcBarItems(db()).mergeDef(bar.get(), marks[i]), 0);
    }
    OdArray<OdDbObjectId> bars;
    for (int i = 0; i < row.bars; ++i) bars.append(place(marks[0], i));
    const OdDbObjectId s = scheme(marks[0], bars, false, addElement(bars));
    ASSERT_EQ(YlRcBarSummary::cast(s.openObject(OdDb::kForWrite))->createScheme(), 0);
    // Drawn as a window shows it, the scheme and the bars agree on mark `at`.
    const auto drawnOn = [&](int at, const char* when) {
      SCOPED_TRACE(when);
      for (const OdDbObjectId& bar : bars)
        EXPECT_EQ(YlRcBarReference::cast(bar.openObject())->getBarDefinitionId(), marks[at]);
      drawModelSpace();
      YlRcBarSummaryPtr shown = open(s);
      EXPECT_EQ(shown->getInvalidFlags(), 0u);
      EXPECT_EQ(shown->getBarDefId(), marks[at]);
      for (int i = 0; i < 3; ++i) {
        YlRcBarDefinitionPtr d = YlRcBarDefinition::cast(marks[i].openObject());
        EXPECT_EQ(d->getBarSummary() && d->getBarSummary()->contains(s), i == at) << "mark " << i;
      }
      OdGeExtents3d extents;
      ASSERT_EQ(shown->getGeomExtents(extents), eOk);
      EXPECT_NEAR(extents.maxPoint().x - extents.minPoint().x, 1000.0 * (at + 1), 1e-6);
    };
    const auto moveTo = [&](int at) {
      g_movedBars = bars;
      g_movedTo = marks[at];
      ASSERT_EQ(runScript(u"MOVEMARK\n"), 0);
      EXPECT_EQ(open(s)->getBarDefId(), marks[at]);  // before any draw
    };
    moveTo(1);
    drawnOn(1, "moved to the second mark");
    moveTo(2);
    drawnOn(2, "moved to the third mark");

    const struct {
      const char* name;
      const char16_t* script;
      int mark;  // where the bars and the scheme are after it
    } steps[] = {
        {"U", u"U\n", 1},        {"U again", u"U\n", 0},
        {"REDO", u"REDO\n", 1},  {"REDO again", u"REDO\n", 2},
        {"U U without a draw between", u"U\nU\n", 0},
        {"REDO REDO", u"REDO\nREDO\n", 2},
    };
    for (const auto& step : steps) {
      ASSERT_EQ(runScript(step.script), 0) << step.name;
      drawnOn(step.mark, step.name);
    }
  }
  odedRegCmds()->removeGroup(u"SUMMARY_TEST_MOVE");
}

namespace {
OdDbObjectId g_reshaped;
}  // namespace

// A command that changes what a scheme shows (one bar of its mark moved to another mark, as an edit of that
// bar makes it, or the mark's shape edited) rebuilds it in its step, and a draw after it changes nothing;
// U gives the scheme back as it was before the command, the invalid state it was read in included, so that
// the next draw counts the bars U gave back; REDO gives back what the command made.
TEST_F(SummaryReactors, UAfterADrawGivesBackTheSchemeAsTheCommandFoundIt) {
  odedRegCmds()->addCommand(u"SUMMARY_TEST_MOVE", u"MOVEMARK", u"MOVEMARK", 0, [](OdEdCommandContext*) {
    for (const OdDbObjectId& bar : g_movedBars)
      YlRcBarReference::cast(bar.safeOpenObject(OdDb::kForWrite))->setBarDefinitionId(g_movedTo, true);
  });
  odedRegCmds()->addCommand(u"SUMMARY_TEST_RESHAPE", u"RESHAPE", u"RESHAPE", 0, [](OdEdCommandContext*) {
    YlRcBarDefinitionPtr d = YlRcBarDefinition::cast(g_reshaped.safeOpenObject(OdDb::kForWrite));
    YlRcBarVertexArray v = vertexArray({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}});
    d->setBarVertex(v);
    d->solveBar(false, false);
  });
  odedRegCmds()->addCommand(u"SUMMARY_TEST_SETTLE", u"SETTLE", u"SETTLE", 0, [](OdEdCommandContext*) {});
  const std::u16string png = u"PNGOUT\n" + win::utf8ToUtf16(::testing::TempDir()) + u"part.png\n\n\n";
  const struct {
    const char* name;
    const char16_t* command;
    int moved;  // which of the three bars MOVEMARK moves; the scheme lists the first
    bool readInvalid;  // as a scheme saved before its first draw is read
    std::u16string draw;  // empty: a draw of model space at the prompt
    bool twoElements = false;  // the third bar in an element of its own, both counted
  } rows[] = {
      {"a bar the scheme does not list, read invalid, PNGOUT", u"MOVEMARK\n", 2, true, png},
      {"a bar the scheme does not list, read invalid, a draw", u"MOVEMARK\n", 2, true, u""},
      {"the bar the scheme lists, read invalid, PNGOUT", u"MOVEMARK\n", 0, true, png},
      {"a bar the scheme does not list, drawn before, PNGOUT", u"MOVEMARK\n", 2, false, png},
      {"the bar of the second element, read invalid, PNGOUT", u"MOVEMARK\n", 2, true, png, true},
      {"the mark's shape, read invalid, PNGOUT", u"RESHAPE\n", 0, true, png},
      {"the mark's shape, drawn before, a draw", u"RESHAPE\n", 0, false, u""},
  };
  int mark = 50;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const OdDbObjectId from = addDefinition(win::utf8ToUtf16(std::to_string(++mark)).c_str());
    const OdDbObjectId to = addDefinition(win::utf8ToUtf16(std::to_string(++mark)).c_str());
    OdArray<OdDbObjectId> bars;
    for (int i = 0; i < 3; ++i) bars.append(place(from, i));
    const OdDbObjectId s = scheme(from, {bars[0]}, false);
    {
      YlRcBarSummaryPtr built = YlRcBarSummary::cast(s.openObject(OdDb::kForWrite));
      if (row.twoElements) built->setFormSet({addElement({bars[0], bars[1]}), addElement({bars[2]})});
      else built->setFormSet({addElement(bars)});
      ASSERT_EQ(built->createScheme(), 0);
    }
    ASSERT_EQ(runScript(u"SETTLE\n"), 0);  // the setup is no longer the prompt's step
    if (row.readInvalid) {
      // As a file leaves it: in no step.
      db()->disableUndoRecording(true);
      YlRcBarSummary::cast(s.openObject(OdDb::kForWrite))
          ->setInvalidFlag(YlRcBarSummary::kInvalidTexts | YlRcBarSummary::kInvalidGeometry |
                           YlRcBarSummary::kInvalidReplaced);
      db()->disableUndoRecording(false);
    }
    if (!row.readInvalid) drawModelSpace();
    ASSERT_EQ(open(s)->getInvalidFlags() != 0, row.readInvalid);
    const std::vector<OdUInt8> before = filed(s), barBefore = filed(bars[row.moved]), shapeBefore = filed(from);

    g_movedBars = OdArray<OdDbObjectId>();
    g_movedBars.append(bars[row.moved]);
    g_movedTo = to;
    g_reshaped = from;
    ASSERT_EQ(runScript(row.command), 0);
    EXPECT_EQ(open(s)->getBarDefId(), from);
    EXPECT_EQ(open(s)->getInvalidFlags(), 0u);
    const std::vector<OdUInt8> drawn = filed(s);
    if (row.draw.empty()) drawModelSpace();
    else ASSERT_EQ(runScript(row.draw), 0);
    drawModelSpace();
    EXPECT_TRUE(filed(s) == drawn) << "changed by the draw after the command";

    ASSERT_EQ(runScript(u"U\n"), 0);
    EXPECT_EQ(filed(bars[row.moved]), barBefore);
    EXPECT_EQ(filed(from), shapeBefore);
    EXPECT_EQ(filed(s), before);
    ASSERT_EQ(runScript(u"REDO\n"), 0);
    EXPECT_EQ(filed(s), drawn);
    ASSERT_EQ(runScript(u"U\n"), 0);
    EXPECT_EQ(filed(s), before);
  }
  for (const char16_t* group : {u"SUMMARY_TEST_MOVE", u"SUMMARY_TEST_RESHAPE", u"SUMMARY_TEST_SETTLE"})
    odedRegCmds()->removeGroup(group);
}

// Everything erased (by ERASE, or by MIRROR erasing the sources), drawn, then U. Bringing back the element's
// cut brings back its bars through the cut besides the undo's own restore; the scheme is given back as it
// was. A command after U that changes nothing leaves it so, and REDO still brings the erase back. (The
// update at that command's end marked the scheme invalid for the bars the cut had told, a change that ended
// the redo list: "Nothing to redo".)
TEST_F(SummaryReactors, ACommandAfterUndoingAnEraseKeepsTheSchemeAndTheRedo) {
  odedRegCmds()->addCommand(u"SUMMARY_TEST_SETTLE", u"SETTLE", u"SETTLE", 0, [](OdEdCommandContext*) {});
  const struct {
    const char* name;
    const char16_t* command;
  } rows[] = {
      {"ERASE", u"ERASE\nALL\n\n"},
      {"MIRROR erasing the sources", u"MIRROR\nALL\n\n0,0\n0,100\nY\n"},
  };
  int mark = 70;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const OdDbObjectId definition = addDefinition(win::utf8ToUtf16(std::to_string(++mark)).c_str());
    OdArray<OdDbObjectId> bars;
    for (int i = 0; i < 2; ++i) bars.append(place(definition, i));
    const OdDbObjectId s = scheme(definition, bars, false, addElement(bars, u"A"));
    ASSERT_EQ(YlRcBarSummary::cast(s.openObject(OdDb::kForWrite))->createScheme(), 0);
    ASSERT_EQ(runScript(u"SETTLE\n"), 0);  // the setup is no longer the prompt's step
    drawModelSpace();
    ASSERT_EQ(open(s)->getInvalidFlags(), 0u);
    const std::vector<OdUInt8> before = filed(s);

    ASSERT_EQ(runScript(row.command), 0);
    ASSERT_TRUE(s.isErased());
    drawModelSpace();
    ASSERT_EQ(runScript(u"U\n"), 0);
    ASSERT_FALSE(s.isErased());
    EXPECT_TRUE(filed(s) == before) << "not given back by U";
    ASSERT_EQ(runScript(u"SETTLE\n"), 0);
    EXPECT_TRUE(filed(s) == before) << "changed by the command after U, invalid flags " << open(s)->getInvalidFlags();
    drawModelSpace();
    EXPECT_EQ(runScript(u"REDO\n"), 0);
    EXPECT_TRUE(s.isErased());
    for (const OdDbObjectId& bar : bars) EXPECT_TRUE(bar.isErased());
  }
  odedRegCmds()->removeGroup(u"SUMMARY_TEST_SETTLE");
}

// OOPS after ERASE gives every scheme back its bars, in their places, its role and, where the update erased
// it for want of bars, the scheme itself; a draw after it changes nothing, U takes the OOPS back and REDO
// gives it again.
TEST_F(SummaryReactors, OopsGivesTheSchemesBackWhatTheEraseTook) {
  odedRegCmds()->addCommand(u"SUMMARY_TEST_OOPS", u"SETTLE", u"SETTLE", 0, [](OdEdCommandContext*) {});
  const struct {
    const char* name;
    std::vector<int> main, extended, erased;  // bars of each scheme, the bars erased
  } rows[] = {
      {"one bar of three", {0, 1, 2}, {}, {1}},
      {"two bars of three, one a scheme's last", {0, 1}, {2}, {0, 1}},
      {"the main scheme's last bar, handed on", {0}, {1, 2}, {0}},
      {"every bar: both schemes erased", {0}, {1, 2}, {0, 1, 2}},
  };
  int mark = 80;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const OdDbObjectId definition = addDefinition(win::utf8ToUtf16(std::to_string(++mark)).c_str());
    OdArray<OdDbObjectId> bars;
    for (int i = 0; i < 3; ++i) bars.append(place(definition, i));
    const OdDbObjectId element = addElement(bars);
    const auto of = [&](const std::vector<int>& indices) {
      OdArray<OdDbObjectId> ids;
      for (int i : indices) ids.append(bars[i]);
      return ids;
    };
    OdArray<OdDbObjectId> schemes;
    schemes.append(scheme(definition, of(row.main), false, element));
    if (!row.extended.empty()) schemes.append(scheme(definition, of(row.extended), true, element));
    std::u16string picks;
    for (int i : row.erased) picks += handleOf(bars[i]) + u" ";
    ASSERT_EQ(runScript(u"SETTLE\n"), 0);  // the setup is no longer the prompt's step
    drawModelSpace();
    const auto state = [&] {
      std::vector<std::pair<bool, std::vector<OdUInt8>>> all;
      for (const OdDbObjectId& id : schemes) {
        OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createObject();
        OdDbObjectPtr(id.openObject(OdDb::kForRead, true))->dwgOutFields(filer.get());
        all.emplace_back(id.isErased(), filer->data());
      }
      return all;
    };
    const auto before = state();

    ASSERT_EQ(runScript(u"ERASE\n" + picks + u"\n\n"), 0);
    drawModelSpace();
    const auto erased = state();
    ASSERT_NE(erased, before);
    ASSERT_EQ(runScript(u"OOPS\n"), 0);
    for (const OdDbObjectId& id : schemes) EXPECT_FALSE(id.isErased());
    OdArray<OdDbObjectId> references;
    open(schemes[0])->getRfrSet(references);
    EXPECT_EQ(references, of(row.main));
    EXPECT_FALSE(open(schemes[0])->getExtended());
    if (schemes.size() > 1) EXPECT_TRUE(open(schemes[1])->getExtended());
    drawModelSpace();
    EXPECT_TRUE(state() == before) << "OOPS gave back another drawing";
    ASSERT_EQ(runScript(u"U\n"), 0);
    EXPECT_TRUE(state() == erased) << "U did not take the OOPS back";
    ASSERT_EQ(runScript(u"REDO\n"), 0);
    EXPECT_TRUE(state() == before) << "REDO did not give the OOPS again";
  }
  odedRegCmds()->removeGroup(u"SUMMARY_TEST_OOPS");
}

// ERASE and OOPS of half the bars of a scheme of n bars keep about n ids and cost about n, not the square or
// the cube of it (a scheme may hold every bar of a drawing); ERASE and U again and again keep no more than
// the last ERASE, all the host's OOPS brings back.
TEST_F(SummaryReactors, OopsCostsAboutTheSchemesSize) {
  odedRegCmds()->addCommand(u"SUMMARY_TEST_OOPS_COST", u"SETTLE", u"SETTLE", 0, [](OdEdCommandContext*) {});
  const auto keptIds = [&] {
    size_t ids = 0;
    for (const auto& [order, drop] : notes().drops) ids += drop.taken.size() + drop.added.size();
    return ids;
  };
  double seconds[2][2] = {};  // per size, the ERASE's and the OOPS's
  const int sizes[2] = {1000, 8000};
  for (int k = 0; k < 2; ++k) {
    const int n = sizes[k];
    SCOPED_TRACE(n);
    const OdDbObjectId definition = addDefinition(win::utf8ToUtf16(std::to_string(70 + k)).c_str());
    OdArray<OdDbObjectId> bars(n, -100);
    for (int i = 0; i < n; ++i) bars.append(place(definition, i));
    const OdDbObjectId s = scheme(definition, bars, false, addElement(bars));
    std::u16string picks;
    for (int i = 0; i < n; i += 2) picks += handleOf(bars[i]) + u" ";
    ASSERT_EQ(runScript(u"SETTLE\n"), 0);
    const std::u16string erase = u"ERASE\n" + picks + u"\n\n";
    std::clock_t start = std::clock();
    ASSERT_EQ(runScript(erase), 0);
    seconds[k][0] = double(std::clock() - start) / CLOCKS_PER_SEC;
    ASSERT_LE(keptIds(), size_t(n / 2));
    start = std::clock();
    ASSERT_EQ(runScript(u"OOPS\n"), 0);
    seconds[k][1] = double(std::clock() - start) / CLOCKS_PER_SEC;
    OdArray<OdDbObjectId> references;
    open(s)->getRfrSet(references);
    EXPECT_TRUE(references == bars);
    EXPECT_TRUE(notes().drops.empty());
    for (int again = 0; again < 3; ++again) {
      ASSERT_EQ(runScript(erase + u"U\n"), 0);
      EXPECT_LE(keptIds(), size_t(n / 2));
    }
  }
  // Eight times the bars: linear is 8, the square 64.
  for (int step = 0; step < 2; ++step)
    EXPECT_LT(seconds[1][step], 24 * seconds[0][step] + 0.02)
        << (step ? "OOPS " : "ERASE ") << seconds[0][step] << " s, then " << seconds[1][step] << " s";
  odedRegCmds()->removeGroup(u"SUMMARY_TEST_OOPS_COST");
}

namespace {
OdDbObjectId g_replaced, g_editedScheme;
}  // namespace

// A command that files a scheme while the scheme's mark is erased, and changes its bubble after (an edit
// replacing the mark erases it before it touches the mark's schemes; the draw then lays the bubble out for
// the new mark, and an edit of a segment moves it). U gives the scheme back with its bubble as it was, and
// REDO brings the command's bubble back. (The step's image of the scheme filed no bubble for an erased
// mark, so U left the bubble as the command had changed it.)
TEST_F(SummaryReactors, UGivesBackTheBubbleOfASchemeFiledWhileItsMarkWasErased) {
  odedRegCmds()->addCommand(u"SUMMARY_TEST_REPLACE", u"ERASEMARK", u"ERASEMARK", 0, [](OdEdCommandContext*) {
    YlRcBarDefinition::cast(g_replaced.safeOpenObject(OdDb::kForWrite))->removeBarSummary(g_editedScheme);
    OdDbObjectPtr(g_replaced.safeOpenObject(OdDb::kForWrite))->erase();
    YlRcBarSummaryPtr scheme = YlRcBarSummary::cast(g_editedScheme.safeOpenObject(OdDb::kForWrite));
    scheme->setYlRcEditMat(OdGeMatrix3d::kIdentity);
    YlShBarDescription* bubble = scheme->getBubblePtr();
    bubble->setInsertPoint(bubble->insertPoint() + OdGeVector3d(5, 0, 0));
  });
  odedRegCmds()->addCommand(u"SUMMARY_TEST_SETTLE", u"SETTLE", u"SETTLE", 0, [](OdEdCommandContext*) {});
  g_replaced = addDefinition(u"91");
  OdArray<OdDbObjectId> bars;
  for (int i = 0; i < 2; ++i) bars.append(place(g_replaced, i));
  g_editedScheme = bubbledScheme(g_replaced, bars);
  const OdDbObjectId& s = g_editedScheme;
  ASSERT_EQ(runScript(u"SETTLE\n"), 0);  // the setup is no longer the prompt's step
  drawModelSpace();
  const OdGePoint3d placed = open(s)->getBubblePtr()->insertPoint();
  const std::vector<OdUInt8> before = filed(s);

  ASSERT_EQ(runScript(u"ERASEMARK\n"), 0);
  ASSERT_TRUE(g_replaced.isErased());
  const OdGePoint3d moved = open(s)->getBubblePtr()->insertPoint();
  ASSERT_FALSE(moved.isEqualTo(placed));

  ASSERT_EQ(runScript(u"U\n"), 0);
  ASSERT_FALSE(g_replaced.isErased());
  EXPECT_TRUE(open(s)->getBubblePtr()->insertPoint().isEqualTo(placed));
  EXPECT_TRUE(filed(s) == before) << "not given back by U";
  ASSERT_EQ(runScript(u"REDO\n"), 0);
  EXPECT_TRUE(open(s)->getBubblePtr()->insertPoint().isEqualTo(moved));
  ASSERT_EQ(runScript(u"U\n"), 0);
  EXPECT_TRUE(filed(s) == before) << "not given back by U again";
  for (const char16_t* group : {u"SUMMARY_TEST_REPLACE", u"SUMMARY_TEST_SETTLE"}) odedRegCmds()->removeGroup(group);
}

namespace {
OdDbObjectId g_recoloured;
}  // namespace

// A command that gives a scheme another colour leaves its bubble in that colour and laid out in its step: a
// draw after it writes nothing of the scheme, and U gives the scheme back whole. The bars lie far from the
// origin.
TEST_F(SummaryReactors, TheBubbleACommandLeftIsFiledAsTheDrawShowsIt) {
  odedRegCmds()->addCommand(u"SUMMARY_TEST_BUBBLE", u"RECOLOUR", u"RECOLOUR", 0, [](OdEdCommandContext*) {
    OdDbEntityPtr(g_recoloured.safeOpenObject(OdDb::kForWrite))->setColorIndex(3);
  });
  odedRegCmds()->addCommand(u"SUMMARY_TEST_SETTLE", u"SETTLE", u"SETTLE", 0, [](OdEdCommandContext*) {});
  const OdDbObjectId definition = addDefinition(u"96");
  OdArray<OdDbObjectId> bars;
  for (int i = 0; i < 2; ++i) bars.append(place(definition, 3.0e6 + i));
  g_recoloured = bubbledScheme(definition, bars);
  const OdDbObjectId& s = g_recoloured;
  ASSERT_EQ(runScript(u"SETTLE\n"), 0);  // the setup is no longer the prompt's step
  drawModelSpace();
  const std::vector<OdUInt8> before = filed(s);

  ASSERT_EQ(runScript(u"RECOLOUR\n"), 0);
  const std::vector<OdUInt8> after = filed(s);
  EXPECT_EQ(open(s)->getBubblePtr()->colorIndex(), 3);
  drawModelSpace();
  EXPECT_TRUE(filed(s) == after) << "written by the draw";
  ASSERT_EQ(runScript(u"U\n"), 0);
  EXPECT_TRUE(filed(s) == before) << "not given back by U";
  ASSERT_EQ(runScript(u"REDO\n"), 0);
  EXPECT_TRUE(filed(s) == after) << "not given back by REDO";
  for (const char16_t* group : {u"SUMMARY_TEST_BUBBLE", u"SUMMARY_TEST_SETTLE"}) odedRegCmds()->removeGroup(group);
}

// A drawing read back holds its schemes' bubbles as they were filed, though a scheme's mark comes after the
// scheme in the file (the scheme went to a mark made after it): neither the read nor a draw after it writes
// the scheme, the bubble reads its mark, and a save after the draw gives the bytes of a save without it.
TEST_F(SummaryReactors, AReadDrawingHoldsItsBubblesAsFiled) {
  const OdDbObjectId first = addDefinition(u"97");
  OdArray<OdDbObjectId> bars;
  for (int i = 0; i < 2; ++i) bars.append(place(first, 4.0e6 + i));
  const OdDbObjectId s = bubbledScheme(first, bars);
  const OdDbObjectId later = addDefinition(u"98");
  ASSERT_GT(later.getHandle(), s.getHandle());
  YlRcBarDefinition::cast(first.safeOpenObject(OdDb::kForWrite))->removeBarSummary(s);
  YlRcBarDefinition::cast(later.safeOpenObject(OdDb::kForWrite))->appendBarSummary(s);
  {
    YlRcBarSummaryPtr moved = YlRcBarSummary::cast(s.openObject(OdDb::kForWrite));
    moved->setBarDefId(later);
    ASSERT_EQ(moved->createScheme(), 0);
  }
  drawModelSpace();
  const std::vector<OdUInt8> asLeft = filed(s, true);
  ASSERT_EQ(open(s)->getBubblePtr()->getDescObjectId(), later);

  const std::vector<OdUInt8> saved = odDbSaveDrawing(db());
  OdDbDatabasePtr plain = odDbLoadDrawing(saved.data(), saved.size());
  OdDbDatabasePtr drawn = odDbLoadDrawing(saved.data(), saved.size());
  const OdDbObjectId read = plain->getOdDbObjectId(s.getHandle());
  EXPECT_TRUE(filed(read, true) == asLeft) << "written by the read";
  EXPECT_EQ(open(read)->getBubblePtr()->getDescObjectId(), plain->getOdDbObjectId(later.getHandle()));
  drawModelSpace(drawn.get());
  EXPECT_TRUE(filed(drawn->getOdDbObjectId(s.getHandle()), true) == asLeft) << "written by the draw";
  EXPECT_TRUE(odDbSaveDrawing(drawn.get()) == odDbSaveDrawing(plain.get()));
}

namespace {
// The texts a save's graphics of the entity hold.
std::vector<std::u16string> GraphicsTexts(const OdDbObjectId& id) {
  OdGiRecorder recorder;
  recorder.setDatabase(id.database());
  OdDbEntityPtr(id.openObject())->saveAs(recorder.worldDraw(), 0);
  std::vector<std::u16string> texts;
  for (const OdGiRecord& r : recorder.records())
    if (r.kind == OdGiRecord::kText) texts.emplace_back(r.text.c_str());
  return texts;
}
}  // namespace

// A drawing read while another one is current, with other settings (here another scale), holds its schemes'
// bubbles as it filed them: the reader's close lays nothing out in the drawing half read, after the current
// drawing's settings.
TEST_F(SummaryReactors, AReadLaysNoBubbleOutAfterTheCurrentDrawingsSettings) {
  TZDataStore* settings = UnitsAndInputs().getSettingPtr();
  ASSERT_NE(settings, nullptr);
  const double scale = settings->common.Scale;
  ASSERT_GT(scale, 0.0);
  const OdDbObjectId definition = addDefinition(u"94");
  OdArray<OdDbObjectId> bars;
  for (int i = 0; i < 2; ++i) bars.append(place(definition, 4.5e6 + i));
  const OdDbObjectId s = bubbledScheme(definition, bars);
  drawModelSpace();
  const std::vector<OdUInt8> asLeft = filed(s, true);
  const std::vector<OdUInt8> saved = odDbSaveDrawing(db());
  settings->common.Scale = scale * 2;
  OdDbDatabasePtr back = odDbLoadDrawing(saved.data(), saved.size());
  settings->common.Scale = scale;
  ASSERT_FALSE(back.isNull());
  EXPECT_TRUE(filed(back->getOdDbObjectId(s.getHandle()), true) == asLeft) << "written by the read";
}

// A drawing filed with a scheme left to be built, counting every element (the beam's and the cut view's
// drawings were saved so), opens with it built over the drawing's elements: the graphics a save writes right
// after OPEN show what the drawing shows once used, and neither a draw, nor the first command and a draw
// after it, write the scheme outside a step.
TEST_F(SummaryReactors, ASchemeFiledUnbuiltOpensBuiltAndCounted) {
  odedRegCmds()->addCommand(u"SUMMARY_TEST_SETTLE", u"SETTLE", u"SETTLE", 0, [](OdEdCommandContext*) {});
  const OdDbObjectId definition = addDefinition(u"95");
  OdArray<OdDbObjectId> bars;
  for (int i = 0; i < 3; ++i) bars.append(place(definition, 5.0e6 + i));
  addElement(bars);
  const OdDbObjectId s = scheme(definition, bars, false);
  {
    YlRcBarSummaryPtr built = YlRcBarSummary::cast(s.openObject(OdDb::kForWrite));
    built->setBubble(YlShBarDescription::createObject().detach());
    ASSERT_EQ(built->createScheme(), 0);
  }
  drawModelSpace();
  db()->disableUndoRecording(true);
  YlRcBarSummary::cast(s.openObject(OdDb::kForWrite))
      ->setInvalidFlag(YlRcBarSummary::kInvalidTexts | YlRcBarSummary::kInvalidGeometry);
  db()->disableUndoRecording(false);
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("scheme-filed-unbuilt-" + std::to_string(::getpid()) + ".dwg");
  const std::u16string path = win::utf8ToUtf16(file.string());
  odDbWriteFile(db(), OdString(path));
  ASSERT_EQ(ovDocManagerPtr()->appContextOpenDocument(path.c_str()), eOk);
  OvApDocument* opened = curDoc();
  OdDbDatabase* read = opened->database();
  const OdDbObjectId r = read->getOdDbObjectId(s.getHandle());
  EXPECT_EQ(open(r)->getInvalidFlags(), 0u) << "left for a draw";
  const std::vector<std::u16string> texts = GraphicsTexts(r);
  const std::vector<OdUInt8> opening = filed(r);
  drawModelSpace(read);
  EXPECT_TRUE(filed(r) == opening) << "written by the first draw";
  EXPECT_EQ(runScript(u"SETTLE\n"), 0);
  drawModelSpace(read);
  EXPECT_TRUE(filed(r) == opening) << "written by a draw after the first command";
  EXPECT_EQ(GraphicsTexts(r), texts) << "the graphics after OPEN show other texts";
  ovDocManagerPtr()->closeDocument(opened);
  std::filesystem::remove(file);
  odedRegCmds()->removeGroup(u"SUMMARY_TEST_SETTLE");
}
