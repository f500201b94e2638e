#include "ImageClip.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "CResBuf.h"
#include "ImageObjects.h"
#include "RasterApplication.h"
#include "OvRxModule.h"
#include "sds_app.h"
#include "win/text.h"

namespace {

constexpr int16_t kClipShown = 4;  // display flag: the boundary is used
constexpr double kBoundaryTolerance = 1e-6;
constexpr size_t kFirstRoom = 100;

bool isEmptyName(const int64_t* name) { return !name || (name[0] == 0 && name[1] == 0); }

void setPoint(sds_resbuf* rb, double x, double y, double z)
{
    rb->resval.rpoint[0] = x;
    rb->resval.rpoint[1] = y;
    rb->resval.rpoint[2] = z;
}

void setPoint(sds_resbuf* rb, const ClipVertex& v) { setPoint(rb, v.x, v.y, v.z); }

// The vertex item after `rb` when it is one; a boundary is never written over another group.
sds_resbuf* nextVertex(sds_resbuf* rb) { return rb && rb->rbnext && rb->rbnext->restype == 14 ? rb->rbnext : nullptr; }

// A new vertex item linked in after `rb`.
sds_resbuf* linkVertex(sds_resbuf* rb, const ClipVertex& v)
{
    sds_resbuf* item = sds_newrb(14);
    if (!item) return nullptr;
    setPoint(item, v);
    item->rbnext = rb->rbnext;
    rb->rbnext = item;
    return item;
}

bool near(double a, double b) { return std::fabs(a - b) <= kBoundaryTolerance; }

int32_t keyword(const std::u16string& keywords, const std::u16string& prompt, std::u16string& answer, int32_t capacity)
{
    std::vector<char16_t> buffer(size_t(capacity) + 1, 0);
    sds_initget(0, keywords.c_str());
    const int32_t rc = sds_getkword(prompt.c_str(), buffer.data(), capacity);
    answer = rc == kRasterOk ? std::u16string(buffer.data()) : std::u16string();
    return rc;
}

void redrawImage(const int64_t* image, int32_t mode) { sds_redraw(image, mode); }

// The image flags' bit 4 and clipping state changed, written with update.
bool writeClipState(const int64_t* image, int mode, int16_t state)
{
    CResBuf list(sds_entget(image));
    sds_resbuf* flags = list.Find(70);
    sds_resbuf* clipped = list.Find(280);
    if (!flags || !clipped) return false;
    if (mode > 0) flags->resval.rint = int16_t(flags->resval.rint | kClipShown);
    if (mode < 0) flags->resval.rint = int16_t(flags->resval.rint & ~kClipShown);
    if (state >= 0) clipped->resval.rint = state;
    return list.WriteBack(1) == kRasterOk;
}

// The variables the boundary input changes, and its undo group, for the length of one input.
class BoundaryInput {
public:
    BoundaryInput()
    {
        save(u"CMDECHO", m_cmdecho, 0);
        save(u"UCSICON", m_ucsicon, 2);
        save(u"OSMODE", m_osmode, 0);
        sds_command(RTSTR, u"_.UNDO", RTSTR, u"_GROUP", 0);
    }
    ~BoundaryInput()
    {
        sds_command(RTSTR, u"_.UNDO", RTSTR, u"_END", 0);
        restore(u"CMDECHO", m_cmdecho);
        restore(u"OSMODE", m_osmode);
        restore(u"UCSICON", m_ucsicon);
    }
    BoundaryInput(const BoundaryInput&) = delete;
    BoundaryInput& operator=(const BoundaryInput&) = delete;

private:
    static void save(const char16_t* name, sds_resbuf& saved, int16_t value)
    {
        saved = sds_resbuf{};
        if (sds_getvar(name, &saved) != kRasterOk) saved.restype = 0;
        sds_resbuf set{};
        set.restype = RTSHORT;
        set.resval.rint = value;
        sds_setvar(name, &set);
    }
    static void restore(const char16_t* name, const sds_resbuf& saved)
    {
        if (saved.restype == RTSHORT) sds_setvar(name, &saved);
    }
    sds_resbuf m_cmdecho{}, m_ucsicon{}, m_osmode{};
};

// The image as the current user system sees it, with its insertion point there: picked points are in
// that system, so the image's edges must be too (a turned system turns them).
ImageFrame inUserSystem(const ImageFrame& frame, double origin[3])
{
    sds_resbuf from{}, to{};
    from.restype = RTSHORT;
    from.resval.rint = 0;
    to.restype = RTSHORT;
    to.resval.rint = 1;
    ImageFrame user = frame;
    if (sds_trans(frame.origin, &from, &to, 0, origin) != kRasterOk) {
        std::copy(frame.origin, frame.origin + 3, origin);
        return user;
    }
    if (sds_trans(frame.u, &from, &to, 1, user.u) != kRasterOk || sds_trans(frame.v, &from, &to, 1, user.v) != kRasterOk)
        user = frame;
    return user;
}

}  // namespace

bool GetImageFrame(const int64_t* image, ImageFrame& frame)
{
    if (isEmptyName(image)) return false;
    CResBuf list(sds_entget(image));
    const sds_resbuf* origin = list.Find(10);
    const sds_resbuf* u = list.Find(11);
    const sds_resbuf* v = list.Find(12);
    const sds_resbuf* size = list.Find(13);
    if (!origin || !u || !v || !size) return false;
    ImageFrame f;
    std::copy(origin->resval.rpoint, origin->resval.rpoint + 3, f.origin);
    std::copy(u->resval.rpoint, u->resval.rpoint + 3, f.u);
    std::copy(v->resval.rpoint, v->resval.rpoint + 3, f.v);
    f.width = size->resval.rpoint[0];
    f.height = size->resval.rpoint[1];
    f.depth = size->resval.rpoint[2];
    for (int i = 0; i < 3; ++i) {
        f.corners[0][i] = 0;
        f.corners[1][i] = f.width * f.u[i];
        f.corners[2][i] = f.width * f.u[i] + f.height * f.v[i];
        f.corners[3][i] = f.height * f.v[i];
    }
    frame = f;
    return true;
}

void PixelPosition(const ImageFrame& frame, const double point[3], const double origin[3], double& u, double& v)
{
    const double d[3] = {point[0] - origin[0], point[1] - origin[1], point[2] - origin[2]};
    const double* U = frame.u;
    const double* V = frame.v;
    u = v = 0;
    const double dxy = V[0] * U[1] - V[1] * U[0];
    if (std::fabs(dxy) >= 1e-10) {
        u = (V[0] * d[1] - d[0] * V[1]) / dxy;
        v = (d[0] * U[1] - U[0] * d[1]) / dxy;
    } else {
        // An image in a vertical plane: its x and z components, or y and z for a plane without x extent.
        const double dxz = V[0] * U[2] - V[2] * U[0];
        const double dyz = V[1] * U[2] - V[2] * U[1];
        if (std::fabs(dxz) >= 1e-10) {
            u = (V[0] * d[2] - d[0] * V[2]) / dxz;
            v = (d[0] * U[2] - U[0] * d[2]) / dxz;
        } else if (std::fabs(dyz) >= 1e-10) {
            u = (V[1] * d[2] - d[1] * V[2]) / dyz;
            v = (d[1] * U[2] - U[1] * d[2]) / dyz;
        }
    }
    u = std::clamp(u, 0.0, std::max(frame.width, 0.0));
    v = std::clamp(v, 0.0, std::max(frame.height, 0.0));
}

ClipVertex ClipVertexOf(const ImageFrame& frame, double u, double v) { return {u - 0.5, frame.height - (v + 0.5), 0}; }

bool IsDefaultClipBoundary(const int64_t* image)
{
    CResBuf list(isEmptyName(image) ? nullptr : sds_entget(image));
    const sds_resbuf* size = list.Find(13);
    const sds_resbuf* kind = list.Find(71);
    const sds_resbuf* count = list.Find(91);
    sds_resbuf* first = list.Find(14);
    const sds_resbuf* second = nextVertex(first);
    if (!size || !kind || !count || !first || !second) return false;
    const double w = size->resval.rpoint[0], h = size->resval.rpoint[1], d = size->resval.rpoint[2];
    const double* a = first->resval.rpoint;
    const double* b = second->resval.rpoint;
    return kind->resval.rint == 1 && count->resval.rlong == 2 && near(a[0], -0.5) && near(a[1], -0.5) &&
           near(a[2], 0) && near(b[0], w - 0.5) && near(b[1], h - 0.5) && near(b[2], d);
}

int32_t ResetClipBoundary(const int64_t* image)
{
    CResBuf list(isEmptyName(image) ? nullptr : sds_entget(image));
    const sds_resbuf* size = list.Find(13);
    sds_resbuf* clipped = list.Find(280);
    sds_resbuf* kind = list.Find(71);
    sds_resbuf* count = list.Find(91);
    sds_resbuf* first = list.Find(14);
    if (!size || !clipped || !kind || !count || !first) return kRasterError;
    const double w = size->resval.rpoint[0], h = size->resval.rpoint[1], d = size->resval.rpoint[2];
    clipped->resval.rint = 1;
    kind->resval.rint = 1;
    count->resval.rlong = 2;
    setPoint(first, -0.5, -0.5, 0);
    sds_resbuf* second = nextVertex(first);
    if (!second) second = linkVertex(first, {w - 0.5, h - 0.5, d});
    if (!second) return kRasterError;
    setPoint(second, w - 0.5, h - 0.5, d);
    // The further vertices of an older boundary go.
    while (sds_resbuf* extra = nextVertex(second)) {
        second->rbnext = extra->rbnext;
        extra->rbnext = nullptr;
        sds_relrb(extra);
    }
    return list.WriteBack(1);
}

int32_t NewClipBoundary(const int64_t* image)
{
    std::u16string kind;
    const int32_t rc = keyword(HostText(24), HostText(25), kind, 32);
    if (rc != kRasterOk && rc != kRasterNone) return rc;
    if (rc == kRasterOk && win::compareNoCase(kind, u"Polygonal") == 0)
        NewPolygonalClip(image);
    else if (rc == kRasterNone || win::compareNoCase(kind, u"Rectangular") == 0)
        NewRectangularClip(image);
    return kRasterOk;
}

int32_t NewRectangularClip(const int64_t* image)
{
    if (isEmptyName(image)) return 0;
    redrawImage(image, 4);
    ImageFrame frame;
    if (!GetImageFrame(image, frame)) return kRasterOk;
    ClipVertex vertices[2];
    if (AskClipRectangle(image, frame, vertices) == kRasterOk) SetClipRectangle(image, vertices);
    return kRasterOk;
}

int32_t NewPolygonalClip(const int64_t* image)
{
    if (isEmptyName(image)) return 0;
    redrawImage(image, 4);
    ImageFrame frame;
    if (!GetImageFrame(image, frame)) return kRasterOk;
    std::vector<ClipVertex> vertices;
    if (AskClipPolygon(image, frame, vertices)) SetClipPolygon(image, vertices);
    return kRasterOk;
}

int32_t AskClipRectangle(const int64_t*, const ImageFrame& frame, ClipVertex vertices[2])
{
    BoundaryInput input;
    double origin[3];
    const ImageFrame user = inUserSystem(frame, origin);
    sds_point first = {0, 0, 0}, second = {0, 0, 0};
    if (sds_getpoint(nullptr, HostText(20).c_str(), first) != kRasterOk) return kRasterError;
    if (sds_getcorner(first, HostText(21).c_str(), second) != kRasterOk) return kRasterError;
    double uA, vA, uB, vB;
    PixelPosition(user, first, origin, uA, vA);
    PixelPosition(user, second, origin, uB, vB);
    // The corners' heights exchanged: picked bottom left to top right, the first vertex is the top left.
    vertices[0] = ClipVertexOf(frame, uA, vB);
    vertices[1] = ClipVertexOf(frame, uB, vA);
    return kRasterOk;
}

bool AskClipPolygon(const int64_t*, const ImageFrame& frame, std::vector<ClipVertex>& vertices)
{
    BoundaryInput input;
    double origin[3];
    const ImageFrame user = inUserSystem(frame, origin);
    struct Pixel {
        double u, v;
    };
    std::vector<Pixel> pixels;
    std::vector<std::vector<double>> picked;
    pixels.reserve(kFirstRoom);
    picked.reserve(kFirstRoom);
    auto append = [&](const sds_point p) {
        if (pixels.size() == pixels.capacity()) {
            pixels.reserve(pixels.capacity() * 2);
            picked.reserve(pixels.capacity());
        }
        Pixel px{};
        PixelPosition(user, p, origin, px.u, px.v);
        pixels.push_back(px);
        picked.push_back({p[0], p[1], p[2]});
    };
    for (;;) {
        if (pixels.empty()) {
            sds_point first = {0, 0, 0};
            if (sds_getpoint(nullptr, HostText(22).c_str(), first) != kRasterOk) return false;
            append(first);
        }
        sds_initget(0, pixels.size() < 3 ? u"Undo ~_Undo" : u"Undo Close ~_Undo ~_Close");
        for (size_t i = 1; i < picked.size(); ++i)
            sds_grdraw(picked[i - 1].data(), picked[i].data(), 7, 0);
        sds_point next = {0, 0, 0};
        const sds_point base = {picked.back()[0], picked.back()[1], picked.back()[2]};
        const int32_t rc = sds_getpoint(base, HostText(23).c_str(), next);
        if (rc == kRasterOk) {
            append(next);
            continue;
        }
        std::u16string word;
        if (rc == kRasterKeyword) {
            char16_t buffer[33] = {};
            sds_getinput(buffer, 32);
            word = buffer;
        }
        if (rc == kRasterKeyword && win::compareNoCase(word, u"Undo") == 0) {
            pixels.pop_back();
            picked.pop_back();
            continue;  // with none left, the first point is asked again
        }
        if (rc == kRasterNone || rc == kRasterKeyword) {
            if (pixels.size() >= 3) break;
            sds_printf(u"\nPoint or option keyword required.");
            continue;
        }
        return false;
    }
    pixels.push_back(pixels.front());
    vertices.clear();
    vertices.reserve(pixels.size());
    for (const Pixel& p : pixels) vertices.push_back(ClipVertexOf(frame, p.u, p.v));
    return true;
}

bool SetClipRectangle(const int64_t* image, const ClipVertex vertices[2])
{
    CResBuf list(isEmptyName(image) ? nullptr : sds_entget(image));
    sds_resbuf* flags = list.Find(70);
    sds_resbuf* clipped = list.Find(280);
    sds_resbuf* kind = list.Find(71);
    sds_resbuf* first = list.Find(14);
    sds_resbuf* second = nextVertex(first);
    if (!list.Find(340) || !list.Find(11) || !list.Find(12) || !flags || !clipped || !kind || !second) return false;
    clipped->resval.rint = 1;
    flags->resval.rint = int16_t(flags->resval.rint | kClipShown);
    kind->resval.rint = 1;
    setPoint(first, vertices[0]);
    setPoint(second, vertices[1]);
    return list.WriteBack(1) == kRasterOk;
}

bool SetClipPolygon(const int64_t* image, const std::vector<ClipVertex>& vertices)
{
    if (vertices.size() < 2) return false;
    CResBuf list(isEmptyName(image) ? nullptr : sds_entget(image));
    sds_resbuf* flags = list.Find(70);
    sds_resbuf* clipped = list.Find(280);
    sds_resbuf* kind = list.Find(71);
    sds_resbuf* count = list.Find(91);
    sds_resbuf* first = list.Find(14);
    sds_resbuf* second = nextVertex(first);
    if (!list.Find(340) || !list.Find(11) || !list.Find(12) || !flags || !clipped || !kind || !count || !second)
        return false;
    kind->resval.rint = 2;
    count->resval.rlong = int32_t(vertices.size());
    clipped->resval.rint = 1;
    flags->resval.rint = int16_t(flags->resval.rint | kClipShown);
    setPoint(first, vertices[0]);
    setPoint(second, vertices[1]);
    sds_resbuf* last = second;
    for (size_t i = 2; i < vertices.size(); ++i) {
        last = linkVertex(last, vertices[i]);
        if (!last) return false;
    }
    return list.WriteBack(1) == kRasterOk;
}

int32_t ImageClipHandler(const sds_resbuf* args)
{
    sds_resbuf* filter = sds_buildlist(RTDXF0, u"IMAGE", 0);
    const bool given = args && args->restype == RTENAME;
    int64_t image[2] = {0, 0};
    int32_t rc = kRasterOk;
    bool chosen = false;
    while (!chosen) {
        if (given) {
            image[0] = args->resval.rlname[0];
            image[1] = args->resval.rlname[1];
        } else {
            sds_name set = {0, 0};
            rc = sds_ssgetwithprompt(HostText(12).c_str(), filter, set);
            if (rc != kRasterOk) break;
            int64_t length = 0;
            sds_sslength(set, &length);
            if (length == 0) {
                sds_ssfree(set);
                continue;
            }
            sds_ssname(set, 0, image);
            if (length > 1) {
                // Only the first image counts.
                for (int64_t i = 1; i < length; ++i) {
                    sds_name other = {0, 0};
                    if (sds_ssname(set, i, other) == kRasterOk) sds_redraw(other, 4);
                }
                sds_name only = {0, 0};
                sds_ssadd(image, nullptr, only);
                sds_sssetfirst(set, only);
                sds_ssfree(only);
            }
            sds_ssfree(set);
        }
        if (isEmptyName(image)) break;
        if (IsObjectOfType(image, u"IMAGE")) {
            chosen = true;
        } else if (given) {
            break;
        }
    }
    if (chosen) {
        CResBuf list(sds_entget(image));
        const sds_resbuf* clipped = list.Find(280);
        const sds_resbuf* flags = list.Find(70);
        const bool inUse = clipped && clipped->resval.rint != 0 && flags && (flags->resval.rint & kClipShown);
        std::u16string answer;
        rc = inUse ? keyword(HostText(13), HostText(14), answer, 7) : keyword(HostText(17), HostText(18), answer, 7);
        bool newBoundary = false;
        if (rc == kRasterNone) {
            newBoundary = true;
        } else if (rc == kRasterOk) {
            if (inUse && answer == LibraryText(15, u"Off")) {
                writeClipState(image, -1, -1);
                RunRasterOperation(1006, nullptr);
            } else if (!inUse && answer == LibraryText(19, u"On")) {
                writeClipState(image, 1, -1);
                RunRasterOperation(1006, nullptr);
            } else if (answer == LibraryText(16, u"Delete")) {
                writeClipState(image, 0, inUse ? 1 : 0);
                RunRasterOperation(1007, image);
                RunRasterOperation(1006, nullptr);
            } else if (answer == LibraryText(56, u"New")) {
                newBoundary = true;
            }
        }
        if (newBoundary) {
            bool goOn = IsDefaultClipBoundary(image);
            if (!goOn) {
                rc = keyword(HostText(59), HostText(58), answer, 7);
                goOn = rc == kRasterNone || (rc == kRasterOk && answer == u"Yes");
            }
            if (goOn) {
                RunRasterOperation(1007, image);
                RunRasterOperation(1006, nullptr);
                sds_redraw(image, 3);
                rc = RunRasterOperation(1003, image);
                RunRasterOperation(1006, nullptr);
            }
        }
    }
    if (!isEmptyName(image)) sds_redraw(image, 4);
    sds_retvoid();
    sds_relrb(filter);
    return rc;
}
