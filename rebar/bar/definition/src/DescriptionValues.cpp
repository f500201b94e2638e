// The values a description mask asks of a bar mark.
#include <cstdio>

#include "YlRcBarDefinition.h"

namespace {

void copyText(const OdChar* source, char16_t* target) {
  size_t i = 0;
  for (; source[i]; ++i) target[i] = source[i];
  target[i] = 0;
}

void writeNumber(double value, char16_t* target) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%f", value);
  size_t i = 0;
  for (; buffer[i]; ++i) target[i] = static_cast<char16_t>(buffer[i]);
  target[i] = 0;
}

}  // namespace

Orva::ErrorStatus YlRcBarDefinition::getDescString(Mobrel::TextSymbol code, char16_t*& text) {
  switch (static_cast<int32_t>(code)) {
    case 1:
      if (getNrItem() && text) copyText(getNrItem(), text);
      return 0;
    case 6:
      if (getBarMaterialName() && text) copyText(getBarMaterialName(), text);
      return 0;
    case 7:
      if (text) writeNumber(getBarDiameter(), text);
      return 0;
    case 8:
      if (text) writeNumber(getLength(true, true, false, 0), text);
      return 0;
    case 5:
    case 10:
    case 11:
      return 3;  // the counts go through the formwork elements of the drawing
    default:
      return 5;
  }
}
