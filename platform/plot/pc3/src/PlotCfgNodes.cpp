// Reading and writing the nodes of a plotter configuration: one key list per node, in the order the file
// holds the keys, that reads (a Reader over a fresh node) and writes (a Writer over the node) alike.
#include "OvPlotCfg3.h"
#include "PlotCfgItems.h"

using namespace pc3items;

namespace {

constexpr auto metaKeys = [](auto& k, auto& n) {
    k.str(u"user_defined_model_pathname", n.user_defined_model_pathname);
    k.str(u"user_defined_model_basename", n.user_defined_model_basename);
    k.str(u"driver_pathname", n.driver_pathname);
    k.str(u"driver_version", n.driver_version);
    k.str(u"driver_tag_line", n.driver_tag_line);
    k.integer(u"toolkit_version", n.toolkit_version);
    k.integer(u"driver_type", n.driver_type);
    k.str(u"canonical_family_name", n.canonical_family_name);
    k.boolean(u"show_custom_first", n.show_custom_first);
    k.boolean(u"truetype_as_text", n.truetype_as_text);
    k.str(u"canonical_model_name", n.canonical_model_name);
    k.str(u"localized_family_name", n.localized_family_name);
    k.str(u"localized_model_name", n.localized_model_name);
    k.boolean(u"file_only", n.file_only);
    k.str(u"model_abilities", n.model_abilities);
    k.str(u"udm_description", n.udm_description);
    k.optStr(u"win_device_name", n.win_device_name);
    k.optStr(u"win_driver_name", n.win_driver_name);
    k.str(u"short_net_name", n.short_net_name);
    k.str(u"friendly_net_name", n.friendly_net_name);
    k.optInteger(u"dm_driver_version", n.dm_driver_version, 0);
    k.optBoolean(u"default_system_cfg", n.default_system_cfg);
    k.optStr(u"platform", n.platform);
    k.optStr(u"locale", n.locale);
    k.str(u"config_description", n.config_description);
    k.boolean(u"config_autospool", n.config_autospool);
};

constexpr auto mediaBoundsKeys = [](auto& k, auto& n) {
    k.decimal(u"urx", n.urx);
    k.decimal(u"ury", n.ury);
};

constexpr auto mediaDescriptionKeys = [](auto& k, auto& n) {
    k.decimal(u"printable_bounds_llx", n.printable_bounds_llx);
    k.decimal(u"printable_bounds_lly", n.printable_bounds_lly);
    k.decimal(u"printable_bounds_urx", n.printable_bounds_urx);
    k.decimal(u"printable_bounds_ury", n.printable_bounds_ury);
    k.decimal(u"printable_area", n.printable_area);
    k.boolean(u"dimensional", n.dimensional);
    k.node(u"media_bounds", n.media_bounds);
};

constexpr auto sizeKeys = [](auto& k, auto& n) {
    k.str(u"name", n.name);
    k.integer(u"group", n.group);
    k.boolean(u"landscape_mode", n.landscape_mode);
    k.optDecimal(u"longplot_reduction", n.longplot_reduction, -1.0);
    k.optInteger(u"dm_scale", n.dm_scale, 100);
    k.node(u"media_description", n.media_description);
};

constexpr auto destinationKeys = [](auto& k, auto& n) {
    k.str(u"name", n.name);
    k.integer(u"collating_type", n.collating_type);
    k.str(u"collating_name", n.collating_name);
};

constexpr auto mediaKeys = [](auto& k, auto& n) {
    k.integer(u"selection_method", n.selection_method);
    k.str(u"type", n.type);
    k.integer(u"dm_orientation", n.dm_orientation);
    k.decimal(u"actual_printable_bounds_llx", n.actual_printable_bounds_llx);
    k.decimal(u"actual_printable_bounds_lly", n.actual_printable_bounds_lly);
    k.decimal(u"actual_printable_bounds_urx", n.actual_printable_bounds_urx);
    k.decimal(u"actual_printable_bounds_ury", n.actual_printable_bounds_ury);
    k.integer(u"number_of_copies", n.number_of_copies);
    k.node(u"size", n.size);
    k.optNode(u"destination", n.destination);
};

constexpr auto ioKeys = [](auto& k, auto& n) {
    k.integer(u"type", n.type);
    k.str(u"pathname", n.pathname);
    k.boolean(u"allsysvalid", n.allsysvalid);
    k.boolean(u"plot_to_file", n.plot_to_file);
};

constexpr auto resolutionKeys = [](auto& k, auto& n) {
    k.str(u"name", n.name);
    k.optFixed(u"phys_resolution_x", n.phys_resolution_x);
    k.optFixed(u"phys_resolution_y", n.phys_resolution_y);
    k.fixed(u"addr_resolution_x", n.addr_resolution_x);
    k.fixed(u"addr_resolution_y", n.addr_resolution_y);
    k.fixed(u"effective_resolution_x", n.effective_resolution_x);
    k.fixed(u"effective_resolution_y", n.effective_resolution_y);
};

constexpr auto resColorMemKeys = [](auto& k, auto& n) {
    k.str(u"name", n.name);
    k.integer(u"num_colors", n.num_colors);
    k.integer(u"color_depth", n.color_depth);
    k.integer(u"num_undithered_colors", n.num_undithered_colors);
    k.integer(u"color_system", n.color_system);
    k.integer(u"dm_color", n.dm_color);
    k.optInteger(u"icm_method", n.icm_method, 0);
    k.optInteger(u"icm_intent", n.icm_intent, 0);
    k.optInteger(u"ism_max", n.ism_max, 0);
    k.optInteger(u"ole_max", n.ole_max, 0);
    k.optInteger(u"hard_soft", n.hard_soft, 0);
    k.optInteger(u"preference", n.preference, 0);
    k.optBoolean(u"lines_overwrite", n.lines_overwrite);
    k.optBoolean(u"color_mono", n.color_mono);
    k.node(u"resolution", n.resolution);
};

}  // namespace

bool OvMetaNode::init(const CPBlock& block) { return readKeys(block, *this, metaKeys); }
bool OvMetaNode::write(CPBlock& block) const { return writeKeys(block, *this, metaKeys); }

bool OvMediaBoundsNode::init(const CPBlock& block) { return readKeys(block, *this, mediaBoundsKeys); }
bool OvMediaBoundsNode::write(CPBlock& block) const { return writeKeys(block, *this, mediaBoundsKeys); }

bool OvMediaDescriptionNode::init(const CPBlock& block) { return readKeys(block, *this, mediaDescriptionKeys); }
bool OvMediaDescriptionNode::write(CPBlock& block) const { return writeKeys(block, *this, mediaDescriptionKeys); }

bool OvSizeNode::init(const CPBlock& block) { return readKeys(block, *this, sizeKeys); }
bool OvSizeNode::write(CPBlock& block) const { return writeKeys(block, *this, sizeKeys); }

const OdChar* const OvDestinationNode::cCollatingName[2] = {u"None", u"Regular"};

bool OvDestinationNode::init(const CPBlock& block) { return readKeys(block, *this, destinationKeys); }
bool OvDestinationNode::write(CPBlock& block) const { return writeKeys(block, *this, destinationKeys); }

bool OvMediaNode::init(const CPBlock& block) { return readKeys(block, *this, mediaKeys); }
bool OvMediaNode::write(CPBlock& block) const { return writeKeys(block, *this, mediaKeys); }

bool OvIoNode::init(const CPBlock& block) { return readKeys(block, *this, ioKeys); }
bool OvIoNode::write(CPBlock& block) const { return writeKeys(block, *this, ioKeys); }

bool OvResolutionNode::init(const CPBlock& block) { return readKeys(block, *this, resolutionKeys); }
bool OvResolutionNode::write(CPBlock& block) const { return writeKeys(block, *this, resolutionKeys); }

bool OvResColorMemNode::init(const CPBlock& block) { return readKeys(block, *this, resColorMemKeys); }
bool OvResColorMemNode::write(CPBlock& block) const { return writeKeys(block, *this, resColorMemKeys); }
