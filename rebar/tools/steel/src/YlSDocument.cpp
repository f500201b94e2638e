/*
 * Holds the data that the panes of the steel profile browser share: the root with its profiles,
 * the fixed view handles, the icon lists, the history, the current handle and the pane sizes. The
 * constructor builds the root, views and icon lists; loadProfiles then opens the database and adds
 * the profiles, whose items are loaded only when their children are enumerated. The queries for
 * name, column text, image and children choose by the handle's kind and accept null. Current item,
 * shape and view number are all derived from the one current handle, so changing it changes all
 * three.
 */
#include "YlSDocument.h"

#include <algorithm>

#include "win/resource.h"

#include "SteelFolders.h"
#include "SteelShared.h"
#include "win/text.h"

namespace {

// Number and variant together form the search key. findViewHandleByKey returns the first match, so
// each pair may stand in the table only once.
struct ViewKey {
    int32_t view;
    bool variant;
    int32_t text;
};
// In the order the views are created and searched.
const ViewKey kViews[] = {{0, false, 324}, {2, false, 325}, {2, true, 329}, {4, true, 327},
                          {1, false, 326}, {1, true, 330},  {3, true, 328}};

// The offered tables, in the browser's order; a text id names the tables whose display name is ours.
struct OfferedTable {
    const char16_t* name;
    // With 0 the display name comes from the language column of the master table; any other value
    // is loaded through LoadSteelText.
    int32_t text;
};
const OfferedTable kTables[] = {
    {u"EXT_I", 0},
    {u"EXT_IPE", 0},
    {u"EXT_HEB", 0},
    {u"EXT_HEA", 0},
    {u"EXT_HEM", 0},
    {u"EXT_Channels", 0},
    {u"EXT_UPE_Section", 0},
    {u"EXT_CZ_UPE", 346},
    {u"EXT_UE_CSN425571", 357},
    {u"EXT_Angle_eq", 0},
    {u"EXT_Angle_uneq", 0},
    {u"EXT_T", 0},
    {u"EXT_Pipe", 347},
    {u"EXT_CZ_Pipe", 348},
    {u"EXT_RHS_Sections_rectang_c", 349},
    {u"EXT_RHS_Sections_rectang_w", 350},
    {u"EXT_RHS_Sections_square_c", 351},
    {u"EXT_RHS_Sections_square_w", 352},
    {u"EXT_Round", 0},
    {u"EXT_Square", 0},
};

// The kind letters and the columns after the designation that a profile of that kind loads and lists.
struct KindColumns {
    char16_t letter;
    // setShapeKind puts column 0 in front of these, so a profile of kind Q ends up with 0, 5, 6.
    std::vector<int32_t> columns;
};
// The position in this table is the shapeKind stored in a profile. kItemIcons is indexed by the
// same number and the form picks its outline by it, so the order can't be changed here alone. The
// first row also serves subtypes that match no letter.
const KindColumns kKinds[8] = {
    {u'I', {5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
    {u'U', {5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
    {u'W', {5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
    {u'T', {5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
    {u'O', {5, 6}},
    {u'Q', {5, 6}},
    {u'H', {5, 6, 7, 8, 9}},
    {u'D', {5}},
};

// The icons in the order they are added to both image lists, so an index serves both.
const int32_t kIconOrder[11] = {205, 206, 204, 211, 212, 213, 214, 217, 215, 216, 210};
// The icon of an item by its shape kind.
const int32_t kItemIcons[8] = {204, 211, 212, 213, 214, 217, 215, 216};

}  // namespace

HICON loadSteelIcon(int32_t id)
{
    HINSTANCE module = AfxGetResourceHandle();
    const LPCWSTR name = MAKEINTRESOURCEW(static_cast<uintptr_t>(id));
    return module && FindResourceW(module, name, RT_ICON) ? LoadIconW(module, name) : nullptr;
}

namespace {

// Gives the position in kIconOrder: 205 yields 0, 211 yields 3, 210 yields 10. An id outside the
// table yields -1.
int32_t iconIndex(int32_t resource)
{
    for (int32_t i = 0; i < 11; ++i)
        if (kIconOrder[i] == resource) return i;
    return -1;
}

// Compares the whole subtype with each letter, ignoring case: "u" gives kind 1, while an empty or
// longer text such as "UX" matches nothing and stays at kind 0. The subtype must therefore be set
// before this runs.
void setShapeKind(YlSHandleProfile& profile)
{
    profile.shapeKind = 0;
    for (int32_t kind = 0; kind < 8; ++kind) {
        const char16_t letter[2] = {kKinds[kind].letter, 0};
        if (win::compareNoCase(std::u16string_view(profile.subType), std::u16string_view(letter)) == 0) {
            profile.shapeKind = kind;
            break;
        }
    }
    // Assigned, not appended, so a second call replaces the columns instead of doubling them.
    profile.columnIds = {0};
    const std::vector<int32_t>& columns = kKinds[profile.shapeKind].columns;
    profile.columnIds.insert(profile.columnIds.end(), columns.begin(), columns.end());
}

// Cuts out only the mark itself, in exactly this spelling. The spaces around it stay, so "A DIN
// 997 B" keeps two spaces between A and B.
std::u16string withoutDin997(std::u16string text)
{
    static const std::u16string kDin = u"DIN 997";
    for (size_t at = text.find(kDin); at != std::u16string::npos; at = text.find(kDin, at)) text.erase(at, kDin.size());
    return text;
}

// Ids are compared whole, and any id other than 9 and 1045 falls through to the last column. The
// result is a column name that becomes part of the SQL text.
const char16_t* languageColumn(int32_t localeId)
{
    if (localeId == 9) return u"EnglishInternational";
    if (localeId == 1045) return u"Polish";
    return u"Cesky";
}

}  // namespace

// Null sorts before every string and equals only null. These cases are settled first because
// building a string view from a null pointer is undefined.
int compareNoCase(const char16_t* a, const char16_t* b)
{
    if (!a || !b) return a == b ? 0 : (a ? 1 : -1);
    return win::compareNoCase(std::u16string_view(a), std::u16string_view(b));
}

YlSDocument::YlSDocument()
{
    // The icons of the plug-in's resource library; one that is missing leaves its place empty.
    m_smallImages.Create(16, 16, ILC_COLOR24 | ILC_MASK, 11, 1);
    m_largeImages.Create(32, 32, ILC_COLOR24 | ILC_MASK, 11, 1);
    for (int32_t i = 0; i < 11; ++i) {
        for (int size : {16, 32}) {
            HICON icon = loadSteelIcon(kIconOrder[i]);
            if (!icon) continue;
            (size == 16 ? smallIcon : largeIcon)[i] = (size == 16 ? m_smallImages : m_largeImages).Add(icon);
            DestroyIcon(icon);
        }
    }
    for (const OfferedTable& table : kTables) m_tableNames.emplace_back(table.name);
    // The root and the views are held by plain pointers that this object owns; the destructor
    // deletes them.
    m_root = new YlSHandleMobrel(this);
    for (const ViewKey& key : kViews) {
        auto* view = new YlSHandleView(this, key.view, key.variant);
        OdString name;
        view->name = LoadSteelText(name, key.text);
        m_viewHandles.push_back(view);
    }
}

// The handles go before the database is closed. The history stores plain pointers to items and
// deletes nothing itself.
YlSDocument::~YlSDocument()
{
    delete m_root;
    m_root = nullptr;
    for (YlSHandleView* view : m_viewHandles) delete view;
    m_viewHandles.clear();
    m_profileDb.close();
}

// Kind 1 is the 16 pixel list and kind 2 the 32 pixel list; other values give null. The lists
// remain members of the document, so callers must not delete them.
CImageList* YlSDocument::getImageList(int32_t kind)
{
    if (kind == 1) return &m_smallImages;
    if (kind == 2) return &m_largeImages;
    return nullptr;
}

// Returns the functor it was given or the one that enumChildren hands back. Null, views and
// unknown kinds visit nothing.
YlSEnumFunctor& YlSDocument::enumHandleChildren(YlSHandle* handle, enumFunctor& functor)
{
    if (!handle) return functor;
    switch (handle->getKind()) {
    case YlSHandle::kProfile:
        // Runs at each enumeration of a profile, so loadItems has to cope with repeated calls.
        static_cast<YlSHandleProfile*>(handle)->loadItems();
        [[fallthrough]];
    case YlSHandle::kRoot:
    case YlSHandle::kGroup:
    case YlSHandle::kItem:
        return handle->enumChildren(functor);
    default:
        return functor;
    }
}

std::u16string YlSDocument::getHandleName(YlSHandle* handle) const
{
    if (!handle) return {};
    switch (handle->getKind()) {
    case YlSHandle::kRoot:
        return u"MOBREL_S";
    case YlSHandle::kProfile:
        return static_cast<YlSHandleProfile*>(handle)->displayName;
    case YlSHandle::kGroup:
        return static_cast<YlSHandleSub*>(handle)->key;
    case YlSHandle::kItem:
        return static_cast<YlSHandleItem*>(handle)->getText(0);
    case YlSHandle::kView:
        return static_cast<YlSHandleView*>(handle)->name;
    default:
        return {};
    }
}

// The root repeats its name in every column, while profiles and groups fill only column 0. A view
// shows its own name in column 0 and takes the other columns from the item that its getItem
// returns.
std::u16string YlSDocument::getHandleColumnText(YlSHandle* handle, int32_t column) const
{
    if (!handle) return {};
    switch (handle->getKind()) {
    case YlSHandle::kRoot:
        return u"MOBREL_S";
    case YlSHandle::kProfile:
    case YlSHandle::kGroup:
        return column == 0 ? getHandleName(handle) : std::u16string();
    case YlSHandle::kItem:
        return getColumnText(static_cast<YlSHandleItem*>(handle), column);
    case YlSHandle::kView:
        if (column == 0) return getHandleName(handle);
        return getColumnText(handle->getItem(), column);
    default:
        return {};
    }
}

// View 0 shares the icon of its item's shape, and the other views use 210. For shape kind 2 the
// path is kItemIcons[2] = 212, which iconIndex turns into 4.
int32_t YlSDocument::getHandleImage(YlSHandle* handle, int32_t&) const
{
    if (!handle) return -1;
    const int32_t kind = handle->getKind();
    if (kind == YlSHandle::kRoot || kind == YlSHandle::kProfile || kind == YlSHandle::kGroup) return iconIndex(205);
    if (kind == YlSHandle::kView && static_cast<YlSHandleView*>(handle)->view != 0) return iconIndex(210);
    if (kind == YlSHandle::kItem || kind == YlSHandle::kView) {
        YlSHandleProfile* profile = handle->getProfile();
        const int32_t shape = profile ? profile->shapeKind : 0;
        // The range test keeps a shape number outside 0 to 7 from reading past the table.
        return iconIndex(shape >= 0 && shape < 8 ? kItemIcons[shape] : 204);
    }
    return -1;
}

// Tests a range, so it depends on the numeric order of the kinds: one inserted between kRoot and
// kItem would count as a parent. Nothing is loaded for the answer, so a profile without items also
// reports true.
bool YlSDocument::hasHandleChildren(YlSHandle* handle) const
{
    return handle && handle->getKind() >= YlSHandle::kRoot && handle->getKind() <= YlSHandle::kItem;
}

bool YlSDocument::getDatabasePath(std::u16string& path) const
{
    GetCommonDataFolder(path);
    path += u"\\Dat\\PemmetProfiles2012.sqlite";
    return true;
}

bool YlSDocument::loadProfiles(const std::u16string& path) { return loadProfiles(path, ConfiguredLocaleId()); }

// Returns false only if the database can't be opened. A statement that can't be prepared still
// returns true, with no profiles added.
bool YlSDocument::loadProfiles(const std::u16string& path, int32_t localeId)
{
    if (!m_profileDb.open(path.c_str(), SQLite::Database::kReadOnly)) return false;
    SQLite::StatementSelect query(m_profileDb);
    // A column name can't be a bound parameter, so it is quoted into the text, while the table
    // name is bound as ?1. One prepared statement thus serves all 20 tables.
    const std::u16string sql = u"SELECT \"TableName\",\"SubTypeName\",\"OrderBy\"," +
                               SQLite::quoteIdentifier(languageColumn(localeId)) +
                               u" FROM \"ProfileMasterTable\" WHERE \"TableName\" = ?1";
    if (!query.prepare(sql)) return true;
    for (const OfferedTable& table : kTables) {
        if (!query.bindParameter(1, table.name)) continue;
        // A table for which exec fails gets no profile and so does not appear in the browser.
        if (query.exec()) {
            auto* profile = new YlSHandleProfile;
            profile->tableName = table.name;
            std::u16string text;
            // Columns count from 0 in the order of the SELECT, so 1 is the subtype, 2 the sort
            // order and 3 the name in the chosen language. A value that can't be read leaves its
            // field as it was.
            if (query.columnValue(1, text)) profile->subType = text;
            if (query.columnValue(2, text)) profile->setOrderColumns(text);
            if (table.text) {
                OdString name;
                profile->displayName = LoadSteelText(name, table.text);
            } else if (query.columnValue(3, text)) {
                profile->displayName = withoutDin997(text);
            }
            // Has to follow the reading of the subtype, from which it derives the shape and the
            // columns.
            setShapeKind(*profile);
            m_root->addProfile(profile);
        }
        // Also done after a failed exec: SQLite accepts new bindings only on a statement that has
        // been reset.
        query.reset();
    }
    return true;
}

YlSHandleItem* YlSDocument::getCurrentItem() const { return m_currentHandle ? m_currentHandle->getItem() : nullptr; }

int32_t YlSDocument::getCurrentShapeKind() const
{
    YlSHandleProfile* profile = m_currentHandle ? m_currentHandle->getProfile() : nullptr;
    return profile ? profile->shapeKind : 0;
}

// Anything but a view reads as 0, which the form treats like the cross section; other numbers make
// it switch to its side view settings.
int32_t YlSDocument::getCurrentViewNumber() const
{
    if (!m_currentHandle || m_currentHandle->getKind() != YlSHandle::kView) return 0;
    return static_cast<YlSHandleView*>(m_currentHandle)->view;
}

// The profile's flag for this view number selects the variant; without an item it is false. As
// kViews lists views 3 and 4 only as variants, a profile without the flag gets null for them.
YlSHandleView* YlSDocument::findViewHandle(int32_t view, YlSHandle* handle) const
{
    YlSHandleItem* item = handle ? handle->getItem() : nullptr;
    YlSHandleProfile* profile = item ? item->getProfile() : nullptr;
    const bool variant = profile && profile->getViewFlag(view);
    return findViewHandleByKey(view, variant);
}

YlSHandleView* YlSDocument::findViewHandleByKey(int32_t view, bool variant) const
{
    for (YlSHandleView* handle : m_viewHandles)
        if (handle->view == view && handle->variant == variant) return handle;
    return nullptr;
}

// The result tells whether an entry was added, not where it stands. With A, B, C in the history,
// pushing C to the front gives C, A, B and returns false; appending C changes nothing and also
// returns false.
bool YlSDocument::addToHistory(YlSHandleItem* item, bool front)
{
    YlSHandleProfile* profile = item ? item->getProfile() : nullptr;
    if (!profile) return false;
    const std::pair<YlSHandleProfile*, YlSHandleItem*> entry(profile, item);
    const auto present = std::find(m_history.begin(), m_history.end(), entry);
    if (present != m_history.end()) {
        // Moves the entry to the front and shifts those before it by one, keeping their order.
        if (front) std::rotate(m_history.begin(), present, present + 1);
        return false;
    }
    m_history.insert(front ? m_history.begin() : m_history.end(), entry);
    return true;
}

bool YlSDocument::appendHistory(YlSHandleItem* item) { return addToHistory(item, false); }

bool YlSDocument::pushHistoryFront(YlSHandleItem* item) { return addToHistory(item, true); }

// The tree and the form must have a positive size in any case; the other three count only while
// they are shown. If this fails, the frame falls back to default sizes.
bool YlSDocument::hasValidLayout() const
{
    return paneSizes[kTree] > 0 && (!isList || paneSizes[kList] > 0) && (!isPreview || paneSizes[kPreview] > 0) &&
           (!isDetails || paneSizes[kDetails] > 0) && paneSizes[kForm] > 0;
}
