// The insertion settings, window layout, last choice and history in TZ_INSERT_S.DAT, an initialisation
// file read and written key by key. Everything is read into a local copy first and taken over whole.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "SteelFolders.h"
#include "YlSDocument.h"
#include "config/ini_config.h"
#include "win/file.h"
#include "win/profile.h"
#include "win/text.h"

namespace {

constexpr const char16_t* kSection = u"TZ_S";
constexpr const char16_t* kSizeSection = u"TZ_SIZE";
constexpr const char16_t* kHistorySection = u"TZ_HISTORY";
// Limits how many entries are read back.
constexpr size_t kHistoryLimit = 20;
// Applies to the cut angle alone, which is in degrees in the file and radians in memory; the view
// angle is read and written unconverted.
constexpr double kRadPerDeg = 3.14159265358979323846 / 180.0;

// How a key of "TZ_S" is read and written.
enum class Rule {
    Flag,     // non-zero is 1; absent: 1
    Range,    // taken only within [low, high]
    Any,      // any number; absent keeps the value
    AnyOrOff, // any number; absent: 0; written "1" or "0"
};

// Ties a key to its settings field through a member pointer, so that readKey and writeKey serve
// the whole table. The bounds matter for Rule::Range alone and are inclusive.
struct IntKey {
    const char16_t* key;
    int32_t YlSDocument::Settings::*member;
    Rule rule;
    int32_t low, high;
};

// The integer keys in the order they are written; the three real values and the choice go between.
const IntKey kLeadingKeys[] = {
    {u"LIST_TYPE", &YlSDocument::Settings::listType, Rule::Flag, 0, 1},
    {u"INSERT_POINT", &YlSDocument::Settings::insertPoint, Rule::Range, 0, 9},
    {u"AXIS_CUT_HOR", &YlSDocument::Settings::axisCutHor, Rule::Any, 0, 0},
    {u"AXIS_CUT_VERT", &YlSDocument::Settings::axisCutVert, Rule::Any, 0, 0},
    {u"AXIS_CUT_MODE", &YlSDocument::Settings::axisCutMode, Rule::Range, 0, 2},
    {u"AXIS_VIEW_HOR", &YlSDocument::Settings::axisViewHor, Rule::Any, 0, 0},
    {u"AXIS_VIEW_MODE", &YlSDocument::Settings::axisViewMode, Rule::Range, 0, 2},
};
// Kept out of the tables because LENGTH_MODE is written between the angles and LENGTH.
const IntKey kLengthMode = {u"LENGTH_MODE", &YlSDocument::Settings::lengthMode, Rule::Range, 0, 1};
const IntKey kTrailingKeys[] = {
    {u"REPEAT_INSERT", &YlSDocument::Settings::repeatInsert, Rule::AnyOrOff, 0, 0},
    {u"REPEAT_DLG", &YlSDocument::Settings::repeatDlg, Rule::AnyOrOff, 0, 0},
};

// The layout keys: the dialog's rectangle, the pane sizes and the pane switches.
struct LayoutKey {
    const char16_t* key;
    int32_t readDefault;
    // A flag is brought to 0 or 1 both when read and when written.
    bool flag;
};
// The order must match Layout::values, since layoutOf, assignLayout and both loops pair key and
// value by index. A new key needs a place in all of them and a larger array.
const LayoutKey kLayoutKeys[] = {
    {u"MAIN_LEFT", 0, false}, {u"MAIN_TOP", 0, false},  {u"MAIN_RIGHT", 0, false}, {u"MAIN_BOTTOM", 0, false},
    {u"TREE", 0, false},      {u"LIST", 0, false},      {u"PREVIEW", 0, false},    {u"DETAILS", 0, false},
    {u"FORM", 0, false},      {u"ISLIST", 1, true},     {u"ISPREVIEW", 1, true},   {u"ISDETAILS", 0, true},
};

struct Layout {
    int32_t values[12];
};

Layout layoutOf(const YlSDocument& d)
{
    return Layout{{d.windowRect[0], d.windowRect[1], d.windowRect[2], d.windowRect[3], d.paneSizes[0], d.paneSizes[1],
                   d.paneSizes[2], d.paneSizes[3], d.paneSizes[4], d.isList, d.isPreview, d.isDetails}};
}

// The inverse of layoutOf: indexes 0 to 3 are the rectangle, 4 to 8 the pane sizes and 9 to 11 the
// switches, so LIST at index 5 goes to paneSizes[1].
void assignLayout(YlSDocument& d, const Layout& l)
{
    for (int i = 0; i < 4; ++i) d.windowRect[i] = l.values[i];
    for (int i = 0; i < 5; ++i) d.paneSizes[i] = l.values[4 + i];
    d.isList = l.values[9];
    d.isPreview = l.values[10];
    d.isDetails = l.values[11];
}

// Wraps the Windows profile functions for one file. The readers return false and leave the
// caller's value alone when there is nothing usable, so callers can preset a default.
class Profile {
public:
    explicit Profile(const std::u16string& file) : m_file(file) {}
    // The value, or nothing when the key is absent (an empty value is a value).
    bool text(const char16_t* section, const char16_t* key, std::u16string& value) const
    {
        // Passed as the default, so getting it back means the key is missing, whereas an empty
        // value comes back as an empty string. The buffer holds 259 characters and the terminator;
        // a longer value is cut.
        static const char16_t kAbsent[] = u"\x01\x02absent";
        char16_t buffer[260] = {};
        GetPrivateProfileStringW(section, key, kAbsent, buffer, 260, m_file.c_str());
        if (std::u16string_view(buffer) == kAbsent) return false;
        value = buffer;
        return true;
    }
    // Only the start is checked, after blanks and one sign: "12x" counts as 12, while "x12", "-"
    // and an empty value are refused.
    bool number(const char16_t* section, const char16_t* key, int32_t& value) const
    {
        // A value that does not start with a number is not one (the profile function would read 0).
        std::u16string t;
        if (!text(section, key, t)) return false;
        size_t at = t.find_first_not_of(u" \t");
        if (at != std::u16string::npos && (t[at] == u'-' || t[at] == u'+')) ++at;
        if (at == std::u16string::npos || at >= t.size() || t[at] < u'0' || t[at] > u'9') return false;
        value = static_cast<int32_t>(GetPrivateProfileIntW(section, key, 0, m_file.c_str()));
        return true;
    }
    bool real(const char16_t* section, const char16_t* key, double& value) const
    {
        std::u16string t;
        if (!text(section, key, t) || t.empty()) return false;
        const std::string s = win::utf16ToUtf8(t);
        char* end = nullptr;
        // strtod sets errno on overflow but never clears it, so an earlier error would otherwise
        // look like a range failure.
        errno = 0;
        const double v = std::strtod(s.c_str(), &end);
        // "inf" and "nan" read as numbers but give no angle or length to draw with.
        if (end == s.c_str() || errno == ERANGE || !std::isfinite(v)) return false;
        value = v;
        return true;
    }
    void write(const char16_t* section, const char16_t* key, const std::u16string& value) const
    {
        WritePrivateProfileStringW(section, key, value.c_str(), m_file.c_str());
    }

private:
    std::u16string m_file;
};

std::u16string decimal(int32_t value) { return win::utf8ToUtf16(std::to_string(value)); }

std::u16string fixed(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return win::utf8ToUtf16(text);
}

// With the key tables above, LIST_TYPE=5 becomes 1, INSERT_POINT=12 is out of range and keeps the
// old value, and a missing REPEAT_DLG becomes 0.
void readKey(const Profile& file, const IntKey& key, YlSDocument::Settings& s)
{
    int32_t value = 0;
    const bool present = file.number(kSection, key.key, value);
    switch (key.rule) {
    case Rule::Flag:
        s.*key.member = present ? (value != 0) : 1;
        break;
    case Rule::Range:
        if (present && value >= key.low && value <= key.high) s.*key.member = value;
        break;
    case Rule::Any:
        if (present) s.*key.member = value;
        break;
    case Rule::AnyOrOff:
        s.*key.member = present ? value : 0;
        break;
    }
}

// Flag and AnyOrOff values are reduced to 0 or 1, so a repeat setting of 3 is written as "1" and
// reads back as 1. Range and Any values are written as they are.
void writeKey(const Profile& file, const IntKey& key, const YlSDocument::Settings& s)
{
    const int32_t value = s.*key.member;
    const bool flag = key.rule == Rule::Flag || key.rule == Rule::AnyOrOff;
    file.write(kSection, key.key, decimal(flag ? value != 0 : value));
}

}  // namespace

// An empty result means the user data folder could not be found; both callers then skip the file
// and leave everything as it was.
std::u16string YlSDocument::settingsPath()
{
    std::u16string path;
    try {
        GetUserDataFolder(path);
    } catch (const config_file_exception&) {
        return {};
    }
    return path + u"\\DAT\\TZ_INSERT_S.DAT";
}

void YlSDocument::readSettings()
{
    const std::u16string path = settingsPath();
    if (!path.empty()) readSettings(path);
}

void YlSDocument::writeSettings()
{
    const std::u16string path = settingsPath();
    if (!path.empty()) writeSettings(path);
}

// Reads in dependency order: settings and layout first, then the current handle, then the history,
// which ends by putting the current item in front. The handle lookups go through m_root, which
// must already exist.
void YlSDocument::readSettings(const std::u16string& path)
{
    const Profile file(path);
    // Starting from the present settings is what lets a missing or refused key keep its value.
    Settings read = settings;
    for (const IntKey& key : kLeadingKeys) readKey(file, key, read);
    double angle = 0.0;
    if (file.real(kSection, u"CUT_ANGLE", angle)) read.cutAngle = angle * kRadPerDeg;
    if (file.real(kSection, u"VIEW_ANGLE", angle)) read.viewAngle = angle;
    readKey(file, kLengthMode, read);
    double length = 1000.0;
    if (!file.real(kSection, u"LENGTH", length)) length = 1000.0;
    // A length of 0.001 or less in the file keeps the present length, while a missing or
    // unreadable one gives 1000.
    if (length > 0.001) read.length = length;
    for (const IntKey& key : kTrailingKeys) readKey(file, key, read);
    std::u16string currentProfile, currentItem;
    file.text(kSection, u"CUR_PROF", currentProfile);
    file.text(kSection, u"CUR_ITEM", currentItem);
    // A view number out of range leaves the item itself current.
    int32_t currentView = 0;
    file.number(kSection, u"CUR_VIEW", currentView);

    // Without a file the layout keeps the document's own values; a missing key reads its default.
    Layout layout = layoutOf(*this);
    const bool exists = GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
    for (size_t i = 0; exists && i < std::size(kLayoutKeys); ++i) {
        int32_t value = kLayoutKeys[i].readDefault;
        // A missing key leaves the default in value, so in an existing file without the key ISLIST
        // reads as 1 and ISDETAILS as 0.
        file.number(kSizeSection, kLayoutKeys[i].key, value);
        layout.values[i] = kLayoutKeys[i].flag ? value != 0 : value;
    }

    // The settings are taken over whole; the choice and the history then find their handles.
    settings = read;
    assignLayout(*this, layout);

    // The choice is narrowed step by step from profile to item to view, and stays at the deepest
    // level found. With a known profile but an unknown item, the profile is current; with an
    // unknown profile, nothing is.
    m_currentHandle = nullptr;
    if (!currentProfile.empty()) {
        if (YlSHandleProfile* profile = m_root->findProfile(currentProfile)) {
            // Loaded before findItem, so that the items are there to be searched.
            profile->loadItems();
            m_currentHandle = profile;
            if (!currentItem.empty()) {
                if (YlSHandleItem* item = profile->findItem(0, currentItem)) {
                    m_currentHandle = item;
                    YlSHandleView* view =
                        currentView >= 0 && currentView <= 4 ? findViewHandle(currentView, item) : nullptr;
                    if (view) {
                        // The view is tied to the restored item before it becomes current, because
                        // the list pane takes the rows to show from the view's parent.
                        view->setParent(item);
                        m_currentHandle = view;
                    }
                }
            }
        }
    }

    m_history.clear();
    int32_t count = 0;
    file.number(kHistorySection, u"NUM", count);
    // The limit counts stored entries, so one whose profile or item is no longer found does not
    // use up a place.
    for (int32_t i = 0; i < count && m_history.size() < kHistoryLimit; ++i) {
        // The entries are written without gaps: the first missing one ends the list.
        std::u16string table, designation;
        if (!file.text(kHistorySection, (u"PROF_" + decimal(i)).c_str(), table)) break;
        file.text(kHistorySection, (u"ITEM_" + decimal(i)).c_str(), designation);
        YlSHandleProfile* profile = m_root->findProfile(table);
        if (!profile) continue;
        profile->loadItems();
        if (YlSHandleItem* item = profile->findItem(0, designation)) appendHistory(item);
    }
    // Relies on the current handle restored above. With no current item the history stays as read.
    if (YlSHandleItem* item = getCurrentItem()) pushHistoryFront(item);
}

// Writes the keys readSettings reads back, with the same tables and the reverse angle conversion.
// Rounding loses detail: angles keep three decimals and the length one, so 1234.56 is stored as
// 1234.6.
void YlSDocument::writeSettings(const std::u16string& path) const
{
    const Profile file(path);
    for (const IntKey& key : kLeadingKeys) writeKey(file, key, settings);
    file.write(kSection, u"CUT_ANGLE", fixed("%.3f", settings.cutAngle / kRadPerDeg));
    file.write(kSection, u"VIEW_ANGLE", fixed("%.3f", settings.viewAngle));
    writeKey(file, kLengthMode, settings);
    file.write(kSection, u"LENGTH", fixed("%.1f", settings.length));
    for (const IntKey& key : kTrailingKeys) writeKey(file, key, settings);
    YlSHandleProfile* profile = m_currentHandle ? m_currentHandle->getProfile() : nullptr;
    YlSHandleItem* item = m_currentHandle ? m_currentHandle->getItem() : nullptr;
    // With no current handle, the profile and item are written empty rather than left out. This
    // overwrites an earlier choice, and the reader takes an empty profile as no choice.
    file.write(kSection, u"CUR_PROF", profile ? profile->tableName : std::u16string());
    file.write(kSection, u"CUR_ITEM", item ? item->getText(0) : std::u16string());
    file.write(kSection, u"CUR_VIEW", decimal(getCurrentViewNumber()));

    const Layout layout = layoutOf(*this);
    for (size_t i = 0; i < std::size(kLayoutKeys); ++i)
        file.write(kSizeSection, kLayoutKeys[i].key,
                   decimal(kLayoutKeys[i].flag ? layout.values[i] != 0 : layout.values[i]));

    // When the history has shrunk, entries with higher numbers remain in the file; this count
    // keeps the reader from picking them up.
    file.write(kHistorySection, u"NUM", decimal(static_cast<int32_t>(m_history.size())));
    for (size_t i = 0; i < m_history.size(); ++i) {
        const std::u16string index = decimal(static_cast<int32_t>(i));
        // Each entry is a profile and item pair, stored by table name and designation because
        // handles do not outlast the session. Index 0 is the front of the history, and reading
        // appends in the same order.
        file.write(kHistorySection, (u"PROF_" + index).c_str(), m_history[i].first->tableName);
        file.write(kHistorySection, (u"ITEM_" + index).c_str(), m_history[i].second->getText(0));
    }
}
