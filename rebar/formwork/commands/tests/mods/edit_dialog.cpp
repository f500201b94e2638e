// Stand-in for the formwork edit dialog of PvReoEdit.dll. FormworkEdit logs the record in hex (after the
// owner window) and its texts, then takes its answer from the next script line: blank-separated tokens,
// "field=value" sets a field (elementName, cutName, concreteClass, layer, linetype, count, linetypeScale,
// cutDepth, colorIndex), a number is the result.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FormworkEditData.h"
#include "hex_bytes.h"
#include "OvHost.h"
#include "sds.h"
#include "win/text.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {

template <size_t N>
void setText(char16_t (&field)[N], const std::u16string& value) {
  size_t i = 0;
  for (; i < value.size() && i + 1 < N; ++i) field[i] = value[i];
  field[i] = 0;
}

}  // namespace

EXPORT int32_t FormworkEdit(FormworkEditData* r) {
  if (!r || !r->owner) return -1;
  const char* bytes = reinterpret_cast<const char*>(r);
  ovPrintf(u"FormworkEdit %S\n", hex(bytes + 8, sizeof(FormworkEditData) - 8).c_str());
  ovPrintf(u"FormworkEdit kind=%d editable=%d element=%s cut=%s class=%s layer=%s linetype=%s count=%g scale=%g "
           u"depth=%g color=%d\n",
           static_cast<int>(r->kind), static_cast<int>(r->cutDepthEditable), r->elementName, r->cutName,
           r->concreteClass, r->layer, r->linetype, r->count, r->linetypeScale, r->cutDepth,
           static_cast<int>(r->colorIndex));
  char16_t line[1024] = {};
  if (sds_getstring(1, u"FormworkEdit: ", line, 1024) != RTNORM) return 2;
  int32_t result = 2;
  const std::u16string text(line);
  size_t pos = 0;
  while (pos < text.size()) {
    while (pos < text.size() && text[pos] == u' ') ++pos;
    size_t end = text.find(u' ', pos);
    if (end == std::u16string::npos) end = text.size();
    const std::u16string token = text.substr(pos, end - pos);
    pos = end;
    if (token.empty()) continue;
    const size_t eq = token.find(u'=');
    if (eq == std::u16string::npos) {
      result = std::atoi(win::utf16ToUtf8(token).c_str());
      continue;
    }
    const std::u16string key = token.substr(0, eq), value = token.substr(eq + 1);
    const double number = std::atof(win::utf16ToUtf8(value).c_str());
    if (key == u"elementName") setText(r->elementName, value);
    else if (key == u"cutName") setText(r->cutName, value);
    else if (key == u"concreteClass") setText(r->concreteClass, value);
    else if (key == u"layer") setText(r->layer, value);
    else if (key == u"linetype") setText(r->linetype, value);
    else if (key == u"count") r->count = number;
    else if (key == u"linetypeScale") r->linetypeScale = number;
    else if (key == u"cutDepth") r->cutDepth = number;
    else if (key == u"colorIndex") r->colorIndex = static_cast<int32_t>(number);
  }
  return result;
}
