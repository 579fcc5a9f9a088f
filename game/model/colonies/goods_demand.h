// How many units of a goods a colony takes from a market each day.
#pragma once

class CZVGoodsType;

// By the goods' flags, tested in this order:
//   0x100 fixed demand:     20 whatever the colony
//   0x04/0x08 weapon/armour: when the level value reaches the goods' level threshold,
//                           2 x population where the evil army stands in the nation
//                           (state -1), the population (state 0), a quarter of it where
//                           the hero holds the nation (state 1); else 0
//   0x20:                   the population where the hero holds the nation, else 0
//   0x10:                   the population
//   otherwise (or no goods): 0
int AdjustDemand(const CZVGoodsType* goods, int nationState, int population, int levelValue);
