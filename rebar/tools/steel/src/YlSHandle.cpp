/*
 * Holds the catalogue as a tree of handles: a root has profiles, a profile has items, some of them
 * under group handles, and an item hands out view handles kept by the document. A handle finds its
 * profile, item or document by climbing its parent links, so it must be attached before loadItems
 * or an item's enumChildren does anything. A profile reads its items from the database once, and
 * they keep texts and numbers by column. The section generators, the block name and the extended
 * data read those back.
 */
#include "YlSHandle.h"

#include "OdString.h"
#include "YlSDocument.h"
#include "sds.h"
#include "win/text.h"

namespace {

bool equalNoCase(const std::u16string& a, const std::u16string& b)
{
    return win::compareNoCase(std::u16string_view(a), std::u16string_view(b)) == 0;
}

bool contains(std::initializer_list<int32_t> list, int32_t value)
{
    for (int32_t v : list)
        if (v == value) return true;
    return false;
}

// The columns whose text an item keeps, and the slopes stored in radians, by shape kind.
bool keepsText(int32_t kind, int32_t column)
{
    switch (kind) {
    case kShapeO:
    case kShapeQ:
        return contains({5, 6}, column);
    case kShapeD:
        return column == 5;
    default:
        return contains({5, 6, 7}, column);
    }
}

// The columns must match those the generators feed to sin, cos and tan: 11 in generateI, 13 in
// generateU, 13 and 14 in generateT.
bool isSlope(int32_t kind, int32_t column)
{
    switch (kind) {
    case kShapeI:
        return column == 11;
    case kShapeU:
        return column == 13;
    case kShapeT:
        return column == 13 || column == 14;
    default:
        return false;
    }
}

bool groupsItems(int32_t kind) { return kind == kShapeW || kind == kShapeO || kind == kShapeH; }

const std::u16string kEmpty;

}  // namespace

// A handle owns its children. The views an item hands out get only a parent link in enumChildren
// and are not added to m_children, so they are not deleted with the item.
YlSHandle::~YlSHandle()
{
    for (YlSHandle* child : m_children) delete child;
}

YlSEnumFunctor& YlSHandle::enumChildren(YlSEnumFunctor& functor)
{
    for (YlSHandle* child : m_children)
        if (!functor.visit(child)) break;
    return functor;
}

YlSHandle* YlSHandle::exchangeParent(YlSHandle* parent)
{
    YlSHandle* previous = m_parent;
    m_parent = parent;
    return previous;
}

YlSHandleProfile* YlSHandle::getProfile()
{
    // The climb starts at the handle itself, so a profile finds itself. The cast relies on m_kind
    // naming the true class.
    for (YlSHandle* h = this; h; h = h->m_parent)
        if (h->m_kind == kProfile) return static_cast<YlSHandleProfile*>(h);
    return nullptr;
}

YlSHandleItem* YlSHandle::getItem()
{
    for (YlSHandle* h = this; h; h = h->m_parent)
        if (h->m_kind == kItem) return static_cast<YlSHandleItem*>(h);
    return nullptr;
}

YlSDocument* YlSHandle::getDocument()
{
    for (YlSHandle* h = this; h; h = h->m_parent) {
        if (h->m_kind == kRoot) return static_cast<YlSHandleMobrel*>(h)->document();
        // A view carries its own document and so finds it even without a parent.
        if (h->m_kind == kView) return static_cast<YlSHandleView*>(h)->document();
    }
    return nullptr;
}

YlSHandleItem* YlSHandle::findItem(int32_t column, const std::u16string& text)
{
    // Goes depth first and takes the first match. The search itself calls no loadItems, so items
    // that have not been read yet are not found.
    for (YlSHandle* child : m_children) {
        if (child->m_kind == kItem) {
            auto* item = static_cast<YlSHandleItem*>(child);
            if (equalNoCase(item->getText(column), text)) return item;
        } else if (YlSHandleItem* found = child->findItem(column, text)) {
            return found;
        }
    }
    return nullptr;
}

YlSHandleProfile* YlSHandleMobrel::findProfile(const std::u16string& table) const
{
    for (YlSHandle* child : m_children) {
        if (child->getKind() != kProfile) continue;
        auto* profile = static_cast<YlSHandleProfile*>(child);
        if (equalNoCase(profile->tableName, table)) return profile;
    }
    return nullptr;
}

int32_t YlSHandleMobrel::addProfile(YlSHandleProfile* profile)
{
    bool present = false;
    for (YlSHandle* child : m_children) present = present || child == profile;
    if (!present && profile) {
        profile->setParent(this);
        m_children.push_back(profile);
    }
    return static_cast<int32_t>(m_children.size()) - 1;
}

void YlSHandleProfile::loadItems()
{
    if (loaded) return;
    YlSDocument* document = getDocument();
    if (!document) return;
    // Set before the reading starts, so a table or query that fails is not tried again. Without a
    // document the method has returned already, and a later call can still load.
    loaded = true;
    SQLite::Database& database = document->profileDb();

    // Only columns the table really has are selected, under the names the table reports; each name is
    // quoted as an identifier, so no name can change what the statement does.
    // An order column the table lacks is left out rather than read as a constant.
    std::vector<int32_t> selected;
    std::u16string columns, order;
    SQLite::TableDefinition definition(database);
    if (definition.open(tableName)) {
        const int32_t count = definition.fieldDefCount();
        for (int32_t id : columnIds) {
            // An id is the position of a field in the table. selected and the select list grow
            // together, so result column j belongs to selected[j]; extending one without the other
            // would put values in the wrong columns.
            const SQLite::TableDefinition::FieldDef* field = id >= 0 && id < count ? definition.fieldDef(id) : nullptr;
            if (!field) continue;
            selected.push_back(id);
            if (!columns.empty()) columns += u",";
            columns += SQLite::quoteIdentifier(field->name);
        }
        for (const std::u16string& column : orderColumns)
            for (int32_t i = 0; i < count; ++i)
                if (equalNoCase(definition.fieldDef(i)->name, column)) {
                    if (!order.empty()) order += u",";
                    order += SQLite::quoteIdentifier(definition.fieldDef(i)->name) + u" ASC";
                    break;
                }
        definition.close();
    }
    if (selected.empty()) return;
    std::u16string sql = u"SELECT " + columns + u" FROM " + SQLite::quoteIdentifier(tableName);
    if (!order.empty()) sql += u" ORDER BY " + order;

    SQLite::StatementSelect query(database);
    if (!query.prepare(sql)) return;
    for (bool row = query.exec(); row; row = query.next()) {
        auto* item = new YlSHandleItem;
        bool dropped = false;
        for (size_t j = 0; j < selected.size() && !dropped; ++j) {
            const int32_t column = selected[j];
            const int32_t position = static_cast<int32_t>(j);
            std::u16string text;
            if (!query.columnValue(position, text)) continue;
            if (column == 0) {
                // Rows marked so are placeholders of the table, never sizes.
                if (text.find(u"zzzzz") != std::u16string::npos) dropped = true;
                else item->setText(0, text.c_str());
                continue;
            }
            if (shapeKind < 0 || shapeKind > 7) continue;
            if (keepsText(shapeKind, column)) item->setText(column, text.c_str());
            double value = 0.0;
            // A number that cannot be read is not stored, and getValue then answers 0.0, which the
            // generators take as no arc where the column is a radius and as no axis where it is a
            // gauge.
            if (!query.columnValue(position, value)) continue;
            // Degrees become radians here, so 8 is stored as about 0.1396 and the generators can
            // use it directly.
            if (isSlope(shapeKind, column)) value *= 0.017453292519943295;
            item->setValue(column, value);
        }
        if (dropped) {
            delete item;
            continue;
        }
        YlSHandle* owner = this;
        if (groupsItems(shapeKind)) {
            // Rows with the same text in column 5, letter case aside, share a group whose key is
            // the first row's spelling. Items of the other kinds hang directly below the profile.
            const std::u16string& key = item->getText(5);
            YlSHandle* group = nullptr;
            for (YlSHandle* child : m_children)
                if (child->getKind() == kGroup && equalNoCase(static_cast<YlSHandleSub*>(child)->key, key)) {
                    group = child;
                    break;
                }
            if (!group) {
                group = new YlSHandleSub(key);
                group->setParent(this);
                m_children.push_back(group);
            }
            owner = group;
        }
        item->setParent(owner);
        owner->appendChild(item);
    }
}

void YlSHandleProfile::setOrderColumns(const std::u16string& orderBy)
{
    orderColumns.clear();
    size_t start = 0;
    for (;;) {
        // Splits at commas and skips empty pieces, so A,,B gives A and B. Spaces stay part of a
        // name.
        const size_t comma = orderBy.find(u',', start);
        const std::u16string piece = orderBy.substr(start, comma == std::u16string::npos ? std::u16string::npos : comma - start);
        if (!piece.empty()) orderColumns.push_back(piece);
        if (comma == std::u16string::npos) break;
        start = comma + 1;
    }
}

bool YlSHandleProfile::getViewFlag(int32_t view) const
{
    // These are the views whose lines differ in kind from those of the opposite view: generateU
    // between 1 and 3, generateT between 2 and 4, generateW in both pairs.
    switch (shapeKind) {
    case kShapeU:
        return view == 1 || view == 3;
    case kShapeW:
        return view != 0;
    case kShapeT:
        return view == 2 || view == 4;
    default:
        return false;
    }
}

YlSEnumFunctor& YlSHandleItem::enumChildren(YlSEnumFunctor& functor)
{
    YlSDocument* document = getDocument();
    YlSHandleProfile* profile = getProfile();
    if (!document || !profile) return functor;
    const int32_t kind = profile->shapeKind;
    const bool angleOrTee = kind == kShapeW || kind == kShapeT;
    const bool channelOrAngle = kind == kShapeU || kind == kShapeW;
    const bool round = kind == kShapeO || kind == kShapeQ || kind == kShapeD;
    struct Key {
        int32_t view;
        bool variant;
        bool offered;
    };
    // The order here is the order of the visits. kShapeW gets views 0, 2, 4, 1, 3; kShapeU 0, 2,
    // 1, 3; kShapeT 0, 2, 4, 1; the kinds counted as round only 0 and 2.
    const Key keys[] = {{0, false, true},
                        {2, angleOrTee, true},
                        {4, true, angleOrTee},
                        {1, channelOrAngle, !round},
                        {3, true, !round && channelOrAngle}};
    for (const Key& key : keys) {
        if (!key.offered) continue;
        YlSHandleView* view = document->findViewHandleByKey(key.view, key.variant);
        if (!view) continue;
        functor.visit(view);
        // The key names no item, so the parent link is what ties the view to this one. It is set
        // after the visit: a functor that climbs from the view during the visit still meets the
        // previous parent.
        view->setParent(this);
    }
    return functor;
}

void YlSHandleItem::setValue(int32_t column, double value)
{
    // Replacing keeps a single entry per column, which getValue relies on as it takes the first
    // match.
    for (auto& entry : values)
        if (entry.first == column) {
            entry.second = value;
            return;
        }
    values.emplace_back(column, value);
}

double YlSHandleItem::getValue(int32_t column) const
{
    for (const auto& entry : values)
        if (entry.first == column) return entry.second;
    return 0.0;
}

void YlSHandleItem::setText(int32_t column, const char16_t* text)
{
    const std::u16string value = text ? text : u"";
    for (auto& entry : texts)
        if (entry.first == column) {
            entry.second = value;
            return;
        }
    texts.emplace_back(column, value);
}

const std::u16string& YlSHandleItem::getText(int32_t column) const
{
    for (const auto& entry : texts)
        if (entry.first == column) return entry.second;
    return kEmpty;
}

std::u16string getColumnText(YlSHandleItem* item, int32_t column)
{
    if (!item) return {};
    YlSHandleProfile* profile = item->getProfile();
    switch (column) {
    case 0:
        return item->getText(0);
    case 1:
        if (!profile) return {};
        if (profile->shapeKind == kShapeD) return item->getText(5);
        return item->getText(5) + u"x" + item->getText(6);
    case 2:
        return item->getText(profile && profile->shapeKind == kShapeO ? 6 : 7);
    case 3:
        return u"SubModify";
    default:
        return {};
    }
}

std::u16string makeBlockName(YlSHandle* handle)
{
    if (!handle) return u"TZ_S_";
    YlSHandleProfile* profile = handle->getProfile();
    YlSHandleItem* item = handle->getItem();
    std::u16string name = (profile ? profile->tableName : std::u16string()) + (item ? item->getText(0) : kEmpty);
    static const std::u16string kForbidden = u"\\<>/?\":;*|,='";
    // Characters not allowed in a symbol name become underscores: table T1 with text 10/5 gives
    // TZ_S_T110_5. The same item gives the same name, so insertCrossSection finds its block again.
    for (char16_t& c : name)
        if (kForbidden.find(c) != std::u16string::npos) c = u'_';
    return u"TZ_S_" + name;
}

OdResBufPtr makeXData(YlSHandle* handle)
{
    YlSHandleProfile* profile = handle ? handle->getProfile() : nullptr;
    if (!profile || profile->tableName.empty()) return OdResBufPtr();
    // The application name has to be registered before data under it can be attached. After the
    // name the chain alternates a 16-bit number and a string: 0 with the table, 1 with the item's
    // text of column 0.
    sds_regapp(u"TZ2D_S");
    YlSHandleItem* item = handle->getItem();
    OdResBufPtr head = OdResBuf::newRb(1001, OdString(u"TZ2D_S"));
    OdResBufPtr first = OdResBuf::newRb(1070);
    first->setInt16(0);
    OdResBufPtr table = OdResBuf::newRb(1000, OdString(profile->tableName.c_str()));
    OdResBufPtr second = OdResBuf::newRb(1070);
    second->setInt16(1);
    OdResBufPtr designation = OdResBuf::newRb(1000, OdString((item ? item->getText(0) : kEmpty).c_str()));
    head->setNext(first.get());
    first->setNext(table.get());
    table->setNext(second.get());
    second->setNext(designation.get());
    return head;
}
