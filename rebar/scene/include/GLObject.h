// The object model: every object of the scene graph has an owner (the scene that holds it), a flag word
// and a run-time class, a GLClass record registered by name under the library name "DovoruZU".
//
// The records live in one table per copy of the library (each module that links the scene graph has its
// own), filled when the module is loaded and linked into a tree. Type tests compare class names along the
// parent chain, so records of two copies answer alike.
#pragma once

#include <cstdint>
#include <string>

#include "GLArray.h"

class GLClass;
class GLScene;

// The class members every class of the library declares: its record, its registration and, for a
// concrete class, its factory.
#define GL_DECLARE_ABSTRACT_CLASS(Name)           \
public:                                           \
    static GLClass* classInfo() { return s_class; } \
    static void initClass();                      \
    GLClass* getClass() const override;           \
                                                  \
private:                                          \
    static GLClass* s_class;                      \
                                                  \
public:
#define GL_DECLARE_CLASS(Name)     \
    GL_DECLARE_ABSTRACT_CLASS(Name) \
    static GLObject* create();
#define GL_IMPLEMENT_ABSTRACT_CLASS(Name, Parent)                                                     \
    GLClass* Name::s_class = nullptr;                                                                 \
    void Name::initClass() {                                                                          \
        if (!s_class) s_class = GLClass::registerClass(u"" #Name, u"" #Parent, u"DovoruZU", nullptr); \
    }                                                                                                 \
    GLClass* Name::getClass() const { return s_class; }
#define GL_IMPLEMENT_CLASS(Name, Parent)                                                                 \
    GLClass* Name::s_class = nullptr;                                                                    \
    void Name::initClass() {                                                                             \
        if (!s_class) s_class = GLClass::registerClass(u"" #Name, u"" #Parent, u"DovoruZU", &Name::create); \
    }                                                                                                    \
    GLClass* Name::getClass() const { return s_class; }                                                  \
    GLObject* Name::create() { return new Name; }

class GLObject {
public:
    static constexpr uint32_t FlagDisabled = 1;

    GLObject() = default;
    virtual ~GLObject() = default;
    virtual GLClass* getClass() const;
    virtual void setOwner(GLScene* scene) { owner = scene; }
    virtual void onFlagChange(bool) {}

    GLScene* getOwner() const { return owner; }
    uint32_t getFlags() const { return flags; }
    void setDisabled(bool disabled);
    // Whether the object's class is the given one or derives from it.
    bool isKindOf(const GLClass* record) const;
    // The pointer when it is a GLObject of this library's kind, else null.
    static GLObject* cast(GLObject* object);

    static GLClass* classInfo() { return s_class; }
    static void initClass();
    static GLObject* create();

protected:
    GLScene* owner = nullptr;
    uint32_t flags = 0;

private:
    static GLClass* s_class;
};

using GLFactory = GLObject* (*)();

class GLClass : public GLObject {
    GL_DECLARE_CLASS(GLClass)
    // An empty record (what the factory makes).
    GLClass() = default;
    // GLException 1004 for a null name, and for a null parent name unless the name is "GLObject".
    GLClass(const char16_t* name, const char16_t* parentName, const char16_t* libraryName, GLFactory factory);
    GLClass(const GLClass&) = delete;
    GLClass& operator=(const GLClass&) = delete;
    ~GLClass() override;

    virtual bool write(GLOstream&) { return false; }
    virtual bool read(GLIstream&) { return false; }
    virtual GLObject* createObject() const { return factory ? factory() : nullptr; }
    virtual const char16_t* getLibraryName() const { return libraryName; }
    virtual const char16_t* getName() const { return name; }
    virtual const char16_t* getParentName() const { return parentName; }
    virtual bool isKindOf(const GLClass* other) const;
    virtual bool isAbstract() const { return factory == nullptr; }
    virtual GLClass* getParent() const { return parent; }
    virtual GLClass* getNextSibling() const { return nextSibling; }
    virtual GLClass* getFirstChild() const { return firstChild; }

    // Makes a record and adds it to the table; a refused record is shown as a warning and gives null.
    static GLClass* registerClass(const char16_t* name, const char16_t* parentName, const char16_t* libraryName,
                                  GLFactory factory);
    // The record of a class by its exact name in this library copy's table, or null.
    static GLClass* find(const char16_t* name);

private:
    friend class GLClassHierarchy;
    GLClass* nextSibling = nullptr;
    GLClass* firstChild = nullptr;
    GLClass* parent = nullptr;
    char16_t* libraryName = nullptr;
    char16_t* name = nullptr;
    char16_t* parentName = nullptr;
    GLFactory factory = nullptr;
};

// The table of class records of this copy of the library, in registration order. It owns the records.
class GLClassHierarchy {
public:
    GLClassHierarchy() = default;
    GLClassHierarchy(const GLClassHierarchy&) = delete;
    GLClassHierarchy& operator=(const GLClassHierarchy&) = delete;
    virtual ~GLClassHierarchy();

    uint32_t addClass(GLClass* record);
    void buildTree();
    // The first record without a parent name; null when the table holds fewer than two records.
    GLClass* findRoot();
    GLObjectArray& table() { return classes; }

    static GLClassHierarchy& instance();

private:
    void linkChildren(GLClass* record);
    GLObjectArray classes;
};

// Registers the 31 classes of the library in their fixed order when the module is loaded.
class GLObjectInit {
public:
    GLObjectInit();
    virtual ~GLObjectInit() = default;
};
