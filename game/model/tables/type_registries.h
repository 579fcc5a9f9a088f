#pragma once
// The six type registries built together, in the order the game builds them: land,
// transport, buildings, pictograms, goods, facility types.

// Loads every registry from its program-wide table. True when the goods and the
// facility types were taken: those two tables fail whole, leaving their registries
// empty; the other four load what they can.
bool LoadTypeRegistries();
