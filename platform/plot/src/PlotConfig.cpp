#include "OvPlPlotConfig.h"
#include "PaperNames.h"
#include "RxObjectImpl.h"
#include "win/text.h"

// ---- OvPlObject

OvPlObjectImpl::~OvPlObjectImpl() = default;

ODRX_DEFINE_MEMBERS_EX(OvPlObject, OdRxObject, RXIMPL_CONSTR, 0, 0, 0, OdString::kEmpty, OdString::kEmpty, 0)

OvPlObject::OvPlObject() : m_pImpl(new OvPlObjectImpl) {}
OvPlObject::OvPlObject(OvPlObjectImpl* impl) : m_pImpl(impl) {}
OvPlObject::~OvPlObject() { delete m_pImpl; }
void OvPlObject::addRef() {}
void OvPlObject::release() {}

namespace {
bool sameMedia(const OdString& a, const OdString& b) {
  return CompareStringW(0, NORM_IGNORECASE, a.c_str(), a.getLength(), b.c_str(), b.getLength()) == CSTR_EQUAL;
}
}  // namespace

// ---- OvPlPlotConfigInfo

ODRX_NO_CONS_DEFINE_MEMBERS(OvPlPlotConfigInfo, OvPlObject)

OvPlPlotConfigInfoImpl* OvPlPlotConfigInfoImpl::getImpl(const OvPlPlotConfigInfo* info) {
  return static_cast<OvPlPlotConfigInfoImpl*>(info->m_pImpl);
}

OvPlPlotConfigInfo::OvPlPlotConfigInfo() : OvPlObject(new OvPlPlotConfigInfoImpl) {}
OvPlPlotConfigInfo::OvPlPlotConfigInfo(OvPlPlotConfigInfoImpl* impl) : OvPlObject(impl) {}
OvPlPlotConfigInfo::OvPlPlotConfigInfo(const OvString& deviceName, const OvString& fullPath, DeviceType type)
    : OvPlPlotConfigInfo() {
  auto* d = OvPlPlotConfigInfoImpl::getImpl(this);
  d->m_deviceName = deviceName;
  d->m_fullPath = fullPath;
  d->m_deviceType = type;
}
OvPlPlotConfigInfo::OvPlPlotConfigInfo(const OvPlPlotConfigInfo& other) : OvPlPlotConfigInfo() { copyFrom(&other); }
OvPlPlotConfigInfo& OvPlPlotConfigInfo::operator=(const OvPlPlotConfigInfo& other) {
  copyFrom(&other);
  return *this;
}

OvString OvPlPlotConfigInfo::deviceName() const { return OvPlPlotConfigInfoImpl::getImpl(this)->m_deviceName; }
OvString OvPlPlotConfigInfo::fullPath() const { return OvPlPlotConfigInfoImpl::getImpl(this)->m_fullPath; }
OvPlPlotConfigInfo::DeviceType OvPlPlotConfigInfo::deviceType() const {
  return static_cast<DeviceType>(OvPlPlotConfigInfoImpl::getImpl(this)->m_deviceType);
}
void OvPlPlotConfigInfo::setDeviceName(const OvString& name) { OvPlPlotConfigInfoImpl::getImpl(this)->m_deviceName = name; }
void OvPlPlotConfigInfo::setFullPath(const OvString& path) { OvPlPlotConfigInfoImpl::getImpl(this)->m_fullPath = path; }
void OvPlPlotConfigInfo::setDeviceType(DeviceType type) { OvPlPlotConfigInfoImpl::getImpl(this)->m_deviceType = type; }

void OvPlPlotConfigInfo::copyFrom(const OdRxObject* source) {
  if (!source) throw OdError(eNullObjectPointer);
  const auto* other = dynamic_cast<const OvPlPlotConfigInfo*>(source);
  if (!other) throw OdError(eWrongObjectType);
  if (other->m_pImpl == m_pImpl) return;
  auto* d = OvPlPlotConfigInfoImpl::getImpl(this);
  const auto* s = OvPlPlotConfigInfoImpl::getImpl(other);
  d->m_deviceName = s->m_deviceName;
  d->m_deviceType = s->m_deviceType;
  d->m_fullPath = s->m_fullPath;
}

// ---- OvPlPlotConfigImpl

OvPlPlotConfigImpl::OvPlPlotConfigImpl() = default;
OvPlPlotConfigImpl::OvPlPlotConfigImpl(const OvPlPlotConfigInfo& info) { m_info = info; }
OvPlPlotConfigImpl::OvPlPlotConfigImpl(const OvPlPlotConfigImpl& other) : OvPlObjectImpl() { *this = other; }
OvPlPlotConfigImpl::OvPlPlotConfigImpl(const OvString& deviceName, const OvString& fullPath,
                                       OvPlPlotConfigInfo::DeviceType type)
    : m_info(deviceName, fullPath, type) {}

OvPlPlotConfigImpl& OvPlPlotConfigImpl::operator=(const OvPlPlotConfigImpl& other) {
  m_info.copyFrom(&other.m_info);
  m_maxDeviceDPI = other.m_maxDeviceDPI;
  m_plotToFileCapability = other.m_plotToFileCapability;
  m_plotToFile = other.m_plotToFile;
  return *this;
}

OvPlPlotConfigImpl* OvPlPlotConfigImpl::getImpl(const OvPlPlotConfig* config) {
  return static_cast<OvPlPlotConfigImpl*>(config->m_pImpl);
}

OdResult OvPlPlotConfigImpl::getMediaList(const OdString& deviceName, psvPaperInfoArray& list) {
  return getSystemDeviceMediaList(deviceName, list);
}

OdResult OvPlPlotConfigImpl::getSystemDeviceMediaList(const OdString& deviceName, psvPaperInfoArray& list) {
  OvPlPrinterInfo info(deviceName);
  return info.getPSVPaperInfoList(list);
}

// ---- OvPlPlotConfig

ODRX_NO_CONS_DEFINE_MEMBERS(OvPlPlotConfig, OvPlObject)

OvPlPlotConfig::OvPlPlotConfig(OvPlPlotConfigImpl* impl) : OvPlObject(impl) {}
OvPlPlotConfig::OvPlPlotConfig(const OvString& deviceName, const OvString& fullPath, unsigned long deviceType)
    : OvPlObject(new OvPlPlotConfigImpl(deviceName, fullPath, static_cast<OvPlPlotConfigInfo::DeviceType>(deviceType))) {}
OvPlPlotConfig::OvPlPlotConfig(const OvPlPlotConfig& other) : OvPlObject(new OvPlPlotConfigImpl) {
  *OvPlPlotConfigImpl::getImpl(this) = *OvPlPlotConfigImpl::getImpl(&other);
}

void OvPlPlotConfig::copyFrom(const OdRxObject* source) {
  if (!source) throw OdError(eNullObjectPointer);
  const auto* other = dynamic_cast<const OvPlPlotConfig*>(source);
  if (!other) throw OdError(eWrongObjectType);
  if (other->m_pImpl != m_pImpl) *OvPlPlotConfigImpl::getImpl(this) = *OvPlPlotConfigImpl::getImpl(other);
}

Orva::ErrorStatus OvPlPlotConfig::setPlotToFile(bool plotToFile) {
  if (plotToFileCapability() == kNoPlotToFile) return Orva::ePlotToFileImpossible;
  OvPlPlotConfigImpl::getImpl(this)->m_plotToFile = plotToFile;
  return Orva::eOk;
}

OvString OvPlPlotConfig::deviceName() const { return OvPlPlotConfigImpl::getImpl(this)->m_info.deviceName(); }
unsigned long OvPlPlotConfig::deviceType() const {
  return static_cast<unsigned long>(OvPlPlotConfigImpl::getImpl(this)->m_info.deviceType());
}
OvString OvPlPlotConfig::fullPath() const { return OvPlPlotConfigImpl::getImpl(this)->m_info.fullPath(); }
unsigned long OvPlPlotConfig::isCustomPossible(double, double, bool, double, int, const OvString&) const { return 0; }
bool OvPlPlotConfig::isPlotToFile() const { return OvPlPlotConfigImpl::getImpl(this)->m_plotToFile; }
unsigned OvPlPlotConfig::maxDeviceDPI() const { return OvPlPlotConfigImpl::getImpl(this)->m_maxDeviceDPI; }
OvPlPlotConfig::PlotToFileCapability OvPlPlotConfig::plotToFileCapability() const {
  return OvPlPlotConfigImpl::getImpl(this)->m_plotToFileCapability;
}

void OvPlPlotConfig::refreshMediaNameList() {
  OvPlPlotConfigImpl* d = OvPlPlotConfigImpl::getImpl(this);
  if (!d->m_mediaList.isEmpty()) return;
  OdString name = d->m_info.deviceName();
  PrinterDriverSentry sentry(name);
  OvPlPlotConfigImpl::getMediaList(name, d->m_mediaList);
}

bool OvPlPlotConfig::saveToPC3(const OvString&) { return false; }

void OvPlPlotConfig::getCanonicalMediaNameList(OdArray<OdString>& names) const {
  for (const psvPaperInfo& r : OvPlPlotConfigImpl::getImpl(this)->m_mediaList) names.append(r.canonicalName);
}

Orva::ErrorStatus OvPlPlotConfig::getDefaultFileExtension(OvString& extension) const {
  extension = OvString(".dwf");
  return Orva::eOk;
}

namespace {
// The printer's level-2 description fields through printer information.
class DescriptionReader : public OvPlPrinterInfo {
public:
  using OvPlPrinterInfo::OvPlPrinterInfo;
  bool read(OvString& location, OvString& comment, OvString& port, OvString& server, OvString& extra) {
    if (!OpenPrinterW(const_cast<LPWSTR>(deviceName().c_str()), *this, nullptr)) return false;
    return getPrinterDescriptionFields(location, comment, port, server, extra) == eOk;
  }
};
}  // namespace

void OvPlPlotConfig::getDescriptionFields(OvString& driver, OvString& location, OvString& comment, OvString& port,
                                          OvString& server, OvString& extra) const {
  DescriptionReader reader(deviceName());
  OvString l, c, p, s, e;
  if (!reader.read(l, c, p, s, e)) return;
  driver = OvString(u"WINSPOOL");
  location = l;
  comment = c;
  port = p;
  server = s;
  extra = OvString();
}

void OvPlPlotConfig::getLocalMediaName(const OdString& canonicalName, OdString& localName) const {
  for (const psvPaperInfo& r : OvPlPlotConfigImpl::getImpl(this)->m_mediaList)
    if (sameMedia(r.canonicalName, canonicalName)) localName = r.localeName;
}

void OvPlPlotConfig::getMediaBounds(const OdString& canonicalName, OdGePoint2d& pageSize,
                                    OdGeBoundBlock2d& bounds) const {
  for (const psvPaperInfo& r : OvPlPlotConfigImpl::getImpl(this)->m_mediaList)
    if (sameMedia(r.canonicalName, canonicalName)) {
      pageSize = OdGePoint2d(r.h, r.w);
      bounds.set(OdGePoint2d(r.left, r.bottom), OdGePoint2d(r.right, r.top));
    }
}

void OvPlPlotConfig::getCanonicalMediaName(OdUInt16 paperNumber, OdString& name) const {
  name = paperNumber < kPaperNameCount
             ? OvPlPrinterInfo::canonicalPaperName(paperNumber, PL_PAPER::kStandard, OdString())
             : OdString();
}
