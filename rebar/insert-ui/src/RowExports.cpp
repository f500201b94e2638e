// The entry points of the rows placed relative to existing bars and of the change of length: each runs
// its dialog, performs the dialog's requests and shows the same dialog again.
#include <memory>
#include <new>

#include "ChangeLength.h"
#include "EditCommandData.h"
#include "InsertApp.h"
#include "InsertExports.h"
#include "IndirectRow.h"
#include "InsertLoops.h"
#include "PlacingDlg.h"
#include "RowBetweenBars.h"
#include "UiKit.h"

namespace {
constexpr int kStopIcon = 16;

CInsertApp* insertApp() { return dynamic_cast<CInsertApp*>(AfxGetApp()); }

bool libraryReady() { return insertApp() && insertApp()->loadResourceLibrary(); }

int32_t dialogNotMade(HWND owner)
{
    CallMsgBoxByIdEx(owner, 5157, kStopIcon, nullptr);
    return -1;
}
}  // namespace

int32_t IndirectRow(EditCommandData* record)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return GuardedExport(-1, [&]() -> int32_t {
        if (!record || !record->mainWindow) return -1;
        if (!libraryReady()) return -1;
        std::unique_ptr<CIndirectRow> dialog(new (std::nothrow) CIndirectRow(record, CWnd::FromHandle(record->mainWindow)));
        if (!dialog) return dialogNotMade(record->mainWindow);
        for (;;) {
            const int32_t code = static_cast<int32_t>(dialog->DoModal());
            switch (code) {
            case 1: case 2: case 21: return code;
            case 107:
                if (CModule::slotAs<int32_t (*)(uint16_t, int32_t, int32_t)>(dialog->common.LayerDlg)(2, 0, 1) == -1)
                    return -1;
                break;
            case 112: case 113: case 114: case 115: case 116: dialog->pick(code); break;
            case 117: dialog->showViewSettings(); break;
            default: return -1;
            }
        }
    });
}

int32_t RowBetweenBars(EditCommandData* record)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return GuardedExport(-1, [&]() -> int32_t {
        if (!record || !record->mainWindow) return -1;
        if (!libraryReady()) return -1;
        std::unique_ptr<CRowBetweenBars> dialog(
            new (std::nothrow) CRowBetweenBars(record, CWnd::FromHandle(record->mainWindow)));
        if (!dialog) return dialogNotMade(record->mainWindow);
        for (;;) {
            const int32_t code = static_cast<int32_t>(dialog->DoModal());
            switch (code) {
            case 1: case 2: case 22: case 23: return code;
            case 107:
                if (CModule::slotAs<int32_t (*)(uint16_t, int32_t, int32_t)>(dialog->common.LayerDlg)(2, 0, 1) == -1)
                    return -1;
                break;
            case 110: case 114: dialog->pickDistance(code); break;
            default: return -1;
            }
        }
    });
}

int32_t ChangeLengthDlg(HWND parent, int32_t* choice, int32_t** segmentFlags, int32_t flagCount, int32_t mode,
                        int32_t allowPick, int32_t selectionMode, uint8_t* keepCut)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return GuardedExport(-1, [&]() -> int32_t {
        // Everything the dialog writes back must be there before it opens.
        if (!choice || !segmentFlags || !*segmentFlags || !keepCut) return -1;
        if (!libraryReady()) return -1;
        std::unique_ptr<CChangeLength> dialog(new (std::nothrow)
                                                  CChangeLength(mode, allowPick, selectionMode, *keepCut, CWnd::FromHandle(parent)));
        if (!dialog) return dialogNotMade(parent);
        dialog->choice = *choice;
        for (;;) {
            const int32_t code = static_cast<int32_t>(dialog->DoModal());
            switch (code) {
            case 117: dialog->showViewSettings(parent); continue;
            case 1: case 13: case 28:
                *choice = dialog->choice;
                if (flagCount > 0) dialog->preview.copyPieceFlags(*segmentFlags, flagCount);
                if (code != 28) *keepCut = dialog->keptCut();
                return code;
            case 2: return 17;
            default: return -1;
            }
        }
    });
}
