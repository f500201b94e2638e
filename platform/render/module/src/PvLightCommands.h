// POINTLIGHT, SPOTLIGHT and WEBLIGHT: the light is dragged into place (its source, then for spot and web
// lights its target), its options are edited and it goes into model space in one step.
#pragma once

#include "DbBlockTableRecord.h"
#include "DbLight.h"
#include "DbLine.h"
#include "OvEd.h"
#include "PvLightOptions.h"
#include "PvRender.h"

class IOrvaIOManager;

// A jig that drags a light of its own (never added to a drawing) shown through an entity list.
class PvLightJigBase : public OvEdJig {
public:
  PvLightJigBase(OdDbDatabase* db, OdDbLight::LightType type, const OdGePoint3d& position);
  ~PvLightJigBase() override;

  DragStatus sampler() override;
  OdDbEntity* entity() const override { return m_light.get(); }
  OvEdEntityListDrawable* entities() const override { return m_entities.get(); }
  // The host's drag, the entity list emptied afterwards.
  DragStatus dragAndClear();
  OdDbLight* light() const { return m_light.get(); }

protected:
  OdDbLightPtr m_light;
  OvEdEntityListDrawablePtr m_entities;
  OdGePoint3d m_point;
};

class PvPointLightJig : public PvLightJigBase {
public:
  explicit PvPointLightJig(OdDbDatabase* db);
  bool update() override;
  OdGePoint3d lightPosition() const { return m_light->position(); }
};

class PvSpotLightPositionJig : public PvLightJigBase {
public:
  explicit PvSpotLightPositionJig(OdDbDatabase* db, OdDbLight::LightType type = OdDbLight::kSpotLight);
  bool update() override;
  OdGePoint3d lightPosition() const { return m_light->position(); }
};

// The light turns towards the cursor, a line runs from the source to it.
class PvSpotLightTargetJig : public PvLightJigBase {
public:
  PvSpotLightTargetJig(OdDbDatabase* db, const OdGePoint3d& source,
                       OdDbLight::LightType type = OdDbLight::kSpotLight);
  ~PvSpotLightTargetJig() override;
  bool update() override;
  OdGePoint3d lightTarget() const { return m_light->targetLocation(); }

private:
  OdDbLinePtr m_line;
};

class WebLightPositionJig : public PvSpotLightPositionJig {
public:
  explicit WebLightPositionJig(OdDbDatabase* db) : PvSpotLightPositionJig(db, OdDbLight::kWebLight) {}
};

class WebLightTargetJig : public PvSpotLightTargetJig {
public:
  WebLightTargetJig(OdDbDatabase* db, const OdGePoint3d& source)
      : PvSpotLightTargetJig(db, source, OdDbLight::kWebLight) {}
};

class PvPointLightCommand : public PvRenderCommandBase {
public:
  PvPointLightCommand() : PvRenderCommandBase(u"POINTLIGHT", u"_POINTLIGHT") {}
  void execute(OdEdCommandContext* context) override;
};

// SPOTLIGHT and WEBLIGHT: a source and a target dragged, the model-space record held for write only while
// a run lasts.
class PvAimedLightCommand : public PvRenderCommandBase {
public:
  ~PvAimedLightCommand() override;
  // The last run's input service; whether a run holds the model-space record.
  IOrvaIOManager* inputService() const { return m_inputService; }
  bool holdsModelSpace() const { return !m_modelSpace.isNull(); }

protected:
  PvAimedLightCommand(const OdChar* localName, const OdChar* globalName) : PvRenderCommandBase(localName, globalName) {}
  // From the drags to model space; the light is switched on or off only when `on` is given.
  void placeAndEdit(OdEdCommandContext* context, OdDbDatabase* db, PvLightKind kind, const bool* on);

private:
  IOrvaIOManager* m_inputService = nullptr;
  OdDbBlockTableRecordPtr m_modelSpace;
};

class PvSpotLightCommand : public PvAimedLightCommand {
public:
  PvSpotLightCommand() : PvAimedLightCommand(u"SPOTLIGHT", u"_SPOTLIGHT") {}
  void execute(OdEdCommandContext* context) override;
};

class PvWebLightCommand : public PvAimedLightCommand {
public:
  PvWebLightCommand() : PvAimedLightCommand(u"WEBLIGHT", u"_WEBLIGHT") {}
  void execute(OdEdCommandContext* context) override;
};
