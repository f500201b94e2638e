// The formwork names of a drawing: the list under "YLRC_FORMWORK_NAMES" of the named-objects dictionary,
// the name rules (base and trailing number), the pruning against the formworks in model space, and a
// formwork's own name and concrete class.
#include <climits>
#include <cstdlib>
#include <string>
#include <unordered_set>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbDictionary.h"
#include "DbHostAppServices.h"
#include "DwgText.h"
#include "FormworkText.h"
#include "OdError.h"
#include "PvReoDbObjectPointer.h"
#include "TZStringArray.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "YlTzException.h"
#include "win/text.h"

namespace {

// "The name cannot be registered."
constexpr int kNameNotRegistered = 15002;
// Candidates of a name pattern stop below this number.
constexpr long long kLastCandidate = 9999;

// Null when the application has registered no host services, so callers test the result before
// they use it.
OdDbDatabase* workingDatabase() {
  OdDbHostAppServices* services = oddbHostAppServices();
  return services ? services->workingDatabase() : nullptr;
}

// The drawing's own when it is given: an element edits the list of the drawing it stands in, current or not.
OdDbDatabase* drawingOrWorking(OdDbDatabase* drawing) { return drawing ? drawing : workingDatabase(); }

// Every failure, whether no drawing or a dictionary that does not open, comes back as a null
// pointer, so callers need only isNull().
OdDbDictionaryPtr namedObjects(OdDb::OpenMode mode, OdDbDatabase* drawing = nullptr) {
  OdDbDatabase* db = drawingOrWorking(drawing);
  if (!db) return OdDbDictionaryPtr();
  OdDbObjectPtr object;
  if (db->getNamedObjectsDictionaryId().openObject(object, mode) != eOk) return OdDbDictionaryPtr();
  return OdDbDictionary::cast(object);
}

// The drawing's list (the working drawing's without one); null without a dictionary or list, or for an entry
// of another class.
TZStringArrayPtr nameList(OdDb::OpenMode mode, OdDbDatabase* drawing = nullptr) {
  // The mode applies to the list alone. The dictionary is only read here, even when the list is
  // opened for writing.
  OdDbDictionaryPtr nod = namedObjects(OdDb::kForRead, drawing);
  if (nod.isNull()) return TZStringArrayPtr();
  const OdDbObjectId entry = nod->getAt(OdString(YLRC_FORMWORK_NAMES_KEY));
  OdDbObjectPtr object;
  if (entry.isNull() || entry.openObject(object, mode) != eOk) return TZStringArrayPtr();
  return TZStringArray::cast(object);
}

// The names pointer must not be null. The position that findString reports is dropped.
bool listed(const TZStringArray* names, const char16_t* name, bool caseSensitive) {
  unsigned int at = 0;
  return names->findString(name, &at, caseSensitive);
}

char16_t* copyOf(const std::u16string& text) { return formwork::copyText(text.c_str()); }

std::u16string decimal(long long value) {
  std::u16string out;
  for (char c : std::to_string(value)) out.push_back(static_cast<char16_t>(c));
  return out;
}

}  // namespace

// Cuts the text in place where its trailing digits begin and returns their value: "W12" becomes
// "W" and gives 12, "W007" becomes "W" and gives 7. Without trailing digits the text is unchanged
// and the result is 0, as it is for null. The buffer must be writable.
int SplitTrailingNumber(char16_t* text) {
  if (!text) return 0;
  size_t end = 0;
  while (text[end]) ++end;
  size_t start = end;
  while (start > 0 && text[start - 1] >= u'0' && text[start - 1] <= u'9') --start;
  long long value = 0;
  // Once the value reaches INT_MAX it stops growing, so a long run of digits cannot overflow the
  // long long. The return then clamps it to INT_MAX.
  for (size_t i = start; i < end; ++i) value = value >= INT_MAX ? value : value * 10 + (text[i] - u'0');
  text[start] = u'\0';
  return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

// ---- the list

bool YlRcFormwork::appendName(const char16_t* name, const OdDbObjectId& element, OdDbDatabase* drawing) {
  try {
    OdDbDictionaryPtr nod = namedObjects(OdDb::kForRead, drawing);
    if (nod.isNull()) return false;
    const OdString key(YLRC_FORMWORK_NAMES_KEY);
    const OdDbObjectId entry = nod->getAt(key);
    // The first name in a drawing creates the list. The dictionary was opened for reading, so it
    // is raised to write access just for setAt.
    if (entry.isNull()) {
      TZStringArrayPtr names = TZStringArray::createObject();
      names->appendString(name);
      nod->upgradeOpen();
      nod->setAt(key, names.get());
      nod->downgradeOpen();
      return true;
    }
    OdDbObjectPtr object;
    if (entry.openObject(object, OdDb::kForWrite) != eOk) return false;
    TZStringArrayPtr names = TZStringArray::cast(object);
    if (names.isNull()) return false;
    // With an element the name goes to putBackString on every call. Without one it is appended
    // only if no entry matches it exactly, case included, and a name already listed still counts
    // as success.
    if (!element.isNull())
      names->putBackString(name, element);
    else if (!listed(names.get(), name, true))
      names->appendString(name);
    return true;
  } catch (const OdError&) {
    return false;
  }
}

bool YlRcFormwork::deleteName(const char16_t* name, const OdDbObjectId& element, OdDbDatabase* drawing) {
  if (!name) return false;
  try {
    TZStringArrayPtr names = nameList(OdDb::kForWrite, drawing);
    if (names.isNull()) return false;
    // Mirrors appendName: takeString for a name tied to an element, removeString with exact case
    // otherwise.
    return element.isNull() ? names->removeString(name, true) : names->takeString(name, element);
  } catch (const OdError&) {
    return false;
  }
}

// Not a pure query: pruning comes first and writes to the working drawing's list, so a name that
// no model space formwork carries any more is not found. Case matters here, unlike in getNextName.
bool YlRcFormwork::findName(const char16_t* name) {
  PruneFormworkNames();
  if (!name) return false;
  TZStringArrayPtr names = nameList(OdDb::kForRead);
  return !names.isNull() && listed(names.get(), name, true);
}

// Gives the name itself if it is free, otherwise its base with the next free number. With "W3" and
// "W4" listed, "W3" yields "W5". The result is a copy the caller owns, and stays null for a null
// name or when there is no list.
void YlRcFormwork::getNextName(const char16_t* name, char16_t** out, OdDbDatabase* drawing) {
  *out = nullptr;
  if (!name) return;
  TZStringArrayPtr names = nameList(OdDb::kForRead, drawing);
  if (names.isNull()) return;
  // The listed names once, without regard to case: each candidate is then a lookup, not a walk.
  std::unordered_set<std::u16string> taken;
  for (int i = 0; i < names->numStrings(); ++i) {
    const char16_t* text = nullptr;
    if (names->getStringAt(static_cast<unsigned int>(i), text) && text) taken.insert(win::toUpper(text));
  }
  if (!taken.count(win::toUpper(name))) {
    *out = formwork::copyText(name);
    return;
  }
  std::u16string base(name);
  const long long number = SplitTrailingNumber(&base[0]);
  // The split only writes a terminator into the buffer. Without the resize the string would keep
  // its old length, and the digits would be appended behind an embedded null.
  base.resize(std::char_traits<char16_t>::length(base.c_str()));
  // Upper case serves the comparison only. The result keeps the caller's spelling, so "w1" with
  // "W1" listed gives "w2".
  const std::u16string upperBase = win::toUpper(base);
  // The sum is done in long long, so a clamped INT_MAX does not overflow. The last number tried is
  // 9998; if none is free, a copy of the given name is returned.
  for (long long i = number + 1 > 0 ? number + 1 : 1; i < kLastCandidate; ++i) {
    if (taken.count(upperBase + decimal(i))) continue;
    *out = copyOf(base + decimal(i));
    return;
  }
  *out = formwork::copyText(name);
}

// Counts up by one without looking at the list: "W3" gives "W4", "W" gives "W1" and null gives
// "1". A number clamped to INT_MAX starts again at 1.
void YlRcFormwork::getNewName(const char16_t* name, char16_t** out) {
  std::u16string base(name ? name : u"");
  const int number = SplitTrailingNumber(&base[0]);
  base.resize(std::char_traits<char16_t>::length(base.c_str()));
  *out = copyOf(base + decimal(number == INT_MAX ? 1 : static_cast<long long>(number) + 1));
}

// Adds to the array without clearing it. Each entry is a separate copy that the caller must free.
void YlRcFormwork::getNames(OdArray<void*>& out) {
  TZStringArrayPtr names = nameList(OdDb::kForRead);
  if (names.isNull()) return;
  for (int i = 0; i < names->numStrings(); ++i) {
    const char16_t* text = nullptr;
    if (names->getStringAt(static_cast<unsigned int>(i), text) && text) out.append(formwork::copyText(text));
  }
}

// ---- model space

char16_t* CollectModelSpaceFormworks(OdArray<OdDbObjectId>& ids, bool withNames) {
  // Cleared before anything can fail, so an early return leaves no ids from a previous call.
  ids.clear();
  OdDbDatabase* db = workingDatabase();
  if (!db) return nullptr;
  OdDbObjectPtr object;
  if (db->getModelSpaceId().openObject(object, OdDb::kForRead) != eOk) return nullptr;
  OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(object);
  if (space.isNull()) return nullptr;
  std::u16string joined;
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    PvReoDbObjectPointer<YlRcFormwork> formwork(it->objectId(), OdDb::kForRead);
    // Entities that do not open as a formwork are skipped.
    if (formwork.openStatus() != eOk) continue;
    ids.append(it->objectId());
    const char16_t* name = formwork.object()->getName();
    if (withNames && name && *name) joined.append(name).push_back(u'\n');
  }
  // Null means that no names were gathered, not that no formworks were found: the ids may still be
  // filled. Otherwise the caller releases the text with delete[].
  if (joined.empty()) return nullptr;
  auto* text = new char16_t[joined.size() + 1];
  std::char_traits<char16_t>::copy(text, joined.c_str(), joined.size() + 1);
  return text;
}

void PruneFormworkNames() {
  try {
    TZStringArrayPtr names = nameList(OdDb::kForWrite);
    if (names.isNull()) return;
    OdArray<OdDbObjectId> scratch;
    char16_t* joined = CollectModelSpaceFormworks(scratch, true);
    // A name is in use as a whole entry of the joined text.
    std::unordered_set<std::u16string> inUse;
    for (const char16_t* p = joined; p && *p;) {
      const char16_t* end = p;
      while (*end && *end != u'\n') ++end;
      // Collected names each end in a line break, so "A\nB\n" splits into "A" and "B".
      if (*end) inUse.emplace(p, end);
      p = *end ? end + 1 : end;
    }
    delete[] joined;
    // Removed together: one at a time each moved the names after it.
    std::vector<unsigned int> unused;
    for (int i = 0; i < names->numStrings(); ++i) {
      const char16_t* text = nullptr;
      if (!names->getStringAt(static_cast<unsigned int>(i), text) || !text) continue;
      // Exact comparison, so a listed "w1" is dropped when only "W1" is in use. With no named
      // formwork the set is empty and every readable entry goes.
      if (!inUse.count(text)) unused.push_back(static_cast<unsigned int>(i));
    }
    // The indexes were gathered while the list was unchanged, so they all refer to the same
    // positions.
    names->removeStringsAt(unused);
  } catch (const OdError&) {
  }
}

// ---- one formwork's name and class

void YlRcFormwork::setName(const char16_t* name) {
  // Comes before any change to the members, since this call also records the object's state for
  // undo.
  assertWriteEnabled();
  // Registered first: a refused name leaves the element its old one.
  if (name && !appendName(name, OdDbObjectId(), database())) throw YlRcException(nullptr, 0, nullptr, nullptr, kNameNotRegistered);
  // The previous name is released here but stays in the drawing's list until deleteName or a
  // pruning removes it. A null name clears the member without touching the list.
  FreeDwgText(m_name);
  m_name = name ? formwork::copyText(name) : nullptr;
}

void YlRcFormwork::setConcreteClass(const char16_t* concreteClass) {
  assertWriteEnabled();
  // Null keeps the current class, whereas setName takes null as a request to clear.
  if (!concreteClass) return;
  FreeDwgText(m_concreteClass);
  m_concreteClass = formwork::copyText(concreteClass);
}

const char16_t* YlRcFormwork::getConcreteClass() const {
  assertReadEnabled();
  // The element keeps ownership; the pointer is valid only until setConcreteClass replaces the
  // text.
  return m_concreteClass;
}

// Tells whether another cut of this formwork has the name, ignoring case. Passing a cut's own id
// as the exception lets it keep its name without clashing with itself.
bool YlRcFormwork::findCutName(const char16_t* name, const OdDbObjectId& except) const {
  if (!m_cuts || !name) return false;
  const OdString wanted(name);
  for (const OdDbObjectId& id : *m_cuts) {
    if (!except.isNull() && id == except) continue;
    PvReoDbObjectPointer<YlRcFormworkCut> cut(id, OdDb::kForRead, true);
    // Cuts that do not open or have no name cannot clash, so the search goes on past them.
    if (cut.openStatus() != eOk || !cut.object()->getName()) continue;
    if (wanted.iCompare(OdString(cut.object()->getName())) == 0) return true;
  }
  return false;
}
