/*
 * Keeps material colours, the indexed library that owns them, and the lights that use them, and
 * passes their values to OpenGL. GLMatLib remembers the selected index and the way it was last
 * applied, as colour, surface or light, so repeated requests while drawing cost no GL calls.
 * Lights work alike: a change marks their parameters as unsent, and the next applyPosition sends
 * them before placing the light. The standard materials come from a binary resource in
 * GLOBJECT.GLR.
 */
#include "GLMaterial.h"

#include <GL/gl.h>

#include <algorithm>

#include "GLException.h"
#include "GLScene.h"
#include "GLStream.h"

GL_IMPLEMENT_CLASS(GLTexture, GLObject)
GL_IMPLEMENT_CLASS(GLMaterial, GLObject)
GL_IMPLEMENT_CLASS(GLMatLib, GLObject)
GL_IMPLEMENT_ABSTRACT_CLASS(GLLight, GLObject)
GL_IMPLEMENT_CLASS(GLOmniLight, GLLight)
GL_IMPLEMENT_CLASS(GLDirectionLight, GLOmniLight)

namespace {
void copy4(const float* from, float* to) { std::copy(from, from + 4, to); }
bool write4(GLOstream& out, const float* v) { return out.write(v[0]) && out.write(v[1]) && out.write(v[2]) && out.write(v[3]); }
// Reads into a temporary, so a failed read leaves the caller's four values untouched.
bool read4(GLIstream& in, float* v) {
    float t[4];
    if (!in.readBytes(t, sizeof t)) return false;
    copy4(t, v);
    return true;
}
}  // namespace

// GLMaterial

GLMaterial::GLMaterial(const float d[4]) { copy4(d, diffuse); }

// Takes ownership of the texture, which the destructor deletes, so it must come from new and
// belong to no other material.
GLMaterial::GLMaterial(const float d[4], const float a[4], const float s[4], const float e[4], float shine, GLTexture* t)
    : shininess(shine), texture(t) {
    copy4(d, diffuse), copy4(a, ambient), copy4(s, specular), copy4(e, emission);
}

GLMaterial::GLMaterial(const GLMaterial& o) : GLObject(o) {
    copy4(o.diffuse, diffuse), copy4(o.ambient, ambient), copy4(o.specular, specular), copy4(o.emission, emission);
    shininess = o.shininess;
    // The copy gets a default-constructed texture of its own. Sharing the pointer would make both
    // destructors delete the same object.
    texture = o.texture ? new GLTexture : nullptr;
}

GLMaterial& GLMaterial::operator=(const GLMaterial& o) {
    // Without this check, assigning a material to itself would replace its texture with a new one.
    if (this == &o) return *this;
    copy4(o.diffuse, diffuse), copy4(o.ambient, ambient), copy4(o.specular, specular), copy4(o.emission, emission);
    shininess = o.shininess;
    delete texture;
    texture = o.texture ? new GLTexture : nullptr;
    return *this;
}

GLMaterial::~GLMaterial() { delete texture; }

bool GLMaterial::write(GLOstream& out) {
    write4(out, diffuse), write4(out, ambient), write4(out, specular), write4(out, emission);
    out.write(shininess);
    // This byte tells read whether a texture record follows; only the value 1 announces one.
    out.write(uint8_t(texture ? 1 : 0));
    return texture ? texture->write(out) : true;
}

bool GLMaterial::read(GLIstream& in) {
    read4(in, diffuse), read4(in, ambient), read4(in, specular), read4(in, emission);
    in.read(shininess);
    uint8_t flag = 0;
    in.read(flag);
    // The old texture goes before the flag is tested, so reading an untextured record into a
    // textured material leaves no texture behind.
    delete texture;
    texture = nullptr;
    if (flag != 1) return true;
    texture = new GLTexture;
    return texture->read(in);
}

void GLMaterial::applyAsColor() const { glColor4fv(diffuse); }

// GL numbers its lights consecutively from GL_LIGHT0. Emission and shininess have no light
// parameter and are not sent.
void GLMaterial::applyAsLight(int32_t n) const {
    GLenum light = GL_LIGHT0 + n;
    glLightfv(light, GL_DIFFUSE, diffuse);
    glLightfv(light, GL_SPECULAR, specular);
    glLightfv(light, GL_AMBIENT, ambient);
}

void GLMaterial::applyAsMaterial(uint32_t face) const {
    glMaterialfv(face, GL_AMBIENT, ambient);
    glMaterialfv(face, GL_DIFFUSE, diffuse);
    glMaterialfv(face, GL_SPECULAR, specular);
    glMaterialfv(face, GL_EMISSION, emission);
    glMaterialf(face, GL_SHININESS, shininess);
}

// GLMatLib

GLMatLib::~GLMatLib() {
    if (materialList) materialList->deleteAll();
    delete materialList;
}

// The library owns m from here on and deletes it in its destructor. The list is created by the
// first add, so lookups must allow for its absence.
uint32_t GLMatLib::add(GLMaterial* m) {
    if (!m) return 0;
    if (!materialList) materialList = new GLObjectArray;
    return materialList->add(m);
}

// Gives null for an index outside the list, including the -1 that reset() sets.
GLMaterial* GLMatLib::getMaterial(int32_t index) const {
    if (!materialList || index < 0 || static_cast<uint32_t>(index) >= materialList->getCount()) return nullptr;
    return static_cast<GLMaterial*>(materialList->getAt(index));
}

GLMaterial* GLMatLib::selected() const { return getMaterial(current); }

// Selecting the same index keeps the flags, which is what lets the next apply call be skipped.
void GLMatLib::select(int32_t index) {
    if (index == current) return;
    current = index;
    colorApplied = materialApplied = lightApplied = false;
}

// Each apply function sets its own flag and clears the other two, so changing from colour to
// surface use sends the values again. The flags know nothing of GL calls made elsewhere: after
// those, call reset() or a needed update may be skipped.
void GLMatLib::applyColor() {
    if (colorApplied) return;
    colorApplied = true, materialApplied = lightApplied = false;
    if (GLMaterial* m = selected()) m->applyAsColor();
}

void GLMatLib::applyMaterial(uint32_t face) {
    if (materialApplied) return;
    materialApplied = true, colorApplied = lightApplied = false;
    if (GLMaterial* m = selected()) m->applyAsMaterial(face);
}

void GLMatLib::applyLight(int32_t number) {
    if (lightApplied) return;
    lightApplied = true, colorApplied = materialApplied = false;
    if (GLMaterial* m = selected()) m->applyAsLight(number);
}

void GLMatLib::reset() {
    current = -1;
    colorApplied = materialApplied = lightApplied = false;
}

// The data pointer refers to memory of the loaded module, so resources must live until
// loadFromData has copied the values. If the file cannot be loaded, the constructor's GLException
// passes to the caller.
bool GLMatLib::loadFromResource() {
    GLResourceSupp resources(u"GLOBJECT.GLR", true, nullptr);
    DWORD size = 0;
    HGLOBAL found = resources.findResource(107, u"Binary", &size);
    const void* data = found ? LockResource(found) : nullptr;
    return data && loadFromData(data, size);
}

// The data is a header of three 32-bit values, then four floats per material. A count of 2 needs
// 32 bytes after the 12-byte header. The product is computed in 64 bits, so a huge count cannot
// wrap to a small one.
bool GLMatLib::loadFromData(const void* data, uint64_t size) {
    GLIstream in(data, size);
    uint32_t count = 0, unused1 = 0, unused2 = 0;
    if (!in.read(count) || !in.read(unused1) || !in.read(unused2)) return false;
    // The count is trusted only as far as the records are there.
    if (uint64_t(count) * 16 > in.remaining()) return false;
    for (uint32_t i = 0; i < count; ++i) {
        float rgba[4];
        in.readBytes(rgba, sizeof rgba);
        auto* m = new GLMaterial(rgba);
        // Ambient and specular are 40 percent of the stored colour: a red of 0.5 gives 0.2. Their
        // alpha is set separately below, while diffuse keeps the stored alpha.
        for (int k = 0; k < 3; ++k) m->ambient[k] = m->specular[k] = rgba[k] * 0.4f;
        m->ambient[3] = m->specular[3] = 1.0f;
        add(m);
    }
    // The translucent standard materials.
    for (int32_t index : {4, 144})
        if (GLMaterial* m = getMaterial(index)) m->diffuse[3] = m->ambient[3] = m->specular[3] = 0.2f;
    return true;
}

// Lights

bool GLLight::write(GLOstream& out) {
    out.write(number);
    out.write(uint8_t(fixedInScene ? 1 : 0));
    return false;
}

// The flag changes only if its byte was read.
bool GLLight::read(GLIstream& in) {
    uint8_t fixed = fixedInScene ? 1 : 0;
    in.read(number);
    if (in.read(fixed)) fixedInScene = fixed != 0;
    return false;
}

// Calls GL at once, so a context must be current. Clearing parametersApplied makes the next
// applyPosition send the material too.
void GLLight::setEnabled(bool on) {
    enabled = on;
    if (on)
        glEnable(GL_LIGHT0 + number);
    else
        glDisable(GL_LIGHT0 + number);
    parametersApplied = false;
}

// Copies the material and leaves GL alone until the next applyPosition.
void GLLight::setMaterial(const GLMaterial& m) {
    material = m;
    parametersApplied = false;
}

// A fourth component of 0 makes a light from a direction, 1 a light at a point. GL transforms the
// position by the modelview matrix current at this call, so call it after the view is set and
// again when the view changes.
void GLOmniLight::applyPosition() {
    if (!parametersApplied) applyParameters();
    float p[4] = {float(position.x), float(position.y), float(position.z), directional ? 0.0f : 1.0f};
    GLScene::toSceneHomogeneous(owner, p);
    glLightfv(GL_LIGHT0 + number, GL_POSITION, p);
}

void GLOmniLight::applyParameters() {
    material.applyAsLight(number);
    glLightf(GL_LIGHT0 + number, GL_SPOT_EXPONENT, spotExponent);
    if (enabled)
        glEnable(GL_LIGHT0 + number);
    else
        glDisable(GL_LIGHT0 + number);
    // From now on applyPosition sends only the position, until setEnabled or setMaterial clears
    // this flag.
    parametersApplied = true;
}

// The spot direction is sent on every call because GL transforms it by the current modelview
// matrix, as it does the position.
void GLDirectionLight::applyPosition() {
    float d[3] = {float(spotDirection.x), float(spotDirection.y), float(spotDirection.z)};
    GLOmniLight::applyPosition();
    glLightfv(GL_LIGHT0 + number, GL_SPOT_DIRECTION, d);
}

void GLDirectionLight::applyParameters() {
    glLightf(GL_LIGHT0 + number, GL_SPOT_CUTOFF, spotCutoff);
    GLOmniLight::applyParameters();
}
