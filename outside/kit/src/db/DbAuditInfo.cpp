#include "DbAuditInfo.h"

OdDbAuditInfo::OdDbAuditInfo() = default;
OdDbAuditInfo::~OdDbAuditInfo() = default;

void OdDbAuditInfo::printError(const OdString& name, const OdString& value, const OdString& validation,
                               const OdString& defaultValue) {
  m_messages.push_back(Message{name, value, validation, defaultValue});
}
