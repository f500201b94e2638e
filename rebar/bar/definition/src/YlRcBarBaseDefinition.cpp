#include "YlRcBarBaseDefinition.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "BarsInNoCut.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbDictionary.h"
#include "DbFiler.h"
#include "DefinitionInternal.h"
#include "FilerBounds.h"
#include "OvHost.h"
#include "ProcAddress.h"
#include "ShapeIndex.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarItems.h"
#include "YlRcBarReference.h"
#include "YlRcBarRowReference.h"
#include "YlRcBarYardDefinition.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "YlTzException.h"
#include "sds.h"
#include "win/module.h"

using namespace bardef;

ODRX_DXF_DEFINE_MEMBERS(YlRcBarBaseDefinition, YlRcBarDefinition, DBOBJECT_CONSTR, 31, 0, 0, u"YLRCBARBASEDEFINITION",
                        u"YlRcBarBaseDefinition | Description: MOBREL+ RC")

namespace {
constexpr double kDiameterTol = 1e-10;

// The object of the id for read; status 91 or 92 (open for write or notify elsewhere) tries notify.
OdDbObjectPtr openSecondTry(OdDbObjectId id, bool secondTry) {
  OdDbObjectPtr object;
  const OdResult res = id.openObject(object, OdDb::kForRead);
  if (res != eOk && secondTry && (res == 91 || res == 92)) id.openObject(object, OdDb::kForNotify);
  return object;
}

// The live bars naming the yard that an erased cut of its list still lists: the cut's erase could not open
// them (a locked layer) or told no bar (an unnamed cut). getRefIdArray passes erased cuts over.
void barsLeftInErasedCuts(YlRcBarDefinition* yard, OdArray<OdDbObjectId>& bars) {
  BarsListedByErasedCuts(yard, bars, false);
}

// The live bars naming the yard that name a live cut of its list without the cut's list holding them (old
// copies, older drawings): getRefIdArray goes by the cuts' lists.
void barsUnlistedByLiveCuts(YlRcBarDefinition* yard, OdArray<OdDbObjectId>& bars) {
  OdArray<OdDbObjectId> cuts;
  yard->getFormworkCut(&cuts);
  for (const OdDbObjectId& cutId : cuts) {
    if (cutId.isErased()) continue;
    PvReoDbObjectPointer<YlRcFormworkCut> cut(cutId, OdDb::kForRead);
    if (cut.openStatus() == eOk) BarsOfUnlistedByCut(cut.object(), yard->objectId(), bars);
  }
}

// The bars and rows that name a yard, in its cuts (erased ones too, listed or not) or in none, each once (a
// cut listed twice shows its bars twice). With `leaving`, that bar and erased ones are passed over: the bars
// that stay once it is erased.
size_t placedBars(OdDbObjectId yardId, const OdDbObjectId* leaving) {
  OdArray<OdDbObjectId> bars;
  OdDbObjectPtr object = openSecondTry(yardId, true);
  if (YlRcBarDefinition* yard = dynamic_cast<YlRcBarDefinition*>(object.get())) {
    yard->getRefIdArray(bars);
    barsLeftInErasedCuts(yard, bars);
    barsUnlistedByLiveCuts(yard, bars);
    BarsInNoCut(yardId, bars);
  }
  std::unordered_set<OdDbStub*> placed;
  for (const OdDbObjectId& bar : bars)
    if (!leaving || (bar.isValid() && bar != *leaving && !bar.isErased())) placed.insert(static_cast<OdDbStub*>(bar));
  return placed.size();
}

bool onLayer(OdDbObjectId layerId, const OdArray<OdDbObjectId>* layerIds) {
  return !layerIds || layerIds->isEmpty() || layerIds->contains(layerId);
}

// The bars of the yard in no cut on the layers, a row by its bars: they lie in no element, so count once.
// The index answers them without a walk of the drawing.
double barsInNoCutOf(OdDbObjectId yardId, const OdArray<OdDbObjectId>* layerIds) {
  OdArray<OdDbObjectId> bars;
  BarsInNoCut(yardId, bars);
  double n = 0.0;
  for (const OdDbObjectId& id : bars) {
    OdDbObjectPtr object = openSecondTry(id, true);
    const YlRcBarReference* ref = dynamic_cast<const YlRcBarReference*>(object.get());
    if (!ref || !onLayer(ref->layerId(), layerIds)) continue;
    n += dynamic_cast<const YlRcBarRowReference*>(ref) ? ref->getNrBar(false) : 1;
  }
  return n;
}

OdDbBlockTableRecordPtr openModelSpace(OdDbDatabase* db) {
  if (!db) return OdDbBlockTableRecordPtr();
  try {
    return OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForRead));
  } catch (const OdError&) {
    return OdDbBlockTableRecordPtr();
  }
}

OdDbStub* key(OdDbObjectId id) { return static_cast<OdDbStub*>(id); }

// Counts are filed in 16 bits. A yard with more bars than they hold files the most they do, never a
// wrapped one: each erase takes one away, and where that count runs down to the last, the erase recounts
// the bars still naming the yard before it erases the yard.
int16_t filedCount(int64_t n) { return static_cast<int16_t>(std::clamp<int64_t>(n, INT16_MIN, INT16_MAX)); }

// Drops the later copies of a repeated id, with their counts where the counts reach them: the first copy
// is the one found by id. True when any went. Every reader of the members takes this rule.
template <class Count>
bool dropRepeats(OdArray<OdDbObjectId>& ids, OdArray<Count>* counts) {
  std::unordered_set<OdDbStub*> seen;
  bool dropped = false;
  for (unsigned i = 0; i < ids.length();) {
    if (seen.insert(key(ids[i])).second) {
      ++i;
      continue;
    }
    ids.removeAt(i);
    if (counts && i < counts->length()) counts->removeAt(i);
    dropped = true;
  }
  return dropped;
}

}  // namespace

// A bar reference of model space as a length query reads it.
struct YlRcBarBaseDefinition::PlacedBar {
  OdDbObjectId id, definitionId, layerId;
  bool row = false;       // counts its bars (getNrBar), any other reference 1
  bool readOpen = false;  // opened for read, not only for notify
};

// What a length query reads of model space, walked once per drawing and query: before, the space was
// walked again for every formwork element and again for every member in each.
struct YlRcBarBaseDefinition::PlacedBars {
  struct Space {
    OdDbDatabase* db = nullptr;
    OdArray<OdDbObjectId> formworks;
    std::unordered_map<OdDbStub*, std::vector<PlacedBar>> byFormwork;
  };
  std::vector<std::unique_ptr<Space>> spaces;

  const Space& of(OdDbDatabase* db) {
    for (const std::unique_ptr<Space>& space : spaces)
      if (space->db == db) return *space;
    spaces.emplace_back(new Space);
    Space& out = *spaces.back();
    out.db = db;
    OdDbBlockTableRecordPtr ms = openModelSpace(db);
    if (ms.isNull()) return out;
    for (OdDbObjectIteratorPtr it = ms->newIterator(true, true); !it->done(); it->step(true, true)) {
      const OdDbObjectId id = it->objectId();
      OdDbObjectPtr object;
      const OdResult res = id.openObject(object, OdDb::kForRead);
      if (res != eOk && (res == 91 || res == 92)) id.openObject(object, OdDb::kForNotify);
      // Most of a drawing is neither: the class test spares them a failing dynamic_cast across modules.
      if (object.isNull()) continue;
      if (object->isKindOf(YlRcFormwork::desc()) && dynamic_cast<const YlRcFormwork*>(object.get())) {
        out.formworks.append(id);
        continue;
      }
      if (!object->isKindOf(YlRcBarReference::desc())) continue;
      const YlRcBarReference* ref = dynamic_cast<const YlRcBarReference*>(object.get());
      if (!ref) continue;
      PlacedBar bar;
      bar.id = id;
      bar.definitionId = ref->getBarDefinitionId();
      bar.layerId = ref->layerId();
      bar.row = dynamic_cast<const YlRcBarRowReference*>(ref) != nullptr;
      bar.readOpen = res == eOk;
      OdDbObjectId formworkId;
      ref->getFormworkId(formworkId);
      out.byFormwork[key(formworkId)].push_back(bar);
    }
    return out;
  }

  const std::vector<PlacedBar>& in(const OdDbObject* formwork) {
    static const std::vector<PlacedBar> none;
    const Space& space = of(formwork->database());
    const auto found = space.byFormwork.find(key(formwork->objectId()));
    return found == space.byFormwork.end() ? none : found->second;
  }

  // Number of bars placing the yard definition in the formwork element.
  double barsOf(OdDbObjectId yardId, const OdDbObject* formwork, const OdArray<OdDbObjectId>* layerIds) {
    double n = 0.0;
    for (const PlacedBar& bar : in(formwork)) {
      if (bar.definitionId != yardId || !onLayer(bar.layerId, layerIds)) continue;
      if (!bar.row) {
        n += 1;
        continue;
      }
      OdDbObjectPtr object = openSecondTry(bar.id, true);
      if (const YlRcBarReference* ref = dynamic_cast<const YlRcBarReference*>(object.get())) n += ref->getNrBar(false);
    }
    return n;
  }
};

namespace {

void splitSteel(const OdChar* steel, OdChar*& grade, OdChar*& name) {
  freeText(grade);
  freeText(name);
  if (!steel) return;
  size_t comma = 0;
  while (steel[comma] && steel[comma] != u',') ++comma;
  grade = dupText(steel, comma);
  if (steel[comma]) name = dupText(steel + comma + 1);
}

// While a base erases or un-erases its members, their call back to leave the base is not followed: the
// base keeps its lists as it decided them (and a member erased from within that call is not erased twice).
int g_erasingMembers = 0;
struct MemberErasing {
  MemberErasing() { ++g_erasingMembers; }
  ~MemberErasing() { --g_erasingMembers; }
};

void eraseMember(OdDbObjectId id, bool erasing) {
  OdDbObjectPtr member;
  if (id.openObject(member, OdDb::kForWrite, true) != eOk || member.isNull()) return;
  if (member->isErased() == erasing) return;
  MemberErasing scope;
  member->erase(erasing);
}

bool sameText(const OdChar* a, const OdChar* b) { return OdString(a ? a : u"") == OdString(b ? b : u""); }

uint64_t g_listsRevision = 0;
}  // namespace

uint64_t YlRcBarBaseDefinition::listsRevision() { return g_listsRevision; }

// ---- construction

YlRcBarBaseDefinition::YlRcBarBaseDefinition() = default;

YlRcBarBaseDefinition::YlRcBarBaseDefinition(const YlRcBarBaseDefinition& source)
    : YlRcBarDefinition(source, source.getNrItem()), baseVersion(source.baseVersion), baseKoef(source.baseKoef) {
  if (source.barBaseIdArray) barBaseIdArray = new OdArray<OdDbObjectId>(*source.barBaseIdArray);
  if (source.barBaseCountArray) barBaseCountArray = new OdArray<int16_t>(*source.barBaseCountArray);
}

YlRcBarBaseDefinition::YlRcBarBaseDefinition(const YlRcBarDefinition& source, const OdChar* mark, const void*,
                                             const void*, const void*, const void*) {
  barDiameter = source.barDiameter;
  replaceText(barMaterial, source.barMaterial);
  replaceText(barMaterialName, source.barMaterialName);
  replaceText(name, source.name);
  if (mark)
    replaceText(nrItem, mark);
  else
    setNextFreeMark();
  replaceText(oldNrItem, u"-1");
}

YlRcBarBaseDefinition::YlRcBarBaseDefinition(const YlRcBarVertexArray*, const OdGeMatrix3d&, const OdGePoint3d&,
                                             const OdGeVector3d&, const OdGeVector3d&, const YlRcBarAnchor*,
                                             const YlRcBarAnchor*, double, double, double diameter,
                                             const OdChar* material, double, double, double, const OdChar* mark,
                                             TypeShapeId, TZBar::TzOpenTypes, bool, TZBar::TzRoundTypes,
                                             TZBar::TzRoundAnchorTypes, const OdChar* barName, double, double) {
  barDiameter = diameter;
  splitSteel(material, barMaterial, barMaterialName);
  replaceText(nrItem, mark);
  replaceText(name, barName);
}

YlRcBarBaseDefinition::YlRcBarBaseDefinition(const YlRcBarVertexArray*, const OdGeMatrix3d&, const OdGePoint3d&,
                                             const OdGeVector3d&, const OdGeVector3d&, const YlRcBarAnchor*,
                                             const YlRcBarAnchor*, double, double, double diameter,
                                             const OdChar* material, const OdChar* mark, TypeShapeId,
                                             TZBar::TzOpenTypes, const OdChar* barName, const TZDataBar&) {
  barDiameter = diameter;
  splitSteel(material, barMaterial, barMaterialName);
  replaceText(nrItem, mark);
  replaceText(name, barName);
}

YlRcBarBaseDefinition::YlRcBarBaseDefinition(const OdChar* mark, OdDbObjectId& definitionId, int32_t count,
                                             double koef, OdGeMatrix3d* matrix) {
  if (mark)
    replaceText(nrItem, mark);
  else
    setNextFreeMark();
  baseKoef = koef > 0.0 ? koef : 1.0;
  OdDbObjectPtr object;
  definitionId.openObject(object, OdDb::kForRead);
  const YlRcBarDefinition* definition = dynamic_cast<const YlRcBarDefinition*>(object.get());
  if (!definition) throw YlRcException(nullptr, 0, nullptr, nullptr, 15007);
  barDiameter = definition->barDiameter;
  OdDbObjectId member = definitionId;
  if (!dynamic_cast<const YlRcBarBaseDefinition*>(definition)) {
    OdSmartPtr<YlRcBarYardDefinition> yard(new YlRcBarYardDefinition(*definition, nullptr), kOdRxObjAttach);
    member = OdDbObjectId();
    if (yard->appendToDatabase(nullptr, &member, matrix, nullptr, true) == 0) member = yard->objectId();
  }
  definitionId = member;
  barBaseIdArray = new OdArray<OdDbObjectId>();
  barBaseCountArray = new OdArray<int16_t>();
  barBaseIdArray->append(member);
  barBaseCountArray->append(filedCount(count));
}

YlRcBarBaseDefinition::~YlRcBarBaseDefinition() {
  delete barBaseIdArray;
  delete barBaseCountArray;
}

// ---- record

void YlRcBarBaseDefinition::dwgOutFields(OdDbDwgFiler* filer) const {
  writeDwg(filer, false);
  filer->wrInt16(31);
  filer->wrInt16(baseVersion);
  filer->wrDouble(baseKoef);
  writePtr(barBaseIdArray, filer, 1);
  const OdInt32 n = barBaseCountArray ? static_cast<OdInt32>(barBaseCountArray->length()) : 0;
  filer->wrInt32(n);
  for (OdInt32 i = 0; i < n; ++i) filer->wrInt32((*barBaseCountArray)[i]);
}

OdResult YlRcBarBaseDefinition::dwgInFields(OdDbDwgFiler* filer) {
  OdResult res = readDwg(filer, false);
  if (res != eOk) return res;
  filer->rdInt16();
  const int16_t version = filer->rdInt16();
  if (version != 0) return static_cast<OdResult>(1);
  baseVersion = version;
  const double koef = filer->rdDouble();
  // Held here until the whole record is read: a stream that ends early throws.
  OdArray<OdDbObjectId>* read = nullptr;
  res = readPtr(read, filer, 1);
  std::unique_ptr<OdArray<OdDbObjectId>> ids(read ? read : new OdArray<OdDbObjectId>());
  if (res != eOk) return res;
  const OdInt32 n = filer->rdInt32();
  if (n < 0 || static_cast<OdUInt64>(n) * 4 > remainingBytes(filer)) return eMakeMeProxy;
  std::unique_ptr<OdArray<int16_t>> counts;
  if (n > 0) {
    counts.reset(new OdArray<int16_t>());
    counts->reserve(n);
    for (OdInt32 i = 0; i < n; ++i) counts->append(static_cast<int16_t>(filer->rdInt32()));
  }
  baseKoef = koef;
  ++g_listsRevision;
  delete barBaseIdArray;
  barBaseIdArray = ids.release();
  delete barBaseCountArray;
  barBaseCountArray = counts.release();
  return eOk;
}

void YlRcBarBaseDefinition::dxfOutFields(OdDbDxfFiler* filer) const { writeDxf(filer, false); }
OdResult YlRcBarBaseDefinition::dxfInFields(OdDbDxfFiler* filer) { return readDxf(filer, false); }

// ---- members

double YlRcBarBaseDefinition::getBaseKoef() const { return baseKoef; }
void YlRcBarBaseDefinition::setBaseKoef(double koef) {
  assertWriteEnabled();
  baseKoef = koef > 0.0 ? koef : 1.0;
}

OdArray<YlRcDefToYard> YlRcBarBaseDefinition::getDefArray() const {
  OdArray<YlRcDefToYard> out;
  if (!barBaseIdArray || !barBaseCountArray || barBaseCountArray->isEmpty() ||
      barBaseCountArray->length() != barBaseIdArray->length())
    return out;
  for (unsigned i = 0; i < barBaseIdArray->length(); ++i) {
    YlRcDefToYard entry;
    entry.count = (*barBaseCountArray)[i];
    entry.yardId = (*barBaseIdArray)[i];
    out.append(entry);
  }
  return out;
}

// Readers take the ids only, so nothing is counted here: a count opens every bar of the yard's cuts.
OdArray<YlRcDefToYard> YlRcBarBaseDefinition::getMembers() const {
  OdArray<OdDbObjectId> ids;
  OdArray<int32_t> counts;
  const OdArray<YlRcDefToYard> filed = getDefArray();
  if (!filed.isEmpty()) {
    for (const YlRcDefToYard& entry : filed) {
      ids.append(entry.yardId);
      counts.append(entry.count);
    }
  } else if (barBaseIdArray) {
    ids = *barBaseIdArray;
    if (barBaseCountArray)
      for (int16_t count : *barBaseCountArray) counts.append(count);
  }
  dropRepeats(ids, &counts);
  OdArray<YlRcDefToYard> out;
  for (unsigned i = 0; i < ids.length(); ++i) {
    YlRcDefToYard entry;
    entry.count = i < counts.length() ? counts[i] : 0;
    entry.yardId = ids[i];
    out.append(entry);
  }
  return out;
}

void YlRcBarBaseDefinition::createLists() {
  if (!barBaseIdArray) barBaseIdArray = new OdArray<OdDbObjectId>();
  if (!barBaseCountArray) barBaseCountArray = new OdArray<int16_t>();
}

void YlRcBarBaseDefinition::appendYardDefId(OdDbObjectId yardId) {
  assertWriteEnabled();
  if (!barBaseIdArray) barBaseIdArray = new OdArray<OdDbObjectId>();
  barBaseIdArray->append(yardId);
  ++g_listsRevision;
}

// A listed member's count grows; a new one is appended with the count. Lists out of step are brought in
// step first, so that an id is found with its own count and never listed twice: the filed counts stay
// with the ids they cover, and ids beyond them are counted now. Such a count already holds a bar being
// placed (the notice comes after its cut lists it), so it is not added again.
void YlRcBarBaseDefinition::countMember(OdDbObjectId yardId, int32_t count) {
  createLists();
  OdArray<OdDbObjectId>& ids = *barBaseIdArray;
  OdArray<int16_t>& counts = *barBaseCountArray;
  dropRepeats(ids, &counts);
  if (counts.length() > ids.length()) counts.resize(ids.length());
  const unsigned filed = counts.length();
  if (filed < ids.length()) {
    OdArray<OdDbObjectId> beyond;
    for (unsigned i = filed; i < ids.length(); ++i) beyond.append(ids[i]);
    // Bars in no cut count too (barCounts takes them): each one's erase takes 1 away, and a count short
    // of them would erase the yard with them.
    counts.append(barCounts(beyond));
  }
  unsigned index = 0;
  if (!ids.find(yardId, index)) {
    ids.append(yardId);
    counts.append(filedCount(count));
    ++g_listsRevision;
  } else if (index < filed)
    counts[index] = filedCount(int64_t(counts[index]) + count);
}

Orva::ErrorStatus YlRcBarBaseDefinition::addYardDef(OdDbObjectId yardId, int32_t count) {
  OdDbObjectPtr object;
  const OdResult res = yardId.openObject(object, OdDb::kForRead);
  if (res != eOk) return res;
  YlRcBarYardDefinition* yard = dynamic_cast<YlRcBarYardDefinition*>(object.get());
  if (!yard) return 353;
  countMember(yardId, count);
  WriteScope scope(yard);
  yard->setBaseId(objectId());
  return 0;
}

Orva::ErrorStatus YlRcBarBaseDefinition::addYardDef(OdDbObject* object, int32_t count) {
  YlRcBarYardDefinition* yard = dynamic_cast<YlRcBarYardDefinition*>(object);
  if (!yard) return 353;
  countMember(yard->objectId(), count);
  yard->setBaseId(objectId());
  return 0;
}

Orva::ErrorStatus YlRcBarBaseDefinition::addDefIntoYard(OdDbObjectId& definitionId, int32_t count,
                                                        OdGeMatrix3d* matrix) {
  createLists();
  OdDbObjectPtr object;
  const OdResult res = definitionId.openObject(object, OdDb::kForRead);
  if (res != eOk) return res;
  const YlRcBarDefinition* definition = dynamic_cast<const YlRcBarDefinition*>(object.get());
  if (!definition) return 353;
  if (std::fabs(definition->barDiameter - barDiameter) > kDiameterTol) return 5;
  OdDbObjectId member = definitionId;
  Orva::ErrorStatus status = 31;
  if (!dynamic_cast<const YlRcBarBaseDefinition*>(definition)) {
    OdSmartPtr<YlRcBarYardDefinition> yard(new YlRcBarYardDefinition(*definition, nullptr), kOdRxObjAttach);
    member = OdDbObjectId();
    status = yard->appendToDatabase(nullptr, &member, matrix, nullptr, true);
    // A new one is stored as itself; an equal one reports its id.
    if (status == 0) member = yard->objectId();
  }
  object.release();
  definitionId = member;
  if (status == 31 || status == 0) countMember(member, count);
  OdDbObjectPtr memberObject;
  if (member.openObject(memberObject, OdDb::kForWrite, true) == eOk)
    if (YlRcBarYardDefinition* yard = dynamic_cast<YlRcBarYardDefinition*>(memberObject.get()))
      yard->setBaseId(objectId());
  return status;
}

Orva::ErrorStatus YlRcBarBaseDefinition::removeYardDef(OdDbObjectId yardId, int32_t count) {
  if (!barBaseIdArray) return 353;
  unsigned index = 0;
  if (!barBaseIdArray->find(yardId, index)) return 353;
  // A yard listed beyond the counts has no count to tell its last bar: it stays, with all its bars. A
  // count made up now could only be a recount, which misses bars in no cut and would erase them.
  if (!barBaseCountArray || index >= barBaseCountArray->length()) return 0;
  if ((*barBaseCountArray)[index] != count) {
    (*barBaseCountArray)[index] = static_cast<int16_t>((*barBaseCountArray)[index] - count);
    return 0;
  }
  barBaseIdArray->removeAt(index);
  barBaseCountArray->removeAt(index);
  ++g_listsRevision;  // a ring's kept base must not outlive its listing
  eraseMember(yardId, true);
  return 0;
}

// A bar's erase takes one from its yard's count. A bar in no cut adds none when placed, nor did copies in
// older drawings, so a count can run out while such bars still name the yard: its erase would take them
// along. Where the count would run out, or has (a new yard is filed with none, and such erases ran older
// counts below), the yard stays while other live bars name it, counting them, and goes with the last.
// A division tells no bar: the divided one names the yard until its caller points it at the pieces, so one
// of the bars found is its own.
Orva::ErrorStatus YlRcBarBaseDefinition::removeYardBar(OdDbObjectId yardId, OdDbObjectId bar) {
  unsigned index = 0;
  if (barBaseIdArray && barBaseCountArray && barBaseIdArray->find(yardId, index) &&
      index < barBaseCountArray->length() && (*barBaseCountArray)[index] <= 1) {
    size_t others = placedBars(yardId, &bar);
    if (bar.isNull() && others > 0) --others;
    if (others > 0) {
      (*barBaseCountArray)[index] = filedCount(static_cast<int64_t>(others));
      return 0;
    }
    (*barBaseCountArray)[index] = 1;
  }
  return removeYardDef(yardId, 1);
}

bool YlRcBarBaseDefinition::removeDefFromYard(OdDbObjectId yardId) {
  if (!barBaseIdArray) return false;
  if (g_erasingMembers) return true;
  unsigned index = 0;
  if (barBaseIdArray->find(yardId, index)) {
    barBaseIdArray->removeAt(index);
    if (barBaseCountArray && index < barBaseCountArray->length()) barBaseCountArray->removeAt(index);
    ++g_listsRevision;
  }
  eraseMember(yardId, true);
  return true;
}

// Erasing takes the members along and un-erasing brings them back; undo restores each object by itself.
OdResult YlRcBarBaseDefinition::subErase(bool erasing) {
  const OdResult res = YlRcBarDefinition::subErase(erasing);
  if (res != eOk) return res;
  if (OdDbDatabase* db = database())
    if (db->isUndoing()) return eOk;
  if (!barBaseIdArray) return eOk;
  const OdArray<OdDbObjectId> members = *barBaseIdArray;
  for (const OdDbObjectId& id : members) eraseMember(id, erasing);
  return eOk;
}

// ---- members from the drawing

// A length query may come through a read-only object: it works on these copies and files nothing, so the
// lists change only under a write open, where undo records them. A yard listed twice counts once.
OdArray<OdDbObjectId> YlRcBarBaseDefinition::membersIn(const OdArray<OdDbObjectId>& formworkIds,
                                                       PlacedBars& placed) const {
  OdArray<OdDbObjectId> ids;
  if (barBaseIdArray) ids = *barBaseIdArray;
  dropRepeats<int16_t>(ids, nullptr);
  ids.append(foundMembers(formworkIds, placed, ids));
  return ids;
}

OdArray<OdDbObjectId> YlRcBarBaseDefinition::foundMembers(const OdArray<OdDbObjectId>& formworkIds,
                                                          PlacedBars& placed,
                                                          const OdArray<OdDbObjectId>& listed) const {
  OdArray<OdDbObjectId> found;
  std::unordered_set<OdDbStub*> known, others;
  for (const OdDbObjectId& id : listed) known.insert(key(id));
  for (const OdDbObjectId& formworkId : formworkIds) {
    OdDbObjectPtr formwork;
    if (formworkId.openObject(formwork, OdDb::kForRead) != eOk || formwork.isNull()) continue;
    for (const PlacedBar& bar : placed.in(formwork.get())) {
      if (!bar.readOpen || known.count(key(bar.definitionId)) || others.count(key(bar.definitionId))) continue;
      OdDbObjectPtr definition;
      if (bar.definitionId.openObject(definition, OdDb::kForRead) != eOk) continue;
      const YlRcBarYardDefinition* yard = dynamic_cast<const YlRcBarYardDefinition*>(definition.get());
      // Resolved: a ring whose join U took back still names this base in memory, and is no member.
      if (yard && yard->resolvedBaseId() == objectId()) {
        found.append(bar.definitionId);
        known.insert(key(bar.definitionId));
      } else {
        others.insert(key(bar.definitionId));
      }
    }
  }
  return found;
}

// A member's count is what placing adds and an erase takes away: one for each bar or row that names it,
// in a cut or in none. The formwork's count multiplies the length, not the member: counted in, it kept a
// member whose bars were all erased, or erased one that bars still named.
OdArray<int16_t> YlRcBarBaseDefinition::barCounts(const OdArray<OdDbObjectId>& ids) {
  OdArray<int16_t> counts;
  counts.reserve(ids.length());
  for (const OdDbObjectId& id : ids)
    counts.append(filedCount(static_cast<int64_t>(placedBars(id, nullptr))));
  return counts;
}

// Only members found beyond the list are a change: they are appended, and the filed list (repeats and
// all, each with the count it has) stays as it is. A list that holds every member files nothing: no undo
// step, no modified object.
void YlRcBarBaseDefinition::checkFwCutArray(const OdArray<OdDbObjectId>& formworkIds) {
  if (!isWriteEnabled()) throw OdError(eNotOpenForWrite);
  PlacedBars placed;
  OdArray<OdDbObjectId> ids = barBaseIdArray ? *barBaseIdArray : OdArray<OdDbObjectId>();
  const OdArray<OdDbObjectId> found = foundMembers(formworkIds, placed, ids);
  if (found.isEmpty()) return;
  assertWriteEnabled();
  ids.append(found);
  if (!barBaseIdArray) barBaseIdArray = new OdArray<OdDbObjectId>();
  *barBaseIdArray = ids;
}

// Counts that stay as they are file nothing: no undo step, no modified object. A missing list counts
// as an empty one (the file keeps no difference between them), so ids without counts are counted too.
void YlRcBarBaseDefinition::checkBarBaseDef(const OdArray<OdDbObjectId>*) {
  if (!isWriteEnabled()) throw OdError(eNotOpenForWrite);
  OdArray<OdDbObjectId> ids = barBaseIdArray ? *barBaseIdArray : OdArray<OdDbObjectId>();
  const bool dropped = dropRepeats<int16_t>(ids, nullptr);
  const OdArray<int16_t> counts = barCounts(ids);
  if (!dropped && (barBaseCountArray ? *barBaseCountArray == counts : counts.isEmpty())) return;
  assertWriteEnabled();
  if (dropped) *barBaseIdArray = ids;
  if (!barBaseCountArray) barBaseCountArray = new OdArray<int16_t>();
  *barBaseCountArray = counts;
}

// The formwork elements of the base's drawing (the working one for a base in none).
const OdArray<OdDbObjectId>& YlRcBarBaseDefinition::modelSpaceFormworks(PlacedBars& placed) const {
  return placed.of(database() ? database() : workingDatabase()).formworks;
}

// The members with the counts a length query over model space finds, as getDefArray hands them out.
OdArray<YlRcDefToYard> YlRcBarBaseDefinition::defArrayInDrawing() const {
  OdArray<YlRcDefToYard> out;
  if (!barBaseCountArray) return out;
  PlacedBars placed;
  const OdArray<OdDbObjectId> ids = membersIn(modelSpaceFormworks(placed), placed);
  const OdArray<int16_t> counts = barCounts(ids);
  for (unsigned i = 0; i < ids.length(); ++i) {
    YlRcDefToYard entry;
    entry.count = counts[i];
    entry.yardId = ids[i];
    out.append(entry);
  }
  return out;
}

// ---- lengths

double YlRcBarBaseDefinition::lengthOver(const OdArray<OdDbObjectId>& members,
                                         const OdArray<OdDbObjectId>& formworkIds, PlacedBars& placed,
                                         const OdArray<OdDbObjectId>* layerIds, bool rounded, bool withAnchors,
                                         bool secondTry, bool inNoCut) const {
  if (!barBaseCountArray) return 0.0;
  double sum = 0.0;
  for (const OdDbObjectId& yardId : members) {
    OdDbObjectPtr object = openSecondTry(yardId, secondTry);
    const YlRcBarDefinition* yard = dynamic_cast<const YlRcBarDefinition*>(object.get());
    if (!yard) continue;
    const double length = yard->getLength(rounded, withAnchors, false, 0);
    if (inNoCut) sum += length * barsInNoCutOf(yardId, layerIds);
    for (const OdDbObjectId& formworkId : formworkIds) {
      OdDbObjectPtr fw = openSecondTry(formworkId, secondTry);
      const YlRcFormwork* formwork = dynamic_cast<const YlRcFormwork*>(fw.get());
      if (!formwork) continue;
      sum += length * placed.barsOf(yardId, formwork, layerIds) * formwork->count();
    }
  }
  if (baseKoef > 1.0 || std::fabs(baseKoef - 1.0) < 0.001) sum *= baseKoef;
  return sum;
}

double YlRcBarBaseDefinition::getLength(bool rounded, bool withAnchors, bool, int32_t) const {
  PlacedBars placed;
  const OdArray<OdDbObjectId>& formworks = modelSpaceFormworks(placed);
  return lengthOver(membersIn(formworks, placed), formworks, placed, nullptr, rounded, withAnchors, true);
}

double YlRcBarBaseDefinition::getLength(const OdArray<OdDbObjectId>& formworkIds, bool rounded, bool withAnchors,
                                        bool, int32_t) const {
  PlacedBars placed;
  return lengthOver(membersIn(formworkIds, placed), formworkIds, placed, nullptr, rounded, withAnchors, false);
}

double YlRcBarBaseDefinition::getLength(const OdArray<OdDbObjectId>& formworkIds,
                                        const OdArray<OdDbObjectId>& layerIds) const {
  PlacedBars placed;
  return lengthOver(membersIn(formworkIds, placed), formworkIds, placed, &layerIds, true, true, false);
}

double YlRcBarBaseDefinition::lengthWithBarsInNoCut(const OdArray<OdDbObjectId>& formworkIds,
                                                    const OdArray<OdDbObjectId>& layerIds) const {
  PlacedBars placed;
  return lengthOver(membersIn(formworkIds, placed), formworkIds, placed, &layerIds, true, true, false, true);
}

namespace {
// The caller gives the buffer: without one nothing is written.
Orva::ErrorStatus writeLength(double length, char16_t* text) {
  if (text) bardef::writeDescNumber(length, text);
  return 0;
}
}  // namespace

Orva::ErrorStatus YlRcBarBaseDefinition::getDescString(Mobrel::TextSymbol code, char16_t*& text) {
  if (code == static_cast<Mobrel::TextSymbol>(8)) return writeLength(getLength(true, true, false, 0), text);
  return YlRcBarDefinition::getDescString(code, text);
}

Orva::ErrorStatus YlRcBarBaseDefinition::getDescString(const OdArray<OdDbObjectId>& formworkIds,
                                                       Mobrel::TextSymbol code, char16_t*& text) {
  if (code == static_cast<Mobrel::TextSymbol>(8)) return writeLength(getLength(formworkIds, true, true, false, 0), text);
  return YlRcBarDefinition::getDescString(code, text);
}

// ---- behaviour of the definition

bool YlRcBarBaseDefinition::isEqualTo(const YlRcBarDefinition* other, OdGeMatrix3d* matrix) const {
  if (matrix) matrix->setToIdentity();
  if (!other) return false;
  return std::fabs(barDiameter - other->barDiameter) <= kDiameterTol &&
         std::fabs(getLength(true, true, false, 0) - other->getLength(true, true, false, 0)) <= 1e-10 &&
         sameText(barMaterial, other->barMaterial);
}

Orva::ErrorStatus YlRcBarBaseDefinition::setBarDiameter(double diameter, bool force, OdChar* markOut,
                                                        OdDbObjectId* idOut, OdGeMatrix3d* matrixOut) {
  Orva::ErrorStatus result = 353;
  if (barBaseIdArray) {
    const OdArray<OdDbObjectId> members = *barBaseIdArray;
    for (const OdDbObjectId& id : members) {
      OdDbObjectPtr object;
      if (id.openObject(object, OdDb::kForWrite) != eOk) continue;
      YlRcBarYardDefinition* yard = dynamic_cast<YlRcBarYardDefinition*>(object.get());
      if (!yard) continue;
      OdSmartPtr<YlRcBarYardDefinition> trial(new YlRcBarYardDefinition(*yard, yard->getNrItem()), kOdRxObjAttach);
      const Orva::ErrorStatus tried = trial->setBarDiameterPrivate(diameter, markOut, idOut, matrixOut);
      const bool usable = tried == 0 || tried == 353 || isSolveWarning(tried) ||
                          (tried == 31 && sameText(yard->getNrItem(), u"0"));
      if (!usable) return tried;
      if (!force && isSolveWarning(tried)) return tried;
      result = yard->setBarDiameterPrivate(diameter, markOut, idOut, matrixOut);
    }
  }
  assertWriteEnabled();
  barDiameter = diameter;
  return result;
}

void YlRcBarBaseDefinition::setYardDef(Orva::ErrorStatus) {}
Orva::ErrorStatus YlRcBarBaseDefinition::solveBar(bool, bool) { return 0; }
Orva::ErrorStatus YlRcBarBaseDefinition::testGeometry(int32_t*, int32_t*) { return 0; }
void YlRcBarBaseDefinition::normalizeDefinition(OdGeVector3d*) {}

// ---- an equal running-metre mark

namespace {
typedef int32_t (*BmWarningDlgFn)(HWND, double*, const OdChar*, const OdChar*);
}

Orva::ErrorStatus YlRcBarBaseDefinition::searchBarShapeInDb(OdChar* markOut, OdDbObjectId* idOut,
                                                            OdGeMatrix3d* matrixOut) {
  OdDbDatabase* db = workingDatabase();
  if (!db) return 121;
  OdDbDictionaryPtr named, bars;
  try {
    named = db->getNamedObjectsDictionaryId().openObject(OdDb::kForRead);
    if (!named.isNull()) bars = OdDbDictionary::cast(named->getAt(m_barDefDictName, OdDb::kForRead));
  } catch (const OdError&) {
    bars.release();
  }
  if (bars.isNull()) return 121;
  // The first equal running-metre entry of the walk ends it; no other kind of entry plays a part in it.
  // False when the walk goes on.
  const auto visit = [&](const OdDbObjectId& id, Orva::ErrorStatus& result) {
    if (id == objectId()) return false;
    OdDbObjectPtr object = id.openObject(OdDb::kForRead);
    YlRcBarBaseDefinition* other = dynamic_cast<YlRcBarBaseDefinition*>(object.get());
    if (!other || !isEqualTo(other, matrixOut) || sameText(other->getNrItem(), u"0") || other->isFreeLengthItem())
      return false;
    result = 0;
    HMODULE library = LoadLibraryW(u"PvReoBar.dll");
    if (!library) {
      ovPrintf(u"\nDialog library PvReoBar.dll not found!");
      return true;
    }
    if (BmWarningDlgFn fn = GetProcAs<BmWarningDlgFn>(library, "BmWarningDlg")) {
      void* window = nullptr;
      sds_getmainhwnd(&window);
      double millimetres = barDiameter * 1000.0;
      const int32_t answer = fn(static_cast<HWND>(window), &millimetres, barMaterial ? barMaterial : u"",
                                other->getNrItem() ? other->getNrItem() : u"");
      if (answer == 1) {
        result = 31;
        if (markOut) {
          const OdChar* mark = other->getNrItem() ? other->getNrItem() : u"";
          size_t i = 0;
          for (; mark[i] && i < 19; ++i) markOut[i] = mark[i];
          markOut[i] = 0;
        }
        if (idOut) *idOut = id;
        // The members as the length query behind isEqualTo saw them.
        const OdArray<YlRcDefToYard> members = defArrayInDrawing();
        object.release();
        OdDbObjectPtr target;
        if (id.openObject(target, OdDb::kForWrite) == eOk)
          if (YlRcBarBaseDefinition* existing = dynamic_cast<YlRcBarBaseDefinition*>(target.get()))
            for (const YlRcDefToYard& member : members) {
              OdDbObjectId memberId = member.yardId;
              existing->addDefIntoYard(memberId, member.count, matrixOut);
            }
      } else if (answer != 2) {
        result = 121;
      }
    } else {
      ovPrintf(u"\nFunction 'BmWarningDlg' not found!");
    }
    FreeLibrary(library);
    return true;
  };

  Orva::ErrorStatus result = 0;
  std::vector<OdDbObjectId> entries;
  if (MarksInWalk(*bars, kRunningMetreMarks, entries)) {
    for (const OdDbObjectId& id : entries)
      if (visit(id, result)) return result;
    return 0;
  }
  OdDbDictionaryIteratorPtr it = bars->newIterator(OdRx::kDictSorted);
  if (it.isNull()) return 0;
  for (; !it->done(); it->next())
    if (visit(it->objectId(), result)) return result;
  return 0;
}
