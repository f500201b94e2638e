// The explorer's block list (category 6): the blocks a user inserts, with their number of references and
// insertion point, shown as details or as thumbnails the host's preview renderer draws. A label edit
// renames, the insertion point is edited in place (for every selected block), a release over a name
// inserts the block; the sort is kept under "Explorer\Blocks".
#pragma once

#include "BlockReferenceCounts.h"
#include "OEXP_CListCtrl.h"
#include "ui/afxext.h"

class OdDbBlockTableRecord;

class OEXP_CBlockListCtrl : public OEXP_CListCtrl {
public:
  enum Column { kName = 0, kReferences, kInsertionPoint };

  OEXP_CBlockListCtrl() : OEXP_CListCtrl(6) {}

  void drawSubItem(int row, int col, const LVCOLUMNW* column, RECT& cell, CDC* dc) override;
  bool beginCellEdit(int row, int col) override;
  bool onCellClick(int row, int col) override;
  void setDatabase(OdDbDatabase* database, bool force) override;
  int insertRecordRow(OdDbObject* record, int row) override;
  void updateRecordRow(int row, const OdDbObjectId& id) override;
  int onColumnClick(NMHDR* notification) override;
  void onObjectModified(const OdDbDatabase* database, const OdDbObject* object) override;
  // Both keep the reference counts in step before the base's handling.
  void onObjectAppended(const OdDbDatabase* database, const OdDbObject* object) override;
  void onObjectErased(const OdDbDatabase* database, const OdDbObject* object, bool erased) override;

  void recreateImageList();
  OdDbDatabaseReactor* drawingReactor() const { return m_reactor.get(); }

  // The sort direction of every block list (non-zero: descending).
  static int s_sortDescending;
  CImageList m_thumbnails;
  int m_thumbnailWidth = 36, m_thumbnailHeight = 36;

protected:
  int OnCreate(LPCREATESTRUCT create);
  BOOL sortRows(int column);
  void onBeginLabelEdit(NMHDR* header, LRESULT* result);
  void onEndLabelEdit(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

private:
  BlockReferenceCounts m_counts;
};

// The block's preview at that size, drawn by the host's preview renderer with the list's drawing reactor
// off; null without a renderer or a bitmap. The caller owns the bitmap.
CBitmap* RenderBlockListThumbnail(OEXP_CBlockListCtrl* list, OdDbBlockTableRecord* record, int width, int height);
// The block list's sort order of two blocks by a column.
int CompareBlockRows(const OdDbObjectId& first, const OdDbObjectId& second, int column);
