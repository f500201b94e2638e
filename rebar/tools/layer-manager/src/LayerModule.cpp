// PvReoLayerManager.orx: the module on the static module frame, its document notifications with the LISP
// function TZLOCALSTRING, and the look-up of each drawing's layer manager that every export shares.
#include <cstdio>

#include "CBaseModuleOdrx.h"
#include "CallFunctions.h"
#include "DbDatabase.h"
#include "DbDictionary.h"
#include "DbHostAppServices.h"
#include "EdCommandStack.h"
#include "LayerExports.h"
#include "LayerInternal.h"
#include "OdError.h"
#include "OvEd.h"
#include "OvHost.h"
#include "OvRxModule.h"
#include "RxDynamicLinker.h"
#include "config/ini_config.h"
#include "sds.h"
#include "win/file.h"
#include "win/text.h"

using namespace layermanager;

namespace {

// One name serves three purposes: the entry of the named-object dictionary, the manager's entry
// inside that inner dictionary, and the command group TermModule removes. Changing it would leave
// the managers stored in existing drawings unfound.
const char16_t kManagerKey[] = u"YLRCLAYERMANAGER";

// ---- LISP functions of the module: a function's code is its index.
int32_t TzLocalString()
{
    // Stays empty when no argument is a short or long integer, so LISP then gets "".
    char16_t buffer[1024] = {};
    for (const sds_resbuf* rb = sds_getargs(); rb; rb = rb->rbnext) {
        int32_t id = 0;
        if (rb->restype == RTSHORT)
            id = rb->resval.rint;
        else if (rb->restype == RTLONG)
            id = rb->resval.rlong;
        else
            continue;
        // Cleared for each argument: with several integers the last one decides the answer, and no
        // text of an earlier one shines through.
        buffer[0] = 0;
        CallTzODBCStringW(22, id, buffer, 1024, 0, nullptr, 0);
        buffer[1023] = 0;
    }
    sds_retstr(buffer);
    return RTNORM;
}

// The index ties three places together: PvReoLoadDwg defines a function under it, DispatchLisp
// gets it back from the host, and undefineLispFunctions takes it back under the same number.
struct LispFunction {
    const char16_t* name;
    int32_t (*function)();
};
const LispFunction kLispFunctions[] = {{u"TZLOCALSTRING", TzLocalString}};
constexpr int32_t kLispCount = static_cast<int32_t>(sizeof kLispFunctions / sizeof kLispFunctions[0]);

// Callback 5: the host's call of a LISP function.
int32_t DispatchLisp()
{
    try {
        // The default answer is nothing; a function that has a result sets it afterwards, as
        // TzLocalString does with sds_retstr.
        sds_retvoid();
        const int32_t code = sds_getfuncode();
        // With the one entry of today only code 0 passes; code 1 would already read behind the
        // table.
        if (code < 0 || code >= kLispCount) return RTERROR;
        return kLispFunctions[code].function() == RTNORM ? RSRSLT : RSERR;
    } catch (...) {
        return RSERR;
    }
}

// ---- module callbacks
void InitModule()
{
    OdRxDynamicLinker* linker = odrxDynamicLinker();
    if (!linker) return;
    // The base plug-in is loaded only when it is not there yet. A failed load is printed and the
    // class is registered all the same.
    if (linker->getModule(OdString(u"PvReoBase.orx")).isNull()) {
        try {
            linker->loadModule(OdString(u"PvReoBase.orx"), false);
        } catch (const OdError& e) {
            ovPrintf(u"%s\n", e.description().c_str());
        }
    }
    YlRcLayerManager::rxInit();
}

// Also runs after an InitModule that left early without a linker, when the class was never
// registered; that is why the failure of rxUninit is swallowed and the command group still goes.
void TermModule()
{
    try {
        YlRcLayerManager::rxUninit();
    } catch (const OdError&) {
        // not registered: nothing to take back
    }
    if (OdEdCommandStack* commands = odedRegCmds()) commands->removeGroup(OdString(kManagerKey));
}

// Nothing to do here: the LISP functions of a drawing are defined by the export PvReoLoadDwg.
void LoadDocument() {}
int32_t undefineLispFunctions();
// Not through the export: other plug-ins export PvReoUnloadDwg too.
void UnloadDocument() { undefineLispFunctions(); }
int32_t IgnoreNotification(OvRxModule*, int32_t, void*) { return 0; }

// The LISP text of a path: in double quotes, with '"' and '\' escaped.
std::u16string lispString(const std::u16string& text)
{
    // A backslash starts an escape in a LISP string, so a\b becomes "a\\b" and a quote inside the
    // text cannot end the string early.
    std::u16string out = u"\"";
    for (char16_t c : text) {
        if (c == u'"' || c == u'\\') out += u'\\';
        out += c;
    }
    return out + u"\"";
}

OdDbDatabase* workingDatabase() { return oddbHostAppServices()->workingDatabase(); }

}  // namespace

// ---- exports of the module

extern "C" PVREOLAYERMANAGER_API OdRxModule* odrxCreateModuleObject(HMODULE& module)
{
    try {
        return static_cast<OdRxModule*>(
            getRxModule(module, InitModule, TermModule, LoadDocument, UnloadDocument,
                        reinterpret_cast<OvRxModule::Callback>(&DispatchLisp),
                        reinterpret_cast<OvRxModule::Callback>(&IgnoreNotification),
                        reinterpret_cast<OvRxModule::Callback>(&IgnoreNotification)));
    } catch (...) {
        return nullptr;
    }
}

extern "C" PVREOLAYERMANAGER_API void odrxGetAPIVersion(int32_t& major, int32_t& minor, int32_t& majorBuild,
                                                        int32_t& minorBuild)
{
    major = 3;
    minor = 8;
    majorBuild = 1;
    minorBuild = 0;
}

// The base plug-in calls both document exports as int32_t(): the answer is 0.
int32_t PvReoLoadDwg()
{
    try {
        // Before the search for the menu file, so that TZLOCALSTRING is defined even when the
        // configuration or the menu is missing.
        for (int32_t i = 0; i < kLispCount; ++i) sds_defun(kLispFunctions[i].name, i);
        std::u16string folder;
        try {
            GetUserDataLanguageFolder(folder);
        } catch (...) {
            return 0;  // no configuration: no menu file either
        }
        const std::u16string menu = folder + u"\\Menu\\MOBREL-BASIC.mnl";
        // Opened only to learn whether the file is there; without it no load expression is sent.
        FILE* file = win::openFile(menu, u"rb");
        if (!file) return 0;
        std::fclose(file);
        std::u16string path = menu;
        for (char16_t& c : path)
            if (c == u'\\') c = u'/';
        // The slashes are already turned forward, so the host gets (load
        // "folder/Menu/MOBREL-BASIC.mnl") with no backslash left to escape.
        sds_sendmessage((u"(load " + lispString(path) + u")").c_str());
    } catch (...) {
    }
    return 0;
}

// The host's LISP functions are the current drawing's: a drawing closed behind it (the base plug-in makes it
// the working one for the call) leaves them to the current drawing.
int32_t PvReoUnloadDwg()
{
    OvApDocManager* documents = ovDocManagerPtr();
    OvApDocument* current = documents ? documents->curDocument() : nullptr;
    OdDbDatabase* closing = workingDatabase();
    // Skipped only when both drawings are known and differ. Without a current document the
    // functions are taken back.
    if (current && closing && current->database() != closing) return RTNORM;
    return undefineLispFunctions();
}

namespace {
int32_t undefineLispFunctions()
{
    try {
        for (int32_t i = 0; i < kLispCount; ++i) sds_undef(kLispFunctions[i].name, i);
    } catch (...) {
    }
    return RTNORM;
}
}  // namespace

// ---- the drawing's layer manager

namespace layermanager {

OdDbObjectId FindLayerManagerId(OdDbDatabase* database)
{
    if (!database) return OdDbObjectId();
    // A missing entry, or one that is not a dictionary, casts to null and ends the search with a
    // null id.
    OdDbDictionaryPtr named =
        OdDbDictionary::cast(database->getNamedObjectsDictionaryId().openObject(OdDb::kForRead));
    if (named.isNull()) return OdDbObjectId();
    OdDbDictionaryPtr inner = OdDbDictionary::cast(named->getAt(OdString(kManagerKey), OdDb::kForRead));
    if (inner.isNull()) return OdDbObjectId();
    // Stays null for an empty inner dictionary, which GetLayerManagerId takes as an entry to be
    // removed.
    OdDbObjectId last;
    for (OdDbDictionaryIteratorPtr it = inner->newIterator(OdRx::kDictSorted); !it->done(); it->next())
        last = it->objectId();
    return last;
}

void EraseLayerManagerEntry()
{
    OdDbDatabase* database = workingDatabase();
    if (!database) return;
    OdDbDictionaryPtr named =
        OdDbDictionary::cast(database->getNamedObjectsDictionaryId().openObject(OdDb::kForWrite));
    if (named.isNull()) return;
    // The whole inner dictionary is erased, not just the manager in it.
    OdDbObjectPtr inner = named->getAt(OdString(kManagerKey), OdDb::kForWrite);
    if (!inner.isNull()) inner->erase();
}

// Answers in one of three ways: makes a new entry, returns the id of a manager already reconciled,
// or reconciles one read from a drawing first. Null means that no usable manager could be had.
OdDbObjectId GetLayerManagerId(OdDbDatabase* database)
{
    if (!database) return OdDbObjectId();
    OdDbDictionaryPtr named =
        OdDbDictionary::cast(database->getNamedObjectsDictionaryId().openObject(OdDb::kForWrite));
    if (named.isNull()) return OdDbObjectId();
    OdDbDictionaryPtr inner = OdDbDictionary::cast(named->getAt(OdString(kManagerKey), OdDb::kForWrite));
    if (inner.isNull()) {
        // A new entry: the manager from the layer standard files, the first key word active.
        inner = OdDbDictionary::createObject();
        named->setAt(OdString(kManagerKey), inner.get());
        named.release();
        YlRcLayerManagerPtr manager = YlRcLayerManager::createObject();
        // The manager enters the dictionary only after both files are read, so a half-filled one
        // is never stored.
        if (!manager->readBDT(u"BLAYKEY.BDT") || !manager->readBIN(u"BLAYUSER.BIN")) return OdDbObjectId();
        if (TZdataBDT* first = manager->keyWords()) {
            // Copied first, so that the setters do not work on pointers into the manager's own
            // chain.
            const std::u16string keyWord = first->keyWord(), group = first->group();
            manager->setActKeyWord(keyWord.c_str());
            manager->setActGroup(group.c_str());
        }
        const OdDbObjectId id = inner->setAt(OdString(kManagerKey), manager.get());
        manager->First();
        if (id.isNull()) {
            // Given up before EraseLayerManagerEntry opens the same dictionary again.
            inner.release();
            EraseLayerManagerEntry();
        }
        return id;
    }
    // Both dictionaries are let go because the calls below open them anew, for read or for write.
    inner.release();
    named.release();

    const OdDbObjectId id = FindLayerManagerId(database);
    if (id.isNull()) {
        EraseLayerManagerEntry();
        return OdDbObjectId();
    }
    OdDbObjectPtr object;
    const OdResult opened = id.openObject(object, OdDb::kForWrite);
    // The entry points to an object that no longer exists: it is dropped and the call starts over,
    // now through the branch that makes a new manager. Any other failure to open answers null
    // below and leaves the drawing as it is.
    if (opened == eWasPermanentlyErased) {
        EraseLayerManagerEntry();
        return GetLayerManagerId(database);
    }
    YlRcLayerManagerPtr manager = YlRcLayerManager::cast(object.get());
    if (opened != eOk || manager.isNull()) return OdDbObjectId();
    if (!manager->isFirst()) return id;

    // Read from a drawing: reconciled once with its key-word file.
    std::u16string path;
    if (!LocateDataFile(u"TZRCBIN", manager->FileBDT(), path)) return OdDbObjectId();
    char16_t found[261] = {};
    // As compareBDT answers: 1 when the groups agree, 0 when one differs, -1 when the file cannot
    // be located or read. It stays 0 when the host does not find the file, since LocateDataFile
    // also makes paths for files that do not exist.
    int32_t compared = 0;
    if (sds_findfile(path.c_str(), found, 260) == RTNORM) compared = manager->compareBDT();
    // Nothing to compare with: the stored manager is discarded and rebuilt from the standard
    // files.
    if (compared == -1) {
        manager->erase();
        manager.release();
        object.release();
        EraseLayerManagerEntry();
        return GetLayerManagerId(database);
    }
    // Agreement skips setKeyWords; otherwise its answer decides, and 0 gives up with a null id.
    // First() is reached only on success, so a failed reconciliation is tried again by the next
    // call.
    if (compared == 1 || manager->setKeyWords(0) != 0) {
        manager->First();
        return id;
    }
    return OdDbObjectId();
}

YlRcLayerManagerPtr OpenLayerManager(int mode)
{
    // Even a read can change the drawing here, because the look-up may make or reconcile the
    // manager. Its own pointers are gone on return, so the object can then be opened in the mode
    // asked for.
    const OdDbObjectId id = GetLayerManagerId(workingDatabase());
    if (id.isNull()) return YlRcLayerManagerPtr();
    OdDbObjectPtr object;
    if (id.openObject(object, mode == 1 ? OdDb::kForWrite : OdDb::kForRead) != eOk) return YlRcLayerManagerPtr();
    return YlRcLayerManager::cast(object.get());
}

}  // namespace layermanager
