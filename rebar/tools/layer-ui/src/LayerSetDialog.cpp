// The layer groups dialog with its key-word picture.
#include "LayerSetDialog.h"

#include <algorithm>

#include "CallFunctions.h"
#include "ContextHelp.h"
#include "LayerConvDialog.h"
#include "LayerDllApp.h"
#include "LayerFileDialog.h"
#include "TzRegistry.h"
#include "YlRcLayerManager.h"
#include "sds.h"
#include "win/text.h"

namespace {

constexpr int kHelpButton = IDHELP, kFrameBox = 1045, kFileLayers = 1042, kDrawingLayers = 1041, kConvert = 1040,
              kPicture = 1002, kFileName = 1008, kBack = 1009, kSaveAs = 1007, kOpen = 1006, kKeyWordList = 1046;
constexpr int32_t kHelpTopic = 51;
constexpr UINT kHandCursor = 1025;
// WM_SIZE of a window that is neither minimised nor maximised.
constexpr UINT kSizeRestored = 0;
// Texts of group 22: the column titles, the captions of view and edit mode.
constexpr int32_t kTextColumns[4] = {30, 31, 32, 33};
constexpr int32_t kTextViewCaption = 82, kTextEditCaption = 83;
constexpr const char16_t* kRegistrySection = u"YlRcLayerManager";
constexpr const char16_t* kRegistryKey = u"CLayerSet";
std::u16string text(const char16_t* value) { return value ? value : u""; }

int height(const RECT& r) { return r.bottom - r.top; }
int width(const RECT& r) { return r.right - r.left; }

}  // namespace

void RestoreKeyWords(TZConcreteLayer& layers, YlRcLayerManager* manager, const TZdataBDT* saved, const std::u16string& file)
{
    if (!manager || !saved || !layers.SavePrevBDT || !layers.FreePrevBDT) return;
    TZdataBDT* head = manager->keyWords();
    auto* copy = static_cast<TZdataBDT*>(layers.SavePrevBDT(const_cast<TZdataBDT*>(saved)));
    if (!head || !copy) {
        layers.FreePrevBDT(copy);
        return;
    }
    // The manager's first record stays (the manager owns its head); it takes the saved first record's
    // texts and the rest of the saved chain, and the copy's head carries the old rest away to be freed.
    head->setKeyWord(copy->keyWord());
    head->setNatPrompt(copy->natPrompt());
    head->setGroup(copy->group());
    std::swap(head->next, copy->next);
    layers.FreePrevBDT(copy);
    uint16_t count = 0;
    for (const TZdataBDT* k = head; k; k = k->next) ++count;
    const std::u16string active = text(manager->actKeyWord());
    manager->setNrKeyWord(count);
    // The file the shown standard came from: OK writes the standard to it.
    manager->setFileBDT(file.c_str());
    manager->setActKeyWord(active.c_str());
}

BEGIN_MESSAGE_MAP(CKeyWordPictureFrame, CStatic)
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

void CKeyWordPictureFrame::forward(UINT message, UINT flags, CPoint point)
{
    CWnd* parent = GetParent();
    if (!parent) return;
    POINT p = point;
    ::MapWindowPoints(m_hWnd, parent->GetSafeHwnd(), &p, 1);
    parent->SendMessage(message, flags, MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
}

void CKeyWordPictureFrame::OnLButtonDown(UINT flags, CPoint point) { forward(WM_LBUTTONDOWN, flags, point); }

void CKeyWordPictureFrame::OnMouseMove(UINT flags, CPoint point) { forward(WM_MOUSEMOVE, flags, point); }

BEGIN_MESSAGE_MAP(CLayerSet, CDialog)
    ON_BN_CLICKED(kOpen, OnOpenFile)
    ON_BN_CLICKED(kBack, OnBack)
    ON_BN_CLICKED(kSaveAs, OnSaveAs)
    ON_BN_CLICKED(kConvert, OnConvert)
    ON_BN_CLICKED(kDrawingLayers, OnDrawingLayers)
    ON_BN_CLICKED(kFileLayers, OnFileLayers)
    ON_BN_CLICKED(kHelpButton, OnHelpButton)
    ON_MESSAGE(WM_HELP, onHelpRequest)
    ON_WM_PAINT()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_SIZE()
    ON_WM_MOVE()
END_MESSAGE_MAP()

CLayerSet::CLayerSet(CWnd* parent) : CDialog(IDD, parent) {}

CLayerSet::~CLayerSet()
{
    dropPrevious();
    if (drawingLayers && layers.DeleteConvUser) layers.DeleteConvUser(drawingLayers);
}

void CLayerSet::dropPrevious()
{
    if (previousList && layers.FreePrevBDT) layers.FreePrevBDT(previousList);
    previousList = nullptr;
}

void CLayerSet::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, kHelpButton, helpButton);
    DDX_Control(dx, kFrameBox, frameButton);
    DDX_Control(dx, kFileLayers, fileLayersCheck);
    DDX_Control(dx, kDrawingLayers, drawingLayersCheck);
    DDX_Control(dx, kConvert, convertButton);
    DDX_Control(dx, kPicture, pictureFrame);
    DDX_Control(dx, IDOK, okButton);
    DDX_Control(dx, kFileName, fileStatic);
    DDX_Control(dx, kBack, backButton);
    DDX_Control(dx, kSaveAs, saveAsButton);
    DDX_Control(dx, kOpen, openButton);
    DDX_Control(dx, kKeyWordList, keyWords);
    DDX_Text(dx, kFileName, shownFile);
    DDX_Check(dx, kDrawingLayers, drawingLayersFlag);
    DDX_Check(dx, kFileLayers, fileLayersFlag);
}

RECT CLayerSet::windowRectInClient() const
{
    RECT r{};
    GetWindowRect(&r);
    ScreenToClient(&r);
    return r;
}

BOOL CLayerSet::OnInitDialog()
{
    CDialog::OnInitDialog();
    TranslateLayerDialog(m_hWnd, IDD);
    ModifyStyleEx(0, WS_EX_CONTEXTHELP);
    SetIcon(LayerDialogIcon(), TRUE);
    SetIcon(LayerDialogIcon(), FALSE);
    handCursor = ::LoadCursorW(AfxGetResourceHandle(), MAKEINTRESOURCEW(kHandCursor));

    keyWords.manager = manager;
    RECT window{};
    GetWindowRect(&window);
    positionX = window.left;
    positionY = window.top;
    dialogRect = windowRectInClient();
    // The template's own margin below the help button: a restored taller rectangle is laid out against it.
    const RECT templateRect = dialogRect;
    {
        TzRegistry registry(0, u"PvReoReg.dll");
        if (registry.openTzKey(kRegistrySection, kRegistryKey)) {
            ReadLayerSetWidths(registry, layerSetWidths);
            // Position and size only from a screen of the same resolution.
            if (const std::optional<LayerSetPlacement> stored = ReadLayerSetPlacement(registry, ScreenDpi())) {
                positionX = stored->positionX;
                positionY = stored->positionY;
                dialogRect = RECT{stored->rectLeft, stored->rectTop, stored->rectRight, stored->rectBottom};
            }
            if (registry.CloseTzKey) registry.CloseTzKey();
        }
    }
    for (int i = 0; i < 4; ++i) keyWords.cachedWidths[i] = layerSetWidths[i];
    for (int i = 0; i < 4; ++i)
        keyWords.InsertColumn(i, LoadLayerText(kTextColumns[i]).c_str(), LVCFMT_LEFT, layerSetWidths[i]);
    fillKeyWords();
    backButton.EnableWindow(FALSE);

    fileAtOpen = manager ? text(manager->FileBDT()) : std::u16string();
    shownFile = win::toUpper(fileAtOpen).c_str();
    fileLayersCheck.EnableWindow(drawingLayersFlag == 1);
    if (mode == 1) {
        if (layers.ReadLayerTable) drawingLayers = layers.ReadLayerTable(manager, 0);
        if (!drawingLayers) {
            drawingLayersCheck.EnableWindow(FALSE);
            fileLayersCheck.EnableWindow(FALSE);
            convertButton.EnableWindow(FALSE);
        }
        SetWindowText(LoadLayerText(kTextEditCaption).c_str());
    } else {
        okButton.EnableWindow(FALSE);
        for (CWnd* hidden : {static_cast<CWnd*>(&frameButton), static_cast<CWnd*>(&backButton),
                             static_cast<CWnd*>(&drawingLayersCheck), static_cast<CWnd*>(&fileLayersCheck),
                             static_cast<CWnd*>(&convertButton)})
            hidden->ShowWindow(SW_HIDE);
        SetWindowText(LoadLayerText(kTextViewCaption).c_str());
    }
    UpdateData(FALSE);

    RECT frame{};
    pictureFrame.GetWindowRect(&frame);
    ScreenToClient(&frame);
    picture.scaleX = width(frame) / kPictureWidth;
    picture.scaleY = height(frame) / kPictureHeight;
    // Clickable from the start, whether or not the dialog was painted before the first click.
    PlaceKeyWordPicture(picture);

    GetWindowRect(&window);
    startWidth = width(window);
    startHeight = height(window);
    RECT help{};
    helpButton.GetWindowRect(&help);
    ScreenToClient(&help);
    bottomMargin = templateRect.bottom - help.bottom;
    SetWindowPos(nullptr, positionX, positionY, width(dialogRect), height(dialogRect), SWP_NOZORDER);
    placed = 1;
    layOut(dialogRect);
    return TRUE;
}

void CLayerSet::fillKeyWords()
{
    keyWords.DeleteAllItems();
    keyWords.colours.clear();
    if (!manager) return;
    int row = 0;
    for (const TZdataBDT* entry = manager->keyWords(); entry; entry = entry->next, ++row) {
        const uint16_t keyWord = static_cast<uint16_t>(row + 1);
        const std::u16string activeUser = text(manager->findActUser(keyWord));
        keyWords.InsertItem(row, text(entry->natPrompt()).c_str());
        keyWords.SetItemText(row, 1, (text(entry->group()) + activeUser).c_str());
        const int32_t colour = layers.FindColorUser ? layers.FindColorUser(manager, activeUser.c_str(), keyWord) : 0;
        keyWords.setRowColour(row, static_cast<COLORREF>(CallGetRGBColor(colour, 7)));
        keyWords.SetItemText(row, 2, GetColorName(colour).c_str());
        keyWords.SetItemText(row, 3,
                             layers.FindLtpNameUser ? text(layers.FindLtpNameUser(manager, activeUser.c_str(), keyWord)).c_str()
                                                    : u"");
    }
}

void CLayerSet::OnOpenFile()
{
    if (!manager) return;
    const std::u16string kept = fileAtOpen;
    fileAtOpen = text(manager->FileBDT());
    // A second open replaces the list kept by the first: back returns to the state before this one.
    dropPrevious();
    if (layers.SavePrevBDT) previousList = static_cast<TZdataBDT*>(layers.SavePrevBDT(manager->keyWords()));
    char16_t found[261] = {};
    if (sds_findfile(shownFile.GetString(), found, 260) != RTNORM) shownFile = u"BLAYKEY.BDT";

    CListBDT files;
    files.manager = manager;
    files.fileReference = shownFile.GetString();
    if (files.DoModal() == IDOK) {
        backButton.EnableWindow(TRUE);
        okButton.EnableWindow(TRUE);
        shownFile = win::toUpper(files.fileReference).c_str();
        fillKeyWords();
        UpdateData(FALSE);
        Invalidate(TRUE);
        return;
    }
    // The file dialog loads what it shows at once: a cancelled open puts the standard back as it was.
    RestoreKeyWords(layers, manager, previousList, fileAtOpen);
    fileAtOpen = kept;
    dropPrevious();
    backButton.EnableWindow(FALSE);
}

void CLayerSet::OnBack()
{
    if (!previousList) return;
    RestoreKeyWords(layers, manager, previousList, fileAtOpen);
    dropPrevious();
    backButton.EnableWindow(FALSE);
    shownFile = win::toUpper(fileAtOpen).c_str();
    fillKeyWords();
    UpdateData(FALSE);
    Invalidate(TRUE);
}

void CLayerSet::OnSaveAs()
{
    if (SaveLayerStandardAs(manager) == 1) okButton.EnableWindow(TRUE);
}

void CLayerSet::OnConvert()
{
    CLayerConv conversion;
    conversion.manager = manager;
    conversion.DoModal();
}

void CLayerSet::OnDrawingLayers()
{
    drawingLayersFlag = drawingLayersFlag ? 0 : 1;
    fileLayersCheck.EnableWindow(drawingLayersFlag == 1);
    if (layers.CreateBLAYALT) layers.CreateBLAYALT(manager, drawingLayersFlag, fileLayersFlag);
}

void CLayerSet::OnFileLayers()
{
    fileLayersFlag = fileLayersFlag ? 0 : 1;
    if (layers.CreateBLAYALT) layers.CreateBLAYALT(manager, drawingLayersFlag, fileLayersFlag);
}

void CLayerSet::OnHelpButton() { ShowHelpTopic(m_hWnd, kHelpTopic); }

// F1: consumed; help comes from the help button.
LRESULT CLayerSet::onHelpRequest(WPARAM, LPARAM) { return TRUE; }

void CLayerSet::OnOK()
{
    if (layers.SaveParamsKeyWord && layers.FindGroupKeyWord)
        for (int row = 0; row < keyWords.GetItemCount(); ++row) {
            const uint16_t keyWord = static_cast<uint16_t>(row + 1);
            const std::u16string group = text(layers.FindGroupKeyWord(manager, keyWord));
            layers.SaveParamsKeyWord(manager, keyWord, group.c_str());
        }
    saveWindowState();
    EndDialog(IDOK);
}

void CLayerSet::OnCancel()
{
    saveWindowState();
    EndDialog(IDCANCEL);
}

void CLayerSet::saveWindowState()
{
    for (int i = 0; i < 4; ++i) layerSetWidths[i] = keyWords.GetColumnWidth(i);
    TzRegistry registry(0, u"PvReoReg.dll");
    if (!registry.openTzKey(kRegistrySection, kRegistryKey)) return;
    WriteLayerSetWidths(registry, layerSetWidths);
    LayerSetPlacement placement;
    placement.positionX = positionX;
    placement.positionY = positionY;
    placement.rectLeft = dialogRect.left;
    placement.rectRight = dialogRect.right;
    placement.rectBottom = dialogRect.bottom;
    placement.rectTop = dialogRect.top;
    WriteLayerSetPlacement(registry, placement, ScreenDpi());
    if (registry.CloseTzKey) registry.CloseTzKey();
}

void CLayerSet::OnMove(int, int)
{
    // The window's own position: a fixed frame size taken off the client origin drifts with the frame.
    if (placed != 1) return;
    RECT window{};
    GetWindowRect(&window);
    positionX = window.left;
    positionY = window.top;
}

void CLayerSet::OnSize(UINT type, int, int)
{
    // Once the start-up has measured the window.
    if (type != kSizeRestored || !helpButton.m_hWnd || startWidth == 0) return;
    RECT window{};
    GetWindowRect(&window);
    if (width(window) != startWidth) {
        SetWindowPos(nullptr, 0, 0, startWidth, height(dialogRect), SWP_NOMOVE | SWP_NOZORDER);
    } else if (height(window) < startHeight) {
        SetWindowPos(nullptr, 0, 0, width(dialogRect), startHeight, SWP_NOMOVE | SWP_NOZORDER);
    } else {
        dialogRect = windowRectInClient();
        layOut(dialogRect);
    }
}

void CLayerSet::layOut(const RECT& rect)
{
    if (!helpButton.m_hWnd) return;
    RECT help{};
    helpButton.GetWindowRect(&help);
    ScreenToClient(&help);
    const int shift = rect.bottom - bottomMargin - help.bottom;
    if (shift == 0) return;
    for (CWnd* control = GetDlgItem(IDOK); control; control = control->GetNextWindow(GW_HWNDNEXT)) {
        RECT r{};
        control->GetWindowRect(&r);
        ScreenToClient(&r);
        control->SetWindowPos(nullptr, r.left, r.top + shift, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        control->Invalidate(TRUE);
    }
    RECT list{};
    keyWords.GetWindowRect(&list);
    ScreenToClient(&list);
    keyWords.SetWindowPos(nullptr, list.left, list.top, width(list), height(list) + shift, SWP_NOZORDER);
}

void CLayerSet::OnPaint()
{
    CPaintDC dc(this);
    int32_t background = 0xFFFFFF;
    if (!CallGetAcadBackColorsRGB_Arx(&background, nullptr)) background = 0xFFFFFF;
    RECT frame{};
    pictureFrame.GetWindowRect(&frame);
    ScreenToClient(&frame);
    frame.top = 25;
    dc.FillSolidRect(&frame, static_cast<COLORREF>(background));
    // A key word in colour 7 shows in the contrast of the background, as the drawing shows it.
    const COLORREF seven = ColourSevenOn(static_cast<COLORREF>(background));
    DrawKeyWordPicture(dc, picture, [this, seven](int keyWord) {
        const std::u16string name = keyWords.GetItemText(keyWord - 1, 2).GetString();
        return GetColorIndex(name.c_str()) == 7 ? seven : keyWords.rowColour(keyWord - 1);
    });
    if (!tooltipsShown) {
        createTooltips();
        tooltipsShown = 1;
    }
}

void CLayerSet::createTooltips()
{
    for (int k = 1; k <= kPictureKeyWords; ++k) {
        CToolTipCtrl& tip = tooltips[k - 1];
        if (!tip.Create(this, TTS_ALWAYSTIP)) continue;
        const std::u16string prompt =
            layers.FindNatPromptKeyWord ? text(layers.FindNatPromptKeyWord(manager, static_cast<uint16_t>(k))) : u"";
        const int first = PictureFirstHit(k);
        for (int i = first; i < first + PictureHitCount(k); ++i)
            tip.AddTool(this, prompt.c_str(), &picture.hits[i], static_cast<UINT_PTR>(k));
        tip.Activate(TRUE);
    }
}

void CLayerSet::OnMouseMove(UINT flags, CPoint point)
{
    if (HitKeyWordPicture(picture, point) != 0 && handCursor) ::SetCursor(handCursor);
    CDialog::OnMouseMove(flags, point);
}

void CLayerSet::OnLButtonDown(UINT flags, CPoint point)
{
    CDialog::OnLButtonDown(flags, point);
    clickPicture(point);
}

bool CLayerSet::clickPicture(CPoint point)
{
    const int keyWord = HitKeyWordPicture(picture, point);
    if (keyWord == 0 || keyWord > keyWords.GetItemCount()) return false;
    return keyWords.editRowUsers(keyWord - 1);
}

BOOL CLayerSet::PreTranslateMessage(MSG* message)
{
    const UINT m = message->message;
    if (m >= WM_MOUSEMOVE && m <= WM_MBUTTONUP && m != WM_LBUTTONDBLCLK && m != WM_RBUTTONDBLCLK &&
        m != WM_MBUTTONDBLCLK && tooltipsShown)
        for (CToolTipCtrl& tip : tooltips)
            if (tip.m_hWnd) tip.RelayEvent(message);
    return CDialog::PreTranslateMessage(message);
}

int32_t RunLayerSetDialog(YlRcLayerManager* manager, int32_t mode)
{
    CLayerSet dialog;
    dialog.manager = manager;
    dialog.mode = mode;
    dialog.drawingLayersFlag = manager && manager->DwgLayer() ? 1 : 0;
    dialog.fileLayersFlag = manager && manager->FileLayer() ? 1 : 0;
    const INT_PTR result = dialog.DoModal();
    return result == IDOK ? IDOK : result == IDCANCEL ? IDCANCEL : 0;
}
