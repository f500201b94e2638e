#include "DescRowDial.h"

#include <iterator>
#include <string>

#include "CallFunctions.h"
#include "ConcreteExports.h"
#include "ContextHelp.h"
#include "DescDialogsFrame.h"
#include "DescRegistry.h"
#include "DescriptionExports.h"
#include "LayerDialogs.h"
#include "TZDataConcrete.h"
#include "ui/gdi.h"
#include "ui/user.h"
#include "ui/controls.h"
#include "win/module.h"
#include "win/text.h"

namespace {
constexpr int kPreviewId = 1033, kStyleId = 1078, kDroopId = 1091, kSchemesId = 1090, kRatedGroupId = 1082,
              kRated0Id = 1059, kRated1Id = 1060, kRated2Id = 1061, kLayout0Id = 1081, kLayout1Id = 1080,
              kLayout2Id = 1083, kIcon1096 = 1096, kIcon1097 = 1097, kIcon101 = 101, kSuppressFirstId = 1063,
              kSuppressLastId = 1064, kLayersId = 1056, kCommandLineId = 1055, kHelpId = 1053, kCloseId = 1087;
constexpr int32_t kHelpTopic = 75, kLayersTopic = 80, kDroopStyle = 8;
constexpr int kStyleCursor = 1001, kFirstPicture = 141, kFirstIcon = 177;
constexpr const char16_t* kRowDescription = u"Row description";
using SendStringFunction = int64_t (*)(const char16_t* text);
constexpr size_t kRowLayerRoom = 60;
// The system colour of scroll bars and the bitmap kind of BM_SETIMAGE.
constexpr int kScrollBarColour = 0;
constexpr WPARAM kImageBitmap = 0;

// The layout group's buttons by index and the icons that stand in for them.
constexpr int kLayoutIds[3] = {kLayout0Id, kLayout1Id, kLayout2Id};
}  // namespace

BEGIN_MESSAGE_MAP(CDescRowDial, CSelfEndingDialog)
    ON_BN_CLICKED(1057, OnApply)
    ON_BN_CLICKED(1058, OnApply)
    ON_BN_CLICKED(kRated0Id, OnApply)
    ON_BN_CLICKED(kRated1Id, OnApply)
    ON_BN_CLICKED(kRated2Id, OnApply)
    ON_BN_CLICKED(kSuppressFirstId, OnApply)
    ON_BN_CLICKED(kSuppressLastId, OnApply)
    ON_BN_CLICKED(1066, OnApply)
    ON_BN_CLICKED(1071, OnApply)
    ON_BN_CLICKED(kDroopId, OnApply)
    ON_CONTROL_RANGE(BN_CLICKED, kLayout1Id, kLayout0Id, OnLayout)
    ON_CONTROL_RANGE(BN_CLICKED, kLayout2Id, kLayout2Id, OnLayout)
    ON_BN_CLICKED(kStyleId, OnStylePicture)
    ON_BN_CLICKED(kSchemesId, OnSchemes)
    ON_BN_CLICKED(kLayersId, OnLayers)
    ON_BN_CLICKED(kCommandLineId, OnCommandLine)
    ON_BN_CLICKED(kHelpId, OnHelp)
    ON_BN_CLICKED(kCloseId, OnClose)
    ON_WM_DESTROY()
    ON_MESSAGE(0x7101, OnCursorQuery)
END_MESSAGE_MAP()

CDescRowDial::CDescRowDial(CWnd* parent, CResourceTzr* resources, RowDescDialogData* record)
    : CSelfEndingDialog(IDD, parent), m_style(0, false, RowStyleSlide::Owner::kDescription), m_resources(resources),
      m_parent(parent), m_record(record)
{
}

CDescRowDial::~CDescRowDial()
{
    if (m_hWnd) DestroyWindow();
    for (HBITMAP& picture : m_pictures)
        if (picture) DeleteObject(picture);
    delete m_resources;
}

bool CDescRowDial::open()
{
    if (!Create(IDD, m_parent)) return false;
    char16_t caption[100] = {};
    GetWindowText(caption, 99);
    std::u16string text(caption);
    text = text.substr(0, text.find(u'X')) + win::utf8ToUtf16(std::to_string(m_record->markNumber));
    CopyDescText(text.c_str(), m_caption, 100);
    SetWindowText(m_caption);
    fillLayerNames();
    refresh();
    ShowWindow(SW_SHOW);
    return true;
}

void CDescRowDial::DoDataExchange(CDataExchange* dx)
{
    CSelfEndingDialog::DoDataExchange(dx);
    DDX_Control(dx, kDroopId, m_droop);
    DDX_Control(dx, kSchemesId, m_schemes);
    DDX_Control(dx, kRatedGroupId, m_ratedGroup);
    DDX_Control(dx, kRated1Id, m_rated1);
    DDX_Control(dx, kRated2Id, m_rated2);
    DDX_Control(dx, kRated0Id, m_rated0);
    DDX_Control(dx, kLayout0Id, m_layout0);
    DDX_Control(dx, kLayout1Id, m_layout1);
    DDX_Control(dx, kLayout2Id, m_layout2);
    DDX_Control(dx, kStyleId, m_style);
    DDX_Control(dx, kPreviewId, m_preview);
    DDX_Check(dx, kSuppressFirstId, m_suppressFirst);
    DDX_Check(dx, kSuppressLastId, m_suppressLast);
    DDX_Radio(dx, kRated0Id, m_ratedDist);
    // Without the layout pictures the group shows nothing chosen.
    if (m_layout >= 0 || dx->m_bSaveAndValidate) {
        int layout = m_layout;
        DDX_Radio(dx, kLayout0Id, layout);
        if (m_layout >= 0) m_layout = layout;
    }
}

BOOL CDescRowDial::OnInitDialog()
{
    CDialog::OnInitDialog();
    try {
        PrepareDescDialog(*this, IDD, true);
        m_style.setCursor(LoadCursorW(AfxGetResourceHandle(), MAKEINTRESOURCEW(kStyleCursor)));
        m_suppressFirst = m_suppressLast = 0;
        m_layout = 2;
        m_ratedDist = 1;
        readRegistry();
        if (m_record->redescribe) {
            m_suppressFirst = m_record->suppressFirst ? 1 : 0;
            m_suppressLast = m_record->suppressLast ? 1 : 0;
            m_ratedDist = m_record->ratedDist;
            m_layout = m_record->layout;
        }
        if (m_record->arcPart) {
            m_layout1.EnableWindow(FALSE);
            m_layout0.EnableWindow(FALSE);
        } else {
            for (CButton* b : {&m_rated0, &m_rated1, &m_rated2, &m_ratedGroup}) b->EnableWindow(FALSE);
        }
        if (m_layout0.IsWindowEnabled()) {
            makePictures();
            showLayout(m_layout);
        } else {
            m_layout = -1;
            const struct {
                CButton& shown;
                CButton& icon;
                int id, picture;
            } icons[] = {{m_layout0, m_icon1097, kIcon1097, kFirstIcon + 1},
                         {m_layout1, m_icon1096, kIcon1096, kFirstIcon},
                         {m_layout2, m_icon101, kIcon101, kFirstIcon + 2}};
            for (const auto& i : icons) {
                CRect place;
                i.shown.GetWindowRect(&place);
                ScreenToClient(&place);
                i.shown.ShowWindow(SW_HIDE);
                i.icon.Create(u"", WS_CHILD | WS_VISIBLE | WS_DISABLED | BS_ICON, place, this, i.id);
                i.icon.SetIcon(LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(i.picture)));
            }
        }
        readRowStyle();
        m_style.Invalidate();
        UpdateData(FALSE);
        apply();
    } catch (...) {
    }
    return TRUE;
}

void CDescRowDial::makePictures()
{
    for (int i = 0; i < 3; ++i)
        for (int chosen = 0; chosen < 2; ++chosen) {
            COLORMAP map[2] = {{RGB(0, 0, 0), RGB(0, 0, 0)},
                               {RGB(255, 255, 255), GetSysColor(chosen ? kScrollBarColour : COLOR_BTNFACE)}};
            HBITMAP& picture = m_pictures[2 * i + chosen];
            if (!picture) picture = CreateMappedBitmap(AfxGetResourceHandle(), kFirstPicture + i, 0, map, 2);
        }
}

void CDescRowDial::showLayout(int chosen)
{
    CButton* buttons[3] = {&m_layout0, &m_layout1, &m_layout2};
    for (int i = 0; i < 3; ++i)
        if (HBITMAP picture = m_pictures[2 * i + (i == chosen ? 1 : 0)]) buttons[i]->SendMessage(BM_SETIMAGE, kImageBitmap, reinterpret_cast<LPARAM>(picture));
}

void CDescRowDial::readRegistry()
{
    TzRegistry registry(0, u"PvReoReg.dll");
    if (!registry.openTzKey(kDescRegistrySection, kRowDescription)) return;
    const RowDescSettings s = ReadRowDescSettings(registry);
    registry.CloseTzKey();
    if (s.position) SetWindowPos(nullptr, s.position->left, s.position->top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    m_suppressFirst = s.suppressFirst && *s.suppressFirst == 1 ? 1 : 0;
    m_suppressLast = s.suppressLast && *s.suppressLast == 1 ? 1 : 0;
    m_ratedDist = s.distType && *s.distType <= 2 ? static_cast<int>(*s.distType) : 0;
    if (m_record->hasLayout && s.bitmapType) m_layout = *s.bitmapType <= 1 ? static_cast<int>(*s.bitmapType) : 2;
    if (s.droopBar) m_droop.SetCheck(static_cast<int>(*s.droopBar));
}

void CDescRowDial::writeRegistry()
{
    TzRegistry registry(0, u"PvReoReg.dll");
    if (!registry.openTzKey(kDescRegistrySection, kRowDescription)) return;
    WriteDescWindowPos(registry, m_hWnd);
    WriteDescDword(registry, u"SuppressFirst", static_cast<uint32_t>(m_suppressFirst));
    WriteDescDword(registry, u"SuppressLast", static_cast<uint32_t>(m_suppressLast));
    if (m_record->hasRatedDist) WriteDescDword(registry, u"DistType", static_cast<uint32_t>(m_ratedDist));
    if (m_record->hasLayout) WriteDescDword(registry, u"BitmapType", static_cast<uint32_t>(m_layout));
    WriteDescDword(registry, u"DroopBar", static_cast<uint32_t>(m_droop.GetCheck()));
    registry.CloseTzKey();
}

void CDescRowDial::readRowStyle()
{
    try {
        // The bar drawing part of the current concrete settings.
        TZDataConcrete settings;
        CallGetConcreteSettings(settings);
        const int32_t style = settings.dataBarDraw.BarRowStyle;
        m_style.setStyle(style, false);
        const BOOL droop = style == kDroopStyle;
        m_droop.EnableWindow(droop);
        m_schemes.EnableWindow(droop);
    } catch (...) {
    }
}

void CDescRowDial::apply()
{
    try {
        UpdateData(TRUE);
        m_record->suppressFirst = m_suppressFirst == 1;
        m_record->suppressLast = m_suppressLast == 1;
        m_record->layout = m_layout;
        m_record->ratedDist = m_ratedDist;
        m_record->changed = 1;
        if (m_record->refresh) m_record->refresh(m_upper, m_lower, m_record->context, m_record);
        m_upper[kPreviewLineRoom - 1] = m_lower[kPreviewLineRoom - 1] = 0;
        m_record->drawSchemes = m_droop.GetCheck() == BST_CHECKED && m_droop.IsWindowEnabled();
        m_preview.setTexts(m_upper, m_lower);
        m_preview.setItemNumber(m_record->markNumber);
        Invalidate();
    } catch (...) {
    }
}

void CDescRowDial::refresh()
{
    try {
        if (m_record->refresh) m_record->refresh(m_upper, m_lower, m_record->context, m_record);
        m_upper[kPreviewLineRoom - 1] = m_lower[kPreviewLineRoom - 1] = 0;
        m_preview.setColours(m_record->layerMain, m_record->layerThird, m_record->layerFourth);
        m_preview.setTexts(m_upper, m_lower);
        m_preview.setItemNumber(m_record->markNumber);
        const BOOL arc = m_record->arcPart ? TRUE : FALSE;
        m_layout1.EnableWindow(!arc);
        m_layout0.EnableWindow(!arc);
        for (CButton* b : {&m_rated0, &m_rated1, &m_rated2, &m_ratedGroup}) b->EnableWindow(arc);
        Invalidate();
    } catch (...) {
    }
}

bool CDescRowDial::fillLayerNames()
{
    if (m_record->layerMain[0]) return true;
    try {
        const struct {
            int32_t keyWord;
            char16_t* buffer;
        } fills[] = {{8, m_record->layerMain}, {8, m_record->layerSecond}, {7, m_record->layerThird},
                     {11, m_record->layerFourth}, {12, m_record->layerFifth}};
        for (const auto& fill : fills)
            if (!KeyWordLayer(fill.keyWord, fill.buffer, kRowLayerRoom)) break;
    } catch (...) {
        return false;
    }
    return true;
}

void CDescRowDial::endNow()
{
    if (DescDialogsOpen().row == this) EndDescRowDial();
}

void CDescRowDial::OnApply() { apply(); }

void CDescRowDial::OnLayout(UINT id)
{
    for (int i = 0; i < 3; ++i)
        if (kLayoutIds[i] == static_cast<int>(id)) showLayout(i);
    apply();
}

void CDescRowDial::OnStylePicture()
{
    try {
        HMODULE concrete = LoadLibraryW(u"PvReoConcrete.dll");
        if (!concrete) return ShowDescText(m_hWnd, kTextModuleMissing);
        if (auto choose = GetProcAs<ConcreteExport::RowDrawStyleDlg>(concrete, "RowDrawStyleDlg")) {
            try {
                choose();
                readRowStyle();
            } catch (...) {
                FreeLibrary(concrete);
                throw;
            }
            FreeLibrary(concrete);
            apply();
            return;
        }
        FreeLibrary(concrete);
    } catch (...) {
    }
}

void CDescRowDial::OnSchemes() { ShowSchemeSettings(m_record->schemeCutParams, m_hWnd); }

void CDescRowDial::OnLayers()
{
    // The layer dialogs write names of up to kLayerBufferRoom characters; the record's hold 60.
    char16_t names[5][kLayerBufferRoom] = {};
    char16_t* const record[5] = {m_record->layerMain, m_record->layerSecond, m_record->layerThird,
                                 m_record->layerFourth, m_record->layerFifth};
    for (int i = 0; i < 5; ++i) CopyDescText(record[i], names[i], kLayerBufferRoom);
    char16_t* const buffers[5] = {names[0], names[1], names[2], names[3], names[4]};
    int32_t result = 0;
    try {
        result = RunLayerDialog(m_hWnd, buffers, kLayersTopic);
    } catch (...) {
        CallMsgBoxEx(m_hWnd, u"Exception in LayerDialog", kIconWarning);
        return;
    }
    if (result == -1) {
        for (int i = 0; i < 2; ++i) ::SendMessageW(m_record->viewWindow, WM_CHAR, 27, 0);
        return;
    }
    if (result == 1)
        for (int i = 0; i < 5; ++i) CopyDescText(names[i], record[i], kRowLayerRoom);
    refresh();
}

void CDescRowDial::OnCommandLine()
{
    CallByName<SendStringFunction>(m_hWnd, kDescPluginFile, "SendString", int64_t{0}, u"YLRC\n");
}

void CDescRowDial::OnHelp() { ShowHelpTopic(m_hWnd, kHelpTopic); }

void CDescRowDial::OnClose() { requestEnd(); }

LRESULT CDescRowDial::OnCursorQuery(WPARAM, LPARAM)
{
    POINT cursor{};
    CRect window;
    GetWindowRect(&window);
    return ::GetCursorPos(&cursor) && window.PtInRect(cursor) ? 1 : 0;
}

void CDescRowDial::OnDestroy()
{
    CDialog::OnDestroy();
    try {
        writeRegistry();
        fillLayerNames();
    } catch (...) {
    }
    m_record->dialogOpen = 0;
}

bool EndDescRowDial()
{
    CDialog*& open = DescDialogsOpen().row;
    if (!open) return false;
    auto* dialog = static_cast<CDescRowDial*>(open);
    open = nullptr;
    dialog->UpdateData(TRUE);
    dialog->DestroyWindow();
    delete dialog;
    return true;
}
