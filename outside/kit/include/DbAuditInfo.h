// OdDbAuditInfo: what an audit run asks of the objects it checks and what they report back. Each
// object counts the problems it finds and, when the run fixes errors, repairs them, prints each one and
// counts it fixed. The printed errors are kept in order (a console has nothing else to show them on).
#pragma once

#include <vector>

#include "OdString.h"

class ORVA_KIT_API OdDbAuditInfo {
public:
  struct Message {
    OdString name;          // the object's class or kind
    OdString value;         // the bad value as text
    OdString validation;    // what is wrong with it
    OdString defaultValue;  // what it was set to
  };

  OdDbAuditInfo();
  virtual ~OdDbAuditInfo();

  // Repairs are made only when set; false by default.
  bool fixErrors() const { return m_fix; }
  void setFixErrors(bool fix) { m_fix = fix; }

  // Counters: errorsFound/errorsFixed add to them.
  int numErrors() const { return m_found; }
  int numFixes() const { return m_fixed; }
  void errorsFound(int count) { m_found += count; }
  void errorsFixed(int count) { m_fixed += count; }

  virtual void printError(const OdString& name, const OdString& value, const OdString& validation,
                          const OdString& defaultValue);
  const std::vector<Message>& messages() const { return m_messages; }

private:
  bool m_fix = false;
  int m_found = 0;
  int m_fixed = 0;
  std::vector<Message> m_messages;
};
