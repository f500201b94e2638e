// A definition under its mark: admission to the bar dictionary, the search for an equal shape, mark changes
// and the mark lists.
#include <cstdlib>
#include <memory>
#include <vector>

#include "BarGeometry.h"
#include "DbDatabase.h"
#include "DbDictionary.h"
#include "DefinitionInternal.h"
#include "OvEd.h"
#include "ShapeIndex.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarItems.h"
#include "sds.h"

using namespace bardef;

namespace {

constexpr int kMarkCapacity = 19;
constexpr int kRtNorm = 5100;

bool markTooLong(const OdChar* text) {
  int n = 0;
  while (text[n] && n <= kMarkCapacity) ++n;
  return n > kMarkCapacity;
}

bool sameText(const OdChar* a, const OdChar* b) {
  if (!a || !b) return a == b;
  return OdString(a) == OdString(b);
}

void copyMark(OdChar* out, const OdChar* mark) {
  if (!out) return;
  int i = 0;
  for (; mark && mark[i] && i < kMarkCapacity; ++i) out[i] = mark[i];
  out[i] = 0;
}

bool isYard(const YlRcBarDefinition* d) {
  OdRxClass* yard = classNamed(u"YlRcBarYardDefinition");
  return yard && d->isKindOf(yard);
}

const OdChar* dictNameOf(const YlRcBarDefinition* d) {
  return isYard(d) ? YlRcBarDefinition::m_barYardDefDictName : YlRcBarDefinition::m_barDefDictName;
}

OdDbDatabase* markDatabase(const YlRcBarDefinition* d) {
  OdDbDatabase* db = d->database();
  return db ? db : workingDatabase();
}

// The mark list of the definition's kind; null when the yard list cannot be made.
std::unique_ptr<YlRcBarItems> markList(const YlRcBarDefinition* d) {
  try {
    if (isYard(d)) return std::make_unique<YlRcBarYardItems>(markDatabase(d));
    return std::make_unique<YlRcBarItems>(markDatabase(d));
  } catch (...) {
    return nullptr;
  }
}

// The definition's dictionary in the mode, created when asked and missing; null with the status otherwise.
OdDbDictionaryPtr openMarkDictionary(const YlRcBarDefinition* d, OdDb::OpenMode mode, bool create,
                                     Orva::ErrorStatus& status) {
  status = 121;
  OdDbDatabase* db = markDatabase(d);
  if (!db) return OdDbDictionaryPtr();
  try {
    OdDbObjectPtr namedObject;
    if (db->getNamedObjectsDictionaryId().openObject(namedObject, create ? OdDb::kForWrite : OdDb::kForRead) !=
        eOk) {
      DebugTrace(u"OdDbDatabase::getNamedObjectsDictionaryId()");
      return OdDbDictionaryPtr();
    }
    OdDbDictionary* named = dynamic_cast<OdDbDictionary*>(namedObject.get());
    if (!named) return OdDbDictionaryPtr();
    const OdString name(dictNameOf(d));
    OdDbObjectPtr dictObject;
    if (named->getAt(name, dictObject, mode) != eOk || dictObject.isNull()) {
      if (!create || named->has(name)) {
        DebugTrace(u"OdDbDictionary::getAt()");
        return OdDbDictionaryPtr();
      }
      OdDbDictionaryPtr fresh = OdDbDictionary::createObject();
      if (named->setAt(name, fresh.get()).isNull()) {
        DebugTrace(u"OdDbDictionary::setAt()");
        return OdDbDictionaryPtr();
      }
      status = 0;
      return fresh;
    }
    OdDbDictionaryPtr dict = OdDbDictionary::cast(dictObject);
    if (dict.isNull()) {
      status = create ? 138 : 121;
      return dict;
    }
    status = 0;
    return dict;
  } catch (const OdError&) {
    return OdDbDictionaryPtr();
  }
}

// The reference limit of the search: one more reference during the host's STRETCH command.
long referenceLimit() {
  sds_resbuf value{};
  long limit = 2;
  if (sds_getvar(u"CMDNAMES", &value) == kRtNorm && value.restype == RTSTR && value.resval.rstring) {
    if (OdString(value.resval.rstring).iCompare(OdString(u"STRETCH")) == 0) limit = 3;
    free(value.resval.rstring);
  }
  return limit;
}

typedef std::unique_ptr<YlRcBarDefinition> WorkingCopy;

}  // namespace

void bardef::forgetMarkEntry(const YlRcBarDefinition& definition) {
  if (definition.objectId().isNull()) return;
  Orva::ErrorStatus opened = 0;
  OdDbDictionaryPtr dict = openMarkDictionary(&definition, OdDb::kForWrite, false, opened);
  if (!dict.isNull()) dict->remove(definition.objectId());
}

void bardef::declineOfferedMark(YlRcBarDefinition* definition) {
  definition->removeBar(false);
  if (definition->isErased()) forgetMarkEntry(*definition);
}

Orva::ErrorStatus YlRcBarDefinition::appendToDatabase(OdChar* markOut, OdDbObjectId* idOut, OdGeMatrix3d* matrixOut,
                                                      OdGeVector3d* shiftOut, bool checkMark) {
  OdGeVector3d shift;
  normalizeDefinition(&shift);
  if (shiftOut) *shiftOut = shift;
  const Orva::ErrorStatus s = testBarDefinition(markOut, idOut, matrixOut, checkMark);
  if (s != 0 && s != 44 && !isSolveWarning(s)) return s;
  Orva::ErrorStatus opened = 0;
  OdDbDictionaryPtr dict = openMarkDictionary(this, OdDb::kForWrite, false, opened);
  if (dict.isNull()) return 121;
  try {
    const OdString key(nrItem);
    if (dict->has(key)) dict->remove(key);
    if (dict->setAt(key, this).isNull()) {
      DebugTrace(u"OdDbDictionary::setAt()");
      return 121;
    }
  } catch (const OdError&) {
    DebugTrace(u"OdDbDictionary::setAt()");
    return 121;
  }
  appendItemDefinition(nrItem);
  return s;
}

Orva::ErrorStatus YlRcBarDefinition::testBarDefinition(OdChar* markOut, OdDbObjectId* idOut, OdGeMatrix3d* matrixOut,
                                                       bool checkMark) {
  if (!nrItem || !nrItem[0]) return 26;
  if (markTooLong(nrItem)) return 5;
  int32_t span = 0, vertex = 0;
  Orva::ErrorStatus s = testGeometry(&span, &vertex);
  if (s != 0) return s;
  s = solveBar(true, false);
  if (s != 0 && !isSolveWarning(s)) return s;
  Orva::ErrorStatus opened = 0;
  OdDbDictionaryPtr dict = openMarkDictionary(this, OdDb::kForWrite, true, opened);
  if (dict.isNull()) return opened;
  const bool temporary = isThisBarTemp();
  if (checkMark && !temporary && dict->has(OdString(nrItem))) {
    if (isFreeLengthItem()) {
      OdDbObjectId id;
      OdDbObjectPtr object;
      if (GetBarDefinitionIdByName(nrItem, id) == 0 && id.openObject(object, OdDb::kForRead) == eOk) {
        const YlRcBarDefinition* stored = dynamic_cast<const YlRcBarDefinition*>(object.get());
        if (stored && stored->isFreeLengthItem() && isEqualTo(stored, nullptr)) return 361;
      }
    }
    return 27;
  }
  if (!temporary && !isFreeLengthItem()) {
    const Orva::ErrorStatus found = searchBarShapeInDb(markOut, idOut, matrixOut);
    if (found == 121 || found == 31 || found == 44) s = found;
  }
  return s;
}

Orva::ErrorStatus YlRcBarDefinition::searchBarShapeInDb(OdChar* markOut, OdDbObjectId* idOut,
                                                        OdGeMatrix3d* matrixOut) {
  Orva::ErrorStatus opened = 0;
  OdDbDictionaryPtr dict = openMarkDictionary(this, OdDb::kForRead, false, opened);
  if (dict.isNull()) return 121;
  const long limit = referenceLimit();
  const OdDbObjectId self = objectId();
  // An entry the walk compares: open, not held elsewhere beyond the limit, not this one, a definition.
  const auto comparable = [&](const OdDbObjectId& id, OdDbObjectPtr& object) -> const YlRcBarDefinition* {
    if (id.openObject(object, OdDb::kForRead) != eOk || object.isNull()) return nullptr;
    if (object->numRefs() > limit || (!self.isNull() && id == self)) return nullptr;
    return dynamic_cast<const YlRcBarDefinition*>(object.get());
  };
  Orva::ErrorStatus result = 0;
  OdDbObjectId lastCompared;
  bool lastEqual = false;
  // One entry of the walk; true when it ends the walk.
  const auto visit = [&](const OdDbObjectId& id) {
    OdDbObjectPtr object;
    const YlRcBarDefinition* entry = comparable(id, object);
    if (!entry) return false;
    lastCompared = id;
    lastEqual = isEqualTo(entry, matrixOut);
    if (!lastEqual || entry->isThisBarTemp() || entry->isFreeLengthItem()) return false;
    copyMark(markOut, entry->nrItem);
    if (sameText(entry->barMaterial, barMaterial)) {
      if (idOut) *idOut = id;
      result = 31;
      return true;
    }
    result = 44;
    return false;
  };

  // Only the entries that may be equal are compared, in the order of the whole walk, which gives the same
  // answer. The matrix is left as the whole walk's last comparison would leave it: every entry not
  // compared would have been found unequal, which sets it to the identity.
  std::vector<OdDbObjectId> candidates;
  if (EqualShapeCandidates(*this, *dict, candidates)) {
    for (const OdDbObjectId& id : candidates)
      if (visit(id)) return result;
    if (!matrixOut) return result;
    if (lastCompared.isNull()) {
      if (FilesAnotherDefinition(*dict, self)) matrixOut->setToIdentity();
    } else if (lastEqual) {
      // An equal shape of another steel, or an equal temporary or free-length entry: the walk would have
      // gone on and compared the next comparable entry, if there is one.
      const auto takes = [&](const OdDbObjectId& id) {
        OdDbObjectPtr object;
        return comparable(id, object) != nullptr;
      };
      OdDbObjectId next;
      if (NextInWalk(*dict, dict->nameAt(lastCompared), takes, next)) {
        if (!next.isNull()) matrixOut->setToIdentity();
      } else {
        OdDbDictionaryIteratorPtr it = dict->newIterator(OdRx::kDictSorted);
        if (!it.isNull() && it->setPosition(lastCompared))
          for (it->next(); !it->done(); it->next())
            if (takes(it->objectId())) {
              matrixOut->setToIdentity();
              break;
            }
      }
    }
    return result;
  }

  OdDbDictionaryIteratorPtr it = dict->newIterator(OdRx::kDictSorted);
  if (it.isNull()) {
    DebugTrace(u"OdDbDictionaryIterator cannot be created");
    return 0;
  }
  for (; !it->done(); it->next())
    if (visit(it->objectId())) break;
  return result;
}

Orva::ErrorStatus YlRcBarDefinition::searchFreeBarShapeInDb(OdChar* markOut, OdDbObjectId* idOut,
                                                            OdGeMatrix3d* matrixOut, bool* reversed) {
  if (reversed) *reversed = false;
  if (!isFreeLengthItem()) return 5;
  Orva::ErrorStatus opened = 0;
  OdDbDictionaryPtr dict = openMarkDictionary(this, OdDb::kForRead, false, opened);
  if (dict.isNull()) return 121;
  const OdDbObjectId self = objectId();
  // A free-length entry the walk looks at: open, not this one; its mark is the mark given back.
  const auto freeEntry = [&](const OdDbObjectId& id, OdDbObjectPtr& object) -> const YlRcBarDefinition* {
    if (id.openObject(object, OdDb::kForRead) != eOk || object.isNull()) return nullptr;
    if (!self.isNull() && id == self) return nullptr;
    const YlRcBarDefinition* entry = dynamic_cast<const YlRcBarDefinition*>(object.get());
    return entry && entry->isFreeLengthItem() ? entry : nullptr;
  };
  // One entry of the walk; true when it is the one found.
  const auto visit = [&](const OdDbObjectId& id) {
    OdDbObjectPtr object;
    const YlRcBarDefinition* entry = freeEntry(id, object);
    if (!entry) return false;
    copyMark(markOut, entry->nrItem);
    const int m = distVec ? static_cast<int>(distVec->size()) : -1;
    if (!isKindredTo(entry, true) || !entry->distVec || static_cast<int>(entry->distVec->size()) != m)
      return false;
    bool direct = true, backward = true;
    for (int i = 0; i < m && (direct || backward); ++i) {
      // The working copies are solved sub-items; a record that gives none matches nothing.
      WorkingCopy mine(subItemCopy(i));
      if (direct) {
        WorkingCopy other(entry->subItemCopy(i));
        direct = mine && other && other->isEqualTo(mine.get(), matrixOut);
      }
      if (backward) {
        WorkingCopy other(entry->subItemCopy(m - 1 - i));
        backward = mine && other && other->isEqualTo(mine.get(), matrixOut);
      }
    }
    if (!direct && !backward) return false;
    if (idOut) *idOut = id;
    if (reversed) *reversed = backward;
    return true;
  };

  // Only free-length entries play a part in the walk: they alone are walked, in the walk's order.
  std::vector<OdDbObjectId> entries;
  if (MarksInWalk(*dict, kFreeLengthMarks, entries)) {
    for (const OdDbObjectId& id : entries)
      if (visit(id)) return 31;
    return 0;
  }

  OdDbDictionaryIteratorPtr it = dict->newIterator(OdRx::kDictSorted);
  if (it.isNull()) {
    DebugTrace(u"OdDbDictionaryIterator cannot be created");
    return 0;
  }
  for (; !it->done(); it->next())
    if (visit(it->objectId())) return 31;
  return 0;
}

Orva::ErrorStatus YlRcBarDefinition::setNrItem(const OdChar* mark, bool fromTemporary) {
  if (!mark) return 353;
  if (markTooLong(mark)) return 5;
  if (!objectId().isNull()) assertWriteEnabled();
  Orva::ErrorStatus opened = 0;
  OdDbDictionaryPtr dict = openMarkDictionary(this, OdDb::kForWrite, false, opened);
  if (dict.isNull()) return 121;
  std::unique_ptr<YlRcBarItems> list = markList(this);
  if (!list) return 121;
  if (list->isItem(leadingMark(mark))) return 31;
  // The own number, on the list of its kind: a yard answers getNrItemInt with its base's mark.
  const int32_t number = YlRcBarDefinition::getNrItemInt();
  if (number < 0) return 5;
  // The old number leaves the list before the key changes, and comes back if the key cannot: a refusal
  // files nothing.
  const Orva::ErrorStatus removed = list->removeItem(number);
  const bool absent = removed == 145 || removed == 138;
  if (removed != 0 && (!absent || isYard(this))) return removed;
  const auto giveBack = [&] {
    if (removed == 0) list->appendItem(number);
  };
  const OdString key(mark);
  try {
    if (fromTemporary) {
      if (!dict->setName(u"0", key)) {
        giveBack();
        return 353;
      }
    } else if (nrItem && dict->has(OdString(nrItem))) {
      dict->remove(OdString(nrItem));
      dict->setAt(key, this);
    } else if (!objectId().isNull() && dict->has(objectId())) {
      dict->setName(dict->nameAt(objectId()), key);
    } else {
      dict->setAt(key, this);
    }
  } catch (const OdError&) {
    DebugTrace(u"OdDbDictionary::setAt()");
    giveBack();
    return 121;
  }
  if (absent) {
    replaceText(nrItem, mark);
    replaceText(oldNrItem, u"-1");
    return appendItemDefinition(nrItem);
  }
  if (!sameText(oldNrItem, nrItem)) replaceText(oldNrItem, nrItem);
  replaceText(nrItem, mark);
  return appendItemDefinition(nrItem);
}

Orva::ErrorStatus YlRcBarDefinition::setTempToItem(const OdChar* mark) { return setNrItem(mark, true); }

Orva::ErrorStatus YlRcBarDefinition::setNrItemSimple(const OdChar* mark) {
  if (!objectId().isNull()) assertWriteEnabled();
  if (!mark) return 353;
  if (markTooLong(mark)) return 5;
  if (!sameText(oldNrItem, nrItem)) replaceText(oldNrItem, nrItem);
  replaceText(nrItem, mark);
  return 0;
}

Orva::ErrorStatus YlRcBarDefinition::changeItemDefinition(const OdChar* oldMark, const OdChar* newMark) {
  if (!oldMark || !newMark) return 5;
  if (markTooLong(newMark)) return 5;
  const int32_t from = leadingMark(oldMark), to = leadingMark(newMark);
  if (from < 0 || to < 0) return 5;
  // The bar list decides for every kind.
  YlRcBarItems barList(markDatabase(this));
  if (barList.isItem(to)) return 359;
  if (!barList.isItem(from)) return 360;
  removeItemDefinition(oldMark);
  appendItemDefinition(newMark);
  replaceText(nrItem, newMark);
  return 0;
}

Orva::ErrorStatus YlRcBarDefinition::appendItemDefinition(const OdChar* mark) {
  const int32_t number = leadingMark(mark);
  if (number < 0) return 5;
  std::unique_ptr<YlRcBarItems> list = markList(this);
  return list ? list->appendItem(number) : 121;
}

Orva::ErrorStatus YlRcBarDefinition::removeItemDefinition(const OdChar* mark) {
  const int32_t number = leadingMark(mark);
  if (number < 0) return 5;
  std::unique_ptr<YlRcBarItems> list = markList(this);
  Orva::ErrorStatus s = list ? list->removeItem(number) : 121;
  if (s == 145 || s == 138) s = 0;
  if (s != 0) DebugTrace(orvaErrorStatusText(s));
  return s;
}

void YlRcBarDefinition::makeIdNumbers() {}

void YlRcBarDefinition::removeBar(bool force) {
  // A free-length mark shared by several formwork cuts stays unless forced.
  if (formworkCutIds && !force && isFreeLengthItem() && formworkCutIds->size() != 1) return;
  const bool readOnly = !isWriteEnabled();
  if (readOnly) upgradeOpen();
  erase();
  if (readOnly) downgradeOpen();
}
