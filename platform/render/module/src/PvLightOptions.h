// The option loop the light commands run on a new light before it goes into model space: each option
// reads the light's value, asks through the host's IO manager and writes the answer back at once.
#pragma once

#include <optional>
#include <string>

#include "DbLight.h"

class IOrvaIOManager;

enum class PvLightKind { kPoint, kSpot, kWeb };

class PvLightOptions {
public:
  PvLightOptions(IOrvaIOManager* io, PvLightKind kind) : m_io(io), m_kind(kind) {}

  // Asks the command's prompt with its keywords until eXit or Enter (true: add the light) or a reply that
  // ends the loop (false). A cancel raises OdEdCancel for spot and web lights.
  bool runOptionLoop(OdDbLight* light, const std::u16string& keywords, const std::u16string& prompt);

  void editName(OdDbLight* light);
  void editIntensity(OdDbLight* light);
  void editStatus(OdDbLight* light);
  void editPhotometry(OdDbLight* light);
  void editPhotometricIntensity(OdDbLight* light);
  void editLampColor(OdDbLight* light);
  void listLampColorPresets();
  void editHotspot(OdDbLight* light);
  void editFalloff(OdDbLight* light);
  void editShadow(OdDbLight* light);
  void editShadowMap(OdDbLight* light);
  void editShadowSoftness(OdDbLight* light);
  void editShadowShapeOptions(OdDbLight* light);
  void editShadowShape(OdDbLight* light);
  void editShadowSamples(OdDbLight* light);
  void editShapeVisibility(OdDbLight* light);
  void editAttenuation(OdDbLight* light);
  void editAttenuationType(OdDbLight* light);
  void editUseLimits(OdDbLight* light);
  void editStartLimit(OdDbLight* light);
  void editEndLimit(OdDbLight* light);
  void editFilterColor(OdDbLight* light);
  void editWeb(OdDbLight* light);
  void editWebFile(OdDbLight* light);

  // The preset (0..13) whose name the text is, ignoring case.
  static bool lookupLampColorPreset(const std::u16string& text, int& preset);

private:
  // The host's statuses.
  static constexpr int kNormal = 5100, kNone = 5000, kCancel = -5002;

  // The prompt shows " <current>:" after its text when a current value is given (none: fixed text).
  int askKeyword(uint32_t keywordsId, const char16_t* keywords, uint32_t promptId, const char16_t* prompt,
                 const std::optional<std::u16string>& current, std::u16string& keyword);
  int askText(uint32_t promptId, const char16_t* prompt, const std::optional<std::u16string>& current, std::u16string& text);
  void print(const std::u16string& text);
  bool onPoint() const { return m_kind == PvLightKind::kPoint; }
  bool onSpot() const { return m_kind == PvLightKind::kSpot; }
  bool editAngle(OdDbLight* light, bool hotspot);

  IOrvaIOManager* m_io;
  PvLightKind m_kind;
};
