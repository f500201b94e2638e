// Which borders the next ApplyBorders of a spreadsheet back end draws. Both back ends keep the same eight
// flags, so GetBorder answers alike whether or not a spreadsheet is behind them.
#pragma once

#include <cstdint>
#include <initializer_list>

struct BorderFlags {
    // The border indices in the order of the flags, which is also the order the borders are drawn in:
    // inside horizontal, inside vertical, diagonal down, diagonal up, bottom, left, right, top.
    static constexpr int32_t kOrder[8] = {12, 11, 5, 6, 9, 7, 10, 8};

    uint8_t flags[8] = {};

    // The flag of a border index (5 to 12), -1 for any other index.
    static int slot(int32_t index)
    {
        for (int i = 0; i < 8; ++i)
            if (kOrder[i] == index) return i;
        return -1;
    }
    void set(int32_t index, bool on)
    {
        if (int i = slot(index); i >= 0) flags[i] = on ? 1 : 0;
    }
    bool get(int32_t index) const
    {
        int i = slot(index);
        return i >= 0 && flags[i] != 0;
    }
    void setOutline(bool on)
    {
        for (int32_t index : {7, 8, 9, 10}) set(index, on);
    }
    void setInside(bool on)
    {
        set(11, on);
        set(12, on);
    }
    void setAll(bool on)
    {
        for (uint8_t& f : flags) f = on ? 1 : 0;
    }
};
static_assert(sizeof(BorderFlags) == 8);
