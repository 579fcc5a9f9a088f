// The root of the save tree: the model's own figures in the data part, its parts as the
// seven children.
#include "game/model/account_chart.h"
#include "game/model/chunk_node.h"
#include "game/model/game_model.h"

std::unique_ptr<CZVChunkNode> CZVGameModel::SaveToNode() const
{
    auto root = std::make_unique<CZVChunkNode>(kRootDataSize);
    int cursor = 0;
    root->WriteInt(&cursor, kVersion);
    root->WriteInt(&cursor, m_casualties);
    root->WriteByte(&cursor, m_initialized ? 1 : 0);
    root->WriteByte(&cursor, m_cashNegativeReported ? 1 : 0);
    root->WriteByte(&cursor, m_gameOver ? 1 : 0);
    root->WriteInt(&cursor, *m_day);

    std::unique_ptr<CZVChunkNode> children[kRootChildren] = {
        m_tileMap.SaveToNode(),   m_facilities.SaveToNode(), m_firm.SaveToNode(),  m_invasion.SaveToNode(),
        m_colonies.SaveToNode(),  m_evaluator.SaveToNode(),  m_victory.SaveToNode(),
    };
    for (auto& child : children) {
        if (!child || root->AddChild(std::move(child)) != 0) return nullptr;
    }
    return root;
}

int CZVGameModel::LoadFromNode(const CZVChunkNode* root)
{
    if (!root) return -1;
    int cursor = 0;
    int32_t version = 0;
    if (root->ReadInt(&cursor, &version) == 0 && version > kVersion) return -1;
    if (root->GetChildCount() < size_t(kRootChildren)) return -1;

    int32_t casualties = 0, day = 0;
    uint8_t initialized = 0, negative = 0, over = 0;
    root->ReadInt(&cursor, &casualties);
    root->ReadByte(&cursor, &initialized);
    root->ReadByte(&cursor, &negative);
    root->ReadByte(&cursor, &over);
    root->ReadInt(&cursor, &day);
    if (day < 0) return -1;

    Initialize();
    CZVAccountDefs defs;
    LoadAccountDefs(defs);
    if (m_tileMap.LoadFromNode(root->GetChild(0)) != 0) return -1;
    if (m_facilities.LoadFromNode(root->GetChild(1)) != 0) return -1;
    if (m_firm.LoadFromNode(root->GetChild(2), &m_colonies, &m_facilities, defs) != 0) return -1;
    if (m_invasion.LoadFromNode(root->GetChild(3)) != 0) return -1;
    if (m_colonies.LoadFromNode(root->GetChild(4), &m_invasion) != 0) return -1;
    if (m_evaluator.LoadFromNode(root->GetChild(5), &m_firm) != 0) return -1;
    if (m_victory.LoadFromNode(root->GetChild(6), &m_evaluator) != 0) return -1;

    m_casualties = casualties;
    m_cashNegativeReported = negative == 1;
    m_gameOver = over == 1;
    *m_day = day;
    m_events.Clear();
    return 0;
}
