// The object model: the 31 class records, their tree, type tests and factories.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GLEntity.h"
#include "GLException.h"
#include "GLMaterial.h"
#include "GLScene.h"
#include "GLStream.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/text.h"

namespace {

// Accepts null, so that a missing parent can be compared and printed like any other.
std::u16string nameOf(const GLClass* c) { return c ? c->getName() : u"(none)"; }
// The narrow form is for failure messages, which cannot stream UTF-16 text.
std::string utf8(const GLClass* c) { return win::utf16ToUtf8(nameOf(c)); }

// Follows the first child and then the sibling links, so the result also shows the order in which
// the tree was linked.
std::vector<std::u16string> children(const GLClass* c) {
    std::vector<std::u16string> out;
    for (GLClass* k = c->getFirstChild(); k; k = k->getNextSibling()) out.push_back(k->getName());
    return out;
}

// Fixes the order of the table as well as its content: the child lists checked further down follow
// the same order. They hold 30 records in all, every one but the root.
TEST(ObjectModel, ThirtyOneRecordsInOrder) {
    const std::vector<std::pair<std::u16string, std::u16string>> expected = {
        {u"GLObject", u""}, {u"GLClass", u"GLObject"}, {u"GLScene", u"GLObject"}, {u"GLLight", u"GLObject"},
        {u"GLCamera", u"GLObject"}, {u"GLEntity", u"GLObject"}, {u"GLLine", u"GLEntity"}, {u"GLFace", u"GLEntity"},
        {u"GLFace4", u"GLEntity"}, {u"GLCircle", u"GLEntity"}, {u"GLViewport", u"GLObject"},
        {u"GLViewportWin", u"GLViewport"}, {u"GLMatLib", u"GLObject"}, {u"GLMaterial", u"GLObject"},
        {u"GLTexture", u"GLObject"}, {u"GLOmniLight", u"GLLight"}, {u"GLDirectionLight", u"GLOmniLight"},
        {u"GLShell", u"GLEntity"}, {u"GLPolygonArray", u"GLShell"}, {u"GLMesh", u"GLEntity"},
        {u"GLTeaPot", u"GLEntity"}, {u"GLName", u"GLEntity"}, {u"GLSelectPoint", u"GLEntity"},
        {u"GLArrow", u"GLEntity"}, {u"GLArc", u"GLEntity"}, {u"GLEllipse", u"GLEntity"}, {u"GLPolygon", u"GLEntity"},
        {u"GLTextStyle", u"GLObject"}, {u"GLText", u"GLEntity"}, {u"GLPushMatrix", u"GLEntity"},
        {u"GLPopMatrix", u"GLEntity"}};
    GLObjectArray& table = GLClassHierarchy::instance().table();
    ASSERT_EQ(table.getCount(), 31u);
    for (uint32_t i = 0; i < 31; ++i) {
        // The table hands out plain GLObject pointers. The cast is unchecked and relies on this
        // table holding class records only.
        auto* c = static_cast<GLClass*>(table.getAt(i));
        EXPECT_EQ(c->getName(), expected[i].first) << i;
        // Only the root has no parent name; its null is turned into the empty text used in the
        // expected list.
        EXPECT_EQ(c->getParentName() ? c->getParentName() : u"", expected[i].second) << i;
        EXPECT_EQ(std::u16string(c->getLibraryName()), u"DovoruZU");
        // getParentName is the text given at registration, getParent the link to the record found
        // for it. Both must name the same class, and for the root both are missing.
        EXPECT_EQ(nameOf(c->getParent()), c->getParentName() ? c->getParentName() : u"(none)") << i;
    }

    GLClass* root = GLClassHierarchy::instance().findRoot();
    EXPECT_EQ(root, GLObject::classInfo());
    // Direct children only: GLLine is absent because it hangs under GLEntity, and GLOmniLight
    // because it hangs under GLLight.
    EXPECT_EQ(children(root), (std::vector<std::u16string>{u"GLClass", u"GLScene", u"GLLight", u"GLCamera", u"GLEntity",
                                                         u"GLViewport", u"GLMatLib", u"GLMaterial", u"GLTexture",
                                                         u"GLTextStyle"}));
    EXPECT_EQ(children(GLEntity::classInfo()),
              (std::vector<std::u16string>{u"GLLine", u"GLFace", u"GLFace4", u"GLCircle", u"GLShell", u"GLMesh",
                                           u"GLTeaPot", u"GLName", u"GLSelectPoint", u"GLArrow", u"GLArc", u"GLEllipse",
                                           u"GLPolygon", u"GLText", u"GLPushMatrix", u"GLPopMatrix"}));
    EXPECT_EQ(children(GLLight::classInfo()), std::vector<std::u16string>{u"GLOmniLight"});
    EXPECT_EQ(children(GLOmniLight::classInfo()), std::vector<std::u16string>{u"GLDirectionLight"});
    EXPECT_EQ(children(GLClass::find(u"GLShell")), std::vector<std::u16string>{u"GLPolygonArray"});
    EXPECT_EQ(children(GLClass::find(u"GLViewport")), std::vector<std::u16string>{u"GLViewportWin"});
}

TEST(ObjectModel, KindsAndCasts) {
    // The chain is GLDirectionLight, GLOmniLight, GLLight, GLObject. A class is of its own kind,
    // and a null class answers false.
    GLClass* direction = GLDirectionLight::classInfo();
    struct Case {
        const GLClass* other;
        bool kind;
    } cases[] = {{GLLight::classInfo(), true}, {GLObject::classInfo(), true}, {direction, true},
                 {GLEntity::classInfo(), false}, {GLMaterial::classInfo(), false}, {nullptr, false}};
    for (const Case& c : cases) EXPECT_EQ(direction->isKindOf(c.other), c.kind) << utf8(c.other);

    // Records are compared by name: a record of another library copy answers alike.
    GLClass foreign(u"GLLight", u"GLObject", u"DovoruZU", nullptr);
    EXPECT_TRUE(direction->isKindOf(&foreign));

    EXPECT_EQ(GLObject::cast(nullptr), nullptr);
    GLName name(3);
    GLPushMatrix push;
    GLMaterial material;
    EXPECT_EQ(GLObject::cast(&name), &name);
    EXPECT_EQ(GLEntity::cast(&name), &name);
    // GLName and GLPushMatrix are both children of GLEntity. A cast succeeds for the object's own
    // class or an ancestor, not for a sibling.
    EXPECT_EQ(GLName::cast(&push), nullptr);
    EXPECT_EQ(GLPushMatrix::cast(&push), &push);
    EXPECT_EQ(GLEntity::cast(&material), nullptr);
    EXPECT_EQ(GLPopMatrix::cast(nullptr), nullptr);
    EXPECT_EQ(material.getClass(), GLMaterial::classInfo());
}

TEST(ObjectModel, Factories) {
    for (const char16_t* abstract : {u"GLEntity", u"GLLight", u"GLViewport"}) {
        GLClass* c = GLClass::find(abstract);
        ASSERT_TRUE(c);
        EXPECT_TRUE(c->isAbstract());
        // An abstract class answers with null and does not throw, so a caller of createObject has
        // to check the result.
        EXPECT_EQ(c->createObject(), nullptr);
    }
    // The caller owns what a factory returns. push is the same object under its own type, so the
    // single delete of made ends both pointers.
    GLObject* made = GLPushMatrix::classInfo()->createObject();
    auto* push = GLPushMatrix::cast(made);
    ASSERT_TRUE(push);
    GLMatrix m;
    // Starts from a matrix that is not the identity, so that the comparison proves getMatrix wrote
    // to it: a new GLPushMatrix holds the identity.
    m.setTranslation(4, 4, 4);
    push->getMatrix(m);
    EXPECT_EQ(m, GLMatrix());
    delete made;
    GLObject* name = GLName::classInfo()->createObject();
    // A name made by the factory has no number given to it and reads -1.
    EXPECT_EQ(GLName::cast(name)->getNumber(), -1);
    delete name;
    GLObject* record = GLClass::classInfo()->createObject();
    // A class record made by the factory describes no class: its names are null, and it refuses
    // both reading and writing.
    auto* empty = static_cast<GLClass*>(record);
    EXPECT_EQ(empty->getName(), nullptr);
    EXPECT_EQ(empty->getLibraryName(), nullptr);
    GLIstream in;
    GLOstream out;
    EXPECT_FALSE(empty->read(in));
    EXPECT_FALSE(empty->write(out));
    delete record;
}

TEST(ObjectModel, OneTablePerLibraryCopy) {
    HMODULE other = LoadLibraryW(u"SceneCopy.dll");
    ASSERT_TRUE(other);
    // GetProcAddress returns an untyped function pointer. The signatures written here must match
    // the exported functions, as the compiler cannot check them.
    auto classOf = reinterpret_cast<GLClass* (*)(const char16_t*)>(GetProcAddress(other, "SceneCopyClass"));
    auto count = reinterpret_cast<uint32_t (*)()>(GetProcAddress(other, "SceneCopyTableCount"));
    ASSERT_TRUE(classOf && count);
    EXPECT_EQ(count(), 31u);
    GLClass* theirs = classOf(u"GLLight");
    ASSERT_TRUE(theirs);
    // Each copy of the library has its own record for the same class, so comparing addresses would
    // fail across copies.
    EXPECT_NE(theirs, GLLight::classInfo());
    // Records of the two copies answer alike, as they compare names.
    EXPECT_TRUE(GLDirectionLight::classInfo()->isKindOf(theirs));
    EXPECT_TRUE(classOf(u"GLDirectionLight")->isKindOf(GLLight::classInfo()));
    EXPECT_FALSE(classOf(u"GLName")->isKindOf(GLLight::classInfo()));
    // From here on theirs, classOf and count point into an unloaded library and must not be used.
    // The table of this copy stays as it was.
    EXPECT_TRUE(FreeLibrary(other));
    EXPECT_EQ(GLClassHierarchy::instance().table().getCount(), 31u);
}

TEST(ObjectModel, RegistrationRules) {
    GLLight::initClass();  // once only
    EXPECT_EQ(GLClassHierarchy::instance().table().getCount(), 31u);

    // Empties the log so that the single entry expected below can only come from registerClass.
    // The constructors that throw in between show no message box themselves.
    win::msgBoxClear();
    // A record needs a name, and a parent name too unless it is exactly GLObject: the lower-case
    // spelling is refused. A missing library name is accepted.
    EXPECT_THROW(GLClass(nullptr, u"GLObject", u"DovoruZU", nullptr), GLException);
    EXPECT_THROW(GLClass(u"GLThing", nullptr, u"DovoruZU", nullptr), GLException);
    EXPECT_THROW(GLClass(u"globject", nullptr, u"DovoruZU", nullptr), GLException);
    EXPECT_NO_THROW(GLClass(u"GLObject", nullptr, nullptr, nullptr));
    try {
        GLClass(u"GLThing", nullptr, nullptr, nullptr);
    } catch (const GLException& e) {
        EXPECT_EQ(e.getId(), 1004);
    }
    // Registering shows the refusal as a warning and adds nothing.
    EXPECT_EQ(GLClass::registerClass(u"GLThing", nullptr, u"DovoruZU", nullptr), nullptr);
    EXPECT_EQ(GLClassHierarchy::instance().table().getCount(), 31u);
    auto log = win::msgBoxLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].type, MB_ICONWARNING);
    EXPECT_NE(log[0].text.find(u"cannot be registered"), std::u16string::npos);

    // A table of one record builds no tree.
    GLClassHierarchy lone;
    // A hierarchy of its own, apart from the shared instance, so these records leave the 31
    // registered ones alone.
    lone.addClass(new GLClass(u"GLObject", nullptr, u"DovoruZU", nullptr));
    // Even a record named GLObject is not found as root while it is the only one.
    EXPECT_EQ(lone.findRoot(), nullptr);
    lone.buildTree();
    EXPECT_EQ(static_cast<GLClass*>(lone.table().getAt(0))->getFirstChild(), nullptr);

    // A record named after its own parent cannot make the tree loop.
    GLClassHierarchy odd;
    odd.addClass(new GLClass(u"GLObject", nullptr, u"DovoruZU", nullptr));
    odd.addClass(new GLClass(u"A", u"GLObject", u"DovoruZU", nullptr));
    // The second record called A names A as its parent, so a search by name can meet the record
    // itself. That buildTree returns at all is the main point here.
    odd.addClass(new GLClass(u"A", u"A", u"DovoruZU", nullptr));
    odd.buildTree();
    EXPECT_EQ(nameOf(static_cast<GLClass*>(odd.table().getAt(2))->getParent()), u"A");
}

TEST(ObjectModel, DisabledFlag) {
    // Records each notification, to show which setters send one.
    struct Watch : GLName {
        std::vector<bool> seen;
        void onFlagChange(bool state) override { seen.push_back(state); }
    } o;
    o.setHidden(true);
    o.setSelected(true);
    // Disabled is bit 1, hidden 2 and selected 4, so hidden and selected give 6, and disabling
    // adds 1 to make 7.
    EXPECT_EQ(o.getFlags(), 6u);
    o.setDisabled(true);
    EXPECT_EQ(o.getFlags(), 7u);
    o.setDisabled(false);
    EXPECT_EQ(o.getFlags(), 6u);
    // Two entries for four setter calls: setHidden and setSelected did not notify, only the two
    // setDisabled calls did, each with the new state.
    EXPECT_EQ(o.seen, (std::vector<bool>{true, false}));
    o.setHidden(false);
    // Clearing a flag that is already clear changes nothing. Subtracting or toggling the bit would
    // not leave 4 here.
    o.setHidden(false);
    EXPECT_EQ(o.getFlags(), 4u);
}

}  // namespace
