/*
 * Provides the vector and matrix arithmetic of the scene, a growable matrix array and the
 * alignment of coordinate frames. Points are row vectors, so translation sits in m[12] to m[14]
 * and a.multiply(b) applies a first, then b. FrameAngles reduces a frame to three rotation angles;
 * AlignCoordSysGL joins two such sets into a matrix carrying one frame onto another, and
 * MakeViewAxes uses it to derive axes from a normal.
 */
#include "GLMath.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "GLGrowth.h"
#include "GLStream.h"
#include "RunStorage.h"

const GLVector GLXAxis(1, 0, 0), GLYAxis(0, 1, 0), GLZAxis(0, 0, 1);

namespace {
constexpr double kTwoPi = 6.283185307179586;
bool isZero(double v) { return v > -1e-10 && v < 1e-10; }
}  // namespace

double GLVector::length() const { return std::sqrt(x * x + y * y + z * z); }

void GLVector::normalize() {
    double l = length();
    // A zero vector has no direction; dividing would fill it with NaN.
    if (l == 0) return;
    *this *= 1.0 / l;
}

// Near the z axis, (-y, x, 0) would almost vanish, so (z, 0, -x) is used instead; both have a zero
// dot product with the vector. (0,0,1) gives (1,0,0) and (1,0,0) gives (0,1,0). A zero vector
// stays zero.
GLVector GLVector::perpendicular() const {
    GLVector r = std::fabs(x) < 1.0 / 64 && std::fabs(y) < 1.0 / 64 ? GLVector(z, 0, -x) : GLVector(-y, x, 0);
    r.normalize();
    return r;
}

// Assumes an affine matrix: the fourth column is ignored and nothing is divided by w.
void GLVector::transformPoint(const GLMatrix& t) {
    const double* m = t.m;
    set(x * m[0] + y * m[4] + z * m[8] + m[12], x * m[1] + y * m[5] + z * m[9] + m[13],
        x * m[2] + y * m[6] + z * m[10] + m[14]);
}

// Leaves out m[12] to m[14], since moving the origin does not change a direction.
void GLVector::transformVector(const GLMatrix& t) {
    const double* m = t.m;
    set(x * m[0] + y * m[4] + z * m[8], x * m[1] + y * m[5] + z * m[9], x * m[2] + y * m[6] + z * m[10]);
}

// Slides the point along d to the plane z = 0, or to y = 0 when d has no usable z, or x = 0 when
// it has no y either. From (2,3,4) along (0,1,-2), t is 2 and the point becomes (2,5,0).
void GLVector::moveToCoordinatePlane(const GLVector& d) {
    double t;
    if (std::fabs(d.z) > 1e-10)
        t = -z / d.z;
    else if (std::fabs(d.y) > 1e-10)
        t = -y / d.y;
    else if (std::fabs(d.x) > 1e-10)
        t = -x / d.x;
    else
        return;  // no direction: the point stays
    x += t * d.x, y += t * d.y, z += t * d.z;
}

bool GLVector::read(GLIstream& in) { return in.read(x) && in.read(y) && in.read(z); }
bool GLVector::write(GLOstream& out) const { return out.write(x) && out.write(y) && out.write(z); }

void GLMatrix::setIdentity() {
    setZero();
    m[0] = m[5] = m[10] = m[15] = 1.0;
}

void GLMatrix::setZero() { std::fill(m, m + 16, 0.0); }

// The product is built in r because each element needs the old values of m; this also allows o to
// be this same matrix.
GLMatrix& GLMatrix::multiply(const GLMatrix& o) {
    double r[16];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double s = 0;
            for (int k = 0; k < 4; ++k) s += m[i * 4 + k] * o.m[k * 4 + j];
            r[i * 4 + j] = s;
        }
    std::copy(r, r + 16, m);
    return *this;
}

GLMatrix GLMatrix::operator*(const GLMatrix& b) const {
    GLMatrix r = *this;
    return r.multiply(b);
}

// Compares exactly, so matrices that differ only by rounding are unequal.
bool GLMatrix::operator==(const GLMatrix& o) const { return std::equal(m, m + 16, o.m); }

// The setRotation methods write only the four cells of their own rotation and keep the rest. Start
// from identity, or cells of an earlier rotation remain. A positive angle here turns y towards z.
void GLMatrix::setRotationX(double a) {
    m[5] = std::cos(a), m[6] = std::sin(a), m[9] = -std::sin(a), m[10] = std::cos(a);
}
void GLMatrix::setRotationY(double a) {
    m[0] = std::cos(a), m[2] = -std::sin(a), m[8] = std::sin(a), m[10] = std::cos(a);
}
void GLMatrix::setRotationZ(double a) {
    m[0] = std::cos(a), m[1] = std::sin(a), m[4] = -std::sin(a), m[5] = std::cos(a);
}

// Meant for pure translations: (1,2,3) becomes (-1,-2,-3). A matrix whose diagonal is not exactly
// all ones is returned unchanged.
GLMatrix& GLMatrix::invertTranslation() {
    if (m[0] == 1.0 && m[5] == 1.0 && m[10] == 1.0 && m[15] == 1.0) m[12] = -m[12], m[13] = -m[13], m[14] = -m[14];
    return *this;
}

// The stream holds the 16 doubles as raw memory, in the machine's own byte order.
bool GLMatrix::read(GLIstream& in) { return in.readBytes(m, sizeof m); }
bool GLMatrix::write(GLOstream& out) const { return out.writeBytes(m, sizeof m); }

// The target must not begin inside the source range, because the copy runs forwards.
void CopyMatrixRun(const GLMatrix* from, GLMatrix* to, uint32_t n) { std::copy(from, from + n, to); }

// A step below 1 is raised to 1, so growth by this step always adds room.
GLMatrixArray::GLMatrixArray(uint32_t n, int32_t step) : growBy(std::max<int32_t>(1, step)) { setCapacity(n); }

GLMatrixArray::~GLMatrixArray() { delete[] data; }

void GLMatrixArray::setCapacity(uint32_t n) { ResizeRun(data, capacity, count, n); }

GLMatrixArray& GLMatrixArray::insertAt(uint32_t index, const GLMatrix& value) {
    InsertIntoRun(data, capacity, count, index, value, GLGrownCapacity(capacity, growBy));
    return *this;
}

uint32_t GLMatrixArray::append(const GLMatrix& m) {
    insertAt(count, m);
    return count - 1;
}

// The result lies between 0 and pi, and the inputs need not have unit length. Rounding can push
// the quotient just past 1, where acos would give NaN, hence the clamp.
double VectorAngle(const GLVector& a, const GLVector& b) {
    double l = b.length() * a.length();
    // A zero vector has no direction: its angle is 0 rather than NaN.
    if (l == 0) return 0;
    return std::acos(std::clamp(a.dot(b) / l, -1.0, 1.0));
}

// Extends the angle to a full turn, measured from a to b about ref. From x to -y about z, the
// cross product points against ref, so the quarter turn becomes three quarters.
double VectorAngleAbout(const GLVector& a, const GLVector& b, const GLVector& ref) {
    double t = VectorAngle(a, b);
    return ref.dot(a.cross(b)) < 0 ? kTwoPi - t : t;
}

// The limits themselves count as outside: with reference 10 and tolerance 0.5, 10.5 is outside.
bool IsOutsideTolerance(double tol, double value, double reference) {
    return value >= reference + tol || value <= reference - tol;
}

void Midpoint(const GLVector& a, const GLVector& b, GLVector& out) {
    out.set((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2);
}

double PointDistance(const GLVector& a, const GLVector& b) { return (a - b).length(); }

// The normal points to the side from which p0, p1, p2 run counterclockwise. A triangle without
// area returns false, yet out still receives a unit vector.
bool TriangleNormal(const GLVector& p0, const GLVector& p1, const GLVector& p2, GLVector& out) {
    GLVector n = (p2 - p1).cross(p0 - p1);
    if (n.x == 0 && n.y == 0 && n.z == 0) {
        out.set(0, 0, -1);
        return false;
    }
    n.normalize();
    out = n;
    return true;
}

bool TriangleNormal(const GLVector points[3], GLVector& out) { return TriangleNormal(points[0], points[1], points[2], out); }

// Treats both pairs as endless lines, and t may fall outside 0 to 1. For (0,0,0)-(2,0,0) and
// (1,-1,0)-(1,1,0), t is 0.5 and the result (1,0,0). If the lines pass without meeting, the result
// is the point of the first nearest to the second. Parallel lines return false and leave out
// unchanged.
bool IntersectLines(const GLVector& p, const GLVector& q, const GLVector& r, const GLVector& s, GLVector& out) {
    GLVector d1 = q - p, d2 = s - r;
    GLVector n = d1.cross(d2);
    double nn = n.dot(n);
    if (nn == 0) return false;
    double t = (r - p).cross(d2).dot(n) / nn;
    out.set(p.x + t * d1.x, p.y + t * d1.y, p.z + t * d1.z);
    return true;
}

// Finds angles such that turning by -a about x, -b about y and -c about z brings the frame onto
// the world axes. x and z are copies because they are turned along the way. A frame turned a
// quarter about z gives a = 0, b = 0 and c = pi/2.
void FrameAngles(GLVector x, const GLVector& y, GLVector z, double& a, double& b, double& c) {
    GLMatrix rot;
    GLVector r(0, z.y, z.z);
    if (!isZero(r.y) || !isZero(r.z)) {
        a = VectorAngleAbout(GLZAxis, r, GLXAxis);
    } else {
        // The z axis lies along world x and has no direction in the yz plane, so the y axis
        // determines a instead.
        r.set(0, y.y, y.z);
        a = !isZero(r.y) || !isZero(r.z) ? VectorAngleAbout(GLYAxis, r, GLXAxis) : 0;
    }
    rot.setRotationX(-a);
    x.transformVector(rot);
    z.transformVector(rot);
    r.set(z.x, 0, z.z);
    b = !isZero(r.x) || !isZero(r.z) ? VectorAngleAbout(GLZAxis, r, GLYAxis) : 0;
    // Clears the cells of the x rotation, which setRotationY would leave in place.
    rot.setIdentity();
    rot.setRotationY(-b);
    x.transformVector(rot);
    // With z now on world z, the remaining x axis lies in the xy plane and its angle there is c.
    r.set(x.x, x.y, 0);
    c = !isZero(r.x) || !isZero(r.y) ? VectorAngleAbout(GLXAxis, r, GLZAxis) : 0;
}

namespace {

GLMatrix Rotation(int axis, double angle) {
    GLMatrix m;
    if (axis == 0) m.setRotationX(angle);
    else if (axis == 1) m.setRotationY(angle);
    else m.setRotationZ(angle);
    return m;
}

}  // namespace

void AlignCoordSysGL(GLMatrix& m, const GLVector& p1, const GLVector& x1, const GLVector& y1, const GLVector& z1,
                     const GLVector& p2, const GLVector& x2, const GLVector& y2, const GLVector& z2) {
    double a1, b1, c1, a2, b2, c2;
    FrameAngles(x1, y1, z1, a1, b1, c1);
    FrameAngles(x2, y2, z2, a2, b2, c2);
    GLMatrix from, to;
    from.setTranslation(-p1.x, -p1.y, -p1.z);
    to.setTranslation(p2);
    // Moves p1 to the origin, undoes the first frame's angles in the order x, y, z, applies the
    // second's in the reverse order, then moves to p2. The incoming value of m is discarded.
    m = from;
    m.multiply(Rotation(0, -a1)).multiply(Rotation(1, -b1)).multiply(Rotation(2, -c1));
    m.multiply(Rotation(2, c2)).multiply(Rotation(1, b2)).multiply(Rotation(0, a2)).multiply(to);
}

// The results are turned world axes, so they are perpendicular unit vectors even if n is not of
// unit length. outZ points along n; for n = (0,0,1) all three equal the world axes.
void MakeViewAxes(const GLVector& n, GLVector& outX, GLVector& outY, GLVector& outZ) {
    GLVector ax = n.perpendicular();
    GLVector ay = n.cross(ax);
    GLMatrix m;
    AlignCoordSysGL(m, GLVector(), GLXAxis, GLYAxis, GLZAxis, GLVector(), ax, ay, n);
    outX = GLXAxis, outY = GLYAxis, outZ = GLZAxis;
    outX.transformVector(m);
    outY.transformVector(m);
    outZ.transformVector(m);
}
