// The description plug-in's crossing selection answering from a script: each call takes the next result
// and, for result 0, hands back the scripted id (none for a null id) and, when set with PickAt, a pick
// point and a marker. The test holds the module loaded and sets the script.
#include <cstdint>
#include <vector>

#include "DbObjectId.h"
#include "Ge/GePoint3d.h"
#include "OdArray.h"

class OdDbEntity;
class OdRxClass;

namespace {
std::vector<int32_t> results;
size_t next = 0;
OdDbObjectId picked;
std::vector<OdRxClass*> classesSeen;
OdGePoint3d pickPoint;
int32_t pickMarker = 0;
bool withMarker = false;
}  // namespace

extern "C" __attribute__((visibility("default"))) void PickAt(double x, double y, double z, int32_t marker,
                                                               int32_t hasMarker) {
  pickPoint.set(x, y, z);
  pickMarker = marker;
  withMarker = hasMarker != 0;
}

extern "C" __attribute__((visibility("default"))) void PickScript(const int32_t* answers, int32_t count,
                                                                   OdDbObjectId id) {
  results.assign(answers, answers + count);
  next = 0;
  picked = id;
  classesSeen.clear();
  pickPoint.set(0, 0, 0);
  withMarker = false;
}

extern "C" __attribute__((visibility("default"))) int32_t PickCalls() { return static_cast<int32_t>(next); }
// The class asked for and the further ones of the last call.
extern "C" __attribute__((visibility("default"))) OdRxClass* PickClass(int32_t i) {
  return i < static_cast<int32_t>(classesSeen.size()) ? classesSeen[i] : nullptr;
}

extern "C" __attribute__((visibility("default"))) int32_t SelectByCrossing(
    const char16_t*, OdDbObjectIdArray* ids, OdGePoint3d* point, bool (*)(OdDbEntity*, void*), void*, int32_t,
    OdRxClass* objectClass, int32_t, int32_t, OdArray<OdRxClass*>* further, const char16_t*, char16_t*,
    OdArray<int32_t>* markers, int32_t, int32_t*, int32_t) {
  classesSeen.assign(1, objectClass);
  if (further)
    for (OdRxClass* c : *further) classesSeen.push_back(c);
  const int32_t result = next < results.size() ? results[next] : 372;
  ++next;
  if (result != 0) return result;
  if (ids && !picked.isNull()) ids->append(picked);
  if (markers && withMarker) markers->append(pickMarker);
  if (point) *point = pickPoint;
  return result;
}
