// bench_autoplay: the game played through by its built-in player (--autoplay).
//
//   1. In this process, 36 levels headless, nothing drawn, the simulation pinned to one core,
//      from a data folder whose progress opens every level and holds the cash for the whole
//      shop: the six levels once each, then 30 more in a shuffled order (each level five
//      times). The frame's wall time (mean and p99, goal at most 16.7 ms each; frames over 16.7,
//      50 and 700 ms, goal: none over 50 ms), the time from the level slot's tap (the load
//      state's first frame) to the level's first frame when the level's navigation mesh was not
//      baked (shipped with the assets, or cached; goal: at most 300 ms), the peak resident memory (figure),
//      the resident memory and the heap in use at each level's end (figures) and at the menu between levels,
//      each level gone (goal: once every level has been played, the 30 more add at most 2 % to
//      the resident memory at the menu after the sixth).
//   2. In a new process of this executable (--drawn DIR) on the meshes the first part left, two
//      levels at 1280x720 with every frame drawn on llvmpipe with LP_NUM_THREADS=2: the frame's
//      mean and p99 (figures, no goal; bench_render holds the software rasteriser to its goal at 640x360),
//      and the menu to a level's first frame drawn (goal: at most 300 ms). The game's thread is pinned
//      once the rasteriser's two threads run, so they have cores of their own.
//
// The start-up to the interactive menu is bench_menu's figure.
// Run headless: SDL_VIDEODRIVER=offscreen bench_autoplay.

#include "app/GameLaunch.h"
#include "app/Launch.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/runtime/CommandLine.h"
#include "engine/runtime/FrameLoop.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/config/GameConfig.h"
#include "game/domain/GameModel.h"
#include "support/Goals.h"
#include "support/OneCore.h"
#include "support/Stats.h"

#include <malloc.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double ResidentMb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The heap the process holds in live blocks (not what the allocator keeps for later).
double HeapInUseMb() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

double PeakResidentMb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0.0;
}

std::size_t FilesIn(const std::filesystem::path& folder) {
    std::error_code error;
    std::size_t count = 0;
    for (auto it = std::filesystem::directory_iterator(folder, error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error))
        ++count;
    return count;
}

struct LevelMemory {
    std::string Level;
    double StartMb = 0, EndMb = 0;  // resident
    double EndHeapMb = 0;           // live heap blocks
};

// Memory at the menu, the level before unloaded: before each level's load, and at the run's end.
struct BetweenLevels {
    double ResidentMb = 0, HeapMb = 0;
};

struct RunFigures {
    std::vector<double> FrameMs;
    std::vector<BetweenLevels> Between;
    std::vector<double> CachedLoadMs;  // tap to the level's first frame, navigation mesh cached
    std::vector<double> BakedLoadMs;   // the same with the mesh baked (its first load)
    std::vector<LevelMemory> Levels;
    int LevelsPlayed = 0;
    bool Ended = false;
};

// Plays `levels` levels with the built-in player; `drawn` draws every frame at 1280x720 and pins
// the game's thread to one core after the start (the rasteriser's threads, started with the GL
// context, keep the cores they had). With an `order`, the progress opens every level first and
// the player takes the levels in that order.
RunFigures Play(int levels, bool drawn, const std::filesystem::path& data,
                const std::vector<int>& order = {}) {
    RunFigures figures;
    Engine::LogCapture log;
    std::vector<std::string> args = {"--headless", "--seed",     "1",          "--screensize",
                                     "1280x720",   "--data-dir", data.string()};
    // With an order the bench starts a player of its own, below.
    if (order.empty()) args.insert(args.end(), {"--autoplay", "--levels", std::to_string(levels)});
    Engine::LaunchSettings settings = App::GameLaunchSettings();
    std::vector<std::string_view> views(args.begin(), args.end());
    const Engine::LaunchOptions options =
        Engine::ParseCommandLine(std::span<const std::string_view>(views), settings.CommandLine);
    settings.HeadlessRendering = drawn;
    settings.HeadlessDrawing = drawn;
    std::unique_ptr<Game::Autoplay::AutoplayBot> bot;
    if (!order.empty()) {
        // The game's own set-up without its player; then the progress of one who has killed
        // enough for every level and can buy everything, and a player that follows the order.
        settings.Setup = [setup = settings.Setup, order, levels, &bot](Engine::FrameLoop& loop,
                                                                       const Engine::LaunchOptions& given) {
            const Game::Config::GameConfig config = Game::Config::GameConfig::Load();
            Game::Domain::GameModel progress = Game::Domain::GameModel::Load(config);
            for (const auto& level : config.Levels)
                progress.Enemies = std::max(progress.Enemies, level.EnemiesKilledNeeded);
            // And the cash for the whole shop, so that every level is played through to its end
            // (a level lost early never brings the most zombies it holds at once).
            progress.Cash = std::max(progress.Cash, 10'000'000);
            progress.Save();
            setup(loop, given);
            bot = std::make_unique<Game::Autoplay::AutoplayBot>(
                loop, Game::Autoplay::AutoplaySettings{.Levels = levels, .LevelOrder = order});
        };
        settings.Teardown = [teardown = settings.Teardown, &bot] {
            bot.reset();
            teardown();
        };
    }
    Engine::LaunchSession session(options, settings);
    Engine::FrameLoop& loop = session.Loop();
    if (drawn) std::printf("drawn run: %s\n", Bench::Describe(Bench::PinToOneCore()).c_str());

    // The frame times go into room made and written once before the run, so that the record
    // itself does not add to the memory measured at each level's end (a level is at most 150 s).
    std::vector<float> frameMs(static_cast<std::size_t>(levels) * 9100, 0.0f);
    std::size_t frames = 0;
    // The last load, classed by whether its navigation mesh came from the cache: a bake writes a
    // new file to the cache folder.
    double loadMs = 0;
    bool meshCached = false;
    std::size_t meshFiles = 0;
    Clock::time_point loadStart{};
    bool inLevel = false;
    while (true) {
        // Counted before the frame, untimed: the frame that starts a load may bake its mesh.
        const std::size_t filesBefore = inLevel ? meshFiles : FilesIn(data / "navmesh");
        const auto start = Clock::now();
        const bool more = loop.RunFrame();
        const auto end = Clock::now();
        const float ms = std::chrono::duration<float, std::milli>(end - start).count();
        if (frames < frameMs.size())
            frameMs[frames] = ms;
        else
            frameMs.push_back(ms);
        ++frames;
        for (const Engine::LogCapture::Line& line : log.Lines()) {
            const std::string& text = line.text;
            if (text.find("Change state Game.States.GameLoadLevelState") != std::string::npos) {
                figures.Between.push_back({ResidentMb(), HeapInUseMb()});
                loadStart = start;
                meshFiles = filesBefore;
            } else if (text.find("Change state Game.States.GamePlayState") != std::string::npos) {
                // The load ends with the level's first frame: this one.
                loadMs = std::chrono::duration<double, std::milli>(end - loadStart).count();
                // Shipped with the assets or cached by an earlier load: no bake wrote a file.
                meshCached = FilesIn(data / "navmesh") == meshFiles;
                inLevel = true;
                figures.Levels.push_back({"", ResidentMb(), 0, 0});
            } else if (text.find("Autoplay: level ") != std::string::npos && inLevel) {
                // "Autoplay: level N: ..." names the level that was loaded.
                std::string number = text.substr(text.find("level ") + 6);
                number = number.substr(0, number.find(':'));
                (meshCached ? figures.CachedLoadMs : figures.BakedLoadMs).push_back(loadMs);
                figures.Levels.back().Level = number;
                inLevel = false;
                figures.Levels.back().EndMb = ResidentMb();
                figures.Levels.back().EndHeapMb = HeapInUseMb();
                ++figures.LevelsPlayed;
            }
        }
        log.Clear();  // kept small: its lines would grow the memory being measured
        if (!more) {
            figures.Between.push_back({ResidentMb(), HeapInUseMb()});
            break;
        }
    }
    figures.Ended = session.Finish() == Engine::kExitOk;
    frameMs.resize(frames);
    figures.FrameMs.assign(frameMs.begin(), frameMs.end());
    return figures;
}

double Slowest(const std::vector<double>& ms) { return *std::max_element(ms.begin(), ms.end()); }

// The child's part: two levels drawn, in a process of their own on `data`, whose navigation
// meshes the headless levels left there, so each level starts as it does on a player's later launch.
int DrawnRun(const std::filesystem::path& data) {
    Bench::Goals goals("bench_autoplay");
    const RunFigures drawn = Play(2, true, data);
    const Bench::Summary frames = Bench::Summarise(drawn.FrameMs);
    std::printf(
        "two levels drawn at 1280x720 (llvmpipe, LP_NUM_THREADS=2): %zu frames, mean %.2f ms, p99 %.2f ms, "
        "worst %.1f ms (figures, no goal)\n",
        frames.Count, frames.Mean, frames.P99, frames.Max);
    goals.Exactly("drawn levels played to their end", drawn.LevelsPlayed, 2);
    // The drawn frame's mean and p99 are printed above without a goal: a software rasteriser's
    // frame at this size says how the renderer scales, not what a player's GPU will do.
    if (drawn.CachedLoadMs.empty())
        goals.NotMeasured("menu to a drawn level's first frame, mesh cached", "<= 300 ms",
                          "no load found its navigation mesh cached");
    else
        goals.AtMost("menu to a drawn level's first frame, new process, mesh cached (slowest)",
                     Slowest(drawn.CachedLoadMs), 300, " ms", 1);
    return goals.Finish();
}

// Runs this executable again as the drawn run's child; its lines are echoed and its goals go to
// the same goal file. Returns its exit status (-1 when it could not run to its end).
int DrawnRunInChild(const char* self, const std::filesystem::path& data) {
    const std::string command = "'" + std::string(self) + "' --drawn '" + data.string() + "'";
    std::fflush(stdout);
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) std::fputs(line, stdout);
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

int main(int argc, char** argv) {
    // Before any GL context: Mesa reads it when the rasteriser starts.
    setenv("LP_NUM_THREADS", "2", 1);
    if (argc == 3 && std::string_view(argv[1]) == "--drawn") return DrawnRun(argv[2]);
    Bench::Goals goals("bench_autoplay");
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("bench-autoplay-" + std::to_string(getpid()));
    std::filesystem::remove_all(data);

    // 1. Every level, then 30 more, on one core, nothing drawn. The cores allowed before are the child's.
    cpu_set_t allowed;
    const bool haveAllowed = sched_getaffinity(0, sizeof(allowed), &allowed) == 0;
    const Bench::PinnedCore pinned = Bench::PinToOneCore();
    std::printf("bench_autoplay: %s\n", Bench::Describe(pinned).c_str());
    const double rssStart = ResidentMb();
    // Every level once, then five rounds of the six in a shuffled order.
    std::vector<int> order = {1, 2, 3, 4, 5, 6};
    std::minstd_rand shuffle(7);
    for (int round = 0; round < 5; ++round) {
        std::vector<int> levels = {1, 2, 3, 4, 5, 6};
        std::shuffle(levels.begin(), levels.end(), shuffle);
        order.insert(order.end(), levels.begin(), levels.end());
    }
    const RunFigures headless = Play(static_cast<int>(order.size()), false, data / "headless", order);
    const Bench::Summary frames = Bench::Summarise(headless.FrameMs);
    auto over = [&](double ms) {
        return std::count_if(headless.FrameMs.begin(), headless.FrameMs.end(),
                             [ms](double f) { return f > ms; });
    };
    std::printf(
        "%zu levels: %zu frames, mean %.3f ms (goal <= 16.7), median %.3f ms (figure, no goal), p99 %.3f "
        "ms (goal <= 16.7), worst %.1f ms (figure, no goal)\n",
        order.size(), frames.Count, frames.Mean, frames.Median, frames.P99, frames.Max);
    std::printf(
        "frames over 16.7 ms: %ld (figure, no goal), over 50 ms: %ld (goal 0), over 700 ms: %ld (goal 0)\n",
        static_cast<long>(over(16.7)), static_cast<long>(over(50)), static_cast<long>(over(700)));
    std::printf("resident memory: %.1f MB before the run, peak %.1f MB (figures, no goal)\n", rssStart,
                PeakResidentMb());
    for (std::size_t i = 0; i < headless.Levels.size(); ++i)
        std::printf(
            "  level run %2zu (level %s): resident %.1f MB at its start, %.1f MB at its end; heap in use at "
            "its "
            "end %.2f MB (figures, no goal)\n",
            i + 1, headless.Levels[i].Level.c_str(), headless.Levels[i].StartMb, headless.Levels[i].EndMb,
            headless.Levels[i].EndHeapMb);
    goals.Exactly("levels played to their end", headless.LevelsPlayed, static_cast<long long>(order.size()));
    // The player took the order: each level came when it was due.
    int outOfOrder = 0;
    for (std::size_t i = 0; i < headless.Levels.size() && i < order.size(); ++i)
        outOfOrder += headless.Levels[i].Level != std::to_string(order[i]);
    goals.Exactly("levels played out of the given order", outOfOrder, 0);
    goals.Exactly("the run ended cleanly", headless.Ended ? 1 : 0, 1);
    goals.AtMost("frame time mean, one core", frames.Mean, 16.7, " ms", 3);
    goals.AtMost("frame time p99, one core", frames.P99, 16.7, " ms", 3);
    goals.Exactly("frames over 50 ms", over(50), 0);
    goals.Exactly("frames over 700 ms", over(700), 0);
    if (headless.CachedLoadMs.empty())
        goals.NotMeasured("menu to a level's first frame, mesh cached", "<= 300 ms",
                          "no load found its navigation mesh cached");
    else
        goals.AtMost("menu to a level's first frame, mesh cached (slowest)", Slowest(headless.CachedLoadMs),
                     300, " ms", 1);
    if (!headless.BakedLoadMs.empty())
        std::printf("menu to a level's first frame, mesh baked (slowest; figure, no goal): %.1f ms\n",
                    Slowest(headless.BakedLoadMs));
    // Each level brings its models the first time it is played; once all six have been, the
    // content is in and more levels in any order must not add to it. Measured at the menu, each
    // level gone (before the next one's load, and at the end).
    constexpr std::size_t kAllOnce = 6;
    const auto& between = headless.Between;
    for (std::size_t i = 0; i < between.size(); ++i)
        std::printf(
            "  at the menu after %2zu levels: resident %.1f MB, heap in use %.2f MB (figures, no goal)\n", i,
            between[i].ResidentMb, between[i].HeapMb);
    if (between.size() > kAllOnce + 1 && between[kAllOnce].ResidentMb > 0) {
        const double base = between[kAllOnce].ResidentMb;
        double added = 0;
        for (std::size_t i = kAllOnce + 1; i < between.size(); ++i)
            added = std::max(added, (between[i].ResidentMb / base - 1.0) * 100.0);
        std::printf(
            "resident memory at the menu after the six levels %.1f MB; the most the %zu later levels add: "
            "%.2f %% "
            "(goal <= 2)\n",
            base, between.size() - kAllOnce - 1, added);
        goals.AtMost("resident memory after 7..36 levels over after the six (each played once)", added, 2.0,
                     " %", 2);
    } else {
        goals.NotMeasured("resident memory after 7..36 levels over after the six", "<= 2 %",
                          "fewer than seven levels played");
    }
    const int status = goals.Finish();

    // 2. Every frame drawn, in a new process started on the navigation meshes baked above.
    std::filesystem::create_directories(data / "drawn");
    if (std::filesystem::exists(data / "headless" / "navmesh"))
        std::filesystem::copy(data / "headless" / "navmesh", data / "drawn" / "navmesh",
                              std::filesystem::copy_options::recursive);
    if (haveAllowed) sched_setaffinity(0, sizeof(allowed), &allowed);
    const int drawnStatus = DrawnRunInChild(argv[0], data / "drawn");
    if (drawnStatus < 0) {
        Bench::Goals child("bench_autoplay");
        child.NotMeasured("the drawn run", "runs to its end", "its process failed");
        child.Finish();
    }
    if (status == 0 && drawnStatus == 0)
        std::filesystem::remove_all(data);
    else
        std::printf("bench_autoplay: the runs' logs are kept in %s\n", data.string().c_str());
    return status != 0 || drawnStatus != 0 ? 1 : 0;
}
