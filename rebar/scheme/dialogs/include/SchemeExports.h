// The twelve exports of PvReoBarSummary.dll, plain C functions found by name. Every pointer is the caller's.
// No exception leaves an export (-1, or nothing for the void one), and a null record ends the call with -1
// before any dialog. Results: 1 confirmed, 2 cancelled, 3, -1 the dialog failed, other values as listed.
#pragma once

#include <cstdint>

#include "SchemeRecords.h"
#include "TZDataIteming.h"
#include "win/types.h"

class OdGeMatrix3d;
class OdDbObjectId;

// The command's lister calls the adder once per mark with two unused zeros and 1 for a spatial bar; what
// the lister answers is not used.
using SchemeMarkAdder = void (*)(const char16_t* mark, int32_t, int32_t, int32_t spatial);
using SchemeMarkLister = bool (*)(SchemeMarkAdder add);
using SchemeMarkPicker = void (*)(char16_t* mark);
using SchemeMarkChecker = int32_t (*)(const char16_t* mark);

#define SCHEME_DIALOGS_EXPORT extern "C" __attribute__((visibility("default")))

// A new scheme: 0 when the layer manager plug-in or the registry library is not there, -1 when the key-word
// layers cannot be read; else the settings dialog's code.
SCHEME_DIALOGS_EXPORT int32_t showSummaryDlg(SchemeData* data, SchemeSettings* settings, SchemeLineSettings* lines,
                                             TZDataItemingBar* itemSettings);
SCHEME_DIALOGS_EXPORT int32_t showDlgParamExt(SchemeData* data, SchemeSettings* settings, SchemeLineSettings* lines,
                                              TZDataItemingBar* itemSettings);
SCHEME_DIALOGS_EXPORT int32_t showDlgForEdit(SchemeData* data, SchemeSettings* settings, SchemeLineSettings* lines,
                                             TZDataItemingBar* itemSettings, uint32_t* itemUnchanged);
// The modeless item list: 1 open, 0 layer manager, registry library or key-word layers missing, -1 the
// plug-in lacks getItemParameters (or the dialog cannot be made), -2 one is open already.
SCHEME_DIALOGS_EXPORT int32_t showDlgItemExt(SchemeData* data, SchemeSettings* settings, SchemeLineSettings* lines,
                                             TZDataItemingBar* itemSettings, void* items);
// 0 when no item-extension dialog is open.
SCHEME_DIALOGS_EXPORT int32_t hideDlgItemExt();
SCHEME_DIALOGS_EXPORT int32_t deleteBarItem(const char16_t* itemName);
SCHEME_DIALOGS_EXPORT int32_t enableDlgParameters(int32_t enable);
SCHEME_DIALOGS_EXPORT void setDlgVisibility(uint8_t visible);
SCHEME_DIALOGS_EXPORT int32_t showDlgOpening(OdDbObjectId* schemeId, SumOpenParam* opening);
SCHEME_DIALOGS_EXPORT int32_t showDlgCut(void* cutRecord, HWND owner);
SCHEME_DIALOGS_EXPORT int32_t showDlgItemRelaying(HWND mainWindow, const char16_t* mark, SchemeMarkLister lister,
                                                  SchemeMarkPicker picker, SchemeMarkChecker checker,
                                                  char16_t* newMark, char16_t* secondResult, OdGeMatrix3d* placement);
SCHEME_DIALOGS_EXPORT int32_t showDlgReplaceAll(HWND mainWindow, const char16_t* oldMark, const char16_t* newMark,
                                                OdGeMatrix3d* placement);
