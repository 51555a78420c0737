#include "engine/anim/ClipSampler.h"

#include <cmath>

namespace Engine::Anim {

namespace {

// The key k with Times[k] <= t < Times[k + 1], starting from the cursor: forward play moves it
// by at most a step or two; a jump back (a loop wrapped, a new start) restarts from 0.
std::size_t FindKey(const std::vector<float>& times, float t, std::uint16_t& cursor) {
    const std::size_t n = times.size();
    std::size_t k = cursor;
    if (k >= n || times[k] > t) k = 0;
    while (k + 1 < n && times[k + 1] <= t) ++k;
    cursor = static_cast<std::uint16_t>(k < 0xffff ? k : 0);
    return k;
}

// Interpolation factor between key k and k + 1, or -1 when t is at or past the last key or
// before the first (hold a value).
float Factor(const std::vector<float>& times, std::size_t k, float t) {
    if (k + 1 >= times.size() || t <= times[k]) return -1.0f;
    const float span = times[k + 1] - times[k];
    return span > 0.0f ? (t - times[k]) / span : 1.0f;
}

glm::vec3 Sample(const KeyTrack<glm::vec3>& track, float t, std::uint16_t& cursor) {
    const std::size_t k = FindKey(track.Times, t, cursor);
    const float f = track.Step ? -1.0f : Factor(track.Times, k, t);
    if (f < 0.0f) return track.Values[k];
    return glm::mix(track.Values[k], track.Values[k + 1], f);
}

glm::quat Slerp(const glm::quat& a, glm::quat b, float f) {
    float d = glm::dot(a, b);
    if (d < 0.0f) {  // the shorter way round
        b = -b;
        d = -d;
    }
    if (d > 0.9995f)  // nearly equal: the arc is a line and acos loses precision
        return glm::normalize(glm::quat(a.w + (b.w - a.w) * f, a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f,
                                        a.z + (b.z - a.z) * f));
    const float angle = std::acos(d);
    const float s = 1.0f / std::sin(angle);
    const float wa = std::sin((1.0f - f) * angle) * s, wb = std::sin(f * angle) * s;
    return glm::quat(a.w * wa + b.w * wb, a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb);
}

glm::quat Sample(const KeyTrack<glm::quat>& track, float t, std::uint16_t& cursor) {
    const std::size_t k = FindKey(track.Times, t, cursor);
    const float f = track.Step ? -1.0f : Factor(track.Times, k, t);
    if (f < 0.0f) return track.Values[k];
    return Slerp(track.Values[k], track.Values[k + 1], f);
}

}  // namespace

float ClipTime(const AnimationClip& clip, float time, bool loop) {
    if (clip.Duration <= 0.0f) return 0.0f;
    if (loop) {
        float t = std::fmod(time, clip.Duration);
        if (t < 0.0f) t += clip.Duration;
        return t;
    }
    return time < 0.0f ? 0.0f : (time > clip.Duration ? clip.Duration : time);
}

void SampleClip(const AnimationClip& clip, float clipTime, std::span<NodeTransform> pose,
                std::span<ChannelCursor> cursors) {
    for (std::size_t c = 0; c < clip.Channels.size(); ++c) {
        const NodeChannel& ch = clip.Channels[c];
        NodeTransform& out = pose[static_cast<std::size_t>(ch.Node)];
        ChannelCursor& cursor = cursors[c];
        if (!ch.Translation.Empty()) out.Translation = Sample(ch.Translation, clipTime, cursor.Translation);
        if (!ch.Rotation.Empty()) out.Rotation = Sample(ch.Rotation, clipTime, cursor.Rotation);
        if (!ch.Scale.Empty()) out.Scale = Sample(ch.Scale, clipTime, cursor.Scale);
    }
}

void SampleClip(const AnimationClip& clip, float clipTime, std::span<NodeTransform> pose) {
    ChannelCursor cursor;
    for (std::size_t c = 0; c < clip.Channels.size(); ++c) {
        cursor = {};
        const NodeChannel& ch = clip.Channels[c];
        NodeTransform& out = pose[static_cast<std::size_t>(ch.Node)];
        if (!ch.Translation.Empty()) out.Translation = Sample(ch.Translation, clipTime, cursor.Translation);
        if (!ch.Rotation.Empty()) out.Rotation = Sample(ch.Rotation, clipTime, cursor.Rotation);
        if (!ch.Scale.Empty()) out.Scale = Sample(ch.Scale, clipTime, cursor.Scale);
    }
}

}  // namespace Engine::Anim
