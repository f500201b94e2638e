// The dimension wrappers: the IOrvaDimension members, the shared members of the kinds (by family: a
// variable read in force and written as an override), each kind's Init.
#include "AutoDimension.h"

#include <cmath>

#include "../entities/EntityUtil.h"
#include "DbAlignedDimension.h"
#include "DbDimension.h"
#include "DbSymbolTable.h"

using namespace ORVA_AUTOMATION;
using autoent::fromBstr;
using autoent::toBstr;
using V = OdDbDimVar;

// Tells putReal whether to turn a value away. NaN and infinities are refused for every variable,
// negative numbers only for the variables listed. A negative zero passes, since -0.0 < 0.0 is
// false.
bool autoDimRealRefused(V var, double value) {
  // Has to come before the sign test: NaN < 0.0 is false, so a NaN would pass as a valid size.
  if (!std::isfinite(value)) return true;
  switch (var) {
    case V::scale: case V::asz: case V::exo: case V::dli: case V::exe: case V::rnd: case V::dle: case V::txt:
    case V::tsz: case V::altf: case V::tfac: return value < 0.0;
    // For some of the rest the sign carries meaning and must get through: a negative gap is the
    // basic tolerance display, and a negative cen a centre line.
    default: return false;
  }
}

OdDbDimension* CAutoDimension::dimension() const { return autoent::kitAs<OdDbDimension>(m_object); }

namespace {
// A member body on the held dimension (read, or opened for write first); a kit error is E_FAIL.
template <class F>
HRESULT onDim(const OdDbObjectPtr& object, F&& f) {
  return autoent::read<OdDbDimension>(object, std::forward<F>(f));
}
template <class F>
HRESULT editDim(const OdDbObjectPtr& object, F&& f) {
  return autoent::edit<OdDbDimension>(object, std::forward<F>(f));
}

// A number narrowed to the variable's width, as the kit stores it.
OdInt32 narrowed(V var, OdInt32 value) {
  // The cut is by width and not by range, so a value too large wraps instead of failing: 300 in an
  // 8-bit variable becomes 44, and -1 becomes 255. A flag takes 1 for anything but 0. Kinds not
  // named are kept as signed 16 bits, where 40000 becomes -25536.
  switch (oddbDimVarInfo(var).kind) {
    case OdDbDimVarKind::kUInt8: return static_cast<OdUInt8>(value);
    case OdDbDimVarKind::kUInt16: return static_cast<OdUInt16>(value);
    case OdDbDimVarKind::kChar: return static_cast<OdChar>(value);
    case OdDbDimVarKind::kFlag: return value != 0;
    default: return static_cast<OdInt16>(value);
  }
}

HRESULT getReal(const OdDbObjectPtr& o, V var, double* pVal) {
  if (!pVal) return E_POINTER;
  return onDim(o, [&](OdDbDimension* d) { *pVal = d->dimVar(var).real; return S_OK; });
}
// The value is judged before the object is opened for write, so a refused number leaves the
// dimension unmodified and sets no override.
HRESULT putReal(const OdDbObjectPtr& o, V var, double value) {
  if (autoDimRealRefused(var, value)) return E_INVALIDARG;
  return editDim(o, [&](OdDbDimension* d) {
    OdDbDimVarValue v;
    v.real = value;
    d->setDimVar(var, v);
    return S_OK;
  });
}
OdInt32 integerOf(const OdDbDimension* d, V var) { return d->dimVar(var).integer; }
// An integer written through here is cut to the variable's width first, so callers can pass the
// unchecked number. The dimension must already be open for write, as it is inside an editDim body.
void setInteger(OdDbDimension* d, V var, OdInt32 value) {
  OdDbDimVarValue v;
  v.integer = narrowed(var, value);
  d->setDimVar(var, v);
}
// Enumerated values: narrowed on put, widened on get, no range check of their own; `offset` is what
// the variable's numbering adds to the enumeration's (DIMLUNIT and DIMALTU count from 1), `mirror` a
// numbering that runs the other way (DIMTOLJ: bottom 0 where the enumeration's bottom is 2).
template <class E>
HRESULT getNumber(const OdDbObjectPtr& o, V var, E* pVal, OdInt32 offset = 0, bool mirror = false) {
  if (!pVal) return E_POINTER;
  return onDim(o, [&](OdDbDimension* d) {
    // With offset 1 a stored 2 is returned as 1. With mirror a stored 2, 1 or 0 is returned as 0,
    // 1 or 2, and offset is not used.
    const OdInt32 n = integerOf(d, var);
    *pVal = static_cast<E>(mirror ? 2 - n : n - offset);
    return S_OK;
  });
}
// The inverse of getNumber, so a pair of members has to give both the same offset and mirror, or a
// value would not read back as it was put.
template <class E>
HRESULT putNumber(const OdDbObjectPtr& o, V var, E value, OdInt32 offset = 0, bool mirror = false) {
  const OdInt32 n = static_cast<OdInt32>(value);
  return editDim(o, [&](OdDbDimension* d) {
    // An offset of 1 stores 1 as 2; mirrored, 0 is stored as 2. A value outside the enumeration is
    // not refused: a mirrored 3 gives -1, which setInteger then cuts to the variable's width.
    setInteger(d, var, mirror ? 2 - n : n + offset);
    return S_OK;
  });
}
HRESULT getFlag(const OdDbObjectPtr& o, V var, VARIANT_BOOL* pVal) {
  if (!pVal) return E_POINTER;
  return onDim(o, [&](OdDbDimension* d) {
    *pVal = integerOf(d, var) ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  });
}
// Only the automation True turns a flag on.
HRESULT putFlag(const OdDbObjectPtr& o, V var, VARIANT_BOOL value) {
  return editDim(o, [&](OdDbDimension* d) {
    // VARIANT_TRUE is -1, so a 1 passed as the value is stored as 0, just as VARIANT_FALSE is.
    setInteger(d, var, value == VARIANT_TRUE ? 1 : 0);
    return S_OK;
  });
}
// One bit of a zero-suppression variable (4 leading, 8 trailing zeros); the other bits stay.
HRESULT getBit(const OdDbObjectPtr& o, V var, OdInt32 bit, VARIANT_BOOL* pVal) {
  if (!pVal) return E_POINTER;
  return onDim(o, [&](OdDbDimension* d) {
    *pVal = (integerOf(d, var) & bit) ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  });
}
// Reads and writes within one edit, since the bits of one variable belong to several members.
// Clearing bit 4 in 13 (8 + 4 + 1) leaves 9: trailing zeros stay suppressed and the feet and
// inches code stays 1.
HRESULT putBit(const OdDbObjectPtr& o, V var, OdInt32 bit, VARIANT_BOOL value) {
  return editDim(o, [&](OdDbDimension* d) {
    const OdInt32 n = integerOf(d, var);
    setInteger(d, var, value == VARIANT_TRUE ? (n | bit) : (n & ~bit));
    return S_OK;
  });
}
// Zero feet and zero inches in the two low bits b (0 suppress both, 1 show both, 2 show zero feet and
// suppress zero inches, 3 show zero inches and suppress zero feet); the bits above them stay.
HRESULT getZeroInches(const OdDbObjectPtr& o, V var, VARIANT_BOOL* pVal) {
  if (!pVal) return E_POINTER;
  return onDim(o, [&](OdDbDimension* d) {
    *pVal = (integerOf(d, var) & 1) == 0 ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  });
}
HRESULT getZeroFeet(const OdDbObjectPtr& o, V var, VARIANT_BOOL* pVal) {
  if (!pVal) return E_POINTER;
  return onDim(o, [&](OdDbDimension* d) {
    // Zero feet are suppressed by codes 0 and 3, which no single bit sets apart from 1 and 2, so
    // both bits are compared. The mask drops the bits above: 7 gives 3, suppressed.
    const OdInt32 b = integerOf(d, var) & 3;
    *pVal = b == 0 || b == 3 ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  });
}
HRESULT putZeroInches(const OdDbObjectPtr& o, V var, VARIANT_BOOL value) {
  const bool on = value == VARIANT_TRUE;
  return editDim(o, [&](OdDbDimension* d) {
    const OdInt32 n = integerOf(d, var), b = n & 3;
    // Codes 1 and 2 show zero feet, 0 and 3 suppress them; the new code is picked from the same
    // pair, so the feet setting survives. With 13 (12 above, code 1) turning suppression on picks
    // 2 and stores 14; turning it off again picks 1 and restores 13.
    const OdInt32 low = (b == 1 || b == 2) ? (on ? 2 : 1) : (on ? 0 : 3);
    setInteger(d, var, (n & ~3) | low);
    return S_OK;
  });
}
HRESULT putZeroFeet(const OdDbObjectPtr& o, V var, VARIANT_BOOL value) {
  const bool on = value == VARIANT_TRUE;
  return editDim(o, [&](OdDbDimension* d) {
    const OdInt32 n = integerOf(d, var);
    // An odd code shows zero inches, an even one suppresses them, and the new code keeps that
    // parity. With 6 (4 above, code 2) turning suppression on picks 0 and stores 4, so inches stay
    // suppressed and feet become so.
    const OdInt32 low = (n & 1) ? (on ? 3 : 1) : (on ? 0 : 2);
    setInteger(d, var, (n & ~3) | low);
    return S_OK;
  });
}
HRESULT getColor(const OdDbObjectPtr& o, V var, Colors* pVal) {
  if (!pVal) return E_POINTER;
  return onDim(o, [&](OdDbDimension* d) {
    // The variable holds a packed colour value, not an index, so an OdCmColor is used to work the
    // index out of it. The index is then taken as unsigned 16 bits, so it cannot turn negative on
    // its way into the enumeration.
    OdCmColor c;
    c.setColor(static_cast<OdUInt32>(integerOf(d, var)));
    *pVal = static_cast<Colors>(static_cast<OdUInt16>(c.colorIndex()));
    return S_OK;
  });
}
// The index's low 16 bits; an index the kit refuses is E_FAIL.
HRESULT putColor(const OdDbObjectPtr& o, V var, Colors value) {
  return editDim(o, [&](OdDbDimension* d) {
    OdCmColor c;
    c.setColorIndex(static_cast<OdInt16>(static_cast<OdInt32>(value)));
    OdDbDimVarValue v;
    // Stores the packed form that getColor unpacks. It is written directly and not through
    // setInteger, whose default case would cut off everything above the low 16 bits.
    v.integer = static_cast<OdInt32>(c.color());
    d->setDimVar(var, v);
    return S_OK;
  });
}

// Affixes: a prefix, the marker (open and close, "<>" or "[]") for the value, a suffix.
HRESULT getPrefix(const OdDbObjectPtr& o, V var, OdChar open, BSTR* pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  return onDim(o, [&](OdDbDimension* d) {
    const OdString t = d->dimVar(var).text;
    // In "R<> mm" the opening mark is at 1, so the prefix is "R". With no mark the answer is
    // empty, because such a text counts as suffix.
    const int f = t.find(open);
    *pVal = toBstr(f < 0 ? OdString() : t.left(f));
    return S_OK;
  });
}
HRESULT getSuffix(const OdDbObjectPtr& o, V var, OdChar close, BSTR* pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  return onDim(o, [&](OdDbDimension* d) {
    const OdString t = d->dimVar(var).text;
    const int g = t.find(close);
    *pVal = toBstr(g < 0 ? t : t.mid(g + 1));
    return S_OK;
  });
}
// A value without the marker is all suffix, and stays the suffix under a new prefix.
HRESULT putPrefix(const OdDbObjectPtr& o, V var, OdChar open, OdChar close, BSTR prefix) {
  const OdString p = fromBstr(prefix);
  return editDim(o, [&](OdDbDimension* d) {
    const OdString t = d->dimVar(var).text;
    const int f = t.find(open);
    OdString marker;
    marker += open;
    marker += close;
    // Stays as it is when the prefix is empty and there is no marker. An empty prefix on a text
    // with a marker removes the marker too: "R<> mm" becomes " mm". Skipping two characters from f
    // counts on the closing mark following the opening one directly.
    OdString value = t;
    // A new prefix replaces everything before the marker: "D" on "R<> mm" gives "D<> mm". On " mm"
    // alone the marker is added, also giving "D<> mm"; without it the prefix would read back as
    // part of the suffix.
    if (!p.isEmpty()) value = f >= 0 ? p + t.mid(f) : p + marker + t;
    else if (f >= 0) value = t.mid(f + 2);
    OdDbDimVarValue v;
    v.text = value;
    d->setDimVar(var, v);
    return S_OK;
  });
}
HRESULT putSuffix(const OdDbObjectPtr& o, V var, OdChar close, BSTR suffix) {
  const OdString s = fromBstr(suffix);
  return editDim(o, [&](OdDbDimension* d) {
    const OdString t = d->dimVar(var).text;
    const int g = t.find(close);
    OdDbDimVarValue v;
    // Everything up to and with the closing mark is kept, so " cm" on "R<> mm" gives "R<> cm". A
    // text without a marker is all suffix and is replaced whole. An empty suffix on "R<> mm"
    // leaves "R<>".
    v.text = g >= 0 ? t.left(g + 1) + s : s;
    d->setDimVar(var, v);
    return S_OK;
  });
}

// ---- arrowheads --------------------------------------------------------------------------------------

OdDbDatabase* databaseOf(COrvaDoc* document, const OdDbObjectPtr& object) {
  // The document's database comes first; the object's own serves when there is no document or it
  // has none. The result is null when neither has one, which textStyleNamed tests for.
  if (document && document->database()) return document->database();
  return object ? object->database() : nullptr;
}

// Maps a block name back to the enumeration by searching the names of ArrowheadBlockName. The loop
// starts at 1 because entry 0 is the empty name, which the last line turns into the default arrow.
int32_t typeOfArrow(const OdString& name) {
  for (int32_t t = 1; t < 20; ++t) {
    const OdString full(ArrowheadBlockName(t));
    // Case is ignored and the leading underscore is optional, so "_Dot" and "dot" are both type 1.
    if (name.iCompare(full.c_str()) == 0 || name.iCompare(full.mid(1).c_str()) == 0) return t;
  }
  return name.isEmpty() ? vovArrowDefault : vovArrowUserDefined;
}

HRESULT getArrowType(const OdDbObjectPtr& o, V var, DimArrowheadType* pVal) {
  if (!pVal) return E_POINTER;
  return onDim(o, [&](OdDbDimension* d) {
    *pVal = static_cast<DimArrowheadType>(typeOfArrow(OdDmUtil::arrowName(d->dimVar(var).id)));
    return S_OK;
  });
}
// The default arrow is the null block; a value without an arrow name, or no block, is E_FAIL.
HRESULT putArrowType(COrvaDoc* document, const OdDbObjectPtr& o, V var, DimArrowheadType type) {
  const int32_t t = static_cast<int32_t>(type);
  if (t < 0 || t > 19) return E_FAIL;
  return editDim(o, [&](OdDbDimension* d) {
    // Null from the start, which is what the default arrow stores; the other types must replace
    // it.
    OdDbObjectId id;
    if (t != vovArrowDefault) {
      id = OdDmUtil::getArrowId(OdString(ArrowheadBlockName(t)), databaseOf(document, o));
      // Returning here, ahead of setDimVar, leaves the arrow that was set before. Without the test
      // a failed lookup would store the null id and so select the default arrow.
      if (id.isNull()) return E_FAIL;
    }
    OdDbDimVarValue v;
    v.id = id;
    d->setDimVar(var, v);
    return S_OK;
  });
}
HRESULT getArrowBlock(const OdDbObjectPtr& o, V var, BSTR* pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  return onDim(o, [&](OdDbDimension* d) {
    *pVal = toBstr(OdDmUtil::arrowName(d->dimVar(var).id));
    return S_OK;
  });
}
// `refused` is the code returned when no block comes of the name, as the members differ in it: the
// first and second arrowheads give E_INVALIDARG, the radial leader arrow E_FAIL.
HRESULT putArrowBlock(COrvaDoc* document, const OdDbObjectPtr& o, V var, BSTR name, HRESULT refused) {
  const OdString n = fromBstr(name);
  return editDim(o, [&](OdDbDimension* d) {
    const OdDbObjectId id = OdDmUtil::getArrowId(n, databaseOf(document, o));
    if (id.isNull() || !id.isValid()) return refused;
    OdDbDimVarValue v;
    v.id = id;
    d->setDimVar(var, v);
    return S_OK;
  });
}

// ---- points of the kinds ----------------------------------------------------------------------------

template <class K>
HRESULT getPointOf(const OdDbObjectPtr& o, OdGePoint3d (K::*get)() const, IOrvaPoint** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  OdGePoint3d p;
  // Only the coordinates are taken out of the read; the automation point is made afterwards, from
  // the copy, and a failed read makes none.
  HRESULT hr = autoent::read<K>(o, [&](K* k) { p = (k->*get)(); return S_OK; });
  return FAILED(hr) ? hr : autoent::newPoint(p, pVal);
}
template <class K>
HRESULT putPointOf(const OdDbObjectPtr& o, void (K::*set)(const OdGePoint3d&), IOrvaPoint* point) {
  if (!point) return E_POINTER;
  const OdGePoint3d p = autoent::readPoint(point);
  // The kit's dimensions keep any point they are given; a drawing holding a NaN or an infinity is damaged.
  if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return E_INVALIDARG;
  return autoent::edit<K>(o, [&](K* k) { (k->*set)(p); return S_OK; });
}
// A point of the 3-point kind, else of the two-line kind; neither: E_FAIL.
HRESULT getAngularPoint(const OdDbObjectPtr& o, OdGePoint3d (OdDb3PointAngularDimension::*three)() const,
                        OdGePoint3d (OdDb2LineAngularDimension::*two)() const, IOrvaPoint** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  // The casts only pick the kind; getPointOf then opens the object itself. Each member pointer
  // fits just one of the two classes, so the kind must be known first.
  if (OdDb3PointAngularDimension::cast(o).get()) return getPointOf(o, three, pVal);
  if (OdDb2LineAngularDimension::cast(o).get()) return getPointOf(o, two, pVal);
  return E_FAIL;
}
HRESULT putAngularPoint(const OdDbObjectPtr& o, void (OdDb3PointAngularDimension::*three)(const OdGePoint3d&),
                        void (OdDb2LineAngularDimension::*two)(const OdGePoint3d&), IOrvaPoint* point) {
  if (!point) return E_POINTER;
  if (OdDb3PointAngularDimension::cast(o).get()) return putPointOf(o, three, point);
  if (OdDb2LineAngularDimension::cast(o).get()) return putPointOf(o, two, point);
  return E_FAIL;
}

// The text style of DIMTXSTY by name: E_INVALIDARG for a name no text style has (nothing written).
HRESULT textStyleNamed(COrvaDoc* document, const OdDbObjectPtr& o, BSTR name, OdDbObjectId& id, bool& shapeFile) {
  // To be called within an editDim body, as put_StyleName and put_TextStyle do: safeOpenObject
  // throws when the table does not open, and the edit turns that into E_FAIL.
  OdDbDatabase* db = databaseOf(document, o);
  if (!db) return E_FAIL;
  OdDbTextStyleTablePtr table = db->getTextStyleTableId().safeOpenObject();
  id = table->getAt(fromBstr(name));
  if (id.isNull()) return E_INVALIDARG;
  OdDbTextStyleTableRecordPtr record = OdDbTextStyleTableRecord::cast(id.openObject());
  // A record that cannot be opened as a text style counts as no shape file, and the call still
  // succeeds.
  shapeFile = !record.isNull() && record->isShapeFile();
  return S_OK;
}
}  // namespace

// The position in the table is the number of the arrow type, so entries must not be reordered: 1
// is _Dot, 19 is _ArchTick. typeOfArrow and putArrowType rely on the same numbering and on the
// count of 20, and have to change along with it.
const char16_t* ArrowheadBlockName(int32_t type) {
  static const char16_t* const kNames[] = {
      u"",        u"_Dot",      u"_DotSmall", u"_DotBlank",  u"_Origin",      u"_Origin2",     u"_Open",
      u"_Open90", u"_Open30",   u"_Closed",   u"_Small",     u"_None",        u"_Oblique",     u"_BoxFilled",
      u"_BoxBlank", u"_ClosedBlank", u"_DatumFilled", u"_DatumBlank", u"_Integral", u"_ArchTick"};
  return type >= 0 && type < 20 ? kNames[type] : nullptr;
}

// ---- IOrvaDimension ------------------------------------------------------------------------------------

#define AUTO_DIM_REAL(Get, Put, var)                                           \
  HRESULT CAutoDimension::Get(double* pVal) { return getReal(m_object, V::var, pVal); } \
  HRESULT CAutoDimension::Put(double value) { return putReal(m_object, V::var, value); }
#define AUTO_DIM_NUMBER(Get, Put, E, var)                                          \
  HRESULT CAutoDimension::Get(E* pVal) { return getNumber(m_object, V::var, pVal); } \
  HRESULT CAutoDimension::Put(E value) { return putNumber(m_object, V::var, value); }
#define AUTO_DIM_FLAG(Get, Put, var)                                                     \
  HRESULT CAutoDimension::Get(VARIANT_BOOL* pVal) { return getFlag(m_object, V::var, pVal); } \
  HRESULT CAutoDimension::Put(VARIANT_BOOL value) { return putFlag(m_object, V::var, value); }
#define AUTO_DIM_BIT(Get, Put, var, bit)                                                       \
  HRESULT CAutoDimension::Get(VARIANT_BOOL* pVal) { return getBit(m_object, V::var, bit, pVal); } \
  HRESULT CAutoDimension::Put(VARIANT_BOOL value) { return putBit(m_object, V::var, bit, value); }
// Four members over the two low bits of one variable. The inches and feet puts each keep the
// other's setting, so their order does not matter.
#define AUTO_DIM_ZEROS(GetI, PutI, GetF, PutF, var)                                                 \
  HRESULT CAutoDimension::GetI(VARIANT_BOOL* pVal) { return getZeroInches(m_object, V::var, pVal); } \
  HRESULT CAutoDimension::PutI(VARIANT_BOOL value) { return putZeroInches(m_object, V::var, value); } \
  HRESULT CAutoDimension::GetF(VARIANT_BOOL* pVal) { return getZeroFeet(m_object, V::var, pVal); }   \
  HRESULT CAutoDimension::PutF(VARIANT_BOOL value) { return putZeroFeet(m_object, V::var, value); }
#define AUTO_DIM_COLOR(Get, Put, var)                                                \
  HRESULT CAutoDimension::Get(Colors* pVal) { return getColor(m_object, V::var, pVal); } \
  HRESULT CAutoDimension::Put(Colors value) { return putColor(m_object, V::var, value); }
#define AUTO_DIM_AFFIXES(GetP, PutP, GetS, PutS, var, open, close)                                       \
  HRESULT CAutoDimension::GetP(BSTR* pVal) { return getPrefix(m_object, V::var, open, pVal); }           \
  HRESULT CAutoDimension::PutP(BSTR value) { return putPrefix(m_object, V::var, open, close, value); }   \
  HRESULT CAutoDimension::GetS(BSTR* pVal) { return getSuffix(m_object, V::var, close, pVal); }          \
  HRESULT CAutoDimension::PutS(BSTR value) { return putSuffix(m_object, V::var, close, value); }
// `refused` applies to the block name alone; a refused type is E_FAIL for every arrow.
#define AUTO_DIM_ARROW(GetB, PutB, GetT, PutT, var, refused)                                                  \
  HRESULT CAutoDimension::GetB(BSTR* pVal) { return getArrowBlock(m_object, V::var, pVal); }                  \
  HRESULT CAutoDimension::PutB(BSTR value) { return putArrowBlock(m_document, m_object, V::var, value, refused); } \
  HRESULT CAutoDimension::GetT(DimArrowheadType* pVal) { return getArrowType(m_object, V::var, pVal); }        \
  HRESULT CAutoDimension::PutT(DimArrowheadType value) { return putArrowType(m_document, m_object, V::var, value); }

// Of the reals here gap, tm and tp take negative values, the others do not (see
// autoDimRealRefused). zin and tzin are each shared by several members: bits 4 and 8 for leading
// and trailing zeros, the two low bits for inches and feet.
AUTO_DIM_REAL(get_ArrowheadSize, put_ArrowheadSize, asz)
AUTO_DIM_REAL(get_ExtensionLineOffset, put_ExtensionLineOffset, exo)
AUTO_DIM_REAL(get_ScaleFactor, put_ScaleFactor, scale)
AUTO_DIM_BIT(get_SuppressLeadingZeroes, put_SuppressLeadingZeroes, zin, 4)
AUTO_DIM_BIT(get_SuppressTrailingZeroes, put_SuppressTrailingZeroes, zin, 8)
AUTO_DIM_COLOR(get_TextColor, put_TextColor, clrt)
AUTO_DIM_REAL(get_TextGap, put_TextGap, gap)
AUTO_DIM_REAL(get_TextHeight, put_TextHeight, txt)
AUTO_DIM_NUMBER(get_TextMovement, put_TextMovement, DimTextMovement, tmove)
AUTO_DIM_AFFIXES(get_TextPrefix, put_TextPrefix, get_TextSuffix, put_TextSuffix, post, u'<', u'>')
AUTO_DIM_REAL(get_ToleranceHeightScale, put_ToleranceHeightScale, tfac)
AUTO_DIM_REAL(get_ToleranceLowerLimit, put_ToleranceLowerLimit, tm)
AUTO_DIM_BIT(get_ToleranceSuppressLeadingZeroes, put_ToleranceSuppressLeadingZeroes, tzin, 4)
AUTO_DIM_BIT(get_ToleranceSuppressTrailingZeroes, put_ToleranceSuppressTrailingZeroes, tzin, 8)
AUTO_DIM_ZEROS(get_ToleranceSuppressZeroInches, put_ToleranceSuppressZeroInches, get_ToleranceSuppressZeroFeet,
               put_ToleranceSuppressZeroFeet, tzin)
AUTO_DIM_REAL(get_ToleranceUpperLimit, put_ToleranceUpperLimit, tp)
AUTO_DIM_NUMBER(get_TolerancePrecision, put_TolerancePrecision, DimPrecision, tdec)
AUTO_DIM_NUMBER(get_VerticalTextPosition, put_VerticalTextPosition, DimVerticalJustification, tad)

// DimLUnits counts from 0 where DIMLUNIT counts from 1.
HRESULT CAutoDimension::get_UnitsFormat(DimLUnits* pVal) { return getNumber(m_object, V::lunit, pVal, 1); }
HRESULT CAutoDimension::put_UnitsFormat(DimLUnits value) { return putNumber(m_object, V::lunit, value, 1); }
// Top, middle, bottom are DIMTOLJ 2, 1, 0.
HRESULT CAutoDimension::get_ToleranceJustification(DimToleranceJustify* pVal) {
  return getNumber(m_object, V::tolj, pVal, 0, true);
}
HRESULT CAutoDimension::put_ToleranceJustification(DimToleranceJustify value) {
  return putNumber(m_object, V::tolj, value, 0, true);
}

HRESULT CAutoDimension::get_DecimalSeparator(BSTR* pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  return onDim(m_object, [&](OdDbDimension* d) {
    const OdChar c = d->dimdsep();
    *pVal = SysAllocStringLen(&c, 1);
    return S_OK;
  });
}
// The first character; an empty text stores the character 0.
HRESULT CAutoDimension::put_DecimalSeparator(BSTR value) {
  const OdString t = fromBstr(value);
  return editDim(m_object, [&](OdDbDimension* d) {
    // The test for empty has to come first, since there is no character at 0 to read then. Of a
    // longer text such as ",." only the comma is stored.
    d->setDimdsep(t.isEmpty() ? OdChar(0) : t.getAt(0));
    return S_OK;
  });
}

HRESULT CAutoDimension::get_Measurement(double* pVal) {
  if (!pVal) return E_POINTER;
  return onDim(m_object, [&](OdDbDimension* d) { *pVal = d->getMeasurement(); return S_OK; });
}

HRESULT CAutoDimension::get_Normal(IOrvaVector** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  OdGeVector3d n;
  HRESULT hr = onDim(m_object, [&](OdDbDimension* d) { n = d->normal(); return S_OK; });
  return FAILED(hr) ? hr : autoent::newVector(n, pVal);
}
HRESULT CAutoDimension::put_Normal(IOrvaVector* value) {
  if (!value) return E_POINTER;
  const OdGeVector3d n = autoent::readVector(value, OdGeVector3d::kZAxis);
  return editDim(m_object, [&](OdDbDimension* d) { d->setNormal(n); return S_OK; });
}

HRESULT CAutoDimension::get_Rotation(double* pVal) {
  if (!pVal) return E_POINTER;
  return onDim(m_object, [&](OdDbDimension* d) { *pVal = d->horizontalRotation(); return S_OK; });
}
HRESULT CAutoDimension::put_Rotation(double value) {
  // Angles are not dimension variables and so bypass putReal; the test for NaN and infinity is
  // repeated here. Negative angles are accepted.
  if (!std::isfinite(value)) return E_INVALIDARG;
  return editDim(m_object, [&](OdDbDimension* d) { d->setHorizontalRotation(value); return S_OK; });
}
HRESULT CAutoDimension::get_TextRotation(double* pVal) {
  if (!pVal) return E_POINTER;
  return onDim(m_object, [&](OdDbDimension* d) { *pVal = d->textRotation(); return S_OK; });
}
HRESULT CAutoDimension::put_TextRotation(double value) {
  if (!std::isfinite(value)) return E_INVALIDARG;
  return editDim(m_object, [&](OdDbDimension* d) { d->setTextRotation(value); return S_OK; });
}

HRESULT CAutoDimension::get_TextPosition(IOrvaPoint** pVal) { return getPointOf(m_object, &OdDbDimension::textPosition, pVal); }
HRESULT CAutoDimension::put_TextPosition(IOrvaPoint* value) {
  return putPointOf(m_object, &OdDbDimension::setTextPosition, value);
}

// TextString and TextOverride are one member.
HRESULT CAutoDimension::get_TextOverride(BSTR* pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  return onDim(m_object, [&](OdDbDimension* d) { *pVal = toBstr(d->dimensionText()); return S_OK; });
}
HRESULT CAutoDimension::put_TextOverride(BSTR value) {
  const OdString t = fromBstr(value);
  return editDim(m_object, [&](OdDbDimension* d) { d->setDimensionText(t); return S_OK; });
}
HRESULT CAutoDimension::get_TextString(BSTR* pVal) { return get_TextOverride(pVal); }
HRESULT CAutoDimension::put_TextString(BSTR value) { return put_TextOverride(value); }

// StyleName is DIMTXSTY, as TextStyle: a record that does not open is E_FAIL; the put refuses a
// shape-file style (E_FAIL), TextStyle's accepts it.
HRESULT CAutoDimension::get_StyleName(BSTR* pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  return onDim(m_object, [&](OdDbDimension* d) {
    // The second argument lets an erased record open too, so the name of an erased style can still
    // be returned.
    OdDbSymbolTableRecordPtr r = OdDbSymbolTableRecord::cast(d->dimtxsty().openObject(OdDb::kForRead, true));
    if (r.isNull()) return E_FAIL;
    *pVal = toBstr(r->getName());
    return S_OK;
  });
}
HRESULT CAutoDimension::put_StyleName(BSTR value) {
  return editDim(m_object, [&](OdDbDimension* d) {
    OdDbObjectId id;
    bool shapeFile = false;
    // The lookup runs inside the edit so that a kit error it throws becomes E_FAIL. Nothing has
    // been set yet when it fails.
    const HRESULT hr = textStyleNamed(m_document, m_object, value, id, shapeFile);
    if (FAILED(hr)) return hr;
    if (shapeFile) return E_FAIL;
    d->setDimtxsty(id);
    return S_OK;
  });
}
HRESULT CAutoDimension::get_TextStyle(BSTR* pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  return onDim(m_object, [&](OdDbDimension* d) {
    // safeOpenObject throws where openObject would return null, so r needs no test; onDim makes
    // the error E_FAIL.
    OdDbSymbolTableRecordPtr r = d->dimtxsty().safeOpenObject();
    *pVal = toBstr(r->getName());
    return S_OK;
  });
}
HRESULT CAutoDimension::put_TextStyle(BSTR value) {
  return editDim(m_object, [&](OdDbDimension* d) {
    OdDbObjectId id;
    bool shapeFile = false;
    const HRESULT hr = textStyleNamed(m_document, m_object, value, id, shapeFile);
    if (FAILED(hr)) return hr;
    d->setDimtxsty(id);
    return S_OK;
  });
}

// From DIMTOL, DIMLIM, DIMTP, DIMTM and DIMGAP's sign, the first that holds.
HRESULT CAutoDimension::get_ToleranceDisplay(DimToleranceMethod* pVal) {
  if (!pVal) return E_POINTER;
  return onDim(m_object, [&](OdDbDimension* d) {
    // The order of the tests decides when several hold. With DIMTOL on, the limits tell the two
    // kinds apart: 0.2 and 0.1 are a deviation, 0.2 and 0.0 symmetrical, since both must be beyond
    // 1e-10 in size to count as a deviation.
    if (d->dimtol())
      *pVal = std::fabs(d->dimtp()) > 1e-10 && std::fabs(d->dimtm()) > 1e-10 ? vovTolDeviation : vovTolSymmetrical;
    else if (d->dimlim()) *pVal = vovTolLimits;
    else if (d->dimgap() < 0.0) *pVal = vovTolBasic;
    else *pVal = vovTolNone;
    return S_OK;
  });
}
// Above 4 is refused; a negative value (a signed test) acts as none.
HRESULT CAutoDimension::put_ToleranceDisplay(DimToleranceMethod value) {
  const int32_t t = static_cast<int32_t>(value);
  if (t > 4) return E_INVALIDARG;
  return editDim(m_object, [&](OdDbDimension* d) {
    // The size of the gap is kept and its sign dropped, because a negative gap means basic. With
    // both flags cleared as well, the dimension stands at none before the branches below, so no
    // earlier display is left mixed in with the new one.
    const double gap = std::fabs(d->dimgap());
    d->setDimgap(gap);
    d->setDimtol(false);
    d->setDimlim(false);
    // Zeroes the lower limit so that get_ToleranceDisplay reads the dimension back as symmetrical
    // and not as a deviation.
    if (t == 1) {
      d->setDimtol(true);
      d->setDimtm(0.0);
    } else if (t == 2) {
      d->setDimtol(true);
    } else if (t == 3) {
      d->setDimlim(true);
    } else if (t == 4) {
      d->setDimgap(-gap);
    }
    return S_OK;
  });
}

// ---- the shared members of the kinds -------------------------------------------------------------------

#define AUTO_SHARED_REAL(Name, var) AUTO_DIM_REAL(dimGet_##Name, dimPut_##Name, var)
#define AUTO_SHARED_NUMBER(Name, E, var) AUTO_DIM_NUMBER(dimGet_##Name, dimPut_##Name, E, var)
#define AUTO_SHARED_FLAG(Name, var) AUTO_DIM_FLAG(dimGet_##Name, dimPut_##Name, var)
#define AUTO_SHARED_BIT(Name, var, bit) AUTO_DIM_BIT(dimGet_##Name, dimPut_##Name, var, bit)
#define AUTO_SHARED_COLOR(Name, var) AUTO_DIM_COLOR(dimGet_##Name, dimPut_##Name, var)

// In the list from here on, DimLine2Suppress and DimLineSuppress are two names for sd2, so setting
// one changes the other. zin, altz and alttz are again split between the bit members and the
// inches and feet members. Of the reals, lfac, altrnd and cen accept negative numbers.
AUTO_DIM_ARROW(dimGet_Arrowhead1Block, dimPut_Arrowhead1Block, dimGet_Arrowhead1Type, dimPut_Arrowhead1Type, blk1,
               E_INVALIDARG)
AUTO_DIM_ARROW(dimGet_Arrowhead2Block, dimPut_Arrowhead2Block, dimGet_Arrowhead2Type, dimPut_Arrowhead2Type, blk2,
               E_INVALIDARG)
// The radial kind's leader arrow; a name without a block is E_FAIL here.
AUTO_DIM_ARROW(dimGet_ArrowheadBlock, dimPut_ArrowheadBlock, dimGet_ArrowheadType, dimPut_ArrowheadType, ldrblk, E_FAIL)
AUTO_SHARED_COLOR(DimensionLineColor, clrd)
AUTO_SHARED_COLOR(ExtensionLineColor, clre)
AUTO_SHARED_FLAG(DimLine1Suppress, sd1)
AUTO_SHARED_FLAG(DimLine2Suppress, sd2)
AUTO_SHARED_FLAG(DimLineSuppress, sd2)
AUTO_SHARED_FLAG(DimLineInside, soxd)
AUTO_SHARED_FLAG(ExtLine1Suppress, se1)
AUTO_SHARED_FLAG(ExtLine2Suppress, se2)
AUTO_SHARED_REAL(ExtensionLineExtend, exe)
AUTO_SHARED_FLAG(ForceLineInside, tofl)
AUTO_SHARED_NUMBER(Fit, DimFit, atfit)
AUTO_SHARED_NUMBER(HorizontalTextPosition, DimHorizontalJustification, just)
AUTO_SHARED_FLAG(TextInside, tix)
AUTO_SHARED_FLAG(TextInsideAlign, tih)
AUTO_SHARED_FLAG(TextOutsideAlign, toh)
AUTO_SHARED_NUMBER(TextPrecision, DimPrecision, adec)
AUTO_SHARED_NUMBER(FractionFormat, DimFractionType, frac)
AUTO_SHARED_REAL(LinearScaleFactor, lfac)
AUTO_SHARED_NUMBER(PrimaryUnitsPrecision, DimPrecision, dec)
AUTO_SHARED_REAL(RoundDistance, rnd)
AUTO_DIM_ZEROS(dimGet_SuppressZeroInches, dimPut_SuppressZeroInches, dimGet_SuppressZeroFeet, dimPut_SuppressZeroFeet, zin)
AUTO_SHARED_REAL(AltRoundDistance, altrnd)
AUTO_SHARED_BIT(AltSuppressLeadingZeroes, altz, 4)
AUTO_SHARED_BIT(AltSuppressTrailingZeroes, altz, 8)
AUTO_DIM_ZEROS(dimGet_AltSuppressZeroInches, dimPut_AltSuppressZeroInches, dimGet_AltSuppressZeroFeet,
               dimPut_AltSuppressZeroFeet, altz)
AUTO_DIM_AFFIXES(dimGet_AltTextPrefix, dimPut_AltTextPrefix, dimGet_AltTextSuffix, dimPut_AltTextSuffix, apost, u'[',
                 u']')
AUTO_SHARED_NUMBER(AltTolerancePrecision, DimPrecision, alttd)
AUTO_SHARED_BIT(AltToleranceSuppressLeadingZeroes, alttz, 4)
AUTO_SHARED_BIT(AltToleranceSuppressTrailingZeroes, alttz, 8)
AUTO_DIM_ZEROS(dimGet_AltToleranceSuppressZeroInches, dimPut_AltToleranceSuppressZeroInches,
               dimGet_AltToleranceSuppressZeroFeet, dimPut_AltToleranceSuppressZeroFeet, alttz)
AUTO_SHARED_FLAG(AltUnits, alt)
AUTO_SHARED_NUMBER(AltUnitsPrecision, DimPrecision, altd)
AUTO_SHARED_REAL(AltUnitsScale, altf)
AUTO_SHARED_REAL(DimensionLineExtend, dle)
AUTO_SHARED_NUMBER(AngleFormat, AngleUnits, aunit)
AUTO_SHARED_REAL(CenterMarkSize, cen)

// As UnitsFormat: DIMALTU counts from 1.
HRESULT CAutoDimension::dimGet_AltUnitsFormat(DimLUnits* pVal) { return getNumber(m_object, V::altu, pVal, 1); }
HRESULT CAutoDimension::dimPut_AltUnitsFormat(DimLUnits value) { return putNumber(m_object, V::altu, value, 1); }

// DIMCEN's sign: a mark above zero, a centre line below, none at zero.
HRESULT CAutoDimension::dimGet_CenterType(DimCenterType* pVal) {
  if (!pVal) return E_POINTER;
  return onDim(m_object, [&](OdDbDimension* d) {
    // CenterMarkSize reads and writes this same variable sign and all, so a centre line of size
    // 0.09 shows there as -0.09.
    const double c = d->dimcen();
    *pVal = c > 0.0 ? vovCenterMark : c < 0.0 ? vovCenterLine : vovCenterNone;
    return S_OK;
  });
}
// The size stays (none loses it); another value is E_INVALIDARG.
HRESULT CAutoDimension::dimPut_CenterType(DimCenterType value) {
  const int32_t t = static_cast<int32_t>(value);
  // Without this test the expression below would take any unknown number for none and drop the
  // size.
  if (t < 0 || t > 2) return E_INVALIDARG;
  return editDim(m_object, [&](OdDbDimension* d) {
    const double s = std::fabs(d->dimcen());
    // A size of 0.09 is stored as 0.09 for a mark, -0.09 for a line and 0.0 for none. After none
    // there is no size to bring back, so a mark then stores 0 and still reads as none until
    // CenterMarkSize is set.
    d->setDimcen(t == vovCenterMark ? s : t == vovCenterLine ? -s : 0.0);
    return S_OK;
  });
}

HRESULT CAutoDimension::dimGet_LeaderLength(double* pVal) {
  if (!pVal) return E_POINTER;
  // The leader length is a property of the two classes and not a dimension variable, and each has
  // its own accessor, so the object is cast to find which to call. Other kinds get E_FAIL.
  if (OdDbDiametricDimension::cast(m_object).get())
    return autoent::getReal<OdDbDiametricDimension>(m_object, pVal, &OdDbDiametricDimension::leaderLength);
  if (OdDbRadialDimension::cast(m_object).get())
    return autoent::getReal<OdDbRadialDimension>(m_object, pVal, &OdDbRadialDimension::leaderLength);
  return E_FAIL;
}
HRESULT CAutoDimension::dimPut_LeaderLength(double value) {
  if (OdDbDiametricDimension::cast(m_object).get())
    return autoent::edit<OdDbDiametricDimension>(m_object, [&](OdDbDiametricDimension* d) {
      d->setLeaderLength(value);
      return S_OK;
    });
  if (OdDbRadialDimension::cast(m_object).get())
    return autoent::edit<OdDbRadialDimension>(m_object, [&](OdDbRadialDimension* d) {
      d->setLeaderLength(value);
      return S_OK;
    });
  return E_FAIL;
}

// The vertex is the centre point of the 3-point kind; the two-line kind is not tried here.
HRESULT CAutoDimension::dimGet_AngleVertex(IOrvaPoint** pVal) {
  return getPointOf(m_object, &OdDb3PointAngularDimension::centerPoint, pVal);
}
HRESULT CAutoDimension::dimPut_AngleVertex(IOrvaPoint* value) {
  return putPointOf(m_object, &OdDb3PointAngularDimension::setCenterPoint, value);
}
HRESULT CAutoDimension::dimGet_ExtLine1Point(IOrvaPoint** pVal) {
  return getPointOf(m_object, &OdDbAlignedDimension::xLine1Point, pVal);
}
HRESULT CAutoDimension::dimPut_ExtLine1Point(IOrvaPoint* value) {
  return putPointOf(m_object, &OdDbAlignedDimension::setXLine1Point, value);
}
HRESULT CAutoDimension::dimGet_ExtLine2Point(IOrvaPoint** pVal) {
  return getPointOf(m_object, &OdDbAlignedDimension::xLine2Point, pVal);
}
HRESULT CAutoDimension::dimPut_ExtLine2Point(IOrvaPoint* value) {
  return putPointOf(m_object, &OdDbAlignedDimension::setXLine2Point, value);
}
// One kit point of the 3-point kind stands for both ends of its extension line.
#define AUTO_ANGULAR_POINT(Name, three, setThree, two, setTwo)                                           \
  HRESULT CAutoDimension::dimGet_##Name(IOrvaPoint** pVal) {                                              \
    return getAngularPoint(m_object, &OdDb3PointAngularDimension::three, &OdDb2LineAngularDimension::two, pVal); \
  }                                                                                                       \
  HRESULT CAutoDimension::dimPut_##Name(IOrvaPoint* value) {                                             \
    return putAngularPoint(m_object, &OdDb3PointAngularDimension::setThree, &OdDb2LineAngularDimension::setTwo, value); \
  }
// For the 3-point kind the start and end members of one line read and write the same point, so of
// a start and an end put in turn the last one stays for both. The two-line kind keeps four
// separate points.
AUTO_ANGULAR_POINT(ExtLine1StartPoint, xLine1Point, setXLine1Point, xLine1Start, setXLine1Start)
AUTO_ANGULAR_POINT(ExtLine1EndPoint, xLine1Point, setXLine1Point, xLine1End, setXLine1End)
AUTO_ANGULAR_POINT(ExtLine2StartPoint, xLine2Point, setXLine2Point, xLine2Start, setXLine2Start)
AUTO_ANGULAR_POINT(ExtLine2EndPoint, xLine2Point, setXLine2Point, xLine2End, setXLine2End)

// ---- binding -------------------------------------------------------------------------------------------

#define AUTO_DIM_INIT(Class, Kit)                                                      \
  HRESULT Class::Init(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& object) { \
    return bind(document, parent, object, Kit::desc());                                \
  }
AUTO_DIM_INIT(CAutoDim3PointAngular, OdDb3PointAngularDimension)
AUTO_DIM_INIT(CAutoDimAngular, OdDb2LineAngularDimension)
AUTO_DIM_INIT(CAutoDimAligned, OdDbAlignedDimension)
AUTO_DIM_INIT(CAutoDimRotated, OdDbRotatedDimension)
AUTO_DIM_INIT(CAutoDimDiametric, OdDbDiametricDimension)
AUTO_DIM_INIT(CAutoDimRadial, OdDbRadialDimension)
AUTO_DIM_INIT(CAutoDimOrdinate, OdDbOrdinateDimension)
