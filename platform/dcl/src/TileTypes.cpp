/*
 * Answers questions about tile type names and attribute values from fixed word lists. The type
 * tests compare a name with short literal lists, and tileWord builds on two of them. The catalogue
 * has to be filled by build before its queries mean anything: until then find answers null, so
 * kindAccepted lets everything pass and isRedundant finds nothing. Both queries go through find
 * and read the same entries.
 */
#include "TileTypes.h"

#include <algorithm>
#include <set>

#include "Errors.h"

namespace dcltypes {

namespace {
// The comparison is exact, so "Row" or an empty name belongs to no group.
bool among(const std::string& name, std::initializer_list<const char*> names)
{
    for (const char* n : names)
        if (name == n) return true;
    return false;
}
}  // namespace

const std::vector<std::string>& predefinedNames()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const std::vector<std::string> names{
        "boxed_column", "boxed_row",   "boxed_radio_row", "boxed_radio_column", "button",       "column",
        "concatenation", "dialog",     "edit_box",        "image",              "image_button", "list_box",
        "paragraph",     "popup_list", "radio_button",    "radio_column",       "radio_row",    "row",
        "slider",        "spacer",     "toggle",          "text",               "text_part"};
    return names;
}

bool isPredefined(const std::string& name)
{
    // A sorted copy for lookup; the list above keeps its own order for callers that need it.
    static const std::set<std::string> names(predefinedNames().begin(), predefinedNames().end());
    return names.count(name) != 0;
}

bool isRowKind(const std::string& t) { return among(t, {"row", "boxed_row", "radio_row", "boxed_radio_row"}); }
bool isColumnKind(const std::string& t)
{
    return among(t, {"column", "boxed_column", "radio_column", "boxed_radio_column"});
}
// Radio clusters are left out here although isRowKind and isColumnKind take them: "radio_row" is a
// row kind but no cluster.
bool isCluster(const std::string& t) { return among(t, {"row", "column", "boxed_row", "boxed_column"}); }
bool isRadioCluster(const std::string& t)
{
    return among(t, {"radio_row", "radio_column", "boxed_radio_row", "boxed_radio_column"});
}
bool isBoxed(const std::string& t)
{
    return among(t, {"boxed_row", "boxed_column", "boxed_radio_row", "boxed_radio_column"});
}
bool isActive(const std::string& t)
{
    return among(t, {"button", "edit_box", "image_button", "image", "list_box", "popup_list", "radio_button",
                     "slider", "toggle"});
}
bool isUnboxedCluster(const std::string& t) { return among(t, {"row", "column", "radio_row", "radio_column"}); }

// The two groups share no name, so the order of the tests does not matter: "boxed_row" gives
// "cluster", "boxed_radio_row" gives "radio_cluster" and "button" stays "button".
std::string tileWord(const std::string& type)
{
    if (isCluster(type)) return "cluster";
    if (isRadioCluster(type)) return "radio_cluster";
    return type;
}

}  // namespace dcltypes

// Entries are assigned by name, so a second call replaces them and leaves pointers handed out by
// find dangling.
void AttributeCatalogue::build()
{
    try {
        const std::vector<std::string> truth{"true", "false"};
        // Holds the words of both orientations, which is why "centered" stands twice; kindAccepted
        // therefore takes "left" for a tile in a row as well.
        const std::vector<std::string> alignment{"left", "centered", "right", "top", "centered", "bottom"};
        const std::vector<std::string> layout{"vertical", "horizontal"};
        const std::vector<std::string> colours{"dialog_line", "dialog_foreground", "dialog_background",
                                               "graphics_background", "black", "red", "yellow", "green", "cyan",
                                               "blue", "magenta", "white", "graphics_foreground"};
        // Such an entry has no words and an empty default; the two-argument constructor used by
        // the next helper sets the kind to Keyword itself.
        auto kind = [&](const char* name, int32_t k) { m_entries[name] = std::make_unique<AttributeInfo>(k); };
        auto words = [&](const char* name, const char* def, const std::vector<std::string>& list) {
            m_entries[name] = std::make_unique<AttributeInfo>(def, list);
        };
        using namespace dclkind;
        kind("action", String);
        words("alignment", "left", alignment);
        words("allow_accept", "false", truth);
        kind("aspect_ratio", Real);
        kind("audit_level", Integer);
        kind("big_increment", Integer);
        words("children_alignment", "left", alignment);
        words("children_fixed_width", "false", truth);
        words("children_fixed_height", "false", truth);
        words("color", "white", colours);
        kind("edit_limit", Integer);
        kind("edit_width", Real);
        words("fixed_height", "false", truth);
        words("fixed_width", "false", truth);
        words("fixed_width_font", "false", truth);
        kind("height", Real);
        kind("initial_focus", String);
        words("is_bold", "false", truth);
        words("is_cancel", "false", truth);
        words("is_default", "false", truth);
        // Unlike the other truth attributes this one and is_tab_stop default to "true", so writing
        // true is the redundant setting here and writing false is not.
        words("is_enabled", "true", truth);
        words("is_tab_stop", "true", truth);
        kind("key", String);
        kind("label", String);
        words("layout", "horizontal", layout);
        kind("list", String);
        kind("max_value", Integer);
        kind("min_value", Integer);
        kind("mnemonic", String);
        words("multiple_select", "false", truth);
        kind("password_char", String);
        kind("small_increment", Integer);
        words("tab_truncate", "false", truth);
        kind("value", String);
        kind("width", Real);
    } catch (const std::bad_alloc&) {
        CExceptionManager::Raise(0);
    }
}

// The catalogue keeps ownership of the entry; an unknown name gives null, which both queries below
// test for.
const AttributeInfo* AttributeCatalogue::find(const std::string& name) const
{
    auto it = m_entries.find(name);
    return it == m_entries.end() ? nullptr : it->second.get();
}

bool AttributeCatalogue::kindAccepted(const std::string& name, int32_t kind, const std::string& value) const
{
    const AttributeInfo* info = find(name);
    // Names the catalogue does not hold are left to the file's author and pass with any value.
    if (!info) return true;
    // The widening goes one way: width = 8 passes as an integer for a real, max_value = 1.5 is
    // refused. A colour may also be a number, but not a quoted string.
    if (kind != info->m_kind)
        return (info->m_kind == dclkind::Real && kind == dclkind::Integer) || (name == "color" && kind == dclkind::Integer);
    if (kind != dclkind::Keyword) return true;
    // Reached with a keyword for a keyword attribute: layout = diagonal fails here because the
    // list holds only vertical and horizontal.
    return std::find(info->m_words.begin(), info->m_words.end(), value) != info->m_words.end();
}

// The kind must be Keyword on both sides, so is_enabled = "true" written as a string does not
// count as redundant.
bool AttributeCatalogue::isRedundant(const std::string& name, int32_t kind, const std::string& value) const
{
    const AttributeInfo* info = find(name);
    return info && info->m_kind == dclkind::Keyword && kind == dclkind::Keyword && value == info->m_default;
}
