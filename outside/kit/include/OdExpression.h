// The arithmetic expressions of the constraint module: numbers, named variables, + - * /, unary minus
// and parentheses. Integers stay integers (a variable keeps its type, 70 or 90; integer + - * gives 90
// while it fits in 32 bits); a decimal point, a division or a double variable makes a double (40).
#pragma once

#include <map>

#include "DbEvalVariant.h"

namespace OdExpression {

class ORVA_KIT_API Parser {
public:
  Parser();
  ~Parser();
  // A variable by name (names are letters, digits and _, not starting with a digit); its value is
  // taken now. A second value for a name replaces the first.
  void addVariable(const OdString& name, const OdDbEvalVariant* value);
  // eOk, or eInvalidInput for a text that is no expression (an unknown variable included), deeper than
  // 200 levels or longer than 65536 characters.
  OdResult setExpression(const OdString& expression);
  // The value of the expression set last; null when there is none, a division by zero or a variable
  // of a type other than 40, 70 and 90.
  OdResBufPtr evaluate() const;

  // The parsed form (inner).
  struct Node;

private:
  Parser(const Parser&) = delete;
  Parser& operator=(const Parser&) = delete;
  std::map<OdString, OdResBufPtr> m_variables;
  Node* m_root = nullptr;
};

}  // namespace OdExpression
