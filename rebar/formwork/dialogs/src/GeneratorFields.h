// What both element generator dialogs do with their record's fixed text fields, their combo boxes and the
// formwork plug-in's layer-list slots.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "ui/afx.h"

namespace generator_fields {

using FillComboLayerFn = uint8_t (*)(CComboBox*, uint16_t);
using ComboLayerFn = uint8_t (*)(uint16_t, CComboBox*, uint16_t);
using DeleteComboLayerFn = uint8_t (*)(uint16_t, CComboBox*, int32_t);

// A text into a fixed field, cut to its room and always terminated.
template <size_t N>
void put(char16_t (&field)[N], const char16_t* text)
{
    const size_t n = std::min(text ? std::char_traits<char16_t>::length(text) : 0, N - 1);
    std::copy_n(text, n, field);
    field[n] = 0;
}

// A fixed field's text up to its terminator, or its whole room when it has none.
template <size_t N>
std::u16string get(const char16_t (&field)[N])
{
    return std::u16string(field, std::find(field, field + N, u'\0'));
}

// The text of a combo box's entry; empty outside its list.
inline std::u16string itemText(CComboBox& box, int index)
{
    CString text;
    if (index >= 0 && index < box.GetCount()) box.GetLBText(index, text);
    return static_cast<const char16_t*>(text);
}

}  // namespace generator_fields
