// Loading the translation tables into the text map, shared by both back ends.
#include "TzDb.h"

#include "win/file.h"
#include "win/module.h"
#include "win/text.h"

namespace tzodbc {

// Fills the text map from the tables Strings and Commands and reports looked-up texts to a
// translation assistant. load() drives the back end through its hooks: open, language names,
// column names, one query per table, close. Each row read comes back through storeRow, which turns
// cells into an entry, and addRow files it under project, dialog and control. The position in this
// table is the group number callers pass, so 9 is BAR; the name is also the project key in the
// map, so neither order nor spelling may change.
const Project kProjects[kGroupCount] = {
    {u"COMMANDS", nullptr, nullptr},
    {u"LAYERKEYS", nullptr, nullptr},
    {u"ATTRIBUTES", nullptr, nullptr},
    {u"COMMONTEXT", nullptr, nullptr},
    {u"WINCONTROLS", nullptr, nullptr},
    {u"RESERVE6", nullptr, nullptr},
    {u"RESERVE7", nullptr, nullptr},
    {u"RESERVE8", nullptr, nullptr},
    {u"RESERVE9", nullptr, nullptr},
    {u"BAR", u"PvReoBar.tzr", nullptr},
    {u"BAREDIT", u"PvReoBarEdit.tzr", nullptr},
    {u"BARSUMMARY", u"PvReoBarSummary.tzr", nullptr},
    {u"BASE", u"PvReoBase.tzr", nullptr},
    {u"CONCRETE", u"PvReoConcrete.tzr", nullptr},
    {u"CUTVIEW", u"PvReoCutView.tzr", nullptr},
    {u"DESCRIPTION", u"PvReoDescription.tzr", nullptr},
    {u"DIMENSIONS", u"PvReoDimensions.tzr", nullptr},
    {u"EDIT", u"PvReoEdit.tzr", nullptr},
    {u"FORMWORK", u"PvReoFormwork.tzr", nullptr},
    {u"INFO", u"PvReoInfo.tzr", nullptr},
    {u"INSERT", u"PvReoInsert.tzr", nullptr},
    {u"ITEMMANAGER", u"PvReoItemManager.tzr", nullptr},
    {u"LAYERMANAGER", u"PvReoLayerManager.tzr", nullptr},
    {u"MODULE", u"PvReoModule.tzr", nullptr},
    {u"SETVIEW", u"PvReoSetView.tzr", nullptr},
    {u"TABLE", u"PvReoBarTable.tzr", nullptr},
    {u"VIEWEX", u"PvReoViewEx.tzr", nullptr},
    {u"STEELTZR", u"PvReoSteel.tzr", nullptr},
};

// A directory does not count as a file, and a path whose attributes cannot be read counts as
// missing.
bool fileExists(const std::u16string& windowsPath) {
    const DWORD attributes = GetFileAttributesW(windowsPath.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

namespace {

bool sameNoCase(const std::u16string& a, const char16_t* b) { return win::compareNoCase(a, b) == 0; }

// A language name comes from the database's own content and is put into the query as a column name:
// it is taken only when it names a column of the table, and then in the table's own spelling.
std::optional<std::u16string> columnOf(const std::vector<std::u16string>& columns, const std::u16string& name) {
    // The name is later put between square brackets, where a "]" would end it early, so a column
    // containing one is refused.
    for (const std::u16string& c : columns)
        if (win::compareNoCase(c, name) == 0 && c.find(u']') == std::u16string::npos) return c;
    return std::nullopt;
}

}  // namespace

TzDbBase::TzDbBase(int32_t uiLanguageId, HWND mainWindow, int32_t assistLanguageId)
    : uiLanguageId_(uiLanguageId), assistLanguageId_(assistLanguageId), mainWindow_(mainWindow) {}

int32_t TzDbBase::load(bool loadTexts, const std::u16string& folder) {
    // Success without a database: the map stays empty and the language names keep their defaults
    // CZ and DEV.
    if (!loadTexts) return 1;
    if (!open(folder)) return 0;

    uiName_.clear();
    std::optional<std::u16string> name = languageName(uiLanguageId_);
    // Holds the outcome of the latest lookup: when an assist language is set, its lookup replaces
    // that of the UI language, and the SQLite result below follows it.
    bool lastFound = name.has_value();
    if (name) uiName_ = *name;
    assistName_.clear();
    if (assistLanguageId_ != -1) {
        name = languageName(assistLanguageId_);
        lastFound = name.has_value();
        if (name) assistName_ = *name;
    }
    // Reached when the id has no row or its name is null or empty; texts are then read from the CZ
    // column.
    if (uiName_.empty()) uiName_ = u"CZ";

    bool commandsOpened = false;
    // The order matters for equal keys: Commands is read last, so its rows replace those of
    // Strings.
    for (const char16_t* table : {u"Strings", u"Commands"}) {
        std::u16string query;
        // DEV is already the fourth column, so four are enough; storeRow copies it into the UI and
        // CZ texts. No assist column is read in this case.
        if (sameNoCase(uiName_, u"DEV")) {
            query = win::format(u"SELECT [%s], [%s], [%s], [DEV] FROM %s", u"ProjectName", u"IdDialog", u"IdControl",
                                table);
        } else {
            const std::vector<std::u16string> cols = columns(table);
            const std::optional<std::u16string> ui = columnOf(cols, uiName_);
            // An assist column is added only if it differs from DEV and the UI language. With EN
            // and DE the row is project, dialog, control, DEV, EN, CZ, DE, which puts the assist
            // text at index 6. If either column is missing, the query stays empty.
            if (!assistName_.empty() && !sameNoCase(assistName_, u"DEV") &&
                win::compareNoCase(assistName_, uiName_) != 0) {
                const std::optional<std::u16string> assist = columnOf(cols, assistName_);
                if (ui && assist)
                    query = win::format(u"SELECT [%s], [%s], [%s], [DEV], [%s], [CZ], [%s] FROM %s", u"ProjectName",
                                        u"IdDialog", u"IdControl", ui->c_str(), assist->c_str(), table);
            } else if (ui) {
                query = win::format(u"SELECT [%s], [%s], [%s], [DEV], [%s], [CZ] FROM %s", u"ProjectName",
                                    u"IdDialog", u"IdControl", ui->c_str(), table);
            }
        }
        // A language that is no column of the table skips the table, as a query that cannot be opened does.
        const bool opened = !query.empty() && run(query);
        // The first letter tells the two tables apart; only the outcome for Commands is kept.
        if (table[0] == u'C') commandsOpened = opened;
    }
    close();
    // The back ends judge success differently: ODBC by whether the Commands query opened, SQLite
    // by the last language lookup. A failure on Strings alone does not fail the load.
    if (odbc()) return commandsOpened ? 1 : 0;
    return lastFound ? 1 : 0;
}

// Cells are taken by position, in the column order of the queries in load(). Rows with fewer than
// four cells are dropped, and a null or non-text cell counts as empty text.
void TzDbBase::storeRow(const std::vector<Cell>& cells) {
    const size_t count = cells.size();
    if (count < 4) return;
    auto text = [](const Cell& c) { return (!c.null && c.isText) ? c.text : std::u16string(); };
    auto holdsText = [](const Cell& c) { return !c.null && c.isText; };

    TextEntry entry;
    entry.dev = text(cells[3]);
    entry.ui = count > 4 ? text(cells[4]) : entry.dev;
    entry.cz = count > 5 ? text(cells[5]) : entry.dev;
    bool hasAssist = count > 6;
    if (hasAssist) {
        entry.assist = text(cells[6]);
        // Polish under translation: an assist text that is only the untranslated DEV text is no assist text.
        if (assistLanguageId_ == 1045 && !sameNoCase(uiName_, u"CZ") && holdsText(cells[3]) && holdsText(cells[4]) &&
            holdsText(cells[6]) && entry.dev != entry.ui && entry.assist == entry.dev) {
            // Example: DEV "Bar", UI "Pręt", assist "Bar" loses its assist text, so "Pręt" is
            // shown. The flag must go as well, since the ODBC branch below looks at the cell and
            // not at the text.
            hasAssist = false;
            entry.assist.clear();
        }
    }
    if (odbc()) {
        // For this language a null UI cell falls back to the DEV text; an empty but non-null one
        // stays empty.
        if (count > 4 && uiLanguageId_ == 1051 && cells[4].null) entry.ui = entry.dev;
        // Over ODBC an assist cell that is empty but not null is still used and shows as empty
        // text; the SQLite branch needs a non-empty one.
        entry.useAssist = hasAssist && !cells[6].null;
    } else {
        entry.useAssist = hasAssist && !entry.assist.empty();
    }
    // A null id reads as 0. Ids are reduced to 32 bits, so -1 is stored as 4294967295, the key
    // findEntry computes for it.
    addRow(text(cells[0]), static_cast<uint32_t>(cells[1].number), static_cast<uint32_t>(cells[2].number),
           std::move(entry));
}

// A repeated key: the later row replaces the whole entry, assist text and flag included, so an entry
// never mixes texts of two rows.
void TzDbBase::addRow(const std::u16string& project, uint32_t dialogId, uint32_t controlId, TextEntry entry) {
    map_[project][dialogId][controlId] = std::move(entry);
}

void TzDbBase::notifyAssistant(const TextEntry& entry, int32_t id, int32_t group, int32_t dialogId, HWND window,
                               int32_t flags) const {
    // Groups 1 and 2 are not reported, nor are searches, which have a bit set in the second byte
    // of flags.
    if (group == 1 || group == 2 || (flags & 0xFF00) != 0) return;
    if (group < 0 || group >= kGroupCount) return;
    // Finds the assistant only if it is already loaded, and takes no reference to it.
    HMODULE assistant = GetModuleHandleW(u"PvTranslationx64.dll");
    if (assistant == nullptr) return;
    using StringTranslated = void (*)(int32_t, const char16_t*, const char16_t*, int32_t, const char16_t*, int32_t,
                                      HWND);
    auto fn = reinterpret_cast<StringTranslated>(reinterpret_cast<void*>(GetProcAddress(assistant, "stringTranslated")));
    if (fn == nullptr) return;
    // The pointers lead into the store's own strings, so they hold only as long as the store does.
    fn(12, entry.shown().c_str(), assistName_.c_str(), id, kProjects[group].name, dialogId, window);
}

}  // namespace tzodbc
