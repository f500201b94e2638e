/*
 * Runs the image manager as a modal dialog over a tree of one drawing item, image definitions and
 * their instances, plus a small dialog for display settings. On a selection change the edits are
 * committed to the item being left, then the controls are filled from the new one; Apply commits
 * the current item and has the root write to the drawing. Programmatic filling raises the same
 * notifications as typing, so flags and focus tests tell the two apart. Clip and attach cannot run
 * inside the modal dialog's loop: they end it with a result code, and RunImageManager does the
 * work and opens the dialog again.
 */
#include "RasterDialog.h"

#include <algorithm>
#include <array>
#include <vector>
#include <cmath>
#include <cstdlib>

#include "AboutDialog.h"
#include "AttachImage.h"
#include "CResBuf.h"
#include "DetailsDialog.h"
#include "DialogHelp.h"
#include "ImageClip.h"
#include "ImageObjects.h"
#include "OrvaCommon.h"
#include "RasterApplication.h"
#include "RasterEngineBinding.h"
#include "sds_app.h"
#include "ui/afxdlgs.h"
#include "ui/commctl.h"
#include "ui/controls.h"
#include "ui/menu.h"
#include "ui/tooltips.h"
#include "win/crt.h"
#include "win/shell.h"
#include "win/text.h"

namespace {

// Control numbers of the dialog templates. kHelpButton is used by both dialogs, so its number has
// to match in each template.
enum : int {
    kHelpButton = 9,
    kApply = 3,
    kAttach = 4,
    kDetach = 5,
    kOpen = 6,
    kClip = 7,
    kReset = 8,
    kAttachAgain = 10,
    kBrightness = 1005,
    kStatic1006 = 1006,
    kDetails = 1008,
    kContrastSlider = 1009,
    kContrast = 1010,
    kFadeSlider = 1011,
    kFade = 1012,
    kHeight = 1013,
    kTree = 1014,
    kWidthLabel = 1015,
    kWidth = 1016,
    kHeightLabel = 1017,
    kSettings = 1018,
    kReload = 1020,
    kPreview = 1022,
    kRotation = 1023,
    kBrightnessSlider = 1026,
    kContrastLabel = 1032,
    kStatic1034 = 1034,
    kMissingFile = 1046,
    kUnload = 1056,
    kKeepAspect = 1058,
    kStatic1065 = 1065,
    kPath = 2002,
    kApplyPath = 2005,
    kBrowse = 2006,
    kTransparency = 2009,
    kClipping = 2010,
};
// A system menu command must lie below 0xF000, where the SC_ commands begin, and keep its low four
// bits clear, because Windows uses those itself.
constexpr UINT kAboutCommand = 256;
constexpr int kIconHelp = 102, kIconDialog = 130;
constexpr int kFrameSettings = 1019, kQualitySettings = 1021, kStoreSettings = 1024, kCloseSettings = 1025;
// szText of the tooltip request holds 80 characters; 79 leaves room for the terminating zero.
constexpr size_t kTipLength = 79;

// The property controls, enabled together.
const int kPropertyControls[] = {kBrightness, kBrightnessSlider, kContrast, kContrastSlider, kFade, kFadeSlider,
                                 kReset, kKeepAspect, kWidth, kHeight, kWidthLabel, kHeightLabel, kStatic1065,
                                 kContrastLabel, kStatic1034, kRotation, kTransparency, kClipping, kStatic1006,
                                 kOpen};

// Shows the wait cursor for the lifetime of a scope, so the previous cursor comes back on every
// way out of a handler.
class WaitCursor {
public:
    WaitCursor() : m_previous(::SetCursor(::LoadCursorW(nullptr, IDC_WAIT))) {}
    ~WaitCursor() { ::SetCursor(m_previous); }

private:
    HCURSOR m_previous;
};

void enable(HWND dialog, int id, bool on) { ::EnableWindow(::GetDlgItem(dialog, id), on ? TRUE : FALSE); }

// The dictionary entry of "ACAD_IMAGE_DICT" whose object is `definition` deleted.
void dropDictionaryEntry(const int64_t* definition)
{
    sds_name dictionaries{};
    if (!definition || sds_namedobjdict(dictionaries) != RTNORM) return;
    CResBuf images(sds_dictsearch(dictionaries, u"ACAD_IMAGE_DICT", 1));
    // Group -1 is the dictionary's own entity name, which sds_dictdel needs beside the entry's
    // key.
    const sds_resbuf* self = images.Find(-1);
    if (!self) return;
    // A dictionary lists each entry as a group 3 key directly followed by the group with the
    // object's name. The match is therefore made on the next node and the key taken from this one.
    // Both words of the name have to agree.
    for (const sds_resbuf* rb = images.Head(); rb; rb = rb->rbnext) {
        if (rb->restype != 3 || !rb->rbnext || !rb->resval.rstring) continue;
        const sds_resbuf* object = rb->rbnext;
        if (object->resval.rlname[0] == definition[0] && object->resval.rlname[1] == definition[1]) {
            sds_dictdel(self->resval.rlname, rb->resval.rstring);
            return;
        }
    }
}

// Group 70 of the drawing's image variables when the object exists; it is not made here.
bool imageFrameSetting(int16_t& frame)
{
    // On false the caller's frame value is left as it was, so it must be initialised before the
    // call.
    sds_name dictionaries{};
    if (sds_namedobjdict(dictionaries) != RTNORM) return false;
    CResBuf vars(sds_dictsearch(dictionaries, u"ACAD_IMAGE_VARS", 0));
    const sds_resbuf* item = vars.Find(70);
    if (!item) return false;
    frame = item->resval.rint;
    return true;
}

}  // namespace

// Gives the second word of an entity name in the current drawing, which entityNameOf joins to an
// item's object id. The last entity supplies it; a drawing without entities falls back to layer
// "0", which exists in every drawing.
int64_t CurrentDatabaseWord()
{
    sds_name last = {0, 0};
    if (sds_entlast(last) != RTNORM || (last[0] == 0 && last[1] == 0)) {
        last[0] = last[1] = 0;
        sds_tblobjname(u"LAYER", u"0", last);
    }
    return last[1];
}

// TVN_SELCHANGING comes before TVN_SELCHANGED: the first commits the old item and loads the new
// one's values, the second brings the path, the pixel size and the enabled state up to date.
BEGIN_MESSAGE_MAP(CRasterDlg, CDialog)
ON_NOTIFY(TVN_SELCHANGING, kTree, OnSelChanging)
ON_NOTIFY(TVN_SELCHANGED, kTree, OnSelChanged)
ON_NOTIFY(TVN_KEYDOWN, kTree, OnTreeKeyDown)
ON_EN_CHANGE(kBrightness, OnDisplayValueChanged)
ON_EN_CHANGE(kContrast, OnDisplayValueChanged)
ON_EN_CHANGE(kFade, OnDisplayValueChanged)
ON_EN_CHANGE(kWidth, OnWidthChanged)
ON_EN_CHANGE(kHeight, OnHeightChanged)
ON_EN_CHANGE(kRotation, OnEditChanged)
ON_EN_CHANGE(kPath, OnPathChanged)
ON_EN_SETFOCUS(kRotation, OnRotationFocus)
ON_EN_KILLFOCUS(kRotation, OnRotationLeft)
ON_BN_CLICKED(kKeepAspect, OnKeepAspect)
ON_BN_CLICKED(kTransparency, OnTransparency)
ON_BN_CLICKED(kClipping, OnClipping)
ON_BN_CLICKED(kBrowse, OnBrowse)
ON_BN_CLICKED(kApplyPath, OnApplyPath)
ON_BN_CLICKED(kOpen, OnOpen)
ON_BN_CLICKED(kClip, OnClip)
ON_BN_CLICKED(kAttach, OnAttach)
ON_BN_CLICKED(kAttachAgain, OnAttachAgain)
ON_BN_CLICKED(kDetails, OnDetails)
ON_BN_CLICKED(kReset, OnReset)
ON_BN_CLICKED(kSettings, OnSettings)
ON_BN_CLICKED(kApply, OnApply)
ON_BN_CLICKED(kReload, OnReload)
ON_BN_CLICKED(kUnload, OnUnload)
ON_BN_CLICKED(kDetach, OnDetach)
ON_BN_CLICKED(kHelpButton, OnHelp)
ON_MESSAGE(WM_HELP, OnHelpRequest)
ON_MESSAGE(WM_WINDOWPOSCHANGED, OnWindowPosChanged)
ON_WM_SYSCOMMAND()
ON_WM_LBUTTONDBLCLK()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CRasterDlg::CRasterDlg(CWnd* parent) : CDialog(IDD, parent)
{
    // The icon comes from the current resource handle, which is why RunImageManager switches that
    // handle before constructing the dialog and not only before DoModal.
    m_icon = ::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(kIconDialog));
    BindRasterEngine();
    m_angularPrecision = ShortHostVariable(u"AUPREC", 4);
    m_linearPrecision = ShortHostVariable(u"LUPREC", 4);
}

CRasterDlg::~CRasterDlg() { m_preview.forgetObserver(); }

void CRasterDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, kTree, m_tree.control());
    DDX_Control(dx, kPreview, m_preview);
    DDX_Control(dx, kBrightnessSlider, m_brightnessSlider);
    DDX_Control(dx, kContrastSlider, m_contrastSlider);
    DDX_Control(dx, kFadeSlider, m_fadeSlider);
    DDX_Control(dx, kBrightness, m_brightness);
    DDX_Control(dx, kContrast, m_contrast);
    DDX_Control(dx, kFade, m_fade);
    DDX_Control(dx, kWidth, m_width);
    DDX_Control(dx, kHeight, m_height);
    // These two exchange values rather than attach controls. UpdateData(TRUE) overwrites both
    // members from the window and UpdateData(FALSE) writes them back, so a path set only in
    // m_pathText is lost on the next UpdateData(TRUE).
    DDX_Check(dx, kKeepAspect, m_keepAspect);
    DDX_Text(dx, kPath, m_pathText);
}

BOOL CRasterDlg::OnInitDialog()
{
    // The base call runs DoDataExchange, which attaches the member controls; nothing below may use
    // them before it.
    CDialog::OnInitDialog();
    PvPrompts::setDialogAndControlText(m_hWnd, IDD, u"RASTERUISTRINGS", true);
    restorePosition();
    if (HMENU system = ::GetSystemMenu(m_hWnd, FALSE)) {
        ::AppendMenuW(system, MF_SEPARATOR, 0, nullptr);
        ::AppendMenuW(system, MF_STRING, kAboutCommand, LibraryText(109, u"About Miren Raster...").c_str());
    }
    m_tree.initImageList();

    // Builds a format from the drawing's linear precision: "%%" yields a percent sign and "%i" the
    // number, so a precision of 4 gives "%.4f".
    const std::u16string realFormat = win::format(u"%%.%if", m_linearPrecision);
    for (CSmartEdit* edit : {&m_width, &m_height}) edit->SetupReal(0, 1000000, realFormat.c_str());
    const struct {
        CSmartEdit* edit;
        CLinkSlider* slider;
    } pairs[] = {{&m_brightness, &m_brightnessSlider}, {&m_contrast, &m_contrastSlider}, {&m_fade, &m_fadeSlider}};
    // Edit and slider are told of each other, so both halves of the link must be set for each
    // pair.
    for (const auto& pair : pairs) {
        pair.slider->LinkEdit(pair.edit);
        pair.edit->SetLinkedSlider(pair.slider);
        pair.edit->SetupInteger();
    }

    SendDlgItemMessage(kHelpButton, BM_SETIMAGE, 1 /* IMAGE_ICON */,
                       reinterpret_cast<LPARAM>(::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(kIconHelp))));
    SetIcon(m_icon, TRUE);
    SetIcon(m_icon, FALSE);
    ui::enableToolTips(m_hWnd, true);

    // Building the tree selects an item and fills the edits, whose change notifications can enable
    // Apply. It is disabled afterwards because nothing has been edited yet.
    rebuildTree();
    enable(m_hWnd, kApply, false);

    if (HTREEITEM found = findSelectedImageItem()) readPixelSize(found);
    PvPrompts::updateDialogTitle(m_hWnd);
    return TRUE;
}

// Moves the window to the corner that OnWindowPosChanged stored in WNDPTIMAGEDIA. Any failure to
// read it leaves the window where the template put it.
void CRasterDlg::restorePosition()
{
    sds_resbuf at{};
    if (sds_getvar(u"WNDPTIMAGEDIA", &at) != RTNORM || (at.restype != RT3DPOINT && at.restype != RTPOINT)) return;
    const int x = int(at.resval.rpoint[0]), y = int(at.resval.rpoint[1]);
    // A stored 0,0 counts as no stored position.
    if (x == 0 && y == 0) return;
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (!::GetWindowPlacement(m_hWnd, &placement)) return;
    // The size is taken from the present placement, so only the corner changes.
    const RECT& r = placement.rcNormalPosition;
    ::SetWindowPos(m_hWnd, nullptr, x, y, r.right - r.left, r.bottom - r.top, SWP_SHOWWINDOW);
}

LRESULT CRasterDlg::OnWindowPosChanged(WPARAM, LPARAM)
{
    // The default handling runs first, since it is what sends the ordinary move and size messages.
    Default();
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    // Only a visible window in its normal state is recorded; otherwise hiding, minimising or
    // maximising the dialog would also write to the variable.
    if (!::GetWindowPlacement(m_hWnd, &placement) || !::IsWindowVisible(m_hWnd) ||
        placement.showCmd != SW_SHOWNORMAL)
        return 0;
    sds_resbuf at{};
    at.restype = RT3DPOINT;
    at.resval.rpoint[0] = placement.rcNormalPosition.left;
    at.resval.rpoint[1] = placement.rcNormalPosition.top;
    at.resval.rpoint[2] = 0;
    sds_setvar(u"WNDPTIMAGEDIA", &at);
    return 0;
}

void CRasterDlg::OnDestroy()
{
    CDialog::OnDestroy();
    // The control's destruction took the item objects with it.
    m_root = nullptr;
    // The dialog object outlives its window, because RunImageManager calls DoModal on it again. A
    // handle into the destroyed tree must not survive into the next round.
    m_current = nullptr;
}

// Asks for the file path behind an item. The result is empty for a null item and when the lookup
// fails, so callers test for an empty string instead of an error code.
std::u16string CRasterDlg::itemFilePath(CRItemBase* item, int32_t length)
{
    if (!item) return {};
    int64_t name[2] = {0, 0};
    entityNameOf(item, name);
    // The length leaves out the terminator: 259 makes a buffer of 260. The string is cut back to
    // its first zero afterwards.
    std::u16string buffer(size_t(length) + 1, u'\0');
    if (GetImageFilePath(name, buffer.data(), length + 1) != kRasterOk) return {};
    buffer.resize(std::char_traits<char16_t>::length(buffer.c_str()));
    return buffer;
}

// A null item gives a first word of zero, while the second word is still filled in.
void CRasterDlg::entityNameOf(CRItemBase* item, int64_t* name)
{
    name[0] = item ? item->getObjectId() : 0;
    name[1] = CurrentDatabaseWord();
}

void CRasterDlg::readPixelSize(HTREEITEM handle)
{
    int64_t name[2] = {0, 0};
    entityNameOf(item(handle), name);
    CResBuf list(sds_entget(name));
    // Group 13 of an image entity is its size in pixels. Without it both members become zero,
    // which linkSize takes as having no ratio to keep.
    if (const sds_resbuf* pixels = list.Find(13)) {
        m_pixelWidth = int(pixels->resval.rpoint[0]);
        m_pixelHeight = int(pixels->resval.rpoint[1]);
    } else {
        m_pixelWidth = m_pixelHeight = 0;
    }
}

// Callers arrive with m_current null. SelectItem sends the selection notifications, and
// OnSelChanging would otherwise commit the controls to an item of the previous tree.
void CRasterDlg::rebuildTree()
{
    m_root = m_tree.createDrawingItem();
    CTreeCtrlWrapper& tree = m_tree.control();
    tree.Expand(m_root->treeItem(), TVE_EXPAND);
    HTREEITEM first = tree.GetChildItem(m_root->treeItem());
    // A drawing without images leaves the root itself selected.
    HTREEITEM select = first ? first : m_root->treeItem();
    tree.SelectItem(select);
    m_current = select;
    updateControls(m_current);
}

// Starts at the selected item, or the root when nothing is selected, and walks down through first
// children to the first item with a nonzero object id. If the branch ends before that, the deepest
// item reached is returned. The result is null when the tree has no images, so callers check for
// it.
HTREEITEM CRasterDlg::findSelectedImageItem()
{
    CTreeCtrlWrapper& tree = m_tree.control();
    if (!m_root || !tree.GetChildItem(m_root->treeItem())) return nullptr;
    HTREEITEM at = tree.GetSelectedItem();
    if (!at) at = tree.GetRootItem();
    while (at) {
        CRItemBase* object = item(at);
        if (object && object->getObjectId() != 0) return at;
        HTREEITEM child = tree.GetChildItem(at);
        if (!child) break;
        at = child;
    }
    return at;
}

void CRasterDlg::updateControls(HTREEITEM handle)
{
    CRItemBase* object = item(handle);
    const int32_t kind = object ? object->kind() : kDrawingItem;
    const int32_t children = object ? object->getChildCount() : 0;
    // Without an item the state is 2, which is neither loaded (1) nor unloaded (0), so it rules
    // out neither Reload nor Unload.
    const int32_t state = object ? object->getState() : 2;
    // Properties belong to placed images, so a definition without instances has none to edit.
    const bool props = (kind == kDefinitionItem && children > 0) || kind == kInstanceItem;
    const bool any = m_root && m_tree.control().GetChildItem(m_root->treeItem()) != nullptr;
    for (int id : kPropertyControls) enable(m_hWnd, id, props);
    enable(m_hWnd, kDetails, kind == kDefinitionItem || kind == kInstanceItem);
    for (int id : {kPath, kBrowse, kApplyPath}) enable(m_hWnd, id, kind == kDefinitionItem);
    enable(m_hWnd, kClip, kind == kInstanceItem || children == 1);
    enable(m_hWnd, kReload, state != 1 && any);
    enable(m_hWnd, kUnload, state != 0 && any);
    enable(m_hWnd, kDetach, any);
    enable(m_hWnd, kAttachAgain, any);
    if (!any) enable(m_hWnd, kApply, false);
    // The drawing item has no file and counts as missing at once. For the others the test is
    // whether the file can be opened for reading, so a file that exists but is unreadable shows
    // the notice too.
    bool missing = kind == kDrawingItem;
    if (!missing) {
        const std::u16string path = itemFilePath(object, 259);
        FILE* file = path.empty() ? nullptr : _wfopen(path.c_str(), u"rb");
        missing = !file;
        if (file) std::fclose(file);
    }
    ::ShowWindow(::GetDlgItem(m_hWnd, kMissingFile), missing ? SW_SHOW : SW_HIDE);
}

void CRasterDlg::showRotation(double radians)
{
    char16_t text[64] = {};
    // The unit -1 selects the drawing's current angle unit. OnRotationLeft parses with the same
    // value, so the shown text can be read back.
    sds_angtos(radians, -1, m_angularPrecision, text, 64);
    SetDlgItemText(kRotation, text);
}

// Fills the property controls from an item. A definition first merges its children's values; where
// the children disagree the control shows a placeholder or the third check state instead of a
// number. The flags set here keep the filling from being taken for typing.
void CRasterDlg::loadItemValues(CRItemBase* object)
{
    auto* definition = object->kind() != kInstanceItem ? static_cast<CRImageDefItem*>(object) : nullptr;
    if (definition) definition->refreshFromChildren();
    ImageProperties p;
    object->getProperties(p);
    // The previous item may have left the boxes in three-state style, so they return to two states
    // before being checked.
    for (int id : {kTransparency, kClipping}) SendDlgItemMessage(id, BM_SETSTYLE, BS_AUTOCHECKBOX, TRUE);
    CheckDlgButton(kTransparency, UINT(p.transparency));
    CheckDlgButton(kClipping, UINT(p.clipping));
    showRotation(p.rotation);
    m_rotation = p.rotation;
    m_rotationPlaceholder = 0;
    // Setting a size raises a change notification, and linkSize uses up the guard on the first
    // one. It is therefore set again before each call, then cleared in case a call raised no
    // notification.
    m_linkGuard = 1;
    m_height.SetRealValue(p.height);
    m_linkGuard = 1;
    m_width.SetRealValue(p.width);
    m_linkGuard = 0;
    // Discards the changed marks left by the filling. readPropertyControls takes a width or height
    // only when its mark is set.
    m_width.TakeChanged();
    m_height.TakeChanged();
    m_brightness.SetIntValue(p.brightness);
    m_contrast.SetIntValue(p.contrast);
    m_fade.SetIntValue(p.fade);
    for (CSmartEdit* edit : {&m_brightness, &m_contrast, &m_fade}) edit->TakeChanged();
    if (definition) {
        const ImageProperties& d = definition->differs();
        // A nonzero member of differs() means that the children do not agree on that property.
        auto threeState = [&](int id, int32_t differs) {
            if (!differs) return;
            SendDlgItemMessage(id, BM_SETSTYLE, BS_AUTO3STATE, TRUE);
            CheckDlgButton(id, BST_INDETERMINATE);
        };
        threeState(kTransparency, d.transparency);
        threeState(kClipping, d.clipping);
        if (d.brightness) m_brightness.SetPlaceholder(true);
        if (d.contrast) m_contrast.SetPlaceholder(true);
        if (d.fade) m_fade.SetPlaceholder(true);
        m_linkGuard = 1;
        if (d.width != 0) m_width.SetPlaceholder(true);
        m_linkGuard = 1;
        if (d.height != 0) m_height.SetPlaceholder(true);
        m_linkGuard = 0;
        // m_rotation keeps the merged angle while the edit shows the placeholder; the flag records
        // that no angle has been entered yet.
        if (d.rotation != 0) {
            SetDlgItemText(kRotation, CSmartEdit::PlaceholderText().c_str());
            m_rotationPlaceholder = 1;
        }
    }
    UpdateData(FALSE);
}

// Reads the controls into e and updates m, in which a nonzero member marks a property the children
// still disagree on. An edit that no longer shows its placeholder has been given a value for all
// of them, so its member becomes zero.
void CRasterDlg::readPropertyControls(ImageProperties& e, ImageProperties& m)
{
    UpdateData(TRUE);
    e.brightness = m_brightness.GetIntValue();
    if (!m_brightness.IsPlaceholder()) m.brightness = 0;
    e.contrast = m_contrast.GetIntValue();
    if (!m_contrast.IsPlaceholder()) m.contrast = 0;
    e.fade = m_fade.GetIntValue();
    if (!m_fade.IsPlaceholder()) m.fade = 0;
    // A box still in its third state yields 2 here, not 0 or 1.
    e.transparency = int32_t(IsDlgButtonChecked(kTransparency));
    e.clipping = int32_t(IsDlgButtonChecked(kClipping));
    // The rotation edit is not read here: m_rotation holds what OnRotationLeft last parsed, so
    // that handler has to run before a commit.
    e.rotation = m_rotation;
    // An untouched size keeps the item's exact number. At four decimals a width of 1.23456 is
    // shown as 1.2346, and reading it back each time would make the rounded value look like an
    // edit.
    if (m_width.TakeChanged()) e.width = m_width.GetRealValue();
    if (!m_width.IsPlaceholder()) m.width = 0;
    if (m_height.TakeChanged()) e.height = m_height.GetRealValue();
    if (!m_height.IsPlaceholder()) m.height = 0;
}

// Moves the controls' values into the item if they differ from what it holds. Null items and the
// drawing item are passed over, which lets callers that have cleared m_current come through
// without effect.
void CRasterDlg::commitEdits(HTREEITEM handle)
{
    CRItemBase* object = item(handle);
    if (!object || object->kind() == kDrawingItem) return;
    ImageProperties c;
    object->getProperties(c);
    ImageProperties e = c;
    if (object->kind() == kDefinitionItem) {
        auto* definition = static_cast<CRImageDefItem*>(object);
        ImageProperties m = definition->differs();
        m.mask = nullptr;
        readPropertyControls(e, m);
        ImageProperties differs = definition->differs();
        differs.mask = nullptr;
        // The mask is compared as well as the values. If the merged brightness is 50 behind a
        // placeholder and 50 is typed, e still equals c, but m.brightness has gone to 0 and the
        // children must be brought into line.
        if (!equalsMasked(e, c) || !equalsMasked(m, differs)) definition->setProperties(e, true, &m);
        return;
    }
    // A single instance cannot disagree with itself, so its mask starts at zero.
    ImageProperties m{};
    m.brightness = m.contrast = m.fade = 0;
    m.modified = 0;
    readPropertyControls(e, m);
    if (equalsMasked(e, c)) return;
    object->setProperties(e, true, nullptr);
    auto* parent = static_cast<CRImageDefItem*>(object->getParent());
    // A definition with several instances merges the new values, so that its own values and
    // differences stay current.
    if (parent && parent->getChildCount() > 1) parent->mergeChild(e, false);
}

void CRasterDlg::refreshPreview(CRItemBase* object)
{
    if (!m_tree.control().GetSafeHwnd() || !object) return;
    PreviewValues values;
    values.brightness = m_brightness.GetIntValue();
    values.contrast = m_contrast.GetIntValue();
    values.fade = m_fade.GetIntValue();
    // A placeholder stands for no single value, so a definition with several instances is drawn
    // with the values OnReset uses: 50, 50 and 0.
    if (object->kind() == kDefinitionItem && object->getChildCount() > 1) {
        if (m_brightness.IsPlaceholder()) values.brightness = 50;
        if (m_contrast.IsPlaceholder()) values.contrast = 50;
        if (m_fade.IsPlaceholder()) values.fade = 0;
    }
    m_preview.draw(&values, true);
}

// Turns the edit's text into m_rotation. A parsed angle ends the placeholder state. Unreadable
// text brings the placeholder back if it was active, and otherwise becomes zero, shown as "0.0000"
// at a precision of 4. Empty text likewise restores the placeholder or sets zero without rewriting
// the edit.
void CRasterDlg::OnRotationLeft()
{
    char16_t text[15] = {};
    ::GetDlgItemTextW(m_hWnd, kRotation, text, 15);
    if (text[0]) {
        sds_real radians = 0;
        if (sds_angtof(text, -1, &radians) == RTNORM) {
            m_rotationPlaceholder = 0;
            m_rotation = radians;
        } else if (m_rotationPlaceholder) {
            SetDlgItemText(kRotation, CSmartEdit::PlaceholderText().c_str());
        } else {
            SetDlgItemText(kRotation, win::format(u"%.*f", m_angularPrecision, 0.0).c_str());
            m_rotation = 0;
        }
        return;
    }
    if (m_rotationPlaceholder)
        SetDlgItemText(kRotation, CSmartEdit::PlaceholderText().c_str());
    else
        m_rotation = 0;
}

void CRasterDlg::OnRotationFocus()
{
    // The placeholder is cleared for typing, while its flag stays set so that leaving the edit
    // empty restores it.
    if (m_rotationPlaceholder) SetDlgItemText(kRotation, u"");
}

void CRasterDlg::OnSelChanging(NMHDR* notification, LRESULT* result)
{
    auto* change = reinterpret_cast<NMTREEVIEWW*>(notification);
    // Must precede commitEdits, which takes the angle from m_rotation and not from the edit.
    OnRotationLeft();
    // While this is zero OnDisplayValueChanged does not redraw, so filling three edits does not
    // cause three previews of half-loaded values. It is set again once the new item is loaded.
    m_selectionProcessing = 0;
    const HTREEITEM old = m_current;
    commitEdits(old);
    // m_current moves on only after the commit, so the edits reach the item they were made for.
    m_current = change->itemNew.hItem;
    CRItemBase* now = item(m_current);
    ImageProperties oldValues, newValues;
    CRItemBase* before = item(old);
    if (now) {
        now->getProperties(newValues);
        if (before) before->getProperties(oldValues);
        loadItemValues(now);
        m_selectionProcessing = 1;
    }
    // Two instances of one definition with equal brightness, contrast and fade look the same, so
    // the preview is left as it is.
    const bool differ = !before || !now || oldValues.brightness != newValues.brightness ||
                        oldValues.contrast != newValues.contrast || oldValues.fade != newValues.fade ||
                        before->definitionNumber() != now->definitionNumber();
    if (differ && now) {
        m_preview.setImage(itemFilePath(now, 127), nullptr);
        refreshPreview(now);
    }
    *result = 0;
}

void CRasterDlg::OnSelChanged(NMHDR*, LRESULT* result)
{
    *result = 0;
    HTREEITEM found = findSelectedImageItem();
    if (!found) return;
    readPixelSize(found);
    const std::u16string path = itemFilePath(item(found), 259);
    // m_itemPath is what OnPathChanged compares with, and setting the edit's text below triggers
    // that handler, so the new path has to be in place first. The limit of 259 bounds what is
    // copied.
    std::copy(path.begin(), path.end(), m_itemPath);
    m_itemPath[path.size()] = 0;
    m_pathText = path.c_str();
    SetDlgItemText(kPath, path.c_str());
    updateControls(found);
}

void CRasterDlg::OnTreeKeyDown(NMHDR* notification, LRESULT* result)
{
    *result = 0;
    const WORD key = reinterpret_cast<NMTVKEYDOWN*>(notification)->wVKey;
    // The key obeys the button's enabled state, so Delete does nothing where Detach is not on
    // offer.
    if (key == VK_DELETE && ::IsWindowEnabled(::GetDlgItem(m_hWnd, kDetach))) detachSelected();
    if (key == VK_INSERT) OnAttach();
}

void CRasterDlg::markChanged()
{
    // While the focus is in the tree, changes come from a selection filling the controls and not
    // from typing, so they do not enable Apply.
    if (::GetFocus() != m_tree.control().GetSafeHwnd()) enable(m_hWnd, kApply, true);
}

void CRasterDlg::OnEditChanged() { markChanged(); }

void CRasterDlg::OnDisplayValueChanged()
{
    markChanged();
    UpdateData(TRUE);
    if (m_selectionProcessing) refreshPreview(item(m_current));
}

void CRasterDlg::OnWidthChanged()
{
    markChanged();
    linkSize(true);
}

void CRasterDlg::OnHeightChanged()
{
    markChanged();
    linkSize(false);
}

// Keeps the other size in proportion while one is typed. Only the edit with the focus drives the
// link; without that test the rewritten edit would in turn recompute the one being typed in.
void CRasterDlg::linkSize(bool widthChanged)
{
    // Swallows exactly one notification, the one caused by the program's own write, and then
    // rearms the link.
    if (m_linkGuard) {
        m_linkGuard = 0;
        return;
    }
    CSmartEdit& changed = widthChanged ? m_width : m_height;
    CSmartEdit& other = widthChanged ? m_height : m_width;
    if (::GetFocus() != changed.GetSafeHwnd()) return;
    char16_t wText[64] = {}, hText[64] = {};
    ::GetWindowTextW(m_width.GetSafeHwnd(), wText, 64);
    ::GetWindowTextW(m_height.GetSafeHwnd(), hText, 64);
    if (!wText[0] || !hText[0]) return;
    double w = std::strtod(win::utf16ToUtf8(wText).c_str(), nullptr);
    double h = std::strtod(win::utf16ToUtf8(hText).c_str(), nullptr);
    // Zero or unreadable text, as in the middle of typing, leaves the other edit alone.
    if (std::fabs(w) <= 1e-11 || std::fabs(h) <= 1e-11) return;
    // An entity without pixel size gives no ratio: the other edit is only rewritten.
    if (m_keepAspect && m_pixelWidth > 0 && m_pixelHeight > 0) {
        // For an image of 800 by 600 pixels, a typed width of 4 gives a height of 600 * 4 / 800 =
        // 3, and a typed height of 3 gives a width of 3 / 600 * 800 = 4.
        if (widthChanged)
            h = double(m_pixelHeight) * w / double(m_pixelWidth);
        else
            w = h / double(m_pixelHeight) * double(m_pixelWidth);
    }
    // Set before the write, because the notification arrives during the call. If the write fails
    // the guard is taken back, or it would swallow the next typed change.
    m_linkGuard = 1;
    if (!other.SetRealValue(widthChanged ? h : w)) m_linkGuard = 0;
}

void CRasterDlg::OnKeepAspect()
{
    markChanged();
    m_keepAspect = IsDlgButtonChecked(kKeepAspect) == BST_CHECKED ? 1 : 0;
}

void CRasterDlg::OnTransparency()
{
    markChanged();
    // Once clicked the box has a definite value; the two-state style keeps further clicks from
    // returning it to the mixed state.
    SendDlgItemMessage(kTransparency, BM_SETSTYLE, BS_AUTOCHECKBOX, TRUE);
}

void CRasterDlg::OnClipping()
{
    markChanged();
    SendDlgItemMessage(kClipping, BM_SETSTYLE, BS_AUTOCHECKBOX, TRUE);
}

void CRasterDlg::OnPathChanged()
{
    char16_t text[260] = {};
    ::GetDlgItemTextW(m_hWnd, kPath, text, 260);
    // The comparison ignores case, so a path that differs only in case is not offered for
    // applying.
    enable(m_hWnd, kApplyPath, win::compareNoCase(text, m_itemPath) != 0);
}

std::u16string CRasterDlg::browseImagePath()
{
    char16_t formats[4096] = {};
    // Without this engine function the pattern part of the filter stays empty.
    if (RasterEngine().getSupportedFormats) RasterEngine().getSupportedFormats(formats, 4096, 0);
    const std::u16string filter = LibraryText(5, u"Supported Files (*.*)") + u"|" + formats + u"|";
    CFileDialog dialog(TRUE, nullptr, nullptr, 0x884006, filter.c_str(), AfxGetMainWnd());
    const std::u16string title = HostText(6);
    // The dialog structure keeps only the pointer, so the title string has to live until DoModal
    // returns.
    dialog.m_ofn.lpstrTitle = title.c_str();
    if (dialog.DoModal() == IDOK) return dialog.GetPathName().GetString();
    return dialog.GetFileName().GetString();
}

void CRasterDlg::OnBrowse()
{
    UpdateData(TRUE);
    const std::u16string path = browseImagePath();
    if (path.empty()) return;
    m_pathText = path.c_str();
    UpdateData(FALSE);
    // On a refusal the chosen path stays in the edit and can still be applied with its button.
    if (AfxMessageBox(LibraryText(35, u"Do you want to apply changes to the path of the image?").c_str(), MB_YESNO) ==
        IDYES)
        applyImagePath();
}

void CRasterDlg::OnApplyPath() { applyImagePath(); }

// Gives the current item a new path and rebuilds the tree from the drawing. The question appears
// only when the file is not found; declining it changes nothing.
void CRasterDlg::applyImagePath()
{
    UpdateData(TRUE);
    char16_t found[4096] = {};
    if (sds_findfile(m_pathText.GetString(), found, 4096) != RTNORM &&
        AfxMessageBox(LibraryText(36, u"Specified file can not be found. Do you want to use this path anyway?").c_str(),
                      MB_YESNO) != IDYES)
        return;
    if (!m_pathText.IsEmpty())
        if (CRItemBase* object = item(m_current)) object->setPath(m_pathText.GetString());
    // Cleared before the tree is taken down, because removing items can send selection
    // notifications and these must not commit edits to an item that is going away.
    m_current = nullptr;
    if (m_root) {
        // The flags are 0, so unlike in detachSelected no erasing of drawing objects is asked for.
        m_root->remove(0);
        delete m_root;
        m_root = nullptr;
    }
    m_tree.control().DeleteAllItems();
    rebuildTree();
}

void CRasterDlg::OnOpen()
{
    UpdateData(TRUE);
    char16_t found[4096] = {};
    if (sds_findfile(m_pathText.GetString(), found, 4096) != RTNORM) return;
    CWnd* main = AfxGetMainWnd();
    ShellExecuteW(main ? main->GetSafeHwnd() : nullptr, u"open", found, u"", nullptr, SW_SHOW);
}

void CRasterDlg::OnClip()
{
    HTREEITEM found = findSelectedImageItem();
    if (!found) return;
    // The name goes to the shared SelectedImage storage, where RunImageManager picks it up after
    // the dialog has closed.
    entityNameOf(item(found), SelectedImage());
    EndDialog(kManagerClip);
}

void CRasterDlg::OnAttach()
{
    // An empty result path reaches AttachImageWithDialog as null. With FILEDIA at 0 no file dialog
    // is opened here and the path stays empty.
    m_resultPath.clear();
    if (ShortHostVariable(u"FILEDIA", 1) == 0) {
        EndDialog(kManagerAttach);
        return;
    }
    if (ChooseImageFile(m_resultPath, this) == 1) EndDialog(kManagerAttach);
}

void CRasterDlg::OnAttachAgain()
{
    m_resultPath = itemFilePath(item(m_current), 259);
    EndDialog(kManagerAttachAgain);
}

void CRasterDlg::OnDetails()
{
    HTREEITEM found = findSelectedImageItem();
    if (!found) return;
    int64_t name[2] = {0, 0};
    entityNameOf(item(found), name);
    // The label comes from the selected item, while path and name come from the image found at or
    // below it; the two differ when a parent is selected.
    const std::u16string label = item(m_current) ? item(m_current)->getText() : std::u16string();
    imageDetails(itemFilePath(item(found), 259), label.c_str(), name, this);
}

void CRasterDlg::OnLButtonDblClk(UINT, CPoint point)
{
    RECT preview{};
    HWND control = ::GetDlgItem(m_hWnd, kPreview);
    if (!control || !::GetWindowRect(control, &preview)) return;
    // The click is in client coordinates and the preview's rectangle in screen coordinates, so the
    // point is converted before the test.
    POINT at{point.x, point.y};
    ::ClientToScreen(m_hWnd, &at);
    if (at.x >= preview.left && at.x < preview.right && at.y >= preview.top && at.y < preview.bottom) OnDetails();
}

void CRasterDlg::OnReset()
{
    // Only the edits change here; the item receives the values at the next commitEdits.
    m_brightness.SetIntValue(50);
    m_contrast.SetIntValue(50);
    m_fade.SetIntValue(0);
}

void CRasterDlg::OnSettings()
{
    CParametersDlg settings(this);
    settings.DoModal();
}

void CRasterDlg::OnApply()
{
    WaitCursor wait;
    // The outcome is kept for OnOK, which calls this handler and leaves the dialog open if the
    // exchange failed.
    m_applyResult = UpdateData(TRUE) ? 1 : 0;
    // The current item's edits exist only in the controls until now, so they are committed before
    // the tree is written.
    commitEdits(m_current);
    if (m_root) m_root->writeToDrawing();
    enable(m_hWnd, kApply, false);
    RedrawCurrentDrawing(4);
}

void CRasterDlg::OnOK()
{
    OnApply();
    if (m_applyResult && UpdateData(TRUE)) EndDialog(IDOK);
}

void CRasterDlg::OnReload()
{
    WaitCursor wait;
    int16_t frame = 0;
    // True only when the variables object exists and holds a nonzero frame value. In that case
    // frames are switched off for the reload and on again after it.
    const bool framed = imageFrameSetting(frame) && frame != 0;
    if (framed) SetImageFrameSetting(0);
    if (CRItemBase* object = item(m_current)) object->setState(1, true);
    updateControls(m_current);
    if (framed) SetImageFrameSetting(1);
    RedrawCurrentDrawing(4);
}

void CRasterDlg::OnUnload()
{
    WaitCursor wait;
    if (CRItemBase* object = item(m_current)) object->setState(0, true);
    // Runs after setState, because the Reload and Unload buttons depend on the item's state.
    updateControls(m_current);
    RedrawCurrentDrawing(4);
}

void CRasterDlg::OnDetach() { detachSelected(); }

// Removes the selected item and, where nothing uses a definition any longer, its dictionary entry.
// Drawing and definition items ask first, since they can take several images with them; a single
// instance goes without a question.
void CRasterDlg::detachSelected()
{
    CTreeCtrlWrapper& tree = m_tree.control();
    CRItemBase* object = item(tree.GetSelectedItem());
    if (!object) return;
    const int32_t kind = object->kind();
    if ((kind == kDrawingItem || kind == kDefinitionItem) && AfxMessageBox(HostText(111).c_str(), MB_YESNO) != IDYES)
        return;
    WaitCursor wait;
    const std::u16string path = itemFilePath(object, 127);
    bool dropEntry = true;
    CRItemBase* parent = object->getParent();
    // For an instance under a definition with the same path, the entry goes only with the last
    // one: two children give false, one gives true.
    if (parent && win::compareNoCase(itemFilePath(parent, 127), path) == 0) dropEntry = parent->getChildCount() < 2;
    // The definitions whose entries go: found by their objects, not by a name made of the file's.
    std::vector<std::array<int64_t, 2>> definitions;
    // The names are copied before the removal, because the items that hold them may be gone when
    // the entries are dropped. Null names are left out.
    auto keep = [&](CRItemBase* definition) {
        const int64_t* name = definition ? definition->getObjectName() : nullptr;
        if (name && (name[0] || name[1])) definitions.push_back({name[0], name[1]});
    };
    if (dropEntry) {
        if (kind == kInstanceItem) keep(parent);
        if (kind == kDefinitionItem) keep(object);
        if (kind == kDrawingItem)
            for (HTREEITEM child = tree.GetChildItem(object->treeItem()); child; child = tree.GetNextSiblingItem(child))
                keep(item(child));
    }
    // As in applyImagePath, no item is current during the removal, so a selection notification
    // finds nothing to commit.
    m_current = nullptr;
    object->remove(kEraseObject | kDeleteTreeItem | 4 | 8);
    // If the removal left nothing selected, the first image is chosen, or the root once no image
    // is left.
    if (!tree.GetSelectedItem() && m_root) {
        HTREEITEM first = tree.GetChildItem(m_root->treeItem());
        tree.SelectItem(first ? first : m_root->treeItem());
    }
    m_current = tree.GetSelectedItem();
    updateControls(m_current);
    for (const auto& definition : definitions) dropDictionaryEntry(definition.data());
    RedrawCurrentDrawing(4);
}

void CRasterDlg::OnHelp() { showHelpTopic(kHelpImageManager); }

LRESULT CRasterDlg::OnHelpRequest(WPARAM, LPARAM)
{
    OnHelp();
    return TRUE;
}

void CRasterDlg::OnSysCommand(UINT command, LPARAM)
{
    // The About command is compared whole; for SC_ commands the low four bits are masked off
    // because Windows uses them. Everything else goes to Default, without which moving and closing
    // from the system menu would stop working.
    if (command == kAboutCommand) {
        CAboutDialog about(this);
        about.DoModal();
    } else if ((command & 0xFFF0) == SC_CONTEXTHELP) {
        OpenRasterHelpFile(m_hWnd);
    } else {
        Default();
    }
}

std::u16string CRasterDlg::toolTipOf(HWND control)
{
    auto textOf = [&](int id) {
        char16_t text[512] = {};
        ::GetDlgItemTextW(m_hWnd, id, text, 512);
        return std::u16string(text);
    };
    std::u16string tip;
    switch (::GetDlgCtrlID(control)) {
    case kAttach: tip = HostText(93); break;
    case kDetach: tip = HostText(94); break;
    case kOpen: tip = HostText(97); break;
    case kClip: tip = HostText(98); break;
    case kReset: tip = HostText(89); break;
    case kAttachAgain: tip = HostText(113); break;
    case kDetails: tip = HostText(102); break;
    case kHeight:
    case kHeightLabel: tip = HostText(91); break;
    case kWidthLabel:
    case kWidth: tip = HostText(90); break;
    case kSettings: tip = HostText(103); break;
    case kReload: tip = HostText(95); break;
    case kRotation: tip = HostText(92); break;
    case kUnload: tip = HostText(96); break;
    case kKeepAspect: tip = HostText(99); break;
    case kApplyPath: tip = HostText(101); break;
    case kBrowse: tip = HostText(88); break;
    case kTransparency: tip = HostText(100); break;
    case kHelpButton:
    // These show their own text, which lets a path longer than its edit be read. Sliders below
    // show the number in their edit instead.
    case kPath: tip = textOf(::GetDlgCtrlID(control)); break;
    case kContrastSlider:
    case kContrastLabel: tip = textOf(kContrast); break;
    case kFadeSlider: tip = textOf(kFade); break;
    case kBrightnessSlider: tip = textOf(kBrightness); break;
    case kPreview: {
        RasterImageInfo info{};
        if (RasterEngine().getImageInfo && RasterEngine().getImageInfo(m_itemPath, &info))
            tip = HostText(104) + info.fullPath;
        break;
    }
    default: break;
    }
    // OnNotify copies the text into a fixed buffer without a check of its own and relies on this
    // cut.
    if (tip.size() > kTipLength) tip.resize(kTipLength);
    return tip;
}

BOOL CRasterDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header && header->code == TTN_NEEDTEXTW) {
        auto* request = reinterpret_cast<NMTTDISPINFOW*>(lParam);
        // With TTF_IDISHWND set, idFrom is a window handle and not a control number; without it no
        // control is known and the tip stays empty.
        HWND control = (request->uFlags & TTF_IDISHWND) ? reinterpret_cast<HWND>(header->idFrom) : nullptr;
        const std::u16string tip = control ? toolTipOf(control) : std::u16string();
        std::copy(tip.begin(), tip.end(), request->szText);
        request->szText[tip.size()] = 0;
        request->lpszText = request->szText;
        if (result) *result = 0;
        return TRUE;
    }
    // The base class dispatches the remaining notifications, including the tree's entries in the
    // message map.
    return CDialog::OnNotify(wParam, lParam, result);
}

// ---------------------------------------------------------------- display settings

BEGIN_MESSAGE_MAP(CParametersDlg, CDialog)
ON_BN_CLICKED(kStoreSettings, OnStore)
ON_BN_CLICKED(kCloseSettings, OnClose)
ON_BN_CLICKED(kHelpButton, OnHelp)
ON_MESSAGE(WM_HELP, OnHelpRequest)
ON_WM_SYSCOMMAND()
END_MESSAGE_MAP()

CParametersDlg::CParametersDlg(CWnd* parent) : CDialog(IDD, parent) {}

BOOL CParametersDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    PvPrompts::setDialogAndControlText(m_hWnd, IDD, u"RASTERUISTRINGS", true);
    SendDlgItemMessage(kHelpButton, BM_SETIMAGE, 1 /* IMAGE_ICON */,
                       reinterpret_cast<LPARAM>(::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(kIconHelp))));
    CheckDlgButton(kFrameSettings, GetImageFrameSetting() ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kQualitySettings, GetImageQualitySetting() ? BST_CHECKED : BST_UNCHECKED);
    PvPrompts::updateDialogTitle(m_hWnd);
    return TRUE;
}

void CParametersDlg::OnStore()
{
    // Both settings are stored at once, independently of the manager's Apply button; closing the
    // dialog the other way stores neither.
    SetImageFrameSetting(IsDlgButtonChecked(kFrameSettings) == BST_CHECKED ? 1 : 0);
    SetImageQualitySetting(IsDlgButtonChecked(kQualitySettings) == BST_CHECKED ? 1 : 0);
    EndDialog(IDOK);
}

void CParametersDlg::OnClose() { EndDialog(IDCANCEL); }

void CParametersDlg::OnHelp() { showHelpTopic(kHelpDisplaySettings); }

LRESULT CParametersDlg::OnHelpRequest(WPARAM, LPARAM)
{
    OnHelp();
    return TRUE;
}

void CParametersDlg::OnSysCommand(UINT command, LPARAM)
{
    if ((command & 0xFFF0) == SC_CONTEXTHELP)
        OpenRasterHelpFile(m_hWnd);
    else
        Default();
}

// ---------------------------------------------------------------- operation 1001

int32_t RunImageManager()
{
    // Without a bound engine no dialog is created and the caller gets the error.
    if (BindRasterEngine() != kRasterOk) return kRasterError;
    HINSTANCE previous = AfxGetResourceHandle();
    if (RasterResources()) AfxSetResourceHandle(static_cast<HINSTANCE>(RasterResources()));
    CRasterDlg dialog(AfxGetMainWnd());
    AfxSetResourceHandle(previous);
    // Each round shows the same dialog object, so m_resultPath is still readable after its window
    // has gone. Clip and attach requests are carried out between rounds, and the next DoModal
    // builds a fresh tree that includes their results.
    for (;;) {
        previous = AfxGetResourceHandle();
        if (RasterResources()) AfxSetResourceHandle(static_cast<HINSTANCE>(RasterResources()));
        const INT_PTR result = dialog.DoModal();
        // Restored before the clip or attach work, so those handlers start with the resource
        // handle that was current before the dialog.
        AfxSetResourceHandle(previous);
        // A dialog that cannot be shown ends the loop too, or it would be opened for ever.
        if (result == IDOK || result == IDCANCEL || result == -1) break;
        if (result == kManagerClip) {
            // The request is a single node on the stack, so there is no list to release
            // afterwards.
            sds_resbuf image{};
            image.restype = RTENAME;
            image.resval.rlname[0] = SelectedImage()[0];
            image.resval.rlname[1] = SelectedImage()[1];
            ImageClipHandler(&image);
            RunRasterOperation(1006, nullptr);
        } else if (result == kManagerAttach || result == kManagerAttachAgain) {
            AttachImageWithDialog(dialog.m_resultPath.empty() ? nullptr : dialog.m_resultPath.c_str());
        }
    }
    return kRasterOk;
}
