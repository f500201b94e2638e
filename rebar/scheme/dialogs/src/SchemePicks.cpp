/*
 * Puts questions to the user, through the input functions bound in UnitsAndInputs or through
 * dialogs exported by libraries that are loaded for one call. Angles travel as radians and are
 * shown as text in degrees. Each picker works on local copies and writes the caller's values only
 * after a successful answer, so a cancelled prompt or a missing library leaves them as they were.
 */
#include "SchemePicks.h"

#include <cmath>

#include "BarDllApp.h"
#include "ElemLayerTable.h"
#include "SchemeRecords.h"
#include "ProcAddress.h"
#include "UnitsAndInputs.h"
#include "win/module.h"
#include "win/text.h"

namespace SchemePicks {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegrees = 180.0 / kPi;
// The first quadrant, with the rounding of three decimals of a degree.
constexpr double kQuadrant = kPi / 2 + 0.0000005;
constexpr int32_t kSecondaryPrompt = 5639;
constexpr double kShortProjection = 0.000001;
constexpr char16_t kViewLibrary[] = u"PvReoSetView.dll";
constexpr char16_t kItemManager[] = u"PvReoItemManager.dll";
constexpr int32_t kFunctionMissingText = 5930;
// The item manager's mark buffer.
constexpr int32_t kMarkChars = 195;

void Tell(int32_t textId, const char16_t* file)
{
    // Without an application object the message is dropped and the caller simply carries on with
    // its failure path.
    if (CBarDllApp* app = BarDllApp()) app->ShowMessage(textId, SchemeDialogs::kErrorIcon, file);
}

// The picked angle in radians, or false (cancelled, or no input bound).
bool AskAngle(UnitsAndInputs& units, int32_t promptText, const std::u16string& field, double& radians)
{
    const std::u16string prompt = SchemeDialogs::LoadText(promptText);
    // The field's present text serves as the value handed to the prompt, turned from degrees to
    // radians: "90" goes in as about 1.5708.
    return units.tzGetAngle(&radians, prompt.c_str(), nullptr, win::toDouble(field.c_str()) / kDegrees) == kInputOk;
}

// A module loaded for one call, freed again.
struct Loaded {
    explicit Loaded(const char16_t* file) : module(LoadLibraryW(file)) {}
    ~Loaded()
    {
        if (module) FreeLibrary(module);
    }
    // A copy would free the same module handle a second time, so copying is ruled out.
    Loaded(const Loaded&) = delete;
    Loaded& operator=(const Loaded&) = delete;
    HMODULE module;
};

}  // namespace

std::u16string Format(UnitsAndInputs& units, double value, int32_t decimals)
{
    // One element more than the capacity, zeroed first; the last element is set to the terminator
    // again after the call, so the conversion to a string stops inside the buffer.
    char16_t buffer[SchemeDialogs::kTextCapacity + 1] = {};
    units.formatujDouble(buffer, value, decimals);
    buffer[SchemeDialogs::kTextCapacity] = u'\0';
    return buffer;
}

bool PickAngle(UnitsAndInputs& units, int32_t promptText, std::u16string& field)
{
    double radians = 0.0;
    if (!AskAngle(units, promptText, field, radians)) return false;
    field = Format(units, radians * kDegrees, kAngleDecimals);
    return true;
}

bool PickDistance(UnitsAndInputs& units, int32_t promptText, std::u16string& field)
{
    double value = win::toDouble(field.c_str());
    if (!PickDistanceValue(units, promptText, value)) return false;
    field = Format(units, value, kDistanceDecimals);
    return true;
}

bool PickDistanceValue(UnitsAndInputs& units, int32_t promptText, double& value)
{
    const std::u16string prompt = SchemeDialogs::LoadText(promptText);
    // A separate variable keeps the caller's value intact if the input call writes something and
    // then reports a cancel.
    double picked = 0.0;
    if (units.tzGetDist(&picked, prompt.c_str(), nullptr, value) != kInputOk) return false;
    value = picked;
    return true;
}

void PickSecondaryDirection(UnitsAndInputs& units, std::u16string& field)
{
    double radians = 0.0;
    // Asks again until the angle lies in the first quadrant or the user cancels, which leaves the
    // field alone. An answer of 120° (2.094 rad) brings the prompt back; 90° is accepted.
    while (AskAngle(units, kSecondaryPrompt, field, radians)) {
        if (radians >= 0.0 && radians <= kQuadrant) {
            field = Format(units, radians * kDegrees, kAngleDecimals);
            return;
        }
    }
}

void ViewAngles(const double direction[3], double& rotation, double& elevation)
{
    const double x = direction[0], y = direction[1], z = direction[2];
    const double projection = std::hypot(x, y);
    // For a direction almost parallel to Z the x and y parts are mere noise, so the rotation is
    // fixed at 0 instead of taking an arbitrary angle from atan2.
    rotation = projection < kShortProjection ? 0.0 : std::atan2(y, x);
    const double length = std::sqrt(x * x + y * y + z * z);
    // π/2 less the angle between the Z axis and the direction.
    const double fromZ = length > 0.0 ? std::acos(std::fmax(-1.0, std::fmin(1.0, z / length))) : kPi / 2;
    // Elevation is measured from the XY plane: (0, 0, 1) gives π/2, (1, 0, 1) gives π/4 and (0, 0,
    // -1) gives -π/2. A zero vector has fromZ = π/2 and so elevation 0.
    elevation = kPi / 2 - fromZ;
}

bool AskViewDirection(HWND view, double& rotation, double& elevation)
{
    Loaded plugin(SchemeDialogs::kPluginFile);
    if (!plugin.module) return false;
    auto create = GetProcAs<int32_t (*)()>(plugin.module, "createBarDatabase");
    auto remove = GetProcAs<bool (*)()>(plugin.module, "deleteBarDatabase");
    // Both exports are resolved before the database is created, so that a created database can be
    // deleted again.
    if (!create || !remove || create() != 0) return false;
    bool chosen = false;
    {
        // The inner block frees the view library before the database is deleted and before the
        // plug-in itself is unloaded.
        Loaded library(kViewLibrary);
        if (!library.module) {
            Tell(SchemeDialogs::kModuleMissingText, kViewLibrary);
        } else if (auto setting = GetProcAs<int64_t (*)(HWND, uint8_t, double*)>(library.module, "Setting3DView")) {
            // Starts as the Z axis, that is, a view from above.
            double direction[3] = {0.0, 0.0, 1.0};
            if (setting(view, 0, direction) == 1) {
                ViewAngles(direction, rotation, elevation);
                chosen = true;
            }
        }
    }
    // Reached on every path after a successful create, also when the view library or its export is
    // missing.
    remove();
    return chosen;
}

bool ChooseElementsAndLayers(SchemeData& data, int32_t mode)
{
    // Declared before the arrays below, so it is destroyed after them and the library stays loaded
    // until they are released.
    Loaded library(kTableSettingsLibrary);
    auto table = library.module ? GetProcAs<ElemLayerTableFunction>(library.module, kElemLayerTableExport) : nullptr;
    if (!table) return false;
    const auto texts = [](const OdArray<char16_t*>& from) {
        OdArray<OdString> to;
        for (const char16_t* text : from) to.append(OdString(text ? text : u""));
        return to;
    };
    OdArray<OdString> names = texts(data.ElemNames), keyWords = texts(data.LayerNames);
    OdArray<double> counts = data.ElemCounts;
    OdArray<int32_t> flags = data.ElemWorkOut, keyWordFlags = data.LayerSel;
    // The dialog edits bytes and array copies. On success the switches, counts and flags go back
    // into data; the names and key words are passed in but their copies are dropped.
    uint8_t selectElements = data.SelElem ? 1 : 0, selectLayers = data.SelLayer ? 1 : 0, scratch = 0;
    if (table(&selectElements, &names, &counts, &flags, &selectLayers, &keyWords, &keyWordFlags, &scratch, mode) != 1)
        return false;
    data.SelElem = selectElements != 0;
    data.SelLayer = selectLayers != 0;
    data.ElemCounts = counts;
    data.ElemWorkOut = flags;
    data.LayerSel = keyWordFlags;
    return true;
}

bool ChooseManagedMark(HWND mainWindow, std::u16string& mark)
{
    Loaded library(kItemManager);
    if (!library.module) {
        Tell(SchemeDialogs::kModuleMissingText, kItemManager);
        return false;
    }
    auto manager = GetProcAs<int32_t (*)(HWND, char16_t*, int32_t, uint8_t)>(library.module, "ModalManagerDlg");
    if (!manager) {
        Tell(kFunctionMissingText, kItemManager);
        return false;
    }
    // The extra element holds the terminator; the dialog is told only kMarkChars.
    char16_t buffer[kMarkChars + 1] = {};
    if (manager(mainWindow, buffer, kMarkChars, 0) != 1) return false;
    buffer[kMarkChars] = u'\0';
    mark = buffer;
    return true;
}

}  // namespace SchemePicks
