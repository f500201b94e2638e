// The wrappers of the annotations: paragraph text, text, geometric tolerance and shape.
#include "AutoEntities.h"
#include "DbAttribute.h"
#include "DbDatabase.h"
#include "DbFcf.h"
#include "DbMText.h"
#include "DbShape.h"
#include "DbSymbolTable.h"
#include "DbText.h"
#include "DbTextStyleTableRecord.h"
#include "EntityUtil.h"

using namespace ORVA_AUTOMATION;
using autoent::edit;
using autoent::getReal;
using autoent::putReal;
using autoent::read;

namespace {

template <class K>
HRESULT finiteReal(const OdDbObjectPtr& object, double value, void (K::*set)(double)) {
  return putReal<K>(object, value, true, set);
}
template <class K>
HRESULT atLeastZero(const OdDbObjectPtr& object, double value, void (K::*set)(double)) {
  return putReal<K>(object, value, value >= 0.0, set);
}

// The name of the record an id names; a null id or an object that is no record raises the kit's error.
template <class Record>
HRESULT recordName(const OdDbObjectId& id, BSTR* pVal) {
  OdSmartPtr<Record> record = id.safeOpenObject();
  *pVal = autoent::toBstr(record->getName());
  return *pVal ? S_OK : E_OUTOFMEMORY;
}

// The record of that name in a table of the host document's drawing (erased ones not counted); null
// when there is none.
OdDbObjectId lookUp(COrvaDoc* document, OdDbObjectId (OdDbDatabase::*table)() const, BSTR name) {
  OdDbDatabase* db = document ? document->database() : nullptr;
  if (!db) return OdDbObjectId();
  OdDbSymbolTablePtr t = (db->*table)().safeOpenObject();
  return t->getAt(autoent::fromBstr(name));
}

// A text style put: a name no text style of the drawing bears is E_INVALIDARG, the style unchanged.
template <class K>
HRESULT putTextStyle(COrvaDoc* document, const OdDbObjectPtr& object, BSTR name) {
  return edit<K>(object, [&](K* k) -> HRESULT {
    const OdDbObjectId id = lookUp(document, &OdDbDatabase::getTextStyleTableId, name);
    if (id.isNull()) return E_INVALIDARG;
    k->setTextStyle(id);
    return S_OK;
  });
}

template <class K>
HRESULT getTextStyle(const OdDbObjectPtr& object, BSTR* pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  return read<K>(object, [&](K* k) -> HRESULT { return recordName<OdDbTextStyleTableRecord>(k->textStyle(), pVal); });
}

template <class K>
HRESULT getNormal(const OdDbObjectPtr& object, IOrvaVector** pVal) {
  return autoent::getVector(object, pVal, &K::normal);
}

}  // namespace

// ---- the paragraph text

HRESULT CAutoMText::Init(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& object) {
  return bind(document, parent, object, OdDbMText::desc());
}

HRESULT CAutoMText::get_AttachmentPoint(AttachmentPoint* pVal) {
  if (!pVal) return E_POINTER;
  return read<OdDbMText>(m_object, [&](OdDbMText* m) -> HRESULT {
    *pVal = AttachmentPoint(m->attachment());
    return S_OK;
  });
}
HRESULT CAutoMText::put_AttachmentPoint(AttachmentPoint value) {
  if (value < vovAttachmentPointTopLeft || value > vovAttachmentPointBottomRight) return E_INVALIDARG;
  return edit<OdDbMText>(m_object, [&](OdDbMText* m) -> HRESULT {
    m->setAttachment(OdDbMText::AttachmentPoint(value));
    return S_OK;
  });
}
HRESULT CAutoMText::get_DrawingDirection(DrawingDirection* pVal) {
  if (!pVal) return E_POINTER;
  return read<OdDbMText>(m_object, [&](OdDbMText* m) -> HRESULT {
    *pVal = DrawingDirection(m->flowDirection());
    return S_OK;
  });
}
HRESULT CAutoMText::put_DrawingDirection(DrawingDirection value) {
  if (value < vovLeftToRight || value > vovBottomToTop) return E_INVALIDARG;
  return edit<OdDbMText>(m_object, [&](OdDbMText* m) -> HRESULT {
    m->setFlowDirection(OdDbMText::FlowDirection(value));
    return S_OK;
  });
}
HRESULT CAutoMText::get_Normal(IOrvaVector** pVal) { return getNormal<OdDbMText>(m_object, pVal); }
HRESULT CAutoMText::put_Normal(IOrvaVector* Normal) {
  return autoent::putVector(m_object, Normal, OdGeVector3d(0, 0, 1), &OdDbMText::setNormal);
}
HRESULT CAutoMText::get_Height(double* pVal) { return getReal<OdDbMText>(m_object, pVal, &OdDbMText::textHeight); }
HRESULT CAutoMText::put_Height(double Height) { return atLeastZero(m_object, Height, &OdDbMText::setTextHeight); }
HRESULT CAutoMText::get_InsertionPoint(IOrvaPoint** pVal) {
  return autoent::getPoint(m_object, pVal, &OdDbMText::location);
}
HRESULT CAutoMText::put_InsertionPoint(IOrvaPoint* InsertionPoint) {
  return autoent::putPoint(m_object, InsertionPoint, &OdDbMText::setLocation);
}
HRESULT CAutoMText::get_Rotation(double* pVal) { return getReal<OdDbMText>(m_object, pVal, &OdDbMText::rotation); }
HRESULT CAutoMText::put_Rotation(double Rotation) { return finiteReal(m_object, Rotation, &OdDbMText::setRotation); }
HRESULT CAutoMText::get_StyleName(BSTR* pVal) { return getTextStyle<OdDbMText>(m_object, pVal); }
HRESULT CAutoMText::put_StyleName(BSTR StyleName) {
  return putTextStyle<OdDbMText>(m_document, m_object, StyleName);
}
HRESULT CAutoMText::get_TextString(BSTR* pVal) { return autoent::getString(m_object, pVal, &OdDbMText::contents); }
HRESULT CAutoMText::put_TextString(BSTR TextString) {
  return autoent::putString(m_object, TextString, &OdDbMText::setContents);
}
HRESULT CAutoMText::get_Width(double* pVal) { return getReal<OdDbMText>(m_object, pVal, &OdDbMText::width); }
HRESULT CAutoMText::put_Width(double Width) { return atLeastZero(m_object, Width, &OdDbMText::setWidth); }

// ---- the text

HRESULT CAutoText::Init(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& object) {
  return bind(document, parent, object, OdDbText::desc());
}

// The members of the single-line text that the attributes share (all but StyleName get and the two point
// puts, which take no point as the origin in an attribute): the text,
// its points, modes, angles and sizes. Generation flags are bits 2 (backward) and 4 (upside down) only,
// both mirror flags always written; the modes store only themselves, neither point moves.
#define AUTO_TEXT_MEMBER_BODIES(Class)                                                                                   \
HRESULT Class::get_TextAlignmentPoint(IOrvaPoint** pVal) {                                                               \
  return autoent::getPoint(m_object, pVal, &OdDbText::alignmentPoint);                                                   \
}                                                                                                                        \
HRESULT Class::get_Normal(IOrvaVector** pVal) { return getNormal<OdDbText>(m_object, pVal); }                            \
HRESULT Class::put_Normal(IOrvaVector* Normal) {                                                                         \
  return autoent::putVector(m_object, Normal, OdGeVector3d(0, 0, 1), &OdDbText::setNormal);                              \
}                                                                                                                        \
HRESULT Class::get_TextGenerationFlag(TextFlag* pVal) {                                                                  \
  if (!pVal) return E_POINTER;                                                                                           \
  return read<OdDbText>(m_object, [&](OdDbText* t) -> HRESULT {                                                          \
    *pVal = TextFlag((t->isMirroredInX() ? vovTextFlagBackward : 0) | (t->isMirroredInY() ? vovTextFlagUpsideDown : 0)); \
    return S_OK;                                                                                                         \
  });                                                                                                                    \
}                                                                                                                        \
HRESULT Class::put_TextGenerationFlag(TextFlag value) {                                                                  \
  if (uint32_t(value) & ~uint32_t(vovTextFlagBackward | vovTextFlagUpsideDown)) return E_INVALIDARG;                     \
  return edit<OdDbText>(m_object, [&](OdDbText* t) -> HRESULT {                                                          \
    t->mirrorInX((value & vovTextFlagBackward) != 0);                                                                    \
    t->mirrorInY((value & vovTextFlagUpsideDown) != 0);                                                                  \
    return S_OK;                                                                                                         \
  });                                                                                                                    \
}                                                                                                                        \
HRESULT Class::get_Height(double* pVal) { return getReal<OdDbText>(m_object, pVal, &OdDbText::height); }                 \
HRESULT Class::put_Height(double Height) { return atLeastZero(m_object, Height, &OdDbText::setHeight); }                 \
HRESULT Class::get_HorizontalAlignment(HorizontalAlignment* pVal) {                                                      \
  if (!pVal) return E_POINTER;                                                                                           \
  return read<OdDbText>(m_object, [&](OdDbText* t) -> HRESULT {                                                          \
    *pVal = HorizontalAlignment(t->horizontalMode());                                                                    \
    return S_OK;                                                                                                         \
  });                                                                                                                    \
}                                                                                                                        \
HRESULT Class::put_HorizontalAlignment(HorizontalAlignment value) {                                                      \
  if (uint32_t(value) > uint32_t(vovHorizontalAlignmentFit)) return E_INVALIDARG;                                        \
  return edit<OdDbText>(m_object, [&](OdDbText* t) -> HRESULT {                                                          \
    t->setHorizontalMode(OdDb::TextHorzMode(value));                                                                     \
    return S_OK;                                                                                                         \
  });                                                                                                                    \
}                                                                                                                        \
HRESULT Class::get_InsertionPoint(IOrvaPoint** pVal) { return autoent::getPoint(m_object, pVal, &OdDbText::position); }  \
HRESULT Class::get_ObliqueAngle(double* pVal) { return getReal<OdDbText>(m_object, pVal, &OdDbText::oblique); }          \
HRESULT Class::put_ObliqueAngle(double ObliqueAngle) {                                                                   \
  return finiteReal(m_object, ObliqueAngle, &OdDbText::setOblique);                                                      \
}                                                                                                                        \
HRESULT Class::get_Rotation(double* pVal) { return getReal<OdDbText>(m_object, pVal, &OdDbText::rotation); }             \
HRESULT Class::put_Rotation(double Rotation) { return finiteReal(m_object, Rotation, &OdDbText::setRotation); }          \
HRESULT Class::get_ScaleFactor(double* pVal) { return getReal<OdDbText>(m_object, pVal, &OdDbText::widthFactor); }       \
HRESULT Class::put_ScaleFactor(double ScaleFactor) {                                                                     \
  return putReal<OdDbText>(m_object, ScaleFactor, ScaleFactor > 0.0, &OdDbText::setWidthFactor);                         \
}                                                                                                                        \
HRESULT Class::put_StyleName(BSTR StyleName) { return putTextStyle<OdDbText>(m_document, m_object, StyleName); }         \
HRESULT Class::get_TextString(BSTR* pVal) { return autoent::getString(m_object, pVal, &OdDbText::textString); }          \
HRESULT Class::put_TextString(BSTR TextString) {                                                                         \
  return autoent::putString(m_object, TextString, &OdDbText::setTextString);                                             \
}                                                                                                                        \
HRESULT Class::get_Thickness(double* pVal) { return getReal<OdDbText>(m_object, pVal, &OdDbText::thickness); }           \
HRESULT Class::put_Thickness(double Thickness) { return atLeastZero(m_object, Thickness, &OdDbText::setThickness); }     \
HRESULT Class::get_VerticalAlignment(VerticalAlignment* pVal) {                                                          \
  if (!pVal) return E_POINTER;                                                                                           \
  return read<OdDbText>(m_object, [&](OdDbText* t) -> HRESULT {                                                          \
    *pVal = VerticalAlignment(t->verticalMode());                                                                        \
    return S_OK;                                                                                                         \
  });                                                                                                                    \
}                                                                                                                        \
HRESULT Class::put_VerticalAlignment(VerticalAlignment value) {                                                          \
  if (uint32_t(value) > uint32_t(vovVerticalAlignmentTop)) return E_INVALIDARG;                                          \
  return edit<OdDbText>(m_object, [&](OdDbText* t) -> HRESULT {                                                          \
    t->setVerticalMode(OdDb::TextVertMode(value));                                                                       \
    return S_OK;                                                                                                         \
  });                                                                                                                    \
}

AUTO_TEXT_MEMBER_BODIES(CAutoText)
HRESULT CAutoText::put_TextAlignmentPoint(IOrvaPoint* TextAlignmentPoint) {
  return autoent::putPoint(m_object, TextAlignmentPoint, &OdDbText::setAlignmentPoint);
}
HRESULT CAutoText::put_InsertionPoint(IOrvaPoint* InsertionPoint) {
  return autoent::putPoint(m_object, InsertionPoint, &OdDbText::setPosition);
}
HRESULT CAutoText::get_StyleName(BSTR* pVal) { return getTextStyle<OdDbText>(m_object, pVal); }

// ---- the attribute and its definition

namespace {
// An empty name for an object without a text style (a definition never added to a drawing).
template <class K>
HRESULT getAttributeStyle(const OdDbObjectPtr& object, BSTR* pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  return read<K>(object, [&](K* k) -> HRESULT {
    if (k->textStyle().isNull()) {
      *pVal = autoent::toBstr(OdString());
      return *pVal ? S_OK : E_OUTOFMEMORY;
    }
    return recordName<OdDbTextStyleTableRecord>(k->textStyle(), pVal);
  });
}

// No point is the origin.
template <class K>
HRESULT putPointOrOrigin(const OdDbObjectPtr& object, IOrvaPoint* point, void (OdDbText::*set)(const OdGePoint3d&)) {
  const OdGePoint3d at = autoent::readPoint(point);
  return edit<K>(object, [&](K* k) -> HRESULT {
    (k->*set)(at);
    return S_OK;
  });
}

template <class K>
HRESULT getFieldLength(const OdDbObjectPtr& object, int32_t* pVal) {
  if (!pVal) return E_POINTER;
  return read<K>(object, [&](K* k) -> HRESULT {
    *pVal = int32_t(k->fieldLength());
    return S_OK;
  });
}
// 0 to 127; anything else (negative values too) changes nothing.
template <class K>
HRESULT putFieldLength(const OdDbObjectPtr& object, int32_t value) {
  if (uint32_t(value) >= 128) return E_INVALIDARG;
  return edit<K>(object, [&](K* k) -> HRESULT {
    k->setFieldLength(OdUInt16(value));
    return S_OK;
  });
}
template <class K>
HRESULT getFlag(const OdDbObjectPtr& object, VARIANT_BOOL* pVal, bool (K::*value)() const) {
  return autoent::getBool(object, pVal, value);
}
// Only the automation True sets the flag; every other value clears it.
template <class K>
HRESULT putFlagTo(const OdDbObjectPtr& object, VARIANT_BOOL value, void (K::*set)(bool)) {
  return edit<K>(object, [&](K* k) -> HRESULT {
    (k->*set)(value == VARIANT_TRUE);
    return S_OK;
  });
}
}  // namespace

#define AUTO_ATTRIBUTE_COMMON_BODIES(Class, Kit)                                                                    \
  AUTO_TEXT_MEMBER_BODIES(Class)                                                                                  \
  HRESULT Class::get_StyleName(BSTR* pVal) { return getAttributeStyle<Kit>(m_object, pVal); }                    \
  HRESULT Class::get_FieldLength(int32_t* pVal) { return getFieldLength<Kit>(m_object, pVal); }                  \
  HRESULT Class::put_FieldLength(int32_t v) { return putFieldLength<Kit>(m_object, v); }                         \
  HRESULT Class::get_Constant(VARIANT_BOOL* pVal) { return getFlag<Kit>(m_object, pVal, &Kit::isConstant); }     \
  HRESULT Class::get_Invisible(VARIANT_BOOL* pVal) { return getFlag<Kit>(m_object, pVal, &Kit::isInvisible); }   \
  HRESULT Class::put_Invisible(VARIANT_BOOL v) { return putFlagTo<Kit>(m_object, v, &Kit::setInvisible); }       \
  HRESULT Class::get_Preset(VARIANT_BOOL* pVal) { return getFlag<Kit>(m_object, pVal, &Kit::isPreset); }         \
  HRESULT Class::get_Verify(VARIANT_BOOL* pVal) { return getFlag<Kit>(m_object, pVal, &Kit::isVerifiable); }     \
  HRESULT Class::get_TagString(BSTR* pVal) { return autoent::getString(m_object, pVal, &Kit::tag); }             \
  HRESULT Class::put_TagString(BSTR v) { return autoent::putString(m_object, v, &Kit::setTag); }             \
  HRESULT Class::put_InsertionPoint(IOrvaPoint* p) { return putPointOrOrigin<Kit>(m_object, p, &Kit::setPosition); } \
  HRESULT Class::put_TextAlignmentPoint(IOrvaPoint* p) {                                                           \
    return putPointOrOrigin<Kit>(m_object, p, &Kit::setAlignmentPoint);                                          \
  }

AUTO_ATTRIBUTE_COMMON_BODIES(CAutoAttribute, OdDbAttribute)
AUTO_ATTRIBUTE_COMMON_BODIES(CAutoAttributeDef, OdDbAttributeDefinition)

// Never makes an attribute: one belongs to an insert.
HRESULT CAutoAttribute::Init(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& object) {
  if (!object) {
    SetOwner(document, parent);
    return E_FAIL;
  }
  return bind(document, parent, object, OdDbAttribute::desc());
}
// An attribute's constant, preset and verify flags come from its definition.
HRESULT CAutoAttribute::put_Constant(VARIANT_BOOL) { return E_NOINTERFACE; }
HRESULT CAutoAttribute::put_Preset(VARIANT_BOOL) { return E_NOINTERFACE; }
HRESULT CAutoAttribute::put_Verify(VARIANT_BOOL) { return E_NOINTERFACE; }

HRESULT CAutoAttributeDef::Init(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& object) {
  return bind(document, parent, object, OdDbAttributeDefinition::desc());
}
HRESULT CAutoAttributeDef::put_Constant(VARIANT_BOOL v) {
  return putFlagTo<OdDbAttributeDefinition>(m_object, v, &OdDbAttributeDefinition::setConstant);
}
HRESULT CAutoAttributeDef::put_Preset(VARIANT_BOOL v) {
  return putFlagTo<OdDbAttributeDefinition>(m_object, v, &OdDbAttributeDefinition::setPreset);
}
HRESULT CAutoAttributeDef::put_Verify(VARIANT_BOOL v) {
  return putFlagTo<OdDbAttributeDefinition>(m_object, v, &OdDbAttributeDefinition::setVerifiable);
}
HRESULT CAutoAttributeDef::get_PromptString(BSTR* pVal) {
  return autoent::getString(m_object, pVal, &OdDbAttributeDefinition::prompt);
}
HRESULT CAutoAttributeDef::put_PromptString(BSTR v) {
  return autoent::putString(m_object, v, &OdDbAttributeDefinition::setPrompt);
}

// The first flag set, in the order invisible, constant, verify, preset; combinations are not summed.
HRESULT CAutoAttributeDef::get_Mode(AttributeMode* pVal) {
  if (!pVal) return E_POINTER;
  return read<OdDbAttributeDefinition>(m_object, [&](OdDbAttributeDefinition* d) -> HRESULT {
    *pVal = d->isInvisible()    ? vovAttributeModeInvisible
            : d->isConstant()   ? vovAttributeModeConstant
            : d->isVerifiable() ? vovAttributeModeVerify
            : d->isPreset()     ? vovAttributeModePreset
                                : vovAttributeModeNormal;
    return S_OK;
  });
}
// One single flag is set; every other value up to 16 changes nothing, and no flag is ever cleared here.
HRESULT CAutoAttributeDef::put_Mode(AttributeMode m) {
  if (uint32_t(m) > 16) return E_INVALIDARG;
  void (OdDbAttributeDefinition::*set)(bool) = m == vovAttributeModeInvisible  ? &OdDbAttributeDefinition::setInvisible
                                               : m == vovAttributeModeConstant ? &OdDbAttributeDefinition::setConstant
                                               : m == vovAttributeModeVerify   ? &OdDbAttributeDefinition::setVerifiable
                                               : m == vovAttributeModePreset   ? &OdDbAttributeDefinition::setPreset
                                                                               : nullptr;
  if (!set) return S_OK;
  return edit<OdDbAttributeDefinition>(m_object, [&](OdDbAttributeDefinition* d) -> HRESULT {
    (d->*set)(true);
    return S_OK;
  });
}

// ---- the geometric tolerance

HRESULT CAutoTolerance::Init(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& object) {
  return bind(document, parent, object, OdDbFcf::desc());
}

namespace {
// One half of the orientation replaced, the other kept.
HRESULT putOrientation(const OdDbObjectPtr& object, IOrvaVector* vector, bool normal) {
  if (!vector) return E_POINTER;
  const OdGeVector3d v = autoent::readVector(vector, OdGeVector3d(0, 0, 1));
  if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return E_INVALIDARG;
  return edit<OdDbFcf>(object, [&](OdDbFcf* f) -> HRESULT {
    f->setOrientation(normal ? v : f->normal(), normal ? f->direction() : v);
    return S_OK;
  });
}
}  // namespace

HRESULT CAutoTolerance::get_DirectionVector(IOrvaVector** pVal) {
  return autoent::getVector(m_object, pVal, &OdDbFcf::direction);
}
HRESULT CAutoTolerance::put_DirectionVector(IOrvaVector* DirectionVector) {
  return putOrientation(m_object, DirectionVector, false);
}
HRESULT CAutoTolerance::get_Normal(IOrvaVector** pVal) { return getNormal<OdDbFcf>(m_object, pVal); }
HRESULT CAutoTolerance::put_Normal(IOrvaVector* Normal) { return putOrientation(m_object, Normal, true); }
HRESULT CAutoTolerance::get_TextHeight(double* pVal) { return getReal<OdDbFcf>(m_object, pVal, &OdDbFcf::dimtxt); }
HRESULT CAutoTolerance::put_TextHeight(double TextHeight) {
  return atLeastZero(m_object, TextHeight, &OdDbFcf::setDimtxt);
}
HRESULT CAutoTolerance::get_InsertionPoint(IOrvaPoint** pVal) {
  return autoent::getPoint(m_object, pVal, &OdDbFcf::location);
}
HRESULT CAutoTolerance::put_InsertionPoint(IOrvaPoint* InsertionPoint) {
  return autoent::putPoint(m_object, InsertionPoint, &OdDbFcf::setLocation);
}

// The dimension style's name, erased styles included; none (or no record) is the empty text.
HRESULT CAutoTolerance::get_StyleName(BSTR* pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  return read<OdDbFcf>(m_object, [&](OdDbFcf* f) -> HRESULT {
    OdString name;
    OdDbObjectPtr record;
    if (!f->dimensionStyle().isNull() && f->dimensionStyle().openObject(record, OdDb::kForRead, true) == eOk)
      if (OdDbSymbolTableRecordPtr r = OdDbSymbolTableRecord::cast(record); !r.isNull()) name = r->getName();
    *pVal = autoent::toBstr(name);
    return *pVal ? S_OK : E_OUTOFMEMORY;
  });
}

// A dimension style of the drawing by name; a name none bears is E_INVALIDARG, the reference unchanged.
HRESULT CAutoTolerance::put_StyleName(BSTR StyleName) {
  return edit<OdDbFcf>(m_object, [&](OdDbFcf* f) -> HRESULT {
    const OdDbObjectId id = lookUp(m_document, &OdDbDatabase::getDimStyleTableId, StyleName);
    if (id.isNull()) return E_INVALIDARG;
    f->setDimensionStyle(id);
    return S_OK;
  });
}

// Every line, control codes and all.
HRESULT CAutoTolerance::get_TextString(BSTR* pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  return read<OdDbFcf>(m_object, [&](OdDbFcf* f) -> HRESULT {
    *pVal = autoent::toBstr(f->text(-1));
    return *pVal ? S_OK : E_OUTOFMEMORY;
  });
}
HRESULT CAutoTolerance::put_TextString(BSTR TextString) {
  return autoent::putString(m_object, TextString, &OdDbFcf::setText);
}

// ---- the shape

HRESULT CAutoShape::Init(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& object) {
  HRESULT hr = bind(document, parent, object, OdDbShape::desc());
  if (SUCCEEDED(hr) && object.isNull() && document && document->database())
    hr = autoent::guarded([&]() -> HRESULT {
      entity()->setDatabaseDefaults(document->database());
      return S_OK;
    });
  return hr;
}

HRESULT CAutoShape::get_InsertionPoint(IOrvaPoint** pVal) {
  return autoent::getPoint(m_object, pVal, &OdDbShape::position);
}
HRESULT CAutoShape::put_InsertionPoint(IOrvaPoint* InsertionPoint) {
  return autoent::putPoint(m_object, InsertionPoint, &OdDbShape::setPosition);
}
HRESULT CAutoShape::get_Name(BSTR* pVal) { return autoent::getString(m_object, pVal, &OdDbShape::name); }
HRESULT CAutoShape::put_Name(BSTR Name) { return autoent::putString(m_object, Name, &OdDbShape::setName); }
HRESULT CAutoShape::get_Normal(IOrvaVector** pVal) { return getNormal<OdDbShape>(m_object, pVal); }
HRESULT CAutoShape::put_Normal(IOrvaVector* Normal) {
  return autoent::putVector(m_object, Normal, OdGeVector3d(1, 1, 1), &OdDbShape::setNormal);
}
HRESULT CAutoShape::get_Rotation(double* pVal) { return getReal<OdDbShape>(m_object, pVal, &OdDbShape::rotation); }
HRESULT CAutoShape::put_Rotation(double Rotation) { return finiteReal(m_object, Rotation, &OdDbShape::setRotation); }
HRESULT CAutoShape::get_Height(double* pVal) { return getReal<OdDbShape>(m_object, pVal, &OdDbShape::size); }
HRESULT CAutoShape::put_Height(double Height) { return atLeastZero(m_object, Height, &OdDbShape::setSize); }
HRESULT CAutoShape::get_ScaleFactor(double* pVal) {
  return getReal<OdDbShape>(m_object, pVal, &OdDbShape::widthFactor);
}
HRESULT CAutoShape::put_ScaleFactor(double ScaleFactor) {
  return putReal<OdDbShape>(m_object, ScaleFactor, ScaleFactor > 0.0, &OdDbShape::setWidthFactor);
}
HRESULT CAutoShape::get_ObliqueAngle(double* pVal) { return getReal<OdDbShape>(m_object, pVal, &OdDbShape::oblique); }
HRESULT CAutoShape::put_ObliqueAngle(double ObliqueAngle) {
  return finiteReal(m_object, ObliqueAngle, &OdDbShape::setOblique);
}
HRESULT CAutoShape::get_Thickness(double* pVal) { return getReal<OdDbShape>(m_object, pVal, &OdDbShape::thickness); }
HRESULT CAutoShape::put_Thickness(double Thickness) {
  return atLeastZero(m_object, Thickness, &OdDbShape::setThickness);
}
