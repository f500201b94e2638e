#include "MeasureTextSize.h"

#include <string>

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
}  // namespace

void MeasureTextSize(OdGePoint2d& size, OdGiTextStyle style, const OdChar* text, bool keepBlanks, int length,
                     bool raw, OdGePoint3d* lowerLeft, OdGePoint3d* upperRight) {
    size.set(0.0, 0.0);
    OdRxObject* db = oddbHostAppServices()->workingDatabase();
    OdDbBaseDatabasePEPtr pe = OdDbBaseDatabasePE::cast(db);
    if (pe.isNull()) return;
    OdGiContextPtr context = pe->createGiContext(db);
    OdGePoint3d lower, upper;
    if (text) {
        // The piece is cut out before the blanks are looked at: with a length shorter than the string,
        // wrapping the whole string in stars would measure characters beyond the piece.
        std::u16string piece = length < 0 ? std::u16string(text) : std::u16string(text, static_cast<size_t>(length));
        // A null character ends the piece, as in the measured text itself.
        piece = piece.substr(0, piece.find(u'\0'));
        bool padded = keepBlanks && !piece.empty() && (isBlank(piece.front()) || isBlank(piece.back()));
        if (padded) {
            std::u16string starred = u"*" + piece + u"*";
            OdGePoint3d starLower, starUpper;
            if (measure(context.get(), style, starred.c_str(), raw, lower, upper) &&
                measure(context.get(), style, u"**", false, starLower, starUpper))
                upper.x -= starUpper.x - starLower.x;
        } else if (!measure(context.get(), style, piece.c_str(), raw, lower, upper)) {
            lower = upper = OdGePoint3d::kOrigin;
        }
        size.set(upper.x - lower.x, upper.y - lower.y);
    }
    if (lowerLeft) *lowerLeft = lower;
    if (upperRight) *upperRight = upper;
}
