/*
 * Common behaviour of scene entities: bounding boxes, visibility flags, and drawing with the
 * owner's materials. render and renderForPick filter on the flags before they call the virtual
 * drawing methods. The matrix entities bracket whatever is drawn between them, and the name entity
 * labels hits while picking. A shared store at the end keeps vertices that polygon tessellation
 * creates.
 */
#include "GLEntity.h"

#include <GL/gl.h>

#include "GLMaterial.h"
#include "GLScene.h"
#include "GLStream.h"

GL_IMPLEMENT_ABSTRACT_CLASS(GLEntity, GLObject)
GL_IMPLEMENT_CLASS(GLName, GLEntity)
GL_IMPLEMENT_CLASS(GLPushMatrix, GLEntity)
GL_IMPLEMENT_CLASS(GLPopMatrix, GLEntity)

// GLExtents

void GLExtents::reset() {
    // Inside out on purpose: the first point added replaces both limits, and isValid is false
    // until then.
    max.set(-DBL_MAX, -DBL_MAX, -DBL_MAX);
    min.set(DBL_MAX, DBL_MAX, DBL_MAX);
}

void GLExtents::addPoint(const GLVector& p) {
    for (int i = 0; i < 3; ++i) {
        // Two separate tests, since the first point after a reset must set max and min alike.
        if (p[i] > max[i]) max[i] = p[i];
        if (p[i] < min[i]) min[i] = p[i];
    }
}

void GLExtents::merge(const GLExtents& o) {
    // Merging a box that was just reset changes nothing, as its limits lose each comparison.
    for (int i = 0; i < 3; ++i) {
        if (o.max[i] > max[i]) max[i] = o.max[i];
        if (o.min[i] < min[i]) min[i] = o.min[i];
    }
}

bool GLExtents::isValid() const {
    // Equal limits pass, so a single point or a flat box is valid.
    for (int i = 0; i < 3; ++i)
        if (min[i] > max[i]) return false;
    return true;
}

void GLExtents::transform(const GLMatrix& m) {
    max.transformPoint(m);
    min.transformPoint(m);
}

// GLEntity

void GLEntity::setSelected(bool on) {
    if (on)
        flags |= FlagSelected;
    else
        flags &= ~uint32_t(FlagSelected);
}

void GLEntity::setHidden(bool on) {
    if (on)
        flags |= FlagHidden;
    else
        flags &= ~uint32_t(FlagHidden);
}

// Null without an owner, so draw and drawForPick must cope with having no library.
GLMatLib* GLEntity::materialsOfOwner() const { return owner ? &owner->getMatLib() : nullptr; }

void GLEntity::render(int pass) {
    if (!(flags & (FlagDisabled | FlagHidden))) draw(pass, materialsOfOwner());
}

void GLEntity::renderForPick(int pass) {
    // Same test as in render, so an entity that is hidden or disabled can't be picked either.
    if (!(flags & (FlagDisabled | FlagHidden))) drawForPick(pass, materialsOfOwner());
}

// Checked downcast: null for a null object or one of another class.
GLEntity* GLEntity::cast(GLObject* o) { return o && o->isKindOf(classInfo()) ? static_cast<GLEntity*>(o) : nullptr; }

// GLName

void GLName::drawForPick(int, GLMatLib*) { glLoadName(static_cast<GLuint>(number)); }

bool GLName::write(GLOstream& out) {
    out.write(number);
    return true;
}

bool GLName::read(GLIstream& in) {
    in.read(number);
    return true;
}

GLName* GLName::cast(GLObject* o) { return o && o->isKindOf(classInfo()) ? static_cast<GLName*>(o) : nullptr; }

// Matrix brackets

void GLPushMatrix::draw(int, GLMatLib*) {
    // Affects everything drawn until the matching GLPopMatrix. Both must be drawn or both skipped,
    // or the matrix stack goes out of balance.
    glPushMatrix();
    glMultMatrixd(matrix.m);
}

// The base part comes first, and read takes the two in the same order.
bool GLPushMatrix::write(GLOstream& out) { return GLEntity::write(out) && matrix.write(out); }

bool GLPushMatrix::read(GLIstream& in) { return GLEntity::read(in) && matrix.read(in); }

GLPushMatrix* GLPushMatrix::cast(GLObject* o) {
    return o && o->isKindOf(classInfo()) ? static_cast<GLPushMatrix*>(o) : nullptr;
}

void GLPopMatrix::draw(int, GLMatLib*) { glPopMatrix(); }

GLPopMatrix* GLPopMatrix::cast(GLObject* o) {
    return o && o->isKindOf(classInfo()) ? static_cast<GLPopMatrix*>(o) : nullptr;
}

// The tessellation store

TessCombineStore& TessCombineStore::instance() {
    static TessCombineStore store;
    return store;
}

TessCombineStore::~TessCombineStore() {
    for (GLVectorArray* b : blocks) delete b;
}

GLVector* TessCombineStore::add(const GLVector& v) {
    // With blocks of 100, a count of 250 means block 2, slot 50. Blocks don't move when another is
    // added, so pointers handed out earlier stay good. A block that already exists is used again.
    uint32_t block = count / kBlock;
    if (block == blocks.size()) {
        auto* b = new GLVectorArray(kBlock, kBlock);
        // Makes every slot reachable through at before it is filled.
        b->setCount(kBlock);
        blocks.push_back(b);
    }
    GLVector* slot = blocks[block]->at(count % kBlock);
    *slot = v;
    ++count;
    return slot;
}

// Slots past count exist in the last block but hold no current vertex, so they give null.
GLVector* TessCombineStore::at(uint32_t i) { return i < count ? blocks[i / kBlock]->at(i % kBlock) : nullptr; }

// GLU calls this where edges cross or vertices merge. The coordinates are copied because GLU keeps
// the pointer in out and passes it to the vertex callback later.
void TessCombineVertex(double coords[3], void*[4], float[4], void** out) {
    *out = TessCombineStore::instance().add(GLVector(coords[0], coords[1], coords[2]));
}

// Call it once the tessellated vertices are no longer in use, since their slots may then be
// overwritten.
void ClearTessCombineStore() { TessCombineStore::instance().clear(); }
