// The plug-in's binding and the window library's helpers: texts by id, typed marks, column widths in the
// registry and commands to the host's command line.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <string>

#include "ItemManagerDlg.h"
#include "ProcAddress.h"
#include "PvReoODBC.h"
#include "TzRegistry.h"
#include "UnitsAndInputs.h"
#include "sds.h"
#include "win/text.h"

MItemManagerArx::MItemManagerArx() : CModule(u"PvReoItemManager.orx", true) {}

// Pairs each slot with the name it is exported under; a new plug-in function needs a line here.
// The first name that cannot be resolved ends the binding with false, and the slots after it are
// not tried, so the slots are not to be used after a failure.
bool MItemManagerArx::bindAll()
{
    const std::pair<void**, const char*> names[] = {
        {&EraseUninsertedItems, "EraseUninsertedItems"}, {&FillScene, "FillScene"}, {&GetBarData, "GetBarData"},
        {&GetDwgData, "GetDwgData"}, {&GetItemParameters, "GetItemParameters"}, {&GetFilterData, "GetFilterData"},
        {&GetBarSegment, "GetBarSegment"}, {&GetDwgName, "GetDwgName"}, {&GetTreeItems, "GetTreeItems"},
        {&JoinItemChains, "JoinItemChains"}, {&RenameItem, "RenameItem"}, {&RemoveBars, "RemoveBars"},
        {&SetVisibilityIM, "SetVisibilityIM"}, {&SelBar, "SelBar"}, {&SelBars, "SelBars"},
        {&SetFirstItemNumber, "SetFirstItemNumber"}, {&SetLastItemNumber, "SetLastItemNumber"},
        {&SetShapeName, "SetShapeName"}, {&ShowBarsByItem, "ShowBarsByItem"}, {&SetFilter, "SetFilter"},
        {&UndoRecord, "UndoRecord"}, {&ChangeProperties, "ChangeProperties"}, {&OverwriteState, "OverwriteState"},
        {&OverwritePossible, "OverwritePossible"}, {&GetOverwritesForItem, "GetOverwritesForItem"},
        {&SetOverwritesForItem, "SetOverwritesForItem"}, {&SetOverwrite, "SetOverwrite"}};
    for (const auto& [slot, name] : names)
        if (!resolve(*slot, name)) return false;
    return true;
}

namespace itemdlg {

// Uses the text library just when it is already in the process: GetModuleHandleW does not load it.
// Otherwise the result is empty. The buffer limits a text to 99 characters.
CString LoadItemText(int32_t id)
{
    char16_t text[100] = {};
    if (HMODULE odbc = GetModuleHandleW(u"PvReoODBC.dll"))
        if (auto get = GetProcAs<decltype(&tzODBCStringW)>(odbc, "tzODBCStringW")) get(kTextGroup, id, text, 100, 0, nullptr, 0);
    text[99] = 0;
    return CString(text);
}

void TranslateDialog(HWND window, int32_t dialogId)
{
    if (HMODULE odbc = GetModuleHandleW(u"PvReoODBC.dll"))
        if (auto translate = GetProcAs<decltype(&tzODBCDialog)>(odbc, "tzODBCDialog")) translate(window, kDialogTextGroup, dialogId);
}

// Reads the leading digits: "12a" gives 12; "a12", an empty text and null give 0. A number above
// 2147483647 gives 0 as well, unlike leadingInt in the lists, which stops at the maximum. The test
// after each digit also keeps the 64-bit value from overflowing.
int32_t ParseTypedMark(const char16_t* text)
{
    int64_t value = 0;
    for (const char16_t* c = text; c && *c >= u'0' && *c <= u'9'; ++c) {
        value = value * 10 + (*c - u'0');
        if (value > INT32_MAX) return 0;
    }
    return static_cast<int32_t>(value);
}

// The output is written after the last check, so a caller's default survives a refused value. The
// bytes are copied because the image need not be aligned for an int32_t.
bool DecodeColumnWidth(const void* image, size_t size, int32_t& width)
{
    if (!image || size != sizeof(int32_t)) return false;
    int32_t value = 0;
    std::memcpy(&value, image, sizeof value);
    if (value < 0 || value > kMaxColumnWidth) return false;
    width = value;
    return true;
}

// The four numbers are left, top, right and bottom. A rectangle without width or height is
// refused: {10, 10, 10, 50} fails because right is not greater than left.
bool DecodePlacement(const void* image, size_t size, RECT& rect)
{
    if (!image || size != 4 * sizeof(int32_t)) return false;
    int32_t v[4] = {};
    std::memcpy(v, image, sizeof v);
    for (int32_t c : v)
        if (c < -kMaxCoordinate || c > kMaxCoordinate) return false;
    if (v[2] <= v[0] || v[3] <= v[1]) return false;
    rect = RECT{v[0], v[1], v[2], v[3]};
    return true;
}

// The range test is written as a negated "inside" because a comparison with NaN is false: "stored
// < -1e6 || stored > 1e6" would let NaN through.
bool DecodeDiameter(const void* image, size_t size, double& value)
{
    if (!image || size != sizeof(double)) return false;
    double stored = 0;
    std::memcpy(&stored, image, sizeof stored);
    // Not a number, an infinity or beyond any bar's size is no threshold.
    if (!(stored >= -1e6 && stored <= 1e6)) return false;
    value = stored;
    return true;
}

// The result has as many entries as the defaults, and one bad value costs its own column alone.
// The value name is the prefix with the column's index, such as "BarColmn0"; StoreColumnWidths
// builds it in the same way.
std::vector<int32_t> LoadColumnWidths(const char16_t* key, const char16_t* prefix, const std::vector<int32_t>& defaults)
{
    std::vector<int32_t> widths = defaults;
    TzRegistry registry(0, u"PvReoReg.dll");
    if (!registry.openTzKey(kAppName, key)) return widths;
    for (size_t i = 0; i < widths.size(); ++i) {
        const std::u16string name = prefix + win::utf8ToUtf16(std::to_string(i));
        int32_t image = 0, stored = 0;
        if (ReadExactBin(registry, name.c_str(), &image, sizeof image) && DecodeColumnWidth(&image, sizeof image, stored))
            widths[i] = stored;
    }
    registry.CloseTzKey();
    return widths;
}

void StoreColumnWidths(const char16_t* key, const char16_t* prefix, const std::vector<int32_t>& widths)
{
    TzRegistry registry(0, u"PvReoReg.dll");
    if (!registry.openTzKey(kAppName, key)) return;
    for (size_t i = 0; i < widths.size(); ++i) {
        const std::u16string name = prefix + win::utf8ToUtf16(std::to_string(i));
        registry.SetTzBin(name.c_str(), &widths[i], sizeof(int32_t));
    }
    registry.CloseTzKey();
}

}  // namespace itemdlg

// A repeated call is cheap once the library is loaded. A loader that failed is dropped, so the
// next call tries anew.
bool ItemResources::load()
{
    if (loader && loader->isLoaded()) return true;
    loader.reset();
    loader = std::make_unique<CResourceTzr>(name.c_str());
    if (loader->isLoaded()) return true;
    loader.reset();
    return false;
}

// An escape character becomes "^C" and a line end, then one trailing line end is dropped and the
// remaining ones become spaces. Two escapes, "LINE" and a line end thus give "^C ^C LINE".
std::u16string HostCommandText(const char16_t* text)
{
    std::u16string out;
    for (const char16_t* c = text; c && *c; ++c) {
        if (*c == 27) out += u"^C\n";
        else out += *c;
    }
    if (!out.empty() && out.back() == u'\n') out.pop_back();
    std::replace(out.begin(), out.end(), u'\n', u' ');
    return out;
}

void SendHostCommand(const char16_t* text) { sds_sendmessage(HostCommandText(text).c_str()); }

// Fills the format when it has exactly one conversion and that is %d or %i without an l or h;
// otherwise the text comes back untouched. "Item %d" with 5 gives "Item 5", while "%d of %d" and
// "%s" stay as they are.
std::u16string FillOneInteger(const char16_t* format, int64_t value)
{
    const std::u16string text = format ? format : u"";
    int conversions = 0;
    bool integer = false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'%') continue;
        if (i + 1 < text.size() && text[i + 1] == u'%') {
            ++i;
            continue;
        }
        size_t end = i + 1;
        while (end < text.size() && std::u16string_view(u"-+ #0123456789.lh").find(text[end]) != std::u16string_view::npos) ++end;
        ++conversions;
        integer = end < text.size() && (text[end] == u'd' || text[end] == u'i') &&
                  text.find_first_of(u"lh", i + 1) >= end;
        i = end;
    }
    if (conversions != 1 || !integer) return text;
    return FillFormat(text.c_str(), {FormatArgument::integer(value)});
}

// Checks each conversion against the kind of the next argument before using it, so a text with
// wrong or surplus conversions reads no argument that is not there. "%5.1f mm" with 12.34 gives "
// 12.3 mm". Flags and width have no effect on %s.
std::u16string FillFormat(const char16_t* format, const std::vector<FormatArgument>& arguments)
{
    std::u16string out;
    size_t next = 0;
    for (const char16_t* p = format ? format : u""; *p; ++p) {
        if (p[0] != u'%') {
            out += *p;
            continue;
        }
        if (p[1] == u'%') {
            out += u'%';
            ++p;
            continue;
        }
        // Flags, width and precision, then the conversion letter.
        const char16_t* end = p + 1;
        std::string conversion = "%";
        while (*end && std::u16string_view(u"-+ #0").find(*end) != std::u16string_view::npos && conversion.size() < 8) conversion += char(*end++);
        // At most two digits are taken. In "%123d" the 3 then stands where the letter should be,
        // the kind is 0, and the whole conversion is shown as text.
        int digits = 0;
        while (*end >= u'0' && *end <= u'9' && digits++ < 2) conversion += char(*end++);
        if (*end == u'.') {
            conversion += char(*end++);
            digits = 0;
            while (*end >= u'0' && *end <= u'9' && digits++ < 2) conversion += char(*end++);
        }
        const char16_t letter = *end;
        const char kind = letter == u'd' || letter == u'i' ? 'd'
                          : (letter == u'f' || letter == u'g' || letter == u'e') ? 'f'
                          : letter == u's' ? 's' : 0;
        if (!kind || next >= arguments.size() || arguments[next].kind != kind) {
            out += *p;  // shown as it stands
            continue;
        }
        const FormatArgument& argument = arguments[next++];
        char buffer[64] = {};
        if (kind == 'd') {
            // The letter is replaced by "lld" because the number is passed as a long long; the two
            // have to agree.
            std::snprintf(buffer, sizeof buffer, (conversion + "lld").c_str(), static_cast<long long>(argument.number));
            out += win::utf8ToUtf16(buffer);
        } else if (kind == 'f') {
            std::snprintf(buffer, sizeof buffer, (conversion + char(letter)).c_str(), argument.value);
            out += win::utf8ToUtf16(buffer);
        } else {
            out += argument.words;
        }
        // Leaves p on the conversion letter, and the loop's own step goes past it.
        p = end;
    }
    return out;
}

// The buffer is emptied first, so the caller gets an empty text when the formatting function
// cannot be bound. The static object keeps the binding for later calls, and a failed binding is
// tried again.
void FormatLength(double value, char16_t* buffer, int capacity)
{
    if (!buffer || capacity <= 0) return;
    buffer[0] = 0;
    static UnitsAndInputs units;
    if (!units.FormatujDouble) units.bindFormatFunctions();
    if (!units.FormatujDouble) return;
    char16_t text[400] = {};
    units.FormatujDouble(text, value, 0);
    text[399] = 0;
    SafeCopyText(text, buffer, static_cast<size_t>(capacity));
}
