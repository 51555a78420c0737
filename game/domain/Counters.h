#pragma once
// Adding to the progress's counters (cash, kills, and the level's own): they saturate at the
// largest int instead of wrapping into negatives, which would lock every level and show debt.
//
//   Counters::Add(model.CashLvl, enemy.Reward);   // never past kMax

#include <limits>

namespace Game::Domain::Counters {

inline constexpr int kMax = std::numeric_limits<int>::max();

// counter += amount for amount >= 0, stopping at kMax. (Prices are taken off where the cash
// covers them, never here.)
constexpr void Add(int& counter, int amount) {
    if (amount <= 0) return;
    counter = counter > kMax - amount ? kMax : counter + amount;
}

}  // namespace Game::Domain::Counters
