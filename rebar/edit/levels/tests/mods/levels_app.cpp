// The level and unification dialogs in a library of their own with the edit library's application object,
// so that the tests see what the dialogs showed: the comparison dialog's lists, summary lines and column
// widths are written down when it closes with OK or Cancel.
#include <string>

#include "EditDllApp.h"
#include "ExportLoops.h"
#include "ItemUnificationParam.h"
#include "HoleMenu.h"
#include "LevelDlg.h"
#include "LevelOneDlg.h"
#include "win/text.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
CYlRcEditDllApp theApp;
std::u16string g_seen;

class ObservedParam : public CItemUnificationParam {
public:
    using CItemUnificationParam::CItemUnificationParam;

protected:
    void OnOK() override
    {
        observe();
        CItemUnificationParam::OnOK();
    }
    void OnCancel() override
    {
        observe();
        CItemUnificationParam::OnCancel();
    }

private:
    // One line per summary, per list's column widths and per row: "<list> <row> [<image>] a|b|c|d|e".
    void observe()
    {
        g_seen.clear();
        for (int i = 0; i < 2; ++i) g_seen += win::format(u"%d %s\n", 1169 + i, summary[i].text ? summary[i].text : u"");
        CListCtrl* lists[6] = {&ends[0], &ends[1], &ends[2], &ends[3], &segments[0], &segments[1]};
        for (int l = 0; l < 6; ++l) {
            CListCtrl& list = *lists[l];
            const int id = 1171 + l;
            g_seen += win::format(u"%d widths", id);
            for (int c = 0; c < 6; ++c) g_seen += win::format(u" %d", list.GetColumnWidth(c));
            g_seen += u"\n";
            for (int r = 0; r < list.GetItemCount(); ++r) {
                LVITEMW item{};
                item.mask = LVIF_IMAGE;
                item.iItem = r;
                item.iImage = -5;
                list.GetItem(&item);
                g_seen += win::format(u"%d %d [%d] ", id, r, item.iImage);
                for (int c = 1; c < 6; ++c) g_seen += std::u16string(c > 1 ? u"|" : u"") + list.GetItemText(r, c).GetString();
                g_seen += u"\n";
            }
        }
    }
};

// Each control as "<id> <check state> <enabled>", one a line.
void observeControls(HWND dialog, std::initializer_list<int> ids)
{
    g_seen.clear();
    for (int id : ids) {
        HWND item = GetDlgItem(dialog, id);
        g_seen += win::format(u"%d %d %s\n", id, item ? int(SendMessageW(item, BM_GETCHECK, 0, 0)) : -1,
                              item && IsWindowEnabled(item) ? u"on" : u"off");
    }
}

// The level dialog's boxes, radios and groups as they were when it closed with OK or Cancel.
class ObservedLevel : public CLevel {
public:
    using CLevel::CLevel;

protected:
    void OnOK() override
    {
        observe();
        CLevel::OnOK();
    }
    void OnCancel() override
    {
        observe();
        CLevel::OnCancel();
    }

private:
    void observe()
    {
        observeControls(m_hWnd, {1012, 1117, 1118, 1119, 1120, 1253, 1254, 1127, 1128, 1121, 1124, 1126, 1122, 1130,
                                 1138, 1129, 1140, 1143});
    }
};

class ObservedHoleMenu : public CHoleMenu {
public:
    using CHoleMenu::CHoleMenu;

protected:
    void OnOK() override
    {
        observe();
        CHoleMenu::OnOK();
    }
    void OnCancel() override
    {
        observe();
        CHoleMenu::OnCancel();
    }

private:
    void observe()
    {
        observeControls(m_hWnd, {1239, 1240, 1242, 1243, 1244, 1245, 1246, 1186, 1074, 1248, 1249, 1250, 1251});
        char16_t text[100] = {};
        GetDlgItemText(1074, text, 100);
        g_seen += u"text " + std::u16string(text) + u"\n";
    }
};
// Level one's list as it was when the dialog closed: per row its selection ("s" selected, "f" focused) and
// its cells; the row the picture highlighted.
class ObservedLevel1 : public CLevel1 {
public:
    using CLevel1::CLevel1;

protected:
    void OnOK() override
    {
        observe();
        CLevel1::OnOK();
    }
    void OnCancel() override
    {
        observe();
        CLevel1::OnCancel();
    }

private:
    void observe()
    {
        g_seen.clear();
        for (int r = 0; r < list.GetItemCount(); ++r) {
            const UINT state = list.GetItemState(r, LVIS_SELECTED | LVIS_FOCUSED);
            g_seen += win::format(u"list %d %s%s ", r, state & LVIS_SELECTED ? u"s" : u"-", state & LVIS_FOCUSED ? u"f" : u"-");
            for (int c = 0; c < (list.sixColumns ? 6 : 5); ++c) g_seen += (c ? u"|" : u"") + std::u16string(list.GetItemText(r, c).GetString());
            g_seen += u"\n";
        }
        g_seen += win::format(u"picture %d\n", picture.highlighted);
    }
};
}  // namespace

ORVA_UI_DLL_ENTRY()

// As the edit library answers it: the current level-one rows handed to the callback.
EXPORT int32_t GetDataLevel1(void (*callback)(void* segment, void* end))
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return GuardedExport(0, [&] { return HandOverCurrentLevelRows(callback); });
}

// Level one on its own over the record: 1 when it ended with OK or Cancel, 0 otherwise. Afterwards each
// row's records: "row <n> <direction> <byType> <length> <length2> <endLength> <diameter> <length3>
// <row diameter> <end type> <end angle>" (the row's own units).
EXPORT int32_t LevelsTest_LevelOne(LevelDlgParams* record)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return GuardedExport(-1, [&]() -> int32_t {
        if (!record || !theApp.ensureResources()) return -1;
        g_seen.clear();
        ObservedLevel1 dialog(record, CWnd::FromHandle(static_cast<HWND>(record->hwndOwner)));
        const bool ended = RunLevelOneDialog(dialog);
        for (int32_t i = 0; i < dialog.list.rows.getCount(); ++i) {
            const CLevel1Item& row = *dialog.list.rows.row(i);
            const BarSegmentData& s = *row.segment;
            g_seen += win::format(u"row %d %d %d %g %g %g %g %g %g %d %g\n", s.number, s.direction, s.anchorByType, s.length,
                                  s.length2, s.endLength, s.diameter, s.length3, row.rowDiameter, row.end->anchorChoice,
                                  row.end->startAnchorAngle);
        }
        return ended ? 1 : 0;
    });
}

EXPORT int32_t LevelsTest_ItemUnificationParam(HWND parent, const char16_t* first, const char16_t* second,
                                               uint8_t* result)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return GuardedExport(-1, [&]() -> int32_t {
        if (!theApp.ensureResources()) return -1;
        g_seen.clear();
        ObservedParam dialog(first, second, CWnd::FromHandle(parent));
        return RunItemUnificationParam(dialog, result);
    });
}

EXPORT const char16_t* LevelsTest_Seen() { return g_seen.c_str(); }

EXPORT int32_t LevelsTest_LevelDlg(LevelDlgParams* record)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return GuardedExport(-1, [&]() -> int32_t {
        if (!record || !theApp.ensureResources()) return -1;
        g_seen.clear();
        ObservedLevel dialog(record, CWnd::FromHandle(static_cast<HWND>(record->hwndOwner)));
        return RunLevelDlg(dialog);
    });
}

// The end treatment dialog on a row made of the two records, which get the row's records back.
EXPORT int32_t LevelsTest_HoleMenu(LevelDlgParams* params, BarSegmentData* segment, BarAnchorParams* end)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return GuardedExport(-1, [&]() -> int32_t {
        if (!params || !segment || !end || !theApp.ensureResources()) return -1;
        g_seen.clear();
        CLevel1Item row;
        *row.segment = *segment;
        *row.end = *end;
        int32_t code = 0;
        {
            ObservedHoleMenu dialog(params, &row, CWnd::FromHandle(static_cast<HWND>(params->hwndOwner)));
            code = static_cast<int32_t>(dialog.DoModal());
        }
        *segment = *row.segment;
        *end = *row.end;
        return code;
    });
}
