/*
 * Fills, draws and evaluates an owner-drawn colour list whose colour entries carry their packed
 * colour as item data. fill() adds the fixed entries and then the choosing entry, which the other
 * methods know by its last position alone, so nothing may be added behind it. selectedColor()
 * opens the host's dialog for that entry and hands the chosen colour to addColor(), which reuses
 * or inserts an entry and selects it. DrawItem() turns the item data back into a paint, but finds
 * ByLayer by its text and paints it in a layer's colour.
 */
#include "SimpleColorComboBox.h"

#include <array>

#include "AciToColorRef.h"
#include "CompareStringsNoCase.h"
#include "DbSymbolTable.h"
#include "OrvaInterfaces.h"
#include "OvDoc.h"
#include "QuickSelectState.h"
#include "win/text.h"

namespace {

// The host texts of the entries and the index colours they stand for, in list order.
struct Entry {
  uint32_t textId;
  int index;  // as a colour takes it: 256 ByLayer, 0 ByBlock
};
const Entry kEntries[] = {{29014, 256}, {29016, 0}, {29010, 1}, {29008, 2}, {29006, 3},
                          {29004, 4}, {29002, 5}, {29012, 6}, {29000, 7}};
// Subscripted by colour index less one: index 1 takes 29010, index 7 takes 29000.
const uint32_t kBasicNames[] = {29010, 29008, 29006, 29004, 29002, 29012, 29000};
constexpr uint32_t kChooseText = 28998;
constexpr COLORREF kChoosePaint = 0x808000;
// The system's numbers of the edit part of a combo box's items and of the inactive caption's text colour.
constexpr UINT kItemIsEditPart = 0x1000;
constexpr int kInactiveCaptionText = 19;

// The index palette: entries 1 to 255 the standard index colours, 256 black; red, green, blue.
const std::array<COLORREF, 257>& indexPalette() {
  static const std::array<COLORREF, 257> palette = [] {
    std::array<COLORREF, 257> p{};
    for (int i = 1; i <= 255; ++i) {
      // The lookup has red in bits 16 to 23 while a COLORREF has it in the low byte, so the
      // channels are taken apart and packed again.
      const OdUInt32 rgb = OdCmEntityColor::lookUpRGB(static_cast<OdUInt8>(i));
      p[i] = RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    }
    p[256] = RGB(0, 0, 0);
    return p;
  }();
  return palette;
}

bool sameNoCase(const CString& a, const CString& b) {
  return CompareStringsNoCase(OdString(a.GetString()), OdString(b.GetString())) == 0;
}

// An entry's data is the colour it stands for, method and value packed, not its paint: many true colours
// and index colours share one paint (255,0,0 is index 1 and index 10), so the paint cannot give it back.
DWORD_PTR dataOf(const OdCmEntityColor& color) { return color.color(); }

OdCmEntityColor colorOf(DWORD_PTR data) {
  OdCmEntityColor color;
  color.setColor(static_cast<OdUInt32>(data));
  return color;
}

// The swatch of an entry other than ByLayer's and the last.
COLORREF paintOf(const OdCmEntityColor& color) {
  // ByBlock has no colour of its own and paints as index 7. ByLayer falls to the default here;
  // DrawItem() replaces that paint.
  switch (color.colorMethod()) {
    case OdCmEntityColor::kByColor: return RGB(color.red(), color.green(), color.blue());
    case OdCmEntityColor::kByACI: return AciToColorRef(color.colorIndex());
    case OdCmEntityColor::kByBlock: return AciToColorRef(7);
    default: return 0;
  }
}

}  // namespace

// The lowest matching index wins: 255,0,0 gives 1 although index 10 has the same paint. Entry 0 is
// not compared, since 0 is the answer for no match.
int CSimpleColorComboBox::paletteIndex(COLORREF color) {
  const auto& palette = indexPalette();
  const COLORREF rgb = color & 0xFFFFFF;
  for (int i = 1; i <= 256; ++i)
    if (palette[i] == rgb) return i;
  return 0;
}

void CSimpleColorComboBox::fill() {
  if (m_filled) return;
  for (const Entry& e : kEntries) {
    const int at = AddString(qselect::hostText(e.textId).c_str());
    if (at < 0) return;
    OdCmEntityColor color;
    // Index 256 or 0 sets the method to ByLayer or ByBlock, so the packed data tells these entries
    // from the true index colours.
    color.setColorIndex(static_cast<OdInt16>(e.index));
    SetItemData(at, dataOf(color));
  }
  const int last = AddString(qselect::hostText(kChooseText).c_str());
  if (last < 0) return;
  m_filled = true;
  // Kept for DrawItem(), which compares an entry's text with it to find ByLayer.
  m_byLayerText = qselect::hostText(29014, u"BYLAYER").c_str();
  m_byBlockText = qselect::hostText(29016, u"BYBLOCK").c_str();
}

OdCmColor CSimpleColorComboBox::selectedColor() {
  const int at = GetCurSel();
  // In an empty list this is -1, the same as GetCurSel() without a selection; the tests for at >=
  // 0 keep that case out of both branches, and the earlier colour is answered.
  const int last = GetCount() - 1;
  if (at >= 0 && at < last) {
    CString text;
    GetLBText(at, text);
    if (!text.IsEmpty()) {
      OdCmColor color;
      color.setColor(colorOf(GetItemData(at)).color());
      color.setNames(OdString(text.GetString()));
      m_selectedColor = color;
    }
  } else if (at == last && at >= 0) {
    OdEdCommandContextPtr context = OrvaEdCommandContext::createObject(nullptr, getOrvaInterfaces());
    DDColorParameters parameters;
    // Without a GUI manager, or with a code other than 5100, m_selectedColor stays as it was.
    if (IOrvaGUIManager* gui = getGUIManagerInterface(context.get());
        gui && gui->colorDialog(parameters, GetParent() ? GetParent()->GetSafeHwnd() : nullptr) == 5100) {
      OdCmColor chosen;
      parameters.getData(chosen);
      addColor(chosen);
      m_selectedColor = chosen;
      // addColor() works on a copy, so a name it made up is not in `chosen`; the name is read back
      // from the entry it selected.
      if (const int now = GetCurSel(); now >= 0) {
        CString name;
        GetLBText(now, name);
        m_selectedColor.setNames(OdString(name.GetString()));
      }
    }
  }
  return m_selectedColor;
}

void CSimpleColorComboBox::addColor(OdCmColor color) {
  if (color.colorMethod() == OdCmEntityColor::kNone) {
    SetCurSel(-1);
    return;
  }
  std::u16string name = color.colorName().c_str();
  if (name.empty()) {
    switch (color.colorMethod()) {
      case OdCmEntityColor::kByLayer: name = qselect::hostText(29014); break;
      case OdCmEntityColor::kByBlock: name = qselect::hostText(29016); break;
      case OdCmEntityColor::kByColor:
        name = win::format(u"rgb:%d,%d,%d", color.red(), color.green(), color.blue());
        break;
      case OdCmEntityColor::kByACI: {
        const int index = color.colorIndex();
        // Index 3 is named by host text 29006, index 25 becomes "Color 25".
        name = index >= 1 && index <= 7 ? qselect::hostText(kBasicNames[index - 1]) : win::format(u"Color %d", index);
        break;
      }
      default: break;
    }
    color.setNames(OdString(name));
  }
  // An entry of the same colour that begins with the name, ignoring case ("Color 25" is not "Color 255").
  int found = -1;
  for (int i = 0; i < GetCount() && found < 0; ++i) {
    // The packed colours must agree, not the paints: rgb 255,0,0 and index 1 look alike but get
    // separate entries.
    if (colorOf(GetItemData(i)).color() != color.color()) continue;
    CString text;
    GetLBText(i, text);
    const std::u16string t = text.GetString();
    if (t.size() >= name.size() && CompareStringsNoCase(OdString(t.substr(0, name.size())), OdString(name)) == 0)
      found = i;
  }
  if (found < 0) {
    const int last = GetCount() - 1;
    // Inserting at the last position pushes the choosing entry down and keeps it last: with the
    // ten entries of fill() the new colour takes position 9 and the choosing entry moves to 10.
    found = InsertString(last < 0 ? 0 : last, name.c_str());
    if (found < 0) return;
    SetItemData(found, dataOf(color.entityColor()));
  }
  SetCurSel(found);
}

void CSimpleColorComboBox::DrawItem(LPDRAWITEMSTRUCT item) {
  COrvaDoc* document = CastToOrvaDoc(curDoc());
  OdDbDatabase* database = document ? document->database() : nullptr;
  if (!database) return;
  CDC* dc = CDC::FromHandle(item->hDC);
  COLORREF back = GetSysColor(COLOR_WINDOW), fore = GetSysColor(COLOR_WINDOWTEXT);
  const bool editPart = (item->itemState & kItemIsEditPart) != 0;
  if ((item->itemState & ODS_SELECTED) && !editPart) {
    back = GetSysColor(COLOR_HIGHLIGHT);
    // The complement of the window text colour, cut to 24 bits: black text turns white on the
    // highlight.
    fore = ~GetSysColor(COLOR_WINDOWTEXT) & 0xFFFFFF;
  }
  dc->FillSolidRect(&item->rcItem, back);
  if ((item->itemState & ODS_FOCUS) && !editPart) dc->DrawFocusRect(&item->rcItem);
  const int width = item->rcItem.right - item->rcItem.left;
  CRect swatch(item->rcItem);
  swatch.DeflateRect(2, 2);
  // For an item 200 wide the swatch runs from 2 to 52 and the text starts at 54.
  swatch.right = swatch.left + width / 4;
  // Item -1 means there is no entry to draw; the background is already filled by then, so the
  // field still gets cleared.
  if (item->itemID == static_cast<UINT>(-1)) return;

  CString text;
  GetLBText(static_cast<int>(item->itemID), text);
  const bool chooses = static_cast<int>(item->itemID) == GetCount() - 1;
  COLORREF paint = chooses ? kChoosePaint : paintOf(colorOf(item->itemData));
  // A disabled item takes one system colour for text and swatch, and the layer lookup is skipped.
  if (item->itemState & ODS_DISABLED) {
    paint = fore = GetSysColor(kInactiveCaptionText);
  } else if (sameNoCase(text, m_byLayerText)) {
    OdCmColor layerColor = m_byLayerColor;
    if (!m_useByLayerColor) {
      layerColor = OdCmColor();
      std::u16string layerName;
      IOrvaSysvarManager* vars = getSysvarManagerInterface(nullptr);
      // The current layer is read at each drawing, so a change of CLAYER or of the layer's colour
      // shows at the next repaint.
      if (vars && vars->getString(u"CLAYER", layerName, database) == 5100) {
        OdDbLayerTablePtr layers = OdDbLayerTable::cast(database->getLayerTableId().openObject());
        OdDbLayerTableRecordPtr layer =
            layers.isNull() ? OdDbLayerTableRecordPtr()
                            : OdDbLayerTableRecord::cast(layers->getAt(OdString(layerName)).openObject());
        if (!layer.isNull()) layerColor = layer->color();
      }
    }
    paint = RGB(layerColor.red(), layerColor.green(), layerColor.blue());
  }

  HGDIOBJ oldFont = SelectObject(item->hDC, GetStockObject(DEFAULT_GUI_FONT));
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(fore);
  std::u16string shown = text.GetString();
  // Shows what follows the first "$": "A$Red" appears as "Red". The search starts at position 1,
  // so a leading "$" does not count.
  if (const size_t dollar = shown.find(u'$', 1); dollar != std::u16string::npos) shown = shown.substr(dollar + 1);
  dc->TextOut(item->rcItem.left + width / 4 + 4, item->rcItem.top + 2, shown.c_str(), static_cast<int>(shown.size()));
  // The device context belongs to the caller, so its own font is selected again.
  SelectObject(item->hDC, oldFont);
  dc->FillSolidRect(&swatch, paint & 0xFFFFFF);
  CBrush black;
  black.CreateSolidBrush(RGB(0, 0, 0));
  dc->FrameRect(&swatch, &black);
}
