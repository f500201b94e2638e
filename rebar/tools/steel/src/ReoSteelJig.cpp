#include "ReoSteelJig.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "DbEntity.h"
#include "win/text.h"

namespace {
// The host reports typed text at a point or angle prompt with this status as well as with kOther.
constexpr int32_t kTypedInput = -10;
}  // namespace

ReoSteelJig::ReoSteelJig(OdDbDatabase* database, const OdString& pointPrompt, const OdString& anglePrompt,
                         const OdGePoint3d& basePoint)
    : m_pointPrompt(pointPrompt), m_anglePrompt(anglePrompt), m_basePoint(basePoint), m_database(database)
{
}

ReoSteelJig::~ReoSteelJig() = default;

void ReoSteelJig::setDefaultAngle(double angle, bool appendToPrompt)
{
    m_defaultAngle = angle;
    if (!appendToPrompt) return;
    char text[64];
    std::snprintf(text, sizeof text, " <%.2f>:", angle * 57.29577951308232);
    m_anglePrompt += OdString(win::utf8ToUtf16(text).c_str());
}

OvEdJig::DragStatus ReoSteelJig::dragWithOsnap()
{
    OvEdJig::activateOsnapDuringApiCall(true);
    const DragStatus status = drag();
    OvEdJig::activateOsnapDuringApiCall(false);
    return status;
}

bool ReoSteelJig::run()
{
    if (!m_entity) return false;
    // Enter is an answer of its own at both stages, whatever the input controls say.
    setEnterAnswersNull(true);
    if (!m_pointPrompt.isEmpty()) {
        m_mode = kModePoint;
        setDispPrompt(m_pointPrompt.c_str());
        setUserInputControls(static_cast<UserInputControls>(0x100));
        for (;;) {
            const DragStatus status = dragWithOsnap();
            if (status == kCancel) return false;
            // Enter puts the section back at its own point and asks again.
            if (status == kNull) {
                m_point = m_basePoint;
                continue;
            }
            break;
        }
    }
    if (!m_anglePrompt.isEmpty()) {
        m_mode = kModeAngle;
        setDispPrompt(m_anglePrompt.c_str());
        const DragStatus status = dragWithOsnap();
        if (status == kCancel) return false;
        if (status == kNull) m_angle = m_defaultAngle;
    }
    update();
    return true;
}

OvEdJig::DragStatus ReoSteelJig::sampler()
{
    if (m_mode == kModePoint) {
        OdGePoint3d point;
        const DragStatus status = acquirePoint(point);
        switch (static_cast<int32_t>(status)) {
        case kNormal:
            if (point.isEqualTo(m_point, OdGeContext::gTol)) return kNoChange;
            m_point = point;
            return kNormal;
        case kOther:
            m_point = point;
            return kNormal;
        case kTypedInput:
            return kNormal;
        case kNull:
            m_point = m_basePoint;
            return kNull;
        default:
            return status;
        }
    }
    if (m_mode == kModeAngle) {
        setUserInputControls(static_cast<UserInputControls>(0x180));
        double angle = m_angle;
        const DragStatus status = acquireAngle(angle, m_point);
        switch (static_cast<int32_t>(status)) {
        case kNormal:
            if (std::fabs(angle - m_angle) < OdGeContext::gTol.equalPoint()) return kNoChange;
            m_angle = angle;
            return kNormal;
        case kOther:
        case kTypedInput: {
            // A typed number is taken as radians, as it stands.
            // A host that has already taken the answer hands it over as the other input.
            OdString typed;
            bool read = acquireString(typed) == kNormal;
            if (!read && otherInput() && *otherInput()) {
                typed = OdString(otherInput());
                read = true;
            }
            if (read) {
                // Text that is no number reads 0, and so does one that is not finite.
                const double value = std::strtod(win::utf16ToUtf8(typed.c_str()).c_str(), nullptr);
                m_angle = std::isfinite(value) ? value : 0.0;
            }
            return kNormal;
        }
        case kNull:
            m_angle = m_defaultAngle;
            return kNormal;
        default:
            return status;
        }
    }
    return kCancel;
}

bool ReoSteelJig::update()
{
    if (m_mode != kModePoint && m_mode != kModeAngle) return true;
    const OdGeVector3d normal = m_firstAxis.crossProduct(m_secondAxis);
    const OdGeMatrix3d move = OdGeMatrix3d::translation(m_point - m_basePoint);
    const OdGeMatrix3d turn = OdGeMatrix3d::rotation(m_angle, normal, m_point);
    const OdGeMatrix3d placed = turn * move;
    m_transform = placed;
    if (m_entity) m_entity->transformBy(placed * m_appliedInverse);
    m_appliedInverse = placed.inverse();
    return true;
}
