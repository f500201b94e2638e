// The 21 exports of the settings dialog library "PvReoConcrete.dll", as its callers bind them by name
// (MConcreteDll binds ten of them, the loader plug-in, the project settings, the description dialogs and
// the support library the others) and as the library defines them. Windows are HWND, indexes int32_t.
#pragma once

#include <cstdint>

#include "CallFunctions.h"
#include "win/types.h"

class CComboBox;
class TZDataBar;
class TZDataConcrete;
class TZDataConcreteDim;
class TZDataFormworkDraw;
class TZDataItemingBar;
class TZDataItemingNet;
class TZDataNetDraw;
class UnitsAndInputs;

namespace ConcreteExport {
using About_cmd = int32_t (*)();
using BarDrawDlg = void (*)(TZDataConcrete* settings, int32_t unused, HWND parent);
using BarDrawDlgEx = int32_t (*)(int32_t flags, HWND parent);
using BarDrawDlgEx1 = int32_t (*)(int32_t flags, TZDataConcrete* settings);
using BarSetting_cmd = void (*)();
using ConcreteDimDlg = void (*)(TZDataConcreteDim* record, HWND parent);
using ConcreteDimDlgEx = void (*)();
using Dialog1 = int32_t (*)(TZDataBar* record, const char16_t* concreteClass, int32_t standard);
using FormworkSetDlg = void (*)(TZDataFormworkDraw* record, HWND parent);
using FormworkSetDlgEx = void (*)(HWND parent);
using NetDrawDlg = void (*)(TZDataNetDraw* record);
using NetDrawDlgEx = void (*)();
// The longest bar of a diameter (millimetres) under a design code, in metres.
using ReadMaxLength = TzExport::ReadMaxLength;
using RoundingDlg = int32_t (*)(HWND parent, UnitsAndInputs* units, double* lineSegment, double* arcSegment,
                                double* rounding, uint8_t* divideSame, uint8_t* firstLonger, int32_t* roundingType);
using RowDrawStyleDlg = int32_t (*)();
using SelDescriptionMask = int32_t (*)(const char16_t* mask, const char16_t* caption, int32_t option,
                                       uint32_t* markInCircle, uint32_t* withoutReferenceLine, char16_t* buffer,
                                       int32_t bufferSize, HWND parent, int32_t listKind);
// The segment list and the total list with their indexes (in and out) and the three steps (any null).
using SetComboBox = void (*)(UnitsAndInputs* units, CComboBox* segmentList, CComboBox* totalList,
                             int32_t* segmentIndex, int32_t* totalIndex, double* segmentStep, double* arcStep,
                             double* totalStep);
using SettingsBarAndNet = void (*)(TZDataItemingBar* bar, TZDataItemingNet* net, int32_t sizeMode);
using SettingsBarAndNetEx = int32_t (*)();
using SettingsBarAndNetEx1 = int32_t (*)(int32_t flags, int32_t edgeDistanceEditable);
using SettingsBarAndNetEx2 = int32_t (*)(TZDataItemingBar* bar, TZDataItemingNet* net, int32_t sizeMode,
                                         int32_t flags, const char16_t* caption);
}  // namespace ConcreteExport
