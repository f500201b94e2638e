// The column table's body: collection of definitions and piece counts, the fifteen cells of a row, the
// foot sums, the update, filing and copying.
#include "YlShBarTableBody.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "BarsInNoCut.h"
#include "BodyHelpers.h"
#include "DbDatabase.h"
#include "DbDictionary.h"
#include "DbFile.h"
#include "DbHostAppServices.h"
#include "DbIdMapping.h"
#include "DbMemoryFiler.h"
#include "ProcAddress.h"
#include "PvReoDbObjectPointer.h"
#include "RxDictionary.h"
#include "StubTable.h"
#include "TableCellScheme.h"
#include "TableData.h"
#include "YlRcBarBaseDefinition.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarReference.h"
#include "YlRcBarRowReference.h"
#include "YlRcBarYardDefinition.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "YlShTable.h"
#include "win/module.h"

using namespace barbody;

ODRX_DXF_DEFINE_MEMBERS(YlShBarTableBody, YlShTableBody, DBOBJECT_CONSTR, 31, 5, 0, u"YlShBarTableBODY",
                        u"YlShBarTableBody | Description: MOBREL+ RC")

namespace {

OdRxClass* lookUp(OdRxClass*& kept, const char16_t* name) {
    if (!kept) kept = OdRxClass::cast(odrxClassDictionary()->getAt(OdString(name))).get();
    return kept;
}
OdRxClass* g_reference = nullptr;
OdRxClass* g_definition = nullptr;
OdRxClass* g_formwork = nullptr;
OdRxClass* g_yard = nullptr;
OdRxClass* g_base = nullptr;

bool isKind(const OdRxObject* object, OdRxClass* cls) { return object && cls && object->isKindOf(cls); }

// What kind of stub an id has, for the hash maps.
struct StubHash {
    size_t operator()(const OdDbObjectId& id) const { return std::hash<const void*>()(id.stub()); }
};
using IdSet = std::unordered_set<OdDbObjectId, StubHash>;

// A number per stub in a flat table: the look-up made for every reference touches one slot rather than a
// bucket and a node. The null stub is a key like any other.
class StubNumbers {
public:
    explicit StubNumbers(size_t expected) { m_table.reserve(expected); }
    // The number the stub has, else the one given, which it then has; the second is true when it was new.
    std::pair<uint32_t, bool> insert(OdDbStub* stub, uint32_t number) {
        const auto [slot, made] = m_table.insert(Slot{stub, number});
        return {slot->number, made};
    }

private:
    struct Slot {
        OdDbStub* stub = nullptr;
        uint32_t number = 0;
    };
    StubTable<Slot, StubKeys<Slot>> m_table;
};

// One counted reference: its tally, the element it was found in (by its first place in the list), its
// bars, whether its layer is among the filter's, and for a free-length mark the summed length of its bars.
struct Counted {
    uint32_t tally;
    uint32_t element;
    int32_t bars;
    bool inLayers;
    double length;
};

// One element's share of a tally: the bars of all its references and of those on the filter's layers,
// and the same for their lengths (a free-length mark's).
struct ElementShare {
    uint32_t element;
    int64_t all = 0;
    int64_t inLayers = 0;
    bool anyInLayers = false;
    double lengthAll = 0.0;
    double lengthInLayers = 0.0;
};

struct ElementFacts {
    OdDbObjectId id;
    double count = 0.0;
};

}  // namespace

// A definition (or a base definition, for its yard members) that the references counted. A free-length
// mark's bars differ in length: each variant a bar uses is measured once per build (NaN until then), and
// the mean of the mark stands for bars that name no variant.
struct DefinitionTally {
    OdDbObjectId id;
    bool base = false;
    bool overwritten = false;
    bool freeLength = false;
    std::vector<double> variantLengths;
    double mean = std::nan("");

    double meanLength() {
        if (std::isnan(mean)) {
            PvReoDbObjectPointer<YlRcBarDefinition> definition(id, OdDb::kForRead);
            mean = definition.openStatus() == eOk ? definition.object()->getLength(true, true, false, 0) : 0.0;
        }
        return mean;
    }

    // The summed length of a reference's bars: the variants a row names (those outside the mark's
    // variants measure nothing, as in the free-length table), else the mark's mean per bar.
    double barsLength(YlRcBarReference* reference, int32_t bars) {
        OdArray<int> variants;
        if (YlRcBarRowReference* row = YlRcBarRowReference::cast(reference).get()) row->getIndDefArray(variants);
        if (variants.empty()) return bars * meanLength();
        double sum = 0.0;
        for (int v : variants) {
            if (v < 0 || static_cast<size_t>(v) >= variantLengths.size()) continue;
            if (std::isnan(variantLengths[v])) {
                PvReoDbObjectPointer<YlRcBarDefinition> definition(id, OdDb::kForRead);
                variantLengths[v] = definition.openStatus() == eOk ? definition.object()->getLength(true, true, true, v) : 0.0;
            }
            sum += variantLengths[v];
        }
        return sum;
    }
};

namespace {

// The pieces of one tally from its references in the order they were found; the shares follow the
// elements in the order each first gave a reference, as the sum is taken in that order.
// A free-length mark's summed length goes to `length`, each element's share by the bars its pieces count
// (an overwritten number of pieces at the mean of the element's bars), times the element's count.
double countPieces(DefinitionTally& tally, const Counted* first, const Counted* last, bool filtered,
                   bool inclOverwritten, const std::vector<ElementFacts>& elements, std::vector<ElementShare>& shares,
                   double& length) {
    length = 0.0;
    if (tally.base) {
        if (!filtered) return first != last ? 1.0 : 0.0;
        for (const Counted* c = first; c != last; ++c)
            if (c->inLayers) return 1.0;
        return 0.0;
    }
    shares.clear();
    for (const Counted* c = first; c != last; ++c) {
        // The references of an element come one after another, so its share is nearly always the last.
        ElementShare* share = nullptr;
        for (auto it = shares.rbegin(); it != shares.rend() && !share; ++it)
            if (it->element == c->element) share = &*it;
        if (!share) {
            shares.push_back(ElementShare{c->element});
            share = &shares.back();
        }
        share->all += c->bars;
        share->lengthAll += c->length;
        if (c->inLayers) {
            share->inLayers += c->bars;
            share->lengthInLayers += c->length;
            share->anyInLayers = true;
        }
    }
    double result = 0.0;
    for (const ElementShare& share : shares) {
        const ElementFacts& facts = elements[share.element];
        double c = 0.0;
        if (tally.overwritten) {
            PvReoDbObjectPointer<YlRcFormwork> element(facts.id, OdDb::kForRead);
            if (element.openStatus() == eOk) c = element.object()->GetDefOverCount(tally.id);
        }
        const bool fromOverwritten = c != 0.0;
        double barsLength = 0.0;
        if (!fromOverwritten) {
            int64_t bars = share.all;
            barsLength = share.lengthAll;
            if (filtered) {
                bars = tally.overwritten ? (inclOverwritten ? share.all : 0) : share.inLayers;
                barsLength = tally.overwritten ? (inclOverwritten ? share.lengthAll : 0.0) : share.lengthInLayers;
            }
            c = static_cast<double>(bars);
        }
        if (fromOverwritten && filtered && !inclOverwritten) c = 0.0;
        result += c * facts.count;
        if (tally.freeLength) {
            if (fromOverwritten) barsLength = c * (share.all > 0 ? share.lengthAll / share.all : tally.meanLength());
            length += barsLength * facts.count;
        }
    }
    return WholePieces(result);
}

// The definitions whose piece counts the bar plug-in keeps overwritten.
OdArray<OdDbObjectId> overwrittenItems() {
    OdArray<OdDbObjectId> ids;
    HMODULE bar = LoadLibraryW(u"PvReoBar.orx");
    if (!bar) return ids;
    if (auto get = GetProcAs<bool (*)(OdDbObjectIdArray*)>(bar, "GetOverwrittenItems")) get(&ids);
    FreeLibrary(bar);
    return ids;
}

// The bending diameter's text: one value, cut to whole thousandths, or the range of the two.
std::u16string rangeText(double p, double q) { return NumberC(p, -2, 3) + u" - " + NumberC(q, -2, 3); }

}  // namespace

OdRxClass* YlShBarTableBody::barReferenceClass() { return lookUp(g_reference, u"YlRcBarReference"); }
OdRxClass* YlShBarTableBody::barDefinitionClass() { return lookUp(g_definition, u"YlRcBarDefinition"); }
OdRxClass* YlShBarTableBody::formworkClass() { return lookUp(g_formwork, u"YlRcFormwork"); }
OdRxClass* YlShBarTableBody::yardDefinitionClass() { return lookUp(g_yard, u"YlRcBarYardDefinition"); }
OdRxClass* YlShBarTableBody::baseDefinitionClass() { return lookUp(g_base, u"YlRcBarBaseDefinition"); }

YlShBarTableBody::YlShBarTableBody() {
    m_columnPrecs = OdArray<int32_t>({3, 3, 3, 3});
    barReferenceClass();
    barDefinitionClass();
    formworkClass();
    yardDefinitionClass();
    baseDefinitionClass();
}

YlShBarTableBody::~YlShBarTableBody() = default;

void YlShBarTableBody::setElementIds(const OdArray<OdDbObjectId>& ids) {
    assertWriteEnabled();
    m_elementIds = ids;
}
void YlShBarTableBody::setLayerIds(const OdArray<OdDbObjectId>& ids) {
    assertWriteEnabled();
    m_layerIds = ids;
}
void YlShBarTableBody::setInclOverwritten(bool include) {
    assertWriteEnabled();
    m_inclOverwritten = include;
}
void YlShBarTableBody::SetColumnPrecs(const OdArray<int32_t>& precs) {
    assertWriteEnabled();
    m_columnPrecs = precs;
}

Cell::CellDblUnits YlShBarTableBody::unitOfFlag(int32_t index) const {
    const bool set = index >= 0 && static_cast<unsigned>(index) < m_columnUnitFlags.size() && m_columnUnitFlags[index];
    return set ? Cell::kUnitsMillimetres : Cell::kUnitsMetres;
}

Cell::CellDblUnits YlShBarTableBody::GetColumnUnits(int32_t index) const {
    switch (index) {
        case 0: case 1: case 2: case 3: case 5: case 8: case 9: case 10: return unitOfFlag(index);
        default: return Cell::kUnitsNone;
    }
}

int32_t YlShBarTableBody::GetColumnPrec(int32_t index) const {
    int32_t prec = 3;
    if (index >= 0 && static_cast<unsigned>(index) < m_columnPrecs.size()) prec = m_columnPrecs[index];
    return std::clamp(prec, 0, 3);
}

const OdArray<OdDbObjectId>& YlShBarTableBody::elementsInEffect(const OdArray<OdDbObjectId>& elements) const {
    return m_elementIds.empty() ? elements : m_elementIds;
}

OdArray<OdDbObjectId> YlShBarTableBody::takeElements(const OdArray<OdDbObjectId>& elements) {
    if (!m_elementIds.empty()) {
        m_usedElementIds.clear();
        return m_elementIds;
    }
    m_usedElementIds = elements;
    return elements;
}

double YlShBarTableBody::lengthOfAll(unsigned k, double pieces, double length) const {
    return k < m_freeLengths.size() && !std::isnan(m_freeLengths[k]) ? m_freeLengths[k] : pieces * length;
}

double YlShBarTableBody::weightOfAll(unsigned k, double unitWeight, double pieces, double length) const {
    return k < m_freeLengths.size() && !std::isnan(m_freeLengths[k]) ? unitWeight * m_freeLengths[k]
                                                                     : unitWeight * length * pieces;
}

bool YlShBarTableBody::getFromXData(int32_t&) { return true; }
void YlShBarTableBody::setToXData() {}

// ---- collection

void YlShBarTableBody::readElements(OdArray<OdDbObjectId>& elements) {
    m_definitionIds.clear();
    m_pieceCounts.clear();
    m_freeLengths.clear();
    const OdArray<OdDbObjectId> list = elementsInEffect(elements);
    const bool filtered = !m_layerIds.empty();
    const IdSet layers(m_layerIds.begin(), m_layerIds.end());
    std::vector<DefinitionTally> tallies;
    std::unordered_map<OdDbObjectId, uint32_t, StubHash> tallyOf;
    // What each definition tallies under, worked out at its first reference: a mark's many references
    // then cost no opening of the definition and no look-up of its class each (kNone: not opened).
    constexpr uint32_t kNone = UINT32_MAX;
    std::vector<uint32_t> tallyOfDefinition;
    StubNumbers definitions(4096);
    // An element listed twice is one element: its references are counted again into its one share.
    std::vector<ElementFacts> elementFacts;
    StubNumbers elementNumbers(list.size());
    // The references go into one list, in the order they are found, and are grouped by tally after: no
    // tally's storage is touched per reference.
    std::vector<Counted> counted;
    const auto count = [&](const OdArray<OdDbObjectId>& references, uint32_t element) {
        counted.reserve(counted.size() + references.size());
        for (const OdDbObjectId& referenceId : references) {
            PvReoDbObjectPointer<YlRcBarReference> reference(referenceId, OdDb::kForRead);
            if (reference.openStatus() != eOk) continue;
            const OdDbObjectId definitionId = reference.object()->getBarDefinitionId();
            const auto known =
                definitions.insert(definitionId.stub(), static_cast<uint32_t>(tallyOfDefinition.size()));
            if (known.second) {
                uint32_t tally = kNone;
                PvReoDbObjectPointer<YlRcBarDefinition> definition(definitionId, OdDb::kForRead);
                if (definition.openStatus() == eOk) {
                    OdDbObjectId tallyId = definitionId;
                    bool base = false;
                    if (isKind(definition.object(), yardDefinitionClass())) {
                        // A yard no base lists (U of its join) is a mark of its own, as its texts show it;
                        // tallied under no definition, its bars would drop out of the schedule.
                        const OdDbObjectId listing =
                            static_cast<YlRcBarYardDefinition*>(definition.object())->resolvedBaseId();
                        base = !listing.isNull();
                        if (base) tallyId = listing;
                    } else if (isKind(definition.object(), baseDefinitionClass())) {
                        base = true;
                    }
                    auto found = tallyOf.find(tallyId);
                    if (found == tallyOf.end()) {
                        found = tallyOf.emplace(tallyId, static_cast<uint32_t>(tallies.size())).first;
                        DefinitionTally made{tallyId, base, false};
                        if (!base && definition.object()->isFreeLengthItem()) {
                            made.freeLength = true;
                            const auto* variants = definition.object()->getDistVec();
                            made.variantLengths.assign(variants ? variants->size() : 0, std::nan(""));
                        }
                        tallies.push_back(std::move(made));
                    }
                    tally = found->second;
                }
                tallyOfDefinition.push_back(tally);
            }
            const uint32_t tally = tallyOfDefinition[known.first];
            if (tally == kNone) continue;
            const bool inLayers = filtered && layers.count(reference.object()->layerId()) > 0;
            const int32_t bars = reference.object()->getNrBar(false);
            const double length = tallies[tally].freeLength ? tallies[tally].barsLength(reference.object(), bars) : 0.0;
            counted.push_back(Counted{tally, element, bars, inLayers, length});
        }
    };
    for (const OdDbObjectId& elementId : list) {
        PvReoDbObjectPointer<YlRcFormwork> element(elementId, OdDb::kForRead);
        if (element.openStatus() != eOk) continue;
        const auto number = elementNumbers.insert(elementId.stub(), static_cast<uint32_t>(elementFacts.size()));
        if (number.second) elementFacts.push_back(ElementFacts{elementId, element.object()->count()});
        OdArray<OdDbObjectId> references;
        ElementBars(element.object(), references);
        count(references, number.first);
    }
    // The bars in no cut lie in no element: a table of the whole drawing counts each once, as an element of
    // its own (no id, count 1) after the others.
    if (countsAllBars()) {
        OdDbDatabase* db = database() ? database() : oddbHostAppServices()->workingDatabase();
        OdArray<OdDbObjectId> free;
        AllBarsInNoCut(db, free);
        if (!free.empty()) {
            elementFacts.push_back(ElementFacts{OdDbObjectId(), 1.0});
            count(free, static_cast<uint32_t>(elementFacts.size() - 1));
        }
    }
    for (const OdDbObjectId& id : overwrittenItems()) {
        auto found = tallyOf.find(id);
        if (found != tallyOf.end()) tallies[found->second].overwritten = true;
    }
    // Grouped by tally, each group in the order found.
    std::vector<uint32_t> start(tallies.size() + 1, 0);
    for (const Counted& c : counted) ++start[c.tally + 1];
    for (size_t t = 0; t < tallies.size(); ++t) start[t + 1] += start[t];
    std::vector<Counted> grouped(counted.size());
    {
        std::vector<uint32_t> next(start.begin(), start.end() - 1);
        for (const Counted& c : counted) grouped[next[c.tally]++] = c;
    }
    counted = {};
    std::vector<ElementShare> shares;
    for (size_t t = 0; t < tallies.size(); ++t) {
        double length = 0.0;
        const double pieces = countPieces(tallies[t], grouped.data() + start[t], grouped.data() + start[t + 1],
                                          filtered, m_inclOverwritten, elementFacts, shares, length);
        if (pieces > 1e-5) {
            m_definitionIds.append(tallies[t].id);
            m_pieceCounts.append(pieces);
            m_freeLengths.append(tallies[t].freeLength ? length : std::nan(""));
        }
    }
}

// ---- the table

void YlShBarTableBody::makeTable(YlShTable* table, TableFootData* foot, const OdArray<OdDbObjectId>& elements) {
    if (!table || !foot) return;
    const OdArray<OdDbObjectId> list = takeElements(elements);

    // The sketch states of the present rows, by definition; the last one of a definition wins.
    std::unordered_map<OdDbObjectId, std::vector<uint8_t>, StubHash> sketches;
    for (const TableRow* row = table->getTable().firstRow(); row; row = row->next())
        for (const TableCell* cell = row->firstCell(); cell; cell = cell->next())
            if (cell->kind() == 4) {
                const auto* sketch = static_cast<const TableCellSchemeByBar*>(cell);
                uint32_t length = 0;
                const uint8_t* data = sketch->schemeData(length);
                sketches[sketch->objectId()].assign(data, data + length);
            }

    std::unique_ptr<TableRow> head(new TableRow());
    for (unsigned i = 0; i < foot->headTexts.size(); ++i) {
        TableCellStr* cell = new TableCellStr(foot->headTexts[i] && *foot->headTexts[i] ? foot->headTexts[i] : nullptr);
        cell->setFixedWidth(i < foot->columnWidths.size() ? foot->columnWidths[i] : 0.0);
        head->appendCell(cell);
    }
    table->setHeadRow(*head, -1);
    // A row made as before keeps what the last layout measured in it.
    KeptRows kept(table);

    double pieceSum = 0.0, lengthSum = 0.0, weightSum = 0.0;
    std::vector<std::unique_ptr<TableRow>> rows;
    rows.reserve(m_definitionIds.size());
    RowPlan plan(15);
    for (unsigned k = 0; k < m_definitionIds.size(); ++k) {
        PvReoDbObjectPointer<YlRcBarDefinition> opened(m_definitionIds[k], OdDb::kForRead);
        if (opened.openStatus() != eOk) continue;
        YlRcBarDefinition* definition = opened.object();
        const double d = definition->getBarDiameter();
        const double n = k < m_pieceCounts.size() ? m_pieceCounts[k] : 0.0;
        const double length = BarLength(definition, list, m_layerIds, countsAllBars());
        const double w = UnitWeight(d);
        const double all = lengthOfAll(k, n, length);
        const char16_t* materialName = definition->getBarMaterialName();
        const char16_t* material = definition->getBarMaterial();
        const char16_t* nameFirst = definition->getNameFirst();

        SetPlain(plan, 0, definition->getNrItem());
        SetText(plan, 1, Number(n, -2, -1));
        SetText(plan, 2, Number(d, -2, GetColumnUnits(0)));
        SetText(plan, 3, std::u16string(materialName ? materialName : u"") + Number(d, -2, GetColumnUnits(1)));
        SetPlain(plan, 4, material);
        SetSketch(plan, 5, m_definitionIds[k]);
        SetText(plan, 6, definition->isFreeLengthItem() ? std::u16string(u"-x-")
                                                        : Number(length, GetColumnPrec(3), GetColumnUnits(3)));
        SetText(plan, 7, Number(w, 3, -1));
        SetText(plan, 8, Number(all, GetColumnPrec(0), GetColumnUnits(5)));
        SetText(plan, 9, Number(weightOfAll(k, w, n, length), GetColumnPrec(1), -1));
        SetText(plan, 10, Number(w * length, 3, -1));
        SetPlain(plan, 11, nameFirst);
        SetPlain(plan, 12, u"USEKY");

        // Bending diameter: the smallest and largest fillet radius. An open bar bends at its inner vertices
        // only, as its scheme and cut views draw it: a radius kept at an end (the column generator gives one
        // to every vertex) bends nothing.
        OdArray<double> fillets;
        definition->getFillet(fillets);
        const bool open = definition->getCloseStatus() < 0;
        double rMin = 0.0, rMax = 0.0;
        bool any = false;
        for (unsigned i = 0; i < fillets.size(); ++i) {
            const double r = fillets[i];
            if (r <= 1e-8 || (open && (i == 0 || i + 1 == fillets.size()))) continue;
            rMin = any ? std::min(rMin, r) : r;
            rMax = any ? std::max(rMax, r) : r;
            any = true;
        }
        const double dMin = 2.0 * rMin, dMax = 2.0 * rMax;
        if (dMin - 1e-8 <= dMax && dMax <= dMin + 1e-8) {
            // Cut to whole thousandths; the millionth keeps 3 x 0.018 from falling a millimetre short.
            SetText(plan, 13, dMax >= 1e-8 ? Number(std::trunc(dMax * 1000.0 + 1e-6) / 1000.0, -2, GetColumnUnits(9))
                                           : std::u16string());
        } else {
            SetText(plan, 13, rangeText(dMin, dMax));
        }
        double anchors[2] = {0.0, 0.0};
        definition->getAnchorsDiameters(anchors);
        // An end without anchorage (type 0 or below, as the length counts it) keeps a bend factor only for the
        // anchor dialog to start from: it has no bending diameter, and a bar anchored at one end shows that end's.
        YlRcBarAnchor ends[2];
        definition->getAnchors(ends);
        if (ends[0].type <= 0) anchors[0] = ends[1].type > 0 ? anchors[1] : 0.0;
        if (ends[1].type <= 0) anchors[1] = anchors[0];
        if (anchors[1] - 1e-8 <= anchors[0] && anchors[0] <= anchors[1] + 1e-8)
            SetText(plan, 14, anchors[0] >= 1e-8 ? Number(anchors[0], -2, GetColumnUnits(10)) : std::u16string());
        else
            SetText(plan, 14, rangeText(anchors[0], anchors[1]));

        pieceSum += n;
        lengthSum += all;
        weightSum += weightOfAll(k, w, n, length);
        auto sketch = sketches.find(m_definitionIds[k]);
        rows.push_back(kept.take(plan, sketch != sketches.end() ? &sketch->second : nullptr));
    }
    AppendSorted(table, rows);

    table->removeAllFootRow();
    const int32_t s = foot->kind;
    double sum = weightSum;
    int32_t unit = -1;
    if (s == 1) sum = pieceSum;
    if (s == 8) {
        sum = lengthSum;
        unit = GetColumnUnits(5);
    }
    for (unsigned j = 0; j < foot->footTexts.size(); ++j) {
        std::unique_ptr<TableRow> row(new TableRow());
        row->appendCell(FootLabel(foot->footTexts[j]));
        for (int32_t v = 1; v < static_cast<int32_t>(foot->headTexts.size()); ++v)
            row->appendCell(v == s ? Text(Number(sum, GetColumnPrec(2), unit)) : new TableCellStr());
        table->appendFootRow(*row);
    }
}

void YlShBarTableBody::footDataOf(const YlShTable* table, TableFootData& foot) {
    // A cell without text keeps its place with an empty text, so texts and widths stay parallel.
    if (const TableRow* head = table->getHeadRow(-1))
        for (const TableCell* cell = head->firstCell(); cell; cell = cell->next()) {
            foot.appendHeadText(cell->text() ? cell->text() : u"");
            foot.columnWidths.append(cell->fixedWidth());
        }
    for (int32_t j = 0; j < table->FootRows(); ++j) {
        const TableRow* row = table->getFootRow(j);
        const TableCell* first = row ? row->firstCell() : nullptr;
        if (!first) continue;
        foot.appendFootText(first->text() ? first->text() : u"");
        int32_t index = 1;
        for (const TableCell* cell = first->next(); cell; cell = cell->next(), ++index)
            if (cell->text() && *cell->text()) {
                foot.kind = index;
                break;
            }
    }
}

void YlShBarTableBody::UpdateTable(const OdArray<OdDbObjectId>&, OdDbObject*, const OdArray<OdDbObjectId>& elements) {
    assertWriteEnabled();
    OdArray<OdDbObjectId> list = elements;
    readElements(list);
    PvReoDbObjectPointer<YlShTable> table(m_tableId, OdDb::kForWrite);
    if (table.openStatus() != eOk) return;
    TableFootData foot;
    footDataOf(table.object(), foot);
    int32_t unused = 0;
    getFromXData(unused);
    makeTable(table.object(), &foot, elements);
    table.object()->calculate();
}

Orva::ErrorStatus YlShBarTableBody::getData(const OdDbObject* object, OdArray<void*>* data) {
    if (!data || !YlShTable::cast(object)) return 0;
    for (const OdDbObjectId& id : m_elementIds.empty() ? m_usedElementIds : m_elementIds) {
        PvReoDbObjectPointer<YlRcFormwork> element(id, OdDb::kForRead);
        if (element.openStatus() == eOk) data->append(const_cast<char16_t*>(element.object()->getName()));
    }
    return 0;
}

// ---- filing

OdResult YlShBarTableBody::readBaseFields(OdDbDwgFiler* filer, BaseFields& read) {
    filer->rdInt32();  // the level marker
    const int32_t version = filer->rdInt32();
    if (version > kVersion) return eMakeMeProxy;
    if (!ReadIds(filer, read.elementIds) || !ReadIds(filer, read.definitionIds)) return eDwgObjectImproperlyRead;
    const int32_t counts = filer->rdInt32();
    if (!CountFits(filer, counts)) return eDwgObjectImproperlyRead;
    for (int32_t i = 0; i < counts; ++i) read.pieceCounts.append(filer->rdDouble());
    read.tableId = filer->rdSoftPointerId();
    read.columnUnitFlags.resize(kOldColumnCount, 0);
    read.columnPrecs.resize(kOldColumnCount, 3);
    if (version >= 2) {
        const int32_t n = filer->rdInt32();
        if (!CountFits(filer, n)) return eDwgObjectImproperlyRead;
        read.columnUnitFlags.clear();
        for (int32_t i = 0; i < n; ++i) read.columnUnitFlags.append(filer->rdBool() ? 1 : 0);
    }
    if (version >= 3) {
        const int32_t n = filer->rdInt32();
        if (!CountFits(filer, n)) return eDwgObjectImproperlyRead;
        read.columnPrecs.clear();
        for (int32_t i = 0; i < n; ++i) read.columnPrecs.append(filer->rdInt32());
    }
    if (version >= 4) {
        read.inclOverwritten = filer->rdBool();
        if (!ReadIds(filer, read.layerIds)) return eDwgObjectImproperlyRead;
    }
    if (version >= 5 && !ReadIds(filer, read.usedElementIds)) return eDwgObjectImproperlyRead;
    return eOk;
}

void YlShBarTableBody::takeBaseFields(BaseFields&& read) {
    m_elementIds = std::move(read.elementIds);
    m_definitionIds = std::move(read.definitionIds);
    m_pieceCounts = std::move(read.pieceCounts);
    m_tableId = read.tableId;
    m_columnUnitFlags = std::move(read.columnUnitFlags);
    m_columnPrecs = std::move(read.columnPrecs);
    m_inclOverwritten = read.inclOverwritten;
    m_layerIds = std::move(read.layerIds);
    m_usedElementIds = std::move(read.usedElementIds);
    m_freeLengths.clear();
}

OdResult YlShBarTableBody::dwgInFields(OdDbDwgFiler* filer) {
    assertWriteEnabled();
    const OdResult base = YlShTableBody::dwgInFields(filer);
    if (base != eOk) return base;
    BaseFields read;
    const OdResult r = readBaseFields(filer, read);
    if (r != eOk) return r;
    takeBaseFields(std::move(read));
    return eOk;
}

void YlShBarTableBody::dwgOutFields(OdDbDwgFiler* filer) const {
    assertReadEnabled();
    YlShTableBody::dwgOutFields(filer);
    filer->wrInt32(31);
    filer->wrInt32(kVersion);
    WriteIds(filer, m_elementIds);
    WriteIds(filer, m_definitionIds);
    filer->wrInt32(static_cast<OdInt32>(m_pieceCounts.size()));
    for (double n : m_pieceCounts) filer->wrDouble(n);
    filer->wrSoftPointerId(m_tableId);
    filer->wrInt32(static_cast<OdInt32>(m_columnUnitFlags.size()));
    for (int32_t flag : m_columnUnitFlags) filer->wrBool(flag != 0);
    filer->wrInt32(static_cast<OdInt32>(m_columnPrecs.size()));
    for (int32_t prec : m_columnPrecs) filer->wrInt32(prec);
    filer->wrBool(m_inclOverwritten);
    WriteIds(filer, m_layerIds);
    WriteIds(filer, m_usedElementIds);
}

// ---- copies

OdDbObjectId AddBarTableBody(OdDbDatabase* db, OdDbObject* body) {
    if (!db || !body) return OdDbObjectId();
    OdDbDictionaryPtr named = db->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
    OdDbDictionaryPtr dict = OdDbDictionary::cast(named->getAt(OdString(u"BARTABLEBODYDICT"), OdDb::kForWrite));
    if (dict.isNull()) {
        dict = OdDbDictionary::createObject();
        named->setAt(OdString(u"BARTABLEBODYDICT"), dict.get());
    }
    for (unsigned n = dict->numEntries() + 1;; ++n) {
        OdString key;
        key.format(u"%u", n);
        if (!dict->has(key)) return dict->setAt(key, body);
    }
}

OdDbObjectPtr YlShBarTableBody::subDeepClone(OdDbIdMapping& idMap, OdDbObject* owner, bool isPrimary) const {
    OdDbIdPair known(objectId());
    if (idMap.compute(known) && known.isCloned() && known.value().isValid()) return known.value().openObject();
    OdDbObjectPtr clone = OdDbObject::cast(isA()->create());
    if (clone.isNull()) return OdDbObjectPtr();
    OdDbDatabase* db = owner ? owner->database() : database();
    if (!db) return OdDbObjectPtr();
    const OdDbObjectId cloneId = AddBarTableBody(db, clone.get());
    OdDbDeepCloneFilerPtr filer = OdDbDeepCloneFiler::createObject(idMap);
    filer->setFilerType(OdDb::kDeepCloneFiler);
    filer->setDatabase(database());
    dwgOutFields(filer.get());
    filer->rewind();
    clone->dwgInFields(filer.get());
    clone->setOdDbObjectIdsInFlux();
    idMap.assign(OdDbIdPair(objectId(), cloneId, true, isPrimary, true));
    return clone;
}
