// The records shared with the window library: rows and multi-strings.
#include "ItemManagerRecords.h"

#include <cstring>

void ClearItemRow(ItemRowData& row) { std::memset(&row, 0, sizeof row); }

void ClearSegmentRow(SegmentRowData& row) {
  std::memset(&row, 0, sizeof row);
  row.reserved2 = 1;
  row.reserved3 = 1;
}

void CopyRowText(char16_t* dest, size_t size, const char16_t* text) {
  size_t i = 0;
  for (; text && text[i] && i + 1 < size; ++i) dest[i] = text[i];
  dest[i] = 0;
}

std::vector<std::u16string> ReadMultiString(const char16_t* multi) {
  std::vector<std::u16string> out;
  if (!multi) return out;
  const char16_t* p = multi;
  if (*p == 0) ++p;  // a leading empty string: two zeros are the empty list
  while (*p) {
    std::u16string s(p);
    p += s.size() + 1;
    out.push_back(std::move(s));
  }
  return out;
}

std::u16string MakeMultiString(const std::vector<std::u16string>& strings) {
  std::u16string out;
  for (const std::u16string& s : strings) {
    out += s;
    out += u'\0';
  }
  if (strings.empty()) out += u'\0';
  out += u'\0';
  return out;
}
