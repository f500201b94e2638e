// The dimension-variable table, the dimension style record's variables and their filing.
#include <cctype>
#include <cstring>
#include <string>

#include "DbDimension.h"
#include "DbInternal.h"
#include "DbSymbolTable.h"
#include "DimVarValue.h"

namespace {
// Declared without a body on purpose of the table: a variable whose type has no specialization
// below breaks the build instead of getting a wrong kind.
template <class T> constexpr OdDbDimVarKind kindOf();
template <> constexpr OdDbDimVarKind kindOf<double>() { return OdDbDimVarKind::kReal; }
template <> constexpr OdDbDimVarKind kindOf<bool>() { return OdDbDimVarKind::kFlag; }
template <> constexpr OdDbDimVarKind kindOf<OdInt16>() { return OdDbDimVarKind::kInt16; }
template <> constexpr OdDbDimVarKind kindOf<OdUInt16>() { return OdDbDimVarKind::kUInt16; }
template <> constexpr OdDbDimVarKind kindOf<OdUInt8>() { return OdDbDimVarKind::kUInt8; }
template <> constexpr OdDbDimVarKind kindOf<OdChar>() { return OdDbDimVarKind::kChar; }
template <> constexpr OdDbDimVarKind kindOf<OdString>() { return OdDbDimVarKind::kText; }
template <> constexpr OdDbDimVarKind kindOf<OdDbObjectId>() { return OdDbDimVarKind::kId; }
template <> constexpr OdDbDimVarKind kindOf<OdCmColor>() { return OdDbDimVarKind::kColor; }

constexpr int kCount = static_cast<int>(OdDbDimVar::kCount);

// Rows are looked up by the enumerator's value, so the list must keep the order of OdDbDimVar. The
// names here still have the stem's own case, as in "DIMasz"; info() supplies the capitals.
const OdDbDimVarInfo kInfo[kCount] = {
#define KITDIM_INFO(stem, T, P, code, def) {"DIM" #stem, kindOf<T>(), code},
    ODDB_DIM_VARIABLES(KITDIM_INFO)
#undef KITDIM_INFO
};

// Built on the first call, so it is ready even for a record constructed during static
// initialization elsewhere.
const OdDbDimVarValue* defaults() {
  static const OdDbDimVarValue values[kCount] = {
#define KITDIM_DEFAULT(stem, T, P, code, def) kitdim::Conv<T>::make(def),
      ODDB_DIM_VARIABLES(KITDIM_DEFAULT)
#undef KITDIM_DEFAULT
  };
  return values;
}

// The rows with their names in capitals ("DIMASZ").
const OdDbDimVarInfo* info() {
  // The rows point into the strings beside them. Both live in one static object that is not moved
  // or changed after construction, so the pointers last as long as the program.
  static const struct Table {
    std::string names[kCount];
    OdDbDimVarInfo rows[kCount];
    Table() {
      for (int i = 0; i < kCount; ++i) {
        names[i] = kInfo[i].name;
        // Through unsigned char, since toupper is undefined for negative values other than EOF.
        for (char& c : names[i]) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        rows[i] = {names[i].c_str(), kInfo[i].kind, kInfo[i].dxfCode};
      }
    }
  } table;
  return table.rows;
}
}  // namespace

// The remainder keeps the index within the table: kCount, which oddbDimVarOfCode returns for an
// unknown code, gives the first row. Callers must test for kCount themselves.
const OdDbDimVarInfo& oddbDimVarInfo(OdDbDimVar var) { return info()[static_cast<int>(var) % kCount]; }

// If two rows had the same code, the earlier would win.
OdDbDimVar oddbDimVarOfCode(int dxfCode) {
  for (int i = 0; i < kCount; ++i)
    if (kInfo[i].dxfCode == dxfCode) return static_cast<OdDbDimVar>(i);
  return OdDbDimVar::kCount;
}

const OdDbDimVarValue& oddbDimVarDefault(OdDbDimVar var) { return defaults()[static_cast<int>(var) % kCount]; }

// The kind in the table picks the member of the value and the type on the stream; no tag is
// written. readValue must make the same choice, or the fields after it are read out of step.
void kitdim::writeValue(OdDbDwgFiler* filer, OdDbDimVar var, const OdDbDimVarValue& value) {
  switch (oddbDimVarInfo(var).kind) {
    case OdDbDimVarKind::kReal: filer->wrDouble(value.real); break;
    case OdDbDimVarKind::kFlag: filer->wrBool(value.integer != 0); break;
    case OdDbDimVarKind::kText: filer->wrString(value.text); break;
    case OdDbDimVarKind::kId: filer->wrHardPointerId(value.id); break;
    // Integers, characters and colours go out as a full 32-bit integer, so a colour keeps its
    // whole stored value here, where DXF takes only its index.
    default: filer->wrInt32(value.integer); break;
  }
}

OdDbDimVarValue kitdim::readValue(OdDbDwgFiler* filer, OdDbDimVar var) {
  OdDbDimVarValue v;
  switch (oddbDimVarInfo(var).kind) {
    case OdDbDimVarKind::kReal: v.real = filer->rdDouble(); break;
    case OdDbDimVarKind::kFlag: v.integer = filer->rdBool() ? 1 : 0; break;
    case OdDbDimVarKind::kText: v.text = filer->rdString(); break;
    case OdDbDimVarKind::kId: v.id = filer->rdHardPointerId(); break;
    default: v.integer = filer->rdInt32(); break;
  }
  return v;
}

OdDbDimVarValue kitdim::colorOfIndex(int index) {
  OdCmColor c(OdCmEntityColor::kByBlock);
  // An index outside 0 to 257, such as -1 or 300, leaves the colour at ByBlock.
  if (index >= 0 && index <= 257) c.setColorIndex(static_cast<OdInt16>(index));
  return Conv<OdCmColor>::make(c);
}

void kitdim::writeDxfValue(OdDbDxfFiler* filer, OdDbDimVar var, const OdDbDimVarValue& value) {
  const OdDbDimVarInfo& info = oddbDimVarInfo(var);
  switch (info.kind) {
    case OdDbDimVarKind::kReal: filer->wrDouble(info.dxfCode, value.real); break;
    case OdDbDimVarKind::kText: filer->wrString(info.dxfCode, value.text); break;
    case OdDbDimVarKind::kId:
      // A null reference writes no group at all, so a reader sees nothing for this variable.
      if (!value.id.isNull()) filer->wrObjectId(info.dxfCode, value.id);
      break;
    case OdDbDimVarKind::kColor:
      filer->wrInt16(info.dxfCode, Conv<OdCmColor>::get(value).colorIndex());
      break;
    // Unsigned values may turn negative in 16 bits: 40000 goes out as -25536, and readDxfValue
    // casts it back to OdUInt16 and has 40000 again.
    default: filer->wrInt16(info.dxfCode, static_cast<OdInt16>(value.integer)); break;
  }
}

// Reads the value of a group whose code the caller has already matched to the variable. The casts
// restore the range of the unsigned and character kinds.
OdDbDimVarValue kitdim::readDxfValue(OdDbDxfFiler* filer, OdDbDimVar var) {
  OdDbDimVarValue v;
  switch (oddbDimVarInfo(var).kind) {
    case OdDbDimVarKind::kReal: v.real = filer->rdDouble(); break;
    case OdDbDimVarKind::kText: v.text = filer->rdString(); break;
    case OdDbDimVarKind::kId: v.id = filer->rdObjectId(); break;
    case OdDbDimVarKind::kColor: v = colorOfIndex(filer->rdInt16()); break;
    // Any non-zero number counts as set and is stored as 1.
    case OdDbDimVarKind::kFlag: v.integer = filer->rdInt16() != 0 ? 1 : 0; break;
    case OdDbDimVarKind::kUInt8: v.integer = static_cast<OdUInt8>(filer->rdInt16()); break;
    case OdDbDimVarKind::kUInt16: v.integer = static_cast<OdUInt16>(filer->rdInt16()); break;
    case OdDbDimVarKind::kChar: v.integer = static_cast<OdChar>(filer->rdInt16()); break;
    default: v.integer = filer->rdInt16(); break;
  }
  return v;
}

// ---- the record ----------------------------------------------------------------------------------------

OdDbDimStyleTableRecord::OdDbDimStyleTableRecord() {
  for (int i = 0; i < kCount; ++i) m_vars[i] = defaults()[i];
}
OdDbDimStyleTableRecord::~OdDbDimStyleTableRecord() = default;

// Makes one typed getter and setter for each row of the table. Conv<T> packs and unpacks the
// value, so m_vars stays the only storage and dimVar sees what a typed setter stored. The setters
// check no range.
#define KITDIM_RECORD_ACCESSORS(stem, T, P, code, def)                                          \
  T OdDbDimStyleTableRecord::dim##stem() const {                                                \
    assertReadEnabled();                                                                        \
    return kitdim::Conv<T>::get(m_vars[static_cast<int>(OdDbDimVar::stem)]);                    \
  }                                                                                             \
  void OdDbDimStyleTableRecord::setDim##stem(P value) {                                         \
    assertWriteEnabled();                                                                       \
    m_vars[static_cast<int>(OdDbDimVar::stem)] = kitdim::Conv<T>::make(value);                  \
  }
ODDB_DIM_VARIABLES(KITDIM_RECORD_ACCESSORS)
#undef KITDIM_RECORD_ACCESSORS

const OdDbDimVarValue& OdDbDimStyleTableRecord::dimVar(OdDbDimVar var) const {
  // Returns a reference into the record, so a later set of the same variable shows through it. As
  // with the table lookups, the index wraps.
  assertReadEnabled();
  return m_vars[static_cast<int>(var) % kCount];
}

void OdDbDimStyleTableRecord::setDimVar(OdDbDimVar var, const OdDbDimVarValue& value) {
  // Writing refuses an index beyond the table instead of wrapping, which would overwrite another
  // variable. Whether the value fits the variable's kind is not checked.
  if (static_cast<int>(var) >= kCount) throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_vars[static_cast<int>(var)] = value;
}

// An empty name stores a null id and needs no database. Any other name is resolved in the record's
// database, and if that gives no id the call throws before the variable is touched.
void OdDbDimStyleTableRecord::setArrow(OdDbDimVar var, const OdString& arrowName) {
  OdDbObjectId id;
  if (!arrowName.isEmpty()) {
    if (!database()) throw OdError(eNotInDatabase);
    id = OdDmUtil::getArrowId(arrowName, database());
    if (id.isNull()) throw OdError(eInvalidInput);
  }
  setDimVar(var, kitdim::Conv<OdDbObjectId>::make(id));
}
void OdDbDimStyleTableRecord::setDimblk(const OdString& name) { setArrow(OdDbDimVar::blk, name); }
void OdDbDimStyleTableRecord::setDimblk1(const OdString& name) { setArrow(OdDbDimVar::blk1, name); }
void OdDbDimStyleTableRecord::setDimblk2(const OdString& name) { setArrow(OdDbDimVar::blk2, name); }
void OdDbDimStyleTableRecord::setDimldrblk(const OdString& name) { setArrow(OdDbDimVar::ldrblk, name); }

namespace {
// Version 1 (the first eight variables), kept in front so that its records read as they were.
const OdDbDimVar kVersion1[] = {OdDbDimVar::scale, OdDbDimVar::asz, OdDbDimVar::txt,
                                OdDbDimVar::exo,   OdDbDimVar::exe, OdDbDimVar::gap, OdDbDimVar::dec, OdDbDimVar::txsty};
}  // namespace

// Fields: version 1's eight variables (DIMSCALE, DIMASZ, DIMTXT, DIMEXO, DIMEXE, DIMGAP as reals, DIMDEC as
// an Int16, DIMTXSTY), then, from version 2 on, the version (Int16) and the variables of the table in its
// order: version 3 every one, version 2 those before DIMLWD. A stream that ends after the eight is a
// version 1 record. What a version does not file keeps its default.
OdResult OdDbDimStyleTableRecord::dwgInFields(OdDbDwgFiler* filer) {
  OdResult res = OdDbSymbolTableRecord::dwgInFields(filer);
  if (res != eOk) return res;
  // Filled with defaults first, then overwritten by what the stream holds, so variables that an
  // older version lacks end up with their defaults, not with the record's former values.
  OdDbDimVarValue v[kCount];
  for (int i = 0; i < kCount; ++i) v[i] = defaults()[i];
  for (OdDbDimVar var : kVersion1) {
    OdDbDimVarValue& x = v[static_cast<int>(var)];
    // These eight have types of their own here: the table files DIMDEC as 32 bits through
    // writeValue, but this front part holds 16, so readValue cannot be used.
    if (var == OdDbDimVar::dec) x.integer = filer->rdInt16();
    else if (var == OdDbDimVar::txsty) x.id = filer->rdHardPointerId();
    else x.real = filer->rdDouble();
  }
  const OdDbMemoryFiler* memory = dynamic_cast<const OdDbMemoryFiler*>(filer);
  // Only a memory filer can tell that its fields have run out; with any other filer a version
  // number is taken to follow.
  const bool more = !memory || memory->nextFieldType() != OdDbMemoryFiler::kNoField;
  if (more && filer->filerStatus() == eOk) {
    const OdInt16 version = filer->rdInt16();
    // A version this code does not know is not guessed at: the result asks for the record to be
    // kept as a proxy, and m_vars stays untouched.
    if (version != 2 && version != 3) return eMakeMeProxy;
    const int filed = version == 2 ? static_cast<int>(OdDbDimVar::kCountOfOlderRecords) : kCount;
    // The eight front variables come again as part of the table, and these later values replace
    // the first ones.
    for (int i = 0; i < filed; ++i) v[i] = kitdim::readValue(filer, static_cast<OdDbDimVar>(i));
  }
  if (filer->filerStatus() != eOk) return filer->filerStatus();
  // Copied only once the whole read has succeeded, so a failed one leaves the variables as they
  // were.
  for (int i = 0; i < kCount; ++i) m_vars[i] = v[i];
  return eOk;
}

void OdDbDimStyleTableRecord::dwgOutFields(OdDbDwgFiler* filer) const {
  OdDbSymbolTableRecord::dwgOutFields(filer);
  // Order and types must match the reader's loop over the same list.
  for (OdDbDimVar var : kVersion1) {
    const OdDbDimVarValue& x = m_vars[static_cast<int>(var)];
    if (var == OdDbDimVar::dec) filer->wrInt16(static_cast<OdInt16>(x.integer));
    else if (var == OdDbDimVar::txsty) filer->wrHardPointerId(x.id);
    else filer->wrDouble(x.real);
  }
  // Version 3 means the table at its present length, as the reader takes kCount values for it. A
  // variable added to the table therefore needs a new version here and a branch for it in
  // dwgInFields, or existing records would be read past their end.
  filer->wrInt16(3);
  for (int i = 0; i < kCount; ++i) kitdim::writeValue(filer, static_cast<OdDbDimVar>(i), m_vars[i]);
}
