// The arithmetic expressions of the formwork dialog library's parameter texts: numbers, the four
// operations, parentheses, named values of a definition list, functions and angle suffixes; the
// substitution of "#name;" references by the list's values; and the text and point utilities beside them.
// Plain functions without state; numbers are read and written with '.' whatever the locale.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Ge/GePoint3d.h"

namespace FormworkDialogs {

// The evaluator's answers.
enum ExpressionResult : int32_t {
  kExpressionOk = 0,
  kExpressionTooDeep = 1,
  kExpressionDivisionByZero = 2,
  kExpressionDomain = 3,
  kExpressionUnbalanced = 4,
  kExpressionDefinitionUnended = 5,
  kExpressionNumberTooLong = 6,
  kExpressionNameTooLong = 7,
  kExpressionUnknownName = 8,
  kExpressionUnknownFunction = 9,
};

// The longest number or name the evaluator reads.
constexpr size_t kExpressionTokenLength = 64;

// Blanks, line feeds and carriage returns removed, and "*" and "/" bound before "+" and "-" by
// parentheses (a+b*c; becomes a+(b*c);), so that the evaluator may work from left to right. 0, or 4 for
// parentheses that do not balance.
int32_t NormalizeExpression(std::u16string& text);

// The value of the expression over the definition list ("name=expression;" one after the other), both
// normalised in place first. An operand is applied only at ";" or the ")" that closes its group. The
// result text is the value with two decimals, or the name the list lacks (8). depth limits the nesting
// of groups and named values.
int32_t EvaluateExpression(std::u16string& definitions, std::u16string& expression, std::u16string& resultText,
                           double& value, int32_t depth);

// The template with each "#name;" replaced by the name's value (a plain number rounded to a whole one)
// and "'/'" by "/"; at most kSubstitutedLength characters. Always 0.
constexpr size_t kSubstitutedLength = 2047;
int32_t SubstituteReferences(const std::u16string& definitions, const std::u16string& templ, std::u16string& out);

// The value of the first entry of that key (entries separated by ";" or "="; keys of at most 31 and
// values of at most 255 characters); empty when there is none.
void LookUpDefinition(const std::u16string& definitions, const std::u16string& name, std::u16string& out);

// The line from position up to a carriage return, line feed or the end, at most size - 1 characters;
// position then past one carriage return and one line feed.
void ReadTextLine(const std::u16string& text, size_t& position, std::u16string& line, size_t size);
// The same line; position past exactly one carriage return or line feed: true when it was a carriage
// return.
bool ReadTextLineEnd(const std::u16string& text, size_t& position, std::u16string& line, size_t size);
// The part after the last backslash or slash, at most size - 1 characters.
std::u16string FileNameOfPath(const std::u16string& path, size_t size);
// For every "#" the characters up to the next "/" (at most 255); true when the list is not empty.
bool SplitHashNames(const std::u16string& text, std::vector<std::u16string>& list);
// The items between "/" separators, empty ones too ("'/'" does not split and stays as written); a "/" at
// the very end adds nothing more. True when the list is not empty.
bool SplitSlashItems(const std::u16string& text, std::vector<std::u16string>& list);
// The sign of (a - b) x scale truncated toward zero.
int32_t CompareScaled(double a, double b, double scale);
bool PointsEqualScaled(const OdGePoint3d& p, const OdGePoint3d& q, double scale);
// In the XY plane: 1 when r is p, 2 when r is q, 0 when r lies strictly between them, -1 otherwise.
int32_t PointOnSegment(const OdGePoint3d& p, const OdGePoint3d& q, const OdGePoint3d& r);

}  // namespace FormworkDialogs
