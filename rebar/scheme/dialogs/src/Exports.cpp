#include "SchemeExports.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "BarDllApp.h"
#include "CallFunctions.h"
#include "DlgIntoCut.h"
#include "DlgItemRelay.h"
#include "DlgItemExt.h"
#include "DlgOpening.h"
#include "OvHost.h"
#include "SchemeCutParam.h"
#include "SchemeLayers.h"
#include "SchemePicks.h"
#include "SchemeRegistry.h"
#include "SummaryDlg.h"
#include "TZConcreteLayer.h"
#include "TzRegistry.h"
#include "UnitsAndInputs.h"
#include "UsekDlg.h"
#include "win/module.h"
#include "win/text.h"

namespace {

constexpr int32_t kFailed = -1;
constexpr int32_t kWindowFailed = -4;
// The parameters button of the item-extension dialog.
constexpr int kParametersButton = 1119;

// The body of an export in the library's module state (its resources), whatever it throws: an exception
// ends the call with -1.
template <class Body>
int32_t Guarded(Body body)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    try {
        return body();
    } catch (...) {
        return kFailed;
    }
}

bool Bound(const TZConcreteLayer& layers, const TzRegistry& registry) { return layers.module && registry.module; }

constexpr int32_t kCaptionTexts[3] = {5647, 5648, 5649};

void SetCaptions(summaryDlg& dialog)
{
    dialog.setCaptions(SchemeDialogs::LoadText(kCaptionTexts[0]), SchemeDialogs::LoadText(kCaptionTexts[1]),
                       SchemeDialogs::LoadText(kCaptionTexts[2]));
}

CWnd* ViewWindow(const SchemeData& data) { return data.ViewWnd ? CWnd::FromHandle(data.ViewWnd) : nullptr; }

}  // namespace

SCHEME_DIALOGS_EXPORT int32_t showSummaryDlg(SchemeData* data, SchemeSettings* settings, SchemeLineSettings* lines,
                                             TZDataItemingBar* itemSettings)
{
    return Guarded([&] {
        if (!data || !settings || !lines || !itemSettings) return kFailed;
        TZConcreteLayer layers;
        TzRegistry registry(0, u"PvReoReg.dll");
        if (!Bound(layers, registry)) return 0;
        ReadSchemeRegistry(registry, CallGetConcreteStandard(), *data, *settings, *lines, *itemSettings);
        UnitsAndInputs units;
        summaryDlg dialog(&layers, &units, data, settings, lines, summaryDlg::kNewTemplate, nullptr);
        SetCaptions(dialog);
        ReadSchemeRegistry(registry, CallGetConcreteStandard(), *data, *settings, *lines, *itemSettings);
        if (!ReadKeyWordLayers(layers, *settings)) return kFailed;
        dialog.load();
        dialog.helpSelector = summaryDlg::kHelpNew;
        return RunSummaryDialog(dialog, SummaryCall::kNew, units, layers, registry, nullptr, itemSettings);
    });
}

SCHEME_DIALOGS_EXPORT int32_t showDlgParamExt(SchemeData* data, SchemeSettings* settings, SchemeLineSettings* lines,
                                              TZDataItemingBar* itemSettings)
{
    return Guarded([&] {
        if (!data || !settings || !lines || !itemSettings) return kFailed;
        TZConcreteLayer layers;
        TzRegistry registry(0, u"PvReoReg.dll");
        UnitsAndInputs units;
        CBarDllApp* app = BarDllApp();
        CDialog* items = app ? app->itemExtension : nullptr;
        const bool hide = items && items->GetSafeHwnd() && items->IsWindowVisible();
        if (hide) items->ShowWindow(SW_HIDE);
        CWnd* view = ViewWindow(*data);
        summaryDlg dialog(&layers, &units, data, settings, lines, summaryDlg::kParametersTemplate, view);
        SetCaptions(dialog);
        dialog.load();
        dialog.helpSelector = summaryDlg::kHelpParameters;
        const int32_t code =
            RunSummaryDialog(dialog, SummaryCall::kParameters, units, layers, registry, view, itemSettings);
        if (hide && app->itemExtension == items) items->ShowWindow(SW_SHOW);
        // The command's prompt comes next on a line of its own.
        ovPrintf(u"\n");
        return code;
    });
}

SCHEME_DIALOGS_EXPORT int32_t showDlgForEdit(SchemeData* data, SchemeSettings* settings, SchemeLineSettings* lines,
                                             TZDataItemingBar* itemSettings, uint32_t* itemUnchanged)
{
    return Guarded([&] {
        if (!data || !settings || !lines || !itemSettings || !itemUnchanged) return kFailed;
        TZConcreteLayer layers;
        TzRegistry registry(0, u"PvReoReg.dll");
        UnitsAndInputs units;
        CWnd* view = ViewWindow(*data);
        summaryDlg dialog(&layers, &units, data, settings, lines, summaryDlg::kParametersTemplate, view);
        dialog.severalEdited = true;
        dialog.showLayerControls = true;
        MatchKeyWordLayers(layers, *settings);
        SetCaptions(dialog);
        dialog.loadEdited();
        dialog.helpSelector = summaryDlg::kHelpEdit;
        return RunSummaryDialog(dialog, SummaryCall::kEdit, units, layers, registry, view, itemSettings, itemUnchanged);
    });
}

SCHEME_DIALOGS_EXPORT int32_t showDlgItemExt(SchemeData* data, SchemeSettings* settings, SchemeLineSettings* lines,
                                             TZDataItemingBar* itemSettings, void* items)
{
    return Guarded([&] {
        if (!data || !settings || !lines || !itemSettings || !items) return kFailed;
        TZConcreteLayer layers;
        TzRegistry registry(0, u"PvReoReg.dll");
        if (!Bound(layers, registry)) return 0;
        ReadSchemeRegistry(registry, CallGetConcreteStandard(), *data, *settings, *lines, *itemSettings);
        if (!ReadKeyWordLayers(layers, *settings)) return 0;
        CBarDllApp* app = BarDllApp();
        auto rows = app && app->plugin ? reinterpret_cast<DlgItemExt::RowSource>(reinterpret_cast<void*>(
                                             GetProcAddress(app->plugin, "getItemParameters")))
                                       : nullptr;
        if (!rows) return kFailed;
        if (app->itemExtension) return -2;
        auto dialog = std::make_unique<DlgItemExt>();
        dialog->setUp(settings, data, itemSettings, items, rows);
        CWnd* owner = data->ViewWnd ? CWnd::FromHandle(data->ViewWnd) : nullptr;
        if (!dialog->Create(DlgItemExt::kTemplate, owner)) return kWindowFailed;
        dialog->ShowWindow(SW_SHOW);
        app->itemExtension = dialog.release();
        return 1;
    });
}

SCHEME_DIALOGS_EXPORT int32_t hideDlgItemExt()
{
    return Guarded([] {
        CBarDllApp* app = BarDllApp();
        CDialog* dialog = app ? app->itemExtension : nullptr;
        if (!dialog) return 0;
        app->itemExtension = nullptr;
        const int32_t destroyed = dialog->GetSafeHwnd() ? dialog->DestroyWindow() : 0;
        delete dialog;
        return destroyed;
    });
}

SCHEME_DIALOGS_EXPORT int32_t deleteBarItem(const char16_t* itemName)
{
    return Guarded([&] {
        CBarDllApp* app = BarDllApp();
        if (!itemName || !app || !app->itemExtension) return 0;
        return static_cast<int32_t>(static_cast<DlgItemExt*>(app->itemExtension)->deleteItem(itemName));
    });
}

SCHEME_DIALOGS_EXPORT int32_t enableDlgParameters(int32_t enable)
{
    return Guarded([&] {
        CBarDllApp* app = BarDllApp();
        if (!app || !app->itemExtension || !app->itemExtension->GetSafeHwnd()) return 0;
        CWnd* button = app->itemExtension->GetDlgItem(kParametersButton);
        return button ? static_cast<int32_t>(button->EnableWindow(enable != 0)) : 0;
    });
}

SCHEME_DIALOGS_EXPORT void setDlgVisibility(uint8_t) {}

SCHEME_DIALOGS_EXPORT int32_t showDlgOpening(OdDbObjectId* schemeId, SumOpenParam* opening)
{
    return Guarded([&] {
        if (!schemeId || !opening) return kFailed;
        UnitsAndInputs units;
        DlgOpening dialog(&units, *schemeId);
        dialog.load(*opening);
        const int32_t code = static_cast<int32_t>(dialog.DoModal());
        if (code == IDOK) dialog.store(*opening);
        return code;
    });
}

SCHEME_DIALOGS_EXPORT int32_t showDlgCut(void* cutRecord, HWND owner)
{
    return Guarded([&] {
        if (!cutRecord) return kFailed;
        auto& cut = *static_cast<SchemeCutParam*>(cutRecord);
        UnitsAndInputs units;
        TzRegistry registry(0, u"PvReoReg.dll");
        CWnd* parent = owner ? CWnd::FromHandle(owner) : nullptr;
        DlgIntoCut dialog(parent);
        dialog.load(cut);
        for (;;) {
            const int32_t code = static_cast<int32_t>(dialog.DoModal());
            if (code == IDOK) dialog.store(cut, registry);
            if (code != DlgIntoCut::kSegmentTexts) return code;
            usekDlg segments(&units, usekDlg::kSegmentTemplate, parent);
            segments.load(cut);
            if (segments.DoModal() == IDOK) segments.store(cut, registry);
        }
    });
}

namespace {

constexpr int32_t kRelayAnglePrompt = 5638, kRelayDistancePrompt = 5937, kRejectedItemText = 5941,
                  kSameItemText = 5942;
// The marks a picker, the item manager and the caller's buffers hold.
constexpr size_t kRelayMarkChars = 195;

// The new bar's page the command's lister adds its marks to, only while the lister runs.
CPageRelayNew* g_candidates = nullptr;

void AddRelayCandidate(const char16_t* mark, int32_t, int32_t, int32_t spatial)
{
    if (g_candidates && mark) g_candidates->addCandidate(mark, spatial != 0);
}

void CopyMark(const std::u16string& mark, char16_t* buffer)
{
    const size_t length = std::min(mark.size(), kRelayMarkChars);
    std::copy_n(mark.data(), length, buffer);
    buffer[length] = u'\0';
}

// The relaying dialog's bars and pages for the changed mark; false when a page cannot be made.
bool PrepareRelay(DlgItemRelay& dialog, CPageRelayRfr& construction, const std::u16string& mark)
{
    if (!dialog.createPages()) return false;
    dialog.oldPage->loadBar(mark);
    dialog.newPage->changedItem = mark;
    dialog.newPage->sameItemMessage = SchemeDialogs::LoadText(kSameItemText);
    construction.loadBar(mark);
    return true;
}

// The reference point construction on the changed bar from the old page's pick; on OK its points go back
// to the old page as they are (the construction's own setter would append one more).
void ConstructReferencePoint(UnitsAndInputs& units, CPageRelayOld& old, CPageRelayRfr& construction)
{
    old.refreshReferencePoint();
    construction.displayStatus = old.displayStatus;
    construction.zoomOn = old.zoomOn;
    construction.scale = old.scale;
    construction.basePoint = old.referencePoint;
    construction.setReferencePoints(old.referencePoints);
    for (;;) {
        const int32_t code = static_cast<int32_t>(construction.DoModal());
        if (code == CPageRelayRfr::kPickAngle) {
            SchemePicks::PickAngle(units, kRelayAnglePrompt, construction.angleText);
            continue;
        }
        if (code == CPageRelayRfr::kPickDistance) {
            SchemePicks::PickDistance(units, kRelayDistancePrompt, construction.distanceText);
            continue;
        }
        if (code == IDOK) {
            old.referencePoints = construction.referencePoints;
            old.rebuildPreview();
        }
        return;
    }
}

// The relaying dialog shown until it ends; the picks of the drawing in between. Replace-all has only the
// rotation and the construction.
int32_t RunRelay(HWND mainWindow, DlgItemRelay& dialog, CPageRelayRfr& construction, SchemeMarkPicker picker,
                 bool replaceAll)
{
    UnitsAndInputs units;
    CPageRelayNew& fresh = *dialog.newPage;
    for (;;) {
        const int32_t code = static_cast<int32_t>(dialog.DoModal());
        switch (code) {
        case CPageRelayNew::kPickRotation: {
            std::u16string degrees = fresh.rotationText;
            if (SchemePicks::PickAngle(units, kRelayAnglePrompt, degrees)) fresh.setRotationText(degrees);
            break;
        }
        case CPageRelayOld::kConstruct:
            ConstructReferencePoint(units, *dialog.oldPage, construction);
            break;
        case CPageRelayNew::kPickItem:
            if (replaceAll || !picker) return code;
            {
                char16_t mark[kRelayMarkChars + 1] = {};
                picker(mark);
                mark[kRelayMarkChars] = u'\0';
                if (mark[0]) fresh.selectByName(mark);
            }
            break;
        case CPageRelayNew::kItemManager:
            if (replaceAll) return code;
            {
                std::u16string mark;
                if (SchemePicks::ChooseManagedMark(mainWindow, mark)) fresh.selectByName(mark);
            }
            break;
        default:
            return code;
        }
    }
}

}  // namespace

SCHEME_DIALOGS_EXPORT int32_t showDlgItemRelaying(HWND mainWindow, const char16_t* mark, SchemeMarkLister lister,
                                                  SchemeMarkPicker picker, SchemeMarkChecker checker,
                                                  char16_t* newMark, char16_t* secondResult, OdGeMatrix3d* placement)
{
    return Guarded([&] {
        if (!mark || !newMark || !secondResult || !placement || !checker) return kFailed;
        DlgItemRelay dialog;
        CPageRelayRfr construction;
        if (!PrepareRelay(dialog, construction, mark)) return kFailed;
        CPageRelayNew& fresh = *dialog.newPage;
        fresh.rejectedItemMessage = SchemeDialogs::LoadText(kRejectedItemText);
        fresh.markChecker = [checker](const std::u16string& name) { return checker(name.c_str()) != 0; };
        if (lister) {
            g_candidates = &fresh;
            try {
                lister(&AddRelayCandidate);
            } catch (...) {
                g_candidates = nullptr;
                throw;
            }
            g_candidates = nullptr;
        }
        TzRegistry registry(0, u"PvReoReg.dll");
        ReadRelayStatuses(registry, dialog.oldPage->displayStatus, fresh.displayStatus);

        const int32_t code = RunRelay(mainWindow, dialog, construction, picker, false);
        if (code != IDOK) return code;
        WriteRelayStatuses(registry, dialog.oldPage->displayStatus, fresh.displayStatus);
        *placement = fresh.resultMatrix();
        const RelayItemEntry* chosen = fresh.selectedEntry();
        CopyMark(chosen ? chosen->itemName : std::u16string(), newMark);
        CopyMark(chosen ? chosen->partnerName : std::u16string(), secondResult);
        return code;
    });
}

SCHEME_DIALOGS_EXPORT int32_t showDlgReplaceAll(HWND mainWindow, const char16_t* oldMark, const char16_t* newMark,
                                                OdGeMatrix3d* placement)
{
    return Guarded([&] {
        if (!oldMark || !newMark || !placement) return kFailed;
        DlgItemRelay dialog;
        CPageRelayRfr construction;
        if (!PrepareRelay(dialog, construction, oldMark)) return kFailed;
        CPageRelayNew& fresh = *dialog.newPage;
        if (!fresh.addCandidate(newMark, false) || !fresh.loadCandidate(0)) return kFailed;
        fresh.fixedItem = true;

        const int32_t code = RunRelay(mainWindow, dialog, construction, nullptr, true);
        if (code == IDOK) *placement = fresh.resultMatrix();
        return code;
    });
}
