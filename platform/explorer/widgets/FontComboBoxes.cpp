/*
 * Fills the combo boxes that choose a font, its style and its language, and runs their in-place
 * versions within a parent list. Candidates come from the .shx files on the host's font path and
 * from the TrueType faces GDI enumerates, and repeated ones are dropped before they reach a box.
 * Font and style entries are heap objects owned through the box's item data, so they must be freed
 * before the box is emptied or destroyed; a language entry is just its charset number. When an
 * edit ends, notifyOwner writes the chosen entry into the list's item, unless m_cancelled is set.
 * The text and typeface functions answer from the same enumerations without needing a box.
 */
#include "FontComboBoxes.h"

#include <algorithm>
#include <cstring>

#include "ExplorerCategoryTable.h"
#include "OrvaCommon.h"
#include "OvHostInterfaces.h"
#include "com/mlang.h"
#include "win/file.h"
#include "win/text.h"

namespace {

OdString text(int id, const char16_t* fallback) { return OdString(ExplorerText(id, fallback).c_str()); }
OdString notFoundText() { return text(48511, u" (not found)"); }

OdString hostText(uint32_t id, const char16_t* fallback) {
  const __ResourceString found(id, u"ORVARES");
  // The lookup reports a missing string with a marker text instead of failing, so the marker must
  // be caught here or it would appear in the box.
  if (found.str().empty() || found.str() == u"String $$$@@@ not in DB") return OdString(fallback);
  return OdString(found.str().c_str());
}

// Every TrueType entry the screen enumerates for a face ("Arial" for none), as (logical font, full name,
// style, script).
template <class Visit>
void enumerateFace(const OdString& face, Visit visit) {
  std::u16string name(face.c_str());
  // Leading blanks are dropped, so "  Tahoma" becomes "Tahoma". A name of blanks alone is erased
  // entirely and then replaced by Arial.
  name.erase(0, name.find_first_not_of(u' ') == std::u16string::npos ? name.size() : name.find_first_not_of(u' '));
  if (name.empty()) name = u"Arial";
  LOGFONTW wanted{};
  wanted.lfCharSet = DEFAULT_CHARSET;
  // At most LF_FACESIZE - 1 characters are copied; the structure was zeroed, so the name always
  // ends in a null character.
  std::copy_n(name.begin(), std::min<size_t>(name.size(), LF_FACESIZE - 1), wanted.lfFaceName);
  HDC dc = CreateCompatibleDC(nullptr);
  // GDI takes a plain function, so the lambda captures nothing and the visitor travels by address
  // in the LPARAM. That works because the enumeration is finished before the call returns.
  // Returning 1 asks for the next font.
  EnumFontFamiliesExW(dc, &wanted, [](const LOGFONTW* font, const TEXTMETRICW*, DWORD type, LPARAM param) -> int {
    if (type & TRUETYPE_FONTTYPE) (*reinterpret_cast<Visit*>(param))(*reinterpret_cast<const ENUMLOGFONTEXW*>(font));
    return 1;
  }, reinterpret_cast<LPARAM>(&visit), 0);
  DeleteDC(dc);
}

// Bold counts as 2 and italic as 1, with anything below FW_BOLD (700) not bold: weight 600 upright
// gives 0, 400 italic gives 1, 700 upright 2 and 700 italic 3.
int styleCodeOf(int weight, bool italic) { return weight < FW_BOLD ? (italic ? 1 : 0) : (italic ? 3 : 2); }

// The shared end-of-edit handling of the three in-place combo boxes.
void onInPlaceChar(CComboBox* combo, CInPlaceCtrlModel* model, UINT ch) {
  // The flag has to be set before the focus moves: SetFocus makes the box lose the focus at once,
  // and OnKillFocus ends the edit.
  if (ch == VK_ESCAPE) model->m_cancelled = 1;
  if (CWnd* list = combo->GetParent()) list->SetFocus();
}

// The chosen entry's data goes with the end of the edit, unless Escape cancelled it: then the list keeps
// what the cell had.
void sendSelection(CComboBox* combo, const CInPlaceCtrlModel* model, NMLVDISPINFOW* info) {
  // With nothing chosen the mask is left alone, so the receiver can tell "no new value" from a
  // value of 0. For the font box the data is a pointer that still belongs to the box, for the
  // language box a charset number.
  const int selected = combo->GetCurSel();
  if (selected < 0 || model->m_cancelled) return;
  info->item.mask |= LVIF_PARAM;
  info->item.lParam = static_cast<LPARAM>(combo->GetItemData(selected));
}

}  // namespace

// The list owns its items through plain pointers, so clearing it without this loop would leak
// them.
void DeleteFontCandidates(FontCandidateList& list) {
  for (FontCandidateItem* item : list) delete item;
  list.clear();
}

// ---------------------------------------------------------------- font names

COrvaFontComboBoxModel::~COrvaFontComboBoxModel() { clearCandidates(); }

void COrvaFontComboBoxModel::fill(int kinds) {
  // Stored before the window is checked, as onSelChange later uses it to pick its message.
  m_kinds = kinds;
  auto* combo = static_cast<CComboBox*>(m_combo);
  if (!combo || !combo->GetSafeHwnd()) return;
  // Must come before ResetContent, which drops the item data and with it the last pointers to the
  // entries.
  freeItemData();
  combo->ResetContent();
  FontCandidateList fresh;
  collectFonts(kinds, fresh);
  while (!fresh.empty()) {
    FontCandidateItem* item = fresh.front();
    // Each item leaves the local list before it is added, so it has one owner at a time: the box
    // if it took the text, otherwise it is deleted here.
    fresh.pop_front();
    const int at = combo->AddString(item->name.c_str());
    if (at < 0) delete item;
    else combo->SetItemDataPtr(at, item);
  }
  // An equality test, not a bit test: a box that mixes big fonts with other kinds gets no
  // "(none)". InsertString ignores the sorting, which keeps the entry on top, and it carries no
  // item object.
  if (kinds == kBigFont) combo->InsertString(0, hostText(51237, u"(none)").c_str());
}

void COrvaFontComboBoxModel::collectFonts(int kinds, FontCandidateList& list) {
  DeleteFontCandidates(list);
  IOrvaMainInternal* main = getMainInternalInterface(nullptr);
  // Without a host interface the search path is empty, and the TrueType faces can still be listed.
  const OdString path(main ? main->fontPath() : u"");
  if (kinds & kShapeFont) {
    FontCandidate shapes(&list, kShxShapes);
    // Shapes and big fonts share the extension, so each pass goes through all .shx files and its
    // visitor keeps those whose header is of the wanted kind.
    FilePath::FindFiles(path, OdString(u"*.shx"), &shapes);
  }
  if (kinds & kBigFont) {
    FontCandidate bigFonts(&list, kShxBigFont);
    FilePath::FindFiles(path, OdString(u"*.shx"), &bigFonts);
  }
  // TrueType comes last for a reason: addCandidate refuses a typeface when a .shx file of the same
  // name is listed, and it can only see files added earlier.
  if (kinds & kTrueTypeFont) EnumTrueTypeFonts(list);
}

// Returns false when the name is refused. Equal names are compared exactly, but a typeface is set
// against the files without regard to case: with "txt.shx" listed, the typeface "Txt" is left out.
bool COrvaFontComboBoxModel::addCandidate(FontCandidateList& list, const LOGFONTW* face, int kind, const OdString& name) {
  const OdString shapeName = name + OdString(u".shx");
  for (const FontCandidateItem* item : list) {
    if (item->name == name) return false;
    if (face && item->name.iCompare(shapeName) == 0) return false;
  }
  auto* item = new FontCandidateItem;
  item->name = name;
  item->kind = kind;
  if (face) item->face = *face;
  list.push_back(item);
  return true;
}

// Returns the index of the entry, old or new, or -1 when there is no window, when a .shx file of
// the same name stands in for the typeface, or when adding fails.
int COrvaFontComboBoxModel::addFont(const LOGFONTW* face, int kind, const OdString& name, bool notFound) {
  auto* combo = static_cast<CComboBox*>(m_combo);
  if (!combo || !combo->GetSafeHwnd()) return -1;
  const int existing = combo->FindStringExact(-1, name.c_str());
  if (existing >= 0) return existing;
  if (face && combo->FindStringExact(-1, (name + OdString(u".shx")).c_str()) >= 0) return -1;
  auto* item = new FontCandidateItem;
  item->name = name;
  item->kind = kind;
  item->notFound = notFound;
  if (face) item->face = *face;
  // Only the shown text gets the suffix; the item keeps the bare name.
  const OdString itemText = notFound ? name + notFoundText() : name;
  const int at = combo->AddString(itemText.c_str());
  // The box owns the item only once its pointer is stored. If that fails the text is removed as
  // well, so no entry remains without its object.
  if (at < 0 || combo->SetItemDataPtr(at, item) == CB_ERR) {
    if (at >= 0) combo->DeleteString(UINT(at));
    delete item;
    return -1;
  }
  return at;
}

// Needs a live window, since the pointers are held nowhere else. The texts stay; the callers empty
// or destroy the box afterwards.
void COrvaFontComboBoxModel::freeItemData() {
  auto* combo = static_cast<CComboBox*>(m_combo);
  if (!combo || !combo->GetSafeHwnd()) return;
  for (int i = 0, n = combo->GetCount(); i < n; ++i) {
    const DWORD_PTR data = combo->GetItemData(i);
    // CB_ERR is an error code, not a pointer, and must not be deleted.
    if (data == DWORD_PTR(CB_ERR)) continue;
    delete reinterpret_cast<FontCandidateItem*>(data);
    // Zeroing the data makes a second call harmless, as deleting a null pointer does nothing. The
    // same goes for entries that never had an object.
    combo->SetItemData(i, 0);
  }
}

// Appends without clearing, because collectFonts has already put the .shx files in the list.
void EnumTrueTypeFonts(FontCandidateList& list) {
  LOGFONTW all{};
  // With an empty face name this charset asks for all faces in all their charsets. One face may
  // therefore come back several times, and addCandidate keeps the first.
  all.lfCharSet = DEFAULT_CHARSET;
  HDC dc = CreateCompatibleDC(nullptr);
  EnumFontFamiliesExW(dc, &all, [](const LOGFONTW* font, const TEXTMETRICW*, DWORD type, LPARAM param) -> int {
    if (type & TRUETYPE_FONTTYPE)
      COrvaFontComboBoxModel::addCandidate(*reinterpret_cast<FontCandidateList*>(param), font, kTrueTypeFont,
                                           OdString(font->lfFaceName));
    return 1;
  }, reinterpret_cast<LPARAM>(&list), 0);
  DeleteDC(dc);
}

// Tells the kind from the first bytes, not from the name. A file that cannot be opened or read
// gives kShxNone, the same as an unknown header.
int GetShxFontKind(const OdString& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return kShxNone;
  // Holds the longest header below, 25 bytes; a longer one added to the table would need a larger
  // buffer.
  char head[32] = {};
  DWORD read = 0;
  const BOOL ok = ReadFile(file, head, sizeof head, &read, nullptr);
  CloseHandle(file);
  if (!ok) return kShxNone;
  // The lengths count the line end and, where present, the closing 0x1A byte: "AutoCAD-86 shapes
  // 1.0" has 21 characters, plus 2 gives 23. A unifont file is treated as shapes.
  static const struct {
    const char* header;
    DWORD length;
    int kind;
  } kHeaders[] = {
      {"AutoCAD-86 shapes 1.0\r\n", 23, kShxShapes},
      {"AutoCAD-86 shapes 1.1\r\n\x1a", 24, kShxShapes},
      {"AutoCAD-86 unifont 1.0\r\n\x1a", 25, kShxShapes},
      {"AutoCAD-86 bigfont 1.0\r\n\x1a", 25, kShxBigFont},
  };
  // Only the bytes the read gave are compared: a file shorter than a header is not of its kind.
  for (const auto& h : kHeaders)
    if (read >= h.length && std::memcmp(head, h.header, h.length) == 0) return h.kind;
  return kShxNone;
}

bool FontCandidate::processFile(const OdString& directory, const WIN32_FIND_DATAW& found) {
  if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return true;
  const OdString name(found.cFileName);
  // The two parts are joined as they are, so the directory has to end in its separator.
  const int kind = GetShxFontKind(directory + name);
  // Translates the kind found in the file into the kind the box uses. No face is passed, so the
  // clash test between typefaces and files is skipped.
  if (kind == m_wanted && (kind == kShxShapes || kind == kShxBigFont))
    COrvaFontComboBoxModel::addCandidate(*m_list, nullptr, kind == kShxShapes ? kShapeFont : kBigFont, name);
  return true;
}

// ---------------------------------------------------------------- styles

void CollectFontStyles(std::vector<FontStyleItem*>& list, const OdString& face) {
  // Frees earlier items too, so a list can be used again, but not one whose items a box has taken
  // over.
  DeleteFontStyles(list);
  enumerateFace(face, [&list](const ENUMLOGFONTEXW& font) {
    COrvaFontStyleComboBoxModel::addStyle(list, OdString(font.elfStyle), OdString(font.elfFullName), font.elfLogFont.lfWeight,
                                          font.elfLogFont.lfItalic != 0, font.elfLogFont.lfPitchAndFamily,
                                          font.elfLogFont.lfCharSet);
  });
  // GDI's order is not by style; this gives regular, italic, bold, bold italic, the codes 0 to 3.
  std::stable_sort(list.begin(), list.end(), [](const FontStyleItem* a, const FontStyleItem* b) { return a->styleCode < b->styleCode; });
}

void DeleteFontStyles(std::vector<FontStyleItem*>& list) {
  for (FontStyleItem* item : list) delete item;
  list.clear();
}

// Keeps one entry per code, so a face has at most four. The first one enumerated wins: if weight
// 300 comes before 400, both upright, code 0 carries the name of the lighter one.
bool COrvaFontStyleComboBoxModel::addStyle(std::vector<FontStyleItem*>& list, const OdString& styleName, const OdString& fullName,
                                           int weight, bool italic, int pitchAndFamily, int charset) {
  const int code = styleCodeOf(weight, italic);
  for (const FontStyleItem* item : list)
    if (item->styleCode == code) return false;
  auto* item = new FontStyleItem;
  item->styleName = styleName;
  item->fullName = fullName;
  item->styleCode = code;
  item->pitchAndFamily = pitchAndFamily;
  item->charset = charset;
  list.push_back(item);
  return true;
}

void COrvaFontStyleComboBoxModel::fill(const OdString& face, int styleCode) {
  auto* combo = static_cast<CComboBox*>(m_combo);
  if (!combo || !combo->GetSafeHwnd()) return;
  freeItemData();
  combo->ResetContent();
  std::vector<FontStyleItem*> styles;
  CollectFontStyles(styles, face);
  for (FontStyleItem* style : styles) {
    const OdString label = style->styleName.isEmpty() ? FontStyleCodeText(style->styleCode) : style->styleName;
    const int at = combo->AddString(label.c_str());
    if (at < 0) delete style;
    else combo->SetItemDataPtr(at, style);
  }
  // Drops the pointers without deleting them, because the box owns the items now. DeleteFontStyles
  // here would leave it with dangling data.
  styles.clear();
  if (selectStyle(styleCode) >= 0) return;
  // The face lacks the wanted style, so an entry is added for it and selected. Code 3 on a face
  // with only a regular style shows as "Bold Italic (not found)".
  const OdString codeText = FontStyleCodeText(styleCode);
  auto* missing = new FontStyleItem;
  missing->styleName = codeText;
  missing->styleCode = styleCode;
  missing->notFound = true;
  const int at = combo->AddString((codeText + notFoundText()).c_str());
  if (at < 0) delete missing;
  else combo->SetItemDataPtr(at, missing);
  // selectStyle never matches -1, so with that code nothing is selected and the box is disabled.
  if (selectStyle(styleCode) < 0) combo->EnableWindow(FALSE);
}

// Returns the index selected, or -1 after clearing the selection. SetCurSel sends no
// CBN_SELCHANGE, so the parent list is not told of a choice made here.
int COrvaFontStyleComboBoxModel::selectStyle(int styleCode) {
  auto* combo = static_cast<CComboBox*>(m_combo);
  if (!combo || !combo->GetSafeHwnd()) return -1;
  if (styleCode != -1)
    for (int i = 0, n = combo->GetCount(); i < n; ++i) {
      const auto* item = static_cast<const FontStyleItem*>(combo->GetItemDataPtr(i));
      if (item && reinterpret_cast<DWORD_PTR>(item) != DWORD_PTR(CB_ERR) && item->styleCode == styleCode) {
        combo->SetCurSel(i);
        return i;
      }
    }
  combo->SetCurSel(-1);
  return -1;
}

void COrvaFontStyleComboBoxModel::freeItemData() {
  auto* combo = static_cast<CComboBox*>(m_combo);
  if (!combo || !combo->GetSafeHwnd()) return;
  for (int i = 0, n = combo->GetCount(); i < n; ++i) {
    const DWORD_PTR data = combo->GetItemData(i);
    if (data == DWORD_PTR(CB_ERR)) continue;
    delete reinterpret_cast<FontStyleItem*>(data);
    combo->SetItemData(i, 0);
  }
}

OdString FontStyleCodeText(int styleCode) {
  // The text ids do not follow the codes: 1 (italic) is 48514 and 2 (bold) is 48513, so an id
  // cannot be computed from a code.
  switch (styleCode) {
    case 0: return text(48512, u"Regular");
    case 1: return text(48514, u"Italic");
    case 2: return text(48513, u"Bold");
    case 3: return text(48515, u"Bold Italic");
    default: return OdString();
  }
}

OdString FontStyleText(const OdString& face, int styleCode) {
  std::vector<FontStyleItem*> styles;
  CollectFontStyles(styles, face);
  // Starts with the answer for a missing style; a match in the loop replaces it.
  OdString result = FontStyleCodeText(styleCode) + notFoundText();
  for (const FontStyleItem* style : styles)
    if (style->styleCode == styleCode) {
      result = style->styleName;
      break;
    }
  DeleteFontStyles(styles);
  return result;
}

int FontStyleCodeForTypeface(const OdString& face, int wanted) {
  std::vector<FontStyleItem*> styles;
  CollectFontStyles(styles, face);
  auto has = [&styles](int code) {
    return std::any_of(styles.begin(), styles.end(), [code](const FontStyleItem* s) { return s->styleCode == code; });
  };
  // Zero is also the answer for a face without any style and for a wanted code outside the table.
  int result = 0;
  if (!styles.empty()) {
    // The row is the wanted code, its entries the substitutes in order of preference. If bold
    // italic (3) is wanted and the face has only 0 and 2, row 3 tries 1, then finds 2 and stops
    // before 0.
    static const int kPreferences[4][3] = {{2, 1, 3}, {0, 2, 3}, {0, 1, 3}, {1, 2, 0}};
    if (wanted >= 0 && wanted <= 3 && has(wanted)) result = wanted;
    else if (wanted >= -1 && wanted <= 3) {
      const int* order = kPreferences[wanted < 0 ? 0 : wanted];
      for (int i = 0; i < 3; ++i)
        if (has(order[i])) {
          result = order[i];
          break;
        }
    }
  }
  DeleteFontStyles(styles);
  return result;
}

// ---------------------------------------------------------------- languages

void CollectFontCharsets(std::vector<FontCharsetItem>& list, const OdString& face) {
  list.clear();
  // A face is enumerated for each of its styles and charsets, so the same charset comes up
  // repeatedly; addCharset keeps the first.
  enumerateFace(face, [&list](const ENUMLOGFONTEXW& font) {
    COrvaFontLangComboBoxModel::addCharset(list, OdString(font.elfScript), font.elfLogFont.lfCharSet);
  });
}

bool COrvaFontLangComboBoxModel::addCharset(std::vector<FontCharsetItem>& list, const OdString& scriptName, int charset) {
  for (const FontCharsetItem& item : list)
    if (item.charset == charset) return false;
  list.push_back(FontCharsetItem{scriptName, charset});
  return true;
}

void COrvaFontLangComboBoxModel::fill(const OdString& face, int charset) {
  auto* combo = static_cast<CComboBox*>(m_combo);
  if (!combo || !combo->GetSafeHwnd()) return;
  combo->ResetContent();
  std::vector<FontCharsetItem> sets;
  CollectFontCharsets(sets, face);
  int selected = -1;
  for (const FontCharsetItem& set : sets) {
    const int at = combo->AddString(set.scriptName.c_str());
    if (at < 0) continue;
    // The number itself is the item data, so unlike the other two boxes nothing has to be freed
    // before ResetContent.
    combo->SetItemData(at, DWORD_PTR(set.charset));
    if (set.charset == charset) selected = at;
  }
  // The box sorts: the index of the chosen one is looked up once all are in.
  for (int i = 0, n = combo->GetCount(); i < n && selected >= 0; ++i)
    if (int(combo->GetItemData(i)) == charset) selected = i;
  if (selected < 0) {
    // A charset the face does not offer is still shown, by its script name or else by its number:
    // 999 without a name becomes "999 (not found)".
    OdString name = ScriptNameOfCharset(charset);
    if (name.isEmpty()) name = OdString(std::to_string(charset).c_str());
    selected = combo->AddString((name + notFoundText()).c_str());
    if (selected >= 0) combo->SetItemData(selected, DWORD_PTR(charset));
  }
  combo->SetCurSel(selected);
}

OdString ScriptNameOfCharset(int charset) {
  CHARSETINFO info{};
  // With TCI_SRCCHARSET the first argument is the charset value itself passed as a pointer, not an
  // address to read. Charset 204, for instance, gives code page 1251, and the search below looks
  // for a script with that page.
  if (!TranslateCharsetInfo(reinterpret_cast<DWORD*>(static_cast<uintptr_t>(charset)), &info, TCI_SRCCHARSET)) return OdString();
  IMultiLanguage2* languages = nullptr;
  // COM has to be initialised on the calling thread; otherwise the creation fails and the name is
  // empty, which callers must expect.
  if (FAILED(CoCreateInstance(CLSID_CMultiLanguage, nullptr, CLSCTX_INPROC_SERVER, IID_IMultiLanguage2,
                              reinterpret_cast<void**>(&languages))) || !languages)
    return OdString();
  OdString name;
  IEnumScript* scripts = nullptr;
  if (SUCCEEDED(languages->EnumScripts(SCRIPTCONTF_SCRIPT_USER | SCRIPTCONTF_SCRIPT_HIDE | SCRIPTCONTF_SCRIPT_SYSTEM, 0, &scripts)) &&
      scripts) {
    SCRIPTINFO script{};
    ULONG fetched = 0;
    // Takes one script at a time, and the first with the code page wins. The break leads to the
    // same Release calls as the normal end.
    while (scripts->Next(1, &script, &fetched) == S_OK && fetched == 1)
      if (script.uiCodePage == info.ciACP) {
        name = OdString(script.wszDescription);
        break;
      }
    scripts->Release();
  }
  languages->Release();
  return name;
}

OdString FontLanguageText(const OdString& face, int charset) {
  std::vector<FontCharsetItem> sets;
  CollectFontCharsets(sets, face);
  for (const FontCharsetItem& set : sets)
    if (set.charset == charset) return set.scriptName;
  const OdString name = ScriptNameOfCharset(charset);
  // Unlike the box, which falls back to the number, this gives an empty text for a charset without
  // a name.
  return name.isEmpty() ? OdString() : name + notFoundText();
}

int FontCharsetForTypeface(const OdString& face, int wanted, int codePage) {
  CHARSETINFO info{};
  // Here the code page is the value passed as a pointer: 1251 gives charset 204. A page that
  // cannot be translated counts as charset 0.
  const int pageCharset =
      TranslateCharsetInfo(reinterpret_cast<DWORD*>(static_cast<uintptr_t>(codePage)), &info, TCI_SRCCODEPAGE) ? int(info.ciCharset) : 0;
  std::vector<FontCharsetItem> sets;
  CollectFontCharsets(sets, face);
  if (sets.empty()) return 0;
  auto has = [&sets](int charset) {
    return std::any_of(sets.begin(), sets.end(), [charset](const FontCharsetItem& s) { return s.charset == charset; });
  };
  // The wanted charset comes first, then the one of the code page, then the first the face offers;
  // -1 means no wish. If 204 is wanted, the page is 1252 (charset 0) and the face has 0 and 238,
  // the result is 0.
  if (wanted != -1 && has(wanted)) return wanted;
  if (has(pageCharset)) return pageCharset;
  return sets.front().charset;
}

// ---------------------------------------------------------------- the in-place combo boxes

IMPLEMENT_DYNCREATE(COrvaInPlaceFontComboBox, CComboBox)
BEGIN_MESSAGE_MAP(COrvaInPlaceFontComboBox, CComboBox)
  ON_WM_CREATE()
  ON_WM_CHAR()
  ON_WM_KILLFOCUS()
  ON_WM_DESTROY()
  ON_CONTROL_REFLECT(CBN_CLOSEUP, onCloseUp)
  ON_CONTROL_REFLECT(CBN_SELCHANGE, onSelChange)
END_MESSAGE_MAP()

int COrvaInPlaceFontComboBox::OnCreate(LPCREATESTRUCT create) {
  const int result = CComboBox::OnCreate(create);
  onControlCreated();
  return result;
}
void COrvaInPlaceFontComboBox::OnChar(UINT ch, UINT repeat, UINT flags) {
  // Escape and Enter never reach the combo box itself. Both give the focus back to the parent, and
  // only the flag set for Escape tells them apart.
  if (ch != VK_ESCAPE && ch != VK_RETURN) return CComboBox::OnChar(ch, repeat, flags);
  onInPlaceChar(this, this, ch);
}
void COrvaInPlaceFontComboBox::OnKillFocus(CWnd* next) {
  // Enter, Escape and the closing of the drop-down all work by moving the focus, so they meet
  // here, as does a click elsewhere.
  endEdit();
  CComboBox::OnKillFocus(next);
}
void COrvaInPlaceFontComboBox::OnDestroy() {
  // An end of the edit after this point has no entry to hand over.
  m_cancelled = 1;
  clearCandidates();
  // The window still exists at this point, which freeItemData needs to read the pointers. Only
  // then may m_combo be cleared; after that the model's methods return at their null check.
  freeItemData();
  m_combo = nullptr;
  CComboBox::OnDestroy();
}
void COrvaInPlaceFontComboBox::onCloseUp() {
  // Closing the drop-down is meant to finish the edit: the focus change brings on OnKillFocus.
  if (CWnd* list = GetParent()) list->SetFocus();
}
void COrvaInPlaceFontComboBox::onSelChange() {
  // One class serves both font columns; the kinds given to fill decide which message the list
  // gets.
  if (CWnd* list = GetParent()) list->SendMessage(m_kinds == kBigFont ? kBigFontSelChange : kFontNameSelChange, 0, 0);
}
void COrvaInPlaceFontComboBox::notifyOwner(NMLVDISPINFOW* info) {
  // The selection has to be in the structure before the base class is given it.
  sendSelection(this, this, info);
  CInPlaceCtrlModel::notifyOwner(info);
}

IMPLEMENT_DYNCREATE(COrvaInPlaceFontStyleComboBox, CComboBox)
BEGIN_MESSAGE_MAP(COrvaInPlaceFontStyleComboBox, CComboBox)
  ON_WM_CREATE()
  ON_WM_CHAR()
  ON_WM_KILLFOCUS()
  ON_WM_DESTROY()
  ON_CONTROL_REFLECT(CBN_CLOSEUP, onCloseUp)
  ON_CONTROL_REFLECT(CBN_SELCHANGE, onSelChange)
END_MESSAGE_MAP()

int COrvaInPlaceFontStyleComboBox::OnCreate(LPCREATESTRUCT create) {
  const int result = CComboBox::OnCreate(create);
  onControlCreated();
  return result;
}
void COrvaInPlaceFontStyleComboBox::OnChar(UINT ch, UINT repeat, UINT flags) {
  if (ch != VK_ESCAPE && ch != VK_RETURN) return CComboBox::OnChar(ch, repeat, flags);
  onInPlaceChar(this, this, ch);
}
void COrvaInPlaceFontStyleComboBox::OnKillFocus(CWnd* next) {
  endEdit();
  CComboBox::OnKillFocus(next);
}
void COrvaInPlaceFontStyleComboBox::OnDestroy() {
  // Set before the items are freed, so that a notifyOwner call during destruction does not look at
  // them.
  m_cancelled = 1;
  freeItemData();
  ResetContent();
  m_combo = nullptr;
  CComboBox::OnDestroy();
}
void COrvaInPlaceFontStyleComboBox::onCloseUp() {
  if (CWnd* list = GetParent()) list->SetFocus();
}
void COrvaInPlaceFontStyleComboBox::onSelChange() {
  if (CWnd* list = GetParent()) list->SendMessage(kFontStyleSelChange, 0, 0);
}
void COrvaInPlaceFontStyleComboBox::notifyOwner(NMLVDISPINFOW* info) {
  // The style's code, not the item's pointer.
  const int selected = GetCurSel();
  if (selected >= 0 && !m_cancelled) {
    const auto* style = static_cast<const FontStyleItem*>(GetItemDataPtr(selected));
    info->item.mask |= LVIF_PARAM;
    // A plain number stays valid after the box and its items are gone; an entry without an object
    // gives -1.
    info->item.lParam = style ? style->styleCode : -1;
  }
  CInPlaceCtrlModel::notifyOwner(info);
}

// Has no destroy handler, unlike the two boxes above, because its entries hold charset numbers and
// own no objects.
IMPLEMENT_DYNCREATE(COrvaInPlaceFontLangComboBox, CComboBox)
BEGIN_MESSAGE_MAP(COrvaInPlaceFontLangComboBox, CComboBox)
  ON_WM_CREATE()
  ON_WM_CHAR()
  ON_WM_KILLFOCUS()
  ON_CONTROL_REFLECT(CBN_CLOSEUP, onCloseUp)
  ON_CONTROL_REFLECT(CBN_SELCHANGE, onSelChange)
END_MESSAGE_MAP()

int COrvaInPlaceFontLangComboBox::OnCreate(LPCREATESTRUCT create) {
  const int result = CComboBox::OnCreate(create);
  onControlCreated();
  return result;
}
void COrvaInPlaceFontLangComboBox::OnChar(UINT ch, UINT repeat, UINT flags) {
  if (ch != VK_ESCAPE && ch != VK_RETURN) return CComboBox::OnChar(ch, repeat, flags);
  onInPlaceChar(this, this, ch);
}
void COrvaInPlaceFontLangComboBox::OnKillFocus(CWnd* next) {
  endEdit();
  CComboBox::OnKillFocus(next);
}
void COrvaInPlaceFontLangComboBox::onCloseUp() {
  if (CWnd* list = GetParent()) list->SetFocus();
}
void COrvaInPlaceFontLangComboBox::onSelChange() {
  if (CWnd* list = GetParent()) list->SendMessage(kFontLangSelChange, 0, 0);
}
void COrvaInPlaceFontLangComboBox::notifyOwner(NMLVDISPINFOW* info) {
  // The value handed over is the charset itself, so the receiver has nothing to copy or free.
  sendSelection(this, this, info);
  CInPlaceCtrlModel::notifyOwner(info);
}
