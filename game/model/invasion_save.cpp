// The invasion's save node: the route and the armies' positions in the data part, the
// hero, the evil army and every garrison as child nodes. The level tables and the day's
// events are not saved.
#include <cmath>

#include "game/model/chunk_node.h"
#include "game/model/invasion.h"

std::unique_ptr<CZVChunkNode> CZVInvasion::SaveToNode() const
{
    const int n = int(m_stops.size());
    auto node = std::make_unique<CZVChunkNode>(kFixedDataSize + CZVInvasionStop::kRecordSize * n);
    int cursor = 0;
    node->WriteInt(&cursor, kVersion);
    node->WriteInt(&cursor, m_lastColony);
    node->WriteInt(&cursor, m_heroStop);
    node->WriteInt(&cursor, m_evilStop);
    node->WriteDouble(&cursor, m_heroProgress);
    node->WriteDouble(&cursor, m_evilProgress);
    node->WriteInt(&cursor, m_heroWait);
    node->WriteInt(&cursor, m_evilWait);
    node->WriteInt(&cursor, m_sealed * 2 + m_finished);
    node->WriteInt(&cursor, n);
    for (const auto& s : m_stops) {
        node->WriteInt(&cursor, s->nationId);
        node->WriteInt(&cursor, s->colonyId);
        node->WriteInt(&cursor, s->levelValue);
        node->WriteInt(&cursor, s->legLength);
        node->WriteInt(&cursor, s->gearAttack);
        node->WriteInt(&cursor, s->gearDefence);
        node->WriteInt(&cursor, s->heroSide);
    }
    node->AddChild(m_hero.SaveToNode());
    node->AddChild(m_evil.SaveToNode());
    for (const auto& s : m_stops) node->AddChild(s->garrison.SaveToNode());
    return node;
}

int CZVInvasion::LoadFromNode(const CZVChunkNode* node)
{
    if (!node || node->GetDataLength() < kFixedDataSize) return -1;
    int cursor = 0;
    int32_t version = 0, lastColony = -1, heroStop = 0, evilStop = -1, heroWait = 0, evilWait = 0, flags = 0, n = 0;
    double heroProgress = 0.0, evilProgress = 0.0;
    node->ReadInt(&cursor, &version);
    if (version > kVersion) return -1;
    node->ReadInt(&cursor, &lastColony);
    node->ReadInt(&cursor, &heroStop);
    node->ReadInt(&cursor, &evilStop);
    node->ReadDouble(&cursor, &heroProgress);
    node->ReadDouble(&cursor, &evilProgress);
    node->ReadInt(&cursor, &heroWait);
    node->ReadInt(&cursor, &evilWait);
    node->ReadInt(&cursor, &flags);
    node->ReadInt(&cursor, &n);
    if (n < 0 || int64_t(n) * CZVInvasionStop::kRecordSize > node->GetDataLength() - cursor) return -1;
    if (node->GetChildCount() < size_t(n) + 2) return -1;
    if (heroStop < -2 || heroStop >= (n > 0 ? n : 1) || evilStop < -1 || evilStop >= n) return -1;
    // The rests count down from kRestWait; anything else would count on for ever.
    if (heroWait < 0 || heroWait > kRestWait || evilWait < 0 || evilWait > kRestWait) return -1;
    auto unit = [](double v) { return std::isfinite(v) && v >= 0.0 && v <= 1.0; };
    if (!unit(heroProgress) || !unit(evilProgress)) return -1;

    std::vector<std::unique_ptr<CZVInvasionStop>> stops;
    for (int i = 0; i < n; ++i) {
        auto s = std::make_unique<CZVInvasionStop>();
        int32_t heroSide = 0;
        node->ReadInt(&cursor, &s->nationId);
        node->ReadInt(&cursor, &s->colonyId);
        node->ReadInt(&cursor, &s->levelValue);
        node->ReadInt(&cursor, &s->legLength);
        node->ReadInt(&cursor, &s->gearAttack);
        node->ReadInt(&cursor, &s->gearDefence);
        node->ReadInt(&cursor, &heroSide);
        s->heroSide = heroSide ? 1 : 0;
        if (s->garrison.LoadFromNode(node->GetChild(size_t(i) + 2)) != 0) return -1;
        stops.push_back(std::move(s));
    }
    CZVForce hero, evil;
    if (hero.LoadFromNode(node->GetChild(0)) != 0 || evil.LoadFromNode(node->GetChild(1)) != 0) return -1;

    Reset();
    LoadTables();
    m_stops = std::move(stops);
    m_hero = hero;
    m_evil = evil;
    m_lastColony = lastColony;
    m_heroStop = heroStop;
    m_evilStop = evilStop;
    m_heroProgress = heroProgress;
    m_evilProgress = evilProgress;
    m_heroWait = heroWait;
    m_evilWait = evilWait;
    m_sealed = (flags & 2) ? 1 : 0;
    m_finished = (flags & 1) ? 1 : 0;
    return 0;
}
