#pragma once
// Numbers as players read them: whole counts with their thousands set apart ("12 450"), and
// stat values in the shortest decimal form of a float ("15", "1.5", "0.25").

#include <string>

namespace Game::UI {

// Groups of three digits separated by a space, in every language: 12450 reads "12 450".
std::string GroupDigits(long long value);

// The shortest text that reads back as the same float: 15 reads "15", 1.6f reads "1.6".
std::string ShortFloat(float value);

}  // namespace Game::UI
