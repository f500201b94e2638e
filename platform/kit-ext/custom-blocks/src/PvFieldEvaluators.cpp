/*
 * Computes and formats the values of expression, text and object property fields. The loader picks
 * the evaluator by its id; the expression and text evaluators first evaluate the child fields,
 * then build their own value from them. A value goes into the result through storeSuccess as the
 * last step, so an evaluation that fails earlier here leaves the result untouched. Formatting
 * reads the field's stored value and ends in formatWith.
 */
#include "PvFieldEvaluators.h"

#include "DbEvalVariant.h"
#include "OdExpression.h"
#include "PvObjectProperty.h"

ODRX_NO_CONS_DEFINE_MEMBERS(PvExprFieldEvaluator, OdFdFieldEvaluator)
ODRX_NO_CONS_DEFINE_MEMBERS(PvTextFieldEvaluator, OdFdFieldEvaluator)
ODRX_NO_CONS_DEFINE_MEMBERS(PvObjPropFieldEvaluator, OdFdFieldEvaluator)
ODRX_NO_CONS_DEFINE_MEMBERS(PvObjProp162FieldEvaluator, OdFdFieldEvaluator)
ODRX_NO_CONS_DEFINE_MEMBERS(PvFieldEvaluatorLoader, OdFdFieldEvaluatorLoader)

namespace PvFields {

// Converts by restype: 40 gives a double, 70 a 16-bit integer widened to 32 bits, 90 a 32-bit
// integer. A null value is mapped to -1 and so throws like an unsupported type; callers get an
// exception here, not a result code.
OdFieldValuePtr valueOf(const OdResBuf* value) {
  OdFieldValuePtr fieldValue = OdRxObjectImpl<OdFieldValue>::createObject();
  switch (value ? value->restype() : -1) {
    case 40: fieldValue->set(value->getDouble()); break;
    case 70: fieldValue->set(OdInt32(value->getInt16())); break;
    case 90: fieldValue->set(value->getInt32()); break;
    default: throw OdError(eInvalidResBufType);
  }
  return fieldValue;
}

void storeSuccess(OdFdFieldResult* result, OdFieldValue* value) {
  result->setFieldValue(value);
  result->setEvaluationStatus(kStatusSuccess, 0, OdString::kEmpty);
}

OdResult formatWith(OdDbField* field, const OdString& formatText, OdString& text) {
  OdStaticRxObject<OdFieldValue> value;
  const OdResult r = field->getValue(value);
  if (r != eOk) return r;
  OdString formatted;
  // The caller's text is assigned only after formatting succeeded; on failure it keeps what it
  // held.
  if (!value.format(formatText, formatted)) return OdResult(kFormatFailed);
  text = formatted;
  return eOk;
}

}  // namespace PvFields

OdResult PvFieldEvaluatorBase::format(OdDbField* field, OdString& text) {
  return PvFields::formatWith(field, field->getFormat(), text);
}

OdResult PvExprFieldEvaluator::evaluate(OdDbField* field, int context, OdDbDatabase* database, OdFdFieldResult* result) {
  OdArray<OdString> references;
  OdArray<OdDbEvalVariantPtr> values;
  for (int i = 0; i < field->childCount(); ++i) {
    OdDbFieldPtr child = field->getChild(i, OdDb::kForWrite);
    // One failing child fails the whole field, so references and values below have one entry per
    // child, at the same index.
    if (child.isNull() || child->evaluate(context, database) != eOk) return OdResult(PvFields::kEvaluationFailed);
    OdString reference;
    // Must match, character for character, the form in which the field code names its children, or
    // the replacement below finds nothing.
    reference.format(u"%%<\\_FldId %I64d>%%", odDbFieldIdNumber(child->objectId()));
    references.push_back(reference);
    OdStaticRxObject<OdFieldValue> value;
    OdResBufPtr chain;
    // The child's value is taken from the third buffer of the chain; a shorter chain is a failure.
    if (child->getValue(value) != eOk || !value.get(chain) || chain.isNull() || chain->next().isNull() ||
        chain->next()->next().isNull())
      return OdResult(PvFields::kEvaluationFailed);
    OdDbEvalVariantPtr variable = OdRxObjectImpl<OdDbEvalVariant>::createObject();
    variable->init(chain->next()->next().get());
    values.push_back(variable);
  }
  OdString code = field->getFieldCode(OdDbField::kStripOptions | OdDbField::kChildObjectReference);
  // Cuts the enclosing first and last characters, so "(1+2)" becomes "1+2"; a code of one or two
  // characters is kept whole.
  if (code.getLength() > 2) code = code.mid(1, code.getLength() - 2);
  OdExpression::Parser parser;
  for (unsigned i = 0; i < values.size(); ++i) {
    OdString name;
    name.format(u"X%d", int(i));
    // Child 0 becomes the variable X0, child 1 X1 and so on, in the code and in the parser alike.
    code.replace(references[i].c_str(), name.c_str());
    parser.addVariable(name, values[i].get());
  }
  const OdResult r = parser.setExpression(code);
  if (r != eOk) return r;
  OdResBufPtr value = parser.evaluate();
  if (value.isNull()) return OdResult(PvFields::kEvaluationFailed);
  PvFields::storeSuccess(result, PvFields::valueOf(value.get()).get());
  return eOk;
}

OdResult PvTextFieldEvaluator::evaluate(OdDbField* field, int context, OdDbDatabase* database, OdFdFieldResult* result) {
  for (int i = 0; i < field->childCount(); ++i) {
    OdDbFieldPtr child = field->getChild(i, OdDb::kForWrite);
    if (child.isNull() || child->evaluate(context, database) != eOk) return OdResult(PvFields::kEvaluationFailed);
  }
  // The children were evaluated above because their results are part of the text requested here.
  const OdString code = field->getFieldCode(OdDbField::kStripOptions | OdDbField::kEvaluatedChildren);
  if (code.isEmpty()) return OdResult(PvFields::kEvaluationFailed);
  OdFieldValuePtr value = OdRxObjectImpl<OdFieldValue>::createObject();
  value->set(code);
  PvFields::storeSuccess(result, value.get());
  return eOk;
}

OdResult PvObjProp162FieldEvaluator::format(OdDbField* field, OdString& text) {
  OdStaticRxObject<OdFieldValue> probe;
  const OdResult r = field->getValue(probe);
  if (r != eOk) return r;
  OdString formatText = field->getFormat();
  OdDbDatabase* database = field->database();
  // The format "%lu6" stands for the database's own units. With LUNITS 2 and LUPREC 4, "%lu6"
  // becomes "%lu2%pr4", while "%lu6%pr3" becomes "%lu2%pr3" because a given precision wins.
  // Without a database the format is used as it is.
  if (formatText.find(u"%lu6") >= 0 && database) {
    OdString units, precision;
    units.format(u"%%lu%d", int(database->getLUNITS()));
    precision.format(u"%%pr%d", int(database->getLUPREC()));
    formatText.replace(u"%lu6", units.c_str());
    if (formatText.find(u"%pr") < 0) formatText += precision;
  }
  return PvFields::formatWith(field, formatText, text);
}

// Returns pointers to the loader's own evaluators, so the caller must not delete them and the
// loader must outlive their use. Ids are compared whole; an unknown one gives null.
OdFdFieldEvaluator* PvFieldEvaluatorLoader::getEvaluator(const OdString& evaluatorId) {
  registerPropertyEvaluators();
  if (evaluatorId == OdString(u"_text")) return &text;
  if (evaluatorId == OdString(u"AcExpr")) return &expr;
  if (evaluatorId == OdString(u"AcObjProp.16.2")) return &objProp162;
  if (evaluatorId == OdString(u"AcObjProp")) return &objProp;
  return nullptr;
}
