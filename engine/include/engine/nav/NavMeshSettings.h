#pragma once
// The settings of a navigation-mesh bake. Agent sizes are in world units (metres); the voxel
// sizes set the precision (and the cost) of the bake.

#include <cstdint>

namespace Engine::Nav {

struct NavMeshSettings {
    float AgentRadius = 0.4f;             // metres; walkable area keeps this far from walls and props
    float AgentHeight = 1.8f;             // metres; minimum headroom
    float AgentMaxClimb = 0.4f;           // metres; steps up to this height are walkable
    float AgentMaxSlope = 45.0f;          // degrees; steeper surfaces are not walkable
    float CellSize = 0.2f;                // metres; horizontal voxel size, about AgentRadius / 2
    float CellHeight = 0.1f;              // metres; vertical voxel size
    float MinRegionArea = 8.0f;           // cells (square root); smaller isolated islands are dropped
    float MergeRegionArea = 20.0f;        // cells (square root); regions smaller than this are merged
    float MaxEdgeLength = 12.0f;          // metres; 0 for no limit
    float MaxSimplificationError = 1.3f;  // cells; how far contours may stray from the voxels
    float DetailSampleDistance = 1.2f;    // metres; taken as at least CellSize
    float DetailSampleMaxError = 0.1f;    // metres

    // A hash of every field, part of the bake cache key.
    std::uint64_t Hash() const;
};

}  // namespace Engine::Nav
