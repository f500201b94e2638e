// DGN v7 design files: the writer of a database's default model and the bounded reader.
//
// Words are little-endian; 32-bit integers are stored high word first (the PDP order of the format),
// doubles in VAX D format. Every element starts with 18 words: type and level, words to follow, the range
// (six 32-bit values offset by 2^31), graphic group, the index of the attribute data, properties and
// symbology.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "DgElements.h"
#include "DgV7File.h"
#include "OdString.h"
#include "RxObjectImpl.h"

namespace {
// Converts between a database and the bytes of a v7 design file. A Writer numbers the levels,
// measures the model, picks a resolution, then appends control block, colour table, reference
// attachments and elements to one buffer. Compound elements are written header first, and their
// counts and lengths are patched in once the components are there. odDgReadV7 walks the same
// layout, checks lengths as it goes, turns file units into master units and hands elements to a
// sink in file order. odDgDatabaseOfV7 builds a database from the reference attachments among
// them.
constexpr size_t kHeaderBytes = 36;
// Size of the control block written, 768 words. The reader asks for at least this many bytes
// before it looks at a field.
constexpr size_t kTcbBytes = 1536;
// Bit of the properties word that says linkages follow the body: finish sets it, and readLinkages
// reads nothing without it.
constexpr OdUInt16 kAttributesPresent = 0x0800;
// The longest point list put into one line string or shape; writeVertices splits longer chains.
constexpr size_t kMaxVertices = 101;
// Limits the nesting of shared cells, and with it the recursion through their definitions.
constexpr int kMaxCellDepth = 16;
// The elements written (and measured) inside shared cells in one file at most, nested ones included: cells
// that each place the next many times would fill the file without end. About 50 MB of elements.
constexpr size_t kMaxInCells = 1000000;

// Byte order helpers.
void put16(OdUInt8* p, OdUInt16 v) {
  p[0] = OdUInt8(v & 0xFF);
  p[1] = OdUInt8(v >> 8);
}
OdUInt16 get16(const OdUInt8* p) { return OdUInt16(p[0] | (p[1] << 8)); }
// 0x12345678 is stored as 34 12 78 56: high word first, and within each word the low byte first.
void put32(OdUInt8* p, OdUInt32 v) {
  p[0] = OdUInt8(v >> 16);
  p[1] = OdUInt8(v >> 24);
  p[2] = OdUInt8(v);
  p[3] = OdUInt8(v >> 8);
}
OdUInt32 get32(const OdUInt8* p) {
  return OdUInt32(p[2]) | (OdUInt32(p[3]) << 8) | (OdUInt32(p[0]) << 16) | (OdUInt32(p[1]) << 24);
}
// Rearranges the IEEE bits into sign, 8-bit exponent and 55-bit fraction. For 1.0 the exponent
// goes from 1023 to 129 and the bits become 0x4080000000000000, stored as 80 40 followed by six
// zero bytes.
void putDouble(OdUInt8* p, double value) {
  OdUInt64 bits;
  std::memcpy(&bits, &value, 8);
  OdUInt64 sign = bits >> 63;
  int exponent = int((bits >> 52) & 0x7FF);
  OdUInt64 mantissa = bits & ((OdUInt64(1) << 52) - 1);
  OdUInt64 vax = 0;
  // VAX reads the mantissa as 0.1f where IEEE reads 1.f, and its bias is 128, so 129 takes the
  // place of 1023.
  int vexp = exponent - 1023 + 129;
  // Zero, IEEE subnormals and magnitudes below 2^-128 fail this test and are stored as all zero
  // bits, which also drops the sign of -0.0.
  if (exponent != 0 && exponent != 0x7FF && vexp > 0) {
    // The format ends near 1.7e38. Larger values are pinned to its largest number, since a bigger
    // exponent would run into the sign bit.
    if (vexp > 255) vexp = 255, mantissa = (OdUInt64(1) << 52) - 1;
    vax = (sign << 63) | (OdUInt64(vexp) << 55) | (mantissa << 3);
  } else if (exponent == 0x7FF) {
    // Infinity and NaN become the largest magnitude, with their sign kept.
    vax = (sign << 63) | (OdUInt64(255) << 55) | (((OdUInt64(1) << 52) - 1) << 3);
  }
  put32(p, OdUInt32(vax >> 32));
  put32(p + 4, OdUInt32(vax));
}
double getDouble(const OdUInt8* p) {
  OdUInt64 vax = (OdUInt64(get32(p)) << 32) | get32(p + 4);
  int vexp = int((vax >> 55) & 0xFF);
  // An exponent of 0 reads as 0.0 whatever the other bits hold.
  if (vexp == 0) return 0.0;
  // The low three fraction bits find no room in an IEEE double and are cut off, not rounded.
  // Numbers from putDouble have zeros there and lose nothing.
  OdUInt64 bits = (vax & (OdUInt64(1) << 63)) | (OdUInt64(vexp - 129 + 1023) << 52) | ((vax >> 3) & ((OdUInt64(1) << 52) - 1));
  double d;
  std::memcpy(&d, &bits, 8);
  return d;
}

// A character's position in this string is its code, so the order must not change.
const char kRad50[] = " ABCDEFGHIJKLMNOPQRSTUVWXYZ$.?0123456789";
// Packs three characters in base 40, with spaces past the end of the text: "ABC" gives (1 * 40 +
// 2) * 40 + 3 = 1683. A cell name takes two such words, one from character 0 and one from
// character 3.
OdUInt16 rad50(const OdString& text, int from) {
  OdUInt16 v = 0;
  for (int i = from; i < from + 3; ++i) {
    OdChar c = i < text.getLength() ? text.getAt(i) : u' ';
    if (c >= u'a' && c <= u'z') c = OdChar(c - u'a' + u'A');
    // Characters beyond ASCII are not looked up and count as 0, the code of a space.
    const char* at = c < 128 ? std::strchr(kRad50, char(c)) : nullptr;
    v = OdUInt16(v * 40 + (at && c ? at - kRad50 : 0));
  }
  return v;
}
void appendRad50(OdString& out, OdUInt16 v) {
  // A file can hold words from 64000 up, for which the first quotient is 40, one past the last
  // code; the % 40 brings it back to 0.
  char c[3] = {kRad50[(v / 1600) % 40], kRad50[(v / 40) % 40], kRad50[v % 40]};
  for (char ch : c) out += OdChar(ch);
}

OdString trimmed(const OdString& s) {
  // Strips spaces at the end, where fixed-width names are padded. A name of spaces alone becomes
  // empty.
  int n = s.getLength();
  while (n > 0 && s.getAt(n - 1) == u' ') --n;
  return OdString(s.c_str(), n);
}

// The rotation part of m with its columns made unit length (what arcs keep of a placement).
OdGeMatrix3d unitColumns(const OdGeMatrix3d& m, double& xScale, double& yScale) {
  OdGeMatrix3d r;
  double len[3];
  for (int c = 0; c < 3; ++c) {
    // The length of a column is the scale along that axis: a placement that doubles x gives xScale
    // = 2 and an x column of length 1.
    len[c] = std::sqrt(m(0, c) * m(0, c) + m(1, c) * m(1, c) + m(2, c) * m(2, c));
    // A column of zero length cannot be normalised and takes the identity's column instead, which
    // avoids a division by zero.
    for (int row = 0; row < 3; ++row) r(row, c) = len[c] > 0 ? m(row, c) / len[c] : (row == c ? 1.0 : 0.0);
  }
  xScale = len[0], yScale = len[1];
  return r;
}

// Display attributes already cut down to what the element header holds: level up to 63, one byte
// of colour, weight up to 31, style up to 7. No by-level value is left in them.
struct Symbology {
  OdUInt8 level = 1, color = 0, weight = 0, style = 0;
};

// Good for one run: the buffer is moved out at the end, and the counters and warning sets are not
// reset.
class Writer {
public:
  explicit Writer(OdDgDatabase* db) : m_db(db) {}

  std::vector<OdUInt8> run() {
    if (!m_db) throw OdError(eNullObjectPointer);
    m_model = OdDgModel::cast(m_db->getDefaultModelId().openObject().get());
    if (m_model.isNull()) throw OdError(eNotApplicable, OdString(u"The database has no default model"));
    // The order of these calls matters. Symbology needs the level map, and the control block and
    // all coordinates need the scale that chooseResolution sets.
    loadLevels();
    chooseResolution();
    writeTcb();
    writeColorTable();
    for (const OdDgElementId& id : m_model->controlElementIds()) writeReference(id);
    for (const OdDgElementId& id : m_model->elementIds()) writeElement(id, OdGeMatrix3d(), false, 0);
    // Two 0xFF bytes are the end marker at which odDgReadV7 stops.
    m_out.push_back(0xFF);
    m_out.push_back(0xFF);
    return std::move(m_out);
  }

private:
  // The number a level gets in the file, with the symbology that by-level elements take from it.
  struct Level {
    OdUInt8 number = 1;
    OdUInt32 color = 0, weight = 0;
    OdInt32 style = 0;
  };

  void warn(const OdString& text) {
    // Without application services the warning is dropped and writing goes on.
    if (m_db->appServices()) m_db->appServices()->warning(text);
  }

  // "Default" is level 1; the other levels follow in table order, and those past 63 share level 63.
  void loadLevels() {
    OdDgLevelTablePtr table = m_db->getLevelTable();
    // With no table the map stays empty, and symbologyOf puts elements on level 1.
    if (table.isNull()) return;
    int next = 2;
    bool warned = false;
    for (const OdDgElementId& id : table->recordIds()) {
      OdDgLevelTableRecordPtr r = OdDgLevelTableRecord::cast(id.openObject().get());
      if (r.isNull()) continue;
      Level level{1, r->getElementColorIndex(), r->getElementLineWeight(), r->getElementLineStyleEntryId()};
      if (r->getEntryId() != OdDg::kDefaultLevelEntryId) {
        // Sixty-two levels fill the numbers 2 to 63. The next one finds next at 64 and brings the
        // warning, once for the whole table.
        if (next > 63 && !warned) {
          warn(OdString(u"A v7 design file has 63 levels: level \"") + r->getName() +
               u"\" and the levels after it are written on level 63");
          warned = true;
        }
        level.number = OdUInt8(std::min(next++, 63));
      }
      m_levels[r->getEntryId()] = level;
    }
  }

  Symbology symbologyOf(const OdDgGraphicsElement& e) const {
    Symbology s;
    Level level;
    // An entry id that is not in the map keeps the defaults of Level: number 1, with colour,
    // weight and style 0.
    if (auto it = m_levels.find(e.getLevelEntryId()); it != m_levels.end()) level = it->second;
    s.level = level.number;
    OdUInt32 color = e.getColorIndex() == OdDg::kColorByLevel ? level.color : e.getColorIndex();
    // The header has one byte for the colour; an index that does not fit becomes 0.
    s.color = color <= 255 ? OdUInt8(color) : 0;
    OdUInt32 weight = e.getLineWeight() == OdDg::kLineWeightByLevel ? level.weight : e.getLineWeight();
    // Values from kLineWeightByCell up are written as 0. Below that, 31 is the most the header's
    // five bits hold, so 40 becomes 31.
    s.weight = weight >= OdDg::kLineWeightByCell ? 0 : OdUInt8(std::min<OdUInt32>(weight, 31));
    OdInt32 style = e.getLineStyleEntryId() == OdDg::kLineStyleByLevel ? level.style : e.getLineStyleEntryId();
    // Three bits hold the style. Ids outside 0 to 7, negative ones included, are written as 0.
    s.style = style >= 0 && style <= 7 ? OdUInt8(style) : 0;
    return s;
  }

  // The largest coordinate of the model, in UORs, so that a resolution can be chosen that holds it.
  void extentOf(const OdDgElementId& id, const OdGeMatrix3d& place, int depth, double& extent) {
    // Counted as writeElement counts, before the element is opened, so measuring and writing give
    // up at the same element.
    if (depth > 0 && ++m_measuredInCells > kMaxInCells) return;
    OdDgElementPtr e = id.openObject();
    if (e.isNull()) return;
    auto grow = [&](OdGePoint3d p, double radius) {
      p.transformBy(place);
      // The radius widens the three axes alike, so the orientation of an arc or a text need not be
      // worked out.
      extent = std::max({extent, std::fabs(p.x) + radius, std::fabs(p.y) + radius, std::fabs(p.z) + radius});
    };
    if (auto l = odDgKindOf<OdDgLine3d>(e.get()); !l.isNull()) {
      grow(l->getStartPoint(), 0), grow(l->getEndPoint(), 0);
    } else if (auto l2 = odDgKindOf<OdDgLine2d>(e.get()); !l2.isNull()) {
      grow(OdGePoint3d(l2->getStartPoint().x, l2->getStartPoint().y, 0), 0);
      grow(OdGePoint3d(l2->getEndPoint().x, l2->getEndPoint().y, 0), 0);
    } else if (auto a2 = odDgKindOf<OdDgArc2d>(e.get()); !a2.isNull()) {
      double sx, sy;
      unitColumns(place, sx, sy);
      // The larger axis is multiplied by the larger scale, because the arc's own rotation is not
      // looked at here.
      grow(OdGePoint3d(a2->getOrigin().x, a2->getOrigin().y, 0),
           std::max(std::fabs(a2->getPrimaryAxis()), std::fabs(a2->getSecondaryAxis())) * std::max(sx, sy));
    } else if (auto s = odDgKindOf<OdDgLineString3d>(e.get()); !s.isNull()) {
      for (const OdGePoint3d& p : s->vertices()) grow(p, 0);
    } else if (auto a = odDgKindOf<OdDgEllipse3d>(e.get()); !a.isNull()) {
      double sx, sy;
      unitColumns(place, sx, sy);
      grow(a->getOrigin(), std::max(std::fabs(a->getPrimaryAxis()) * sx, std::fabs(a->getSecondaryAxis()) * sy));
    } else if (auto t = odDgKindOf<OdDgText3d>(e.get()); !t.isNull()) {
      grow(t->getOrigin(), textReach(*t));
    } else if (auto tag = odDgKindOf<OdDgTagElement>(e.get()); !tag.isNull()) {
      grow(tag->getOrigin(), 0);
      grow(tag->getOrigin() + tag->getOffset(), std::fabs(tag->getHeightMultiplier()) * (std::min(tag->getString().getLength(), 255) + 2));
    } else if (auto node = odDgKindOf<OdDgTextNode3d>(e.get()); !node.isNull()) {
      grow(node->getOrigin(), 0);
      // Components pass depth on unchanged: it counts the shared cells around an element, not
      // plain cells or text nodes.
      for (const OdDgElementId& part : node->componentIds()) extentOf(part, place, depth, extent);
    } else if (auto c = odDgKindOf<OdDgComplexCurve>(e.get()); !c.isNull()) {
      if (auto cell = odDgKindOf<OdDgCellHeader3d>(e.get()); !cell.isNull()) grow(cell->getOrigin(), 0);
      for (const OdDgElementId& part : c->componentIds()) extentOf(part, place, depth, extent);
    } else if (auto r = odDgKindOf<OdDgSharedCellReference>(e.get()); !r.isNull() && depth < kMaxCellDepth) {
      grow(r->getOrigin(), 0);
      OdDgSharedCellDefinitionPtr def = definitionOf(*r);
      if (!def.isNull() && enter(def.get())) {
        for (const OdDgElementId& part : def->componentIds()) extentOf(part, place * placementOf(*r, *def), depth + 1, extent);
        // Pairs with the successful enter above. Without it, the next reference to this definition
        // would be taken for a cycle.
        m_cells.pop_back();
      }
    }
  }

  // How far a text reaches from its origin: its characters' widths and its height.
  static double textReach(const OdDgText3d& t) {
    // A length multiplier of 0 means as wide as high. Ten characters of width 5 and height 8 reach
    // 5 * 11 + 8 = 63, a distance that holds however the text is turned.
    const double width = std::fabs(t.getLengthMultiplier() != 0.0 ? t.getLengthMultiplier() : t.getHeightMultiplier());
    return width * (std::min(t.getText().getLength(), 255) + 1) + std::fabs(t.getHeightMultiplier());
  }

  // Enters the definition for the walk through it; false, entering nothing, for one the walk is inside
  // already (a definition that holds itself).
  bool enter(const OdDgSharedCellDefinition* def) {
    if (std::find(m_cells.begin(), m_cells.end(), def->elementId()) != m_cells.end()) return false;
    // The caller pops this entry after the walk, and does so only when the result was true.
    m_cells.push_back(def->elementId());
    return true;
  }

  OdDgSharedCellDefinitionPtr definitionOf(const OdDgSharedCellReference& r) const {
    // The reference names its definition, so the lookup goes by name. A missing table or an id
    // that does not lead to a definition gives a null pointer, which callers test.
    OdDgSharedCellDefinitionTablePtr table = m_db->getSharedCellDefinitionTable();
    if (table.isNull()) return OdDgSharedCellDefinitionPtr();
    return OdDgSharedCellDefinition::cast(table->getAt(r.getDefinitionName()).openObject().get());
  }
  static OdGeMatrix3d placementOf(const OdDgSharedCellReference& r, const OdDgSharedCellDefinition& def) {
    // Applied from right to left: the definition's origin moves to zero, the reference's matrix
    // acts about it, and the result moves to the reference's origin. With a definition origin of
    // (10, 0), a reference at (100, 50) and an identity matrix, the point (12, 0) lands on (102,
    // 50).
    return OdGeMatrix3d::translation(r.getOrigin().asVector()) * r.getTransformation() *
           OdGeMatrix3d::translation(-def.getOrigin().asVector());
  }

  // File UORs per master unit: the model's, divided by the smallest power of ten that keeps every
  // coordinate within 32 bits, made a whole number of sub units of whole UORs.
  void chooseResolution() {
    double modelUorm = m_model->uorPerMasterUnit();
    // Written as a negated comparison so that NaN is refused along with zero and negative values.
    if (!(modelUorm > 0.0) || !std::isfinite(modelUorm)) throw OdError(eInvalidInput, OdString(u"The model has no unit resolution"));
    double extent = 0.0;
    for (const OdDgElementId& id : m_model->elementIds()) extentOf(id, OdGeMatrix3d(), 0, extent);
    OdGePoint3d go = m_model->getGlobalOrigin();
    extent = std::max({extent, std::fabs(go.x), std::fabs(go.y), std::fabs(go.z)});
    // A unit's size in metres is denominator over numerator: 1000 units to the metre with a
    // denominator of 1 gives 0.001.
    double masterInMetres = m_model->getMasterUnit().denominator / m_model->getMasterUnit().numerator;
    double subInMetres = m_model->getSubUnit().denominator / m_model->getSubUnit().numerator;
    double subPerMaster = std::round(masterInMetres / subInMetres);
    // A sub unit more than twice the master rounds to 0, and NaN fails the comparison. Both fall
    // back to one sub unit a master, so the number fits its 32-bit field.
    if (!(subPerMaster >= 1.0) || subPerMaster > 2147483647.0) subPerMaster = 1.0;
    const double limit = 2147483647.0;
    double divisor = 1.0;
    for (int k = 0; k < 40; ++k, divisor *= 10.0) {
      // There is at least one UOR a sub unit, so the file can be finer than the model: 10 UORs a
      // master with 1000 sub units gives 1000 in the file and a factor of 100.
      double uorPerSub = std::max(1.0, std::round(modelUorm / divisor / subPerMaster));
      double fileUorm = uorPerSub * subPerMaster;
      // Too many UORs for the 32-bit field; the next divisor may bring it down.
      if (uorPerSub > limit) continue;
      // With 1000000 UORs a master, 1000 sub units and an extent of 5e9, the first round needs 5e9
      // and fails. The second, with 100 UORs a sub unit, needs 5e8 and is taken, so m_toFile is
      // 0.1.
      if (extent / modelUorm * fileUorm <= limit) {
        m_subPerMaster = OdInt32(subPerMaster);
        m_uorPerSub = OdInt32(uorPerSub);
        m_toFile = fileUorm / modelUorm;
        return;
      }
      // Larger divisors change nothing once a sub unit is a single UOR, so the coordinates cannot
      // be made to fit.
      if (uorPerSub == 1.0) break;
    }
    throw OdError(eOutOfRange, OdString(u"The drawing's coordinates do not fit a v7 design file"));
  }

  OdInt32 raw(double uor) const {
    // Converts model UORs to whole file UORs. Non-finite values become 0 and the rest are clamped,
    // because an out-of-range conversion to an integer is undefined.
    double v = std::round(uor * m_toFile);
    return OdInt32(std::clamp(std::isfinite(v) ? v : 0.0, -2147483647.0, 2147483647.0));
  }

  void writeTcb() {
    std::vector<OdUInt8> tcb(kTcbBytes, 0);
    // Type 9, with level 8 in the low six bits of the first byte: one of the two openings that the
    // reader accepts.
    tcb[0] = 0xC8, tcb[1] = 0x09;
    // Words that follow the first two: 1536 / 2 - 2 = 766. The reader adds the two again to find
    // the next element.
    put16(&tcb[2], OdUInt16(kTcbBytes / 2 - 2));
    put16(&tcb[30], OdUInt16((kTcbBytes - 32) / 2));
    put32(&tcb[1112], OdUInt32(m_subPerMaster));
    put32(&tcb[1116], OdUInt32(m_uorPerSub));
    // A unit name has two bytes here. A shorter name is padded with spaces, a longer one is cut,
    // and a character beyond ASCII becomes a question mark.
    auto name2 = [&](size_t at, const OdString& name) {
      for (int i = 0; i < 2; ++i) {
        OdChar c = i < name.getLength() ? name.getAt(i) : u' ';
        tcb[at + size_t(i)] = c < 128 ? OdUInt8(c) : OdUInt8('?');
      }
    };
    name2(1120, m_model->getMasterUnit().name);
    name2(1122, m_model->getSubUnit().name);
    // Marks the file as 3D. The reader then expects three coordinates a point and quaternions,
    // which is what the element writers below produce.
    tcb[1214] |= 0x40;
    OdGePoint3d go = m_model->getGlobalOrigin();
    // In file UORs like the coordinates, but kept as a double and not rounded.
    putDouble(&tcb[1240], go.x * m_toFile);
    putDouble(&tcb[1248], go.y * m_toFile);
    putDouble(&tcb[1256], go.z * m_toFile);
    m_out.insert(m_out.end(), tcb.begin(), tcb.end());
  }

  void writeColorTable() {
    OdDgColorTablePtr colors = m_db->getColorTable();
    if (colors.isNull()) return;
    // The header's 36 bytes, two bytes left at zero, then 256 colours of three bytes: 806 bytes,
    // so 401 words to follow.
    std::vector<OdUInt8> e(38 + 768, 0);
    e[0] = 1, e[1] = OdDgV7Element::kColorTable;
    put16(&e[2], OdUInt16(e.size() / 2 - 2));
    put16(&e[30], OdUInt16((e.size() - 32) / 2));
    const std::vector<OdUInt32>& palette = colors->palette();
    // The table starts with colour 255 (the background), then colours 0 to 254.
    for (size_t i = 0; i < 256; ++i) {
      // The index is 255 for i = 0, 0 for i = 1 and 254 for i = 255; the reader uses the same
      // mapping. The palette has to hold 256 entries.
      OdUInt32 c = palette[(i + 255) % 256];
      e[38 + 3 * i] = OdUInt8(c >> 16), e[39 + 3 * i] = OdUInt8(c >> 8), e[40 + 3 * i] = OdUInt8(c);
    }
    m_out.insert(m_out.end(), e.begin(), e.end());
  }

  // An element under construction: header, body, then the linkages.
  struct Record {
    std::vector<OdUInt8> bytes;
    // The ends start inverted, so the first call of range sets both. lo above hi marks a record
    // that has no point yet.
    OdInt32 lo[3] = {INT32_MAX, INT32_MAX, INT32_MAX}, hi[3] = {INT32_MIN, INT32_MIN, INT32_MIN};
    void range(OdInt32 x, OdInt32 y, OdInt32 z, OdInt32 r = 0) {
      // The sums are made in 64 bits, so adding the radius to a coordinate near the limit is
      // clamped and does not overflow.
      OdInt64 v[3] = {x, y, z};
      for (int i = 0; i < 3; ++i) {
        lo[i] = OdInt32(std::max<OdInt64>(INT32_MIN + 1, std::min<OdInt64>(lo[i], v[i] - r)));
        hi[i] = OdInt32(std::min<OdInt64>(INT32_MAX, std::max<OdInt64>(hi[i], v[i] + r)));
      }
    }
    void add32(OdInt32 v) {
      // The position is kept as an index because resize may move the bytes.
      size_t at = bytes.size();
      bytes.resize(at + 4);
      put32(&bytes[at], OdUInt32(v));
    }
    void add16(OdUInt16 v) {
      size_t at = bytes.size();
      bytes.resize(at + 2);
      put16(&bytes[at], v);
    }
    void addDouble(double v) {
      size_t at = bytes.size();
      bytes.resize(at + 8);
      putDouble(&bytes[at], v);
    }
  };

  // Fills the part of the header that is known at the start; finish adds range, lengths and
  // properties. complex is true for a component of another element and goes into the top bit of
  // the first byte.
  Record start(OdUInt8 type, const Symbology& s, bool complex) {
    Record r;
    r.bytes.assign(kHeaderBytes, 0);
    r.bytes[0] = OdUInt8((s.level & 0x3F) | (complex ? 0x80 : 0));
    r.bytes[1] = type;
    // The weight takes the upper five bits and the style the lower three: weight 2 with style 3
    // gives 19.
    r.bytes[34] = OdUInt8((s.weight << 3) | (s.style & 7));
    r.bytes[35] = s.color;
    return r;
  }

  void addPoint(Record& r, OdGePoint3d p, const OdGeMatrix3d& place) {
    p.transformBy(place);
    // The same rounded numbers go into the body and the range, so the box fits the coordinates as
    // stored.
    OdInt32 x = raw(p.x), y = raw(p.y), z = raw(p.z);
    r.add32(x), r.add32(y), r.add32(z);
    r.range(x, y, z);
  }

  // Closes the record: range, attribute index, linkages, words to follow.
  void finish(Record& r, const OdDgElement& e) {
    // A record without points, such as the header of a complex string, gets an empty box at zero;
    // writeComplex replaces it once there are components.
    if (r.lo[0] > r.hi[0]) r.range(0, 0, 0);
    for (int i = 0; i < 3; ++i) {
      // Flipping the top bit adds the offset of 2^31: -1 is stored as 0x7FFFFFFF and 0 as
      // 0x80000000.
      put32(&r.bytes[4 + 4 * i], OdUInt32(r.lo[i]) ^ 0x80000000u);
      put32(&r.bytes[16 + 4 * i], OdUInt32(r.hi[i]) ^ 0x80000000u);
    }
    if (r.bytes.size() % 2) r.bytes.push_back(0);
    // Taken before the linkages are appended, because it tells where they begin, in words counted
    // from byte 32. A line of 60 bytes gives 14, and readLinkages gets back to 32 + 28 = 60.
    put16(&r.bytes[30], OdUInt16((r.bytes.size() - 32) / 2));
    OdUInt16 properties = 0;
    for (const OdDgAttributeLinkage& l : e.linkages()) {
      // Line-style modifications refer to named line styles, which a v7 file does not have.
      if (l.primaryId == OdDgAttributeLinkage::kLineStyleModification) continue;
      // Three words of head, for size, id and byte length, plus the data rounded up to words. Five
      // bytes of data make 6 words, and the first word is then 0x1005.
      size_t words = 3 + (l.data.size() + 1) / 2;
      // The low byte of the first word holds words - 1, hence the limit of 256. The limit of
      // 131000 bytes keeps the element within its 16-bit count of words to follow.
      if (words > 256 || r.bytes.size() + 2 * words > 131000) {
        warn(OdString().format(u"A linkage of %u bytes does not fit a v7 element and is left out", unsigned(l.data.size())));
        continue;
      }
      r.add16(OdUInt16((words - 1) | 0x1000));
      r.add16(l.primaryId);
      // The exact byte count lets the reader drop the padding byte.
      r.add16(OdUInt16(l.data.size()));
      r.bytes.insert(r.bytes.end(), l.data.begin(), l.data.end());
      if (l.data.size() % 2) r.bytes.push_back(0);
      // Set after a linkage has really been written, so an element whose linkages were all left
      // out does not claim to have some.
      properties = kAttributesPresent;
    }
    put16(&r.bytes[32], properties);
    // Comes last because it counts the linkages as well.
    put16(&r.bytes[2], OdUInt16(r.bytes.size() / 2 - 2));
  }

  // Writes an element (and its components) and answers how many elements it wrote.
  size_t emit(Record& r, const OdDgElement& e) {
    // The bytes go to the output at once, so components emitted afterwards land behind their
    // header.
    finish(r, e);
    m_out.insert(m_out.end(), r.bytes.begin(), r.bytes.end());
    return 1;
  }

  // Picks a writer by the element's class. A result of 0 means nothing was written, and the
  // compound writers then leave the element out of their counts. place maps the element's own
  // coordinates to the model's.
  size_t writeElement(const OdDgElementId& id, const OdGeMatrix3d& place, bool complex, int depth) {
    if (depth > 0 && ++m_writtenInCells > kMaxInCells) {
      // The counter keeps rising past the limit and passes this value once, so there is one
      // warning a file.
      if (m_writtenInCells == kMaxInCells + 1)
        warn(OdString().format(u"The shared cells place more than %u elements: those past them are left out",
                               unsigned(kMaxInCells)));
      return 0;
    }
    OdDgElementPtr e = id.openObject();
    OdDgGraphicsElementPtr g = odDgKindOf<OdDgGraphicsElement>(e.get());
    if (g.isNull()) return 0;
    Symbology s = symbologyOf(*g);
    if (auto l = odDgKindOf<OdDgLine3d>(e.get()); !l.isNull()) {
      Record r = start(OdDgV7Element::kLine, s, complex);
      addPoint(r, l->getStartPoint(), place);
      addPoint(r, l->getEndPoint(), place);
      return emit(r, *e);
    }
    if (auto l2 = odDgKindOf<OdDgLine2d>(e.get()); !l2.isNull()) {
      Record r = start(OdDgV7Element::kLine, s, complex);
      addPoint(r, OdGePoint3d(l2->getStartPoint().x, l2->getStartPoint().y, 0), place);
      addPoint(r, OdGePoint3d(l2->getEndPoint().x, l2->getEndPoint().y, 0), place);
      return emit(r, *e);
    }
    if (auto a2 = odDgKindOf<OdDgArc2d>(e.get()); !a2.isNull()) {
      // The same arc in 3D: turned about z by its rotation.
      OdStaticRxObject<OdDgArc3d> arc;
      arc.setOrigin(OdGePoint3d(a2->getOrigin().x, a2->getOrigin().y, 0));
      arc.setPrimaryAxis(a2->getPrimaryAxis());
      arc.setSecondaryAxis(a2->getSecondaryAxis());
      arc.setStartAngle(a2->getStartAngle());
      arc.setSweepAngle(a2->getSweepAngle());
      arc.setRotation(OdGeQuaternion().set(OdGeMatrix3d::rotation(a2->getRotationAngle(), OdGeVector3d::kZAxis)));
      // finish takes the linkages from the element it is handed, here the temporary arc, so they
      // have to be copied over.
      for (const OdDgAttributeLinkage& l : e->linkages()) arc.addLinkage(l);
      return writeEllipse(arc, s, place, complex);
    }
    if (auto t = odDgKindOf<OdDgText3d>(e.get()); !t.isNull()) return writeText(*t, s, place, complex);
    if (auto tag = odDgKindOf<OdDgTagElement>(e.get()); !tag.isNull()) return writeTag(*tag, s, place, complex);
    if (auto node = odDgKindOf<OdDgTextNode3d>(e.get()); !node.isNull()) return writeTextNode(*node, s, place, complex, depth);
    if (auto ls = odDgKindOf<OdDgLineString3d>(e.get()); !ls.isNull()) return writeVertices(*ls, s, place, complex);
    if (auto a = odDgKindOf<OdDgEllipse3d>(e.get()); !a.isNull()) return writeEllipse(*a, s, place, complex);
    if (auto c = odDgKindOf<OdDgComplexCurve>(e.get()); !c.isNull()) {
      bool cell = !odDgKindOf<OdDgCellHeader3d>(e.get()).isNull();
      OdUInt8 type = cell ? OdDgV7Element::kCellHeader
                          : (odDgKindOf<OdDgComplexShape>(e.get()).isNull() ? OdDgV7Element::kComplexString : OdDgV7Element::kComplexShape);
      OdDgCellHeader3dPtr header = odDgKindOf<OdDgCellHeader3d>(e.get());
      // For a plain cell or a complex chain both placements are the same: its parts share the
      // coordinates of the element that holds them.
      return writeComplex(type, s, complex, *e, c->componentIds(), place, place, depth,
                          cell ? header->getName() : OdString(), cell ? header->getOrigin() : OdGePoint3d(),
                          cell ? header->getTransformation() : OdGeMatrix3d());
    }
    if (auto ref = odDgKindOf<OdDgSharedCellReference>(e.get()); !ref.isNull()) {
      OdDgSharedCellDefinitionPtr def = definitionOf(*ref);
      if (def.isNull()) {
        warn(OdString(u"Shared cell \"") + ref->getDefinitionName() + u"\" has no definition and is left out");
        return 0;
      }
      // Told once a definition: a nesting that multiplies would tell it for every place.
      if (depth >= kMaxCellDepth) {
        // insert reports whether the id was new, which keeps the warning to one for each
        // definition.
        if (m_deepWarned.insert(def->elementId()).second)
          warn(OdString(u"Shared cell \"") + ref->getDefinitionName() + u"\" nests deeper than 16 cells and is left out");
        return 0;
      }
      // Tested after the depth, so the returns above have nothing to pop. Once entered, the parts
      // go through the definition's placement as well, while the header's origin belongs to the
      // reference and takes the outer placement alone.
      if (!enter(def.get())) {
        if (m_cycleWarned.insert(def->elementId()).second)
          warn(OdString(u"Shared cell \"") + ref->getDefinitionName() + u"\" holds itself: it is left out inside itself");
        return 0;
      }
      // Written as a cell holding the definition's elements in place.
      const size_t written = writeComplex(OdDgV7Element::kCellHeader, s, complex, *e, def->componentIds(),
                                          place * placementOf(*ref, *def), place, depth + 1, def->getName(),
                                          ref->getOrigin(), ref->getTransformation());
      m_cells.pop_back();
      return written;
    }
    // Graphics elements of other classes, dimensions and raster frames among them, are not written
    // and count as 0.
    return 0;
  }

  // A rotation placed, as four words of 2^31 - 1.
  void addRotation(Record& r, const OdGeQuaternion& rotation, const OdGeMatrix3d& place) {
    double sx, sy;
    OdGeMatrix3d placeRotation = unitColumns(place, sx, sy);
    OdGeQuaternion own = rotation;
    // With no turn in the placement the quaternion is stored as given, without the rounding of a
    // trip through a matrix. Otherwise the product's columns are made unit length before the
    // quaternion is taken from it; sx and sy are scratch here.
    if (placeRotation != OdGeMatrix3d()) own.set(unitColumns(placeRotation * own.getMatrix(), sx, sy));
    for (double c : {own.w, own.x, own.y, own.z})
      r.add32(OdInt32(std::clamp(std::round(c * 2147483647.0), -2147483647.0, 2147483647.0)));
  }
  // Text sizes are kept in units of 6 / 1000 UOR.
  OdInt32 textSize(double uor) const {
    // A size of 600 file UORs is stored as 100000; the reader multiplies by 6 / 1000 to get 600
    // back.
    return OdInt32(std::clamp(std::round(uor * m_toFile * 1000.0 / 6.0), -2147483647.0, 2147483647.0));
  }

  size_t writeText(const OdDgText3d& t, const Symbology& s, const OdGeMatrix3d& place, bool complex) {
    OdString text = t.getText();
    // The character count is stored in a single byte, so 255 is the limit.
    if (text.getLength() > 255) {
      warn(OdString(u"A v7 text holds 255 characters: the text \"") + text.left(20) + u"...\" is cut there");
      text = text.left(255);
    }
    Record r = start(OdDgV7Element::kText, s, complex);
    // Entry ids larger than a byte are capped at 255 and do not wrap round to another font's
    // number.
    r.bytes.push_back(OdUInt8(std::min<OdUInt32>(t.getFontEntryId(), 255)));
    r.bytes.push_back(OdUInt8(std::min<OdUInt32>(t.getJustification(), 255)));
    const double height = t.getHeightMultiplier();
    // A length multiplier of 0 stands for the height, so the file gets the real width.
    r.add32(textSize(t.getLengthMultiplier() != 0.0 ? t.getLengthMultiplier() : height));
    r.add32(textSize(height));
    addRotation(r, t.getRotation(), place);
    addPoint(r, t.getOrigin(), place);
    r.bytes.push_back(OdUInt8(text.getLength()));
    r.bytes.push_back(0);  // no enter-data fields
    addChars(r, text, 255);
    OdGePoint3d o = t.getOrigin();
    o.transformBy(place);
    // addPoint has put the bare origin into the range; this widens it by the reach of the text in
    // all directions. The cap keeps the conversion to 32 bits defined.
    r.range(raw(o.x), raw(o.y), raw(o.z), OdInt32(std::min(std::fabs(textReach(t) * m_toFile), 2147483647.0)));
    return emit(r, t);
  }

  // 8-bit characters, at most limit of them ('?' for those past 255, but the diameter sign, which 8-bit
  // texts stand Ø in for).
  static void addChars(Record& r, const OdString& text, int limit) {
    const int n = std::min(text.getLength(), limit);
    for (int i = 0; i < n; ++i) {
      const OdChar c = text.getAt(i);
      r.bytes.push_back(c < 256 ? OdUInt8(c) : c == 0x2300 ? OdUInt8(0xD8) : OdUInt8('?'));
    }
  }
  // A counted string: the byte count, then UTF-8 bytes, padded to a word.
  static void addCounted(Record& r, const OdString& text) {
    // Built by hand from UTF-16: U+00C9 becomes the bytes C3 89.
    std::string utf8;
    for (int i = 0; i < text.getLength(); ++i) {
      OdUInt32 c = text.getAt(i);
      if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.getLength()) c = 0x10000 + ((c - 0xD800) << 10) + (text.getAt(++i) - 0xDC00);
      if (c < 0x80) utf8 += char(c);
      else if (c < 0x800) utf8 += char(0xC0 | (c >> 6)), utf8 += char(0x80 | (c & 0x3F));
      else if (c < 0x10000) utf8 += char(0xE0 | (c >> 12)), utf8 += char(0x80 | ((c >> 6) & 0x3F)), utf8 += char(0x80 | (c & 0x3F));
      else utf8 += char(0xF0 | (c >> 18)), utf8 += char(0x80 | ((c >> 12) & 0x3F)), utf8 += char(0x80 | ((c >> 6) & 0x3F)), utf8 += char(0x80 | (c & 0x3F));
    }
    if (utf8.size() > 1024) utf8.resize(1024);
    // Counts the bytes after the limit was applied and without the padding, so readCounted knows
    // where the name really ends.
    r.add16(OdUInt16(utf8.size()));
    r.bytes.insert(r.bytes.end(), utf8.begin(), utf8.end());
    if (utf8.size() % 2) r.bytes.push_back(0);
  }

  size_t writeTag(const OdDgTagElement& tag, const Symbology& s, const OdGeMatrix3d& place, bool complex) {
    Record r = start(OdDgV7Element::kTagValue, s, complex);
    OdDgTagDefinitionSetPtr set = odDgKindOf<OdDgTagDefinitionSet>(tag.getTagDefinitionSetId().openObject().get());
    // A tag whose definition set cannot be opened is written with set number 0. Larger ids are
    // capped at 65535 so that they do not wrap to another set's number.
    r.add16(OdUInt16(set.isNull() ? 0 : std::min<OdUInt32>(set->getEntryId(), 0xFFFF)));
    r.add16(OdUInt16(std::min<OdUInt32>(tag.getTagDefinitionEntryId(), 0xFFFF)));
    r.add16(OdUInt16(std::min<OdUInt32>(tag.getDataType(), 0xFFFF)));
    r.bytes.push_back(OdUInt8(std::min<OdUInt32>(tag.getJustification(), 255)));
    r.bytes.push_back(OdUInt8(std::min<OdUInt32>(tag.getFontEntryId(), 255)));
    addPoint(r, tag.getOrigin(), place);
    OdGeVector3d offset = tag.getOffset();
    // A vector turns and scales with the placement but is not shifted by it. The reader likewise
    // takes no global origin off the offset.
    offset.transformBy(place);
    r.add32(raw(offset.x)), r.add32(raw(offset.y)), r.add32(raw(offset.z));
    r.add32(textSize(tag.getLengthMultiplier()));
    r.add32(textSize(tag.getHeightMultiplier()));
    addRotation(r, tag.getRotation3d(), place);
    // The field has 32 bits and keeps the low half of the handle.
    r.add32(OdInt32(OdUInt32(tag.getAssociationId().getHandle())));
    r.add16(OdUInt16(std::min(tag.getString().getLength(), 255)));
    addChars(r, tag.getString(), 255);
    OdGePoint3d at = tag.getOrigin() + tag.getOffset();
    at.transformBy(place);
    // The range covers both the tag's origin, added by addPoint, and the spot where its text
    // stands.
    r.range(raw(at.x), raw(at.y), raw(at.z));
    return emit(r, tag);
  }

  // Reference attachments: a type 5 element on level 9 (docs/dgn.md gives the body).
  void writeReference(const OdDgElementId& id) {
    OdDgReferenceAttachmentHeaderPtr a = odDgKindOf<OdDgReferenceAttachmentHeader>(id.openObject().get());
    // Control elements of other kinds are passed over.
    if (a.isNull()) return;
    Symbology s;
    s.level = 9;
    Record r = start(OdDgV7Element::kColorTable, s, false);
    r.add16(OdUInt16(std::min<OdUInt32>(a->getFileNumber(), 0xFFFF)));
    // Bits 0, 1 and 2 are display, snap lock and locate lock; odDgDatabaseOfV7 tests the same
    // bits.
    r.add16(OdUInt16((a->getDisplayFlag() ? 1 : 0) | (a->getSnapLockFlag() ? 2 : 0) | (a->getLocateLockFlag() ? 4 : 0)));
    const OdGePoint3d o = a->getMasterOrigin();
    // Doubles keep fractions of a UOR. The order is fixed by the offsets in readReference: origin
    // at 40, scale at 64, matrix at 72, level at 144 and the names from 146.
    r.addDouble(o.x * m_toFile), r.addDouble(o.y * m_toFile), r.addDouble(o.z * m_toFile);
    r.addDouble(a->getScale());
    const OdGeMatrix3d m = a->getTransformation();
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 3; ++col) r.addDouble(m(row, col));
    const Level level = m_levels.count(a->getLevelEntryId()) ? m_levels.at(a->getLevelEntryId()) : Level();
    r.add16(level.number);
    // readReference takes the four names back in this same order.
    for (const OdString& text : {a->getFullFileName(), a->getFileName(), a->getLogicalName(), a->getDescription()})
      addCounted(r, text);
    r.range(raw(o.x), raw(o.y), raw(o.z));
    emit(r, *a);
  }

  size_t writeTextNode(const OdDgTextNode3d& node, const Symbology& s, const OdGeMatrix3d& place, bool complex, int depth) {
    // An offset and not a pointer, since m_out may move while the components are appended.
    size_t headerAt = m_out.size();
    Record header = start(OdDgV7Element::kTextNode, s, complex);
    header.add16(0), header.add16(0);  // total length, number of elements
    header.add16(0);                   // node number
    header.bytes.push_back(255), header.bytes.push_back(0);  // longest line allowed, longest written
    header.bytes.push_back(OdUInt8(std::min<OdUInt32>(node.getFontEntryId(), 255)));
    header.bytes.push_back(OdUInt8(std::min<OdUInt32>(node.getJustification(), 255)));
    header.add32(OdInt32(std::clamp(std::round(node.getLineSpacing() * m_toFile), -2147483647.0, 2147483647.0)));
    const double height = node.getHeightMultiplier();
    header.add32(textSize(node.getLengthMultiplier() != 0.0 ? node.getLengthMultiplier() : height));
    header.add32(textSize(height));
    addRotation(header, node.getRotation(), place);
    addPoint(header, node.getOrigin(), place);
    emit(header, node);
    size_t written = 1, count = 0;
    OdUInt8 longest = 0;
    for (const OdDgElementId& part : node.componentIds()) {
      size_t n = writeElement(part, place, true, depth);
      // A component that wrote nothing is not counted, so the number in the header matches the
      // elements that follow.
      if (n == 0) continue;
      written += n, ++count;
      if (auto t = odDgKindOf<OdDgText3d>(part.openObject().get()); !t.isNull())
        longest = OdUInt8(std::max(int(longest), std::min(t->getText().getLength(), 255)));
    }
    // Words behind the length word itself: bytes 0 to 37 are 19 words. An 86-byte header with one
    // text of 90 bytes gives 176 / 2 - 19 = 69.
    put16(&m_out[headerAt + 36], OdUInt16(std::min<size_t>((m_out.size() - headerAt) / 2 - 19, 0xFFFF)));
    put16(&m_out[headerAt + 38], OdUInt16(std::min<size_t>(count, 0xFFFF)));
    m_out[headerAt + 43] = longest;
    return written;
  }

  size_t writeVertices(const OdDgLineString3d& ls, const Symbology& s, const OdGeMatrix3d& place, bool complex) {
    bool shape = !odDgKindOf<OdDgShape3d>(&ls).isNull();
    const std::vector<OdGePoint3d>& v = ls.vertices();
    // Fewer than two points make no segment, so nothing is written.
    if (v.size() < 2) return 0;
    // carrier supplies the linkages. An unsplit chain passes itself; the pieces of a split one
    // pass m_plain, so the linkages appear once, on the complex header.
    auto chunk = [&](size_t from, size_t to, OdUInt8 type, bool part, const OdDgElement& carrier) {
      Record r = start(type, s, part);
      r.add16(OdUInt16(to - from));
      for (size_t i = from; i < to; ++i) addPoint(r, v[i], place);
      return emit(r, carrier);
    };
    if (v.size() <= kMaxVertices)
      return chunk(0, v.size(), shape ? OdDgV7Element::kShape : OdDgV7Element::kLineString, complex, ls);
    // Longer chains become a complex string or shape of line strings that share their end points.
    std::vector<std::pair<size_t, size_t>> parts;
    // Neighbouring pieces overlap by one point, so no segment is lost: 250 points give 0 to 100,
    // 100 to 200 and 200 to 249. With 201 points the loop ends after two pieces, as from = 200
    // would leave a single point.
    for (size_t from = 0; from + 1 < v.size(); from += kMaxVertices - 1)
      parts.emplace_back(from, std::min(v.size(), from + kMaxVertices));
    size_t headerAt = m_out.size();
    Record header = start(shape ? OdDgV7Element::kComplexShape : OdDgV7Element::kComplexString, s, complex);
    header.add16(0), header.add16(OdUInt16(std::min<size_t>(parts.size(), 0xFFFF)));
    // The range comes from all the points here, before the pieces exist; what is patched later is
    // the length alone.
    for (const OdGePoint3d& p : v) {
      OdGePoint3d q = p;
      q.transformBy(place);
      header.range(raw(q.x), raw(q.y), raw(q.z));
    }
    emit(header, ls);
    size_t written = 1;
    for (auto [from, to] : parts) written += chunk(from, to, OdDgV7Element::kLineString, true, m_plain);
    put16(&m_out[headerAt + 36], OdUInt16(std::min<size_t>((m_out.size() - headerAt) / 2 - 19, 0xFFFF)));
    return written;
  }

  size_t writeEllipse(const OdDgEllipse3d& a, const Symbology& s, const OdGeMatrix3d& place, bool complex) {
    OdDgArc3dPtr arc = odDgKindOf<OdDgArc3d>(&a);
    double sx, sy;
    OdGeMatrix3d placeRotation = unitColumns(place, sx, sy);
    OdGeQuaternion own = a.getRotation();
    if (placeRotation != OdGeMatrix3d()) {
      double dummyX, dummyY;
      own.set(unitColumns(placeRotation * own.getMatrix(), dummyX, dummyY));
    }
    double q[4] = {own.w, own.x, own.y, own.z};
    Record r = start(arc.isNull() ? OdDgV7Element::kEllipse : OdDgV7Element::kArc, s, complex);
    // Axis lengths are scaled by the placement and brought to file UORs, but stay doubles and are
    // not rounded.
    double primary = a.getPrimaryAxis() * sx * m_toFile, secondary = a.getSecondaryAxis() * sy * m_toFile;
    if (!arc.isNull()) {
      double start = arc->getStartAngle() * 180.0 / M_PI, sweep = arc->getSweepAngle() * 180.0 / M_PI;
      // Angles are kept in 1/360000 of a degree: 90 degrees is 32400000. The clamp cuts angles of
      // more than about 5965 degrees.
      OdInt32 startRaw = OdInt32(std::clamp(std::round(start * 360000.0), -2147483647.0, 2147483647.0));
      double magnitude = std::min(std::round(std::fabs(sweep) * 360000.0), 2147483647.0);
      // The sweep is stored as sign and magnitude, not as two's complement: -90 degrees is
      // 32400000 with the top bit set.
      OdUInt32 sweepRaw = OdUInt32(magnitude) | (sweep < 0 ? 0x80000000u : 0u);
      r.add32(startRaw), r.add32(OdInt32(sweepRaw));
    }
    r.addDouble(primary), r.addDouble(secondary);
    for (double c : q) r.add32(OdInt32(std::clamp(std::round(c * 2147483647.0), -2147483647.0, 2147483647.0)));
    OdGePoint3d o = a.getOrigin();
    o.transformBy(place);
    r.addDouble(o.x * m_toFile), r.addDouble(o.y * m_toFile), r.addDouble(o.z * m_toFile);
    // The larger axis is used as a radius around the centre, which covers the whole ellipse even
    // when the arc is short.
    OdInt32 radius = OdInt32(std::min(std::max(std::fabs(primary), std::fabs(secondary)), 2147483647.0));
    r.range(raw(o.x), raw(o.y), raw(o.z), radius);
    return emit(r, a);
  }

  // partPlace places the components and originPlace the cell's own origin; the two differ for a
  // shared cell reference. The result counts the header and nested elements too.
  size_t writeComplex(OdUInt8 type, const Symbology& s, bool complex, const OdDgElement& e,
                      const OdDgElementIdArray& parts, const OdGeMatrix3d& partPlace, const OdGeMatrix3d& originPlace,
                      int depth, const OdString& name, const OdGePoint3d& origin, const OdGeMatrix3d& transform) {
    // The header is written first and mended once the components' count and length are known.
    size_t headerAt = m_out.size();
    Record header = start(type, s, complex);
    header.add16(0);  // total length
    if (type == OdDgV7Element::kCellHeader) {
      // Six characters of the name fit into the two words; the rest is cut.
      header.add16(rad50(name, 0)), header.add16(rad50(name, 3));
      header.add16(0);                               // class
      for (int i = 0; i < 4; ++i) header.add16(0);   // levels
      for (int i = 0; i < 6; ++i) header.add32(0);   // range of the cell
      // Matrix entries are scaled by 214748, so 1.0 is stored as 214748 and values up to about
      // 10000 fit.
      for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
          header.add32(OdInt32(std::clamp(std::round(transform(row, col) * 214748.0), -2147483647.0, 2147483647.0)));
      OdGePoint3d o = origin;
      o.transformBy(originPlace);
      header.add32(raw(o.x)), header.add32(raw(o.y)), header.add32(raw(o.z));
    } else {
      header.add16(0);  // number of components
    }
    emit(header, e);
    size_t written = 1;
    size_t count = 0;
    OdInt32 lo[3] = {INT32_MAX, INT32_MAX, INT32_MAX}, hi[3] = {INT32_MIN, INT32_MIN, INT32_MIN};
    for (const OdDgElementId& part : parts) {
      // The part's outermost element starts here, and its range already takes in whatever
      // components it has.
      size_t at = m_out.size();
      size_t n = writeElement(part, partPlace, true, depth);
      if (n == 0) continue;
      written += n;
      ++count;
      for (int i = 0; i < 3; ++i) {
        // Flipping the top bit back gives signed numbers that can be compared. The header's box
        // becomes the union of those of its direct parts.
        lo[i] = std::min<OdInt32>(lo[i], OdInt32(get32(&m_out[at + 4 + 4 * i]) ^ 0x80000000u));
        hi[i] = std::max<OdInt32>(hi[i], OdInt32(get32(&m_out[at + 16 + 4 * i]) ^ 0x80000000u));
      }
    }
    if (count > 0)
      for (int i = 0; i < 3; ++i) {
        put32(&m_out[headerAt + 4 + 4 * i], OdUInt32(lo[i]) ^ 0x80000000u);
        put32(&m_out[headerAt + 16 + 4 * i], OdUInt32(hi[i]) ^ 0x80000000u);
      }
    put16(&m_out[headerAt + 36], OdUInt16(std::min<size_t>((m_out.size() - headerAt) / 2 - 19, 0xFFFF)));
    // Direct components are counted, not nested ones. A cell header has its name in the words at
    // 38 and 40, so its count goes to 42, where the reader looks for it.
    if (type != OdDgV7Element::kCellHeader) put16(&m_out[headerAt + 38], OdUInt16(std::min<size_t>(count, 0xFFFF)));
    else put16(&m_out[headerAt + 42], OdUInt16(std::min<size_t>(count, 0xFFFF)));
    return written;
  }

  OdDgDatabase* m_db;
  OdDgModelPtr m_model;
  // Keyed by the level's entry id and not by its v7 number, which several levels may share.
  std::map<OdUInt32, Level> m_levels;
  OdInt32 m_subPerMaster = 1, m_uorPerSub = 1;
  // Factor from model UORs to file UORs; it holds its real value once chooseResolution has run.
  double m_toFile = 1.0;
  std::vector<OdUInt8> m_out;
  OdStaticRxObject<OdDgElement> m_plain;  // the pieces of a split chain carry no linkages of their own
  std::vector<OdDgElementId> m_cells;  // the definitions being walked, outermost first
  std::set<OdDgElementId> m_deepWarned, m_cycleWarned;
  // Kept apart because measuring and writing walk the same cells one after the other, each up to
  // kMaxInCells.
  size_t m_measuredInCells = 0, m_writtenInCells = 0;
};

// Reading.
[[noreturn]] void broken(const char16_t* what, size_t at) {
  throw OdError(eInvalidInput, OdString().format(u"Not a v7 design file: %ls at byte %u", what, unsigned(at)));
}

// A 3D element's quaternion, or a 2D element's rotation in 1/360000 degree about z.
void readRotation(const OdUInt8* p, int dims, OdDgV7Element& out) {
  if (dims == 3) {
    // Divided by the same 2^31 - 1 that addRotation multiplies by, so a stored 2147483647 reads as
    // exactly 1.0.
    for (int i = 0; i < 4; ++i) out.quaternion[i] = double(OdInt32(get32(p + 4 * i))) / 2147483647.0;
    return;
  }
  const double rotation = double(OdInt32(get32(p))) / 360000.0 * M_PI / 180.0;
  // A quaternion takes half the angle: a turn of 90 degrees, stored as 32400000, gives about
  // 0.7071 in elements 0 and 3.
  out.quaternion[0] = std::cos(rotation / 2), out.quaternion[1] = out.quaternion[2] = 0.0;
  out.quaternion[3] = std::sin(rotation / 2);
}

// The character of a byte of Windows-1252, the code page the other platform writes 8-bit names in:
// Latin-1 but for 0x80-0x9F, which hold letters and signs there (the five it leaves free stay C1 codes).
OdChar windows1252(OdUInt8 b) {
  static const char16_t kHigh[32] = {
      0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  return b >= 0x80 && b < 0xA0 ? OdChar(kHigh[b - 0x80]) : OdChar(b);
}

// A counted string at *at, moved past. Names are 8-bit: a byte that does not begin a well-formed UTF-8
// sequence (what this writer stores) is a Windows-1252 character.
OdString readCounted(const OdUInt8* e, size_t size, size_t& at, size_t elementAt) {
  // The length word is checked before it is read, and the bytes it promises are checked next.
  // elementAt serves to give the message a position in the whole file.
  if (at + 2 > size) broken(u"a reference name cut short", elementAt + at);
  const size_t n = get16(e + at);
  at += 2;
  if (at + n > size) broken(u"a reference name cut short", elementAt + at);
  OdString text;
  for (size_t i = 0; i < n;) {
    OdUInt32 c = e[at + i];
    // The number of bytes that should follow the lead byte, or -1 for one that cannot begin a
    // sequence, such as 0x80 to 0xBF.
    const int more = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    bool ok = more >= 0 && i + size_t(more) < n;
    for (int k = 1; ok && k <= more; ++k) {
      const OdUInt8 b = e[at + i + k];
      ok = (b & 0xC0) == 0x80;
      c = (c << 6) | (b & 0x3F);
    }
    if (ok && more > 0) {
      // c began as the whole lead byte, so its marker bits are still in it; the mask keeps 11, 16
      // or 21 bits. C3 89 has gathered 0x30C9 and leaves 0xC9.
      c &= (OdUInt32(1) << (5 * more + 6)) - 1;
      static const OdUInt32 kLeast[] = {0, 0x80, 0x800, 0x10000};
      // Refuses sequences longer than the character needs, such as C0 80, as well as surrogates
      // and values past 0x10FFFF.
      ok = c >= kLeast[more] && c <= 0x10FFFF && !(c >= 0xD800 && c < 0xE000);
    }
    if (!ok) {
      // One byte is used up and no more, so the bytes after it are tried afresh as the start of a
      // sequence.
      text += windows1252(e[at + i]);
      ++i;
      continue;
    }
    i += size_t(more) + 1;
    // Characters past 0xFFFF become a surrogate pair: U+1F600 gives D83D DE00.
    if (c >= 0x10000) text += OdChar(0xD800 + ((c - 0x10000) >> 10)), text += OdChar(0xDC00 + ((c - 0x10000) & 0x3FF));
    else text += OdChar(c);
  }
  // Skips the padding byte of an odd length. That may carry at past the end of the element, which
  // the first check of the next call catches.
  at += n + (n % 2);
  return text;
}

void readReference(const OdUInt8* e, size_t size, size_t elementAt, double toMaster, OdDgV7Element& out) {
  // Thirteen doubles are origin, scale and the nine matrix entries; with the level word they end
  // at byte 146, where the names begin.
  if (size < 40 + 13 * 8 + 2) broken(u"a reference attachment cut short", elementAt);
  // In the file the attachment shares its type number with the colour table. Giving it a type of
  // its own lets callers tell the two apart without looking at the level.
  out.type = OdDgV7Element::kReferenceAttachment;
  out.fileNumber = get16(e + 36);
  out.referenceFlags = get16(e + 38);
  // The global origin is not taken off here, so multiplying by the UORs a master unit gives back
  // the number that was stored.
  out.points = {OdGePoint3d(getDouble(e + 40) * toMaster, getDouble(e + 48) * toMaster, getDouble(e + 56) * toMaster)};
  out.scale = getDouble(e + 64);
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) out.transformation(row, col) = getDouble(e + 72 + 8 * (row * 3 + col));
  out.level = OdUInt8(get16(e + 144) & 0x3F);
  size_t at = 146;
  // The names end where the element ends; linkages are not written after them.
  out.fullFileName = readCounted(e, size, at, elementAt);
  out.fileName = readCounted(e, size, at, elementAt);
  out.logicalName = readCounted(e, size, at, elementAt);
  out.description = readCounted(e, size, at, elementAt);
}

void readLinkages(const OdUInt8* e, size_t size, OdDgV7Element& out) {
  // The counterpart of finish: the index word counts words from byte 32 to the first linkage.
  size_t at = 32 + size_t(get16(e + 30)) * 2;
  if (!(out.properties & kAttributesPresent) || at >= size) return;
  while (at + 4 <= size) {
    OdUInt16 first = get16(e + at);
    // A zero word, or one without the flag bit that finish sets, ends the walk and leaves the rest
    // unread.
    if (first == 0 || !(e[at + 1] & 0x10)) break;
    // The low byte is the number of words minus one: 5 means 12 bytes.
    size_t bytes = (size_t(e[at]) + 1) * 2;
    if (bytes < 4 || at + bytes > size) break;  // a linkage holds at least its header and id words
    OdDgAttributeLinkage l;
    l.primaryId = get16(e + at + 2);
    size_t dataAt = at + 4, dataEnd = at + bytes;
    // finish puts a byte count after the id, which allows the padding to be dropped. When that
    // word cannot be such a count, it belongs to the data, and everything after the id is kept.
    if (dataAt + 2 <= dataEnd && get16(e + dataAt) <= dataEnd - dataAt - 2) {
      size_t length = get16(e + dataAt);
      l.data.assign(e + dataAt + 2, e + dataAt + 2 + length);
    } else {
      l.data.assign(e + dataAt, e + dataEnd);
    }
    out.linkages.push_back(std::move(l));
    at += bytes;
  }
}
}  // namespace

std::vector<OdUInt8> odDgWriteV7(OdDgDatabase* database) { return Writer(database).run(); }

void odDgWriteV7File(OdDgDatabase* database, const OdString& path) {
  // The bytes are made in full before the file is opened, because opening truncates: a conversion
  // that throws leaves an existing file as it was.
  std::vector<OdUInt8> bytes = odDgWriteV7(database);
  std::ofstream file(OdAnsiString(path).c_str(), std::ios::binary | std::ios::trunc);
  if (file) file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  // Closing flushes what is still buffered, so a failed write shows in the stream state tested
  // next, as does a failed open.
  file.close();
  if (!file) throw OdError(eCantOpenFile, path);
}

OdDgV7File odDgReadV7(const OdUInt8* data, size_t size) {
  std::vector<OdDgV7Element> elements;
  // The streaming overload leaves file.elements empty, so the elements are gathered by the sink
  // and moved in afterwards.
  OdDgV7File file = odDgReadV7(data, size, [&](OdDgV7Element&& e) { elements.push_back(std::move(e)); });
  file.elements = std::move(elements);
  return file;
}

// Elements go to the sink as they are read; if a later one is broken and this throws, the earlier
// ones have already been handed over. An empty sink is allowed and leaves the settings and palette
// as the result.
OdDgV7File odDgReadV7(const OdUInt8* data, size_t size, const OdDgV7ElementSink& each) {
  OdDgV7File file;
  if (!data || size < kTcbBytes) broken(u"no control block", 0);
  if ((data[0] != 0x08 && data[0] != 0xC8) || data[1] != 0x09) broken(u"no control block", 0);
  // The last field read from the block is the z of the global origin, 8 bytes at 1256, which ends
  // at 1264.
  if ((size_t(get16(data + 2)) + 2) * 2 < 1264) broken(u"a control block cut short", 2);
  file.is3d = (data[1214] & 0x40) != 0;
  file.subPerMaster = OdInt32(get32(data + 1112));
  file.uorPerSub = OdInt32(get32(data + 1116));
  for (int i = 0; i < 2; ++i) file.masterName += OdChar(data[1120 + i] < 128 ? data[1120 + i] : '?');
  for (int i = 0; i < 2; ++i) file.subName += OdChar(data[1122 + i] < 128 ? data[1122 + i] : '?');
  file.masterName = trimmed(file.masterName), file.subName = trimmed(file.subName);
  double uorm = file.uorPerMaster();
  // A resolution of zero or less would give a senseless division; coordinates then stay in UORs.
  double toMaster = uorm > 0 ? 1.0 / uorm : 1.0;
  file.globalOrigin.set(getDouble(data + 1240) * toMaster, getDouble(data + 1248) * toMaster,
                        getDouble(data + 1256) * toMaster);
  const int dims = file.is3d ? 3 : 2;
  // Stored integers become master units measured from the global origin: 25000 at 10000 UORs a
  // master is 2.5, and a global origin of 1.0 leaves 1.5.
  auto point = [&](const OdUInt8* p) {
    OdGePoint3d pt(double(OdInt32(get32(p))) * toMaster, double(OdInt32(get32(p + 4))) * toMaster,
                   dims == 3 ? double(OdInt32(get32(p + 8))) * toMaster : 0.0);
    return pt - file.globalOrigin.asVector();
  };

  size_t at = 0;
  bool first = true;
  while (at + 2 <= size) {
    if (data[at] == 0xFF && data[at + 1] == 0xFF) break;
    // Zero padding to the end of a block, without the end marker, can leave a word over: no element.
    if (at + 2 == size && data[at] == 0 && data[at + 1] == 0) break;
    if (at + 4 > size) broken(u"an element header cut short", at);
    // At least 4 even when no words follow, so the loop moves forward with each element.
    size_t bytes = (size_t(get16(data + at + 2)) + 2) * 2;
    // From here on, e has bytes bytes behind it; the checks below need to look no further than the
    // element's own length.
    if (at + bytes > size) broken(u"an element cut short", at);
    const OdUInt8* e = data + at;
    if (first) {
      first = false;
      at += bytes;
      continue;  // the control block
    }
    OdDgV7Element el;
    el.level = e[0] & 0x3F;
    el.complex = (e[0] & 0x80) != 0;
    el.type = e[1] & 0x7F;
    // The top bit of the type byte marks a deleted element, which is skipped by its length without
    // looking at its body.
    bool deleted = (e[1] & 0x80) != 0;
    if (deleted) {
      at += bytes;
      continue;
    }
    if (bytes >= kHeaderBytes) {
      el.graphicGroup = get16(e + 28);
      el.properties = get16(e + 32);
      el.weight = e[34] >> 3;
      el.style = e[34] & 7;
      el.color = e[35];
    }
    // Call this before reading a body field. The length comes from the file and may be too small
    // for the type.
    auto need = [&](size_t n) {
      if (bytes < n) broken(u"an element body cut short", at);
    };
    // 12 in 3D and 8 in 2D, so the offsets of fields behind a point depend on it.
    const size_t p = dims * 4;  // bytes of a point
    switch (el.type) {
      case OdDgV7Element::kColorTable:
        if (el.level == 9) {
          readReference(e, bytes, at, toMaster, el);
          break;
        }
        // Elements of this type on levels other than 1 and 9 reach the sink with their header
        // fields and linkages.
        if (el.level == 1) {
          need(38 + 768);
          file.hasColorTable = true;
          file.palette.resize(256);
          for (size_t i = 0; i < 256; ++i)  // colour 255 first, as written
            file.palette[(i + 255) % 256] = (OdUInt32(e[38 + 3 * i]) << 16) | (OdUInt32(e[39 + 3 * i]) << 8) | e[40 + 3 * i];
        }
        break;
      case OdDgV7Element::kLine:
        need(36 + 2 * p);
        el.points = {point(e + 36), point(e + 36 + p)};
        break;
      case OdDgV7Element::kLineString:
      case OdDgV7Element::kShape: {
        need(38);
        size_t count = get16(e + 36);
        // Checked before the loop, so a large count in a short element is refused and reads
        // nothing.
        need(38 + count * p);
        for (size_t i = 0; i < count; ++i) el.points.push_back(point(e + 38 + i * p));
        break;
      }
      case OdDgV7Element::kComplexString:
      case OdDgV7Element::kComplexShape:
        need(40);
        // The components follow in the file as elements of their own; this number tells the
        // receiver how many belong to the header.
        el.numComponents = get16(e + 38);
        break;
      case OdDgV7Element::kCellHeader: {
        // The ends of the fixed part: a 2D header has a shorter range, a 2 by 2 matrix at 68 and
        // an origin of 8 bytes at 84.
        need(dims == 3 ? 124 : 92);
        appendRad50(el.name, get16(e + 38));
        appendRad50(el.name, get16(e + 40));
        el.name = trimmed(el.name);
        el.numComponents = get16(e + 42);
        size_t t = dims == 3 ? 76 : 68;
        // In 2D the upper left 2 by 2 entries are filled, and the others keep their defaults.
        for (int row = 0; row < dims; ++row)
          for (int col = 0; col < dims; ++col)
            el.transformation(row, col) = double(OdInt32(get32(e + t + 4 * (row * dims + col)))) / 214748.0;
        el.points = {point(e + (dims == 3 ? 112 : 84))};
        break;
      }
      case OdDgV7Element::kEllipse:
      case OdDgV7Element::kArc: {
        size_t b = 36;
        if (el.type == OdDgV7Element::kArc) {
          need(44);
          el.startAngle = double(OdInt32(get32(e + 36))) / 360000.0;
          OdUInt32 sweep = get32(e + 40);
          // Undoes the sign and magnitude form: the low 31 bits are the size and the top bit the
          // direction.
          el.sweepAngle = double(sweep & 0x7FFFFFFFu) / 360000.0 * ((sweep & 0x80000000u) ? -1.0 : 1.0);
          // A stored sweep of 0 is read as the full circle.
          if (el.sweepAngle == 0.0) el.sweepAngle = 360.0;
          b = 44;
        } else {
          el.sweepAngle = 360.0;
        }
        // After the two axes come a quaternion and three doubles in 3D (40 bytes), or one angle
        // and two doubles in 2D (20 bytes).
        need(b + 16 + (dims == 3 ? 16 + 24 : 4 + 16));
        el.primaryAxis = getDouble(e + b) * toMaster;
        el.secondaryAxis = getDouble(e + b + 8) * toMaster;
        size_t o = b + 16;
        if (dims == 3) {
          for (int i = 0; i < 4; ++i) el.quaternion[i] = double(OdInt32(get32(e + o + 4 * i))) / 2147483647.0;
          o += 16;
        } else {
          double rotation = double(OdInt32(get32(e + o))) / 360000.0 * M_PI / 180.0;
          el.quaternion[0] = std::cos(rotation / 2), el.quaternion[3] = std::sin(rotation / 2);
          o += 4;
        }
        // The centre is stored as doubles, so point, which reads integers, cannot be used and the
        // global origin is taken off here.
        el.points = {OdGePoint3d(getDouble(e + o) * toMaster, getDouble(e + o + 8) * toMaster,
                                 dims == 3 ? getDouble(e + o + 16) * toMaster : 0.0) -
                     file.globalOrigin.asVector()};
        break;
      }
      case OdDgV7Element::kText: {
        // Where the characters begin. The byte with their count lies two before that, at 74 in 3D
        // and 58 in 2D.
        const size_t head = dims == 3 ? 76 : 60;
        need(head);
        el.font = e[36];
        el.justification = e[37];
        el.lengthMultiplier = double(OdInt32(get32(e + 38))) * 6.0 / 1000.0 * toMaster;
        el.heightMultiplier = double(OdInt32(get32(e + 42))) * 6.0 / 1000.0 * toMaster;
        readRotation(e + 46, dims, el);
        el.points = {point(e + (dims == 3 ? 62 : 50))};
        const size_t count = e[head - 2];
        need(head + count);
        // A byte becomes the character with the same code, so 0xD8 reads as Ø.
        for (size_t i = 0; i < count; ++i) el.text += OdChar(e[head + i]);
        break;
      }
      case OdDgV7Element::kTagValue: {
        // Covers the fields up to and including the character count; the text itself is checked
        // once the count is known.
        need(dims == 3 ? 98 : 78);
        el.tagSet = get16(e + 36);
        el.tagIndex = get16(e + 38);
        el.tagType = get16(e + 40);
        el.justification = e[42];
        el.font = e[43];
        el.points = {point(e + 44)};
        const size_t afterOrigin = 44 + p;
        auto coordinate = [&](size_t at) { return double(OdInt32(get32(e + at))) * toMaster; };
        el.offset.set(coordinate(afterOrigin), coordinate(afterOrigin + 4), dims == 3 ? coordinate(afterOrigin + 8) : 0.0);
        const size_t sizes = afterOrigin + p;
        el.lengthMultiplier = double(OdInt32(get32(e + sizes))) * 6.0 / 1000.0 * toMaster;
        el.heightMultiplier = double(OdInt32(get32(e + sizes + 4))) * 6.0 / 1000.0 * toMaster;
        readRotation(e + sizes + 8, dims, el);
        const size_t association = sizes + 8 + (dims == 3 ? 16 : 4);
        el.association = get32(e + association);
        const size_t count = get16(e + association + 4);
        need(association + 6 + count);
        for (size_t i = 0; i < count; ++i) el.text += OdChar(e[association + 6 + i]);
        break;
      }
      case OdDgV7Element::kTextNode:
        // Covers the node's own fields up to the end of its origin. The texts follow as separate
        // elements, numComponents of them.
        need(dims == 3 ? 86 : 70);
        el.numComponents = get16(e + 38);
        el.font = e[44];
        el.justification = e[45];
        el.lineSpacing = double(OdInt32(get32(e + 46))) * toMaster;
        el.lengthMultiplier = double(OdInt32(get32(e + 50))) * 6.0 / 1000.0 * toMaster;
        el.heightMultiplier = double(OdInt32(get32(e + 54))) * 6.0 / 1000.0 * toMaster;
        readRotation(e + 58, dims, el);
        el.points = {point(e + (dims == 3 ? 74 : 62))};
        break;
      default:
        // Other types go on with their header fields and linkages, with no body read.
        break;
    }
    // An element shorter than the 18-word header that its type did not refuse (padding, a marker another
    // program writes) carries nothing to draw: passed over as a deleted one is, since keeping each would
    // cost some 400 bytes and a file of them many times its size.
    if (bytes < kHeaderBytes) {
      at += bytes;
      continue;
    }
    // Reads the index word at byte 30 without a check of its own and so relies on the test just
    // above.
    readLinkages(e, bytes, el);
    if (each) each(std::move(el));
    at += bytes;
  }
  if (first) broken(u"no control block", 0);
  return file;
}

namespace {
// The file's bytes in one buffer of its size (a buffer grown as it reads takes up to twice that). Only a
// regular file has a size to read: a folder, a device or a pipe is refused before it is opened (a pipe
// would wait for a writer, a folder's stream claims the largest size there is).
std::vector<OdUInt8> fileBytes(const OdString& path) {
  const std::filesystem::path file(OdAnsiString(path).c_str());
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(file, error);
  if (error || !std::filesystem::exists(status)) throw OdError(eCantOpenFile, path);
  if (!std::filesystem::is_regular_file(status)) throw OdError(eInvalidInput, u"Not a regular file: " + path);
  const std::uintmax_t length = std::filesystem::file_size(file, error);
  std::ifstream in(file, std::ios::binary);
  // Tested before length sizes the buffer, because a failed file_size returns the largest value of
  // its type.
  if (error || !in) throw OdError(eCantOpenFile, path);
  std::vector<OdUInt8> bytes(static_cast<size_t>(length));
  in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(length));
  // Keeps what was really read, in case the file became shorter after its size was taken.
  bytes.resize(size_t(std::max<std::streamsize>(in.gcount(), 0)));
  return bytes;
}
}  // namespace

OdDgV7File odDgReadV7File(const OdString& path) {
  const std::vector<OdUInt8> bytes = fileBytes(path);
  return odDgReadV7(bytes.data(), bytes.size());
}

OdDgV7File odDgReadV7File(const OdString& path, const OdDgV7ElementSink& each) {
  // The buffer lives until the last call of the sink, and the elements handed over hold their own
  // data.
  const std::vector<OdUInt8> bytes = fileBytes(path);
  return odDgReadV7(bytes.data(), bytes.size(), each);
}

// services must not be null. Of the file's elements, this uses those read as reference
// attachments.
OdDgDatabasePtr odDgDatabaseOfV7(OdDgHostAppServices* services, const OdDgV7File& file) {
  OdDgDatabasePtr db = services->createDatabase(true);
  OdDgModelPtr model = OdDgModel::cast(db->getDefaultModelId().safeOpenObject(OdDg::kForWrite).get());
  // The same fallback to 1.0 as in odDgReadV7, so that multiplying by it undoes the division made
  // there.
  const double uorm = file.uorPerMaster() > 0 ? file.uorPerMaster() : 1.0;
  // Master units are storage units; their resolution is the file's.
  OdDgStorageUnitDescription storage = model->getStorageUnit();
  storage.numerator = model->getMasterUnit().numerator;
  storage.denominator = model->getMasterUnit().denominator;
  storage.uorPerStorageUnit = uorm;
  model->setStorageUnit(storage);
  model->setGlobalOrigin(OdGePoint3d(file.globalOrigin.x * uorm, file.globalOrigin.y * uorm, file.globalOrigin.z * uorm));
  for (const OdDgV7Element& e : file.elements) {
    if (e.type != OdDgV7Element::kReferenceAttachment) continue;
    OdDgReferenceAttachmentHeaderPtr a = OdDgReferenceAttachmentHeader::createObject();
    a->setFileNumber(e.fileNumber);
    a->setDisplayFlag((e.referenceFlags & 1) != 0);
    a->setSnapLockFlag((e.referenceFlags & 2) != 0);
    a->setLocateLockFlag((e.referenceFlags & 4) != 0);
    // An attachment without a point is placed at zero.
    const OdGePoint3d o = e.points.empty() ? OdGePoint3d() : e.points[0];
    a->setMasterOrigin(OdGePoint3d(o.x * uorm, o.y * uorm, o.z * uorm));
    a->setScale(e.scale);
    a->setTransformation(e.transformation);
    a->setFullFileName(e.fullFileName);
    a->setFileName(e.fileName);
    a->setLogicalName(e.logicalName);
    a->setDescription(e.description);
    model->addElement(a.get());
  }
  return db;
}

OdDgDatabasePtr OdDgHostAppServices::readFile(const OdString& path, OdDg::FileShareMode) {
  // The database holds the attachments alone: only they are kept of the file's elements.
  std::vector<OdDgV7Element> references;
  OdDgV7File file = odDgReadV7File(path, [&](OdDgV7Element&& e) {
    if (e.type == OdDgV7Element::kReferenceAttachment) references.push_back(std::move(e));
  });
  // The streaming read leaves the list empty, so the kept attachments are put in for
  // odDgDatabaseOfV7.
  file.elements = std::move(references);
  return odDgDatabaseOfV7(this, file);
}
