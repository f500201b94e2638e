// The expression evaluator of the formwork dialog library, its reference substitution and text and point
// utilities.
#include "FormworkExpression.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace FormworkDialogs {

namespace {

// Computes typed formulas such as 1+2*3; against a list of name=value; definitions, with small
// text and point helpers beside them. EvaluateExpression builds an Evaluator over the caller's own
// strings; topLevel normalises both, group reads from left to right, and resolve goes back into
// topLevel for the value of a name. Group knows no precedence, so the brackets NormalizeExpression
// puts around products have to be there first. One depth count bounds brackets and nested
// definitions together.
constexpr double kPi = 3.141592653589793;
constexpr size_t kKeyLength = 31, kValueLength = 255;

bool isDigitOrPoint(char16_t c) { return (c >= u'0' && c <= u'9') || c == u'.'; }
bool isLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
bool isOperation(char16_t c) { return c == u'*' || c == u'/' || c == u'+' || c == u'-'; }

// The value written with the decimals asked for, '.' whatever the locale.
std::u16string format(double value, int decimals) {
  char buffer[400];
  const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  return std::u16string(buffer, r.ec == std::errc() ? r.ptr : buffer);
}

// The longest number at the text's start, as the C library reads it; 0 for none.
double parse(std::u16string_view text) {
  char buffer[kExpressionTokenLength * 8 + 1];
  size_t n = 0;
  for (; n < text.size() && n + 1 < sizeof buffer && text[n] < 128; ++n) buffer[n] = static_cast<char>(text[n]);
  double value = 0;
  const char* start = buffer;
  // from_chars takes a leading minus but no plus. It stops at the first character that does not
  // fit, so 1.2.3 gives 1.2.
  if (n > 0 && buffer[0] == '+') ++start;
  if (std::from_chars(start, buffer + n, value).ec != std::errc()) return 0;
  return value;
}

// The characters before position, tabs left out: a "+" or "-" right after an operation is the operand's
// sign.
bool isSign(const std::u16string& text, size_t position) {
  if (text[position] != u'+' && text[position] != u'-') return false;
  while (position > 0 && text[position - 1] == u'\t') --position;
  // Only an operation before it makes this a sign: in 2*-3 the minus belongs to the 3. At the
  // start or after a bracket it stays an operation, and -2; is worked out as 0-2.
  return position > 0 && isOperation(text[position - 1]);
}

class Evaluator {
public:
  Evaluator(std::u16string& definitions, std::u16string& result) : definitions(definitions), result(result) {}

  int32_t topLevel(std::u16string& text, int32_t depth, double& value) {
    if (depth < 0) return kExpressionTooDeep;
    if (const int32_t code = NormalizeExpression(text)) return code;
    if (const int32_t code = NormalizeExpression(definitions)) return code;
    size_t position = 0;
    if (const int32_t code = group(text, position, depth, value)) return code;
    result = format(value, 2);
    return kExpressionOk;
  }

private:
  enum class State { kNone, kNumber, kName };

  // Reads from position to the ")" or ";" that ends the group (or the text's end); position then past it.
  int32_t group(const std::u16string& text, size_t& position, int32_t depth, double& value) {
    // Each bracket and each named value takes one from depth, and so do the brackets
    // NormalizeExpression adds: 1+2*3; needs a depth of 1. This also ends a definition that refers
    // to itself, such as a=a+1;.
    if (depth < 0) return kExpressionTooDeep;
    value = 0;
    // Starting from 0 with a pending plus, the first operand needs no special case. An operand is
    // applied only when the character ending it is read, so the text has to close with ';': 2+3;
    // gives 5, 2+3 stops at 2.
    char16_t pending = u'+';
    State state = State::kNone;
    std::u16string number, name;
    bool negative = false;
    while (position < text.size()) {
      const char16_t c = text[position];
      if (c == u'\t' || c == u'\n' || c == u'\r' || c == u' ') {
        ++position;
      } else if (isDigitOrPoint(c)) {
        std::u16string& operand = state == State::kName ? name : number;
        if (operand.size() >= kExpressionTokenLength)
          return state == State::kName ? kExpressionNameTooLong : kExpressionNumberTooLong;
        if (state != State::kName) state = State::kNumber;
        operand.push_back(c);
        ++position;
      } else if (isLetter(c)) {
        if (state == State::kNumber) {
          // D turns radians into degrees and R degrees into radians, so sin(90R) gives 1. Other
          // letters after a number are passed over.
          if (c == u'D' || c == u'd') number = format(parse(number) * 180.0 / kPi, 16);
          if (c == u'R' || c == u'r') number = format(parse(number) * kPi / 180.0, 16);
        } else {
          if (name.size() >= kExpressionTokenLength) return kExpressionNumberTooLong;
          name.push_back(c);
          state = State::kName;
        }
        ++position;
      } else if (c == u'(') {
        double inner = 0;
        ++position;
        if (const int32_t code = group(text, position, depth - 1, inner)) return code;
        if (state == State::kName) {
          if (const int32_t code = applyFunction(name, inner)) return code;
          name.clear();
        }
        // The bracket's value goes on as text, like a typed number, so one path below applies
        // both. With 16 decimals, 1e-17 becomes 0 here, and dividing by it returns
        // kExpressionDivisionByZero.
        number = format(inner, 16);
        state = State::kNumber;
      } else if (c == u')' || c == u';' || isOperation(c)) {
        ++position;
        if (state == State::kNone && isSign(text, position - 1)) {
          // A sign flips the flag and leaves pending alone, so 2*-3 still multiplies and the signs
          // in 2*--3 cancel. The flag waits through a bracket or name until the operand is
          // applied.
          negative = negative != (c == u'-');
          continue;
        }
        if (state == State::kName) {
          bool found = false;
          if (const int32_t code = resolve(name, depth, number, found)) return code;
          name.clear();
          state = found ? State::kNumber : State::kNone;
        }
        if (state == State::kNumber) {
          const double n = negative ? -parse(number) : parse(number);
          negative = false;
          switch (pending) {
            case u'+': value += n; break;
            case u'-': value -= n; break;
            case u'*': value *= n; break;
            case u'/':
              if (n == 0) return kExpressionDivisionByZero;
              value /= n;
              break;
            default: return kExpressionUnknownFunction;
          }
          number.clear();
        }
        state = State::kNone;
        pending = c;
        if (c == u')' || c == u';') return kExpressionOk;
      } else {
        ++position;
      }
    }
    return kExpressionOk;
  }

  static int32_t applyFunction(const std::u16string& name, double& x) {
    // Angles are in radians and names match in lower case only. pi ignores its argument but needs
    // the bracket, as in pi(), where the empty group counts as 0; without it the name is looked up
    // in the definitions.
    if (name == u"sin") x = std::sin(x);
    else if (name == u"cos") x = std::cos(x);
    else if (name == u"tan") x = std::tan(x);
    else if (name == u"atan") x = std::atan(x);
    else if (name == u"abs") x = std::fabs(x);
    else if (name == u"exp") x = std::exp(x);
    else if (name == u"pi") x = kPi;
    else if (name == u"asin" || name == u"acos") {
      if (x < -1 || x > 1) return kExpressionDomain;
      x = name == u"asin" ? std::asin(x) : std::acos(x);
    } else if (name == u"ln" || name == u"log") {
      if (x <= 0) return kExpressionDomain;
      x = name == u"ln" ? std::log(x) : std::log10(x);
    } else if (name == u"sqrt") {
      if (x < 0) return kExpressionDomain;
      x = std::sqrt(x);
    } else {
      return kExpressionUnknownFunction;
    }
    return kExpressionOk;
  }

  // The named value of the definition list into number; found stays false when the search ran out of
  // entries without an answer (the name is dropped).
  int32_t resolve(const std::u16string& name, int32_t depth, std::u16string& number, bool& found) {
    size_t start = 0;
    for (;;) {
      const size_t equals = definitions.find(u'=', start);
      if (equals == std::u16string::npos) {
        result = name;
        return kExpressionUnknownName;
      }
      if (equals - start > kExpressionTokenLength) return kExpressionNameTooLong;
      const size_t end = definitions.find(u';', equals + 1);
      if (definitions.compare(start, equals - start, name) == 0) {
        if (end == std::u16string::npos) return kExpressionDefinitionUnended;
        std::u16string text = definitions.substr(equals + 1, end - equals - 1) + u";";
        double value = 0;
        // The nested call may insert brackets into definitions, so start, equals and end no longer
        // hold afterwards and must not be used again.
        if (const int32_t code = topLevel(text, depth - 1, value)) return code;
        number = format(value, 16);
        found = true;
        return kExpressionOk;
      }
      if (end == std::u16string::npos) return kExpressionOk;
      start = end + 1;
    }
  }

  std::u16string& definitions;
  std::u16string& result;
};

// Reads from position up to one of the stops, keeping at most limit characters; position then at the stop.
std::u16string readUpTo(const std::u16string& text, size_t& position, std::u16string_view stops, size_t limit) {
  std::u16string part;
  for (; position < text.size() && stops.find(text[position]) == std::u16string_view::npos; ++position)
    if (part.size() < limit) part.push_back(text[position]);
  return part;
}

}  // namespace

int32_t NormalizeExpression(std::u16string& text) {
  std::u16string kept;
  kept.reserve(text.size());
  for (char16_t c : text)
    if (c != u' ' && c != u'\n' && c != u'\r') kept.push_back(c);
  // The text is replaced before the bracket test, so it comes back without blanks even with
  // kExpressionUnbalanced. Tabs stay in, which is why isSign steps over them.
  text.swap(kept);
  int depth = 0;
  for (char16_t c : text) {
    if (c == u'(') ++depth;
    if (c == u')' && --depth < 0) return kExpressionUnbalanced;
  }
  if (depth > 0) return kExpressionUnbalanced;
  // Brackets a product that follows a plus or minus, since group works from left to right: 1+2*3;
  // becomes 1+(2*3); and gives 7, where 9 would come out otherwise. The chain in 1+2*3*4; gets a
  // single pair.
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != u'*' && text[i] != u'/') continue;
    int left = 0;
    for (size_t j = i; j-- > 0;) {
      const char16_t c = text[j];
      if (c == u')') {
        ++left;
      } else if (c == u'(') {
        if (left == 0) break;
        --left;
      } else if (c == u'*' || c == u'/') {
        break;
      } else if ((c == u'+' || c == u'-') && left == 0 && !isSign(text, j)) {
        // The product ends at the first ")", "+", "-" or ";" of its own level; a sign is its operand's.
        int right = 0;
        size_t at = std::u16string::npos;
        for (size_t k = i + 1; k < text.size() && at == std::u16string::npos; ++k) {
          const char16_t d = text[k];
          if (d == u'(') {
            ++right;
          } else if (d == u')') {
            if (right <= 0) at = k;
            else --right;
          } else if ((d == u'+' || d == u'-' || d == u';') && right <= 0 && !isSign(text, k)) {
            at = k;
          }
        }
        if (at == std::u16string::npos) continue;
        // The closing bracket goes in first, because inserting at the higher index leaves j + 1
        // valid. The operation then stands one place further right and is visited again, but that
        // scan stops at the new '('.
        text.insert(at, 1, u')');
        text.insert(j + 1, 1, u'(');
        break;
      }
    }
  }
  return kExpressionOk;
}

int32_t EvaluateExpression(std::u16string& definitions, std::u16string& expression, std::u16string& resultText,
                           double& value, int32_t depth) {
  // Needed because a negative depth returns before group clears it. After an error value may hold
  // a partial sum, such as 4 for 4+1/0;, so test the code first.
  value = 0;
  return Evaluator(definitions, resultText).topLevel(expression, depth, value);
}

void LookUpDefinition(const std::u16string& definitions, const std::u16string& name, std::u16string& out) {
  out.clear();
  size_t position = 0;
  while (position < definitions.size()) {
    // Keys are cut to 31 characters, so a longer name passed in never matches;
    // SubstituteReferences cuts its keys the same way. The first entry with the name wins.
    const std::u16string key = readUpTo(definitions, position, u"=;", kKeyLength);
    if (position < definitions.size()) ++position;
    std::u16string value = readUpTo(definitions, position, u"=;", kValueLength);
    if (position < definitions.size()) ++position;
    if (key == name) {
      out.swap(value);
      return;
    }
  }
}

int32_t SubstituteReferences(const std::u16string& definitions, const std::u16string& templ, std::u16string& out) {
  out.clear();
  const auto put = [&](std::u16string_view part) {
    out.append(part.substr(0, kSubstitutedLength - std::min(out.size(), kSubstitutedLength)));
  };
  for (size_t i = 0; i < templ.size();) {
    if (templ[i] == u'#') {
      ++i;
      const std::u16string key = readUpTo(templ, i, u";", kKeyLength);
      while (i < templ.size() && templ[i] == u';') ++i;
      std::u16string value;
      LookUpDefinition(definitions, key, value);
      // Only digits and points count as a plain number, which is rounded to a whole one: 12.7 is
      // written as 13, but -12.7 keeps its text because of the minus.
      bool plain = !value.empty();
      for (char16_t c : value) plain = plain && isDigitOrPoint(c);
      if (plain) value = format(parse(value), 0);
      put(value);
    } else if (templ.compare(i, 3, u"'/'") == 0) {
      put(u"/");
      i += 3;
    } else {
      put(std::u16string_view(&templ[i], 1));
      ++i;
    }
  }
  return 0;
}

void ReadTextLine(const std::u16string& text, size_t& position, std::u16string& line, size_t size) {
  line = readUpTo(text, position, u"\r\n", size > 0 ? size - 1 : 0);
  if (position < text.size() && text[position] == u'\r') ++position;
  if (position < text.size() && text[position] == u'\n') ++position;
}

bool ReadTextLineEnd(const std::u16string& text, size_t& position, std::u16string& line, size_t size) {
  line = readUpTo(text, position, u"\r\n", size > 0 ? size - 1 : 0);
  if (position >= text.size()) return false;
  // Only one character is consumed. With CR LF the first call returns true and leaves position on
  // the LF, which the next call reads as an empty line.
  const bool carriageReturn = text[position] == u'\r';
  ++position;
  return carriageReturn;
}

std::u16string FileNameOfPath(const std::u16string& path, size_t size) {
  const size_t slash = path.find_last_of(u"\\/");
  const std::u16string name = slash == std::u16string::npos ? path : path.substr(slash + 1);
  return name.substr(0, size > 0 ? size - 1 : 0);
}

bool SplitHashNames(const std::u16string& text, std::vector<std::u16string>& list) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != u'#') continue;
    size_t position = i + 1;
    // i walks on through the name, so a '#' inside it starts another: #a#b/ gives a#b and b. Names
    // are added to what the list already holds.
    list.push_back(readUpTo(text, position, u"/", kValueLength));
  }
  return !list.empty();
}

bool SplitSlashItems(const std::u16string& text, std::vector<std::u16string>& list) {
  std::u16string item;
  size_t i = 0;
  while (i < text.size()) {
    if (text.compare(i, 3, u"'/'") == 0) {
      item += u"'/'";
      i += 3;
    } else if (text[i] == u'/') {
      list.push_back(item);
      item.clear();
      // A slash at the very end opens no further item: a/b/ gives a and b, while /a gives an empty
      // item and a.
      if (++i == text.size()) return true;
    } else {
      item.push_back(text[i++]);
    }
  }
  if (!text.empty()) list.push_back(item);
  return !list.empty();
}

int32_t CompareScaled(double a, double b, double scale) {
  // Truncation makes differences under 1/scale equal: with scale 1000, 2.0004 and 2 give 0, 2.003
  // and 2 give 1. Equality does not carry over from pair to pair, so this is no ordering for a
  // sort.
  const double scaled = std::trunc((a - b) * scale);
  return scaled > 0 ? 1 : scaled < 0 ? -1 : 0;
}

bool PointsEqualScaled(const OdGePoint3d& p, const OdGePoint3d& q, double scale) {
  return CompareScaled(p.x, q.x, scale) == 0 && CompareScaled(p.y, q.y, scale) == 0 &&
         CompareScaled(p.z, q.z, scale) == 0;
}

int32_t PointOnSegment(const OdGePoint3d& p, const OdGePoint3d& q, const OdGePoint3d& r) {
  const double dx = q.x - p.x, dy = q.y - p.y;
  // Only x and y count. The answer is 1 at p, 2 at q, 0 between them and -1 elsewhere; a segment
  // without length gives just 1 or -1.
  if (dx == 0 && dy == 0) return r.x == p.x && r.y == p.y ? 1 : -1;
  double t = 0;
  if (dx == 0) {
    if (r.x != p.x) return -1;
    t = (r.y - p.y) / dy;
  } else if (dy == 0) {
    if (r.y != p.y) return -1;
    t = (r.x - p.x) / dx;
  } else {
    // Dividing by the longer side keeps the rounding error of t small. From (0,0) to (4,2), the
    // point (2,1) gives t = 0.5 and the answer 0. The tolerance does not lengthen the segment: t
    // is compared exactly, so a point just before p gives -1.
    t = std::fabs(dx) >= std::fabs(dy) ? (r.x - p.x) / dx : (r.y - p.y) / dy;
    if (std::fabs(p.x + t * dx - r.x) > 1e-4 || std::fabs(p.y + t * dy - r.y) > 1e-4) return -1;
  }
  if (t == 0) return 1;
  if (t == 1) return 2;
  return t > 0 && t < 1 ? 0 : -1;
}

}  // namespace FormworkDialogs
