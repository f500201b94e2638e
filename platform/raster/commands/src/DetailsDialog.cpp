/*
 * Shows what the engine reports about one image file and, for an attached image, how large it is
 * in the drawing. imageDetails drives it: it sets name and path, asks the engine for the
 * information, has setInformation turn it into texts, works out the drawing size and only then
 * runs the dialog. The dialog copies these texts into its controls and starts the preview, which
 * calls back drawingFinished to hide the busy indicator.
 */
#include "DetailsDialog.h"

#include "CResBuf.h"
#include "DialogHelp.h"
#include "OrvaCommon.h"
#include "RasterApplication.h"
#include "RasterEngineBinding.h"
#include "sds_app.h"
#include "ui/controls.h"
#include "win/text.h"

namespace {

constexpr int kHelpButton = 9;
constexpr int kIconHelp = 102;
constexpr int kBusyIndicator = 1048;
constexpr int kPreview = 1043;

// The position in each table is the engine's code, so entries must keep their order: code 2 is
// GrayScale here and EMF in the next table.
const char16_t* const kColorKinds[] = {u"Unknown", u"Indexed", u"GrayScale", u"RGB555", u"RGB565",
                                       u"ARGB1555", u"RGB",    u"ARGB",      u"PARGB",  u"CMYK"};
const char16_t* const kFileFormats[] = {u"undefined", u"BMP",  u"EMF", u"EXIF", u"GIF", u"ICON",
                                        u"JPEG",      u"MEMBMP", u"PNG", u"TIFF", u"WMF"};

template <size_t N>
std::u16string tableText(const char16_t* const (&table)[N], int32_t code)
{
    // The sign is tested first, because a negative code cast to size_t would become a huge index.
    return code >= 0 && size_t(code) < N ? table[code] : u"";
}

// Modal with the template from the raster resource library, whoever opened it.
void runWithRasterResources(CDialog& dialog)
{
    HINSTANCE previous = AfxGetResourceHandle();
    if (RasterResources()) AfxSetResourceHandle(static_cast<HINSTANCE>(RasterResources()));
    dialog.DoModal();
    AfxSetResourceHandle(previous);
}

}  // namespace

std::u16string ColorKindText(int32_t code) { return tableText(kColorKinds, code); }
std::u16string FileFormatText(int32_t code) { return tableText(kFileFormats, code); }

std::u16string FileBaseName(const std::u16string& path)
{
    const size_t slash = path.find_last_of(u"\\/");
    std::u16string name = slash == std::u16string::npos ? path : path.substr(slash + 1);
    // The dot is sought only after the folder is cut off, so dots in folder names do no harm. Only
    // the last extension goes: "C:\img\plan.v2.tif" gives "plan.v2".
    const size_t dot = name.rfind(u'.');
    if (dot != std::u16string::npos) name.resize(dot);
    return name;
}

std::u16string ImageNameOfFile(const std::u16string& path)
{
    std::u16string name = FileBaseName(path);
    if (name.size() > 255) name.resize(255);
    return win::toUpper(name);
}

BEGIN_MESSAGE_MAP(CDetailsDlg, CDialog)
ON_BN_CLICKED(kHelpButton, OnHelp)
ON_MESSAGE(WM_HELP, OnHelpRequest)
ON_WM_SYSCOMMAND()
END_MESSAGE_MAP()

CDetailsDlg::CDetailsDlg(CWnd* parent) : CDialog(IDD, parent) {}

// The preview holds this dialog as its observer and draws on a worker thread, so the link is cut
// before the dialog's members are destroyed.
CDetailsDlg::~CDetailsDlg() { m_preview.forgetObserver(); }

void CDetailsDlg::DoDataExchange(CDataExchange* dx)
{
    // The base OnInitDialog triggers this exchange, which attaches m_preview to its control and
    // writes the texts. Texts set after the dialog opens would not appear without another
    // exchange.
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, kPreview, m_preview);
    DDX_Text(dx, 2003, m_name);
    DDX_Text(dx, 2007, m_path);
    DDX_Text(dx, 2010, m_resolvedPath);
    DDX_Text(dx, 2016, m_pixelSize);
    DDX_Text(dx, 2020, m_resolution);
    DDX_Text(dx, 2019, m_bitsPerPixel);
    DDX_Text(dx, 2015, m_colorKind);
    DDX_Text(dx, 2018, m_format);
    DDX_Text(dx, 2014, m_fileSize);
    DDX_Text(dx, 2012, m_date);
    DDX_Text(dx, 2017, m_drawingSize);
}

void CDetailsDlg::setInformation(const RasterImageInfo& info)
{
    m_bitsPerPixel = win::format(u"%d bpp", info.bitsPerPixel).c_str();
    m_colorKind = ColorKindText(info.colorKind).c_str();
    m_date = info.creationTime;
    // Integer division drops the remainder: 2500 bytes show as 2 KB, and a file under 1024 bytes
    // as 0 KB.
    m_fileSize = win::format(u"%d KB", int(info.fileSize / 1024)).c_str();
    m_format = FileFormatText(info.fileFormat).c_str();
    m_resolvedPath = info.fullPath;
    m_resolution = win::format(u"%.2lfx%.2lf", info.horizontalDpi, info.verticalDpi).c_str();
    m_pixelSize = win::format(u"%dx%d", int(info.width), int(info.height)).c_str();
}

BOOL CDetailsDlg::OnInitDialog()
{
    // Must come first: it binds m_preview to its window, which setImage and draw below work with.
    CDialog::OnInitDialog();
    PvPrompts::setDialogAndControlText(m_hWnd, IDD, u"RASTERUISTRINGS", true);
    HINSTANCE resources = static_cast<HINSTANCE>(RasterResources());
    SendDlgItemMessage(kHelpButton, BM_SETIMAGE, 1 /* IMAGE_ICON */,
                       reinterpret_cast<LPARAM>(::LoadIconW(resources, MAKEINTRESOURCEW(kIconHelp))));
    ::ShowWindow(::GetDlgItem(m_hWnd, kBusyIndicator), SW_SHOW);
    m_preview.setImage(m_path.GetString(), this);
    m_preview.draw(nullptr, false);
    PvPrompts::updateDialogTitle(m_hWnd);
    return TRUE;
}

void CDetailsDlg::drawingFinished()
{
    // The window may already be gone when the drawing ends.
    if (::IsWindow(m_hWnd)) ::ShowWindow(::GetDlgItem(m_hWnd, kBusyIndicator), SW_HIDE);
}

void CDetailsDlg::OnHelp() { showHelpTopic(kHelpImageDetails); }

LRESULT CDetailsDlg::OnHelpRequest(WPARAM, LPARAM)
{
    OnHelp();
    return TRUE;
}

void CDetailsDlg::OnSysCommand(UINT command, LPARAM)
{
    // Windows uses the low four bits of the command internally, so they are masked off before
    // comparing: 0xF181 still counts as SC_CONTEXTHELP, 0xF180.
    if ((command & 0xFFF0) == SC_CONTEXTHELP)
        OpenRasterHelpFile(m_hWnd);
    else
        Default();
}

void imageDetails(const std::u16string& path, const char16_t* name, const int64_t* entity, CWnd* parent)
{
    CDetailsDlg dialog(parent);
    dialog.m_path = path.c_str();
    dialog.m_name = name ? name : ImageNameOfFile(path).c_str();
    // The engine has to be bound before its entries are tested; an entry that is still null is
    // reported like an unreadable file.
    BindRasterEngine();
    RasterImageInfo info{};
    if (!RasterEngine().getImageInfo || !RasterEngine().getImageInfo(path.c_str(), &info)) {
        AfxMessageBox(LibraryText(87, u"The image file cannot be read.").c_str(), MB_OK | MB_ICONWARNING);
        return;
    }
    dialog.setInformation(info);
    if (!entity) {
        dialog.m_drawingSize = LibraryText(110, u"Not attached").c_str();
        runWithRasterResources(dialog);
        return;
    }
    CResBuf list(sds_entget(entity));
    const sds_resbuf* pixels = list.Find(13);
    const sds_resbuf* u = list.Find(11);
    const sds_resbuf* v = list.Find(12);
    if (!pixels || !u || !v) return;
    const sds_point origin = {0, 0, 0};
    // Groups 11 and 12 hold the vectors of a single pixel and group 13 the pixel counts, so each
    // product spans a whole side. With u = (0.3, 0.4, 0) and 800 pixels, width is (240, 320, 0)
    // and its distance from the origin 400. Measuring the length keeps the result right for
    // rotated images.
    const sds_point width = {u->resval.rpoint[0] * pixels->resval.rpoint[0], u->resval.rpoint[1] * pixels->resval.rpoint[0],
                             u->resval.rpoint[2] * pixels->resval.rpoint[0]};
    const sds_point height = {v->resval.rpoint[0] * pixels->resval.rpoint[1], v->resval.rpoint[1] * pixels->resval.rpoint[1],
                              v->resval.rpoint[2] * pixels->resval.rpoint[1]};
    const int digits = ShortHostVariable(u"LUPREC", 4);
    dialog.m_drawingSize =
        win::format(u"%.*lf x %.*lf", digits, sds_distance(origin, width), digits, sds_distance(origin, height)).c_str();
    runWithRasterResources(dialog);
}
