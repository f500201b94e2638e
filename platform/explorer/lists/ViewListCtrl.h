// The explorer's view list (category 4): the fourteen standard viewing directions first (six with a
// picture), then the drawing's named views with their height, width and direction, edited in place. A
// release over a name sets that view or direction in the active view.
#pragma once

#include "OEXP_CListCtrl.h"
#include "ui/afxext.h"

class OEXP_CViewListCtrl : public OEXP_CListCtrl {
public:
  enum Column { kName = 0, kHeight, kWidth, kDirection };

  OEXP_CViewListCtrl() : OEXP_CListCtrl(4) {}

  int firstRecordRow() override;
  int insertRecordRow(OdDbObject* record, int row) override;
  void updateRecordRow(int row, const OdDbObjectId& id) override;
  bool beginCellEdit(int row, int col) override;
  bool onCellClick(int row, int col) override;
  int onColumnClick(NMHDR* notification) override;

  // The sort direction of every view list (0 ascending).
  static int s_sortDescending;
  CImageList m_images;
  // Per standard row, its picture in m_images, or -1.
  int m_standardPictures[14] = {};

protected:
  int OnCreate(LPCREATESTRUCT create);
  void OnDestroy();
  void onBeginLabelEdit(NMHDR* header, LRESULT* result);
  void onEndLabelEdit(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()
};

// The view list's sort order of two views by a column: names by code units, the larger height or width
// first (equal within 1e-11); standard rows equal to every row.
int CompareViewRows(const OdDbObjectId& first, const OdDbObjectId& second, int column);
