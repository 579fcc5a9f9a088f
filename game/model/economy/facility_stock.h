// Units of one goods on hand and the money tied up in them: a facility's product, one
// input of a processing facility. Goods come in as a day's shipment over a trade link
// and leave at a cost per unit.
#pragma once

#include "game/model/base/economy_math.h"
#include "game/model/economy/trade_link.h"

struct CZVStock {
  int units = 0;
  int value = 0;

  // Value / units, truncated; 0 without units.
  int AverageCost() const { return ::AverageCost(value, units); }
  // Takes in the link's shipment of the day; the amount paid for it.
  int Receive(const CZVTradeLink& link) { return ReceiveShipment(link, &units, &value); }
  // Units leave, each taking unitCost of the value.
  void Take(int count, int unitCost) {
    value = EconSub(value, EconMul(count, unitCost));
    units = EconSub(units, count);
  }

  // The shipped units are added to *units and their price, the link's unit price plus
  // its transport cost per unit, to *value; the amount paid. For stocks kept apart from
  // their values (a market's per-goods vectors).
  static int ReceiveShipment(const CZVTradeLink& link, int* units, int* value) {
    const int amount = EconMul(link.shipped, EconAdd(link.transportCost, link.unitPrice));
    *units = EconAdd(*units, link.shipped);
    *value = EconAdd(*value, amount);
    return amount;
  }
};
