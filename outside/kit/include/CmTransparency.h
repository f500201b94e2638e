// OdCmTransparency: how see-through an entity is drawn, by layer, by block or by an alpha value
// (0 clear .. 255 solid).
#pragma once

#include "OdaCommon.h"

class OdCmTransparency {
public:
  enum transparencyMethod : OdUInt8 { kByLayer = 0, kByBlock = 1, kByAlpha = 2 };

  OdCmTransparency() = default;  // by layer
  explicit OdCmTransparency(OdUInt8 alpha) { setAlpha(alpha); }

  transparencyMethod method() const { return m_method; }
  void setMethod(transparencyMethod method) {
    m_method = method;
    if (method != kByAlpha) m_alpha = 255;
  }
  // The alpha value; 255 unless the method is by alpha.
  OdUInt8 alpha() const { return m_alpha; }
  void setAlpha(OdUInt8 alpha) {
    m_method = kByAlpha;
    m_alpha = alpha;
  }

  bool isByLayer() const { return m_method == kByLayer; }
  bool isByBlock() const { return m_method == kByBlock; }
  bool isByAlpha() const { return m_method == kByAlpha; }

  bool operator==(const OdCmTransparency& t) const { return m_method == t.m_method && m_alpha == t.m_alpha; }
  bool operator!=(const OdCmTransparency& t) const { return !(*this == t); }

private:
  transparencyMethod m_method = kByLayer;
  OdUInt8 m_alpha = 255;
};
