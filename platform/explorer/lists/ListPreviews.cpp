#include "ListPreviews.h"

#include "OvHostInterfaces.h"
#include "ui/afxext.h"
#include "ui/listcallback.h"

IOrvaDrxSupportInternal* ListDrawingSupport(OEXP_CListCtrl* list) {
  if (list->context.supportInternal) return static_cast<IOrvaDrxSupportInternal*>(list->context.supportInternal);
  return getOrvaDrxSupportInternalInterface(list->context.commandContext);
}

void HostPreviewRenderer::draw(HDC dc, const OdGePoint2d& from, const OdGePoint2d& to, OdDbBlockTableRecord* record,
                               int flag) {
  const double a[2] = {from.x, from.y}, b[2] = {to.x, to.y};
  if (support) support->drawBlockPreview(dc, a, b, record, flag);
}

bool AppendRowPicture(CListCtrl* list, CImageList& images, int row, CBitmap* bitmap) {
  const int index = bitmap ? ImageList_Add(images.GetSafeHandle(), static_cast<HBITMAP>(bitmap->GetSafeHandle()), nullptr) : -1;
  list->SetImageList(&images, LVSIL_NORMAL);
  if (index < 0) return false;
  LVITEMW item{};
  item.mask = LVIF_IMAGE;
  item.iItem = row;
  item.iImage = index;
  list->SetItem(&item);
  return true;
}

void RecreateThumbnailImages(CListCtrl* list, CImageList& images, int width, int height) {
  images.DeleteImageList();
  images.Create(width, height, ILC_COLOR24 | ILC_MASK, 0, 4);
  list->SetImageList(&images, LVSIL_NORMAL);
}

void AskRowPictureWhenShown(CListCtrl* list, int row) {
  LVITEMW item{};
  item.mask = LVIF_IMAGE;
  item.iItem = row;
  item.iImage = I_IMAGECALLBACK;
  list->SetItem(&item);
}
