// The drawing container: header, then a zlib-packed body of header variables, class table and object
// records (docs/drawing-file.md has the layout byte by byte).
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "../db/DbInternal.h"
#include "Db2dPolyline.h"
#include "DbBlockReference.h"
#include "Db3dPolyline.h"
#include "DbPolyFaceMesh.h"
#include "DbPolygonMesh.h"
#include "DbFile.h"
#include "DbThumbnail.h"
#include "DbMemoryFiler.h"
#include "DbProxy.h"
#include "FileUtil.h"
#include "GiProxyGraphics.h"
#include "RxDictionary.h"
#include "RxObjectImpl.h"
#include "win/file.h"

using kitfile::ByteReader;
using kitfile::ByteWriter;

namespace {

const char kMagic[8] = {'O', 'R', 'V', 'A', 'D', 'W', 'G', '\x1A'};
constexpr OdUInt32 kObjectErased = 1;
constexpr OdUInt32 kObjectGraphics = 2;  // a block of proxy graphics follows the stream (layout 2)
// The stream is a proxy's own filing, its data the groups a DXF file gave (layout 2): no class can read
// it as its own stream.
constexpr OdUInt32 kObjectDxfProxy = 4;
// Erased along with its owner, whose unerase brings it back (an older reader leaves it erased).
constexpr OdUInt32 kObjectErasedWithOwner = 8;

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

void setColumn(OdGeMatrix3d& m, unsigned column, const OdGeVector3d& v) {
  m(0, column) = v.x;
  m(1, column) = v.y;
  m(2, column) = v.z;
}

// The reader of each header variable by its name, found in one step instead of a comparison per name.
typedef void (*VarReader)(OdDbDwgFiler* f, kitdb::HeaderVars& vars);

// The current UCS is filed as its origin and axes, points in the matrix's columns (3: the origin), so that
// a reader that does not know them skips them as points; the Z axis follows once all are read.
template <unsigned Column>
void rdUcsColumn(OdDbDwgFiler* f, kitdb::HeaderVars& vars) {
  setColumn(vars.UCS, Column, f->rdPoint3d().asVector());
}
struct UcsField {
  const char16_t* name;
  unsigned column;
  VarReader read;
};
constexpr UcsField kUcsFields[] = {
    {u"UCSORG", 3, rdUcsColumn<3>}, {u"UCSXDIR", 0, rdUcsColumn<0>}, {u"UCSYDIR", 1, rdUcsColumn<1>}};

const std::unordered_map<std::u16string_view, VarReader>& varReaders() {
  static const std::unordered_map<std::u16string_view, VarReader> readers = [] {
    std::unordered_map<std::u16string_view, VarReader> r = {
#define KITFILE_VAR_READER(NAME, type) \
  {u"" #NAME, [](OdDbDwgFiler* f, kitdb::HeaderVars& vars) { rdVar(f, vars.NAME); }},
        ODDB_HEADER_VARIABLES(KITFILE_VAR_READER)
        KITDB_NAMED_HEADER_VARIABLES(KITFILE_VAR_READER)
#undef KITFILE_VAR_READER
    };
    for (const UcsField& field : kUcsFields) r.emplace(field.name, field.read);
    return r;
  }();
  return readers;
}

// The standard objects whose handles the body records, in this order.
OdDbObjectId OdDbDatabaseImpl::* const kStandard[] = {
    &OdDbDatabaseImpl::blockTable,    &OdDbDatabaseImpl::layerTable,   &OdDbDatabaseImpl::textStyleTable,
    &OdDbDatabaseImpl::linetypeTable, &OdDbDatabaseImpl::viewTable,    &OdDbDatabaseImpl::ucsTable,
    &OdDbDatabaseImpl::viewportTable, &OdDbDatabaseImpl::regAppTable,  &OdDbDatabaseImpl::dimStyleTable,
    &OdDbDatabaseImpl::namedObjects,
};
constexpr OdUInt32 kStandardCount = sizeof(kStandard) / sizeof(kStandard[0]);

template <class Filer = OdDbMemoryFiler>
OdSmartPtr<Filer> fileFiler(OdDbDatabase* db) {
  OdSmartPtr<Filer> f = OdRxObjectImpl<Filer>::createObject();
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

// The filer of a save. An id of an object left out of the file is written null, so the file names no
// object it lacks (a block would list an entity that is not there).
class SaveFiler : public OdDbMemoryFiler {
public:
  const std::unordered_set<OdUInt64>* leftOut = nullptr;

  OdDbObjectId kept(const OdDbObjectId& id) const {
    return leftOut && !leftOut->empty() && leftOut->count(id.getHandle().value()) ? OdDbObjectId() : id;
  }
  void wrSoftOwnershipId(const OdDbObjectId& id) override { OdDbMemoryFiler::wrSoftOwnershipId(kept(id)); }
  void wrHardOwnershipId(const OdDbObjectId& id) override { OdDbMemoryFiler::wrHardOwnershipId(kept(id)); }
  void wrHardPointerId(const OdDbObjectId& id) override { OdDbMemoryFiler::wrHardPointerId(kept(id)); }
  void wrSoftPointerId(const OdDbObjectId& id) override { OdDbMemoryFiler::wrSoftPointerId(kept(id)); }
};

// The filed state of an object: the proxy's kept stream, else what dwgOutFields writes (through one
// filer for all objects; a proxy of DXF groups files itself, groups and graphics with it).
const std::vector<OdUInt8>& objectStream(OdDbMemoryFiler* f, OdDbObject* o) {
  if (const OdDbProxyData* p = odDbProxyData(o); p && !p->isDxfForm()) return p->originalStream();
  f->reset();
  o->dwgOutFields(f);
  return f->data();
}

// What write() gives; a failure of it names the object (handle, type, why), for the user to mend it.
template <class Write>
decltype(auto) writtenOrNamed(const OdDbObject* o, OdUInt64 handle, Write write) {
  try {
    return write();
  } catch (const OdError& x) {
    throw OdError(x.code(), kitfile::notWrittenText(o, OdDbHandle(handle).ascii(), x.description()));
  } catch (const std::exception& x) {
    throw OdError(eInvalidInput, kitfile::notWrittenText(o, OdDbHandle(handle).ascii(), OdString(x.what())));
  }
}

[[noreturn]] void improper(const OdString& text) { throw OdError(eDwgObjectImproperlyRead, text); }

// The body length from which opening inflates on a thread of its own.
constexpr OdUInt64 kThreadedInflate = OdUInt64(4) << 20;

// zlib streams kept for the next load or save: making one allocates (and clears) a few hundred
// kilobytes, more than reading or writing a small drawing costs. Never freed: a save or load may run as
// late as the process likes.
struct ZStreams {
  std::mutex lock;
  std::vector<z_stream*> inflaters, deflaters;
};
ZStreams& zStreams() {
  static ZStreams* streams = new ZStreams;
  return *streams;
}
constexpr std::size_t kStreamsKept = 4;

z_stream* takeStream(bool deflater) {
  ZStreams& z = zStreams();
  {
    std::lock_guard<std::mutex> guard(z.lock);
    std::vector<z_stream*>& kept = deflater ? z.deflaters : z.inflaters;
    if (!kept.empty()) {
      z_stream* s = kept.back();
      kept.pop_back();
      return s;
    }
  }
  auto s = std::make_unique<z_stream>();
  *s = z_stream{};
  if ((deflater ? deflateInit(s.get(), Z_BEST_SPEED) : inflateInit(s.get())) != Z_OK)
    throw OdError(eOutOfMemory, OdString(u"Drawing could not be packed"));
  return s.release();
}

void keepStream(z_stream* s, bool deflater) {
  if ((deflater ? deflateReset(s) : inflateReset(s)) == Z_OK) {
    ZStreams& z = zStreams();
    std::lock_guard<std::mutex> guard(z.lock);
    std::vector<z_stream*>& kept = deflater ? z.deflaters : z.inflaters;
    if (kept.size() < kStreamsKept) {
      kept.push_back(s);
      return;
    }
  }
  deflater ? deflateEnd(s) : inflateEnd(s);
  delete s;
}

// The body as it inflates, a window at a time, so that the whole of it is never held. The stream must
// give exactly `total` bytes and end there (`finish`). For a large body the inflating runs on a thread of
// its own, a few windows ahead of the reading, so that the two overlap: the windows and what they hold are
// the same either way, and a damaged stream fails at the same window.
class InflatingReader : public ByteReader {
public:
  InflatingReader(const OdUInt8* packed, std::size_t size, std::size_t total, bool threaded)
      : ByteReader(total, eDwgObjectImproperlyRead),
        m_windowSize(std::min(std::size_t(1) << 18, total + 1)),  // a byte past the end shows what follows
        m_bodyLength(total) {
    m_z = takeStream(false);
    m_z->next_in = const_cast<Bytef*>(packed);
    // A kept stream still counts the input a failed read left: none of it is this body's.
    m_z->avail_in = 0;
    m_more = size;
    if (!threaded) {
      m_current.resize(m_windowSize);
      return;
    }
    for (int i = 0; i < kWindows; ++i) m_spare.emplace_back(m_windowSize);
    try {
      m_worker = std::thread([this] { work(); });
    } catch (const std::system_error&) {
      // No thread to be had: the body inflates as the reading goes, as a small one does.
      m_spare.clear();
      m_current.resize(m_windowSize);
    }
  }
  ~InflatingReader() override {
    if (m_worker.joinable()) {
      {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
      }
      m_changed.notify_all();
      m_worker.join();
    }
    keepStream(m_z, false);
  }
  void finish() {
    if (m_worker.joinable()) {
      std::unique_lock<std::mutex> lock(m_mutex);
      m_changed.wait(lock, [&] { return m_workerDone; });
      if (m_failed || !m_ended || m_z->total_out != m_bodyLength) damaged();
      return;
    }
    if (!m_ended) {
      OdUInt8 extra;
      if (produce(&extra, 1) != 0 || !m_ended) damaged();
    }
    if (m_z->total_out != m_bodyLength) damaged();
  }

protected:
  void refill() override {
    if (!m_worker.joinable()) {
      m_n = produce(m_current.data(), m_current.size());
      m_p = m_current.data();
      if (m_n == 0) damaged();
      return;
    }
    {
      std::unique_lock<std::mutex> lock(m_mutex);
      if (!m_current.empty()) m_spare.push_back(std::move(m_current));
      m_changed.notify_all();
      m_changed.wait(lock, [&] { return !m_ready.empty() || m_workerDone; });
      // The stream ended early or is damaged where this window would be.
      if (m_ready.empty()) damaged();
      m_current = std::move(m_ready.front().bytes);
      m_n = m_ready.front().size;
      m_ready.pop_front();
    }
    m_changed.notify_all();
    m_p = m_current.data();
  }

private:
  static constexpr int kWindows = 4;
  struct Window {
    std::vector<OdUInt8> bytes;
    std::size_t size;
  };
  [[noreturn]] static void damaged() { improper(OdString(u"Drawing file damaged (packed body)")); }
  std::size_t produce(OdUInt8* out, std::size_t room) {
    if (m_ended) return 0;
    m_z->next_out = out;
    m_z->avail_out = static_cast<uInt>(room);
    while (m_z->avail_out) {
      if (m_z->avail_in == 0 && m_more) {
        uInt chunk = m_more > (1u << 30) ? (1u << 30) : static_cast<uInt>(m_more);
        m_z->avail_in = chunk;
        m_more -= chunk;
      }
      int res = inflate(m_z, Z_NO_FLUSH);
      if (res == Z_STREAM_END) {
        m_ended = true;
        break;
      }
      if (res != Z_OK) damaged();
    }
    return room - m_z->avail_out;
  }

  // The inflating thread: fills the spare windows in turn until the stream ends, fails, or gives more than
  // the body (the reader then finds the damage where the single-threaded one would).
  void work() {
    for (;;) {
      std::vector<OdUInt8> window;
      {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [&] { return !m_spare.empty() || m_stop; });
        if (m_stop) {
          m_workerDone = true;
          return;
        }
        window = std::move(m_spare.back());
        m_spare.pop_back();
      }
      std::size_t n = 0;
      bool failed = false;
      try {
        n = produce(window.data(), window.size());
      } catch (...) {
        failed = true;
      }
      const bool last = failed || n == 0 || m_ended || m_z->total_out > m_bodyLength;
      {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (n && !failed) m_ready.push_back({std::move(window), n});
        m_failed = failed;
        m_workerDone = last;
      }
      m_changed.notify_all();
      if (last) return;
    }
  }

  z_stream* m_z = nullptr;  // taken from the kept streams, given back at the end
  std::size_t m_more = 0;  // packed bytes not yet handed to zlib
  std::size_t m_windowSize;
  std::vector<OdUInt8> m_current;  // the window being read
  std::size_t m_bodyLength;
  bool m_ended = false;  // the inflating side's until it is done
  // With the thread: windows inflated and not yet read, in order, and windows free to fill.
  std::thread m_worker;
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::deque<Window> m_ready;
  std::vector<std::vector<OdUInt8>> m_spare;
  bool m_stop = false, m_workerDone = false, m_failed = false;
};

OdString describe(const char* what, OdUInt64 handle, const OdString& className, const OdError& e) {
  OdString s;
  s.format(u"Drawing file damaged: %hs %llX (%ls): %ls", what, static_cast<unsigned long long>(handle),
           className.c_str(), e.description().c_str());
  return s;
}
}  // namespace

namespace {
// Packs the body as it is made, behind the room left for the container header. For a large drawing the
// packing runs on a thread of its own, a few parts behind the filing of the objects, so that the two
// overlap; the stream is the same either way.
class DeflatingWriter {
public:
  DeflatingWriter(std::vector<OdUInt8>& file, bool threaded) : m_file(file) {
    m_z = takeStream(true);
    m_file.resize(sizeof(OdDbFileHeader));
    if (threaded) m_worker = std::thread([this] { work(); });
  }
  ~DeflatingWriter() {
    if (m_worker.joinable()) {
      {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
      }
      m_changed.notify_all();
      m_worker.join();
    }
    keepStream(m_z, true);
  }
  // Hands over what the writer holds (all of it when finishing) and empties it; finishing waits until
  // everything is packed.
  void pack(ByteWriter& w, bool finish = false) {
    m_bodyLength += w.out.size();
    if (!m_worker.joinable()) {
      deflateAll(w.out, finish);
      w.out.clear();
      if (m_failed) fail();
      return;
    }
    std::vector<OdUInt8> next;
    {
      std::unique_lock<std::mutex> lock(m_mutex);
      m_changed.wait(lock, [&] { return m_queue.size() < 3 || m_failed; });
      m_queue.push_back({std::move(w.out), finish});
      if (!m_spare.empty()) {
        next = std::move(m_spare.back());
        m_spare.pop_back();
      }
    }
    m_changed.notify_all();
    w.out = std::move(next);
    w.out.clear();
    if (finish) {
      std::unique_lock<std::mutex> lock(m_mutex);
      m_changed.wait(lock, [&] { return m_finished || m_failed; });
    }
    if (m_failed) fail();
  }
  std::size_t bodyLength() const { return m_bodyLength; }

private:
  struct Part {
    std::vector<OdUInt8> bytes;
    bool last;
  };
  [[noreturn]] static void fail() { throw OdError(eOutOfMemory, OdString(u"Drawing could not be packed")); }

  void work() {
    for (;;) {
      Part part;
      {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [&] { return !m_queue.empty() || m_stop; });
        if (m_queue.empty()) return;
        part = std::move(m_queue.front());
        m_queue.pop_front();
      }
      m_changed.notify_all();
      deflateAll(part.bytes, part.last);
      part.bytes.clear();
      {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_spare.push_back(std::move(part.bytes));
        if (part.last) m_finished = true;
      }
      m_changed.notify_all();
      if (part.last || m_failed) return;
    }
  }

  void deflateAll(const std::vector<OdUInt8>& in, bool last) {
    m_z->next_in = const_cast<Bytef*>(in.data());
    std::size_t left = in.size();
    OdUInt8 out[1 << 16];
    for (;;) {
      uInt chunk = left > (1u << 30) ? (1u << 30) : static_cast<uInt>(left);
      m_z->avail_in = chunk;
      left -= chunk;
      bool end = last && left == 0;
      int res;
      do {
        m_z->next_out = out;
        m_z->avail_out = sizeof out;
        res = deflate(m_z, end ? Z_FINISH : Z_NO_FLUSH);
        if (res == Z_STREAM_ERROR) {
          m_failed = true;
          return;
        }
        m_file.insert(m_file.end(), out, out + (sizeof out - m_z->avail_out));
      } while (end ? res != Z_STREAM_END : (m_z->avail_in != 0 || m_z->avail_out == 0));
      if (left == 0) break;
    }
  }

  std::vector<OdUInt8>& m_file;  // the packing side's alone until the last part is packed
  z_stream* m_z = nullptr;  // taken from the kept streams, given back at the end
  std::size_t m_bodyLength = 0;
  std::thread m_worker;
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::deque<Part> m_queue;
  std::vector<std::vector<OdUInt8>> m_spare;
  bool m_stop = false, m_finished = false;
  std::atomic<bool> m_failed{false};
};
}  // namespace

std::vector<OdUInt8> odDbSaveDrawing(OdDbDatabase* db, OdDb::DwgVersion version) {
  if (!db) throw OdError(eNullObjectPointer);
  OdDbDatabaseImpl& d = *db->impl();

  // Custom entities leave what they draw for readers without their classes; proxies keep what they read.
  // They draw first: a drawing may add to the database (a text style, a layer), and what it adds is saved
  // with the rest.
  std::unordered_map<OdUInt64, std::vector<OdUInt8>> graphicsOf;
  if (d.proxyGraphics) {
    std::vector<OdDbStub*> custom;
    for (auto& [handle, stub] : d.stubs)
      if (stub.object && !stub.erased && !odDbProxyData(stub.object) && kitfile::isCustomClass(stub.object->isA()) &&
          stub.object->isKindOf(OdDbEntity::desc()))
        custom.push_back(&stub);
    OdGiProxyGraphicsWriter writer(db);
    for (OdDbStub* stub : custom) {
      OdDbObjectPtr opened;
      if (!stub->object->isReadEnabled()) {
        OdResult res = OdDbObjectAccess::open(stub, OdDb::kForRead, true, opened);
        if (res != eOk) throw OdError(res);
      }
      std::vector<OdUInt8> g = writtenOrNamed(stub->object, stub->handle.value(), [&] {
        return writer.write(static_cast<const OdDbEntity*>(stub->object));
      });
      if (!g.empty()) graphicsOf.emplace(stub->handle.value(), std::move(g));
    }
  }

  // The class table comes before the objects and lists the classes they have: a first pass finds them.
  // Vertices an old-style polyline still holds outside the database go into it now (with handles above
  // the others, so this pass meets them too).
  std::vector<OdDbFileClass> classes;
  std::map<const OdRxClass*, OdUInt32> classIndex;
  std::map<std::u16string, OdUInt32> proxyClassIndex;
  std::vector<OdUInt32> classOf;  // of each object written, in handle order
  classOf.reserve(d.stubs.size());
  const OdRxClass* lastClass = nullptr;
  OdUInt32 lastIndex = 0;
  // Erased objects are filed, so that an unerase after the drawing is read again (an owner's, bringing
  // back what it took along) finds them, and the lists naming them stay whole. One of a plug-in's class
  // that cannot be written is left out instead: it is erased, so nothing the user sees goes, and the save
  // goes through. (Tried here, it is written twice; the kit's own classes are not tried.)
  std::unordered_set<OdUInt64> leftOut;
  OdSmartPtr<SaveFiler> streamFiler = fileFiler<SaveFiler>(db);
  for (auto& [handle, stub] : d.stubs) {
    OdDbObject* o = stub.object;
    if (!o) continue;
    if (o->isKindOf(OdDb2dPolyline::desc()) || o->isKindOf(OdDb3dPolyline::desc()) ||
        o->isKindOf(OdDbPolyFaceMesh::desc()) || o->isKindOf(OdDbPolygonMesh::desc()) ||
        o->isKindOf(OdDbBlockReference::desc())) {
      OdDbObjectPtr opened;
      if (!o->isReadEnabled()) {
        OdResult res = OdDbObjectAccess::open(&stub, OdDb::kForRead, true, opened);
        if (res != eOk) throw OdError(res);
      }
      // Vertices held since the owner was made go into the database before it is written.
      if (auto p2 = OdDb2dPolyline::cast(o); !p2.isNull()) p2->vertexIterator();
      else if (auto p3 = OdDb3dPolyline::cast(o); !p3.isNull()) p3->vertexIterator();
      else if (auto pf = OdDbPolyFaceMesh::cast(o); !pf.isNull()) pf->vertexIterator();
      else if (auto br = OdDbBlockReference::cast(o); !br.isNull()) br->attributeIterator();
      else OdDbPolygonMesh::cast(o)->vertexIterator();
    }
    if (stub.erased && kitfile::isCustomClass(o->isA())) {
      OdDbObjectPtr opened;
      if (!o->isReadEnabled()) {
        OdResult res = OdDbObjectAccess::open(&stub, OdDb::kForRead, true, opened);
        if (res != eOk) throw OdError(res);
      }
      try {
        objectStream(streamFiler, o);
      } catch (const OdError&) {
        leftOut.insert(handle);
        continue;
      } catch (const std::exception&) {
        leftOut.insert(handle);
        continue;
      }
    }
    if (const OdDbProxyData* p = odDbProxyData(o)) {
      std::u16string key(p->originalClass().name.c_str());
      auto it = proxyClassIndex.find(key);
      if (it == proxyClassIndex.end()) {
        it = proxyClassIndex.emplace(key, static_cast<OdUInt32>(classes.size())).first;
        classes.push_back(p->originalClass());
      }
      classOf.push_back(it->second);
    } else if (o->isA() == lastClass) {
      classOf.push_back(lastIndex);  // objects of one class mostly come in runs
    } else {
      auto it = classIndex.find(o->isA());
      if (it == classIndex.end()) {
        it = classIndex.emplace(o->isA(), static_cast<OdUInt32>(classes.size())).first;
        classes.push_back(classRecord(o->isA()));
      }
      classOf.push_back(it->second);
      lastClass = o->isA();
      lastIndex = it->second;
    }
  }

  std::vector<OdUInt8> file;
  file.reserve(classOf.size() * 24 + 4096);  // about what a packed object takes
  DeflatingWriter packer(file, classOf.size() > 20000);
  ByteWriter body;
  body.out.reserve(std::min(std::size_t(1) << 20, classOf.size() * 256 + 4096));
  streamFiler->leftOut = &leftOut;
  body.u64(db->handseed().value());
  body.u32(kStandardCount);
  for (auto member : kStandard) body.u64((d.*member).getHandle().value());
  {
    OdSmartPtr<SaveFiler> f = fileFiler<SaveFiler>(db);
    f->leftOut = &leftOut;
#define KITFILE_WRITE_VAR(NAME, type) \
  f->wrString(OdString(u"" #NAME));   \
  wrVar(f.get(), d.vars.NAME);
    ODDB_HEADER_VARIABLES(KITFILE_WRITE_VAR)
    KITDB_NAMED_HEADER_VARIABLES(KITFILE_WRITE_VAR)
#undef KITFILE_WRITE_VAR
    for (const UcsField& field : kUcsFields) {
      const unsigned c = field.column;
      f->wrString(OdString(field.name));
      f->wrPoint3d(OdGePoint3d(d.vars.UCS(0, c), d.vars.UCS(1, c), d.vars.UCS(2, c)));
    }
    f->wrString(OdString(u"PROXYGRAPHICS"));
    f->wrInt16(d.proxyGraphics);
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
  body.u32(static_cast<OdUInt32>(classOf.size()));

  std::size_t next = 0;
  static const std::vector<OdUInt8> kNoGraphics;
  bool anyGraphics = false;
  for (auto& [handle, stub] : d.stubs) {
    OdDbObject* o = stub.object;
    if (!o || (!leftOut.empty() && leftOut.count(handle))) continue;
    OdDbObjectPtr opened;
    if (!o->isReadEnabled()) {
      OdResult res = OdDbObjectAccess::open(&stub, OdDb::kForRead, true, opened);
      if (res != eOk) throw OdError(res);
    }
    body.u64(handle);
    body.u32(classOf[next++]);
    const std::vector<OdUInt8>* drawn = &kNoGraphics;
    const OdDbProxyData* proxy = odDbProxyData(o);
    const bool dxfProxy = proxy && proxy->isDxfForm();
    if (proxy) {
      if (!dxfProxy) drawn = &proxy->proxyGraphics();
    } else if (auto it = graphicsOf.find(handle); it != graphicsOf.end()) {
      drawn = &it->second;
    }
    const std::vector<OdUInt8>& graphics = *drawn;
    anyGraphics = anyGraphics || !graphics.empty() || dxfProxy;
    body.u32((stub.erased ? kObjectErased : 0) | (graphics.empty() ? 0 : kObjectGraphics) |
             (dxfProxy ? kObjectDxfProxy : 0) | (stub.erased && stub.erasedWithOwner ? kObjectErasedWithOwner : 0));
    body.u64(streamFiler->kept(o->ownerId()).getHandle().value());
    OdDbObjectIdArray reactors = o->getPersistentReactors();
    body.u32(reactors.size());
    for (const OdDbObjectId& r : reactors) body.u64(streamFiler->kept(r).getHandle().value());
    body.u64(streamFiler->kept(o->extensionDictionary()).getHandle().value());
    body.block(writtenOrNamed(o, handle, [&]() -> const std::vector<OdUInt8>& { return objectStream(streamFiler, o); }));
    if (!graphics.empty()) body.block(graphics);
    if (body.out.size() >= (std::size_t(1) << 20) - 4096) packer.pack(body);
  }
  packer.pack(body, true);

  OdDbFileHeader h{};
  std::memcpy(h.magic, kMagic, 8);
  h.format = anyGraphics ? kitfile::kFormatWithGraphics : kOdDbFileFormat;
  h.dwgVersion = static_cast<std::uint16_t>(version);
  h.bodyLength = packer.bodyLength();
  h.packedLength = file.size() - sizeof h;
  h.packedCrc = crc(file.data() + sizeof h, static_cast<std::size_t>(h.packedLength));
  // The thumbnail after the body: u32 length, the bitmap, u32 CRC-32 of the bitmap.
  if (!d.thumbnail.empty() && d.thumbnail.size() < (std::size_t(1) << 31)) {
    h.flags |= kOdDbFileThumbnail;
    auto put32 = [&](OdUInt32 v) {
      for (int i = 0; i < 4; ++i) file.push_back(OdUInt8(v >> (8 * i)));
    };
    put32(OdUInt32(d.thumbnail.size()));
    file.insert(file.end(), d.thumbnail.begin(), d.thumbnail.end());
    put32(crc(d.thumbnail.data(), d.thumbnail.size()));
  }
  h.headerCrc = crc(reinterpret_cast<const OdUInt8*>(&h), offsetof(OdDbFileHeader, headerCrc));
  std::memcpy(file.data(), &h, sizeof h);
  file.shrink_to_fit();
  return file;
}

OdInt16 odDbProxyGraphics(const OdDbDatabase* database) {
  return database ? const_cast<OdDbDatabase*>(database)->impl()->proxyGraphics : 0;
}
void odDbSetProxyGraphics(OdDbDatabase* database, OdInt16 value) {
  if (!database) throw OdError(eNullObjectPointer);
  if (value != 0 && value != 1) throw OdError(eInvalidInput);
  database->impl()->proxyGraphics = value;
}

namespace {
OdDbDatabasePtr loadDrawing(const OdUInt8* data, std::size_t size, const OdDbFileReadOptions& options);
}  // namespace

// A file that asks for more memory than there is, whatever it claims, is refused with the reader's error.
OdDbDatabasePtr odDbLoadDrawing(const OdUInt8* data, std::size_t size, const OdDbFileReadOptions& options) {
  try {
    return loadDrawing(data, size, options);
  } catch (const std::bad_alloc&) {
    throw OdError(eOutOfMemory, OdString(u"Drawing file refused: reading it needs more memory than there is"));
  } catch (const std::length_error&) {
    throw OdError(eOutOfMemory, OdString(u"Drawing file refused: reading it needs more memory than there is"));
  }
}

namespace {
// A layout that names another layout's block, or no block, is repaired as a DXF reader's is: it takes the
// block record that names it back, else an empty sheet of its own, so deleting it erases no other sheet.
void repairLayoutBlocks(OdDbDatabase* db, const OdDbFileReadOptions& options) {
  std::unordered_map<OdUInt64, OdDbObjectId> blocksByLayout;  // as the file's block records name them
  OdDbBlockTablePtr blocks = OdDbBlockTable::cast(db->getBlockTableId().openObject());
  if (blocks.isNull()) return;
  for (OdDbSymbolTableIteratorPtr it = blocks->newIterator(); !it->done(); it->step())
    if (OdDbBlockTableRecordPtr btr = OdDbBlockTableRecord::cast(it->getRecord()); !btr.isNull())
      if (const OdDbObjectId layout = btr->getLayoutId(); !layout.isNull())
        blocksByLayout.emplace(layout.getHandle().value(), btr->objectId());
  blocks.release();
  kitdb::LayoutBlockRepair repair;
  repair.pointedBack = [&](const OdDbObjectId& layout) {
    auto it = blocksByLayout.find(layout.getHandle().value());
    return it == blocksByLayout.end() ? OdDbObjectId() : it->second;
  };
  repair.warn = [&](const OdString& text) { kitfile::warn(options, text); };
  kitdb::linkLayoutBlocks(db, &repair);
}

OdDbDatabasePtr loadDrawing(const OdUInt8* data, std::size_t size, const OdDbFileReadOptions& options) {
  OdDbFileHeader h;
  if (!data || size < sizeof h) throw OdError(eBadDwgHeader, OdString(u"Not a drawing file: too short"));
  std::memcpy(&h, data, sizeof h);
  if (std::memcmp(h.magic, kMagic, 8) != 0) throw OdError(eBadDwgHeader, OdString(u"Not a drawing file"));
  if (h.headerCrc != crc(data, offsetof(OdDbFileHeader, headerCrc)))
    throw OdError(eBadDwgHeader, OdString(u"Drawing file header damaged (checksum)"));
  if (h.format != kOdDbFileFormat && h.format != kitfile::kFormatWithGraphics)
    throw OdError(eBadDwgHeader, OdString(u"Drawing file of an unknown container version"));
  // A thumbnail after the body is the previews' matter: the drawing opens whatever state it is in.
  std::size_t packedEnd = size - sizeof h;
  if ((h.flags & kOdDbFileThumbnail) && h.packedLength <= size - sizeof h) packedEnd = std::size_t(h.packedLength);
  if (h.packedLength != packedEnd)
    improper(OdString(h.packedLength > size - sizeof h ? u"Drawing file truncated" : u"Drawing file has extra data"));
  const OdUInt8* packed = data + sizeof h;
  if (h.packedCrc != crc(packed, static_cast<std::size_t>(h.packedLength)))
    improper(OdString(u"Drawing file damaged (checksum)"));
  // zlib packs at most about 1032:1; a larger claim is damage, not a reason to allocate.
  if (h.bodyLength > h.packedLength * 1040 + 64) improper(OdString(u"Drawing file damaged (body length)"));
  // A body of a few megabytes (some ten thousand objects) inflates while the objects are read.
  InflatingReader r(packed, static_cast<std::size_t>(h.packedLength), static_cast<std::size_t>(h.bodyLength),
                    h.bodyLength > kThreadedInflate);
  OdDbDatabasePtr db = OdRxObjectImpl<OdDbDatabase>::createObject();
  OdDbDatabaseImpl& d = *db->impl();
  d.undoDisabled = true;
  if (h.flags & kOdDbFileThumbnail) {
    // Kept for the next save when whole; a damaged one is dropped.
    const OdUInt8* tail = packed + h.packedLength;
    const std::size_t rest = size - sizeof h - std::size_t(h.packedLength);
    auto get32 = [](const OdUInt8* p) {
      return OdUInt32(p[0]) | OdUInt32(p[1]) << 8 | OdUInt32(p[2]) << 16 | OdUInt32(p[3]) << 24;
    };
    if (rest >= 8 && std::size_t(get32(tail)) + 8 == rest && get32(tail + rest - 4) == crc(tail + 4, rest - 8))
      d.thumbnail.assign(tail + 4, tail + rest - 4);
    else
      kitfile::warn(options, OdString(u"Drawing file's thumbnail damaged: left out (the next save has none)"));
  }

  OdUInt64 seed = r.u64();
  OdUInt32 nStandard = r.count(8);
  // Lists grow as their entries are read: a count is checked only against the length the header claims.
  std::vector<OdUInt64> standard;
  for (OdUInt32 i = 0; i < nStandard; ++i) standard.push_back(r.u64());
  for (OdUInt32 i = 0; i < kStandardCount && i < nStandard; ++i)
    d.*kStandard[i] = db->getOdDbObjectId(OdDbHandle(standard[i]), true);

  {
    OdDbMemoryFilerPtr f = fileFiler(db);
    f->setData(r.block());
    f->setStrict(true);
    try {
      while (!f->atEnd()) {
        OdString name = f->rdString();
        auto reader = varReaders().find(std::u16string_view(name.str()));
        const bool proxyGraphics = name == OdString(u"PROXYGRAPHICS");
        const bool known = reader != varReaders().end() || proxyGraphics;
        if (proxyGraphics) d.proxyGraphics = rdRange(f.get(), 0, 1);
        else if (known) reader->second(f.get(), d.vars);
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
    // Surface densities outside what the mesh commands can build are brought into their range.
    d.vars.SURFTAB1 = kitdb::clampSurfaceTab(d.vars.SURFTAB1);
    d.vars.SURFTAB2 = kitdb::clampSurfaceTab(d.vars.SURFTAB2);
    const kitdb::UcsAxes axes =
        kitdb::ucsFromAxes(d.vars.UCS.getCsOrigin(), d.vars.UCS.getCsXAxis(), d.vars.UCS.getCsYAxis(), d.vars.UCS);
    if (axes == kitdb::UcsAxes::kNoPlane)
      kitfile::warn(options, OdString(u"Drawing file's current UCS damaged: the world's taken"));
    else if (axes == kitdb::UcsAxes::kMadeOrthonormal)
      kitfile::warn(options, OdString(u"Drawing file's current UCS axes not of unit length and square: made so from its X axis"));
    if (d.vars.UCSORTHOVIEW < 0 || d.vars.UCSORTHOVIEW > 6) d.vars.UCSORTHOVIEW = 0;
  }

  OdUInt32 nClasses = r.count(22);
  std::vector<OdDbFileClass> classes;
  std::vector<OdRxClass*> loaded;
  OdRxDictionaryPtr registry = odrxClassDictionary();
  for (OdUInt32 i = 0; i < nClasses; ++i) {
    OdDbFileClass& c = classes.emplace_back();
    loaded.push_back(nullptr);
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
  std::vector<bool> dxfProxyWarned(classes.size());
  std::vector<OdUInt8> stream;  // one object's, the buffer reused
  std::vector<OdUInt8> graphics;
  std::vector<OdUInt64> reactorHandles;
  std::set<std::pair<OdUInt32, int>> refusedWarned;  // class, DXF group
  OdSmartPtr<kitdb::FileReadFiler> f = fileFiler<kitdb::FileReadFiler>(db);
  for (OdUInt32 i = 0; i < nObjects; ++i) {
    OdUInt64 handle = r.u64();
    OdUInt32 classIdx = r.u32();
    OdUInt32 flags = r.u32();
    // Owner, reactors and extension dictionary: the stream has them again; the record's copy places an
    // object whose stream is too damaged to give them.
    const OdUInt64 ownerHandle = r.u64();
    OdUInt32 nReactors = r.count(8);
    reactorHandles.clear();
    for (OdUInt32 k = 0; k < nReactors; ++k) reactorHandles.push_back(r.u64());
    const OdUInt64 xdictHandle = r.u64();
    // The stream is read where it lies in the inflated window when it lies there whole, else copied out.
    std::size_t streamLength = 0;
    const OdUInt8* streamInPlace = r.blockInPlace(streamLength);
    if (!streamInPlace) r.block(stream);
    graphics.clear();
    if (flags & kObjectGraphics) {
      if (h.format == kOdDbFileFormat) improper(OdString(u"Drawing file damaged: proxy graphics in a layout 1 file"));
      // Reading the graphics may move the window on.
      if (streamInPlace) stream.assign(streamInPlace, streamInPlace + streamLength);
      streamInPlace = nullptr;
      r.block(graphics);
    }
    if ((flags & kObjectDxfProxy) && h.format == kOdDbFileFormat)
      improper(OdString(u"Drawing file damaged: a proxy of DXF groups in a layout 1 file"));
    if (handle == 0) improper(OdString(u"Drawing file damaged: object with the null handle"));
    if (classIdx >= nClasses) improper(OdString(u"Drawing file damaged: object of an unknown class"));
    OdDbObjectId id = db->getOdDbObjectId(OdDbHandle(handle), true);
    if (id.stub()->object) improper(OdString(u"Drawing file damaged: handle used twice"));

    const OdDbFileClass& c = classes[classIdx];
    OdDbObjectPtr object;
    // The filer reads the stream in place, or takes the copy; that comes back from the filer only when a
    // proxy keeps it (the next record is read into what the filer held, so the two buffers take turns).
    bool streamInFiler = !streamInPlace;
    if (streamInPlace) {
      f->setView(streamInPlace, streamLength);
    } else {
      f->reset();  // a view of an earlier record's window is gone
      f->swapData(stream);
    }
    // A class that is not loaded, or an object that cannot be read, gives a proxy: it keeps the stream and
    // saves it back unchanged. Its base part comes from the stream, or, where that is damaged too, from the
    // record (owner, reactors, extension dictionary).
    auto makeProxy = [&](bool fromRecord) {
      if (streamInPlace) {
        stream.assign(streamInPlace, streamInPlace + streamLength);
        streamInPlace = nullptr;
      } else if (streamInFiler) {
        f->swapData(stream);
        streamInFiler = false;
      }
      OdDbMemoryFilerPtr pf = fileFiler(db);
      if (fromRecord) {
        auto idOf = [&](OdUInt64 h) { return h ? db->getOdDbObjectId(OdDbHandle(h), true) : OdDbObjectId(); };
        pf->wrSoftPointerId(idOf(ownerHandle));
        pf->wrInt32(static_cast<OdInt32>(reactorHandles.size()));
        for (OdUInt64 reactor : reactorHandles) pf->wrSoftPointerId(idOf(reactor));
        pf->wrHardOwnershipId(idOf(xdictHandle));
        OdResBuf::dwgOutChain(pf, nullptr);
        pf->seek(0, OdDb::kSeekFromStart);
      } else {
        pf->setData(stream);
      }
      OdDbProxyData* proxy;
      OdResult res;
      if (c.isEntity) {
        OdDbProxyEntityPtr e = OdDbProxyEntity::createObject();
        res = fromRecord ? e->OdDbObject::dwgInFields(pf) : e->OdDbEntity::dwgInFields(pf);
        proxy = e.get();
        object = e;
      } else {
        OdDbProxyObjectPtr o = OdDbProxyObject::createObject();
        res = o->OdDbObject::dwgInFields(pf);
        proxy = o.get();
        object = o;
      }
      if (res != eOk) throw OdError(res);
      proxy->setProxyData(c, stream);
      proxy->setProxyGraphics(graphics);
    };
    // An object of a loaded class that cannot be read (a newer version, or damage its reader or the filer
    // finds) is kept as stored and named; the rest of the drawing opens. In strict mode a field read as
    // another type, or left unread, still fails the read: there it shows a reader and writer apart.
    auto keepAsStored = [&](const OdString& warning) {
      kitfile::warn(options, warning);
      if (options.keptAsStored) options.keptAsStored->push_back(OdDbHandle(handle));
      try {
        makeProxy(false);
      } catch (const OdError&) {
        makeProxy(true);
      }
    };
    // A proxy of DXF groups stays one, its class loaded or not: only a DXF reader gives the groups to
    // the class.
    auto makeDxfProxy = [&]() {
      OdResult res;
      const OdDbProxyData* proxy;
      if (c.isEntity) {
        OdDbProxyEntityPtr e = OdDbProxyEntity::createObject();
        res = e->dwgInFields(f);
        proxy = e.get();
        object = e;
      } else {
        OdDbProxyObjectPtr o = OdDbProxyObject::createObject();
        res = o->dwgInFields(f);
        proxy = o.get();
        object = o;
      }
      if (res == eOk && (!proxy->isDxfForm() || !(proxy->originalClass() == c))) res = eInvalidInput;
      if (res == eOk && !f->atEnd()) res = eInvalidInput;
      if (res != eOk) throw OdError(res, OdString(u"a proxy of DXF groups that does not read"));
      if (loaded[classIdx] && !dxfProxyWarned[classIdx]) {
        dxfProxyWarned[classIdx] = true;
        kitfile::warn(options, OdString(u"Objects of ") + c.name +
                                   OdString(u" read from DXF without their application stay proxies"));
      }
    };
    try {
      if (flags & kObjectDxfProxy) {
        makeDxfProxy();
      } else if (loaded[classIdx]) {
        // The class derives from OdDbObject (checked with the class table): an object that is of that class
        // is one, as its protocol query would answer, without the query's walk up every level.
        OdRxObjectPtr made = loaded[classIdx]->create();
        if (!made.isNull() && made->isA() == loaded[classIdx])
          object = OdDbObjectPtr(static_cast<OdDbObject*>(made.detach()), kOdRxObjAttach);
        else
          object = OdDbObject::cast(made.get());
        if (object.isNull()) improper(OdString(u"Drawing file damaged: class is not a database object"));
        f->setStrict(options.strict);
        OdResult res = eOk;
        OdString why;
        f->refused().clear();
        try {
          res = object->dwgInFields(f);
          if (res == eOk && options.strict && !f->atEnd())
            throw OdError(eWrongFieldType, OdString(u"fields left unread"));
        } catch (const OdError& e) {
          if (options.strict && e.code() == eWrongFieldType) throw;
          res = eDwgObjectImproperlyRead;
          why = OdString(u" (") + e.description() + OdString(u")");
        }
        if (res == eOk)
          for (int code : f->refused())
            if (refusedWarned.insert({classIdx, code}).second)
              kitfile::warn(options, kitfile::refusedValueWarning(c.dxfName, code));
        if (res == eMakeMeProxy) {
          keepAsStored(OdString(u"An object of ") + c.name + OdString(u" asked to be kept as a proxy"));
        } else if (res != eOk) {
          if (why.isEmpty() && res != eDwgObjectImproperlyRead) why.format(u" (its reader answered %d)", int(res));
          keepAsStored(describe("object", handle, c.name,
                                OdError(res, OdString(u"kept as it was stored") + why)));
        }
      } else {
        try {
          makeProxy(false);
        } catch (const OdError& e) {
          keepAsStored(describe("object", handle, c.name,
                                OdError(e.code(), OdString(u"kept as it was stored (") + e.description() + u")")));
        }
      }
    } catch (const OdError& e) {
      if (e.code() == eDwgObjectImproperlyRead) throw;
      improper(describe("object", handle, c.name, e));
    }
    db->attachObject(id, object);
    if (flags & kObjectErased) {
      id.stub()->erased = true;
      id.stub()->erasedWithOwner = (flags & kObjectErasedWithOwner) != 0;
    }
  }
  if (r.remaining()) improper(OdString(u"Drawing file damaged: data after the last object"));
  r.finish();
  for (auto member : kStandard)
    if ((d.*member).isNull() || !(d.*member).stub()->object)
      improper(OdString(u"Drawing file damaged: a standard table is missing"));

  db->resolveStandardIds();
  db->setHandseed(OdDbHandle(seed));
  repairLayoutBlocks(db.get(), options);
  d.undoDisabled = false;
  kitfile::reportBlockCycles(db.get(), options);
  return db;
}
}  // namespace

// ---- files

namespace {
std::vector<OdUInt8> readWhole(const OdString& path) {
  std::string host = kitfile::hostFilePath(path);
  std::ifstream in(host, std::ios::binary | std::ios::ate);
  if (host.empty() || !in) throw OdError_CantOpenFile(path);
  // Read at once into a buffer of the file's size (a file that changes meanwhile is read to its end).
  std::streamoff size = in.tellg();
  in.seekg(0);
  std::vector<OdUInt8> bytes(size > 0 ? static_cast<std::size_t>(size) : 0);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  if (in.bad()) throw OdError_CantOpenFile(path);
  for (char buf[65536]; in.read(buf, sizeof buf) || in.gcount() > 0;)
    bytes.insert(bytes.end(), buf, buf + in.gcount());
  return bytes;
}
}  // namespace

void odDbWriteFile(OdDbDatabase* db, const OdString& path, OdDb::SaveType type, OdDb::DwgVersion version,
                   int dxfPrecision, std::vector<OdString>* dxfLeftOut) {
  std::vector<OdUInt8> bytes;
  if (type == OdDb::kDxf) {
    std::string text = odDbSaveDxf(db, dxfPrecision, dxfLeftOut);
    bytes.assign(text.begin(), text.end());
  } else {
    bytes = odDbSaveDrawing(db, version);
  }
  std::string host = kitfile::hostFilePath(path);
  if (host.empty()) throw OdError_CantOpenFile(path);
  // Never written in place, nor through a name someone else may have made beside it.
  if (!win::replaceHostFileAtomically(
          host, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())))
    throw OdError(eCantOpenFile, OdString(u"Drawing could not be written: ") + path);
}

OdDbDatabasePtr odDbReadFile(const OdString& path, const OdDbFileReadOptions& options) {
  std::vector<OdUInt8> bytes = readWhole(path);
  if (bytes.size() >= 8 && std::memcmp(bytes.data(), kMagic, 8) == 0)
    return odDbLoadDrawing(bytes.data(), bytes.size(), options);
  return odDbLoadDxf(reinterpret_cast<const char*>(bytes.data()), bytes.size(), options);
}

void OdDbDatabase::readFile(OdStreamBuf* stream, bool partialLoad, OdDbAuditInfo* auditInfo,
                            const OdPassword& password, bool allowCPConversion) {
  (void)partialLoad, (void)auditInfo, (void)password, (void)allowCPConversion;
  if (!stream) throw OdError(eNullObjectPointer);
  OdDbDatabaseImpl& mine = *m_pImpl;
  // What is held open would be left in no database: asked before anything is read.
  if (!mine.transactions.empty()) throw OdError(eWasOpenForWrite);
  for (auto& [handle, stub] : mine.stubs)
    if (stub.object && stub.object->numRefs() > 1) throw OdError(eWasOpenForWrite);
  const OdUInt64 at = stream->tell(), end = stream->length();
  if (end < at || end - at > OdUInt64(std::numeric_limits<std::ptrdiff_t>::max()))
    throw OdError(eOutOfMemory, OdString(u"Drawing file refused: reading it needs more memory than there is"));
  std::vector<OdUInt8> bytes;
  try {
    bytes.resize(static_cast<std::size_t>(end - at));
  } catch (const std::bad_alloc&) {
    throw OdError(eOutOfMemory, OdString(u"Drawing file refused: reading it needs more memory than there is"));
  }
  for (std::size_t done = 0; done < bytes.size();) {
    const OdUInt32 n = static_cast<OdUInt32>(std::min<std::size_t>(bytes.size() - done, std::size_t(1) << 20));
    stream->getBytes(bytes.data() + done, n);
    done += n;
  }
  const OdDbFileReadOptions options;
  OdDbDatabasePtr read = bytes.size() >= 8 && std::memcmp(bytes.data(), kMagic, 8) == 0
                             ? odDbLoadDrawing(bytes.data(), bytes.size(), options)
                             : odDbLoadDxf(reinterpret_cast<const char*>(bytes.data()), bytes.size(), options);
  // The drawing read becomes this database's contents; the old contents go with the other database, whose
  // end detaches what is still held of them. Reactors stay with this database; its name is the stream's.
  std::swap(m_pImpl, read->m_pImpl);
  std::swap(m_pImpl->reactors, read->m_pImpl->reactors);
  m_pImpl->self = this;
  read->m_pImpl->self = read.get();
  for (auto& [handle, stub] : m_pImpl->stubs) stub.database = this;
  for (auto& [handle, stub] : read->m_pImpl->stubs) stub.database = read.get();
  m_pImpl->fileName = stream->fileName();
  kitdb::forgetEntityMarks(this);
}

OdDb::SaveType odDbOriginalFileType(const OdDbDatabase* database) {
  if (!database) throw OdError(eNullObjectPointer);
  return database->impl()->readFromDxf ? OdDb::kDxf : OdDb::kDwg;
}

void odDbSetThumbnailBitmap(OdDbDatabase* database, const std::vector<OdUInt8>& dib) {
  if (!database) throw OdError(eNullObjectPointer);
  database->impl()->thumbnail = dib;
}

std::vector<OdUInt8> odDbThumbnailBitmap(const OdDbDatabase* database) {
  return database ? const_cast<OdDbDatabase*>(database)->impl()->thumbnail : std::vector<OdUInt8>();
}

void odDbGetPreviewBitmap(OdStreamBuf* stream, OdThumbnailImage* preview) {
  if (!preview) throw OdError(eNullObjectPointer);
  *preview = OdThumbnailImage();
  if (!stream) throw OdError(eNullObjectPointer);
  const OdUInt64 length = stream->length();
  OdDbFileHeader h;
  if (length < sizeof h) return;
  stream->seek(0, OdDb::kSeekFromStart);
  stream->getBytes(&h, sizeof h);
  if (std::memcmp(h.magic, kMagic, 8) != 0) return;
  if (h.headerCrc != crc(reinterpret_cast<const OdUInt8*>(&h), offsetof(OdDbFileHeader, headerCrc))) return;
  if (!(h.flags & kOdDbFileThumbnail)) return;
  const OdUInt64 start = sizeof h + h.packedLength;
  if (h.packedLength > length || start > length || length - start < 8) return;
  OdUInt8 word[4];
  auto get32 = [&]() {
    stream->getBytes(word, 4);
    return OdUInt32(word[0]) | OdUInt32(word[1]) << 8 | OdUInt32(word[2]) << 16 | OdUInt32(word[3]) << 24;
  };
  stream->seek(OdInt64(start), OdDb::kSeekFromStart);
  const OdUInt32 n = get32();
  // The length must be what the file holds, so a lying one allocates nothing.
  if (OdUInt64(n) + 8 != length - start) return;
  std::vector<OdUInt8> dib(n);
  if (n) stream->getBytes(dib.data(), n);
  if (get32() != crc(dib.data(), dib.size())) return;
  preview->bmp = std::move(dib);
}
