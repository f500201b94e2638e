/*
 * Holds the built-in attribute values of the predefined tiles and answers queries by tile type and
 * attribute name. Build() copies a constant table into one list per group; a lookup maps the type
 * to its group, searches that list by name and then reads the stored text as a string, a real or
 * an integer. Several tile types share one group. The table behind defaultAttributes() starts
 * empty, so Build() has to run before lookups can succeed.
 */
#include "DefaultAttributes.h"

#include <map>

#include "Errors.h"
#include "ListOfAttributes.h"
#include "TileTree.h"

namespace {

// The enumerators index m_groups, which is created with GroupCount lists, so GroupCount has to
// stay last.
enum Group { Columns, Rows, Paragraph, Concatenation, Button, Dialog, EditBox, PopupList, ListBox, RadioToggle,
             Slider, Spacer, Text, TextPart, Image, GroupCount };

// Values are kept as text and the tag decides which typed lookup may read them. The width "9" of
// an edit box is tagged "f", so lookupInteger() refuses it although the text is a whole number.
struct Entry {
    const char* name;
    const char* value;
    const char* tag;
};

// The entries of each group in their order; the groups in the order they are filled.
const std::vector<std::pair<Group, std::vector<Entry>>>& table()
{
    static const std::vector<std::pair<Group, std::vector<Entry>>> t{
        {Columns, {{"alignment", "left", "s"}, {"fixed_height", "false", "s"}, {"fixed_width", "false", "s"},
                   {"height", "1.8", "f"}, {"width", "3.3", "f"}, {"layout", "vertical", "s"}}},
        {Rows, {{"alignment", "left", "s"}, {"fixed_height", "false", "s"}, {"fixed_width", "false", "s"},
                {"height", "1.8", "f"}, {"width", "3.3", "f"}, {"layout", "horizontal", "s"}}},
        {Paragraph, {{"alignment", "left", "s"}, {"fixed_height", "True", "s"}, {"fixed_width", "True", "s"},
                     {"height", "1", "f"}, {"width", "1", "f"}, {"layout", "vertical", "s"}}},
        {Concatenation, {{"alignment", "left", "s"}, {"fixed_height", "True", "s"}, {"fixed_width", "True", "s"},
                         {"height", "1", "f"}, {"width", "1", "f"}, {"layout", "horizontal", "s"}}},
        {Button, {{"alignment", "left", "s"}, {"fixed_height", "true", "s"}, {"fixed_width", "false", "s"},
                  {"height", "1.7", "f"}, {"width", "5.5", "f"}, {"is_cancel", "false", "s"},
                  {"is_default", "false", "s"}, {"is_tab_stop", "true", "s"}, {"is_enabled", "true", "s"}}},
        {Dialog, {{"children_alignment", "left", "s"}, {"alignment", "centered", "s"}, {"width", "5.5", "f"},
                  {"is_enabled", "true", "s"}}},
        {EditBox, {{"alignment", "left", "s"}, {"fixed_height", "true", "s"}, {"fixed_width", "false", "s"},
                   {"height", "1", "f"}, {"width", "9", "f"}, {"is_tab_stop", "true", "s"},
                   {"is_enabled", "true", "s"}, {"allow_accept", "false", "s"}, {"edit_limit", "132", "i"}}},
        {PopupList, {{"alignment", "left", "s"}, {"fixed_height", "true", "s"}, {"fixed_width", "false", "s"},
                     {"height", "1.8", "f"}, {"width", "9", "f"}, {"is_tab_stop", "true", "s"},
                     {"is_enabled", "true", "s"}, {"allow_accept", "false", "s"}}},
        {ListBox, {{"alignment", "left", "s"}, {"fixed_height", "false", "s"}, {"fixed_width", "false", "s"},
                   {"is_tab_stop", "true", "s"}, {"is_enabled", "true", "s"}, {"width", "4", "f"},
                   {"height", "5", "f"}, {"multiple_select", "false", "s"}}},
        {RadioToggle, {{"alignment", "left", "s"}, {"fixed_height", "true", "s"}, {"fixed_width", "false", "s"},
                       {"height", "1.3", "f"}, {"width", "5", "f"}, {"is_tab_stop", "true", "s"},
                       {"is_enabled", "true", "s"}, {"value", "0", "i"}}},
        {Slider, {{"alignment", "left", "s"}, {"fixed_height", "false", "s"}, {"fixed_width", "false", "s"},
                  {"height", "1.25", "f"}, {"width", "12.5", "f"}, {"is_tab_stop", "true", "s"},
                  {"is_enabled", "true", "s"}, {"max_value", "10000", "i"}, {"min_value", "0", "i"},
                  {"layout", "horizontal", "s"}}},
        {Spacer, {{"height", "1", "f"}, {"width", "2.0", "f"}, {"fixed_height", "true", "s"},
                  {"fixed_width", "true", "s"}}},
        {Text, {{"alignment", "left", "s"}, {"fixed_height", "true", "s"}, {"fixed_width", "false", "s"},
                {"height", "1", "f"}, {"width", "4", "f"}, {"is_tab_stop", "true", "s"}, {"is_enabled", "true", "s"},
                {"is_bold", "false", "s"}}},
        {TextPart, {{"alignment", "left", "s"}, {"fixed_height", "true", "s"}, {"fixed_width", "true", "s"},
                    {"height", "1", "f"}, {"width", "3.5", "f"}, {"is_tab_stop", "true", "s"},
                    {"is_enabled", "true", "s"}, {"is_bold", "false", "s"}}},
        {Image, {{"alignment", "left", "s"}, {"fixed_height", "true", "s"}, {"fixed_width", "false", "s"},
                 {"height", "1.7", "f"}, {"width", "5.5", "f"}, {"is_cancel", "false", "s"},
                 {"is_default", "false", "s"}, {"is_tab_stop", "true", "s"}, {"is_enabled", "true", "s"}}},
    };
    return t;
}

int groupOf(const std::string& type)
{
    // The empty type name is treated as a row. Types that are not listed, such as cluster,
    // radio_cluster, spacer_0, spacer_1 and errtile, give -1, and lookups for them fail.
    static const std::map<std::string, Group> groups{
        {"boxed_column", Columns}, {"column", Columns}, {"boxed_radio_column", Columns}, {"radio_column", Columns},
        {"boxed_row", Rows}, {"row", Rows}, {"boxed_radio_row", Rows}, {"radio_row", Rows}, {"", Rows},
        {"button", Button}, {"dialog", Dialog}, {"edit_box", EditBox}, {"popup_list", PopupList},
        {"list_box", ListBox}, {"radio_button", RadioToggle}, {"toggle", RadioToggle}, {"slider", Slider},
        {"spacer", Spacer}, {"text", Text}, {"text_part", TextPart}, {"paragraph", Paragraph},
        {"concatenation", Concatenation}, {"image", Image}, {"image_button", Image}};
    auto it = groups.find(type);
    return it == groups.end() ? -1 : int(it->second);
}

}  // namespace

// The lists are created once, here. Clear() empties them but keeps their number, so Build() can
// index them again afterwards.
DefaultAttributes::DefaultAttributes() : m_groups(GroupCount) {}

// Defined here because the header only declares TileAttributes, and deleting the entries through
// unique_ptr needs the complete type.
DefaultAttributes::~DefaultAttributes() = default;

int32_t DefaultAttributes::Build()
{
    try {
        // The constructor takes name, tag, value, whereas Entry holds name, value, tag. Passing
        // them in the order of Entry would still compile, as they are all text, but the tag tests
        // in the typed lookups would then fail.
        for (const auto& [group, entries] : table())
            for (const Entry& e : entries)
                m_groups[size_t(group)].push_back(std::make_unique<TileAttributes>(e.name, e.tag, e.value));
    } catch (const std::bad_alloc&) {
        CExceptionManager::Raise(0);
    }
    return 5100;
}

void DefaultAttributes::Clear()
{
    for (auto& g : m_groups) g.clear();
}

size_t DefaultAttributes::entryCount() const
{
    // One Build() gives 109 entries. A second one without Clear() gives 218, since the copies are
    // counted too.
    size_t n = 0;
    for (const auto& g : m_groups) n += g.size();
    return n;
}

const TileAttributes* DefaultAttributes::find(const std::string& type, const std::string& name) const
{
    // The name has to match exactly, including letter case. The result still belongs to the table
    // and is gone after Clear().
    const int g = groupOf(type);
    if (g < 0) return nullptr;
    for (const auto& r : m_groups[size_t(g)])
        if (r->m_name == name) return r.get();
    return nullptr;
}

int32_t DefaultAttributes::lookupString(const std::string& type, const std::string& name, std::string& value) const
{
    // The caller's value is left untouched when nothing is found, so it can be preset with a
    // fallback. Entries of any tag answer here, numbers as their text.
    const TileAttributes* r = find(type, name);
    if (!r) return -5001;
    value = r->m_value;
    return 5100;
}

int32_t DefaultAttributes::lookupReal(const std::string& type, const std::string& name, double& value) const
{
    const TileAttributes* r = find(type, name);
    // An entry with another tag is treated like a missing one. A slider's max_value is tagged "i",
    // so it gives -5001 here and is answered by lookupInteger().
    if (!r || r->m_kind != "f") return -5001;
    value = ListOfAttributes::leadingReal(r->m_value);
    return 5100;
}

int32_t DefaultAttributes::lookupInteger(const std::string& type, const std::string& name, int32_t& value) const
{
    const TileAttributes* r = find(type, name);
    if (!r || r->m_kind != "i") return -5001;
    value = ListOfAttributes::leadingInteger(r->m_value);
    return 5100;
}

DefaultAttributes& defaultAttributes()
{
    // Created on the first call and not deleted, so it can still be used while other static
    // objects are being destroyed. This call does not fill the table.
    static DefaultAttributes* table = new DefaultAttributes;
    return *table;
}
