// The font combo boxes over a text-style list's cells: the font name (TrueType faces and shape fonts, or
// big fonts), a TrueType face's style and its language (character set). Each in-place combo box is a
// combo box with the in-place model and a model that fills it; the models also serve alone, and the free
// functions pick a face's best style or character set. One source, compiled into each plug-in using it.
#pragma once

#include <list>
#include <vector>

#include "OdString.h"
#include "OrvaListCtrl.h"
#include "OvPlotTools.h"
#include "ui/gdi.h"

// Font kinds, combinable in a request.
enum FontKind { kTrueTypeFont = 1, kShapeFont = 2, kBigFont = 8 };
// What GetShxFontKind answers.
enum ShxFontKind { kShxShapes = -16000, kShxBigFont = -16002, kShxNone = -1 };

struct FontCandidateItem {
  OdString name;  // a TrueType face name, or a shape font's file name with its extension
  int kind = 0;   // 1, 2 or 8
  LOGFONTW face{};  // TrueType faces only
  bool notFound = false;
};
using FontCandidateList = std::list<FontCandidateItem*>;

struct FontStyleItem {
  OdString styleName;
  OdString fullName;
  int styleCode = 0;  // 0 regular, 1 italic, 2 bold, 3 bold italic
  int pitchAndFamily = -1;
  int charset = -1;
  bool notFound = false;
};

struct FontCharsetItem {
  OdString scriptName;
  int charset = 0;
};

// Deletes every candidate of a list and empties it.
void DeleteFontCandidates(FontCandidateList& list);

class COrvaFontComboBoxModel {
public:
  explicit COrvaFontComboBoxModel(CWnd* combo = nullptr) : m_combo(combo) {}
  virtual ~COrvaFontComboBoxModel();

  // Refills the combo box with the fonts of the kinds (sorted as the box sorts; big fonts alone start
  // with the no-big-font entry, whose data is 0).
  void fill(int kinds);
  // The fonts of the kinds into the list: shape fonts, then big fonts (the host's font path), then
  // TrueType faces.
  static void collectFonts(int kinds, FontCandidateList& list);
  // The model's own list, when it serves alone.
  void collectFonts(int kinds) { collectFonts(kinds, m_candidates); }
  // Appends a font unless the list has that name (case counts) or, for a TrueType face, a shape font of
  // the face's name (case ignored).
  static bool addCandidate(FontCandidateList& list, const LOGFONTW* face, int kind, const OdString& name);
  // An item for a font the box may lack: the index of an item of that text (case ignored), -1 for a face
  // a shape font of its name hides or when the item cannot be added; a missing one is marked "(not found)".
  int addFont(const LOGFONTW* face, int kind, const OdString& name, bool notFound);
  void clearCandidates() { DeleteFontCandidates(m_candidates); }
  void freeItemData();

  CWnd* m_combo;
  int m_kinds = kShapeFont;
  FontCandidateList m_candidates;
};

// The screen's TrueType families, each once, into the list.
void EnumTrueTypeFonts(FontCandidateList& list);
// The kind of a shape font file by its header: kShxShapes, kShxBigFont or kShxNone (also for a file that
// cannot be read or is shorter than the header it is compared with).
int GetShxFontKind(const OdString& path);

// The host's file search callback that lists the shape fonts of one kind.
class FontCandidate : public AbstractFileProcessor {
public:
  FontCandidate(FontCandidateList* list, int wanted) : m_list(list), m_wanted(wanted) {}
  bool processFile(const OdString& directory, const WIN32_FIND_DATAW& found) override;

  FontCandidateList* m_list;
  int m_wanted;
};

class COrvaFontStyleComboBoxModel {
public:
  explicit COrvaFontStyleComboBoxModel(CWnd* combo = nullptr) : m_combo(combo) {}
  virtual ~COrvaFontStyleComboBoxModel() = default;

  // The face's styles with the code selected; a code the face lacks is added as "(not found)", and a box
  // with nothing to select (-1) is disabled.
  void fill(const OdString& face, int styleCode);
  int selectStyle(int styleCode);
  void freeItemData();
  static bool addStyle(std::vector<FontStyleItem*>& list, const OdString& styleName, const OdString& fullName, int weight,
                       bool italic, int pitchAndFamily, int charset);

  CWnd* m_combo;
};

class COrvaFontLangComboBoxModel {
public:
  explicit COrvaFontLangComboBoxModel(CWnd* combo = nullptr) : m_combo(combo) {}
  virtual ~COrvaFontLangComboBoxModel() = default;

  // The face's character sets with the given one selected (added as "(not found)" when the face lacks it).
  void fill(const OdString& face, int charset);
  static bool addCharset(std::vector<FontCharsetItem>& list, const OdString& scriptName, int charset);

  CWnd* m_combo;
};

// The styles of a face ("Arial" for none), one per style code, by code; the caller owns them.
void CollectFontStyles(std::vector<FontStyleItem*>& list, const OdString& face);
void DeleteFontStyles(std::vector<FontStyleItem*>& list);
// The character sets of a face ("Arial" for none) in the order enumerated.
void CollectFontCharsets(std::vector<FontCharsetItem>& list, const OdString& face);

OdString FontStyleCodeText(int styleCode);
OdString FontStyleText(const OdString& face, int styleCode);
int FontStyleCodeForTypeface(const OdString& face, int wanted);
// The multi-language service's name of the script of a character set; empty when it has none.
OdString ScriptNameOfCharset(int charset);
OdString FontLanguageText(const OdString& face, int charset);
int FontCharsetForTypeface(const OdString& face, int wanted, int codePage);

// Messages an in-place font combo sends its list when the user picks another entry.
constexpr UINT kFontNameSelChange = WM_USER + 1;
constexpr UINT kBigFontSelChange = WM_USER + 2;
constexpr UINT kFontStyleSelChange = WM_USER + 100;
constexpr UINT kFontLangSelChange = WM_USER + 101;

class COrvaInPlaceFontComboBox : public CComboBox, public CInPlaceCtrlModel, public COrvaFontComboBoxModel {
  DECLARE_DYNCREATE(COrvaInPlaceFontComboBox)
public:
  COrvaInPlaceFontComboBox() : CInPlaceCtrlModel(this), COrvaFontComboBoxModel(this) {}
  BOOL PreTranslateMessage(MSG* msg) override { return preTranslateMessage(msg); }
  void notifyOwner(NMLVDISPINFOW* info) override;

protected:
  int OnCreate(LPCREATESTRUCT create);
  void OnChar(UINT ch, UINT repeat, UINT flags);
  void OnKillFocus(CWnd* next);
  void OnDestroy();
  void onCloseUp();
  void onSelChange();
  void PostNcDestroy() override { delete this; }
  DECLARE_MESSAGE_MAP()
};

class COrvaInPlaceFontStyleComboBox : public CComboBox, public CInPlaceCtrlModel, public COrvaFontStyleComboBoxModel {
  DECLARE_DYNCREATE(COrvaInPlaceFontStyleComboBox)
public:
  COrvaInPlaceFontStyleComboBox() : CInPlaceCtrlModel(this), COrvaFontStyleComboBoxModel(this) {}
  BOOL PreTranslateMessage(MSG* msg) override { return preTranslateMessage(msg); }
  void notifyOwner(NMLVDISPINFOW* info) override;

protected:
  int OnCreate(LPCREATESTRUCT create);
  void OnChar(UINT ch, UINT repeat, UINT flags);
  void OnKillFocus(CWnd* next);
  void OnDestroy();
  void onCloseUp();
  void onSelChange();
  void PostNcDestroy() override { delete this; }
  DECLARE_MESSAGE_MAP()
};

class COrvaInPlaceFontLangComboBox : public CComboBox, public CInPlaceCtrlModel, public COrvaFontLangComboBoxModel {
  DECLARE_DYNCREATE(COrvaInPlaceFontLangComboBox)
public:
  COrvaInPlaceFontLangComboBox() : CInPlaceCtrlModel(this), COrvaFontLangComboBoxModel(this) {}
  BOOL PreTranslateMessage(MSG* msg) override { return preTranslateMessage(msg); }
  void notifyOwner(NMLVDISPINFOW* info) override;

protected:
  int OnCreate(LPCREATESTRUCT create);
  void OnChar(UINT ch, UINT repeat, UINT flags);
  void OnKillFocus(CWnd* next);
  void onCloseUp();
  void onSelChange();
  void PostNcDestroy() override { delete this; }
  DECLARE_MESSAGE_MAP()
};
