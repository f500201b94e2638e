// The record the element commands and the dialog library PvReoFormwork.dll hand each other by address.
// Both modules are built from this one declaration: the order and widths of the fields are the contract.
#pragma once

#include <cstddef>
#include <cstdint>

#include "win/types.h"

struct FormworkElementData {
  char16_t elementName[50] = {};       // the current element, refilled before every generator call
  char16_t cutName[100] = {};          // the name of a new cut
  char16_t referenceCutName[100] = {}; // the cut taken as section reference
  char16_t commandText[50] = {};       // what the drawing dialog sends to run the command again
  char16_t cutLayer[100] = {};         // layer of a new cut, emptied before every generator call
  char16_t sourceLayer[100] = {};      // where the source entities go for sourceHandling 2
  char16_t concreteClass[50] = {};     // concrete class of a new element
  uint8_t fromSolids = 0;              // the element or the selection is made of 3D solids
  uint8_t dialogState = 0;             // what the dialog leaves for its next call
  uint8_t hasTempEntities = 0;         // temporary entities exist / the drawing phase starts from them
  uint8_t resumed = 0;                 // the new-element run resumes after its drawing phase
  int32_t formworkMode = 0;            // 1 the formwork generator, 0 the new-element dialog
  int32_t cutTypes = -1;               // cut-type bits: 0-3 the element's cuts, 4-7 its first cut
  int32_t sourceHandling = -1;         // 1 erase the source entities, 2 move them onto sourceLayer
  int32_t hasEntities = 0;             // entities are collected for the cut
  int32_t tempCutColour = 1;           // colour index of the element's temporary cut
  double count = 1.0;                  // pieces of a new element
  double depth = 1.0;                  // depth of a new element, in drawing units
  HWND mainWindow = nullptr;           // the host's main window
  HWND viewWindow = nullptr;           // the host's view window (the drawing dialog)
};

static_assert(sizeof(FormworkElementData) == 1160, "FormworkElementData is 1160 bytes");
static_assert(offsetof(FormworkElementData, fromSolids) == 1100 &&
                  offsetof(FormworkElementData, formworkMode) == 1104 &&
                  offsetof(FormworkElementData, cutTypes) == 1108 &&
                  offsetof(FormworkElementData, sourceHandling) == 1112 &&
                  offsetof(FormworkElementData, tempCutColour) == 1120 &&
                  offsetof(FormworkElementData, count) == 1128 && offsetof(FormworkElementData, depth) == 1136 &&
                  offsetof(FormworkElementData, mainWindow) == 1144 &&
                  offsetof(FormworkElementData, viewWindow) == 1152,
              "FormworkElementData keeps the dialog library's offsets");

// The cut-type bit of a cut type: 1, 2, 4 for types 0, 1, 2, and 8 for any other.
constexpr uint32_t CutTypeBit(int32_t type) { return type >= 0 && type <= 2 ? 1u << type : 8u; }
// The cut type of a bit: 1, 2, 4 give 0, 1, 2; any other value 3.
constexpr int32_t CutTypeOfBit(uint32_t bit) { return bit == 1 ? 0 : bit == 2 ? 1 : bit == 4 ? 2 : 3; }
