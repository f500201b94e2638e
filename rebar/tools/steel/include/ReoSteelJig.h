// The placement jig of a cross-section: the user drags the section by its insertion point, then turns it
// about that point. The caller creates, opens and closes the entity; the jig only moves it.
#pragma once

#include "Ge/GeMatrix3d.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "OdString.h"
#include "OvEd.h"

class OdDbDatabase;
class OdDbEntity;

class ReoSteelJig : public OvEdJig {
public:
    ReoSteelJig(OdDbDatabase* database, const OdString& pointPrompt, const OdString& anglePrompt,
                const OdGePoint3d& basePoint);
    ~ReoSteelJig() override;

    // appendToPrompt adds " <deg>:" to the angle prompt, the default in degrees with two decimals.
    void setDefaultAngle(double angle, bool appendToPrompt);
    void setEntity(OdDbEntity* entity) { m_entity = entity; }
    // The plane the section is turned in (the UCS's axes); the world's XY plane unless set.
    void setPlane(const OdGeVector3d& firstAxis, const OdGeVector3d& secondAxis)
    {
        m_firstAxis = firstAxis;
        m_secondAxis = secondAxis;
    }
    // True when placed (the entity stands where transform() puts it); false on cancel or without entity.
    bool run();
    const OdGeMatrix3d& transform() const { return m_transform; }
    double currentAngle() const { return m_angle; }
    const OdGePoint3d& currentPoint() const { return m_point; }
    const OdString& anglePrompt() const { return m_anglePrompt; }

    DragStatus sampler() override;
    bool update() override;
    OdDbEntity* entity() const override { return m_entity; }

private:
    static constexpr int32_t kModePoint = 0;
    static constexpr int32_t kModeAngle = 2;

    DragStatus dragWithOsnap();

    int32_t m_mode = kModePoint;
    double m_defaultAngle = 0.0;
    double m_angle = 0.0;
    OdString m_pointPrompt;
    OdString m_anglePrompt;
    OdGePoint3d m_basePoint;
    OdGePoint3d m_point;
    OdGeMatrix3d m_transform;
    OdGeMatrix3d m_appliedInverse;
    OdDbDatabase* m_database = nullptr;
    OdGeVector3d m_firstAxis = OdGeVector3d::kXAxis;
    OdGeVector3d m_secondAxis = OdGeVector3d::kYAxis;
    OdDbEntity* m_entity = nullptr;
};
