/*
 * Runs the dialog in which the look of a bar table is set zone by zone. A click on the picture and
 * a press of a zone button both end in openZone(), which opens the settings dialog for the zone's
 * text or line record and recolours the picture on OK. The zone dialogs work on the caller's table
 * record through pointers. When a text dialog asks for a text style, the current style name is
 * kept and this dialog ends with a code for the record that asked. A dialog constructed with such
 * a code and a style name stores the style in that record and opens the zone again once shown.
 */
#include "TableColumnSetting.h"

#include "CallFunctions.h"
#include "ColumnTableSheet.h"
#include "ContextHelp.h"
#include "DbTextFormat.h"
#include "LineSettings.h"
#include "TableData.h"
#include "TablesDLL.h"
#include "TextSettings.h"


namespace {

// Posted to itself when it shows with a pending code (a picture's miss uses the same value: with no
// pending code it does nothing).
constexpr UINT kReopen = 0x8002;
constexpr int32_t kIcon = 135;
constexpr int32_t kHelpTopic = 109;
constexpr int32_t kFirstTitle = 5666;  // the zone's title: 5666 + zone
// The button of each zone 1-10.
constexpr int kZoneButtons[] = {1007, 1098, 1009, 1024, 1013, 1017, 1020, 1027, 1028, 1029};

// Null for the line zones; this is how openZone() tells a text zone from a line zone.
TextData* zoneText(TableData& r, int32_t zone)
{
    switch (zone) {
    case 1: return &r.inscrText;
    case 2: return &r.headText;
    case 3: return &r.columnText;
    case 4: return &r.tableText;
    case 5: return &r.footText;
    default: return nullptr;
    }
}

// The text record a line zone takes its height from.
TextData* heightSource(TableData& r, int32_t zone)
{
    switch (zone) {
    case 7: return &r.headText;
    case 8: return &r.columnText;
    case 9: return &r.tableText;
    case 10: return &r.footText;
    // The frame, zone 6, has no source text and keeps the height already in its record.
    default: return nullptr;
    }
}

// Null for zones 1 to 5. openZone() uses the result without a test because text zones have
// returned before it asks.
LineData* zoneLine(TableData& r, int32_t zone)
{
    switch (zone) {
    case 6: return &r.frameLine;
    case 7: return &r.headLine;
    case 8: return &r.horzLine;
    case 9: return &r.vertLine;
    case 10: return &r.sumRowLine;
    default: return nullptr;
    }
}

}  // namespace

BEGIN_MESSAGE_MAP(TableColumnSetting, CDialog)
ON_WM_SHOWWINDOW()
ON_MESSAGE(kPictureZoneClicked, OnZoneClicked)
ON_MESSAGE(kReopen, OnReopen)
ON_BN_CLICKED(1003, onHelp)
END_MESSAGE_MAP()

TableColumnSetting::TableColumnSetting(UnitsAndInputs* units, int32_t pendingCode, const char16_t* styleName,
                                       TableData* record, CWnd* parent)
    : CDialog(IDD, parent), m_units(units), m_record(record), m_pendingCode(pendingCode),
      m_pendingStyle(styleName ? styleName : u"")
{
    // The picture has no window yet, so this only stores the colours for its first paint.
    if (record) m_picture.setTableData(*record);
    m_icon = LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(kIcon));
}

void TableColumnSetting::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, 1000, m_picture);
}

BOOL TableColumnSetting::OnInitDialog()
{
    CDialog::OnInitDialog();
    TranslateTableDialog(m_hWnd, IDD);
    // The picture gets its window during the base call's data exchange, so the tooltip can be
    // created only after it.
    if (m_picture.m_hWnd) m_picture.m_toolTip.Create(&m_picture);
    if (m_icon) {
        SetIcon(m_icon, TRUE);
        SetIcon(m_icon, FALSE);
    }
    return TRUE;
}

BOOL TableColumnSetting::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == BN_CLICKED)
        for (int32_t zone = 1; zone <= SettingButton::kZones; ++zone)
            if (kZoneButtons[zone - 1] == LOWORD(wParam)) {
                openZone(zone);
                return TRUE;
            }
    return CDialog::OnCommand(wParam, lParam);
}

void TableColumnSetting::OnShowWindow(BOOL show, UINT status)
{
    CDialog::OnShowWindow(show, status);
    // Posting lets the showing finish before the zone's modal dialog opens over this one.
    if (m_pendingCode != 0) PostMessage(kReopen, 0, 0);
}

LRESULT TableColumnSetting::OnZoneClicked(WPARAM zone, LPARAM)
{
    if (zone >= 1 && zone <= static_cast<WPARAM>(SettingButton::kZones)) openZone(static_cast<int32_t>(zone));
    return 0;
}

LRESULT TableColumnSetting::OnReopen(WPARAM, LPARAM)
{
    reopenAfterStyle();
    return 0;
}

void TableColumnSetting::onHelp() { ShowHelpTopic(m_hWnd, kHelpTopic); }

void TableColumnSetting::openZone(int32_t zone)
{
    if (!m_record || zone < 1 || zone > SettingButton::kZones) return;
    // The zones open only over the settings window, whose callback object they hand on.
    ColumnTableSheet* sheet = OwningTableSheet(m_hWnd);
    if (!sheet) return;
    InsertTable* table = sheet->table();
    const std::u16string title = LoadDbText(kFirstTitle + zone);
    TableData& r = *m_record;
    // Zone 4 has three text records, the cell text and two scheme texts, so it needs a dialog of
    // its own.
    if (zone == 4) {
        TextSettings2 dialog(m_units, &r.tableText, table, &r.schemeText1, &r.schemeText2, this);
        dialog.setTitle(title.c_str());
        const INT_PTR result = dialog.DoModal();
        if (result == IDOK) {
            m_picture.setZoneColor(zone, dialog.getColor());
            return;
        }
        // The result says which of the three records asked for a style, and the name kept is the
        // one that record holds now.
        const TextData* asking = result == kSecondCellStyle ? &r.schemeText1
                                 : result == kThirdCellStyle ? &r.schemeText2
                                 : result == kCellStyle      ? &r.tableText
                                                             : nullptr;
        if (asking) m_pendingStyle = asking->getStyle() ? asking->getStyle() : u"";
        EndDialog(static_cast<int>(result));
        return;
    }
    if (TextData* text = zoneText(r, zone)) {
        TextSettings1 dialog(m_units, text, table, this);
        dialog.setTitle(title.c_str());
        const INT_PTR result = dialog.DoModal();
        if (result == kTitleStyle) {
            m_pendingStyle = text->getStyle() ? text->getStyle() : u"";
            // The text dialog returns the same code for all four zones. It is exchanged for one
            // that names the zone, so that reopenAfterStyle() can find the record again; zone 2
            // ends with kHeaderStyle.
            EndDialog(zone == 1 ? kTitleStyle : zone == 2 ? kHeaderStyle : zone == 3 ? kFirstColumnStyle : kSumRowStyle);
        } else if (result == IDOK) {
            m_picture.setZoneColor(zone, dialog.getColor());
        }
        return;
    }
    LineData* line = zoneLine(r, zone);
    // The height is copied before the dialog opens, so the dialog gets the text's present height.
    if (TextData* source = heightSource(r, zone)) line->height = source->height;
    INT_PTR result = IDCANCEL;
    int32_t colour = 0;
    // The frame dialog takes no units object, zone 8 brings two more scheme lines, and zones 7, 9
    // and 10 share the plain dialog.
    if (zone == 6) {
        LineSettings1 dialog(line, table, this);
        dialog.setTitle(title.c_str());
        result = dialog.DoModal();
        colour = dialog.getColor();
    } else if (zone == 8) {
        LineSettings3 dialog(m_units, line, table, &r.schemeLine, &r.schemeAuxLine, this);
        dialog.setTitle(title.c_str());
        result = dialog.DoModal();
        colour = dialog.getColor();
    } else {
        LineSettings2 dialog(m_units, line, table, this);
        dialog.setTitle(title.c_str());
        result = dialog.DoModal();
        colour = dialog.getColor();
    }
    if (result == IDOK) m_picture.setZoneColor(zone, colour);
}

// This is the way back from the codes openZone() ends with. An unknown code changes nothing, and
// the two scheme text codes lead to zone 4 like the cell text.
void TableColumnSetting::reopenAfterStyle()
{
    if (!m_record) return;
    const int32_t code = m_pendingCode;
    TableData& r = *m_record;
    TextData* text = nullptr;
    int32_t zone = 0;
    switch (code) {
    case kTitleStyle: text = &r.inscrText, zone = 1; break;
    case kHeaderStyle: text = &r.headText, zone = 2; break;
    case kFirstColumnStyle: text = &r.columnText, zone = 3; break;
    case kSumRowStyle: text = &r.footText, zone = 5; break;
    case kCellStyle: text = &r.tableText, zone = 4; break;
    case kSecondCellStyle: text = &r.schemeText1, zone = 4; break;
    case kThirdCellStyle: text = &r.schemeText2, zone = 4; break;
    default: return;
    }
    // Cleared before the modal dialog opens, so that a further show message does not open the zone
    // a second time.
    m_pendingCode = 0;
    // The style and its width factor must be in the record before openZone(), whose dialog is
    // given that record.
    text->setStyle(m_pendingStyle.c_str());
    text->widthFactor = CallGetTextStyleWidthFactor(m_pendingStyle.c_str());
    openZone(zone);
}
