// DXF input: the sections are read into an empty database that keeps the file's handles; what a file
// lacks (tables, standard records, model and paper space, the standard dictionaries) is added after.
// Entities and objects of unknown types are skipped with a warning; a malformed file gives
// OdError(eBadDxfSequence) and no database.
#include <cctype>
#include <charconv>
#include <cmath>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>

#include "../db/DbInternal.h"
#include "../db/DimVarValue.h"
#include "../solid/BrepInternal.h"
#include "GiProxyGraphics.h"
#include "../rx/RxInternal.h"
#include "Db2dPolyline.h"
#include "Db3dPolyline.h"
#include "DbPolyFaceMesh.h"
#include "DbPolygonMesh.h"
#include "Db3dSolid.h"
#include "DbAlignedDimension.h"
#include "DbBody.h"
#include "DbRegion.h"
#include "DbSurface.h"
#include "DbMText.h"
#include "DbAttribute.h"
#include "DbMInsertBlock.h"
#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "DbProxy.h"
#include "DbDxfFiler.h"
#include "DbEntityTransparency.h"
#include "DbFile.h"
#include "DbMemoryFiler.h"
#include "DbSymbolTable.h"
#include "DbXrecord.h"
#include "FileUtil.h"
#include "win/text.h"
#include "RxDictionary.h"
#include "RxObjectImpl.h"

namespace {

typedef std::vector<OdDbDxfGroup> Groups;

[[noreturn]] void bad(const OdDbDxfGroup* g, const char* what) {
  char text[200];
  std::snprintf(text, sizeof text, "DXF damaged at line %d: %s", g ? g->line : 0, what);
  throw OdError(eBadDxfSequence, OdString(text));
}

// Appends the bytes a binary group's hex text stands for; false (out as far as it got) when the text
// is not whole pairs of hex digits.
bool hexBytes(const std::string& v, std::vector<OdUInt8>& out) {
  if (v.size() % 2) return false;
  auto nib = [](char ch) {
    return ch >= '0' && ch <= '9' ? ch - '0' : (ch | 32) >= 'a' && (ch | 32) <= 'f' ? (ch | 32) - 'a' + 10 : -1;
  };
  for (std::size_t k = 0; k < v.size(); k += 2) {
    const int hi = nib(v[k]), lo = nib(v[k + 1]);
    if (hi < 0 || lo < 0) return false;
    out.push_back(static_cast<OdUInt8>(hi * 16 + lo));
  }
  return true;
}

// As OdDbHandle reads hex text: 1 to 16 hex digits, anything else is the null handle.
OdUInt64 hexHandle(const std::string& v) {
  if (v.empty() || v.size() > 16) return 0;
  OdUInt64 h = 0;
  for (char c : v) {
    int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (d < 0) return 0;
    h = (h << 4) | static_cast<OdUInt64>(d);
  }
  return h;
}

// An object whose groups did not read is left out: erased, and given a new one's state first, since
// drawing files keep erased objects, and the half-read one would make them read as damaged.
void dropHalfRead(OdDbObject* o, OdDbDatabase* db) {
  try {
    OdDbObjectPtr fresh = OdDbObject::cast(o->isA()->create().get());
    if (OdDbEntity* e = OdDbEntity::cast(fresh).get()) e->setDatabaseDefaults(db);
    if (!fresh.isNull()) o->copyFrom(fresh);
  } catch (const OdError&) {
    // Erased as read: no worse than before.
  }
  o->erase();
}

// One object of a section: its groups from "0 TYPE" up to the next 0 group.
struct Item {
  std::size_t begin, end;  // [begin, end) in the file's groups; begin is the 0 group
};

typedef std::map<std::u16string, OdRxClass*> ClassMap;

// The loaded classes of objects by DXF name, made again only once the class dictionary changed.
std::shared_ptr<const ClassMap> classesByDxfName() {
  static std::mutex lock;
  static std::shared_ptr<const ClassMap> made;
  static OdUInt64 madeAt = 0;
  std::lock_guard<std::mutex> guard(lock);
  const OdUInt64 now = kitrx::classDictionaryChanges();
  if (made && madeAt == now) return made;
  auto byDxf = std::make_shared<ClassMap>();
  for (OdRxDictionaryIteratorPtr it = odrxClassDictionary()->newIterator(); !it->done(); it->next()) {
    OdRxClass* c = OdRxClass::cast(it->object().get()).get();
    if (c && !c->dxfName().isEmpty() && c->isDerivedFrom(OdDbObject::desc()) && c->constructor())
      byDxf->emplace(std::u16string(c->dxfName().c_str()), c);
  }
  made = std::move(byDxf);
  madeAt = now;
  return made;
}

class DxfIn {
public:
  DxfIn(const Groups& g, const OdDbFileReadOptions& o) : m_g(g), m_opt(o) {}
  OdDbDatabasePtr run();

private:
  const OdDbDxfGroup& g(std::size_t i) const { return m_g[i]; }
  std::vector<Item> items(std::size_t begin, std::size_t end) const;
  void warn(const OdString& text) { kitfile::warn(m_opt, text); }
  void warnOnce(const std::string& key, const OdString& text) {
    if (m_warned.insert(key).second) warn(text);
  }
  void header(std::size_t b, std::size_t e);
  void classes(std::size_t b, std::size_t e);
  void tables(std::size_t b, std::size_t e);
  void record(OdDbSymbolTable* table, const OdString& type, const Item& it);
  void blocks(std::size_t b, std::size_t e);
  void entities(std::size_t b, std::size_t e);
  void objects(std::size_t b, std::size_t e);
  // The ACIS data later files keep apart from their solids, regions and bodies, as SAB: each entity read
  // without a shape takes it; one whose bytes the kernel cannot take is told of.
  void modelerData(std::size_t b, std::size_t e);
  // With objects false the named-objects dictionary is left to the file's OBJECTS section.
  void ensureStandard(bool objects);
  // Reads one entity into owner; false when it was skipped.
  // made: the new entity when it was read.
  bool entity(const Item& it, const OdDbObjectId& owner, OdDbEntityPtr* made = nullptr);
  OdDbEntityPtr insertOfKind(const Item& it) const;
  // Reads the entity at list[k] (a POLYLINE with its VERTEX items and SEQEND) into owner; answers the
  // index after it.
  std::size_t entityRun(const std::vector<Item>& list, std::size_t k, const OdDbObjectId& owner);
  OdDbObjectPtr newObject(const OdString& type, bool entity);
  OdDbEntityPtr dimensionOfKind(const Item& it) const;
  // The CLASSES record of a type whose class is not loaded and that is (not) an entity, or null.
  const OdDbFileClass* unloadedClass(const OdString& type, bool entity) const;
  // Entities of standard kinds the kit does not read, which some writers (ezdxf) leave out of the
  // CLASSES section: listed as the section would list them, so they are kept as proxies, not dropped.
  void listUnlistedClasses();
  // Handles and the common groups of an object; answers the index of its first own group.
  struct Common {
    OdUInt64 handle = 0;
    OdDbObjectId owner;
    OdDbObjectIdArray reactors;
    OdDbObjectId xdict;
    std::size_t data = 0, xdata = 0;  // first own group, first xdata group (or the end)
  };
  Common common(const Item& it, int handleCode = 5);
  // Database defaults, the entity's own groups, then the common ones.
  void readInto(OdDbEntity* e, const Item& it, const Common& c);
  // The layer an entity that was read names, made (white, Continuous) and given to it when the table
  // lacks it: other programs leave out of the table the layers only entities name, which would
  // otherwise fall to layer 0. An entity that does not read makes no layer.
  void giveMissingLayer(OdDbEntity* e, const Common& c);
  void plainLayer(OdDbLayerTableRecord* layer);
  // Other programs put an entity's groups in other orders than its reading takes them: the layer after
  // the subclass marker, the colour after the points, groups nobody here reads in between. What each
  // subclass's reading takes is learnt from the file's entities (a trial reading on a scratch object
  // when a group is new to it): a common group is given to the entity's own part, a group no part takes
  // is passed over, and the rest keep their order.
  enum : char { kUnseen = 0, kTaken, kToEntity, kSkipped };
  struct SectionCodes { std::array<char, 1077> state{}; };  // by code + 5 (codes are -5 to 1071)
  std::map<std::pair<const OdRxClass*, std::string>, SectionCodes> m_learnt;
  SectionCodes& learnt(const OdRxClass* cls, const std::string& marker) { return m_learnt[{cls, marker}]; }
  // The groups [b, e) in reading order (indices), as far as learnt; removed: groups left out of this one.
  // Answers whether a group is new to its subclass.
  bool place(const OdRxClass* cls, std::size_t b, std::size_t e, const std::vector<char>& removed,
             std::vector<std::size_t>& order);
  // Learns from trial readings until every group is placed; answers the order.
  std::vector<std::size_t> arrange(const OdRxClass* cls, std::size_t b, std::size_t e);
  // An ACAD_PROXY_ENTITY or ACAD_PROXY_OBJECT of a drawing file's stream: the object itself when its
  // class is loaded and reads the stream, else a proxy of it. Null when the groups are not of that form.
  OdDbObjectPtr streamProxy(const Common& c, const OdDbObjectId& owner, bool entity);
  // One whose data is not such a stream (DXF data, sizes that do not add up): kept as a proxy of its
  // groups, drawn from its graphics when they read. Null when even its base groups do not read.
  OdDbObjectPtr groupsProxy(const Item& it, const Common& c, const OdDbObjectId& owner, bool entity);
  // A proxy of an object of cls: its base groups read, the rest of its own groups kept as they are.
  void readProxy(OdDbObject* o, OdDbProxyData* proxy, const OdDbFileClass& cls, const Common& c, std::size_t end);
  OdDbObjectId add(OdDbObject* o, const OdDbObjectId& owner, OdUInt64 handle);
  // `leaveOut`: an application whose xdata group the object does not keep (read elsewhere).
  void setBase(OdDbObject* o, const Common& c, std::size_t end, const char16_t* leaveOut = nullptr);
  OdResBufPtr chain(std::size_t b, std::size_t e);
  OdDbObjectId recordId(const OdDbObjectId& table, const std::string& name);
  // The block record entities go to, kept open for write while they come in a row.
  OdDbBlockTableRecord* openBlock(const OdDbObjectId& id);
  OdDbBlockTableRecordPtr m_openBlock;

  const Groups& m_g;
  const OdDbFileReadOptions& m_opt;
  OdDbDatabasePtr m_db;
  OdDbDatabaseImpl* m_d = nullptr;
  std::map<std::u16string, OdString> m_classOfDxf;  // DXF name -> class name (CLASSES section)
  std::map<std::u16string, OdDbFileClass> m_fileClassOfDxf;  // DXF name -> the CLASSES record
  std::vector<OdDbFileClass> m_classNumbered;                 // the CLASSES records in order, from 500
  std::shared_ptr<const ClassMap> m_byDxf;           // DXF name -> loaded class
  ClassMap m_byClassesSection;                       // loaded classes found through the CLASSES section
  std::set<std::string> m_warned;
  std::map<std::string, std::string> m_headerNames;  // $CLAYER... -> name, resolved at the end
  // The header's current UCS, built once all three are read (a file without them has the world's).
  OdGePoint3d m_ucsOrigin;
  OdGeVector3d m_ucsXAxis = OdGeVector3d::kXAxis, m_ucsYAxis = OdGeVector3d::kYAxis;
  // Layers read before any linetype, with the name they gave (may be empty): linetyped after the tables.
  std::vector<std::pair<OdDbObjectId, std::string>> m_layersAwaitingLinetype;
  // The text styles of linetype dashes (group 340, a handle), given once the style table is read too.
  struct AwaitedDashStyle {
    OdDbObjectId linetype;
    int dash;
    OdUInt64 handle;
  };
  std::vector<AwaitedDashStyle> m_dashStylesAwaited;
  // The block records by the layout handle their group 340 names: a layout whose own pointer is broken
  // is given back the block that names it.
  std::unordered_map<OdUInt64, OdDbObjectId> m_blocksByLayout;
  void giveAwaitedLinetypes();
  // Dimension styles' arrows named by R12 groups, given once the blocks are read.
  struct AwaitedArrow {
    OdDbObjectId style;
    OdDbDimVar var;
    OdString name;
  };
  std::vector<AwaitedArrow> m_arrowsAwaitingBlocks;
  void giveAwaitedArrows();
  OdDbDxfReadCounts m_counts;
  // Blocks this kit's writer made of a dimension's pieces ("*D" and the handle of the DIMENSION naming it):
  // the dimension builds its pieces itself, so neither the block nor its record is read.
  std::set<std::string> m_dimensionBlocks;
  void findDimensionBlocks();
  bool isDimensionBlock(const std::string& name) const { return m_dimensionBlocks.count(name) != 0; }
};

void DxfIn::findDimensionBlocks() {
  for (std::size_t i = 0; i < m_g.size(); ++i) {
    if (g(i).code != 0 || g(i).value != "DIMENSION") continue;
    std::string handle, block;
    for (std::size_t j = i + 1; j < m_g.size() && g(j).code != 0; ++j) {
      if (g(j).code == 5 && handle.empty()) handle = g(j).value;
      if (g(j).code == 2 && block.empty()) block = g(j).value;
    }
    if (handle.empty() || block.size() < 3 || block.compare(0, 2, "*D") != 0) continue;
    if (hexHandle(block.substr(2)) == hexHandle(handle) && hexHandle(handle) != 0) m_dimensionBlocks.insert(block);
  }
}

std::vector<Item> DxfIn::items(std::size_t b, std::size_t e) const {
  std::vector<Item> out;
  std::size_t i = b;
  while (i < e && g(i).code != 0) ++i;  // groups before the first object (none in good files)
  while (i < e) {
    std::size_t j = i + 1;
    while (j < e && g(j).code != 0) ++j;
    out.push_back(Item{i, j});
    i = j;
  }
  return out;
}

OdDbBlockTableRecord* DxfIn::openBlock(const OdDbObjectId& id) {
  if (m_openBlock.isNull() || m_openBlock->objectId() != id) {
    m_openBlock.release();
    m_openBlock = id.safeOpenObject(OdDb::kForWrite);
  }
  return m_openBlock.get();
}

OdDbObjectId DxfIn::recordId(const OdDbObjectId& table, const std::string& name) {
  OdDbSymbolTablePtr t = OdDbSymbolTable::cast(table.openObject().get());
  if (t.isNull()) return OdDbObjectId();
  OdString n = kitfile::dxfText(name);
  return n.isEmpty() || !t->has(n) ? OdDbObjectId() : t->getAt(n);
}

DxfIn::Common DxfIn::common(const Item& it, int handleCode) {
  Common c;
  std::size_t i = it.begin + 1;
  for (; i < it.end; ++i) {
    const OdDbDxfGroup& x = g(i);
    if (x.code == handleCode || (x.code == 5 && handleCode == 105)) {
      c.handle = hexHandle(x.value);
    } else if (x.code == 330) {
      OdUInt64 h = hexHandle(x.value);
      if (h) c.owner = m_db->getOdDbObjectId(OdDbHandle(h), true);
    } else if (x.code == 102 && x.value.size() > 1 && x.value[0] == '{') {
      bool reactors = x.value == "{ACAD_REACTORS";
      bool xdict = x.value == "{ACAD_XDICTIONARY";
      for (++i; i < it.end && !(g(i).code == 102 && g(i).value == "}"); ++i) {
        OdUInt64 h = hexHandle(g(i).value);
        if (!h) continue;
        OdDbObjectId id = m_db->getOdDbObjectId(OdDbHandle(h), true);
        if (reactors && g(i).code == 330) c.reactors.push_back(id);
        if (xdict && g(i).code == 360) c.xdict = id;
      }
    } else {
      break;
    }
  }
  // A "{" group left open runs to the end of the object; the step past it must not leave the object.
  c.data = std::min(i, it.end);
  c.xdata = it.end;
  for (std::size_t k = c.data; k < it.end; ++k)
    if (g(k).code == 1001) {
      c.xdata = k;
      break;
    }
  return c;
}

OdDbObjectId DxfIn::add(OdDbObject* o, const OdDbObjectId& owner, OdUInt64 handle) {
  // A handle the file uses twice, or none, gets a new one.
  if (handle) {
    OdDbObjectId id = m_db->getOdDbObjectId(OdDbHandle(handle));
    if (id.isNull() || !id.stub()->object) return m_db->addOdDbObject(o, owner, OdDbHandle(handle));
    warnOnce("dup", OdString(u"Handles used twice in the file get new handles"));
  }
  return m_db->addOdDbObject(o, owner);
}

OdResBufPtr DxfIn::chain(std::size_t b, std::size_t e) {
  OdResBufPtr head, tail;
  for (std::size_t i = b; i < e; ++i) {
    const OdDbDxfGroup& x = g(i);
    OdDbDxfReaderPtr r = OdDbDxfReader::create(m_db, &m_g[i], e - i);
    r->nextItem();
    OdResBufPtr rb = OdResBuf::newRb(x.code);
    switch (OdDxfCode::_getType(x.code)) {
      case OdDxfCode::Name: case OdDxfCode::String: case OdDxfCode::LayerName:
        rb->setString(r->rdString()); break;
      case OdDxfCode::Bool: rb->setBool(r->rdBool()); break;
      case OdDxfCode::Integer8: rb->setInt8(r->rdInt8()); break;
      case OdDxfCode::Integer16: rb->setInt16(r->rdInt16()); break;
      case OdDxfCode::Integer32: rb->setInt32(r->rdInt32()); break;
      case OdDxfCode::Integer64: rb->setInt64(r->rdInt64()); break;
      case OdDxfCode::Double: case OdDxfCode::Angle: rb->setDouble(r->rdDouble()); break;
      case OdDxfCode::Point: {
        OdGePoint3d p;
        std::size_t before = 1;
        r->rdPoint3d(p);
        // The reader took y and z along when they follow.
        while (before < e - i && (g(i + before).code == x.code + 10 || g(i + before).code == x.code + 20)) ++before;
        i += before - 1;
        rb->setPoint3d(p);
        break;
      }
      case OdDxfCode::BinaryChunk: {
        std::vector<OdUInt8> bytes;
        if (!hexBytes(x.value, bytes)) {
          // Made-up bytes would be stored as if read; the group goes, the rest of the chain stays.
          warnOnce("hex", OdString(u"Binary groups that are not hex skipped"));
          continue;
        }
        OdArray<OdUInt8> chunk;
        for (OdUInt8 b : bytes) chunk.push_back(b);
        rb->setBinaryChunk(chunk);
        break;
      }
      case OdDxfCode::Handle: rb->setHandle(r->rdHandle()); break;
      case OdDxfCode::ObjectId: case OdDxfCode::SoftPointerId: case OdDxfCode::HardPointerId:
      case OdDxfCode::SoftOwnershipId: case OdDxfCode::HardOwnershipId:
        rb->setObjectId(r->rdObjectId()); break;
      default: continue;  // a code without a value kind
    }
    if (tail.isNull()) head = rb;
    else tail->setNext(rb);
    tail = rb;
  }
  return head;
}

// The base part of an object (owner, reactors, extension dictionary, xdata) goes in through the
// object's own filing, as it has no setters for all of it.
void DxfIn::setBase(OdDbObject* o, const Common& c, std::size_t end, const char16_t* leaveOut) {
  // A new object already has no reactors, extension dictionary or xdata.
  if (c.reactors.isEmpty() && c.xdict.isNull() && c.xdata >= end) return;
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  f->setFilerType(OdDb::kFileFiler);
  f->setDatabase(m_db);
  f->wrSoftPointerId(o->ownerId());
  f->wrInt32(static_cast<OdInt32>(c.reactors.size()));
  for (const OdDbObjectId& r : c.reactors) f->wrSoftPointerId(r);
  f->wrHardOwnershipId(c.xdict);
  OdResBufPtr xdata = c.xdata < end ? chain(c.xdata, end) : OdResBufPtr();
  if (leaveOut) {
    // The chain without the application's group: from its 1001 up to the next 1001.
    OdResBufPtr head, tail;
    bool skipping = false;
    for (OdResBufPtr rb = xdata; !rb.isNull(); rb = rb->next()) {
      if (rb->restype() == 1001) skipping = OdString(leaveOut).iCompare(rb->getString()) == 0;
      if (skipping) continue;
      OdResBufPtr copy = OdResBuf::newRb(rb->restype());
      copy->copyFrom(rb.get());
      if (head.isNull()) head = copy;
      else tail->setNext(copy.get());
      tail = copy;
    }
    xdata = head;
  }
  OdResBuf::dwgOutChain(f, xdata);
  f->rewind();
  // An entity's group 440 is kept as xdata, which the base part's xdata replaces: other programs write
  // the group alone, so an entity with xdata or an extension dictionary lost its transparency. The group
  // is the entity's transparency where the file's xdata keeps one too: a program that changed it rewrites
  // the group and may leave the old xdata.
  OdDbEntity* e = OdDbEntity::cast(o).get();
  const OdCmTransparency transparency = e ? oddbEntityTransparency(*e) : OdCmTransparency();
  o->OdDbObject::dwgInFields(f);
  if (!transparency.isByLayer()) oddbSetEntityTransparency(*e, transparency);
}

OdDbEntityPtr DxfIn::dimensionOfKind(const Item& it) const {
  for (std::size_t i = it.begin + 1; i < it.end; ++i) {
    if (g(i).code >= 1000) break;
    if (g(i).code != 70) continue;
    switch (std::strtol(g(i).value.c_str(), nullptr, 10) & 7) {
      case 0: return OdDbRotatedDimension::createObject();
      case 1: return OdDbAlignedDimension::createObject();
      case 2: return OdDb2LineAngularDimension::createObject();
      case 3: return OdDbDiametricDimension::createObject();
      case 4: return OdDbRadialDimension::createObject();
      case 5: return OdDb3PointAngularDimension::createObject();
      case 6: return OdDbOrdinateDimension::createObject();
      default: return OdDbEntityPtr();
    }
  }
  return OdDbEntityPtr();
}

OdDbObjectPtr DxfIn::newObject(const OdString& type, bool entity) {
  std::u16string key(type.c_str());
  OdRxClass* c = nullptr;
  if (auto known = m_byDxf->find(key); known != m_byDxf->end()) {
    c = known->second;
  } else if (auto found = m_byClassesSection.find(key); found != m_byClassesSection.end()) {
    c = found->second;
  } else {
    auto cn = m_classOfDxf.find(key);
    if (cn == m_classOfDxf.end()) return OdDbObjectPtr();
    c = static_cast<OdRxClass*>(odrxClassDictionary()->getAt(cn->second).get());
    if (!c) return OdDbObjectPtr();
    m_byClassesSection.emplace(key, c);
  }
  if (!c->constructor() || c->isDerivedFrom(OdDbEntity::desc()) != entity) return OdDbObjectPtr();
  return OdDbObject::cast(c->create().get());
}

void DxfIn::header(std::size_t b, std::size_t e) {
  kitdb::HeaderVars& v = m_d->vars;
  for (std::size_t i = b; i < e; ++i) {
    if (g(i).code != 9) continue;
    std::string name = g(i).value;
    std::size_t j = i + 1;
    while (j < e && g(j).code != 9) ++j;
    if (j == i + 1) continue;
    OdDbDxfReaderPtr r = OdDbDxfReader::create(m_db, &m_g[i + 1], j - i - 1);
    int code = r->nextItem();
    auto num = [&]() { return r->rdDouble(); };
    auto i16 = [&]() { return r->rdInt16(); };
    // Enumerations take only their own values.
    auto ranged = [&](int low, int high) {
      OdInt16 x = r->rdInt16();
      if (x < low || x > high) throw OdError(eInvalidInput);
      return x;
    };
    auto p3 = [&]() { OdGePoint3d p; r->rdPoint3d(p); return p; };
    auto p2 = [&]() { OdGePoint2d p; r->rdPoint2d(p); return p; };
    try {
      if (name == "$HANDSEED") m_db->setHandseed(r->rdHandle());
      else if (name == "$INSBASE") v.INSBASE = p3();
      else if (name == "$EXTMIN") v.EXTMIN = p3();
      else if (name == "$EXTMAX") v.EXTMAX = p3();
      else if (name == "$LIMMIN") v.LIMMIN = p2();
      else if (name == "$LIMMAX") v.LIMMAX = p2();
      else if (name == "$ORTHOMODE") v.ORTHOMODE = i16() != 0;
      else if (name == "$FILLMODE") v.FILLMODE = i16() != 0;
      else if (name == "$MIRRTEXT") v.MIRRTEXT = i16() != 0;
      else if (name == "$LTSCALE") v.LTSCALE = num();
      else if (name == "$TEXTSIZE") v.TEXTSIZE = num();
      else if (name == "$PDMODE") v.PDMODE = i16();
      else if (name == "$PROXYGRAPHICS") odDbSetProxyGraphics(m_db, ranged(0, 1));
      else if (name == "$PDSIZE") v.PDSIZE = num();
      else if (name == "$PLINEWID") v.PLINEWID = num();
      else if (name == "$PLINEGEN") v.PLINEGEN = i16() != 0;
      else if (name == "$PSLTSCALE") v.PSLTSCALE = i16() != 0;
      else if (name == "$TILEMODE") v.TILEMODE = i16() != 0;
      else if (name == "$ELEVATION") v.ELEVATION = num();
      else if (name == "$THICKNESS") v.THICKNESS = num();
      else if (name == "$CECOLOR") v.CECOLOR.setColorIndex(i16());
      else if (name == "$CELTSCALE") v.CELTSCALE = num();
      else if (name == "$CELWEIGHT") v.CELWEIGHT = static_cast<OdDb::LineWeight>(ranged(-3, 211));
      else if (name == "$LWDISPLAY") v.LWDISPLAY = i16() != 0;
      else if (name == "$DIMSCALE") v.DIMSCALE = num();
      else if (name == "$DIMLFAC") v.DIMLFAC = num();
      else if (name == "$LUNITS") v.LUNITS = i16();
      else if (name == "$LUPREC") v.LUPREC = i16();
      else if (name == "$AUNITS") v.AUNITS = i16();
      else if (name == "$AUPREC") v.AUPREC = i16();
      else if (name == "$ANGBASE") v.ANGBASE = num();
      else if (name == "$ANGDIR") v.ANGDIR = i16() != 0;
      else if (name == "$MEASUREMENT") v.MEASUREMENT = static_cast<OdDb::MeasurementValue>(ranged(0, 1));
      else if (name == "$INSUNITS") v.INSUNITS = static_cast<OdDb::UnitsValue>(ranged(0, 7));
      else if (name == "$DEFAULTLIGHTING") v.DEFAULTLIGHTING = ranged(0, 1) != 0;
      else if (name == "$PSTYLEMODE") v.PSTYLEMODE = ranged(0, 1) != 0;
      else if (name == "$UCSORG") m_ucsOrigin = p3();
      else if (name == "$UCSXDIR") m_ucsXAxis = p3().asVector();
      else if (name == "$UCSYDIR") m_ucsYAxis = p3().asVector();
      else if (name == "$UCSORTHOVIEW") v.UCSORTHOVIEW = ranged(0, 6);
      else if (name == "$CLAYER" || name == "$CELTYPE" || name == "$TEXTSTYLE" || name == "$DIMSTYLE" ||
               name == "$CMATERIAL" || name == "$UCSBASE" || name == "$UCSNAME")
        m_headerNames[name] = g(i + 1).value;
    } catch (const OdError&) {
      warn(OdString(u"Header variable ") + kitfile::dxfText(name) + OdString(u" not understood"));
    }
    (void)code;
    i = j - 1;
  }
}

void DxfIn::classes(std::size_t b, std::size_t e) {
  for (const Item& it : items(b, e)) {
    OdString dxf, name;
    for (std::size_t i = it.begin + 1; i < it.end; ++i) {
      if (g(i).code == 1) dxf = kitfile::dxfText(g(i).value);
      if (g(i).code == 2) name = kitfile::dxfText(g(i).value);
    }
    if (dxf.isEmpty() || name.isEmpty()) {
      m_classNumbered.emplace_back();  // keeps the numbers of the classes after it
      continue;
    }
    m_classOfDxf[std::u16string(dxf.c_str())] = name;
    OdDbFileClass& c = m_classNumbered.emplace_back();
    c = OdDbFileClass{};
    c.name = name;
    c.dxfName = dxf;
    for (std::size_t i = it.begin + 1; i < it.end; ++i) {
      const std::string& v = g(i).value;
      const long n = std::strtol(v.c_str(), nullptr, 10);
      if (g(i).code == 3) c.appName = kitfile::dxfText(v);
      if (g(i).code == 90) c.proxyFlags = static_cast<OdInt32>(n);
      if (g(i).code == 281) c.isEntity = n != 0;
    }
    m_fileClassOfDxf[std::u16string(dxf.c_str())] = c;
  }
}

void DxfIn::record(OdDbSymbolTable* table, const OdString& type, const Item& it) {
  Common c = common(it, type == OdString(u"DIMSTYLE") ? 105 : 5);
  OdDbSymbolTableRecordPtr r = OdDbSymbolTableRecord::cast(newObject(type, false).get());
  if (r.isNull()) return;
  // The groups by code (the first of each), dashes in order: (code, index) pairs sorted, one allocation.
  std::vector<std::pair<int, std::size_t>> byCode;
  byCode.reserve(c.xdata - c.data);
  for (std::size_t i = c.data; i < c.xdata; ++i) byCode.emplace_back(g(i).code, i);
  std::sort(byCode.begin(), byCode.end());
  auto firstOf = [&](int code) {
    auto it = std::lower_bound(byCode.begin(), byCode.end(), std::make_pair(code, std::size_t(0)));
    return it != byCode.end() && it->first == code ? it->second : c.xdata;
  };
  // The second group of a code (c.xdata: none).
  auto secondOf = [&](int code) {
    auto it = std::lower_bound(byCode.begin(), byCode.end(), std::make_pair(code, std::size_t(0)));
    return it != byCode.end() && ++it != byCode.end() && it->first == code ? it->second : c.xdata;
  };
  auto readerAt = [&](std::size_t i) {
    OdDbDxfReaderPtr x = OdDbDxfReader::create(m_db, &m_g[i], c.xdata - i);
    x->nextItem();
    return x;
  };
  auto rdAt = [&](int code) { return readerAt(firstOf(code)); };
  auto has = [&](int code) { return firstOf(code) < c.xdata; };
  auto dbl = [&](int code, double def) { return has(code) ? rdAt(code)->rdDouble() : def; };
  auto i16 = [&](int code, OdInt16 def) { return has(code) ? rdAt(code)->rdInt16() : def; };
  auto str = [&](int code) { return has(code) ? rdAt(code)->rdString() : OdString(); };
  auto p3 = [&](int code, const OdGePoint3d& def) {
    if (!has(code)) return def;
    OdGePoint3d p;
    rdAt(code)->rdPoint3d(p);
    return p;
  };
  auto p2 = [&](int code) {
    OdGePoint2d p;
    if (has(code)) rdAt(code)->rdPoint2d(p);
    return p;
  };
  auto v3 = [&](int code, const OdGeVector3d& def) {
    OdGePoint3d p = p3(code, OdGePoint3d(def.x, def.y, def.z));
    return OdGeVector3d(p.x, p.y, p.z);
  };
  OdString name = str(2);
  if (name.isEmpty()) {
    warnOnce("noname", OdString(u"Table records without a name skipped"));
    return;
  }
  if (table->has(name)) {
    warnOnce("dupname", OdString(u"Table records with a name used twice skipped"));
    return;
  }
  r->setName(name);
  OdInt16 flags = i16(70, 0);
  std::string linetypeName;  // a layer's, as the file gives it
  std::vector<std::pair<int, OdUInt64>> dashStyles;  // a linetype's: dash, style handle
  if (auto la = OdDbLayerTableRecord::cast(r); !la.isNull()) {
    OdInt16 color = i16(62, 7);
    la->setColorIndex(static_cast<OdInt16>(color < 0 ? -color : color == 0 ? 7 : color));
    la->setIsOff(color < 0);
    la->setIsFrozen(flags & 1);
    la->setVPDFLT(flags & 2);
    la->setIsLocked(flags & 4);
    if (has(290)) la->setIsPlottable(rdAt(290)->rdBool());
    if (has(370)) {
      OdInt16 lw = i16(370, -3);
      if (lw >= -3 && lw <= 211) la->setLineWeight(static_cast<OdDb::LineWeight>(lw));
    }
    linetypeName = has(6) ? g(firstOf(6)).value : std::string();
    OdDbObjectId lt = linetypeName.empty() ? OdDbObjectId() : recordId(m_d->linetypeTable, linetypeName);
    if (lt.isNull()) lt = recordId(m_d->linetypeTable, "Continuous");
    if (!lt.isNull()) la->setLinetypeObjectId(lt);
  } else if (auto lt = OdDbLinetypeTableRecord::cast(r); !lt.isNull()) {
    lt->setComments(str(3));
    lt->setPatternLength(dbl(40, 0.0));
    // Each dash opens with its length (49); the shape fields after it are its own. The style (340)
    // names a record of a table that may come later: it is given after the tables.
    std::vector<OdDbLinetypeTableRecord::Dash> d;
    for (std::size_t i = c.data; i < c.xdata; ++i) {
      const int code = g(i).code;
      if (code == 340 && !d.empty()) {
        if (const OdUInt64 h = hexHandle(g(i).value)) dashStyles.emplace_back(static_cast<int>(d.size()) - 1, h);
        continue;
      }
      if (code != 49 && (d.empty() || (code != 75 && code != 46 && code != 50 && code != 44 && code != 45 && code != 9)))
        continue;
      OdDbDxfReaderPtr x = OdDbDxfReader::create(m_db, &m_g[i], 1);
      x->nextItem();
      if (code == 49) {
        d.emplace_back();
        d.back().length = x->rdDouble();
      } else if (code == 75) {
        d.back().shapeNumber = static_cast<OdUInt16>(x->rdInt16());
      } else if (code == 9) {
        d.back().text = x->rdString();
      } else {
        const double v = x->rdDouble();
        if (!std::isfinite(v)) continue;
        if (code == 46) d.back().shapeScale = v;
        else if (code == 50) d.back().shapeRotation = v;
        else if (code == 44) d.back().shapeOffset.x = v;
        else d.back().shapeOffset.y = v;
      }
    }
    if (d.size() > 12) d.resize(12);
    lt->setNumDashes(static_cast<int>(d.size()));
    for (std::size_t k = 0; k < d.size(); ++k) {
      const int at = static_cast<int>(k);
      lt->setDashLengthAt(at, d[k].length);
      lt->setShapeNumberAt(at, d[k].shapeNumber);
      lt->setTextAt(at, d[k].text);
      lt->setShapeScaleAt(at, d[k].shapeScale);
      lt->setShapeRotationAt(at, d[k].shapeRotation);
      lt->setShapeOffsetAt(at, d[k].shapeOffset);
    }
    while (!dashStyles.empty() && dashStyles.back().first >= static_cast<int>(d.size())) dashStyles.pop_back();
  } else if (auto st = OdDbTextStyleTableRecord::cast(r); !st.isNull()) {
    st->setTextSize(dbl(40, 0.0));
    st->setXScale(dbl(41, 1.0));
    st->setObliquingAngle(dbl(50, 0.0) * M_PI / 180.0);  // degrees in DXF
    st->setFlagBits(static_cast<OdUInt8>(i16(71, 0)));
    st->setPriorSize(dbl(42, 2.5));
    st->setFileName(str(3));
    st->setBigFontFileName(str(4));
    st->setIsShapeFile(flags & 1);
    st->setIsVertical(flags & 4);
  } else if (auto vp = OdDbViewportTableRecord::cast(r); !vp.isNull()) {
    vp->setLowerLeftCorner(p2(10));
    vp->setUpperRightCorner(has(11) ? p2(11) : OdGePoint2d(1, 1));
    vp->setCenterPoint(p2(12));
    vp->setViewDirection(v3(16, OdGeVector3d(0, 0, 1)));
    vp->setTarget(p3(17, OdGePoint3d()));
    double h = dbl(40, 1.0);
    vp->setHeight(h);
    vp->setWidth(h * dbl(41, 1.0));
    vp->setLensLength(dbl(42, 50.0));
    vp->setViewTwist(dbl(51, 0.0));
    vp->setSnapBase(p2(13));
    // Spacings of no size are no spacings: such a file keeps the defaults.
    const OdGePoint2d snap = p2(14), grid = p2(15);
    if (snap.x > 0 && snap.y > 0) vp->setSnapIncrements(OdGeVector2d(snap.x, snap.y));
    if (grid.x > 0 && grid.y > 0) vp->setGridIncrements(OdGeVector2d(grid.x, grid.y));
    vp->setSnapAngle(dbl(50, 0.0));
    const OdInt16 icon = i16(74, 3);
    vp->setIconEnabled(icon & 1);
    vp->setIconAtOrigin(icon & 2);
    vp->setSnapEnabled(i16(75, 0) != 0);
    vp->setGridEnabled(i16(76, 0) != 0);
  } else if (auto vw = OdDbViewTableRecord::cast(r); !vw.isNull()) {
    vw->setHeight(dbl(40, 1.0));
    vw->setWidth(dbl(41, 1.0));
    vw->setCenterPoint(p2(10));
    vw->setViewDirection(v3(11, OdGeVector3d(0, 0, 1)));
    vw->setTarget(p3(12, OdGePoint3d()));
    vw->setLensLength(dbl(42, 50.0));
    vw->setViewTwist(dbl(50, 0.0));
  } else if (auto ucs = OdDbUCSTableRecord::cast(r); !ucs.isNull()) {
    ucs->setOrigin(p3(10, OdGePoint3d()));
    ucs->setXAxis(v3(11, OdGeVector3d(1, 0, 0)));
    ucs->setYAxis(v3(12, OdGeVector3d(0, 1, 0)));
  } else if (auto ds = OdDbDimStyleTableRecord::cast(r); !ds.isNull()) {
    // Every variable of the table by its group code; the others keep the kit's defaults. The first 70 is
    // the record's flags, DIMTFILLCLR's the one after it.
    for (int v = 0; v < static_cast<int>(OdDbDimVar::kCount); ++v) {
      const OdDbDimVar var = static_cast<OdDbDimVar>(v);
      const int code = oddbDimVarInfo(var).dxfCode;
      const std::size_t at = code == 70 ? secondOf(code) : firstOf(code);
      if (at >= c.xdata) continue;
      OdDbDimVarValue value = kitdim::readDxfValue(readerAt(at).get(), var);
      if (!std::isfinite(value.real)) continue;
      ds->setDimVar(var, value);
    }
  }
  add(r, table->objectId(), c.handle);
  table->add(r);
  if (type == OdString(u"BLOCK_RECORD") && has(340))
    if (const OdUInt64 layout = hexHandle(g(firstOf(340)).value)) m_blocksByLayout.emplace(layout, r->objectId());
  for (const auto& [dash, handle] : dashStyles) m_dashStylesAwaited.push_back({r->objectId(), dash, handle});
  // R12 names the arrow blocks (5, 6, 7) where later files give their handles: the names are taken once
  // the blocks are read.
  if (auto ds = OdDbDimStyleTableRecord::cast(r); !ds.isNull()) {
    for (auto [code, var] : {std::pair{5, OdDbDimVar::blk}, {6, OdDbDimVar::blk1}, {7, OdDbDimVar::blk2}}) {
      if (has(code) && !has(oddbDimVarInfo(var).dxfCode) && !str(code).isEmpty())
        m_arrowsAwaitingBlocks.push_back({ds->objectId(), var, str(code)});
    }
  }
  auto la = OdDbLayerTableRecord::cast(r);
  // With no linetype table yet (the file has its layers first) the table gave no Continuous either.
  if (!la.isNull() && la->linetypeObjectId().isNull())
    m_layersAwaitingLinetype.emplace_back(la->objectId(), linetypeName);
  // A layer's description comes as the xdata other programs keep it in: the second text of
  // "AcAecLayerStandard"; it becomes the description and leaves the xdata. The layer table comes
  // before the application table, so the group is read here, not through the object's xdata.
  // A text style's TrueType face: the typeface and flags of its "ACAD" group (see DxfOut::xdata), which
  // then leaves the xdata.
  bool font = false;
  if (auto st = OdDbTextStyleTableRecord::cast(r); !st.isNull() && c.xdata < it.end) {
    OdString typeface;
    bool inGroup = false, named = false;
    for (OdResBufPtr rb = chain(c.xdata, it.end); !rb.isNull(); rb = rb->next()) {
      if (rb->restype() == 1001) inGroup = OdString(u"ACAD").iCompare(rb->getString()) == 0;
      else if (inGroup && rb->restype() == 1000 && !named) typeface = rb->getString(), named = true;
      else if (inGroup && named && rb->restype() == 1071 && !font) {
        const OdInt32 flags = rb->getInt32();
        st->setFont(typeface, (flags & 0x1000000) != 0, (flags & 0x2000000) != 0, (flags >> 8) & 0xFF, flags & 0xFF);
        font = true;
      }
    }
  }
  setBase(r, c, it.end, !la.isNull() ? kitdb::kLayerDescriptionApp : font ? u"ACAD" : nullptr);
  if (!la.isNull() && c.xdata < it.end) {
    bool inGroup = false;
    int texts = 0;
    for (OdResBufPtr rb = chain(c.xdata, it.end); !rb.isNull(); rb = rb->next()) {
      if (rb->restype() == 1001) inGroup = OdString(kitdb::kLayerDescriptionApp).iCompare(rb->getString()) == 0;
      else if (inGroup && rb->restype() == 1000 && ++texts == 2) la->setDescription(rb->getString());
    }
  }
}

void DxfIn::tables(std::size_t b, std::size_t e) {
  static const struct { const char* name; OdDbObjectId OdDbDatabaseImpl::*member; } kTables[] = {
      {"VPORT", &OdDbDatabaseImpl::viewportTable}, {"LTYPE", &OdDbDatabaseImpl::linetypeTable},
      {"LAYER", &OdDbDatabaseImpl::layerTable},    {"STYLE", &OdDbDatabaseImpl::textStyleTable},
      {"VIEW", &OdDbDatabaseImpl::viewTable},      {"UCS", &OdDbDatabaseImpl::ucsTable},
      {"APPID", &OdDbDatabaseImpl::regAppTable},   {"DIMSTYLE", &OdDbDatabaseImpl::dimStyleTable},
      {"BLOCK_RECORD", &OdDbDatabaseImpl::blockTable},
  };
  std::vector<Item> list = items(b, e);
  for (std::size_t k = 0; k < list.size(); ++k) {
    const Item& it = list[k];
    if (g(it.begin).value != "TABLE") continue;
    std::string name;
    for (std::size_t i = it.begin + 1; i < it.end; ++i)
      if (g(i).code == 2) {
        name = g(i).value;
        break;
      }
    OdDbObjectId OdDbDatabaseImpl::*member = nullptr;
    for (auto& t : kTables)
      if (name == t.name) member = t.member;
    // The records up to ENDTAB.
    std::size_t last = k + 1;
    while (last < list.size() && g(list[last].begin).value != "ENDTAB") ++last;
    if (!member) {
      warn(OdString(u"Unknown table ") + kitfile::dxfText(name) + OdString(u" skipped"));
      k = last;
      continue;
    }
    if ((m_d->*member).isNull()) {
      // The table's name comes before its handle: the handle is looked for among all its groups.
      Common c;
      for (std::size_t i = it.begin + 1; i < it.end && !c.handle; ++i)
        if (g(i).code == 5) c.handle = hexHandle(g(i).value);
      OdDbObjectPtr t = newObject(OdString(u"TABLE"), false);
      // Tables share the DXF name TABLE: pick the class by the table's name.
      static const struct { const char* name; OdRxClass* (*desc)(); } kClasses[] = {
          {"VPORT", &OdDbViewportTable::desc}, {"LTYPE", &OdDbLinetypeTable::desc},
          {"LAYER", &OdDbLayerTable::desc},     {"STYLE", &OdDbTextStyleTable::desc},
          {"VIEW", &OdDbViewTable::desc},       {"UCS", &OdDbUCSTable::desc},
          {"APPID", &OdDbRegAppTable::desc},    {"DIMSTYLE", &OdDbDimStyleTable::desc},
          {"BLOCK_RECORD", &OdDbBlockTable::desc},
      };
      for (auto& kc : kClasses)
        if (name == kc.name) t = OdDbObject::cast(kc.desc()->create().get());
      m_d->*member = add(t, OdDbObjectId(), c.handle);
    }
    OdDbSymbolTablePtr table = (m_d->*member).safeOpenObject(OdDb::kForWrite);
    // The table's extension dictionary, read later among the objects.
    for (std::size_t i = it.begin + 1; i < it.end; ++i) {
      if (g(i).code != 102 || g(i).value != "{ACAD_XDICTIONARY") continue;
      Common c;
      for (++i; i < it.end && !(g(i).code == 102 && g(i).value == "}"); ++i)
        if (g(i).code == 360)
          if (const OdUInt64 h = hexHandle(g(i).value)) c.xdict = m_db->getOdDbObjectId(OdDbHandle(h), true);
      c.xdata = it.end;
      if (!c.xdict.isNull() && table->extensionDictionary().isNull()) setBase(table, c, it.end);
      break;
    }
    OdString type = kitfile::dxfText(name);
    for (std::size_t r = k + 1; r < last; ++r) {
      if (kitfile::dxfText(g(list[r].begin).value) != type) continue;
      if (name == "BLOCK_RECORD" && !m_dimensionBlocks.empty()) {
        std::string recordName;
        for (std::size_t i = list[r].begin + 1; i < list[r].end && recordName.empty(); ++i)
          if (g(i).code == 2) recordName = g(i).value;
        if (isDimensionBlock(recordName)) continue;
      }
      try {
        record(table, type, list[r]);
      } catch (const OdError& err) {
        if (err.code() == eBadDxfSequence) throw;
        warn(OdString(u"Table record not understood: ") + err.description());
      }
    }
    k = last;
  }
}

void DxfIn::giveAwaitedArrows() {
  for (const AwaitedArrow& a : m_arrowsAwaitingBlocks) {
    OdDbDimStyleTableRecordPtr style = OdDbDimStyleTableRecord::cast(a.style.openObject(OdDb::kForWrite));
    if (style.isNull()) continue;
    try {
      if (a.var == OdDbDimVar::blk) style->setDimblk(a.name);
      else if (a.var == OdDbDimVar::blk1) style->setDimblk1(a.name);
      else style->setDimblk2(a.name);
    } catch (const OdError&) {
      warn(OdString(u"Dimension style ") + style->getName() + OdString(u": arrow block ") + a.name +
           OdString(u" not in the drawing, the default arrow kept"));
    }
  }
  m_arrowsAwaitingBlocks.clear();
}

void DxfIn::giveAwaitedLinetypes() {
  for (const auto& [layerId, name] : m_layersAwaitingLinetype) {
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(layerId.openObject(OdDb::kForWrite));
    if (layer.isNull()) continue;
    OdDbObjectId lt = name.empty() ? OdDbObjectId() : recordId(m_d->linetypeTable, name);
    layer->setLinetypeObjectId(lt.isNull() ? m_d->ltContinuous : lt);
  }
  m_layersAwaitingLinetype.clear();
  for (const AwaitedDashStyle& a : m_dashStylesAwaited) {
    // A handle that names no text style leaves the dash without one, as before.
    const OdDbObjectId style = m_db->getOdDbObjectId(OdDbHandle(a.handle));
    if (style.isNull() || OdDbTextStyleTableRecord::cast(style.openObject().get()).isNull()) continue;
    OdDbLinetypeTableRecordPtr lt = OdDbLinetypeTableRecord::cast(a.linetype.openObject(OdDb::kForWrite));
    if (!lt.isNull()) lt->setShapeStyleAt(a.dash, style);
  }
  m_dashStylesAwaited.clear();
}

void DxfIn::ensureStandard(bool objects) {
  OdDbDatabaseImpl& d = *m_d;
  auto table = [&](OdDbObjectId& id, OdRxClass* c) {
    if (id.isNull()) id = m_db->addOdDbObject(OdDbObject::cast(c->create().get()));
  };
  table(d.blockTable, OdDbBlockTable::desc());
  table(d.layerTable, OdDbLayerTable::desc());
  table(d.textStyleTable, OdDbTextStyleTable::desc());
  table(d.linetypeTable, OdDbLinetypeTable::desc());
  table(d.viewTable, OdDbViewTable::desc());
  table(d.ucsTable, OdDbUCSTable::desc());
  table(d.viewportTable, OdDbViewportTable::desc());
  table(d.regAppTable, OdDbRegAppTable::desc());
  table(d.dimStyleTable, OdDbDimStyleTable::desc());
  auto rec = [&](const OdDbObjectId& t, const char16_t* name, OdRxClass* c) {
    OdDbSymbolTablePtr tp = t.safeOpenObject(OdDb::kForWrite);
    if (tp->has(OdString(name))) return;
    OdDbSymbolTableRecordPtr r = OdDbSymbolTableRecord::cast(c->create().get());
    r->setName(OdString(name));
    if (auto la = OdDbLayerTableRecord::cast(r); !la.isNull()) plainLayer(la);
    if (auto st = OdDbTextStyleTableRecord::cast(r); !st.isNull()) st->setFileName(OdString(u"txt"));
    // An added view has no height: the host opens such a drawing on its extents, as one saved without a view.
    if (auto vp = OdDbViewportTableRecord::cast(r); !vp.isNull()) vp->setHeight(0.0);
    tp->add(r);
  };
  rec(d.linetypeTable, u"ByBlock", OdDbLinetypeTableRecord::desc());
  rec(d.linetypeTable, u"ByLayer", OdDbLinetypeTableRecord::desc());
  rec(d.linetypeTable, u"Continuous", OdDbLinetypeTableRecord::desc());
  rec(d.layerTable, u"0", OdDbLayerTableRecord::desc());
  rec(d.textStyleTable, u"Standard", OdDbTextStyleTableRecord::desc());
  rec(d.regAppTable, u"ACAD", OdDbRegAppTableRecord::desc());
  rec(d.dimStyleTable, u"Standard", OdDbDimStyleTableRecord::desc());
  rec(d.blockTable, u"*Model_Space", OdDbBlockTableRecord::desc());
  rec(d.blockTable, u"*Paper_Space", OdDbBlockTableRecord::desc());
  // The view model space is shown in; a file without it would open on no view at all.
  rec(d.viewportTable, u"*Active", OdDbViewportTableRecord::desc());
  if (!objects) return;
  table(d.namedObjects, OdDbDictionary::desc());
  OdDbDictionaryPtr nod = d.namedObjects.safeOpenObject(OdDb::kForWrite);
  for (const char16_t* name : {u"ACAD_GROUP", u"ACAD_LAYOUT", u"ACAD_MLINESTYLE"})
    if (!nod->has(OdString(name))) nod->setAt(OdString(name), OdDbDictionary::createObject());
  if (!nod->has(OdString(u"ACAD_PLOTSTYLENAME")))
    nod->setAt(OdString(u"ACAD_PLOTSTYLENAME"), OdDbDictionaryWithDefault::createObject());
}

void DxfIn::plainLayer(OdDbLayerTableRecord* layer) {
  layer->setColorIndex(7);
  OdDbObjectId cont = recordId(m_d->linetypeTable, "Continuous");
  if (!cont.isNull()) layer->setLinetypeObjectId(cont);
}

void DxfIn::giveMissingLayer(OdDbEntity* e, const Common& c) {
  std::size_t i = c.data;
  while (i < c.xdata && g(i).code != 8) ++i;
  if (i == c.xdata || m_d->layerTable.isNull()) return;
  OdDbDxfReaderPtr r = OdDbDxfReader::create(m_db, &m_g[i], 1);
  r->nextItem();
  const OdString name = r->rdString();
  if (name.isEmpty()) return;
  OdDbSymbolTablePtr table = OdDbSymbolTable::cast(m_d->layerTable.openObject().get());
  if (table.isNull() || table->has(name)) return;
  table->upgradeOpen();
  OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
  layer->setName(name);
  plainLayer(layer);
  table->add(layer);
  e->setLayer(layer->objectId());
}

void DxfIn::readInto(OdDbEntity* e, const Item& it, const Common& c) {
  e->setDatabaseDefaults(m_db);
  if (!m_d->layerZero.isNull()) e->setLayer(m_d->layerZero);
  e->setColorIndex(256);
  if (!m_d->ltByLayer.isNull()) e->setLinetype(m_d->ltByLayer);
  const std::vector<std::size_t> order = arrange(e->isA(), c.data, c.xdata);
  bool asStored = order.size() == c.xdata - c.data;
  for (std::size_t k = 0; asStored && k < order.size(); ++k) asStored = order[k] == c.data + k;
  std::vector<OdDbDxfGroup> arranged;
  if (!asStored) {
    arranged.reserve(order.size());
    for (std::size_t i : order) arranged.push_back(g(i));
  }
  OdDbDxfReaderPtr r = asStored ? OdDbDxfReader::create(m_db, m_g.data() + c.data, c.xdata - c.data)
                                : OdDbDxfReader::create(m_db, arranged.data(), arranged.size());
  OdResult res = e->dxfInFields(r);
  if (res != eOk) throw OdError(res);
  for (int code : r->refused()) {
    const std::string& type = g(it.begin).value;
    warnOnce("refused:" + type + ":" + std::to_string(code), kitfile::refusedValueWarning(kitfile::dxfText(type), code));
  }
  giveMissingLayer(e, c);
  setBase(e, c, it.end);
  kitdb::takeDimensionOverrides(e);
  if (e->isKindOf(OdDbMText::desc())) {
    // The groups of the "101 Embedded Object" up to the next subclass, which the text's part left out.
    std::size_t b = c.data;
    while (b < c.xdata && g(b).code != 101) ++b;
    std::size_t end = b == c.xdata ? b : b + 1;
    while (end < c.xdata && g(end).code != 100) ++end;
    if (!kitdb::takeMTextColumns(e, b == c.xdata ? nullptr : &m_g[b + 1], end - std::min(end, b + 1)))
      warnOnce("mtextcolumns", OdString(u"Columns of MTEXT entities that do not read skipped"));
  }
}

bool DxfIn::place(const OdRxClass* cls, std::size_t b, std::size_t e, const std::vector<char>& removed,
                  std::vector<std::size_t>& order) {
  order.clear();
  bool markers = false;
  for (std::size_t i = b; i < e && !markers; ++i) markers = g(i).code == 100;
  bool unseen = false;
  auto state = [](SectionCodes& s, int code) -> char& { return s.state[static_cast<std::size_t>(code + 5)]; };
  if (!markers) {
    // Old files: one run of groups for every part; the common ones go first, where the entity reads them.
    SectionCodes& s = learnt(cls, std::string());
    for (std::size_t i = b; i < e; ++i)
      if (!removed[i - b] && kitdb::isEntityDxfCode(g(i).code)) order.push_back(i);
    for (std::size_t i = b; i < e; ++i) {
      if (removed[i - b] || kitdb::isEntityDxfCode(g(i).code)) continue;
      const char st = state(s, g(i).code);
      if (st == kSkipped) continue;
      unseen |= st == kUnseen;
      order.push_back(i);
    }
    return unseen;
  }
  SectionCodes* s = &learnt(cls, std::string());
  std::vector<std::size_t> toEntity;
  std::size_t entityEnd = e;  // where the entity's own part ends in order (e: none)
  bool inEntity = false;
  // Newer files repeat part of an entity's data after a group 101 ("Embedded Object": the columns of an
  // MTEXT, the text of a multiline attribute) with the codes of its own part; up to the next subclass it
  // is no data of the part, whose values it would overwrite.
  bool embedded = false;
  for (std::size_t i = b; i < e; ++i) {
    if (removed[i - b]) continue;
    const OdDbDxfGroup& x = g(i);
    if (x.code == 101) embedded = true;
    if (embedded && x.code != 100) continue;
    if (x.code == 100) {
      embedded = false;
      if (inEntity) entityEnd = order.size();
      inEntity = x.value == "AcDbEntity";
      s = &learnt(cls, x.value);
      order.push_back(i);
      continue;
    }
    const char st = state(*s, x.code);
    if (st == kSkipped) continue;
    if (st == kToEntity) {
      toEntity.push_back(i);
      continue;
    }
    unseen |= st == kUnseen;
    order.push_back(i);
  }
  if (inEntity) entityEnd = order.size();
  if (entityEnd != e) order.insert(order.begin() + static_cast<std::ptrdiff_t>(entityEnd), toEntity.begin(), toEntity.end());
  return unseen;
}

std::vector<std::size_t> DxfIn::arrange(const OdRxClass* cls, std::size_t b, std::size_t e) {
  std::vector<char> removed(e - b);
  std::vector<std::size_t> order;
  if (!place(cls, b, e, removed, order)) return order;
  const std::string entityMarker = "AcDbEntity";
  SectionCodes* const entityPart = &learnt(cls, entityMarker);
  for (int round = 0; round < 64; ++round) {
    std::vector<OdDbDxfGroup> groups;
    std::vector<SectionCodes*> section(order.size());
    groups.reserve(order.size());
    SectionCodes* s = &learnt(cls, std::string());
    bool markers = false, hasEntityPart = false;
    for (std::size_t k = 0; k < order.size(); ++k) {
      const OdDbDxfGroup& x = g(order[k]);
      if (x.code == 100) {
        markers = true;
        hasEntityPart |= x.value == entityMarker;
        s = &learnt(cls, x.value);
      }
      section[k] = s;
      groups.push_back(x);
    }
    OdDbEntityPtr trial = OdDbEntity::cast(const_cast<OdRxClass*>(cls)->create().get());
    if (trial.isNull()) return order;
    std::vector<char> taken(order.size());
    try {
      trial->setDatabaseDefaults(m_db);
      OdDbDxfReaderPtr r = OdDbDxfReader::create(m_db, groups.data(), groups.size());
      r->trackTaken(&taken);
      if (trial->dxfInFields(r) != eOk) return order;  // the reading proper says what is wrong
    } catch (const OdError&) {
      return order;
    }
    std::size_t first = order.size();
    for (std::size_t k = 0; k < order.size(); ++k) {
      if (groups[k].code == 100) continue;
      if (taken[k]) section[k]->state[static_cast<std::size_t>(groups[k].code + 5)] = kTaken;
      else if (first == order.size()) first = k;
    }
    if (first == order.size()) return order;
    char& st = section[first]->state[static_cast<std::size_t>(groups[first].code + 5)];
    if (st == kTaken) {
      // Its part reads this code, only not here (a group out of its place): this one is passed over.
      removed[order[first] - b] = 1;
    } else if (markers && hasEntityPart && section[first] != entityPart && kitdb::isEntityDxfCode(groups[first].code)) {
      st = kToEntity;
    } else {
      st = kSkipped;
    }
    place(cls, b, e, removed, order);
  }
  return order;
}

namespace {
// The bytes of a run of 310 groups from i on (i moves past them); false when one is not hex.
bool binaryRun(const Groups& groups, std::size_t& i, std::size_t end, std::vector<OdUInt8>& out) {
  out.clear();
  for (; i < end && groups[i].code == 310; ++i)
    if (!hexBytes(groups[i].value, out)) return false;
  return true;
}
}  // namespace

void DxfIn::modelerData(std::size_t b, std::size_t e) {
  m_openBlock.release();  // a record the section names may be the block still open
  for (const Item& it : items(b, e)) {
    if (g(it.begin).value != "ACDSRECORD") continue;
    OdUInt64 handle = 0;
    bool asmData = false, hex = true;
    std::vector<OdUInt8> sab;
    for (std::size_t i = it.begin + 1; i < it.end;) {
      if (g(i).code == 310 && asmData && sab.empty()) {
        hex = binaryRun(m_g, i, it.end, sab);
        continue;
      }
      if (g(i).code == 320 && !handle) handle = hexHandle(g(i).value);
      if (g(i).code == 2 && g(i).value == "ASM_Data") asmData = true;
      ++i;
    }
    if (!handle || !asmData) continue;
    OdDbObjectPtr o = m_db->getOdDbObjectId(OdDbHandle(handle)).openObject();
    if (o.isNull()) continue;
    // Only an entity left without a shape: one whose own groups gave it one has nothing missing.
    const bool shapeless = OdDb3dSolid::cast(o).get()  ? OdDb3dSolid::cast(o)->isNull()
                           : OdDbRegion::cast(o).get() ? OdDbRegion::cast(o)->isNull()
                           : OdDbBody::cast(o).get()   ? OdDbBody::cast(o)->isNull()
                           : OdDbSurface::cast(o).get() && OdDbSurface::cast(o)->isNull();
    if (!shapeless) continue;
    if (hex && !sab.empty()) {
      o->upgradeOpen();
      if (kitsolid::takeSabOfFile(OdDbEntity::cast(o).get(), sab.data(), sab.size()) == eOk) continue;
    }
    const OdString type = o->isA()->dxfName();
    warnOnce("acds:" + std::string(OdAnsiString(type).c_str()),
             OdString(u"Entities of type ") + type +
                 OdString(u": their ACIS data in section ACDSDATA (binary) not read, kept without a shape"));
  }
}

void DxfIn::listUnlistedClasses() {
  // MLINE and MLINESTYLE are built-in classes that files never list; MLINE entities name these styles.
  static const struct {
    const char16_t* dxf;
    const char16_t* name;
    bool isEntity;
  } kStandard[] = {{u"MESH", u"AcDbSubDMesh", true},
                   {u"MULTILEADER", u"AcDbMLeader", true},
                   {u"MLINE", u"AcDbMline", true},
                   {u"MLINESTYLE", u"AcDbMlineStyle", false}};
  for (const auto& [dxf, name, isEntity] : kStandard) {
    if (m_fileClassOfDxf.count(dxf) != 0) continue;
    OdDbFileClass c;
    c.name = OdString(name);
    c.dxfName = OdString(dxf);
    c.appName = OdString(u"ObjectDBX Classes");
    c.proxyFlags = 4095;
    c.isEntity = isEntity;
    m_fileClassOfDxf[dxf] = c;
  }
}

const OdDbFileClass* DxfIn::unloadedClass(const OdString& type, bool entity) const {
  auto it = m_fileClassOfDxf.find(std::u16string(type.c_str()));
  if (it == m_fileClassOfDxf.end() || it->second.isEntity != entity) return nullptr;
  OdRxClass* c = static_cast<OdRxClass*>(odrxClassDictionary()->getAt(it->second.name).get());
  return c && c->constructor() ? nullptr : &it->second;
}

void DxfIn::readProxy(OdDbObject* o, OdDbProxyData* proxy, const OdDbFileClass& cls, const Common& c,
                      std::size_t end) {
  std::size_t own = c.data;
  if (OdDbEntity* e = OdDbEntity::cast(o).get()) {
    e->setDatabaseDefaults(m_db);
    if (!m_d->layerZero.isNull()) e->setLayer(m_d->layerZero);
    e->setColorIndex(256);
    if (!m_d->ltByLayer.isNull()) e->setLinetype(m_d->ltByLayer);
    OdDbDxfReaderPtr r = OdDbDxfReader::create(m_db, &m_g[c.data], c.xdata - c.data);
    OdResult res = e->OdDbEntity::dxfInFields(r);
    if (res != eOk) throw OdError(res);
    giveMissingLayer(e, c);
    own = c.data + r->position();
    // What the entity drew for readers without its class: a byte count, then hex chunks.
    std::vector<OdUInt8> graphics;
    long expected = -1;
    for (std::size_t i = c.data; i < own;) {
      if (g(i++).code != 92) continue;
      expected = std::strtol(g(i - 1).value.c_str(), nullptr, 10);
      if (!binaryRun(m_g, i, own, graphics)) expected = -2;  // not hex: no graphics
    }
    if (expected >= 0 && graphics.size() == static_cast<std::size_t>(expected)) proxy->setProxyGraphics(std::move(graphics));
    else if (expected != -1) warnOnce("proxygraphics", OdString(u"Proxy graphics that do not read skipped"));
  }
  std::vector<OdDbDxfGroup> kept;
  kept.reserve(c.xdata - own);
  for (std::size_t i = own; i < c.xdata; ++i) kept.push_back(OdDbDxfGroup{g(i).code, g(i).value, 0});
  proxy->setDxfGroups(cls, kept);
  setBase(o, c, end);
}


OdDbObjectPtr DxfIn::streamProxy(const Common& c, const OdDbObjectId& owner, bool entity) {
  std::size_t i = c.data;
  const char* marker = entity ? "AcDbProxyEntity" : "AcDbProxyObject";
  while (i < c.xdata && !(g(i).code == 100 && g(i).value == marker)) ++i;
  if (i == c.xdata) return OdDbObjectPtr();
  long classNumber = -1, graphicsSize = -1, dataBits = -1, format = 1;  // DXF data unless it says otherwise
  long drawingFormat = 0;
  std::vector<OdUInt8> graphics, data, run;
  for (++i; i < c.xdata;) {
    const OdDbDxfGroup& x = g(i++);
    const long n = std::strtol(x.value.c_str(), nullptr, 10);
    if (x.code == 91) classNumber = n;
    if (x.code == 70) format = n;
    if (x.code == 95) drawingFormat = n;
    if (x.code == 92 || x.code == 93) {
      if (!binaryRun(m_g, i, c.xdata, run)) return OdDbObjectPtr();
      (x.code == 92 ? graphicsSize : dataBits) = n;
      (x.code == 92 ? graphics : data).swap(run);
    }
  }
  if (format != 0 || classNumber < 500 || classNumber - 500 >= static_cast<long>(m_classNumbered.size()) ||
      dataBits < 0 || data.size() != static_cast<std::size_t>(dataBits / 8 + (dataBits % 8 ? 1 : 0)) ||
      (graphicsSize >= 0 && graphics.size() != static_cast<std::size_t>(graphicsSize)))
    return OdDbObjectPtr();
  OdDbFileClass cls = m_classNumbered[static_cast<std::size_t>(classNumber - 500)];
  if (cls.name.isEmpty() || cls.isEntity != entity) return OdDbObjectPtr();
  // The version the object was filed with: its drawing format, low word and high word.
  cls.dwgVersion = static_cast<OdInt32>(static_cast<OdUInt32>(drawingFormat) & 0xFFFF);
  cls.maintVersion = static_cast<OdInt32>(static_cast<OdUInt32>(drawingFormat) >> 16);
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  f->setFilerType(OdDb::kFileFiler);
  f->setIdStorage(OdDbMemoryFiler::kIdsAsHandles);
  f->setDatabase(m_db);
  // Its class, when loaded, reads the stream as a drawing file would hand it over.
  OdRxClass* loaded = static_cast<OdRxClass*>(odrxClassDictionary()->getAt(cls.name).get());
  if (loaded && loaded->constructor() && loaded->isDerivedFrom(OdDbObject::desc()) &&
      loaded->isDerivedFrom(OdDbEntity::desc()) == entity) {
    // Read before it joins the database (as a drawing file reads), so that a failure leaves no trace.
    OdDbObjectPtr o = OdDbObject::cast(loaded->create().get());
    f->setData(data);
    try {
      if (o->dwgInFields(f) == eOk) {
        add(o, owner, c.handle);
        return o;
      }
    } catch (const OdError&) {
    }
    warnOnce("stream:" + std::string(OdAnsiString(cls.name).c_str()),
             OdString(u"Objects of ") + cls.name + OdString(u" that do not read are kept as proxies"));
  }
  OdDbObjectPtr proxyObject;
  OdDbProxyData* proxy;
  OdResult res;
  f->setData(data);
  try {
    if (entity) {
      OdDbProxyEntityPtr e = OdDbProxyEntity::createObject();
      res = e->OdDbEntity::dwgInFields(f);
      proxy = e.get();
      proxyObject = e;
    } else {
      OdDbProxyObjectPtr o = OdDbProxyObject::createObject();
      res = o->OdDbObject::dwgInFields(f);
      proxy = o.get();
      proxyObject = o;
    }
  } catch (const OdError&) {
    return OdDbObjectPtr();
  }
  if (res != eOk) return OdDbObjectPtr();
  proxy->setProxyData(cls, data);
  proxy->setProxyGraphics(std::move(graphics));
  add(proxyObject, owner, c.handle);
  return proxyObject;
}

OdDbObjectPtr DxfIn::groupsProxy(const Item& it, const Common& c, const OdDbObjectId& owner, bool entity) {
  OdDbFileClass cls;
  cls.name = entity ? u"AcDbProxyEntity" : u"AcDbProxyObject";
  cls.dxfName = entity ? u"ACAD_PROXY_ENTITY" : u"ACAD_PROXY_OBJECT";
  cls.isEntity = entity;
  OdDbObjectPtr o;
  OdDbProxyData* proxy;
  if (entity) {
    OdDbProxyEntityPtr e = OdDbProxyEntity::createObject();
    proxy = e.get();
    o = e;
  } else {
    OdDbProxyObjectPtr p = OdDbProxyObject::createObject();
    proxy = p.get();
    o = p;
  }
  add(o, owner, c.handle);
  try {
    readProxy(o, proxy, cls, c, it.end);
  } catch (const OdError& err) {
    warnOnce(entity ? "bad:ACAD_PROXY_ENTITY" : "badobj:ACAD_PROXY_OBJECT",
             OdString(entity ? u"Proxy entities not understood: " : u"Proxy objects not understood: ") +
                 err.description());
    dropHalfRead(o, m_db);
    return OdDbObjectPtr();
  }
  // Its graphics follow its class number in its own groups: a byte count, then hex chunks.
  if (entity) {
    const std::vector<OdDbDxfGroup> kept = proxy->dxfGroups();
    std::vector<OdUInt8> graphics;
    for (std::size_t i = 0; i < kept.size(); ++i) {
      if (kept[i].code != 92) continue;
      const long size = std::strtol(kept[i].value.c_str(), nullptr, 10);
      bool hex = true;
      for (++i; i < kept.size() && kept[i].code == 310 && hex; ++i) hex = hexBytes(kept[i].value, graphics);
      if (hex && size >= 0 && graphics.size() == static_cast<std::size_t>(size)) proxy->setProxyGraphics(std::move(graphics));
      else warnOnce("proxygraphics", OdString(u"Proxy graphics that do not read skipped"));
      break;
    }
  }
  warnOnce(entity ? "groups:ACAD_PROXY_ENTITY" : "groups:ACAD_PROXY_OBJECT",
           OdString(entity ? u"Proxy entities of no drawing-file stream are kept as they are"
                           : u"Proxy objects of no drawing-file stream are kept as they are"));
  return o;
}

bool DxfIn::entity(const Item& it, const OdDbObjectId& owner, OdDbEntityPtr* made) {
  ++m_counts.entities;
  OdString type = kitfile::dxfText(g(it.begin).value);
  if (type == OdString(u"ACAD_PROXY_ENTITY")) {
    Common c = common(it);
    OdDbEntityPtr e = OdDbEntity::cast(streamProxy(c, owner, true).get());
    if (e.isNull()) e = OdDbEntity::cast(groupsProxy(it, c, owner, true).get());
    if (e.isNull()) return false;
    openBlock(owner)->appendOdDbEntity(e);
    ++m_counts.understood;
    return true;
  }
  // One DXF name for every kind of dimension: the kind is in group 70's low bits.
  OdDbEntityPtr e = type == OdString(u"DIMENSION") ? dimensionOfKind(it)
                    : type == OdString(u"INSERT")  ? insertOfKind(it)
                                                   : OdDbEntity::cast(newObject(type, true).get());
  if (e.isNull()) {
    if (const OdDbFileClass* cls = unloadedClass(type, true)) {
      // Without its application the entity is kept as the file has it and drawn as it drew itself.
      OdDbProxyEntityPtr proxy = OdDbProxyEntity::createObject();
      Common c = common(it);
      add(proxy, owner, c.handle);
      try {
        readProxy(proxy, proxy.get(), *cls, c, it.end);
      } catch (const OdError& err) {
        warnOnce("bad:" + g(it.begin).value, OdString(u"Entities of type ") + type +
                                                 OdString(u" not understood: ") + err.description());
        dropHalfRead(proxy, m_db);
        return false;
      }
      warnOnce("proxy:" + g(it.begin).value, OdString(u"Class ") + cls->name +
                                                 OdString(u" is not loaded: its objects are kept as proxies"));
      openBlock(owner)->appendOdDbEntity(proxy);
      ++m_counts.understood;
      return true;
    }
    warnOnce("ent:" + g(it.begin).value, OdString(u"Entities of type ") + type + OdString(u" skipped"));
    return false;
  }
  Common c = common(it);
  add(e, owner, c.handle);
  try {
    readInto(e, it, c);
  } catch (const OdError& err) {
    // The entity's groups were not as its class reads them: it is left out.
    warnOnce("bad:" + g(it.begin).value, OdString(u"Entities of type ") + type +
                                             OdString(u" not understood: ") + err.description());
    dropHalfRead(e, m_db);
    return false;
  }
  openBlock(owner)->appendOdDbEntity(e);
  ++m_counts.understood;
  if (made) *made = e;
  return true;
}

// A multiple insert writes its own subclass marker in the INSERT record; a file without markers (R12)
// tells it by its column or row count (70, 71) above one. A zero count there is no grid the multiple
// insert could take: such an INSERT stays the plain one it was always read as, not dropped.
OdDbEntityPtr DxfIn::insertOfKind(const Item& it) const {
  bool markers = false, counts = false, zero = false;
  for (std::size_t i = it.begin + 1; i < it.end; ++i) {
    if (g(i).code == 100) {
      if (g(i).value == "AcDbMInsertBlock") return OdDbMInsertBlock::createObject();
      markers = true;
    }
    if (g(i).code == 70 || g(i).code == 71) {
      const int count = std::atoi(g(i).value.c_str());
      if (count > 1) counts = true;
      if (static_cast<OdUInt16>(count) == 0) zero = true;
    }
  }
  return !markers && counts && !zero ? OdDbEntityPtr(OdDbMInsertBlock::createObject())
                                     : OdDbEntityPtr(OdDbBlockReference::createObject());
}

std::size_t DxfIn::entityRun(const std::vector<Item>& list, std::size_t k, const OdDbObjectId& owner) {
  const std::string& type = g(list[k].begin).value;
  if (type == "SEQEND") return k + 1;
  if (type == "VERTEX") {
    warnOnce("vertex", OdString(u"Vertices outside a polyline skipped"));
    return k + 1;
  }
  std::size_t end = k + 1;
  while (end < list.size() && g(list[end].begin).value == (type == "POLYLINE" ? "VERTEX" : "ATTRIB")) ++end;
  std::size_t next = end < list.size() && g(list[end].begin).value == "SEQEND" ? end + 1 : end;
  if (type != "POLYLINE") {
    OdDbEntityPtr made;
    entity(list[k], owner, &made);
    OdDbBlockReferencePtr insert = OdDbBlockReference::cast(made);
    // The attributes of an insert follow it up to SEQEND; without the insert they have no owner.
    for (std::size_t a = k + 1; a < end; ++a) {
      ++m_counts.entities;
      if (insert.isNull()) {
        warnOnce("attrib", OdString(u"Attributes of an insert not read skipped"));
        continue;
      }
      Common ac = common(list[a]);
      OdDbAttributePtr attribute = OdDbAttribute::createObject();
      add(attribute, insert->objectId(), ac.handle);
      try {
        readInto(attribute, list[a], ac);
        insert->appendAttribute(attribute);
        ++m_counts.understood;
      } catch (const OdError& err) {
        warnOnce("bad:ATTRIB", OdString(u"Entities of type ATTRIB not understood: ") + err.description());
        dropHalfRead(attribute, m_db);
      }
    }
    return next;
  }
  // Old-style polylines: the vertices follow as entities of their own, up to SEQEND.
  ++m_counts.entities;
  const Item& it = list[k];
  // The flags (group 70) of an item.
  auto flagsOf = [&](const Item& item) {
    for (std::size_t i = item.begin + 1; i < item.end; ++i)
      if (g(i).code == 70) {
        OdDbDxfReaderPtr r = OdDbDxfReader::create(m_db, &m_g[i], 1);
        r->nextItem();
        return int(r->rdInt16());
      }
    return 0;
  };
  const int flags = flagsOf(it);
  // The kind by the flags: polyface mesh, polygon mesh, 3D polyline, else 2D.
  enum Kind { k2d, k3d, kPolygonMesh, kPolyface } kind =
      (flags & 64) ? kPolyface : (flags & 16) ? kPolygonMesh : (flags & 8) ? k3d : k2d;
  Common c = common(it);
  OdDbEntityPtr poly = kind == kPolyface      ? OdDbEntityPtr(OdDbPolyFaceMesh::createObject())
                       : kind == kPolygonMesh ? OdDbEntityPtr(OdDbPolygonMesh::createObject())
                       : kind == k3d          ? OdDbEntityPtr(OdDb3dPolyline::createObject())
                                              : OdDbEntityPtr(OdDb2dPolyline::createObject());
  OdDbObjectId polyId = add(poly, owner, c.handle);
  std::vector<OdDbObjectId> vertices;  // as added, left out with the polyline
  try {
    readInto(poly, it, c);
    for (std::size_t v = k + 1; v < end; ++v) {
      Common vc = common(list[v]);
      // The vertex keeps the file's handle: it is in the database before the polyline takes it.
      if (kind == kPolyface) {
        // A face record has flag 128 without 64.
        if (flagsOf(list[v]) & 64) {
          OdDbPolyFaceMeshVertexPtr vx = OdDbPolyFaceMeshVertex::createObject();
          add(vx, polyId, vc.handle);
          vertices.push_back(vx->objectId());
          readInto(vx, list[v], vc);
          OdDbPolyFaceMeshPtr(poly)->appendVertex(vx);
        } else {
          OdDbFaceRecordPtr vx = OdDbFaceRecord::createObject();
          add(vx, polyId, vc.handle);
          vertices.push_back(vx->objectId());
          readInto(vx, list[v], vc);
          OdDbPolyFaceMeshPtr(poly)->appendFaceRecord(vx);
        }
      } else if (kind == kPolygonMesh) {
        OdDbPolygonMeshVertexPtr vx = OdDbPolygonMeshVertex::createObject();
        add(vx, polyId, vc.handle);
        vertices.push_back(vx->objectId());
        readInto(vx, list[v], vc);
        OdDbPolygonMeshPtr(poly)->appendVertex(vx);
      } else if (kind == k3d) {
        OdDb3dPolylineVertexPtr vx = OdDb3dPolylineVertex::createObject();
        add(vx, polyId, vc.handle);
        vertices.push_back(vx->objectId());
        readInto(vx, list[v], vc);
        OdDb3dPolylinePtr(poly)->appendVertex(vx);
      } else {
        OdDb2dVertexPtr vx = OdDb2dVertex::createObject();
        add(vx, polyId, vc.handle);
        vertices.push_back(vx->objectId());
        readInto(vx, list[v], vc);
        OdDb2dPolylinePtr(poly)->appendVertex(vx);
      }
    }
  } catch (const OdError& err) {
    warnOnce("badpoly", OdString(u"Entities of type POLYLINE not understood: ") + err.description());
    for (const OdDbObjectId& id : vertices)
      if (OdDbObjectPtr vx = id.openObject(OdDb::kForWrite); !vx.isNull()) dropHalfRead(vx, m_db);
    dropHalfRead(poly, m_db);
    return next;
  }
  openBlock(owner)->appendOdDbEntity(poly);
  ++m_counts.understood;
  return next;
}

void DxfIn::blocks(std::size_t b, std::size_t e) {
  std::vector<Item> list = items(b, e);
  // Every block first, so that references between blocks find their block whatever the order.
  std::vector<OdDbObjectId> blockOf(list.size());
  for (std::size_t k = 0; k < list.size(); ++k) {
    const Item& it = list[k];
    if (g(it.begin).value != "BLOCK") continue;
    std::string name;
    OdGePoint3d origin;
    OdString path;
    OdInt16 flags = 0;
    for (std::size_t i = it.begin + 1; i < it.end; ++i) {
      const OdDbDxfGroup& x = g(i);
      OdDbDxfReaderPtr r = OdDbDxfReader::create(m_db, &x, it.end - i);
      r->nextItem();
      if (x.code == 2) name = x.value;
      else if (x.code == 70) flags = r->rdInt16();
      else if (x.code == 10) r->rdPoint3d(origin);
      else if (x.code == 1) path = r->rdString();
    }
    // Some writers spell the spaces with '$' or in another case.
    std::string key = name;
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char ch) { return std::tolower(ch); });
    if (key == "$model_space" || key == "*model_space") name = "*Model_Space";
    if (key == "$paper_space" || key == "*paper_space") name = "*Paper_Space";
    if (name.empty() || isDimensionBlock(name)) continue;
    OdDbObjectId id = recordId(m_d->blockTable, name);
    if (id.isNull()) {
      OdDbBlockTableRecordPtr btr = OdDbBlockTableRecord::createObject();
      btr->setName(kitfile::dxfText(name));
      OdDbSymbolTablePtr t = m_d->blockTable.safeOpenObject(OdDb::kForWrite);
      id = t->add(btr);
    }
    OdDbBlockTableRecordPtr btr = id.safeOpenObject(OdDb::kForWrite);
    btr->setOrigin(origin);
    if (!path.isEmpty()) {
      btr->setPathName(path);
      btr->setOverlaid((flags & 8) != 0);
    }
    blockOf[k] = id;
  }
  OdDbObjectId current;
  for (std::size_t k = 0; k < list.size();) {
    const std::string& type = g(list[k].begin).value;
    if (type == "BLOCK") current = blockOf[k];
    else if (type == "ENDBLK") current = OdDbObjectId();
    else if (!current.isNull()) {
      k = entityRun(list, k, current);
      continue;
    }
    ++k;
  }
  m_openBlock.release();
}

void DxfIn::entities(std::size_t b, std::size_t e) {
  std::vector<Item> list = items(b, e);
  for (std::size_t k = 0; k < list.size();) {
    const Item& it = list[k];
    bool paper = false;
    for (std::size_t i = it.begin + 1; i < it.end; ++i)
      if (g(i).code == 67 && g(i).value.find('1') != std::string::npos) paper = true;
    OdDbObjectId owner = paper && !m_d->paperSpace.isNull() ? m_d->paperSpace : m_d->modelSpace;
    k = entityRun(list, k, owner);
  }
  m_openBlock.release();
}

void DxfIn::objects(std::size_t b, std::size_t e) {
  struct Entries { OdDbObjectId dict; std::vector<std::pair<OdString, OdUInt64>> list; OdUInt64 defaultEntry = 0; };
  std::vector<Entries> dicts;
  bool first = true;
  for (const Item& it : items(b, e)) {
    OdString type = kitfile::dxfText(g(it.begin).value);
    Common c = common(it);
    OdDbObjectPtr o;
    if (type == OdString(u"DICTIONARY") || type == OdString(u"ACDBDICTIONARYWDFLT")) {
      const bool withDefault = type == OdString(u"ACDBDICTIONARYWDFLT");
      OdDbDictionaryPtr d = withDefault ? OdDbDictionaryPtr(OdDbDictionaryWithDefault::createObject()) : OdDbDictionary::createObject();
      Entries entries;
      OdString name;
      for (std::size_t i = c.data; i < c.xdata; ++i) {
        const OdDbDxfGroup& x = g(i);
        if (x.code == 3) name = kitfile::dxfText(x.value);
        else if (x.code == 340 && withDefault) entries.defaultEntry = hexHandle(x.value);
        else if ((x.code == 350 || x.code == 360) && !name.isEmpty()) entries.list.emplace_back(name, hexHandle(x.value));
        else if (x.code == 280) d->setTreatElementsAsHard(x.value.find('1') != std::string::npos);
      }
      o = d;
      OdDbObjectId id;
      if (first && m_d->namedObjects.isNull()) {
        id = add(o, OdDbObjectId(), c.handle);
        m_d->namedObjects = id;
      } else {
        id = add(o, c.owner, c.handle);
      }
      entries.dict = id;
      dicts.push_back(std::move(entries));
      setBase(o, c, it.end);
    } else if (type == OdString(u"XRECORD")) {
      OdDbXrecordPtr x = OdDbXrecord::createObject();
      std::size_t data = c.data;
      if (data < c.xdata && g(data).code == 100) ++data;
      if (data < c.xdata && g(data).code == 280) ++data;
      add(x, c.owner, c.handle);
      try {
        x->setFromRbChain(chain(data, c.xdata), m_db);
        setBase(x, c, it.end);
      } catch (const OdError& err) {
        if (err.code() == eBadDxfSequence) throw;
        warnOnce("xrec", OdString(u"Xrecords not understood: ") + err.description());
      }
    } else if (type == OdString(u"ACAD_PROXY_OBJECT")) {
      if (streamProxy(c, c.owner, false).isNull()) groupsProxy(it, c, c.owner, false);
    } else {
      o = newObject(type, false);
      const OdDbFileClass* cls = o.isNull() ? unloadedClass(type, false) : nullptr;
      if (cls) {
        OdDbProxyObjectPtr proxy = OdDbProxyObject::createObject();
        add(proxy, c.owner, c.handle);
        try {
          readProxy(proxy, proxy.get(), *cls, c, it.end);
          warnOnce("proxy:" + g(it.begin).value, OdString(u"Class ") + cls->name +
                                                     OdString(u" is not loaded: its objects are kept as proxies"));
        } catch (const OdError& err) {
          warnOnce("badobj:" + g(it.begin).value,
                   OdString(u"Objects of type ") + type + OdString(u" not understood: ") + err.description());
          dropHalfRead(proxy, m_db);
        }
      } else if (o.isNull()) {
        warnOnce("obj:" + g(it.begin).value, OdString(u"Objects of type ") + type + OdString(u" skipped"));
      } else {
        add(o, c.owner, c.handle);
        try {
          OdDbDxfReaderPtr r = OdDbDxfReader::create(m_db, &m_g[c.data], c.xdata - c.data);
          OdResult res = o->dxfInFields(r);
          if (res != eOk) throw OdError(res);
          setBase(o, c, it.end);
        } catch (const OdError& err) {
          warnOnce("badobj:" + g(it.begin).value,
                   OdString(u"Objects of type ") + type + OdString(u" not understood: ") + err.description());
          dropHalfRead(o, m_db);
        }
      }
    }
    first = false;
  }
  // Entries once every object exists; entries naming nothing read are left out.
  for (Entries& d : dicts) {
    OdDbDictionaryPtr dict = d.dict.safeOpenObject(OdDb::kForWrite);
    if (d.defaultEntry)
      if (OdDbDictionaryWithDefaultPtr wd = OdDbDictionaryWithDefault::cast(dict); !wd.isNull())
        wd->setDefaultId(m_db->getOdDbObjectId(OdDbHandle(d.defaultEntry)));
    for (auto& [name, h] : d.list) {
      OdDbObjectId id = m_db->getOdDbObjectId(OdDbHandle(h));
      if (id.isNull() || !id.stub()->object || id.isErased() || id == d.dict) continue;
      OdDbObjectPtr entry = id.openObject(OdDb::kForWrite);
      if (entry.isNull() || entry->isKindOf(OdDbSymbolTable::desc()) || entry->isKindOf(OdDbEntity::desc()))
        continue;
      dict->setAt(name, entry);
    }
  }
}

OdDbDatabasePtr DxfIn::run() {
  kitfile::ensureFileClasses();
  m_db = OdRxObjectImpl<OdDbDatabase>::createObject();
  m_d = m_db->impl();
  m_d->undoDisabled = true;
  m_d->vars = kitdb::defaultHeaderVars(OdDb::kMetric);
  m_d->vars.CLAYER = m_d->vars.CELTYPE = m_d->vars.TEXTSTYLE = m_d->vars.DIMSTYLE = OdDbObjectId();

  m_byDxf = classesByDxfName();
  // New objects get handles above every handle of the file.
  OdUInt64 top = 0;
  for (const OdDbDxfGroup& x : m_g)
    if (x.code == 5 || x.code == 105) top = std::max(top, hexHandle(x.value));
  m_db->setHandseed(OdDbHandle(top + 1));
  findDimensionBlocks();

  struct Section { std::string name; std::size_t b, e; };
  std::vector<Section> sections;
  for (std::size_t i = 0; i < m_g.size();) {
    const OdDbDxfGroup& x = g(i);
    if (x.code == 0 && x.value == "EOF") break;
    if (x.code != 0 || x.value != "SECTION") {
      // Some writers leave groups between sections: they are passed over.
      warnOnce("between", OdString(u"Groups outside any section skipped"));
      ++i;
      continue;
    }
    if (i + 1 >= m_g.size() || g(i + 1).code != 2) bad(&x, "section without a name");
    std::size_t j = i + 2;
    while (j < m_g.size() && !(g(j).code == 0 && (g(j).value == "ENDSEC" || g(j).value == "SECTION" || g(j).value == "EOF"))) ++j;
    if (j >= m_g.size() || g(j).value != "ENDSEC") bad(j < m_g.size() ? &g(j) : &m_g.back(), "section not ended (file truncated?)");
    sections.push_back(Section{g(i + 1).value, i + 2, j});
    i = j + 1;
  }
  if (sections.empty()) throw OdError(eBadDxfSequence, OdString(u"Not a DXF file: no sections"));
  auto each = [&](const char* name, void (DxfIn::*f)(std::size_t, std::size_t)) {
    for (const Section& s : sections)
      if (s.name == name) (this->*f)(s.b, s.e);
  };
  try {
    each("HEADER", &DxfIn::header);
    OdUInt64 seed = std::max<OdUInt64>(m_db->handseed().value(), top + 1);
    m_db->setHandseed(OdDbHandle(seed));
    each("CLASSES", &DxfIn::classes);
    listUnlistedClasses();
    each("TABLES", &DxfIn::tables);
    // Objects the file may not have get handles above the seed: the objects section keeps its own.
    ensureStandard(false);
    m_db->resolveStandardIds();
    giveAwaitedLinetypes();
    each("BLOCKS", &DxfIn::blocks);
    giveAwaitedArrows();
    each("ENTITIES", &DxfIn::entities);
    each("OBJECTS", &DxfIn::objects);
    each("ACDSDATA", &DxfIn::modelerData);
    ensureStandard(true);
    m_db->resolveStandardIds();
    kitdb::LayoutBlockRepair repair;
    repair.pointedBack = [this](const OdDbObjectId& layout) {
      auto it = m_blocksByLayout.find(layout.getHandle().value());
      return it == m_blocksByLayout.end() ? OdDbObjectId() : it->second;
    };
    repair.warn = [this](const OdString& text) { warn(text); };
    kitdb::linkLayoutBlocks(m_db.get(), &repair);
  } catch (const OdError& e) {
    if (e.code() == eBadDxfSequence) throw;
    throw OdError(eBadDxfSequence, OdString(u"DXF not readable: ") + e.description());
  }
  kitdb::HeaderVars& v = m_d->vars;
  auto named = [&](const char* var, const OdDbObjectId& table, const OdDbObjectId& fallback) {
    auto it = m_headerNames.find(var);
    OdDbObjectId id = it == m_headerNames.end() ? OdDbObjectId() : recordId(table, it->second);
    return id.isNull() ? fallback : id;
  };
  v.CLAYER = named("$CLAYER", m_d->layerTable, m_d->layerZero);
  v.CELTYPE = named("$CELTYPE", m_d->linetypeTable, m_d->ltByLayer);
  v.TEXTSTYLE = named("$TEXTSTYLE", m_d->textStyleTable, m_d->styleStandard);
  v.DIMSTYLE = named("$DIMSTYLE", m_d->dimStyleTable, m_d->dimStandard);
  v.UCSBASE = named("$UCSBASE", m_d->ucsTable, OdDbObjectId());
  v.UCSNAME = named("$UCSNAME", m_d->ucsTable, OdDbObjectId());
  const kitdb::UcsAxes axes = kitdb::ucsFromAxes(m_ucsOrigin, m_ucsXAxis, m_ucsYAxis, v.UCS);
  if (axes == kitdb::UcsAxes::kNoPlane)
    warn(OdString(u"Header's current UCS ($UCSORG, $UCSXDIR, $UCSYDIR) spans no plane: the world's taken"));
  else if (axes == kitdb::UcsAxes::kMadeOrthonormal)
    warn(OdString(u"Header's current UCS axes ($UCSXDIR, $UCSYDIR) not of unit length and square: made so from $UCSXDIR"));
  // The material of new entities by its handle: one that is no material of the drawing is none.
  if (auto it = m_headerNames.find("$CMATERIAL"); it != m_headerNames.end()) {
    v.CMATERIAL = m_db->getOdDbObjectId(OdDbHandle(hexHandle(it->second)));
    v.CMATERIAL = kitdb::currentMaterial(m_db.get());
  }
  m_d->undoDisabled = false;
  if (m_opt.dxfCounts) *m_opt.dxfCounts = m_counts;
  kitfile::reportBlockCycles(m_db.get(), m_opt);
  return m_db;
}
}  // namespace

namespace {
// The code page of the texts of a file before AC1021 (those from it on are UTF-8): its $DWGCODEPAGE
// (ANSI_n, DOSn), else 1252. Only the first section, the header, is looked at.
unsigned fileCodePage(const Groups& g) {
  std::string_view version, page;
  for (std::size_t i = 0; i + 1 < g.size(); ++i) {
    if (g[i].code == 0 && g[i].value == "ENDSEC") break;
    if (g[i].code != 9) continue;
    if (g[i].value == "$ACADVER" && g[i + 1].code == 1) version = g[i + 1].value;
    if (g[i].value == "$DWGCODEPAGE" && g[i + 1].code == 3) page = g[i + 1].value;
  }
  if (version.size() == 6 && version >= "AC1021") return 1252;
  while (!page.empty() && page.back() == ' ') page.remove_suffix(1);
  auto prefixed = [&](std::string_view p) {
    if (page.size() <= p.size()) return false;
    for (std::size_t k = 0; k < p.size(); ++k)
      if (std::toupper(static_cast<unsigned char>(page[k])) != p[k]) return false;
    page.remove_prefix(p.size());
    return true;
  };
  if (!prefixed("ANSI_") && !prefixed("DOS")) return 1252;
  unsigned n = 0;
  auto [end, ec] = std::from_chars(page.data(), page.data() + page.size(), n);
  // A page the system does not have, or its pseudo pages 1 to 3 (OEM, Mac, thread), reads as 1252.
  return ec == std::errc() && end == page.data() + page.size() && n < 65000 && win::isValidCodePage(n) ? n : 1252;
}
}  // namespace

OdDbDatabasePtr odDbLoadDxf(const char* data, std::size_t size, const OdDbFileReadOptions& options) {
  if (!data && size) throw OdError(eNullObjectPointer);
  try {
    Groups groups = odDbDxfGroups(data ? data : "", size);
    kitfile::DxfCodePageScope codePage(fileCodePage(groups));
    OdDbDatabasePtr read = DxfIn(groups, options).run();
    if (!read.isNull()) read->impl()->readFromDxf = true;
    return read;
  } catch (const std::bad_alloc&) {
    // Whatever the file asks for, more memory than there is refuses it, with the reader's error.
    throw OdError(eOutOfMemory, OdString(u"DXF file refused: reading it needs more memory than there is"));
  }
}
