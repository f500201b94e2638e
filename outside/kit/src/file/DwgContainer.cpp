// The drawing container: header, then a zlib-packed body of header variables, class table and object
// records (docs/drawing-file.md has the layout byte by byte).
#include <zlib.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>

#include "../db/DbInternal.h"
#include "DbFile.h"
#include "DbMemoryFiler.h"
#include "DbProxy.h"
#include "FileUtil.h"
#include "RxDictionary.h"
#include "RxObjectImpl.h"

using kitfile::ByteReader;
using kitfile::ByteWriter;

namespace {

const char kMagic[8] = {'O', 'R', 'V', 'A', 'D', 'W', 'G', '\x1A'};
constexpr OdUInt32 kObjectErased = 1;

// ---- header variables: the name, then the value as its own filer field(s)
void wrVar(OdDbDwgFiler* f, bool v) { f->wrBool(v); }
void wrVar(OdDbDwgFiler* f, OdInt16 v) { f->wrInt16(v); }
void wrVar(OdDbDwgFiler* f, double v) { f->wrDouble(v); }
void wrVar(OdDbDwgFiler* f, OdDb::MeasurementValue v) { f->wrInt16(static_cast<OdInt16>(v)); }
void wrVar(OdDbDwgFiler* f, OdDb::UnitsValue v) { f->wrInt16(static_cast<OdInt16>(v)); }
void wrVar(OdDbDwgFiler* f, OdDb::LineWeight v) { f->wrInt16(static_cast<OdInt16>(v)); }
void wrVar(OdDbDwgFiler* f, const OdCmColor& v) { v.dwgOut(f); }
void wrVar(OdDbDwgFiler* f, const OdDbObjectId& v) { f->wrHardPointerId(v); }
void wrVar(OdDbDwgFiler* f, const OdGePoint3d& v) { f->wrPoint3d(v); }
void wrVar(OdDbDwgFiler* f, const OdGePoint2d& v) { f->wrPoint2d(v); }

void rdVar(OdDbDwgFiler* f, bool& v) { v = f->rdBool(); }
void rdVar(OdDbDwgFiler* f, OdInt16& v) { v = f->rdInt16(); }
void rdVar(OdDbDwgFiler* f, double& v) { v = f->rdDouble(); }
// Enumerations take only their own values: anything else is damage.
OdInt16 rdRange(OdDbDwgFiler* f, int low, int high) {
  OdInt16 v = f->rdInt16();
  if (v < low || v > high) throw OdError(eInvalidInput, OdString(u"value out of range"));
  return v;
}
void rdVar(OdDbDwgFiler* f, OdDb::MeasurementValue& v) { v = static_cast<OdDb::MeasurementValue>(rdRange(f, 0, 1)); }
void rdVar(OdDbDwgFiler* f, OdDb::UnitsValue& v) { v = static_cast<OdDb::UnitsValue>(rdRange(f, 0, 7)); }
void rdVar(OdDbDwgFiler* f, OdDb::LineWeight& v) { v = static_cast<OdDb::LineWeight>(rdRange(f, -3, 211)); }
void rdVar(OdDbDwgFiler* f, OdCmColor& v) { v.dwgIn(f); }
void rdVar(OdDbDwgFiler* f, OdDbObjectId& v) { v = f->rdHardPointerId(); }
void rdVar(OdDbDwgFiler* f, OdGePoint3d& v) { v = f->rdPoint3d(); }
void rdVar(OdDbDwgFiler* f, OdGePoint2d& v) { v = f->rdPoint2d(); }

// The standard objects whose handles the body records, in this order.
OdDbObjectId OdDbDatabaseImpl::* const kStandard[] = {
    &OdDbDatabaseImpl::blockTable,    &OdDbDatabaseImpl::layerTable,   &OdDbDatabaseImpl::textStyleTable,
    &OdDbDatabaseImpl::linetypeTable, &OdDbDatabaseImpl::viewTable,    &OdDbDatabaseImpl::ucsTable,
    &OdDbDatabaseImpl::viewportTable, &OdDbDatabaseImpl::regAppTable,  &OdDbDatabaseImpl::dimStyleTable,
    &OdDbDatabaseImpl::namedObjects,
};
constexpr OdUInt32 kStandardCount = sizeof(kStandard) / sizeof(kStandard[0]);

OdDbMemoryFilerPtr fileFiler(OdDbDatabase* db) {
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  f->setFilerType(OdDb::kFileFiler);
  f->setIdStorage(OdDbMemoryFiler::kIdsAsHandles);
  f->setDatabase(db);
  return f;
}

OdDbFileClass classRecord(const OdRxClass* c) {
  OdDbFileClass r;
  r.name = c->name();
  r.dxfName = c->dxfName();
  r.appName = c->appName();
  int maint = 0;
  r.dwgVersion = c->getClassVersion(&maint);
  r.maintVersion = maint;
  r.proxyFlags = c->proxyFlags();
  r.isEntity = c->isDerivedFrom(OdDbEntity::desc());
  return r;
}

OdUInt32 crc(const OdUInt8* p, std::size_t n) {
  uLong c = crc32(0L, Z_NULL, 0);
  while (n) {
    uInt chunk = n > (1u << 30) ? (1u << 30) : static_cast<uInt>(n);
    c = crc32(c, p, chunk);
    p += chunk;
    n -= chunk;
  }
  return static_cast<OdUInt32>(c);
}

// The filed state of an object: the proxy's kept stream, else what dwgOutFields writes (through one
// filer for all objects).
const std::vector<OdUInt8>& objectStream(OdDbMemoryFiler* f, OdDbObject* o) {
  if (const OdDbProxyData* p = odDbProxyData(o)) return p->originalStream();
  f->reset();
  o->dwgOutFields(f);
  return f->data();
}

[[noreturn]] void improper(const OdString& text) { throw OdError(eDwgObjectImproperlyRead, text); }

OdString describe(const char* what, OdUInt64 handle, const OdString& className, const OdError& e) {
  OdString s;
  s.format(u"Drawing file damaged: %hs %llX (%ls): %ls", what, static_cast<unsigned long long>(handle),
           className.c_str(), e.description().c_str());
  return s;
}
}  // namespace

std::vector<OdUInt8> odDbSaveDrawing(OdDbDatabase* db, OdDb::DwgVersion version) {
  if (!db) throw OdError(eNullObjectPointer);
  OdDbDatabaseImpl& d = *db->impl();

  // Object records first: they name the classes.
  std::vector<OdDbFileClass> classes;
  std::map<const OdRxClass*, OdUInt32> classIndex;
  std::map<std::u16string, OdUInt32> proxyClassIndex;
  ByteWriter objects;
  OdUInt32 count = 0;
  OdDbMemoryFilerPtr streamFiler = fileFiler(db);
  for (auto& [handle, stub] : d.stubs) {
    OdDbObject* o = stub->object;
    if (!o) continue;
    OdDbObjectPtr opened;
    if (!o->isReadEnabled()) {
      OdResult res = OdDbObjectAccess::open(stub.get(), OdDb::kForRead, true, opened);
      if (res != eOk) throw OdError(res);
    }
    OdUInt32 index;
    if (const OdDbProxyData* p = odDbProxyData(o)) {
      std::u16string key(p->originalClass().name.c_str());
      auto it = proxyClassIndex.find(key);
      if (it == proxyClassIndex.end()) {
        it = proxyClassIndex.emplace(key, static_cast<OdUInt32>(classes.size())).first;
        classes.push_back(p->originalClass());
      }
      index = it->second;
    } else {
      auto it = classIndex.find(o->isA());
      if (it == classIndex.end()) {
        it = classIndex.emplace(o->isA(), static_cast<OdUInt32>(classes.size())).first;
        classes.push_back(classRecord(o->isA()));
      }
      index = it->second;
    }
    objects.u64(handle);
    objects.u32(index);
    objects.u32(stub->erased ? kObjectErased : 0);
    objects.u64(o->ownerId().getHandle().value());
    OdDbObjectIdArray reactors = o->getPersistentReactors();
    objects.u32(reactors.size());
    for (const OdDbObjectId& r : reactors) objects.u64(r.getHandle().value());
    objects.u64(o->extensionDictionary().getHandle().value());
    objects.block(objectStream(streamFiler, o));
    ++count;
  }

  ByteWriter body;
  body.u64(db->handseed().value());
  body.u32(kStandardCount);
  for (auto member : kStandard) body.u64((d.*member).getHandle().value());
  {
    OdDbMemoryFilerPtr f = fileFiler(db);
#define KITFILE_WRITE_VAR(NAME, type) \
  f->wrString(OdString(u"" #NAME));   \
  wrVar(f.get(), d.vars.NAME);
    ODDB_HEADER_VARIABLES(KITFILE_WRITE_VAR)
#undef KITFILE_WRITE_VAR
    body.block(f->data());
  }
  body.u32(static_cast<OdUInt32>(classes.size()));
  for (const OdDbFileClass& c : classes) {
    body.str(c.name);
    body.str(c.dxfName);
    body.str(c.appName);
    body.i32(c.dwgVersion);
    body.i32(c.maintVersion);
    body.i32(c.proxyFlags);
    body.u8(c.isEntity ? 1 : 0);
  }
  body.u32(count);
  body.raw(objects.out.data(), objects.out.size());

  uLongf packedSize = compressBound(static_cast<uLong>(body.out.size()));
  std::vector<OdUInt8> file(sizeof(OdDbFileHeader) + packedSize);
  if (compress2(file.data() + sizeof(OdDbFileHeader), &packedSize, body.out.data(),
                static_cast<uLong>(body.out.size()), Z_BEST_SPEED) != Z_OK)
    throw OdError(eOutOfMemory, OdString(u"Drawing could not be packed"));
  file.resize(sizeof(OdDbFileHeader) + packedSize);

  OdDbFileHeader h{};
  std::memcpy(h.magic, kMagic, 8);
  h.format = kOdDbFileFormat;
  h.dwgVersion = static_cast<std::uint16_t>(version);
  h.bodyLength = body.out.size();
  h.packedLength = packedSize;
  h.packedCrc = crc(file.data() + sizeof h, packedSize);
  h.headerCrc = crc(reinterpret_cast<const OdUInt8*>(&h), offsetof(OdDbFileHeader, headerCrc));
  std::memcpy(file.data(), &h, sizeof h);
  return file;
}

OdDbDatabasePtr odDbLoadDrawing(const OdUInt8* data, std::size_t size, const OdDbFileReadOptions& options) {
  OdDbFileHeader h;
  if (!data || size < sizeof h) throw OdError(eBadDwgHeader, OdString(u"Not a drawing file: too short"));
  std::memcpy(&h, data, sizeof h);
  if (std::memcmp(h.magic, kMagic, 8) != 0) throw OdError(eBadDwgHeader, OdString(u"Not a drawing file"));
  if (h.headerCrc != crc(data, offsetof(OdDbFileHeader, headerCrc)))
    throw OdError(eBadDwgHeader, OdString(u"Drawing file header damaged (checksum)"));
  if (h.format != kOdDbFileFormat)
    throw OdError(eBadDwgHeader, OdString(u"Drawing file of an unknown container version"));
  if (h.packedLength != size - sizeof h)
    improper(OdString(h.packedLength > size - sizeof h ? u"Drawing file truncated" : u"Drawing file has extra data"));
  const OdUInt8* packed = data + sizeof h;
  if (h.packedCrc != crc(packed, static_cast<std::size_t>(h.packedLength)))
    improper(OdString(u"Drawing file damaged (checksum)"));
  // zlib packs at most about 1032:1; a larger claim is damage, not a reason to allocate.
  if (h.bodyLength > h.packedLength * 1040 + 64) improper(OdString(u"Drawing file damaged (body length)"));
  std::vector<OdUInt8> body(static_cast<std::size_t>(h.bodyLength));
  uLongf bodySize = static_cast<uLongf>(body.size());
  if (uncompress(body.data(), &bodySize, packed, static_cast<uLong>(h.packedLength)) != Z_OK ||
      bodySize != body.size())
    improper(OdString(u"Drawing file damaged (packed body)"));

  ByteReader r(body.data(), body.size(), eDwgObjectImproperlyRead);
  OdDbDatabasePtr db = OdRxObjectImpl<OdDbDatabase>::createObject();
  OdDbDatabaseImpl& d = *db->impl();
  d.undoDisabled = true;

  OdUInt64 seed = r.u64();
  OdUInt32 nStandard = r.count(8);
  std::vector<OdUInt64> standard(nStandard);
  for (auto& s : standard) s = r.u64();
  for (OdUInt32 i = 0; i < kStandardCount && i < nStandard; ++i)
    d.*kStandard[i] = db->getOdDbObjectId(OdDbHandle(standard[i]), true);

  {
    OdDbMemoryFilerPtr f = fileFiler(db);
    f->setData(r.block());
    f->setStrict(true);
    try {
      while (!f->atEnd()) {
        OdString name = f->rdString();
        bool known = false;
#define KITFILE_READ_VAR(NAME, type)                      \
  if (!known && name == OdString(u"" #NAME)) {            \
    rdVar(f.get(), d.vars.NAME);                          \
    known = true;                                         \
  }
        ODDB_HEADER_VARIABLES(KITFILE_READ_VAR)
#undef KITFILE_READ_VAR
        // A variable of a later kit: its one field is skipped.
        if (!known) {
          kitfile::warn(options, OdString(u"Unknown header variable ") + name + OdString(u" skipped"));
          switch (f->nextFieldType()) {
            case OdDbMemoryFiler::kString: f->rdString(); break;
            case OdDbMemoryFiler::kPoint3d: f->rdPoint3d(); break;
            case OdDbMemoryFiler::kPoint2d: f->rdPoint2d(); break;
            case OdDbMemoryFiler::kHardPointerId: f->rdHardPointerId(); break;
            case OdDbMemoryFiler::kInt64: f->rdInt64(); break;
            default: f->setStrict(false); f->rdDouble(); f->setStrict(true); break;
          }
        }
      }
    } catch (const OdError& e) {
      improper(OdString(u"Drawing file damaged: header variables: ") + e.description());
    }
  }

  OdUInt32 nClasses = r.count(22);
  std::vector<OdDbFileClass> classes(nClasses);
  std::vector<OdRxClass*> loaded(nClasses, nullptr);
  OdRxDictionaryPtr registry = odrxClassDictionary();
  for (OdUInt32 i = 0; i < nClasses; ++i) {
    OdDbFileClass& c = classes[i];
    c.name = r.str();
    c.dxfName = r.str();
    c.appName = r.str();
    c.dwgVersion = r.i32();
    c.maintVersion = r.i32();
    c.proxyFlags = r.i32();
    c.isEntity = r.u8() != 0;
    OdRxClass* cls = static_cast<OdRxClass*>(registry->getAt(c.name).get());
    if (cls && cls->constructor() && cls->isDerivedFrom(OdDbObject::desc())) {
      loaded[i] = cls;
    } else {
      kitfile::warn(options, OdString(u"Class ") + c.name + OdString(u" is not loaded: its objects are kept as proxies"));
    }
  }

  OdUInt32 nObjects = r.count(40);
  for (OdUInt32 i = 0; i < nObjects; ++i) {
    OdUInt64 handle = r.u64();
    OdUInt32 classIdx = r.u32();
    OdUInt32 flags = r.u32();
    r.u64();  // owner, reactors, extension dictionary: the stream has them again
    OdUInt32 nReactors = r.count(8);
    for (OdUInt32 k = 0; k < nReactors; ++k) r.u64();
    r.u64();
    std::vector<OdUInt8> stream = r.block();
    if (handle == 0) improper(OdString(u"Drawing file damaged: object with the null handle"));
    if (classIdx >= nClasses) improper(OdString(u"Drawing file damaged: object of an unknown class"));
    OdDbObjectId id = db->getOdDbObjectId(OdDbHandle(handle), true);
    if (id.stub()->object) improper(OdString(u"Drawing file damaged: handle used twice"));

    const OdDbFileClass& c = classes[classIdx];
    OdDbObjectPtr object;
    OdDbMemoryFilerPtr f = fileFiler(db);
    f->setData(stream);
    // A class that is not loaded, or whose object asks for it, gives a proxy.
    auto makeProxy = [&]() {
      OdDbMemoryFilerPtr pf = fileFiler(db);
      pf->setData(stream);
      OdDbProxyData* proxy;
      if (c.isEntity) {
        OdDbProxyEntityPtr e = OdDbProxyEntity::createObject();
        OdResult res = e->OdDbEntity::dwgInFields(pf);
        if (res != eOk) throw OdError(res);
        proxy = e.get();
        object = e;
      } else {
        OdDbProxyObjectPtr o = OdDbProxyObject::createObject();
        OdResult res = o->OdDbObject::dwgInFields(pf);
        if (res != eOk) throw OdError(res);
        proxy = o.get();
        object = o;
      }
      proxy->setProxyData(c, stream);
    };
    try {
      if (loaded[classIdx]) {
        object = OdDbObject::cast(loaded[classIdx]->create().get());
        if (object.isNull()) improper(OdString(u"Drawing file damaged: class is not a database object"));
        f->setStrict(options.strict);
        OdResult res = object->dwgInFields(f);
        if (res == eMakeMeProxy) {
          kitfile::warn(options, OdString(u"An object of ") + c.name + OdString(u" asked to be kept as a proxy"));
          makeProxy();
        } else if (res == eDwgObjectImproperlyRead) {
          // The object found its own data damaged: it stays as stored (and saves back so), the rest opens.
          kitfile::warn(options, describe("object", handle, c.name, OdError(res, OdString(u"kept as it was stored"))));
          makeProxy();
        } else {
          if (res != eOk) throw OdError(res);
          if (options.strict && !f->atEnd())
            throw OdError(eWrongFieldType, OdString(u"fields left unread"));
        }
      } else {
        makeProxy();
      }
    } catch (const OdError& e) {
      if (e.code() == eDwgObjectImproperlyRead) throw;
      improper(describe("object", handle, c.name, e));
    }
    db->attachObject(id, object);
    if (flags & kObjectErased) id.stub()->erased = true;
  }
  if (r.remaining()) improper(OdString(u"Drawing file damaged: data after the last object"));
  for (auto member : kStandard)
    if ((d.*member).isNull() || !(d.*member).stub()->object)
      improper(OdString(u"Drawing file damaged: a standard table is missing"));

  db->resolveStandardIds();
  db->setHandseed(OdDbHandle(seed));
  d.undoDisabled = false;
  return db;
}

// ---- files

namespace {
std::vector<OdUInt8> readWhole(const OdString& path) {
  std::string host = kitfile::hostFilePath(path);
  std::ifstream in(host, std::ios::binary);
  if (host.empty() || !in) throw OdError_CantOpenFile(path);
  std::vector<OdUInt8> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw OdError_CantOpenFile(path);
  return bytes;
}
}  // namespace

void odDbWriteFile(OdDbDatabase* db, const OdString& path, OdDb::SaveType type, OdDb::DwgVersion version,
                   int dxfPrecision) {
  std::vector<OdUInt8> bytes;
  if (type == OdDb::kDxf) {
    std::string text = odDbSaveDxf(db, dxfPrecision);
    bytes.assign(text.begin(), text.end());
  } else {
    bytes = odDbSaveDrawing(db, version);
  }
  std::string host = kitfile::hostFilePath(path);
  if (host.empty()) throw OdError_CantOpenFile(path);
  std::string tmp = host + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) throw OdError_CantOpenFile(path);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) {
      out.close();
      std::remove(tmp.c_str());
      throw OdError(eCantOpenFile, OdString(u"Drawing could not be written: ") + path);
    }
  }
  if (std::rename(tmp.c_str(), host.c_str()) != 0) {
    std::remove(tmp.c_str());
    throw OdError(eCantOpenFile, OdString(u"Drawing could not replace ") + path);
  }
}

OdDbDatabasePtr odDbReadFile(const OdString& path, const OdDbFileReadOptions& options) {
  std::vector<OdUInt8> bytes = readWhole(path);
  if (bytes.size() >= 8 && std::memcmp(bytes.data(), kMagic, 8) == 0)
    return odDbLoadDrawing(bytes.data(), bytes.size(), options);
  return odDbLoadDxf(reinterpret_cast<const char*>(bytes.data()), bytes.size(), options);
}
