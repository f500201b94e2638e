// One code of a mask as the dialog library shows and edits it; exchanged by address, arrays as address
// and count.
#pragma once

#include <cstddef>
#include <cstdint>

struct FillMaskExchange {
  char16_t label[100];  // caption of the code; empty when the text has none
  char16_t value[100];  // the evaluated, formatted value; "@" for the diameter sign
  int32_t code;         // Mobrel::TextSymbol
  int32_t use;          // set by the dialog when value is to replace the code
};
static_assert(sizeof(FillMaskExchange) == 408, "exchanged with the dialog library");
static_assert(offsetof(FillMaskExchange, label) == 0, "exchanged with the dialog library");
static_assert(offsetof(FillMaskExchange, value) == 200, "exchanged with the dialog library");
static_assert(offsetof(FillMaskExchange, code) == 400, "exchanged with the dialog library");
static_assert(offsetof(FillMaskExchange, use) == 404, "exchanged with the dialog library");
