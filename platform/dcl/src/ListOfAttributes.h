// The settings of one tile and the typed queries the rest of the engine reads them through: a setting of
// the tile itself, else the parent's children_* setting where there is one, else the default table of
// the tile's type, else a constant.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>

#include "TileAttributes.h"

class Parser;
class Tile;

// The engine's "none": the not-found code.
constexpr int32_t DCL_NONE = -5001;
// Pixel sizes are kept within what the layout can add up without overflow.
constexpr int32_t DCL_MAX_PIXELS = 1000000;

// Alignment codes of the queries.
namespace dclalign {
constexpr int32_t Left = 0, Right = 1, Centered = 2, Top = 3, Bottom = 4, Horizontal = 5, Vertical = 6, Other = 10;
}

class ListOfAttributes {
public:
    // The settings themselves, in order (one allocation each).
    using Records = std::list<TileAttributes>;

    explicit ListOfAttributes(Tile* owner);
    virtual ~ListOfAttributes();
    ListOfAttributes(const ListOfAttributes&) = delete;
    ListOfAttributes& operator=(const ListOfAttributes&) = delete;

    // Replaces a setting of the same name (taking the old value when keepOld is set) and appends the new
    // one. With a parser, a redundant setting gets the parser's next hint number. 5100.
    int32_t Add(TileAttributes record, int32_t keepOld, Parser* numbering);
    int32_t Add(std::unique_ptr<TileAttributes> record, int32_t keepOld, Parser* numbering)
    {
        return Add(std::move(*record), keepOld, numbering);
    }
    // Replaces the value of the setting of that name (its kind stays), or appends a new one. 5100.
    int32_t Set(const std::string& name, const std::string& kind, const std::string& value);
    // 5100 when the tile holds a setting of that name, whatever its value; -5001 otherwise.
    int32_t Has(const std::string& name) const;
    void Destroy();

    const TileAttributes* find(const std::string& name) const;
    TileAttributes* find(const std::string& name);
    const Records& records() const { return m_records; }
    size_t size() const { return m_records.size(); }

    // ---- queries
    int32_t childrenFixedHeight() const;
    int32_t childrenFixedWidth() const;
    int32_t childrenAlignment() const;
    int32_t minValue() const;
    int32_t maxValue() const;
    int32_t smallIncrement() const;
    int32_t bigIncrement() const;
    // allow_accept, is_default, is_cancel, is_bold, multiple_select, tab_truncate: true only for "true".
    int32_t isTrue(const std::string& name) const;
    // is_enabled, is_tab_stop: false only for "false".
    int32_t isNotFalse(const std::string& name) const;
    // action, key, value, mnemonic, tabs: the setting, else the default, else "".
    std::string text(const std::string& name) const;
    // The integer value; none when it is "" or missing without a default.
    int32_t valueInteger() const;
    // label, list, password_char, initial_focus: the setting or "".
    std::string plainText(const std::string& name) const;
    std::string label() const { return plainText("label"); }
    std::string color() const;
    int32_t fixedHeight() const;
    int32_t fixedWidth() const;
    int32_t alignment() const;
    int32_t layout() const;
    int32_t editWidth() const;
    int32_t editLimit() const;
    int32_t auditLevel() const;
    int32_t fixedWidthFont() const;
    // Initial sizes in pixels (none when the type has no default and the tile gives none).
    int32_t width() const;
    int32_t height() const;
    std::string parentKey() const;

    // Set by a query: 0 when it used the tile's own setting, 1 when it fell back.
    mutable int32_t m_notOnTile = 0;
    Tile* m_owner;
    int32_t m_word = 1;

    // The leading decimal number of a text (0 when there is none); integers are cut to 32 bits.
    static double leadingReal(const std::string& text);
    static int32_t leadingInteger(const std::string& text);
    // Truncated toward zero and kept within 0 to DCL_MAX_PIXELS.
    static int32_t pixels(double value);
    // The horizontal extent of a label on the display's default font.
    static int32_t labelExtent(const std::string& text);

private:
    const TileAttributes* own(const std::string& name) const;
    std::string type() const;
    const ListOfAttributes* parentList() const;
    bool defaultString(const std::string& name, std::string& value) const;
    int32_t fixedQuery(const std::string& name, const char* childrenName) const;
    int32_t increment(int32_t divisor, const char* name) const;

    // Small lists are scanned; a list that grows past IndexFrom settings gets an index by name, so that no
    // tile costs time per setting however many it holds.
    static constexpr size_t IndexFrom = 12;
    Records::iterator locate(const std::string& name);
    Records m_records;
    std::unique_ptr<std::unordered_map<std::string, Records::iterator>> m_index;
};
