// The transaction codes the game posts. Each is a row of the "transactiondata" table,
// which decides the accounts it debits and credits.
#pragma once

enum CZVTransactionCode : int {
  kTransactionOpeningCapital = 0,
  kTransactionFacilityPurchase = 8,
  kTransactionFacilityBookValue = 12,
  kTransactionConstructionCost = 13,  // construction, removal and demolition cost
  kTransactionSales = 19,
  kTransactionCostOfSales = 20,
  kTransactionPurchases = 22,
  kTransactionOtherCost = 23,  // other costs and stock written off
  kTransactionUpkeep = 25,
  kTransactionBreakSeal = 33,
};
