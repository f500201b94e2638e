/*
 * Offers the layers of each key word in combo boxes and copies the chosen names into the caller's
 * buffers. One base class does the work for three dialogs, which differ in their table of combo
 * boxes and key words and in the order of the queries. A settings button closes the dialog with
 * its own id as the result; RunLayerDialogLoop then opens those settings and shows the dialog
 * again. Names reach the buffers on OK only.
 */
#include "LayerDialogs.h"

#include "CallFunctions.h"
#include "ContextHelp.h"
#include "DescDialogExports.h"
#include "DescDialogsFrame.h"
#include "TZConcreteLayer.h"

namespace {
constexpr int kHelpId = 1053;
constexpr int kLittleSettingsId = 1092;
}  // namespace

// The settings ids are not consecutive, so each gets a range of one; the range form hands the id
// to the shared handler.
BEGIN_MESSAGE_MAP(CLayerDialBase, CDialog)
    ON_COMMAND_RANGE(1026, 1026, OnSettings)
    ON_COMMAND_RANGE(1028, 1028, OnSettings)
    ON_COMMAND_RANGE(1033, 1033, OnSettings)
    ON_COMMAND_RANGE(1035, 1035, OnSettings)
    ON_COMMAND_RANGE(1088, 1088, OnSettings)
    ON_COMMAND_RANGE(1092, 1092, OnSettings)
    ON_BN_CLICKED(kHelpId, OnHelp)
END_MESSAGE_MAP()

CLayerDialBase::CLayerDialBase(UINT templateId, CWnd* parent, std::vector<LayerRole> roles, std::vector<int32_t> order)
    : CDialog(templateId, parent), m_template(templateId), m_roles(std::move(roles)), m_order(std::move(order)),
      m_chosen(m_roles.size())
{
}

void CLayerDialBase::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    // Combo box, role and chosen name share one index, which is also the index of the caller's
    // buffer.
    for (size_t i = 0; i < m_roles.size(); ++i) DDX_Control(dx, m_roles[i].combo, m_combos[i]);
}

BOOL CLayerDialBase::OnInitDialog()
{
    CDialog::OnInitDialog();
    PrepareDescDialog(*this, static_cast<int32_t>(m_template), true);
    // A refused key word closes the dialog with -1 while it is still being set up, and the loop
    // passes that on as an abort.
    if (!fillLists()) EndDialog(-1);
    return TRUE;
}

// Returns false only for a refused key word. A missing module or export is reported to the user
// and leaves the boxes empty, with the dialog still usable.
bool CLayerDialBase::fillLists()
{
    HMODULE manager = LoadLibraryW(u"PvReoLayerManager.orx");
    if (!manager) {
        ShowDescText(m_hWnd, kTextModuleMissing);
        return true;
    }
    auto getKeyWordLayers = GetProcAs<TzLayerExport::GetKeyWordLayers>(manager, "GetKeyWordLayers");
    if (!getKeyWordLayers) ShowDescText(m_hWnd, kTextExportMissing);
    bool answered = true;
    for (size_t k = 0; getKeyWordLayers && k < m_order.size(); ++k) {
        if (!CollectKeyWordLayers(getKeyWordLayers, m_order[k], m_names)) {
            answered = false;
            break;
        }
        // One query serves each box with that key word: the answer for 8 fills both 1036 and 1087.
        for (size_t i = 0; i < m_roles.size(); ++i) {
            if (m_roles[i].keyWord != m_order[k]) continue;
            m_combos[i].ResetContent();
            for (const std::u16string& name : m_names) m_combos[i].AddString(name.c_str());
            // With no layers there is nothing to select, the box text stays empty and OK yields an
            // empty name.
            m_combos[i].SetCurSel(0);
        }
    }
    FreeLibrary(manager);
    return answered;
}

void CLayerDialBase::OnOK()
{
    for (size_t i = 0; i < m_roles.size(); ++i) {
        CString text;
        // The texts are read while the controls still exist, because the loop asks for them after
        // the dialog has ended.
        m_combos[i].GetWindowText(text);
        m_chosen[i] = text.GetString();
    }
    EndDialog(IDOK);
}

void CLayerDialBase::OnSettings(UINT id)
{
    // The one-layer dialog's button opens the settings of the description layer, as 1035 does.
    EndDialog(id == kLittleSettingsId ? 1035 : static_cast<int>(id));
}

void CLayerDialBase::OnHelp() { ShowHelpTopic(m_hWnd, helpTopic); }

// Each pair is a combo box id and its key word, listed in buffer order. The second list is the
// order of the queries and must name every key word used, or its boxes stay empty.
CGreaterLayerDial::CGreaterLayerDial(CWnd* parent)
    : CLayerDialBase(IDD, parent, {{1036, 8}, {1087, 8}, {1042, 7}, {1038, 11}, {1032, 12}}, {7, 8, 11, 12})
{
}

CLesserLayerDial::CLesserLayerDial(CWnd* parent)
    : CLayerDialBase(IDD, parent, {{1036, 8}, {1087, 8}, {1042, 7}, {1038, 11}}, {8, 7, 11})
{
}

CLittleLayerDia::CLittleLayerDia(CWnd* parent) : CLayerDialBase(IDD, parent, {{1093, 11}}, {11}) {}

// Several buttons may lead to one key word; 0 means that the code is no settings button.
int32_t SettingsKeyWord(int32_t code)
{
    switch (code) {
    case 1033:
    case 1088: return 8;
    case 1026: return 7;
    case 1035: return 11;
    case 1028: return 12;
    default: return 0;
    }
}

// The callback returns true to end the loop with the result and false to show the dialog again.
// The buffers must match the dialog's roles in number and order, each with room for
// kLayerBufferRoom characters.
int32_t RunLayerDialogLoop(CLayerDialBase& dialog, char16_t* const* buffers)
{
    return RunDescModalLoop(dialog, [&](int32_t code, int32_t& result) {
        switch (code) {
        case IDOK:
            for (size_t i = 0; i < dialog.roleCount(); ++i)
                CopyLayerName(dialog.chosen(i), buffers[i], kLayerBufferRoom);
            result = 1;
            return true;
        case IDCANCEL: result = 0; return true;
        case -1: result = -1; return true;
        default: break;
        }
        if (const int32_t keyWord = SettingsKeyWord(code)) {
            // Not reported when the formwork plug-in or its export is missing: the loop ends as aborted.
            const bool done = CallByName<TzExport::LayerButtonUniversal>(nullptr, u"PvReoFormwork.orx",
                                                                         "LayerButtonUniversal", int32_t{0}, keyWord,
                                                                         int32_t{1}) != 0;
            if (!done) {
                result = -1;
                return true;
            }
        }
        // Showing the dialog again runs OnInitDialog and so fillLists, which picks up layers
        // changed in the settings.
        return false;
    });
}

namespace {
template <class Dialog>
int32_t RunWithResources(HWND parent, char16_t* const* buffers, int32_t helpTopic)
{
    return RunDescExport(int32_t{-1}, [&]() -> int32_t {
        // Declared before the dialog, so the resources outlive it.
        CResourceTzr resources(kDescResourceFile);
        if (!DescResourcesLoaded(resources, parent)) return -1;
        Dialog dialog(CWnd::FromHandle(parent));
        dialog.helpTopic = helpTopic;
        return RunLayerDialogLoop(dialog, buffers);
    });
}
}  // namespace

// A null fifth buffer selects the four-layer dialog, which has no box for key word 12.
int32_t RunLayerDialog(HWND parent, char16_t* const buffers[5], int32_t helpTopic)
{
    return buffers[4] ? RunWithResources<CGreaterLayerDial>(parent, buffers, helpTopic)
                      : RunWithResources<CLesserLayerDial>(parent, buffers, helpTopic);
}

int32_t RunOneLayerDialog(HWND parent, char16_t* layer, int32_t helpTopic)
{
    char16_t* const buffers[] = {layer};
    return RunWithResources<CLittleLayerDia>(parent, buffers, helpTopic);
}
