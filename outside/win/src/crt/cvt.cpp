// _ecvt, _fcvt and _gcvt: the run time's digit strings from the exact decimal expansion of a double.
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "win/crt.h"

namespace {

// The exact decimal digits of |value| (no trailing zeros) and the position of the decimal point:
// value = 0.d1d2d3... * 10^decpt. Zero has no digits and decpt 0.
struct Expansion {
    std::string digits;
    int decpt = 0;
};

Expansion expand(double value)
{
    Expansion e;
    value = std::fabs(value);
    if (value == 0 || !std::isfinite(value)) return e;
    // 767 significant digits represent every double exactly.
    char text[1100];
    auto r = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 766);
    std::string s(text, r.ptr);
    const size_t ePos = s.find('e');
    const int exponent = std::atoi(s.c_str() + ePos + 1);
    for (size_t i = 0; i < ePos; ++i)
        if (s[i] != '.') e.digits.push_back(s[i]);
    while (!e.digits.empty() && e.digits.back() == '0') e.digits.pop_back();
    e.decpt = exponent + 1;
    return e;
}

// `count` digits of the expansion rounded half up. A carry out of the first digit moves the point and
// gives one digit more ("999" to 2 digits is "100"), which _fcvt keeps and the others cut. A negative
// count gives no digits and no rounding.
std::string roundDigits(Expansion& e, int count)
{
    std::string out = "0";
    for (int i = 0; i < count; ++i) out.push_back(static_cast<size_t>(i) < e.digits.size() ? e.digits[i] : '0');
    const char next = count >= 0 && static_cast<size_t>(count) < e.digits.size() ? e.digits[count] : '0';
    if (count >= 0 && next >= '5') {
        size_t i = out.size() - 1;
        while (out[i] == '9') out[i--] = '0';
        ++out[i];
    }
    if (out[0] == '1') {
        ++e.decpt;
    } else {
        out.erase(0, 1);
    }
    return out;
}

thread_local char g_buffer[_CVTBUFSIZE];

char* toBuffer(const std::string& digits)
{
    if (digits.size() >= _CVTBUFSIZE) {
        g_buffer[0] = 0;
        errno = ERANGE;
        return nullptr;
    }
    std::memcpy(g_buffer, digits.c_str(), digits.size() + 1);
    return g_buffer;
}

// The text _gcvt makes; `digits` below 1 counts as 1 significant digit of exponent form's mantissa.
std::string gcvtText(double value, int digits)
{
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    if (digits < 1) digits = 1;
    // No double has more than 767 significant digits: more only adds zeros, which are dropped.
    if (digits > 800) digits = 800;
    std::string out = std::signbit(value) && value != 0 ? "-" : "";
    Expansion e = expand(value);
    const int magnitude = e.decpt - 1;
    if (value != 0 && (magnitude < -1 || magnitude > digits - 1)) {
        std::string d = roundDigits(e, digits);
        d.resize(static_cast<size_t>(digits));
        const int exponent = e.decpt - 1;
        out += d[0];
        out += '.';
        out += d.substr(1);
        while (out.back() == '0') out.pop_back();
        char exp[16];
        std::snprintf(exp, sizeof exp, "e%c%03d", exponent < 0 ? '-' : '+', std::abs(exponent));
        out += exp;
        return out;
    }
    // Plain form with digits - decpt places after the point.
    const int places = digits - e.decpt;
    std::string d = roundDigits(e, e.decpt + places);
    std::string whole, fraction;
    if (e.decpt <= 0) {
        whole = "0";
        fraction = std::string(static_cast<size_t>(-e.decpt), '0') + d;
    } else {
        whole = d.substr(0, static_cast<size_t>(e.decpt));
        if (whole.size() < static_cast<size_t>(e.decpt)) whole.append(static_cast<size_t>(e.decpt) - whole.size(), '0');
        fraction = d.size() > static_cast<size_t>(e.decpt) ? d.substr(static_cast<size_t>(e.decpt)) : "";
    }
    if (places > 0 && fraction.size() > static_cast<size_t>(places)) fraction.resize(static_cast<size_t>(places));
    out += whole;
    if (places > 0) {
        while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
        out += '.';
        out += fraction;
    }
    return out;
}

}  // namespace

extern "C" {

char* _ecvt(double value, int count, int* dec, int* sign)
{
    if (count > _CVTBUFSIZE - 2) count = _CVTBUFSIZE - 2;
    Expansion e = expand(value);
    std::string digits = roundDigits(e, count < 0 ? 0 : count);
    digits.resize(count < 1 ? 0 : static_cast<size_t>(count));
    if (dec) *dec = e.decpt;
    if (sign) *sign = std::signbit(value) ? 1 : 0;
    return toBuffer(digits);
}

char* _fcvt(double value, int count, int* dec, int* sign)
{
    Expansion e = expand(value);
    if (static_cast<long long>(e.decpt) + count >= _CVTBUFSIZE) {
        if (dec) *dec = e.decpt;
        if (sign) *sign = std::signbit(value) ? 1 : 0;
        return toBuffer(std::string(_CVTBUFSIZE, '0'));  // does not fit
    }
    const std::string digits = roundDigits(e, e.decpt + count);
    if (dec) *dec = e.decpt;
    if (sign) *sign = std::signbit(value) ? 1 : 0;
    return toBuffer(digits);
}

char* _gcvt(double value, int digits, char* buffer)
{
    if (!buffer) return nullptr;
    const std::string text = gcvtText(value, digits);
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return buffer;
}

int _gcvt_s(char* buffer, size_t size, double value, int digits)
{
    if (!buffer || size == 0) return EINVAL;
    const std::string text = gcvtText(value, digits);
    if (text.size() >= size) {
        buffer[0] = 0;
        return ERANGE;
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return 0;
}

}  // extern "C"
