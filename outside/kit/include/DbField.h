// Fields: a text whose value an evaluator computes on request. A field has an evaluator id, a field code
// in which its child fields stand as "%<\_FldIdx n>%" (n from 0), a format text, a value, named data
// items and an evaluation status. Evaluating asks the field engine (FdField.h) for the evaluator.
#pragma once

#include <map>

#include "DbDatabase.h"
#include "DbObject.h"
#include "DbObjectId.h"
#include "OdValue.h"

class OdFdFieldResult;

class ORVA_KIT_API OdDbField : public OdDbObject {
  ODRX_DECLARE_MEMBERS(OdDbField);

public:
  // Flags of getFieldCode: kEvaluatedChildren puts each child's evaluated text in place of its
  // reference; kChildObjectReference puts "%<\_FldId N>%" (N: odDbFieldIdNumber of the child). Other
  // flags (kStripOptions...) change nothing here: the code is kept without options.
  enum FieldCodeFlag {
    kFieldCode = 0x1, kEvaluatedText = 0x2, kEvaluatedChildren = 0x4, kObjectReference = 0x8, kAddMarkers = 0x10,
    kEscapeBackslash = 0x20, kStripOptions = 0x40, kPreserveFields = 0x80, kTextField = 0x100,
    kPreserveOptions = 0x200, kDetachChildren = 0x400, kChildObjectReference = 0x800,
  };
  // What evaluate passes on (the evaluators' context number).
  enum EvalContext { kOpen = 0x1, kSave = 0x2, kPlot = 0x4, kEtransmit = 0x8, kRegen = 0x10, kDemand = 0x20, kPreview = 0x40 };
  enum EvalStatus { kNotYetEvaluated = 0x1, kSuccess = 0x2, kEvaluatorNotFound = 0x4, kSyntaxError = 0x8,
                    kInvalidCode = 0x10, kInvalidContext = 0x20, kOtherError = 0x40 };

  OdDbField();
  ~OdDbField() override;

  OdString evaluatorId() const;
  void setEvaluatorId(const OdString& evaluatorId);
  OdString getFieldCode(int flags) const;
  void setFieldCode(const OdString& fieldCode);
  OdString getFormat() const;
  void setFormat(const OdString& format);

  // Children: fields owned by this one, in the database. addChild needs write on both and a field in
  // the same database that has no owner yet; answers the child's index or -1.
  int childCount() const;
  int addChild(OdDbField* child);
  // The child at the index opened in the mode; null for an index out of range or a child that does not open.
  OdSmartPtr<OdDbField> getChild(int index, OdDb::OpenMode mode) const;

  // The value; eNotInitializedYet when there is none.
  OdResult getValue(OdFieldValue& value) const;
  void setValue(const OdValue& value);
  // Data items by name; eKeyNotFound for an unknown name.
  OdResult getData(const OdString& key, OdFieldValue& value) const;
  void setData(const OdString& key, const OdValue& value);

  int evaluationStatus(int* errorCode = nullptr, OdString* message = nullptr) const;
  void setEvaluationStatus(int status, int errorCode = 0, const OdString& message = OdString::kEmpty);

  // Needs write. Evaluates the field with the evaluator the engine finds for its id: a value the
  // evaluator stores becomes the field's value, its status the field's. Answers the evaluator's result;
  // eNotImplementedYet (status kEvaluatorNotFound) when no evaluator knows the id.
  OdResult evaluate(int context, OdDbDatabase* database, int* numFound = nullptr, int* numEvaluated = nullptr);
  // The value formatted by the field's evaluator (its format operation); eNotImplementedYet without one.
  OdResult getFormattedValue(OdString& text) const;

  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  // Erasing a field erases the child fields it owns; unerasing brings back those its erase took along.
  OdResult subErase(bool erasing) override;

private:
  OdString m_evaluatorId;
  OdString m_code;
  OdString m_format;
  OdValue m_value;
  std::map<OdString, OdValue> m_data;
  OdDbObjectIdArray m_children;
  int m_status = kNotYetEvaluated;
  int m_errorCode = 0;
  OdString m_message;
};
typedef OdSmartPtr<OdDbField> OdDbFieldPtr;

// A field on an object's property ("TEXT" for a text's string): the object's extension dictionary holds a
// dictionary "ACAD_FIELD" that owns the field under the property's name. Setting needs the object in a
// database and open for write, and a field that is in no database yet; a field set before on the same
// property is erased. Answers the field's id; null when the object is in no database.
ORVA_KIT_API OdDbObjectId odDbSetObjectField(OdDbObject* object, const OdString& propertyName, OdDbField* field);
// The field on the property; null when there is none.
ORVA_KIT_API OdDbObjectId odDbGetObjectField(const OdDbObject* object, const OdString& propertyName);

// The number a child's id stands as in a field code of kChildObjectReference.
ORVA_KIT_API OdInt64 odDbFieldIdNumber(const OdDbObjectId& id);

// Evaluates the fields set on the objects (null: every entity of every block; a block named among the
// objects stands for its entities) for the context (OdDbField::EvalContext values), only those of the
// evaluator id when one is given. A text's, an attribute's or an mtext's "TEXT" field that evaluates
// puts its formatted value in the string. Counts the fields found and evaluated; eOk.
ORVA_KIT_API OdResult oddbEvaluateFields(OdDbDatabase* database, int context, const OdDbObjectIdArray* objectIds = nullptr,
                                         const OdDbObjectIdArray* fieldsToEvaluate = nullptr,
                                         const OdString& evaluatorId = OdString(), int evalFlags = 0,
                                         int* numFoundFields = nullptr, int* numEvaluatedFields = nullptr);
