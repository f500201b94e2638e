// A date and time as the drawing keeps them (TDCREATE, TDUPDATE): the Julian day and the milliseconds
// past midnight.
#pragma once

#include "OdaCommon.h"

class ORVA_KIT_API OdDbDate {
public:
  OdDbDate() = default;
  OdDbDate(OdInt32 julianDay, OdInt32 msecPastMidnight) : m_julianDay(julianDay), m_msec(msecPastMidnight) {}
  OdDbDate(const OdDbDate& date) = default;
  // Copies the whole value.
  OdDbDate& operator=(const OdDbDate& date);

  OdInt32 julianDay() const { return m_julianDay; }
  OdInt32 msecsPastMidnight() const { return m_msec; }
  void setJulianDate(OdInt32 julianDay, OdInt32 msecPastMidnight) {
    m_julianDay = julianDay;
    m_msec = msecPastMidnight;
  }
  bool operator==(const OdDbDate& date) const { return m_julianDay == date.m_julianDay && m_msec == date.m_msec; }

private:
  OdInt32 m_julianDay = 0;
  OdInt32 m_msec = 0;
};
