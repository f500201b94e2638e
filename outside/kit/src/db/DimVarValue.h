// Conversions between the typed accessors of the dimension variables and their stored values, and the
// filing of one value, shared by the style record and the dimension.
#pragma once

#include "DbDimVariables.h"
#include "DbFiler.h"

namespace kitdim {
template <class T> struct Conv;
template <> struct Conv<double> {
  static double get(const OdDbDimVarValue& v) { return v.real; }
  static OdDbDimVarValue make(double x) { OdDbDimVarValue v; v.real = x; return v; }
};
template <> struct Conv<bool> {
  static bool get(const OdDbDimVarValue& v) { return v.integer != 0; }
  static OdDbDimVarValue make(bool x) { OdDbDimVarValue v; v.integer = x ? 1 : 0; return v; }
};
#define KITDIM_INTEGER_CONV(T)                                                                     \
  template <> struct Conv<T> {                                                                     \
    static T get(const OdDbDimVarValue& v) { return static_cast<T>(v.integer); }                   \
    static OdDbDimVarValue make(T x) { OdDbDimVarValue v; v.integer = static_cast<OdInt32>(x); return v; } \
  };
KITDIM_INTEGER_CONV(OdInt16)
KITDIM_INTEGER_CONV(OdUInt16)
KITDIM_INTEGER_CONV(OdUInt8)
KITDIM_INTEGER_CONV(OdChar)
#undef KITDIM_INTEGER_CONV
template <> struct Conv<OdString> {
  static OdString get(const OdDbDimVarValue& v) { return v.text; }
  static OdDbDimVarValue make(const OdString& x) { OdDbDimVarValue v; v.text = x; return v; }
};
template <> struct Conv<OdDbObjectId> {
  static OdDbObjectId get(const OdDbDimVarValue& v) { return v.id; }
  static OdDbDimVarValue make(const OdDbObjectId& x) { OdDbDimVarValue v; v.id = x; return v; }
};
// Colours travel packed; names and books are not kept.
template <> struct Conv<OdCmColor> {
  static OdCmColor get(const OdDbDimVarValue& v) {
    OdCmColor c;
    c.setColor(static_cast<OdUInt32>(v.integer));
    return c;
  }
  static OdDbDimVarValue make(const OdCmColor& x) {
    OdDbDimVarValue v;
    v.integer = static_cast<OdInt32>(x.color());
    return v;
  }
};

// One value in the typed stream, by its variable's kind.
void writeValue(OdDbDwgFiler* filer, OdDbDimVar var, const OdDbDimVarValue& value);
OdDbDimVarValue readValue(OdDbDwgFiler* filer, OdDbDimVar var);
// One value as a DXF group of its code (DIMSTYLE records), and back from the group just read.
void writeDxfValue(OdDbDxfFiler* filer, OdDbDimVar var, const OdDbDimVarValue& value);
OdDbDimVarValue readDxfValue(OdDbDxfFiler* filer, OdDbDimVar var);
// A colour group's index as a stored colour (0 by block, 256 by layer; out of range: by block).
OdDbDimVarValue colorOfIndex(int index);
}  // namespace kitdim
