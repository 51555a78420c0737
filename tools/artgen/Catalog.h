#pragma once
// Every model the generator writes, by family. Names and node names are listed in ArtGenMain.cpp.

#include "ArtModel.h"

#include <vector>

namespace ArtGen {

std::vector<ArtModel> BuildSurvivors();
std::vector<ArtModel> BuildZombies();
std::vector<ArtModel> BuildWeapons();  // the guns and the bullets
std::vector<ArtModel> BuildProps();

}  // namespace ArtGen
