// The exports of PvReoFormwork.dll, found by name; this file keeps them in the library's export order
// (NGb, Gb, Kreslit, FilterDllMsg, LayerNoExists, KillModelessDlg, IsEntity, SelectCutDlg, PlanarizeDlg,
// NGWall, NGColumn). The generators (NGb, Gb, NGWall, NGColumn) live beside, in GeneratorExports.cpp.
#include <algorithm>
#include <memory>
#include <new>

#include "DbTextFormat.h"
#include "FormworkApp.h"
#include "FormworkDialogs.h"
#include "FormworkExports.h"

using namespace FormworkDialogs;

namespace {

constexpr int32_t kQuestion = 5141, kQuestionCaption = 5101;

// Every export runs in the library's module state, and no exception leaves the library.
template <class Body>
int32_t guarded(Body&& body) noexcept
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    try {
        return body();
    } catch (...) {
        return -1;
    }
}

bool resourcesLoaded()
{
    CFormworkApp* app = FormworkApp();
    return app && app->loadResources();
}

}  // namespace

FORMWORK_DLL_API int32_t Kreslit(FormworkElementData* record)
{
    return guarded([&]() -> int32_t {
        if (!record || g_drawingDialog || !resourcesLoaded()) return -1;
        std::unique_ptr<CKresleni> dialog(new (std::nothrow) CKresleni(*record, CWnd::FromHandle(record->mainWindow)));
        if (!dialog || !dialog->Create(CKresleni::IDD, CWnd::FromHandle(record->mainWindow))) return -1;
        // The window owns its object from here: it deletes itself when it is destroyed.
        g_drawingDialog = dialog.release();
        if (CFormworkApp* app = FormworkApp()) app->m_pMainWnd = g_drawingDialog;
        g_drawingDialog->ShowWindow(SW_SHOW);
        return 1;
    });
}

FORMWORK_DLL_API int32_t FilterDllMsg(MSG* message)
{
    return guarded([&]() -> int32_t {
        CFormworkApp* app = FormworkApp();
        return message && app && app->PreTranslateMessage(message) ? 1 : 0;
    });
}

FORMWORK_DLL_API int32_t LayerNoExists(HWND owner, const char16_t* layerName)
{
    return guarded([&]() -> int32_t {
        const std::u16string question = Text(kQuestion, 100), caption = Text(kQuestionCaption, 100);
        std::u16string message;
        if (layerName) {
            message = FormatDbText(question.c_str(), DbTextArgument::text(layerName));
            if (message.size() > 499) message.resize(499);
        }
        return MessageBoxW(owner, message.c_str(), caption.c_str(), MB_YESNO | MB_ICONQUESTION);
    });
}

FORMWORK_DLL_API void KillModelessDlg()
{
    guarded([]() -> int32_t {
        if (CKresleni* dialog = g_drawingDialog) {
            g_drawingDialog = nullptr;
            dialog->DestroyWindow();
        }
        return 0;
    });
}

FORMWORK_DLL_API void IsEntity(uint8_t flag)
{
    guarded([&]() -> int32_t {
        if (g_drawingDialog)
            if (CWnd* ok = g_drawingDialog->GetDlgItem(IDOK)) ok->EnableWindow(flag ? TRUE : FALSE);
        return 0;
    });
}

FORMWORK_DLL_API int32_t SelectCutDlg(HWND owner, char16_t* name, int32_t size)
{
    return guarded([&]() -> int32_t {
        if (!resourcesLoaded()) return -1;
        std::unique_ptr<CCutsDlg> dialog(new (std::nothrow) CCutsDlg(CWnd::FromHandle(owner)));
        if (!dialog) return -1;
        dialog->cutName = name ? CString(name) : CString();
        const INT_PTR code = dialog->DoModal();
        if (code == IDOK) {
            if (name && size > 0) {
                const std::u16string_view chosen(dialog->cutName.GetString());
                const size_t n = std::min<size_t>(chosen.size(), static_cast<size_t>(size) - 1);
                std::copy_n(chosen.data(), n, name);
                name[n] = 0;
            }
            return 1;
        }
        return code == IDCANCEL ? 2 : -1;
    });
}

FORMWORK_DLL_API int32_t PlanarizeDlg(PlanarizeData* record)
{
    return guarded([&]() -> int32_t {
        if (!resourcesLoaded()) return -1;
        CPlanarDialog dialog(record);
        // A dialog that cannot be made (its template missing) answers -1 as a missing library does.
        const INT_PTR code = dialog.DoModal();
        return code == IDOK ? 1 : code == -1 ? -1 : 2;
    });
}
