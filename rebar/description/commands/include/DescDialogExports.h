// The 17 exports of the description dialog library PvReoDescription.dll, as its callers bind them by name
// (LoadLibraryW of the file name, GetProcAddress of the export, FreeLibrary after the call; for a modeless
// dialog after its End call). The records that cross are the description plug-in's own.
#pragma once

#include <cstdint>

#include "BarListItem.h"
#include "DescDialogData.h"
#include "DescriptionExports.h"
#include "FillMaskExchange.h"
#include "RowDescDialogData.h"
#include "win/types.h"

inline constexpr const char16_t* kDescDialogLibrary = u"PvReoDescription.dll";

// Modal exports answer 1 after OK; BarSelectDialog, LayerDialog and RowQuestion answer -1 when their
// dialog cannot be shown (LayerDialog also when the user's settings call aborted the command). Every
// export gives its failure result for a null record, item array or chosen index, a count below 1, and any
// error inside.
using AutoDescDialogFunction = uint8_t (*)(HWND parent, AutoDescData* record, char16_t* mainLayer,
                                           char16_t* secondLayer, char16_t* thirdLayer, char16_t* fourthLayer,
                                           char16_t* fifthLayer);
using BarSelectDialogFunction = int32_t (*)(HWND parent, BarListItem** items, int32_t count, int32_t* chosen);
using DescContModDialFunction = uint8_t (*)(HWND parent, int32_t editable, FillMaskExchange* items, int32_t count);
using DescEditDialogFunction = uint8_t (*)(HWND parent, DescDialogData* record);
using GetCurLayersFunction = uint8_t (*)();
using InvalidateWindowFunction = int32_t (*)(HWND window);
using ItemLessDialogFunction = uint8_t (*)(HWND mainWindow, HWND viewWindow, DescDialogData* record);
using ItemLessDialogEndFunction = uint8_t (*)();
// Layer buffers of 100 characters with the terminator; a null fifth buffer gives the four-layer dialog.
using LayerDialogFunction = int32_t (*)(HWND parent, char16_t* mainLayer, char16_t* secondLayer, char16_t* thirdLayer,
                                        char16_t* fourthLayer, char16_t* fifthLayer, int32_t helpTopic);
using ModMaskDialogFunction = uint8_t (*)(HWND mainWindow, HWND viewWindow, DescDialogData* record);
using ModMaskDialogEndFunction = uint8_t (*)();
using OnModelessMaskButtonFunction = void (*)();
using OnRowDescParamsFunction = void (*)();
using RowDescDialogFunction = uint8_t (*)(RowDescDialogData* record);
using RowDescDialogEndFunction = uint8_t (*)();
using RowQuestionFunction = int32_t (*)(HWND parent);
using UpdateDialogFunction = void (*)();

