#include "SchemeRegistry.h"

#include <cstring>
#include <vector>

namespace {

// Characters a style or linetype name is read with; the masks fill their fields but the terminator.
constexpr size_t kNameChars = kSchemeNameCopy;
constexpr size_t kMaskChars = kSchemeTextChars - 1;
constexpr size_t kLongestText = 4096;

// One section of the library's key, open for the life of the object.
class Section {
public:
  Section(TzRegistry& registry, const char16_t* name)
      : m_registry(registry), m_open(registry.openTzKey(kSchemeRegistryKey, name) != 0) {}
  ~Section() {
    if (m_open && m_registry.CloseTzKey) m_registry.CloseTzKey();
  }
  Section(const Section&) = delete;
  Section& operator=(const Section&) = delete;

  template <class T>
  void read(const char16_t* name, T& field) {
    T value;
    if (binary(name, &value, sizeof value)) field = value;
  }
  void readFlag(const char16_t* name, bool& field) {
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
    text[limit] = u'\0';
    std::memcpy(field, text.data(), (std::char_traits<char16_t>::length(text.data()) + 1) * sizeof(char16_t));
    return true;
  }

  template <class T>
  void write(const char16_t* name, const T& value) {
    if (m_open && m_registry.SetTzBin) m_registry.SetTzBin(name, &value, sizeof value);
  }
  void writeFlag(const char16_t* name, bool value) {
    const uint8_t bytes[4] = {static_cast<uint8_t>(value ? 1 : 0), 0, 0, 0};
    if (m_open && m_registry.SetTzBin) m_registry.SetTzBin(name, bytes, sizeof bytes);
  }
  void writeWideInt(const char16_t* name, int32_t value) {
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
    char16_t probe[kSchemeTextChars];
    if (m_registry.GetTzString(name, probe, kSchemeTextChars)) return false;
    return ReadExactBin(m_registry, name, buffer, size);
  }

  TzRegistry& m_registry;
  bool m_open;
};

void ReadMasks(Section& section, int32_t standard, SchemeSettings& settings) {
  const SchemeStandardMasks& masks = SchemeMasksOfStandard(standard);
  settings.setStandardMasks(standard);
  section.readText(masks.maskValue, settings.Mask, kMaskChars);
  section.readText(masks.maskExValue, settings.MaskEx, kMaskChars);
  section.readFlag(u"BubMain", settings.BubMain);
  section.readFlag(u"BubEx", settings.BubEx);
}

// A text style of the marking record, read through a buffer that starts as the record's own; false when
// the value is not there.
bool ReadItemingStyle(Section& section, const char16_t* name, const char16_t* current, char16_t (&style)[kNameChars + 1]) {
  size_t n = 0;
  for (; current && n < kNameChars && current[n]; ++n) style[n] = current[n];
  style[n] = u'\0';
  return section.readText(name, style, kNameChars);
}

}  // namespace

void ReadSchemeRegistry(TzRegistry& registry, int32_t standard, SchemeData& data, SchemeSettings& settings,
                        SchemeLineSettings& lines, TZDataItemingBar& itemSettings) {
  {
    Section section(registry, u"SummaryParam");
    section.read(u"BarsFrom", data.BarsFrom);
    section.readFlag(u"DrawOnce", data.DrawOnce);
    section.read(u"Parallel", data.Parallel);
    section.read(u"PrimDir", data.PrimDir);
    section.read(u"SecDir", data.SecDir);
    section.readFlag(u"TwoDir", data.TwoDir);
  }
  {
    Section section(registry, u"SchemeParam");
    section.readFlag(u"DrawDiam", settings.DrawDiam);
    section.read(u"AngType", settings.AngType);
    section.read(u"AngAxis", settings.AngAxis);
    section.read(u"AngExtr", settings.AngExtr);
    section.read(u"MinDiam", settings.MinDiam);
    section.readFlag(u"DescObliq", settings.DescObliq);
    section.readFlag(u"DescArc", settings.DescArc);
    section.read(u"ArcDescType", settings.ArcDescType);
    section.read(u"SpatAxis", settings.SpatAxis);
    section.read(u"SpatPlane", settings.SpatPlane);
    section.readText(u"SegTStyle", settings.SegTStyle, kNameChars);
    section.read(u"Height", settings.Height);
    section.read(u"WFactor", settings.WFactor);
    section.read(u"GapFactor", settings.GapFactor);
    section.read(u"ColACAD", settings.ColACAD);
    section.read(u"ColRGB", settings.ColRGB);
    section.readText(u"RadMask", settings.RadMask, kMaskChars);
    section.readText(u"DiamMask", settings.DiamMask, kMaskChars);
    section.read(u"RingDimType", settings.RingDimType);
    if (!settings.MasksFromDrawing) ReadMasks(section, standard, settings);
  }
  {
    Section section(registry, u"SchemeObliqueParam");
    section.readText(u"SegTStyle", lines.SegTStyle, kNameChars);
    section.read(u"Height", lines.Height);
    section.read(u"WFactor", lines.WFactor);
    section.read(u"GapFactor", lines.GapFactor);
    section.read(u"ColACAD", lines.ColACAD);
    section.read(u"ColRGB", lines.ColRGB);
    section.readText(u"LineType", lines.LineType, kNameChars);
    section.read(u"LColACAD", lines.LColACAD);
    section.read(u"LColRGB", lines.LColRGB);
    section.read(u"LWEIGHT", lines.LWEIGHT);
  }
  {
    Section section(registry, u"DataIteming");
    char16_t style[kNameChars + 1];
    if (ReadItemingStyle(section, u"NumTStyle", itemSettings.getTextStyleNumItem(), style))
      itemSettings.setTextStyleNumItem(style);
    section.read(u"NumTHeight", itemSettings.TextHeightNumItem);
    section.read(u"NumWFactor", itemSettings.WidthFactorNumItem);
    section.readWideInt(u"BubDiamType", itemSettings.DiaType);
    section.read(u"BubDiamMult", itemSettings.DiaCircleMultHeight);
    section.read(u"BubDiam", itemSettings.DiaCircle);
    if (ReadItemingStyle(section, u"DescTStyle", itemSettings.getTextStyleDescItem(), style))
      itemSettings.setTextStyleDescItem(style);
    section.read(u"DescTHeight", itemSettings.TextHeightDescItem);
    section.read(u"DescWFactor", itemSettings.WidthFactorDescItem);
  }
}

void WriteSchemeSettings(TzRegistry& registry, const SchemeData& data, const SchemeSettings& settings) {
  {
    Section section(registry, u"SummaryParam");
    section.write(u"BarsFrom", data.BarsFrom);
    section.writeFlag(u"DrawOnce", data.DrawOnce);
    section.write(u"Parallel", data.Parallel);
    section.write(u"PrimDir", data.PrimDir);
    section.write(u"SecDir", data.SecDir);
    section.writeFlag(u"TwoDir", data.TwoDir);
  }
  Section section(registry, u"SchemeParam");
  section.writeFlag(u"DrawDiam", settings.DrawDiam);
  section.write(u"AngType", settings.AngType);
  section.write(u"AngAxis", settings.AngAxis);
  section.write(u"AngExtr", settings.AngExtr);
  section.write(u"MinDiam", settings.MinDiam);
  section.writeFlag(u"DescObliq", settings.DescObliq);
  section.writeFlag(u"DescArc", settings.DescArc);
  section.write(u"ArcDescType", settings.ArcDescType);
  section.write(u"SpatAxis", settings.SpatAxis);
  section.write(u"SpatPlane", settings.SpatPlane);
  section.write(u"RingDimType", settings.RingDimType);
}

void WriteSchemeSegmentTexts(TzRegistry& registry, const SchemeSettings& settings) {
  Section section(registry, u"SchemeParam");
  section.writeText(u"SegTStyle", settings.SegTStyle);
  section.write(u"Height", settings.Height);
  section.write(u"WFactor", settings.WFactor);
  section.write(u"GapFactor", settings.GapFactor);
  section.write(u"ColACAD", settings.ColACAD);
  section.write(u"ColRGB", settings.ColRGB);
}

void WriteSchemeObliqueLines(TzRegistry& registry, const SchemeLineSettings& lines) {
  Section section(registry, u"SchemeObliqueParam");
  section.writeText(u"SegTStyle", lines.SegTStyle);
  section.write(u"Height", lines.Height);
  section.write(u"WFactor", lines.WFactor);
  section.write(u"GapFactor", lines.GapFactor);
  section.write(u"ColACAD", lines.ColACAD);
  section.write(u"ColRGB", lines.ColRGB);
  section.writeText(u"LineType", lines.LineType);
  section.write(u"LColACAD", lines.LColACAD);
  section.write(u"LColRGB", lines.LColRGB);
  section.write(u"LWEIGHT", lines.LWEIGHT);
}

void WriteSchemeMarks(TzRegistry& registry, int32_t standard, const SchemeSettings& settings,
                      const TZDataItemingBar& itemSettings) {
  {
    const SchemeStandardMasks& masks = SchemeMasksOfStandard(standard);
    Section section(registry, u"SchemeParam");
    section.writeText(masks.maskValue, settings.Mask);
    section.writeText(masks.maskExValue, settings.MaskEx);
    section.writeFlag(u"BubMain", settings.BubMain);
    section.writeFlag(u"BubEx", settings.BubEx);
  }
  Section section(registry, u"DataIteming");
  section.writeText(u"NumTStyle", itemSettings.getTextStyleNumItem());
  section.write(u"NumTHeight", itemSettings.TextHeightNumItem);
  section.write(u"NumWFactor", itemSettings.WidthFactorNumItem);
  section.writeWideInt(u"BubDiamType", itemSettings.DiaType);
  section.write(u"BubDiamMult", itemSettings.DiaCircleMultHeight);
  section.write(u"BubDiam", itemSettings.DiaCircle);
  section.writeText(u"DescTStyle", itemSettings.getTextStyleDescItem());
  section.write(u"DescTHeight", itemSettings.TextHeightDescItem);
  section.write(u"DescWFactor", itemSettings.WidthFactorDescItem);
}

void WriteSchemeRadiusMask(TzRegistry& registry, const SchemeSettings& settings) {
  Section(registry, u"SchemeParam").writeText(u"RadMask", settings.RadMask);
}

void WriteSchemeDiameterMask(TzRegistry& registry, const SchemeSettings& settings) {
  Section(registry, u"SchemeParam").writeText(u"DiamMask", settings.DiamMask);
}

void TakeSchemeMask(TzRegistry& registry, SchemeSettings& settings, bool diameter, const char16_t* text) {
  CopySchemeText(diameter ? settings.DiamMask : settings.RadMask, text);
  if (diameter)
    WriteSchemeDiameterMask(registry, settings);
  else
    WriteSchemeRadiusMask(registry, settings);
}

void TakeEditedSchemeMask(SchemeSettings& settings, bool diameter, const char16_t* text) {
  const uint32_t bit = diameter ? SchemeSettings::kDiffDiamMask : SchemeSettings::kDiffRadMask;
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
  section.writeText(u"SegTStyle", cut.segmentTextStyle);
  section.write(u"Height", cut.textHeight);
  section.write(u"WFactor", cut.widthFactor);
  section.write(u"GapFactor", cut.gapFactor);
  section.write(u"ColACAD", cut.colorIndex);
  section.write(u"ColRGB", cut.colorRgb);
}

void ReadRelayStatuses(TzRegistry& registry, int32_t& oldPage, int32_t& newPage) {
  Section section(registry, u"YlRcRelaying");
  section.read(u"RfrStatusOld", oldPage);
  section.read(u"RfrStatusNew", newPage);
}

void WriteRelayStatuses(TzRegistry& registry, int32_t oldPage, int32_t newPage) {
  Section section(registry, u"YlRcRelaying");
  section.write(u"RfrStatusOld", oldPage);
  section.write(u"RfrStatusNew", newPage);
}
