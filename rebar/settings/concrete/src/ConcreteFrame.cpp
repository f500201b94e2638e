#include "ConcreteFrame.h"

#include "ProcAddress.h"
#include "PvReoODBC.h"
#include "UnitsAndInputs.h"
#include "win/module.h"

BEGIN_MESSAGE_MAP(CConcreteApp, CWinApp)
END_MESSAGE_MAP()

CConcreteApp::CConcreteApp() : CWinApp(u"PvReoConcrete") {}

ConcreteResources::ConcreteResources()
{
    m_module = LoadLibraryW(kConcreteResourceFile);
    if (!m_module) return;
    m_previous = AfxGetResourceHandle();
    AfxSetResourceHandle(m_module);
}

ConcreteResources::~ConcreteResources()
{
    if (!m_module) return;
    AfxSetResourceHandle(m_previous);
    FreeLibrary(m_module);
}

HICON LoadConcreteIcon() { return LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(kConcreteIcon)); }

void TranslateConcreteDialog(CWnd& dialog, UINT templateId)
{
    // The text database is only looked for among the loaded modules, never loaded from here.
    if (HMODULE odbc = GetModuleHandleW(u"PvReoODBC.dll"))
        if (auto translate = GetProcAs<decltype(&tzODBCDialog)>(odbc, "tzODBCDialog"))
            translate(dialog.GetSafeHwnd(), kConcreteTextGroup, static_cast<int32_t>(templateId));
}

void PrepareConcreteDialog(CDialog& dialog, UINT templateId, HICON icon)
{
    TranslateConcreteDialog(dialog, templateId);
    dialog.SetIcon(icon, TRUE);
    dialog.SetIcon(icon, FALSE);
}

std::u16string TrimPickPrompt(const std::u16string& caption)
{
    if (caption.size() <= 1) return caption;
    const size_t last = caption.find_last_not_of(u" \t");
    if (last == std::u16string::npos || last == 0) return caption;
    return caption.substr(0, last);
}

int32_t PickLength(UnitsAndInputs& units, const std::u16string& prompt, double defaultValue, double* result)
{
    units.bindInputFunctions();
    if (!units.TZinitGet || !units.TZgetDist || !result) return UnitsAndInputs::kUnbound;
    units.tzInitGet(0x3000, nullptr);
    return units.tzGetDist(result, prompt.c_str(), nullptr, defaultValue);
}

int32_t RunConcretePickLoop(ConcreteLoopDialog& dialog)
{
    for (;;) {
        const int32_t result = dialog.showModal();
        if (result < 10) return result;
        dialog.pick(result);
    }
}
