// The monitor: its place in a document (attaching, detaching, the document that goes) and the rows of the
// bars under the cursor.
#include "YlRcInputPointMonitor.h"

#include <cmath>
#include <cstdio>
#include <map>

#include "ModelSpaceIterator.h"
#include "YlRcBarBaseDefinition.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarReference.h"
#include "YlRcBarRowReference.h"
#include "YlRcBarSummary.h"
#include "YlRcBarYardDefinition.h"
#include "YlRcFormwork.h"

// No DXF name, no version, no objects made by name.
ODRX_NO_CONS_DEFINE_MEMBERS(YlRcInputPointMonitor, OvEdInputPointMonitor);

// Shows info rows for the reinforcement bars under the cursor and keeps the monitor registered
// with one document at a time. onInputPoint turns the picked entities into two parallel lists,
// definitions and elements, and stops if the definitions are those shown last. Otherwise makeRows
// builds the texts, countBarsOfDefinitions fills in the bar numbers from a walk through model
// space, and the rows replace the old ones. The member `definitions` carries the last set from one
// call to the next, and m_document is what detaching relies on.
YlRcInputPointMonitor::YlRcInputPointMonitor() = default;

// A monitor that goes takes itself out of its document, which must not keep pointing to it.
YlRcInputPointMonitor::~YlRcInputPointMonitor() {
    // An exception that left a destructor would end the program, so a failed detach is swallowed
    // here.
    try {
        detachFromDocument();
    } catch (...) {
    }
}

// Undoes attachToDocument for a document that can still be reached; the caller clears m_document.
// Forced pick is turned off only after the monitor was really removed, just as it is turned on
// only after a successful add.
void YlRcInputPointMonitor::leave(OvApDocument* document) {
    OvEdInputPointManager* points = document->inputPointManager();
    if (points && points->removePointMonitor(this) == eOk) points->turnOffForcedPick();
}

// Detaches first, so the monitor never sits in the managers of two documents. A null document
// amounts to a plain detach.
void YlRcInputPointMonitor::attachToDocument(OvApDocument* document) {
    detachFromDocument();
    if (document) {
        OvEdInputPointManager* points = document->inputPointManager();
        if (points && points->addPointMonitor(this) == eOk) points->turnOnForcedPick();
    }
    m_document = document;
}

void YlRcInputPointMonitor::detachFromDocument() {
    if (!m_document) return;
    // A document the host no longer has cannot be reached through its pointer.
    if (OvApDocManager* documents = ovDocManagerPtr())
        for (int32_t i = 0; i < documents->documentCount(); ++i)
            if (documents->documentAt(i) == m_document) {
                leave(m_document);
                break;
            }
    // Cleared even when the document was not found in the list, so the stale pointer is not used
    // again.
    m_document = nullptr;
}

// Another drawing that goes leaves the monitor where it is: forgotten, it would stay in its drawing's
// manager unreached, and point there after the module went.
void YlRcInputPointMonitor::documentToBeDestroyed(OvApDocument* document) {
    // The document is still reachable during this call, so it is left directly, without the search
    // detachFromDocument makes.
    if (!document || document != m_document) return;
    leave(document);
    m_document = nullptr;
}

namespace {

std::u16string ascii(const char* text) { return std::u16string(text, text + std::char_traits<char>::length(text)); }

std::u16string printed(const char* format, double value) {
    char buffer[64];
    // snprintf cuts the text at 63 characters, so a huge value in "%f" loses its tail instead of
    // overrunning the buffer.
    std::snprintf(buffer, sizeof buffer, format, value);
    return ascii(buffer);
}

std::u16string printed(int32_t value) {
    // The longest value, -2147483648, takes 11 characters and the terminator.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d", value);
    return ascii(buffer);
}

std::u16string text(const OdChar* value) { return value ? std::u16string(value) : std::u16string(); }

// The mark as the rows compare it: its leading decimal digits, 0 without.
int64_t markNumber(const std::u16string& mark) {
    int64_t number = 0;
    for (char16_t c : mark) {
        if (c < u'0' || c > u'9') break;
        number = number * 10 + (c - u'0');
        // Stopping just past the 32-bit range keeps the 64-bit number from overflowing on a long
        // run of digits.
        if (number > INT32_MAX) break;
    }
    return number;
}

OdDbObjectPtr openForRead(const OdDbObjectId& id) {
    OdDbObjectPtr object;
    if (id.isNull() || id.openObject(object, OdDb::kForRead) != eOk) return OdDbObjectPtr();
    return object;
}

// An entity another step holds open for write or undo is read through a notify opening.
OdDbObjectPtr openForCount(const OdDbObjectId& id) {
    OdDbObjectPtr object;
    OdResult status = id.openObject(object, OdDb::kForRead);
    if (status == eWasOpenForWrite || status == eWasOpenForUndo) status = id.openObject(object, OdDb::kForNotify);
    // eWasOpenForNotify still comes with a usable object, so it counts as success; other failures
    // give a null pointer and the walk passes the entity over.
    if (status != eOk && status != eWasOpenForNotify) return OdDbObjectPtr();
    return object;
}

// Column index of each text: id - 104.
enum Column { kMark, kDiameter, kLength, kMaterial, kName, kElement, kTotal, kMaterialName, kInElement };

}  // namespace

// Whole millimetres are shown unless the fraction reaches 0.25: 0.012 gives "12", 0.0121 (12.1 mm)
// also "12", and 0.0125 gives "12.5". An infinite or NaN value is returned as its "%f" text.
std::u16string YlRcInputPointMonitor::diameterText(double diameter) {
    // The value as its "%f" text holds it, in millimetres.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%f", diameter);
    const double millimetres = std::strtod(buffer, nullptr) * 1000.0;
    if (!std::isfinite(millimetres)) return ascii(buffer);
    const double whole = std::trunc(millimetres);
    if (millimetres - whole < 0.25) return printed("%.0f", whole);
    return printed("%.1f", millimetres);
}

// Compares the lists as multisets: order does not matter, but repeats do, so {A, A, B} differs
// from {A, B, B}. With equal sizes, a match for each id of `next` leaves nothing over in `last`.
bool YlRcInputPointMonitor::isSameDefinitionSet(const OdDbObjectIdArray& next, const OdDbObjectIdArray& last) {
    if (next.size() != last.size()) return false;
    std::map<OdDbObjectId, int> left;
    for (const OdDbObjectId& id : last) ++left[id];
    for (const OdDbObjectId& id : next) {
        auto found = left.find(id);
        if (found == left.end() || found->second == 0) return false;
        --found->second;
    }
    return true;
}

// Fills total and inElement for all entries in a single walk, since going through model space once
// per definition would repeat the costly part. A definition that cannot be opened keeps zeros.
void YlRcInputPointMonitor::countBarsOfDefinitions(std::vector<BarCount>& counts) {
    // The definition a reference points at -> the counts it adds to.
    std::map<OdDbObjectId, std::vector<size_t>> wanted;
    for (size_t i = 0; i < counts.size(); ++i) {
        counts[i].total = counts[i].inElement = 0;
        OdDbObjectPtr object = openForRead(counts[i].definition);
        if (YlRcBarBaseDefinition* base = YlRcBarBaseDefinition::cast(object.get())) {
            // Only its yard members' references count, not those of the base itself.
            for (const YlRcDefToYard& member : base->getMembers()) {
                std::vector<size_t>& to = wanted[member.yardId];
                // Indices arrive in rising order, so looking at the last one is enough to keep a
                // base that lists the same yard twice from counting its bars twice.
                if (to.empty() || to.back() != i) to.push_back(i);
            }
        } else if (!object.isNull()) {
            wanted[counts[i].definition].push_back(i);
        }
    }
    if (wanted.empty()) return;
    // Many bars lie in one formwork cut: its element is looked up once per walk.
    std::map<OdDbObjectId, OdDbObjectId> elementOfCut;
    ModelSpaceIterator walk;
    OdDbObjectId id;
    while (walk.getObjectId(id, true) == 0) {
        OdDbObjectPtr object = openForCount(id);
        YlRcBarReference* reference = YlRcBarReference::cast(object.get());
        if (!reference || reference->isErased()) continue;
        auto found = wanted.find(reference->getBarDefinitionId());
        if (found == wanted.end()) continue;
        // A plain reference stands for one bar; a row reference brings its own number, and a row
        // without bars adds nothing.
        int32_t bars = 1;
        if (YlRcBarRowReference* row = YlRcBarRowReference::cast(reference)) {
            bars = row->getNrBar(false);
            if (bars <= 0) continue;
        }
        const OdDbObjectId cut = reference->getFormworkCutId();
        auto known = elementOfCut.find(cut);
        // Relies on references with the same formwork cut belonging to the same element; the first
        // one met supplies it for the rest.
        if (known == elementOfCut.end()) {
            OdDbObjectId element;
            reference->getFormworkId(element);
            known = elementOfCut.emplace(cut, element).first;
        }
        const OdDbObjectId& element = known->second;
        for (size_t i : found->second) {
            counts[i].total += bars;
            if (element == counts[i].element) counts[i].inElement += bars;
        }
    }
}

std::vector<YlRcInputPointMonitor::Row> YlRcInputPointMonitor::makeRows(const OdDbObjectIdArray& definitions,
                                                                        const OdDbObjectIdArray& elements,
                                                                        const std::u16string& label) {
    std::vector<Row> rows;
    std::vector<int64_t> marks;
    // Row -> its counts (none for yard definitions).
    std::vector<std::pair<size_t, size_t>> counted;
    std::vector<BarCount> counts;
    // The lists are paired by index, so only the length both have is used.
    const size_t n = std::min(definitions.size(), elements.size());
    for (size_t i = 0; i < n; ++i) {
        Row row;
        if (OdDbObjectPtr element = openForRead(elements[i]); YlRcFormwork* formwork = YlRcFormwork::cast(element.get()))
            row[kElement] = text(formwork->getName());
        OdDbObjectPtr object = openForRead(definitions[i]);
        YlRcBarDefinition* definition = YlRcBarDefinition::cast(object.get());
        if (!definition) continue;
        row[kMark] = text(definition->getNrItem());
        row[kLength] = printed("%f", definition->getLength(true, true, false, 0));
        row[kName] = text(definition->getName());
        row[kDiameter] = printed("%f", definition->getBarDiameter());
        row[kMaterial] = text(definition->getBarMaterial());
        row[kMaterialName] = text(definition->getBarMaterialName());
        const YlRcBarYardDefinition* yard = YlRcBarYardDefinition::cast(definition);
        // A yard is shown under its base's mark and length, with the label as its name, but keeps
        // its own diameter and material. If the base cannot be opened, the yard's own texts stay.
        if (yard) {
            OdDbObjectPtr baseObject = openForRead(yard->resolvedBaseId());
            if (YlRcBarDefinition* base = YlRcBarDefinition::cast(baseObject.get())) {
                row[kMark] = text(base->getNrItem());
                row[kName] = label;
                row[kLength] = printed("%f", base->getLength(true, true, false, 0));
            }
        }
        const int64_t mark = markNumber(row[kMark]);
        // One row per mark number, and the first definition wins: "12a" and "12b" share a row, as
        // do all marks without leading digits.
        if (std::find(marks.begin(), marks.end(), mark) != marks.end()) continue;
        marks.push_back(mark);
        row[kDiameter] = diameterText(std::strtod(std::string(row[kDiameter].begin(), row[kDiameter].end()).c_str(), nullptr));
        if (!yard) {
            // Yards get no counts, so the two indices drift apart: for bar, yard, bar the pairs
            // are (0, 0) and (2, 1).
            counted.emplace_back(rows.size(), counts.size());
            counts.push_back({definitions[i], elements[i]});
        }
        rows.push_back(row);
    }
    countBarsOfDefinitions(counts);
    for (const auto& [row, count] : counted) {
        rows[row][kTotal] = printed(counts[count].total);
        rows[row][kInElement] = printed(counts[count].inElement);
    }
    return rows;
}

OdResult YlRcInputPointMonitor::onInputPoint(bool pointComputed, int32_t history, const OdGePoint3d& osnappedPoint,
                                             const OdDbObjectIdArray& pickedEntities) {
    try {
        if (!pointComputed) {
            if (history & 0x40)
                ovPrintf(u"\nNo point computed, but new cycling osnap: %.2f, %.2f, %.2f\n", osnappedPoint.x,
                         osnappedPoint.y, osnappedPoint.z);
            return eOk;
        }
        OdDbObjectIdArray next, elements;
        OdDbObjectId lastElement;
        // Every branch appends to both lists, which keeps a definition and its element at the same
        // index. Entities of other classes are passed over.
        for (const OdDbObjectId& id : pickedEntities) {
            OdDbObjectPtr object = openForRead(id);
            if (object.isNull()) continue;
            if (YlRcBarSummary* scheme = YlRcBarSummary::cast(object.get())) {
                next.append(scheme->getBarDefId());
                elements.append(OdDbObjectId());
            } else if (YlRcBarReference* reference = YlRcBarReference::cast(object.get())) {
                next.append(reference->getBarDefinitionId());
                reference->getFormworkId(lastElement);
                elements.append(lastElement);
            } else if (YlRcBarCut* cut = YlRcBarCut::cast(object.get())) {
                const OdDbObjectId definition = cut->getDefId();
                // Reset so that a cut whose reference cannot be opened gets a null element, not
                // that of the entity before it.
                lastElement = OdDbObjectId();
                OdDbObjectPtr referenceObject = openForRead(cut->getRefId());
                if (YlRcEntity* reference = YlRcEntity::cast(referenceObject.get())) reference->getFormworkId(lastElement);
                next.append(definition);
                elements.append(lastElement);
            }
        }
        // Cursor moves over the same bars end here, without the model space walk. Moving off the
        // bars gives an empty set, which differs from the last one and so clears the rows once.
        if (isSameDefinitionSet(next, definitions)) return eOk;
        // Made whole before the list and the remembered set change.
        const std::vector<Row> rows = makeRows(next, elements, label);
        // If makeRows throws, this line is not reached, so the next input point sees a changed set
        // and tries again.
        definitions = next;
        clearInfoRows();
        for (size_t i = 0; i < rows.size(); ++i) {
            const Row& r = rows[i];
            showInfoRow(int(i), r[kMark].c_str(), r[kDiameter].c_str(), r[kLength].c_str(), r[kMaterial].c_str(),
                        r[kName].c_str(), r[kElement].c_str(), r[kTotal].c_str(), r[kMaterialName].c_str(),
                        r[kInElement].c_str());
        }
    } catch (...) {
    }
    // Failures are not passed on to the host: after an exception too the answer is eOk.
    return eOk;
}
