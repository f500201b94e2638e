// The host's interface registry (getOrvaInterfaces) and its command contexts: plug-ins pass named
// arguments to each other's commands as kit objects of a context (OdEdCommandContext::setArbitraryData)
// and run the command by name through the kit's command stack with that context.
#pragma once

#include "DbCommandContext.h"
#include "EdCommandStack.h"
#include "OvHostInterfaces.h"

class XRefParameters;

// The document side: the current document's command context.
class IOrvaDocInternal {
public:
  // Lives as long as the host; its database is the current document's (null without one).
  virtual OdEdCommandContext* currentCommandContext() = 0;

protected:
  ~IOrvaDocInternal() = default;
};

class IOrvaInterfaces {
public:
  virtual IOrvaSysvarManager* getSysvarManagerInterface() = 0;
  virtual IOrvaMainInternal* getMainInternalInterface() = 0;
  virtual IOrvaDocInternal* getDocInternalInterface() = 0;
  virtual IOrvaViewInternal* getViewInternalInterface() = 0;
  virtual IOrvaServicesManager* getServicesManagerInterface() = 0;
  virtual IOrvaGlobalVariablesInternal* getOrvaGlobalVariablesInternal() = 0;
  virtual IOrvaMultiDeviceManager* getOrvaMultiDeviceManagerInterface() = 0;
  virtual IOrvaReactorServices* getReactorServicesInterface() = 0;
  virtual IOrvaIOManager* getIOManagerInterface() = 0;

protected:
  ~IOrvaInterfaces() = default;
};

extern "C" ORVA_HOST_API IOrvaInterfaces* getOrvaInterfaces();

// A command context of its own (a program without documents, or a caller that wants a fresh one).
class ORVA_HOST_API OrvaEdCommandContext : public OdDbCommandContext {
public:
  // The database (may be null) and the interfaces (may be null) the context answers.
  static OdEdCommandContextPtr createObject(OdRxObject* database, IOrvaInterfaces* interfaces);
  OdEdUserIO* userIO() override { return nullptr; }
  OdRxObject* baseDatabase() override;
  IOrvaInterfaces* interfaces() const { return m_interfaces; }
  // The attach parameters the drawing explorer handed over for XREF (one set for the host).
  static void getXrefParams(XRefParameters& parameters);
  static void setXrefParams(const XRefParameters& parameters);

protected:
  OdRxObject* m_database = nullptr;
  IOrvaInterfaces* m_interfaces = nullptr;
};
