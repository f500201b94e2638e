// Dynamic blocks: a block definition is dynamic when its extension dictionary holds the enhanced-block
// representation ("ACAD_ENHANCEDBLOCK"). Here that entry is a dictionary of block parameters, each
// under its node id in decimal; a parameter holds named properties with their values (one per
// definition: every reference of the block shows the same values). This kit evaluates no actions.
#pragma once

#include "DbBlockReference.h"
#include "DbObject.h"
#include "DbObjectId.h"
#include "DbResBuf.h"

class ORVA_KIT_API OdDbBlockParameter : public OdDbObject {
  ODRX_DECLARE_MEMBERS(OdDbBlockParameter);

public:
  OdDbBlockParameter();
  ~OdDbBlockParameter() override;
  // Needs write. A property of the name replaces an earlier one.
  void addProperty(const OdString& name, const OdResBuf* value, bool readOnly = false, bool show = true);
  int numProperties() const;
  OdString propertyName(int index) const;
  bool isReadOnly(int index) const;
  bool isShown(int index) const;
  // The value of the property of the name (compared exactly), a copy; null when there is none.
  OdResBufPtr getPropertyValue(const OdString& name) const;

  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;

private:
  struct Property {
    OdString name;
    OdResBufPtr value;
    bool readOnly = false;
    bool show = true;
  };
  OdArray<Property> m_properties;
};
typedef OdSmartPtr<OdDbBlockParameter> OdDbBlockParameterPtr;

// One property of a dynamic block reference: a property of one of its block's parameters.
class ORVA_KIT_API OdDbDynBlockReferenceProperty {
public:
  OdDbDynBlockReferenceProperty() = default;
  OdDbDynBlockReferenceProperty(const OdString& name, bool readOnly, bool show, const OdDbObjectId& parameterId)
      : m_name(name), m_readOnly(readOnly), m_show(show), m_parameterId(parameterId) {}
  OdString propertyName() const { return m_name; }
  bool readOnly() const { return m_readOnly; }
  bool show() const { return m_show; }
  // The parameter opened for read; null when it does not open.
  OdDbBlockParameterPtr getParameter() const;

private:
  OdString m_name;
  bool m_readOnly = false;
  bool m_show = true;
  OdDbObjectId m_parameterId;
};
typedef OdArray<OdDbDynBlockReferenceProperty> OdDbDynBlockReferencePropertyArray;

class ORVA_KIT_API OdDbDynBlockReference {
public:
  // Whether the block table record is a dynamic block definition (false for ids that open no record).
  static bool isDynamicBlock(const OdDbObjectId& blockTableRecordId);
  // Needs the record open for write or closed. Makes the record dynamic if it is not and adds the
  // parameter (not yet in a database) under the node id; eDuplicateKey for a node id in use.
  static OdResult addParameter(const OdDbObjectId& blockTableRecordId, OdDbBlockParameter* parameter, OdInt32 nodeId);

  explicit OdDbDynBlockReference(const OdDbObjectId& blockReferenceId);
  explicit OdDbDynBlockReference(const OdDbBlockReference* blockReference);
  // Whether the reference's block is dynamic.
  bool isDynamicBlock() const;
  // The reference wrapped.
  OdDbObjectId blockId() const { return m_id; }
  // The properties of its block's parameters, parameters in the order added, properties in theirs.
  void getBlockProperties(OdDbDynBlockReferencePropertyArray& properties) const;

private:
  OdDbObjectId m_id;
};

// The representation of a dynamic block reference's block: its parameters by node id.
class ORVA_KIT_API OdDbBlockRepresentationContext : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OdDbBlockRepresentationContext);

public:
  // Null for a reference whose block is not dynamic.
  static OdSmartPtr<OdDbBlockRepresentationContext> getRepresentationContext(const OdDbBlockReference* reference);
  // The node of the id opened for read; null when there is none.
  OdDbObjectPtr getRepresentationNode(OdInt32 nodeId) const;

private:
  friend class OdDbDynBlockReference;
  OdDbObjectId m_parameters;
};
typedef OdSmartPtr<OdDbBlockRepresentationContext> OdDbBlockRepresentationContextPtr;
