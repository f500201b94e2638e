// Code pages: the ANSI code page setting and the conversions between them and UTF-16, over ICU's tables.
//
// Single-byte code pages are turned into lookup tables once per process, so that each UTF-16 unit maps on
// its own as on Windows (a surrogate pair becomes two default characters). Their best-fit mapping is made
// of ICU's fallback mappings, the base letter of a character whose compatibility decomposition is one
// letter and marks (accents dropped, full-width forms narrowed) and a short list of look-alikes. Multi-byte
// code pages go through ICU's converters; UTF-8 is decoded here.
#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/unorm2.h>
#include <unicode/uset.h>

#include <atomic>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "internal.h"
#include "win/text.h"

namespace {

// Converts text between code pages and UTF-16 and holds the process's ANSI code page. A request
// passes through resolve, which replaces the pseudo numbers, then pageFor, which builds or finds
// the page's description, and then convertToWide or convertToNarrow, which branch on its kind. The
// exported functions check arguments and flags first and hand the finished string to deliver,
// while the win functions fall back to the ANSI page for an unknown number. Shared state is the
// page map behind a mutex and the atomic g_ansi; ICU converters used for conversions belong to one
// thread each.
constexpr UINT kDefaultAnsi = 1252;
// The marks lie above the low byte, so a mapping to byte 0 still differs from no mapping: an exact
// NUL is 0x100. An exact 'A' is 0x141, and a character that best-fits to 'L' is 0x24C.
constexpr uint16_t kExact = 0x100;
constexpr uint16_t kBestFit = 0x200;

enum class Kind { Invalid, Utf8, SingleByte, Icu };

struct SingleByteTable {
    char16_t toWide[256];
    bool defined[256];
    uint16_t fromWide[0x10000];  // 0: the code page lacks the unit; else kExact or kBestFit with the byte
};

struct CodePage {
    UINT number = 0;
    Kind kind = Kind::Invalid;
    std::string icuName;
    bool flagsRestricted = false;  // UTF-7 and the stateful pages: no flags, no default character
    // Set only for Kind::SingleByte; Kind::Icu uses icuName instead.
    std::unique_ptr<SingleByteTable> table;
};

// Look-alikes for letters and signs that have no decomposition.
const struct {
    char16_t from, to;
} kLookAlikes[] = {
    {0x0110, u'D'}, {0x0111, u'd'}, {0x0126, u'H'}, {0x0127, u'h'}, {0x0131, u'i'}, {0x0141, u'L'},
    {0x0142, u'l'}, {0x0166, u'T'}, {0x0167, u't'}, {0x00D8, u'O'}, {0x00F8, u'o'}, {0x00AB, u'<'},
    {0x00BB, u'>'}, {0x00D7, u'x'}, {0x00B7, u'.'}, {0x2010, u'-'}, {0x2011, u'-'}, {0x2012, u'-'},
    {0x2013, u'-'}, {0x2014, u'-'}, {0x2015, u'-'}, {0x2212, u'-'}, {0x2018, u'\''}, {0x2019, u'\''},
    {0x201B, u'\''}, {0x2032, u'\''}, {0x201C, u'"'}, {0x201D, u'"'}, {0x201F, u'"'}, {0x2033, u'"'},
    {0x201A, u','}, {0x201E, u'"'}, {0x2039, u'<'}, {0x203A, u'>'}, {0x2044, u'/'}, {0x2215, u'/'},
    {0x2216, u'\\'}, {0x2217, u'*'}, {0x2219, u'.'}, {0x2223, u'|'}, {0x2236, u':'}, {0x223C, u'~'},
};

std::string icuNameFor(UINT cp)
{
    // The ISO range maps by its offset, so 28592 becomes "ISO-8859-2". A number without a case of
    // its own is tried as "windows-" plus the number, and buildCodePage marks it Invalid if ICU
    // cannot open that name.
    if (cp >= 28591 && cp <= 28599) return "ISO-8859-" + std::to_string(cp - 28590);
    switch (cp) {
    case 20127: return "US-ASCII";
    case 20866: return "KOI8-R";
    case 21866: return "KOI8-U";
    case 28603: return "ISO-8859-13";
    case 28605: return "ISO-8859-15";
    case 10000: return "macintosh";
    case 10007: return "x-mac-cyrillic";
    case 10029: return "x-mac-centraleurroman";
    case 65000: return "UTF-7";
    default: return "windows-" + std::to_string(cp);
    }
}

// The caller owns the converter and must close it; null means that ICU could not open the name.
UConverter* openConverter(const std::string& name)
{
    UErrorCode e = U_ZERO_ERROR;
    UConverter* c = ucnv_open(name.c_str(), &e);
    if (U_FAILURE(e)) return nullptr;
    return c;
}

// Relies on the stop callbacks set by buildTable: without them an unmapped byte would come back as
// a substitute character and look mapped. A result that is not exactly one unit is refused.
bool toWideOne(UConverter* c, unsigned byte, UBool fallback, char16_t& u)
{
    const char b = static_cast<char>(byte);
    UChar out[4];
    UErrorCode e = U_ZERO_ERROR;
    ucnv_reset(c);
    ucnv_setFallback(c, fallback);
    const int32_t n = ucnv_toUChars(c, out, 4, &b, 1, &e);
    if (U_FAILURE(e) || n != 1) return false;
    u = out[0];
    return true;
}

bool fromWideOne(UConverter* c, char16_t u, UBool fallback, unsigned& byte)
{
    const UChar in = u;
    char out[4];
    UErrorCode e = U_ZERO_ERROR;
    ucnv_reset(c);
    ucnv_setFallback(c, fallback);
    const int32_t n = ucnv_fromUChars(c, out, 4, &in, 1, &e);
    if (U_FAILURE(e) || n != 1) return false;
    byte = static_cast<unsigned char>(out[0]);
    return true;
}

bool isSurrogate(uint32_t u)
{
    return u >= 0xD800 && u <= 0xDFFF;
}

std::unique_ptr<SingleByteTable> buildTable(UConverter* c)
{
    // make_unique fills the table with zeros, and the passes below depend on that: a zero in
    // fromWide means the unit is still free. Each pass fills free entries only, so the order of
    // the passes is their priority, with exact mappings first.
    auto t = std::make_unique<SingleByteTable>();
    UErrorCode e = U_ZERO_ERROR;
    ucnv_setToUCallBack(c, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &e);
    ucnv_setFromUCallBack(c, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &e);

    // Round trips first, then one-way mappings of bytes.
    for (unsigned b = 0; b < 256; ++b) {
        char16_t u;
        unsigned back;
        if (toWideOne(c, b, false, u)) {
            t->toWide[b] = u;
            t->defined[b] = true;
            // A byte becomes the exact encoding of its unit only if the unit encodes back to the
            // same byte. Otherwise the byte can still be decoded, but is not chosen here for
            // encoding.
            if (!isSurrogate(u) && fromWideOne(c, u, false, back) && back == b && !t->fromWide[u])
                t->fromWide[u] = static_cast<uint16_t>(kExact | b);
        }
    }
    for (unsigned b = 0; b < 256; ++b) {
        if (t->defined[b]) continue;
        char16_t u;
        if (toWideOne(c, b, true, u)) {
            t->toWide[b] = u;
            t->defined[b] = true;
        } else {
            // defined stays false, so a strict conversion fails on this byte while a lenient one
            // yields U+FFFD.
            t->toWide[b] = 0xFFFD;
        }
    }

    // ICU's own fallbacks.
    USet* set = uset_openEmpty();
    e = U_ZERO_ERROR;
    ucnv_getUnicodeSet(c, set, UCNV_ROUNDTRIP_AND_FALLBACK_SET, &e);
    if (U_SUCCESS(e)) {
        const int32_t ranges = uset_getItemCount(set);
        for (int32_t i = 0; i < ranges; ++i) {
            UChar32 first, last;
            UErrorCode ie = U_ZERO_ERROR;
            // A nonzero result is a string item or an error, neither of which can fill an entry
            // for one unit.
            if (uset_getItem(set, i, &first, &last, nullptr, 0, &ie) != 0) continue;
            // fromWide is indexed by a single UTF-16 unit, so ranges are cut off at 0xFFFF.
            for (UChar32 u = first; u <= last && u <= 0xFFFF; ++u) {
                unsigned b;
                if (isSurrogate(u) || t->fromWide[u]) continue;
                if (fromWideOne(c, static_cast<char16_t>(u), true, b)) t->fromWide[u] = static_cast<uint16_t>(kBestFit | b);
            }
        }
    }
    uset_close(set);

    // A character whose compatibility decomposition is one base character and marks stands as that base.
    e = U_ZERO_ERROR;
    const UNormalizer2* nfkd = unorm2_getNFKDInstance(&e);
    // ASCII is left out because it has no decompositions. If ICU has no NFKD data, nfkd is null
    // and the loop does not run.
    for (uint32_t u = 0x80; u <= 0xFFFF && nfkd; ++u) {
        if (isSurrogate(u) || t->fromWide[u]) continue;
        UChar d[32];
        UErrorCode de = U_ZERO_ERROR;
        const int32_t n = unorm2_getDecomposition(nfkd, static_cast<UChar32>(u), d, 32, &de);
        // A decomposition longer than the buffer also ends here as a failure, and the character
        // stays unmapped by this pass.
        if (U_FAILURE(de) || n <= 0) continue;
        char16_t base = 0;
        // Counts the characters that are not marks. U+01CE gives 'a' and a caron, one base, so if
        // still free it becomes 0x261 where 'a' is byte 0x61. The ligature U+FB01 gives 'f' and
        // 'i', two bases, and is left alone because one byte cannot stand for both.
        int bases = 0;
        for (int32_t k = 0; k < n; ++k) {
            const int8_t type = u_charType(d[k]);
            if (type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK || type == U_COMBINING_SPACING_MARK) continue;
            base = d[k];
            ++bases;
        }
        // A spacing accent decomposes to a space and its mark; a space does not stand for it.
        if (bases == 1 && base != u' ' && (t->fromWide[base] & kExact))
            t->fromWide[u] = static_cast<uint16_t>(kBestFit | (t->fromWide[base] & 0xFF));
    }
    // Runs last, so a page with its own byte for a sign keeps it. Otherwise an en dash takes the
    // byte of '-', giving 0x22D where that byte is 0x2D. The target must be exact, so one
    // approximation is never built on another.
    for (const auto& l : kLookAlikes) {
        if (!t->fromWide[l.from] && (t->fromWide[l.to] & kExact))
            t->fromWide[l.from] = static_cast<uint16_t>(kBestFit | (t->fromWide[l.to] & 0xFF));
    }
    return t;
}

// Returns a page even for an unusable number, with kind Invalid, so that pageFor remembers
// failures too and does not ask ICU again.
std::unique_ptr<CodePage> buildCodePage(UINT number)
{
    auto page = std::make_unique<CodePage>();
    page->number = number;
    if (number == CP_UTF8) {
        page->kind = Kind::Utf8;
        return page;
    }
    // The pseudo numbers, UTF-16 and UTF-32 are no code pages of narrow text.
    if (number <= 3 || number == 1200 || number == 1201 || number == 12000 || number == 12001) return page;
    const std::string name = icuNameFor(number);
    UConverter* c = openConverter(name);
    if (!c) return page;
    // A page whose shortest character takes more than one byte cannot be treated as narrow text.
    if (ucnv_getMinCharSize(c) != 1) {
        ucnv_close(c);
        return page;
    }
    page->flagsRestricted = number == CP_UTF7 || (number >= 50220 && number <= 50229) || number == 52936 ||
                            (number >= 57002 && number <= 57011);
    // A single-byte page needs ICU only while its table is built. For the others just the name is
    // kept, since each thread opens its own converter, and the one used for probing is closed
    // below.
    if (ucnv_getMaxCharSize(c) == 1) {
        page->kind = Kind::SingleByte;
        page->table = buildTable(c);
    } else {
        page->kind = Kind::Icu;
        page->icuName = name;
    }
    ucnv_close(c);
    return page;
}

std::mutex g_pagesMutex;
// The map holds pointers, so a page stays at the same address when others are added. Access it
// only with g_pagesMutex held.
std::map<UINT, std::unique_ptr<CodePage>>& pages()
{
    static std::map<UINT, std::unique_ptr<CodePage>> p;
    return p;
}

// The description of a code page number (not one of the pseudo numbers); built once, never freed.
const CodePage& pageFor(UINT number)
{
    // Remembers this thread's latest page, so repeated conversions skip the lock. The pointer
    // stays good because pages are neither changed after building nor removed.
    thread_local const CodePage* last = nullptr;
    if (last && last->number == number) return *last;
    std::lock_guard<std::mutex> lock(g_pagesMutex);
    // A new number creates an empty slot, which is filled under the lock; two threads asking at
    // once therefore build the page only once.
    auto& slot = pages()[number];
    if (!slot) slot = buildCodePage(number);
    last = slot.get();
    return *last;
}

bool acceptableAnsi(UINT number)
{
    // The pseudo numbers 0 to 3 must be kept out: they are defined in terms of the ANSI page, and
    // 0 in g_ansi means that none has been chosen yet.
    return number > 3 && number != CP_UTF7 && pageFor(number).kind != Kind::Invalid;
}

std::atomic<UINT> g_ansi{0};

UINT ansiFromEnvironment()
{
    const char* s = std::getenv("ORVA_ACP");
    if (!s || !*s) return kDefaultAnsi;
    char* end = nullptr;
    const unsigned long v = std::strtoul(s, &end, 10);
    // The whole string must be a number, so "1250x" is refused. The range is checked before the
    // cast, so a large value cannot be cut down to a valid page number.
    if (end && *end == 0 && v <= 0xFFFFu && acceptableAnsi(static_cast<UINT>(v))) return static_cast<UINT>(v);
    std::fprintf(stderr, "ORVA_ACP=%s is not a code page that can be the ANSI code page; using %u\n", s,
                 kDefaultAnsi);
    return kDefaultAnsi;
}

// The pages listed together serve as their own OEM page. An ANSI page without a case, such as
// 1255, gets 437.
UINT oemFor(UINT ansi)
{
    switch (ansi) {
    case 1250: return 852;
    case 1251: return 866;
    case 1252: return 850;
    case 1253: return 737;
    case 1254: return 857;
    case 1257: return 775;
    case 874:
    case 932:
    case 936:
    case 949:
    case 950:
    case CP_UTF8: return ansi;
    default: return 437;
    }
}

UINT macFor(UINT ansi)
{
    switch (ansi) {
    case 1250: return 10029;
    case 1251: return 10007;
    default: return 10000;
    }
}

// The result is not a pseudo number, because ansiCodePage never returns one; this meets the
// precondition of pageFor.
UINT resolve(UINT codePage)
{
    switch (codePage) {
    case CP_ACP:
    case CP_THREAD_ACP: return win::ansiCodePage();
    case CP_OEMCP: return oemFor(win::ansiCodePage());
    case CP_MACCP: return macFor(win::ansiCodePage());
    default: return codePage;
    }
}

// ICU converters are not shared between threads: each thread keeps its own, one per code page.
struct ThreadConverters {
    // Owned by this object and closed when the thread ends.
    std::vector<std::pair<UINT, UConverter*>> open;
    ~ThreadConverters()
    {
        for (auto& o : open) ucnv_close(o.second);
    }
    UConverter* get(const CodePage& page)
    {
        for (auto& o : open)
            if (o.first == page.number) {
                // Drops shift state or a partial character left by the previous conversion. The
                // callbacks and the fallback setting survive a reset, so the conversion functions
                // set them each time.
                ucnv_reset(o.second);
                return o.second;
            }
        UConverter* c = openConverter(page.icuName);
        if (c) open.emplace_back(page.number, c);
        // A failed open is not stored; the conversion reports failure, and a later call tries
        // again.
        return c;
    }
};
thread_local ThreadConverters t_converters;

void toWideSubstitute(const void*, UConverterToUnicodeArgs* args, const char*, int32_t, UConverterCallbackReason reason,
                      UErrorCode* err)
{
    // ICU also calls back for reset and close, whose reasons come after UCNV_IRREGULAR; there is
    // nothing to write then. For a real error, clearing err lets the conversion go on after the
    // U+FFFD.
    if (reason > UCNV_IRREGULAR) return;
    static const UChar sub = 0xFFFD;
    *err = U_ZERO_ERROR;
    ucnv_cbToUWriteUChars(args, &sub, 1, 0, err);
}

// Carries the settings of one conversion into fromWideDefault and brings back whether a default
// was written. The bytes are borrowed, not owned.
struct DefaultChar {
    const char* bytes;
    int32_t length;
    bool strict;  // an ill-formed unit (a lone surrogate) fails the conversion
    bool used;
};

void fromWideDefault(const void* context, UConverterFromUnicodeArgs* args, const UChar*, int32_t, UChar32,
                     UConverterCallbackReason reason, UErrorCode* err)
{
    // Must come before context is touched. On a reset or close the converter may still hold the
    // address of a DefaultChar from an earlier, finished conversion.
    if (reason > UCNV_IRREGULAR) return;
    auto* d = static_cast<DefaultChar*>(const_cast<void*>(context));
    if (d->strict && reason != UCNV_UNASSIGNED) return;  // leaves the error standing
    d->used = true;
    *err = U_ZERO_ERROR;
    ucnv_cbFromUWriteBytes(args, d->bytes, d->length, 0, err);
}

// Replaces s with its normalized form, measuring first and then writing. On failure s is
// unchanged, and the callers in this file carry on with it as it was.
bool normalizeWith(const UNormalizer2* n, std::u16string& s)
{
    if (!n || s.empty()) return n != nullptr;
    UErrorCode e = U_ZERO_ERROR;
    const int32_t need = unorm2_normalize(n, s.data(), static_cast<int32_t>(s.size()), nullptr, 0, &e);
    // The measuring call has no buffer, so an overflow error is its normal outcome and need holds
    // the length.
    if (e != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(e)) return false;
    std::u16string out(static_cast<size_t>(need), u'\0');
    e = U_ZERO_ERROR;
    unorm2_normalize(n, s.data(), static_cast<int32_t>(s.size()), out.data(), need, &e);
    if (U_FAILURE(e)) return false;
    s = std::move(out);
    return true;
}

// The conversions proper. false: ill-formed input in a strict conversion.
bool convertToWide(const CodePage& page, std::string_view in, bool strict, std::u16string& out)
{
    switch (page.kind) {
    case Kind::Utf8: return win::text::utf8Decode(in, out, strict);
    case Kind::SingleByte: {
        const SingleByteTable& t = *page.table;
        out.reserve(in.size());
        for (char ch : in) {
            const auto b = static_cast<unsigned char>(ch);
            // Units already appended stay in out, so a caller must not use it after a failure.
            if (strict && !t.defined[b]) return false;
            out.push_back(t.toWide[b]);
        }
        return true;
    }
    case Kind::Icu: {
        UConverter* c = t_converters.get(page);
        if (!c) return false;
        UErrorCode e = U_ZERO_ERROR;
        if (strict)
            ucnv_setToUCallBack(c, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &e);
        else
            ucnv_setToUCallBack(c, toWideSubstitute, nullptr, nullptr, nullptr, &e);
        // Lets one-way mappings of the page take part in decoding, in strict conversions as well.
        ucnv_setFallback(c, true);
        const auto len = static_cast<int32_t>(in.size());
        // First pass: a null buffer makes ICU report only the length. The second pass must start
        // from a reset converter with the error cleared, or the overflow would stop it at once.
        const int32_t need = ucnv_toUChars(c, nullptr, 0, in.data(), len, &e);
        if (e != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(e)) return false;
        std::u16string tmp(static_cast<size_t>(need), u'\0');
        ucnv_reset(c);
        e = U_ZERO_ERROR;
        ucnv_toUChars(c, tmp.data(), need, in.data(), len, &e);
        if (U_FAILURE(e)) return false;
        out += tmp;
        return true;
    }
    case Kind::Invalid: break;
    }
    return false;
}

// usedDefault is only ever raised here, not cleared, so the caller starts it at false. The UTF-8
// branch does not touch it.
bool convertToNarrow(const CodePage& page, std::u16string_view in, bool bestFit, bool strict, char defaultChar,
                     bool& usedDefault, std::string& out)
{
    switch (page.kind) {
    case Kind::Utf8: return win::text::utf8Encode(in, out, strict);
    case Kind::SingleByte: {
        const SingleByteTable& t = *page.table;
        out.reserve(in.size());
        for (char16_t u : in) {
            const uint16_t m = t.fromWide[u];
            // An exact entry such as 0x141 gives byte 0x41 in either mode. An entry such as 0x24C
            // gives 'L' only when best fit is allowed, and otherwise becomes the default
            // character.
            if ((m & kExact) || (bestFit && (m & kBestFit))) {
                out.push_back(static_cast<char>(m & 0xFF));
            } else {
                out.push_back(defaultChar);
                usedDefault = true;
            }
        }
        return true;
    }
    case Kind::Icu: {
        UConverter* c = t_converters.get(page);
        if (!c) return false;
        DefaultChar d{&defaultChar, 1, strict, false};
        UErrorCode e = U_ZERO_ERROR;
        // The converter keeps the address of d after this function returns; fromWideDefault is
        // written with that in mind.
        ucnv_setFromUCallBack(c, fromWideDefault, &d, nullptr, nullptr, &e);
        ucnv_setFallback(c, bestFit);
        const auto len = static_cast<int32_t>(in.size());
        const int32_t need = ucnv_fromUChars(c, nullptr, 0, in.data(), len, &e);
        if (e != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(e)) return false;
        std::string tmp(static_cast<size_t>(need), '\0');
        ucnv_reset(c);
        // The measuring pass has already run the callback, so the flag is restarted to reflect the
        // pass that writes the output.
        d.used = false;
        e = U_ZERO_ERROR;
        ucnv_fromUChars(c, tmp.data(), need, in.data(), len, &e);
        if (U_FAILURE(e)) return false;
        usedDefault = usedDefault || d.used;
        out += tmp;
        return true;
    }
    case Kind::Invalid: break;
    }
    return false;
}

// Hands a result to the caller by the Windows rules. Capacity 0 asks for the size and leaves dest
// alone, so dest may be null. With 5 units and room for 3, the first 3 are copied, the error is
// set and 0 is returned. No terminator is added here.
template <class C>
int32_t deliver(const std::basic_string<C>& out, C* dest, int32_t capacity)
{
    if (out.size() > static_cast<size_t>(INT_MAX)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    const auto n = static_cast<int32_t>(out.size());
    if (capacity == 0) return n;
    if (n > capacity) {
        std::memcpy(dest, out.data(), static_cast<size_t>(capacity) * sizeof(C));
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(dest, out.data(), static_cast<size_t>(n) * sizeof(C));
    return n;
}

}  // namespace

namespace win {

UINT ansiCodePage()
{
    UINT v = g_ansi.load(std::memory_order_acquire);
    if (v) return v;
    UINT expected = 0;
    // The exchange succeeds only while g_ansi is still 0, so a page set by another thread
    // meanwhile is not overwritten by the environment's choice. Loading again returns whichever
    // value won.
    g_ansi.compare_exchange_strong(expected, ansiFromEnvironment(), std::memory_order_acq_rel);
    return g_ansi.load(std::memory_order_acquire);
}

// A refused number leaves the current setting as it was. A change affects later conversions
// through the pseudo numbers, and GetACP and GetOEMCP too.
bool setAnsiCodePage(UINT codePage)
{
    if (!acceptableAnsi(codePage)) return false;
    g_ansi.store(codePage, std::memory_order_release);
    return true;
}

bool isValidCodePage(UINT codePage)
{
    return codePage > 3 && pageFor(codePage).kind != Kind::Invalid;
}

std::u16string narrowToWide(std::string_view bytes, UINT codePage)
{
    const CodePage* page = &pageFor(resolve(codePage));
    // The ANSI page is either the default or one that passed acceptableAnsi, which makes it the
    // fallback for an unknown number.
    if (page->kind == Kind::Invalid) page = &pageFor(ansiCodePage());
    std::u16string out;
    convertToWide(*page, bytes, false, out);
    return out;
}

std::string wideToNarrow(std::u16string_view text, UINT codePage, bool bestFit, bool* usedDefault)
{
    const CodePage* page = &pageFor(resolve(codePage));
    if (page->kind == Kind::Invalid) page = &pageFor(ansiCodePage());
    std::string out;
    bool used = false;
    // Lenient, with '?' for what the page lacks; usedDefault may be null if the caller does not
    // care.
    convertToNarrow(*page, text, bestFit, false, '?', used, out);
    if (usedDefault) *usedDefault = used;
    return out;
}

}  // namespace win

extern "C" {

UINT GetACP()
{
    return win::ansiCodePage();
}

UINT GetOEMCP()
{
    return oemFor(win::ansiCodePage());
}

BOOL TranslateCharsetInfo(DWORD* source, CHARSETINFO* info, DWORD flags)
{
    // Character set, ANSI code page, bit of the code page in a font signature.
    static const struct { UINT charset, codePage, bit; } kSets[] = {
        {0, 1252, 0},    {238, 1250, 1},  {204, 1251, 2},  {161, 1253, 3},  {162, 1254, 4},
        {177, 1255, 5},  {178, 1256, 6},  {186, 1257, 7},  {163, 1258, 8},  {222, 874, 16},
        {128, 932, 17},  {134, 936, 18},  {129, 949, 19},  {136, 950, 20},  {130, 1361, 21},
    };
    if (!info || (flags != TCI_SRCCHARSET && flags != TCI_SRCCODEPAGE)) return FALSE;
    // The pointer argument itself carries the number and is never dereferenced.
    const UINT wanted = static_cast<UINT>(reinterpret_cast<uintptr_t>(source));
    for (const auto& set : kSets) {
        // The flag picks the column to search. Character set 238 finds code page 1250 with bit 1,
        // so fsCsb[0] becomes 2. If no row matches, info is left untouched.
        if ((flags == TCI_SRCCHARSET ? set.charset : set.codePage) != wanted) continue;
        *info = CHARSETINFO{};
        info->ciCharset = set.charset;
        info->ciACP = set.codePage;
        info->fs.fsCsb[0] = 1u << set.bit;
        return TRUE;
    }
    return FALSE;
}

int32_t MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR source, int32_t sourceBytes, LPWSTR dest,
                            int32_t destChars)
{
    if (!source || sourceBytes == 0 || sourceBytes < -1 || destChars < 0 || (destChars > 0 && !dest) ||
        static_cast<const void*>(source) == static_cast<const void*>(dest)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const CodePage& page = pageFor(resolve(codePage));
    if (page.kind == Kind::Invalid) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    constexpr DWORD known = MB_PRECOMPOSED | MB_COMPOSITE | MB_USEGLYPHCHARS | MB_ERR_INVALID_CHARS;
    // The two composition flags exclude each other, UTF-8 accepts only MB_ERR_INVALID_CHARS, and a
    // restricted page accepts no flags.
    const bool badFlags = (flags & ~known) || ((flags & MB_PRECOMPOSED) && (flags & MB_COMPOSITE)) ||
                          (page.kind == Kind::Utf8 && (flags & ~MB_ERR_INVALID_CHARS)) ||
                          (page.flagsRestricted && flags);
    if (badFlags) {
        SetLastError(ERROR_INVALID_FLAGS);
        return 0;
    }
    // With -1 the terminator is converted and counted too, so "ab" is 3 bytes. An explicit count
    // is taken as it is, with no terminator added.
    const size_t n = sourceBytes == -1 ? std::strlen(source) + 1 : static_cast<size_t>(sourceBytes);
    std::u16string out;
    if (!convertToWide(page, std::string_view(source, n), (flags & MB_ERR_INVALID_CHARS) != 0, out)) {
        SetLastError(ERROR_NO_UNICODE_TRANSLATION);
        return 0;
    }
    // Splits characters after decoding, so an é becomes 'e' and U+0301. This must precede deliver,
    // because the returned count has to include the added units.
    if (flags & MB_COMPOSITE) {
        UErrorCode e = U_ZERO_ERROR;
        normalizeWith(unorm2_getNFDInstance(&e), out);
    }
    return deliver(out, dest, destChars);
}

int32_t WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR source, int32_t sourceChars, LPSTR dest,
                            int32_t destBytes, LPCSTR defaultChar, BOOL* usedDefaultChar)
{
    if (!source || sourceChars == 0 || sourceChars < -1 || destBytes < 0 || (destBytes > 0 && !dest) ||
        static_cast<const void*>(source) == static_cast<const void*>(dest)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const CodePage& page = pageFor(resolve(codePage));
    if (page.kind == Kind::Invalid) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const bool noDefaults = page.kind == Kind::Utf8 || page.flagsRestricted;
    // Checked before the flags, so a call wrong in both respects reports ERROR_INVALID_PARAMETER.
    if (noDefaults && (defaultChar || usedDefaultChar)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    constexpr DWORD known = WC_COMPOSITECHECK | WC_DISCARDNS | WC_SEPCHARS | WC_DEFAULTCHAR | WC_ERR_INVALID_CHARS |
                            WC_NO_BEST_FIT_CHARS;
    // WC_ERR_INVALID_CHARS is the only flag UTF-8 takes, and the other pages refuse it.
    const bool badFlags = (flags & ~known) || (page.kind == Kind::Utf8 && (flags & ~WC_ERR_INVALID_CHARS)) ||
                          (page.flagsRestricted && flags) ||
                          (page.kind != Kind::Utf8 && (flags & WC_ERR_INVALID_CHARS));
    if (badFlags) {
        SetLastError(ERROR_INVALID_FLAGS);
        return 0;
    }
    const size_t n = sourceChars == -1 ? win::length(source) + 1 : static_cast<size_t>(sourceChars);
    std::u16string composed;
    std::u16string_view in(source, n);
    // Joins a letter and its mark first, so 'e' and U+0301 can map to the single byte of é. The
    // view then points into composed, which therefore has to live until the conversion is done.
    if (flags & WC_COMPOSITECHECK) {
        composed.assign(in);
        UErrorCode e = U_ZERO_ERROR;
        normalizeWith(unorm2_getNFCInstance(&e), composed);
        in = composed;
    }
    // Cleared before converting, so the caller also reads FALSE if the conversion fails.
    if (usedDefaultChar) *usedDefaultChar = FALSE;
    bool used = false;
    std::string out;
    const char def = defaultChar ? *defaultChar : '?';
    if (!convertToNarrow(page, in, !(flags & WC_NO_BEST_FIT_CHARS), (flags & WC_ERR_INVALID_CHARS) != 0, def, used,
                         out)) {
        SetLastError(ERROR_NO_UNICODE_TRANSLATION);
        return 0;
    }
    // Set before deliver, so it is also valid for a size query or a buffer that is too small.
    if (usedDefaultChar) *usedDefaultChar = used ? TRUE : FALSE;
    return deliver(out, dest, destBytes);
}

}  // extern "C"
