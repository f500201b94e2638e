// Outcomes of user input that end a command or a prompt, thrown as kit errors.
#pragma once

#include "OdError.h"
#include "OdString.h"

class ORVA_KIT_API OdEdException : public OdError {
public:
  explicit OdEdException(OdResult code) : OdError(code) {}
};

// The user cancelled: the command ends as cancelled.
class ORVA_KIT_API OdEdCancel : public OdEdException {
public:
  OdEdCancel() : OdEdException(eUserBreak) {}
};

// The user answered a prompt with nothing (Enter) where no default was offered.
class ORVA_KIT_API OdEdEmptyInput : public OdEdException {
public:
  OdEdEmptyInput() : OdEdException(eInvalidInput) {}
};

// The user answered with one of the prompt's keywords.
class ORVA_KIT_API OdEdKeyword : public OdEdException {
public:
  OdEdKeyword(int keywordIndex, const OdString& keyword)
      : OdEdException(eInvalidInput), m_keywordIndex(keywordIndex), m_keyword(keyword) {}
  int keywordIndex() const { return m_keywordIndex; }
  const OdString& keyword() const { return m_keyword; }

private:
  int m_keywordIndex;
  OdString m_keyword;
};

// The user answered with text that is neither the value asked for nor a keyword.
class ORVA_KIT_API OdEdOtherInput : public OdEdException {
public:
  explicit OdEdOtherInput(const OdString& input) : OdEdException(eInvalidInput), m_input(input) {}
  const OdString& string() const { return m_input; }

private:
  OdString m_input;
};
