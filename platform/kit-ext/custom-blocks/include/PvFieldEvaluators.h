// The field evaluators of the custom-blocks module and their loader: "AcExpr" (an expression over the
// values of the field's children), "_text" (the field's text once its children are evaluated),
// "AcObjProp" and "AcObjProp.16.2" (a property of a drawing object, PvObjectProperty.h).
#pragma once

#include "FdField.h"
#include "RxObjectImpl.h"

namespace PvFields {
// Kit result codes of the evaluators.
enum : int { kNotProvided = 3, kEvaluationFailed = 5, kFormatFailed = 225 };
// Success status written with a value.
enum : int { kStatusSuccess = 2 };

// The field value of a result buffer: 40 a double, 70 and 90 a 32-bit integer. Any other type throws
// OdError(eInvalidResBufType).
OdFieldValuePtr valueOf(const OdResBuf* value);
// Stores the value and the success status in the result.
void storeSuccess(OdFdFieldResult* result, OdFieldValue* value);
// The field's value formatted with the format text; 225 when the value does not format.
OdResult formatWith(OdDbField* field, const OdString& formatText, OdString& text);
}  // namespace PvFields

// What the four evaluators share: no initialisation, no compilation, the common formatting.
class PvFieldEvaluatorBase : public OdFdFieldEvaluator {
public:
  const OdString evaluatorId() const override { return OdString(); }
  OdResult initialize(OdDbField*) override { return OdResult(PvFields::kNotProvided); }
  OdResult compile(OdDbField*, OdDbDatabase*, OdFdFieldResult*) override { return OdResult(PvFields::kNotProvided); }
  OdResult format(OdDbField* field, OdString& text) override;
};

class PvExprFieldEvaluator : public PvFieldEvaluatorBase {
  ODRX_DECLARE_MEMBERS(PvExprFieldEvaluator);

public:
  using PvFieldEvaluatorBase::evaluatorId;
  const OdString evaluatorId(OdDbField*) const override { return OdString(u"AcExpr"); }
  OdResult evaluate(OdDbField* field, int context, OdDbDatabase* database, OdFdFieldResult* result) override;
};

class PvTextFieldEvaluator : public PvFieldEvaluatorBase {
  ODRX_DECLARE_MEMBERS(PvTextFieldEvaluator);

public:
  using PvFieldEvaluatorBase::evaluatorId;
  const OdString evaluatorId(OdDbField*) const override { return OdString(u"_text"); }
  OdResult evaluate(OdDbField* field, int context, OdDbDatabase* database, OdFdFieldResult* result) override;
};

class PvObjPropFieldEvaluator : public PvFieldEvaluatorBase {
  ODRX_DECLARE_MEMBERS(PvObjPropFieldEvaluator);

public:
  using PvFieldEvaluatorBase::evaluatorId;
  const OdString evaluatorId(OdDbField*) const override { return OdString(u"AcObjProp"); }
  OdResult evaluate(OdDbField* field, int context, OdDbDatabase* database, OdFdFieldResult* result) override;
};

class PvObjProp162FieldEvaluator : public PvFieldEvaluatorBase {
  ODRX_DECLARE_MEMBERS(PvObjProp162FieldEvaluator);

public:
  using PvFieldEvaluatorBase::evaluatorId;
  const OdString evaluatorId(OdDbField*) const override { return OdString(u"AcObjProp.16.2"); }
  OdResult evaluate(OdDbField* field, int context, OdDbDatabase* database, OdFdFieldResult* result) override;
  // The current linear units and precision of the drawing stand in for "%lu6".
  OdResult format(OdDbField* field, OdString& text) override;
};

class PvFieldEvaluatorLoader : public OdFdFieldEvaluatorLoader {
  ODRX_DECLARE_MEMBERS(PvFieldEvaluatorLoader);

public:
  // The evaluator of the id compared exactly ("_text", "AcExpr", "AcObjProp.16.2", "AcObjProp");
  // null for any other. Fills the property routines first.
  OdFdFieldEvaluator* getEvaluator(const OdString& evaluatorId) override;
  OdFdFieldEvaluator* findEvaluator(OdDbField*, OdString&) override { return nullptr; }

  OdStaticRxObject<PvObjProp162FieldEvaluator> objProp162;
  OdStaticRxObject<PvObjPropFieldEvaluator> objProp;
  OdStaticRxObject<PvExprFieldEvaluator> expr;
  OdStaticRxObject<PvTextFieldEvaluator> text;
};
