// The books in the save tree:
//   ledger node: version; one child, the books node
//   books node:  past-journal count P, period count K, balance-record count A and the A
//                account ids in ascending order; children: the running journal, the P
//                past journals (oldest first), the A balance records, the K periods
// The live pair of the running week is rebuilt on request and not saved.
#include "game/model/ledger.h"

#include "game/model/chunk_node.h"
#include "game/model/csv_table.h"
#include "game/model/data_tables.h"

std::unique_ptr<CZVChunkNode> CZVLedger::SaveToNode() const
{
    auto books = std::make_unique<CZVChunkNode>(int(12 + 4 * m_balances.size()));
    int cursor = 0;
    books->WriteInt(&cursor, int32_t(m_pastJournals.size()));
    books->WriteInt(&cursor, int32_t(m_periods.size()));
    books->WriteInt(&cursor, int32_t(m_balances.size()));
    for (const auto& item : m_balances) books->WriteInt(&cursor, item.first);

    if (books->AddChild(SaveJournalToNode(m_journal)) != 0) return nullptr;
    for (const CZVJournal& journal : m_pastJournals)
        if (books->AddChild(SaveJournalToNode(journal)) != 0) return nullptr;
    for (const auto& item : m_balances)
        if (books->AddChild(item.second.SaveToNode()) != 0) return nullptr;
    for (const auto& period : m_periods)
        if (books->AddChild(period->SaveToNode()) != 0) return nullptr;

    auto ledger = std::make_unique<CZVChunkNode>(4);
    cursor = 0;
    ledger->WriteInt(&cursor, kVersion);
    if (ledger->AddChild(std::move(books)) != 0) return nullptr;
    return ledger;
}

int CZVLedger::LoadFromNode(const CZVChunkNode* node, const CZVAccountDefs& defs)
{
    static const CZVCsvTable empty;
    const CZVCsvTable* table = FindDataTable("transactiondata");
    return LoadFromNode(node, defs, table ? *table : empty);
}

int CZVLedger::LoadFromNode(const CZVChunkNode* node, const CZVAccountDefs& defs, const CZVCsvTable& transactions)
{
    if (!node) return -1;
    int cursor = 0;
    int32_t version = 0;
    node->ReadInt(&cursor, &version);
    if (version > kVersion) return -1;
    const CZVChunkNode* books = node->GetChild(0);
    if (!books) return -1;

    // Everything is read into fresh books, which replace these only when complete.
    CZVLedger loaded(m_day);
    loaded.LoadTransactions(transactions);
    loaded.InitAccounts(defs);

    cursor = 0;
    int32_t pastCount = 0, periodCount = 0, accountCount = 0;
    books->ReadInt(&cursor, &pastCount);
    books->ReadInt(&cursor, &periodCount);
    books->ReadInt(&cursor, &accountCount);
    if (pastCount < 0 || periodCount < 0 || accountCount < 0) return -1;
    if (int64_t(accountCount) > (int64_t(books->GetDataLength()) - cursor) / 4) return -1;
    const int64_t children = 1 + int64_t(pastCount) + accountCount + periodCount;
    if (children > int64_t(books->GetChildCount())) return -1;

    size_t child = 0;
    if (LoadJournalFromNode(books->GetChild(child++), &loaded.m_journal) != 0) return -1;
    loaded.m_pastJournals.resize(size_t(pastCount));
    for (CZVJournal& journal : loaded.m_pastJournals)
        if (LoadJournalFromNode(books->GetChild(child++), &journal) != 0) return -1;

    for (int32_t i = 0; i < accountCount; ++i) {
        int32_t id = 0;
        books->ReadInt(&cursor, &id);
        CZVAccountBalance record;
        if (record.LoadFromNode(books->GetChild(child++)) != 0) return -1;
        // A record filed under another account's id, or a second record for an account,
        // would post to the wrong balance.
        if (record.GetAccountId() != id) return -1;
        if (!loaded.m_balances.emplace(id, std::move(record)).second) return -1;
    }

    // Started books hold one record for every account of the chart, with the chart's
    // sign: a missing cash record would make every posting fail, a wrong sign would
    // turn the balances over.
    if (!loaded.m_balances.empty()) {
        if (loaded.m_balances.size() != loaded.m_chart->GetAccounts().size()) return -1;
        for (const auto& item : loaded.m_balances) {
            const CZVAccount* account = loaded.m_chart->Find(item.first);
            if (!account || account->GetSign() != item.second.GetSign()) return -1;
        }
    }

    for (int32_t i = 0; i < periodCount; ++i) {
        std::unique_ptr<CZVPeriod> period = CZVPeriod::LoadFromNode(books->GetChild(child++), loaded.m_chart);
        if (!period) return -1;
        loaded.m_periods.push_back(std::move(period));
    }

    *this = std::move(loaded);
    return 0;
}
