// The explorer's layout list (category 5): model space and every paper-space layout with its block and a
// page-setup cell, as details or as thumbnails of the layouts' blocks. A label edit renames, a release
// over a name makes the layout current; the model layout, the last paper layout and the current one stay.
#pragma once

#include "OEXP_CListCtrl.h"
#include "ui/afxext.h"

class OdDbBlockTableRecord;

class OEXP_CLayoutListCtrl : public OEXP_CListCtrl, public COrvaListCtrl::ICtrlFiller {
public:
  enum Column { kName = 0, kBlockName, kPageSetup };

  OEXP_CLayoutListCtrl() : OEXP_CListCtrl(5) {}

  void drawSubItem(int row, int col, const LVCOLUMNW* column, RECT& cell, CDC* dc) override;
  bool beginCellEdit(int row, int col) override;
  bool onCellClick(int row, int col) override;
  int insertRecordRow(OdDbObject* record, int row) override;
  void updateRecordRow(int row, const OdDbObjectId& id) override;
  bool canDelete(const OdDbObjectId& id) override;
  void deleteSelected() override;
  int onColumnClick(NMHDR* notification) override;
  void onObjectModified(const OdDbDatabase* database, const OdDbObject* object) override;
  void onObjectAppended(const OdDbDatabase* database, const OdDbObject* object) override;
  void onObjectErased(const OdDbDatabase* database, const OdDbObject* object, bool erased) override;
  void onHeaderSysVarChanged(const OdDbDatabase* database, const OdString& name) override;

  bool canEditCell(int row, int col, const CRuntimeClass* controlClass) override;
  bool fillControl(int row, int col, CWnd* control) override;

  void recreateImageList();
  void buildThumbnails();
  // 1: the current layout's row gets the current mark, the others none; 0: row i gets thumbnail i.
  void assignItemImages(int mode);
  // The block's thumbnail of width by height: its stored preview when that is of this size, else the
  // renderer's picture, then stored as its preview (which changes the drawing). Null without a picture.
  CBitmap* makeThumbnail(OdDbBlockTableRecord* record, int width, int height);
  // Refills the rows whose texts no longer match their layouts.
  void refreshRowTexts();

  // The sort direction of every layout list (non-zero: descending) and the page-setup picture's index.
  static int s_sortDescending;
  static int s_pageSetupPicture;
  CImageList m_thumbnails;
  CImageList m_pageSetupImages;
  int m_thumbnailWidth = 36, m_thumbnailHeight = 36;

protected:
  int OnCreate(LPCREATESTRUCT create);
  void onBeginLabelEdit(NMHDR* header, LRESULT* result);
  void onEndLabelEdit(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

private:
  bool detailsShown() const;
  // The thumbnail of the layout's block, appended to the thumbnails; its index, or -1.
  int appendThumbnail(const OdDbObjectId& layout);
};

// The layout list's sort order of two layouts: names (0) or block names (1) ignoring case.
int CompareLayoutRows(const OdDbObjectId& first, const OdDbObjectId& second, int column);
