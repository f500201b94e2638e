/*
 * Reads and edits the images of the current drawing as linked lists of group-coded items. An
 * operation fetches the object's list by its two-word name, checks the type or finds the groups it
 * needs, changes them in place and writes the list back; a failed check returns before that write,
 * so the object stays as it was. No list is kept between calls, so each call reads the object
 * anew. The image dictionary gives names and definitions, and the definitions' reactors lead on to
 * the placed images.
 */
#include "ImageObjects.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "CResBuf.h"
#include "RasterEngineBinding.h"
#include "sds_app.h"
#include "win/text.h"

namespace {

constexpr int32_t kOk = 5100;
constexpr int32_t kFailed = -5001;

bool isEmptyName(const int64_t* name) { return !name || (name[0] == 0 && name[1] == 0); }

// The object's list; an empty holder for no object.
sds_resbuf* listOf(const int64_t* object) { return isEmptyName(object) ? nullptr : sds_entget(object); }

// A list without a type item gives an empty text, which equals none of the type names asked for
// here; an object that cannot be read therefore fails the type tests like one of another type.
std::u16string typeOf(const CResBuf& list)
{
    const sds_resbuf* rb = list.Find(0);
    if (!rb) rb = list.Find(RTDXF0);
    if (!rb || !rb->resval.rstring) return {};
    return std::u16string(rb->resval.rstring).substr(0, 255);
}

bool sameType(const CResBuf& list, const char16_t* type) { return type && win::compareNoCase(typeOf(list), type) == 0; }

void copyName(int64_t* to, const int64_t* from)
{
    to[0] = from[0];
    to[1] = from[1];
}

double length(const double v[3]) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// GetImageVariables makes the object when it is missing, so a first setting also creates it.
int32_t setVariable(int code, int16_t value)
{
    CResBuf vars(GetImageVariables());
    sds_resbuf* item = vars.Find(code);
    if (!item) return kFailed;
    item->resval.rint = value;
    return sds_entmod(vars.Head()) == RTNORM ? kOk : kFailed;
}

int16_t getVariable(int code)
{
    CResBuf vars(GetImageVariables());
    const sds_resbuf* item = vars.Find(code);
    return item ? item->resval.rint : 0;
}

}  // namespace

int32_t CollectImageInstances(std::vector<ImageInstanceRecord>& records)
{
    sds_name nod{};
    if (sds_namedobjdict(nod) != RTNORM) return kFailed;
    CResBuf dictionary(sds_dictsearch(nod, u"ACAD_IMAGE_DICT", 0));
    if (!dictionary.Head()) return 0;
    records.clear();
    for (const sds_resbuf* rb = dictionary.Head(); rb; rb = rb->rbnext) {
        // An entry is a name item (3) followed by the item holding the definition's object name; a
        // name at the very end has no partner and is passed over.
        if (rb->restype != 3 || !rb->rbnext) continue;
        const std::u16string name = std::u16string(rb->resval.rstring ? rb->resval.rstring : u"").substr(0, 1023);
        rb = rb->rbnext;
        CResBuf definition(listOf(rb->resval.rlname));
        if (!sameType(definition, u"IMAGEDEF")) continue;
        for (const sds_resbuf* item = definition.Head(); item; item = item->rbnext) {
            // A 330 of the definition may also point to something that is no reactor, so the type
            // is checked before that object's own 330 is taken for the image. A definition placed
            // three times gives three records with the same name.
            if (item->restype != 330) continue;
            CResBuf reactor(listOf(item->resval.rlname));
            if (!sameType(reactor, u"IMAGEDEF_REACTOR")) continue;
            const sds_resbuf* owner = reactor.Find(330);
            // An erased image keeps its reactor on the definition: it is no instance any more.
            if (!owner || !sds_isvalid(owner->resval.rlname)) continue;
            ImageInstanceRecord record;
            record.name = name;
            copyName(record.entity, owner->resval.rlname);
            records.push_back(record);
        }
    }
    return static_cast<int32_t>(records.size());
}

// Example: "A,,B C," gives "A" and "B C". The second comma stands right at the start position and
// adds nothing; after the last one the start equals the length 7, so one empty round ends the
// loop.
int32_t SplitNameList(const std::u16string& text, std::vector<std::u16string>& names)
{
    names.clear();
    size_t start = 0;
    while (start <= text.size()) {
        const size_t comma = std::min(text.find(u',', start), text.size());
        if (comma > start) names.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return static_cast<int32_t>(names.size());
}

int32_t AskNameList(const char16_t* prompt, std::vector<std::u16string>& names)
{
    char16_t answer[1024] = {};
    names.clear();
    if (sds_getstring(0, prompt, answer, 1024) != RTNORM) return 0;
    const std::u16string text = win::toUpper(answer);
    return text.empty() ? 0 : SplitNameList(text, names);
}

bool MatchImageName(const std::u16string& name, const std::u16string& pattern)
{
    return sds_wcmatch(win::toUpper(name).c_str(), win::toUpper(pattern).c_str()) == RTNORM;
}

int32_t GetImageFilePath(const int64_t* object, char16_t* buffer, int32_t size)
{
    if (!buffer || size < 1) return kFailed;
    CResBuf list(listOf(object));
    if (sameType(list, u"IMAGE")) {
        const sds_resbuf* definition = list.Find(340);
        // An image holds only a reference (340) to its definition; the second call then meets an
        // IMAGEDEF and reads the path from group 1.
        return definition ? GetImageFilePath(definition->resval.rlname, buffer, size) : kFailed;
    }
    if (!sameType(list, u"IMAGEDEF")) return kFailed;
    const sds_resbuf* path = list.Find(1);
    if (!path || !path->resval.rstring) return kFailed;
    int32_t n = 0;
    // One place is kept for the terminator: with size 5, "C:\a.png" becomes "C:\a". A cut path
    // still returns 5100.
    for (; n < size - 1 && path->resval.rstring[n]; ++n) buffer[n] = path->resval.rstring[n];
    buffer[n] = 0;
    return kOk;
}

bool IsNearlyEqual(double a, double b, double t)
{
    // With b at or near 0 the quotient is of no use, so both values are held against t itself.
    // Otherwise t is relative: 200.1 and 200 with t 0.001 give 1.0005 and are near.
    if (std::fabs(b) <= t) return std::fabs(a) <= t;
    return std::fabs(a / b - 1) <= t;
}

bool IsObjectOfType(const int64_t* object, const char16_t* type)
{
    CResBuf list(listOf(object));
    return sameType(list, type);
}

bool IsImageShown(const int64_t* image)
{
    int16_t flags = 0;
    return GetImageFlags(image, flags) == kOk && (flags & 1) != 0;
}

int32_t SetImageShown(const int64_t* image, bool shown)
{
    CResBuf list(listOf(image));
    sds_resbuf* flags = list.Find(70);
    if (!flags) return kFailed;
    const int16_t now = static_cast<int16_t>(shown ? flags->resval.rint | 1 : flags->resval.rint & ~1);
    if (now == flags->resval.rint) return kOk;
    flags->resval.rint = now;
    return list.WriteBack(0) == RTNORM ? kOk : kFailed;
}

int32_t GetImageFlags(const int64_t* image, int16_t& flags)
{
    CResBuf list(listOf(image));
    return list.GetValue(70, &flags, true) == RTNORM ? kOk : kFailed;
}

int32_t SetImageTransparency(const int64_t* image, int16_t value)
{
    CResBuf list(listOf(image));
    sds_resbuf* flags = list.Find(70);
    if (!flags) return kFailed;
    flags->resval.rint = static_cast<int16_t>((flags->resval.rint & ~8) | (value & 8));
    return list.WriteBack(0) == RTNORM ? kOk : kFailed;
}

int32_t RedrawCurrentDrawing(int32_t mode)
{
    sds_name last = {0, 0};
    if (sds_entlast(last) != RTNORM || isEmptyName(last)) {
        last[0] = last[1] = 0;
        sds_tblobjname(u"LAYER", u"0", last);
    }
    const sds_name drawing = {0, last[1]};
    return sds_redraw(drawing, mode);
}

int32_t SetImageDisplay(const int64_t* image, int16_t value, int16_t mask, int16_t brightness, int16_t contrast,
                        int16_t fade)
{
    CResBuf list(listOf(image));
    sds_resbuf *flags = list.Find(70), *b = list.Find(281), *c = list.Find(282), *f = list.Find(283);
    // Each value goes into its own group, whatever order the list holds them in.
    if (!flags || !b || !c || !f) return kFailed;
    // The mask says which old bits are dropped before value is added: flags 14 with mask 9 and
    // value 1 keep 6 and become 7, shown and not transparent. Bits of value outside the mask are
    // set as well.
    flags->resval.rint = static_cast<int16_t>(value | (flags->resval.rint & ~mask));
    b->resval.rint = brightness;
    c->resval.rint = contrast;
    f->resval.rint = fade;
    return list.WriteBack(0) == RTNORM ? kOk : kFailed;
}

int32_t SetImageSizeAndRotation(const int64_t* image, double width, double height, double rotation)
{
    CResBuf list(listOf(image));
    if (ApplyImageSizeAndRotation(list.Head(), width, height, rotation) != kOk) return kFailed;
    return list.WriteBack(0) == RTNORM ? kOk : kFailed;
}

// Groups 11 and 12 are the edge vectors of one pixel and 13 the size in pixels, so the image's
// extent is changed through the pixel vectors alone. The list stays the caller's:
// SetImageSizeAndRotation writes it back afterwards.
int32_t ApplyImageSizeAndRotation(sds_resbuf* image, double width, double height, double rotation)
{
    CResBuf list(image, true);
    sds_resbuf *u = list.Find(11), *v = list.Find(12), *size = list.Find(13);
    if (!u || !v || !size) return kFailed;
    const double w = size->resval.rpoint[0], h = size->resval.rpoint[1];
    // An image without pixels has no pixel to size.
    if (!(w > 0) || !(h > 0)) return kFailed;
    const sds_point origin{0, 0, 0};
    const double current = sds_angle(origin, u->resval.rpoint);
    // The comparison is relative except near 0, where the quotient fails. Angles a full circle
    // apart count as turned: -1.5708 against a current 4.7124 gives a turn of -6.2832, which
    // brings the vectors back to where they were, but for rounding.
    const bool turned = std::fabs(current) < 1e-4 ? std::fabs(rotation) > 1e-4 : std::fabs(rotation / current - 1) > 1e-4;
    if (turned) {
        // Both edges turn about z by the same angle: a mirrored image stays mirrored, one standing upright
        // stays upright.
        const double turn = rotation - current, c = std::cos(turn), s = std::sin(turn);
        for (double* p : {u->resval.rpoint, v->resval.rpoint}) {
            // Both old coordinates are kept, since the second line needs x after p[0] has changed.
            // A quarter turn takes (0.5, 0) to (0, 0.5); z is left alone.
            const double x = p[0], y = p[1];
            p[0] = c * x - s * y;
            p[1] = s * x + c * y;
        }
    }
    auto scaleTo = [](double* p, double want) {
        const double l = length(p);
        if (l == 0) return;
        for (int i = 0; i < 3; ++i) p[i] *= want / l;
    };
    // The wanted extent is divided by the pixel count: an image of 200 by 100 pixels made 50 wide
    // and 20 high gets pixel vectors of length 0.25 and 0.2.
    scaleTo(u->resval.rpoint, width / w);
    scaleTo(v->resval.rpoint, height / h);
    return kOk;
}

int32_t EraseImage(int64_t* image)
{
    if (isEmptyName(image)) return kFailed;
    const int32_t rc = sds_entdel(image);
    // Cleared even when the erase fails: sds_entdel brings back an entity that is already erased,
    // and the empty name stops a second call before it gets there.
    image[0] = image[1] = 0;
    return rc;
}

int16_t IsImageDefinitionLoaded(const int64_t* definition)
{
    CResBuf list(listOf(definition));
    if (!sameType(list, u"IMAGEDEF")) return 0;
    const sds_resbuf* loaded = list.Find(280);
    return loaded ? loaded->resval.rint : 0;
}

bool FindImageByName(const int64_t* dictionary, const std::u16string& name, char16_t* path)
{
    CResBuf images(isEmptyName(dictionary) ? nullptr : sds_dictsearch(dictionary, u"ACAD_IMAGE_DICT", 0));
    for (const sds_resbuf* rb = images.Head(); rb; rb = rb->rbnext) {
        if (rb->restype != 3 || !rb->rbnext || !rb->resval.rstring) continue;
        if (win::compareNoCase(rb->resval.rstring, name) != 0) continue;
        // The name was found, so the result is true even when the definition's file cannot be
        // read; the path is then empty. Without a match the buffer is not touched.
        if (path && GetImageFilePath(rb->rbnext->resval.rlname, path, 260) != kOk) path[0] = 0;
        return true;
    }
    return false;
}

sds_resbuf* GetImageVariables()
{
    sds_name nod{};
    if (sds_namedobjdict(nod) != RTNORM) return nullptr;
    if (sds_resbuf* found = sds_dictsearch(nod, u"ACAD_IMAGE_VARS", 0)) return found;
    // The new object names the named-object dictionary as its reactor, between the two 102 items.
    // It is made first without an owner and only sds_dictadd puts it under its key, where the next
    // call finds it.
    CResBuf made(sds_buildlist(RTDXF0, u"RASTERVARIABLES", 102, u"{ACAD_REACTORS", 330, nod, 102, u"}", 70, 1, 71, 1,
                               72, 1, 90, 2, 0));
    sds_name vars{};
    if (!made.Head() || sds_entmakex(made.Head(), vars) != RTNORM || isEmptyName(vars)) return nullptr;
    if (sds_dictadd(nod, u"ACAD_IMAGE_VARS", vars) != RTNORM) return nullptr;
    // Read again from the host because this list carries the object's own name, which sds_entmod
    // needs in setVariable and the built list lacks.
    return sds_entget(vars);
}

int32_t SetImageFrameSetting(int16_t value) { return setVariable(70, value); }
int32_t SetImageQualitySetting(int16_t value) { return setVariable(71, value); }
int16_t GetImageFrameSetting() { return getVariable(70); }
int16_t GetImageQualitySetting() { return getVariable(71); }

namespace {

int32_t loadDefinition(const int64_t* definition, int16_t mode)
{
    if (!IsObjectOfType(definition, u"IMAGEDEF")) return kFailed;
    const int32_t rc = sds_imageLoad(definition, mode);
    if (mode == 2) return rc;
    // Fetched after the load call, so that the write back starts from the definition as the host
    // then holds it. A reload has already returned and leaves 280 alone.
    CResBuf list(listOf(definition));
    sds_resbuf* loaded = list.Find(280);
    if (loaded && loaded->resval.rint != mode) {
        loaded->resval.rint = mode;
        list.WriteBack(0);
    }
    return rc;
}

}  // namespace

int32_t LoadImageDefinition(const int64_t* definition) { return loadDefinition(definition, 1); }
int32_t UnloadImageDefinition(const int64_t* definition) { return loadDefinition(definition, 0); }
int32_t ReloadImageDefinition(const int64_t* definition) { return loadDefinition(definition, 2); }

int32_t SetItemString(sds_resbuf* item, const std::u16string& text)
{
    if (!item) return kFailed;
    const size_t old = item->resval.rstring ? std::char_traits<char16_t>::length(item->resval.rstring) : 0;
    // Room is judged by the present text, not by the buffer's real size: after 8 characters are
    // replaced by 5, a text of 8 gets a new buffer.
    if (item->resval.rstring && text.size() <= old) {
        std::memcpy(item->resval.rstring, text.c_str(), (text.size() + 1) * sizeof(char16_t));
        return kOk;
    }
    auto* buffer = static_cast<char16_t*>(sds_calloc(text.size() + 1, sizeof(char16_t)));
    if (!buffer) return kFailed;
    std::memcpy(buffer, text.c_str(), (text.size() + 1) * sizeof(char16_t));
    // The old text is freed only once the new buffer exists, so a failed allocation leaves the
    // item unchanged.
    sds_free(item->resval.rstring);
    item->resval.rstring = buffer;
    return kOk;
}

int32_t ChangeDefinitionPath(const int64_t* object, const std::u16string& path)
{
    if (path.empty()) return kOk;
    if (BindRasterEngine() != kOk) return kFailed;
    if (!IsObjectOfType(object, u"IMAGEDEF")) {
        // The path record is the engine's frame request without a context.
        RasterFrameRequest record{};
        record.path = path.c_str();
        copyName(record.entity, object);
        return RasterEngine().entgetModified(&record) ? kOk : kFailed;
    }
    RasterImageInfo info{};
    // The engine reads the file before the definition is touched, so a file it cannot read changes
    // nothing.
    if (!RasterEngine().getImageInfo(path.c_str(), &info)) return kFailed;
    // A file that is found but is no image the engine reads would leave the definition without a size.
    if (info.width == 0 || info.height == 0) return kFailed;
    CResBuf list(listOf(object));
    sds_resbuf* file = list.Find(1);
    sds_resbuf* size = list.Find(10);
    sds_resbuf* pixel = list.Find(11);
    if (!file || !size || !pixel || SetItemString(file, path) != kOk) return kFailed;
    // Millimetres per pixel: 254 dpi gives 0.1. The horizontal resolution serves both directions,
    // so the pixels are entered as square.
    const double s = std::fabs(info.horizontalDpi) <= 1e-4 ? 1.0 / 180.0 : 25.4 / info.horizontalDpi;
    size->resval.rpoint[0] = info.width;
    size->resval.rpoint[1] = info.height;
    size->resval.rpoint[2] = 0;
    pixel->resval.rpoint[0] = s;
    pixel->resval.rpoint[1] = s;
    pixel->resval.rpoint[2] = 0;
    return list.WriteBack(1) == RTNORM ? kOk : kFailed;
}
