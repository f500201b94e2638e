// The host's services manager (values to and from text, the screens), temporary lines, and the unit
// conversion and nested pick of a document.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "HostImpl.h"
#include "OrvaCommon.h"
#include "OvEd.h"
#include "OvDoc.h"
#include "OvHostInterfaces.h"
#include "OvEdPick.h"
#include "OvString.h"
#include "OvSymbolName.h"
#include "sds.h"
#include "win/text.h"

namespace {

// The format has to take its precision through `*`, then one double. Text longer than the buffer
// is cut off at 127 characters.
std::u16string printed(const char* format, int precision, double value) {
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, format, precision, value);
  return win::utf8ToUtf16(buffer);
}

// A whole text as a number (surrounding blanks allowed).
bool number(const std::u16string& text, double& value) {
  // The conversion skips leading blanks by itself, and the loop below skips trailing ones. "12 "
  // passes; "12x" and an empty text fail. `value` is written even on failure, so callers must go
  // by the return value.
  const std::string s = win::utf16ToUtf8(text);
  char* end = nullptr;
  value = std::strtod(s.c_str(), &end);
  if (end == s.c_str()) return false;
  while (*end == ' ') ++end;
  return *end == 0;
}

// A short setting of the current drawing, or the fallback when it cannot be read.
int32_t currentSetting(const char16_t* name, int32_t fallback) {
  sds_resbuf rb{};
  return sds_getvar(name, &rb) == RTNORM && rb.restype == RTSHORT ? rb.resval.rint : fallback;
}

// The one services manager, shared by everyone who asks for the interface. Text conversions report
// RTNORM or RTERROR, and a negative unit or precision means the drawing's setting where a method
// looks it up.
class ServicesManager final : public IOrvaServicesManager {
public:
  // Both screen calls just add to one counter, which screenSwitches reports.
  void showTextScreen() override { ++switches; }
  void showGraphicsScreen() override { ++switches; }
  int32_t screenSwitches() const override { return switches; }
  int32_t lineweightToString(int32_t lineweight, std::u16string& text) override {
    return ovhost::lineweightText(lineweight, text);
  }
  // Frees the string inside the result, not the result itself, so the string must come from
  // malloc. Clearing the pointer makes a second call do nothing.
  void releaseResult(sds_resbuf* result) override {
    if (result && result->restype == RTSTR && result->resval.rstring) {
      std::free(result->resval.rstring);
      result->resval.rstring = nullptr;
    }
  }

  // Decimal and scientific numbers in every unit; engineering and architectural also feet (') and inches (").
  int32_t distanceToReal(const char16_t* text, int32_t unit, double* value) override {
    // Has to precede the range check, which would refuse the negative unit. Without a readable
    // LUNITS, decimal is assumed.
    if (unit < 0) unit = currentSetting(u"LUNITS", 2);
    if (!text || !value || unit < 1 || unit > 5) return RTERROR;
    std::u16string t = text;
    const size_t foot = t.find(u'\'');
    double feet = 0, inches = 0;
    // Only engineering and architectural units know the foot mark. 1'-6.5" splits into 1 and 6.5
    // and gives 12 + 6.5 = 18.5; in the other units the mark makes the number unreadable and the
    // call fails.
    if ((unit == 3 || unit == 4) && foot != std::u16string::npos) {
      if (!number(t.substr(0, foot), feet)) return RTERROR;
      std::u16string rest = t.substr(foot + 1);
      // The hyphen after the foot mark is a separator, not the sign of the inches.
      if (!rest.empty() && rest[0] == u'-') rest = rest.substr(1);
      if (!rest.empty() && rest.back() == u'"') rest.pop_back();
      // Nothing after the foot mark means no inches: 5' is 60.
      if (!rest.empty() && !number(rest, inches)) return RTERROR;
      *value = feet * 12 + inches;
      return RTNORM;
    }
    if (!t.empty() && t.back() == u'"') t.pop_back();
    return number(t, *value) ? RTNORM : RTERROR;
  }

  // Takes two or three numbers separated by commas; "1,2" gives (1,2,0). The point is set after
  // the whole text has been read, so a failure leaves it unchanged.
  int32_t stringToPoint(const char16_t* text, OdGePoint3d& point) override {
    if (!text) return RTERROR;
    std::u16string t = text;
    double c[3] = {0, 0, 0};
    int n = 0;
    for (size_t start = 0;; ++n) {
      const size_t comma = t.find(u',', start);
      // The count is tested first, so a fourth number is refused before it could be written past
      // the end of the array. An empty part, as in "1,,3", is not a number and fails too.
      if (n == 3 || !number(t.substr(start, comma == std::u16string::npos ? std::u16string::npos : comma - start), c[n]))
        return RTERROR;
      if (comma == std::u16string::npos) break;
      start = comma + 1;
    }
    // The last part leaves the loop without being counted, so n is one less than the numbers read:
    // "5" ends with 0 and is refused, "1,2" ends with 1.
    if (n < 1) return RTERROR;
    point.set(c[0], c[1], c[2]);
    return RTNORM;
  }

  int32_t angleToReal(const char16_t* text, int32_t unit, double* value) override {
    if (!text || !value || unit < 0 || unit > 4) return RTERROR;
    std::u16string t = text;
    double v = 0;
    if (unit == 1) {
      // 12d30'15"
      double d = 0, m = 0, s = 0;
      const size_t dp = t.find(u'd'), mp = t.find(u'\'');
      // The degree mark is required in this unit. 12d30'15" becomes 12 + 0.5 + 0.0041667 =
      // 12.5041667 degrees, about 0.21824 radians.
      if (dp == std::u16string::npos || !number(t.substr(0, dp), d)) return RTERROR;
      if (mp != std::u16string::npos && !number(t.substr(dp + 1, mp - dp - 1), m)) return RTERROR;
      if (mp != std::u16string::npos && mp + 1 < t.size()) {
        std::u16string sec = t.substr(mp + 1);
        if (sec.back() == u'"') sec.pop_back();
        if (!sec.empty() && !number(sec, s)) return RTERROR;
      }
      *value = (d + m / 60 + s / 3600) * M_PI / 180;
      return RTNORM;
    }
    // The suffix is merely dropped; the unit argument alone picks the conversion. "100g" with unit
    // 2 gives 100 * pi / 200, a right angle.
    if (!t.empty() && (t.back() == u'g' || t.back() == u'r' || t.back() == u'd')) t.pop_back();
    if (!number(t, v)) return RTERROR;
    *value = unit == 2 ? v * M_PI / 200 : unit == 3 ? v : v * M_PI / 180;
    return RTNORM;
  }

  // A unit or precision of -1 is the drawing's current one (LUNITS and LUPREC, AUNITS and AUPREC).
  std::u16string pointToString(const OdGePoint3d& point, int32_t unit, int32_t precision) override {
    return realToString(point.x, unit, precision) + u"," + realToString(point.y, unit, precision) + u"," +
           realToString(point.z, unit, precision);
  }
  std::u16string realToString(double value, int32_t unit, int32_t precision) override {
    if (unit < 0) unit = currentSetting(u"LUNITS", 2);
    if (precision < 0) precision = currentSetting(u"LUPREC", 4);
    // Clamped after the drawing's value is filled in; the other way round, -1 would turn into 0
    // and the setting would be lost.
    precision = std::max(0, std::min(precision, 8));
    if (unit == 1) return printed("%.*E", precision, value);
    if (unit == 3 || unit == 4) {
      // Truncating toward zero leaves the sign with the feet, and the inches are printed without
      // one. 18.5 with one decimal becomes 1'-6.5", and -18.5 becomes -1'-6.5".
      const double feet = std::trunc(value / 12);
      return printed("%.*f", 0, feet) + u"'-" + printed("%.*f", precision, std::fabs(value - feet * 12)) + u"\"";
    }
    return printed("%.*f", precision, value);
  }

  std::u16string angleToString(double angle, int32_t unit, int32_t precision) override {
    if (unit < 0) unit = currentSetting(u"AUNITS", 0);
    if (precision < 0) precision = currentSetting(u"AUPREC", 0);
    precision = std::max(0, std::min(precision, 8));
    // Radians leave before the conversion to degrees, which the units below share.
    if (unit == 3) return printed("%.*f", precision, angle) + u"r";
    if (unit == 2) return printed("%.*f", precision, angle * 200 / M_PI) + u"g";
    const double degrees = angle * 180 / M_PI;
    if (unit == 1) {
      // Each part is what the larger one leaves over: 12.5041667 degrees gives 12, then 30.25
      // minutes cut to 30, then 0.25 * 60 = 15 seconds. Only the seconds use the precision.
      const double d = std::trunc(degrees), m = std::trunc((degrees - d) * 60);
      return printed("%.*f", 0, d) + u"d" + printed("%.*f", 0, m) + u"'" +
             printed("%.*f", precision, ((degrees - d) * 60 - m) * 60) + u"\"";
    }
    return printed("%.*f", precision, degrees);
  }

  OdGeMatrix3d ucsToWorld() override {
    OdGeMatrix3d m;
    ovedGetCurrentUCS(m);
    return m;
  }

  // The systems are 0 for world, 1 for the current UCS and 2 for the view's eye. Going through
  // world needs one matrix per system instead of one per pair.
  int32_t convertPoint(const OdGePoint3d& point, int32_t from, int32_t to, OdGePoint3d& result) override {
    if (from < 0 || from > 2 || to < 0 || to > 2) return RTERROR;
    const OdGeMatrix3d toWorld[3] = {OdGeMatrix3d(), ucsToWorld(), eyeToWorld()};
    result = toWorld[to].inverse() * (toWorld[from] * point);
    return RTNORM;
  }

  int32_t switches = 0;

private:
  // The current view's eye: its centre (VIEWCTR) at the origin, the view direction the z axis, twisted.
  static OdGeMatrix3d eyeToWorld() {
    // Each setting that cannot be read leaves its default: view direction along z, target at the
    // origin, no twist, centre at the origin.
    sds_resbuf dir{}, target{}, twist{}, centre{};
    OdGeVector3d z = OdGeVector3d::kZAxis;
    OdGePoint3d t, c;
    double angle = 0;
    if (sds_getvar(u"VIEWDIR", &dir) == RTNORM) z = OdGeVector3d(dir.resval.rpoint[0], dir.resval.rpoint[1], dir.resval.rpoint[2]);
    if (sds_getvar(u"TARGET", &target) == RTNORM) t.set(target.resval.rpoint[0], target.resval.rpoint[1], target.resval.rpoint[2]);
    if (sds_getvar(u"VIEWTWIST", &twist) == RTNORM) angle = twist.resval.rreal;
    if (sds_getvar(u"VIEWCTR", &centre) == RTNORM) c.set(centre.resval.rpoint[0], centre.resval.rpoint[1], 0.0);
    // A zero direction could not be normalized and would leave no usable axes.
    if (z.isZeroLength()) z = OdGeVector3d::kZAxis;
    z.normalize();
    // The arbitrary axis rule: near the vertical, world Y is crossed with z, because world Z would
    // be almost parallel to it and give no stable x axis. For z = (0,0,1) the result is the world
    // x axis.
    const OdGeVector3d x = (std::fabs(z.x) < 1.0 / 64 && std::fabs(z.y) < 1.0 / 64 ? OdGeVector3d::kYAxis.crossProduct(z)
                                                                                 : OdGeVector3d::kZAxis.crossProduct(z)).normal();
    OdGeMatrix3d m;
    m.setCoordSystem(t, x, z.crossProduct(x), z);
    // VIEWCTR is kept in world coordinates of the plan view: its eye position is taken through the view.
    const OdGeMatrix3d twisted = m * OdGeMatrix3d::rotation(angle, OdGeVector3d::kZAxis);
    OdGePoint3d eyeCentre = twisted.inverse() * c;
    // Dropping the depth moves the origin within the view plane alone, which stays at the target.
    eyeCentre.z = 0;
    return twisted * OdGeMatrix3d::translation(eyeCentre.asVector());
  }
};

// One list for the whole process, in the order drawn. ovedGrDraw adds to it and temporaryLines
// hands out copies.
std::vector<ovhost::TemporaryLine>& lines() {
  static std::vector<ovhost::TemporaryLine> l;
  return l;
}

// Units by name as factors of their kind's base (inches for lengths, radians for angles).
struct Unit {
  // 0 is a length and 1 an angle; convertUnit refuses to mix them.
  int kind;
  double factor;
};
bool unitOf(const std::u16string& name, Unit& unit) {
  static const std::map<std::u16string, Unit> units = {
      {u"INCH", {0, 1}},           {u"INCHES", {0, 1}},          {u"FOOT", {0, 12}},
      {u"FEET", {0, 12}},          {u"YARD", {0, 36}},           {u"MILE", {0, 63360}},
      {u"MILLIMETER", {0, 1 / 25.4}}, {u"CENTIMETER", {0, 1 / 2.54}}, {u"METER", {0, 1000 / 25.4}},
      {u"KILOMETER", {0, 1e6 / 25.4}}, {u"MM", {0, 1 / 25.4}},     {u"CM", {0, 1 / 2.54}},
      {u"M", {0, 1000 / 25.4}},    {u"RADIAN", {1, 1}},          {u"DEGREE", {1, M_PI / 180}},
      {u"GRAD", {1, M_PI / 200}},
  };
  std::u16string key = win::toUpper(name);
  // Takes off a plural S when the name is not in the table as it stands: "Meters" is found as
  // METER, while INCHES has its own entry. The size check keeps a lone "S" from becoming empty.
  if (key.size() > 1 && key.back() == u'S' && !units.count(key)) key.pop_back();
  auto it = units.find(key);
  if (it == units.end()) return false;
  unit = it->second;
  return true;
}

}  // namespace

// Hands out the same static object on each call, whatever the argument; callers must not delete
// it.
IOrvaServicesManager* getServicesManagerInterface(void*) {
  static ServicesManager m;
  return &m;
}

// The coordinates are copied, so the arrays need not outlive the call.
int32_t ovedGrDraw(const double from[3], const double to[3], int32_t colour, int32_t highlight) {
  if (!from || !to) return RTERROR;
  ovhost::TemporaryLine l{{from[0], from[1], from[2]}, {to[0], to[1], to[2]}, colour, highlight != 0};
  lines().push_back(l);
  return RTNORM;
}

namespace ovhost {
std::vector<TemporaryLine> temporaryLines() { return lines(); }
}  // namespace ovhost

HRESULT COrvaDoc::convertUnit(double value, const std::u16string& from, const std::u16string& to,
                              double* result) const {
  Unit a{}, b{};
  // Both names must be known and of the same kind. Going through the base unit, 1 foot in meters
  // is 12 / (1000 / 25.4) = 0.3048. On failure the result is not written.
  if (!result || !unitOf(from, a) || !unitOf(to, b) || a.kind != b.kind) return E_INVALIDARG;
  *result = value * a.factor / b.factor;
  return S_OK;
}

// The outputs are written after a successful pick alone. `rows` holds the nested matrix turned on
// its side: rows[0] to rows[2] are the axes' images and rows[3] the translation.
HRESULT COrvaDoc::nestedSelection(const char16_t* prompt, OdDbObjectId& id, double point[3], double rows[4][3]) {
  sds_name entity = {0, 0};
  sds_point at = {0, 0, 0};
  sds_matrix xform;
  sds_resbuf* containers = nullptr;
  const int32_t rc = sds_nentselp(prompt, entity, at, 0, xform, &containers);
  // Released before the status is looked at, so that the early returns below do not leak the
  // container list.
  sds_relrb(containers);
  // A keyword typed instead of a pick is told apart from a cancelled or missed one.
  if (rc == RTKWORD) return E_INVALIDARG;
  if (rc != RTNORM) return E_FAIL;
  for (int i = 0; i < 3; ++i) point[i] = at[i];
  // The matrix maps nested to world coordinates: its columns are the axes' images and the translation.
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 3; ++r) rows[c][r] = xform[r][c];
  ovdbGetObjectId(id, entity);
  return S_OK;
}

namespace {
const char16_t kInvalidSymbolChars[] = u"<>/\\\":;?*|,=`";

// At most 255 characters, no blank at either end, none of the forbidden ones.
bool isValidSymbolNameWithout(const OvString& name, const char16_t* forbidden) {
  const std::u16string n(name.c_str());
  // The empty test comes first because front and back need at least one character. The length
  // counts UTF-16 units, so a character outside the basic plane counts as two.
  if (n.empty() || n.size() > 255 || n.front() == u' ' || n.back() == u' ') return false;
  return n.find_first_of(forbidden) == std::u16string::npos;
}
}  // namespace

bool isValidSymbolName(const OvString& name) { return isValidSymbolNameWithout(name, kInvalidSymbolChars); }

// Returns the same table that isValidSymbolName checks with, so message and check agree.
OvString getInvalidChars() { return OvString(kInvalidSymbolChars); }

// Lengths in architectural units carry inch marks and fractions ("1'-6 1/2\""): the inch-allowing forms
// let '"' and '/' pass.
namespace {
const char16_t kInvalidCharsAllowingInches[] = u"<>\\:;?*|,=`";
}

bool isValidSymbolNameAllowingInches(const OvString& name) {
  return isValidSymbolNameWithout(name, kInvalidCharsAllowingInches);
}

OvString getInvalidCharsAllowingInches() { return OvString(kInvalidCharsAllowingInches); }

// Turns "a/b|c" into "a\bc": the pipe vanishes without leaving a separator.
OvString ChangeSlashToBackslashAndRemovePipe(const OvString& path) {
  std::u16string out;
  for (char16_t c : std::u16string(path.c_str())) {
    if (c == u'|') continue;
    out += c == u'/' ? u'\\' : c;
  }
  return OvString(out);
}

// Takes over the pick information: it is released once the list is built, and the caller's pointer
// is dead afterwards. Null is accepted and gives a null list.
sds_resbuf* IOrvaServicesManager::pickInformationToList(OvEdPickInformation* pickInformation) {
  sds_resbuf* list = ovedDescribePickInformation(pickInformation);
  ovedReleasePickInformation(pickInformation);
  return list;
}

HWND IOrvaServicesManager::mainWindow() { return OrvaSharedGlobals::GetMainHWND(); }
