// An opened Windows printer: its ports, driver, default settings and paper lists.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "OdSharedPtr.h"
#include "OdString.h"
#include "OrvaPC3Api.h"
#include "print/winspool.h"

class OvPlotCfg3;

class ORVA_PC3_API OvPrnRecord {
public:
    // The settings are not used; a printer that cannot be opened leaves no handle.
    explicit OvPrnRecord(const OdString& printerName, const DEVMODEW* settings = nullptr);
    ~OvPrnRecord();
    OvPrnRecord(const OvPrnRecord&) = delete;
    OvPrnRecord& operator=(const OvPrnRecord&) = delete;

    bool isOpen() const { return m_printer != nullptr; }
    const OdString& name() const { return m_name; }
    bool getPorts(OdString& ports) const;
    bool getDriverName(OdString& driver) const;
    // The driver's default settings block; empty when the driver gives none.
    std::vector<uint8_t> getDefaultDevMode() const;
    void loadPapers(const OdString& printerName);
    // Index of the paper (its name without regard to case), or -1; only papers with both a number and a
    // name are searched.
    int findPaperByName(const OdChar* name);
    int findPaperByNumber(int16_t number);
    // The paper's name and number at an index found above.
    OdString paperName(int index) const;
    int16_t paperNumber(int index) const;

private:
    OdString m_name;
    HANDLE m_printer = nullptr;
    int32_t m_paperCount = 0;
    std::vector<int16_t> m_numbers;
    std::vector<OdChar> m_names;  // 64 characters per name
    bool m_loaded = false;
};

class ORVA_PC3_API OvPrnHelper {
public:
    explicit OvPrnHelper(const OdChar* printerName);
    ~OvPrnHelper();
    OvPrnHelper(const OvPrnHelper&) = delete;
    OvPrnHelper& operator=(const OvPrnHelper&) = delete;

    bool isValid() const;
    bool getPorts(OdString& ports) const;
    OvPrnRecord& record() { return *m_record; }
    // A new configuration of constructor values (the printer is not asked).
    OdSharedPtr<OvPlotCfg3> getNewPlotCfg3Ptr() const;

private:
    std::unique_ptr<OvPrnRecord> m_record;
};
