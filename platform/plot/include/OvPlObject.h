// The run-time object base of the plot library's data classes. Each keeps its state in an implementation
// object it owns; plot data objects are not reference counted (addRef and release do nothing): whoever
// creates one owns it. Only the instance that OvPlObject's pseudo-constructor makes is counted.
#pragma once

#include "OvPlExport.h"
#include "RxObject.h"

class OVPL_API OvPlObjectImpl {
public:
  virtual ~OvPlObjectImpl();
};

class OVPL_API OvPlObject : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OvPlObject);

public:
  OvPlObject();
  ~OvPlObject() override;
  void addRef() override;
  void release() override;

protected:
  // Adopts the implementation object.
  explicit OvPlObject(OvPlObjectImpl* impl);
  OvPlObjectImpl* m_pImpl;

private:
  OvPlObject(const OvPlObject&) = delete;
  OvPlObject& operator=(const OvPlObject&) = delete;
};
