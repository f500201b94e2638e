// The last confirmed settings of the scheme dialogs, kept per user under the registry library's product
// root, key "PvReoBarSummary", one section per record. A number is the field's bytes in a binary value of
// its width; a flag 4 bytes of which the first is read; the bubble diameter type 8 bytes of which the
// first four are read; a text a string value. A value that is absent, of another kind or of another size
// leaves its field as the caller filled it. Every reader and writer works on an open registry binding and
// does nothing on an unbound one.
#pragma once

#include <cstdint>

#include "SchemeCutParam.h"
#include "SchemeRecords.h"
#include "TZDataIteming.h"
#include "TzRegistry.h"

// The key of the library's sections (its application name).
constexpr const char16_t* kSchemeRegistryKey = u"PvReoBarSummary";

// The four sections into the records before the new-scheme and item-extension dialogs; the masks come from
// the values of the design standard (0 CSN, 1 EURO, 2 DIN, any other NEN) over its defaults, unless the
// settings say the drawing gave them (then the masks and bubble flags stay).
void ReadSchemeRegistry(TzRegistry& registry, int32_t standard, SchemeData& data, SchemeSettings& settings,
                        SchemeLineSettings& lines, TZDataItemingBar& itemSettings);

// The writers, each called when its dialog is confirmed.
// The settings dialog: "SummaryParam" whole and the scheme look of "SchemeParam".
void WriteSchemeSettings(TzRegistry& registry, const SchemeData& data, const SchemeSettings& settings);
// The segment text dialog: the text look of "SchemeParam".
void WriteSchemeSegmentTexts(TzRegistry& registry, const SchemeSettings& settings);
// The oblique line dialog: "SchemeObliqueParam" whole.
void WriteSchemeObliqueLines(TzRegistry& registry, const SchemeLineSettings& lines);
// The mark settings dialog: the masks of the standard and the bubble flags, and "DataIteming" whole.
void WriteSchemeMarks(TzRegistry& registry, int32_t standard, const SchemeSettings& settings,
                      const TZDataItemingBar& itemSettings);
// The radius or the diameter mask dialog.
void WriteSchemeRadiusMask(TzRegistry& registry, const SchemeSettings& settings);
void WriteSchemeDiameterMask(TzRegistry& registry, const SchemeSettings& settings);
// The mask dialog's confirmed text as the radius (or diameter) mask, at most 299 characters and the
// terminator, written at once to "SchemeParam".
void TakeSchemeMask(TzRegistry& registry, SchemeSettings& settings, bool diameter, const char16_t* text);
// The same in the edit of existing schemes, nothing written: an empty text keeps each scheme's own mask
// (its unchanged bit set), any other clears the bit and becomes the mask.
void TakeEditedSchemeMask(SchemeSettings& settings, bool diameter, const char16_t* text);
// The into-cut dialog's flags and its segment text dialog: "SchemeCutParam", which the descriptions read.
void WriteSchemeCutFlags(TzRegistry& registry, const SchemeCutParam& cut);
void WriteSchemeCutSegmentTexts(TzRegistry& registry, const SchemeCutParam& cut);

// The display statuses of the relaying's two pages (section "YlRcRelaying"); a missing value leaves its field.
void ReadRelayStatuses(TzRegistry& registry, int32_t& oldPage, int32_t& newPage);
void WriteRelayStatuses(TzRegistry& registry, int32_t oldPage, int32_t newPage);
