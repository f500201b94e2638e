// A plotter configuration (.pc3): the printer that plots go to and the settings kept for it, as a fixed
// tree of nodes over the PIA item tree of its file (PIAItem.h).
//
// Every node reads its own block (init) and fills a block the caller made and adds (write). Keys are read
// as required (a missing key, one of another kind or a number that does not parse fails the read) or as
// optional (missing: the default stays); conditional keys are left out while they hold their default.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include "OdArray.h"
#include "OdSharedPtr.h"
#include "OdString.h"
#include "OrvaPC3Api.h"
#include "print/winspool.h"

class CPBlock;
class CPIAParser;

class ORVA_PC3_API OvMetaNode {
public:
    bool init(const CPBlock& block);
    bool write(CPBlock& block) const;

    OdString user_defined_model_pathname;
    OdString user_defined_model_basename;
    OdString driver_pathname;
    OdString driver_version;
    OdString driver_tag_line;
    int toolkit_version = 0;
    int driver_type = 0;
    OdString canonical_family_name;
    bool show_custom_first = false;
    bool truetype_as_text = true;
    OdString canonical_model_name;
    OdString localized_family_name;
    OdString localized_model_name;
    bool file_only = false;
    OdString model_abilities;
    OdString udm_description;
    OdString win_device_name;  // the printer plots go to
    OdString win_driver_name;  // that printer's driver
    OdString short_net_name;
    OdString friendly_net_name;
    int dm_driver_version = 0;
    std::optional<bool> default_system_cfg;
    OdString platform;
    OdString locale;
    OdString config_description;
    bool config_autospool = false;
};

// The paper size in millimetres.
class ORVA_PC3_API OvMediaBoundsNode {
public:
    bool init(const CPBlock& block);
    bool write(CPBlock& block) const;

    double urx = 0;
    double ury = 0;
};

class ORVA_PC3_API OvMediaDescriptionNode {
public:
    bool init(const CPBlock& block);
    bool write(CPBlock& block) const;

    double printable_bounds_llx = 0;
    double printable_bounds_lly = 0;
    double printable_bounds_urx = 0;
    double printable_bounds_ury = 0;
    double printable_area = 0;
    bool dimensional = true;
    OvMediaBoundsNode media_bounds;
};

class ORVA_PC3_API OvSizeNode {
public:
    bool init(const CPBlock& block);
    bool write(CPBlock& block) const;
    // Sets the paper name; true when the text changed (exact comparison). Null changes nothing.
    bool setName(const OdChar* name);

    OdString name;  // a driver paper name, or "User" and the number of a user size
    int group = 0;
    bool landscape_mode = false;
    double longplot_reduction = -1.0;
    int dm_scale = 100;
    OvMediaDescriptionNode media_description;
};

class ORVA_PC3_API OvDestinationNode {
public:
    // "None" and "Regular": the collating names by collating type.
    static const OdChar* const cCollatingName[2];

    bool init(const CPBlock& block);
    bool write(CPBlock& block) const;
    // Collating type 1 ("Regular") or 0 ("None"); true when the type changed.
    bool setCollating(bool collate);

    OdString name;
    int collating_type = 0;
    OdString collating_name;
};

class ORVA_PC3_API OvMediaNode {
public:
    bool init(const CPBlock& block);
    bool write(CPBlock& block) const;

    // The printable bounds and the paper size (millimetres) from a printer context; true when any bound
    // changed. Without a context nothing changes.
    bool setBounds(HDC dc);
    // The same from the context's numbers (device units).
    bool setBounds(int pixelsX, int pixelsY, int offsetX, int offsetY, int width, int height);
    // True when a bound is not set yet (below 0.0001, the area below 1e-8).
    bool emptyBounds() const;
    // x and y exchanged in every pair of bounds (the area stays).
    void swapBounds();

    int selection_method = 2;
    OdString type;
    int dm_orientation = 1;
    double actual_printable_bounds_llx = 0;
    double actual_printable_bounds_lly = 0;
    double actual_printable_bounds_urx = 0;
    double actual_printable_bounds_ury = 0;
    int number_of_copies = 1;
    OvSizeNode size;
    std::optional<OvDestinationNode> destination;
};

class ORVA_PC3_API OvIoNode {
public:
    bool init(const CPBlock& block);
    bool write(CPBlock& block) const;

    int type = 2;
    OdString pathname;
    bool allsysvalid = false;
    bool plot_to_file = false;
};

class ORVA_PC3_API OvResolutionNode {
public:
    bool init(const CPBlock& block);
    bool write(CPBlock& block) const;

    // From printer settings: a print quality in dots per inch, or a quality code resolved through the
    // context (none: false, nothing changes). True when the name or a value changed.
    bool set(const DEVMODEW& dm, HDC dc);
    // Into printer settings: the print quality and the y resolution.
    void get(DEVMODEW& dm) const;

    OdString name;  // a print-quality name ("DMRES_HIGH") or "<x>x<y>", either with an optional "_..." suffix
    double phys_resolution_x = 1.0;
    double phys_resolution_y = 1.0;
    double addr_resolution_x = 1.0;
    double addr_resolution_y = 1.0;
    double effective_resolution_x = 1.0;
    double effective_resolution_y = 1.0;
};

class ORVA_PC3_API OvResColorMemNode {
public:
    bool init(const CPBlock& block);
    bool write(CPBlock& block) const;

    OdString name;
    int num_colors = 256;
    int color_depth = 8;
    int num_undithered_colors = 256;
    int color_system = 0;
    int dm_color = 1;
    int icm_method = 0;
    int icm_intent = 0;
    int ism_max = 6;
    int ole_max = 6;
    int hard_soft = 0;
    int preference = 50;
    std::optional<bool> lines_overwrite;
    std::optional<bool> color_mono;
    OvResolutionNode resolution;
};

// Named entries of four kinds, each kind in its own map ordered by name (exact, code unit by code unit).
// Numbers and binary data are kept as their text.
class ORVA_PC3_API OvCustomNode {
public:
    bool init(const CPBlock& block);
    bool write(CPBlock& block) const;

    // The driver's private settings bytes as hexadecimal text ("RawPrivateDeviceData").
    bool getPrivateData(OdString& text) const;
    bool setPrivateData(const OdString& text, bool insert);
    // A number entry as a decimal integer; `value` stays when the text does not parse.
    bool getInt(int& value, const OdString& name) const;
    bool setInt(int value, const OdString& name, bool insert);
    static int hexDigitValue(OdChar c);

    std::map<OdString, OdString> numbers;
    std::map<OdString, OdString> binary;
    std::map<OdString, OdString> strings;
    std::map<OdString, bool> booleans;
};

class ORVA_PC3_API OvPlotCfg3 {
public:
    OvPlotCfg3();
    OvPlotCfg3(const OvPlotCfg3& other);
    OvPlotCfg3& operator=(const OvPlotCfg3& other);
    virtual ~OvPlotCfg3();

    // The configuration of a .pc3 file, empty when the file cannot be read or lacks a required key.
    // `printerChanged`: the printer was not installed under its name and another one of the same
    // driver took its place.
    static OdSharedPtr<OvPlotCfg3> read(const OdString& path, bool& printerChanged);
    bool write(const OdString& path) const;

    // A configuration for the installed printer of that name, from its driver's default settings; null
    // when the printer or its settings cannot be had.
    static OdSharedPtr<OvPlotCfg3> create(const OdString& printerName);
    // The printer settings block (DEVMODEW and the driver's private bytes); empty when the configuration
    // has no custom section, no printer or sizes out of range, or its printer is not installed.
    OdArray<unsigned char> toDevMode() const;
    // Applies a settings block of the named device; `changed` tells whether a stored value changed.
    bool updateFromDevMode(const DEVMODEW& dm, const OdString& deviceName, bool& changed);
    // Back to the printer driver's default settings; true when that changed something.
    bool setToDefault();

    OvMetaNode meta;
    OvMediaNode media;
    OvIoNode io;
    OvResColorMemNode res_color_mem;

    OvCustomNode* customData() { return m_custom.get(); }
    const OvCustomNode* customData() const { return m_custom.get(); }
    void setCustomData(std::unique_ptr<OvCustomNode> custom) { m_custom = std::move(custom); }

    // In memory only: the fields of the last printer settings applied, their dither type and duplex mode.
    uint32_t rememberedFields() const { return m_fields; }
    int32_t ditherType() const { return m_ditherType; }
    int16_t duplex() const { return m_duplex; }

protected:
    bool init(CPIAParser& parser, bool& printerChanged);
    bool writeToBlock(CPBlock& root) const;
    // Points "win_device_name" at an installed printer of "win_driver_name" when its own is not one;
    // local printers before network ones. True when the name changed.
    bool resolvePrinterByDriver();
    // `create`: the configuration is being made for the printer (identity, port, new custom numbers).
    bool fromDevMode(const DEVMODEW& dm, const OdString& deviceName, bool create, bool& changed);

    std::unique_ptr<OvCustomNode> m_custom;
    uint32_t m_fields = 0;
    int32_t m_ditherType = 1;
    int16_t m_duplex = 1;
};
