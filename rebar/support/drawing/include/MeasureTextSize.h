// The extents of a text in a text style, measured in the working database.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "Ge/GePoint2d.h"
#include "Ge/GePoint3d.h"
#include "GiContext.h"
#include "GiTextStyle.h"
#include "RxObject.h"

class OdDbHostAppServices;

// Width and height of the box of the text (length characters, -1 for all) drawn in the style at the
// origin along X; the corners of the box go to the optional outputs. With keepBlanks, a text with
// leading or trailing blanks is measured between two "*" less the width of "**", so the blanks count.
// The drawing context is the one the working database's OdDbBaseDatabasePE hands out; without a
// working database or that extension the result is (0, 0) and the corners are left as they were.
void MeasureTextSize(OdGePoint2d& size, const OdGiTextStyle& style, const OdChar* text, bool keepBlanks, int length,
                     bool raw, OdGePoint3d* lowerLeft = nullptr, OdGePoint3d* upperRight = nullptr);

// While one lives, the texts this module measures on this thread in the working database it was opened
// in share one drawing context and one extents calculator, rather than each making its own, and a text
// measured again in the same style (every value of the style, the text, raw or not) takes the box it
// measured the first time: a pass that measures many texts opens one. The boxes go on to the next pass
// opened in the same database with a context of the same class, and are dropped by a pass in another or
// when the database goes.
// Texts measured in another working database make their own context as before. Scopes nest: a pass
// opened within one of the same database shares its context and boxes.
class TextMeasuringPass {
public:
    TextMeasuringPass();
    ~TextMeasuringPass();
    TextMeasuringPass(const TextMeasuringPass&) = delete;
    TextMeasuringPass& operator=(const TextMeasuringPass&) = delete;

    // The pass open on this thread, or null.
    static TextMeasuringPass* current();
    // The shared context for that database; null when it is not the pass's own.
    OdGiContext* contextFor(const OdRxObject* database) const;
    // The caller's word that the style stays as it is while this pass lives: texts measured in it under
    // this pass take the number it was given among the kept styles, without its values compared again.
    // Up to four styles are held; nothing without kept boxes.
    void holdStyle(const OdGiTextStyle& style);

    struct Kept;

private:
    friend void MeasureTextSize(OdGePoint2d&, const OdGiTextStyle&, const OdChar*, bool, int, bool, OdGePoint3d*,
                                OdGePoint3d*);

    // The host services in place when the pass opened (they are set at start-up): each text asks them for
    // the working database without the kit's lock.
    OdDbHostAppServices* m_services = nullptr;
    // Held, so that the database cannot go and another take its address while the pass lives.
    OdRxObjectPtr m_database;
    OdGiContextPtr m_context;
    TextMeasuringPass* m_outer;
    std::unique_ptr<Kept> m_ownKept;
    // The pass's own, or the outer pass's for the same database.
    Kept* m_kept = nullptr;
    struct Held {
        const OdGiTextStyle* style = nullptr;
        size_t number = 0;
        uint64_t generation = 0;
    };
    Held m_held[4];
    // The style's number among the kept ones (m_kept set).
    size_t styleNumber(const OdGiTextStyle& style) const;
};
