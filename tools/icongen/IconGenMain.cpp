// icongen: the application icon in the sizes desktops look for, rendered from the game's own art
// (a survivor facing a zombie) by the engine's icon renderer, headless.
//
//   icongen DIR     writes DIR/<N>.png for every N of kSizes (square, transparent background)

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include <unistd.h>
#include <glm/gtc/matrix_transform.hpp>

#include "app/Launch.h"
#include "engine/base/Log.h"
#include "engine/render/Icons.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/Time.h"

namespace {

constexpr int kSizes[] = {16, 24, 32, 48, 64, 128, 192, 256, 512};
constexpr int kSource = 512;
const char* const kIconName = "ApplicationIcon";

// The average of the source pixels under each target pixel, weighted by how much of each it
// covers, in premultiplied alpha so that the transparent border does not darken the edges.
Engine::Image Shrink(const Engine::Image& source, int size) {
    Engine::Image out(size, size);
    const double scale = static_cast<double>(source.Width) / size;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            double sum[4] = {0, 0, 0, 0}, weight = 0;
            const double x0 = x * scale, x1 = x0 + scale, y0 = y * scale, y1 = y0 + scale;
            for (int sy = static_cast<int>(y0); sy < y1 && sy < source.Height; ++sy) {
                const double wy = std::min<double>(sy + 1, y1) - std::max<double>(sy, y0);
                for (int sx = static_cast<int>(x0); sx < x1 && sx < source.Width; ++sx) {
                    const double w = wy * (std::min<double>(sx + 1, x1) - std::max<double>(sx, x0));
                    const glm::u8vec4 p = source.At(sx, sy);
                    const double a = p.a / 255.0;
                    for (int c = 0; c < 3; ++c) sum[c] += w * p[c] * a;
                    sum[3] += w * p.a;
                    weight += w;
                }
            }
            const double alpha = sum[3] / weight;
            glm::u8vec4 pixel(0);
            if (alpha > 0) {
                for (int c = 0; c < 3; ++c)
                    pixel[c] = static_cast<std::uint8_t>(sum[c] / weight / (alpha / 255.0) + 0.5);
                pixel.a = static_cast<std::uint8_t>(alpha + 0.5);
            }
            out.Set(x, y, pixel);
        }
    }
    return out;
}

void Compose() {
    // A survivor on the left, turned a little towards a zombie on the right.
    const glm::mat4 survivor =
        glm::rotate(glm::translate(glm::mat4(1.0f), {-0.42f, 0, 0}), glm::radians(25.0f), {0, 1, 0});
    const glm::mat4 zombie =
        glm::rotate(glm::translate(glm::mat4(1.0f), {0.42f, 0, 0.2f}), glm::radians(-30.0f), {0, 1, 0});
    Engine::Icons::Compose(kIconName, {{"SurvivorRanger", survivor}, {"ZombieWalker", zombie}},
                           Engine::IconView::Front, kSource);
}

}  // namespace

// Under AddressSanitizer (the asan preset runs this at build time too), Mesa's driver is unloaded
// before the leak checker runs and its allocations read as leaks no suppression can match; the
// GL tests turn leak checking off for the same reason.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: icongen DIR\n";
        return Engine::kExitUsage;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("brindlefort-icongen-" + std::to_string(getpid()));

    bool written = false;
    Engine::LaunchSettings settings;
    settings.Program = "icongen";
    settings.HeadlessRendering = true;
    settings.Setup = [&](Engine::FrameLoop& loop, const Engine::LaunchOptions&) {
        Compose();
        // The icon is drawn during the first frame's render; read it back after the second.
        loop.AddSystem(Engine::Phase::Update, "icongen", [&] {
            if (written || Engine::Time::FrameCount() < 2) return;
            const Engine::Image source = Engine::Icons::Target(kIconName)->ReadPixels();
            for (int size : kSizes) Shrink(source, size).WritePng(folder / (std::to_string(size) + ".png"));
            written = true;
        });
    };
    const std::string dataArgument = "--data-dir=" + data.string();
    const char* arguments[] = {"icongen", "--headless", "--frames", "4", dataArgument.c_str()};
    const int code = Engine::Launch(5, arguments, settings);
    std::error_code error;
    std::filesystem::remove_all(data, error);
    if (code != Engine::kExitOk) return code;
    if (!written) {
        std::cerr << "icongen: the icon was never drawn\n";
        return Engine::kExitFailure;
    }
    return Engine::kExitOk;
}
