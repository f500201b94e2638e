// What the lists with pictures share: the host's preview renderer, a block drawn with a list's drawing
// reactor off (so the rendering does not re-enter the list), and a row's new picture in a list's normal
// image list.
#pragma once

#include "BlockTableStorage.h"
#include "OEXP_CListCtrl.h"

class IOrvaDrxSupportInternal;
class OdDbUnderlayDefinition;

// The drawing support the list was handed, else the host's own.
IOrvaDrxSupportInternal* ListDrawingSupport(OEXP_CListCtrl* list);

// The host's preview renderer as a block renderer.
class HostPreviewRenderer final : public BlockPreviewRenderer {
public:
  explicit HostPreviewRenderer(IOrvaDrxSupportInternal* support) : support(support) {}
  void draw(HDC dc, const OdGePoint2d& from, const OdGePoint2d& to, OdDbBlockTableRecord* record, int flag) override;

private:
  IOrvaDrxSupportInternal* support;
};

// Takes the reactor off the drawing for its lifetime.
class DetachedDrawingReactor {
public:
  DetachedDrawingReactor(OdDbDatabase* database, OdDbDatabaseReactor* reactor) : database(database), reactor(reactor) {
    if (database) database->removeReactor(reactor);
  }
  ~DetachedDrawingReactor() {
    if (database) database->addReactor(reactor);
  }
  DetachedDrawingReactor(const DetachedDrawingReactor&) = delete;
  DetachedDrawingReactor& operator=(const DetachedDrawingReactor&) = delete;

private:
  OdDbDatabase* database;
  OdDbDatabaseReactor* reactor;
};

// The bitmap appended to the images (no mask), the images made the list's normal image list again and,
// when appended, the row's picture; false when it could not be appended. The bitmap stays the caller's.
bool AppendRowPicture(CListCtrl* list, CImageList& images, int row, CBitmap* bitmap);
// Empties a thumbnail image list by making it anew at the size and attaches it as the normal image list.
void RecreateThumbnailImages(CListCtrl* list, CImageList& images, int width, int height);
// A row whose picture the list view asks for when it is first shown.
void AskRowPictureWhenShown(CListCtrl* list, int row);
