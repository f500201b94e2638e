// IMAGE entities and their definitions, written through the host's entity lists and dictionaries.
#include <cmath>
#include <cstring>
#include <string>

#include "CResBuf.h"
#include "ImageLoading.h"
#include "Photo.h"
#include "RasterHost.h"
#include "raster/RasterFunctions.h"
#include "sds.h"
#include "ui/gdiplus.h"
#include "win/text.h"

namespace {

constexpr int32_t kOk = 5100;
constexpr int32_t kFailed = -5001;
constexpr double kQuarterTurn = 1.5707963267948966;

// A resolution in dots per inch gives an image's size in inches; `perInch` turns that into drawing
// units. `name` is a string id that goes through `text`, not the text itself.
struct Unit {
    double perInch;
    uint32_t name;
};
// Drawing units per inch and the name's text, by INSUNITS; 0 (unitless) is sized its own way.
constexpr Unit kUnits[21] = {
    {1, 81},         {1, 61},        {1.0 / 12, 62},   {1.0 / 63360, 63}, {25.4, 64},     {2.54, 65},      {0.0254, 66},
    {0.0000254, 67}, {1000000, 68},  {1000, 69},       {1.0 / 36, 70},    {254000000, 71}, {25400000, 72}, {25400, 73},
    {0.254, 74},     {0.00254, 75},  {0.000254, 76},   {2.54e-12, 77},    {1.697885129158332e-13, 78},
    {2.684782118422523e-18, 79},     {8.231579399167167e-19, 80},
};

// A keyword answer is compared with `word` regardless of case, and `insunits` is what then goes
// into INSUNITS. An answer that matches no entry leaves the unit as it was.
struct Keyword {
    const char16_t* word;
    int16_t insunits;
};
constexpr Keyword kUnitKeywords[] = {{u"MM", 4},   {u"Centimeter", 5}, {u"Meter", 6}, {u"Kilometer", 7}, {u"Inch", 1},
                                     {u"Foot", 2}, {u"Yard", 10},      {u"MILe", 3},  {u"Unitless", 0}};

// On false `value` is left untouched, so each caller has its own fallback: default size 1 by 1
// when the user picks the size, the given size as width when it is supplied, and 1 for the raster
// variables.
bool insunits(int16_t& value)
{
    sds_resbuf rb{};
    if (sds_getvar(u"INSUNITS", &rb) != RTNORM || rb.restype != RTSHORT) return false;
    value = rb.resval.rint;
    return true;
}

std::u16string text(uint32_t id) { return RasterUiString(id); }

// The text with its one "%ls" (or "%s") replaced by the value.
std::u16string withValue(std::u16string format, const std::u16string& value)
{
    // "%ls" is looked for first and only one placeholder is replaced. The value goes in as plain
    // text, so a percent sign inside it is not read as a format here. A format without a
    // placeholder comes back unchanged.
    for (const char16_t* placeholder : {u"%ls", u"%s"}) {
        const size_t at = format.find(placeholder);
        if (at != std::u16string::npos) return format.replace(at, std::char_traits<char16_t>::length(placeholder), value);
    }
    return format;
}

void cannotAttach(const std::u16string& path) { sds_printf(u"\nCan not attach %ls.", path.c_str()); }

void polar(const double* from, double angle, double distance, double* to) { sds_polar(from, angle, distance, to); }

// The rubber band: four vectors, each after the colour 256.
sds_resbuf* rubberBand(const sds_point p[4])
{
    // `tail` points at the link to fill next. After each vector it walks to the end of the chain,
    // so the next one is appended rather than overwriting. The order 0, 1, 2, 3, 0 closes the
    // outline. The caller must release the list with sds_relrb.
    sds_resbuf* head = nullptr;
    sds_resbuf** tail = &head;
    const int order[5] = {0, 1, 2, 3, 0};
    for (int i = 0; i < 4; ++i) {
        *tail = sds_buildlist(RTSHORT, 256, RTPOINT, p[order[i]], RTPOINT, p[order[i + 1]], 0);
        while (*tail) tail = &(*tail)->rbnext;
    }
    return head;
}

void eraseReactor(const sds_name reactor)
{
    // A name of two zeros means no entity was made, so there is nothing to delete.
    if (reactor[0] || reactor[1]) sds_entdel(reactor);
}

// The definition's key: the image name, or the file name without folder and extension.
std::u16string keyOf(const std::u16string& imageName, const std::u16string& path)
{
    // A given image name is used as it is, cut to 259 characters. Otherwise only the last dot ends
    // the name: "C:\img\plan.v2.png" gives "plan.v2".
    if (!imageName.empty()) return imageName.substr(0, 259);
    const size_t slash = path.find_last_of(u"\\/:");
    std::u16string name = slash == std::u16string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of(u'.');
    if (dot != std::u16string::npos) name.resize(dot);
    return name;
}

// Replaces the text of a list's group with a copy of `value`, freeing the old one.
void setText(sds_resbuf* rb, const std::u16string& value)
{
    // The copy is made before the old string is freed, so a failed allocation throws with the list
    // still holding a valid string. The extra element is the terminator.
    auto* copy = static_cast<char16_t*>(std::malloc((value.size() + 1) * sizeof(char16_t)));
    if (!copy) throw std::bad_alloc();
    std::memcpy(copy, value.c_str(), (value.size() + 1) * sizeof(char16_t));
    sds_free(rb->resval.rstring);
    rb->resval.rstring = copy;
}

sds_resbuf* group(sds_resbuf* list, int code)
{
    // Returns the first match only, which matters for codes that repeat in a list, such as 100 or
    // 14. The result points into the list and lives no longer than it does.
    for (sds_resbuf* rb = list; rb; rb = rb->rbnext)
        if (rb->restype == code) return rb;
    return nullptr;
}

}  // namespace

// 254 dots per inch give 0.1 mm. The test against 1e-4 keeps a missing resolution from dividing by
// zero.
double PixelSizeOf(double resolution) { return std::fabs(resolution) < 1e-4 ? 1.0 / 180 : 25.4 / resolution; }

// The two numberings differ: inches are 1 in INSUNITS and 5 here. Values 11 to 20 are the same in
// both. Millimetres (4), unitless (0) and anything out of range end up as 1.
int16_t RasterUnitsOf(int32_t units)
{
    switch (units) {
    case 1: return 5;
    case 2: return 6;
    case 3: return 8;
    case 5: return 2;
    case 6: return 3;
    case 7: return 4;
    case 8: return 9;
    case 9: return 10;
    case 10: return 7;
    default: return units >= 11 && units <= 20 ? static_cast<int16_t>(units) : 1;
    }
}

// Works in the current UCS throughout and converts the corners to world coordinates only at the
// end, because the prompts take and return UCS points. On a cancel the corner arrays may already
// be partly written, so callers must not use them unless the result is 5100.
int32_t PlaceImageInteractively(const PlacementParams& params, double* p0, double* p1, double* p2, double* p3)
{
    // Must be read first: `p3` brings the aspect in and is overwritten with a corner below.
    double aspect = p3[0];
    // 1. The insertion point.
    if (params.pickInsertion) {
        sds_point picked{};
        const int32_t rc = sds_getpoint(nullptr, text(2).c_str(), picked);
        // Enter without a point places the image at the UCS origin; a cancel or any other result
        // ends the placement.
        if (rc == RTNONE) {
            p0[0] = p0[1] = p0[2] = 0;
        } else if (rc == RTNORM) {
            std::memcpy(p0, picked, sizeof picked);
            sds_printf(u"\n%lf,%lf,%lf", p0[0], p0[1], p0[2]);
        } else {
            return kFailed;
        }
    } else {
        std::memcpy(p0, params.insertion, sizeof(sds_point));
    }
    const double pw = params.pixelWidth, ph = params.pixelHeight;
    // While the rotation is still to be picked, the first corners are laid out unrotated.
    const double angle = params.pickRotation ? 0 : params.rotation;
    double width = 0;
    if (params.pickSize) {
        // 2. The width asked for, in drawing units or as a scale of the default size.
        if (std::fabs(float(params.xResolution)) < 1e-5f || std::fabs(float(params.yResolution)) < 1e-5f) {
            // Without a usable resolution there is no default size to scale, so the distance
            // entered is the width itself, and Enter gives 1.
            double d = 1;
            const int32_t rc = sds_getdist(p0, text(117).c_str(), &d);
            if (rc == RTNONE) d = 1;
            else if (rc != RTNORM) return kFailed;
            width = d;
        } else {
            // Runs again after a zero scale or a change of unit. INSUNITS is read afresh on each
            // pass, so the default size shown and used follows the unit just chosen.
            for (;;) {
                int16_t units = 0;
                double defaultWidth = 1, defaultHeight = 1;
                std::u16string name;
                if (insunits(units)) {
                    const double f = units >= 0 && units <= 20 ? kUnits[units].perInch : 1;
                    if (units >= 0 && units <= 20) name = text(kUnits[units].name);
                    // 600 pixels at 300 dots per inch are 2 inches: 2 units in an inch drawing,
                    // 50.8 in a millimetre one.
                    defaultWidth = pw / params.xResolution * f;
                    defaultHeight = ph / params.yResolution * f;
                    // Unitless drawings have no physical scale, so the default width is 1 and the
                    // height follows from the proportions: 800 by 600 at equal resolutions gives
                    // 0.75.
                    if (units == 0) {
                        defaultWidth = 1;
                        defaultHeight = (ph / params.yResolution) / (pw / params.xResolution);
                    }
                }
                sds_printf(text(60).c_str(), defaultWidth, defaultHeight, name.c_str());
                sds_initget(0, text(82).c_str());
                double d = 1;
                const int32_t rc = sds_getdist(p0, text(3).c_str(), &d);
                if (rc == RTNORM || rc == RTNONE) {
                    if (rc == RTNONE) d = 1;
                    // A zero scale would collapse all four corners into one point, so it is
                    // refused and asked for again. A negative one passes.
                    if (std::fabs(d) < 1e-15) {
                        sds_printf(text(138).c_str());
                        continue;
                    }
                    width = d * defaultWidth;
                    break;
                }
                if (rc != RTKWORD) return kFailed;
                // The drawing's unit, then the size again.
                sds_initget(0, text(84).c_str());
                char16_t answer[64] = {};
                const int32_t krc = sds_getkword(withValue(text(83), name).c_str(), answer, 64);
                if (krc != RTNORM && krc != RTNONE) return kFailed;
                // Enter or an unknown word keeps the current unit, which is then simply written
                // back.
                int16_t chosen = units;
                for (const Keyword& k : kUnitKeywords)
                    if (krc == RTNORM && win::compareNoCase(answer, k.word) == 0) chosen = k.insunits;
                sds_resbuf value{};
                value.restype = RTSHORT;
                value.resval.rint = chosen;
                sds_setvar(u"INSUNITS", &value);
            }
        }
    } else if (params.pickRotation) {
        // The given size is taken directly as the width in drawing units; `height` is not looked
        // at here, so the image keeps its own aspect.
        width = params.size;
    } else if (params.height == 0) {
        // 3. The size is a scale.
        int16_t units = 0;
        if (!insunits(units)) {
            width = params.size;
        } else if (std::fabs(params.xResolution) >= 1e-5 && std::fabs(params.yResolution) >= 1e-5) {
            const double f = units >= 0 && units <= 20 ? kUnits[units].perInch : 1;
            // With size 2, an image 600 pixels wide at 300 dots per inch becomes 4 units wide in
            // an inch drawing. Unitless drawings count a pixel as one unit, giving 1200.
            width = units == 0 ? pw * params.size : pw / params.xResolution * f * params.size;
        } else {
            width = pw * params.size;
        }
    } else {
        width = params.size;
        // Width and height are both given, so their ratio replaces the image's own and may stretch
        // it. A width near 0 keeps the old aspect instead of dividing by it.
        if (std::fabs(params.size) > 1e-6) aspect = params.height / params.size;
    }
    polar(p0, angle, width, p1);
    polar(p1, angle + kQuarterTurn, width * aspect, p2);
    polar(p0, angle + kQuarterTurn, width * aspect, p3);

    // 4. The rotation, with a rubber band at angle 0.
    sds_resbuf* band = nullptr;
    double turn = params.rotation;
    if (params.pickRotation) {
        sds_point corners[4];
        std::memcpy(corners[0], p0, sizeof(sds_point));
        polar(p0, 0, width, corners[1]);
        polar(corners[1], kQuarterTurn, width * aspect, corners[2]);
        polar(p0, kQuarterTurn, width * aspect, corners[3]);
        band = rubberBand(corners);
        // Colours above 255 draw in XOR ink, so drawing the same vectors a second time removes
        // them. Each way out below must therefore draw the band once more before releasing it.
        sds_grvecs(band, nullptr);
        const int32_t rc = sds_getangle(p0, text(4).c_str(), &turn);
        if (rc == RTNONE) {
            turn = 0;
        } else if (rc != RTNORM) {
            sds_grvecs(band, nullptr);
            sds_relrb(band);
            return kFailed;
        }
    } else {
        // The distance is never negative, so a negative size ends up as its absolute value when
        // the rotation is given.
        width = sds_distance(p0, p1);
    }
    // The final corners. From (0,0) with width 4, aspect 0.75 and a quarter turn, they are (0,4),
    // (-3,4) and (-3,0).
    polar(p0, turn, width, p1);
    polar(p1, turn + kQuarterTurn, width * aspect, p2);
    polar(p0, turn + kQuarterTurn, width * aspect, p3);
    if (band) {
        sds_grvecs(band, nullptr);
        sds_relrb(band);
    }
    // 6. From the current UCS to the world.
    sds_resbuf ucs{}, world{};
    ucs.restype = world.restype = RTSHORT;
    ucs.resval.rint = 1;
    world.resval.rint = 0;
    for (double* p : {p0, p1, p2, p3}) {
        // A separate result keeps the corner intact if the conversion fails; it then stays in UCS
        // coordinates. The 0 before `w` marks a point, not a displacement.
        sds_point w;
        if (sds_trans(p, &ucs, &world, 0, w) == RTNORM) std::memcpy(p, w, sizeof w);
    }
    return kOk;
}

int32_t EnsureRasterVariables()
{
    sds_name nod{};
    if (sds_namedobjdict(nod) != RTNORM) return kFailed;
    // A drawing that already has the record keeps it unchanged, so this can be called on every
    // attach.
    if (sds_resbuf* found = sds_dictsearch(nod, u"ACAD_IMAGE_VARS", 0)) {
        sds_relrb(found);
        return kOk;
    }
    int16_t units = 0;
    const int mapped = insunits(units) ? RasterUnitsOf(units) : 1;
    sds_resbuf* list = sds_buildlist(RTDXF0, u"RASTERVARIABLES", 102, u"{ACAD_REACTORS", 330, nod, 102, u"}", 70, 1,
                                     71, 1, 72, mapped, 90, 2, 0);
    CResBuf owner(list);
    sds_name vars{};
    // sds_entmakex creates an object without an owner, so the entry added to the named object
    // dictionary below is what ties it to the drawing.
    if (!list || sds_entmakex(list, vars) != RTNORM || (!vars[0] && !vars[1])) return kFailed;
    return sds_dictadd(nod, u"ACAD_IMAGE_VARS", vars) == RTNORM ? kOk : kFailed;
}

int32_t EnsureImageDictionary(int64_t* dictionary)
{
    sds_name nod{};
    if (sds_namedobjdict(nod) != RTNORM) return kFailed;
    if (sds_resbuf* found = sds_dictsearch(nod, u"ACAD_IMAGE_DICT", 0)) {
        CResBuf entry(found);
        // The search returns the found dictionary's own entity list, whose group -1 is its name;
        // `entry` releases that list.
        return entry.GetValue(-1, dictionary, true) == RTNORM ? kOk : kFailed;
    }
    sds_resbuf* list = sds_buildlist(RTDXF0, u"DICTIONARY", 102, u"{ACAD_REACTORS", 330, nod, 102, u"}", 0);
    CResBuf owner(list);
    if (!list || sds_entmakex(list, dictionary) != RTNORM) return kFailed;
    return sds_dictadd(nod, u"ACAD_IMAGE_DICT", dictionary) == RTNORM ? kOk : kFailed;
}

int32_t MakeImageDefReactor(int64_t* reactor)
{
    sds_resbuf* list = sds_buildlist(RTDXF0, u"IMAGEDEF_REACTOR", 90, 2, 0);
    CResBuf owner(list);
    if (!list || sds_entmakex(list, reactor) != RTNORM) return kFailed;
    return reactor[0] || reactor[1] ? kOk : kFailed;
}

int32_t SetReactorOwner(const int64_t* reactor, const int64_t* image)
{
    // A handle has at most 16 hexadecimal digits, plus the terminator.
    char16_t handle[17] = {};
    if (sds_enthandle_s(reactor, handle, 17) != RTNORM) return kFailed;
    // The reactor is identified by its handle in group 5, and 330 points it at the image. This can
    // only run once the image exists, hence the separate step after both were made.
    sds_resbuf* list = sds_buildlist(5, handle, 90, 2, 330, image, 0);
    CResBuf owner(list);
    return list && sds_entmod_ex(list, 0) == RTNORM ? kOk : kFailed;
}

int32_t FindOrMakeImageDef(int64_t* definition, const double* pixelSize, const double* pixels,
                           const std::u16string& imageName, const std::u16string& path, const int64_t* dictionary)
{
    const std::u16string key = keyOf(imageName, path);
    // An existing entry under this key is used as it stands: the path, pixel count and pixel size
    // passed in are then ignored, and several images can share one definition.
    if (sds_resbuf* found = sds_dictsearch(dictionary, key.c_str(), 0)) {
        CResBuf entry(found);
        return entry.GetValue(-1, definition, true) == RTNORM ? kOk : kFailed;
    }
    sds_resbuf* list = sds_buildlist(RTDXF0, u"IMAGEDEF", 100, u"AcDbRasterImageDef", 90, 0, 1, path.c_str(), 10,
                                     pixels, 11, pixelSize, 280, 1, 281, 0, 0);
    CResBuf owner(list);
    if (!list || sds_entmakex(list, definition) != RTNORM) return kFailed;
    if (sds_resbuf* again = sds_dictsearch(dictionary, key.c_str(), 0)) {
        sds_relrb(again);
        return kOk;
    }
    return sds_dictadd(dictionary, key.c_str(), definition) == RTNORM ? kOk : kFailed;
}

int32_t CMirenPhoto::Attach(RasterNewRequest* request)
{
    std::u16string stored, load, imageName;
    int16_t flags = 7;
    PlacementParams place;
    if (request) {
        // Cleared first and set only at the very end, so the caller sees a zero name after any
        // failure.
        request->newEntity[0] = request->newEntity[1] = 0;
        stored = request->storedPath ? request->storedPath : u"";
        // Two paths with different jobs: `load` is opened for the pixels, `stored` is written into
        // the definition and shown in messages. Without a load path they are the same.
        load = request->loadPath && *request->loadPath ? request->loadPath : stored;
        imageName = request->imageName ? request->imageName : u"";
        flags = request->displayFlags;
        place.pickInsertion = request->pickInsertion, place.pickSize = request->pickSize,
        place.pickRotation = request->pickRotation;
        place.insertion[0] = request->insertionX, place.insertion[1] = request->insertionY,
        place.insertion[2] = request->insertionZ;
        place.size = request->size, place.height = request->height, place.rotation = request->rotation;
    } else {
        // Asked for until it is found or the user gives up.
        for (;;) {
            std::u16string answer(4096, u'\0');
            // The 1 lets the answer contain spaces, so Enter alone ends it, as file paths need.
            if (sds_getstring(1, text(32).c_str(), answer.data(), 4096) != RTNORM) return kFailed;
            answer.resize(std::char_traits<char16_t>::length(answer.c_str()));
            std::u16string resolved;
            if (ResolveImageFile(answer.c_str(), resolved)) {
                stored = load = resolved;
                break;
            }
            sds_printf(text(33).c_str());
        }
    }

    bool owned = false;
    Gdiplus::Bitmap* bitmap = LoadGdiplusBitmap(load.c_str(), &owned);
    const bool usable = bitmap && bitmap->GetLastStatus() == Gdiplus::Ok;
    place.pixelWidth = usable ? static_cast<int32_t>(bitmap->GetWidth()) : 0;
    place.pixelHeight = usable ? static_cast<int32_t>(bitmap->GetHeight()) : 0;
    // Size and resolution are copied out before the bitmap is deleted. It is deleted only when the
    // loader handed over ownership.
    if (usable) {
        place.xResolution = bitmap->GetHorizontalResolution();
        place.yResolution = bitmap->GetVerticalResolution();
    }
    if (owned) delete bitmap;
    if (place.pixelWidth == 0 || place.pixelHeight == 0) {
        cannotAttach(stored);
        return kFailed;
    }
    const double w = place.pixelWidth, h = place.pixelHeight;
    // `p3` carries the aspect into the placement: 800 by 600 pixels gives 0.75.
    sds_point p0{}, p1{}, p2{}, p3{h / w, 0, 0};
    if (PlaceImageInteractively(place, p0, p1, p2, p3) != kOk) {
        cannotAttach(stored);
        return kFailed;
    }
    EnsureRasterVariables();
    sds_name dictionary{};
    if (EnsureImageDictionary(dictionary) != kOk) return kFailed;
    RasterImageInfo info{};
    RasterGetImageInfo(load.c_str(), &info);

    const sds_point pixelSize{PixelSizeOf(place.xResolution), PixelSizeOf(place.yResolution), 0};
    // The entity stores the step of one pixel along each edge, not the whole edge: 8 units across
    // 800 pixels gives a length of 0.01. Taken from the world corners, `u` and `v` also hold the
    // rotation.
    const sds_point u{(p1[0] - p0[0]) / w, (p1[1] - p0[1]) / w, (p1[2] - p0[2]) / w};
    const sds_point v{(p3[0] - p0[0]) / h, (p3[1] - p0[1]) / h, (p3[2] - p0[2]) / h};
    const sds_point size{w, h, 0};
    sds_name reactor{}, definition{};
    if (MakeImageDefReactor(reactor) != kOk) return kFailed;
    // From here a failure leaves no reactor that no image owns.
    if (FindOrMakeImageDef(definition, pixelSize, size, imageName, stored, dictionary) != kOk) {
        eraseReactor(reactor);
        return kFailed;
    }
    // Clip corners count from pixel centres, so the full image of 800 by 600 runs from -0.5, -0.5
    // to 799.5, 599.5.
    const sds_point first{-0.5, -0.5, 0}, last{w - 0.5, h - 0.5, 0};
    sds_resbuf* list = sds_buildlist(RTDXF0, u"IMAGE", 100, u"AcDbEntity", 100, u"AcDbRasterImage", 90, 0, 10, p0,
                                     11, u, 12, v, 13, size, 340, definition, 70, int(flags), 280, 0, 281, 50, 282,
                                     50, 283, 0, 71, 1, 91, 2, 14, first, 14, last, 0);
    CResBuf owner(list);
    sds_name image{};
    if (!list || sds_entmakex(list, image) != RTNORM) {
        cannotAttach(stored);
        eraseReactor(reactor);
        return kFailed;
    }
    if (SetReactorOwner(reactor, image) != kOk) {
        eraseReactor(reactor);
        return kFailed;
    }
    if (request) request->newEntity[0] = image[0], request->newEntity[1] = image[1];
    return kOk;
}

int32_t CMirenPhoto::UpdateFromFile(RasterFrameRequest* request)
{
    std::u16string resolved;
    if (!request || !ResolveImageFile(request->path, resolved)) return kFailed;
    Gdiplus::GpBitmap* bitmap = nullptr;
    if (Gdiplus::GdipCreateBitmapFromFile(resolved.c_str(), &bitmap) != Gdiplus::Ok || !bitmap) return kFailed;
    double w = bitmap->GetWidth(), h = bitmap->GetHeight();
    // An empty size is replaced by 1 by 1, so no zero dimension reaches the entity or its
    // definition.
    if (w == 0 || h == 0) w = h = 1;
    const double pixel = PixelSizeOf(bitmap->GetHorizontalResolution());
    delete bitmap;

    sds_resbuf* imageList = sds_entget(request->entity);
    // `imageOwner` and `defOwner` release the lists on every return. The pointers found by `group`
    // point into them, so the edits below change the lists in place.
    CResBuf imageOwner(imageList);
    sds_resbuf* size = group(imageList, 13);
    sds_resbuf* def = group(imageList, 340);
    if (!size || !def) return kFailed;
    sds_resbuf* defList = sds_entget(def->resval.rlname);
    CResBuf defOwner(defList);
    sds_resbuf* file = group(defList, 1);
    sds_resbuf* pixels = group(defList, 10);
    sds_resbuf* pixelSize = group(defList, 11);
    if (!file || !pixels || !pixelSize) return kFailed;
    // Only the pixel count in group 13 changes on the IMAGE. Its pixel steps in groups 11 and 12
    // stay, so going from 800 to 1600 pixels across doubles the drawn width.
    size->resval.rpoint[0] = w, size->resval.rpoint[1] = h, size->resval.rpoint[2] = 0;
    // The path is stored as the request gave it, while the resolved one only served to open the
    // file.
    setText(file, request->path);
    pixels->resval.rpoint[0] = w, pixels->resval.rpoint[1] = h, pixels->resval.rpoint[2] = 0;
    pixelSize->resval.rpoint[0] = pixelSize->resval.rpoint[1] = pixel, pixelSize->resval.rpoint[2] = 0;
    // The definition is written first; if that fails, the IMAGE is left as it was.
    if (sds_entmod_ex(defList, 1) != RTNORM) return kFailed;
    return sds_entmod_ex(imageList, 1) == RTNORM ? kOk : kFailed;
}
