/*
 * Runs the two property pages that edit one plot-style table, and the dialog that names a new
 * style. The controls write into the table or its styles as the user changes them. In the form
 * view a selection change gathers the selected styles into m_selection and loads what they agree
 * on into the controls; later control changes go back into those same styles. A list row owns a
 * StyleRowData with its colour state, while the shared colours live in m_colors, in the order of
 * the colour combo. Table and path must be set before a page's dialog is initialised.
 */
#include "EditorPages.h"

#include <cmath>
#include <cstdlib>

#include "DbCmColor.h"
#include "LineweightDlg.h"
#include "NameTables.h"
#include "OrvaCommon.h"
#include "OrvaPlotStyleEditor.h"
#include "OvHostInterfaces.h"
#include "OvPlUtils.h"
#include "ui/afxdlgs.h"
#include "win/module.h"
#include "resource.h"
#include "ui/bitmap.h"
#include "ui/shlwapi.h"
#include "win/text.h"

namespace {

constexpr uint8_t red(uint32_t c) { return static_cast<uint8_t>(c >> 16); }
constexpr uint8_t green(uint32_t c) { return static_cast<uint8_t>(c >> 8); }
constexpr uint8_t blue(uint32_t c) { return static_cast<uint8_t>(c); }
// Red sits in the high byte here, the reverse of a Windows COLORREF: packed(255, 0, 0) is
// 0xFF0000, which a COLORREF would read as blue.
constexpr uint32_t packed(uint8_t r, uint8_t g, uint8_t b) { return (uint32_t(r) << 16) | (uint32_t(g) << 8) | b; }
// Stored in the top byte above the 24 colour bits, so red is kept as 0xC2FF0000. Comparisons of
// colours mask this byte off or work on the low 24 bits.
constexpr uint32_t kByColor = 0xC2000000u;
// The three values are separate bits of colorPolicy, so a change to one has to leave the other
// bits as they are.
constexpr uint16_t kDither = 1;
constexpr uint16_t kGrayscale = 2;
constexpr uint16_t kExplicitColor = 4;
constexpr int kStandardColors = 8;  // positions 0-7 carry a colour; 8 opens the colour dialog

OdString hostText(uint32_t id) {
  // Reads from the host's ORVA_RC2 module, unlike text(), which reads the editor's own library.
  std::u16string text;
  PvPrompts::getPrompt(text, id, u"ORVA_RC2", 0, true, nullptr);
  return OdString(text.c_str());
}

// Gives a local copy of the style's properties. The editing handlers change such a copy and hand
// it back with setData; without that call the style keeps its old values.
OvPsPlotStyleData dataOf(OvPsPlotStyle* style) {
  OvPsPlotStyleData data;
  style->getData(data);
  return data;
}

// A bitmap of that size filled with one colour.
HBITMAP solidBitmap(int width, int height, uint8_t r, uint8_t g, uint8_t b) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap || !bits) return bitmap;
  // Rows of a DIB are padded to four bytes: 13 pixels take 39 bytes and a stride of 40, while 16
  // pixels take exactly 48.
  const int stride = (width * 3 + 3) / 4 * 4;
  auto* p = static_cast<uint8_t*>(bits);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // A 24-bit DIB stores blue first, then green and red. The bottom-up row order does not
      // matter, as the whole area has one colour.
      p[y * stride + x * 3] = b;
      p[y * stride + x * 3 + 1] = g;
      p[y * stride + x * 3 + 2] = r;
    }
  return bitmap;
}

}  // namespace

// ---------------------------------------------------------------- general page

IMPLEMENT_DYNAMIC(OvPsTbEditGeneralPage, CPropertyPage)
BEGIN_MESSAGE_MAP(OvPsTbEditGeneralPage, CPropertyPage)
  ON_EN_CHANGE(IDC_DESCRIPTION, OnDescriptionChange)
  ON_BN_CLICKED(IDC_APPLY_FACTOR, OnApplyFactor)
  ON_EN_CHANGE(IDC_SCALE_FACTOR, OnScaleFactorChange)
  ON_EN_KILLFOCUS(IDC_SCALE_FACTOR, OnScaleFactorLeft)
END_MESSAGE_MAP()

OvPsTbEditGeneralPage::OvPsTbEditGeneralPage() : CPropertyPage(IDD_GENERAL_PAGE) {}
OvPsTbEditGeneralPage::~OvPsTbEditGeneralPage() = default;

void OvPsTbEditGeneralPage::DoDataExchange(CDataExchange* dx) {
  CPropertyPage::DoDataExchange(dx);
  DDX_Control(dx, IDC_DESCRIPTION, m_description);
  DDX_Control(dx, IDC_APPLY_FACTOR, m_applyFactor);
  DDX_Control(dx, IDC_SCALE_FACTOR, m_scaleFactor);
  DDX_Control(dx, IDC_FULL_PATH, m_fullPath);
  DDX_Control(dx, IDC_FILE_NAME, m_fileName);
  DDX_Control(dx, IDC_TABLE_KIND, m_kind);
  DDX_Control(dx, IDC_LEGACY_NOTE, m_legacyNote);
}

BOOL OvPsTbEditGeneralPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  PvPrompts::setDialogAndControlText(m_hWnd, IDD_GENERAL_PAGE, pse::kResourceModule, true);
  if (!m_table) return FALSE;
  m_description.SetWindowText(m_table->description().c_str());
  m_applyFactor.SetCheck(m_table->isApplyFactor() ? BST_CHECKED : BST_UNCHECKED);
  // The factor can be edited just while the table applies it; OnApplyFactor keeps the two in step
  // afterwards.
  m_scaleFactor.EnableWindow(m_table->isApplyFactor());
  OdString factor;
  factor.format(u"%.1f", m_table->scaleFactor());
  m_scaleFactor.SetWindowText(factor.c_str());
  std::u16string path(m_path.c_str());
  // The name is what follows the last backslash, and a path without one is shown whole.
  const size_t slash = path.find_last_of(u'\\');
  m_fileName.SetWindowText(slash == std::u16string::npos ? path.c_str() : path.substr(slash + 1).c_str());
  if (!path.empty()) {
    // Shortened to the static's width, in its font.
    char16_t shortened[MAX_PATH + 1] = {};
    // At most MAX_PATH units are copied into a zero-filled buffer one longer, so a terminator
    // remains even for a longer path.
    std::copy_n(path.begin(), std::min<size_t>(path.size(), MAX_PATH), shortened);
    RECT r{};
    m_fullPath.GetClientRect(&r);
    HDC dc = ::GetDC(m_fullPath.m_hWnd);
    // PathCompactPathW measures with the font selected into the device context, and a fresh
    // context does not carry the control's font. The old font goes back before the context is
    // released.
    HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(m_fullPath.SendMessage(WM_GETFONT)));
    PathCompactPathW(dc, shortened, static_cast<UINT>(std::max<LONG>(0, r.right - r.left - 5)));
    ::SelectObject(dc, old);
    ::ReleaseDC(m_fullPath.m_hWnd, dc);
    m_fullPath.SetWindowText(shortened);
  }
  if (m_table->isAciTableAvailable()) m_legacyNote.SetWindowText(u"Legacy (can be used to import old DWGs)");
  // The kind's picture is drawn with white transparent: its white pixels show the page.
  COLORMAP transparent{RGB(255, 255, 255), GetSysColor(COLOR_3DFACE)};
  const INT_PTR kind = m_table->isAciTableAvailable() ? IDB_TABLE_CTB : IDB_TABLE_STB;
  if (HBITMAP picture = CreateMappedBitmap(AfxGetResourceHandle(), kind, 0, &transparent, 1)) {
    // The member takes ownership, so the picture stays valid for as long as the static shows it.
    m_kindBitmap.Attach(picture);
    m_kind.SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(static_cast<HBITMAP>(m_kindBitmap)));
  }
  return TRUE;
}

void OvPsTbEditGeneralPage::OnDescriptionChange() {
  if (!m_table) return;
  CString text;
  m_description.GetWindowText(text);
  m_table->setDescription(text.GetString());
}

void OvPsTbEditGeneralPage::OnApplyFactor() {
  if (!m_table) return;
  const bool on = m_applyFactor.GetCheck() == BST_CHECKED;
  m_table->setApplyFactor(on);
  m_scaleFactor.EnableWindow(on);
}

namespace {
// The scale factor the edit holds; false for a text that is no factor (above 0, at most 10).
bool scaleFactorOf(CEdit& edit, double& value) {
  // The text must start with a number, since strtod leaves end at the start when it can read none;
  // an empty text therefore fails. "0." reads as 0 and fails, "0.5" passes and "12" is above the
  // limit. The value is written even when the result is false, so callers test the result first.
  CString text;
  edit.GetWindowText(text);
  const std::string narrow = win::utf16ToUtf8(text.GetString());
  char* end = nullptr;
  value = std::strtod(narrow.c_str(), &end);
  return end != narrow.c_str() && value > 0.0 && value <= 10.0;
}
}  // namespace

// A text on its way to a factor ("0" of "0.5") is left as typed: only a factor is taken.
void OvPsTbEditGeneralPage::OnScaleFactorChange() {
  double value = 0.0;
  if (m_table && scaleFactorOf(m_scaleFactor, value)) m_table->setScaleFactor(value);
}

// Left or confirmed, a text that is no factor becomes 0.01.
void OvPsTbEditGeneralPage::OnScaleFactorLeft() {
  double value = 0.0;
  // A valid text needs no work here, because the change handler has already stored it.
  if (!m_table || scaleFactorOf(m_scaleFactor, value)) return;
  m_scaleFactor.SetWindowText(u"0.01");  // runs the change handler, which takes it
  m_table->setScaleFactor(0.01);
}

BOOL OvPsTbEditGeneralPage::OnKillActive() {
  // The page can be left or confirmed while the edit still has the focus, as with the Enter key,
  // so the kill-focus check is repeated here.
  OnScaleFactorLeft();
  return CPropertyPage::OnKillActive();
}

// ---------------------------------------------------------------- colour entries and rows

ColorEntry::~ColorEntry() {
  // The entry owns its swatch. Combo items hold the same handle without owning it, so an entry has
  // to outlive its item or be replaced in the combo at once.
  if (swatch) DeleteObject(swatch);
}

// ---------------------------------------------------------------- form view

IMPLEMENT_DYNAMIC(OvPsTbEditFormViewPage, CPropertyPage)
BEGIN_MESSAGE_MAP(OvPsTbEditFormViewPage, CPropertyPage)
  ON_BN_CLICKED(IDC_ADD_STYLE, OnAddStyle)
  ON_BN_CLICKED(IDC_DELETE_STYLE, OnDeleteStyle)
  ON_BN_CLICKED(IDC_SAVE_AS, OnSaveAs)
  ON_BN_CLICKED(IDC_EDIT_LINEWEIGHTS, OnEditLineweights)
  ON_CONTROL_RANGE(EN_CHANGE, IDC_VIRTUAL_PEN, IDC_VIRTUAL_PEN, OnPenOrScreenChange)
  ON_CONTROL_RANGE(EN_CHANGE, IDC_SCREEN, IDC_SCREEN, OnPenOrScreenChange)
  ON_CONTROL_RANGE(EN_CHANGE, IDC_PHYSICAL_PEN, IDC_PHYSICAL_PEN, OnPenOrScreenChange)
  ON_EN_CHANGE(IDC_STYLE_DESCRIPTION, OnDescriptionChange)
  ON_NOTIFY(LVN_ITEMCHANGED, IDC_STYLE_LIST, OnItemChanged)
  ON_CBN_SELCHANGE(IDC_COLOR, OnColorChange)
  ON_CONTROL_RANGE(CBN_SELCHANGE, IDC_DITHER, IDC_ADAPTIVE, OnPropertyChange)
  ON_CONTROL_RANGE(CBN_SELCHANGE, IDC_LINETYPE, IDC_FILL_STYLE, OnPropertyChange)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

OvPsTbEditFormViewPage::OvPsTbEditFormViewPage() : CPropertyPage(IDD_FORM_VIEW_PAGE) {}
OvPsTbEditFormViewPage::~OvPsTbEditFormViewPage() = default;

OdString OvPsTbEditFormViewPage::text(uint32_t id) const { return pse::resourceString(id); }

void OvPsTbEditFormViewPage::DoDataExchange(CDataExchange* dx) {
  CPropertyPage::DoDataExchange(dx);
  DDX_Control(dx, IDC_DITHER, m_dither);
  DDX_Control(dx, IDC_GRAYSCALE, m_grayscale);
  DDX_Control(dx, IDC_LINETYPE, m_linetype);
  DDX_Control(dx, IDC_LINEWEIGHT, m_lineweight);
  DDX_Control(dx, IDC_END_STYLE, m_endStyle);
  DDX_Control(dx, IDC_JOIN_STYLE, m_joinStyle);
  DDX_Control(dx, IDC_FILL_STYLE, m_fillStyle);
  DDX_Control(dx, IDC_COLOR, m_color);
  DDX_Control(dx, IDC_STYLE_DESCRIPTION, m_description);
  DDX_Control(dx, IDC_PHYSICAL_PEN, m_physicalPen);
  DDX_Control(dx, IDC_VIRTUAL_PEN, m_virtualPen);
  DDX_Control(dx, IDC_SCREEN, m_screen);
  DDX_Control(dx, IDC_ADAPTIVE, m_adaptive);
  DDX_Control(dx, IDC_PHYSICAL_PEN_SPIN, m_physicalPenSpin);
  DDX_Control(dx, IDC_VIRTUAL_PEN_SPIN, m_virtualPenSpin);
  DDX_Control(dx, IDC_SCREEN_SPIN, m_screenSpin);
  DDX_Control(dx, IDC_STYLE_LIST, m_styles);
  DDX_Control(dx, IDC_ADD_STYLE, m_add);
  DDX_Control(dx, IDC_DELETE_STYLE, m_delete);
  DDX_Control(dx, IDC_EDIT_LINEWEIGHTS, m_editLineweights);
  DDX_Control(dx, IDC_SAVE_AS, m_saveAs);
}

std::unique_ptr<ColorEntry> OvPsTbEditFormViewPage::makeEntry(const char16_t* name, uint8_t r, uint8_t g, uint8_t b,
                                                              bool swatch) {
  auto entry = std::make_unique<ColorEntry>();
  entry->color = packed(r, g, b);
  std::u16string n(name ? name : u"");
  // The name is cut to 34 units for the entry's fixed array. The copy writes no terminator, so it
  // relies on the array being zero beyond the name.
  n.resize(std::min<size_t>(n.size(), 34));
  std::copy(n.begin(), n.end(), entry->name);
  if (swatch) {
    // The swatch has the size of the resource's swatch bitmap.
    int width = 13, height = 13;
    // When the resource bitmap cannot be loaded or measured, the swatch is 13 by 13 pixels. The
    // loaded bitmap serves for its size alone and is deleted again.
    if (HBITMAP shape = LoadBitmapW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDB_SWATCH))) {
      BITMAP info{};
      if (GetObjectW(shape, sizeof info, &info)) {
        width = info.bmWidth;
        height = info.bmHeight;
      }
      DeleteObject(shape);
    }
    entry->swatch = solidBitmap(width, height, r, g, b);
  }
  return entry;
}

// Builds nine entries: positions 0 to 7 with fixed colours, then the one that opens the colour
// dialog. Rows store positions into this list and the combo borrows its swatches, so it is built
// before either is filled.
void OvPsTbEditFormViewPage::buildColorList() {
  m_colors.clear();
  struct Standard {
    uint32_t id;
    bool host;
    uint8_t r, g, b;
  };
  // White in position 0 doubles as the mark for the object's own colour: a style whose colour bits
  // are 0xFFFFFF matches this entry, and OnColorChange clears the explicit-colour bit for it.
  const Standard standard[kStandardColors] = {
      {IDS_USE_OBJECT_COLOR, false, 255, 255, 255}, {34492, true, 255, 0, 0},   {34580, true, 255, 255, 0},
      {34410, true, 0, 255, 0},                     {34369, true, 0, 255, 255}, {34339, true, 0, 0, 255},
      {34449, true, 255, 0, 255},                   {35489, true, 0, 0, 0}};
  for (int i = 0; i < kStandardColors; ++i) {
    const Standard& s = standard[i];
    // Position 0 gets no swatch, since the object's own colour has no fixed sample to show.
    m_colors.push_back(makeEntry((s.host ? hostText(s.id) : text(s.id)).c_str(), s.r, s.g, s.b, i > 0));
  }
  auto dialog = makeEntry(text(IDS_SELECT_COLOR).c_str(), 0, 0, 0, false);
  // The resource picture itself becomes this entry's swatch and is deleted with the entry.
  dialog->swatch = LoadBitmapW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDB_SWATCH));
  m_colors.push_back(std::move(dialog));
}

StyleRowData* OvPsTbEditFormViewPage::makeRow(OvPsPlotStyle* style) {
  // The row belongs to the list item that stores its pointer. It is freed by OnDeleteStyle when
  // the item goes, or by OnDestroy for the items still there.
  auto* row = new StyleRowData;
  row->style = style;
  row->colors = &m_colors;
  const OvPsPlotStyleData data = dataOf(style);
  setRowColor(row, red(data.color), green(data.color), blue(data.color));
  return row;
}

// Leaves a row in one of two states: colorIndex names a standard entry and custom is null, or
// colorIndex is -1 and custom holds the colour. Pure red, 0xFF0000, gives index 1; 0xFF0001
// matches no entry and becomes custom. Other methods rely on one of the two being set.
void OvPsTbEditFormViewPage::setRowColor(StyleRowData* row, uint8_t r, uint8_t g, uint8_t b) {
  row->custom.reset();
  row->colorIndex = -1;
  for (int i = 0; i < kStandardColors; ++i)
    if (m_colors[i]->color == packed(r, g, b)) {
      row->colorIndex = i;
      return;
    }
  row->custom = makeEntry(text(IDS_CUSTOM_COLOR).c_str(), r, g, b, true);
}

StyleRowData* OvPsTbEditFormViewPage::rowData(int row) const {
  // A row of -1, as the list gives when it has no selection mark, yields null, so callers can pass
  // the mark on unchecked and test the result.
  return row < 0 ? nullptr : reinterpret_cast<StyleRowData*>(m_styles.GetItemData(row));
}

void OvPsTbEditFormViewPage::insertRow(int row, OvPsPlotStyle* style) {
  m_styles.SetRedraw(FALSE);
  // In a colour-dependent table the row number is also the image number, which holds because
  // OnInitDialog adds the icons in style order.
  const int at = m_table->isAciTableAvailable() ? m_styles.InsertItem(row, style->name().c_str(), row)
                                                : m_styles.InsertItem(row, style->name().c_str());
  m_styles.SetItemData(at, reinterpret_cast<DWORD_PTR>(makeRow(style)));
  m_styles.SetRedraw(TRUE);
}

// Lineweight i lands at position i + 1, because position 0 means the object's own weight. Clearing
// the combo also loses its selection, so the callers set it again.
void OvPsTbEditFormViewPage::fillLineweights() {
  m_lineweight.ResetContent();
  m_lineweight.AddString(text(IDS_USE_OBJECT).c_str());
  const bool inches = m_table->isDisplayCustomLineweightUnits();
  for (OdUInt32 i = 0; i < m_table->lineweightSize(); ++i) {
    OdString item;
    const double value = m_table->getLineweightAt(i);
    // Table values are in millimetres: 0.25 shows as "0.2500 mm", or divided by 25.4 as "0.0098''"
    // when the table displays inches.
    item.format(u"%.4f%s", inches ? value / 25.4 : value, inches ? u"''" : u" mm");
    m_lineweight.AddString(item.c_str());
  }
}

BOOL OvPsTbEditFormViewPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  PvPrompts::setDialogAndControlText(m_hWnd, IDD_FORM_VIEW_PAGE, pse::kResourceModule, true);
  if (!m_table) return FALSE;
  m_physicalPenSpin.SetBuddy(&m_physicalPen);
  // The three spin ranges repeat the bounds in OnPenOrScreenChange; changing one means changing
  // the other.
  m_physicalPenSpin.SetRange32(0, 32);
  m_virtualPenSpin.SetBuddy(&m_virtualPen);
  m_virtualPenSpin.SetRange32(0, 255);
  m_screenSpin.SetBuddy(&m_screen);
  m_screenSpin.SetRange32(0, 100);

  // The swatch bitmaps are loaded from the current resource module, so the editor's library has to
  // be current while the colour list is built.
  PSEResourceSentry sentry;
  buildColorList();
  const bool byColor = m_table->isAciTableAvailable();
  m_icons.Create(16, 16, ILC_COLOR24, 0, 16);
  for (OdUInt32 i = 0; byColor && i < m_table->plotStyleSize(); ++i) {
    // Style i stands for colour i + 1: the first style takes palette entry 1 and the 255th takes
    // entry 255. The mask keeps the index within 256 entries for a larger table.
    const OdUInt32 rgb = odcmAcadLightPalette()[(i + 1) & 0xFF];
    CBitmap icon;
    icon.Attach(solidBitmap(16, 16, red(rgb), green(rgb), blue(rgb)));
    // The image list keeps its own copy of the pixels, so the local bitmap may be deleted at the
    // end of the pass.
    m_icons.Add(&icon, static_cast<CBitmap*>(nullptr));
  }
  if (byColor) m_styles.SetImageList(&m_icons, LVSIL_SMALL);
  m_styles.InsertColumn(0, u"", LVCFMT_CENTER, 150);
  for (OdUInt32 i = 0; i < m_table->plotStyleSize(); ++i) insertRow(static_cast<int>(i), m_table->getPlotStyleAt(i).get());

  for (CComboBox* box : {&m_grayscale, &m_dither, &m_adaptive}) {
    // The order matters: position 0 is read as on and position 1 as off by showSelection and
    // OnPropertyChange.
    box->AddString(text(IDS_ON).c_str());
    box->AddString(text(IDS_OFF).c_str());
    box->SetCurSel(0);
  }
  // Here the position itself is the stored linetype value: 0 to 30 for the names and 31 for the
  // object's own linetype.
  for (int i = 0; i < 31; ++i) m_linetype.AddString(pse::kLinetypeNames[i]);
  m_linetype.AddString(text(IDS_USE_OBJECT).c_str());
  m_linetype.SetCurSel(31);
  fillLineweights();
  m_lineweight.SetCurSel(0);
  for (const auto& e : pse::kEndStyles) m_endStyle.AddString(text(e.stringId).c_str());
  for (const auto& e : pse::kJoinStyles) m_joinStyle.AddString(text(e.stringId).c_str());
  for (const auto& e : pse::kFillStyles) m_fillStyle.AddString(text(e.stringId).c_str());
  m_endStyle.SetCurSel(0);
  m_joinStyle.SetCurSel(0);
  m_fillStyle.SetCurSel(0);
  // Inserts the eight standard colours and the dialog entry in list order, so a row's colorIndex
  // can be used directly as a combo position.
  for (int i = 0; i <= kStandardColors; ++i) {
    ColorEntry& e = *m_colors[i];
    e.index = static_cast<uint8_t>(m_color.InsertBitmap(i, i == 0 ? nullptr : e.swatch, e.name));
  }
  m_color.SetCurSel(0);

  // Selecting the first row notifies OnItemChanged, which loads the style into the controls. It
  // has to follow the filling of the combos, or there would be no positions to select.
  m_styles.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  m_styles.SetSelectionMark(0);
  m_add.EnableWindow(!byColor);
  // Deleting starts off disabled. For a named table showSelection enables it once a row other than
  // the first is selected; for a colour-dependent table it leaves the buttons alone.
  m_delete.EnableWindow(FALSE);
  return TRUE;
}

void OvPsTbEditFormViewPage::removeCustomItem() {
  // Without a custom colour the combo has nine items. A tenth means the custom item stands at
  // position 8 and has pushed the dialog entry to 9, so removing position 8 restores the fixed
  // order.
  if (m_color.GetCount() > kStandardColors + 1) m_color.DeleteString(kStandardColors);
}

void OvPsTbEditFormViewPage::showRowColor(StyleRowData* row) {
  // The previous row's custom item goes first, so that at most one is present and the dialog entry
  // stays last.
  removeCustomItem();
  if (!row) return;
  if (row->custom) {
    m_color.InsertBitmap(kStandardColors, row->custom->swatch, row->custom->name);
    m_color.SetCurSel(kStandardColors);
  } else {
    m_color.SetCurSel(row->colorIndex);
  }
}

void OvPsTbEditFormViewPage::OnItemChanged(NMHDR* header, LRESULT* result) {
  *result = 0;
  const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
  const UINT selected = m_styles.GetSelectedCount();
  // Moving the selection also sends notices for rows that lose it. They are skipped when nothing
  // is selected at that moment or the count has not changed; going from three selected rows to two
  // does reload the controls.
  if (change->uNewState == 0 && (selected == 0 || selected == m_selection.size())) return;
  showSelection();
}

// Compares the selected styles with the first one, property by property. A property they share is
// shown, and one that differs leaves its control blank, so that mixed values are not mistaken for
// a common one.
void OvPsTbEditFormViewPage::showSelection() {
  // Setting an edit's text raises its change notice at once. The flag makes those handlers return;
  // otherwise a field blanked for differing pens would be read as 0 and written to the whole
  // selection.
  m_updating = true;
  m_selection.clear();
  int last = -1;
  POSITION pos = m_styles.GetFirstSelectedItemPosition();
  while (pos) {
    last = m_styles.GetNextSelectedItem(pos);
    if (StyleRowData* row = rowData(last)) m_selection.push_back(row->style);
  }
  if (m_selection.empty()) {
    m_updating = false;
    return;
  }
  const OvPsPlotStyleData first = dataOf(m_selection[0].get());
  OvPsPlotStyleData same = first;
  bool eq[12];
  std::fill(std::begin(eq), std::end(eq), true);
  bool sameDescription = true;
  for (size_t i = 1; i < m_selection.size(); ++i) {
    const OvPsPlotStyleData d = dataOf(m_selection[i].get());
    // Each slot belongs to one control and, once false, stays false. The two policy bits are
    // compared apart, so styles can agree on dithering while they differ on grayscale.
    eq[0] &= (d.colorPolicy & kDither) == (first.colorPolicy & kDither);
    eq[1] &= (d.colorPolicy & kGrayscale) == (first.colorPolicy & kGrayscale);
    eq[2] &= d.adaptiveLinetype == first.adaptiveLinetype;
    eq[3] &= d.physicalPenNumber == first.physicalPenNumber;
    eq[4] &= d.virtualPenNumber == first.virtualPenNumber;
    eq[5] &= d.screen == first.screen;
    eq[6] &= d.linetype == first.linetype;
    // The weight is a floating-point field that holds a combo position, hence the comparison as
    // integers.
    eq[7] &= static_cast<int>(d.lineweight) == static_cast<int>(first.lineweight);
    eq[8] &= d.endStyle == first.endStyle;
    eq[9] &= d.joinStyle == first.joinStyle;
    eq[10] &= d.fillStyle == first.fillStyle;
    // Just the colour bits count; a different top byte alone does not make the colours differ.
    eq[11] &= (d.color & 0xFFFFFFu) == (first.color & 0xFFFFFFu);
    sameDescription &= m_selection[i]->description() == m_selection[0]->description();
  }
  // Position -1 clears a combo's selection and leaves it blank.
  m_dither.SetCurSel(eq[0] ? ((same.colorPolicy & kDither) ? 0 : 1) : -1);
  m_grayscale.SetCurSel(eq[1] ? ((same.colorPolicy & kGrayscale) ? 0 : 1) : -1);
  m_adaptive.SetCurSel(eq[2] ? (same.adaptiveLinetype ? 0 : 1) : -1);
  const struct {
    bool equal;
    int value;
    CSpinButtonCtrl* spin;
    CEdit* edit;
  } numbers[] = {{eq[3], same.physicalPenNumber, &m_physicalPenSpin, &m_physicalPen},
                 {eq[4], same.virtualPenNumber, &m_virtualPenSpin, &m_virtualPen},
                 {eq[5], same.screen, &m_screenSpin, &m_screen}};
  for (const auto& n : numbers) {
    if (n.equal) {
      n.spin->SetPos32(n.value);
      OdString shown;
      shown.format(u"%d", n.value);
      n.edit->SetWindowText(shown.c_str());
    } else {
      n.edit->SetWindowText(u"");
    }
  }
  m_linetype.SetCurSel(eq[6] ? same.linetype : -1);
  m_lineweight.SetCurSel(eq[7] ? static_cast<int>(same.lineweight) : -1);
  m_endStyle.SetCurSel(eq[8] ? same.endStyle : -1);
  // Join values do not follow the combo order and go through a lookup, while fill values are
  // offset by kFillBase. OnPropertyChange applies the reverse of both.
  m_joinStyle.SetCurSel(eq[9] ? pse::joinPositionOfValue(same.joinStyle) : -1);
  m_fillStyle.SetCurSel(eq[10] ? same.fillStyle - pse::kFillBase : -1);
  m_description.SetWindowText(sameDescription ? m_selection[0]->description().c_str() : u"");
  if (eq[11]) {
    // The selected rows share one colour at this point, so the last row visited can speak for
    // them.
    showRowColor(rowData(last));
  } else {
    removeCustomItem();
    m_color.SetCurSel(-1);
  }

  if (!m_table->isAciTableAvailable()) {
    m_add.EnableWindow(TRUE);
    // The list hands out selected rows in ascending order, so a last row of 0 means that the first
    // is selected alone. With rows 0 and 3 selected, last is 3 and the controls stay enabled.
    const bool firstAlone = last == 0;
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
      ::EnableWindow(child, !firstAlone);
    if (firstAlone) {
      // With the page's children disabled for the first style, the list is switched back on so
      // that the user can move to another row, together with the three actions that do not change
      // this style.
      for (CWnd* keep : std::initializer_list<CWnd*>{&m_styles, &m_add, &m_editLineweights, &m_saveAs})
        keep->EnableWindow(TRUE);
    }
  }
  m_updating = false;
}

// Stores one combo's new position in every selected style and leaves their other properties as
// they were, so a mixed selection keeps its remaining differences. No m_updating test is needed,
// as setting a combo's position from code sends no selection notice.
void OvPsTbEditFormViewPage::OnPropertyChange(UINT id) {
  CComboBox* box = static_cast<CComboBox*>(GetDlgItem(static_cast<int>(id)));
  if (!box) return;
  const int p = box->GetCurSel();
  // A blank combo carries no value to store.
  if (p < 0) return;
  for (const OvPsPlotStylePtr& style : m_selection) {
    OvPsPlotStyleData d = dataOf(style.get());
    switch (id) {
    case IDC_DITHER: d.colorPolicy = static_cast<uint16_t>(p == 0 ? d.colorPolicy | kDither : d.colorPolicy & ~kDither); break;
    case IDC_GRAYSCALE:
      d.colorPolicy = static_cast<uint16_t>(p == 0 ? d.colorPolicy | kGrayscale : d.colorPolicy & ~kGrayscale);
      break;
    case IDC_ADAPTIVE: d.adaptiveLinetype = p == 0; break;
    case IDC_LINETYPE: d.linetype = static_cast<int16_t>(p); break;
    // The position is the stored weight: 0 for the object's own, i + 1 for entry i of the table's
    // list.
    case IDC_LINEWEIGHT: d.lineweight = p; break;
    case IDC_END_STYLE: d.endStyle = static_cast<int16_t>(p); break;
    case IDC_JOIN_STYLE: d.joinStyle = static_cast<int16_t>(pse::joinValueOfPosition(p)); break;
    case IDC_FILL_STYLE: d.fillStyle = static_cast<int16_t>(p + pse::kFillBase); break;
    default: return;
    }
    style->setData(d);
  }
}

void OvPsTbEditFormViewPage::OnPenOrScreenChange(UINT id) {
  if (m_updating) return;
  // Rewriting the text or moving the spin below can raise this same notice again; the flag ends
  // that second call at once.
  m_updating = true;
  CEdit* edit = id == IDC_PHYSICAL_PEN ? &m_physicalPen : id == IDC_VIRTUAL_PEN ? &m_virtualPen : &m_screen;
  CSpinButtonCtrl* spin = id == IDC_PHYSICAL_PEN ? &m_physicalPenSpin : id == IDC_VIRTUAL_PEN ? &m_virtualPenSpin : &m_screenSpin;
  const int bound = id == IDC_PHYSICAL_PEN ? 32 : id == IDC_VIRTUAL_PEN ? 255 : 100;
  CString typed;
  edit->GetWindowText(typed);
  const OdString zero = text(IDS_AUTOMATIC);
  // The text for automatic stands for 0 and is translated before the number is read.
  const std::string narrow = typed.GetString() == std::u16string(zero.c_str()) ? "0" : win::utf16ToUtf8(typed.GetString());
  long value = std::strtol(narrow.c_str(), nullptr, 10);
  // Out of range becomes 0 and is not clamped to the nearest bound: 33 for a physical pen turns
  // into 0, while 32 is kept.
  if (value < 0 || value > bound) value = 0;
  // The spin follows its buddy's number, as it reads it from the buddy.
  if (spin->GetPos32() != value) spin->SetPos32(static_cast<int>(value));
  for (const OvPsPlotStylePtr& style : m_selection) {
    OvPsPlotStyleData d = dataOf(style.get());
    if (id == IDC_PHYSICAL_PEN) d.physicalPenNumber = static_cast<int16_t>(value);
    else if (id == IDC_VIRTUAL_PEN) d.virtualPenNumber = static_cast<int16_t>(value);
    else d.screen = static_cast<int16_t>(value);
    style->setData(d);
  }
  // The text is only rewritten when it is not what it shows already, so typing goes on where it was.
  OdString shown = zero;
  if (spin->GetPos32() != 0) shown.format(u"%ld", value);
  if (std::u16string(typed.GetString()) != std::u16string(shown.c_str())) edit->SetWindowText(shown.c_str());
  m_updating = false;
}

void OvPsTbEditFormViewPage::OnDescriptionChange() {
  // Loading a selection into the controls must not write the shown text back, least of all the
  // blank one used for differing descriptions.
  if (m_updating) return;
  StyleRowData* row = rowData(m_styles.GetSelectionMark());
  if (!row) return;
  CString typed;
  m_description.GetWindowText(typed);
  row->style->setDescription(typed.GetString());
}

void OvPsTbEditFormViewPage::OnColorChange() {
  const int p = m_color.GetCurSel();
  const int mark = m_styles.GetSelectionMark();
  StyleRowData* marked = rowData(mark);
  if (p < 0 || !marked) return;
  // The marked row comes first and is skipped in the loop, so it is handled once even when it is
  // also selected.
  std::vector<StyleRowData*> rows{marked};
  POSITION pos = m_styles.GetFirstSelectedItemPosition();
  while (pos) {
    const int r = m_styles.GetNextSelectedItem(pos);
    if (r != mark) rows.push_back(rowData(r));
  }
  // The dialog entry is always the last item, at position 8 or, with a custom item before it, at
  // 9. That is why the count is tested before the standard positions.
  if (p == m_color.GetCount() - 1) {
    // The host's colour dialog, with the host's texts as the current resources while it runs.
    static HMODULE hostResources = LoadLibraryW(u"orvares.dll");
    HINSTANCE previous = AfxGetResourceHandle();
    if (hostResources) AfxSetResourceHandle(hostResources);
    IOrvaIOManager* io = getIOManagerInterface(nullptr);
    OdCmColor initial;
    initial.setColorIndex(7);
    OdCmColor chosen;
    const bool ok = io && io->colorDialog(4, initial, m_hWnd, chosen);
    // The editor's resources come back before either outcome is handled, since building a custom
    // entry loads its text and swatch.
    AfxSetResourceHandle(previous);
    // A cancelled dialog changes no style.
    if (!ok) {
      // The combo still stands on the dialog entry, so the marked row's colour is selected again.
      showRowColor(marked);
      return;
    }
    for (StyleRowData* row : rows) setRowColor(row, chosen.red(), chosen.green(), chosen.blue());
    // setRowColor may have deleted the swatch that the combo's custom item was showing; this
    // replaces the item before it is drawn again.
    showRowColor(marked);
  } else if (p >= kStandardColors) {
    return;  // the custom item itself
  } else {
    for (StyleRowData* row : rows) {
      row->custom.reset();
      row->colorIndex = p;
    }
    removeCustomItem();
  }
  // The rows handled above now share one colour, so the marked row gives the value for the whole
  // selection.
  const uint32_t c = marked->colorIndex >= 0 ? m_colors[static_cast<size_t>(marked->colorIndex)]->color
                                             : marked->custom->color;
  for (const OvPsPlotStylePtr& style : m_selection) {
    OvPsPlotStyleData d = dataOf(style.get());
    d.color = kByColor | c;
    // White stores the object's own colour by clearing the explicit-colour bit; another colour
    // sets it. The dither and grayscale bits are untouched.
    d.colorPolicy = static_cast<uint16_t>(c == 0xFFFFFFu ? d.colorPolicy & ~kExplicitColor : d.colorPolicy | kExplicitColor);
    style->setData(d);
  }
}

void OvPsTbEditFormViewPage::OnSaveAs() {
  const bool byColor = m_table->isAciTableAvailable();
  const std::u16string extension = byColor ? u".ctb" : u".stb";
  auto endsWith = [&](const std::u16string& name) {
    return name.size() >= extension.size() &&
           win::toLower(name.substr(name.size() - extension.size())) == extension;
  };
  auto trimmed = [](std::u16string text) {
    const size_t first = text.find_first_not_of(u" \t");
    if (first == std::u16string::npos) return std::u16string();
    return text.substr(first, text.find_last_not_of(u" \t") - first + 1);
  };
  // The dialog starts from the table's path without its extension, so "a.ctb" is offered as "a".
  // The cut to 259 units leaves room for the terminator in a MAX_PATH buffer.
  std::u16string start = trimmed(m_path.c_str());
  if (endsWith(start)) start.resize(start.size() - extension.size());
  if (start.size() > 259) start.resize(259);
  CFileDialog dialog(FALSE, nullptr, start.c_str(),
                     OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                     byColor ? u"Color-Dependent Style Table Files (*.ctb)|*.ctb||" : u"Style Table Files (*.stb)|*.stb||",
                     this);
  dialog.m_ofn.lpstrTitle = u"Save As";
  if (dialog.DoModal() != IDOK) return;
  std::u16string chosen = trimmed(dialog.GetPathName().GetString());
  // The extension follows the kind of table: a typed "a" becomes "a.ctb" for a colour-dependent
  // one, and an ending in capitals is accepted as it is.
  if (!endsWith(chosen)) chosen += extension;
  OvPlUtils::writeTable(OdString(chosen.c_str()), OvPsPlotStyleTablePtr(m_table));
}

void OvPsTbEditFormViewPage::OnEditLineweights() {
  const int position = m_lineweight.GetCurSel();
  // Combo position 3 is entry 2 of the table's list. The object's own weight opens the dialog on
  // entry 0, and a blank combo passes -1.
  OvPsEditLineweightDlg dialog(m_table, position > 0 ? position - 1 : position == 0 ? 0 : -1, this);
  if (dialog.DoModal() != IDOK) return;
  fillLineweights();
  // Refilling dropped the selection, so it is taken from the first selected style. A combo that
  // was blank for mixed weights stays blank.
  if (position >= 0 && !m_selection.empty())
    m_lineweight.SetCurSel(static_cast<int>(dataOf(m_selection[0].get()).lineweight));
}

void OvPsTbEditFormViewPage::OnAddStyle() {
  OvPsNewStyleDlg dialog(m_table, this);
  // The result is not needed, because on OK the dialog calls addStyle itself.
  dialog.DoModal();
}

void OvPsTbEditFormViewPage::addStyle(const OdString& name) {
  m_selection.clear();
  OvPsPlotStylePtr style = m_table->addNewPlotStyle(name);
  if (style.isNull()) return;
  m_selection.push_back(style);
  OvPsPlotStyleData d = dataOf(style.get());
  // A new style starts with both pens at 0 and weight position 0, the object's own weight.
  d.physicalPenNumber = 0;
  d.virtualPenNumber = 0;
  d.lineweight = 0.0;
  style->setData(d);
  const int row = m_styles.GetItemCount();
  // The row goes to the end of the list and has to exist before it is selected, since the
  // selection handler reads its row data.
  insertRow(row, style.get());
  m_styles.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
  m_styles.SetSelectionMark(row);
  m_styles.SetFocus();
}

void OvPsTbEditFormViewPage::OnDeleteStyle() {
  // The table is asked first; the loop below then looks up which styles it really gave up and
  // removes just their rows.
  for (const OvPsPlotStylePtr& style : m_selection) m_table->delPlotStyle(style.get());
  int lastRemoved = -1;
  // Running from the bottom keeps the numbers of the rows still to be visited valid after a
  // deletion.
  for (int r = m_styles.GetItemCount() - 1; r >= 0; --r) {
    if (!(m_styles.GetItemState(r, LVIS_SELECTED) & LVIS_SELECTED)) continue;
    StyleRowData* row = rowData(r);
    // The table keeps its first style: its row stays.
    if (m_table->findPlotStyle(row->style->name()).get() == row->style) continue;
    if (lastRemoved < 0) lastRemoved = r;
    // The item goes before its data, so the list never holds a pointer to a freed row.
    m_styles.DeleteItem(r);
    delete row;
  }
  m_selection.clear();
  if (lastRemoved >= 0) {
    // Selects the row above the lowest one removed, within what is left: of five rows, removing 3
    // and 4 leaves three, and min(3, 2) selects row 2.
    const int next = std::max(0, std::min(lastRemoved - 1, m_styles.GetItemCount() - 1));
    m_styles.SetItemState(next, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_styles.SetSelectionMark(next);
  }
  m_styles.SetFocus();
}

void OvPsTbEditFormViewPage::OnDestroy() {
  for (int r = 0; r < m_styles.GetItemCount(); ++r) {
    delete rowData(r);
    // The pointer is cleared along with its row, so a later notice from the list finds null and
    // not freed memory.
    m_styles.SetItemData(r, 0);
  }
  m_colors.clear();
  CPropertyPage::OnDestroy();
}

// ---------------------------------------------------------------- naming dialog

BEGIN_MESSAGE_MAP(OvPsNewStyleDlg, CDialog)
  ON_EN_CHANGE(IDC_NEW_NAME, OnNameChange)
END_MESSAGE_MAP()

OvPsNewStyleDlg::OvPsNewStyleDlg(OvPsPlotStyleTable* table, OvPsTbEditFormViewPage* page)
    : CDialog(IDD_NEW_STYLE, page), m_table(table), m_page(page) {}

BOOL OvPsNewStyleDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  PvPrompts::setDialogAndControlText(m_hWnd, IDD_NEW_STYLE, pse::kResourceModule, true);
  OdString name;
  // The suggested name is formatted with the current style count, which is 1 for a table that
  // holds just its first style. Setting the text raises OnNameChange, so the suggestion is checked
  // like a typed name.
  name.format(pse::resourceString(IDS_NEW_STYLE).c_str(), static_cast<int>(m_table->plotStyleSize()));
  SetDlgItemText(IDC_NEW_NAME, name.c_str());
  return TRUE;
}

void OvPsNewStyleDlg::OnNameChange() {
  CString typed;
  GetDlgItemText(IDC_NEW_NAME, typed);
  CWnd* ok = GetDlgItem(IDOK);
  if (typed.IsEmpty()) {
    if (ok) ok->EnableWindow(FALSE);
    return;
  }
  // Names are compared in lower case, so "normal" counts as taken when the table has "Normal".
  const std::u16string lower = win::toLower(typed.GetString());
  bool taken = false;
  for (OdUInt32 i = 0; i < m_table->plotStyleSize() && !taken; ++i)
    taken = win::toLower(m_table->getPlotStyleAt(i)->name().c_str()) == lower;
  if (taken) {
    OdString message;
    message.format(pse::resourceString(IDS_NAME_TAKEN).c_str(), typed.GetString());
    SetDlgItemText(IDC_NAME_TAKEN, message.c_str());
  }
  for (int id : {IDC_NAME_TAKEN, IDC_NAME_HINT})
    if (CWnd* w = GetDlgItem(id)) w->ShowWindow(taken ? SW_SHOW : SW_HIDE);
  if (ok) ok->EnableWindow(!taken);
}

void OvPsNewStyleDlg::OnOK() {
  CString typed;
  GetDlgItemText(IDC_NEW_NAME, typed);
  std::u16string name(typed.GetString());
  // A name is cut to 99 units before the page adds the style.
  if (name.size() > 99) name.resize(99);
  EndDialog(IDOK);
  m_page->addStyle(OdString(name.c_str()));
}
