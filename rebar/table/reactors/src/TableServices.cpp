#include "TableServices.h"

#include <cstring>
#include <string>

#include "DbDictionary.h"
#include "DbHostAppServices.h"
#include "DrawingHelpers.h"
#include "OvEd.h"
#include "PvReoDbObjectPointer.h"
#include "TableReactors.h"
#include "YlShBarFreeLengthTableBody.h"
#include "YlShTable.h"
#include "sds.h"

namespace {

constexpr size_t kStyleNameLimit = 255;

struct StyleDialog {
    std::u16string savedStyle;
    void (*callback)(const char16_t*) = nullptr;
    OdSmartPtr<YlRcTableEditorReactor> watcher;
};
StyleDialog g_style;

// The ids of "BARTABLEBODYDICT" of the drawing, in the dictionary's order.
OdArray<OdDbObjectId> bodyIds(OdDbDatabase* database) {
    OdArray<OdDbObjectId> ids;
    if (!database) return ids;
    OdDbDictionaryPtr named = OdDbDictionary::cast(database->getNamedObjectsDictionaryId().openObject());
    if (named.isNull()) return ids;
    OdDbDictionaryPtr dict = OdDbDictionary::cast(named->getAt(OdString(u"BARTABLEBODYDICT"), OdDb::kForRead));
    if (dict.isNull()) return ids;
    for (OdDbDictionaryIteratorPtr it = dict->newIterator(); !it->done(); it->next()) ids.append(it->objectId());
    return ids;
}

std::u16string textStyleVariable() {
    sds_resbuf value{};
    std::u16string name;
    if (sds_getvar(u"TEXTSTYLE", &value) == RTNORM && value.restype == RTSTR && value.resval.rstring) {
        name = value.resval.rstring;
        std::free(value.resval.rstring);
    }
    if (name.size() > kStyleNameLimit) name.resize(kStyleNameLimit);
    return name;
}

void setTextStyleVariable(const std::u16string& name) {
    sds_resbuf value{};
    value.restype = RTSTR;
    value.resval.rstring = const_cast<char16_t*>(name.c_str());
    sds_setvar(u"TEXTSTYLE", &value);
}

}  // namespace

bool changeIdFreeLenTbl(OdDbObjectId* oldId, OdDbObjectId* newId) {
    if (!oldId || !newId || !oldId->isValid() || !newId->isValid()) return false;
    OdDbDatabase* database = oldId->database();
    if (!database) return false;
    for (const OdDbObjectId& id : bodyIds(database)) {
        PvReoDbObjectPointer<YlShBarFreeLengthTableBody> body(id, OdDb::kForWrite);
        if (body.openStatus() != eOk) continue;
        OdDbObjectId item;
        body.object()->GetItemId(item);
        if (item != *oldId) continue;
        body.object()->setItemIdChanged(true);
        body.object()->SetItemId(*newId);
    }
    return true;
}

void changeDocTbl() {
    OdDbDatabase* database = oddbHostAppServices()->workingDatabase();
    OdArray<OdDbObjectId> tables;
    for (const OdDbObjectId& id : bodyIds(database)) {
        PvReoDbObjectPointer<YlShBarTableBody> body(id, OdDb::kForRead);
        if (body.openStatus() != eOk) continue;
        const OdDbObjectId table = body.object()->getTableId();
        if (table.isValid() && !tables.contains(table)) tables.append(table);
    }
    for (const OdDbObjectId& id : tables) {
        PvReoDbObjectPointer<YlShTable> table(id, OdDb::kForWrite);
        if (table.openStatus() == eOk) table.object()->assertWriteEnabled(true, true);
    }
}

// The module's own calls take this one: another plug-in exports SendString too.
static intptr_t sendToCurrentDocument(const char16_t* text) {
    OvApDocManager* documents = ovDocManagerPtr();
    return SendStringToExecute(documents ? documents->curDocument() : nullptr, text, 1, 0);
}

intptr_t SendString(const char16_t* text) { return sendToCurrentDocument(text); }

intptr_t StartStyleDlg(void (*callback)(const char16_t* style), const char16_t* style) {
    // One dialog at a time: a second one would lose the first one's saved style and leave its watcher.
    if (!g_style.watcher.isNull()) return 0;
    g_style.savedStyle = textStyleVariable();
    setTextStyleVariable(style ? style : u"");
    g_style.callback = callback;
    g_style.watcher = OdRxObjectImpl<YlRcTableEditorReactor>::createObject();
    g_style.watcher->setWatchStyle(true);
    if (OvEditor* editor = ovEditor) editor->addReactor(g_style.watcher.get());
    return sendToCurrentDocument(u"'_EXPFONTS\n");
}

void StyleDialogEnd() {
    const std::u16string current = textStyleVariable();
    if (!g_style.watcher.isNull()) {
        // The watcher may be the reactor running this: it lives until the notification returns.
        OdSmartPtr<YlRcTableEditorReactor> keep = g_style.watcher;
        if (OvEditor* editor = ovEditor) editor->removeReactor(keep.get());
        g_style.watcher.release();
    }
    setTextStyleVariable(g_style.savedStyle);
    if (auto callback = g_style.callback) {
        g_style.callback = nullptr;
        callback(current.c_str());
    }
}

bool UpdateTablesContents() {
    // A change made outside any command (the item manager's window renumbering) meets no command end that
    // would bring the tables up to date: a save right after it would file tables naming the old marks.
    try {
        TableDocState* state = CurrentTableState();
        if (state && state->commandDepth == 0 && state->database &&
            state->database == oddbHostAppServices()->workingDatabase())
            state->bringUpToDate();
    } catch (...) {
    }
    return true;
}
