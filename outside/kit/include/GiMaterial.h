// A material channel's colour and image map, as OdDbMaterial keeps them and a renderer reads them.
#pragma once

#include "DbCmColor.h"
#include "GiMapper.h"
#include "OdString.h"

class OdGiMaterialColor {
public:
  // Inherit: the entity's own colour; override: the material's colour.
  enum Method { kInherit = 0, kOverride = 1 };

  Method method() const { return m_method; }
  void setMethod(Method method) { m_method = method; }
  double factor() const { return m_factor; }
  void setFactor(double factor) { m_factor = factor; }
  const OdCmEntityColor& color() const { return m_color; }
  void setColor(const OdCmEntityColor& color) { m_color = color; }

private:
  Method m_method = kInherit;
  double m_factor = 1.0;
  OdCmEntityColor m_color{OdCmEntityColor::kByColor};
};

class OdGiMaterialMap {
public:
  enum Source { kScene = 0, kFile = 1, kProcedural = 2 };

  Source source() const { return m_source; }
  void setSource(Source source) { m_source = source; }
  // An empty name: no map.
  const OdString& sourceFileName() const { return m_file; }
  void setSourceFileName(const OdString& file) { m_file = file; }
  double blendFactor() const { return m_blend; }
  void setBlendFactor(double blend) { m_blend = blend; }
  const OdGiMapper& mapper() const { return m_mapper; }
  OdGiMapper& mapper() { return m_mapper; }
  void setMapper(const OdGiMapper& mapper) { m_mapper = mapper; }

private:
  Source m_source = kFile;
  OdString m_file;
  double m_blend = 1.0;
  OdGiMapper m_mapper;
};
