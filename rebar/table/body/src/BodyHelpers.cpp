#include "BodyHelpers.h"

#include <algorithm>
#include <typeinfo>
#include <utility>

#include "UnitsAndInputs.h"
#include "YlRcBarBaseDefinition.h"
#include "YlShBarTableBody.h"
#include "YlShTable.h"

namespace barbody {

namespace {
constexpr int kNumberCapacity = 260;
UnitsAndInputs& units() {
    static UnitsAndInputs shared;
    return shared;
}
}  // namespace

std::u16string Number(double value, int32_t precision, int32_t unit) {
    char16_t buffer[kNumberCapacity] = {};
    units().rozmerProNacteni(&value, buffer, precision, unit);
    buffer[kNumberCapacity - 1] = 0;
    return buffer;
}

std::u16string NumberC(double value, int32_t precision, int32_t unit) {
    char16_t buffer[kNumberCapacity] = {};
    units().rozmerProNacteniC(&value, buffer, precision, unit);
    buffer[kNumberCapacity - 1] = 0;
    return buffer;
}

double BarLength(YlRcBarDefinition* definition, const OdArray<OdDbObjectId>& elements,
                 const OdArray<OdDbObjectId>& layers) {
    OdRxClass* base = YlShBarTableBody::baseDefinitionClass();
    if (base && definition->isKindOf(base)) {
        auto* b = static_cast<YlRcBarBaseDefinition*>(definition);
        return layers.empty() ? b->getLength(elements, true, true, false, 0) : b->getLength(elements, layers);
    }
    return definition->getLength(true, true, false, 0);
}

void AppendSorted(YlShTable* table, std::vector<std::unique_ptr<TableRow>>& rows) {
    // Where every first cell is a plain text cell, as the bodies make them, each one's order key is worked
    // out once rather than at every comparison.
    bool plain = true;
    for (const auto& row : rows) {
        const TableCell* first = row->firstCell();
        if (!first || typeid(*first) != typeid(TableCellStr)) plain = false;
    }
    if (plain) {
        std::vector<TableCellStr::OrderKey> keys;
        keys.reserve(rows.size());
        for (const auto& row : rows) keys.emplace_back(*row->firstCell());
        std::vector<size_t> order(rows.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(),
                         [&keys](size_t a, size_t b) { return keys[b].greaterThan(keys[a]); });
        for (size_t i : order) table->adoptRow(std::move(rows[i]));
        rows.clear();
        return;
    }
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        const TableCell* ka = a->firstCell();
        const TableCell* kb = b->firstCell();
        return ka && kb && kb->greaterThan(*ka);
    });
    for (auto& row : rows) table->adoptRow(std::move(row));
    rows.clear();
}

}  // namespace barbody
