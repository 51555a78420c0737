/*
 * Lays out the canvas trees, batches what they draw, and keeps the list against which pointer
 * positions are tested. RunLayout sorts the screen canvases and sends each through Traverse.
 * BuildWorld reuses Traverse for world canvases by pointing _target at the world batch and setting
 * _toCanvas, which also turns off hit entries, draw records and clipping; both members must be put
 * back after each canvas. Install hooks input to the start of the update phase, and drawing comes
 * later in the frame through Render.
 */
#include "engine/ui/UISystem.h"

#include "WorldPass.h"
#include "engine/base/Log.h"
#include "engine/base/ServiceError.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Gui.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "engine/ui/WorldCanvas.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>
#include <stdexcept>

namespace Engine::UI {

UISystem& UISystem::Get() {
    if (!s_current) [[unlikely]]
        ThrowServiceNotRunning("UISystem");
    return *s_current;
}

UISystem::UISystem()
    : _atlas(std::make_unique<TextureAtlas>(1024)),
      _sprites(std::make_unique<SpriteLibrary>(*_atlas)),
      _world(std::make_unique<WorldPass>()) {
    // Throwing here means the destructor does not run for this object, so the running system keeps
    // s_current and its queued labels.
    if (s_current) throw std::logic_error("UISystem: another one is running; one Engine::Services at a time");
    s_current = this;
}

UISystem::~UISystem() {
    Gui::Queue().clear();
    if (s_current == this) s_current = nullptr;
}

// Made at first use, on the same atlas as the sprites, so glyphs and sprites can share a draw
// call.
FontLibrary& UISystem::Fonts() {
    if (!_fonts) _fonts = std::make_unique<FontLibrary>(*_atlas, FontLibrary::DefaultFaces());
    return *_fonts;
}

std::filesystem::path UISystem::DefaultThemePath() { return Resources::ResolvePath("ui/theme.json"); }

void UISystem::LoadTheme(std::optional<std::filesystem::path> jsonPath) {
    _sprites->LoadTheme(jsonPath.value_or(DefaultThemePath()));
    InvalidateAll();
}

// An override wins, then the size of the last Render, then the window. Layout and hit tests
// between frames thus use the size that was last drawn.
glm::vec2 UISystem::ScreenSize() const {
    if (_screenOverride) return *_screenOverride;
    if (_renderedSize) return *_renderedSize;
    return {float(Screen::Width()), float(Screen::Height())};
}

void UISystem::Register(Canvas& canvas) {
    // A canvas listed twice would be laid out and drawn twice.
    for (const Handle<Canvas>& known : _canvases)
        if (known.Get() == &canvas) return;
    _canvases.emplace_back(canvas);
}

void UISystem::Unregister(Canvas& canvas) {
    // Also sweeps out handles whose canvas is already gone.
    std::erase_if(_canvases, [&](const Handle<Canvas>& known) { return !known || known.Get() == &canvas; });
}

// Handles a node's own graphics before its children, so children draw on top and come later in
// _hits. The node must have a RectTransform; children without one are skipped below. `clips` is a
// stack of screen rectangles, innermost last, and is handed back as it came.
void UISystem::Traverse(Transform& node, bool draw, std::vector<Rect>& clips) {
    GameObject& go = node.GetGameObject();
    RectTransform* rt = go.GetComponent<RectTransform>();
    if (VerticalLayoutGroup* group = go.GetComponent<VerticalLayoutGroup>()) group->Arrange(*rt);
    const glm::mat4 toScreen =
        _toCanvas ? *_toCanvas * node.GetLocalToWorldMatrix() : node.GetLocalToWorldMatrix();

    for (const auto& component : go.GetAllComponents()) {
        auto* graphic = dynamic_cast<Graphic*>(component.get());
        if (!graphic || !graphic->IsActiveAndEnabled()) continue;
        ++_stats.Graphics;
        if (draw) graphic->Draw(*_target, *this, toScreen);
        if (draw && !_toCanvas)
            _drawn.push_back({Handle<Graphic>(graphic), toScreen, !clips.empty(),
                              clips.empty() ? Rect{} : clips.back(), _sortingOrder});
        // Recorded on layout-only passes too, so Layout alone is enough to refresh hit testing.
        if (graphic->IsRaycastTarget() && !_toCanvas)
            _hits.push_back(
                {Handle<Graphic>(graphic), toScreen, !clips.empty(), clips.empty() ? Rect{} : clips.back()});
    }

    const bool clip = rt->ClipsChildren() && !_toCanvas;
    if (clip) {
        glm::vec3 c[4];
        rt->GetWorldCorners(c);
        // The clip is the upright box around the four corners: a 100 by 100 rectangle turned by 45
        // degrees clips to about 141 by 141.
        glm::vec2 lo =
            glm::min(glm::min(glm::vec2(c[0]), glm::vec2(c[1])), glm::min(glm::vec2(c[2]), glm::vec2(c[3])));
        glm::vec2 hi =
            glm::max(glm::max(glm::vec2(c[0]), glm::vec2(c[1])), glm::max(glm::vec2(c[2]), glm::vec2(c[3])));
        Rect r = Rect::FromMinMax(lo, hi);
        if (!clips.empty()) {
            glm::vec2 a = glm::max(clips.back().Min(), r.Min());
            // Cut to the enclosing clip. The outer max stops a negative size: a parent spanning 0
            // to 100 and a child spanning 150 to 200 give an empty range at 150.
            r = Rect::FromMinMax(a, glm::max(a, glm::min(clips.back().Max(), r.Max())));
        }
        clips.push_back(r);
        if (draw) _batch.PushClip(r);
    }
    for (Transform* child : node.GetChildren()) {
        GameObject& childObject = child->GetGameObject();
        // ActiveSelf is enough, as the walk has come down through active parents.
        if (!childObject.ActiveSelf()) continue;
        RectTransform* childRect = childObject.GetComponent<RectTransform>();
        if (!childRect) continue;  // Not a UI object: neither it nor its children are drawn.
        // Order matters: the fitter acts first, ApplyLayout then places the child in this
        // rectangle, and the recursion reads the child's finished rectangle.
        if (AspectRatioFitter* fitter = childObject.GetComponent<AspectRatioFitter>())
            fitter->Apply(rt->GetRect());
        childRect->ApplyLayout(rt->GetRect());
        Traverse(*child, draw, clips);
    }
    if (clip) {
        clips.pop_back();
        if (draw) _batch.PopClip();
    }
}

void UISystem::RunLayout(bool draw) {
    _hits.clear();
    // A layout-only pass leaves the last batch and draw records as they were; the hit list is
    // rebuilt either way.
    if (draw) {
        _batch.Clear();
        _stats = {};
        _drawn.clear();
    }
    const glm::vec2 screen = ScreenSize();
    // Later canvases of one sorting order draw on top, like later siblings.
    // Handles: a canvas destroyed without being disabled first (a world reset) reads as gone.
    std::vector<Canvas*> canvases;
    for (const Handle<Canvas>& canvas : _canvases)
        if (Canvas* live = canvas.Get()) canvases.push_back(live);
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->GetSortingOrder() < b->GetSortingOrder();
    });
    std::vector<Rect> clips;
    for (Canvas* canvas : canvases) {
        if (!canvas->IsActiveAndEnabled()) continue;
        // Traverse applies layout to children only, so the root has to be sized from the screen
        // first.
        canvas->UpdateRoot(screen);
        _sortingOrder = canvas->GetSortingOrder();
        Traverse(canvas->GetTransform(), draw, clips);
    }
    // Last, so immediate-mode labels lie over every screen canvas.
    if (draw) DrawGuiLabels();
}

// Draws the queued labels and empties the queue, so a second batch in the same frame has none of
// them. On a screen 720 high, a label at y 10 with height 30 starts at 720 - 10 - 30 = 680 from
// the bottom.
void UISystem::DrawGuiLabels() {
    auto& queue = Gui::Queue();
    if (queue.empty()) return;
    const glm::vec2 screen = ScreenSize();
    FontLibrary& fonts = Fonts();
    for (const Gui::QueuedLabel& label : queue) {
        TextSettings s;
        s.PixelSize = std::max(1, label.style.FontSize);
        s.Alignment = label.style.Alignment;
        s.Wrap = label.style.WordWrap;
        s.RichText = label.style.RichText;
        s.Color = label.style.TextColor;
        s.Box = {label.rect.width, label.rect.height};
        // Immediate-mode rectangles count from the top-left; the batch from the bottom-left.
        const glm::vec2 origin{std::round(label.rect.x),
                               std::round(screen.y - label.rect.y - label.rect.height)};
        TextLayoutResult r = TextLayout::Layout(fonts, _sprites.get(), label.text, s, true);
        for (const TextQuad& q : r.quads)
            _batch.AddQuad({origin.x + q.rect.x, origin.y + q.rect.y, q.rect.width, q.rect.height}, q.uv,
                           float(q.layer), q.color);
    }
    queue.clear();
}

void UISystem::Layout() { RunLayout(false); }

const UIBatch& UISystem::BuildBatch() {
    RunLayout(true);
    _stats.Vertices = int(_batch.Vertices().size());
    _stats.DrawCalls = int(_batch.Commands().size());
    return _batch;
}

int UISystem::Render(glm::ivec2 screenSize) {
    // Stored before the batch is built, because layout reads it through ScreenSize.
    if (!_screenOverride) _renderedSize = glm::vec2(screenSize);
    BuildBatch();
    _stats.DrawCalls = _renderer.Draw(_batch, *_atlas, screenSize.x, screenSize.y);
    return _stats.DrawCalls;
}

std::vector<Graphic*> UISystem::RaycastTargets() const {
    std::vector<Graphic*> out;
    // The entries date from the last layout; a graphic destroyed or disabled since then is left
    // out.
    for (const HitEntry& hit : _hits)
        if (Graphic* g = hit.graphic.Get(); g && g->IsActiveAndEnabled()) out.push_back(g);
    return out;
}

Graphic* UISystem::RaycastGraphic(glm::vec2 p) const {
    // From the back, so the topmost graphic wins. The clip is tested in screen space; the point is
    // then taken into the graphic's own space, which makes rotated and scaled graphics work.
    for (auto it = _hits.rbegin(); it != _hits.rend(); ++it) {
        Graphic* g = it->graphic.Get();
        if (!g || !g->IsActiveAndEnabled()) continue;
        if (it->clipped && !it->clip.Contains(p)) continue;
        glm::vec4 local = glm::inverse(it->toScreen) * glm::vec4(p, 0.0f, 1.0f);
        if (g->HitTest({local.x, local.y})) return g;
    }
    return nullptr;
}

// The events step runs first in the update, so labels queued later in that phase survive until
// drawing. The callbacks capture this system, so the loop must not run them after it is destroyed.
void UISystem::Install(FrameLoop& loop, bool drawWithoutRenderer) {
    loop.AddSystem(
        Phase::Update, "ui.events",
        [this] {
            Gui::Queue().clear();  // Labels are per frame: last frame's were drawn (or not at all).
            _events.ProcessInput();
            _focus.ProcessInput();
        },
        FrameLoop::kOrderFirst);
    if (drawWithoutRenderer)
        loop.AddSystem(
            Phase::Render, "ui.draw", [this] { Render(glm::ivec2(ScreenSize())); }, FrameLoop::kOrderLast);
}

void UISystem::Register(WorldCanvas& canvas) { _world->Register(canvas); }
void UISystem::Unregister(WorldCanvas& canvas) { _world->Unregister(canvas); }
const WorldFrameStats& UISystem::LastWorldStats() const { return _world->Stats(); }

void UISystem::InstallWorldPass(Renderer& renderer) {
    // By name: a second install on the same renderer replaces the first. Nothing of the
    // renderer is kept here, so a renderer may come and go (one per launch in tests).
    renderer.AddCameraPass("ui.world", [this](const CameraPassContext& c) { RenderWorld(c); });
}

// Lays out and meshes every enabled world canvas into the world pass's batch, in canvas units.
void UISystem::BuildWorld(std::int64_t frame) {
    UIBatch& batch = _world->BeginBuild(frame);
    std::vector<WorldCanvas*> canvases;
    for (const Handle<WorldCanvas>& canvas : _world->Canvases())
        if (WorldCanvas* live = canvas.Get(); live && live->IsActiveAndEnabled()) canvases.push_back(live);
    std::vector<Rect> clips;
    for (WorldCanvas* canvas : canvases) {
        // Needed for its inverse below. A canvas with a zero scale on one axis has no inverse and
        // is passed over.
        const glm::mat4& world = canvas->GetTransform().GetLocalToWorldMatrix();
        // Drawn facing the camera: only the tree below the canvas counts, in canvas units.
        if (glm::determinant(glm::mat3(world)) == 0.0f) continue;
        canvas->UpdateRoot();
        // Marks where this canvas's vertices start in the shared batch.
        const int first = int(batch.Vertices().size());
        _target = &batch;
        // Meshed in screen pixels at the canvas's resolution, so texts render their glyphs so.
        const float resolution = canvas->UpdateResolution();
        // Undoes the canvas's world matrix, then scales to pixels: a point 2 units right of the
        // pivot at resolution 4 lands at 8.
        _toCanvas =
            glm::scale(glm::mat4(1.0f), glm::vec3(resolution, resolution, 1.0f)) * glm::inverse(world);
        Traverse(canvas->GetTransform(), true, clips);
        // Put back at once, or the next screen pass would mesh into the world batch in canvas
        // space.
        _toCanvas.reset();
        _target = &_batch;
        WorldEntry entry;
        entry.canvas = canvas;
        entry.anchor = canvas->Anchor();
        // World units per meshed pixel. With world scale 0.01 and resolution 4 it is 0.0025, so
        // the point at 8 pixels ends 0.02 from the anchor, the same as 2 units times 0.01.
        entry.scale = canvas->GetWorldScale() / resolution;
        // Culled by what it draws (a pivot off the middle, a text past its box), not its box.
        float reach = 0.0f;
        // The farthest vertex from the pivot sets the radius: one at (30, 40) gives 50 pixels, or
        // 0.125 world units at scale 0.0025.
        for (std::size_t v = std::size_t(first); v < batch.Vertices().size(); ++v)
            reach = std::max(reach, glm::length(batch.Vertices()[v].position));
        entry.radius = reach * entry.scale;
        // Layer 5 becomes 32, to be matched against a camera's culling mask.
        entry.layerBit = 1u << canvas->GetGameObject().GetLayer();
        entry.firstVertex = first;
        entry.vertexCount = int(batch.Vertices().size()) - first;
        _world->AddEntry(entry);
    }
}

int UISystem::RenderWorld(const CameraPassContext& camera) {
    // The frame's first camera pays for the build; later cameras reuse the batch.
    if (_world->NeedsBuild(camera.Frame)) BuildWorld(camera.Frame);
    return _world->Draw(camera, *_atlas);
}

// Call it while the context is still current. Both renderers make their objects again at their
// next draw.
void UISystem::ReleaseGl() {
    _renderer.ReleaseGl();
    _world->ReleaseGl();
    _atlas->ReleaseGl();
}

// Forgets the world's canvases, input state and screen sizes, but keeps fonts, sprites and GL
// objects for the next world.
void UISystem::Reset() {
    _canvases.clear();
    _world->Reset();
    _hits.clear();
    _drawn.clear();
    _batch.Clear();
    _events.Reset();
    _focus.Reset();
    Gui::Queue().clear();
    _screenOverride.reset();
    _renderedSize.reset();
}

}  // namespace Engine::UI
