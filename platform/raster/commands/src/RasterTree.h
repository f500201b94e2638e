// The image manager's tree: the drawing, its image definitions and their instances, each tree item backed
// by an item object that keeps the image's display properties and state, reads them from the drawing and
// writes pending changes back. A definition keeps the properties its instances share and a record of the
// ones in which they differ, so that all instances can be edited at once without losing those values.
#pragma once

#include <cstdint>
#include <string>

#include "TreeCtrlEx.h"
#include "ui/afxext.h"

// The display properties of one image. In a definition's common properties a property in which its
// instances differ holds a display value: 0, or 2 for the three flags.
struct ImageProperties {
    int32_t brightness = 0;
    int32_t contrast = 0;
    int32_t fade = 0;
    double width = 0;     // |U| x pixel width
    double height = 0;    // |V| x pixel height
    double rotation = 0;  // radians, the angle of U
    int32_t fromEntity = 0;  // 1 once read from an image entity; compared and merged, written nowhere
    int32_t transparency = 0;
    int32_t clipping = 0;
    int32_t modified = 1;
    // A field mask for the next assignment or comparison (a nonzero field: left out); cleared by both.
    ImageProperties* mask = nullptr;

    void reset() { *this = ImageProperties(); }
};

// Copies the fields the destination's mask does not exclude; then modified 1 and no mask.
void assignMasked(ImageProperties& destination, const ImageProperties& source);
// Every field a's mask does not exclude is equal (doubles within 1e-4, relatively); clears a's mask.
bool equalsMasked(ImageProperties& a, const ImageProperties& b);

class CRItemBase;

// What a parent item is told by its children.
class ItemObserver {
public:
    virtual ~ItemObserver() = default;
    virtual void onChildRemoved(CRItemBase* child) = 0;
    virtual void onChildNotify(CRItemBase* child) = 0;
    virtual void onChildStateChanged(CRItemBase* child) = 0;
};

enum : int32_t { kDrawingItem = 0, kDefinitionItem = 1, kInstanceItem = 2 };
// The remove flags: erase the drawing object; delete the tree item (else only its data is cleared).
enum : int32_t { kEraseObject = 1, kDeleteTreeItem = 2 };

class CRItemBase : public ItemObserver {
public:
    // Inserted as the last child of `parent` (TVI_ROOT: at the top) of the current tree control.
    CRItemBase(HTREEITEM parent, int32_t kind, const char16_t* label, int32_t definitionNumber);
    ~CRItemBase() override;
    CRItemBase(const CRItemBase&) = delete;
    CRItemBase& operator=(const CRItemBase&) = delete;

    void onChildRemoved(CRItemBase*) override;
    void onChildNotify(CRItemBase*) override {}
    void onChildStateChanged(CRItemBase*) override {}
    virtual int32_t getState() { return m_state; }
    virtual void setState(int32_t state, bool apply) = 0;
    virtual void setProperties(const ImageProperties& properties, bool apply, ImageProperties* mask) = 0;
    virtual void getProperties(ImageProperties& out);
    virtual void readFromDrawing() = 0;
    virtual void writeToDrawing() = 0;
    virtual void setPath(const std::u16string& path) = 0;
    // Removes the item (with kEraseObject its drawing objects too); the object may be deleted by it.
    virtual void remove(int32_t flags) = 0;
    virtual int64_t getObjectId() { return m_entity[0]; }
    virtual int64_t* getObjectName() { return m_entity; }
    virtual CRItemBase* getParent();
    virtual int32_t getChildCount() { return m_childCount; }
    virtual void updateIcon(int32_t) {}

    std::u16string getText() const;
    int32_t kind() const { return m_kind; }
    int32_t definitionNumber() const { return m_definitionNumber; }
    // Children report their removal and state changes while this is set.
    bool notifies() const { return m_notifications != 0; }
    void onChildAdded() { ++m_childCount; }
    HTREEITEM treeItem() const { return m_treeItem; }
    const ImageProperties& properties() const { return m_properties; }
    void setEntity(const int64_t* name);
    // The object behind a tree item of the current control; null for none.
    static CRItemBase* of(HTREEITEM item);

protected:
    void setIcon(int position);
    // The objects of the child tree items, in order; the next sibling is taken before a visit.
    template <typename Visit>
    void forEachChild(Visit visit);

    ImageProperties m_properties;
    int64_t m_entity[2] = {0, 0};
    int32_t m_state = 0;
    int32_t m_kind;
    HTREEITEM m_treeItem = nullptr;
    int32_t m_notifications = 0;
    int32_t m_childCount = 0;
    int32_t m_removeFlags = kEraseObject | kDeleteTreeItem;
    int32_t m_definitionNumber;
};

class CRImageDefItem : public CRItemBase {
public:
    CRImageDefItem(HTREEITEM parent, const char16_t* label, int32_t definitionNumber);
    ~CRImageDefItem() override;

    void onChildStateChanged(CRItemBase* child) override;
    int32_t getState() override;
    void setState(int32_t state, bool apply) override;
    void setProperties(const ImageProperties& properties, bool apply, ImageProperties* mask) override;
    void readFromDrawing() override;
    void writeToDrawing() override;
    void setPath(const std::u16string& path) override;
    void remove(int32_t flags) override;
    int64_t getObjectId() override;
    void updateIcon(int32_t state) override;

    void mergeChild(const ImageProperties& properties, bool first);
    void refreshFromChildren();
    const ImageProperties& differs() const { return m_differs; }
    // The instances of the definition object `name` under this item; false without a tree item.
    bool buildDefinition(const int64_t* name);

protected:
    CRImageDefItem(HTREEITEM parent, int32_t kind, const char16_t* label, int32_t definitionNumber);
    void deleteChildObjects();
    void applyDiffers();
    ImageProperties m_differs;
};

class CRDrawingItem : public CRImageDefItem {
public:
    explicit CRDrawingItem(const char16_t* label);
    ~CRDrawingItem() override;
    void onChildStateChanged(CRItemBase*) override {}
    void remove(int32_t flags) override;
    int64_t getObjectId() override { return 0; }
    CRItemBase* getParent() override { return nullptr; }
    void updateIcon(int32_t state) override;
};

class CRInstanceItem : public CRItemBase {
public:
    CRInstanceItem(HTREEITEM parent, const char16_t* label, int32_t definitionNumber);
    void setState(int32_t state, bool apply) override;
    void setProperties(const ImageProperties& properties, bool apply, ImageProperties* mask) override;
    void readFromDrawing() override;
    void writeToDrawing() override;
    void setPath(const std::u16string& path) override;
    void remove(int32_t flags) override;
};

class CRasterTree : public MTreeCtrlObserver {
public:
    // The icons' positions in the image list.
    enum : int {
        kInstanceHidden = 0,
        kInstanceShown = 1,
        kDefinitionLoaded = 2,
        kDefinitionUnloaded = 3,
        kDefinitionLoadedExpanded = 4,
        kDefinitionUnloadedExpanded = 5,
        kInstanceShownPending = 6,
        kInstanceHiddenPending = 7,
        kDrawing = 8,
        kDrawingExpanded = 9,
    };
    // Makes its control the current tree control of the item objects.
    CRasterTree();
    ~CRasterTree() override;
    CRasterTree(const CRasterTree&) = delete;
    CRasterTree& operator=(const CRasterTree&) = delete;

    void initImageList();
    // The root item with every image definition and instance of the current drawing.
    CRDrawingItem* createDrawingItem();
    void onDestroy() override;
    void onItemExpanded(NMHDR* notification, LRESULT* result) override;

    CTreeCtrlWrapper& control() { return m_control; }
    CImageList* imageList() { return m_images; }

private:
    bool m_iconsLoaded = false;
    CImageList* m_images = nullptr;
    CTreeCtrlWrapper m_control;
};

// The tree control the item objects work on (the last CRasterTree made).
CTreeCtrlWrapper* CurrentTreeControl();
