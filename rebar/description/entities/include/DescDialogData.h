// The record the description commands share with the description dialogs (mask, item-less and edit
// dialogs). The caller owns it, zero-fills it before setting any field, and keeps it alive while the dialog
// lives; the dialogs read and write it in place. Exchanged across modules: the layout is fixed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "DbObjectId.h"
#include "win/types.h"

struct DescDialogData {
  void* description;  // the description open for writing that the item-less dialog edits
  int32_t cutKind;    // 1 to 5
  int32_t itemNumber;
  OdDbObjectId describedObject;
  char16_t* mainLayer;
  char16_t* thirdLayer;
  char16_t* fourthLayer;
  char16_t* secondLayer;
  char16_t* text;      // the caption; null keeps the template's
  char16_t mask[300];  // upper line '\' lower line
  uint8_t shapeFlag;
  uint8_t withoutRefLine;  // the description is drawn without its reference line
  uint8_t inCircleOrBox;
  uint8_t dialogOpen;
  uint8_t cancelled;
  uint8_t refLine;
  uint8_t semiAutomatic;
  uint8_t plain;
  void* context;
  void (*maskCallback)(void* context, const char16_t* mask, uint8_t withoutRefLine, uint8_t shapeFlag);
  void (*layerCallback)(void* context, const char16_t* mainLayer, const char16_t* secondLayer,
                        const char16_t* thirdLayer, const char16_t* fourthLayer);
  HWND viewWindow;
  uint8_t maskRequest;
  uint8_t sendKeys;
  uint8_t keysSent;
  char16_t keys[62];
  void* schemeCutParams;
};

static_assert(sizeof(OdDbObjectId) == sizeof(void*), "the record carries an object id as one pointer");
static_assert(offsetof(DescDialogData, cutKind) == 8, "shared with the dialog library");
static_assert(offsetof(DescDialogData, describedObject) == 16, "shared with the dialog library");
static_assert(offsetof(DescDialogData, text) == 56, "shared with the dialog library");
static_assert(offsetof(DescDialogData, mask) == 64, "shared with the dialog library");
static_assert(offsetof(DescDialogData, shapeFlag) == 664, "shared with the dialog library");
static_assert(offsetof(DescDialogData, withoutRefLine) == 665, "shared with the dialog library");
static_assert(offsetof(DescDialogData, plain) == 671, "shared with the dialog library");
static_assert(offsetof(DescDialogData, context) == 672, "shared with the dialog library");
static_assert(offsetof(DescDialogData, viewWindow) == 696, "shared with the dialog library");
static_assert(offsetof(DescDialogData, maskRequest) == 704, "shared with the dialog library");
static_assert(offsetof(DescDialogData, keys) == 708, "shared with the dialog library");
static_assert(offsetof(DescDialogData, schemeCutParams) == 832, "shared with the dialog library");
static_assert(sizeof(DescDialogData) == 840, "shared with the dialog library");
