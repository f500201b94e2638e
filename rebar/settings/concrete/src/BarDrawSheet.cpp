/*
 * Runs the pages that edit how bars are drawn and described: general symbols and projection,
 * single bars, and bar rows. Each page copies its settings from the record when it is built,
 * exchanges them with its controls in DoDataExchange and writes them back in OnApply. Handlers
 * follow one path: read the controls, change the members, then enable controls or repaint previews
 * to match. Masks and flags chosen through the previews stay in the preview objects until OnApply
 * collects them. The dimension settings are the exception, since their dialog is given that part
 * of the record directly.
 */
#include "BarDrawSheet.h"

#include "ConcreteFrame.h"
#include "DescMasks.h"
#include "DimensionDlg.h"
#include "RowDrawStyle.h"
#include "TZDataBarDraw.h"
#include "TZDataConcrete.h"

namespace {
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr int32_t kBarMasks = 0;
// The common page attaches all five ids as boxes. The row page takes only the first three, because
// 1125 is a label there.
constexpr UINT kBoxIds[5] = {1122, 1123, 1124, 1125, 1126};

// Gives the options of the mask dialog their integer form, 0 or 1. OnApply turns them back into a
// bool with == 1.
int checkedByte(bool value) { return value ? 1 : 0; }
// Only a stored byte 1 is a checked switch: the byte is read as it lies in the record.
int rawByte(const bool& value) { return *reinterpret_cast<const unsigned char*>(&value) == 1 ? 1 : 0; }
}  // namespace

// ---------------------------------------------------------------- WhiteConcretePage

BEGIN_MESSAGE_MAP(WhiteConcretePage, ComPage)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

BOOL WhiteConcretePage::OnEraseBkgnd(CDC* dc)
{
    if (!dc) return FALSE;
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, kWhite);
    // TRUE reports the background as erased, so Windows does not paint it again with the class
    // brush.
    return TRUE;
}

// ---------------------------------------------------------------- BarDrawCommon

BEGIN_MESSAGE_MAP(BarDrawCommon, WhiteConcretePage)
    ON_BN_CLICKED(1072, onProjection)
    ON_BN_CLICKED(1073, onProjection)
    ON_BN_CLICKED(1074, onProjection)
    ON_MESSAGE(BarInCutSld::kStyleChanged, onSymbolChosen)
END_MESSAGE_MAP()

BarDrawCommon::BarDrawCommon(TZDataBarDraw* record)
    : WhiteConcretePage(IDD), m_record(record), m_barDraw(record->BarDraw), m_barDrawInView(record->BarDrawInView),
      m_typeProjection(record->TypeProjection), m_symbol(true, this), m_projection0(false, nullptr),
      m_inCutView(true, nullptr), m_inScheme(true, nullptr), m_diameter(u"\u00C6", 1)
{
    // All four previews start from the same stored style and differ in the second argument, the
    // mode: 0 is one symbol that steps through the styles when pressed, 1 to 3 are the
    // projections. Only the mode 0 preview gets this page as owner, so it alone reports a style
    // change. The third argument is the flag, which modes 2 and 3 use to choose between two
    // pictures.
    m_symbol.setParams(record->BarDrawInDia, 0, 0, this);
    m_projection0.setParams(record->BarDrawInDia, 1, 0, nullptr);
    m_inCutView.setParams(record->BarDrawInDia, 2, record->BarDrawInCutView, nullptr);
    m_inScheme.setParams(record->BarDrawInDia, 3, record->BarDrawInCutSheme, nullptr);
    m_thick.setWidth(3);
}

// Finds a preview by its control id. Any id other than 1005, 1002 and 1003 gives the symbol
// preview, so an unknown id is not reported.
BarInCutSld& BarDrawCommon::preview(UINT id)
{
    switch (id) {
    case 1005: return m_projection0;
    case 1002: return m_inCutView;
    case 1003: return m_inScheme;
    default: return m_symbol;
    }
}

// The first exchange attaches the member objects to the template's controls, and later ones only
// move data. DDX_Radio works with the index inside a group: of 1072 to 1074, the button 1073 gives
// m_typeProjection 1, which is the number showProjection compares with.
void BarDrawCommon::DoDataExchange(CDataExchange* dx)
{
    WhiteConcretePage::DoDataExchange(dx);
    for (int i = 0; i < 2; ++i) {
        DDX_Control(dx, 1046 + i, m_drawRadios[i]);
        DDX_Control(dx, 1048 + i, m_viewRadios[i]);
    }
    for (int i = 0; i < 3; ++i) DDX_Control(dx, 1072 + i, m_projectionRadios[i]);
    DDX_Control(dx, 1004, m_symbol);
    DDX_Control(dx, 1005, m_projection0);
    DDX_Control(dx, 1002, m_inCutView);
    DDX_Control(dx, 1003, m_inScheme);
    DDX_Control(dx, 1086, m_thin);
    DDX_Control(dx, 1085, m_thick);
    DDX_Control(dx, 1084, m_diameter);
    for (int i = 0; i < 5; ++i) DDX_Control(dx, kBoxIds[i], m_boxes[i]);
    DDX_Control(dx, 1127, m_labels[0]);
    DDX_Control(dx, 1128, m_labels[1]);
    DDX_Radio(dx, 1046, m_barDraw);
    DDX_Radio(dx, 1048, m_barDrawInView);
    DDX_Radio(dx, 1072, m_typeProjection);
}

BOOL BarDrawCommon::OnInitDialog()
{
    // The base call comes first because it runs the first data exchange. Before that the previews
    // have no window, and showProjection could not enable or repaint them.
    WhiteConcretePage::OnInitDialog();
    TranslateConcreteDialog(*this, IDD);
    showProjection();
    return TRUE;
}

void BarDrawCommon::onProjection()
{
    // The member still holds the previous radio choice when the click arrives, so it is read from
    // the controls before the previews are switched.
    UpdateData(TRUE);
    showProjection();
}

void BarDrawCommon::showProjection()
{
    // Only the preview of the chosen projection is live; the others paint grey.
    m_projection0.EnableWindow(m_typeProjection == 0);
    m_inCutView.EnableWindow(m_typeProjection == 1);
    m_inScheme.EnableWindow(m_typeProjection == 2);
    // The previews choose their colour from the enabled state while painting, so all three are
    // repainted: the one just left has to turn grey as well.
    for (BarInCutSld* p : {&m_projection0, &m_inCutView, &m_inScheme}) p->Invalidate();
}

// Runs from the message that the symbol preview posts after a press. By then the symbol has
// already moved to its new style, so it is read here and copied to the three projection previews,
// which keeps all four on one style. OnApply can therefore take the style from the symbol alone.
LRESULT BarDrawCommon::onSymbolChosen(WPARAM, LPARAM)
{
    const int32_t style = m_symbol.getStyle();
    for (BarInCutSld* p : {&m_inScheme, &m_projection0, &m_inCutView}) p->setStyle(style);
    return 0;
}

BOOL BarDrawCommon::OnApply()
{
    // A page of a tabbed sheet may never have been opened and then has no controls to read. In
    // that case the members still hold what the constructor took from the record, and the same
    // values are written back.
    if (GetSafeHwnd()) UpdateData(TRUE);
    m_record->BarDraw = m_barDraw;
    m_record->BarDrawInView = m_barDrawInView;
    m_record->TypeProjection = m_typeProjection;
    m_record->BarDrawInDia = m_symbol.getStyle();
    // The two flags are changed by presses inside the previews and not through the data exchange,
    // so they are fetched from the preview objects.
    m_record->BarDrawInCutView = m_inCutView.getFlag();
    m_record->BarDrawInCutSheme = m_inScheme.getFlag();
    return TRUE;
}

// ---------------------------------------------------------------- MaskPage

bool MaskPage::chooseMask(UINT button, MaskSlide& preview, bool withOptions, int32_t* markInCircle,
                          int32_t* withoutRefLine)
{
    // The caption of the pressed button becomes the title of the mask dialog, so the title follows
    // the language of the button. With withOptions false the two pointers are never read or
    // written and may be null. Cancel returns false and leaves the preview and both options as
    // they were. On OK the mask goes into the preview only, and the page's OnApply stores it.
    CString title;
    GetDlgItemText(static_cast<int>(button), title);
    SelDescMask dialog(preview.mask(), title.GetString(), withOptions ? 1 : 0, withOptions ? *markInCircle : 0,
                       withOptions ? *withoutRefLine : 0, this, kBarMasks);
    if (dialog.DoModal() != IDOK) return false;
    preview.setMask(dialog.selectedMask());
    if (withOptions) dialog.getOptions(markInCircle, withoutRefLine);
    return true;
}

// ---------------------------------------------------------------- BarDrawSingle

BEGIN_MESSAGE_MAP(BarDrawSingle, MaskPage)
    ON_BN_CLICKED(1032, onItemingSwitch)
    ON_BN_CLICKED(1033, onItemingSwitch)
    ON_BN_CLICKED(1034, onItemingSwitch)
    ON_BN_CLICKED(1009, onPerpenMask)
    ON_BN_CLICKED(1019, onParallelMask)
    ON_BN_CLICKED(1021, onInSpaceMask)
END_MESSAGE_MAP()

BarDrawSingle::BarDrawSingle(TZDataBarDraw* record)
    : MaskPage(IDD), m_record(record), m_itemPerpen(rawByte(record->ItemingBarPerpen)),
      m_itemParallel(rawByte(record->ItemingBarParallel)), m_itemInSpace(rawByte(record->ItemingBarInSpace)),
      m_markInCircle(record->DescBarNumItemInCirc), m_withoutRefLine(checkedByte(record->DescBarWithoutRefLine))
{
    m_masks[0].setMask(record->getBarPerpenDescMask());
    m_masks[1].setMask(record->getBarParallelDescMask());
    m_masks[2].setMask(record->getBarInSpaceDescMask());
    // The mark gets the address of the member and not its value. After the mask dialog has changed
    // the member, onPerpenMask therefore only has to repaint the mark.
    m_marks[0].setShapeFlag(&m_markInCircle);
}

void BarDrawSingle::DoDataExchange(CDataExchange* dx)
{
    MaskPage::DoDataExchange(dx);
    for (int i = 0; i < 3; ++i) {
        DDX_Control(dx, 1079 + i, m_masks[i]);
        DDX_Control(dx, 1074 + i, m_marks[i]);
    }
    DDX_Check(dx, 1032, m_itemPerpen);
    DDX_Check(dx, 1033, m_itemParallel);
    DDX_Check(dx, 1034, m_itemInSpace);
}

BOOL BarDrawSingle::OnInitDialog()
{
    MaskPage::OnInitDialog();
    TranslateConcreteDialog(*this, IDD);
    enableMaskButtons();
    return TRUE;
}

void BarDrawSingle::onItemingSwitch()
{
    UpdateData(TRUE);
    enableMaskButtons();
}

void BarDrawSingle::enableMaskButtons()
{
    // Each mask button is tied to one check box: 1009 to 1032, 1019 to 1033 and 1021 to 1034. The
    // test is for exactly 1, the checked state, and the members must be current, so
    // onItemingSwitch reads the controls first.
    GetDlgItem(1009)->EnableWindow(m_itemPerpen == 1);
    GetDlgItem(1019)->EnableWindow(m_itemParallel == 1);
    GetDlgItem(1021)->EnableWindow(m_itemInSpace == 1);
}

void BarDrawSingle::onPerpenMask()
{
    // Of the three masks only this one carries the circle and reference line options. The mark is
    // repainted only after OK, as Cancel changes nothing.
    if (chooseMask(1009, m_masks[0], true, &m_markInCircle, &m_withoutRefLine)) m_marks[0].Invalidate();
}
void BarDrawSingle::onParallelMask() { chooseMask(1019, m_masks[1], false, nullptr, nullptr); }
void BarDrawSingle::onInSpaceMask() { chooseMask(1021, m_masks[2], false, nullptr, nullptr); }

BOOL BarDrawSingle::OnApply()
{
    if (GetSafeHwnd()) UpdateData(TRUE);
    m_record->setBarPerpenDescMask(m_masks[0].mask());
    m_record->setBarParallelDescMask(m_masks[1].mask());
    m_record->setBarInSpaceDescMask(m_masks[2].mask());
    m_record->DescBarNumItemInCirc = m_markInCircle;
    m_record->DescBarWithoutRefLine = m_withoutRefLine == 1;
    m_record->ItemingBarPerpen = m_itemPerpen == 1;
    m_record->ItemingBarParallel = m_itemParallel == 1;
    m_record->ItemingBarInSpace = m_itemInSpace == 1;
    return TRUE;
}

// ---------------------------------------------------------------- BarDrawRow

BEGIN_MESSAGE_MAP(BarDrawRow, MaskPage)
    ON_BN_CLICKED(1035, onItemingSwitch)
    ON_BN_CLICKED(1036, onItemingSwitch)
    ON_BN_CLICKED(1052, onRowDimNone)
    ON_BN_CLICKED(1053, onRowDimDrawn)
    ON_BN_CLICKED(1054, onParallel)
    ON_BN_CLICKED(1071, onParallel)
    ON_BN_CLICKED(1040, onRowStyleButton)
    ON_MESSAGE(RowStyleSlide::kPictureMessage, onRowStylePicture)
    ON_BN_CLICKED(1028, onPerpenMask)
    ON_BN_CLICKED(1039, onParallelMask)
    ON_BN_CLICKED(1027, onDimensionSettings)
END_MESSAGE_MAP()

BarDrawRow::BarDrawRow(TZDataConcrete* record)
    : MaskPage(IDD), m_record(record), m_draw(record->dataBarDraw),
      m_itemPerp(rawByte(m_draw.ItemingBarRowPerp)), m_itemParallel(rawByte(m_draw.ItemingBarRowParallel)),
      m_barRowDim(m_draw.BarRowDim), m_descParallel(m_draw.DescParallel),
      m_markInCircle(m_draw.DescRowNumItemInCirc), m_withoutRefLine(checkedByte(m_draw.DescRowWithoutRefLine)),
      m_rowDimStyle(m_draw.RowDimStyle), m_barRowStyle(m_draw.BarRowStyle),
      m_firstAndLast(m_draw.RowDimFirstAndLast ? 1 : 0), m_firstAndLastDist(m_draw.RowDimFirstAndLastDist ? 1 : 0),
      m_rowStyle(m_draw.BarRowStyle, m_draw.DescParallel != 0)
{
    // Masks and boundary marks live in their preview objects from here on. The page has no copies
    // of them, so OnApply has to ask the previews.
    m_masks[0].setMask(m_draw.getBarRowPerpenDescMask());
    m_masks[1].setMask(m_draw.getBarRowParallelDescMask());
    m_boundaries[0].setState(m_draw.BoundaryMarkSide);
    m_boundaries[1].setState(m_draw.BoundaryMarkMidl);
    m_marks[0].setShapeFlag(&m_markInCircle);
}

void BarDrawRow::DoDataExchange(CDataExchange* dx)
{
    MaskPage::DoDataExchange(dx);
    DDX_Control(dx, 1082, m_masks[0]);
    DDX_Control(dx, 1083, m_masks[1]);
    DDX_Control(dx, 1052, m_dimRadios[0]);
    DDX_Control(dx, 1053, m_dimRadios[1]);
    DDX_Control(dx, 1054, m_parallelRadios[0]);
    DDX_Control(dx, 1071, m_parallelRadios[1]);
    DDX_Control(dx, 1011, m_rowStyle);
    DDX_Control(dx, 1012, m_boundaries[0]);
    DDX_Control(dx, 1014, m_boundaries[1]);
    DDX_Control(dx, 1077, m_marks[0]);
    DDX_Control(dx, 1078, m_marks[1]);
    for (int i = 0; i < 3; ++i) DDX_Control(dx, kBoxIds[i], m_boxes[i]);
    DDX_Control(dx, 1125, m_labels[0]);
    DDX_Control(dx, 1090, m_labels[1]);
    DDX_Check(dx, 1035, m_itemPerp);
    DDX_Check(dx, 1036, m_itemParallel);
    DDX_Radio(dx, 1052, m_barRowDim);
    DDX_Radio(dx, 1054, m_descParallel);
}

BOOL BarDrawRow::OnInitDialog()
{
    MaskPage::OnInitDialog();
    TranslateConcreteDialog(*this, IDD);
    enableRowDimension();
    enableMaskButtons();
    return TRUE;
}

void BarDrawRow::enableRowDimension()
{
    // The radio state is read first, because the test below needs the current choice and
    // UpdateData(FALSE) would otherwise overwrite newer input with old members. Example: with
    // style 8 and the drawn dimension selected, both radios are disabled, m_barRowDim goes from 1
    // to 0 and the first radio is shown as selected.
    UpdateData(TRUE);
    // Styles 8 and 9 label a single spacing: they have no row dimension to draw.
    const bool allowed = m_barRowStyle != 8 && m_barRowStyle != 9;
    m_dimRadios[0].EnableWindow(allowed);
    m_dimRadios[1].EnableWindow(allowed);
    if (!allowed && m_barRowDim == 1) {
        m_barRowDim = 0;
        UpdateData(FALSE);
    }
}

void BarDrawRow::enableMaskButtons()
{
    GetDlgItem(1028)->EnableWindow(m_itemPerp == 1);
    GetDlgItem(1039)->EnableWindow(m_itemParallel == 1);
}

void BarDrawRow::onItemingSwitch()
{
    UpdateData(TRUE);
    enableMaskButtons();
}

void BarDrawRow::onRowDimNone()
{
    enableRowDimension();
    m_boundaries[1].Invalidate();
}

void BarDrawRow::onRowDimDrawn()
{
    UpdateData(TRUE);
    // A drawn row dimension takes the dimension styles 0 and 1 only.
    if (m_barRowDim == 1 && m_rowDimStyle > 1) m_rowDimStyle = 1;
    // Called after the dimension style is limited. If the row style is 8 or 9 it also takes the
    // choice back, so a drawn dimension cannot remain with those styles.
    enableRowDimension();
    m_boundaries[1].Invalidate();
}

void BarDrawRow::onParallel()
{
    UpdateData(TRUE);
    // The picture depends on the row style and on the direction of the description, so a change of
    // direction sends both again.
    m_rowStyle.setStyle(m_barRowStyle, m_descParallel != 0);
}

void BarDrawRow::onRowStyleButton() { chooseRowStyle(); }

LRESULT BarDrawRow::onRowStylePicture(WPARAM, LPARAM picture)
{
    // The message carries the window handle of the picture that was pressed. Comparing it keeps
    // the page from reacting to a picture that is not its own.
    if (reinterpret_cast<HWND>(picture) == m_rowStyle.GetSafeHwnd()) chooseRowStyle();
    return 0;
}

// Reached from the button and from the picture itself. The controls are read before the dialog is
// built, so that it starts from the direction and row dimension now selected. Cancel returns
// before any member is touched.
void BarDrawRow::chooseRowStyle()
{
    UpdateData(TRUE);
    RowDrawStyle dialog(m_descParallel != 0 ? 1 : 0, m_rowDimStyle, m_barRowStyle, m_barRowDim, m_firstAndLast,
                        m_firstAndLastDist, this);
    if (dialog.DoModal() != IDOK) return;
    m_barRowStyle = dialog.rowStyle();
    m_rowDimStyle = dialog.rowDimStyle();
    m_firstAndLast = dialog.firstAndLast() != 0 ? 1 : 0;
    m_firstAndLastDist = dialog.firstAndLastDist() != 0 ? 1 : 0;
    m_rowStyle.setStyle(m_barRowStyle, m_descParallel != 0);
    // Must follow the assignment of m_barRowStyle, which decides whether a row dimension is
    // allowed. Picking style 9 while a dimension is drawn switches the dimension off here.
    enableRowDimension();
    m_boundaries[1].Invalidate();
}

void BarDrawRow::onPerpenMask()
{
    if (chooseMask(1028, m_masks[0], true, &m_markInCircle, &m_withoutRefLine)) m_marks[0].Invalidate();
}
void BarDrawRow::onParallelMask() { chooseMask(1039, m_masks[1], false, nullptr, nullptr); }

void BarDrawRow::onDimensionSettings()
{
    // The dimension dialog stores its record itself on OK, whatever the sheet does afterwards.
    RunConcreteDialogExport([&]() -> int32_t {
        DimensionDlg dialog(&m_record->dataConcreteDim, this);
        return static_cast<int32_t>(dialog.DoModal());
    });
}

// Writes the whole page to the record, including choices made in the row style dialog, which until
// now were held in members only. As on the other pages, the controls are read only if the page has
// a window.
BOOL BarDrawRow::OnApply()
{
    if (GetSafeHwnd()) UpdateData(TRUE);
    m_draw.setBarRowPerpenDescMask(m_masks[0].mask());
    m_draw.setBarRowParallelDescMask(m_masks[1].mask());
    m_draw.DescRowNumItemInCirc = m_markInCircle;
    m_draw.DescRowWithoutRefLine = m_withoutRefLine == 1;
    m_draw.ItemingBarRowPerp = m_itemPerp == 1;
    m_draw.ItemingBarRowParallel = m_itemParallel == 1;
    m_draw.DescParallel = m_descParallel;
    m_draw.BoundaryMarkSide = m_boundaries[0].getState();
    m_draw.BoundaryMarkMidl = m_boundaries[1].getState();
    m_draw.RowDimStyle = m_rowDimStyle;
    m_draw.BarRowStyle = m_barRowStyle;
    m_draw.BarRowDim = m_barRowDim;
    m_draw.RowDimFirstAndLast = m_firstAndLast != 0;
    m_draw.RowDimFirstAndLastDist = m_firstAndLastDist != 0;
    return TRUE;
}

// ---------------------------------------------------------------- BarDrawSheet

BarDrawSheet::BarDrawSheet(TZDataConcrete* record, int32_t flags, CWnd* parent)
    : ConcreteTabSheet(IDD, kHelpTopic, parent)
{
    // Without a record the sheet stays without pages, since each page constructor reads the record
    // at once.
    if (!record) return;
    // Each set bit leaves one page out: kNoCommonPage together with kNoRowPage leaves just the
    // single bar page. The pages keep a pointer into the record, so it must outlive the sheet's
    // last OnApply.
    if (!(flags & kNoCommonPage)) addPage(new BarDrawCommon(&record->dataBarDraw));
    if (!(flags & kNoSinglePage)) addPage(new BarDrawSingle(&record->dataBarDraw));
    if (!(flags & kNoRowPage)) addPage(new BarDrawRow(record));
}
