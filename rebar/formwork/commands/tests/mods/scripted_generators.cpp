// The generators of PvReoFormwork.dll as the tests script them: Gb and NGb each take their answer from
// the next script line: blank-separated tokens, in order: "field=value" sets a record field (cutTypes,
// depth, count, sourceHandling, elementName, cutName, cutLayer, referenceCutName, tempCutColour), a name
// calls the plug-in's export of that name as the dialogs do (GetEntities, GetPoints, GenGetEnts,
// AppendEntities, RemoveEntities, ShowSelection), "throw" throws, and a number is the dialog's result. Each
// call logs the record's fixed part in hex and what each callback answered. Compiled into the commands'
// stand-in of the library and into the test build of the real one.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "FormworkElementData.h"
#include "hex_bytes.h"
#include "OvHost.h"
#include "plugin_binding.h"
#include "sds.h"
#include "win/module.h"
#include "win/text.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {

void setText(char16_t* field, size_t capacity, const std::u16string& value) {
  const size_t n = value.size() < capacity - 1 ? value.size() : capacity - 1;
  std::memcpy(field, value.data(), n * sizeof(char16_t));
  field[n] = 0;
}

int32_t dialog(const char16_t* name, FormworkElementData* record) {
  if (!record) return -1;
  const size_t fixed = offsetof(FormworkElementData, fromSolids);
  sds_resbuf echo{};
  sds_getvar(u"CMDECHO", &echo);
  ovPrintf(u"%s record %S name=%s cmdecho=%d\n", name, hex(reinterpret_cast<const char*>(record) + fixed, 48).c_str(),
           record->elementName, static_cast<int>(echo.resval.rint));
  char16_t line[1024] = {};
  std::u16string prompt = std::u16string(name) + u": ";
  if (sds_getstring(1, prompt.c_str(), line, 1024) != RTNORM) return -1;
  int32_t result = -1;
  std::u16string text(line);
  size_t pos = 0;
  while (pos < text.size()) {
    while (pos < text.size() && text[pos] == u' ') ++pos;
    size_t end = text.find(u' ', pos);
    if (end == std::u16string::npos) end = text.size();
    const std::u16string token = text.substr(pos, end - pos);
    pos = end;
    if (token.empty()) continue;
    const size_t eq = token.find(u'=');
    if (eq != std::u16string::npos) {
      const std::u16string key = token.substr(0, eq), value = token.substr(eq + 1);
      const double number = std::atof(win::utf16ToUtf8(value).c_str());
      if (key == u"cutTypes") record->cutTypes = static_cast<int32_t>(number);
      else if (key == u"depth") record->depth = number;
      else if (key == u"count") record->count = number;
      else if (key == u"sourceHandling") record->sourceHandling = static_cast<int32_t>(number);
      else if (key == u"tempCutColour") record->tempCutColour = static_cast<int32_t>(number);
      else if (key == u"elementName") setText(record->elementName, 50, value);
      else if (key == u"cutName") setText(record->cutName, 100, value);
      else if (key == u"cutLayer") setText(record->cutLayer, 100, value);
      else if (key == u"referenceCutName") setText(record->referenceCutName, 100, value);
      continue;
    }
    if (token == u"GetEntities" || token == u"GetPoints" || token == u"GenGetEnts") {
      auto fn = bound<uint8_t (*)(FormworkElementData*)>(win::utf16ToUtf8(token).c_str());
      ovPrintf(u"%s %d\n", token.c_str(), fn ? static_cast<int>(fn(record)) : -1);
    } else if (token == u"AppendEntities" || token == u"RemoveEntities") {
      auto fn = bound<void (*)(int32_t*)>(win::utf16ToUtf8(token).c_str());
      int32_t out[6] = {-1, 0, 0, 0, 0, 0};
      if (fn) fn(out);
      ovPrintf(u"%s %d\n", token.c_str(), static_cast<int>(out[0]));
    } else if (token == u"throw") {
      throw std::runtime_error("the dialog failed");
    } else if (token == u"ShowSelection") {
      if (auto fn = bound<void (*)()>("ShowSelection")) fn();
    } else {
      result = static_cast<int32_t>(std::atoi(win::utf16ToUtf8(token).c_str()));
    }
  }
  return result;
}

}  // namespace

EXPORT int32_t Gb(FormworkElementData* record) { return dialog(u"Gb", record); }
EXPORT int32_t NGb(FormworkElementData* record) { return dialog(u"NGb", record); }

