// Vectors and matrices of the scene graph, in double precision.
//
// GLMatrix keeps its 16 elements in the order glLoadMatrixd takes: element k is row k / 4, column k % 4
// of a matrix that row vectors multiply from the left, so the translation sits in m[12..14].
#pragma once

#include <cstdint>

class GLIstream;
class GLOstream;

class GLVector {
public:
    double x = 0, y = 0, z = 0;

    GLVector() = default;
    GLVector(double x, double y, double z) : x(x), y(y), z(z) {}
    explicit GLVector(const GLVector* v) : GLVector(v ? *v : GLVector()) {}

    void set(double nx, double ny, double nz) { x = nx, y = ny, z = nz; }
    void setZero() { x = y = z = 0; }
    // Component 0, 1 or 2; the index is not checked.
    double& operator[](int i) { return (&x)[i]; }
    const double& operator[](int i) const { return (&x)[i]; }
    bool operator==(const GLVector& o) const { return x == o.x && y == o.y && z == o.z; }
    bool operator!=(const GLVector& o) const { return !(*this == o); }

    double dot(const GLVector& o) const { return x * o.x + y * o.y + z * o.z; }
    GLVector cross(const GLVector& o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
    GLVector& operator+=(const GLVector& o) { x += o.x, y += o.y, z += o.z; return *this; }
    GLVector& operator-=(const GLVector& o) { x -= o.x, y -= o.y, z -= o.z; return *this; }
    GLVector& operator*=(double f) { x *= f, y *= f, z *= f; return *this; }
    GLVector operator+(const GLVector& o) const { return {x + o.x, y + o.y, z + o.z}; }
    GLVector operator-(const GLVector& o) const { return {x - o.x, y - o.y, z - o.z}; }
    void negate() { x = -x, y = -y, z = -z; }
    double length() const;
    // A zero vector stays zero.
    void normalize();
    // The unit vector perpendicular to this direction by the arbitrary axis rule of DXF.
    GLVector perpendicular() const;
    void transformPoint(const class GLMatrix& m);
    void transformVector(const class GLMatrix& m);
    // Moves this point along d onto the coordinate plane that d crosses (z, else y, else x).
    void moveToCoordinatePlane(const GLVector& d);

    // 24 bytes: x, y, z.
    bool read(GLIstream& in);
    bool write(GLOstream& out) const;
};

class GLMatrix {
public:
    double m[16];

    GLMatrix() { setIdentity(); }
    void setIdentity();
    void setZero();
    // this = this x other; other may be this matrix.
    GLMatrix& multiply(const GLMatrix& other);
    GLMatrix operator*(const GLMatrix& b) const;
    bool operator==(const GLMatrix& o) const;

    // The setters write only the elements they name.
    void setTranslation(double x, double y, double z) { m[12] = x, m[13] = y, m[14] = z; }
    void setTranslation(const GLVector& v) { setTranslation(v.x, v.y, v.z); }
    void setScale(double f) { m[0] = m[5] = m[10] = f; }
    void setScaleX(double f) { m[0] = f; }
    void setScaleY(double f) { m[5] = f; }
    void setScaleZ(double f) { m[10] = f; }
    void setRotationX(double a);
    void setRotationY(double a);
    void setRotationZ(double a);
    // Negates the translation when the diagonal is exactly 1; otherwise changes nothing.
    GLMatrix& invertTranslation();

    // 128 bytes: the 16 elements.
    bool read(GLIstream& in);
    bool write(GLOstream& out) const;
};

// A growable array of matrices, used as a matrix stack. New storage holds identity matrices; a growth
// step below 1 counts as 1.
class GLMatrixArray {
public:
    explicit GLMatrixArray(uint32_t capacity = 0, int32_t growBy = 10);
    GLMatrixArray(const GLMatrixArray&) = delete;
    GLMatrixArray& operator=(const GLMatrixArray&) = delete;
    ~GLMatrixArray();
    GLMatrixArray& insertAt(uint32_t index, const GLMatrix& m);
    uint32_t append(const GLMatrix& m);  // the new element's index
    GLMatrix* last() { return count ? &data[count - 1] : nullptr; }
    GLMatrix* at(uint32_t i) { return i < count ? &data[i] : nullptr; }
    uint32_t getCount() const { return count; }
    uint32_t getCapacity() const { return capacity; }
    void removeLast() { if (count) --count; }
    void setCapacity(uint32_t n);

private:
    GLMatrix* data = nullptr;
    uint32_t capacity = 0;
    uint32_t count = 0;
    int32_t growBy = 10;
};

void CopyMatrixRun(const GLMatrix* from, GLMatrix* to, uint32_t n);

extern const GLVector GLXAxis, GLYAxis, GLZAxis;

// Angle between two vectors in 0..pi; 0 when either is a zero vector.
double VectorAngle(const GLVector& a, const GLVector& b);
// The angle from a to b about ref over the full turn 0..2 pi.
double VectorAngleAbout(const GLVector& a, const GLVector& b, const GLVector& ref);
bool IsOutsideTolerance(double tol, double value, double reference);
void Midpoint(const GLVector& a, const GLVector& b, GLVector& out);
double PointDistance(const GLVector& a, const GLVector& b);
// The unit normal of (P2 - P1) x (P0 - P1); (0, 0, -1) and false for a degenerate triangle.
bool TriangleNormal(const GLVector& p0, const GLVector& p1, const GLVector& p2, GLVector& out);
bool TriangleNormal(const GLVector points[3], GLVector& out);
// The crossing of the line PQ with the line RS in their common plane; false (out unchanged) when they
// are parallel.
bool IntersectLines(const GLVector& p, const GLVector& q, const GLVector& r, const GLVector& s, GLVector& out);
// The transformation that carries frame 1 (origin, x, y, z) onto frame 2.
void AlignCoordSysGL(GLMatrix& m, const GLVector& p1, const GLVector& x1, const GLVector& y1, const GLVector& z1,
                     const GLVector& p2, const GLVector& x2, const GLVector& y2, const GLVector& z2);
// The rotations about x, y and z (a, b, c) that turn a frame onto the world axes: Rx(-a) Ry(-b) Rz(-c).
void FrameAngles(GLVector x, const GLVector& y, GLVector z, double& a, double& b, double& c);
// Unit view axes with z along n.
void MakeViewAxes(const GLVector& n, GLVector& outX, GLVector& outY, GLVector& outZ);
