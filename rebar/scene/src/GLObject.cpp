/*
 * Gives scene objects run-time class records with names, parents and factories. During static
 * initialization GLObjectInit calls the initClass functions, which enter GLClass records into the
 * one GLClassHierarchy, and then buildTree turns parent names into pointers. Kind tests climb
 * those pointers, so they recognise ancestors only once the tree is built. The hierarchy owns the
 * records and deletes them at its end.
 */
#include "GLObject.h"

#include <cstring>
#include <vector>

#include "GLEntity.h"
#include "GLException.h"
#include "GLMaterial.h"
#include "GLCurves.h"
#include "GLLines.h"
#include "GLScene.h"
#include "GLSurfaces.h"
#include "GLPolygon.h"
#include "GLText.h"
#include "GLTextStyle.h"
#include "win/msgbox.h"

namespace {

// The caller owns the copy and must free it with delete[]. Null stays null, which is how a missing
// parent name survives the copy.
char16_t* copyOf(const char16_t* s) {
    if (!s) return nullptr;
    size_t n = std::char_traits<char16_t>::length(s);
    char16_t* c = new char16_t[n + 1];
    std::copy(s, s + n + 1, c);
    return c;
}

// Null matches nothing, not even another null.
bool sameName(const char16_t* a, const char16_t* b) {
    return a && b && std::char_traits<char16_t>::length(a) == std::char_traits<char16_t>::length(b) &&
           std::char_traits<char16_t>::compare(a, b, std::char_traits<char16_t>::length(a)) == 0;
}

}  // namespace

// GLObject

GLClass* GLObject::s_class = nullptr;

// The check keeps repeated calls from registering the class twice. The null parent name marks this
// class as the root of the tree.
void GLObject::initClass() {
    if (!s_class) s_class = GLClass::registerClass(u"GLObject", nullptr, u"DovoruZU", &GLObject::create);
}
GLObject* GLObject::create() { return new GLObject; }
GLClass* GLObject::getClass() const { return s_class; }

// The hook runs on every call, even if the flag keeps its value, and sees the flag already
// updated.
void GLObject::setDisabled(bool disabled) {
    if (disabled)
        flags |= FlagDisabled;
    else
        flags &= ~uint32_t(FlagDisabled);
    onFlagChange(disabled);
}

// False while this object's class has no record, as before its initClass has run or after a failed
// registration.
bool GLObject::isKindOf(const GLClass* record) const {
    const GLClass* c = getClass();
    return c && record && c->isKindOf(record);
}

GLObject* GLObject::cast(GLObject* object) {
    return object && object->isKindOf(GLObject::classInfo()) ? object : nullptr;
}

// GLClass

GL_IMPLEMENT_CLASS(GLClass, GLObject)

GLClass::GLClass(const char16_t* n, const char16_t* pn, const char16_t* ln, GLFactory f) {
    if (!n) throw GLException(1004);
    // Only "GLObject" may lack a parent, so no other class can be taken for a root. Both checks
    // precede the name copies: a throwing constructor gets no destructor call that could free
    // them.
    if (!pn && !sameName(n, u"GLObject")) throw GLException(1004);
    name = copyOf(n);
    parentName = copyOf(pn);
    libraryName = copyOf(ln);
    factory = f;
}

GLClass::~GLClass() {
    delete[] libraryName;
    delete[] name;
    delete[] parentName;
}

// Starts with the class itself, so a class is a kind of itself. It compares names rather than
// addresses, so separate records with equal names match.
bool GLClass::isKindOf(const GLClass* other) const {
    if (!other) return false;
    for (const GLClass* c = this; c; c = c->parent)
        if (sameName(c->name, other->name)) return true;
    return false;
}

// A rejected name is shown to the user and gives null instead of an exception. On success the
// hierarchy owns the record, and callers must not delete it.
GLClass* GLClass::registerClass(const char16_t* name, const char16_t* parentName, const char16_t* libraryName,
                                GLFactory factory) {
    GLClass* record = nullptr;
    try {
        record = new GLClass(name, parentName, libraryName, factory);
    } catch (const GLException& e) {
        e.showMessage(nullptr, MB_ICONWARNING);
        return nullptr;
    }
    GLClassHierarchy::instance().addClass(record);
    return record;
}

// Searches in registration order and needs no tree. The record found may have a null factory, if
// its class was registered by name only.
GLClass* GLClass::find(const char16_t* name) {
    GLObjectArray& t = GLClassHierarchy::instance().table();
    for (uint32_t i = 0; i < t.getCount(); ++i) {
        auto* c = static_cast<GLClass*>(t.getAt(i));
        if (c && sameName(c->name, name)) return c;
    }
    return nullptr;
}

// GLClassHierarchy

GLClassHierarchy::~GLClassHierarchy() { classes.deleteAll(); }

uint32_t GLClassHierarchy::addClass(GLClass* record) { return classes.add(record); }

// The root is the first record without a parent name. A table with fewer than two records has
// nothing to link.
GLClass* GLClassHierarchy::findRoot() {
    if (classes.getCount() < 2) return nullptr;
    for (uint32_t i = 0; i < classes.getCount(); ++i) {
        auto* c = static_cast<GLClass*>(classes.getAt(i));
        if (c && !c->parentName) return c;
    }
    return nullptr;
}

// All links are cleared first, because linkChildren takes a set parent to mean that a record is
// already placed. Without this, a second build would find no children and cut the tree off below
// its root.
void GLClassHierarchy::buildTree() {
    GLClass* root = findRoot();
    if (!root) return;
    for (uint32_t i = 0; i < classes.getCount(); ++i)
        if (auto* c = static_cast<GLClass*>(classes.getAt(i))) c->parent = c->firstChild = c->nextSibling = nullptr;
    linkChildren(root);
}

void GLClassHierarchy::linkChildren(GLClass* record) {
    // Links depth first; a record is linked once, so names that repeat along a chain cannot loop.
    std::vector<GLClass*> children;
    for (uint32_t i = 0; i < classes.getCount(); ++i) {
        auto* c = static_cast<GLClass*>(classes.getAt(i));
        if (!c) break;
        // Takes records that name this one as parent and are not yet placed. A class naming itself
        // is excluded, and the root has no parent name to match.
        if (c != record && !c->parent && c->parentName && sameName(c->parentName, record->name)) children.push_back(c);
    }
    record->firstChild = children.empty() ? nullptr : children.front();
    // Siblings are chained in registration order, the last ending in null.
    for (size_t i = 0; i < children.size(); ++i) {
        children[i]->parent = record;
        children[i]->nextSibling = i + 1 < children.size() ? children[i + 1] : nullptr;
    }
    // Descends only after all the children have their parent set, so deeper calls cannot claim
    // them again. This places GLOmniLight under GLLight, then GLDirectionLight under GLOmniLight.
    for (GLClass* c : children) linkChildren(c);
}

// The table exists before the records are registered into it: both live here, in this order.
namespace {
GLClassHierarchy g_classHierarchy;
}
GLClassHierarchy& GLClassHierarchy::instance() { return g_classHierarchy; }

namespace {

// The classes in their registration order. A class whose code this library does not have yet is
// registered by name, without a factory.
struct Registration {
    // When set, this function does the registering itself and name and parent are not used.
    void (*init)();
    const char16_t* name;
    const char16_t* parent;
};
// The order decides the table and sibling order. For linking, a parent may follow its child, since
// names are resolved after all entries are registered.
const Registration kClasses[] = {
    {&GLObject::initClass, nullptr, nullptr},
    {&GLClass::initClass, nullptr, nullptr},
    {&GLScene::initClass, nullptr, nullptr},
    {&GLLight::initClass, nullptr, nullptr},
    {&GLCamera::initClass, nullptr, nullptr},
    {&GLEntity::initClass, nullptr, nullptr},
    {&GLLine::initClass, nullptr, nullptr},
    {&GLFace::initClass, nullptr, nullptr},
    {&GLFace4::initClass, nullptr, nullptr},
    {&GLCircle::initClass, nullptr, nullptr},
    {&GLViewport::initClass, nullptr, nullptr},
    {&GLViewportWin::initClass, nullptr, nullptr},
    {&GLMatLib::initClass, nullptr, nullptr},
    {&GLMaterial::initClass, nullptr, nullptr},
    {&GLTexture::initClass, nullptr, nullptr},
    {&GLOmniLight::initClass, nullptr, nullptr},
    {&GLDirectionLight::initClass, nullptr, nullptr},
    {&GLShell::initClass, nullptr, nullptr},
    {&GLPolygonArray::initClass, nullptr, nullptr},
    {&GLMesh::initClass, nullptr, nullptr},
    {&GLTeaPot::initClass, nullptr, nullptr},
    {&GLName::initClass, nullptr, nullptr},
    {&GLSelectPoint::initClass, nullptr, nullptr},
    {&GLArrow::initClass, nullptr, nullptr},
    {&GLArc::initClass, nullptr, nullptr},
    {&GLEllipse::initClass, nullptr, nullptr},
    {&GLPolygon::initClass, nullptr, nullptr},
    {&GLTextStyle::initClass, nullptr, nullptr},
    {&GLText::initClass, nullptr, nullptr},
    {&GLPushMatrix::initClass, nullptr, nullptr},
    {&GLPopMatrix::initClass, nullptr, nullptr},
};
// Adding or removing an entry means changing this number too.
static_assert(sizeof kClasses / sizeof kClasses[0] == 31);

// Its constructor does the registration. It must stay below g_classHierarchy, as objects in one
// source file are constructed in order of definition.
GLObjectInit g_objectInit;

}  // namespace

// Nothing may escape from here: an exception leaving static initialization has no handler in the
// program and would end it.
GLObjectInit::GLObjectInit() {
    try {
        for (const Registration& r : kClasses) {
            if (r.init)
                r.init();
            else
                GLClass::registerClass(r.name, r.parent, u"DovoruZU", nullptr);
        }
        // Comes after the loop because children are found by searching the complete table.
        GLClassHierarchy::instance().buildTree();
    } catch (const GLException& e) {
        e.showMessage(nullptr, MB_ICONWARNING);
    } catch (...) {
        MessageBoxW(nullptr, u"Exception in DovoruZU inicialization !", nullptr, MB_ICONWARNING);
    }
}
