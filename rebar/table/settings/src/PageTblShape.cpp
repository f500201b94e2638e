/*
 * Runs the pages that set a table's shape: a common base handles the layer, the column preview,
 * the inscription and the setup and documentation dialogs, and two derived pages add the sum row
 * or the marks of free-length tables. Constructors load the stored settings, readFromTableData
 * replaces them with a table's, and writeToTableData and OnApply send them out. The setup object
 * is made on demand and dropped after use, while the documentation dialog is kept once made. The
 * derived readers set their own members before calling the base, because the base refreshes the
 * controls.
 */
#include <array>
#include <cstdlib>

#include "DbTextFormat.h"
#include "ProcAddress.h"
#include "win/module.h"
#include "win/text.h"
#include "PageTbl.h"
#include "TablesDLL.h"
#include "TzRegistry.h"

IMPLEMENT_DYNCREATE(PageTblShapeOther, PageTbl)
IMPLEMENT_DYNCREATE(PageTblShapeFree, PageTbl)

namespace {
// Posted by the style callback to the shape page waiting for a new text style.
constexpr UINT kStyleChosen = 0x8002;
// Dialog results from this value up count as requests in openDocumentation, but a posted answer
// reopens the dialog for exactly this one.
constexpr int32_t kReopenTextStyle = 100;
// The shape page that asked the plug-in for a new text style: one request at a time.
PageTblShape* g_waitingShapePage = nullptr;
}  // namespace

BEGIN_MESSAGE_MAP(PageTblShape, PageTbl)
ON_BN_CLICKED(1007, onSetup)
ON_BN_CLICKED(1005, onInscription)
ON_CBN_SELCHANGE(1004, onLayerChosen)
ON_BN_CLICKED(1003, onLayerGroup)
ON_BN_CLICKED(1000, onDocumentation)
ON_MESSAGE(kStyleChosen, OnStyleChosen)
ON_WM_SHOWWINDOW()
ON_WM_HSCROLL()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {

constexpr const char16_t* kRegistryLibrary = u"PvReoReg.dll";
constexpr int32_t kInscriptionText = 5665, kSumText = 5666, kItemCaptionText = 6265, kPickMarkText = 6268;
constexpr int32_t kFirstDiameterStyleText = 12;
constexpr int32_t kMarkCode = 10;
constexpr int kMarkTaken = 162, kMarkNotTaken = 163;  // icons of images 0 and 1
constexpr uint16_t kTableLayers = 13;  // key word of the bar tables' layers
// Code 11 addresses several precisions; 2 selects that of the sum row.
constexpr int32_t kSumTextCode = 5, kPrecisionCode = 11, kSumRowPrecision = 2;
constexpr int kFontSource = 1003;

// The layer list being filled; set only while the layer manager calls back.
CComboBox* g_layerList = nullptr;
// The layer manager's callback has no argument for a target, so the combo is reached through
// g_layerList.
void AddLayer(const char16_t* name)
{
    if (g_layerList && name) g_layerList->AddString(name);
}

}  // namespace

// ---------------------------------------------------------------- the common base

PageTblShape::PageTblShape(InsertTable* table, int32_t tableKind, UINT templateId)
    : PageTbl(templateId), m_table(table), m_tableKind(tableKind)
{
    m_strip.setScrollBar(&m_stripScroll);
    ensureSetup();
    TzRegistry registry(0, kRegistryLibrary);
    if (registry.testTzKey(currentTableKey.c_str(), nullptr) && registry.openTzKey(currentTableKey.c_str(), nullptr)) {
        // A stored section without INSCR means the inscription is off. Without a section, the
        // inscription is on with the standard text.
        m_inscriptionFlag = 0;
        ReadExactBin(registry, u"INSCR", &m_inscriptionFlag, sizeof m_inscriptionFlag);
        ReadTableText(registry, u"INSCRTXT", m_inscription);
        registry.CloseTzKey();
    } else {
        m_inscriptionFlag = 1;
        m_inscription = LoadDbText(kInscriptionText);
    }
}

PageTblShape::~PageTblShape()
{
    if (g_waitingShapePage == this) g_waitingShapePage = nullptr;
}

// Makes the dialog on first use and keeps it, so its settings last between openings and are there
// for writing and applying.
DocumentationDlg& PageTblShape::documentation()
{
    if (!m_documentation) m_documentation = std::make_unique<DocumentationDlg>(this);
    return *m_documentation;
}

// Shows the documentation dialog and, if it ends with a code of 100 or more, asks the plug-in for
// a text style.
void PageTblShape::openDocumentation()
{
    DocumentationDlg& dialog = documentation();
    dialog.setPendingCode(m_pendingCode);
    INT_PTR result = dialog.DoModal();
    // OK and Cancel are below 100 and both become 0, which means nothing is pending.
    if (result < 100) result = 0;
    // Without the plug-in or its export the request stays pending for the next showing.
    HMODULE plugin = result ? GetModuleHandleW(u"PvReoBarTable.orx") : nullptr;
    using StartStyle = intptr_t (*)(void (*)(const char16_t*), const char16_t*);
    if (auto start = plugin ? GetProcAs<StartStyle>(plugin, "StartStyleDlg") : nullptr) {
        // The page has to be noted before start is called, since the callback finds it only
        // through this pointer.
        g_waitingShapePage = this;
        start(&PageTblShape::styleChosenCallback, dialog.pendingStyleName().c_str());
    }
    m_pendingCode = static_cast<int32_t>(result);
}

void PageTblShape::styleChosenCallback(const char16_t*)
{
    PageTblShape* page = g_waitingShapePage;
    g_waitingShapePage = nullptr;
    if (page && page->m_hWnd) page->PostMessage(kStyleChosen, 0, 0);
}

LRESULT PageTblShape::OnStyleChosen(WPARAM, LPARAM)
{
    // Another pending code, such as 101, does not reopen the dialog here.
    if (m_pendingCode == kReopenTextStyle) openDocumentation();
    return 0;
}

void PageTblShape::OnShowWindow(BOOL show, UINT status)
{
    PageTbl::OnShowWindow(show, status);
    m_pendingCode = 0;
}

// Returns the existing setup or makes the one for the table kind: 2 gives rows, 3 gives free
// length and every other value gives columns. The reference is valid until m_setup is reset.
TblSetup& PageTblShape::ensureSetup()
{
    if (!m_setup && m_tableKind == 2) m_setup = std::make_unique<TblSetupRow>(&m_units, this);
    if (!m_setup && m_tableKind == 3) m_setup = std::make_unique<TblSetupFree>(&m_units, this);
    if (!m_setup) m_setup = std::make_unique<TblSetupColumn>(&m_units, this);
    return *m_setup;
}

void PageTblShape::DoDataExchange(CDataExchange* dx)
{
    PageTbl::DoDataExchange(dx);
    DDX_Control(dx, 1004, m_layers);
    DDX_Control(dx, 1050, m_stripScroll);
    DDX_Control(dx, 1049, m_strip);
}

BOOL PageTblShape::OnInitDialog()
{
    PageTbl::OnInitDialog();
    // The strip and the layer combo are attached by the base class's first exchange, so they can
    // be filled only from here on.
    showStrip();
    fillLayers();
    return TRUE;
}

// Rebuilds the column preview from the current setup. It can run repeatedly, so the old columns
// are cleared first.
void PageTblShape::showStrip()
{
    if (!m_strip.m_hWnd) return;
    m_strip.clear();
    ensureSetup().fillColumnStrip(m_strip, 0);
    CWnd* source = GetDlgItem(kFontSource);
    // The strip borrows the font of control 1003 so that its captions match the page.
    m_strip.layout(source ? source->GetFont() : nullptr, true);
    // The strip is for viewing only; its scroll bar is a separate control and still works.
    m_strip.EnableWindow(FALSE);
}

void PageTblShape::fillLayers()
{
    if (!m_layers.m_hWnd) return;
    m_layers.ResetContent();
    // Without this service the list simply stays empty.
    if (m_layerServices.GetKeyWordLayers) {
        g_layerList = &m_layers;
        m_layerServices.GetKeyWordLayers(AddLayer, kTableLayers);
        g_layerList = nullptr;
    }
    // Entry 0 is taken as the layer in use: it is selected here, and OnApply creates that one.
    m_layers.SetCurSel(0);
}

// Makes the chosen layer the current one and refills the list, which selects the first entry
// again.
void PageTblShape::onLayerChosen()
{
    UpdateData(TRUE);
    const int chosen = m_layers.GetCurSel();
    // What is passed is the position in the list, so the combo has to keep the order in which the
    // manager supplied the names.
    if (chosen >= 0 && m_layerServices.SetActualUser)
        m_layerServices.SetActualUser(kTableLayers, static_cast<uint16_t>(chosen));
    fillLayers();
}

void PageTblShape::onLayerGroup()
{
    m_layerServices.paramsGroup(kTableLayers, 0);
    // The group dialog may have changed the layers, so the list is read again.
    fillLayers();
}

void PageTblShape::onSetup()
{
    // The preview has to be redrawn before the reset, because it is filled from the setup just
    // accepted.
    if (ensureSetup().DoModal() == IDOK) showStrip();
    // Dropped after OK and Cancel alike; the next use builds a new setup.
    m_setup.reset();
}

void PageTblShape::onInscription()
{
    if (m_hWnd) UpdateData(TRUE);
    // On PageTblShapeOther 1016 is the inscription combo, while PageTblShapeFree uses the same
    // number for the diameter style.
    if (CWnd* combo = GetDlgItem(1016)) combo->EnableWindow(m_inscriptionFlag != 0);
}

void PageTblShape::OnHScroll(UINT code, UINT position, CScrollBar* bar)
{
    // The scroll bar is the page's child, so its messages arrive here and have to be passed on to
    // the strip.
    m_strip.onHScroll(code, position, bar);
    Default();
}

BOOL PageTblShape::OnEraseBkgnd(CDC* dc)
{
    FillWhite(*this, dc);
    return TRUE;
}

// Collects the table data from the setup, the documentation dialog and the inscription.
void PageTblShape::writeToTableData(TableData& out, InsertTable* table)
{
    if (m_hWnd) UpdateData(TRUE);
    TblSetup& setup = ensureSetup();
    setup.writeToTableData(out, table);
    documentation().writeToTableData(out, table);
    // The code has to be read before the reset below, which destroys the object behind setup.
    out.tableKind = setup.summaryCode();
    m_setup.reset();
    out.drawInscription = m_inscriptionFlag != 0;
    std::u16string text;
    // The member holds line feeds in escaped form, as the edit field shows them; the table gets
    // real ones.
    UnescapeLineFeeds(m_inscription, text);
    out.setInscription(text.c_str());
}

// Hands the table's data to the setup and the documentation dialog and takes over the inscription.
void PageTblShape::readFromTableData(const TableData& data, InsertTable* table)
{
    TblSetup& setup = ensureSetup();
    setup.setSummaryCode(data.tableKind);
    setup.readFromTableData(data, table);
    documentation().readFromTableData(data, table);
    m_inscriptionFlag = data.drawInscription != 0;
    // Cleared first, so a table without an inscription leaves an empty text, not the previous one.
    m_inscription.clear();
    if (data.getInscription()) EscapeLineFeeds(data.getInscription(), m_inscription);
    if (m_hWnd) {
        // The exchange is virtual and also shows the derived page's fields, which have to be set
        // before this method is called.
        UpdateData(FALSE);
        showStrip();
    }
}

BOOL PageTblShape::OnApply()
{
    if (m_hWnd) UpdateData(TRUE);
    {
        TzRegistry registry(0, kRegistryLibrary);
        if (registry.openTzKey(currentTableKey.c_str(), nullptr)) {
            registry.SetTzBin(u"INSCR", &m_inscriptionFlag, sizeof m_inscriptionFlag);
            registry.SetTzString(u"INSCRTXT", m_inscription.c_str());
            registry.CloseTzKey();
        }
    }
    // The setup and the dialog store their own settings, after the section opened above has been
    // closed.
    ensureSetup().saveToRegistry();
    documentation().saveSettings();
    // An empty list has no entry 0 to read, so no layer is created then.
    if (m_layers.m_hWnd && m_layers.GetCount() > 0) {
        CString layer;
        m_layers.GetLBText(0, layer);
        m_layerServices.makeConcreteLayer(layer.GetString(), 0, 0, nullptr);
    }
    return TRUE;
}

// ---------------------------------------------------------------- column and row tables

PageTblShapeOther::PageTblShapeOther(InsertTable* table, int32_t tableKind) : PageTblShape(table, tableKind, IDD)
{
    // The standard text comes first and is replaced by the stored one if the section exists.
    m_sumText = LoadDbText(kSumText);
    TzRegistry registry(0, kRegistryLibrary);
    if (registry.testTzKey(currentTableKey.c_str(), nullptr) && registry.openTzKey(currentTableKey.c_str(), nullptr)) {
        ReadTableText(registry, u"SUMMTXT", m_sumText);
        // Read into a separate variable so that a missing value leaves m_sumPrecision as it was
        // built.
        uint32_t precision = 0;
        if (registry.GetTzDword && registry.GetTzDword(u"PREC_SUMROW", &precision))
            m_sumPrecision = static_cast<int32_t>(precision);
        registry.CloseTzKey();
    }
}

void PageTblShapeOther::DoDataExchange(CDataExchange* dx)
{
    PageTblShape::DoDataExchange(dx);
    DDX_Control(dx, 1005, m_inscriptionCheck);
    DDX_Control(dx, 1016, m_inscriptionCombo);
    DDX_Control(dx, 1017, m_sumCombo);
    DDX_Control(dx, 1170, m_frame);
    DDX_Control(dx, 1110, m_labels[0]);
    DDX_Control(dx, 1132, m_labels[1]);
    DDX_Check(dx, 1005, m_inscriptionFlag);
    // DDX_Text works on CString, so the texts are copied in, exchanged in whichever direction is
    // running and copied back.
    CString inscription(m_inscription.c_str()), sum(m_sumText.c_str());
    DDX_Text(dx, 1016, inscription);
    DDX_Text(dx, 1017, sum);
    m_inscription = inscription.GetString();
    m_sumText = sum.GetString();
    DDX_CBIndex(dx, 1062, m_sumPrecision);
}

BOOL PageTblShapeOther::OnInitDialog()
{
    // The precision entries have to be in the combo before the first exchange selects one by
    // index.
    AddPrecisionEntries(GetDlgItem(1062));
    PageTblShape::OnInitDialog();
    TranslateTableDialog(m_hWnd, IDD);
    m_inscriptionCombo.loadHistory(currentTableKey.c_str(), u"INSCR_COMBO");
    m_sumCombo.loadHistory(currentTableKey.c_str(), u"SUMM_COMBO");
    // Tables of kind 2 have no sum-row settings here, so the text, the precision and their labels
    // are hidden.
    if (m_tableKind == 2)
        for (int id : {1017, 1110, 1132, 1062})
            if (CWnd* control = GetDlgItem(id)) control->ShowWindow(SW_HIDE);
    onInscription();
    return TRUE;
}

void PageTblShapeOther::writeToTableData(TableData& out, InsertTable* table)
{
    PageTblShape::writeToTableData(out, table);
    // The sum row belongs to kind 1, and its values go to the table object, not into the record.
    if (m_tableKind != 1 || !table) return;
    table->setValue(kSumTextCode, 0, reinterpret_cast<intptr_t>(m_sumText.c_str()));
    // The selector and the value travel as a pair: a precision index of 3 is sent as {2, 3}.
    // Reading passes the selector as the second argument instead.
    const std::array<int32_t, 2> pair{kSumRowPrecision, m_sumPrecision};
    table->setValue(kPrecisionCode, 0, reinterpret_cast<intptr_t>(pair.data()));
}

void PageTblShapeOther::readFromTableData(const TableData& data, InsertTable* table)
{
    if (m_tableKind == 1 && table) {
        const char16_t* text = nullptr;
        table->getValue(kSumTextCode, 0, &text);
        // A null text becomes an empty one, since a string cannot be assigned from a null pointer.
        m_sumText = text ? text : u"";
        table->getValue(kPrecisionCode, kSumRowPrecision, &m_sumPrecision);
    }
    PageTblShape::readFromTableData(data, table);
}

BOOL PageTblShapeOther::OnApply()
{
    // The base call reads the controls first, so m_sumText and m_sumPrecision are current when
    // they are stored below.
    PageTblShape::OnApply();
    if (m_inscriptionCombo.m_hWnd) m_inscriptionCombo.saveHistory(currentTableKey.c_str(), u"INSCR_COMBO");
    if (m_sumCombo.m_hWnd) m_sumCombo.saveHistory(currentTableKey.c_str(), u"SUMM_COMBO");
    TzRegistry registry(0, kRegistryLibrary);
    if (registry.openTzKey(currentTableKey.c_str(), nullptr)) {
        registry.SetTzString(u"SUMMTXT", m_sumText.c_str());
        const uint32_t precision = static_cast<uint32_t>(m_sumPrecision);
        registry.SetTzDword(u"PREC_SUMROW", &precision);
        registry.CloseTzKey();
    }
    return TRUE;
}

// ---------------------------------------------------------------- free-length tables

namespace {
// The page the plug-in's mark enumeration fills; set only while it calls back.
PageTblShapeFree* g_markTarget = nullptr;
void AddMark(int32_t mark, int32_t flag)
{
    if (g_markTarget) g_markTarget->addMark(mark, flag);
}

// An entry's text read as a mark: its leading integer, 0 when it does not start with one.
int32_t MarkOfText(const CString& text)
{
    // The combo's wide text is narrowed for strtol, which stops at the first character that is not
    // part of the number.
    const std::string narrow = win::wideToNarrow(text.GetString());
    return static_cast<int32_t>(std::strtol(narrow.c_str(), nullptr, 10));
}
}  // namespace

PageTblShapeFree::PageTblShapeFree(InsertTable* table, int32_t tableKind) : PageTblShape(table, tableKind, IDD)
{
    m_itemCaption = LoadDbText(kItemCaptionText);
    TzRegistry registry(0, kRegistryLibrary);
    if (registry.testTzKey(currentTableKey.c_str(), nullptr) && registry.openTzKey(currentTableKey.c_str(), nullptr)) {
        ReadTableText(registry, u"SIGNITEM", m_itemCaption);
        ReadExactBin(registry, u"DIASTYLE", &m_diameterStyle, sizeof m_diameterStyle);
        registry.CloseTzKey();
    }
    // Image 0 means taken and image 1 not taken; addMark stores these indexes with the entries.
    m_images.Create(16, 16, ILC_COLORDDB | ILC_MASK, 2, 2);
    for (int icon : {kMarkTaken, kMarkNotTaken})
        if (HICON handle = LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(icon))) m_images.Add(handle);
    m_marks.setImages(&m_images);
    // A free-length table carries the mark's caption in place of an inscription.
    m_inscriptionFlag = 0;
}

void PageTblShapeFree::DoDataExchange(CDataExchange* dx)
{
    PageTblShape::DoDataExchange(dx);
    DDX_Control(dx, 1131, m_marks);
    DDX_Control(dx, 1170, m_labels[0]);
    DDX_Control(dx, 1169, m_labels[1]);
    DDX_Control(dx, 1171, m_labels[2]);
    DDX_Control(dx, 1172, m_frame);
    CString caption(m_itemCaption.c_str());
    DDX_Text(dx, 1099, caption);
    m_itemCaption = caption.GetString();
    DDX_CBIndex(dx, 1016, m_diameterStyle);
}

BOOL PageTblShapeFree::OnInitDialog()
{
    // The styles before the first exchange selects the stored one.
    if (CWnd* combo = GetDlgItem(1016))
        for (int32_t i = 0; i < 2; ++i)
            combo->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(TableDialogText(kFirstDiameterStyleText + i).c_str()));
    PageTblShape::OnInitDialog();
    TranslateTableDialog(m_hWnd, IDD);
    if (m_table) {
        m_marks.ResetContent();
        // The enumeration calls a plain function, so the page is noted for the length of the call
        // and cleared right after it.
        g_markTarget = this;
        m_table->enumerateItems(AddMark);
        g_markTarget = nullptr;
        m_marks.SetCurSel(0);
    }
    return TRUE;
}

// Inserts one mark so that the list stays in ascending order, with the image index as its item
// data.
void PageTblShapeFree::addMark(int32_t mark, int32_t flag)
{
    if (!m_marks.m_hWnd) return;
    std::u16string text;
    // A negative mark stands for picking a mark, and shows a text instead of a number when there
    // is a table.
    if (mark >= 0)
        text = win::format(u"%d", mark);
    else if (m_table)
        text = LoadDbText(kPickMarkText);
    int at = m_marks.GetCount();
    for (int i = 0; i < m_marks.GetCount(); ++i) {
        CString entry;
        m_marks.GetLBText(i, entry);
        // The new entry goes before the first larger one: 5 added to 3 and 7 lands at index 1. An
        // equal mark goes after the existing one, and a negative mark goes before numbered
        // entries.
        if (MarkOfText(entry) > mark) {
            at = i;
            break;
        }
    }
    at = m_marks.InsertString(at, text.c_str());
    // InsertString returns a negative value on failure, and then there is no entry to mark. A flag
    // of 1 gives image 0, anything else image 1.
    if (at >= 0) m_marks.SetItemData(at, flag == 1 ? 0 : 1);
}

// Returns 0 when nothing is selected and also for an entry whose text does not start with a
// number.
int32_t PageTblShapeFree::selectedMark() const
{
    const int chosen = m_marks.m_hWnd ? m_marks.GetCurSel() : -1;
    if (chosen < 0) return 0;
    CString entry;
    m_marks.GetLBText(chosen, entry);
    return MarkOfText(entry);
}

void PageTblShapeFree::writeToTableData(TableData& out, InsertTable* table)
{
    if (m_hWnd) UpdateData(TRUE);
    PageTblShape::writeToTableData(out, table);
    // The mark goes as the number itself, unlike the text and precision codes, which pass
    // addresses.
    if (table) table->setValue(kMarkCode, 0, selectedMark());
    std::u16string text;
    UnescapeLineFeeds(m_itemCaption, text);
    out.setSignItem(text.c_str());
    out.diaStyle = m_diameterStyle;
}

void PageTblShapeFree::readFromTableData(const TableData& data, InsertTable* table)
{
    // The members are set before the base call because the base's UpdateData shows them; in the
    // other order the controls would keep the old caption and style.
    m_itemCaption.clear();
    if (data.getSignItem()) EscapeLineFeeds(data.getSignItem(), m_itemCaption);
    m_diameterStyle = data.diaStyle;
    PageTblShape::readFromTableData(data, table);
}

BOOL PageTblShapeFree::OnApply()
{
    // The base reads the controls only later, so they have to be read here before the caption and
    // style are stored.
    if (m_hWnd) UpdateData(TRUE);
    {
        TzRegistry registry(0, kRegistryLibrary);
        if (registry.openTzKey(currentTableKey.c_str(), nullptr)) {
            registry.SetTzString(u"SIGNITEM", m_itemCaption.c_str());
            registry.SetTzBin(u"DIASTYLE", &m_diameterStyle, sizeof m_diameterStyle);
            registry.CloseTzKey();
        }
    }
    // Called after the block has closed the section, because the base opens the same one again.
    return PageTblShape::OnApply();
}
