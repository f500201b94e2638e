// The explorer's coordinate-system list (category 3): the world and the six orthographic systems first,
// then the drawing's named UCS records with their origin and axes in world coordinates, edited in place.
// A release over a name makes that system current; the current one carries the mark.
#pragma once

#include "OEXP_CListCtrl.h"
#include "ui/afxext.h"

class OEXP_CUCSListCtrl : public OEXP_CListCtrl {
public:
  enum Column { kName = 0, kOrigin, kXAxis, kYAxis };
  static constexpr int kStandardRows = 7;

  OEXP_CUCSListCtrl() : OEXP_CListCtrl(3) {}

  // Each attach marks the current system after the rows are in.
  void setDatabase(OdDbDatabase* database, bool force) override;
  void DrawItem(LPDRAWITEMSTRUCT item) override;
  bool beginCellEdit(int row, int col) override;
  bool onCellClick(int row, int col) override;
  void refreshCurrentMark(OdDbDatabase* database) override;
  int firstRecordRow() override;
  int insertRecordRow(OdDbObject* record, int row) override;
  void updateRecordRow(int row, const OdDbObjectId& id) override;
  void getCurrentRecordId(OdDbObjectId& id, OdDbDatabase* database) override;
  int onColumnClick(NMHDR* notification) override;

  // The sort direction of every UCS list (0 ascending).
  static int s_sortDescending;
  // The standard row (0 to 6) that shows the current mark, or -1.
  int m_markedStandardRow = -1;
  CImageList m_standardImages;
  int m_standardPictures[kStandardRows] = {-1, -1, -1, -1, -1, -1, -1};

protected:
  int OnCreate(LPCREATESTRUCT create);
  void OnDestroy();
  void onBeginLabelEdit(NMHDR* header, LRESULT* result);
  void onEndLabelEdit(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

private:
  void setRowMark(int row, bool marked);
};

// The UCS list's sort order of two records by a column: names by code units, every other column and every
// standard row (null id) equal.
int CompareUcsRows(const OdDbObjectId& first, const OdDbObjectId& second, int column);
