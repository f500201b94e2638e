/*
 * Runs the dialog that attaches a raster image: it checks the file, proposes a name, size and
 * placement, and keeps the edits and the members in step. The image path must be set before the
 * dialog opens, because everything at the start is read through it. Placement comes from the
 * image's own positioning or from a world file next to it, and otherwise from the pixel size.
 * Values pass between controls and members in DoDataExchange, and handlers that change members
 * read the controls first so that typed input is not lost. The switches for picking on screen are
 * kept in the host's shared globals from one opening to the next.
 */
#include "AttachDialog.h"

#include <cmath>
#include <cstdlib>

#include "DetailsDialog.h"
#include "DialogHelp.h"
#include "ImageObjects.h"
#include "OrvaCommon.h"
#include "RasterApplication.h"
#include "RasterEngineBinding.h"
#include "sds_app.h"
#include "ui/afxdlgs.h"
#include "ui/controls.h"
#include "ui/menu.h"
#include "win/crt.h"
#include "win/file.h"
#include "win/shlwapi.h"
#include "win/text.h"

namespace {

constexpr double kPi = 3.1415926535898;

enum : int {
    kHelpButton = 9,
    kFileShown = 1027,
    kPointOnScreen = 1029,
    kDetails = 1030,
    kX = 1031,
    kY = 1033,
    kZ = 1035,
    kWidth = 1037,
    kHeight = 1039,
    kSizeOnScreen = 1041,
    kPreview = 1043,
    kUseWorldFile = 1047,
    kBusyIndicator = 1048,
    kStoredPath = 1049,
    kWorldFile = 1051,
    kBrowseWorldFile = 1053,
    kRotation = 1055,
    kRotationOnScreen = 1057,
    kKeepAspect = 1058,
    kPathMenu = 1060,
    kImageName = 1078,
    kTransparency = 2009,
    kClipping = 2010,
};
constexpr int kIconHelp = 102;
constexpr UINT kPathMenuId = 2004;
// The commands of the path menu, as TrackPopupMenu returns them in OnPathMenu.
constexpr UINT kRelativePath = 32771, kFileNameOnly = 32772, kFullPath = 32773;

// Read at each opening: the decimals of the numeric edits.
int g_linearPrecision = 4;
int g_angularPrecision = 0;

// The text of a host variable; empty when the variable cannot be read or is no string. The string
// that sds_getvar hands out is copied first and then freed here.
std::u16string variableText(const char16_t* name)
{
    sds_resbuf rb{};
    if (sds_getvar(name, &rb) != RTNORM || rb.restype != RTSTR || !rb.resval.rstring) return {};
    std::u16string text = rb.resval.rstring;
    std::free(rb.resval.rstring);
    return text;
}

// A number the user typed: false for an empty text or one that is no number.
bool parseNumber(const std::u16string& text, double& value)
{
    if (text.empty()) return false;
    const std::string narrow = win::utf16ToUtf8(text);
    char* end = nullptr;
    value = std::strtod(narrow.c_str(), &end);
    // strtod stops at the first character it cannot use: "12abc" counts as 12, while "abc" leaves
    // the end at the start and is refused.
    return end != narrow.c_str();
}

// Resolves "." and ".." so that C:\plans\..\site.png compares as C:\site.png. A path that cannot
// be resolved is returned unchanged.
std::u16string canonical(const std::u16string& path)
{
    char16_t out[MAX_PATH] = {};
    return PathCanonicalizeW(out, path.c_str()) ? std::u16string(out) : path;
}

void box(const std::u16string& text, UINT type) { AfxMessageBox(text.c_str(), type); }

}  // namespace

BEGIN_MESSAGE_MAP(CRasterInsert, CDialog)
ON_BN_CLICKED(kPointOnScreen, OnPointOnScreen)
ON_BN_CLICKED(kSizeOnScreen, OnSizeOnScreen)
ON_BN_CLICKED(kRotationOnScreen, OnRotationOnScreen)
ON_BN_CLICKED(kUseWorldFile, OnUseWorldFile)
ON_BN_CLICKED(kBrowseWorldFile, OnBrowseWorldFile)
ON_EN_KILLFOCUS(kWorldFile, OnWorldFileLeft)
ON_EN_CHANGE(kWidth, OnWidthChanged)
ON_EN_CHANGE(kHeight, OnHeightChanged)
ON_BN_CLICKED(kPathMenu, OnPathMenu)
ON_BN_CLICKED(kDetails, OnDetails)
ON_BN_CLICKED(kHelpButton, OnHelp)
ON_MESSAGE(WM_HELP, OnHelpRequest)
ON_WM_SYSCOMMAND()
END_MESSAGE_MAP()

CRasterInsert::CRasterInsert(CWnd* parent) : CDialog(IDD, parent)
{
    // OnOK stores the same five switches. Of these, the world file switch is decided anew in
    // OnInitDialog, and a placement found there clears the point and size switches.
    OrvaSharedGlobals::GetImageParameters(m_pointOnScreen, m_rotationOnScreen, m_sizeOnScreen, m_useWorldFile,
                                          m_keepAspect);
}

// The preview was given this dialog as its observer and must not call it once it is gone.
CRasterInsert::~CRasterInsert() { m_preview.forgetObserver(); }

// True only when the drawing has a definition of this name whose path is a different file. The
// same file under its own name is no conflict, and neither is a drawing whose dictionary cannot be
// reached.
bool CRasterInsert::nameTakenByAnotherFile(const std::u16string& name) const
{
    sds_name dictionary{};
    if (sds_namedobjdict(dictionary) != RTNORM) return false;
    char16_t path[260] = {};
    if (!FindImageByName(dictionary, name, path)) return false;
    return win::compareNoCase(canonical(path), m_imagePath) != 0;
}

BOOL CRasterInsert::OnInitDialog()
{
    PvPrompts::setDialogAndControlText(m_hWnd, IDD, u"RASTERUISTRINGS", true);
    SendDlgItemMessage(kHelpButton, BM_SETIMAGE, 1 /* IMAGE_ICON */,
                       reinterpret_cast<LPARAM>(::LoadIconW(static_cast<HINSTANCE>(RasterResources()),
                                                            MAKEINTRESOURCEW(kIconHelp))));
    g_linearPrecision = ShortHostVariable(u"LUPREC", g_linearPrecision);
    g_angularPrecision = ShortHostVariable(u"AUPREC", g_angularPrecision);
    BindRasterEngine();
    RasterImageInfo info{};
    // The engine's functions are pointers that may be null, so each use tests them first. The file
    // is checked before the base class fills the controls, and a failure ends the dialog as
    // cancelled.
    if (!RasterEngine().getImageInfo || !RasterEngine().getImageInfo(m_imagePath.c_str(), &info)) {
        box(LibraryText(87, u"The image file cannot be read."), MB_OK | MB_ICONWARNING);
        EndDialog(IDCANCEL);
        return TRUE;
    }
    // Without a world file one pixel counts as one drawing unit: 400 by 300 pixels start as width
    // 400 and height 300.
    m_width = m_pixelWidth = info.width;
    m_height = m_pixelHeight = info.height;
    if (info.width == 0 || info.height == 0) {
        box(LibraryText(126, u"The image file holds no picture (its size is 0)."), MB_OK | MB_ICONWARNING);
        EndDialog(IDCANCEL);
        return TRUE;
    }
    m_storedPath = m_imagePath.c_str();
    // The pixel size must be known by now, since applyWorldFile computes the placement from it. A
    // hit replaces the size set above.
    m_useWorldFile = detectWorldFile() ? 1 : 0;

    // Another file's definition under the name: "_n" is appended until the name is free or this file's.
    std::u16string name = FileBaseName(m_imagePath);
    // Each round builds on the name before it: "plan" becomes "plan_1", and if that is taken too,
    // "plan_1_2".
    for (int n = 1; nameTakenByAnotherFile(name); ++n) name = win::format(u"%s_%i", name.c_str(), n);
    m_imageName = name.c_str();

    // The base class runs the exchange, which ties m_preview to its control; the preview can be
    // given its image only after this.
    CDialog::OnInitDialog();
    ::EnableWindow(::GetDlgItem(m_hWnd, kWorldFile), m_useWorldFile);
    ::EnableWindow(::GetDlgItem(m_hWnd, kBrowseWorldFile), m_useWorldFile);
    enablePlacement();
    ::EnableWindow(::GetDlgItem(m_hWnd, kRotation), !m_rotationOnScreen);
    ::ShowWindow(::GetDlgItem(m_hWnd, kBusyIndicator), SW_SHOW);
    // Passing the dialog as observer lets drawingFinished hide the busy indicator, which is why
    // the indicator is shown before this call.
    m_preview.setImage(m_imagePath, this);
    m_preview.draw(nullptr, false);
    // The exchange has written these numbers in its own format; they are written again with the
    // decimals the host is set to.
    showNumber(kX, m_x, g_linearPrecision);
    showNumber(kY, m_y, g_linearPrecision);
    showNumber(kZ, m_z, g_linearPrecision);
    showNumber(kWidth, m_width, g_linearPrecision);
    showNumber(kHeight, m_height, g_linearPrecision);
    showRotation();
    PvPrompts::updateDialogTitle(m_hWnd);
    return TRUE;
}

// With precision 4 the value 12.5 appears as "12.5000". Writing the width or the height raises its
// change message, so linkSize runs as well.
void CRasterInsert::showNumber(int id, double value, int precision)
{
    SetDlgItemText(id, win::format(u"%.*f", precision, value).c_str());
}

// The member is in radians and the edit shows degrees: half of kPi appears as 90.
void CRasterInsert::showRotation() { showNumber(kRotation, m_rotation / kPi * 180, g_angularPrecision); }

// Values that will be picked on screen cannot be typed, so their edits are disabled. The aspect
// check box belongs to the size.
void CRasterInsert::enablePlacement()
{
    for (int id : {kX, kY, kZ}) ::EnableWindow(::GetDlgItem(m_hWnd, id), !m_pointOnScreen);
    for (int id : {kWidth, kHeight, kKeepAspect}) ::EnableWindow(::GetDlgItem(m_hWnd, id), !m_sizeOnScreen);
}

void CRasterInsert::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, kPreview, m_preview);
    // The exchange works on a copy, so the path of the image file stays as it is even when the
    // controls are read.
    CString shown = m_imagePath.c_str();
    DDX_Text(dx, kFileShown, shown);
    DDX_Text(dx, kImageName, m_imageName);
    DDX_Text(dx, kStoredPath, m_storedPath);
    DDX_Text(dx, kWorldFile, m_worldFile);
    DDX_Check(dx, kPointOnScreen, m_pointOnScreen);
    DDX_Check(dx, kRotationOnScreen, m_rotationOnScreen);
    DDX_Check(dx, kSizeOnScreen, m_sizeOnScreen);
    DDX_Check(dx, kUseWorldFile, m_useWorldFile);
    DDX_Check(dx, kKeepAspect, m_keepAspect);
    DDX_Text(dx, kX, m_x);
    DDX_Text(dx, kY, m_y);
    DDX_Text(dx, kZ, m_z);
    DDX_Text(dx, kWidth, m_width);
    DDX_Text(dx, kHeight, m_height);
    // The rotation's edit is the rotation: it is read in both directions.
    char16_t angle[15] = {};
    ::GetDlgItemTextW(m_hWnd, kRotation, angle, 15);
    // An empty edit leaves the rotation unchanged.
    if (angle[0]) {
        sds_real radians = 0;
        if (sds_angtof(angle, -1, &radians) != RTNORM) {
            box(LibraryText(105, u"The rotation angle is not valid."), MB_OK);
            dx->PrepareEditCtrl(kRotation);
            // Fail leaves by an exception, so nothing below it runs, and UpdateData returns FALSE
            // to its caller. PrepareEditCtrl names the edit that gets the focus.
            dx->Fail();
        }
        m_rotation = radians;
    }
    // The check boxes of the two display flags are written here when the controls are being
    // filled; the rest applies to reading them.
    if (!dx->m_bSaveAndValidate) {
        CheckDlgButton(kTransparency, (m_displayFlags & 8) ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(kClipping, (m_displayFlags & 4) ? BST_CHECKED : BST_UNCHECKED);
        return;
    }
    // Only the bits 8 (transparency) and 4 (clipping) follow the check boxes; the others are kept.
    // Flags 7 with transparency checked and clipping cleared give 3 and then 11.
    m_displayFlags = int16_t((m_displayFlags & ~12) | (IsDlgButtonChecked(kTransparency) == BST_CHECKED ? 8 : 0) |
                             (IsDlgButtonChecked(kClipping) == BST_CHECKED ? 4 : 0));
    // The user may have typed another name since the proposal, so it is tested again. This happens
    // on each reading of the controls, also from a button's handler, and not just on OK.
    if (nameTakenByAnotherFile(m_imageName.GetString())) {
        box(HostText(121), MB_OK);
        dx->PrepareEditCtrl(kImageName);
        dx->Fail();
    }
}

// Positioning held by the image itself goes before a world file next to it. True means that one of
// them was found, and the placement members are then already changed.
bool CRasterInsert::detectWorldFile()
{
    if (RasterEngine().isPositioningAvailable && RasterEngine().getPositioning &&
        RasterEngine().isPositioningAvailable(m_imagePath.c_str())) {
        WorldFileValues v;
        // The arguments follow the line order of a world file, a, d, b, e, c, f, and not the
        // alphabet.
        RasterEngine().getPositioning(m_imagePath.c_str(), &v.a, &v.d, &v.b, &v.e, &v.c, &v.f);
        applyWorldFile(v);
        return true;
    }
    m_worldFile = WorldFilePathOf(m_imagePath).c_str();
    if (FILE* file = _wfopen(m_worldFile.GetString(), u"r")) {
        // The file is opened here only to see that it exists; readWorldFile opens it again for the
        // values.
        std::fclose(file);
        readWorldFile();
        return true;
    }
    // The proposed path leads to no file, so the edit must not show it.
    m_worldFile = u"";
    return false;
}

void CRasterInsert::readWorldFile()
{
    // No path means nothing to read, for instance when the user leaves the empty edit.
    if (m_worldFile.IsEmpty()) return;
    FILE* file = _wfopen(m_worldFile.GetString(), u"r");
    if (!file) {
        // The failure is reported on the command line, and the placement stays as it was.
        sds_printf(u"%s", HostText(10).c_str());
        return;
    }
    const WorldFileValues values = ReadWorldFileValues(file);
    std::fclose(file);
    applyWorldFile(values);
}

void CRasterInsert::applyWorldFile(const WorldFileValues& values)
{
    const WorldFilePlacement p = PlaceByWorldFile(values, m_pixelWidth, m_pixelHeight);
    m_x = p.x, m_y = p.y, m_z = 0;
    m_width = p.width, m_height = p.height;
    m_rotation = p.rotation;
    // The file fixes the insertion point and the size, so neither is picked on screen any more.
    // The switch for the rotation is left alone.
    m_pointOnScreen = 0;
    m_sizeOnScreen = 0;
    // Without a window only the members are set; there are no controls to bring up to date.
    if (!::IsWindow(m_hWnd)) return;
    // The rotation's edit first: the exchange reads the rotation back from it.
    showRotation();
    UpdateData(FALSE);
    enablePlacement();
}

void CRasterInsert::OnPointOnScreen()
{
    // Reading the controls first brings the clicked state into the member that decides about the
    // edits. The handlers for size and rotation work in the same way.
    UpdateData(TRUE);
    for (int id : {kX, kY, kZ}) ::EnableWindow(::GetDlgItem(m_hWnd, id), !m_pointOnScreen);
}

void CRasterInsert::OnSizeOnScreen()
{
    UpdateData(TRUE);
    for (int id : {kWidth, kHeight, kKeepAspect}) ::EnableWindow(::GetDlgItem(m_hWnd, id), !m_sizeOnScreen);
}

void CRasterInsert::OnRotationOnScreen()
{
    UpdateData(TRUE);
    ::EnableWindow(::GetDlgItem(m_hWnd, kRotation), !m_rotationOnScreen);
}

void CRasterInsert::OnUseWorldFile()
{
    // What was typed stays: applying the world file shows every value.
    UpdateData(TRUE);
    if (IsDlgButtonChecked(kUseWorldFile) == BST_CHECKED) {
        // Set before the search, because applyWorldFile writes this member back to the check box.
        // It stays 1 when nothing is found, so that a path can be typed or browsed for.
        m_useWorldFile = 1;
        detectWorldFile();
    } else {
        // Switching off only forgets the path; a placement already taken from a file remains in
        // the edits.
        SetDlgItemText(kWorldFile, u"");
        m_worldFile = u"";
        m_useWorldFile = 0;
    }
    ::EnableWindow(::GetDlgItem(m_hWnd, kWorldFile), m_useWorldFile);
    ::EnableWindow(::GetDlgItem(m_hWnd, kBrowseWorldFile), m_useWorldFile);
}

void CRasterInsert::OnBrowseWorldFile()
{
    const std::u16string filter = HostText(7);
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, filter.c_str(), this);
    if (dialog.DoModal() != IDOK) return;
    // The controls are read before the new path is stored. The other way round, the old text of
    // the edit would replace the chosen path; with no reading at all, filling the controls would
    // undo what was typed.
    UpdateData(TRUE);
    m_worldFile = dialog.GetPathName();
    UpdateData(FALSE);
    readWorldFile();
}

void CRasterInsert::OnWorldFileLeft()
{
    UpdateData(TRUE);
    readWorldFile();
}

// Keeps the aspect of the image while the user types into width or height. Called for each change
// of either edit, including the change it causes itself in the other one.
void CRasterInsert::linkSize(int changed, int other, bool widthChanged)
{
    // This is the echo of the write below. It uses up the guard and stops, otherwise the rounded
    // result would be calculated back into the edit being typed in.
    if (m_linkGuard) {
        m_linkGuard = false;
        return;
    }
    CString changedText, otherText;
    GetDlgItemText(changed, changedText);
    GetDlgItemText(other, otherText);
    double value = 0, otherValue = 0;
    // Text that is empty or not yet a number, such as a lone minus sign, leaves the other edit
    // alone.
    if (!parseNumber(changedText.GetString(), value) || !parseNumber(otherText.GetString(), otherValue)) return;
    // A value of 0 is passed over too, so typing "0.5" does not set the other side to 0 on the
    // way.
    if (std::fabs(value) <= 1e-11 || std::fabs(otherValue) <= 1e-11) return;
    if (IsDlgButtonChecked(kKeepAspect) != BST_CHECKED || m_pixelWidth == 0 || m_pixelHeight == 0) return;
    // For 400 by 200 pixels, width 100 gives height 50, and height 30 gives width 60.
    const double linked = widthChanged ? value * m_pixelHeight / m_pixelWidth : value / m_pixelHeight * m_pixelWidth;
    // The change message arrives while showNumber is still running, so the guard has to be set
    // first.
    m_linkGuard = true;
    showNumber(other, linked, g_linearPrecision);
}

void CRasterInsert::OnWidthChanged() { linkSize(kWidth, kHeight, true); }
void CRasterInsert::OnHeightChanged() { linkSize(kHeight, kWidth, false); }

void CRasterInsert::OnPathMenu()
{
    // The controls are filled again at the end, so what was typed is taken over first.
    UpdateData(TRUE);
    CMenu menu;
    if (!menu.LoadMenu(kPathMenuId)) return;
    PvPrompts::setMenuText(menu.m_hMenu, kPathMenuId, u"RASTERUISTRINGS");
    HMENU popup = ::GetSubMenu(menu.m_hMenu, 0);
    RECT button{};
    ::GetWindowRect(::GetDlgItem(m_hWnd, kPathMenu), &button);
    // With TPM_RETURNCMD the choice comes back as the result and no command message is sent. It is
    // 0 when the menu is closed without a choice, and the stored path then stays.
    const UINT command = static_cast<UINT>(::TrackPopupMenu(popup ? popup : menu.m_hMenu, TPM_RETURNCMD | TPM_LEFTALIGN,
                                                            button.right - 1, button.top - 1, 0, m_hWnd, nullptr));
    switch (command) {
    case kRelativePath:
        // A drawing that was never saved under a name has no folder of its own to which a path
        // could be relative.
        if (ShortHostVariable(u"DWGTITLED", 0) == 0) {
            box(HostText(34), MB_OK);
            return;
        } else {
            char16_t relative[MAX_PATH] = {};
            const std::u16string prefix = variableText(u"DWGPREFIX");
            // There is no relative path between two drives, for example; the full path of the
            // image is stored then.
            if (PathRelativePathToW(relative, prefix.c_str(), FILE_ATTRIBUTE_DIRECTORY, m_storedPath.GetString(), 0) &&
                relative[0])
                m_storedPath = relative;
            else
                m_storedPath = m_imagePath.c_str();
        }
        break;
    case kFileNameOnly: {
        // Both kinds of slash separate folders. C:\plans\site.png is cut to site.png, and a path
        // without a slash is taken whole.
        const size_t slash = m_imagePath.find_last_of(u"\\/");
        m_storedPath = (slash == std::u16string::npos ? m_imagePath : m_imagePath.substr(slash + 1)).c_str();
        break;
    }
    case kFullPath: m_storedPath = m_imagePath.c_str(); break;
    default: break;
    }
    UpdateData(FALSE);
}

void CRasterInsert::OnDetails() { imageDetails(m_imagePath, nullptr, nullptr, this); }

void CRasterInsert::OnOK()
{
    const BOOL saved = UpdateData(TRUE);
    // The switches are stored before the result is looked at, so they are kept for the next
    // opening even when a field is refused and the dialog stays open.
    OrvaSharedGlobals::SetImageParameters(m_pointOnScreen, m_rotationOnScreen, m_sizeOnScreen, m_useWorldFile,
                                          m_keepAspect);
    if (saved) EndDialog(IDOK);
}

void CRasterInsert::drawingFinished()
{
    // Does nothing when the dialog has no window.
    if (::IsWindow(m_hWnd)) ::ShowWindow(::GetDlgItem(m_hWnd, kBusyIndicator), SW_HIDE);
}

void CRasterInsert::OnHelp() { showHelpTopic(kHelpImageAttach); }

LRESULT CRasterInsert::OnHelpRequest(WPARAM, LPARAM)
{
    OnHelp();
    return TRUE;
}

void CRasterInsert::OnSysCommand(UINT command, LPARAM)
{
    // Windows uses the lowest four bits of a system command itself, so they are masked off before
    // the comparison. All other commands go on to the default handling, without which moving or
    // closing by the system menu would stop working.
    if ((command & 0xFFF0) == SC_CONTEXTHELP)
        OpenRasterHelpFile(m_hWnd);
    else
        Default();
}
