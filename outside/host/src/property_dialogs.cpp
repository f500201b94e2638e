// The I/O manager's property dialogs: a drawing's linetypes, the lineweights and a transparency, each a
// small template of OrvaRes.dll, and the lineweights' texts.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "DbSymbolTable.h"
#include "OvHostInterfaces.h"
#include "ui/gdi.h"
#include "HostImpl.h"
#include "OdError.h"
#include "sds.h"
#include "ui/afx.h"
#include "win/module.h"

namespace {

constexpr int kChoiceList = 1001;
constexpr int kPercentEdit = 1001;

// The lineweights a layer can have, in the order the dialog lists them.
constexpr std::array<int32_t, 27> kLineweights = {-1, -2, -3, 0,  5,  9,  13, 15,  18,  20,  25,  30,  35, 40,
                                                  50, 53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};

// A dialog of the host's resource library, run with it as the current resources.
INT_PTR runHostDialog(CDialog& dialog) {
  static HMODULE resources = LoadLibraryW(u"OrvaRes.dll");
  const HINSTANCE saved = AfxGetResourceHandle();
  if (resources) AfxSetResourceHandle(reinterpret_cast<HINSTANCE>(resources));
  const INT_PTR result = dialog.DoModal();
  AfxSetResourceHandle(saved);
  return result;
}

// A list of texts to choose one from.
class ChoiceDialog : public CDialog {
public:
  ChoiceDialog(UINT templateId, std::vector<std::u16string> texts, int chosen, CWnd* owner)
      : CDialog(templateId, owner), texts(std::move(texts)), chosen(chosen) {}
  std::vector<std::u16string> texts;
  int chosen;

protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    auto* list = static_cast<CListBox*>(GetDlgItem(kChoiceList));
    if (!list) return TRUE;
    for (const std::u16string& text : texts) list->AddString(text.c_str());
    list->SetCurSel(chosen);
    return TRUE;
  }
  void OnOK() override {
    if (auto* list = static_cast<CListBox*>(GetDlgItem(kChoiceList))) chosen = list->GetCurSel();
    if (chosen < 0) return;  // nothing chosen: the dialog stays
    CDialog::OnOK();
  }
  void onDoubleClick() { OnOK(); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ChoiceDialog, CDialog)
  ON_LBN_DBLCLK(kChoiceList, onDoubleClick)
END_MESSAGE_MAP()

class TransparencyDialog : public CDialog {
public:
  TransparencyDialog(int32_t percent, CWnd* owner) : CDialog(12013, owner), percent(percent) {}
  int32_t percent;

protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    SetDlgItemInt(kPercentEdit, static_cast<UINT>(percent < 0 ? 0 : percent), FALSE);
    return TRUE;
  }
  void OnOK() override {
    char16_t text[32] = {};
    GetDlgItemText(kPercentEdit, text, 32);
    std::u16string value(text);
    const bool digits = !value.empty() && value.size() <= 2 && value.find_first_not_of(u"0123456789") == std::u16string::npos;
    const int32_t number = digits ? std::stoi(std::string(value.begin(), value.end())) : -1;
    if (number < 0 || number > 90) {
      AfxMessageBox(u"The transparency must be a whole number from 0 to 90.", MB_OK);
      return;
    }
    percent = number;
    CDialog::OnOK();
  }
};

}  // namespace

int32_t ovhost::lineweightText(int32_t lineweight, std::u16string& text) {
  if (lineweight == -1) text = u"ByLayer";
  else if (lineweight == -2) text = u"ByBlock";
  else if (lineweight == -3) text = u"Default";
  else {
    bool known = false;
    for (int32_t value : kLineweights) known = known || value == lineweight;
    if (!known) return RTERROR;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f mm", lineweight / 100.0);
    text = std::u16string(buffer, buffer + std::strlen(buffer));
  }
  return RTNORM;
}

int32_t ovhost::runLinetypeDialog(OdDbDatabase* database, OdDbObjectId& linetype, HWND owner) {
  if (!database) return RTERROR;
  std::vector<std::u16string> names;
  std::vector<OdDbObjectId> ids;
  int chosen = -1;
  OdDbSymbolTablePtr table = database->getLinetypeTableId().safeOpenObject();
  for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
    OdDbSymbolTableRecordPtr record = OdDbSymbolTableRecord::cast(it->getRecordId().openObject());
    if (record.isNull()) continue;
    if (it->getRecordId() == linetype) chosen = static_cast<int>(ids.size());
    names.push_back(record->getName().c_str());
    ids.push_back(it->getRecordId());
  }
  ChoiceDialog dialog(12011, names, chosen, CWnd::FromHandle(owner));
  if (runHostDialog(dialog) != IDOK || dialog.chosen < 0) return RTCAN;
  linetype = ids[static_cast<size_t>(dialog.chosen)];
  return RTNORM;
}

int32_t ovhost::runLineweightDialog(int32_t lineweight, HWND owner, int32_t& chosen) {
  std::vector<std::u16string> texts;
  int current = -1;
  for (int32_t value : kLineweights) {
    if (value == lineweight) current = static_cast<int>(texts.size());
    std::u16string text;
    lineweightText(value, text);
    texts.push_back(text);
  }
  ChoiceDialog dialog(12012, texts, current, CWnd::FromHandle(owner));
  if (runHostDialog(dialog) != IDOK || dialog.chosen < 0) return RTCAN;
  chosen = kLineweights[static_cast<size_t>(dialog.chosen)];
  return RTNORM;
}

int32_t ovhost::runTransparencyDialog(int32_t& percent, int32_t current) {
  TransparencyDialog dialog(current, nullptr);
  if (runHostDialog(dialog) != IDOK) return RTCAN;
  percent = dialog.percent;
  return RTNORM;
}

namespace {

class DrxSupport final : public IOrvaDrxSupportInternal {
public:
  bool drawLinetypeSample(HDC dc, const double start[2], const double end[2], const double clipMin[2], const double clipMax[2],
                          const OdDbObjectId& linetype, int32_t, double scale, const OdCmColor& color) override {
    OdDbLinetypeTableRecordPtr record = OdDbLinetypeTableRecord::cast(linetype.openObject());
    if (record.isNull() || !dc) return false;
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(color.red(), color.green(), color.blue()));
    HGDIOBJ old = SelectObject(dc, pen);
    const double x0 = std::max(start[0], clipMin[0]), x1 = std::min(end[0], clipMax[0]);
    const int y = int(start[1]);
    auto segment = [&](double from, double to) {
      from = std::max(from, x0);
      to = std::min(to, x1);
      if (to < from || y < clipMin[1] || y > clipMax[1]) return;
      MoveToEx(dc, int(from), y, nullptr);
      LineTo(dc, int(to) + 1, y);
    };
    const double length = record->patternLength();
    // What one pass of the pattern advances, in pixels, from the dashes themselves (the stored length may
    // say otherwise): a pattern narrower than a pixel is solid, so every pass moves at least a pixel.
    double advance = 0.0;
    for (int i = 0; i < record->numDashes() && scale > 0.0; ++i) {
      const double dash = std::abs(record->dashLengthAt(i) / scale);
      advance += dash > 0 ? dash : 1.0;
    }
    if (length <= 0.0 || scale <= 0.0 || record->numDashes() == 0 || !std::isfinite(advance)) {
      segment(x0, x1);
    } else {
      // The pattern repeated from the start, each dash in pixels.
      if (length / scale < 1.0 || advance < 1.0) segment(x0, x1);
      else
        for (double x = start[0]; x < x1;) {
          for (int i = 0; i < record->numDashes() && x < x1; ++i) {
            const double dash = record->dashLengthAt(i) / scale;
            if (dash >= 0) segment(x, x + std::max(dash, 0.0));
            x += std::abs(dash) > 0 ? std::abs(dash) : 1.0;
          }
        }
    }
    SelectObject(dc, old);
    DeleteObject(pen);
    return true;
  }

  bool drawTextSample(HDC dc, const double topLeft[2], const double bottomRight[2], const OdDbTextStyleTableRecord* style,
                      const char16_t* text, double height, const OdCmColor& color) override {
    if (!dc || !style) return false;
    OdString typeface;
    bool bold = false, italic = false;
    int charset = 0, pitchAndFamily = 0;
    style->font(typeface, bold, italic, charset, pitchAndFamily);
    LOGFONTW description{};
    description.lfHeight = -LONG(height);
    description.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    description.lfItalic = italic ? 1 : 0;
    description.lfCharSet = BYTE(typeface.isEmpty() ? DEFAULT_CHARSET : charset);
    description.lfPitchAndFamily = BYTE(pitchAndFamily);
    // Shape fonts have no glyphs here: their samples are drawn in a plain face.
    const std::u16string face = typeface.isEmpty() ? std::u16string(u"Arial") : std::u16string(typeface.c_str());
    std::copy_n(face.begin(), std::min<size_t>(face.size(), LF_FACESIZE - 1), description.lfFaceName);
    HFONT font = CreateFontIndirectW(&description);
    HGDIOBJ previous = SelectObject(dc, font);
    const COLORREF oldColour = SetTextColor(dc, RGB(color.red(), color.green(), color.blue()));
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    RECT box{LONG(topLeft[0]), LONG(topLeft[1]), LONG(bottomRight[0]), LONG(bottomRight[1])};
    const std::u16string sample(text ? text : u"");
    DrawTextW(dc, sample.c_str(), int(sample.size()), &box, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SetBkMode(dc, oldMode);
    SetTextColor(dc, oldColour);
    SelectObject(dc, previous);
    DeleteObject(font);
    return true;
  }
};

// The installed TrueType families by the system's font list; the stand-in has no localised names.
class FontManager final : public IOrvaFontManager {
public:
  std::u16string typefaceName(const char16_t* typeface, uint32_t) override {
    if (!typeface || !*typeface) return u"";
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    const std::u16string face(typeface);
    if (face.size() >= LF_FACESIZE) return u"";
    std::copy(face.begin(), face.end(), wanted.lfFaceName);
    std::u16string found;
    HDC dc = CreateCompatibleDC(nullptr);
    EnumFontFamiliesExW(dc, &wanted, [](const LOGFONTW* font, const TEXTMETRICW*, DWORD type, LPARAM param) -> int {
      if (!(type & TRUETYPE_FONTTYPE)) return 1;
      *reinterpret_cast<std::u16string*>(param) = font->lfFaceName;
      return 0;
    }, reinterpret_cast<LPARAM>(&found), 0);
    DeleteDC(dc);
    return found;
  }
};

}  // namespace

IOrvaDrxSupportInternal* getOrvaDrxSupportInternalInterface(void*) {
  static DrxSupport support;
  return &support;
}

IOrvaFontManager* getOrvaFontManagerInterface(void*) {
  static FontManager fonts;
  return &fonts;
}
