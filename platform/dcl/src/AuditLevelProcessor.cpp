/*
 * Walks the definitions of one loaded file tile by tile and records each broken rule as a message
 * in the parser. The current definition name, type and key are kept in fields: auditDefinition
 * sets them for the root, checkTile replaces type and key for each tile, and the reporting code
 * reads them, so they must be right before anything is reported. Counts of default and cancel
 * tiles gather during the walk and are judged after it. Hints are recorded separately through
 * BuildHint, and the walk later confirms those whose settings are still there.
 */
#include "AuditLevelProcessor.h"

#include <cstdlib>

#include "DclText.h"
#include "Parser.h"
#include "TileTree.h"
#include "TileTypes.h"
#include "sds.h"
#include "win/module.h"

AuditLevelProcessor::AuditLevelProcessor(Parser& parser, int32_t fileNumber, int32_t auditLevel)
    : m_parser(parser), m_fileNumber(fileNumber), m_auditLevel(auditLevel)
{
}

AuditLevelProcessor::AuditLevelProcessor(Parser& parser, std::string definitionName, std::string type, std::string key)
    : m_parser(parser), m_key(std::move(key)), m_type(std::move(type)), m_definitionName(std::move(definitionName))
{
}

void AuditLevelProcessor::Report(uint32_t prefix, uint32_t text, int32_t level)
{
    // The message is joined from two resource strings. If both come back empty, nothing is
    // recorded.
    const std::string message =
        dcl::formatString(prefix, {m_definitionName, dcltypes::tileWord(m_type), m_key}) + dcl::loadString(text);
    if (!message.empty()) m_parser.RecordMessage(message, level);
}

void AuditLevelProcessor::BuildHint(Parser& parser, const std::string& definitionName, Tile& tile,
                                    const TileAttributes& record)
{
    const std::string text =
        dcl::formatString(auditstr::Hint, {definitionName, dcltypes::tileWord(tile.m_typeName), tile.m_attributes.text("key")}) +
        dcl::formatString(auditstr::HintText, {record.m_name, record.m_value});
    const int32_t place = parser.RecordMessage(text, 3);
    parser.setLevel3();
    // Only a setting already marked with a nonzero hint gets the new place; a zero stays zero, and
    // checkTile then confirms nothing for it.
    if (TileAttributes* own = tile.m_attributes.find(record.m_name); own && own->m_hint != 0) own->m_hint = place;
}

int32_t AuditLevelProcessor::Audit()
{
    for (const auto& file : m_parser.files()) {
        if (file->m_number != m_fileNumber) continue;
        for (const auto& tree : file->trees())
            if (tree->root()) auditDefinition(*tree->root());
    }
    // The answer does not tell whether anything was found, or even whether a file had this number;
    // findings exist only as messages in the parser.
    return 5100;
}

void AuditLevelProcessor::auditDefinition(TreeNode& root)
{
    const Tile& top = root.tile();
    m_definitionName = top.m_tileName;
    m_type = top.m_typeName;
    m_key = top.m_attributes.text("key");
    m_defaults = m_cancels = 0;
    m_inDialog = m_type == "dialog" ? 1 : 0;
    if (m_inDialog && top.m_attributes.Has("allow_accept") == 5100) Report(auditstr::Finding, auditstr::AllowAccept, 2);
    // An explicit stack replaces recursion, so deeply nested tiles do not use up the call stack.
    std::vector<TreeNode*> pending{&root};
    while (!pending.empty()) {
        TreeNode* node = pending.back();
        pending.pop_back();
        checkTile(*node);
        const auto& children = node->children();
        // Children are pushed last to first so that the first is popped first. With children A and
        // B, A and everything below it is checked before B, which keeps messages in tree order.
        for (auto it = children.rbegin(); it != children.rend(); ++it) pending.push_back(it->get());
    }
    if (m_inDialog) {
        // The walk left the type and key of the last tile checked here; they are set back so that
        // the two count findings name the dialog itself.
        m_type = top.m_typeName;
        m_key = top.m_attributes.text("key");
        if (m_defaults > 1) Report(auditstr::Finding, auditstr::Defaults, 2);
        if (m_cancels > 1) Report(auditstr::Finding, auditstr::Cancels, 2);
    }
}

bool AuditLevelProcessor::kindPasses(const TileAttributes& record) const
{
    const AttributeInfo* info = m_parser.catalogue().find(record.m_name);
    // An attribute the catalogue does not know has no kind to be held to, so it passes.
    if (!info) return true;
    const int32_t k = std::atoi(record.m_kind.c_str());
    const int32_t c = info->m_kind;
    // Differing kinds pass in two cases: an integer where a real is expected, such as width = 10,
    // and an integer for color. Neither goes on to the word checks below.
    if (k != c) return (c == dclkind::Real && k == dclkind::Integer) || (record.m_name == "color" && k == dclkind::Integer);
    if (k != dclkind::Keyword) return true;
    if (!m_parser.catalogue().kindAccepted(record.m_name, k, record.m_value)) return false;
    // An alignment word places the tile within its parent, so the parent's type decides;
    // children_alignment places the tile's own children, so its own type does.
    const std::string* against = record.m_name == "alignment"            ? &m_parentType
                                 : record.m_name == "children_alignment" ? &m_type
                                                                         : nullptr;
    if (!against) return true;
    const std::string& v = record.m_value;
    // In a row the free direction is vertical, elsewhere it is horizontal. So "top" passes against
    // a row kind and fails against any other, while "centered" passes in both.
    if (dcltypes::isRowKind(*against)) return v == "top" || v == "bottom" || v == "centered";
    return v == "left" || v == "right" || v == "centered";
}

void AuditLevelProcessor::kindError(const TileAttributes& record)
{
    const AttributeInfo* info = m_parser.catalogue().find(record.m_name);
    std::string text = dcl::formatString(auditstr::Finding, {m_definitionName, dcltypes::tileWord(m_type), m_key}) +
                       dcl::formatString(auditstr::BadValue, {record.m_name});
    switch (info ? info->m_kind : 0) {
    case dclkind::Integer: text += dcl::loadString(auditstr::NeedsInteger); break;
    case dclkind::Real: text += dcl::loadString(auditstr::NeedsReal); break;
    case dclkind::String: text += dcl::loadString(auditstr::NeedsString); break;
    case dclkind::Keyword:
        if (record.m_name == "color") {
            text += dcl::loadString(auditstr::Colour);
        } else {
            text += dcl::loadString(auditstr::AllowedWords);
            size_t s = 0, e = info->m_words.size();
            const std::string* orientation = record.m_name == "alignment"            ? &m_parentType
                                             : record.m_name == "children_alignment" ? &m_type
                                                                                     : nullptr;
            if (orientation) {
                // The catalogue's orientation words are used in two groups of three: places 0 to 2
                // for other parents, 3 to 5 for row kinds.
                s = dcltypes::isRowKind(*orientation) ? 3 : 0;
                e = s + 3;
            }
            for (size_t i = s; i < e && i < info->m_words.size(); ++i) {
                text += " " + info->m_words[i];
                // Punctuation follows the place within the range. For s = 3 and e = 6, word 3 gets
                // " ,", word 4 gets "  or" and word 5 gets " .".
                text += i + 1 == e ? " ." : i + 2 == e ? "  or" : " ,";
            }
            text += "\n\n";
        }
        break;
    default: break;
    }
    if (!text.empty()) m_parser.RecordMessage(text, 2);
}

void AuditLevelProcessor::checkTile(TreeNode& node)
{
    const Tile& tile = node.tile();
    const ListOfAttributes& list = tile.m_attributes;
    static const std::string keyName = "key";
    m_type = tile.m_typeName;
    m_key = list.text(keyName);
    m_parentType = node.parent() ? node.parent()->tile().m_typeName : std::string();
    for (const TileAttributes& setting : list.records()) {
        const TileAttributes* r = &setting;
        if (!kindPasses(*r)) kindError(*r);
        if (r->m_name == "is_default" && r->m_value == "true") ++m_defaults;
        if (r->m_name == "is_cancel" && r->m_value == "true") ++m_cancels;
        if (r->m_name == "key") m_hasKey = 1;
        // A hint is logged only once the walk meets the setting that carries it. An image's
        // is_tab_stop = true is left out, so its hint stays unconfirmed.
        if (r->m_hint != 0 && !(m_type == "image" && r->m_name == "is_tab_stop" && r->m_value == "true"))
            m_parser.confirmHint(r->m_hint);
    }
    auto has = [&](const char* name) { return list.Has(name) == 5100; };
    if (m_inDialog && dcltypes::isActive(m_type) && !m_hasKey) Report(auditstr::Finding, auditstr::NeedsKey, 2);
    // Cleared for the next tile, which would otherwise pass on this tile's key. The flag marks
    // that a key setting is present, even one with an empty value.
    m_hasKey = 0;
    if (m_inDialog && m_type == "text" && !has("label") && !has("width")) Report(auditstr::Finding, auditstr::TextLabel, 2);
    if (m_inDialog && m_type == "button" && !has("label") && !has("width"))
        Report(auditstr::Finding, auditstr::ButtonLabel, 2);
    if (m_type == "image_button" || (m_type == "image" && m_inDialog)) {
        const bool w = has("width"), h = has("height"), a = has("aspect_ratio");
        // Two of the three settings are enough to fix the size: width with aspect_ratio passes,
        // width alone is reported.
        if (!((h && w) || (h && a) || (a && w))) Report(auditstr::Finding, auditstr::ImageSize, 2);
        if (m_type == "image" && list.isTrue("allow_accept")) Report(auditstr::Finding, auditstr::AllowAccept, 2);
    }
    if (dcltypes::isUnboxedCluster(m_type) && has("label")) Report(auditstr::Finding, auditstr::ClusterLabel, 2);
    // Checked only inside a dialog, since a radio_button defined on its own has no parent yet. The
    // reverse rule below needs no such limit, as the cluster is already there as the parent.
    if (m_inDialog && m_type == "radio_button" && !dcltypes::isRadioCluster(m_parentType))
        Report(auditstr::Finding, auditstr::RadioOutside, 2);
    if (dcltypes::isRadioCluster(m_parentType) && m_type != "radio_button" && m_type != "spacer")
        Report(auditstr::Finding, auditstr::RadioChild, 2);
}

void AuditLevelProcessor::SetDialogStatus(int32_t status)
{
    using SetVar = int32_t (*)(const char16_t*, const sds_resbuf*);
    static SetVar setVar = nullptr;
    // Only a successful lookup is remembered; while the host module or its function is not found,
    // each call tries again and then returns without doing anything.
    if (!setVar) {
        HMODULE host = GetModuleHandleA("orva.exe");
        if (host) setVar = reinterpret_cast<SetVar>(reinterpret_cast<void*>(GetProcAddress(host, "sds_setvar")));
    }
    if (!setVar) return;
    // Zeroed first, so the fields not set below do not reach the host with indeterminate contents.
    sds_resbuf value{};
    value.restype = RTSHORT;
    value.resval.rint = int16_t(status == 1 ? 1 : 0);
    setVar(u"DIASTAT", &value);
}
