// The firm's save nodes: an outer node holding only its version, and a body node with
// the firm's id, names and removed sales whose children are the books and the tracked
// goods' series.
#include "game/model/chunk_node.h"
#include "game/model/firm.h"

std::unique_ptr<CZVChunkNode> CZVFirm::SaveToNode() const
{
    auto outer = std::make_unique<CZVChunkNode>(4);
    int cursor = 0;
    outer->WriteInt(&cursor, kVersion);

    const int length = 20 + int(m_playerName.size()) + int(m_firmName.size()) + 4 * int(m_removedSales.size());
    auto body = std::make_unique<CZVChunkNode>(length);
    cursor = 0;
    body->WriteInt(&cursor, kBodyVersion);
    body->WriteInt(&cursor, m_firmId);
    CZVChunkNode::WriteString(&cursor, body.get(), m_playerName);
    CZVChunkNode::WriteString(&cursor, body.get(), m_firmName);
    WriteIntVectorToNode(&cursor, body.get(), m_removedSales);
    std::unique_ptr<CZVChunkNode> ledger = m_ledger.SaveToNode();
    if (!ledger) return nullptr;
    if (body->AddChild(std::move(ledger)) != 0) return nullptr;
    for (size_t i = 0; i < m_trackedGoods.size(); ++i) {
        if (body->AddChild(m_soldSeries[i]->SaveToNode()) != 0) return nullptr;
        if (body->AddChild(m_removedSeries[i]->SaveToNode()) != 0) return nullptr;
    }
    if (outer->AddChild(std::move(body)) != 0) return nullptr;
    return outer;
}

int CZVFirm::LoadFromNode(const CZVChunkNode* node, CZVColonyList* colonies, CZVFacilityList* facilities,
                          const CZVAccountDefs& defs)
{
    if (!node) return -1;
    int cursor = 0;
    int32_t version = 0;
    node->ReadInt(&cursor, &version);
    if (version > kVersion) return -1;
    const CZVChunkNode* body = node->GetChild(0);
    if (!body) return -1;

    cursor = 0;
    int32_t bodyVersion = 0, firmId = 0;
    body->ReadInt(&cursor, &bodyVersion);
    if (bodyVersion > kBodyVersion) return -1;
    body->ReadInt(&cursor, &firmId);
    std::string playerName, firmName;
    CZVChunkNode::ReadString(body, &playerName, &cursor);
    CZVChunkNode::ReadString(body, &firmName, &cursor);
    std::vector<int> removedSales;
    if (bodyVersion >= kBodyVersion) {
        if (ReadIntVectorFromNode(body, &removedSales, &cursor) != 0) return -1;
    }

    // Everything is read into a fresh firm first, so that a damaged node changes nothing.
    CZVLedger ledger(GetDayCounter());
    if (!body->GetChild(0) || ledger.LoadFromNode(body->GetChild(0), defs) != 0) return -1;
    CZVFirm fresh;
    fresh.Reset();
    if (bodyVersion >= kBodyVersion) {
        if (removedSales.size() != fresh.m_trackedGoods.size()) return -1;
        fresh.m_removedSales = removedSales;
        for (size_t i = 0; i < fresh.m_trackedGoods.size(); ++i) {
            const CZVChunkNode* sold = body->GetChild(1 + 2 * i);
            const CZVChunkNode* removed = body->GetChild(2 + 2 * i);
            if (!sold || !removed) return -1;
            if (fresh.m_soldSeries[i]->LoadFromNode(sold) != 0) return -1;
            if (fresh.m_removedSeries[i]->LoadFromNode(removed) != 0) return -1;
        }
    }

    m_colonies = colonies;
    m_facilities = facilities;
    m_ledger = std::move(ledger);
    m_firmId = firmId;
    m_playerName = playerName;
    m_firmName = firmName;
    m_trackedGoods = std::move(fresh.m_trackedGoods);
    m_soldSeries = std::move(fresh.m_soldSeries);
    m_removedSeries = std::move(fresh.m_removedSeries);
    m_removedSales = std::move(fresh.m_removedSales);
    m_balanceSheet.reset();
    m_incomeSet.reset();
    return 0;
}
