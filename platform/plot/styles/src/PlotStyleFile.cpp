// Reading and writing plot-style table files. The body is text of the ANSI code page, one item per line; it is
// composed in memory streams, compressed with zlib and put after the head, whose lengths are filled last.
#include "PlotStyleFile.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "PlotStyleImpl.h"
#include "win/text.h"

namespace {

constexpr OdUInt32 kPageSize = 2048;
constexpr uint32_t kAciNames = 255;
constexpr uint32_t kLineweights = 27;
constexpr uint32_t kColorRgb = 0x00FFFFFFu;
constexpr uint32_t kColorByColor = 0xC2000000u;
constexpr uint32_t kColorByAci = 0xC3000000u;
constexpr uint16_t kPolicyNotWhite = 4;
constexpr size_t kChunk = 1u << 16;
// The most text a table can need: 255 styles with the longest names and descriptions stay far below it, so
// a body inflating beyond it is damaged or hostile (a decompression bomb) and is refused.
constexpr uint32_t kMaxBodyLength = 4u << 20;

// ---- writing ----------------------------------------------------------------------------------------------

void put(OdStreamBuf* stream, const std::string& text) {
  stream->putBytes(text.data(), static_cast<OdUInt32>(text.size()));
}

// A text of the model as one value of the body: a line end inside it would end the item, so it becomes a blank.
std::string bodyText(OdString text) {
  text.replace(u'\r', u' ');
  text.replace(u'\n', u' ');
  return OdAnsiString(text).str();
}

const char* boolText(bool value) { return value ? "TRUE" : "FALSE"; }

void putStyleBlock(OdStreamBuf* out, int index, const OvPsPlotStyle& style) {
  OvPsPlotStyleData d;
  style.getData(d);
  const int32_t color = static_cast<int32_t>(kColorByAci | (d.color & kColorRgb));
  put(out, win::formatNarrow(" %d{\n  name=%c%s\n", index, '"', bodyText(style.name()).c_str()));
  put(out, win::formatNarrow("  localized_name=%c%s\n", '"', bodyText(style.localizedName()).c_str()));
  put(out, win::formatNarrow("  description=%c%s\n", '"', bodyText(style.description()).c_str()));
  put(out, win::formatNarrow("  color=%d\n", color));
  put(out, win::formatNarrow("  mode_color=%ld\n", color));
  put(out, win::formatNarrow("  color_policy=%d\n", static_cast<int>(static_cast<int16_t>(d.colorPolicy))));
  put(out, win::formatNarrow("  physical_pen_number=%d\n", static_cast<int>(d.physicalPenNumber)));
  put(out, win::formatNarrow("  virtual_pen_number=%d\n", static_cast<int>(d.virtualPenNumber)));
  put(out, win::formatNarrow("  screen=%d\n", static_cast<int>(d.screen)));
  put(out, win::formatNarrow("  linepattern_size=%.1f\n", d.linePatternSize));
  put(out, win::formatNarrow("  linetype=%d\n", static_cast<int>(d.linetype)));
  put(out, win::formatNarrow("  adaptive_linetype=%s\n", boolText(d.adaptiveLinetype != 0)));
  put(out, win::formatNarrow("  lineweight=%g\n", d.lineweight));
  put(out, win::formatNarrow("  fill_style=%d\n", static_cast<int>(d.fillStyle)));
  put(out, win::formatNarrow("  end_style=%d\n", static_cast<int>(d.endStyle)));
  put(out, win::formatNarrow("  join_style=%d\n", static_cast<int>(d.joinStyle)));
  put(out, " }\n");
}

std::vector<uint8_t> compressBody(const std::vector<uint8_t>& body) {
  z_stream z{};
  if (deflateInit(&z, Z_DEFAULT_COMPRESSION) != Z_OK) throw OdError(eOutOfMemory);
  std::vector<uint8_t> out(body.size() + body.size() / 10 + 12);
  z.next_in = const_cast<Bytef*>(body.data());
  z.avail_in = static_cast<uInt>(body.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  for (;;) {
    const int r = deflate(&z, Z_FINISH);
    if (r == Z_STREAM_END) break;
    if (r != Z_OK && r != Z_BUF_ERROR) {
      deflateEnd(&z);
      throw OdError(eOutOfMemory);
    }
    const size_t used = z.total_out;
    out.resize(out.size() + 12);
    z.next_out = out.data() + used;
    z.avail_out = static_cast<uInt>(out.size() - used);
  }
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

// ---- reading ----------------------------------------------------------------------------------------------

// The stated body, decompressed: never more than the stated length, grown as zlib produces it. False when
// zlib reports damage or cannot start or end.
bool inflateBody(OdStreamBuf* stream, uint32_t compressed, uint32_t uncompressed, std::string& body) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return false;
  struct End {
    z_stream& z;
    bool ended = false;
    ~End() {
      if (!ended) inflateEnd(&z);
    }
  } guard{z};
  std::vector<uint8_t> in(std::min<size_t>(compressed, kChunk));
  uint64_t left = compressed;
  bool damaged = false;
  while (body.size() < uncompressed) {
    if (z.avail_in == 0 && left > 0) {
      const OdUInt32 n = static_cast<OdUInt32>(std::min<uint64_t>(left, in.size()));
      stream->getBytes(in.data(), n);
      left -= n;
      z.next_in = in.data();
      z.avail_in = n;
    }
    const size_t have = body.size();
    const size_t room = std::min<size_t>(uncompressed - have, std::max(have, kChunk));
    body.resize(have + room);
    z.next_out = reinterpret_cast<Bytef*>(body.data() + have);
    z.avail_out = static_cast<uInt>(room);
    const int r = inflate(&z, Z_NO_FLUSH);
    const size_t produced = room - z.avail_out;
    body.resize(have + produced);
    if (r == Z_STREAM_END) break;
    if (r != Z_OK && r != Z_BUF_ERROR) {
      damaged = true;
      break;
    }
    if (z.avail_in == 0 && left == 0 && produced == 0) break;  // the stated body is used up
  }
  guard.ended = true;
  return inflateEnd(&z) == Z_OK && !damaged;
}

struct Lines {
  std::string_view body;
  size_t pos = 0;
  bool next(std::string_view& line) {
    if (pos >= body.size()) return false;
    size_t end = body.find('\n', pos);
    if (end == std::string_view::npos) end = body.size();
    line = body.substr(pos, end - pos);
    pos = end + 1;
    return true;
  }
};

bool hasValue(std::string_view line) { return line.find('=') != std::string_view::npos; }
bool startsWith(std::string_view line, std::string_view head) { return line.substr(0, head.size()) == head; }

// The key before the first "=" and the value after it, less one leading double quote.
void splitItem(std::string_view line, std::string_view& key, std::string_view& value) {
  const size_t eq = line.find('=');
  key = line.substr(0, eq);
  value = line.substr(eq + 1);
  if (!value.empty() && value.front() == '"') value.remove_prefix(1);
}

OdString modelText(std::string_view value) { return OdString(std::u16string_view(win::narrowToWide(value))); }

// "%d" and "%lf": false, and the target unchanged, when no number is there. `rest` is what follows the number.
bool readInt(std::string_view text, int32_t& out, std::string_view* rest = nullptr) {
  const std::u16string wide = win::narrowToWide(text);
  const char16_t* end = nullptr;
  const int32_t v = win::parseLong(wide.c_str(), &end, 10);
  if (end == wide.c_str()) return false;
  out = v;
  if (rest) *rest = text.substr(std::min<size_t>(static_cast<size_t>(end - wide.c_str()), text.size()));
  return true;
}

bool readDouble(std::string_view text, double& out) {
  const std::u16string wide = win::narrowToWide(text);
  const char16_t* end = nullptr;
  const double v = win::parseDouble(wide.c_str(), &end);
  if (end == wide.c_str()) return false;
  out = v;
  return true;
}

void readShort(std::string_view text, int16_t& out) {
  int32_t v = 0;
  if (readInt(text, v)) out = static_cast<int16_t>(v);
}

void readHeaderItem(std::string_view key, std::string_view value, OvPsPlotStyleTable& table) {
  if (key == "description") {
    table.setDescription(modelText(value));
  } else if (key == "aci_table_available") {
    table.setAciTableAvailable(value == "TRUE");
  } else if (key == "scale_factor") {
    double v = 0.0;
    if (readDouble(value, v)) table.setScaleFactor(v);
  } else if (key == "apply_factor") {
    table.setApplyFactor(value == "TRUE");
  } else if (key == "custom_lineweight_display_units") {
    table.setDisplayCustomLineweightUnits(value == "1");
  }
}

void readColor(std::string_view value, OvPsPlotStyleData& d) {
  int32_t v = 0;
  if (!readInt(value, v)) return;
  const uint32_t rgb = static_cast<uint32_t>(v) & kColorRgb;
  d.color = kColorByColor | rgb;
  d.colorPolicy = rgb == kColorRgb ? (d.colorPolicy & ~kPolicyNotWhite) : (d.colorPolicy | kPolicyNotWhite);
}

void readStyleItem(std::string_view key, std::string_view value, OvPsPlotStyle& style, OvPsPlotStyleData& d) {
  struct ShortKey {
    std::string_view key;
    int16_t OvPsPlotStyleData::*field;
  };
  static const ShortKey kShorts[] = {
      {"  physical_pen_number", &OvPsPlotStyleData::physicalPenNumber},
      {"  virtual_pen_number", &OvPsPlotStyleData::virtualPenNumber},
      {"  screen", &OvPsPlotStyleData::screen},
      {"  linetype", &OvPsPlotStyleData::linetype},
      {"  fill_style", &OvPsPlotStyleData::fillStyle},
      {"  end_style", &OvPsPlotStyleData::endStyle},
      {"  join_style", &OvPsPlotStyleData::joinStyle},
  };
  if (key == "  name") {
    style.setName(modelText(value));
  } else if (key == "  localized_name") {
    style.setLocalizedName(modelText(value));
  } else if (key == "  description") {
    style.setDescription(modelText(value));
  } else if (key == "  color" || key == "  mode_color") {
    readColor(value, d);
  } else if (key == "  color_policy") {
    int16_t policy = static_cast<int16_t>(d.colorPolicy);
    readShort(value, policy);
    d.colorPolicy = static_cast<uint16_t>(policy);
  } else if (key == "  linepattern_size") {
    readDouble(value, d.linePatternSize);
  } else if (key == "  adaptive_linetype") {
    d.adaptiveLinetype = value == "TRUE";
  } else if (key == "  lineweight") {
    int32_t v = 0;
    if (readInt(value, v)) d.lineweight = v;
  } else {
    for (const ShortKey& k : kShorts)
      if (key == k.key) readShort(value, d.*k.field);
  }
}

// The body's sections in order; a body that ends early gives what was read so far.
void parseBody(std::string_view body, OvPsPlotStyleTable& table) {
  Lines lines{body};
  std::string_view line, key, value;
  bool have = lines.next(line);
  while (have && hasValue(line)) {
    splitItem(line, key, value);
    readHeaderItem(key, value, table);
    have = lines.next(line);
  }

  OdArray<OdString> names;
  if (have && line == "aci_table{") {
    names.resize(kAciNames);
    while ((have = lines.next(line)) && hasValue(line)) {
      splitItem(line, key, value);
      int32_t position = -1;
      if (readInt(key, position) && position >= 0 && static_cast<uint32_t>(position) < kAciNames)
        names[static_cast<OdUInt32>(position)] = modelText(value);
    }
    if (have && startsWith(line, "}")) have = lines.next(line);
  }

  if (have && startsWith(line, "plot_style{")) {
    // Each block: its opening line (not used), its items, the line that closes it.
    while ((have = lines.next(line)) && !startsWith(line, "}")) {
      OvPsPlotStylePtr style = ovpsNewPlotStyle();
      OvPsPlotStyleData d;
      // The block ends at its closing line, at column 0 or indented: a line of no item inside it is
      // passed over, so that the closing line is never taken for the end of the section.
      while ((have = lines.next(line)) && !startsWith(line.substr(std::min(line.find_first_not_of(' '), line.size())), "}")) {
        if (!hasValue(line)) continue;
        splitItem(line, key, value);
        readStyleItem(key, value, *style, d);
      }
      style->setData(d);
      table.addPlotStyle(style.get());
      if (!have) break;
    }
    if (have) have = lines.next(line);
  }

  table.setAciTable(names);

  // The line in hand opens the lineweight section, whatever it says.
  if (!have) return;
  OdArray<double> weights;
  weights.resize(kLineweights, 0.0);
  while (lines.next(line) && !startsWith(line, "}")) {
    if (!hasValue(line)) continue;
    int32_t index = -1;
    std::string_view rest;
    double weight = 0.0;
    if (readInt(line, index, &rest) && startsWith(rest, "=") && readDouble(rest.substr(1), weight) && index >= 0 &&
        static_cast<uint32_t>(index) < kLineweights)
      weights[static_cast<OdUInt32>(index)] = weight;
  }
  table.setLineweights(weights);
}

}  // namespace

OvPsFileHead ovpsFileHead(bool colorDependent) {
  static constexpr char kColorText[] = "PIAFILEVERSION_2.0,CTBVER1,compress\r\npmzlibcodec";
  static constexpr char kNamedText[] = "PIAFILEVERSION_2.0,STBVER1,compress\r\npmzlibcodec";
  static_assert(sizeof(kColorText) == 49 && sizeof(kNamedText) == 49);
  static constexpr uint8_t kColorMark[4] = {0x31, 0xB1, 0x48, 0x49};
  static constexpr uint8_t kNamedMark[4] = {0x20, 0x2E, 0x5A, 0x74};
  OvPsFileHead head{};
  std::memcpy(head.text, colorDependent ? kColorText : kNamedText, sizeof head.text);
  std::memcpy(head.mark, colorDependent ? kColorMark : kNamedMark, sizeof head.mark);
  return head;
}

void ovpsWritePlotStyleTable(OdStreamBuf* stream, const OvPsPlotStyleTable* table) {
  if (!stream || !table) throw OdError(eNullObjectPointer);
  const bool colorDependent = table->isAciTableAvailable();
  const OdUInt64 start = stream->tell();
  const OvPsFileHead head = ovpsFileHead(colorDependent);
  stream->putBytes(&head, sizeof head);

  // Header and colour-index lines in the first buffer, style blocks in the second, in one pass.
  OdMemoryStreamPtr first = OdMemoryStream::createNew(kPageSize);
  OdMemoryStreamPtr second = OdMemoryStream::createNew(kPageSize);
  put(first, win::formatNarrow("description=%c%s\n", '"', bodyText(table->description()).c_str()));
  put(first, win::formatNarrow("aci_table_available=%s\n", boolText(colorDependent)));
  // One decimal, as the format has it; but a factor that one decimal would make 0 (the editor's least,
  // 0.01) keeps its digits: a factor of 0 scales everything away.
  {
    const double factor = table->scaleFactor();
    std::string text = win::formatNarrow("%.1f", factor);
    if (factor != 0.0 && std::isfinite(factor) && std::strtod(text.c_str(), nullptr) == 0.0)
      text = win::formatNarrow("%.15g", factor);
    put(first, "scale_factor=" + text + "\n");
  }
  put(first, win::formatNarrow("apply_factor=%s\n", boolText(table->isApplyFactor())));
  put(first, win::formatNarrow("custom_lineweight_display_units=%s\n",
                               table->isDisplayCustomLineweightUnits() ? "1" : "0"));
  if (colorDependent) put(first, "aci_table{\n");
  put(second, "plot_style{\n");
  for (OdUInt32 i = 0; i < table->plotStyleSize(); ++i) {
    const OvPsPlotStylePtr style = table->getPlotStyleAt(i);
    if (colorDependent)
      put(first, win::formatNarrow(" %d=%c%s\n", static_cast<int>(i), '"', bodyText(style->name()).c_str()));
    putStyleBlock(second, static_cast<int>(i), *style);
  }
  put(second, "}\n");
  if (colorDependent) put(first, "}\n");
  second->rewind();
  second->copyDataTo(first.get());
  put(first, "custom_lineweight_table{\n");
  for (OdUInt32 i = 0; i < table->lineweightSize(); ++i) {
    const double w = table->getLineweightAt(i);
    const bool whole = std::isfinite(w) && std::floor(w) == w;
    put(first, win::formatNarrow(whole ? " %d=%.1f\n" : " %d=%g\n", static_cast<int>(i), w));
  }
  put(first, "}\n");

  if (first->length() > UINT32_MAX) throw OdError(eOutOfRange);
  std::vector<uint8_t> body(static_cast<size_t>(first->length()));
  first->rewind();
  first->getBytes(body.data(), static_cast<OdUInt32>(body.size()));
  const std::vector<uint8_t> packed = compressBody(body);
  if (packed.size() > UINT32_MAX) throw OdError(eOutOfRange);
  stream->putBytes(packed.data(), static_cast<OdUInt32>(packed.size()));

  const OdUInt64 end = stream->tell();
  const OvPsFileLengths lengths{static_cast<uint32_t>(body.size()), static_cast<uint32_t>(packed.size())};
  stream->seek(static_cast<OdInt64>(start + offsetof(OvPsFileHead, lengths)), OdDb::kSeekFromStart);
  stream->putBytes(&lengths, sizeof lengths);
  stream->seek(static_cast<OdInt64>(end), OdDb::kSeekFromStart);
}

namespace {
// The table of the body the lengths state, which starts where the stream stands.
OvPsPlotStyleTablePtr readBody(OdStreamBuf* stream, const OvPsFileLengths& lengths) {
  if (lengths.uncompressed == 0 || lengths.compressed == 0) return OvPsPlotStyleTablePtr();
  // The stated body must be there before anything is taken for it.
  const OdUInt64 held = stream->length() - stream->tell();
  if (lengths.compressed > held)
    throw OdError(eEndOfFile, OdString().format(u"The plot-style table is cut short: its body holds %llu of %u bytes",
                                                static_cast<unsigned long long>(held), lengths.compressed));
  // What is inflated is bounded by what a table can hold, whatever the head states: one byte more shows
  // the body would go on.
  std::string body;
  const uint32_t bound = std::min<uint32_t>(lengths.uncompressed, kMaxBodyLength + 1);
  if (!inflateBody(stream, lengths.compressed, bound, body)) return OvPsPlotStyleTablePtr();
  if (body.size() > kMaxBodyLength)
    throw OdError(eInvalidInput, OdString().format(u"The plot-style table's body inflates to more than %u bytes, "
                                                   u"more than a table holds", kMaxBodyLength));
  OvPsPlotStyleTablePtr table = ovpsNewPlotStyleTable();
  parseBody(body, *table);
  return table;
}

// Some writers (ezdxf) put the checksum and the two lengths as 8-byte values: the body then starts at 72.
constexpr OdUInt64 kWideHeadSize = 72;
}  // namespace

OvPsPlotStyleTablePtr ovpsReadPlotStyleTable(OdStreamBuf* stream) {
  if (!stream) throw OdError(eNullObjectPointer);
  stream->seek(offsetof(OvPsFileHead, lengths), OdDb::kSeekFromStart);
  OvPsFileLengths lengths{};
  stream->getBytes(&lengths, sizeof lengths);
  OvPsPlotStyleTablePtr table = readBody(stream, lengths);
  if (!table.isNull() || stream->length() < kWideHeadSize) return table;
  // The standard head gives no table: the head of 8-byte fields, when its lengths fit the standard's.
  uint8_t wide[24] = {};
  stream->seek(offsetof(OvPsFileHead, mark), OdDb::kSeekFromStart);
  stream->getBytes(wide, sizeof wide);
  auto field = [&](int k) {
    uint64_t v = 0;
    for (int b = 7; b >= 0; --b) v = (v << 8) | wide[k * 8 + b];
    return v;
  };
  if (field(1) > UINT32_MAX || field(2) > UINT32_MAX) return table;
  return readBody(stream, OvPsFileLengths{static_cast<uint32_t>(field(1)), static_cast<uint32_t>(field(2))});
}
