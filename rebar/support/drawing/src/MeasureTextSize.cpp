#include "MeasureTextSize.h"

#include <string>

#include "DbHostAppServices.h"
#include "Ge/GeExtents3d.h"
#include "GiContext.h"
#include "GiFastExtCalc.h"
#include "RxObjectImpl.h"

namespace {
class MeasureContext : public OdGiContext {
public:
    OdDbDatabase* database() const override { return db; }
    OdDbDatabase* db = nullptr;
};

// The box of the text; false when nothing was drawn.
bool measure(OdDbDatabase* db, const OdGiTextStyle& style, const OdChar* text, int length, bool raw,
             OdGePoint3d& lower, OdGePoint3d& upper) {
    OdStaticRxObject<MeasureContext> context;
    context.db = db;
    OdStaticRxObject<OdGiFastExtCalc> calc;
    calc.setContext(&context);
    calc.text(OdGePoint3d::kOrigin, OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, text, length, raw, &style);
    OdGeExtents3d extents;
    calc.getExtents(extents);
    if (!extents.isValidExtents()) return false;
    lower = extents.minPoint();
    upper = extents.maxPoint();
    return true;
}

bool isBlank(OdChar c) { return c == u' ' || c == u'\t'; }
}  // namespace

void MeasureTextSize(OdGePoint2d& size, OdGiTextStyle style, const OdChar* text, bool keepBlanks, int length,
                     bool raw, OdGePoint3d* lowerLeft, OdGePoint3d* upperRight) {
    size.set(0.0, 0.0);
    OdGePoint3d lower, upper;
    OdDbDatabase* db = oddbHostAppServices()->workingDatabase();
    if (db && text) {
        std::u16string piece = length < 0 ? std::u16string(text) : std::u16string(text, static_cast<size_t>(length));
        // A null character ends the piece, as in the measured text itself.
        piece = piece.substr(0, piece.find(u'\0'));
        bool padded = keepBlanks && !piece.empty() && (isBlank(piece.front()) || isBlank(piece.back()));
        if (padded) {
            std::u16string starred = u"*" + piece + u"*";
            OdGePoint3d starLower, starUpper;
            if (measure(db, style, starred.c_str(), -1, raw, lower, upper) &&
                measure(db, style, u"**", -1, raw, starLower, starUpper))
                upper.x -= starUpper.x - starLower.x;
        } else if (!measure(db, style, piece.c_str(), -1, raw, lower, upper)) {
            lower = upper = OdGePoint3d::kOrigin;
        }
        size.set(upper.x - lower.x, upper.y - lower.y);
    }
    if (lowerLeft) *lowerLeft = lower;
    if (upperRight) *upperRight = upper;
}
