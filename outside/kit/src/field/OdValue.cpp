/*
 * Holds one value of a changing type: m_type says which member counts. Each set clears the old
 * value first, and each typed get answers false on another type, without converting. Resbuf chains
 * are copied on the way in, on the way out and between values, so a caller changing its chain does
 * not change the value.
 */
#include "OdValue.h"

#include <cstdio>

OdValue::OdValue(const OdValue& other) { *this = other; }

OdValue& OdValue::operator=(const OdValue& other) {
  // Without this test, assigning a value to itself would replace its own chain with a copy for
  // nothing.
  if (this == &other) return *this;
  m_type = other.m_type;
  m_long = other.m_long;
  m_double = other.m_double;
  m_string = other.m_string;
  m_id = other.m_id;
  m_chain = other.m_chain.isNull() ? OdResBufPtr() : OdResBuf::copyChain(other.m_chain.get());
  return *this;
}

OdValue::~OdValue() = default;

void OdValue::reset() { *this = OdValue(); }

void OdValue::set(OdInt32 value) {
  reset();
  m_type = kLong;
  m_long = value;
}

void OdValue::set(double value) {
  reset();
  m_type = kDouble;
  m_double = value;
}

void OdValue::set(const OdString& value) {
  reset();
  m_type = kString;
  m_string = value;
}

void OdValue::set(const OdDbObjectId& value) {
  reset();
  m_type = kObjectId;
  m_id = value;
}

void OdValue::set(const OdResBuf* chain) {
  reset();
  // A null chain leaves the value just reset.
  if (!chain) return;
  m_type = kResbuf;
  m_chain = OdResBuf::copyChain(chain);
}

bool OdValue::get(OdInt32& value) const {
  if (m_type != kLong) return false;
  value = m_long;
  return true;
}

bool OdValue::get(double& value) const {
  if (m_type != kDouble) return false;
  value = m_double;
  return true;
}

bool OdValue::get(OdString& value) const {
  if (m_type != kString) return false;
  value = m_string;
  return true;
}

bool OdValue::get(OdDbObjectId& value) const {
  if (m_type != kObjectId) return false;
  value = m_id;
  return true;
}

// A stored chain is returned as a copy. Other types give three links: the type code, a zero, then
// the value under its own group. A long of 7 gives 90 with the code, 90 with 0, and 90 with 7.
bool OdValue::get(OdResBufPtr& chain) const {
  OdResBufPtr link;
  switch (m_type) {
    case kUnknown: return false;
    case kResbuf: chain = OdResBuf::copyChain(m_chain.get()); return true;
    case kLong: link = OdResBuf::newRb(90, m_long); break;
    case kDouble: link = OdResBuf::newRb(40, m_double); break;
    case kString: link = OdResBuf::newRb(1, m_string); break;
    case kObjectId: link = OdResBuf::newRb(330, m_id); break;
  }
  chain = OdResBuf::newRb(90, OdInt32(m_type));
  OdResBufPtr second = OdResBuf::newRb(90, OdInt32(0));
  second->setNext(link.get());
  chain->setNext(second.get());
  return true;
}

// Reads %lu (units) and %pr (precision), each with one to three digits, and ignores text between
// them; another code fails. Units 1 means exponent form, so "%lu1%pr3" turns 1500.0 into
// 1.500E+03. Without codes a double gets four decimals.
bool OdValue::format(const OdString& formatText, OdString& text) const {
  int units = 2, precision = 4;
  const int n = formatText.getLength();
  for (int i = 0; i < n; ++i) {
    if (formatText[i] != u'%') continue;
    if (i + 2 >= n) return false;
    const OdString code = formatText.mid(i + 1, 2);
    if (code != OdString(u"lu") && code != OdString(u"pr")) return false;
    int j = i + 3, number = 0, digits = 0;
    while (j < n && formatText[j] >= u'0' && formatText[j] <= u'9' && digits < 3) {
      number = number * 10 + (formatText[j] - u'0');
      ++j;
      ++digits;
    }
    if (digits == 0) return false;
    (code == OdString(u"lu") ? units : precision) = number;
    // Steps back one because the loop's own increment then lands on the first character after the
    // digits.
    i = j - 1;
  }
  // Checked before the type, so a precision of 9 fails even for a string.
  if (precision > 8) return false;
  switch (m_type) {
    case kLong: text.format(u"%d", m_long); return true;
    case kDouble: text.format(units == 1 ? u"%.*E" : u"%.*f", precision, m_double); return true;
    case kString: text = m_string; return true;
    case kObjectId: text = m_id.getHandle().ascii(); return true;
    default: return false;
  }
}

bool OdValue::operator==(const OdValue& other) const {
  if (m_type != other.m_type) return false;
  switch (m_type) {
    case kUnknown: return true;
    case kLong: return m_long == other.m_long;
    // Compared exactly, without a tolerance; a NaN is unequal even to itself.
    case kDouble: return m_double == other.m_double;
    case kString: return m_string == other.m_string;
    case kObjectId: return m_id == other.m_id;
    case kResbuf: return OdResBuf::chainsEqual(m_chain.get(), other.m_chain.get());
  }
  return false;
}
