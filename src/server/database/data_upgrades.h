#pragma once
// Brings the stored data of an older database up to the current data version.
// The version reached is kept in ServerSetup.dataVersion; each step runs once.
#include <cstdint>
#include <vector>

class dbDatabase;

// The data version that the steps below lead to.
constexpr int16_t currentDataVersion = 12;

// The step numbers, in the order they apply (there are no steps 6, 8, 11).
const std::vector<int16_t>& dataUpgradeSteps();

// Runs, in order, every step above the stored data version, in the calling
// thread's write transaction (begun when none is open); the caller commits,
// or rolls back when this raises, so a failed upgrade stores nothing. Each
// step records its number before it does its work. Returns the steps run;
// none without a settings row or at the current version or above.
std::vector<int16_t> applyDataUpgrades(dbDatabase& db);
