/*
 * Turns label masks into text. ExpandLengthCodes replaces the codes &R1 to &R5 and &D1 to &D5 by a
 * length in the unit their digit selects, with decimals taken from the drawing's dimension
 * settings, and looks first in a small table of earlier results that each thread has for itself.
 * Digits 1 to 4 go through FormatDecimalTrimmed, which drops trailing zeros; digit 5 leaves the
 * format to the units object. Separate helpers replace a two-character code within a bounded
 * buffer and make the labels of free segments.
 */
#include "MaskCodes.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <system_error>

#include "UnitsAndInputs.h"
#include "win/text.h"

namespace {
// Size of an expanded mask with its terminator. ExpandLengthCodes is not told the size of its
// output, so a caller's buffer must hold this many characters unless its results are known to be
// shorter.
constexpr int kMaskChars = 300;

// The decimals the drawing's dimension settings give lengths in millimetres.
int BasePrecision(UnitsAndInputs& units) {
  if (!units.getSettingPtr()) return 0;
  const double f = units.getDimUnitFactor();
  const int d = units.getDimPrecision();
  int p = 0;
  if (std::fabs(f - 1.0) < 0.1)
    p = d + 3;
  else if (std::fabs(f - 100.0) < 0.1 || std::fabs(f - 39.37007874015748) < 0.1)
    p = d + 1;
  else if (std::fabs(f - 1000.0) < 0.1)
    p = d;
  return std::clamp(p, 0, 5);
}

// The text of one length code into number (kDecimalTextChars), or false for a code that is none.
bool CodeText(UnitsAndInputs& units, const char16_t* code, double value, int p, char16_t* number) {
  if (code[0] != u'&' || (code[1] != u'R' && code[1] != u'D') || code[2] < u'1' || code[2] > u'5') return false;
  std::fill(number, number + kDecimalTextChars, u'\0');
  double shown = value;
  int decimals = p;
  // The decimals follow the unit so that the fineness stays about that of p decimals in
  // millimetres. For 0.012 and p = 0, digit 1 gives 12, digit 2 gives 0.012, digit 3 gives 0.5 and
  // digit 4 gives 1.2. Sums above 5 are cut to 5 by FormatDecimalTrimmed.
  switch (code[2]) {
    case u'1': shown = value * 1000.0; break;
    case u'2': decimals = p + 3; break;
    case u'3': shown = value / 0.0254; decimals = p + 1; break;
    case u'4': shown = value * 100.0; decimals = p + 1; break;
    default:
      units.formatujDouble(number, value, -1);
      number[kDecimalTextChars - 1] = u'\0';
      return true;
  }
  FormatDecimalTrimmed(number, &shown, decimals);
  return true;
}
}  // namespace

namespace {
// The masks expanded last, by everything that decides them: the mask, the value and the decimals. A
// scheme expands the same radius and diameter masks with the same few values build after build.
class KeptExpansions {
public:
  bool find(const char16_t* mask, size_t maskLength, double value, int decimals, char16_t* out) const {
    // Masks of 32 characters or more are never kept, so there is nothing to look for.
    if (maskLength >= kMostMask) return false;
    const Entry& e = m_entries[slot(mask, maskLength, value, decimals)];
    // The slot is only a hash, so the whole key is compared. The value is compared by its bits:
    // 0.0 and -0.0 are different keys, and a NaN can find itself again.
    if (!e.used || e.decimals != decimals || e.valueBits != bitsOf(value) || e.maskLength != maskLength ||
        std::memcmp(e.mask, mask, maskLength * sizeof(char16_t)) != 0)
      return false;
    std::memcpy(out, e.text, (e.textLength + 1) * sizeof(char16_t));
    return true;
  }
  void keep(const char16_t* mask, size_t maskLength, double value, int decimals, const char16_t* text,
            size_t textLength) {
    // The text must be shorter than its array, because the terminator is copied with it.
    if (maskLength >= kMostMask || textLength >= kMostText) return;
    // Each key has just one slot; a new entry overwrites whatever was there, so the table never
    // grows.
    Entry& e = m_entries[slot(mask, maskLength, value, decimals)];
    e.used = true;
    e.decimals = decimals;
    e.valueBits = bitsOf(value);
    e.maskLength = maskLength;
    std::memcpy(e.mask, mask, maskLength * sizeof(char16_t));
    e.textLength = textLength;
    std::memcpy(e.text, text, (textLength + 1) * sizeof(char16_t));
  }

private:
  static constexpr size_t kSlots = 64, kMostMask = 32, kMostText = 64;
  struct Entry {
    bool used = false;
    int decimals = 0;
    uint64_t valueBits = 0;
    size_t maskLength = 0, textLength = 0;
    char16_t mask[kMostMask] = {};
    char16_t text[kMostText] = {};
  };
  static uint64_t bitsOf(double x) {
    uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
  }
  static size_t slot(const char16_t* mask, size_t maskLength, double value, int decimals) {
    uint64_t h = bitsOf(value) * 0x9E3779B97F4A7C15ull + static_cast<uint64_t>(decimals);
    for (size_t i = 0; i < maskLength; ++i) h = (h ^ mask[i]) * 0x100000001b3ull;
    // The top six bits of the hash give 0 to 63, one for each slot.
    return static_cast<size_t>(h >> 58) % kSlots;
  }
  Entry m_entries[kSlots];
};

// One table per thread, so look-ups and updates need no lock.
thread_local KeptExpansions t_keptExpansions;
}  // namespace

void ExpandLengthCodes(UnitsAndInputs& units, char16_t* out, const char16_t* mask, double value) {
  if (!out) return;
  const int p = BasePrecision(units);
  const size_t maskLength = mask ? win::length(mask) : 0;
  KeptExpansions& kept = t_keptExpansions;  // one look-up of the thread's table for both uses
  if (mask && kept.find(mask, maskLength, value, p, out)) return;
  // Built in place: at most limit characters, a code's text cut to what is left.
  char16_t result[kMaskChars];
  size_t length = 0;
  const size_t limit = kMaskChars - 1;
  char16_t number[kDecimalTextChars];
  // The drawing's own length format is the base plug-in's to write: such a mask is not kept.
  bool ownFormat = false;
  for (size_t i = 0; mask && mask[i] && length < limit;) {
    // The two following characters are tested before CodeText reads them, so a mask ending in & or
    // &R is not read past its terminator. What is no code is copied character by character.
    if (mask[i] == u'&' && mask[i + 1] && mask[i + 2] && CodeText(units, mask + i, value, p, number)) {
      // The key holds only the decimals, not the settings behind the format of digit 5, so a kept
      // text could go stale when those change.
      ownFormat = ownFormat || mask[i + 2] == u'5';
      for (const char16_t* t = number; *t && length < limit; ++t) result[length++] = *t;
      i += 3;
    } else {
      result[length++] = mask[i++];
    }
  }
  result[length] = u'\0';
  std::memcpy(out, result, (length + 1) * sizeof(char16_t));
  if (mask && !ownFormat) kept.keep(mask, maskLength, value, p, result, length);
}

void FormatDecimalTrimmed(char16_t* out, const double* value, int decimals) {
  if (!out) return;
  out[0] = u'\0';
  if (!value) return;
  const int digits = std::clamp(decimals, 0, 5);
  char narrow[kDecimalTextChars];
  // Infinities and NaN are sent straight to the fallback, as is a number too long for the buffer.
  // The range stops one short because to_chars writes no terminator.
  const std::to_chars_result written =
      std::isfinite(*value) ? std::to_chars(narrow, narrow + kDecimalTextChars - 1, *value, std::chars_format::fixed, digits)
                            : std::to_chars_result{narrow, std::errc::value_too_large};
  if (written.ec == std::errc()) {
    // The digits "%.Nf" writes, without a format parsed or a text allocated.
    size_t i = 0;
    for (const char* p = narrow; p < written.ptr; ++p) out[i++] = static_cast<char16_t>(*p);
    out[i] = u'\0';
  } else {
    static const char16_t* const kFormats[] = {u"%.0f", u"%.1f", u"%.2f", u"%.3f", u"%.4f", u"%.5f"};
    win::formatToBuffer(out, kDecimalTextChars, kFormats[digits], *value);
  }
  TrimTrailingZerosAnySeparator(out);
}

void TrimTrailingZerosAnySeparator(char16_t* text) {
  if (!text) return;
  size_t n = win::length(text);
  bool separator = false;
  for (size_t i = 0; i < n && !separator; ++i) separator = text[i] == u'.' || text[i] == u',';
  // Without a separator the zeros are significant: 100 stays 100, while 2.500 becomes 2.5 and
  // 3.000 becomes 3.
  if (!separator) return;
  while (n > 0 && text[n - 1] == u'0') text[--n] = u'\0';
  if (n > 0 && (text[n - 1] == u'.' || text[n - 1] == u',')) text[--n] = u'\0';
}

void ReplaceMaskCode(const char16_t* mask, const char16_t* code, const char16_t* replacement, char16_t* out,
                     int size) {
  if (!out || size <= 0) return;
  const size_t room = static_cast<size_t>(size) - 1;
  const size_t replacementLength = win::length(replacement);
  // Only the first two characters of the code count. Both must be non-zero, so the comparison of
  // mask[i + 1] cannot match the terminator.
  const bool hasCode = code && code[0] && code[1];
  size_t length = 0;
  for (size_t i = 0; mask && mask[i] && i < room && length < room;) {
    if (hasCode && mask[i] == code[0] && mask[i + 1] == code[1]) {
      // A replacement without enough room is left out whole, never cut; the code is skipped all
      // the same and copying goes on behind it.
      if (length + replacementLength < room) {
        std::memcpy(out + length, replacement, replacementLength * sizeof(char16_t));
        length += replacementLength;
      }
      i += 2;
    } else {
      out[length++] = mask[i++];
    }
  }
  out[length] = u'\0';
}

// The index counts from 0. Styles 0 and 1 give x1 or X1 for index 0, styles 2 and 3 letters. A
// negative index or unknown style gives null; the caller owns the array.
std::unique_ptr<char16_t[]> MakeFreeSegmentLabel(int index, int style) {
  if (index < 0 || style < 0 || style > 3) return nullptr;
  std::u16string label;
  if (style <= 1) {
    label = (style == 0 ? u"x" : u"X") + win::int64ToText(static_cast<int64_t>(index) + 1);
  } else {
    const char16_t first = style == 2 ? u'a' : u'A';
    // The letters are base-26 digits, lowest first: index 25 gives z, 26 gives ab and 27 gives bb.
    for (int i = index; label.size() < 19;) {
      label += static_cast<char16_t>(first + i % 26);
      i /= 26;
      if (i == 0) break;
    }
  }
  std::unique_ptr<char16_t[]> text(new char16_t[label.size() + 1]);
  std::memcpy(text.get(), label.c_str(), (label.size() + 1) * sizeof(char16_t));
  return text;
}
