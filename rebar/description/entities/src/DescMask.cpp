/*
 * Reads a mask piece by piece and formats the values that replace its codes. A caller alternates
 * CopyMaskLiteral and ParseMaskCode on one shared cursor: the first stops at "&" or the end, the
 * second consumes the code found there, so a false from the second means the mask is finished. The
 * answer to a code then goes through FormatMaskValue, and AppendText joins the pieces in a growing
 * heap string.
 */
#include "DescMask.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "DescTextHelpers.h"
#include "win/text.h"

namespace {

bool isBlank(char16_t c) { return c == u' '; }

void trimZeros(OdString& text) {
  OdChar* buffer = text.getBuffer(text.getLength());
  TrimTrailingZeros(buffer);
  text.releaseBuffer();
}

// These codes need a unit digit from 1 to 4 in the mask and have their values converted by
// FormatLengthValue.
bool isLengthCode(Mobrel::TextSymbol code) {
  return code == Mobrel::kSpacing || code == Mobrel::kDiameter || code == Mobrel::kLength;
}

// Decimals of a length by unit digit and dimension unit kind.
// In 64 bits: the settings' precision is any Int32 and p + 3 must not wrap.
int64_t lengthDecimals(int32_t unitDigit, int32_t kind, int64_t p) {
  // For example, digit 1 with kind 0 and precision 5 gives 2 decimals, and digit 2 with kind 1 and
  // precision 0 gives 3.
  switch (unitDigit) {
    case 1:
      return kind == 0 ? (p > 3 ? p - 3 : 0) : kind == 1 || kind == 2 ? p : 0;
    case 2:
      return kind == 0 ? p : kind == 1 || kind == 2 ? p + 3 : 3;
    case 3:
      return kind == 0 ? (p > 4 ? p - 3 : 1) : kind == 1 ? (p > 1 ? p : 1) : 1;
    default:
      return kind == 0 ? (p > 2 ? p - 2 : 0) : kind == 1 || kind == 2 ? p : 0;
  }
}

double unitFactor(int32_t unitDigit) {
  switch (unitDigit) {
    case 1: return 1000.0;
    case 2: return 1.0;
    case 3: return 39.37007874015748;
    default: return 100.0;
  }
}

}  // namespace

bool CopyMaskLiteral(const char16_t*& cursor, OdString& out) {
  out.empty();
  if (!cursor) return false;
  const char16_t* end = cursor;
  while (*end && *end != u'&') ++end;
  // Nothing before the next code: the cursor stays put and the caller goes straight on to
  // ParseMaskCode.
  if (end == cursor) return false;
  out = OdString(std::u16string(cursor, static_cast<size_t>(end - cursor)).c_str());
  cursor = end;
  return true;
}

bool ParseMaskCode(const char16_t*& cursor, OdString& token, Mobrel::TextSymbol& code, int32_t& unitDigit) {
  if (!cursor || *cursor != u'&') return false;
  const char16_t letter = cursor[1];
  if (letter == u'P') {
    token = u"%%c";
    code = Mobrel::kDiameterSign;
    unitDigit = 0;
    cursor += 2;
    return true;
  }
  Mobrel::TextSymbol found;
  switch (letter) {
    case u'A': found = Mobrel::kSpacing; break;
    case u'B': found = Mobrel::kPointedCount; break;
    case u'D': found = Mobrel::kDiameter; break;
    case u'F': found = Mobrel::kBarsPerMetre; break;
    case u'I': found = Mobrel::kItem; break;
    case u'L': found = Mobrel::kLength; break;
    case u'N': found = Mobrel::kCount; break;
    case u'S': found = Mobrel::kSteelGrade; break;
    case u'T': found = Mobrel::kTotalCount; break;
    default:
      // No code: the "&" alone, what follows stays literal text.
      token = u"&";
      code = Mobrel::kDiameterSign;
      unitDigit = 0;
      cursor += 1;
      return true;
  }
  const char16_t written[3] = {u'&', letter, u'\0'};
  token = written;
  cursor += 2;
  if (isLengthCode(found)) {
    // A missing or wrong digit makes the token a failed one, marked by the diameter sign's code
    // but keeping its own text. In "&A5" the token is "&A" and the "5" is left to be read as
    // literal text, so callers must compare the token to tell this from a real "&P".
    if (*cursor < u'1' || *cursor > u'4') {
      code = Mobrel::kDiameterSign;
      unitDigit = 0;
      return true;
    }
    unitDigit = *cursor - u'0';
    token += *cursor;
    ++cursor;
  } else if (found == Mobrel::kTotalCount) {
    // The digit is optional here: "&T1" and "&T2" select codes of their own, while a plain "&T"
    // keeps the total count.
    if (*cursor == u'1' || *cursor == u'2') {
      found = *cursor == u'1' ? Mobrel::kElementCount : Mobrel::kPieceCount;
      token += *cursor;
      ++cursor;
    }
  } else {
    unitDigit = 0;
  }
  code = found;
  return true;
}

double FormatLengthValue(double value, int32_t unitDigit, int32_t dimUnitKind, int32_t precision, OdString* out) {
  double converted = value * unitFactor(unitDigit);
  // The limit applies after conversion, and a value beyond it in either direction is shown as 0.
  if (std::fabs(converted) > 1e10) converted = 0.0;
  if (out) {
    const int kind = dimUnitKind >= 0 && dimUnitKind <= 2 ? dimUnitKind : 3;
    // Any precision the settings hold stays within what a printed double can show.
    const int decimals = static_cast<int>(std::clamp<int64_t>(lengthDecimals(unitDigit, kind, precision), 0, 15));
    *out = OdString(win::format(u"%.*f", decimals, converted).c_str());
    // Only a text with a decimal point is trimmed, so a whole number such as 250 keeps its zero.
    if (out->find(u'.') >= 0) trimZeros(*out);
  }
  return converted;
}

void FormatMaskValue(OdString& value, Mobrel::TextSymbol code, int32_t unitDigit, int32_t dimUnitKind,
                     int32_t precision, const double* number) {
  // The search starts at index 1 so that a leading minus sign is not taken for the dash of a
  // range.
  const int dash = value.find(u'-', 1);
  if (dash > 0) {
    OdString left = value.left(dash);
    OdString right = value.mid(dash + 1);
    TrimToFirstWord(left);
    TrimToFirstWord(right);
    // Each side is formatted as a value of its own. With unit digit 4, kind 0 and precision 2,
    // "0.2-0.3" becomes "20-30", and "0.2-0.2" shrinks to "20".
    FormatMaskValue(left, code, unitDigit, dimUnitKind, precision);
    FormatMaskValue(right, code, unitDigit, dimUnitKind, precision);
    if (left == right)
      value = left;
    else
      value = left + OdString(u"-") + right;
    return;
  }
  if (isLengthCode(code)) {
    if (!number && value.isEmpty()) return;
    const double length = number ? *number : win::toDouble(value.c_str());
    FormatLengthValue(length, unitDigit, dimUnitKind, precision, &value);
  } else if (code == Mobrel::kBarsPerMetre) {
    trimZeros(value);
  } else if (code == Mobrel::kTotalCount || code == Mobrel::kElementCount || code == Mobrel::kPieceCount) {
    double count = win::toDouble(value.c_str());
    // Counts are rounded up, so 12.3 becomes 13; the tolerance keeps a tiny excess, such as
    // 12.0000005, from adding a whole unit.
    if (std::fmod(count, 1.0) > 1e-6) count = std::floor(count) + 1.0;
    value = OdString(win::format(u"%.3f", count).c_str());
    trimZeros(value);
  }
}

void TrimToFirstWord(OdString& text) {
  const std::u16string& s = text.str();
  size_t start = 0;
  while (start < s.size() && isBlank(s[start])) ++start;
  size_t end = start;
  while (end < s.size() && !isBlank(s[end])) ++end;
  text = OdString(s.substr(start, end - start).c_str());
}

void AppendText(char16_t*& text, const char16_t* piece) {
  if (!piece) return;
  const size_t have = win::length(text);
  const size_t add = win::length(piece);
  // The text must be null or a malloc block, since realloc may move it. If memory runs out, the
  // old text stays valid and the piece is left out.
  auto* grown = static_cast<char16_t*>(std::realloc(text, (have + add + 1) * sizeof(char16_t)));
  if (!grown) return;
  std::memcpy(grown + have, piece, (add + 1) * sizeof(char16_t));
  text = grown;
}
