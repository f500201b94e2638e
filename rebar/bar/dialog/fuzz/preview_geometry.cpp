// Two bar definitions made from the bytes (vertices, arc flags, side directions and offsets, covers, a
// turn of the base matrix, the shape code with its suffix and the catalogue number), previewed as the
// dialogs do: GetBarPoints over the first mark, alone or with the second as its pair, and BarForGL over
// both. Nothing may crash or escape the exports, and what they send stays within a bound of the
// vertices (an arc is at most 33 samples).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "BarPreviewGeometry.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarItems.h"
#include "fuzz_host.h"
#include "win/msgbox.h"

namespace {

size_t g_sent = 0;

void onPoint(OdGePoint3d*, bool) { ++g_sent; }
void onSegment(OdGePoint3d*, OdGePoint3d*, bool, bool) { ++g_sent; }
void onAxis(OdGePoint3d*) { ++g_sent; }

class Bytes {
public:
  Bytes(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
  uint8_t byte() { return m_at < m_size ? m_data[m_at++] : 0; }
  // A coordinate of a bar in metres: -3.2768 to 3.2767 in steps of 0.1 mm.
  double coordinate() {
    const int16_t raw = static_cast<int16_t>(byte() | byte() << 8);
    return raw / 10000.0;
  }
  // A unit-ish direction component: -1, 0 or 1, or a small fraction.
  double component() { return static_cast<int8_t>(byte()) / 64.0; }

private:
  const uint8_t* m_data;
  size_t m_size;
  size_t m_at = 0;
};

const char16_t* const kCodes[] = {u"", u"T10", u"D1", u"TT2", u"TT3", u"TT4", u"TP5", u"A1", u"tt2"};
const char16_t* const kSuffixes[] = {u"", u";1", u";2", u";1,2", u";2,1", u";x", u";", u";1,1"};
const int32_t kShapes[] = {0, 18, 23, 25, 26, 27, 54, 21};

// One definition filed under the mark; the number of vertices made, 0 when the definition refused them.
int StoreDefinition(OdDbDatabase* db, int32_t mark, Bytes& in) {
  const int count = 1 + in.byte() % 9;
  const uint8_t code = in.byte(), kind = in.byte();
  YlRcBarVertexArray vertices;
  OdGePoint3d first;
  bool previousArc = false;
  for (int i = 0; i < count; ++i) {
    const uint8_t flags = in.byte();
    OdGePoint3d p(in.coordinate(), in.coordinate(), flags & 4 ? in.coordinate() : 0.0);
    if (i == 0) first = p;
    // A closed bar comes back onto its first point.
    if (i == count - 1 && (kind & 0x80)) p = first;
    const OdGeVector3d direction(in.component(), in.component(), 0.0);
    const double offset = in.byte() / 2000.0;
    // Two vertices in a row never both start an arc.
    const bool arc = (flags & 1) && !previousArc;
    previousArc = arc;
    vertices.append(new YlRcBarVertex(p, direction, offset, arc));
  }
  OdGeMatrix3d base;
  base.setToRotation(in.byte() / 40.0, OdGeVector3d::kZAxis);
  const OdGeVector3d coverStart(in.component(), in.component(), 0), coverEnd(in.component(), in.component(), 0);
  YlRcBarAnchor anchor(OdGeVector3d(1, 0, 0), 0, in.byte() / 16.0, 0.0, 0.0, 0.0);
  const std::u16string name = std::u16string(kCodes[code % 9]) + kSuffixes[kind % 8];
  try {
    YlRcBarDefinitionPtr d(
        new YlRcBarDefinition(&vertices, base, OdGePoint3d::kOrigin, coverStart, coverEnd, &anchor, &anchor,
                              in.byte() / 2000.0, in.byte() / 2000.0, 0.01, u"B500B", 0.0, 0.0, 0.0, u"1",
                              kShapes[(kind >> 3) % 8], -1, true, -1, 0, name.c_str(), -1.0, -1.0),
        kOdRxObjAttach);
    const char16_t text[2] = {static_cast<char16_t>(u'0' + mark), 0};
    if (d->setNrItemSimple(text) != 0) return 0;
    OdDbObjectId id;
    if (YlRcBarItems(db).mergeDef(d.get(), id) != 0) return 0;
  } catch (...) {
    return 0;  // a definition the kit refuses is no input for the preview
  }
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  StartFuzzHost();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!StartFuzzHost()) __builtin_trap();  // the seed replay runner does not call the initialiser
  Bytes in(data, size);
  const uint8_t call = in.byte();
  OdDbDatabasePtr db = OdDbDatabase::create();
  OdDbDatabase* previous = oddbHostAppServices()->workingDatabase();
  oddbHostAppServices()->setWorkingDatabase(db.get());
  const int vertices = StoreDefinition(db.get(), 1, in) + StoreDefinition(db.get(), 2, in);
  const int32_t marks[2] = {1, call & 1 ? 2 : 1};
  g_sent = 0;
  try {
    GetBarPoints(marks, call & 2 ? 2 : 1, &onPoint, &onSegment);
    BarForGL(1, &onAxis);
    BarForGL(2, &onAxis);
  } catch (...) {
    __builtin_trap();  // the exports answer with results, never with exceptions
  }
  // Outline segments, markers and axis points of one preview and two axes: at most 33 samples an arc.
  if (g_sent > static_cast<size_t>(4 * 34 * (vertices + 2) + 16)) __builtin_trap();
  win::msgBoxClear();
  oddbHostAppServices()->setWorkingDatabase(previous);
  StopFuzzHostAtExit();
  return 0;
}
