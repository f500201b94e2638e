// One setting of a tile.
#pragma once

#include <cstdint>
#include <string>

// One setting: name, value, kind ("1" integer, "2" real, "3" string, "4" keyword; the default table uses
// "s", "f", "i") and the number of its hint when it is a redundant setting of the file's own text.
class TileAttributes {
public:
    TileAttributes(std::string name, std::string kind, std::string value)
        : m_value(std::move(value)), m_name(std::move(name)), m_kind(std::move(kind)) {}
    TileAttributes(const TileAttributes&) = default;
    TileAttributes(TileAttributes&&) noexcept = default;
    TileAttributes& operator=(const TileAttributes&) = default;
    TileAttributes& operator=(TileAttributes&&) noexcept = default;
    virtual ~TileAttributes() = default;

    int32_t m_hint = 0;
    std::string m_value;
    std::string m_name;
    std::string m_kind;
};
