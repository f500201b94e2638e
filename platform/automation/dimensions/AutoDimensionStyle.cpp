// The dimension style wrapper (55 variables of one style record, by family) and the drawing's dimension
// styles with their enumerator.
#include <cmath>

#include "../document/DocInternal.h"
#include "../entities/EntityUtil.h"
#include "AutoApp.h"
#include "AutoDimension.h"
#include "AutoTables.h"
#include "DbSymbolTable.h"

using namespace ORVA_AUTOMATION;
using autoent::fromBstr;
using autoent::toBstr;
using V = OdDbDimVar;

namespace {
// A member body on the held record: a held object of another class is E_INVALIDARG, any kit refusal
// E_FAIL; a put opens the record for write first (the collection's Add and the document's ActiveDimStyle
// hand it out opened for read).
template <class F>
HRESULT onStyle(const OdDbObjectPtr& object, bool write, F&& f) {
  // r is a plain pointer into the object the caller holds, so it is good only for this call. The
  // class is checked here on each access, which lets Init accept a record of another class without
  // complaint.
  OdDbDimStyleTableRecord* r = autoent::kitAs<OdDbDimStyleTableRecord>(object);
  if (!r) return E_INVALIDARG;
  return autoent::guarded([&]() -> HRESULT {
    // Opening for write happens inside the guard, so a refusal there ends the call with an error
    // code before f has changed the record.
    if (write) r->upgradeOpen();
    return f(r);
  });
}

// Cuts a 32-bit automation value to the width the kit declares for the variable, dropping high
// bits instead of reporting overflow. For an 8-bit variable 257 becomes 1 and -1 becomes 255; for
// the default signed 16-bit kind 40000 becomes -25536.
OdInt32 narrowed(V var, int32_t value) {
  switch (oddbDimVarInfo(var).kind) {
    case OdDbDimVarKind::kUInt8: return static_cast<OdUInt8>(value);
    case OdDbDimVarKind::kUInt16: return static_cast<OdUInt16>(value);
    // Tests the whole value before any narrowing, so 256 sets a flag to 1, where a cut to 8 bits
    // would have given 0.
    case OdDbDimVarKind::kFlag: return value != 0;
    default: return static_cast<OdInt16>(value);
  }
}

OdDbDimVarValue number(V var, int32_t value) {
  OdDbDimVarValue v;
  v.integer = narrowed(var, value);
  return v;
}

// The result is nulled before the record is touched, so after any failure the caller holds a null
// string and has nothing to free.
HRESULT getText(const OdDbObjectPtr& o, V var, BSTR* pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  return onStyle(o, false, [&](OdDbDimStyleTableRecord* r) { *pVal = toBstr(r->dimVar(var).text); return S_OK; });
}
HRESULT putText(const OdDbObjectPtr& o, V var, BSTR value) {
  OdDbDimVarValue v;
  v.text = fromBstr(value);
  return onStyle(o, true, [&](OdDbDimStyleTableRecord* r) { r->setDimVar(var, v); return S_OK; });
}
// Unlike the text getters, this leaves *pVal as the caller had it when the record cannot be read,
// so the HRESULT must be checked before the number is used.
HRESULT getReal(const OdDbObjectPtr& o, V var, double* pVal) {
  if (!pVal) return E_POINTER;
  return onStyle(o, false, [&](OdDbDimStyleTableRecord* r) { *pVal = r->dimVar(var).real; return S_OK; });
}
HRESULT putReal(const OdDbObjectPtr& o, V var, double value) {
  // The range test comes before onStyle, so a refused value neither opens the record for write nor
  // depends on what object is held.
  if (autoDimRealRefused(var, value)) return E_INVALIDARG;
  OdDbDimVarValue v;
  v.real = value;
  return onStyle(o, true, [&](OdDbDimStyleTableRecord* r) { r->setDimVar(var, v); return S_OK; });
}
// Flags read 1 or 0 (not the automation True); integers as the kit's width extends them.
HRESULT getNumber(const OdDbObjectPtr& o, V var, int32_t* pVal) {
  if (!pVal) return E_POINTER;
  return onStyle(o, false, [&](OdDbDimStyleTableRecord* r) { *pVal = r->dimVar(var).integer; return S_OK; });
}
HRESULT putNumber(const OdDbObjectPtr& o, V var, int32_t value) {
  // Only the integer member is filled in, already narrowed by number(), so a later get can return
  // something other than what was put: 257 put to an 8-bit variable reads back as 1.
  return onStyle(o, true, [&](OdDbDimStyleTableRecord* r) { r->setDimVar(var, number(var, value)); return S_OK; });
}
// The record stores a packed colour, not an index. OdCmColor unpacks it here and putColor packs it
// again, so callers deal in indexes only. The 16-bit unsigned cast keeps the answer from ever
// being negative.
HRESULT getColor(const OdDbObjectPtr& o, V var, int32_t* pVal) {
  if (!pVal) return E_POINTER;
  return onStyle(o, false, [&](OdDbDimStyleTableRecord* r) {
    OdCmColor c;
    c.setColor(static_cast<OdUInt32>(r->dimVar(var).integer));
    *pVal = static_cast<OdUInt16>(c.colorIndex());
    return S_OK;
  });
}
// The value's low 16 bits; an index the kit refuses is E_FAIL.
HRESULT putColor(const OdDbObjectPtr& o, V var, int32_t value) {
  return onStyle(o, true, [&](OdDbDimStyleTableRecord* r) {
    OdCmColor c;
    // The index goes into a local colour first, so one the kit refuses leaves the stored variable
    // as it was. With only the low 16 bits kept, 65537 is taken as 1.
    c.setColorIndex(static_cast<OdInt16>(value));
    OdDbDimVarValue v;
    v.integer = static_cast<OdInt32>(c.color());
    r->setDimVar(var, v);
    return S_OK;
  });
}
// The name of the referenced record: a null reference is S_OK and a null text; one that does not open
// as a symbol-table record (erased ones included) is E_FAIL.
HRESULT getRecordName(const OdDbObjectPtr& o, V var, BSTR* pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  return onStyle(o, false, [&](OdDbDimStyleTableRecord* r) {
    const OdDbObjectId id = r->dimVar(var).id;
    if (id.isNull()) return S_OK;
    // The second argument asks for erased records as well, and the cast gives null for an object
    // that is not a symbol-table record, which the next line turns into an error.
    OdDbSymbolTableRecordPtr record = OdDbSymbolTableRecord::cast(id.openObject(OdDb::kForRead, true));
    if (record.isNull()) return E_FAIL;
    *pVal = toBstr(record->getName());
    return S_OK;
  });
}
// The kit resolves the arrow name; a name it refuses is E_FAIL.
HRESULT putArrow(const OdDbObjectPtr& o, void (OdDbDimStyleTableRecord::*set)(const OdString&), BSTR name) {
  // Reading an arrow goes through the stored id, but writing goes through the record's own setter,
  // because turning a name into a block reference is the kit's work and setDimVar would need the
  // id already.
  const OdString n = fromBstr(name);
  return onStyle(o, true, [&](OdDbDimStyleTableRecord* r) { (r->*set)(n); return S_OK; });
}
}  // namespace

HRESULT CAutoDimensionStyle::Init(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& object) {
  SetOwner(document, parent);
  // Only a null object is refused here. The owner is set before this test, so a wrapper whose Init
  // failed has an owner but no record.
  if (!object) return E_INVALIDARG;
  // The wrapper keeps this smart pointer, so the record stays open, in the mode wrapStyle chose,
  // until the wrapper lets go of it.
  m_object = object;
  return S_OK;
}

// Each macro family reads and writes one member of OdDbDimVarValue: text, real, integer or id. A
// new property must use the family that matches its variable's kind, or it will read a member the
// kit did not fill.
#define AUTO_STYLE_TEXT(Name, var)                                                                   \
  HRESULT CAutoDimensionStyle::get_##Name(BSTR* pVal) { return getText(m_object, V::var, pVal); }    \
  HRESULT CAutoDimensionStyle::put_##Name(BSTR value) { return putText(m_object, V::var, value); }
// The cast picks the setter overload that takes a string; without it, the address of an overloaded
// setter would be ambiguous.
#define AUTO_STYLE_ARROW(Name, var, setter)                                                               \
  HRESULT CAutoDimensionStyle::get_##Name(BSTR* pVal) { return getRecordName(m_object, V::var, pVal); }   \
  HRESULT CAutoDimensionStyle::put_##Name(BSTR value) {                                                   \
    return putArrow(m_object, static_cast<void (OdDbDimStyleTableRecord::*)(const OdString&)>(            \
                                  &OdDbDimStyleTableRecord::setter), value);                              \
  }
#define AUTO_STYLE_REAL(Name, var)                                                                        \
  HRESULT CAutoDimensionStyle::get_##Name(double* pVal) { return getReal(m_object, V::var, pVal); }       \
  HRESULT CAutoDimensionStyle::put_##Name(double value) { return putReal(m_object, V::var, value); }
#define AUTO_STYLE_NUMBER(Name, var)                                                                      \
  HRESULT CAutoDimensionStyle::get_##Name(int32_t* pVal) { return getNumber(m_object, V::var, pVal); }    \
  HRESULT CAutoDimensionStyle::put_##Name(int32_t value) { return putNumber(m_object, V::var, value); }
#define AUTO_STYLE_COLOR(Name, var)                                                                       \
  HRESULT CAutoDimensionStyle::get_##Name(int32_t* pVal) { return getColor(m_object, V::var, pVal); }     \
  HRESULT CAutoDimensionStyle::put_##Name(int32_t value) { return putColor(m_object, V::var, value); }

AUTO_STYLE_TEXT(DimPost, post)
AUTO_STYLE_TEXT(DimApost, apost)
AUTO_STYLE_ARROW(DimBlk, blk, setDimblk)
AUTO_STYLE_ARROW(DimBlk1, blk1, setDimblk1)
AUTO_STYLE_ARROW(DimBlk2, blk2, setDimblk2)
AUTO_STYLE_REAL(DimScale, scale)
AUTO_STYLE_REAL(DimAsz, asz)
AUTO_STYLE_REAL(DimExo, exo)
AUTO_STYLE_REAL(DimDli, dli)
AUTO_STYLE_REAL(DimExe, exe)
AUTO_STYLE_REAL(DimRnd, rnd)
AUTO_STYLE_REAL(DimDle, dle)
AUTO_STYLE_REAL(DimTp, tp)
AUTO_STYLE_REAL(DimTm, tm)
AUTO_STYLE_NUMBER(DimTol, tol)
AUTO_STYLE_NUMBER(DimLim, lim)
AUTO_STYLE_NUMBER(DimTih, tih)
AUTO_STYLE_NUMBER(DimToh, toh)
AUTO_STYLE_NUMBER(DimSe1, se1)
AUTO_STYLE_NUMBER(DimSe2, se2)
AUTO_STYLE_NUMBER(DimTad, tad)
AUTO_STYLE_NUMBER(DimZin, zin)
AUTO_STYLE_REAL(DimTxt, txt)
AUTO_STYLE_REAL(DimCen, cen)
AUTO_STYLE_REAL(DimTsz, tsz)
AUTO_STYLE_REAL(DimAltf, altf)
AUTO_STYLE_REAL(DimLfac, lfac)
AUTO_STYLE_REAL(DimTvp, tvp)
AUTO_STYLE_REAL(DimTfac, tfac)
AUTO_STYLE_REAL(DimGap, gap)
AUTO_STYLE_NUMBER(DimAlt, alt)
AUTO_STYLE_NUMBER(DimAltd, altd)
AUTO_STYLE_NUMBER(DimTofl, tofl)
AUTO_STYLE_NUMBER(DimSah, sah)
AUTO_STYLE_NUMBER(DimTix, tix)
AUTO_STYLE_NUMBER(DimSohd, soxd)
AUTO_STYLE_COLOR(DimClrd, clrd)
AUTO_STYLE_COLOR(DimClre, clre)
AUTO_STYLE_COLOR(DimClrt, clrt)
AUTO_STYLE_NUMBER(DimDec, dec)
AUTO_STYLE_NUMBER(DimTdec, tdec)
AUTO_STYLE_NUMBER(DimAltu, altu)
AUTO_STYLE_NUMBER(DimAlttd, alttd)
AUTO_STYLE_NUMBER(DimAunit, aunit)
AUTO_STYLE_NUMBER(DimJust, just)
AUTO_STYLE_NUMBER(DimSd1, sd1)
AUTO_STYLE_NUMBER(DimSd2, sd2)
AUTO_STYLE_NUMBER(DimTolj, tolj)
AUTO_STYLE_NUMBER(DimTzin, tzin)
AUTO_STYLE_NUMBER(DimAltz, altz)
AUTO_STYLE_NUMBER(DimAlttz, alttz)
AUTO_STYLE_NUMBER(DimUpt, upt)

// DIMLUNIT with DIMFRAC as one code: 6 and 7 are the fractional and architectural stacked forms.
HRESULT CAutoDimensionStyle::get_DimUnit(int32_t* pVal) {
  if (!pVal) return E_POINTER;
  return onStyle(m_object, false, [&](OdDbDimStyleTableRecord* r) {
    // The stacked codes exist only for units 4 and 5: unit 4 with fraction 2 reads as 6, with any
    // other fraction as 4. Unit 6 reads as 8 because 6 is already used, and a unit outside 1 to 6
    // reads as 2.
    const OdInt16 lunit = r->dimlunit(), frac = r->dimfrac();
    *pVal = lunit >= 1 && lunit <= 3 ? lunit
            : lunit == 4            ? (frac == 2 ? 6 : 4)
            : lunit == 5            ? (frac == 2 ? 7 : 5)
            : lunit == 6            ? 8
                                    : 2;
    return S_OK;
  });
}
HRESULT CAutoDimensionStyle::put_DimUnit(int32_t value) {
  // The inverse of get_DimUnit, so 1 to 8 read back as written: 7 is stored as unit 5 with
  // fraction 2, and 8 as unit 6. Other values, such as 0 or 9, are not refused but stored as unit
  // 2.
  const OdInt16 lunit = value >= 1 && value <= 5 ? OdInt16(value) : value == 6 ? 4 : value == 7 ? 5 : value == 8 ? 6 : 2;
  // The fraction form is always rewritten. A style with unit 4 and fraction 1 reads as 4, and
  // putting that 4 back resets the fraction to 0.
  const OdInt16 frac = value == 6 || value == 7 ? 2 : 0;
  return onStyle(m_object, true, [&](OdDbDimStyleTableRecord* r) {
    r->setDimlunit(lunit);
    r->setDimfrac(frac);
    return S_OK;
  });
}

// DIMATFIT with DIMTMOVE as one code: 4 and 5 are the best fit with the text moved.
HRESULT CAutoDimensionStyle::get_DimFit(int32_t* pVal) {
  if (!pVal) return E_POINTER;
  return onStyle(m_object, false, [&](OdDbDimStyleTableRecord* r) {
    // The text movement counts only when the fit is 3: fit 3 with movement 2 reads as 5, while fit
    // 1 reads as 1 whatever the movement. A fit outside 0 to 3 reads as 3.
    const OdInt16 atfit = r->dimatfit(), tmove = r->dimtmove();
    *pVal = atfit >= 0 && atfit <= 2 ? atfit : atfit == 3 ? (tmove == 1 ? 4 : tmove == 2 ? 5 : 3) : 3;
    return S_OK;
  });
}
HRESULT CAutoDimensionStyle::put_DimFit(int32_t value) {
  // Codes 4 and 5 are both stored as fit 3 and differ only in the movement, 1 or 2. Every other
  // code resets the movement to 0, and one outside 0 to 5 is stored as plain 3.
  const OdInt16 tmove = value == 4 ? 1 : value == 5 ? 2 : 0;
  const OdInt16 atfit = value >= 0 && value <= 3 ? OdInt16(value) : 3;
  return onStyle(m_object, true, [&](OdDbDimStyleTableRecord* r) {
    r->setDimtmove(tmove);
    r->setDimatfit(atfit);
    return S_OK;
  });
}

HRESULT CAutoDimensionStyle::get_DimTxSty(BSTR* pVal) { return getRecordName(m_object, V::txsty, pVal); }

// A name no text style has is E_INVALIDARG before anything is written.
HRESULT CAutoDimensionStyle::put_DimTxSty(BSTR value) {
  const OdString name = fromBstr(value);
  return onStyle(m_object, true, [&](OdDbDimStyleTableRecord* r) -> HRESULT {
    // The document's database is preferred, and the record's own serves when the wrapper has no
    // document or the document has no database.
    OdDbDatabase* db = m_document && m_document->database() ? m_document->database() : r->database();
    if (!db) return E_FAIL;
    OdDbTextStyleTablePtr table = db->getTextStyleTableId().safeOpenObject();
    const OdDbObjectId id = table->getAt(name);
    if (id.isNull()) return E_INVALIDARG;
    r->setDimtxsty(id);
    return S_OK;
  });
}

// ---- the collection ----------------------------------------------------------------------------------

namespace {
OdDbDatabase* databaseOf(COrvaDoc* document) { return document ? document->database() : nullptr; }

// Runs f on the open dimension style table. The table is released when the guarded body returns,
// so f must not keep the pointer, and Add can open its new record afterwards with the table no
// longer held.
template <class F>
HRESULT onTable(COrvaDoc* document, OdDb::OpenMode mode, F&& f) {
  OdDbDatabase* db = databaseOf(document);
  if (!db) return E_FAIL;
  return autoent::guarded([&]() -> HRESULT {
    OdDbDimStyleTablePtr table = db->getDimStyleTableId().safeOpenObject(mode);
    if (table.isNull()) return E_FAIL;
    return f(table.get());
  });
}

// Creates the wrapper, opens the record in the given mode and hands out the interface. Whatever
// code Init fails with is replaced by initFailure, so callers of the collection don't see its
// E_INVALIDARG.
HRESULT wrapStyle(COrvaDoc* document, IDispatch* parent, const OdDbObjectId& id, OdDb::OpenMode mode,
                  HRESULT initFailure, IOrvaDimensionStyle** pVal) {
  ATL::CComObject<CAutoDimensionStyle>* w = nullptr;
  if (FAILED(ATL::CComObject<CAutoDimensionStyle>::CreateInstance(&w))) return E_FAIL;
  // CreateInstance returns an object with a count of zero. This reference keeps it alive through
  // Init and QueryInterface; the Release at the end leaves the caller's reference on success and
  // destroys the wrapper on failure.
  w->AddRef();
  HRESULT hr = autoent::guarded([&]() -> HRESULT {
    OdDbObjectPtr record = id.safeOpenObject(mode);
    return FAILED(w->Init(document, parent, record)) ? initFailure : S_OK;
  });
  if (SUCCEEDED(hr)) hr = w->QueryInterface(ORVA_UUIDOF(IOrvaDimensionStyle), reinterpret_cast<void**>(pVal));
  w->Release();
  return hr;
}
}  // namespace

HRESULT CAutoDimensionStyles::get_Application(IOrvaApplication** pVal) { return autoGetApplication(pVal); }

HRESULT CAutoDimensionStyles::get_Parent(IOrvaDocument** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  return autoDocumentOf(m_document, pVal);
}

HRESULT CAutoDimensionStyles::get_Count(int32_t* pVal) {
  return autotab::countRecords(m_document, &OdDbDatabase::getDimStyleTableId, pVal);
}

HRESULT CAutoDimensionStyles::get__NewEnum(IUnknown** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  ATL::CComObject<CAutoEnumDimensionStyles>* e = nullptr;
  if (FAILED(ATL::CComObject<CAutoEnumDimensionStyles>::CreateInstance(&e))) return E_FAIL;
  // The same counting as in wrapStyle: a temporary reference that the Release below gives back
  // once the caller has its own.
  e->AddRef();
  e->Init(this, 0);
  const HRESULT hr = e->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(pVal));
  e->Release();
  return hr;
}

// A style from the drawing's current variables. A name the kit refuses (empty, or one a style has) is
// E_FAIL and no style; one the host's commands would not take E_INVALIDARG.
HRESULT CAutoDimensionStyles::Add(BSTR Name, IOrvaDimensionStyle** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  OdDbObjectId id;
  const OdString name = fromBstr(Name);
  // An empty name is let past this test on purpose, so that the kit refuses it and the result is
  // E_FAIL instead of E_INVALIDARG.
  if (!name.isEmpty() && !autotab::isRecordName(name)) return E_INVALIDARG;
  HRESULT hr = onTable(m_document, OdDb::kForWrite, [&](OdDbDimStyleTable* table) -> HRESULT {
    OdDbDimStyleTableRecordPtr record = OdDbDimStyleTableRecord::createObject();
    record->setName(name);
    // The database is taken from the table because the new record is not in a drawing yet. The
    // variables are copied before the record is added, so the style enters the table complete.
    table->database()->getDimstyleData(record.get());
    // A refusal here, as for a duplicate name, leaves through the guard, and the record that was
    // never added goes away with its smart pointer.
    id = table->add(record);
    return S_OK;
  });
  if (FAILED(hr)) return hr;
  return wrapStyle(m_document, this, id, OdDb::kForRead, E_FAIL, pVal);
}

// A position from 0 in the table's order (erased styles skipped), or a name (autotab::findRecord).
HRESULT CAutoDimensionStyles::Item(VARIANT Index, IOrvaDimensionStyle** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  OdDbObjectId id;
  const HRESULT hr = autotab::findRecord(m_document, &OdDbDatabase::getDimStyleTableId, Index, id);
  if (FAILED(hr)) return hr;
  // Opened for write at once, unlike in Add, so this call fails if the record cannot be opened for
  // write, even when the caller only means to read.
  return wrapStyle(m_document, this, id, OdDb::kForWrite, E_FAIL, pVal);
}

// Fetches through Item by position, with no snapshot of the table. If the first of three styles is
// erased after it was fetched, the others move down, and asking for position 1 next passes over
// the one now at 0.
HRESULT CAutoEnumDimensionStyles::fetch(IOrvaDimensionStyles* styles, int32_t position, IDispatch** item, bool& end) {
  VARIANT index;
  VariantInit(&index);
  // An integer variant makes Item look up by position. It owns no memory, so it needs no clearing.
  index.vt = VT_I4;
  index.lVal = position;
  IOrvaDimensionStyle* style = nullptr;
  // Running past the last style shows up as a failed Item, and any other failure ends the
  // enumeration in the same way.
  if (FAILED(styles->Item(index, &style)) || !style) {
    end = true;
    return E_FAIL;
  }
  const HRESULT hr = style->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(item));
  // Gives back the reference from Item; the caller keeps the one QueryInterface added.
  style->Release();
  return hr;
}
