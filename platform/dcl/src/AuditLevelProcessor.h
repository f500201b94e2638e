// The semantic audit of a loaded file, the formatter of its messages (also the grammar's and the
// completion's level-1 messages), the hints of redundant settings and the host's dialog status.
#pragma once

#include <cstdint>
#include <string>

class Parser;
class Tile;
class TileAttributes;
class TreeNode;

// String numbers of the audit.
namespace auditstr {
constexpr uint32_t ChildOfLeaf = 21, NeedsString = 23, NeedsReal = 24, NeedsInteger = 25, BadValue = 28;
constexpr uint32_t AllowedWords = 29, Finding = 30, AllowAccept = 31, ButtonLabel = 32, NeedsKey = 33;
constexpr uint32_t ClusterLabel = 34, Defaults = 35, Cancels = 36, Hint = 37, HintText = 38, LevelOne = 39;
constexpr uint32_t RadioOutside = 41, Colour = 61217, ImageSize = 61218, RadioChild = 61219, TextLabel = 61220;
}  // namespace auditstr

class AuditLevelProcessor {
public:
    // For the audit of one file.
    AuditLevelProcessor(Parser& parser, int32_t fileNumber, int32_t auditLevel);
    // For one message about a tile.
    AuditLevelProcessor(Parser& parser, std::string definitionName, std::string type, std::string key);
    virtual ~AuditLevelProcessor() = default;

    // Checks every definition of the file; 5100.
    int32_t Audit();
    // Prefix `prefix` with (definition name, tile word, key), then text `text`; recorded at `level`.
    void Report(uint32_t prefix, uint32_t text, int32_t level);
    // The hint of a redundant setting the tile's text made; the tile's setting of that name is given the
    // place its hint takes, so the audit logs each setting's own hint.
    static void BuildHint(Parser& parser, const std::string& definitionName, Tile& tile, const TileAttributes& record);
    // The host's DIASTAT: 1 for status 1, else 0.
    static void SetDialogStatus(int32_t status);

private:
    void auditDefinition(TreeNode& root);
    void checkTile(TreeNode& node);
    bool kindPasses(const TileAttributes& record) const;
    void kindError(const TileAttributes& record);

    Parser& m_parser;
    std::string m_parentType;
    std::string m_key;
    std::string m_type;
    std::string m_definitionName;
    int32_t m_inDialog = 0;
    int32_t m_hasKey = 0;
    int32_t m_defaults = 0;
    int32_t m_cancels = 0;
    int32_t m_fileNumber = 0;
    int32_t m_auditLevel = 0;
};
