// printf-style formatting with the semantics of the Windows C runtime (wide %s, 32-bit %ld, I64 sizes,
// "inf" and "nan(ind)"), independent of the process locale; the window manager's wsprintfW; message
// templates with numbered inserts.
#include <locale.h>
#include <time.h>

#include <bit>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "internal.h"
#include "win/text.h"

namespace {

// Widths and precisions beyond these are taken as these: they only come from broken format texts.
constexpr int kMaxWidth = 1 << 20;
constexpr int kMaxPrecision = 100000;

// The integer readers take None, W and I32 as an int, HH and H as an int cut down, and L as a long
// cut to 32 bits. Every other size reads 64 bits.
enum class Size { None, HH, H, L, LL, BigL, W, I, I32, I64, J, Z, T };

// One parsed conversion. A precision of -1 means none was given, which differs from 0: %.0f prints
// no fraction, while plain %f prints six places. The width is kept non-negative, because a
// negative '*' width turns into the left flag.
struct Conversion {
    bool left = false, plus = false, space = false, alt = false, zero = false;
    int width = 0;
    int precision = -1;
    Size size = Size::None;
    char type = 0;
};

// Arguments from a va_list.
struct VaArgs {
    // A pointer, so that every read advances the single list owned by formatWith. A va_list passed
    // by value would leave the caller's position indeterminate.
    va_list* ap;
    int nextInt() { return va_arg(*ap, int); }
    long nextLong() { return va_arg(*ap, long); }
    long long nextInt64() { return va_arg(*ap, long long); }
    double nextDouble() { return va_arg(*ap, double); }
    long double nextLongDouble() { return va_arg(*ap, long double); }
    const void* nextPointer() { return va_arg(*ap, const void*); }
};

// Arguments from an array of pointer-sized slots, as message templates take them.
struct SlotArgs {
    const uintptr_t* slots;
    size_t count;
    size_t index;
    // Past the last slot this yields 0 and the index stays put, so a read beyond the array gives a
    // zero or a null pointer, not foreign memory.
    uintptr_t next() { return index < count ? slots[index++] : 0; }
    int nextInt() { return static_cast<int>(next()); }
    long nextLong() { return static_cast<long>(next()); }
    long long nextInt64() { return static_cast<long long>(next()); }
    // The slot holds the bit pattern of the double, not a number to convert, so the bits are
    // reinterpreted.
    double nextDouble() { return std::bit_cast<double>(static_cast<uint64_t>(next())); }
    long double nextLongDouble() { return nextDouble(); }
    const void* nextPointer() { return reinterpret_cast<const void*>(next()); }
};

template <class C>
void appendAscii(std::basic_string<C>& out, std::string_view s)
{
    // Going through unsigned char keeps a byte of 0x80 or more from being sign-extended when C is
    // wider than char.
    for (char c : s) out.push_back(static_cast<C>(static_cast<unsigned char>(c)));
}

template <class C>
void appendPadded(std::basic_string<C>& out, const Conversion& s, std::basic_string_view<C> body)
{
    // The width is tested for being positive and larger than the body before the unsigned
    // subtraction, which would otherwise wrap. Width 5 with "ab" gives a pad of 3; a body longer
    // than the width is written whole.
    const size_t pad = s.width > 0 && static_cast<size_t>(s.width) > body.size() ? s.width - body.size() : 0;
    if (!s.left) out.append(pad, static_cast<C>(' '));
    out.append(body);
    if (s.left) out.append(pad, static_cast<C>(' '));
}

// prefix (sign, "0x") and digits, padded to the width with blanks, or with zeros after the prefix.
template <class C>
void appendNumber(std::basic_string<C>& out, const Conversion& s, std::string_view prefix, std::string_view digits,
                  bool zeroAllowed)
{
    const size_t len = prefix.size() + digits.size();
    const size_t pad = s.width > 0 && static_cast<size_t>(s.width) > len ? s.width - len : 0;
    // Left alignment is tested first, so '-' overrides '0'. For %06d and -42 the pad is 3: the
    // zero branch gives "-00042", the blank branch would give "   -42".
    if (s.left) {
        appendAscii(out, prefix);
        appendAscii(out, digits);
        out.append(pad, static_cast<C>(' '));
    } else if (s.zero && zeroAllowed) {
        appendAscii(out, prefix);
        out.append(pad, static_cast<C>('0'));
        appendAscii(out, digits);
    } else {
        out.append(pad, static_cast<C>(' '));
        appendAscii(out, prefix);
        appendAscii(out, digits);
    }
}

std::string signPrefix(const Conversion& s, bool negative)
{
    // A minus wins over both flags, and '+' wins over the blank when a format gives both.
    if (negative) return "-";
    if (s.plus) return "+";
    if (s.space) return " ";
    return {};
}

template <class C>
void appendInteger(std::basic_string<C>& out, const Conversion& s, bool isSigned, bool negative, uint64_t magnitude)
{
    const int base = (s.type == 'o') ? 8 : (s.type == 'x' || s.type == 'X') ? 16 : 10;
    // Large enough for any 64-bit value in the bases used here; the longest, octal, takes 22
    // digits.
    char buf[72];
    std::string digits;
    // An explicit precision of 0 prints the value 0 as no digits at all, so %.0d of 0 leaves just
    // the sign and padding.
    if (!(s.precision == 0 && magnitude == 0)) {
        auto r = std::to_chars(buf, buf + sizeof buf, magnitude, base);
        digits.assign(buf, r.ptr);
    }
    if (s.type == 'X')
        for (char& c : digits) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Precision is the minimum number of digits, not counting the sign: %.3d of -7 gives "-007".
    if (s.precision > 0 && static_cast<size_t>(s.precision) > digits.size())
        digits.insert(0, static_cast<size_t>(s.precision) - digits.size(), '0');
    std::string prefix = isSigned ? signPrefix(s, negative) : std::string();
    // This must follow the precision padding: a zero added there already serves as the octal mark,
    // so %#.3o of 8 gives "010", not "0010". The empty case makes %#.0o of 0 print "0".
    if (s.alt && base == 8 && (digits.empty() || digits[0] != '0')) digits.insert(0, "0");
    if (s.alt && base == 16 && magnitude != 0) prefix += s.type == 'X' ? "0X" : "0x";
    // A given precision switches off the '0' flag, so %06.3d of 7 is "   007". The "0x" travels as
    // prefix so that zeros land behind it: %#06x of 255 is "0x00ff".
    appendNumber(out, s, prefix, digits, s.precision < 0);
}

std::string trimFractionZeros(const std::string& mantissa)
{
    // Without a point the zeros are significant: "100" has to stay "100". With one, "1.500"
    // becomes "1.5" and "2.000" becomes "2", losing the point as well.
    if (mantissa.find('.') == std::string::npos) return mantissa;
    size_t end = mantissa.size();
    while (end > 0 && mantissa[end - 1] == '0') --end;
    if (end > 0 && mantissa[end - 1] == '.') --end;
    return mantissa.substr(0, end);
}

std::string toChars(double v, std::chars_format f, int precision)
{
    // The largest double has 309 digits before the point in fixed notation, so 400 extra bytes
    // cover the integer part, point and exponent beside the requested places. The result of
    // to_chars is used without an error test, so this size must hold for every format and
    // precision passed in.
    std::vector<char> buf(static_cast<size_t>(precision) + 400);
    auto r = std::to_chars(buf.data(), buf.data() + buf.size(), v, f, precision);
    return std::string(buf.data(), r.ptr);
}

// The digits of a finite, non-negative value in conversion e, f, g or a (lower case).
std::string floatDigits(double v, char type, int precision, bool alt)
{
    switch (type) {
    case 'f': {
        std::string d = toChars(v, std::chars_format::fixed, precision < 0 ? 6 : precision);
        if (alt && d.find('.') == std::string::npos) d += '.';
        return d;
    }
    case 'e': {
        std::string d = toChars(v, std::chars_format::scientific, precision < 0 ? 6 : precision);
        // The point belongs to the mantissa, so it goes in front of the exponent: %#.0e of 2 gives
        // "2.e+00".
        if (alt && d.find('.') == std::string::npos) d.insert(d.find('e'), ".");
        return d;
    }
    case 'a': {
        // Thirteen hex digits hold the 52 fraction bits of a double exactly.
        std::string d = toChars(v, std::chars_format::hex, precision < 0 ? 13 : precision);
        if (alt && d.find('.') == std::string::npos) d.insert(d.find('p'), ".");
        // to_chars writes no "0x", so it is added here; appendFloat takes it off again and moves
        // it into the prefix.
        return "0x" + d;
    }
    default: {  // 'g'
        // For 'g' the precision counts significant digits, and 0 is taken as 1.
        const int p = precision < 0 ? 6 : (precision == 0 ? 1 : precision);
        // The exponent is read from the rounded scientific text, not from the value itself. With
        // six digits 9.9999999 rounds to "1.00000e+01", so x is 1 and the choice below matches
        // what gets printed.
        std::string sci = toChars(v, std::chars_format::scientific, p - 1);
        const size_t e = sci.find('e');
        const int x = std::atoi(sci.c_str() + e + 1);
        std::string d;
        std::string exponent;
        // p - 1 - x places leave p significant digits. For 1234.5 with p = 6, x is 3, so two
        // places give "1234.50", trimmed to "1234.5". For 0.00001, x is -5 and the scientific text
        // is used, ending as "1e-05".
        if (x < p && x >= -4) {
            d = toChars(v, std::chars_format::fixed, p - 1 - x);
        } else {
            d = sci.substr(0, e);
            exponent = sci.substr(e);
        }
        // '#' keeps the trailing zeros and forces a point. The exponent is held apart until the
        // end so that trimming can't touch its zeros.
        if (!alt)
            d = trimFractionZeros(d);
        else if (d.find('.') == std::string::npos)
            d += '.';
        return d + exponent;
    }
    }
}

template <class C>
void appendFloat(std::basic_string<C>& out, const Conversion& s, double v)
{
    const bool upper = s.type >= 'A' && s.type <= 'Z';
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(s.type)));
    // signbit also sees the sign of negative zero and of a NaN, which a comparison with 0 would
    // miss; -0.0 prints as "-0.000000".
    const bool negative = std::signbit(v);
    std::string digits;
    bool finite = true;
    if (std::isnan(v)) {
        finite = false;
        // The low 52 bits are the fraction of the double. Its top bit tells a quiet NaN from a
        // signaling one, and a negative NaN with just that bit set gets the name "ind".
        const uint64_t mantissa = std::bit_cast<uint64_t>(v) & ((uint64_t{1} << 52) - 1);
        const uint64_t quietBit = uint64_t{1} << 51;
        if (!(mantissa & quietBit))
            digits = "nan(snan)";
        else if (negative && mantissa == quietBit)
            digits = "nan(ind)";  // the indeterminate value of invalid operations
        else
            digits = "nan";
    } else if (std::isinf(v)) {
        finite = false;
        digits = "inf";
    } else {
        // The digits come from the absolute value, because the sign is written through the prefix.
        digits = floatDigits(std::fabs(v), lower, s.precision, s.alt);
    }
    std::string prefix = signPrefix(s, negative);
    // As part of the prefix, "0x" stays in front of any zeros that appendNumber adds to reach the
    // width.
    if (finite && lower == 'a') {
        prefix += "0x";
        digits.erase(0, 2);
    }
    // Prefix and digits are both raised, so %A gives "0X", upper-case hex digits and 'P', and %E
    // gives 'E'. The loops rely on the terminator that std::string keeps after its data.
    if (upper)
        for (char* str : {prefix.data(), digits.data()})
            for (char* c = str; *c; ++c) *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
    // Infinities and NaNs are padded with blanks even under the '0' flag: %05f of infinity is "
    // inf".
    appendNumber(out, s, prefix, digits, finite);
}

template <class C>
std::basic_string<C> fromWide(std::u16string_view t);
template <>
std::u16string fromWide<char16_t>(std::u16string_view t)
{
    return std::u16string(t);
}
template <>
std::string fromWide<char>(std::u16string_view t)
{
    return win::wideToNarrow(t);
}

template <class C>
std::basic_string<C> fromNarrow(std::string_view t);
template <>
std::u16string fromNarrow<char16_t>(std::string_view t)
{
    return win::narrowToWide(t);
}
template <>
std::string fromNarrow<char>(std::string_view t)
{
    return std::string(t);
}

// Whether %c or %s of this conversion takes a wide argument in a format of character type C.
template <class C>
bool wideArgument(const Conversion& s)
{
    // An explicit size decides first. Without one, the lower-case letter takes the format's own
    // character type and the upper-case letter the other: in a wide format %s reads wide text and
    // %S narrow, in a narrow format the reverse.
    if (s.size == Size::H || s.size == Size::HH) return false;
    if (s.size == Size::L || s.size == Size::W) return true;
    const bool lowerType = s.type == 'c' || s.type == 's';
    return (sizeof(C) == sizeof(char16_t)) == lowerType;
}

template <class C, class Args>
void appendText(std::basic_string<C>& out, const Conversion& s, Args& args)
{
    const void* p = args.nextPointer();
    std::basic_string<C> body;
    if (!p) {
        appendAscii(body, "(null)");
    } else if (wideArgument<C>(s)) {
        const auto* w = static_cast<const char16_t*>(p);
        // With a precision the length search is bounded, so an argument may lack a terminator as
        // long as it holds that many characters.
        const size_t n = s.precision >= 0 ? win::lengthBounded(w, static_cast<size_t>(s.precision)) : win::length(w);
        body = fromWide<C>(std::u16string_view(w, n));
    } else {
        const auto* a = static_cast<const char*>(p);
        const size_t n = s.precision >= 0 ? strnlen(a, static_cast<size_t>(s.precision)) : std::strlen(a);
        body = fromNarrow<C>(std::string_view(a, n));
    }
    // Conversion can lengthen the text, since one wide character may become several bytes, so the
    // precision is applied again to the result. It also shortens the null text: %.3s of a null
    // pointer prints "(nu".
    if (s.precision >= 0 && body.size() > static_cast<size_t>(s.precision)) body.resize(static_cast<size_t>(s.precision));
    appendPadded<C>(out, s, body);
}

template <class C, class Args>
void appendChar(std::basic_string<C>& out, const Conversion& s, Args& args)
{
    // Character arguments arrive promoted to int, whether narrow or wide, and are cut to the right
    // type below.
    const int v = args.nextInt();
    std::basic_string<C> body;
    if (wideArgument<C>(s)) {
        const char16_t w = static_cast<char16_t>(v);
        body = fromWide<C>(std::u16string_view(&w, 1));
    } else {
        const char a = static_cast<char>(v);
        body = fromNarrow<C>(std::string_view(&a, 1));
    }
    appendPadded<C>(out, s, body);
}

template <class Args>
int64_t signedArgument(const Conversion& s, Args& args)
{
    switch (s.size) {
    // Small integers are promoted to int in a variable argument list, so they are read as int and
    // then cut: %hhd of 200 gives -56.
    case Size::HH: return static_cast<signed char>(args.nextInt());
    case Size::H: return static_cast<short>(args.nextInt());
    case Size::None:
    case Size::W:
    case Size::I32: return args.nextInt();
    // long is 32-bit on Windows; read the platform's long and keep its low half.
    case Size::L: return static_cast<int32_t>(args.nextLong());
    default: return args.nextInt64();
    }
}

template <class Args>
uint64_t unsignedArgument(const Conversion& s, Args& args)
{
    switch (s.size) {
    case Size::HH: return static_cast<unsigned char>(args.nextInt());
    case Size::H: return static_cast<unsigned short>(args.nextInt());
    case Size::None:
    case Size::W:
    // The cast to unsigned comes before the widening to 64 bits. Without it %x of -1 would
    // sign-extend and print sixteen f's in place of eight.
    case Size::I32: return static_cast<unsigned>(args.nextInt());
    case Size::L: return static_cast<uint32_t>(args.nextLong());
    default: return static_cast<uint64_t>(args.nextInt64());
    }
}

template <class C>
int readNumber(const C*& p, int cap)
{
    int v = 0;
    // Saturates before the multiplication can overflow, yet still consumes all digits: with a cap
    // of 100000, "1234567" reaches 12345, then sticks at the cap. Having no digits yields 0, so
    // "%.f" means precision 0.
    for (; *p >= '0' && *p <= '9'; ++p) v = v > cap / 10 ? cap : v * 10 + (*p - '0');
    return v > cap ? cap : v;
}

// Formats fmt into out. windowsApi: the window manager's formatter, which knows no floating point.
template <class C, class Args>
void run(std::basic_string<C>& out, const C* fmt, Args& args, bool windowsApi)
{
    const C* p = fmt;
    while (*p) {
        if (*p != '%') {
            out.push_back(*p++);
            continue;
        }
        // Remembers the '%' so that an unknown or unfinished conversion can be copied out exactly
        // as written.
        const C* start = p++;
        if (*p == '%') {
            out.push_back(*p++);
            continue;
        }
        Conversion s;
        // Flags may come in any order and repeat. A '0' is taken here as a flag, so the width that
        // follows starts with another digit.
        for (;; ++p) {
            if (*p == '-')
                s.left = true;
            else if (*p == '+')
                s.plus = true;
            else if (*p == ' ')
                s.space = true;
            else if (*p == '#')
                s.alt = true;
            else if (*p == '0')
                s.zero = true;
            else
                break;
        }
        if (*p == '*') {
            ++p;
            const int w = args.nextInt();
            // A negative '*' width means left alignment with its absolute value. INT_MIN has no
            // positive counterpart in int, so it goes straight to the cap. Arguments are taken in
            // the order width, precision, value, which is how callers pass them.
            if (w < 0) s.left = true;
            s.width = w == INT_MIN ? kMaxWidth : (w < 0 ? -w : w);
            if (s.width > kMaxWidth) s.width = kMaxWidth;
        } else {
            s.width = readNumber(p, kMaxWidth);
        }
        if (*p == '.') {
            ++p;
            if (*p == '*') {
                ++p;
                const int v = args.nextInt();
                // A negative '*' precision counts as none given, so the default of the conversion
                // applies.
                s.precision = v < 0 ? -1 : (v > kMaxPrecision ? kMaxPrecision : v);
            } else {
                s.precision = readNumber(p, kMaxPrecision);
            }
        }
        switch (*p) {
        case 'h':
            ++p;
            s.size = Size::H;
            if (*p == 'h') {
                ++p;
                s.size = Size::HH;
            }
            break;
        case 'l':
            ++p;
            s.size = Size::L;
            if (*p == 'l') {
                ++p;
                s.size = Size::LL;
            }
            break;
        case 'L': ++p, s.size = Size::BigL; break;
        case 'w': ++p, s.size = Size::W; break;
        case 'j': ++p, s.size = Size::J; break;
        case 'z': ++p, s.size = Size::Z; break;
        case 't': ++p, s.size = Size::T; break;
        case 'I':
            ++p;
            s.size = Size::I;
            // The second character is looked at only after the first has matched, so the test
            // can't run past the terminator. A bare 'I' is pointer-sized and is read as 64 bits.
            if (p[0] == '6' && p[1] == '4') {
                p += 2;
                s.size = Size::I64;
            } else if (p[0] == '3' && p[1] == '2') {
                p += 2;
                s.size = Size::I32;
            }
            break;
        default: break;
        }
        if (!*p) {  // a conversion cut short by the end of the format
            out.append(start, static_cast<size_t>(p - start));
            return;
        }
        // Characters outside ASCII become type 0 and take the default branch; a plain cast could
        // fold one onto a valid letter.
        s.type = *p > 0 && *p < 0x80 ? static_cast<char>(*p) : 0;
        ++p;
        switch (s.type) {
        case 'd':
        case 'i': {
            const int64_t v = signedArgument(s, args);
            // Negating in unsigned arithmetic is defined for the smallest int64_t too, where -v
            // would overflow.
            const uint64_t magnitude = v < 0 ? uint64_t{0} - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
            appendInteger(out, s, true, v < 0, magnitude);
            break;
        }
        case 'u':
        case 'o':
        case 'x':
        case 'X': appendInteger(out, s, false, false, unsignedArgument(s, args)); break;
        case 'c':
        case 'C': appendChar(out, s, args); break;
        case 's':
        case 'S': appendText(out, s, args); break;
        case 'p': {
            // Sixteen upper-case digits, as 64-bit Windows shows a pointer.
            char buf[17];
            std::snprintf(buf, sizeof buf, "%016llX",
                          static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(args.nextPointer())));
            // The digits go to appendNumber directly, so precision and '#' have no effect here;
            // width and '-' still do.
            Conversion plain = s;
            plain.zero = false;
            appendNumber(out, plain, {}, buf, false);
            break;
        }
        case 'n':
            if (windowsApi) goto unknown;
            // The argument is consumed all the same, so that later conversions read their own
            // arguments.
            args.nextPointer();  // writing through it is refused, as by the Windows C runtime
            break;
        case 'e':
        case 'E':
        case 'f':
        case 'F':
        case 'g':
        case 'G':
        case 'a':
        case 'A': {
            if (windowsApi) goto unknown;
            const double v = s.size == Size::BigL ? static_cast<double>(args.nextLongDouble()) : args.nextDouble();
            if (s.type == 'F') {
                // %F is %f with upper-case infinities and NaNs.
                Conversion f = s;
                f.type = std::isfinite(v) ? 'f' : 'F';
                appendFloat(out, f, v);
            } else {
                appendFloat(out, s, v);
            }
            break;
        }
        default:
        unknown:
            // Copies everything from '%' through the type letter. No value is taken for it, so
            // with windowsApi set "%5.2f" comes out as text and the next conversion gets the
            // argument meant for it.
            out.append(start, static_cast<size_t>(p - start));
            break;
        }
    }
}

template <class C>
std::basic_string<C> formatWith(const C* fmt, va_list args, bool windowsApi)
{
    std::basic_string<C> out;
    if (!fmt) return out;
    va_list ap;
    // Works on a copy, so the caller's list keeps its position and the caller still ends it.
    va_copy(ap, args);
    VaArgs a{&ap};
    run(out, fmt, a, windowsApi);
    va_end(ap);
    return out;
}

// The insert of a message template at p (after its '%' and the first digit's position): its number and
// printf conversion; false when it is not a well-formed insert.
bool parseInsert(const char16_t*& p, int& number, std::u16string& conversion)
{
    // Inserts run from 1 to 99: "%12" is number 12, and in "%123" the 3 is ordinary text. On
    // failure p may already have moved, so callers pass a scratch pointer and adopt it on success.
    if (!(*p >= u'1' && *p <= u'9')) return false;
    number = *p++ - u'0';
    if (*p >= u'0' && *p <= u'9') number = number * 10 + (*p++ - u'0');
    conversion = u"s";
    if (*p == u'!') {
        const char16_t* close = p + 1;
        while (*close && *close != u'!') ++close;
        if (!*close) return false;
        conversion.assign(p + 1, static_cast<size_t>(close - p - 1));
        p = close + 1;
    }
    return true;
}

// strftime in the "C" locale, with the Windows meaning of %c and of the '#' flag.
std::string windowsTimeFormat(std::string_view f)
{
    std::string out;
    for (size_t i = 0; i < f.size(); ++i) {
        // A '%' at the very end has no conversion letter and is copied as it is.
        if (f[i] != '%' || i + 1 >= f.size()) {
            out += f[i];
            continue;
        }
        char c = f[++i];
        const bool alt = c == '#';
        if (alt) {
            if (i + 1 >= f.size()) break;
            c = f[++i];
        }
        switch (c) {
        case 'c': out += alt ? "%A, %B %d, %Y %H:%M:%S" : "%m/%d/%y %H:%M:%S"; break;
        case 'x': out += alt ? "%A, %B %d, %Y" : "%m/%d/%y"; break;
        case 'd':
        case 'H':
        case 'I':
        case 'j':
        case 'm':
        case 'M':
        case 'S':
        case 'U':
        case 'w':
        case 'W':
        case 'y':
        case 'Y':
            // The "%-" form is a glibc extension to strftime: "%#d" becomes "%-d" and prints the
            // fifth as "5", not "05".
            out += alt ? "%-" : "%";  // '#' drops leading zeros
            out += c;
            break;
        default:
            out += '%';
            out += c;
            break;
        }
    }
    return out;
}

}  // namespace

namespace win {

std::u16string format(const char16_t* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    std::u16string s = formatWith(fmt, ap, false);
    va_end(ap);
    return s;
}

std::u16string formatV(const char16_t* fmt, va_list args)
{
    return formatWith(fmt, args, false);
}

std::string formatNarrow(const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    std::string s = formatWith(fmt, ap, false);
    va_end(ap);
    return s;
}

std::string formatNarrowV(const char* fmt, va_list args)
{
    return formatWith(fmt, args, false);
}

int formatToBuffer(char16_t* buffer, size_t capacity, const char16_t* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    const int n = formatToBufferV(buffer, capacity, fmt, ap);
    va_end(ap);
    return n;
}

int formatToBufferV(char16_t* buffer, size_t capacity, const char16_t* fmt, va_list args)
{
    const std::u16string s = formatWith(fmt, args, false);
    if (!buffer || capacity == 0) return -1;
    // Leaves room for the terminator. "hello" with capacity 4 stores "hel" and returns -1, so
    // truncated text is still terminated; the length is returned only when everything fitted.
    const size_t n = s.size() < capacity ? s.size() : capacity - 1;
    std::memcpy(buffer, s.data(), n * sizeof(char16_t));
    buffer[n] = 0;
    return n == s.size() && s.size() <= static_cast<size_t>(INT_MAX) ? static_cast<int>(n) : -1;
}

std::u16string formatMessage(const char16_t* pattern, const uintptr_t* args, size_t argCount)
{
    std::u16string out;
    if (!pattern) return out;
    const char16_t* p = pattern;
    while (*p) {
        if (*p != u'%') {
            out.push_back(*p++);
            continue;
        }
        const char16_t* start = p++;
        if (!*p) {
            out.push_back(u'%');
            break;
        }
        int number;
        std::u16string conversion;
        const char16_t* q = p;
        if (parseInsert(q, number, conversion)) {
            p = q;
            // A '*' would draw width or precision from the slots, shifting the value away from the
            // numbered one, so such an insert is left as text.
            if (static_cast<size_t>(number) > argCount || !args || conversion.find(u'*') != std::u16string::npos) {
                out.append(start, static_cast<size_t>(p - start));  // no argument for it: left as it stands
                continue;
            }
            const std::u16string single = u"%" + conversion;
            // Each insert starts its own reader at its own slot, so inserts may repeat or come in
            // any order: "%2 %1" reads slot 1, then slot 0.
            SlotArgs a{args, argCount, static_cast<size_t>(number - 1)};
            run(out, single.c_str(), a, false);
            continue;
        }
        // p still stands on the digit, so the rest of the insert is copied as ordinary characters
        // by the next rounds.
        if (*p >= u'1' && *p <= u'9') {  // an insert with an unclosed conversion: text as it stands
            out.push_back(u'%');
            continue;
        }
        const char16_t c = *p++;
        switch (c) {
        case u'0': return out;  // ends the message, without a line end
        case u'n': out += u"\r\n"; break;
        case u'r': out += u'\r'; break;
        case u't': out += u'\t'; break;
        case u'b': out += u' '; break;
        default: out += c; break;  // %% %. %! and "% " stand for the character itself
        }
    }
    return out;
}

std::u16string formatMessageV(const char16_t* pattern, va_list args)
{
    if (!pattern) return {};
    // The arguments are pointer-sized; read as many as the highest insert needs.
    int highest = 0;
    // Steps over escapes in pairs as formatMessage does, so in "%%1" the 1 isn't mistaken for an
    // insert.
    for (const char16_t* p = pattern; *p;) {
        if (*p++ != u'%' || !*p) continue;
        int number;
        std::u16string conversion;
        const char16_t* q = p;
        if (parseInsert(q, number, conversion)) {
            if (number > highest) highest = number;
            p = q;
        } else {
            ++p;
        }
    }
    std::vector<uintptr_t> slots(static_cast<size_t>(highest));
    va_list ap;
    va_copy(ap, args);
    // A va_list can only be read forward, so the arguments are collected first and then picked by
    // number.
    for (auto& s : slots) s = va_arg(ap, uintptr_t);
    va_end(ap);
    return formatMessage(pattern, slots.data(), slots.size());
}

std::u16string formatTime(const char16_t* fmt, const std::tm& time)
{
    if (!fmt || !*fmt) return {};
    // Created once on the first call and kept for the life of the process; it keeps day and month
    // names independent of the process locale.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    const std::string f = windowsTimeFormat(utf16ToUtf8(fmt));
    std::vector<char> buf(256);
    for (;;) {
        const size_t n = strftime_l(buf.data(), buf.size(), f.c_str(), &time, c);
        // strftime_l returns 0 both for a short buffer and for an empty result, so growth has to
        // end somewhere. The buffer goes from 256 by fours up to 262144, and after that last try
        // an empty text is returned.
        if (n > 0 || buf.size() > 65536) return utf8ToUtf16(std::string_view(buf.data(), n));
        buf.resize(buf.size() * 4);
    }
}

}  // namespace win

extern "C" {

int32_t wsprintfW(LPWSTR dest, LPCWSTR format, ...)
{
    va_list ap;
    va_start(ap, format);
    const int32_t n = wvsprintfW(dest, format, ap);
    va_end(ap);
    return n;
}

int32_t wvsprintfW(LPWSTR dest, LPCWSTR format, va_list args)
{
    if (!dest) return 0;
    const std::u16string s = formatWith(format, args, true);
    // At most 1023 characters and a terminator are written. No capacity is passed in, so dest must
    // have room for 1024 units unless the output is known to be shorter.
    const size_t n = s.size() < 1023 ? s.size() : 1023;
    std::memcpy(dest, s.data(), n * sizeof(char16_t));
    dest[n] = 0;
    return static_cast<int32_t>(n);
}

}  // extern "C"
