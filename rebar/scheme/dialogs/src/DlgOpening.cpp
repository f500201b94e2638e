#include "DlgOpening.h"

#include "BarDllApp.h"
#include "ContextHelp.h"
#include "win/module.h"
#include "win/text.h"

namespace {

constexpr int kHelpId = 9;
constexpr int32_t kHelpTopic = 92;
constexpr int32_t kPrecision = 3;
constexpr int kEditChars = 20;
constexpr double kPi = 3.14159265358979323846;

// The controls of one end: check box, radio pair, the edit and label each radio enables.
struct EndControls {
    int on, first, second, firstEdit, secondEdit, firstLabel, secondLabel;
};
constexpr EndControls kStart{DlgOpening::kStartOn,        DlgOpening::kStartFirst,     DlgOpening::kStartSecond,
                             DlgOpening::kStartFirstEdit, DlgOpening::kStartSecondEdit, DlgOpening::kStartFirstLabel,
                             DlgOpening::kStartSecondLabel};
constexpr EndControls kEnd{DlgOpening::kEndOn,        DlgOpening::kEndFirst,      DlgOpening::kEndSecond,
                           DlgOpening::kEndFirstEdit, DlgOpening::kEndSecondEdit, DlgOpening::kEndFirstLabel,
                           DlgOpening::kEndSecondLabel};

std::u16string Degrees(double radians) { return win::format(u"%.4f", radians * 180.0 / kPi); }

// One end into the record's fields: the index when on, with the mode and the angle of the edit it names.
void StoreEnd(const DlgOpening::End& end, int32_t& index, bool& mode, double& angle, bool& opened)
{
    index = 0;
    if (!end.on) return;
    index = end.index;
    mode = end.mode == 1;
    angle = win::toDouble((mode ? end.second : end.first).c_str()) / 180.0 * kPi;
    opened = true;
}

}  // namespace

BEGIN_MESSAGE_MAP(DlgOpening, CDialog)
    ON_BN_CLICKED(DlgOpening::kStartOn, onStartOn)
    ON_BN_CLICKED(DlgOpening::kEndOn, onEndOn)
    ON_BN_CLICKED(DlgOpening::kStartFirst, onStartFirst)
    ON_BN_CLICKED(DlgOpening::kStartSecond, onStartSecond)
    ON_BN_CLICKED(DlgOpening::kEndFirst, onEndFirst)
    ON_BN_CLICKED(DlgOpening::kEndSecond, onEndSecond)
    ON_EN_CHANGE(DlgOpening::kStartFirstEdit, onChanged)
    ON_EN_CHANGE(DlgOpening::kStartSecondEdit, onChanged)
    ON_EN_CHANGE(DlgOpening::kEndFirstEdit, onChanged)
    ON_EN_CHANGE(DlgOpening::kEndSecondEdit, onChanged)
    ON_BN_CLICKED(kHelpId, onHelp)
END_MESSAGE_MAP()

DlgOpening::DlgOpening(UnitsAndInputs* units, const OdDbObjectId& scheme, CWnd* parent)
    : CDialog(kTemplate, parent), m_scheme(scheme)
{
    for (CEditAbsDouble& edit : m_edits) {
        edit.units = units;
        edit.precision = kPrecision;
    }
}

void DlgOpening::load(const SumOpenParam& record)
{
    for (End* side : {&start, &end}) {
        side->first = side->second = Degrees(0.0);
        side->mode = 0;
        side->on = 0;
    }
    start.index = record.proposedStartCount;
    end.index = record.proposedEndCount;
    if (!record.opened) return;
    if (record.startCount != 0) {
        start.on = 1;
        start.first = Degrees(record.startAngle);
    }
    if (record.endCount != 0) {
        end.on = 1;
        end.first = Degrees(record.endAngle);
    }
}

void DlgOpening::store(SumOpenParam& record)
{
    if (m_hWnd) UpdateData(TRUE);
    record.opened = false;
    StoreEnd(start, record.startCount, record.startAbsolute, record.startAngle, record.opened);
    StoreEnd(end, record.endCount, record.endAbsolute, record.endAngle, record.opened);
}

void DlgOpening::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    const int edits[4] = {kStartFirstEdit, kStartSecondEdit, kEndFirstEdit, kEndSecondEdit};
    for (int i = 0; i < 4; ++i) DDX_Control(dx, edits[i], m_edits[i]);
    for (auto [side, ids] : {std::pair{&start, &kStart}, {&end, &kEnd}}) {
        DDX_Check(dx, ids->on, side->on);
        DDX_Radio(dx, ids->first, side->mode);
        for (auto [id, text] : {std::pair{ids->firstEdit, &side->first}, {ids->secondEdit, &side->second}}) {
            CString shown(text->c_str());
            DDX_Text(dx, id, shown);
            if (dx->m_bSaveAndValidate) *text = shown.GetString();
        }
    }
}

BOOL DlgOpening::OnInitDialog()
{
    // The base's data exchange out sets the edits' texts: no live update for those.
    m_loading = true;
    CDialog::OnInitDialog();
    SchemeDialogs::PrepareDialog(*this, kTemplate);
    UpdateData(FALSE);
    enableEnd(true);
    enableEnd(false);
    for (CEditAbsDouble& edit : m_edits) edit.LimitText(kEditChars);
    if (CBarDllApp* app = BarDllApp(); app && app->plugin)
        if (auto bound = reinterpret_cast<LiveUpdate>(
                reinterpret_cast<void*>(GetProcAddress(app->plugin, "setSumOpenParams"))))
            liveUpdate = bound;
    m_loading = false;
    return TRUE;
}

void DlgOpening::enableEnd(bool startEnd)
{
    const EndControls& ids = startEnd ? kStart : kEnd;
    const bool on = IsDlgButtonChecked(ids.on) != 0;
    const bool first = IsDlgButtonChecked(ids.first) != 0;
    for (int id : {ids.first, ids.second}) GetDlgItem(id)->EnableWindow(on);
    for (int id : {ids.firstEdit, ids.firstLabel}) GetDlgItem(id)->EnableWindow(on && first);
    for (int id : {ids.secondEdit, ids.secondLabel}) GetDlgItem(id)->EnableWindow(on && !first);
}

void DlgOpening::chooseAngle(bool startEnd, bool first)
{
    const EndControls& ids = startEnd ? kStart : kEnd;
    for (int id : {ids.firstEdit, ids.firstLabel}) GetDlgItem(id)->EnableWindow(first);
    for (int id : {ids.secondEdit, ids.secondLabel}) GetDlgItem(id)->EnableWindow(!first);
    update();
}

void DlgOpening::update()
{
    if (m_loading) return;
    // A fresh record: the offered indexes are the command's, not the scheme's.
    SumOpenParam record;
    store(record);
    if (liveUpdate) liveUpdate(&m_scheme, &record);
}

void DlgOpening::onStartOn()
{
    enableEnd(true);
    update();
}

void DlgOpening::onEndOn()
{
    enableEnd(false);
    update();
}

void DlgOpening::onStartFirst() { chooseAngle(true, true); }
void DlgOpening::onStartSecond() { chooseAngle(true, false); }
void DlgOpening::onEndFirst() { chooseAngle(false, true); }
void DlgOpening::onEndSecond() { chooseAngle(false, false); }
void DlgOpening::onChanged() { update(); }
void DlgOpening::onHelp() { ShowHelpTopic(m_hWnd, kHelpTopic); }
