#include "OvModelerGeometry.h"

#include "OdError.h"

namespace {
// What every forwarding operation answers without a module object.
constexpr OdResult kNoModule = eGeneralModelingFailure;
constexpr OdUInt32 kStreamPage = 2048;
constexpr int kVersionMask = 0xFFFFFF;
constexpr int kBinaryFromVersion = 20800;
}  // namespace

ODRX_NO_CONS_DEFINE_MEMBERS(OvModelerGeometry, OdModelerGeometry)
ODRX_NO_CONS_DEFINE_MEMBERS(OvModelerGeometryCreator, OdModelerGeometryCreator)

void OvModelerGeometryImpl::release() {
  if (m_refs-- == 1) delete this;
}

void OvModelerGeometryImpl::handBackBody(const OdModelerBody* body) {
  setAcisData(body);
  OdMemoryStreamPtr stream = OdMemoryStream::createNew(kStreamPage);
  if (out(stream.get(), kOvStoredBodyTypeVer, true) == eOk && stream->length() > 0 && m_owner) {
    stream->rewind();
    m_owner->storeBodyStream(stream.get(), kOvStoredBodyTypeVer);
  }
  setAcisData(nullptr);
}

OvModelerGeometry::OvModelerGeometry() : m_impl(new OvModelerGeometryImpl(this)) {}

OvModelerGeometry::~OvModelerGeometry() {
  if (m_impl) m_impl->release();
}

OdResult OvModelerGeometry::in(OdStreamBuf* stream, int* typeVer, bool standardSaveFlag) {
  if (!m_impl) return kNoModule;
  return m_impl->OdModelerGeometryNRImpl::in(stream, typeVer, standardSaveFlag);
}

OdResult OvModelerGeometry::out(OdStreamBuf* stream, int typeVer, bool standardSaveFlag) const {
  if (!m_impl) return kNoModule;
  // Between operations the body lives in the storage: load it for this call only.
  bool loaded = false;
  if (m_impl->hasNoBody()) {
    OdStreamBufPtr stored;
    loadBodyStream(stored, 0);
    m_impl->OdModelerGeometryNRImpl::in(stored.get(), nullptr, true);
    loaded = true;
  }
  OdMemoryStreamPtr buffer = OdMemoryStream::createNew(kStreamPage);
  const OdResult r = m_impl->OdModelerGeometryNRImpl::out(buffer.get(), typeVer, standardSaveFlag);
  if (r == eOk && stream) {
    buffer->rewind();
    buffer->copyDataTo(stream);
  }
  if (loaded) m_impl->setAcisData(nullptr);
  return r;
}

int OvModelerGeometry::getStoredStreamVersion() const {
  if (!m_impl) return kVersionMask;
  int version = 0;
  if (m_impl->OdModelerGeometryNRImpl::in(nullptr, &version, true) == eOk) return version;
  return storedBodyStreamVersion();
}

void OvModelerGeometryCreatorImpl::addBody(OdArray<OdModelerGeometryPtr>& models, const OdModelerBody* body) {
  if (!m_owner) return;
  OdModelerGeometryPtr geometry;
  m_owner->createModelerGeometry(geometry);
  OvModelerGeometry* own = static_cast<OvModelerGeometry*>(OvModelerGeometry::cast(geometry.get()).get());
  if (geometry.isNull() || !own || !own->modeler()) return;
  own->modeler()->handBackBody(body);
  if (OdModelerGeometry::cast(geometry.get()).isNull()) throw OdError(eNotThatKindOfClass);
  models.push_back(geometry);
}

OvModelerGeometryCreator::OvModelerGeometryCreator() : m_impl(new OvModelerGeometryCreatorImpl(this)) {}

OvModelerGeometryCreator::~OvModelerGeometryCreator() { delete m_impl; }

OdResult OvModelerGeometryCreator::createSat(const OdArray<OdModelerGeometryPtr>& models, OdStreamBuf* stream,
                                             int typeVer, bool standardSaveFlag) {
  if (!m_impl) return kNoModule;
  return m_impl->OdModelerGeometryCreatorImpl::createSat(models, stream, typeVer, standardSaveFlag);
}

OdResult OvModelerGeometryCreator::createSat(const OdArray<OdDbEntityPtr>& entities, OdStreamBuf* stream, int typeVer,
                                             bool standardSaveFlag) {
  if (!m_impl) return kNoModule;
  return m_impl->OdModelerGeometryCreatorImpl::createSat(entities, stream, typeVer, standardSaveFlag);
}

OdResult OvModelerGeometryCreator::createModeler(OdArray<OdModelerGeometryPtr>& models, OdStreamBuf* stream,
                                                 bool standardSaveFlag) {
  if (!m_impl) return kNoModule;
  try {
    return m_impl->OdModelerGeometryCreatorImpl::createModeler(models, stream, standardSaveFlag, 0);
  } catch (...) {
    return kNoModule;
  }
}

bool OvModelerGeometryCreator::isABNeeded(int typeVer, bool flag) {
  return !(flag && (typeVer & kVersionMask) < kBinaryFromVersion);
}

void KitPlus::initialize() {
  OvModelerGeometry::rxInit();
  OvModelerGeometryCreator::rxInit();
}

void KitPlus::uninitialize() {
  OvModelerGeometry::rxUninit();
  OvModelerGeometryCreator::rxUninit();
}
