// One entry of the list of running-metre marks that the mark selection dialog (`SelectLMPosNum` of
// PvReoBar.dll) shows. The entries form a chain that owns its successors; the caller builds and destroys
// it, the dialog only reads it. Header-only, so both sides share the one layout.
#pragma once

#include <cstdint>

#include "OdaCommon.h"
#include "win/types.h"

struct LMItemsList {
  int32_t mark = 0;
  double diameter = 0.0;
  double length = 0.0;                // 0 for the entry of a new bar
  OdChar* firstText = nullptr;        // steel grade
  OdChar* secondText = nullptr;       // formwork element(s) of the mark
  LMItemsList* next = nullptr;

  LMItemsList() = default;
  LMItemsList(const LMItemsList&) = delete;
  LMItemsList& operator=(const LMItemsList&) = delete;
  ~LMItemsList() {
    delete[] firstText;
    delete[] secondText;
    delete next;
  }

  // Copies both texts into buffers of its own and clears the link.
  void set(int32_t markValue, double diameterValue, double lengthValue, const OdChar* first, const OdChar* second) {
    mark = markValue;
    diameter = diameterValue;
    length = lengthValue;
    replace(firstText, first);
    replace(secondText, second);
    delete next;
    next = nullptr;
  }
  // Links a new entry after the last one of the chain and answers it.
  LMItemsList* append() {
    LMItemsList* last = this;
    while (last->next) last = last->next;
    last->next = new LMItemsList;
    return last->next;
  }

private:
  static void replace(OdChar*& target, const OdChar* text) {
    delete[] target;
    target = nullptr;
    if (!text) return;
    size_t n = 0;
    while (text[n]) ++n;
    target = new OdChar[n + 1];
    for (size_t i = 0; i <= n; ++i) target[i] = text[i];
  }
};

// The export of the dialog library: the mark chosen, -1 when the dialog cannot be shown, 0 when it cannot
// be created.
typedef int32_t (*SelectLMPosNumFn)(HWND ownerWindow, LMItemsList* first);
