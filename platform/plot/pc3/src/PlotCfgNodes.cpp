// Reading and writing the nodes of a plotter configuration: one field list per node, in the order the
// file holds the keys.
#include "OvPlotCfg3.h"
#include "PlotCfgItems.h"

using namespace pc3items;

bool OvMetaNode::init(const CPBlock& block)
{
    OvMetaNode n;  // filled whole, assigned on success
    Reader r(block);
    r.str(u"user_defined_model_pathname", n.user_defined_model_pathname);
    r.str(u"user_defined_model_basename", n.user_defined_model_basename);
    r.str(u"driver_pathname", n.driver_pathname);
    r.str(u"driver_version", n.driver_version);
    r.str(u"driver_tag_line", n.driver_tag_line);
    r.integer(u"toolkit_version", n.toolkit_version);
    r.integer(u"driver_type", n.driver_type);
    r.str(u"canonical_family_name", n.canonical_family_name);
    r.boolean(u"show_custom_first", n.show_custom_first);
    r.boolean(u"truetype_as_text", n.truetype_as_text);
    r.str(u"canonical_model_name", n.canonical_model_name);
    r.str(u"localized_family_name", n.localized_family_name);
    r.str(u"localized_model_name", n.localized_model_name);
    r.boolean(u"file_only", n.file_only);
    r.str(u"model_abilities", n.model_abilities);
    r.str(u"udm_description", n.udm_description);
    r.optStr(u"win_device_name", n.win_device_name);
    r.optStr(u"win_driver_name", n.win_driver_name);
    r.str(u"short_net_name", n.short_net_name);
    r.str(u"friendly_net_name", n.friendly_net_name);
    r.optInteger(u"dm_driver_version", n.dm_driver_version);
    r.optBoolean(u"default_system_cfg", n.default_system_cfg);
    r.optStr(u"platform", n.platform);
    r.optStr(u"locale", n.locale);
    r.str(u"config_description", n.config_description);
    r.boolean(u"config_autospool", n.config_autospool);
    if (!r.ok) return false;
    *this = n;
    return true;
}

bool OvMetaNode::write(CPBlock& block) const
{
    Writer w(block);
    w.str(u"user_defined_model_pathname", user_defined_model_pathname);
    w.str(u"user_defined_model_basename", user_defined_model_basename);
    w.str(u"driver_pathname", driver_pathname);
    w.str(u"driver_version", driver_version);
    w.str(u"driver_tag_line", driver_tag_line);
    w.integer(u"toolkit_version", toolkit_version);
    w.integer(u"driver_type", driver_type);
    w.str(u"canonical_family_name", canonical_family_name);
    w.boolean(u"show_custom_first", show_custom_first);
    w.boolean(u"truetype_as_text", truetype_as_text);
    w.str(u"canonical_model_name", canonical_model_name);
    w.str(u"localized_family_name", localized_family_name);
    w.str(u"localized_model_name", localized_model_name);
    w.boolean(u"file_only", file_only);
    w.str(u"model_abilities", model_abilities);
    w.str(u"udm_description", udm_description);
    if (!win_device_name.isEmpty()) w.str(u"win_device_name", win_device_name);
    if (!win_driver_name.isEmpty()) w.str(u"win_driver_name", win_driver_name);
    w.str(u"short_net_name", short_net_name);
    w.str(u"friendly_net_name", friendly_net_name);
    if (dm_driver_version != 0) w.integer(u"dm_driver_version", dm_driver_version);
    if (default_system_cfg) w.boolean(u"default_system_cfg", *default_system_cfg);
    if (!platform.isEmpty()) w.str(u"platform", platform);
    if (!locale.isEmpty()) w.str(u"locale", locale);
    w.str(u"config_description", config_description);
    w.boolean(u"config_autospool", config_autospool);
    return w.ok;
}

bool OvMediaBoundsNode::init(const CPBlock& block)
{
    OvMediaBoundsNode n;
    Reader r(block);
    r.decimal(u"urx", n.urx);
    r.decimal(u"ury", n.ury);
    if (!r.ok) return false;
    *this = n;
    return true;
}

bool OvMediaBoundsNode::write(CPBlock& block) const
{
    Writer w(block);
    w.decimal(u"urx", urx);
    w.decimal(u"ury", ury);
    return w.ok;
}

bool OvMediaDescriptionNode::init(const CPBlock& block)
{
    OvMediaDescriptionNode n;
    Reader r(block);
    r.decimal(u"printable_bounds_llx", n.printable_bounds_llx);
    r.decimal(u"printable_bounds_lly", n.printable_bounds_lly);
    r.decimal(u"printable_bounds_urx", n.printable_bounds_urx);
    r.decimal(u"printable_bounds_ury", n.printable_bounds_ury);
    r.decimal(u"printable_area", n.printable_area);
    r.boolean(u"dimensional", n.dimensional);
    r.node(u"media_bounds", n.media_bounds);
    if (!r.ok) return false;
    *this = n;
    return true;
}

bool OvMediaDescriptionNode::write(CPBlock& block) const
{
    Writer w(block);
    w.decimal(u"printable_bounds_llx", printable_bounds_llx);
    w.decimal(u"printable_bounds_lly", printable_bounds_lly);
    w.decimal(u"printable_bounds_urx", printable_bounds_urx);
    w.decimal(u"printable_bounds_ury", printable_bounds_ury);
    w.decimal(u"printable_area", printable_area);
    w.boolean(u"dimensional", dimensional);
    w.node(u"media_bounds", media_bounds);
    return w.ok;
}

bool OvSizeNode::init(const CPBlock& block)
{
    OvSizeNode n;
    Reader r(block);
    r.str(u"name", n.name);
    r.integer(u"group", n.group);
    r.boolean(u"landscape_mode", n.landscape_mode);
    r.optDecimal(u"longplot_reduction", n.longplot_reduction);
    r.optInteger(u"dm_scale", n.dm_scale);
    r.node(u"media_description", n.media_description);
    if (!r.ok) return false;
    *this = n;
    return true;
}

bool OvSizeNode::write(CPBlock& block) const
{
    Writer w(block);
    w.str(u"name", name);
    w.integer(u"group", group);
    w.boolean(u"landscape_mode", landscape_mode);
    if (longplot_reduction != -1.0) w.decimal(u"longplot_reduction", longplot_reduction);
    if (dm_scale != 100) w.integer(u"dm_scale", dm_scale);
    w.node(u"media_description", media_description);
    return w.ok;
}

const OdChar* const OvDestinationNode::cCollatingName[2] = {u"None", u"Regular"};

bool OvDestinationNode::init(const CPBlock& block)
{
    OvDestinationNode n;
    Reader r(block);
    r.str(u"name", n.name);
    r.integer(u"collating_type", n.collating_type);
    r.str(u"collating_name", n.collating_name);
    if (!r.ok) return false;
    *this = n;
    return true;
}

bool OvDestinationNode::write(CPBlock& block) const
{
    Writer w(block);
    w.str(u"name", name);
    w.integer(u"collating_type", collating_type);
    w.str(u"collating_name", collating_name);
    return w.ok;
}

bool OvMediaNode::init(const CPBlock& block)
{
    OvMediaNode n;
    Reader r(block);
    r.integer(u"selection_method", n.selection_method);
    r.str(u"type", n.type);
    r.integer(u"dm_orientation", n.dm_orientation);
    r.decimal(u"actual_printable_bounds_llx", n.actual_printable_bounds_llx);
    r.decimal(u"actual_printable_bounds_lly", n.actual_printable_bounds_lly);
    r.decimal(u"actual_printable_bounds_urx", n.actual_printable_bounds_urx);
    r.decimal(u"actual_printable_bounds_ury", n.actual_printable_bounds_ury);
    r.integer(u"number_of_copies", n.number_of_copies);
    r.node(u"size", n.size);
    // A malformed destination is dropped; the media still reads.
    if (const CPBlock* dest = r.block(u"destination")) {
        OvDestinationNode d;
        if (d.init(*dest)) n.destination = d;
    }
    if (!r.ok) return false;
    *this = n;
    return true;
}

bool OvMediaNode::write(CPBlock& block) const
{
    Writer w(block);
    w.integer(u"selection_method", selection_method);
    w.str(u"type", type);
    w.integer(u"dm_orientation", dm_orientation);
    w.decimal(u"actual_printable_bounds_llx", actual_printable_bounds_llx);
    w.decimal(u"actual_printable_bounds_lly", actual_printable_bounds_lly);
    w.decimal(u"actual_printable_bounds_urx", actual_printable_bounds_urx);
    w.decimal(u"actual_printable_bounds_ury", actual_printable_bounds_ury);
    w.integer(u"number_of_copies", number_of_copies);
    w.node(u"size", size);
    if (destination) w.node(u"destination", *destination);
    return w.ok;
}

bool OvIoNode::init(const CPBlock& block)
{
    OvIoNode n;
    Reader r(block);
    r.integer(u"type", n.type);
    r.str(u"pathname", n.pathname);
    r.boolean(u"allsysvalid", n.allsysvalid);
    r.boolean(u"plot_to_file", n.plot_to_file);
    if (!r.ok) return false;
    *this = n;
    return true;
}

bool OvIoNode::write(CPBlock& block) const
{
    Writer w(block);
    w.integer(u"type", type);
    w.str(u"pathname", pathname);
    w.boolean(u"allsysvalid", allsysvalid);
    w.boolean(u"plot_to_file", plot_to_file);
    return w.ok;
}

bool OvResolutionNode::init(const CPBlock& block)
{
    OvResolutionNode n;
    Reader r(block);
    r.str(u"name", n.name);
    r.optDecimal(u"phys_resolution_x", n.phys_resolution_x);
    r.optDecimal(u"phys_resolution_y", n.phys_resolution_y);
    r.decimal(u"addr_resolution_x", n.addr_resolution_x);
    r.decimal(u"addr_resolution_y", n.addr_resolution_y);
    r.decimal(u"effective_resolution_x", n.effective_resolution_x);
    r.decimal(u"effective_resolution_y", n.effective_resolution_y);
    if (!r.ok) return false;
    *this = n;
    return true;
}

bool OvResolutionNode::write(CPBlock& block) const
{
    Writer w(block);
    w.str(u"name", name);
    w.fixed(u"phys_resolution_x", phys_resolution_x);
    w.fixed(u"phys_resolution_y", phys_resolution_y);
    w.fixed(u"addr_resolution_x", addr_resolution_x);
    w.fixed(u"addr_resolution_y", addr_resolution_y);
    w.fixed(u"effective_resolution_x", effective_resolution_x);
    w.fixed(u"effective_resolution_y", effective_resolution_y);
    return w.ok;
}

bool OvResColorMemNode::init(const CPBlock& block)
{
    OvResColorMemNode n;
    Reader r(block);
    r.str(u"name", n.name);
    r.integer(u"num_colors", n.num_colors);
    r.integer(u"color_depth", n.color_depth);
    r.integer(u"num_undithered_colors", n.num_undithered_colors);
    r.integer(u"color_system", n.color_system);
    r.integer(u"dm_color", n.dm_color);
    r.optInteger(u"icm_method", n.icm_method);
    r.optInteger(u"icm_intent", n.icm_intent);
    r.optInteger(u"ism_max", n.ism_max);
    r.optInteger(u"ole_max", n.ole_max);
    r.optInteger(u"hard_soft", n.hard_soft);
    r.optInteger(u"preference", n.preference);
    r.optBoolean(u"lines_overwrite", n.lines_overwrite);
    r.optBoolean(u"color_mono", n.color_mono);
    r.node(u"resolution", n.resolution);
    if (!r.ok) return false;
    *this = n;
    return true;
}

bool OvResColorMemNode::write(CPBlock& block) const
{
    Writer w(block);
    w.str(u"name", name);
    w.integer(u"num_colors", num_colors);
    w.integer(u"color_depth", color_depth);
    w.integer(u"num_undithered_colors", num_undithered_colors);
    w.integer(u"color_system", color_system);
    w.integer(u"dm_color", dm_color);
    if (icm_method != 0) w.integer(u"icm_method", icm_method);
    if (icm_intent != 0) w.integer(u"icm_intent", icm_intent);
    if (ism_max != 0) w.integer(u"ism_max", ism_max);
    if (ole_max != 0) w.integer(u"ole_max", ole_max);
    if (hard_soft != 0) w.integer(u"hard_soft", hard_soft);
    if (preference != 0) w.integer(u"preference", preference);
    if (lines_overwrite) w.boolean(u"lines_overwrite", *lines_overwrite);
    if (color_mono) w.boolean(u"color_mono", *color_mono);
    w.node(u"resolution", resolution);
    return w.ok;
}
