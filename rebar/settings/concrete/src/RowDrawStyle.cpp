// The row description style dialog.
#include "RowDrawStyle.h"

#include "ConcreteFrame.h"
#include "ContextHelp.h"

namespace {
// The row style dialog's own topic (37 is the item manager's page).
constexpr int32_t kHelpTopic = 141;
constexpr int kPictureIds[RowDrawStyle::kPictures] = {1027, 1030, 1028, 1031, 1029, 1032};
}  // namespace

BEGIN_MESSAGE_MAP(RowDrawStyle, CDialog)
    ON_BN_CLICKED(1019, onFirstPage)
    ON_BN_CLICKED(1021, onSecondPage)
    ON_MESSAGE(RowStyleSlide::kPictureMessage, onPicture)
    ON_BN_CLICKED(1046, onDimensionStyle)
    ON_BN_CLICKED(1047, onDimensionStyle)
    ON_BN_CLICKED(1048, onDimensionStyle)
    ON_BN_CLICKED(1049, onDimensionStyle)
    ON_BN_CLICKED(1055, onFirstAndLast)
    ON_BN_CLICKED(1001, onHelp)
END_MESSAGE_MAP()

RowDrawStyle::RowDrawStyle(int32_t parallel, int32_t rowDimStyle, int32_t rowStyle, int32_t rowDimValue,
                           int32_t firstAndLast, int32_t firstAndLastDist, CWnd* parent)
    : CDialog(IDD, parent), m_picture5(5, parallel != 0), m_picture4(4, parallel != 0), m_picture3(3, parallel != 0),
      m_picture2(2, parallel != 0), m_picture1(1, parallel != 0), m_picture0(0, parallel != 0),
      m_pictures{&m_picture0, &m_picture1, &m_picture2, &m_picture3, &m_picture4, &m_picture5},
      m_rowDimStyle(rowDimStyle), m_firstAndLast(firstAndLast ? 1 : 0), m_firstAndLastDist(firstAndLastDist ? 1 : 0),
      m_parallel(parallel ? 1 : 0), m_rowStyle(rowStyle), m_rowDimValue(rowDimValue)
{
    m_icon = LoadConcreteIcon();
}

RowDrawStyle::~RowDrawStyle() = default;

void RowDrawStyle::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, 1049, m_fourth);
    DDX_Control(dx, 1048, m_third);
    DDX_Control(dx, 1047, m_second);
    DDX_Control(dx, 1046, m_first);
    DDX_Control(dx, 1021, m_secondPage);
    DDX_Control(dx, 1019, m_firstPage);
    for (int k = kPictures - 1; k >= 0; --k) DDX_Control(dx, kPictureIds[k], *m_pictures[k]);
    DDX_Radio(dx, 1046, m_rowDimStyle);
    DDX_Check(dx, 1055, m_firstAndLast);
    DDX_Check(dx, 1056, m_firstAndLastDist);
}

BOOL RowDrawStyle::OnInitDialog()
{
    CDialog::OnInitDialog();
    PrepareConcreteDialog(*this, IDD, m_icon);
    restrictDimensionStyles();
    showPage(m_rowStyle > 5 ? 6 : 0);
    onDimensionStyle();
    onFirstAndLast();
    return TRUE;
}

void RowDrawStyle::restrictDimensionStyles()
{
    const bool restricted = m_rowStyle != 6 && m_rowStyle != 7 && m_rowDimValue != 0;
    if (restricted && m_rowDimStyle > 1) {
        // The controls are read first, so that writing the members back keeps what the user set since.
        if (::IsWindow(m_hWnd)) UpdateData(TRUE);
        m_rowDimStyle = 1;
        UpdateData(FALSE);
    }
    m_third.EnableWindow(!restricted);
    m_fourth.EnableWindow(!restricted);
}

void RowDrawStyle::showPage(int first)
{
    m_firstPage.EnableWindow(first != 0);
    m_secondPage.EnableWindow(first == 0);
    for (int k = 0; k < kPictures; ++k) {
        m_pictures[k]->setStyle(first + k, m_parallel != 0);
        m_pictures[k]->setSelected(false);
    }
    if (m_rowStyle >= first && m_rowStyle < first + kPictures) m_pictures[m_rowStyle - first]->setSelected(true);
}

LRESULT RowDrawStyle::onPicture(WPARAM, LPARAM picture)
{
    const HWND window = reinterpret_cast<HWND>(picture);
    RowStyleSlide* chosen = nullptr;
    for (RowStyleSlide* p : m_pictures) {
        p->setSelected(false);
        if (p->m_hWnd == window) chosen = p;
    }
    if (!chosen) return 0;
    m_rowStyle = chosen->style();
    chosen->setSelected(true);
    restrictDimensionStyles();
    return 0;
}

void RowDrawStyle::onDimensionStyle()
{
    UpdateData(TRUE);
    if (m_rowDimStyle == 3) {
        m_firstAndLast = 1;
        GetDlgItem(1055)->EnableWindow(FALSE);
        UpdateData(FALSE);
    } else {
        GetDlgItem(1055)->EnableWindow(TRUE);
    }
}

void RowDrawStyle::onFirstAndLast()
{
    UpdateData(TRUE);
    GetDlgItem(1056)->EnableWindow(m_firstAndLast != 0);
}

void RowDrawStyle::onHelp() { ShowHelpTopic(m_hWnd, kHelpTopic); }

void RowDrawStyle::OnOK()
{
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}
