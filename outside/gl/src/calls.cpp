// The GL and GLU entry points: each forwards to Mesa (GLU to its own library) and, while recording, logs
// its name and arguments.
#include <GL/gl.h>
#include <GL/glu.h>
#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <mutex>

#include "state.h"

namespace {

// Forwards GL calls to Mesa and GLU calls to GLU's own library, logging them on the way while
// recording is on. A wrapper generated by the macros below looks up its real function once, checks
// the recording flag, builds an entry with Args, hands it to record() and only then calls through.
// The GL wrappers also ask insideGlu() who called them, so GLU's internal calls stay out of the
// log. This one structure, reached through rec(), holds the log for the whole process and all its
// threads; starting, stopping, appending and reading go through its mutex.
struct Record {
    // Guards the list of calls and each change of the flag. It is not recursive, so a function
    // that holds it must not call another one that takes it.
    std::mutex mutex;
    // In the order in which record() got the lock, which with several threads is the order of the
    // log and not necessarily that of execution in Mesa.
    std::vector<gl::Call> calls;
    // Atomic because recording() reads it without the mutex, on each wrapped call. It is written
    // only with the mutex held, so that it changes together with the list.
    std::atomic<bool> on{false};
};
// The single shared Record, built on first use; initialisation of a local static is thread-safe,
// so wrappers may be the first to ask for it from any thread.
Record& rec() {
    // Allocated and never deleted: a GL call made from a static destructor at process exit still
    // finds a live mutex and list, which a plain static object could not promise.
    static Record* r = new Record;
    return *r;
}

// The load address of the GLU library, by which insideGlu() recognises return addresses inside it;
// null when GLU or the symbol cannot be found. It is worked out once, and a null result is kept as
// well.
const void* gluBase() {
    static const void* base = [] {
        Dl_info info{};
        // Goes through gluProc() because gluNewTess is also the name of a wrapper in this library:
        // taking its address directly could give the wrapper, and so the base of the wrong
        // library.
        void* f = gl::detail::gluProc("gluNewTess");
        // dladdr returns 0 on failure and otherwise fills in the object that contains the address.
        // Any function of GLU would serve, since only the object's base is used.
        return f && dladdr(f, &info) ? info.dli_fbase : nullptr;
    }();
    return base;
}

// Builds one call's record.
struct Args {
    // Filled by the chained a() and v() calls in the order of the arguments, then moved out into
    // record() by the macros.
    gl::Call call;
    // Takes the name as the macros stringize it, so the log has exactly the entry point's
    // spelling, suffix included.
    explicit Args(const char* name) { call.name = name; }
    // Appends one scalar and returns the object for chaining: r.a(x).a(y) with 1.5 and 2 gives
    // args {1.5, 2}. A double holds each float and each 32-bit integer or enumeration exactly, so
    // tests can compare these for equality.
    template <class T>
    Args& a(T v) {
        call.args.push_back(static_cast<double>(v));
        return *this;
    }
    // Appends n elements of an array that the call reads, as separate arguments. The caller must
    // pass a count that the array really has, as the elements are read here before the real
    // function sees them.
    template <class T>
    Args& v(const T* p, size_t n) {
        // A null array adds nothing, so the entry then has just the scalars logged before it. The
        // test stands in the loop condition, ahead of any access to p[i].
        for (size_t i = 0; p && i < n; ++i) call.args.push_back(static_cast<double>(p[i]));
        return *this;
    }
};

// How many floats glLightfv reads for a parameter, so that the log neither cuts a vector short nor
// reads past a shorter array. With GL_POSITION the entry has 6 arguments: light, pname and 4
// values; with GL_SPOT_DIRECTION it has 5.
size_t lightValues(GLenum pname) {
    switch (pname) {
    case GL_AMBIENT: case GL_DIFFUSE: case GL_SPECULAR: case GL_POSITION: return 4;
    case GL_SPOT_DIRECTION: return 3;
    // Spot exponent, cutoff and the attenuation factors are single values. An unknown pname also
    // lands here, so one element is read for it.
    default: return 1;
    }
}
// The same for glMaterialfv. The sets differ: GL_EMISSION belongs to materials and not to lights,
// and GL_AMBIENT_AND_DIFFUSE takes one vector of 4 that serves both colours, not 8 values.
size_t materialValues(GLenum pname) {
    switch (pname) {
    case GL_AMBIENT: case GL_DIFFUSE: case GL_SPECULAR: case GL_EMISSION: case GL_AMBIENT_AND_DIFFUSE: return 4;
    case GL_COLOR_INDEXES: return 3;
    // GL_SHININESS is the usual case, giving 3 arguments in the log: face, pname and the exponent.
    default: return 1;
    }
}

}  // namespace

namespace gl::detail {

// Asks Mesa by name instead of naming the function in code, because the plain name is defined here
// as a wrapper and calling it would recurse. The wrappers cast the untyped result back to their
// own signature and keep it in a static.
void* mesaProc(const char* name) { return reinterpret_cast<void*>(OSMesaGetProcAddress(name)); }

// The function of that name in GLU itself, or null when the library or the symbol is not there.
// Looking it up through the library's handle matters: a search in the global scope could find the
// wrapper of the same name and make it call itself.
void* gluProc(const char* name) {
    // RTLD_NOLOAD only yields a handle for a library already in the process and never loads one.
    // GLU therefore has to be loaded before the first call, as the handle is fetched once and a
    // null one is kept.
    static void* handle = dlopen("libGLU.so.1", RTLD_LAZY | RTLD_NOLOAD);
    return handle ? dlsym(handle, name) : nullptr;
}

// A cheap check without the lock that lets wrappers skip building an entry, and the address
// lookup, when nothing is recorded. It is only a hint: record() decides again under the mutex. Its
// address also serves insideGlu() as a known point in this library.
bool recording() { return rec().on; }

// GLU may also reach a GL entry point by a tail call, whose return address is then in our GLU wrapper.
bool insideGlu(const void* address) {
    // The load address of the library that holds this code, found once from the address of one of
    // its own functions.
    static const void* self = [] {
        Dl_info info{};
        return dladdr(reinterpret_cast<void*>(&gl::detail::recording), &info) ? info.dli_fbase : nullptr;
    }();
    Dl_info info{};
    // Compares whole libraries, not functions. When gluPerspective issues a matrix call, the
    // return address lies in GLU and the call is left out; when a tessellator callback in the
    // program calls glVertex3dv, it lies in the program and the call is logged. GL calls that code
    // in this library makes through the wrappers are left out too. A null or unknown address
    // counts as outside.
    return address && dladdr(address, &info) && (info.dli_fbase == gluBase() || info.dli_fbase == self);
}

// Appends an entry. The wrappers call it before the real function, so gluTessEndPolygon stands in
// the log ahead of the calls its callbacks make. The lock is released on return, before control
// goes on to Mesa or GLU, so those nested calls can take it again without deadlock.
void record(Call call) {
    std::lock_guard lock(rec().mutex);
    // The flag is tested again because recording may have stopped since the wrapper looked. With
    // this test under the lock, no entry is added once stopRecording() has returned, until the
    // next start.
    if (rec().on) rec().calls.push_back(std::move(call));
}

}  // namespace gl::detail

namespace gl {

// Formats the entry for messages and comparisons. Enumerations appear as decimal numbers, so
// glBegin(GL_TRIANGLES) reads "glBegin(4)"; a call without arguments reads "glEnd()".
std::string Call::text() const {
    std::string s = name + "(";
    for (size_t i = 0; i < args.size(); ++i) {
        // Ample for "%.9g": a sign, 9 digits, a point and an exponent such as e-308 come to 16
        // characters.
        char buf[32];
        // Nine significant digits are enough to tell any two floats apart. A float is printed as
        // its widened value, so 0.5f gives 0.5 but 0.8f gives 0.800000012, while a double 0.8
        // gives 0.8.
        std::snprintf(buf, sizeof buf, "%.9g", args[i]);
        // The parentheses are needed: without them the number would belong to the else branch
        // alone, and each argument after the first would come out as a bare separator.
        s += (i ? ", " : "") + std::string(buf);
    }
    return s + ")";
}

// Clearing and switching on happen under one lock, so no entry from an earlier recording can slip
// in between. Calling it while already recording drops what was logged so far and goes on.
void startRecording() {
    std::lock_guard lock(rec().mutex);
    rec().calls.clear();
    rec().on = true;
}

// Keeps the entries, so calls() and countCalls() can be used afterwards; the next startRecording()
// discards them.
void stopRecording() {
    std::lock_guard lock(rec().mutex);
    rec().on = false;
}

// Returns a copy made under the lock, so the result stays valid and unchanged while other threads
// go on recording or a new recording starts. Each use copies the whole list, so a loop should keep
// the result.
std::vector<Call> calls() {
    std::lock_guard lock(rec().mutex);
    return rec().calls;
}

// Counts the entries whose name matches exactly, without copying the list: "glVertex3f" does not
// count glVertex3fv. It gives 0 for a name that was not logged.
size_t countCalls(const std::string& name) {
    std::lock_guard lock(rec().mutex);
    size_t n = 0;
    // The comparison yields a bool, which adds 1 for a match and 0 otherwise.
    for (const Call& c : rec().calls) n += c.name == name;
    return n;
}

}  // namespace gl

// GL: forwarded to Mesa; recorded unless GLU made the call.
#define ORVA_GL(ret, name, params, args, log)                                                             \
    extern "C" ret GLAPIENTRY name params {                                                               \
        static auto real = reinterpret_cast<ret(GLAPIENTRY*) params>(gl::detail::mesaProc(#name));        \
        if (gl::detail::recording() && !gl::detail::insideGlu(__builtin_return_address(0))) {             \
            Args r(#name);                                                                                \
            log;                                                                                          \
            gl::detail::record(std::move(r.call));                                                        \
        }                                                                                                 \
        return real args;                                                                                 \
    }
// GLU: forwarded to GLU; its own GL calls are not recorded.
#define ORVA_GLU(ret, name, params, args, log)                                                            \
    extern "C" ret GLAPIENTRY name params {                                                               \
        static auto real = reinterpret_cast<ret(GLAPIENTRY*) params>(gl::detail::gluProc(#name));         \
        if (gl::detail::recording()) {                                                                    \
            Args r(#name);                                                                                \
            log;                                                                                          \
            gl::detail::record(std::move(r.call));                                                        \
        }                                                                                                 \
        return real args;                                                                                 \
    }

// Primitives and vertices
ORVA_GL(void, glBegin, (GLenum mode), (mode), r.a(mode))
ORVA_GL(void, glEnd, (), (), (void)r)
ORVA_GL(void, glVertex2d, (GLdouble x, GLdouble y), (x, y), r.a(x).a(y))
ORVA_GL(void, glVertex2f, (GLfloat x, GLfloat y), (x, y), r.a(x).a(y))
ORVA_GL(void, glVertex2fv, (const GLfloat* v), (v), r.v(v, 2))
ORVA_GL(void, glVertex3d, (GLdouble x, GLdouble y, GLdouble z), (x, y, z), r.a(x).a(y).a(z))
ORVA_GL(void, glVertex3dv, (const GLdouble* v), (v), r.v(v, 3))
ORVA_GL(void, glVertex3f, (GLfloat x, GLfloat y, GLfloat z), (x, y, z), r.a(x).a(y).a(z))
ORVA_GL(void, glVertex3fv, (const GLfloat* v), (v), r.v(v, 3))
ORVA_GL(void, glNormal3d, (GLdouble x, GLdouble y, GLdouble z), (x, y, z), r.a(x).a(y).a(z))
ORVA_GL(void, glNormal3dv, (const GLdouble* v), (v), r.v(v, 3))
ORVA_GL(void, glNormal3f, (GLfloat x, GLfloat y, GLfloat z), (x, y, z), r.a(x).a(y).a(z))
ORVA_GL(void, glNormal3fv, (const GLfloat* v), (v), r.v(v, 3))
ORVA_GL(void, glTexCoord2f, (GLfloat s, GLfloat t), (s, t), r.a(s).a(t))
ORVA_GL(void, glEdgeFlag, (GLboolean flag), (flag), r.a(flag))
ORVA_GL(void, glEdgeFlagv, (const GLboolean* flag), (flag), r.v(flag, 1))
ORVA_GL(void, glRectd, (GLdouble x1, GLdouble y1, GLdouble x2, GLdouble y2), (x1, y1, x2, y2), r.a(x1).a(y1).a(x2).a(y2))
// Colours, materials, lights
ORVA_GL(void, glColor3f, (GLfloat red, GLfloat green, GLfloat blue), (red, green, blue), r.a(red).a(green).a(blue))
ORVA_GL(void, glColor3d, (GLdouble red, GLdouble green, GLdouble blue), (red, green, blue), r.a(red).a(green).a(blue))
ORVA_GL(void, glColor3i, (GLint red, GLint green, GLint blue), (red, green, blue), r.a(red).a(green).a(blue))
ORVA_GL(void, glColor3ub, (GLubyte red, GLubyte green, GLubyte blue), (red, green, blue), r.a(red).a(green).a(blue))
ORVA_GL(void, glColor4f, (GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha), (red, green, blue, alpha),
        r.a(red).a(green).a(blue).a(alpha))
ORVA_GL(void, glColor4fv, (const GLfloat* v), (v), r.v(v, 4))
ORVA_GL(void, glMaterialf, (GLenum face, GLenum pname, GLfloat param), (face, pname, param), r.a(face).a(pname).a(param))
ORVA_GL(void, glMaterialfv, (GLenum face, GLenum pname, const GLfloat* params), (face, pname, params),
        r.a(face).a(pname).v(params, materialValues(pname)))
ORVA_GL(void, glLightf, (GLenum light, GLenum pname, GLfloat param), (light, pname, param), r.a(light).a(pname).a(param))
ORVA_GL(void, glLightfv, (GLenum light, GLenum pname, const GLfloat* params), (light, pname, params),
        r.a(light).a(pname).v(params, lightValues(pname)))
ORVA_GL(void, glLightModelf, (GLenum pname, GLfloat param), (pname, param), r.a(pname).a(param))
ORVA_GL(void, glLightModeli, (GLenum pname, GLint param), (pname, param), r.a(pname).a(param))
ORVA_GL(void, glShadeModel, (GLenum mode), (mode), r.a(mode))
// State
ORVA_GL(void, glEnable, (GLenum cap), (cap), r.a(cap))
ORVA_GL(void, glDisable, (GLenum cap), (cap), r.a(cap))
ORVA_GL(GLboolean, glIsEnabled, (GLenum cap), (cap), r.a(cap))
ORVA_GL(void, glEnableClientState, (GLenum cap), (cap), r.a(cap))
ORVA_GL(void, glDisableClientState, (GLenum cap), (cap), r.a(cap))
ORVA_GL(void, glHint, (GLenum target, GLenum mode), (target, mode), r.a(target).a(mode))
ORVA_GL(void, glPolygonMode, (GLenum face, GLenum mode), (face, mode), r.a(face).a(mode))
ORVA_GL(void, glPolygonOffset, (GLfloat factor, GLfloat units), (factor, units), r.a(factor).a(units))
ORVA_GL(void, glFrontFace, (GLenum mode), (mode), r.a(mode))
ORVA_GL(void, glCullFace, (GLenum mode), (mode), r.a(mode))
ORVA_GL(void, glLineWidth, (GLfloat width), (width), r.a(width))
ORVA_GL(void, glPointSize, (GLfloat size), (size), r.a(size))
ORVA_GL(void, glLineStipple, (GLint factor, GLushort pattern), (factor, pattern), r.a(factor).a(pattern))
ORVA_GL(void, glBlendFunc, (GLenum sfactor, GLenum dfactor), (sfactor, dfactor), r.a(sfactor).a(dfactor))
ORVA_GL(void, glDepthFunc, (GLenum func), (func), r.a(func))
ORVA_GL(void, glDepthMask, (GLboolean flag), (flag), r.a(flag))
ORVA_GL(void, glClearDepth, (GLclampd depth), (depth), r.a(depth))
ORVA_GL(void, glClearColor, (GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha), (red, green, blue, alpha),
        r.a(red).a(green).a(blue).a(alpha))
ORVA_GL(void, glClear, (GLbitfield mask), (mask), r.a(mask))
ORVA_GL(void, glPushAttrib, (GLbitfield mask), (mask), r.a(mask))
ORVA_GL(void, glPopAttrib, (), (), (void)r)
ORVA_GL(void, glFogf, (GLenum pname, GLfloat param), (pname, param), r.a(pname).a(param))
ORVA_GL(void, glFogi, (GLenum pname, GLint param), (pname, param), r.a(pname).a(param))
ORVA_GL(void, glFogfv, (GLenum pname, const GLfloat* params), (pname, params),
        r.a(pname).v(params, pname == GL_FOG_COLOR ? 4 : 1))
ORVA_GL(void, glPixelStorei, (GLenum pname, GLint param), (pname, param), r.a(pname).a(param))
ORVA_GL(void, glFlush, (), (), (void)r)
ORVA_GL(void, glFinish, (), (), (void)r)
ORVA_GL(GLenum, glGetError, (), (), (void)r)
ORVA_GL(void, glGetIntegerv, (GLenum pname, GLint* params), (pname, params), r.a(pname))
ORVA_GL(void, glGetFloatv, (GLenum pname, GLfloat* params), (pname, params), r.a(pname))
ORVA_GL(void, glGetDoublev, (GLenum pname, GLdouble* params), (pname, params), r.a(pname))
ORVA_GL(void, glGetLightfv, (GLenum light, GLenum pname, GLfloat* params), (light, pname, params), r.a(light).a(pname))
ORVA_GL(void, glGetMaterialfv, (GLenum face, GLenum pname, GLfloat* params), (face, pname, params), r.a(face).a(pname))
ORVA_GL(const GLubyte*, glGetString, (GLenum name), (name), r.a(name))
ORVA_GL(void, glGetTexLevelParameteriv, (GLenum target, GLint level, GLenum pname, GLint* params),
        (target, level, pname, params), r.a(target).a(level).a(pname))
// Matrices and the viewport
ORVA_GL(void, glMatrixMode, (GLenum mode), (mode), r.a(mode))
ORVA_GL(void, glLoadIdentity, (), (), (void)r)
ORVA_GL(void, glLoadMatrixd, (const GLdouble* m), (m), r.v(m, 16))
ORVA_GL(void, glMultMatrixd, (const GLdouble* m), (m), r.v(m, 16))
ORVA_GL(void, glMultMatrixf, (const GLfloat* m), (m), r.v(m, 16))
ORVA_GL(void, glPushMatrix, (), (), (void)r)
ORVA_GL(void, glPopMatrix, (), (), (void)r)
ORVA_GL(void, glTranslated, (GLdouble x, GLdouble y, GLdouble z), (x, y, z), r.a(x).a(y).a(z))
ORVA_GL(void, glTranslatef, (GLfloat x, GLfloat y, GLfloat z), (x, y, z), r.a(x).a(y).a(z))
ORVA_GL(void, glRotated, (GLdouble angle, GLdouble x, GLdouble y, GLdouble z), (angle, x, y, z),
        r.a(angle).a(x).a(y).a(z))
ORVA_GL(void, glScaled, (GLdouble x, GLdouble y, GLdouble z), (x, y, z), r.a(x).a(y).a(z))
ORVA_GL(void, glScalef, (GLfloat x, GLfloat y, GLfloat z), (x, y, z), r.a(x).a(y).a(z))
ORVA_GL(void, glOrtho, (GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble zNear, GLdouble zFar),
        (left, right, bottom, top, zNear, zFar), r.a(left).a(right).a(bottom).a(top).a(zNear).a(zFar))
ORVA_GL(void, glFrustum, (GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble zNear, GLdouble zFar),
        (left, right, bottom, top, zNear, zFar), r.a(left).a(right).a(bottom).a(top).a(zNear).a(zFar))
ORVA_GL(void, glViewport, (GLint x, GLint y, GLsizei width, GLsizei height), (x, y, width, height),
        r.a(x).a(y).a(width).a(height))
ORVA_GL(void, glScissor, (GLint x, GLint y, GLsizei width, GLsizei height), (x, y, width, height),
        r.a(x).a(y).a(width).a(height))
// Display lists
ORVA_GL(GLuint, glGenLists, (GLsizei range), (range), r.a(range))
ORVA_GL(void, glNewList, (GLuint list, GLenum mode), (list, mode), r.a(list).a(mode))
ORVA_GL(void, glEndList, (), (), (void)r)
ORVA_GL(void, glCallList, (GLuint list), (list), r.a(list))
ORVA_GL(void, glDeleteLists, (GLuint list, GLsizei range), (list, range), r.a(list).a(range))
ORVA_GL(GLboolean, glIsList, (GLuint list), (list), r.a(list))
// Selection
ORVA_GL(void, glSelectBuffer, (GLsizei size, GLuint* buffer), (size, buffer), r.a(size))
ORVA_GL(GLint, glRenderMode, (GLenum mode), (mode), r.a(mode))
ORVA_GL(void, glInitNames, (), (), (void)r)
ORVA_GL(void, glPushName, (GLuint name), (name), r.a(name))
ORVA_GL(void, glPopName, (), (), (void)r)
ORVA_GL(void, glLoadName, (GLuint name), (name), r.a(name))
// Client arrays
ORVA_GL(void, glVertexPointer, (GLint size, GLenum type, GLsizei stride, const GLvoid* ptr), (size, type, stride, ptr),
        r.a(size).a(type).a(stride))
ORVA_GL(void, glNormalPointer, (GLenum type, GLsizei stride, const GLvoid* ptr), (type, stride, ptr), r.a(type).a(stride))
ORVA_GL(void, glTexCoordPointer, (GLint size, GLenum type, GLsizei stride, const GLvoid* ptr), (size, type, stride, ptr),
        r.a(size).a(type).a(stride))
ORVA_GL(void, glDrawArrays, (GLenum mode, GLint first, GLsizei count), (mode, first, count), r.a(mode).a(first).a(count))
ORVA_GL(void, glDrawElements, (GLenum mode, GLsizei count, GLenum type, const GLvoid* indices), (mode, count, type, indices),
        r.a(mode).a(count).a(type);
        if (type == GL_UNSIGNED_INT && count > 0) r.v(static_cast<const GLuint*>(indices), static_cast<size_t>(count)))
// Pixels and textures
ORVA_GL(void, glReadPixels, (GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, GLvoid* pixels),
        (x, y, width, height, format, type, pixels), r.a(x).a(y).a(width).a(height).a(format).a(type))
ORVA_GL(void, glTexImage1D,
        (GLenum target, GLint level, GLint internal, GLsizei width, GLint border, GLenum format, GLenum type, const GLvoid* pixels),
        (target, level, internal, width, border, format, type, pixels), r.a(target).a(level).a(width))
ORVA_GL(void, glTexImage2D,
        (GLenum target, GLint level, GLint internal, GLsizei width, GLsizei height, GLint border, GLenum format, GLenum type,
         const GLvoid* pixels),
        (target, level, internal, width, height, border, format, type, pixels), r.a(target).a(level).a(width).a(height))
ORVA_GL(void, glTexImage3D,
        (GLenum target, GLint level, GLint internal, GLsizei width, GLsizei height, GLsizei depth, GLint border, GLenum format,
         GLenum type, const GLvoid* pixels),
        (target, level, internal, width, height, depth, border, format, type, pixels), r.a(target).a(level))
// Evaluators (GLU's NURBS use them)
ORVA_GL(void, glMap1f, (GLenum target, GLfloat u1, GLfloat u2, GLint stride, GLint order, const GLfloat* points),
        (target, u1, u2, stride, order, points), r.a(target).a(u1).a(u2).a(stride).a(order))
ORVA_GL(void, glMap2f,
        (GLenum target, GLfloat u1, GLfloat u2, GLint ustride, GLint uorder, GLfloat v1, GLfloat v2, GLint vstride,
         GLint vorder, const GLfloat* points),
        (target, u1, u2, ustride, uorder, v1, v2, vstride, vorder, points), r.a(target).a(uorder).a(vorder))
ORVA_GL(void, glMapGrid1f, (GLint un, GLfloat u1, GLfloat u2), (un, u1, u2), r.a(un).a(u1).a(u2))
ORVA_GL(void, glMapGrid2f, (GLint un, GLfloat u1, GLfloat u2, GLint vn, GLfloat v1, GLfloat v2), (un, u1, u2, vn, v1, v2),
        r.a(un).a(u1).a(u2).a(vn).a(v1).a(v2))
ORVA_GL(void, glMapGrid2d, (GLint un, GLdouble u1, GLdouble u2, GLint vn, GLdouble v1, GLdouble v2), (un, u1, u2, vn, v1, v2),
        r.a(un).a(u1).a(u2).a(vn).a(v1).a(v2))
ORVA_GL(void, glEvalCoord1f, (GLfloat u), (u), r.a(u))
ORVA_GL(void, glEvalCoord2f, (GLfloat u, GLfloat v), (u, v), r.a(u).a(v))
ORVA_GL(void, glEvalMesh1, (GLenum mode, GLint i1, GLint i2), (mode, i1, i2), r.a(mode).a(i1).a(i2))
ORVA_GL(void, glEvalMesh2, (GLenum mode, GLint i1, GLint i2, GLint j1, GLint j2), (mode, i1, i2, j1, j2),
        r.a(mode).a(i1).a(i2).a(j1).a(j2))
ORVA_GL(void, glEvalPoint1, (GLint i), (i), r.a(i))
ORVA_GL(void, glEvalPoint2, (GLint i, GLint j), (i, j), r.a(i).a(j))

// GLU
ORVA_GLU(void, gluPerspective, (GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar), (fovy, aspect, zNear, zFar),
         r.a(fovy).a(aspect).a(zNear).a(zFar))
ORVA_GLU(void, gluOrtho2D, (GLdouble left, GLdouble right, GLdouble bottom, GLdouble top), (left, right, bottom, top),
         r.a(left).a(right).a(bottom).a(top))
ORVA_GLU(void, gluLookAt,
         (GLdouble eyeX, GLdouble eyeY, GLdouble eyeZ, GLdouble centerX, GLdouble centerY, GLdouble centerZ, GLdouble upX,
          GLdouble upY, GLdouble upZ),
         (eyeX, eyeY, eyeZ, centerX, centerY, centerZ, upX, upY, upZ),
         r.a(eyeX).a(eyeY).a(eyeZ).a(centerX).a(centerY).a(centerZ).a(upX).a(upY).a(upZ))
ORVA_GLU(void, gluPickMatrix, (GLdouble x, GLdouble y, GLdouble delX, GLdouble delY, GLint* viewport),
         (x, y, delX, delY, viewport), r.a(x).a(y).a(delX).a(delY).v(viewport, 4))
ORVA_GLU(GLint, gluProject,
         (GLdouble objX, GLdouble objY, GLdouble objZ, const GLdouble* model, const GLdouble* proj, const GLint* view,
          GLdouble* winX, GLdouble* winY, GLdouble* winZ),
         (objX, objY, objZ, model, proj, view, winX, winY, winZ), r.a(objX).a(objY).a(objZ))
ORVA_GLU(GLint, gluUnProject,
         (GLdouble winX, GLdouble winY, GLdouble winZ, const GLdouble* model, const GLdouble* proj, const GLint* view,
          GLdouble* objX, GLdouble* objY, GLdouble* objZ),
         (winX, winY, winZ, model, proj, view, objX, objY, objZ), r.a(winX).a(winY).a(winZ))
ORVA_GLU(GLUtesselator*, gluNewTess, (), (), (void)r)
ORVA_GLU(void, gluDeleteTess, (GLUtesselator * tess), (tess), (void)r)
ORVA_GLU(void, gluTessCallback, (GLUtesselator * tess, GLenum which, _GLUfuncptr fn), (tess, which, fn), r.a(which))
ORVA_GLU(void, gluTessProperty, (GLUtesselator * tess, GLenum which, GLdouble data), (tess, which, data), r.a(which).a(data))
ORVA_GLU(void, gluTessNormal, (GLUtesselator * tess, GLdouble x, GLdouble y, GLdouble z), (tess, x, y, z), r.a(x).a(y).a(z))
ORVA_GLU(void, gluTessBeginPolygon, (GLUtesselator * tess, GLvoid* data), (tess, data), (void)r)
ORVA_GLU(void, gluTessBeginContour, (GLUtesselator * tess), (tess), (void)r)
ORVA_GLU(void, gluTessVertex, (GLUtesselator * tess, GLdouble* location, GLvoid* data), (tess, location, data),
         r.v(location, 3))
ORVA_GLU(void, gluTessEndContour, (GLUtesselator * tess), (tess), (void)r)
ORVA_GLU(void, gluTessEndPolygon, (GLUtesselator * tess), (tess), (void)r)
ORVA_GLU(void, gluBeginPolygon, (GLUtesselator * tess), (tess), (void)r)
ORVA_GLU(void, gluNextContour, (GLUtesselator * tess, GLenum type), (tess, type), r.a(type))
ORVA_GLU(void, gluEndPolygon, (GLUtesselator * tess), (tess), (void)r)
ORVA_GLU(const GLubyte*, gluErrorString, (GLenum error), (error), r.a(error))
