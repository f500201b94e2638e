#include "MeasureTextSize.h"

#include <string>
#include <string_view>

#include "DbBaseDatabasePE.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "Ge/GeExtents3d.h"
#include "GiFastExtCalc.h"
#include "RxObjectImpl.h"

namespace {
// The box of the text; false when nothing was drawn.
bool measure(OdGiContext* context, const OdGiTextStyle& style, const OdChar* text, bool raw, OdGePoint3d& lower,
             OdGePoint3d& upper) {
    OdStaticRxObject<OdGiFastExtCalc> calc;
    calc.setContext(context);
    calc.text(OdGePoint3d::kOrigin, OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, text, -1, raw, &style);
    OdGeExtents3d extents;
    calc.getExtents(extents);
    if (!extents.isValidExtents()) return false;
    lower = extents.minPoint();
    upper = extents.maxPoint();
    return true;
}

bool isBlank(OdChar c) { return c == u' ' || c == u'\t'; }

thread_local TextMeasuringPass* g_pass = nullptr;

// False when the database has no extension to give a context; the context it gives may still be null.
bool makeContext(OdRxObject* db, OdGiContextPtr& context) {
    OdDbBaseDatabasePEPtr pe = OdDbBaseDatabasePE::cast(db);
    if (pe.isNull()) return false;
    context = pe->createGiContext(db);
    return true;
}
}  // namespace

TextMeasuringPass::TextMeasuringPass() : m_outer(g_pass) {
    OdRxObject* db = oddbHostAppServices()->workingDatabase();
    if (db && makeContext(db, m_context) && !m_context.isNull()) m_database = db;
    g_pass = this;
}

TextMeasuringPass::~TextMeasuringPass() { g_pass = m_outer; }

TextMeasuringPass* TextMeasuringPass::current() { return g_pass; }

OdGiContext* TextMeasuringPass::contextFor(const OdRxObject* database) const {
    return database && database == m_database.get() ? m_context.get() : nullptr;
}

void MeasureTextSize(OdGePoint2d& size, OdGiTextStyle style, const OdChar* text, bool keepBlanks, int length,
                     bool raw, OdGePoint3d* lowerLeft, OdGePoint3d* upperRight) {
    size.set(0.0, 0.0);
    OdRxObject* db = oddbHostAppServices()->workingDatabase();
    OdGiContextPtr made;
    OdGiContext* context = g_pass ? g_pass->contextFor(db) : nullptr;
    if (!context) {
        if (!makeContext(db, made)) return;
        context = made.get();
    }
    OdGePoint3d lower, upper;
    if (text) {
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
            if (measure(context, style, starred.c_str(), raw, lower, upper) &&
                measure(context, style, u"**", false, starLower, starUpper))
                upper.x -= starUpper.x - starLower.x;
        } else {
            // A whole text is measured where it lies; only a cut one is copied out.
            const std::u16string copy = cut ? std::u16string(piece) : std::u16string();
            if (!measure(context, style, cut ? copy.c_str() : text, raw, lower, upper))
                lower = upper = OdGePoint3d::kOrigin;
        }
        size.set(upper.x - lower.x, upper.y - lower.y);
    }
    if (lowerLeft) *lowerLeft = lower;
    if (upperRight) *upperRight = upper;
}
