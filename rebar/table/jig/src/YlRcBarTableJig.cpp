/*
 * Shares one point between the two halves of a drag step: sampler stores an accepted cursor
 * position in m_lastPoint, and update, which the host calls only after a change, writes it to the
 * table.
 */
#include "YlRcBarTableJig.h"

#include "BarGeometry.h"
#include "CallFunctions.h"
#include "DbHostAppServices.h"
#include "DbPoint.h"
#include "Ge/GeGbl.h"
#include "YlShTable.h"

namespace {
// The jig's prompt: text 1000 of group 23.
constexpr int32_t kPromptGroup = 23;
constexpr int32_t kPromptText = 1000;
// Must match the array size of m_prompt, as the terminator is written at this capacity less one.
constexpr int32_t kPromptCapacity = 500;
// Empty input accepted, any blank ends it.
constexpr int kInputControls = 0x202;
}  // namespace

YlRcBarTableJig::YlRcBarTableJig(YlShTable* table) : m_table(table) {
    if (!table) {
        OdDbPointPtr point = OdDbPoint::createObject();
        if (OdDbDatabase* db = oddbHostAppServices()->workingDatabase()) point->setDatabaseDefaults(db);
        // The jig keeps this reference until its destructor releases it.
        m_point = point.detach();
        return;
    }
    CallTzODBCStringW(kPromptGroup, kPromptText, m_prompt, kPromptCapacity, 0, nullptr, 0);
    m_prompt[kPromptCapacity - 1] = 0;
}

YlRcBarTableJig::~YlRcBarTableJig() {
    if (m_point) m_point->release();
}

OvEdJig::DragStatus YlRcBarTableJig::startDrag() {
    setDispPrompt(m_prompt);
    return drag();
}

OvEdJig::DragStatus YlRcBarTableJig::sampler() {
    setUserInputControls(static_cast<UserInputControls>(ConvertJigInputControls(kInputControls)));
    // The host takes an empty input as the end of the drag whatever the controls answer for it.
    setEnterAnswersNull(true);
    OdGePoint3d point;
    const DragStatus status = acquirePoint(point);
    // Empty input or a cancel leaves m_lastPoint alone, so the table stays at the last sample,
    // such as 3,3.
    if (status != kNormal) return status;
    // m_lastPoint starts at the origin, so samples 0,0, 5,5, 5,5, 7,7 give two updates.
    if (m_table && !point.isEqualTo(m_lastPoint, OdGeContext::gTol)) {
        m_lastPoint = point;
        return kNormal;
    }
    return kNoChange;
}

bool YlRcBarTableJig::update() {
    if (m_table) m_table->setInsPoint(m_lastPoint);
    return true;
}

OdDbEntity* YlRcBarTableJig::entity() const {
    return m_table ? static_cast<OdDbEntity*>(m_table) : static_cast<OdDbEntity*>(m_point);
}
