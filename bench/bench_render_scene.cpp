// Sprites through the engine: N scene objects with sprite renderers, collected, sorted and
// batched by the render system inside World::Frame, against a raw loop that projects the same
// sprites from a plain array of matrices into the same vertex layout. The CPU pair needs no GL
// (the render system's build, as a headless run does it); the GPU pair adds upload and draw on
// SDL's offscreen driver, ending each frame with glFinish.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/raw_sprites.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/gl.h"
#include "engine/scene_render/camera.h"
#include "engine/scene_render/render_system.h"
#include "engine/scene_render/sprite_renderer.h"

namespace {

constexpr glm::ivec2 kViewport = bench::kRawViewport;

eng::DesktopWindow* SceneWindow() {
    return bench::OffscreenWindow();
}

struct Scene {
    bench::TestArt art{"scene"};
    std::unique_ptr<eng::World> world;
    std::vector<eng::SpriteRenderer*> renderers;
    std::vector<glm::mat4> matrices;  // the raw loop's copy of the same transforms
    std::vector<eng::Vertex> vertices;

    Scene(int n, bool gpu) {
        eng::Input::SetScreenSize(kViewport.x, kViewport.y);
        world = std::make_unique<eng::World>();
        auto& render = world->System<eng::RenderSystem>();
        render.UseGpu(gpu);
        render.SetLayers(eng::SortingLayers({"Default", "Character", "BodyPart"}));
        for (const eng::Image& image : art.images)
            render.GetRenderer().Preload(image);
        world->CreateObject("Main Camera")->AddComponent<eng::Camera>();
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> x(-2.8f, 2.8f), z(-5.0f, 5.0f), h(0.0f, 2.0f),
            turn(0.0f, 360.0f);
        const char* layers[] = {"Default", "Character", "BodyPart"};
        for (int i = 0; i < n; ++i) {
            eng::GameObject* o = world->CreateObject("sprite");
            o->GetTransform().SetPosition({x(rng), h(rng), z(rng)});
            o->GetTransform().SetEulerAngles({90.0f, turn(rng), 0.0f});
            auto* s = o->AddComponent<eng::SpriteRenderer>();
            s->SetSprite(&art.sprites[static_cast<size_t>(i % 8)]);
            s->SetSortingLayerName(layers[rng() % 3]);
            s->SetOrderInLayer(static_cast<int>(rng() % 5));
            renderers.push_back(s);
            matrices.push_back(o->GetTransform().LocalToWorld());
        }
        world->Frame(1.0f / 60.0f);  // packs the atlas and, with a GPU, makes the GL objects
    }
    ~Scene() {
        world->System<eng::RenderSystem>().GetRenderer().ReleaseGpu();
        world.reset();
    }
    eng::Renderer& Renderer() { return world->System<eng::RenderSystem>().GetRenderer(); }

    void EngineFrame(bool gpu) {
        world->Frame(1.0f / 60.0f);
        if (gpu) glFinish();
    }

    // The least a frame can do: project each sprite into the vertex buffer as it comes.
    void RawFrame(bool gpu) {
        const eng::TextureAtlas& atlas = Renderer().Atlas();
        vertices.resize(matrices.size() * 4);
        eng::Vertex* v = vertices.data();
        for (size_t i = 0; i < matrices.size(); ++i)
            bench::RawQuad(atlas, *renderers[i]->GetSprite(), matrices[i], v);
        benchmark::DoNotOptimize(vertices.data());
        if (gpu) bench::DrawRaw(Renderer(), vertices);
    }
};

// The engine and the raw loop in turns under the same conditions; reports both frame times,
// their ratio, and the batches (draw calls) the engine's frame needs.
void RunPair(benchmark::State& state, bool gpu) {
    if (gpu && !SceneWindow()) {
        state.SkipWithError("no GL context from SDL's offscreen driver");
        return;
    }
    Scene scene(static_cast<int>(state.range(0)), gpu);
    bench::TimeAgainstRaw(
        state, "engine", [&] { scene.EngineFrame(gpu); }, [&] { scene.RawFrame(gpu); });
    const eng::FrameStats& stats = scene.Renderer().Stats();
    state.counters["batches"] = stats.batches;
    state.counters["draw_calls"] = gpu ? stats.drawCalls : stats.batches;
}

void BM_SceneSpritesCpu(benchmark::State& state) {
    RunPair(state, false);
}
void BM_SceneSpritesGpu(benchmark::State& state) {
    RunPair(state, true);
}

BENCHMARK(BM_SceneSpritesCpu)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneSpritesGpu)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
