// The field engine: evaluator loaders registered with it answer evaluators by evaluator id.
#pragma once

#include "DbField.h"

// What an evaluation hands back: a value and a status (with error code and message).
class ORVA_KIT_API OdFdFieldResult : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OdFdFieldResult);

public:
  virtual void setFieldValue(const OdValue* value);
  virtual void setEvaluationStatus(int status, int errorCode = 0, const OdString& message = OdString::kEmpty);

  // Read by the field after the evaluation.
  bool hasValue() const { return m_hasValue; }
  const OdValue& value() const { return m_value; }
  bool hasStatus() const { return m_hasStatus; }
  int status() const { return m_status; }
  int errorCode() const { return m_errorCode; }
  const OdString& message() const { return m_message; }

private:
  bool m_hasValue = false;
  OdValue m_value;
  bool m_hasStatus = false;
  int m_status = 0;
  int m_errorCode = 0;
  OdString m_message;
};

// An evaluator's operations, in slot order.
class ORVA_KIT_API OdFdFieldEvaluator : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OdFdFieldEvaluator);

public:
  virtual const OdString evaluatorId() const = 0;
  virtual const OdString evaluatorId(OdDbField* field) const = 0;
  virtual OdResult initialize(OdDbField* field) = 0;
  virtual OdResult compile(OdDbField* field, OdDbDatabase* database, OdFdFieldResult* result) = 0;
  virtual OdResult evaluate(OdDbField* field, int context, OdDbDatabase* database, OdFdFieldResult* result) = 0;
  virtual OdResult format(OdDbField* field, OdString& value) = 0;
};
typedef OdSmartPtr<OdFdFieldEvaluator> OdFdFieldEvaluatorPtr;

class ORVA_KIT_API OdFdFieldEvaluatorLoader : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OdFdFieldEvaluatorLoader);

public:
  virtual OdFdFieldEvaluator* getEvaluator(const OdString& evaluatorId) = 0;
  virtual OdFdFieldEvaluator* findEvaluator(OdDbField* field, OdString& evaluatorId) = 0;
};

class ORVA_KIT_API OdFdFieldEngine : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OdFdFieldEngine);

public:
  // A loader once; the engine holds it (with a reference) until it is unregistered.
  virtual void registerEvaluatorLoader(OdFdFieldEvaluatorLoader* loader) = 0;
  virtual void unregisterEvaluatorLoader(OdFdFieldEvaluatorLoader* loader) = 0;
  virtual int evaluatorLoaderCount() const = 0;
  virtual OdFdFieldEvaluatorLoader* getEvaluatorLoader(int index) const = 0;
  // The first evaluator a loader answers for the id, loaders asked in the order registered; null when none.
  virtual OdFdFieldEvaluator* getEvaluator(const OdString& evaluatorId) const = 0;
};
typedef OdSmartPtr<OdFdFieldEngine> OdFdFieldEnginePtr;

// The process's field engine.
ORVA_KIT_API OdFdFieldEnginePtr oddbGetFieldEngine();
