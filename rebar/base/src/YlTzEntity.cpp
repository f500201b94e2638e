// The two roots: registration, level header and id-array filing.
#include "YlTzEntity.h"

#include <memory>

#include "DxfWriteWatch.h"
#include "FilerBounds.h"
#include "OdError.h"

// Registers the two roots, which createObject cannot instantiate, and gives each a header of
// marker and version after the kit's own fields. dwgInFields has to take those values back in the
// same order, or the next level down starts at the wrong place. The id-array code exists once, as
// YlTzEntity functions, and YlTzObject forwards to it.
ODRX_NO_CONS_DEFINE_MEMBERS(YlTzEntity, OdDbEntity)
ODRX_NO_CONS_DEFINE_MEMBERS(YlTzObject, OdDbObject)

IFCFiler::IFCFiler() = default;
IFCFiler::~IFCFiler() = default;

namespace {

constexpr OdInt32 kRootLevelVersion = 1001;

// The kind selects the reference type that is filed, and readId must map the same numbers. A kind
// outside 0 to 3 writes nothing, so writePtr then leaves a bare count.
void writeId(OdDbDwgFiler* filer, int kind, const OdDbObjectId& id) {
  switch (kind) {
    case 0: filer->wrHardPointerId(id); break;
    case 1: filer->wrSoftPointerId(id); break;
    case 2: filer->wrHardOwnershipId(id); break;
    case 3: filer->wrSoftOwnershipId(id); break;
    default: break;
  }
}

OdDbObjectId readId(OdDbDwgFiler* filer, int kind) {
  switch (kind) {
    case 0: return filer->rdHardPointerId();
    case 1: return filer->rdSoftPointerId();
    case 2: return filer->rdHardOwnershipId();
    default: return filer->rdSoftOwnershipId();
  }
}

}  // namespace

// ---- YlTzEntity

YlTzEntity::YlTzEntity() = default;
YlTzEntity::~YlTzEntity() = default;

Orva::ErrorStatus YlTzEntity::getDescString(Mobrel::TextSymbol, char16_t*&) { return eNotImplementedYet; }
Orva::ErrorStatus YlTzEntity::getData(const OdDbObject*, OdArray<void*>*) { return eNotImplementedYet; }

void YlTzEntity::dwgOutFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  OdDbEntity::dwgOutFields(filer);
  filer->wrInt32(kYlLevelMarker);
  filer->wrInt32(kRootLevelVersion);
}

OdResult YlTzEntity::dwgInFields(OdDbDwgFiler* filer) {
  // Id translation reads into objects that are not open for write.
  if (filer->filerType() != OdDb::kIdXlateFiler) assertWriteEnabled(true, true);
  OdResult res = OdDbEntity::dwgInFields(filer);
  if (res != eOk) return res;
  OdInt32 marker = filer->rdInt32();
  // The version is read only to move past it; any value is accepted.
  filer->rdInt32();
  // Objects cloned out of a database may carry the two leading values of the older layout.
  if (filer->filerType() == OdDb::kDeepCloneFiler && database() == nullptr && marker != kYlLevelMarker) {
    // Two more values are consumed so that the next level starts at its own marker: of 7, 1001,
    // 55, 66, 31 these reads take 55 and 66.
    filer->rdInt32();
    filer->rdInt32();
  }
  return eOk;
}

void YlTzEntity::dxfOutFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  OdDbEntity::dxfOutFields(filer);
  dxfwatch::noteEntity(filer);
}

OdResult YlTzEntity::dxfInFields(OdDbDxfFiler* filer) { return OdDbEntity::dxfInFields(filer); }

OdResult YlTzEntity::writePtr(const OdArray<OdDbObjectId>* ids, OdDbDwgFiler* filer, int kind) {
  if (!ids) {
    filer->wrInt32(0);
    return eOk;
  }
  // The count goes first because readPtr needs it to know how many ids follow. Null and empty both
  // file as 0, so a reader cannot tell them apart.
  filer->wrInt32(static_cast<OdInt32>(ids->size()));
  for (unsigned i = 0; i < ids->size(); ++i) writeId(filer, kind, (*ids)[i]);
  return eOk;
}

// ids must be null or come from new: a successful read of a non-zero count deletes the old array
// and hands the caller a new one to own, so other copies of the old pointer dangle. A zero count
// keeps the same array.
OdResult YlTzEntity::readPtr(OdArray<OdDbObjectId>*& ids, OdDbDwgFiler* filer, int kind) {
  try {
    const OdInt32 count = filer->rdInt32();
    // A count from a damaged drawing must not drive the read: every id takes at least one byte.
    if (count < 0 || static_cast<OdUInt64>(count) > remainingBytes(filer)) return eInvalidInput;
    if (count == 0) {
      // An empty stored array must not leave stale ids behind.
      if (ids) ids->clear();
      return eOk;
    }
    // Read into a new array first: a stream that ends early leaves the caller's array untouched.
    auto fresh = std::make_unique<OdArray<OdDbObjectId>>();
    // An unknown kind reads no ids, matching what writeId filed; the caller still gets a new,
    // empty array.
    if (kind >= 0 && kind <= 3) {
      for (OdInt32 i = 0; i < count; ++i) fresh->append(readId(filer, kind));
    }
    delete ids;
    ids = fresh.release();
    return eOk;
  } catch (const OdError& e) {
    return e.code();
  }
}

// The DXF overloads and buffer functions touch neither the filer nor their arguments, so a null
// filer is accepted.
OdResult YlTzEntity::writePtr(const OdArray<OdDbObjectId>*, OdDbDxfFiler*, int) { return eOk; }
OdResult YlTzEntity::readPtr(OdArray<OdDbObjectId>*&, OdDbDxfFiler*, int) { return eOk; }
void YlTzEntity::writeBuffer(OdDbDxfFiler*, const void*, unsigned) {}
OdUInt32 YlTzEntity::readBuffer(OdDbDxfFiler*, void*&) { return 0; }

// ---- YlTzObject

YlTzObject::YlTzObject() = default;
YlTzObject::~YlTzObject() = default;

Orva::ErrorStatus YlTzObject::getData(const OdDbObject*, OdArray<void*>*) { return eNotImplementedYet; }

void YlTzObject::dwgOutFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  OdDbObject::dwgOutFields(filer);
  filer->wrInt32(kYlLevelMarker);
  filer->wrInt32(kRootLevelVersion);
}

OdResult YlTzObject::dwgInFields(OdDbDwgFiler* filer) {
  // Unlike YlTzEntity, this asserts write access for every filer type, id translation included.
  assertWriteEnabled(true, true);
  OdResult res = OdDbObject::dwgInFields(filer);
  if (res != eOk) return res;
  // Marker and version are skipped unchecked, with no branch for a four-value layout.
  filer->rdInt32();
  filer->rdInt32();
  return eOk;
}

void YlTzObject::dxfOutFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  OdDbObject::dxfOutFields(filer);
}

OdResult YlTzObject::dxfInFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  return OdDbObject::dxfInFields(filer);
}

OdResult YlTzObject::writePtr(const OdArray<OdDbObjectId>* ids, OdDbDwgFiler* filer, int kind) const {
  return YlTzEntity::writePtr(ids, filer, kind);
}
OdResult YlTzObject::readPtr(OdArray<OdDbObjectId>*& ids, OdDbDwgFiler* filer, int kind) {
  return YlTzEntity::readPtr(ids, filer, kind);
}
OdResult YlTzObject::writePtr(const OdArray<OdDbObjectId>* ids, OdDbDxfFiler* filer, int kind) const {
  return YlTzEntity::writePtr(ids, filer, kind);
}
OdResult YlTzObject::readPtr(OdArray<OdDbObjectId>*& ids, OdDbDxfFiler* filer, int kind) {
  return YlTzEntity::readPtr(ids, filer, kind);
}
void YlTzObject::writeBuffer(OdDbDxfFiler* filer, const void* data, unsigned size) const {
  YlTzEntity::writeBuffer(filer, data, size);
}
OdUInt32 YlTzObject::readBuffer(OdDbDxfFiler* filer, void*& data) { return YlTzEntity::readBuffer(filer, data); }
