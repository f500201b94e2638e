/*
 * Supplies the small text, lookup and rounding helpers that the definition sources share. Texts
 * are plain new[] arrays: the copies made here belong to the caller, and the release and replace
 * helpers keep the owning pointer in step. The lookups hand out borrowed pointers and give null
 * when the host has nothing to offer. The rounding helpers decide through the printed decimal text
 * of a value, so that tiny binary errors do not change a result.
 */
#include "DefinitionInternal.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "DbHostAppServices.h"
#include "RxDictionary.h"
#include "RxObject.h"

namespace bardef {

OdChar* dupText(const OdChar* text, size_t length) {
  OdChar* copy = new OdChar[length + 1];
  for (size_t i = 0; i < length; ++i) copy[i] = text[i];
  copy[length] = 0;
  return copy;
}

OdChar* dupText(const OdChar* text) {
  if (!text) return nullptr;
  size_t n = 0;
  while (text[n]) ++n;
  return dupText(text, n);
}

void freeText(OdChar*& text) {
  delete[] text;
  text = nullptr;
}

// The copy is made before the old text goes, so text may point into target itself.
void replaceText(OdChar*& target, const OdChar* text) {
  OdChar* copy = dupText(text);
  delete[] target;
  target = copy;
}

int32_t leadingMark(const OdChar* text) {
  if (!text) return 0;
  int64_t value = 0;
  int i = 0;
  bool negative = false;
  if (text[0] == u'-' || text[0] == u'+') {
    negative = text[0] == u'-';
    i = 1;
  }
  // The loop stops once the limit is reached, so the 64-bit value cannot overflow however many
  // digits follow. "-12a" gives -12.
  for (; text[i] >= u'0' && text[i] <= u'9' && value < 0x7fffffff; ++i) value = value * 10 + (text[i] - u'0');
  if (value > 0x7fffffff) value = 0x7fffffff;
  return static_cast<int32_t>(negative ? -value : value);
}

OdDbDatabase* workingDatabase() {
  OdDbHostAppServices* services = oddbHostAppServices();
  return services ? services->workingDatabase() : nullptr;
}

OdRxClass* classNamed(const OdChar* name) {
  OdRxDictionaryPtr classes = odrxClassDictionary();
  if (classes.isNull()) return nullptr;
  OdRxObjectPtr found = classes->getAt(OdString(name));
  // The raw pointer outlives the local smart pointer because the dictionary keeps its own
  // reference to the class.
  return static_cast<OdRxClass*>(found.get());
}

bool isRingFamily(const OdRxObject& d) {
  for (const OdChar* name : {u"YlRcBarDefinitionRing", u"YlRcBarYardDefinitionRing"}) {
    OdRxClass* ring = classNamed(name);
    if (ring && d.isKindOf(ring)) return true;
  }
  return false;
}

// Halves away from zero, as the whole-number text of the value reads back.
double roundHalfAway(double x) { return std::round(x); }

// The texts are written with the C library, whose numeric locale stays "C" (nothing here sets another).
double ceilNineDigits(double x) {
  if (!std::isfinite(x)) return x;
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.9f", x);
  const char* point = std::strchr(buffer, '.');
  // 3.0000000001 prints as 3.000000000 and gives 3, where a plain ceil would give 4; 3.01 still
  // gives 4.
  if (point && std::strspn(point + 1, "0") == std::strlen(point + 1)) return std::strtod(buffer, nullptr);
  return std::ceil(x);
}

bool hasFraction(double ratio) {
  if (!std::isfinite(ratio)) return false;
  // Away from a half of the third decimal the numbers decide alone; near one the text decides.
  const double scaled = std::fabs(ratio) * 1000.0;
  if (scaled < 1e12) {
    const double thousandths = std::floor(scaled);
    const double rest = scaled - thousandths;
    if (std::fabs(rest - 0.5) > 1e-6) {
      const double rounded = rest > 0.5 ? thousandths + 1.0 : thousandths;
      // 1.25 makes 1250 thousandths, remainder 250, so true; 2.9996 rounds to 3000, remainder 0,
      // so false.
      return std::fmod(rounded, 1000.0) != 0.0;
    }
  }
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.3f", ratio);
  const char* point = std::strchr(buffer, '.');
  if (!point) return false;
  for (const char* c = point + 1; *c; ++c)
    if (*c != '0') return true;
  return false;
}

}  // namespace bardef
