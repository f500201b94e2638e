#include "MeasureTextSize.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "DbBaseDatabasePE.h"
#include "DbDatabase.h"
#include "DbEvent.h"
#include "DbHostAppServices.h"
#include "Ge/GeExtents3d.h"
#include "GiFastExtCalc.h"
#include "RxObjectImpl.h"

namespace {
bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Every value of a text style a box may depend on.
struct StyleValues {
    OdString fileName, bigFontFileName, styleName, typeface;
    double textSize = 0.0, xScale = 0.0, obliquingAngle = 0.0, trackingPercent = 0.0;
    int charset = 0, pitchAndFamily = 0;
    unsigned flags = 0;

    // The style's flags with the face's bold and italic.
    static unsigned flagsOf(const OdGiTextStyle& style, bool bold, bool italic) {
        return unsigned(bold) | unsigned(italic) << 1 | unsigned(style.isBackward()) << 2 |
               unsigned(style.isUpsideDown()) << 3 | unsigned(style.isVertical()) << 4 |
               unsigned(style.isUnderlined()) << 5 | unsigned(style.isOverlined()) << 6;
    }
    // The face as font() gives it, into the caller's strings.
    struct Face {
        OdString typeface;
        bool bold = false, italic = false;
        int charset = 0, pitchAndFamily = 0;
        void read(const OdGiTextStyle& style) { style.font(typeface, bold, italic, charset, pitchAndFamily); }
    };

    StyleValues(const OdGiTextStyle& style, const Face& face)
        : fileName(style.fileName()), bigFontFileName(style.bigFontFileName()), styleName(style.styleName()),
          typeface(face.typeface), textSize(style.textSize()), xScale(style.xScale()),
          obliquingAngle(style.obliquingAngle()), trackingPercent(style.trackingPercent()), charset(face.charset),
          pitchAndFamily(face.pitchAndFamily), flags(flagsOf(style, face.bold, face.italic)) {}

    bool same(const OdGiTextStyle& style, const Face& face) const {
        return sameBits(textSize, style.textSize()) && sameBits(xScale, style.xScale()) &&
               sameBits(obliquingAngle, style.obliquingAngle()) &&
               sameBits(trackingPercent, style.trackingPercent()) && charset == face.charset &&
               pitchAndFamily == face.pitchAndFamily && flags == flagsOf(style, face.bold, face.italic) &&
               fileName.str() == style.fileName().str() && bigFontFileName.str() == style.bigFontFileName().str() &&
               styleName.str() == style.styleName().str() && typeface.str() == face.typeface.str();
    }
};
}  // namespace

// The boxes of texts measured in a pass, by everything that decides them: the style (every value of it),
// raw or not, and the text.
struct TextMeasuringPass::Kept {
    struct Box {
        bool drawn;
        OdGePoint3d lower, upper;
    };
    // Enough for the distinct texts and styles of a large drawing; a pass that goes beyond starts again.
    static constexpr size_t kMostBoxes = 1u << 16;
    static constexpr size_t kMostStyles = 1u << 12;

    // A key as it is looked up: hashed and compared where its parts lie, without copying the text (a pass
    // looks up far more texts than it adds).
    struct Lookup {
        char16_t head[3];
        std::u16string_view text;
        uint64_t hash;

        Lookup(size_t number, const OdChar* whole, bool raw)
            : head{static_cast<char16_t>(number & 0xFFFF), static_cast<char16_t>(number >> 16), raw ? u'1' : u'0'} {
            // FNV-1a over the head's and the text's characters, finding the text's end on the way.
            uint64_t h = 0xcbf29ce484222325ull;
            for (const char16_t c : head) h = (h ^ c) * 0x100000001b3ull;
            const OdChar* end = whole;
            for (; *end; ++end) h = (h ^ static_cast<char16_t>(*end)) * 0x100000001b3ull;
            text = std::u16string_view(whole, static_cast<size_t>(end - whole));
            hash = h ^ (h >> 29);
        }
        bool is(const std::u16string& key) const {
            return key.size() == 3 + text.size() && key.compare(0, 3, head, 3) == 0 &&
                   std::u16string_view(key).substr(3) == text;
        }
    };

    // The boxes by key in open addressing over a power of two: a pass looks up a box per text, and the
    // library's map spent most of that in dividing by its prime bucket count and hashing bytes.
    class BoxTable {
    public:
        const Box* find(const Lookup& key) const {
            if (m_slots.empty()) return nullptr;
            for (size_t i = key.hash & m_mask;; i = (i + 1) & m_mask) {
                const Slot& s = m_slots[i];
                if (!s.used) return nullptr;
                if (s.hash == key.hash && key.is(s.key)) return &s.box;
            }
        }
        // Only for a key not held.
        void add(const Lookup& key, const Box& box) {
            if (2 * (m_count + 1) > m_slots.size()) grow();
            size_t i = key.hash & m_mask;
            while (m_slots[i].used) i = (i + 1) & m_mask;
            std::u16string whole(key.head, 3);
            whole.append(key.text);
            m_slots[i] = Slot{std::move(whole), box, key.hash, true};
            ++m_count;
        }
        size_t size() const { return m_count; }
        void clear() {
            m_slots.clear();
            m_mask = 0;
            m_count = 0;
        }

    private:
        struct Slot {
            std::u16string key;
            Box box{};
            uint64_t hash = 0;
            bool used = false;
        };
        void grow() {
            std::vector<Slot> old = std::move(m_slots);
            m_slots = std::vector<Slot>(old.empty() ? 64 : 2 * old.size());
            m_mask = m_slots.size() - 1;
            for (Slot& s : old) {
                if (!s.used) continue;
                size_t i = s.hash & m_mask;
                while (m_slots[i].used) i = (i + 1) & m_mask;
                m_slots[i] = std::move(s);
            }
        }
        std::vector<Slot> m_slots;
        size_t m_mask = 0;
        size_t m_count = 0;
    };

    // A whole text of at most eight characters as a key: its characters in two words (zero beyond its end,
    // which tells its length), and the style's number, the blanks kept and raw in a third.
    struct ShortKey {
        uint64_t words[2] = {0, 0};
        uint64_t rest = 0;

        // False for a longer text, or one cut shorter by the length.
        bool make(size_t number, const OdChar* text, int length, bool keepBlanks, bool raw) {
            size_t n = 0;
            for (; n < 8 && text[n]; ++n) words[n / 4] |= uint64_t(static_cast<char16_t>(text[n])) << (16 * (n % 4));
            if (text[n] || (length >= 0 && static_cast<size_t>(length) < n)) return false;
            // The top bit set: an empty slot never matches.
            rest = uint64_t(number) | uint64_t(keepBlanks) << 56 | uint64_t(raw) << 57 | 1ull << 63;
            return true;
        }
        bool operator==(const ShortKey& o) const {
            return words[0] == o.words[0] && words[1] == o.words[1] && rest == o.rest;
        }
    };
    // What a short whole text measured to, ahead of the boxes: found by one multiplication and compared in
    // three words, where a box is found by hashing the text character by character and comparing the key
    // where it lies apart (most of a scheme's or a table's texts are numbers of a few digits). Direct-mapped:
    // a text that takes another's place is looked up among the boxes again. Emptied with the boxes and
    // the styles, whose numbers its keys hold.
    class ShortTexts {
    public:
        struct Entry {
            ShortKey key;
            OdGePoint3d lower, upper;
        };
        const Entry* find(const ShortKey& key) const {
            const Entry& e = m_entries[slot(key)];
            return e.key == key ? &e : nullptr;
        }
        void keep(const ShortKey& key, const OdGePoint3d& lower, const OdGePoint3d& upper) {
            m_entries[slot(key)] = Entry{key, lower, upper};
        }
        void clear() { std::fill(std::begin(m_entries), std::end(m_entries), Entry{}); }

    private:
        static constexpr size_t kSlots = 256;
        static size_t slot(const ShortKey& k) {
            const uint64_t h = k.words[0] * 0x9E3779B97F4A7C15ull ^ k.words[1] * 0xC2B2AE3D27D4EB4Full ^
                               k.rest * 0x165667B19E3779F9ull;
            return static_cast<size_t>(h >> 56) % kSlots;
        }
        Entry m_entries[kSlots] = {};
    };

    OdStaticRxObject<OdGiFastExtCalc> calc;
    std::vector<StyleValues> styles;
    size_t lastStyle = 0;
    StyleValues::Face face;
    // Keyed by the style's number in two units and raw, then the text.
    BoxTable boxes;
    ShortTexts shortTexts;
    // What the boxes were measured for: compared only, never used.
    const void* database = nullptr;
    const OdRxClass* contextClass = nullptr;

    // Counts the times the styles were dropped, so that a number held for a style is known stale.
    uint64_t generation = 0;

    // The style's number among those measured; texts measure in few styles, mostly the last one's again.
    size_t styleNumber(const OdGiTextStyle& style) {
        face.read(style);
        if (lastStyle < styles.size() && styles[lastStyle].same(style, face)) return lastStyle;
        for (size_t i = 0; i < styles.size(); ++i)
            if (styles[i].same(style, face)) return lastStyle = i;
        if (styles.size() >= kMostStyles) {
            styles.clear();
            boxes.clear();
            shortTexts.clear();
            ++generation;
        }
        styles.emplace_back(style, face);
        return lastStyle = styles.size() - 1;
    }
};

namespace {
// The box of the text; false when nothing was drawn.
bool measureWith(OdGiFastExtCalc& calc, OdGiContext* context, const OdGiTextStyle& style, const OdChar* text,
                 bool raw, OdGePoint3d& lower, OdGePoint3d& upper) {
    calc.resetExtents();
    calc.setContext(context);
    calc.text(OdGePoint3d::kOrigin, OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, text, -1, raw, &style);
    OdGeExtents3d extents;
    calc.getExtents(extents);
    if (!extents.isValidExtents()) return false;
    lower = extents.minPoint();
    upper = extents.maxPoint();
    return true;
}

// With a pass's kept boxes, a text measured before in the same style is not measured again.
bool measure(TextMeasuringPass::Kept* kept, size_t styleNumber, OdGiContext* context, const OdGiTextStyle& style,
             const OdChar* text, bool raw, OdGePoint3d& lower, OdGePoint3d& upper) {
    if (!kept) {
        OdStaticRxObject<OdGiFastExtCalc> calc;
        return measureWith(calc, context, style, text, raw, lower, upper);
    }
    const TextMeasuringPass::Kept::Lookup key(styleNumber, text, raw);
    if (const TextMeasuringPass::Kept::Box* found = kept->boxes.find(key)) {
        if (!found->drawn) return false;
        lower = found->lower;
        upper = found->upper;
        return true;
    }
    TextMeasuringPass::Kept::Box box{false, OdGePoint3d::kOrigin, OdGePoint3d::kOrigin};
    box.drawn = measureWith(kept->calc, context, style, text, raw, box.lower, box.upper);
    if (kept->boxes.size() >= TextMeasuringPass::Kept::kMostBoxes) {
        kept->boxes.clear();
        kept->shortTexts.clear();
    }
    kept->boxes.add(key, box);
    if (!box.drawn) return false;
    lower = box.lower;
    upper = box.upper;
    return true;
}

bool isBlank(OdChar c) { return c == u' ' || c == u'\t'; }

thread_local TextMeasuringPass* g_pass = nullptr;

// The boxes of the last pass that ended, for the next pass in the same database with a context of the same
// kind: schemes built one after another, each in its own pass, measure their common texts once.
std::mutex g_lastLock;

// Drops the kept boxes of a drawing that goes, so that a drawing made later at its address measures afresh.
class ClosingWatch : public OdRxEventReactor {
public:
    void databaseToBeDestroyed(OdDbDatabase* database) override;
};

struct LastKept {
    std::unique_ptr<TextMeasuringPass::Kept> kept;
    OdSmartPtr<ClosingWatch> watch = OdRxObjectImpl<ClosingWatch>::createObject();
    // The kit's event source is made by this first call, so it outlives the watch it holds.
    LastKept() { odrxEvent()->addReactor(watch.get()); }
    ~LastKept() { odrxEvent()->removeReactor(watch.get()); }
};

std::unique_ptr<TextMeasuringPass::Kept>& lastKept() {
    static LastKept last;
    return last.kept;
}

void ClosingWatch::databaseToBeDestroyed(OdDbDatabase* database) {
    const std::lock_guard<std::mutex> lock(g_lastLock);
    std::unique_ptr<TextMeasuringPass::Kept>& last = lastKept();
    if (last && last->database == static_cast<const OdRxObject*>(database)) last.reset();
}

std::unique_ptr<TextMeasuringPass::Kept> takeKept(const void* database, const OdRxClass* contextClass) {
    {
        const std::lock_guard<std::mutex> lock(g_lastLock);
        std::unique_ptr<TextMeasuringPass::Kept>& last = lastKept();
        if (last && last->database == database && last->contextClass == contextClass) return std::move(last);
        last.reset();
    }
    auto kept = std::make_unique<TextMeasuringPass::Kept>();
    kept->database = database;
    kept->contextClass = contextClass;
    return kept;
}

// False when the database has no extension to give a context; the context it gives may still be null.
bool makeContext(OdRxObject* db, OdGiContextPtr& context) {
    OdDbBaseDatabasePEPtr pe = OdDbBaseDatabasePE::cast(db);
    if (pe.isNull()) return false;
    context = pe->createGiContext(db);
    return true;
}
}  // namespace

TextMeasuringPass::TextMeasuringPass() : m_services(oddbHostAppServices()), m_outer(g_pass) {
    OdRxObject* db = m_services->workingDatabase();
    if (db && m_outer && m_outer->m_database.get() == db) {
        m_database = db;
        m_context = m_outer->m_context;
        m_kept = m_outer->m_kept;
    } else if (db && makeContext(db, m_context) && !m_context.isNull()) {
        m_database = db;
        m_ownKept = takeKept(db, m_context->isA());
        m_kept = m_ownKept.get();
    }
    g_pass = this;
}

TextMeasuringPass::~TextMeasuringPass() {
    g_pass = m_outer;
    if (!m_ownKept) return;
    const std::lock_guard<std::mutex> lock(g_lastLock);
    lastKept() = std::move(m_ownKept);
}

TextMeasuringPass* TextMeasuringPass::current() { return g_pass; }

void TextMeasuringPass::holdStyle(const OdGiTextStyle& style) {
    if (!m_kept) return;
    for (Held& held : m_held)
        if (!held.style || held.style == &style) {
            held = {&style, m_kept->styleNumber(style), m_kept->generation};
            return;
        }
}

size_t TextMeasuringPass::styleNumber(const OdGiTextStyle& style) const {
    for (const Held& held : m_held)
        if (held.style == &style && held.generation == m_kept->generation) return held.number;
    return m_kept->styleNumber(style);
}

OdGiContext* TextMeasuringPass::contextFor(const OdRxObject* database) const {
    return database && database == m_database.get() ? m_context.get() : nullptr;
}

void MeasureTextSize(OdGePoint2d& size, const OdGiTextStyle& style, const OdChar* text, bool keepBlanks, int length,
                     bool raw, OdGePoint3d* lowerLeft, OdGePoint3d* upperRight) {
    size.set(0.0, 0.0);
    // The thread's pass read once: each read of a module's thread-local is a call.
    TextMeasuringPass* const pass = g_pass;
    OdRxObject* db = (pass ? pass->m_services : oddbHostAppServices())->workingDatabase();
    OdGiContextPtr made;
    OdGiContext* context = pass ? pass->contextFor(db) : nullptr;
    // Only the pass's own context keeps boxes: another measures as it may.
    TextMeasuringPass::Kept* kept = context ? pass->m_kept : nullptr;
    // The style's number among the kept ones, looked up once for the whole text.
    const size_t number = kept ? pass->styleNumber(style) : 0;
    if (!context) {
        if (!makeContext(db, made)) return;
        context = made.get();
    }
    OdGePoint3d lower, upper;
    // A short whole text measured before in the pass's drawing takes what it measured to then.
    TextMeasuringPass::Kept::ShortKey shortKey;
    const bool isShort = kept && text && shortKey.make(number, text, length, keepBlanks, raw);
    if (const TextMeasuringPass::Kept::ShortTexts::Entry* found = isShort ? kept->shortTexts.find(shortKey) : nullptr) {
        lower = found->lower;
        upper = found->upper;
        size.set(upper.x - lower.x, upper.y - lower.y);
    } else if (text) {
        // The piece is cut out before the blanks are looked at: with a length shorter than the string,
        // wrapping the whole string in stars would measure characters beyond the piece. A null character
        // ends the piece, as in the measured text itself.
        const std::u16string_view all(text);
        const bool cut = length >= 0 && static_cast<size_t>(length) < all.size();
        const std::u16string_view piece = cut ? all.substr(0, static_cast<size_t>(length)) : all;
        const bool padded = keepBlanks && !piece.empty() && (isBlank(piece.front()) || isBlank(piece.back()));
        if (padded) {
            const std::u16string starred = u"*" + std::u16string(piece) + u"*";
            OdGePoint3d starLower, starUpper;
            if (measure(kept, number, context, style, starred.c_str(), raw, lower, upper) &&
                measure(kept, number, context, style, u"**", false, starLower, starUpper))
                upper.x -= starUpper.x - starLower.x;
        } else {
            // A whole text is measured where it lies; only a cut one is copied out.
            const std::u16string copy = cut ? std::u16string(piece) : std::u16string();
            if (!measure(kept, number, context, style, cut ? copy.c_str() : text, raw, lower, upper))
                lower = upper = OdGePoint3d::kOrigin;
        }
        size.set(upper.x - lower.x, upper.y - lower.y);
        if (isShort) kept->shortTexts.keep(shortKey, lower, upper);
    }
    if (lowerLeft) *lowerLeft = lower;
    if (upperRight) *upperRight = upper;
}
