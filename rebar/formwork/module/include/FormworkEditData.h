// The record of the formwork edit dialog (FormworkEdit of PvReoEdit.dll): the formwork plug-in's edit
// commands fill it with the values common to the edited objects and write back what the dialog returns.
// One declaration for the plug-in, PvReoEdit.orx and PvReoEdit.dll; the caller owns it.
//
// A value not common to all objects is an empty text, a double of 0 or a colour of -1; on the way back
// the same values mean "leave unchanged". Texts are zero-terminated and cut to their fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "win/types.h"

struct FormworkEditData {
  HWND owner;                // the host's main window, set just before the call
  int32_t kind;              // 0 element edit, 1 cut edit (2D cuts too), 2 cut edit without the cut choice
  uint8_t noElementPage;     // non-zero: no element page, no layer pick
  char16_t elementName[50];
  char16_t cutName[100];
  char16_t concreteClass[50];
  char16_t layer[100];
  char16_t linetype[100];
  double count;
  double linetypeScale;
  double cutDepth;
  int32_t colorIndex;        // -1: not one common value
  uint8_t cutDepthEditable;  // 0: the depth field and its pick are disabled (kind 1)

  // Every byte cleared, the padding too, so that the record crosses modules the same way each time.
  FormworkEditData() {
    std::memset(static_cast<void*>(this), 0, sizeof(*this));
    colorIndex = -1;
    cutDepthEditable = 1;
  }
};

static_assert(sizeof(FormworkEditData) == 848, "the dialog library reads the record by these offsets");
static_assert(offsetof(FormworkEditData, kind) == 8 && offsetof(FormworkEditData, noElementPage) == 12 &&
                  offsetof(FormworkEditData, elementName) == 14 && offsetof(FormworkEditData, cutName) == 114 &&
                  offsetof(FormworkEditData, concreteClass) == 314 && offsetof(FormworkEditData, layer) == 414 &&
                  offsetof(FormworkEditData, linetype) == 614 && offsetof(FormworkEditData, count) == 816 &&
                  offsetof(FormworkEditData, linetypeScale) == 824 && offsetof(FormworkEditData, cutDepth) == 832 &&
                  offsetof(FormworkEditData, colorIndex) == 840 && offsetof(FormworkEditData, cutDepthEditable) == 844,
              "FormworkEditData layout");

// The dialog export: 1 OK, 2 Cancel, -1 its own failure.
using FormworkEditFn = int32_t (*)(FormworkEditData* record);
