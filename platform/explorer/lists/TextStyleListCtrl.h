// The explorer's text-style list (category 2): every property of a style edited in its cell. A label
// edit renames, edit boxes take the height, width factor and oblique angle in the drawing's units, the
// font combo boxes choose the font, its style, language and big font, and a press on a picture toggles
// backwards, upside down and vertical; an edit on a selected row goes to every selected style. The font
// name is drawn in its font. The standard style keeps its name and stays; styles of references and
// shape files are not listed.
#pragma once

#include "OEXP_CListCtrl.h"

class OEXP_CTextStyleListCtrl : public OEXP_CListCtrl, public COrvaListCtrl::ICtrlFiller {
public:
  enum Column {
    kName = 0,
    kHeight,
    kWidthFactor,
    kOblique,
    kFontName,
    kStyle,
    kLanguage,
    kBigFont,
    kBackwards,
    kUpsideDown,
    kVertical,
  };

  OEXP_CTextStyleListCtrl() : OEXP_CListCtrl(2) {}

  void drawSubItem(int row, int col, const LVCOLUMNW* column, RECT& cell, CDC* dc) override;
  bool beginCellEdit(int row, int col) override;
  bool onCellClick(int row, int col) override;
  void setDatabase(OdDbDatabase* database, bool force) override;
  int insertRecordRow(OdDbObject* record, int row) override;
  void updateRecordRow(int row, const OdDbObjectId& id) override;
  bool canDelete(const OdDbObjectId& id) override;
  int onColumnClick(NMHDR* notification) override;
  bool canEditCell(int row, int col, const CRuntimeClass* controlClass) override;
  bool fillControl(int row, int col, CWnd* control) override;

  // The sort direction of every text-style list (0 ascending) and where each flag's pair of pictures
  // starts in the picture list.
  static int s_sortDescending;
  static int s_backwardsPicture, s_upsideDownPicture, s_verticalPicture;

protected:
  int OnCreate(LPCREATESTRUCT create);
  void OnDestroy();
  void onBeginLabelEdit(NMHDR* header, LRESULT* result);
  void onEndLabelEdit(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

private:
  // The styles an edit of this style goes to besides it: the selection when it holds two or more.
  OdDbObjectIdArray selectedStyles();
  void regenerateWhenAsked();

  CImageList m_images;
};

// Whether that cell of that style may be changed; tells the refusal itself.
bool CanEditTextStyleCell(OEXP_CListCtrl* list, const OdDbObjectId& id, int column);
// The list's sort order of two styles by a column (below, equal to or above zero).
int CompareTextStyleRows(const OdDbObjectId& first, const OdDbObjectId& second, int column);
// A row for the style at the index, unless its name holds "|" or it is a shape file: 1 when inserted.
int InsertTextStyleRow(CListCtrl* list, OdDbObject* record, int row);
// The style code of bold and italic flags: 0 regular, 1 italic, 2 bold, 3 bold italic.
int TextStyleCode(bool bold, bool italic);
