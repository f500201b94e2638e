// The tree of the profile browser: a root, one profile per profile table, groups of items sharing a
// column value, items (one rolled size each, loaded from its table on demand) and the document's shared
// views, hung under whichever item shows them.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <memory>

#include "DbResBuf.h"
#include "YlSShape.h"

class YlSDocument;
class YlSHandleProfile;
class YlSHandleItem;

// What the browser panes show.
class tzBrowserHandle {
public:
    virtual int32_t getKind() const = 0;
    virtual ~tzBrowserHandle() = default;
};

// The visitor of a handle's children; visit answers false to stop.
class YlSEnumFunctor {
public:
    virtual bool visit(class YlSHandle* handle) = 0;
    virtual ~YlSEnumFunctor() = default;
};

// Shape kinds of a profile, by the master table's kind letter.
enum YlSShapeKind : int32_t {
    kShapeI = 0,
    kShapeU = 1,
    kShapeW = 2,
    kShapeT = 3,
    kShapeO = 4,
    kShapeQ = 5,
    kShapeH = 6,
    kShapeD = 7,
};

class YlSHandle : public tzBrowserHandle {
public:
    enum Kind : int32_t { kRoot = 1, kProfile = 2, kGroup = 3, kItem = 4, kView = 5 };

    explicit YlSHandle(int32_t kind) : m_kind(kind) {}
    int32_t getKind() const override { return m_kind; }
    ~YlSHandle() override;
    virtual int32_t getFlags() const { return 0; }
    virtual YlSEnumFunctor& enumChildren(YlSEnumFunctor& functor);

    YlSHandle(const YlSHandle&) = delete;
    YlSHandle& operator=(const YlSHandle&) = delete;

    YlSHandle* getParent() const { return m_parent; }
    void setParent(YlSHandle* parent) { m_parent = parent; }
    YlSHandle* exchangeParent(YlSHandle* parent);
    YlSHandleProfile* getProfile();
    YlSHandleItem* getItem();
    YlSDocument* getDocument();
    YlSHandleItem* findItem(int32_t column, const std::u16string& text);

    const std::vector<YlSHandle*>& children() const { return m_children; }
    // Takes ownership.
    void appendChild(YlSHandle* child) { m_children.push_back(child); }

protected:
    int32_t m_kind;
    std::vector<YlSHandle*> m_children;
    YlSHandle* m_parent = nullptr;
};

class YlSHandleMobrel : public YlSHandle {
public:
    explicit YlSHandleMobrel(YlSDocument* document) : YlSHandle(kRoot), m_document(document) {}
    YlSDocument* document() const { return m_document; }
    YlSHandleProfile* findProfile(const std::u16string& table) const;
    // Takes ownership; a profile already there is not added twice. Answers the child count minus one.
    int32_t addProfile(YlSHandleProfile* profile);

private:
    YlSDocument* m_document;
};

class YlSHandleProfile : public YlSHandle {
public:
    YlSHandleProfile() : YlSHandle(kProfile) {}

    // Reads the profile's rows into items, once.
    void loadItems();
    void setOrderColumns(const std::u16string& orderBy);
    bool getViewFlag(int32_t view) const;

    int32_t shapeKind = 0;
    std::u16string tableName;
    std::u16string subType;
    std::vector<std::u16string> orderColumns;
    std::vector<int32_t> columnIds;
    std::u16string displayName;
    bool loaded = false;
};

class YlSHandleSub : public YlSHandle {
public:
    explicit YlSHandleSub(std::u16string key) : YlSHandle(kGroup), key(std::move(key)) {}
    std::u16string key;
};

class YlSHandleItem : public YlSHandle {
public:
    YlSHandleItem() : YlSHandle(kItem) {}
    YlSEnumFunctor& enumChildren(YlSEnumFunctor& functor) override;

    void setValue(int32_t column, double value);
    double getValue(int32_t column) const;
    void setText(int32_t column, const char16_t* text);
    const std::u16string& getText(int32_t column) const;

    std::vector<std::pair<int32_t, double>> values;
    std::vector<std::pair<int32_t, std::u16string>> texts;
    // The cache of shapes, one per view number, and the generator's line records.
    std::vector<std::unique_ptr<YlSShapeRecord>> shapes;
    std::vector<YlSLineRecord> lines;
};

class YlSHandleView : public YlSHandle {
public:
    YlSHandleView(YlSDocument* document, int32_t view, bool variant)
        : YlSHandle(kView), variant(variant), view(view), m_document(document)
    {
    }
    YlSDocument* document() const { return m_document; }

    bool variant;
    int32_t view;
    std::u16string name;

private:
    YlSDocument* m_document;
};

// The texts of the browser's list columns and of the details pane.
std::u16string getColumnText(YlSHandleItem* item, int32_t column);
// The name of the block of an inserted section: "TZ_S_", the table name and the designation, the characters
// a block name may not hold turned into underscores.
std::u16string makeBlockName(YlSHandle* handle);
// The extended data of an inserted section (application "TZ2D_S"); null without a profile table.
OdResBufPtr makeXData(YlSHandle* handle);
