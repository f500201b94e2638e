// The explorer's dimension-style list (category 7): every top-level style sorted by name, each followed by
// an indented overrides row (the current style, when the drawing's dimension variables differ from it) and
// by its child styles under their kind names. The rows are rebuilt from the drawing after every change.
#pragma once

#include "OEXP_CListCtrl.h"
#include "ui/afxext.h"

class OEXP_CDimStyleListCtrl : public OEXP_CListCtrl {
public:
  enum Column { kName = 0, kEdit };
  enum Picture { kBranch = 0, kLastBranch, kEditButton };

  OEXP_CDimStyleListCtrl() : OEXP_CListCtrl(7) {}

  void DrawItem(LPDRAWITEMSTRUCT item) override;
  void drawSubItem(int row, int col, const LVCOLUMNW* column, RECT& cell, CDC* dc) override;
  bool beginCellEdit(int row, int col) override;
  bool onCellClick(int row, int col) override;
  void setDatabase(OdDbDatabase* database, bool force) override;
  int insertRecordRow(OdDbObject* record, int row) override;
  void updateRecordRow(int row, const OdDbObjectId& id) override;
  bool canDelete(const OdDbObjectId& id) override;
  int onColumnClick(NMHDR* notification) override;
  void onObjectModified(const OdDbDatabase* database, const OdDbObject* object) override;
  void onHeaderSysVarChanged(const OdDbDatabase* database, const OdString& name) override;

  // `entering`: a style the drawing tells of before its table lists it.
  void rebuildRows(const OdDbObjectId& entering = OdDbObjectId());
  // The branch picture an indented row shows (kBranch or kLastBranch); -1 for a row at the top level.
  int branchPicture(int row) const;
  bool isEditableCell(int row, int col);

  // The sort direction of every dimension-style list (non-zero: ascending by name).
  static int s_sortAscending;
  CImageList m_pictures;
  int m_pictureIndex[3] = {-1, -1, -1};

protected:
  int OnCreate(LPCREATESTRUCT create);
  void OnDestroy();
  void onBeginLabelEdit(NMHDR* header, LRESULT* result);
  void onEndLabelEdit(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

private:
  OvString rowText(const OdDbObjectId& id, const struct DimStyleListContext& styles) const;
};

// The styles sorted by name, code unit by code unit, in the direction of the list's flag.
void SortDimStyleIds(OdDbObjectIdArray& ids);
// Renames the style through the host's entity manager: its answer, or -5001 after a kit error (told).
int RenameDimStyle(OEXP_CListCtrl* list, const OdDbObjectId& style, const OdString& name);
