/*
 * Runs the scheme settings dialog and the numbering dialog as loops around DoModal. A button that
 * needs a pick in the drawing or a further dialog ends the modal run with its own code; the loop
 * does that work and shows the same dialog object again. RunSummaryDialog holds the outer loop and
 * passes the marks button on to RunMarks, which loops in the same way over its own dialog. Entries
 * survive between showings because they live in the dialog object and in the records it refers to.
 * Edit calls store through the storeEdited variants, which take no registry; the other calls hand
 * the registry on as well.
 */
#include "SummaryDlg.h"

#include <string>

#include "BarDllApp.h"
#include "DiameterDlg.h"
#include "SchemeItemingDlg.h"
#include "SchemePicks.h"
#include "SchemeRecords.h"
#include "SchemeRegistry.h"
#include "TZConcreteLayer.h"
#include "UnitsAndInputs.h"
#include "TZDataIteming.h"
#include "UsekDlg.h"
#include "win/text.h"

namespace {

// DoModal answers -1 when the dialog could not be created. Both loops must leave on it: falling
// into the default case would try to show the dialog again without end.
constexpr int32_t kFailed = -1;
constexpr double kPi = 3.14159265358979323846;
constexpr int32_t kAnglePrompt = 5638, kRowPrompt = 5641, kSecondRowPrompt = 5642, kBubblePrompt = 5636;
constexpr uint16_t kSchemeKeyWord = 5;

using DragXlineFn = int32_t (*)(double angle, const char16_t* prompt, double point[3]);

// The placement row picked along a construction line at the angle; false when the drag was cancelled.
bool DragRow(double angle, int32_t promptText, double (&point)[3])
{
    CBarDllApp* app = BarDllApp();
    // The host's pointer does not carry this signature, so the cast has to agree with the real
    // function in every parameter; the compiler cannot notice a mismatch.
    auto drag = app ? reinterpret_cast<DragXlineFn>(app->dragXline) : nullptr;
    const std::u16string prompt = SchemeDialogs::LoadText(promptText);
    return drag && drag(angle, prompt.c_str(), point) != 0;
}

using SelDescriptionMaskFn = int32_t (*)(const char16_t* mask, const char16_t* caption, int32_t option,
                                         uint32_t* markInCircle, uint32_t* withoutReferenceLine, char16_t* buffer,
                                         int32_t bufferSize, HWND parent, int32_t listKind);

// The description mask dialog of the settings library on the mask; false when it was not confirmed.
bool ChooseMask(std::u16string& mask, HWND owner)
{
    CBarDllApp* app = BarDllApp();
    auto choose = app ? reinterpret_cast<SelDescriptionMaskFn>(app->SelDescriptionMask) : nullptr;
    if (!choose) return false;
    char16_t result[kSchemeTextChars] = {};
    uint32_t inCircle = 0, withoutLine = 0;
    // The choice goes to a separate buffer, so any answer but 1 leaves the caller's mask as it
    // was.
    if (choose(mask.c_str(), u"", 0, &inCircle, &withoutLine, result, kSchemeTextChars, owner, 0) != 1) return false;
    result[kSchemeTextChars - 1] = u'\0';
    mask = result;
    return true;
}

// The numbering and description dialog until it is confirmed, cancelled or fails.
void RunMarks(SummaryCall call, UnitsAndInputs& units, TZConcreteLayer& layers, TzRegistry& registry, CWnd* owner,
              SchemeSettings& settings, TZDataItemingBar& items, uint32_t* itemUnchanged)
{
    const bool edit = call == SummaryCall::kEdit;
    SchemeItemingDlg marks(&units, &layers, owner);
    if (edit)
        marks.loadEdited(settings, items, *itemUnchanged);
    else
        marks.load(settings, items);
    // The mask dialog of the parameters form belongs to the host's main window.
    const HWND maskOwner = call == SummaryCall::kParameters ? nullptr : (owner ? owner->GetSafeHwnd() : nullptr);
    // The marks object lives outside the loop, so what was entered before a pick is still there at
    // the next showing.
    for (;;) {
        const int32_t code = static_cast<int32_t>(marks.DoModal());
        switch (code) {
        case IDOK:
            if (edit)
                marks.storeEdited(settings, items, *itemUnchanged);
            else
                marks.store(settings, items, registry);
            return;
        case IDCANCEL:
        case IDABORT:
        case kFailed:
            return;
        case SchemeItemingDlg::kNumberGroups:
        case SchemeItemingDlg::kBubbleGroups:
        case SchemeItemingDlg::kDescriptionGroups: {
            const bool number = code == SchemeItemingDlg::kNumberGroups, bubble = code == SchemeItemingDlg::kBubbleGroups;
            const uint16_t keyWord = number ? 7 : bubble ? 8 : 11;
            // ParamsGroup is a bound pointer and may be null; the button then only shows the
            // dialog again. The bits add up over several showings: numbers changed first and
            // descriptions later leave both kNumberLayers and kDescriptionLayers set.
            if (layers.ParamsGroup && layers.ParamsGroup(keyWord, 0) == 1)
                marks.layerListChanged |= number   ? SchemeItemingDlg::kNumberLayers
                                          : bubble ? SchemeItemingDlg::kBubbleLayers
                                                   : SchemeItemingDlg::kDescriptionLayers;
            break;
        }
        case SchemeItemingDlg::kMainMask:
            if (ChooseMask(marks.mainMask, maskOwner)) marks.mainMaskUnchanged = false;
            break;
        case SchemeItemingDlg::kExtendedMask:
            if (ChooseMask(marks.extendedMask, maskOwner)) marks.extendedMaskUnchanged = false;
            break;
        case SchemeItemingDlg::kPickDiameter: {
            double diameter = 0.0;
            // The local diameter reaches the dialog only after a successful pick, so a cancelled
            // one cannot overwrite the entry with 0.
            if (SchemePicks::PickDistanceValue(units, kBubblePrompt, diameter)) marks.setPickedDiameter(diameter);
            break;
        }
        default:
            break;
        }
    }
}

}  // namespace

// Returns the code that ended the dialog: IDOK, IDCANCEL, IDABORT or -1. A new scheme whose
// placement is cancelled answers IDCANCEL although OK was pressed.
int32_t RunSummaryDialog(summaryDlg& dialog, SummaryCall call, UnitsAndInputs& units, TZConcreteLayer& layers,
                         TzRegistry& registry, CWnd* owner, TZDataItemingBar* items, uint32_t* itemUnchanged)
{
    // Both records are dereferenced at once, so the caller must have set dialog.data and
    // dialog.settings. The references stay bound for the whole loop; the sub-dialogs write through
    // them into the same settings the dialog works on.
    SchemeData& data = *dialog.data;
    SchemeSettings& settings = *dialog.settings;
    const bool edit = call == SummaryCall::kEdit, fresh = call == SummaryCall::kNew;
    for (;;) {
        const int32_t code = static_cast<int32_t>(dialog.DoModal());
        switch (code) {
        case IDOK:
            if (edit) {
                dialog.storeEdited();
                return code;
            }
            if (fresh) {
                // The direction is text in degrees, while the drag takes radians. With "30"
                // primary is 0.5236, so the first row is dragged at 2.0944 (120 degrees), square
                // to the bars, and the second row along the primary direction itself.
                const double primary = win::toDouble(dialog.primaryDirection.c_str()) / 180.0 * kPi;
                bool placed = DragRow(primary + kPi / 2, kRowPrompt, dialog.primaryPoint);
                // The second row is asked for only after the first was placed; cancelling either
                // one makes the whole call answer IDCANCEL.
                if (placed && dialog.twoDirections) placed = DragRow(primary, kSecondRowPrompt, dialog.secondaryPoint);
                // The settings are kept even when the placement is given up.
                dialog.store(registry);
                return placed ? code : IDCANCEL;
            }
            dialog.store(registry);
            return code;
        case IDCANCEL:
        case IDABORT:
        case kFailed:
            return code;
        case summaryDlg::kPickSecondary:
            // Directions can be picked for a new scheme only; in the other calls the button just
            // shows the dialog again. Setting twoDirections here is also what makes OK ask for the
            // second row.
            if (fresh) {
                SchemePicks::PickSecondaryDirection(units, dialog.secondaryDirection);
                dialog.twoDirections = 1;
            }
            break;
        case summaryDlg::kPickPrimary:
            if (fresh) SchemePicks::PickAngle(units, kAnglePrompt, dialog.primaryDirection);
            break;
        case summaryDlg::kPickAxis:
            SchemePicks::PickAngle(units, kAnglePrompt, dialog.axisAngle);
            break;
        case summaryDlg::kPickExtreme:
            if (!edit) SchemePicks::PickAngle(units, kAnglePrompt, dialog.extremeAngle);
            break;
        case summaryDlg::kSegmentTexts:
        case summaryDlg::kObliqueLines: {
            const bool oblique = code == summaryDlg::kObliqueLines;
            // The template and the load overload go together: loading the line record turns on the
            // line controls, which usekDlg then binds by id, so that record needs the oblique
            // template.
            usekDlg texts(&units, oblique ? usekDlg::kObliqueTemplate : usekDlg::kSegmentTemplate, owner);
            if (oblique)
                edit ? texts.loadEdited(*dialog.lines) : texts.load(*dialog.lines);
            else
                edit ? texts.loadEdited(settings) : texts.load(settings);
            // This break leaves the switch, not the loop: a cancelled sub-dialog stores nothing
            // and the settings dialog comes up again.
            if (texts.DoModal() != IDOK) break;
            if (oblique)
                edit ? texts.storeEdited(*dialog.lines) : texts.store(*dialog.lines, registry);
            else
                edit ? texts.storeEdited(settings) : texts.store(settings, registry);
            break;
        }
        case summaryDlg::kRadiusMask:
        case summaryDlg::kDiameterMask: {
            const bool diameter = code == summaryDlg::kDiameterMask;
            const uint32_t bit = diameter ? SchemeSettings::kDiffDiamMask : SchemeSettings::kDiffRadMask;
            std::u16string mask = diameter ? settings.DiamMask : settings.RadMask;
            // A set difference bit means the edited schemes have no single mask to show, so the
            // dialog starts empty instead of offering the record's value.
            if (edit && (settings.DiffFlags & bit)) mask.clear();
            DiameterDlg masks(mask, diameter ? DiameterDlg::kDiameter : DiameterDlg::kRadius, owner);
            if (masks.DoModal() != IDOK) break;
            if (edit)
                TakeEditedSchemeMask(settings, diameter, masks.mask.c_str());
            else
                TakeSchemeMask(registry, settings, diameter, masks.mask.c_str());
            break;
        }
        case summaryDlg::kLayerGroups:
            if (layers.ParamsGroup && layers.ParamsGroup(kSchemeKeyWord, 0) == 1) dialog.layerListChanged = true;
            break;
        case summaryDlg::kElementTable:
            if (call == SummaryCall::kParameters) break;
            // Once elements and layers have been chosen in an edit, the record's filters hold a
            // definite value, so both difference bits are cleared. A cancelled choice leaves them
            // set.
            if (SchemePicks::ChooseElementsAndLayers(data, edit ? 3 : 1) && edit)
                settings.DiffFlags &= ~(SchemeSettings::kDiffElemFilter | SchemeSettings::kDiffLayerFilter);
            break;
        case summaryDlg::kViewDirection: {
            double rotation = 0.0, elevation = 0.0;
            if (SchemePicks::AskViewDirection(data.ViewWnd, rotation, elevation))
                dialog.setSpatialDirection(rotation, elevation);
            break;
        }
        case summaryDlg::kMarks:
            // RunMarks dereferences itemUnchanged in an edit, so without it, or without an item
            // list, the button does nothing.
            if (items && (!edit || itemUnchanged)) RunMarks(call, units, layers, registry, owner, settings, *items, itemUnchanged);
            break;
        default:
            break;
        }
    }
}

