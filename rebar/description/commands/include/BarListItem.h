// A bar of a pick in bar list mode, as the bar list dialog of PvReoDescription.dll reads it: the item
// owns its texts. Exchanged across modules by pointer: the layout is fixed.
#pragma once

#include <cstddef>
#include <cstdint>

struct BarListItem {
  virtual ~BarListItem() {
    delete[] material;
    delete[] name;
  }
  // Each stores a copy of the text (null: none) in place of the one held.
  void setMaterial(const char16_t* text) { replace(material, text); }
  void setName(const char16_t* text) { replace(name, text); }
  int32_t kind = 0;         // 0 bar, 1 net, else another object
  int32_t mark = 0;
  int32_t orientation = 0;  // 0, 1, else
  double diameter = 0;
  double length = 0;
  char16_t* material = nullptr;
  char16_t* name = nullptr;

private:
  static void replace(char16_t*& field, const char16_t* text) {
    char16_t* copy = nullptr;
    if (text) {
      size_t n = 0;
      while (text[n]) ++n;
      copy = new char16_t[n + 1];
      for (size_t i = 0; i <= n; ++i) copy[i] = text[i];
    }
    delete[] field;
    field = copy;
  }
};

// The vtable pointer first; offsetof on a class with a vtable is conditionally supported, the compilers
// we build with answer it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(BarListItem, kind) == 8, "read by the dialog library");
static_assert(offsetof(BarListItem, mark) == 12, "read by the dialog library");
static_assert(offsetof(BarListItem, orientation) == 16, "read by the dialog library");
static_assert(offsetof(BarListItem, diameter) == 24, "read by the dialog library");
static_assert(offsetof(BarListItem, length) == 32, "read by the dialog library");
static_assert(offsetof(BarListItem, material) == 40, "read by the dialog library");
static_assert(offsetof(BarListItem, name) == 48, "read by the dialog library");
static_assert(sizeof(BarListItem) == 56, "read by the dialog library");
#pragma GCC diagnostic pop
