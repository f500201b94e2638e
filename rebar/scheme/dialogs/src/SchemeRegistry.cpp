/*
 * Loads and saves the settings of the scheme dialogs through the library's registry functions, one
 * open section at a time. A key list names a section's values once: run with a Reader it fills the
 * record, run with a Writer it stores it, so both directions agree on names and sizes. A read that
 * finds no usable value leaves the field as it was, so the records must hold their defaults before
 * ReadSchemeRegistry is called. TakeSchemeMask changes the record and saves it,
 * TakeEditedSchemeMask changes the record alone.
 */
#include "SchemeRegistry.h"

#include <cstring>
#include <vector>

namespace {

// Characters a style or linetype name is read with; the masks fill their fields but the terminator.
constexpr size_t kNameChars = kSchemeNameCopy;
constexpr size_t kMaskChars = kSchemeTextChars - 1;
// Has to stay at or above the limits given to readText, which cuts at text[limit] in a buffer one
// character longer than this.
constexpr size_t kLongestText = 4096;

// One section of the library's key, open for the life of the object.
class Section {
public:
  // The read, write and close calls name no section and work on the key opened here, so one
  // Section must be gone before the next is made. If the key does not open, reads leave their
  // fields and writes do nothing.
  Section(TzRegistry& registry, const char16_t* name)
      : m_registry(registry), m_open(registry.openTzKey(kSchemeRegistryKey, name) != 0) {}
  ~Section() {
    if (m_open && m_registry.CloseTzKey) m_registry.CloseTzKey();
  }
  // A copy would close the same key a second time.
  Section(const Section&) = delete;
  Section& operator=(const Section&) = delete;

  // The stored value must have exactly sizeof(T) bytes. Changing a field's type to another size
  // makes values saved earlier unreadable, and the field then keeps its default.
  template <class T>
  void read(const char16_t* name, T& field) {
    T value;
    if (binary(name, &value, sizeof value)) field = value;
  }
  void readFlag(const char16_t* name, bool& field) {
    // A flag takes four bytes in the registry and the first one decides: 1,0,0,0 gives true,
    // 0,0,0,0 gives false.
    uint8_t bytes[4];
    if (binary(name, bytes, sizeof bytes)) field = bytes[0] != 0;
  }
  // The first four of the 8 bytes the bubble diameter type is kept in.
  void readWideInt(const char16_t* name, int32_t& field) {
    uint8_t bytes[8];
    if (binary(name, bytes, sizeof bytes)) std::memcpy(&field, bytes, sizeof field);
  }
  // At most `limit` characters into a field of more. The library refuses a text longer than the buffer it
  // is given: a longer one is read whole up to kLongestText and cut, one beyond that is not taken.
  bool readText(const char16_t* name, char16_t* field, size_t limit) {
    if (!m_open || !m_registry.GetTzString) return false;
    std::vector<char16_t> text(kLongestText + 1, u'\0');
    if (!m_registry.GetTzString(name, text.data(), static_cast<int32_t>(text.size()))) return false;
    // With limit 3 the text ABCDE becomes ABC; a shorter text ends at its own terminator and is
    // not changed.
    text[limit] = u'\0';
    // Copies at most limit + 1 characters, terminator included, so the field must have room for
    // that many.
    std::memcpy(field, text.data(), (std::char_traits<char16_t>::length(text.data()) + 1) * sizeof(char16_t));
    return true;
  }

  template <class T>
  void write(const char16_t* name, const T& value) {
    if (m_open && m_registry.SetTzBin) m_registry.SetTzBin(name, &value, sizeof value);
  }
  void writeFlag(const char16_t* name, bool value) {
    // Four bytes, because readFlag accepts exactly that size.
    const uint8_t bytes[4] = {static_cast<uint8_t>(value ? 1 : 0), 0, 0, 0};
    if (m_open && m_registry.SetTzBin) m_registry.SetTzBin(name, bytes, sizeof bytes);
  }
  void writeWideInt(const char16_t* name, int32_t value) {
    // The upper four bytes stay zero even for a negative value; -1 still comes back whole, since
    // readWideInt looks at the first four alone.
    uint8_t bytes[8] = {};
    std::memcpy(bytes, &value, sizeof value);
    if (m_open && m_registry.SetTzBin) m_registry.SetTzBin(name, bytes, sizeof bytes);
  }
  void writeText(const char16_t* name, const char16_t* text) {
    if (m_open && m_registry.SetTzString) m_registry.SetTzString(name, text ? text : u"");
  }

private:
  // A binary value of exactly the size; the library hands a text value out as bytes too, so a text of
  // that many bytes is refused.
  bool binary(const char16_t* name, void* buffer, uint32_t size) {
    if (!m_open || !m_registry.GetTzString) return false;
    // One character and its terminator already fill four bytes, the size of an int32_t, so the
    // size check alone could not tell such a text from a number.
    char16_t probe[kSchemeTextChars];
    if (m_registry.GetTzString(name, probe, kSchemeTextChars)) return false;
    return ReadExactBin(m_registry, name, buffer, size);
  }

  TzRegistry& m_registry;
  bool m_open;
};

// A text style of the marking record, read through a buffer that starts as the record's own; false when
// the value is not there.
bool ReadItemingStyle(Section& section, const char16_t* name, const char16_t* current, char16_t (&style)[kNameChars + 1]) {
  // A null current gives an empty text, and a long one is cut at kNameChars to leave room for the
  // terminator.
  size_t n = 0;
  for (; current && n < kNameChars && current[n]; ++n) style[n] = current[n];
  style[n] = u'\0';
  return section.readText(name, style, kNameChars);
}

// The key lists below serve both ways: a Reader takes each stored value into its field (a missing one
// leaves it), a Writer stores the field.
struct Reader {
  Section& section;
  template <class T>
  void value(const char16_t* name, T& field) { section.read(name, field); }
  void flag(const char16_t* name, bool& field) { section.readFlag(name, field); }
  void wideInt(const char16_t* name, int32_t& field) { section.readWideInt(name, field); }
  void text(const char16_t* name, char16_t* field, size_t limit) { section.readText(name, field, limit); }
  template <class Item, class Get, class Set>
  void style(const char16_t* name, Item& item, Get get, Set set) {
    // The name sits behind a getter and a setter, so it is read into a local and handed over only
    // if it was stored; otherwise the item keeps its style.
    char16_t style[kNameChars + 1];
    if (ReadItemingStyle(section, name, (item.*get)(), style)) (item.*set)(style);
  }
};

// Offers the same calls as Reader, so a key list compiles with either, and takes its fields as
// const so that const records can be saved. The text limit and the setter play no part in storing.
struct Writer {
  Section& section;
  template <class T>
  void value(const char16_t* name, const T& field) { section.write(name, field); }
  void flag(const char16_t* name, bool field) { section.writeFlag(name, field); }
  void wideInt(const char16_t* name, int32_t field) { section.writeWideInt(name, field); }
  void text(const char16_t* name, const char16_t* field, size_t) { section.writeText(name, field); }
  template <class Item, class Get, class Set>
  void style(const char16_t* name, const Item& item, Get get, Set) { section.writeText(name, (item.*get)()); }
};

// A bool has to go through flag: value would look for sizeof(bool) bytes and miss the four that
// are stored.
template <class Io, class Data>
void summaryKeys(Io& io, Data& data) {
  io.value(u"BarsFrom", data.BarsFrom);
  io.flag(u"DrawOnce", data.DrawOnce);
  io.value(u"Parallel", data.Parallel);
  io.value(u"PrimDir", data.PrimDir);
  io.value(u"SecDir", data.SecDir);
  io.flag(u"TwoDir", data.TwoDir);
}

// The scheme's drawing options (without its segment texts and masks).
template <class Io, class Settings>
void schemeKeys(Io& io, Settings& settings) {
  io.flag(u"DrawDiam", settings.DrawDiam);
  io.value(u"AngType", settings.AngType);
  io.value(u"AngAxis", settings.AngAxis);
  io.value(u"AngExtr", settings.AngExtr);
  io.value(u"MinDiam", settings.MinDiam);
  io.flag(u"DescObliq", settings.DescObliq);
  io.flag(u"DescArc", settings.DescArc);
  io.value(u"ArcDescType", settings.ArcDescType);
  io.value(u"SpatAxis", settings.SpatAxis);
  io.value(u"SpatPlane", settings.SpatPlane);
}

// The segment texts of the scheme, its oblique lines and its cuts, each field in its own type.
template <class Io, class Style, class Height, class Width, class Gap, class Aci, class Rgb>
void segmentKeys(Io& io, Style& style, Height& height, Width& width, Gap& gap, Aci& aci, Rgb& rgb) {
  io.text(u"SegTStyle", style, kNameChars);
  io.value(u"Height", height);
  io.value(u"WFactor", width);
  io.value(u"GapFactor", gap);
  io.value(u"ColACAD", aci);
  io.value(u"ColRGB", rgb);
}

// Chosen by argument count for records with these member names; the cut record names its members
// differently and calls the longer overload directly.
template <class Io, class Texts>
void segmentKeys(Io& io, Texts& t) {
  segmentKeys(io, t.SegTStyle, t.Height, t.WFactor, t.GapFactor, t.ColACAD, t.ColRGB);
}

// The segment texts and the line share one section, so the line's colours need key names different
// from ColACAD and ColRGB.
template <class Io, class Lines>
void obliqueKeys(Io& io, Lines& lines) {
  segmentKeys(io, lines);
  io.text(u"LineType", lines.LineType, kNameChars);
  io.value(u"LColACAD", lines.LColACAD);
  io.value(u"LColRGB", lines.LColRGB);
  io.value(u"LWEIGHT", lines.LWEIGHT);
}

// The mark masks under the names of the standard, and the bubbles.
template <class Io, class Settings>
void maskKeys(Io& io, const SchemeStandardMasks& masks, Settings& settings) {
  io.text(masks.maskValue, settings.Mask, kMaskChars);
  io.text(masks.maskExValue, settings.MaskEx, kMaskChars);
  io.flag(u"BubMain", settings.BubMain);
  io.flag(u"BubEx", settings.BubEx);
}

template <class Io, class Item>
void itemingKeys(Io& io, Item& item) {
  io.style(u"NumTStyle", item, &TZDataItemingBar::getTextStyleNumItem, &TZDataItemingBar::setTextStyleNumItem);
  io.value(u"NumTHeight", item.TextHeightNumItem);
  io.value(u"NumWFactor", item.WidthFactorNumItem);
  // Kept in 8 bytes, so value, which would ask for four, could not read it.
  io.wideInt(u"BubDiamType", item.DiaType);
  io.value(u"BubDiamMult", item.DiaCircleMultHeight);
  io.value(u"BubDiam", item.DiaCircle);
  io.style(u"DescTStyle", item, &TZDataItemingBar::getTextStyleDescItem, &TZDataItemingBar::setTextStyleDescItem);
  io.value(u"DescTHeight", item.TextHeightDescItem);
  io.value(u"DescWFactor", item.WidthFactorDescItem);
}

// The references need variables even when writing; WriteRelayStatuses passes its own parameters.
template <class Io>
void relayKeys(Io& io, int32_t& oldPage, int32_t& newPage) {
  io.value(u"RfrStatusOld", oldPage);
  io.value(u"RfrStatusNew", newPage);
}

}  // namespace

void ReadSchemeRegistry(TzRegistry& registry, int32_t standard, SchemeData& data, SchemeSettings& settings,
                        SchemeLineSettings& lines, TZDataItemingBar& itemSettings) {
  {
    // The block ends the Section, and so closes its key, before the next one opens.
    Section section(registry, u"SummaryParam");
    Reader io{section};
    summaryKeys(io, data);
  }
  {
    Section section(registry, u"SchemeParam");
    Reader io{section};
    schemeKeys(io, settings);
    segmentKeys(io, settings);
    io.text(u"RadMask", settings.RadMask, kMaskChars);
    io.text(u"DiamMask", settings.DiamMask, kMaskChars);
    io.value(u"RingDimType", settings.RingDimType);
    // Masks that come from the drawing are kept, and the bubble flags with them, as both are read
    // by the same list.
    if (!settings.MasksFromDrawing) {
      // The standard's masks go in first so that stored ones can replace them; in the other order
      // they would overwrite what was just read.
      settings.setStandardMasks(standard);
      maskKeys(io, SchemeMasksOfStandard(standard), settings);
    }
  }
  {
    Section section(registry, u"SchemeObliqueParam");
    Reader io{section};
    obliqueKeys(io, lines);
  }
  Section section(registry, u"DataIteming");
  Reader io{section};
  itemingKeys(io, itemSettings);
}

// The segment texts and masks of SchemeParam have write functions of their own and are not touched
// here.
void WriteSchemeSettings(TzRegistry& registry, const SchemeData& data, const SchemeSettings& settings) {
  {
    Section section(registry, u"SummaryParam");
    Writer io{section};
    summaryKeys(io, data);
  }
  Section section(registry, u"SchemeParam");
  Writer io{section};
  schemeKeys(io, settings);
  // Not part of schemeKeys, so the key is named both here and in ReadSchemeRegistry and has to be
  // changed in both.
  io.value(u"RingDimType", settings.RingDimType);
}

void WriteSchemeSegmentTexts(TzRegistry& registry, const SchemeSettings& settings) {
  Section section(registry, u"SchemeParam");
  Writer io{section};
  segmentKeys(io, settings);
}

void WriteSchemeObliqueLines(TzRegistry& registry, const SchemeLineSettings& lines) {
  Section section(registry, u"SchemeObliqueParam");
  Writer io{section};
  obliqueKeys(io, lines);
}

// The standard selects the names the masks are stored under, so it must be the one later passed to
// ReadSchemeRegistry.
void WriteSchemeMarks(TzRegistry& registry, int32_t standard, const SchemeSettings& settings,
                      const TZDataItemingBar& itemSettings) {
  {
    Section section(registry, u"SchemeParam");
    Writer io{section};
    maskKeys(io, SchemeMasksOfStandard(standard), settings);
  }
  Section section(registry, u"DataIteming");
  Writer io{section};
  itemingKeys(io, itemSettings);
}

void WriteSchemeRadiusMask(TzRegistry& registry, const SchemeSettings& settings) {
  // The temporary Section lives until the end of the statement, so the key is open during the
  // write and closed right after it.
  Section(registry, u"SchemeParam").writeText(u"RadMask", settings.RadMask);
}

void WriteSchemeDiameterMask(TzRegistry& registry, const SchemeSettings& settings) {
  Section(registry, u"SchemeParam").writeText(u"DiamMask", settings.DiamMask);
}

void TakeSchemeMask(TzRegistry& registry, SchemeSettings& settings, bool diameter, const char16_t* text) {
  // The record comes first, because the write functions take the mask from it and not from text.
  CopySchemeText(diameter ? settings.DiamMask : settings.RadMask, text);
  if (diameter)
    WriteSchemeDiameterMask(registry, settings);
  else
    WriteSchemeRadiusMask(registry, settings);
}

void TakeEditedSchemeMask(SchemeSettings& settings, bool diameter, const char16_t* text) {
  const uint32_t bit = diameter ? SchemeSettings::kDiffDiamMask : SchemeSettings::kDiffRadMask;
  // A null or empty text means the mask is undetermined: its bit is set and the old mask stays. A
  // real text clears that bit alone, so with both bits set a new diameter mask leaves the radius
  // bit standing.
  if (!text || !*text) {
    settings.DiffFlags |= bit;
    return;
  }
  settings.DiffFlags &= ~bit;
  CopySchemeText(diameter ? settings.DiamMask : settings.RadMask, text);
}

void WriteSchemeCutFlags(TzRegistry& registry, const SchemeCutParam& cut) {
  Section section(registry, u"SchemeCutParam");
  section.writeFlag(u"DrawDiam", cut.drawDiameter != 0);
  section.writeFlag(u"DescSeg", cut.describeSegments != 0);
}

void WriteSchemeCutSegmentTexts(TzRegistry& registry, const SchemeCutParam& cut) {
  Section section(registry, u"SchemeCutParam");
  Writer io{section};
  // The arguments are matched by position and the template accepts whatever types come, so two
  // swapped members could compile and be stored under each other's key.
  segmentKeys(io, cut.segmentTextStyle, cut.textHeight, cut.widthFactor, cut.gapFactor, cut.colorIndex, cut.colorRgb);
}

void ReadRelayStatuses(TzRegistry& registry, int32_t& oldPage, int32_t& newPage) {
  Section section(registry, u"YlRcRelaying");
  Reader io{section};
  relayKeys(io, oldPage, newPage);
}

void WriteRelayStatuses(TzRegistry& registry, int32_t oldPage, int32_t newPage) {
  Section section(registry, u"YlRcRelaying");
  Writer io{section};
  relayKeys(io, oldPage, newPage);
}
