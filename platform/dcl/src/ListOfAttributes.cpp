/*
 * Keeps a tile's settings in a list and answers typed questions about them. Most queries fetch the
 * tile's record through own(), which also sets m_notOnTile, then turn its text into a number, code
 * or flag. Without a record they go on to the parent's list, the default table or a constant, as
 * each query decides. width() and height() combine these answers with the label's measured extent
 * into pixel sizes that depend on the tile type. The optional index holds iterators into the list,
 * so it has to follow each insertion and removal.
 */
#include "ListOfAttributes.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "DefaultAttributes.h"
#include "Errors.h"
#include "Parser.h"
#include "TileTree.h"
#include "TileTypes.h"
#include "ui/gdi.h"

ListOfAttributes::ListOfAttributes(Tile* owner) : m_owner(owner) {}

ListOfAttributes::~ListOfAttributes() = default;

ListOfAttributes::Records::iterator ListOfAttributes::locate(const std::string& name)
{
    // Once the index exists it is the sole source of answers: a record missing from it would not
    // be found even though it is in the list.
    if (m_index) {
        auto it = m_index->find(name);
        return it == m_index->end() ? m_records.end() : it->second;
    }
    for (auto it = m_records.begin(); it != m_records.end(); ++it)
        if (it->m_name == name) return it;
    return m_records.end();
}

int32_t ListOfAttributes::Add(TileAttributes record, int32_t keepOld, Parser* numbering)
{
    try {
        auto old = locate(record.m_name);
        if (old != m_records.end()) {
            // The old value is taken over before the redundancy test below, so that test judges
            // the value that is really stored.
            if (keepOld) record.m_value = old->m_value;
            // The index entry goes before the record, since it holds an iterator that the erase
            // makes invalid.
            if (m_index) m_index->erase(record.m_name);
            m_records.erase(old);
        }
        if (numbering && record.m_kind == "4" &&
            numbering->catalogue().isRedundant(record.m_name, dclkind::Keyword, record.m_value))
            record.m_hint = numbering->nextHint();
        m_records.push_back(std::move(record));
        if (m_index) {
            m_index->emplace(m_records.back().m_name, std::prev(m_records.end()));
        } else if (m_records.size() > IndexFrom) {
            // Built when the 13th record arrives and then kept until Destroy. List iterators stay
            // valid while other records come and go, so entries need no refresh.
            m_index = std::make_unique<std::unordered_map<std::string, Records::iterator>>();
            for (auto it = m_records.begin(); it != m_records.end(); ++it) m_index->emplace(it->m_name, it);
        }
    } catch (const std::bad_alloc&) {
        CExceptionManager::Raise(1);
    }
    return 5100;
}

int32_t ListOfAttributes::Set(const std::string& name, const std::string& kind, const std::string& value)
{
    // An existing record is changed in place and keeps its position, kind and hint; Add would move
    // it to the end.
    if (TileAttributes* r = find(name)) {
        r->m_value = value;
        return 5100;
    }
    return Add(TileAttributes(name, kind, value), 0, nullptr);
}

int32_t ListOfAttributes::Has(const std::string& name) const { return find(name) ? 5100 : -5001; }

void ListOfAttributes::Destroy()
{
    // Without this reset, locate would go on handing out iterators to records that the next line
    // destroys.
    m_index.reset();
    m_records.clear();
}

const TileAttributes* ListOfAttributes::find(const std::string& name) const
{
    return const_cast<ListOfAttributes*>(this)->find(name);
}

TileAttributes* ListOfAttributes::find(const std::string& name)
{
    auto it = locate(name);
    return it == m_records.end() ? nullptr : &*it;
}

// ---------------------------------------------------------------- numbers

double ListOfAttributes::leadingReal(const std::string& text)
{
    // [blanks] [sign] digits [. digits] [e [sign] digits], as the C run time reads a decimal number;
    // written out so that no locale, hexadecimal form or infinity word takes part.
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t digits = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
    }
    // A lone sign, a lone point or a word has no digits and reads as 0.
    if (digits == 0) return 0.0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        // The exponent is taken only when a digit follows it: "2e+" reads as 2, "2e+1" as 20.
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) {
            while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
            i = j;
        }
    }
    std::string number = text.substr(start, i - start);
    double v = std::strtod(number.c_str(), nullptr);
    // An overflowing number becomes the largest finite value of its sign, so "1e999" still
    // compares and scales as a number.
    return std::isfinite(v) ? v : (v > 0 ? std::numeric_limits<double>::max() : -std::numeric_limits<double>::max());
}

int32_t ListOfAttributes::leadingInteger(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int64_t v = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        // Capping at 2^32 in each round keeps v * 10 far from the 64-bit limit however many digits
        // follow, and still leaves a value above the 32-bit range for the final clamp.
        // "99999999999" thus ends as 2147483647.
        v = std::min<int64_t>(v * 10 + (text[i] - '0'), int64_t(1) << 32);
        ++i;
    }
    if (negative) v = -v;
    return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int32_t ListOfAttributes::pixels(double value)
{
    // Written as a negation so that a NaN also gives 0. Both bounds are tested before the cast,
    // because converting a double outside the range of int32_t is undefined.
    if (!(value > 0)) return 0;
    if (value >= DCL_MAX_PIXELS) return DCL_MAX_PIXELS;
    return int32_t(value);
}

int32_t ListOfAttributes::labelExtent(const std::string& text)
{
    // An information context is enough to measure text and is released below; when none can be
    // had, the label counts as 0 pixels wide.
    HDC dc = CreateICA("DISPLAY", nullptr, nullptr, nullptr);
    if (!dc) return 0;
    SIZE size{};
    GetTextExtentPoint32A(dc, text.c_str(), int(std::min<size_t>(text.size(), 1u << 20)), &size);
    DeleteDC(dc);
    return std::clamp<int32_t>(size.cx, 0, DCL_MAX_PIXELS);
}

// ---------------------------------------------------------------- look-ups

const TileAttributes* ListOfAttributes::own(const std::string& name) const
{
    const TileAttributes* r = find(name);
    // Each call overwrites the flag, so a query that calls other queries on the same list must set
    // it again afterwards.
    m_notOnTile = r ? 0 : 1;
    return r;
}

std::string ListOfAttributes::type() const { return m_owner ? m_owner->m_typeName : std::string(); }

const ListOfAttributes* ListOfAttributes::parentList() const
{
    // Null for a list without a tile, a tile without a tree node, and a node without a parent.
    if (!m_owner || !m_owner->m_owner || !m_owner->m_owner->parent()) return nullptr;
    return &m_owner->m_owner->parent()->tile().m_attributes;
}

bool ListOfAttributes::defaultString(const std::string& name, std::string& value) const
{
    return defaultAttributes().lookupString(type(), name, value) == 5100;
}

// ---------------------------------------------------------------- queries

namespace {
int32_t trueFalseNone(const TileAttributes* r)
{
    // A missing record and a word other than exactly "true" or "false" both give none, so callers
    // cannot tell them apart.
    if (!r) return DCL_NONE;
    if (r->m_value == "true") return 1;
    if (r->m_value == "false") return 0;
    return DCL_NONE;
}

int32_t alignmentCode(const std::string& word)
{
    // The position of a word is its dclalign code, so the order must match those constants:
    // "bottom" is at index 4, which is Bottom.
    static const char* words[] = {"left", "right", "centered", "top", "bottom", "horizontal", "vertical"};
    for (int32_t i = 0; i < 7; ++i)
        if (word == words[i]) return i;
    return dclalign::Other;
}
}  // namespace

int32_t ListOfAttributes::childrenFixedHeight() const { return trueFalseNone(own("children_fixed_height")); }
int32_t ListOfAttributes::childrenFixedWidth() const { return trueFalseNone(own("children_fixed_width")); }

int32_t ListOfAttributes::childrenAlignment() const
{
    const TileAttributes* r = own("children_alignment");
    if (!r) return DCL_NONE;
    int32_t code = alignmentCode(r->m_value);
    // An unknown word becomes none here, and alignment() turns none back into Other.
    return code == dclalign::Other ? DCL_NONE : code;
}

int32_t ListOfAttributes::minValue() const
{
    const TileAttributes* r = own("min_value");
    return r ? leadingInteger(r->m_value) : 0;
}

int32_t ListOfAttributes::maxValue() const
{
    const TileAttributes* r = own("max_value");
    if (!r) return 10000;
    int32_t v = leadingInteger(r->m_value);
    // A setting of "0", or one without leading digits, gives 10000 just as a missing one does;
    // negative values pass.
    return v == 0 ? 10000 : v;
}

int32_t ListOfAttributes::increment(int32_t divisor, const char* name) const
{
    if (const TileAttributes* r = own(name)) {
        int32_t v = leadingInteger(r->m_value);
        return v <= 0 ? 1 : v;
    }
    // Taken in 64 bits, because two 32-bit limits can lie further apart than int32_t holds; the
    // absolute value allows a minimum above the maximum. With limits 0 and 10000 the small step is
    // 100 and the big one 1000; a range of 50 gives 50 / 100 = 0, raised to 1.
    int64_t range = std::llabs(int64_t(maxValue()) - int64_t(minValue()));
    // Needed again here, as minValue and maxValue have just set the flag for their own settings.
    m_notOnTile = 1;
    return int32_t(std::max<int64_t>(range / divisor, 1));
}

int32_t ListOfAttributes::smallIncrement() const { return increment(100, "small_increment"); }
int32_t ListOfAttributes::bigIncrement() const { return increment(10, "big_increment"); }

int32_t ListOfAttributes::isTrue(const std::string& name) const
{
    // A setting on the tile decides even when it is neither "true" nor "false": "yes" gives 0 and
    // the default is not asked.
    if (const TileAttributes* r = own(name)) return r->m_value == "true" ? 1 : 0;
    std::string v;
    return defaultString(name, v) && v == "true" ? 1 : 0;
}

int32_t ListOfAttributes::isNotFalse(const std::string& name) const
{
    // The mirror of isTrue: here an unknown word such as "yes" gives 1.
    if (const TileAttributes* r = own(name)) return r->m_value == "false" ? 0 : 1;
    std::string v;
    return defaultString(name, v) && v == "false" ? 0 : 1;
}

std::string ListOfAttributes::text(const std::string& name) const
{
    if (const TileAttributes* r = own(name)) return r->m_value;
    std::string v;
    return defaultString(name, v) ? v : std::string();
}

int32_t ListOfAttributes::valueInteger() const
{
    // An empty setting means none and hides the default, while a text without digits reads as 0.
    if (const TileAttributes* r = own("value")) return r->m_value.empty() ? DCL_NONE : leadingInteger(r->m_value);
    int32_t v = 0;
    return defaultAttributes().lookupInteger(type(), "value", v) == 5100 ? v : DCL_NONE;
}

std::string ListOfAttributes::plainText(const std::string& name) const
{
    const TileAttributes* r = own(name);
    return r ? r->m_value : std::string();
}

std::string ListOfAttributes::color() const
{
    const TileAttributes* r = own("color");
    return r ? r->m_value : std::string("7");
}

int32_t ListOfAttributes::fixedQuery(const std::string& name, const char* childrenName) const
{
    if (const TileAttributes* r = own(name)) return r->m_value == "true" ? 1 : 0;
    const ListOfAttributes* parent = parentList();
    // Without a parent that is a container the answer is 0 at once, whatever the default table
    // says.
    if (!parent || !parent->m_owner || parent->m_owner->m_container == 0) return 0;
    int32_t answer = trueFalseNone(parent->find(childrenName));
    m_notOnTile = 1;
    if (answer != DCL_NONE) return answer;
    std::string v;
    return defaultString(name, v) && v == "true" ? 1 : 0;
}

int32_t ListOfAttributes::fixedHeight() const { return fixedQuery("fixed_height", "children_fixed_height"); }
int32_t ListOfAttributes::fixedWidth() const { return fixedQuery("fixed_width", "children_fixed_width"); }

int32_t ListOfAttributes::alignment() const
{
    if (const TileAttributes* r = own("alignment")) return alignmentCode(r->m_value);
    const ListOfAttributes* parent = parentList();
    if (!parent || !parent->m_owner || parent->m_owner->m_container == 0) return dclalign::Other;
    // This query runs on the parent's list, so it changes the parent's m_notOnTile too. Unlike
    // fixedQuery, no default table is consulted after it.
    int32_t code = parent->childrenAlignment();
    m_notOnTile = 1;
    return code == DCL_NONE ? dclalign::Other : code;
}

int32_t ListOfAttributes::layout() const
{
    auto code = [](const std::string& v) {
        // Any other word gives none, and when it stands on the tile the default is not tried.
        return v == "vertical" ? dclalign::Vertical : v == "horizontal" ? dclalign::Horizontal : DCL_NONE;
    };
    if (const TileAttributes* r = own("layout")) return code(r->m_value);
    std::string v;
    return defaultString("layout", v) ? code(v) : DCL_NONE;
}

int32_t ListOfAttributes::editWidth() const
{
    const TileAttributes* r = own("edit_width");
    // The test is on the text: "0" or a leading minus falls through to the default, whereas "7.9"
    // is accepted and cut to 7.
    if (r && r->m_value != "0" && !(r->m_value.size() && r->m_value[0] == '-')) {
        double v = leadingReal(r->m_value);
        return int32_t(std::clamp(v, double(std::numeric_limits<int32_t>::min()), double(std::numeric_limits<int32_t>::max())));
    }
    // own() has set the flag to 0 if the tile holds a rejected setting, so it is corrected before
    // the default is used.
    m_notOnTile = 1;
    std::string v;
    return defaultString("edit_width", v) ? leadingInteger(v) : DCL_NONE;
}

int32_t ListOfAttributes::editLimit() const
{
    // Only negative limits are replaced by 132; 0 stays 0.
    auto limit = [](int32_t v) { return v < 0 ? 132 : v; };
    if (const TileAttributes* r = own("edit_limit")) return limit(leadingInteger(r->m_value));
    std::string v;
    return defaultString("edit_limit", v) ? limit(leadingInteger(v)) : 132;
}

int32_t ListOfAttributes::auditLevel() const
{
    const TileAttributes* r = own("audit_level");
    if (!r) return DCL_NONE;
    int32_t v = leadingInteger(r->m_value);
    return v >= 0 && v <= 3 ? v : DCL_NONE;
}

int32_t ListOfAttributes::fixedWidthFont() const
{
    const TileAttributes* r = own("fixed_width_font");
    // Missing means 0 here, not none; none is left for a setting that is neither "true" nor
    // "false".
    if (!r) return 0;
    return trueFalseNone(r);
}

std::string ListOfAttributes::parentKey() const
{
    const ListOfAttributes* parent = parentList();
    return parent ? parent->text("key") : std::string();
}

// ---------------------------------------------------------------- sizes

int32_t ListOfAttributes::width() const
{
    const std::string t = type();
    // The local hides the method of that name, so this look-up leaves m_notOnTile alone.
    const TileAttributes* own = find("width");
    int32_t w = 0;
    bool explicitWidth = false;
    // A width counts as given only if it comes to at least one pixel: "10" gives 60, but "0.1"
    // gives 0.6, cut to 0, and the type's default is used.
    if (own && pixels(leadingReal(own->m_value) * 6) > 0) {
        w = pixels(leadingReal(own->m_value) * 6);
        explicitWidth = true;
    } else {
        double d = 0;
        if (defaultAttributes().lookupReal(t, "width", d) != 5100) return DCL_NONE;
        w = pixels(d * 6);
    }
    const std::string labelText = label();
    const bool hasLabel = labelText.find_first_not_of(' ') != std::string::npos;
    // The extent is stored with 24 pixels added, and the branches below take off or add what their
    // type needs. Without a label l is 0, and the maximum with w absorbs the negative terms.
    const int64_t l = hasLabel ? int64_t(labelExtent(labelText)) + 24 : 0;
    auto clampPixels = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, 0, DCL_MAX_PIXELS)); };
    auto fieldWidth = [&](int64_t& e) {
        int32_t ew = editWidth();
        if (ew == DCL_NONE) return false;
        // Computed in 64 bits, since an edit width may be as large as int32_t allows. A width of
        // 10 gives 12 + 60 = 72.
        e = 12 + 6 * int64_t(ew);
        return true;
    };
    if (t == "edit_box") {
        int64_t e = 0;
        const bool hasE = fieldWidth(e);
        if (!hasLabel) return clampPixels(hasE ? std::max<int64_t>(e, w) : w);
        // With a label extent of 50, l is 74, so a field of 72 needs 72 + 74 - 12 = 134 pixels;
        // without a usable field the next line gives 74 + 38 = 112.
        if (hasE && e >= 1) return clampPixels(std::max<int64_t>(e + l - 12, w));
        return clampPixels(std::max<int64_t>(l + 38, w));
    }
    if (t == "popup_list") {
        int64_t e = 0;
        const bool hasE = fieldWidth(e);
        // Only an empty label counts as missing here; one made of blanks goes on with l = 0.
        if (labelText.empty()) return clampPixels(hasE ? std::max<int64_t>(e, w) : w);
        // The field is added to the label only if it is at least as wide as w. With l = 74 and a
        // field of 72, w = 60 gives 146, but w = 90 gives 74 + 54 = 128.
        if (hasE && e >= w) return clampPixels(std::max<int64_t>(e + l, w));
        return clampPixels(std::max<int64_t>(l + 54, w));
    }
    if (t == "list_box") return w;
    if (t == "text" || t == "text_part") return clampPixels(std::max<int64_t>(w, l - 24));
    if (t == "dialog") return clampPixels(std::max<int64_t>(w, l) - 8);
    if (dcltypes::isBoxed(t) || t == "radio_button" || t == "toggle") return clampPixels(std::max<int64_t>(w, l - 12));
    if (t == "button") {
        double d = 0;
        // The default width is a lower bound for buttons, even when the tile sets a smaller one.
        int64_t dw = defaultAttributes().lookupReal("button", "width", d) == 5100 ? pixels(d * 6) : 0;
        return clampPixels(std::max({int64_t(w), dw, l - 12}));
    }
    if (t == "image" || t == "image_button") {
        if (explicitWidth) return w;
        // Without a usable width of its own, an image derives it from height and ratio. The
        // quotient is truncated before it is multiplied: height 5 and ratio 2 give 2.5, cut to 2,
        // hence 26 pixels.
        const TileAttributes* ratio = find("aspect_ratio");
        const TileAttributes* height = find("height");
        if (ratio && height && leadingReal(ratio->m_value) > 0 && leadingReal(height->m_value) > 0)
            return clampPixels(int64_t(pixels(leadingReal(height->m_value) / leadingReal(ratio->m_value))) * 13);
        return w;
    }
    return clampPixels(std::max<int64_t>(w, l));
}

int32_t ListOfAttributes::height() const
{
    const std::string t = type();
    const TileAttributes* own = find("height");
    std::string heightText;
    bool explicitHeight = false;
    // Any positive number counts as given here, even one that comes to 0 pixels, unlike in
    // width().
    if (own && leadingReal(own->m_value) > 0) {
        heightText = own->m_value;
        explicitHeight = true;
    } else if (!defaultString("height", heightText)) {
        return DCL_NONE;
    }
    const double h = leadingReal(heightText);
    auto clampPixels = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, 0, DCL_MAX_PIXELS)); };
    if (t == "list_box") {
        // Half the height is truncated first: 5 gives 2 * 28 + 14 = 70. A height below 2 leaves
        // just the 14, which is raised to 21, and a label adds 14 more.
        int64_t v = int64_t(pixels(h * 0.5)) * 28 + 14;
        if (v == 14) v = 21;
        if (!label().empty()) v += 14;
        return clampPixels(v);
    }
    if (t == "popup_list") {
        std::string v;
        // The tile's own height is ignored; it only gets the call past the check above, and 0
        // results if the type has no default.
        return defaultAttributes().lookupString("popup_list", "height", v) == 5100 ? pixels(leadingReal(v) * 13) : 0;
    }
    if (t == "edit_box") return pixels(h * 1.5 * 13);
    if (t == "paragraph") return 13;
    if (t == "boxed_column" || t == "boxed_radio_column") return clampPixels(int64_t(pixels(h * 13)) + 2);
    // A horizontal slider is 16 pixels high whatever its height setting; one with another layout
    // or none follows the setting.
    if (t == "slider") return layout() == dclalign::Horizontal ? 16 : pixels(h * 13);
    if (t == "image" || t == "image_button") {
        if (explicitHeight) return pixels(h * 13);
        const TileAttributes* ratio = find("aspect_ratio");
        const TileAttributes* width = find("width");
        // Truncated once, at the end: width 10 and ratio 0.5 give 30 pixels.
        if (ratio && width && leadingReal(ratio->m_value) > 0 && leadingReal(width->m_value) > 0)
            return pixels(leadingReal(width->m_value) * leadingReal(ratio->m_value) * 6);
        return pixels(h * 13);
    }
    return pixels(h * 13);
}
