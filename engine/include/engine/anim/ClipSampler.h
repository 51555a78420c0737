#pragma once
// Samples an animation clip at a time into a local pose: linear for translations and scales,
// spherical (shortest way) for rotations, step tracks held. A cursor per track remembers the
// last key, so playing forward costs one comparison per track instead of a search.

#include "engine/anim/Skeleton.h"

#include <cstdint>
#include <span>

namespace Engine::Anim {

// Where each track of one channel was last found. Zeroed cursors are always valid.
struct ChannelCursor {
    std::uint16_t Translation = 0;
    std::uint16_t Rotation = 0;
    std::uint16_t Scale = 0;
};

// Maps a play time to clip time: wrapped into [0, Duration) when looping, else clamped to
// [0, Duration].
float ClipTime(const AnimationClip& clip, float time, bool loop);

// Writes the clip's value at clipTime (already wrapped or clamped) into pose for every node it
// animates; other nodes are left as they are. cursors is Channels.size() long. Before the first
// key a track holds its first value, after the last its last.
void SampleClip(const AnimationClip& clip, float clipTime, std::span<NodeTransform> pose,
                std::span<ChannelCursor> cursors);

// Same without cursors (tools, tests, one-off evaluation).
void SampleClip(const AnimationClip& clip, float clipTime, std::span<NodeTransform> pose);

}  // namespace Engine::Anim
