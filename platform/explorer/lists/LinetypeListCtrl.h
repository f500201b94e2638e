// The explorer's linetype list (category 1): name, description and a drawn sample of the pattern. A
// label edit renames, the description is edited in its cell, a release over the name makes the linetype
// current; ByLayer, ByBlock, Continuous and the linetypes of references keep their names and stay.
#pragma once

#include "OEXP_CListCtrl.h"

class OEXP_CLTypeListCtrl : public OEXP_CListCtrl {
public:
  enum Column { kName = 0, kDescription, kAppearance };

  OEXP_CLTypeListCtrl() : OEXP_CListCtrl(1) {}

  void setDatabase(OdDbDatabase* database, bool force) override;
  int insertRecordRow(OdDbObject* record, int row) override;
  void updateRecordRow(int row, const OdDbObjectId& id) override;
  void drawSubItem(int row, int col, const LVCOLUMNW* column, RECT& cell, CDC* dc) override;
  bool beginCellEdit(int row, int col) override;
  bool onCellClick(int row, int col) override;
  bool canDelete(const OdDbObjectId& id) override;
  int onColumnClick(NMHDR* notification) override;

  // The sort direction of every linetype list (0 ascending).
  static int s_sortDescending;
  // The scale of a sample: drawing units per pixel for a pattern in a cell `width` pixels wide.
  static double sampleScale(double patternLength, int width);

protected:
  int OnCreate(LPCREATESTRUCT create);
  void OnDestroy();
  void onBeginLabelEdit(NMHDR* header, LRESULT* result);
  void onEndLabelEdit(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()
};

// Whether that cell of that row may be edited; tells the refusals itself.
bool CanEditLinetypeCell(OEXP_CListCtrl* list, int row, int column);
// The linetype list's sort order of two linetypes by a column (-1, 0 or 1).
int CompareLinetypeRows(const OdDbObjectId& first, const OdDbObjectId& second, int column);
