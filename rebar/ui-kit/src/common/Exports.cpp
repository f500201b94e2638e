// The exports of PvReoCommon.dll. Nothing is thrown across the module boundary: the support layer's
// exception is reported to the user here and the answer is false.
#include <string>
#include <vector>

#include "CCommon.h"
#include "CModule.h"
#include "YlTzException.h"
#include "ui/afx.h"
#include "win/text.h"

namespace {

template <class Fn>
uint8_t reportingFailure(Fn fn)
{
    try {
        return fn() ? 1 : 0;
    } catch (const YlTzException& e) {
        e.report();
        return 0;
    }
}

// The Fill... functions answer false for whatever was raised inside them.
template <class Fn>
uint8_t catchingAll(Fn fn)
{
    try {
        return fn() ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

}  // namespace

PVREOCOMMON_API uint8_t GetConcreteClasses(ConcreteClassCallback callback)
{
    return reportingFailure([&] { return TheCommon().getConcreteClasses(callback); });
}

PVREOCOMMON_API void GetDefaultClass(int32_t* index, CComboBox* combo) { TheCommon().getDefaultClass(index, combo); }

PVREOCOMMON_API int32_t GetClassIndex(const char16_t* steelGrade) { return TheCommon().getClassIndex(steelGrade); }

PVREOCOMMON_API int32_t GetDiameterIndex(UnitsAndInputs* units, double diameter, const char16_t* steelGrade)
{
    return TheCommon().getDiameterIndex(units, diameter, steelGrade);
}

PVREOCOMMON_API uint8_t GetCsnAnchor(AnchorLengthData* record)
{
    return reportingFailure([&] { return TheCommon().getCsnAnchor(record); });
}

PVREOCOMMON_API uint8_t GetCsnStrength(CurDiameterData* record) { return TheCommon().getCsnStrength(record) ? 1 : 0; }

PVREOCOMMON_API uint8_t GetDinAnchor(int32_t meshFlag, AnchorLengthData* record)
{
    return reportingFailure([&] { return TheCommon().getDinAnchor(meshFlag, record); });
}

PVREOCOMMON_API uint8_t GetDinFyk(const char16_t* steelGrade, double* fyk) { return TheCommon().getDinFyk(steelGrade, fyk) ? 1 : 0; }

PVREOCOMMON_API uint8_t GetEuroAnchor(const char16_t* steelGrade, const char16_t* concreteClass, int32_t* steelInteger,
                                      double* steelValue, double* concreteValue1, double* concreteValue3)
{
    return reportingFailure([&] {
        return TheCommon().getEuroAnchor(steelGrade, concreteClass, steelInteger, steelValue, concreteValue1, concreteValue3);
    });
}

PVREOCOMMON_API uint8_t GetNenFsrepFs(const char16_t* steelGrade, double* fsrep, double* fs)
{
    return TheCommon().getNenFsrepFs(steelGrade, fsrep, fs) ? 1 : 0;
}

PVREOCOMMON_API uint8_t FillComboSteel(CComboBox* grades, CComboBox* labels)
{
    return catchingAll([&] { return TheCommon().fillComboSteel(grades, labels); });
}

PVREOCOMMON_API uint8_t FillComboDiameter(CComboBox* combo, int32_t gradePosition)
{
    return catchingAll([&] { return TheCommon().fillComboDiameter(combo, gradePosition); });
}

PVREOCOMMON_API uint8_t FillComboAllDiameter(CComboBox* combo)
{
    return catchingAll([&] { return TheCommon().fillComboAllDiameter(combo); });
}

PVREOCOMMON_API uint8_t FillListBoxDiameter(CListBox* list, const char16_t* steelGrade)
{
    return catchingAll([&] { return TheCommon().fillListBoxDiameter(list, steelGrade); });
}

PVREOCOMMON_API void SelClassSteel(int32_t gradePosition, CComboBox* combo, int32_t* index, double* diameter)
{
    TheCommon().selClassSteel(gradePosition, combo, index, diameter);
}

// ---- Layer sets: the layer manager plug-in is loaded around each call.
namespace {

const char16_t kLayerManager[] = u"PvReoLayerManager.orx";

using LayerNameCallback = void (*)(const char16_t* layerName);
using GetKeyWordLayersFn = uint8_t (*)(LayerNameCallback callback, uint16_t keyWord);
using SetActualUserFn = uint8_t (*)(uint16_t keyWord, uint16_t position);
using DeleteUserFn = int32_t (*)(HWND owner, const char16_t* name, uint16_t position, uint16_t keyWord);
using CheckNameLayerFn = uint8_t (*)(HWND owner, const char16_t* name);
using ParamsGroupFn = int32_t (*)(uint16_t keyWord, int32_t value1, int32_t value2);

// The combo box that FillComboLayer fills, only while it runs.
HWND g_layerCombo = nullptr;

void addLayerSet(const char16_t* name)
{
    if (name && g_layerCombo) SendMessageW(g_layerCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
}

// The layer manager's export of that name, called with the plug-in loaded; `unbound` when it is missing.
template <class Fn, class Call, class Result>
Result callLayerManager(const char* exportName, Result unbound, Call call)
{
    CModule layerManager(kLayerManager, true);
    void* slot = nullptr;
    if (!layerManager.resolve(slot, exportName)) return unbound;
    return call(CModule::slotAs<Fn>(slot));
}

}  // namespace

PVREOCOMMON_API int32_t CheckLayerName(HWND owner, const char16_t* layerName)
{
    return callLayerManager<CheckNameLayerFn>("CheckNameLayer", int32_t{0},
                                              [&](CheckNameLayerFn fn) { return int32_t{fn(owner, layerName)}; });
}

PVREOCOMMON_API uint8_t FillComboLayer(CComboBox* combo, uint16_t keyWord)
{
    return callLayerManager<GetKeyWordLayersFn>("GetKeyWordLayers", uint8_t{0}, [&](GetKeyWordLayersFn fn) {
        g_layerCombo = combo ? combo->GetSafeHwnd() : nullptr;
        uint8_t answer = 0;
        try {
            answer = fn(addLayerSet, keyWord);
        } catch (...) {
            answer = 0;
        }
        g_layerCombo = nullptr;
        return answer;
    });
}

PVREOCOMMON_API uint8_t SetActComboLayer(uint16_t keyWord, CComboBox* combo, uint16_t position)
{
    return callLayerManager<SetActualUserFn>("SetActualUser", uint8_t{0}, [&](SetActualUserFn fn) -> uint8_t {
        try {
            if (!fn(keyWord, position)) return 0;
        } catch (...) {
            return 0;
        }
        if (combo) combo->SendMessage(CB_RESETCONTENT);
        return FillComboLayer(combo, keyWord);
    });
}

PVREOCOMMON_API uint8_t DeleteComboLayer(uint16_t keyWord, CComboBox* combo, int32_t index)
{
    return callLayerManager<DeleteUserFn>("DeleteUser", uint8_t{0}, [&](DeleteUserFn fn) -> uint8_t {
        HWND box = combo ? combo->GetSafeHwnd() : nullptr;
        HWND owner = box ? GetParent(box) : nullptr;
        // The entry's own length sizes the buffer: a long layer-set name is read whole.
        std::u16string name;
        const LRESULT length = SendMessageW(box, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
        if (length > 0) {
            std::vector<char16_t> text(static_cast<size_t>(length) + 1, u'\0');
            SendMessageW(box, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
            name.assign(text.data(), win::lengthBounded(text.data(), text.size()));
        }
        int32_t answer;
        try {
            answer = fn(owner, name.c_str(), static_cast<uint16_t>(index), keyWord);
        } catch (...) {
            return 0;
        }
        if (answer == 2) return 1;
        if (answer == 0 || answer == 1)
            return SendMessageW(box, CB_DELETESTRING, static_cast<WPARAM>(index), 0) != 0 ? 1 : 0;
        return 0;
    });
}

PVREOCOMMON_API int32_t LayerDlg(uint16_t keyWord, int32_t value1, int32_t value2)
{
    return callLayerManager<ParamsGroupFn>("ParamsGroup", int32_t{-1}, [&](ParamsGroupFn fn) {
        try {
            return fn(keyWord, value1, value2);
        } catch (...) {
            return int32_t{0};
        }
    });
}
