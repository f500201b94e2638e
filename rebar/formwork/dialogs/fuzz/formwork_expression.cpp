// The expression evaluator and the reference substitution over random texts: the input's UTF-16 units
// split at the first unit 0xFFFF into a definition list and an expression (also the template). Nothing
// read may crash, and the substitution never writes more than its limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FormworkExpression.h"

using namespace FormworkDialogs;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::u16string units;
  for (size_t i = 0; i + 1 < size; i += 2) units.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
  const size_t split = units.find(u'\xFFFF');
  std::u16string definitions = split == std::u16string::npos ? std::u16string() : units.substr(0, split);
  std::u16string expression = split == std::u16string::npos ? units : units.substr(split + 1);
  const std::u16string templ = expression;
  std::u16string result, out;
  double value = 0;
  EvaluateExpression(definitions, expression, result, value, 8);
  SubstituteReferences(definitions, templ, out);
  if (out.size() > kSubstitutedLength) std::abort();
  std::vector<std::u16string> list;
  SplitSlashItems(templ, list);
  SplitHashNames(templ, list);
  size_t position = 0;
  std::u16string line;
  while (position < templ.size()) {
    const size_t before = position;
    ReadTextLine(templ, position, line, 80);
    if (position == before) ++position;
  }
  return 0;
}
