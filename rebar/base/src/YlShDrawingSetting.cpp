// The drawing settings object and its record.
#include "YlShDrawingSetting.h"

#include "FilerBounds.h"
#include "OdError.h"
#include "YlRcBaseDocReactor.h"

namespace {
constexpr OdInt32 kRecordVersion = 23;
constexpr OdInt32 kRecordMaintenance = 1;
}  // namespace

// The kit's object heap; an allocation failure throws std::bad_alloc.
#define YLSH_SETTING_CONSTR(ClassName) (OdRxObjectPtr(new ClassName(nullptr), kOdRxObjAttach))

ODRX_DXF_DEFINE_MEMBERS(YlShDrawingSetting, YlShObject, YLSH_SETTING_CONSTR, kRecordVersion, kRecordMaintenance, 1,
                        u"YLSHDRAWINGSETTING", u"YlShDrawingSetting | Description: MOBREL+ RC")

YlShDrawingSetting::YlShDrawingSetting() : YlShDrawingSetting(nullptr) {}

YlShDrawingSetting::YlShDrawingSetting(const TZDataStore* source) {
  if (source) m_store.copyFrom(*source);
}

YlShDrawingSetting::~YlShDrawingSetting() = default;

void YlShDrawingSetting::dwgOutFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  YlShObject::dwgOutFields(filer);
  filer->wrInt32(kRecordVersion);
  filer->wrInt32(kRecordMaintenance);
  TZMemFiler image;
  m_store.save(image);
  OdInt32 length = image.getSize();
  filer->wrInt32(length);
  filer->wrBytes(image.getBuffer(), static_cast<OdUInt32>(length));
  filer->wrSoftPointerId(m_actualFormwork);
}

OdResult YlShDrawingSetting::dwgInFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  OdResult res = YlShObject::dwgInFields(filer);
  if (res != eOk) return res;
  try {
    const OdInt32 version = filer->rdInt32();
    const OdInt32 maintenance = filer->rdInt32();
    if (version != kRecordVersion || maintenance != kRecordMaintenance) return eMakeMeProxy;
    // The length comes from the drawing: refuse one the stream cannot hold before allocating for it.
    const OdInt32 length = filer->rdInt32();
    if (length < 0 || static_cast<OdUInt64>(length) > remainingBytes(filer)) return eInvalidInput;
    TZMemFiler image;
    if (!image.allocBuffer(static_cast<uint32_t>(length))) return eOutOfMemory;
    filer->rdBytes(image.getBuffer(), static_cast<OdUInt32>(length));
    const OdDbObjectId formwork = filer->rdSoftPointerId();
    // The store is changed only once the whole record has been read, and only by an image that holds a
    // whole store: a shorter one would leave zeros in the fields it lacks.
    {
      TZDataStore probe;
      probe.load(image);
    }
    if (image.failed()) return eInvalidInput;
    image.seek(0, 0);
    // An undo or redo of a filing of the settings: the document's working store may follow.
    const bool undoing = filer->filerType() == OdDb::kUndoFiler && database();
    TZDataStore was;
    if (undoing) was.copyFrom(m_store);
    m_store.load(image);
    m_actualFormwork = formwork;
    if (undoing)
      if (YlRcBaseDocReactor* docs = pvReoBaseDocReactor()) docs->settingsFiledBack(database(), was, m_store);
  } catch (const OdError& e) {
    return e.code();
  }
  return eOk;
}

void YlShDrawingSetting::dxfOutFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  YlShObject::dxfOutFields(filer);
}

OdResult YlShDrawingSetting::dxfInFields(OdDbDxfFiler* filer) { return YlShObject::dxfInFields(filer); }

OdResult YlShDrawingSetting::ifcOutFields(IFCFiler*) const { return eNotImplementedYet; }
OdResult YlShDrawingSetting::ifcInFields(IFCFiler*) { return eNotImplementedYet; }
void YlShDrawingSetting::notifyChange(const OdDbObject*, const OdArray<void*>*) {}
void YlShDrawingSetting::notifyErase(const OdDbObject*, bool) {}

void YlShDrawingSetting::getData(TZDataStore& target) const { target.copyFrom(m_store); }

void YlShDrawingSetting::setData(const TZDataStore* source) {
  assertWriteEnabled();
  if (source) m_store.copyFrom(*source);
}

void YlShDrawingSetting::setActualFormwork(const OdDbObjectId& id) {
  assertWriteEnabled();
  m_actualFormwork = id;
}

OdDbObjectId YlShDrawingSetting::getActualFormwork() const { return m_actualFormwork; }
