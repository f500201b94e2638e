#include "TableReactors.h"

#include <algorithm>
#include <cwctype>

#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "DbHostAppServices.h"
#include "GiTextStyle.h"
#include "OdError.h"
#include "OvOutput.h"
#include "PvReoDbObjectPointer.h"
#include "RxDictionary.h"
#include "TextExtents.h"
#include "UndoRedoCommand.h"
#include "YlShBarTableBody.h"
#include "YlShTable.h"
#include "YlTzTextStyle.h"

namespace {

OdSmartPtr<YlRcTableDocReactor> g_docReactor;
OdSmartPtr<YlRcTableEditorReactor> g_editorReactor;
OdArray<OdDbDatabase*> g_attached;
OdArray<OdSmartPtr<YlRcTableDbReactor>> g_attachedReactors;
TableDocState* g_current = nullptr;
// The drawing the outermost counted command started in: one that makes another drawing current (NEW,
// OPEN, DOCSWITCH) ends there.
TableDocState* g_startedIn = nullptr;
OdDbDatabase* g_currentDatabase = nullptr;

OdRxClass* classNamed(const char16_t* name) {
    return OdRxClass::cast(odrxClassDictionary()->getAt(OdString(name))).get();
}

// The name as the reactors compare it: upper case, one leading "_" dropped.
std::u16string commandForm(const char16_t* name) {
    std::u16string s = name ? name : u"";
    for (char16_t& c : s) c = static_cast<char16_t>(std::towupper(c));
    if (!s.empty() && s[0] == u'_') s.erase(0, 1);
    return s;
}

bool isOneOf(const std::u16string& name, std::initializer_list<const char16_t*> names) {
    for (const char16_t* n : names)
        if (name == n) return true;
    return false;
}

// Commands that neither start nor end a counted command.
bool uncounted(const std::u16string& name) {
    return isOneOf(name, {u"ORTHO", u"SNAP", u"GRID", u"YLRCNEWELEMENT", u"YLRCNEWFORMWORK", u"YLRCSETTINGVIEW"});
}

int indexOfDatabase(const OdDbDatabase* database) {
    for (unsigned i = 0; i < g_attached.size(); ++i)
        if (g_attached[i] == database) return static_cast<int>(i);
    return -1;
}

void detachAt(unsigned i) {
    g_attached[i]->removeReactor(g_attachedReactors[i].get());
    g_attached.removeAt(i);
    g_attachedReactors.removeAt(i);
}

// The drawing's current text style measures: a drawing whose style cannot be measured is not updated.
bool textStyleMeasures(OdDbDatabase* database) {
    try {
        OdGiTextStyle style;
        const OdDbObjectId id = database->getTEXTSTYLE();
        if (id.isValid()) GiTextStyleFromId(style, id);
        style.setTextSize(100.0);
        style.setXScale(1.0);
        MeasureTextExtents(style, u"a", true, 1, false);
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace

// ---- the state of a drawing

namespace {

uint32_t flagOf(const TableChange& change) { return change.erasing ? 2u : 1u; }

}  // namespace

void TableDocState::note(const TableChange& change) {
    if (m_known != changes.size()) {
        m_listed.clear();
        m_listed.reserve(changes.size());
        for (const TableChange& c : changes) m_listed.mark(c.objectId.stub(), c.kind, flagOf(c));
        m_known = changes.size();
    }
    if (m_listed.mark(change.objectId.stub(), change.kind, flagOf(change))) {
        changes.push_back(change);
        ++m_known;
    }
}

bool TableDocState::Listed::mark(OdDbStub* stub, int32_t kind, uint32_t flag) {
    const auto [slot, made] = m_table.insert(Slot{stub, kind, flag});
    if (made) return true;
    if (slot->flags & flag) return false;
    slot->flags |= flag;
    return true;
}

void TableDocState::Listed::reserve(std::size_t n) { m_table.reserve(n); }

void TableDocState::Listed::clear() { m_table.reset(); }

void TableDocState::forget() {
    m_listed.clear();  // let go, not kept for the next command
    m_known = 0;
}

void TableDocState::dropChanges() {
    changes = std::vector<TableChange>();
    changedTables = std::vector<OdDbObjectId>();
    undoneChanges = 0;
    forget();
    commandDepth = 0;
}

void TableDocState::endCommand(bool undoOrRedo) {
    if (commandDepth <= 0) return;
    --commandDepth;
    if (commandDepth != 0) return;
    if (undoOrRedo) {
        changedTables.clear();
        undoneChanges = changes.size();
        return;
    }
    bringUpToDate();
}

void TableDocState::bringUpToDate() {
    updateTables();
    fileSketches();
}

void TableDocState::noteTable(const OdDbObjectId& table) {
    if (std::find(changedTables.begin(), changedTables.end(), table) == changedTables.end())
        changedTables.push_back(table);
}

void TableDocState::fileSketches() {
    const std::vector<OdDbObjectId> tables = std::move(changedTables);
    for (const OdDbObjectId& id : tables) {
        PvReoDbObjectPointer<YlShTable> table(id, OdDb::kForRead);
        if (table.openStatus() != eOk) continue;
        try {
            if (!table.object()->sketchesDrawnAnew()) continue;
            table.object()->upgradeOpen();
            table.object()->fileDrawnSketches();
        } catch (const OdError&) {
            // A table that cannot be drawn keeps its filed states; its draws make them again.
        }
    }
    // The filing's own closes noted the tables again.
    changedTables.clear();
}

void TableDocState::updateTables() {
    OdArray<OdDbObjectId> changed;
    Listed seen;
    seen.reserve(changes.size());
    for (const TableChange& c : changes)
        if (c.objectId.isValid() && seen.mark(c.objectId.stub(), 0, 1)) changed.append(c.objectId);
    if (!changed.isEmpty() && database) {
        if (!textStyleMeasures(database)) return;
        OdArray<OdDbObjectId> bodies;
        OdDbDictionaryPtr named = OdDbDictionary::cast(database->getNamedObjectsDictionaryId().openObject());
        OdDbDictionaryPtr dict =
            named.isNull() ? OdDbDictionaryPtr() : OdDbDictionary::cast(named->getAt(OdString(u"BARTABLEBODYDICT"), OdDb::kForRead));
        if (!dict.isNull()) {
            bodyDictId = dict->objectId();
            for (OdDbDictionaryIteratorPtr it = dict->newIterator(); !it->done(); it->next())
                bodies.append(it->objectId());
        }
        named = nullptr;
        dict = nullptr;
        if (!bodies.isEmpty()) {
            OdArray<OdDbObjectId> elements;
            OdRxClass* formwork = YlShBarTableBody::formworkClass();
            OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(database->getModelSpaceId().openObject());
            if (!space.isNull())
                for (OdDbObjectIteratorPtr it = space->newIterator(true, true); !it->done(); it->step()) {
                    OdDbObjectPtr entity = it->objectId().openObject();
                    if (!entity.isNull() && formwork && entity->isKindOf(formwork))
                        elements.append(it->objectId());
                }
            space = nullptr;
            for (const OdDbObjectId& id : bodies) {
                PvReoDbObjectPointer<YlShBarTableBody> body(id, OdDb::kForWrite);
                if (body.openStatus() == eOk) body.object()->UpdateTable(changed, nullptr, elements);
            }
        }
    }
    changes.clear();
    undoneChanges = 0;
    forget();
}

// ---- the database reactor

YlRcTableDbReactor::YlRcTableDbReactor() { lookUpClasses(); }

void YlRcTableDbReactor::lookUpClasses() {
    if (!m_barCut) m_barCut = classNamed(u"YlRcBarCut");
    if (!m_barReference) m_barReference = classNamed(u"YlRcBarReference");
    if (!m_barDefinition) m_barDefinition = classNamed(u"YlRcBarDefinition");
    if (!m_formwork) m_formwork = classNamed(u"YlRcFormwork");
}

// The drawing that notified, not the current one: another drawing's ids in the current state would update
// neither table and die with their drawing.
TableDocState* YlRcTableDbReactor::stateOf(const OdDbDatabase* database, const OdDbObject* object) {
    if (!database) database = object->database();
    if (!database) return nullptr;
    if (database != m_database || !m_state) {
        m_state = g_docReactor->stateOf(database);
        m_database = database;
    }
    return m_state;
}

void YlRcTableDbReactor::noteIf(const OdDbDatabase* database, const OdDbObject* object,
                                std::initializer_list<OdRxClass*> classes, int32_t kind, bool erasing) {
    if (!m_enabled || !object || !object->isModified() || !g_current || g_docReactor.isNull()) return;
    if (object->isKindOf(YlShTable::desc())) {
        if (TableDocState* state = stateOf(database, object)) state->noteTable(object->objectId());
        return;
    }
    bool watched = false;
    for (OdRxClass* c : classes) watched = watched || (c && object->isKindOf(c));
    if (!watched) return;
    if (TableDocState* state = stateOf(database, object)) state->note(TableChange{object->objectId(), kind, erasing});
}

void YlRcTableDbReactor::objectAppended(const OdDbDatabase* database, const OdDbObject* object) {
    lookUpClasses();
    noteIf(database, object, {m_barReference, m_barDefinition}, 1, false);
}

void YlRcTableDbReactor::objectModified(const OdDbDatabase* database, const OdDbObject* object) {
    lookUpClasses();
    noteIf(database, object, {m_barReference, m_barDefinition, m_formwork}, 0, false);
}

void YlRcTableDbReactor::objectErased(const OdDbDatabase* database, const OdDbObject* object, bool erased) {
    lookUpClasses();
    noteIf(database, object, {m_barCut, m_barReference, m_barDefinition}, 2, erased);
}

// ---- the editor reactor

void YlRcTableEditorReactor::commandWillStart(const char16_t* commandName) {
    if (uncounted(commandForm(commandName))) return;
    if (!g_current) return;
    if (g_current->commandDepth == 0) g_startedIn = g_current;
    g_current->beginCommand();
}

namespace {

// As its drawing's working database: the tables' texts are measured through the working database.
void bringUpToDateAsWorking(TableDocState* state) {
    OdDbHostAppServices* services = oddbHostAppServices();
    OdDbDatabase* working = services ? services->workingDatabase() : nullptr;
    if (services) services->setWorkingDatabase(state->database);
    try {
        state->bringUpToDate();
    } catch (...) {
        if (services) services->setWorkingDatabase(working);
        throw;
    }
    if (services) services->setWorkingDatabase(working);
}

bool pending(const TableDocState* state) {
    return !state->changes.empty() || !state->changedTables.empty();
}

// Automation edits drawings that are not current: their tables follow once the command or block that
// changed them is over, unless a command of their own is still running there. By index: an update may
// note a drawing seen for the first time, which adds a state.
void bringOthersUpToDate(bool withCurrent = false) {
    if (g_docReactor.isNull()) return;
    for (std::size_t i = 0; i < g_docReactor->states().size(); ++i) {
        TableDocState* state = g_docReactor->states()[i].get();
        if ((withCurrent || state != g_current) && state->commandDepth == 0 && pending(state) &&
            indexOfDatabase(state->database) >= 0)
            bringUpToDateAsWorking(state);
    }
}

// What is filed or shown of the drawing counts what its bar changes left, also when the save or output
// runs before the step that changed it is over (inside an automation block); the update joins that step.
// Tables changed without a bar change, and the changes an undo left, are written as they stand.
void bringUpToDateBeforeOutput(OdDbDatabase* database) {
    if (g_docReactor.isNull() || !database || indexOfDatabase(database) < 0) return;
    for (const auto& state : g_docReactor->states())
        if (state->database == database && state->changes.size() > state->undoneChanges) {
            try {
                bringUpToDateAsWorking(state.get());
            } catch (const OdError&) {
                // An update that failed keeps its changes; the drawing is still written as it stands.
            }
            return;
        }
}

// A picture, plot or written copy of the drawing shows its tables as a save would file them.
void updateBeforeOutput(OdDbDatabase* database) { bringUpToDateBeforeOutput(database); }

}  // namespace

void YlRcTableEditorReactor::beginSave(OdDbDatabase* database, const char16_t*) { bringUpToDateBeforeOutput(database); }

void YlRcTableEditorReactor::beginDxfOut(OdDbDatabase* database) { bringUpToDateBeforeOutput(database); }

void YlRcTableEditorReactor::ended(const char16_t* commandName) {
    const std::u16string name = commandForm(commandName);
    if (g_current) {
        const bool undoOrRedo = IsUndoRedoCommandStr(OdString(name.c_str()));
        const bool outermost = g_current->commandDepth == 1;
        g_current->endCommand(undoOrRedo);
        // A command that left the drawing it started in ends its count there too: left running, it kept
        // that drawing from following what later commands changed in it.
        TableDocState* started = g_startedIn;
        const bool switched = started && started != g_current && g_current->commandDepth == 0 &&
                              started->commandDepth == 1;
        if (switched) started->commandDepth = 0;
        if (g_current->commandDepth == 0) g_startedIn = nullptr;
        // The command may have changed other drawings too (a script, automation).
        if ((outermost || switched) && !undoOrRedo) bringOthersUpToDate();
    }
    if (m_watchStyle && name == u"STYLE") StyleDialogEnd();
}

void YlRcTableEditorReactor::commandEnded(const char16_t* commandName) {
    if (uncounted(commandForm(commandName))) return;
    ended(commandName);
}

void YlRcTableEditorReactor::commandCancelled(const char16_t* commandName) {
    if (isOneOf(commandForm(commandName), {u"YLRCNEWELEMENT", u"YLRCNEWFORMWORK", u"YLRCSETACTUALELEMENT",
                                           u"YLRCSETTINGVIEW"}))
        return;
    ended(commandName);
}

void YlRcTableEditorReactor::commandFailed(const char16_t* commandName) { commandCancelled(commandName); }

// ---- the document reactor

void YlRcTableDocReactor::documentBecameCurrent(OvApDocument* document) {
    OdDbDatabase* database = document ? document->database() : nullptr;
    if (!database) return;
    g_currentDatabase = database;
    g_current = stateOf(database);
    g_current->commandDepth = 0;
}

TableDocState* YlRcTableDocReactor::stateOf(const OdDbDatabase* database) {
    for (const auto& state : m_states)
        if (state->database == database) return state.get();
    m_states.push_back(std::unique_ptr<TableDocState>(new TableDocState));
    m_states.back()->database = const_cast<OdDbDatabase*>(database);
    return m_states.back().get();
}

void YlRcTableDocReactor::documentLockModeWillChange(OvApDocument* document, OvApDocument::LockMode myCurrentMode,
                                                    OvApDocument::LockMode, OvApDocument::LockMode,
                                                    const char16_t* globalCommandName) {
    // Lock mode 4 is the write lock the host takes for its own edits.
    if (static_cast<int>(myCurrentMode) != 4 || !globalCommandName || globalCommandName[0] != u'#') return;
    if (!g_current || g_current->commandDepth != 0 || !document) return;
    // The host's erase outside a command, and an automation block at the prompt (its calls that edit bars
    // run in no command), meet no command end: their tables follow now, in their own step. Left to the next
    // command, a save right after the block filed tables that still counted what it changed.
    const std::u16string name(globalCommandName);
    if (name != u"#ERASE" && name != u"#AUTOMATION") return;
    try {
        OdDbDatabase* database = document->database();
        if (database && database == oddbHostAppServices()->workingDatabase() && database == g_current->database)
            g_current->bringUpToDate();
        // The block may have edited other drawings, or made another one current: they follow in the
        // block's step there, before a typed save files them.
        if (name == u"#AUTOMATION") bringOthersUpToDate(true);
    } catch (const OdError&) {
        // The host gives its lock back whatever happens here; an update that failed keeps its changes.
    }
}

void YlRcTableDocReactor::documentToBeDestroyed(OvApDocument* document) {
    // The drawing's state stays, without its notes; its database reactor goes with it, so none is left on a
    // freed drawing.
    OdDbDatabase* database = document ? document->database() : nullptr;
    if (database)
        for (const auto& state : m_states)
            if (state->database == database) state->dropChanges();
    const int i = indexOfDatabase(database);
    if (i >= 0) detachAt(static_cast<unsigned>(i));
}

// ---- the module's reactors

// The module's own calls go here, not through its export: other plug-ins export PvReoLoadDwg too, and a
// call through the export may land in whichever of them the loader met first.
static int32_t attachWorkingDatabase();
static void attachDatabase(OdDbDatabase* database);

void StartTableReactors() {
    if (!g_docReactor.isNull()) return;
    g_docReactor = OdRxObjectImpl<YlRcTableDocReactor>::createObject();
    g_editorReactor = OdRxObjectImpl<YlRcTableEditorReactor>::createObject();
    if (OvApDocManager* documents = ovDocManagerPtr()) documents->addReactor(g_docReactor.get());
    if (OvEditor* editor = ovEditor) editor->addReactor(g_editorReactor.get());
    ovedAddOutputHook(updateBeforeOutput);
    // The drawings open before the module came get no notice of their own: each is watched now, the
    // current one taken as current, or their tables would not follow their bars.
    OvApDocManager* documents = ovDocManagerPtr();
    if (!documents) return;
    for (int32_t i = 0; i < documents->documentCount(); ++i)
        if (OvApDocument* document = documents->documentAt(i)) attachDatabase(document->database());
    if (OvApDocument* document = documents->curDocument()) g_docReactor->documentBecameCurrent(document);
}

void StopTableReactors() {
    if (OvApDocManager* documents = ovDocManagerPtr())
        if (!g_docReactor.isNull()) documents->removeReactor(g_docReactor.get());
    if (OvEditor* editor = ovEditor)
        if (!g_editorReactor.isNull()) editor->removeReactor(g_editorReactor.get());
    ovedRemoveOutputHook(updateBeforeOutput);
    // The reactors' code goes with the module: none may stay registered with a drawing.
    while (!g_attached.isEmpty()) detachAt(g_attached.size() - 1);
    g_current = nullptr;
    g_startedIn = nullptr;
    g_currentDatabase = nullptr;
    g_docReactor.release();
    g_editorReactor.release();
}

TableDocState* CurrentTableState() { return g_current; }
YlRcTableDocReactor* TableDocReactor() { return g_docReactor.get(); }
YlRcTableEditorReactor* TableEditorReactor() { return g_editorReactor.get(); }
const OdArray<OdDbDatabase*>& TableAttachedDatabases() { return g_attached; }

// Only a started module attaches: the base plug-in also calls this in a module file it merely opened for
// the call and frees right after.
int32_t PvReoLoadDwg() { return attachWorkingDatabase(); }

static int32_t attachWorkingDatabase() {
    if (!g_docReactor.isNull()) attachDatabase(oddbHostAppServices()->workingDatabase());
    return 0;
}

static void attachDatabase(OdDbDatabase* database) {
    if (!database || indexOfDatabase(database) >= 0) return;
    OdSmartPtr<YlRcTableDbReactor> reactor = OdRxObjectImpl<YlRcTableDbReactor>::createObject();
    database->addReactor(reactor.get());
    g_attached.append(database);
    g_attachedReactors.append(reactor);
}

int32_t PvReoUnloadDwg() {
    const int i = indexOfDatabase(oddbHostAppServices()->workingDatabase());
    if (i >= 0) detachAt(static_cast<unsigned>(i));
    return 0;
}
