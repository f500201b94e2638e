// The bar tables follow their bars: a database reactor per drawing notes which bar references, bar
// definitions, bar cuts and elements were appended, modified or erased; the editor reactor counts the
// running commands and, when the outermost one ends (and it is no undo or redo), every body of the drawing
// rebuilds its table from the noted ids; the document reactor keeps one state per drawing and updates at
// once after an erase that the host performs outside a command and after an automation block at the
// prompt. A change is noted in the state of the drawing it was made in, current or not (automation edits
// drawings in the background).
#pragma once

#include <cstdint>
#include <memory>
#include <cstddef>
#include <utility>
#include <vector>

#include "DbObjectId.h"
#include "PvReoBarTableApi.h"
#include "PvReoReactors.h"
#include "StubTable.h"

class OdRxClass;

// One noted change: 0 modified, 1 appended, 2 erased (with the notification's erase flag).
struct PVREOBARTABLE_API TableChange {
    OdDbObjectId objectId;
    int32_t kind = 0;
    bool erasing = false;
    bool operator==(const TableChange& o) const {
        return objectId == o.objectId && kind == o.kind && erasing == o.erasing;
    }
};

// The state of one drawing.
struct PVREOBARTABLE_API TableDocState {
    OdDbDatabase* database = nullptr;  // not owned
    std::vector<TableChange> changes;
    int32_t commandDepth = 0;
    OdDbObjectId bodyDictId;
    // How many of `changes` an undo or redo left: the tables came back with their bars, so a save need not
    // update for them.
    std::size_t undoneChanges = 0;

    void beginCommand() { ++commandDepth; }
    // Lowers the count; at 0, unless it was an undo or redo, the tables are updated.
    void endCommand(bool undoOrRedo);
    // Every body of "BARTABLEBODYDICT" rebuilds its table from the changed ids and the model space's
    // elements; the changes are emptied (kept when the drawing's text style cannot be measured).
    void updateTables();
    // Appends the change unless an equal one is listed.
    void note(const TableChange& change);
    // The tables a command made or changed: what their bar sketches make anew as they draw is filed at its
    // end, in its step (a draw files nothing). Undo and redo give the states back with their tables.
    std::vector<OdDbObjectId> changedTables;
    void noteTable(const OdDbObjectId& table);
    void fileSketches();
    // The update and then the filing of the sketches of the tables it changed, in the step running now.
    void bringUpToDate();
    // The drawing is closing: its notes go with it, since their ids die with the drawing and another one
    // opened later at the same address would take this state over.
    void dropChanges();

private:
    // A set of (object, kind) pairs, each with up to two flags, in a flat table placed by the object's
    // handle: a command meets the drawing's objects in about their handles' order, so its look-ups walk the
    // table forwards.
    class Listed {
    public:
        // Sets the flag (1 or 2) of (stub, kind); false when it was set already.
        bool mark(OdDbStub* stub, int32_t kind, uint32_t flag);
        void reserve(std::size_t n);
        void clear();  // lets its slots go

    private:
        struct Slot {
            OdDbStub* stub = nullptr;
            int32_t kind = 0;
            uint32_t flags = 0;  // none: a free slot
        };
        struct Keys {
            using Key = std::pair<OdDbStub*, int32_t>;
            static Key keyOf(const Slot& slot) { return {slot.stub, slot.kind}; }
            static bool isFree(const Slot& slot) { return !slot.flags; }
            static bool apart(const Key&) { return false; }
            // A handle's kinds side by side, neighbouring handles in neighbouring slots. Defined here, so
            // that every search inlines it.
            static std::uint64_t order(const Key& key) {
                return (OdDbObjectId(key.first).getHandle().value() << 2) + (static_cast<uint32_t>(key.second) & 3u);
            }
            static constexpr bool kInOrder = true;
        };
        StubTable<Slot, Keys> m_table;
    };
    void forget();
    // What `changes` holds (flag 1 without the erase flag, 2 with it), so that a command touching every bar
    // notes each in constant time; made again when `changes` was emptied or filled by its own users.
    Listed m_listed;
    std::size_t m_known = 0;  // the length of `changes` m_listed was made from
};

class PVREOBARTABLE_API YlRcTableDbReactor : public PvReoDatabaseReactor {
public:
    YlRcTableDbReactor();
    void objectAppended(const OdDbDatabase* database, const OdDbObject* object) override;
    void objectUnAppended(const OdDbDatabase*, const OdDbObject*) override {}
    void objectReAppended(const OdDbDatabase*, const OdDbObject*) override {}
    void objectModified(const OdDbDatabase* database, const OdDbObject* object) override;
    void objectErased(const OdDbDatabase* database, const OdDbObject* object, bool erased = true) override;
    virtual void setEnabled(bool enabled) { m_enabled = enabled; }

private:
    void lookUpClasses();
    void noteIf(const OdDbDatabase* database, const OdDbObject* object, std::initializer_list<OdRxClass*> classes,
                int32_t kind, bool erasing);
    TableDocState* stateOf(const OdDbDatabase* database, const OdDbObject* object);

    OdRxClass* m_barCut = nullptr;
    OdRxClass* m_barReference = nullptr;
    OdRxClass* m_barDefinition = nullptr;
    OdRxClass* m_formwork = nullptr;
    bool m_enabled = true;
    // The state of the drawing that last notified, looked up again only when another one does.
    const OdDbDatabase* m_database = nullptr;
    TableDocState* m_state = nullptr;
};

class PVREOBARTABLE_API YlRcTableEditorReactor : public PvReoEditorReactor {
public:
    void databaseToBeDestroyed(OdDbDatabase*) override {}
    // A drawing saved or written as DXF with changes not yet tabled (a save inside an automation block)
    // brings its tables up to date first, in the step that is open.
    void beginSave(OdDbDatabase* database, const char16_t*) override;
    void beginDxfOut(OdDbDatabase* database) override;
    void saveComplete(OdDbDatabase*, const char16_t*) override {}
    void beginDeepClone(OdDbDatabase*, OdDbIdMapping&) override {}
    void abortDeepClone(OdDbIdMapping&) override {}
    void endDeepClone(OdDbIdMapping&) override {}
    void commandCancelled(const char16_t* commandName) override;
    void commandEnded(const char16_t* commandName) override;
    void commandFailed(const char16_t* commandName) override;
    void commandWillStart(const char16_t* commandName) override;
    void beginDeepCloneXlation(OdDbIdMapping&, OdResult*) override {}

    void setWatchStyle(bool watch) { m_watchStyle = watch; }
    bool watchStyle() const { return m_watchStyle; }

private:
    void ended(const char16_t* commandName);
    bool m_watchStyle = false;
};

class PVREOBARTABLE_API YlRcTableDocReactor : public PvReoDocumentReactor {
public:
    void documentCreated(OvApDocument*) override {}
    void documentLockModeChanged(OvApDocument*, OvApDocument::LockMode, OvApDocument::LockMode,
                                 OvApDocument::LockMode, const char16_t*) override {}
    void documentLockModeWillChange(OvApDocument* document, OvApDocument::LockMode myCurrentMode,
                                    OvApDocument::LockMode myNewMode, OvApDocument::LockMode currentMode,
                                    const char16_t* globalCommandName) override;
    void documentBecameCurrent(OvApDocument* document) override;
    void documentToBeDestroyed(OvApDocument* document) override;

    // The states, one per drawing seen, in the order first seen; they stay until the plug-in unloads.
    const std::vector<std::unique_ptr<TableDocState>>& states() const { return m_states; }
    // The drawing's state, made when the drawing is first seen (current, or changed in the background).
    TableDocState* stateOf(const OdDbDatabase* database);

private:
    std::vector<std::unique_ptr<TableDocState>> m_states;
};

// The module's reactors: started and stopped with the module, one database reactor per drawing that the
// base plug-in hands to PvReoLoadDwg.
PVREOBARTABLE_API void StartTableReactors();
extern "C" PVREOBARTABLE_API int32_t PvReoLoadDwg();
extern "C" PVREOBARTABLE_API int32_t PvReoUnloadDwg();
PVREOBARTABLE_API void StopTableReactors();
PVREOBARTABLE_API TableDocState* CurrentTableState();
PVREOBARTABLE_API YlRcTableDocReactor* TableDocReactor();
PVREOBARTABLE_API YlRcTableEditorReactor* TableEditorReactor();
PVREOBARTABLE_API const OdArray<OdDbDatabase*>& TableAttachedDatabases();
// The end step of the style dialog service, run by its watcher when "STYLE" ends.
PVREOBARTABLE_API void StyleDialogEnd();
