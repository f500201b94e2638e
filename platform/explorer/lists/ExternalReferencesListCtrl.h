// The explorer's external-reference list (category 8): attached drawings, raster images and DWF, DGN and
// PDF underlays, each with its status, uses, the size, type and date of its file and the saved path, and
// a preview of the file in icon view. A label edit renames, a press on the saved path picks another file,
// a release over a name attaches the reference to the active drawing; the sort and widths are kept under
// "Explorer\Xrefs".
#pragma once

#include <cstdint>
#include <unordered_map>

#include "BlockReferenceCounts.h"
#include "OEXP_CListCtrl.h"
#include "ui/afxext.h"

class OEXP_CExternalReferencesListCtrl : public OEXP_CListCtrl {
public:
  enum Column { kName = 0, kStatus, kReferences, kSize, kType, kDate, kSavedPath, kColumns };
  enum Kind { kUnknownKind = 0, kDrawingKind, kImageKind, kDwfKind, kDgnKind, kPdfKind, kKindCount };

  OEXP_CExternalReferencesListCtrl();
  ~OEXP_CExternalReferencesListCtrl() override;

  void DrawItem(LPDRAWITEMSTRUCT item) override;
  void drawSubItem(int row, int col, const LVCOLUMNW* column, RECT& cell, CDC* dc) override;
  bool beginCellEdit(int row, int col) override;
  bool onCellClick(int row, int col) override;
  void setDatabase(OdDbDatabase* database, bool force) override;
  int insertRecordRow(OdDbObject* record, int row) override;
  void updateRecordRow(int row, const OdDbObjectId& id) override;
  void deleteSelected() override;
  int onColumnClick(NMHDR* notification) override;
  void onObjectModified(const OdDbDatabase* database, const OdDbObject* object) override;
  void onObjectAppended(const OdDbDatabase* database, const OdDbObject* object) override;
  void onObjectErased(const OdDbDatabase* database, const OdDbObject* object, bool erased) override;

  // A new bitmap of the definition's file (or the renderer's picture of it), owned by the caller; null
  // when no canvas can be made.
  CBitmap* makeReferencePreview(OdDbObject* definition, int width, int height);
  int referenceKindOfRow(int row);

  // The sort direction of every reference list (non-zero: descending), the kinds' pictures and the
  // resources the texts come from.
  static int s_sortDescending;
  static int s_kindPictures[kKindCount];
  static HINSTANCE s_resources;
  CImageList m_previews;
  CImageList m_kinds;
  int m_previewWidth = 36, m_previewHeight = 36;
  // The raster engine's file types in lower case, empty without the engine.
  const OdString& rasterFilter();
  OdString m_rasterFilter;
  bool m_rasterFilterRead = false;

protected:
  int OnCreate(LPCREATESTRUCT create);
  void OnDestroy();
  void onBeginLabelEdit(NMHDR* header, LRESULT* result);
  void onEndLabelEdit(NMHDR* header, LRESULT* result);
  void onNeedToolTipText(NMHDR* header, LRESULT* result);
  BOOL sortRows(int column);
  DECLARE_MESSAGE_MAP()

private:
  OrvaRecordsStorage* referenceStorage();
  BlockReferenceCounts m_counts;
  // The preview picture of each definition filled.
  std::unordered_map<OdDbStub*, int> m_previewOfRecord;
};

// What a row shows of a definition; an id that does not open gives empty texts, status "not found" and 0.
struct ReferenceInfo {
  OdString name;
  int references = 0;
  int64_t size = 0;
  OdString type, date, status, savedPath;
};
void GetReferenceInfo(const OdDbObjectId& id, ReferenceInfo& info);
// The uses of a definition: live inserts of a drawing, images or underlays not erased.
int CountReferences(const OdDbObjectId& id);
// The row of a definition; 1 when inserted.
int InsertReferenceRow(OEXP_CExternalReferencesListCtrl* list, OdDbObject* definition, int row);
// The size cell: up to 1,048,576 bytes in Kb, beyond in Mb, one decimal.
OdString ReferenceSizeText(int64_t size);
// The reference list's sort order of two definitions by a column.
int CompareReferenceRows(const OdDbObjectId& first, const OdDbObjectId& second, int column);
// The kit tells of a reference as it enters the drawing, before its container lists it under its name:
// whether the object is a drawing reference the block table owns or a definition its kind's dictionary owns.
bool EntersReferenceContainer(const OdDbDatabase* database, const OdDbObject* object);
