// The light options: prompts and keywords from the module's texts, replies by the host's statuses.
#include "PvLightOptions.h"

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "EdExceptions.h"
#include "OvHostInterfaces.h"
#include "PvRender.h"
#include "win/path.h"
#include "win/text.h"

namespace {

// Converts between the degrees shown and typed in the angle prompts and the radians the light
// holds.
constexpr double kPi = 3.141592653589793;

// The index is the preset number itself: lookupLampColorPreset hands it to setLampColorPreset, and
// added to 30105 it gives the id of the name's text. The order must therefore follow both the
// light's preset values and the text ids, and the loops that count 14 or 13 entries depend on the
// length.
const char16_t* const kPresetNames[14] = {u"D65",         u"Fluorescent", u"CoolWhite",         u"WhiteFluorescent",
                                          u"DaylightFluorescent", u"Incandescent", u"Xenon", u"Halogen",
                                          u"Quartz",      u"MetalHalide", u"Mercury", u"PhosphorMercury",
                                          u"HighPressureSodium", u"LowPressureSodium"};

// The format must take exactly one double. With "%lf" a value of 1.5 becomes "1.500000". The
// largest single-precision number needs 46 characters and so fits the buffer, while a longer
// result is cut at 63 characters by snprintf.
std::u16string formatted(const char* format, double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  return win::utf8ToUtf16(buffer);
}
std::u16string formatted(int value) { return win::utf8ToUtf16(std::to_string(value)); }

// The leading characters of a decimal number (sign, digits, point, exponent), as plain ASCII.
std::string numberPrefix(const std::u16string& text, size_t& at, bool real) {
  while (at < text.size() && (text[at] == u' ' || text[at] == u'\t')) ++at;
  // Only characters already tested as ASCII are narrowed to char, so the casts lose nothing. On
  // return `at` stands on the first character not used, which lets a caller go on reading from
  // there.
  std::string out;
  if (at < text.size() && (text[at] == u'+' || text[at] == u'-')) out += char(text[at++]);
  while (at < text.size() && text[at] >= u'0' && text[at] <= u'9') out += char(text[at++]);
  // Whole numbers end here, so "12.7" yields "12" and leaves `at` on the point.
  if (!real) return out;
  if (at < text.size() && text[at] == u'.') {
    out += char(text[at++]);
    while (at < text.size() && text[at] >= u'0' && text[at] <= u'9') out += char(text[at++]);
  }
  // The exponent is read ahead with its own index and taken only if a digit follows it. "2.5e-3x"
  // gives "2.5e-3" and stops at the x, whereas "5e" gives "5" with `at` still on the e.
  if (at < text.size() && (text[at] == u'e' || text[at] == u'E')) {
    size_t e = at + 1;
    std::string exponent = "e";
    if (e < text.size() && (text[e] == u'+' || text[e] == u'-')) exponent += char(text[e++]);
    const size_t digits = e;
    while (e < text.size() && text[e] >= u'0' && text[e] <= u'9') exponent += char(text[e++]);
    if (e > digits) {
      out += exponent;
      at = e;
    }
  }
  return out;
}

// The leading real number; text without one, or one out of range, reads as 0.
double readReal(const std::u16string& text) {
  size_t at = 0;
  const std::string n = numberPrefix(text, at, true);
  // An empty prefix or a lone sign makes strtod return 0, and a number such as 1e999 comes back
  // infinite and is turned into 0 below. A caller can't tell these from a typed 0.
  const double v = std::strtod(n.c_str(), nullptr);
  return std::isfinite(v) ? v : 0.0;
}

// The leading whole number, held to the range of int; text without one reads as 0.
int readWholeAt(const std::u16string& text, size_t& at, bool& found) {
  // Reads from `at` and moves it past what was used. `found` tells a typed 0 from no number at
  // all, which the returned value alone can't do.
  const size_t start = at;
  const std::string n = numberPrefix(text, at, false);
  // Skipped blanks also move `at`, so the prefix itself has to be tested too: "  x" moves it by
  // two but holds no number, and a sign without digits doesn't count either.
  found = at > start && n != "+" && n != "-" && !n.empty();
  errno = 0;
  // Reading in the wider type lets the range be tested before narrowing: 3000000000 becomes
  // INT_MAX. strtoll holds still longer numbers to its own limits, which the same two tests then
  // catch.
  const long long v = std::strtoll(n.c_str(), nullptr, 10);
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return int(v);
}
// For callers that need only the value; whether a number was there at all is dropped.
int readWhole(const std::u16string& text) {
  size_t at = 0;
  bool found = false;
  return readWholeAt(text, at, found);
}

// Brings a keyword reply to the one form the callers compare with: upper case, without the leading
// underscore of a global keyword. "_On" and "on" both become "ON". Only one underscore is taken
// off.
std::u16string upper(const std::u16string& keyword) {
  std::u16string k = win::toUpper(keyword);
  if (!k.empty() && k[0] == u'_') k.erase(0, 1);
  return k;
}

}  // namespace

// ---- prompting ------------------------------------------------------------------------------------------

int PvLightOptions::askKeyword(uint32_t keywordsId, const char16_t* keywords, uint32_t promptId,
                               const char16_t* prompt, const std::optional<std::u16string>& current, std::u16string& keyword) {
  // Cleared first, so a reply from an earlier question can't be mistaken for this one. The keyword
  // list is then handed over by initGet before getKeyword asks.
  keyword.clear();
  m_io->initGet(0, pvRenderText(keywordsId, keywords).c_str());
  std::u16string text = pvRenderText(promptId, prompt);
  // The current value is only shown. When the user gives no reply the status is returned as it is,
  // and each caller decides what that means. Prompts that already carry their default in the text
  // pass nullopt, so no second one is added.
  if (current) text += u" <" + *current + u">:";
  const int rc = m_io->getKeyword(text.c_str(), keyword);
  keyword = upper(keyword);
  return rc;
}

// Asks for free text and leaves it as typed, with no change of case. It sets no keywords of its
// own, so a caller that wants options offered must call initGet just before, as
// editPhotometricIntensity does. The status and an empty answer are separate things, and many
// callers test both.
int PvLightOptions::askText(uint32_t promptId, const char16_t* prompt, const std::optional<std::u16string>& current,
                            std::u16string& answer) {
  answer.clear();
  std::u16string text = pvRenderText(promptId, prompt);
  if (current) text += u" <" + *current + u">:";
  return m_io->getText(text.c_str(), answer);
}

void PvLightOptions::print(const std::u16string& text) { m_io->printMessage(text.c_str()); }

// Compares the whole name without regard to case against the built-in names, not against the
// module's texts. `preset` is written only on a match, so it may be used only when the result is
// true.
bool PvLightOptions::lookupLampColorPreset(const std::u16string& text, int& preset) {
  for (int i = 0; i < 14; ++i)
    if (win::compareNoCase(text, kPresetNames[i]) == 0) {
      preset = i;
      return true;
    }
  return false;
}

// ---- the main loop --------------------------------------------------------------------------------------

bool PvLightOptions::runOptionLoop(OdDbLight* light, const std::u16string& keywords, const std::u16string& prompt) {
  // Returns true when the user is done, by EXIT or by no reply, and false when the run should end
  // without that. Changes are made on the light at once by the edit methods, so a false result
  // undoes none of them.
  for (;;) {
    std::u16string keyword;
    m_io->initGet(0, keywords.c_str());
    const int rc = m_io->getKeyword(prompt.c_str(), keyword);
    keyword = upper(keyword);
    if (rc == kNone || (rc == kNormal && keyword == u"EXIT")) return true;
    // Cancelling a point light is reported to the caller by false, while for the other kinds it
    // leaves as an exception that passes through every caller up to a handler for OdEdCancel.
    if (rc == kCancel) {
      if (onPoint()) return false;
      throw OdEdCancel();
    }
    // On a status that is neither a reply, nor none, nor a cancel, a point light asks again and
    // the other kinds give up.
    if (rc != kNormal) {
      if (onPoint()) continue;
      return false;
    }
    // The kind decides which keywords count: hotspot and falloff need a spot light, web needs a
    // web light, and attenuation is refused for web lights. A keyword that doesn't fit the kind
    // matches no branch, and the question is simply asked again.
    const bool spot = onSpot(), web = m_kind == PvLightKind::kWeb;
    if (keyword == u"NAME") editName(light);
    else if (keyword == u"INTENSITY") editIntensity(light);
    else if (keyword == u"STATUS") editStatus(light);
    else if (keyword == u"PHOTOMETRY") editPhotometry(light);
    else if (keyword == u"HOTSPOT" && spot) editHotspot(light);
    else if (keyword == u"FALLOFF" && spot) editFalloff(light);
    else if (keyword == u"WEB" && web) editWeb(light);
    else if (keyword == u"SHADOW") editShadow(light);
    else if (keyword == u"ATTENUATION" && !web) editAttenuation(light);
    else if (keyword == u"FILTERCOLOR") editFilterColor(light);
  }
}

// ---- name, intensity, status ----------------------------------------------------------------------------

void PvLightOptions::editName(OdDbLight* light) {
  // An empty reply keeps the old name, so a light can't lose its name here.
  std::u16string text;
  if (askText(30008, u"\nEnter light name", light->name().c_str(), text) == kNormal && !text.empty())
    light->setName(OdString(text.c_str()));
}

void PvLightOptions::editIntensity(OdDbLight* light) {
  // The two text ids belong to the point light and to the other kinds; the built-in wording is the
  // same for both.
  const uint32_t id = onPoint() ? 30009 : 30133;
  for (;;) {
    std::u16string text;
    if (askText(id, u"\nEnter intensity (0.00 - max float)", formatted("%lf", light->intensity()), text) != kNormal ||
        text.empty())
      return;
    // A negative factor would make the light take light away; asked again, as the angles are.
    const double v = readReal(text);
    // For example, -2 changes nothing and brings the prompt back, while 1e39 passes this test and
    // is stored as the largest float, about 3.4e38.
    if (v < 0.0) continue;
    // Stored in single precision; a number beyond its range is held to the largest one.
    light->setIntensity(double(float(std::min(v, double(FLT_MAX)))));
    return;
  }
}

void PvLightOptions::editStatus(OdDbLight* light) {
  const std::u16string current = light->isOn() ? pvRenderText(30010, u"On") : pvRenderText(30011, u"Off");
  std::u16string keyword;
  const int rc = askKeyword(30012, u"On Off ~_ON ~_OFF", 30013, u"\nEnter status [ON/OFF]", current, keyword);
  if (rc == kNone || (rc == kNormal && keyword == u"ON")) light->setOn(true);
  else if (rc == kNormal && keyword == u"OFF") light->setOn(false);
}

// ---- photometry -----------------------------------------------------------------------------------------

void PvLightOptions::editPhotometry(OdDbLight* light) {
  for (;;) {
    // The keyword decides which editor runs, and the loop then asks again. No reply counts as
    // Intensity, the default in the prompt, so it doesn't end the loop; eXit, a cancel or another
    // status does.
    std::u16string keyword;
    const int rc = askKeyword(30103, u"Intensity Color eXit ~_Intensity ~_Color ~_eXit", 30104,
                              u"\nEnter a photometric option to change[Intensity Color eXit] <I>:", std::nullopt, keyword);
    if (rc == kNone || (rc == kNormal && keyword == u"INTENSITY")) editPhotometricIntensity(light);
    else if (rc == kNormal && keyword == u"COLOR") editLampColor(light);
    else return;
  }
}

void PvLightOptions::editPhotometricIntensity(OdDbLight* light) {
  // The method is switched before the value is read for display, here and in both branches below.
  // The switch therefore stays even if the question that follows is left without a number.
  light->setPhysicalIntensityMethod(OdDbLight::kPeakIntensity);
  std::u16string text;
  // The options must be set right before the question, since askText doesn't set them.
  m_io->initGet(0, pvRenderText(30124, u"Flux Illuminance ~_Flux ~_Illuminance").c_str());
  if (askText(30125, u"\nEnter intensity (Cd) or enter an option[Flux Illuminance]",
              formatted("%lf", light->physicalIntensity()), text) != kNormal ||
      text.empty())
    return;
  // The reply is text, so options and numbers arrive the same way: "F" or "flux" picks flux, "I"
  // or "illuminance" picks illuminance, and anything else, such as "1500", is read as the
  // intensity in candela.
  const std::u16string option = win::toUpper(text);
  if (option == u"FLUX" || option == u"F") {
    light->setPhysicalIntensityMethod(OdDbLight::kFlux);
    std::u16string value;
    if (askText(30126, u"\nEnter Flux (Lm)", formatted("%lf", light->physicalIntensity()), value) == kNormal &&
        !value.empty())
      light->setPhysicalIntensity(readReal(value));
  } else if (option == u"ILLUMINANCE" || option == u"I") {
    light->setPhysicalIntensityMethod(OdDbLight::kIlluminance);
    std::u16string value;
    if (askText(30127, u"\nEnter Illuminance (Lx) or enter an option[Distance]",
                formatted("%lf", light->physicalIntensity()), value) != kNormal ||
        value.empty())
      return;
    // The same choice one level down: "D" asks for the distance at which the illuminance holds and
    // leaves the illuminance as it was, and any other reply is read as the illuminance in lux.
    const std::u16string sub = win::toUpper(value);
    if (sub == u"DISTANCE" || sub == u"D") {
      std::u16string distance;
      if (askText(30128, u"\nEnter Distance", formatted("%lf", light->illuminanceDistance()), distance) == kNormal &&
          !distance.empty())
        light->setIlluminanceDistance(readReal(distance));
    } else {
      light->setPhysicalIntensity(readReal(value));
    }
  } else {
    light->setPhysicalIntensity(readReal(text));
  }
}

void PvLightOptions::editLampColor(OdDbLight* light) {
  const int preset = light->lampColorPreset();
  // A preset outside the table is shown as entry 0, which keeps the index within kPresetNames and
  // the text ids within 30105 to 30118. Preset 7 shows text 30112, with "Halogen" as its built-in
  // wording. Only the prompt uses this value; the light isn't changed by it.
  const int shown = preset >= 1 && preset <= 13 ? preset : 0;
  const std::u16string name = pvRenderText(30105 + shown, kPresetNames[shown]);
  std::u16string text;
  if (askText(30119, u"\nEnter Color name or enter an option[? Kelvin]", name, text) != kNormal || text.empty())
    return;
  const std::u16string option = win::toUpper(text);
  const std::u16string notPreset = pvRenderText(30122, u"is not a preset color\n");
  // Kelvin is tested before the names are looked up. The temperature is held to 1000 to 20000
  // without asking again: 500 is stored as 1000 and 25000 as 20000.
  if (option == u"KELVIN" || option == u"K") {
    std::u16string value;
    if (askText(30120, u"\nEnter Kelvin temperature", formatted("%lf", light->lampColorTemp()), value) == kNormal &&
        !value.empty())
      light->setLampColorTemp(std::min(20000.0, std::max(1000.0, readReal(value))));
  } else if (option == u"?") {
    // An empty reply or "*" lists all the presets, but only with a normal status. Any other text
    // is looked up as one single name and is either echoed or reported as not a preset; the light
    // stays as it is.
    std::u16string names;
    if (askText(30121, u"\nEnter color name(s) to list <*> :", std::nullopt, names) != kNormal) return;
    int found = 0;
    if (names.empty() || names == u"*") listLampColorPresets();
    else if (lookupLampColorPreset(names, found)) print(u"\n" + names + u"\n");
    else print(u"\n" + names + u" " + notPreset);
  } else {
    int found = 0;
    if (lookupLampColorPreset(text, found)) light->setLampColorPreset(found);
    else print(u"\n" + text + u" " + notPreset);
  }
}

void PvLightOptions::listLampColorPresets() {
  std::u16string list = u"\n";
  // The first thirteen names get their line break here. The last one, whose id 30118 is 30105 +
  // 13, carries the break in its own text and so is added after the loop. The whole list goes out
  // in one print.
  for (int i = 0; i < 13; ++i) list += pvRenderText(30105 + i, kPresetNames[i]) + u"\n";
  list += pvRenderText(30118, u"LowPressureSodium\n");
  list += u"\n";
  print(list);
}

// ---- hotspot and falloff --------------------------------------------------------------------------------

bool PvLightOptions::editAngle(OdDbLight* light, bool hotspot) {
  // Taken once before the loop, because a refused value leaves the light unchanged and the prompt
  // can show the same angle again.
  const double current = (hotspot ? light->hotspotAngle() : light->falloffAngle()) * 180.0 / kPi;
  for (;;) {
    std::u16string text;
    const int rc = hotspot ? askText(30132, u"\nEnter hotspot angle( 0.00 - 160.00)", formatted("%lf", current), text)
                           : askText(30131, u"\nEnter falloff angle( 0.00 - 160.00)", formatted("%lf", current), text);
    if (rc != kNormal) return false;
    const double v = readReal(text);
    // The range is tested in degrees, before the conversion, and both ends are allowed. 161 is
    // asked again, while 90 goes on as about 1.5708 radians.
    if (v < 0.0 || v > 160.0) continue;
    // The light takes both angles in one call, so the one not being edited is read back and passed
    // along unchanged.
    if (hotspot) light->setHotspotAndFalloff(v * kPi / 180.0, light->falloffAngle());
    else light->setHotspotAndFalloff(light->hotspotAngle(), v * kPi / 180.0);
    // True means an angle was handed to the light; false means the question ended without one and
    // nothing was changed.
    return true;
  }
}

void PvLightOptions::editHotspot(OdDbLight* light) { editAngle(light, true); }
void PvLightOptions::editFalloff(OdDbLight* light) { editAngle(light, false); }

// ---- shadows --------------------------------------------------------------------------------------------

void PvLightOptions::editShadow(OdDbLight* light) {
  std::u16string keyword;
  const int rc = askKeyword(30014, u"Off Sharp soFtmapped softsAmpled ~_OFF ~_Sharp ~_soFtmapped ~_softsAmpled", 30015,
                            u"Enter [Off/Sharp/soFtmapped/softsAmpled] <softsAmpled>:", std::nullopt, keyword);
  // Soft sampled shadows, also the default, have a menu of their own for shape, samples and
  // visibility. The other choices are dealt with below on the light's shadow parameters.
  if (rc == kNone || (rc == kNormal && keyword == u"SOFTSAMPLED")) {
    editShadowShapeOptions(light);
    return;
  }
  if (rc != kNormal) return;
  // A copy of the light's parameters: a change to it has no effect until setShadowParameters
  // writes it back, here and in the other shadow editors.
  OdGiShadowParameters base = light->shadowParameters();
  if (keyword == u"OFF") {
    base.setShadowsOn(false);
    light->setShadowParameters(base);
  } else if (keyword == u"SHARP") {
    base.setShadowMapSoftness(1);
    light->setShadowParameters(base);
  } else if (keyword == u"SOFTMAPPED") {
    // Both steps read the parameters from the light afresh and write them back themselves, so the
    // local copy must not be written after them or it would bring the old size and softness back.
    editShadowMap(light);
    editShadowSoftness(light);
  }
}

void PvLightOptions::editShadowMap(OdDbLight* light) {
  for (;;) {
    OdGiShadowParameters base = light->shadowParameters();
    std::u16string text;
    const int rc = askText(30016, u"Enter map size [64/128/256/512/1024/2048/4096]", formatted(base.shadowMapSize()),
                           text);
    if (rc == kCancel) return;
    // Only a cancel or a normal reply can end this loop; with any other status the question is
    // asked again.
    if (rc != kNormal) continue;
    const int n = readWhole(text);
    // The number must be exactly one of the listed sizes, all of which fit 16 bits. 512 is stored
    // and ends the editing, while 500 matches nothing and is asked again. An empty normal reply
    // reads as 0, matches nothing either, and leaves with the old size kept.
    for (int size : {64, 128, 256, 512, 1024, 2048, 4096})
      if (n == size) {
        base.setShadowMapSize(OdUInt16(n));
        light->setShadowParameters(base);
        return;
      }
    if (text.empty()) return;
  }
}

void PvLightOptions::editShadowSoftness(OdDbLight* light) {
  const uint32_t id = onSpot() ? 30134 : 30017;
  for (;;) {
    OdGiShadowParameters base = light->shadowParameters();
    std::u16string text;
    const int rc = askText(id, u"Enter softness (1-10)", formatted(base.shadowMapSoftness()), text);
    if (rc == kNormal) {
      const int n = readWhole(text);
      // A number out of range, such as 11, leaves the softness as it was and still ends the
      // question, unlike the map size, which is asked again. The test also ensures that the value
      // fits the 8-bit type.
      if (n >= 1 && n <= 10) {
        base.setShadowMapSoftness(OdUInt8(n));
        light->setShadowParameters(base);
      }
      return;
    }
    if (rc == kNone) {
      base.setShadowMapSoftness(1);
      light->setShadowParameters(base);
      return;
    }
    if (rc == kCancel) return;
  }
}

void PvLightOptions::editShadowShapeOptions(OdDbLight* light) {
  for (;;) {
    std::u16string keyword;
    const int rc = askKeyword(30018, u"Shape sAmples Visible eXit ~_Shape ~_sAmples ~_Visible ~_eXit", 30019,
                              u"Enter an option to change [Shape/sAmples/Visible/eXit] <eXit>:", std::nullopt, keyword);
    // No reply means eXit, as the prompt says. On other failed statuses a point light asks again
    // and the other kinds leave, the same rule as in runOptionLoop.
    if (rc == kNone || rc == kCancel) return;
    if (rc != kNormal) {
      if (onPoint()) continue;
      return;
    }
    if (keyword == u"SHAPE") editShadowShape(light);
    else if (keyword == u"SAMPLES") editShadowSamples(light);
    else if (keyword == u"VISIBLE") editShapeVisibility(light);
    else if (keyword == u"EXIT") return;
  }
}

void PvLightOptions::editShadowShape(OdDbLight* light) {
  std::u16string keyword;
  const int rc = askKeyword(30020, u"Linear Disk Rect Sphere Cylinder ~_Linear ~_Disk ~_Rect ~_Sphere ~_Cylinder", 30021,
                            u"Enter shape [Linear/Disk/Rect/Sphere/Cylinder]", std::nullopt, keyword);
  if (rc != kNormal) return;
  // One copy goes through the whole method. The chosen shape is written to the light before its
  // measures are asked for, so it holds even if the user then cancels; the last line of the method
  // writes the measures.
  OdGiShadowParameters2 s = light->shadowParameters();
  std::u16string text;
  if (keyword == u"LINEAR") {
    s.setExtendedLightShape(OdGiShadowParameters2::kLinear);
    light->setShadowParameters(s);
    if (askText(30022, u"Enter Length <0.0000>:", std::nullopt, text) == kNormal) s.setExtendedLightLength(readReal(text));
  } else if (keyword == u"RECT") {
    s.setExtendedLightShape(OdGiShadowParameters2::kRectangle);
    light->setShadowParameters(s);
    if (askText(30022, u"Enter Length <0.0000>:", std::nullopt, text) == kNormal) s.setExtendedLightLength(readWhole(text));
    // Writes the length before the width is asked for, so the light already has it while that
    // prompt is open.
    light->setShadowParameters(s);
    if (askText(30024, u"Enter Width <0.0000>:", std::nullopt, text) == kNormal) s.setExtendedLightWidth(readWhole(text));
  } else {
    // Disk, cylinder and sphere share one question, the radius. A keyword that is none of the
    // shapes returns before anything has been written.
    OdGiShadowParameters2::ExtendedLightShape shape;
    if (keyword == u"DISK") shape = OdGiShadowParameters2::kDisk;
    else if (keyword == u"CYLINDER") shape = OdGiShadowParameters2::kCylinder;
    else if (keyword == u"SPHERE") shape = OdGiShadowParameters2::kSphere;
    else return;
    s.setExtendedLightShape(shape);
    light->setShadowParameters(s);
    if (askText(30023, u"Enter radius <0.0000>:", std::nullopt, text) == kNormal) s.setExtendedLightRadius(readReal(text));
  }
  light->setShadowParameters(s);
}

void PvLightOptions::editShadowSamples(OdDbLight* light) {
  OdGiShadowParameters2 s = light->shadowParameters();
  std::u16string text;
  const int rc = askText(30025, u"Enter Shadow Sample <16.0000>:", std::nullopt, text);
  if (rc == kNormal) s.setShadowSamples(OdUInt16(readWhole(text)));
  else if (rc == kNone) s.setShadowSamples(16);
  else return;
  light->setShadowParameters(s);
}

void PvLightOptions::editShapeVisibility(OdDbLight* light) {
  std::u16string keyword;
  const int rc = askKeyword(30026, u"Yes No ~_Yes ~_No", 30027, u"Enter Shape Visibility [Yes/No] <No>:", std::nullopt, keyword);
  // Read after the question, then written back only for a clear Yes or No or for the default No.
  OdGiShadowParameters2 s = light->shadowParameters();
  if (rc == kNormal && keyword == u"YES") s.setShapeVisibility(true);
  else if (rc == kNone || (rc == kNormal && keyword == u"NO")) s.setShapeVisibility(false);
  else return;
  light->setShadowParameters(s);
}

// ---- attenuation ----------------------------------------------------------------------------------------

void PvLightOptions::editAttenuation(OdDbLight* light) {
  // Settles two things: which pair of text ids is used, and whether a failed status is asked again
  // (point lights) or ends the menu (the other kinds).
  const bool point = onPoint();
  for (;;) {
    std::u16string keyword;
    const int rc = askKeyword(point ? 30028 : 30129, u"Type Use Limit End eXit ~_Type ~_Use ~_Limit ~_End ~_eXit",
                              point ? 30029 : 30130,
                              u"Enter an option to change [attenuation Type/Use limits/attenuation start Limit/"
                              u"attenuation End limit/eXit] <eXit>:",
                              std::nullopt, keyword);
    if (rc == kNone || rc == kCancel) return;
    if (rc != kNormal) {
      if (point) continue;
      return;
    }
    if (keyword == u"TYPE") editAttenuationType(light);
    else if (keyword == u"USE") editUseLimits(light);
    else if (keyword == u"LIMIT") editStartLimit(light);
    else if (keyword == u"END") editEndLimit(light);
    else if (keyword == u"EXIT") return;
  }
}

void PvLightOptions::editAttenuationType(OdDbLight* light) {
  OdGiLightAttenuation a = light->lightAttenuation();
  static const char16_t* const kNames[3] = {u"None", u"Inverse linear", u"Inverse Squared"};
  // The type picks both the text id and the built-in name, so it must be 0, 1 or 2. Type 2 gives
  // text 30032 and "Inverse Squared".
  const int type = a.attenuationType();
  const std::u16string current = pvRenderText(30030 + type, kNames[type]);
  std::u16string keyword;
  const int rc = askKeyword(30034, u"None Inverse Squared ~_None ~_Inverse ~_Squared", 30039,
                            u"Enter attenuation type [None/Inverse linear/inverse Squared]", current, keyword);
  if (rc == kNone || (rc == kNormal && keyword == u"NONE")) a.setAttenuationType(OdGiLightAttenuation::kNone);
  else if (rc == kNormal && keyword == u"INVERSE") a.setAttenuationType(OdGiLightAttenuation::kInverseLinear);
  else if (rc == kNormal && keyword == u"SQUARED") a.setAttenuationType(OdGiLightAttenuation::kInverseSquare);
  else return;
  light->setLightAttenuation(a);
}

void PvLightOptions::editUseLimits(OdDbLight* light) {
  OdGiLightAttenuation a = light->lightAttenuation();
  const std::u16string current = a.useLimits() ? pvRenderText(30010, u"On") : pvRenderText(30011, u"Off");
  std::u16string keyword;
  const int rc = askKeyword(30012, u"On Off ~_ON ~_OFF", 30035, u"Limits [ON/OFF]", current, keyword);
  // Only a clear ON or OFF changes the light. No reply keeps the current setting, which is the one
  // shown in the prompt.
  if (rc != kNormal || (keyword != u"ON" && keyword != u"OFF")) return;
  a.setUseLimits(keyword == u"ON");
  light->setLightAttenuation(a);
}

void PvLightOptions::editStartLimit(OdDbLight* light) {
  OdGiLightAttenuation a = light->lightAttenuation();
  std::u16string text;
  const int rc = askText(30036, u"Specify start limit offset <1.0000>:", std::nullopt, text);
  // The light's attenuation takes both limits in one call, so the end limit is passed back as it
  // was. No reply sets the 1.0 shown in the prompt.
  if (rc == kNormal) a.setLimits(readReal(text), a.endLimit());
  else if (rc == kNone) a.setLimits(1.0, a.endLimit());
  else return;
  light->setLightAttenuation(a);
}

void PvLightOptions::editEndLimit(OdDbLight* light) {
  OdGiLightAttenuation a = light->lightAttenuation();
  std::u16string text;
  const int rc = askText(30037, u"Specify end limit offset <10.0000>:", std::nullopt, text);
  // The mirror of editStartLimit: the start limit is kept, and no reply sets the 10.0 shown in the
  // prompt.
  if (rc == kNormal) a.setLimits(a.startLimit(), readReal(text));
  else if (rc == kNone) a.setLimits(a.startLimit(), 10.0);
  else return;
  light->setLightAttenuation(a);
}

// ---- filter colour --------------------------------------------------------------------------------------

void PvLightOptions::editFilterColor(OdDbLight* light) {
  const OdCmColor now = light->lightColor();
  const std::u16string current = formatted(now.red()) + u"," + formatted(now.green()) + u"," + formatted(now.blue());
  std::u16string text;
  const int rc = askText(30038, u"Enter true color (R,G,B)", current, text);
  int rgb[3] = {255, 255, 255};
  if (rc == kNormal && !text.empty()) {
    // As "%d,%d,%d": the components not given are 0.
    rgb[0] = rgb[1] = rgb[2] = 0;
    size_t at = 0;
    for (int i = 0; i < 3; ++i) {
      if (i > 0) {
        // The comma must follow the number directly, while blanks after it are skipped by the
        // number reader. "10, 20" gives 10, 20, 0, but "10 ,20" stops after the 10.
        if (at >= text.size() || text[at] != u',') break;
        ++at;
      }
      bool found = false;
      const int v = readWholeAt(text, at, found);
      // A missing component ends the reading, so "10,,30" gives 10, 0, 0 and the 30 is not looked
      // at.
      if (!found) break;
      rgb[i] = v;
    }
  } else if (rc != kNone) {
    return;
  }
  OdCmColor color(OdCmEntityColor::kByColor);
  color.setRGB(OdUInt8(rgb[0] & 0xFF), OdUInt8(rgb[1] & 0xFF), OdUInt8(rgb[2] & 0xFF));
  light->setLightColor(color);
}

// ---- web lights -----------------------------------------------------------------------------------------

void PvLightOptions::editWeb(OdDbLight* light) {
  for (;;) {
    std::u16string keyword;
    const int rc = askKeyword(30152, u"File X Y Z Exit ~_File ~_X ~_Y ~_Z ~_Exit", 30153,
                              u"\nEnter a web option to change [File/X/Y/Z/Exit] <Exit>:", std::nullopt, keyword);
    // Any status other than a normal reply ends the menu, so no reply works as the default Exit.
    if (rc != kNormal) return;
    if (keyword == u"FILE") {
      editWebFile(light);
    } else if (keyword == u"X" || keyword == u"Y" || keyword == u"Z") {
      // Turns the letter into 0, 1 or 2, which then picks the component, the prompt and the text
      // id together. "Y" gives 1, hence rotation.y and text 30155.
      const int axis = keyword[0] - u'X';
      OdGeVector3d rotation = light->webRotation();
      // Points into the local copy of the rotation, so the number typed changes that copy alone.
      // The whole vector is then written back, with the other two components as they were.
      double* component = axis == 0 ? &rotation.x : (axis == 1 ? &rotation.y : &rotation.z);
      static const char16_t* const kPrompts[3] = {u"\nEnter Web X rotation", u"\nEnter Web Y rotation",
                                                  u"\nEnter Web Z rotation"};
      std::u16string text;
      if (askText(30154 + axis, kPrompts[axis], formatted("%lf", *component), text) == kNormal) {
        *component = readReal(text);
        light->setWebRotation(rotation);
      }
    } else if (keyword == u"EXIT") {
      return;
    }
  }
}

void PvLightOptions::editWebFile(OdDbLight* light) {
  std::u16string path;
  if (askText(30157, u"\nEnter Web file", light->webFile().c_str(), path) != kNormal) return;
  // Only whether it opens for reading is asked; what it holds is for those who draw the light.
  FILE* file = path.empty() ? nullptr : std::fopen(win::hostPath(path).c_str(), "rb");
  if (!file) {
    // An empty path is never opened and ends up here as well. The light keeps the web file it had.
    print(pvRenderText(30158, u"Can't find file") + u" " + path);
    return;
  }
  std::fclose(file);
  // The path is stored as it was typed; the form made by win::hostPath serves only to open the
  // file for the test.
  light->setWebFile(OdString(path.c_str()));
}
