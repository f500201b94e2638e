// The bar tables follow their bars: a database reactor per drawing notes which bar references, bar
// definitions, bar cuts and elements were appended, modified or erased; the editor reactor counts the
// running commands and, when the outermost one ends (and it is no undo or redo), every body of the drawing
// rebuilds its table from the noted ids; the document reactor keeps one state per drawing and updates at
// once after an erase that the host performs outside a command.
#pragma once

#include <cstdint>
#include <memory>
#include <cstddef>
#include <unordered_set>
#include <vector>

#include "DbObjectId.h"
#include "PvReoBarTableApi.h"
#include "PvReoReactors.h"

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

    void beginCommand() { ++commandDepth; }
    // Lowers the count; at 0, unless it was an undo or redo, the tables are updated.
    void endCommand(bool undoOrRedo);
    // Every body of "BARTABLEBODYDICT" rebuilds its table from the changed ids and the model space's
    // elements; the changes are emptied (kept when the drawing's text style cannot be measured).
    void updateTables();
    // Appends the change unless an equal one is listed.
    void note(const TableChange& change);

private:
    // What `changes` holds, so that a command touching every bar notes each in constant time; rebuilt when
    // `changes` was emptied or filled by its own users. A hash set: a tree of 10^5 notes cost a walk of
    // scattered nodes per note.
    struct Listed {
        OdDbStub* stub;
        int32_t kind;
        bool erasing;
        bool operator==(const Listed& o) const { return stub == o.stub && kind == o.kind && erasing == o.erasing; }
    };
    struct ListedHash {
        std::size_t operator()(const Listed& l) const {
            return std::hash<const void*>()(l.stub) ^ (static_cast<std::size_t>(static_cast<uint32_t>(l.kind)) << 1) ^
                   static_cast<std::size_t>(l.erasing);
        }
    };
    std::unordered_set<Listed, ListedHash> m_listed;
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
    void noteIf(const OdDbObject* object, std::initializer_list<OdRxClass*> classes, int32_t kind, bool erasing);

    OdRxClass* m_barCut = nullptr;
    OdRxClass* m_barReference = nullptr;
    OdRxClass* m_barDefinition = nullptr;
    OdRxClass* m_formwork = nullptr;
    bool m_enabled = true;
};

class PVREOBARTABLE_API YlRcTableEditorReactor : public PvReoEditorReactor {
public:
    void databaseToBeDestroyed(OdDbDatabase*) override {}
    void beginSave(OdDbDatabase*, const char16_t*) override {}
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
