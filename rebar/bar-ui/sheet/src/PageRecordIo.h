// The registry trips of the page records that keep display units in memory and storage units in the
// registry, as one binary value of the record's image.
#pragma once

#include <cstdint>

#include "TzRegistry.h"
#include "UnitsAndInputs.h"

// The open key's value into the record. Only what was read is converted: when nothing is found the record
// stays exactly as it was, and a shorter value lands on the record's storage image. True when a value was
// read.
template <typename Record>
bool LoadPageRecord(Record& record, TzRegistry& registry, UnitsAndInputs& units, const char16_t* name)
{
    Record stored = record;
    stored.convertToStorage(units);
    uint8_t image[Record::kImageSize];
    stored.write(image);
    // A value longer than the record fails to read and counts as missing.
    if (!registry.GetTzBin || !registry.GetTzBin(name, image, Record::kImageSize)) return false;
    stored.read(image, Record::kImageSize);
    stored.convertFromStorage(units);
    record = stored;
    return true;
}

// The record, in storage units, into the open key; the record keeps display units.
template <typename Record>
bool StorePageRecord(const Record& record, TzRegistry& registry, UnitsAndInputs& units, const char16_t* name)
{
    if (!registry.SetTzBin) return false;
    Record stored = record;
    stored.convertToStorage(units);
    uint8_t image[Record::kImageSize];
    stored.write(image);
    return registry.SetTzBin(name, image, Record::kImageSize) != 0;
}
