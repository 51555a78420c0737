// bench_autoplay: the game played through by its built-in player (--autoplay).
//
//   1. In this process, ten levels headless, nothing drawn, the simulation pinned to one core,
//      from a fresh data folder: the frame's wall time (mean and p99, goal at most 16.7 ms each;
//      frames over 16.7, 50 and 700 ms, goal: none over 50 ms), the time from the level slot's
//      tap (the load state's first frame) to the level's first frame when the level's navigation
//      mesh came from the cache (goal: at most 300 ms), the peak resident memory (printed), and
//      the resident memory at the start and end of each level (goals: the ends of levels 2..10
//      within 2 % of the first level's end; a level played again within 2 % of its first run).
//   2. In a new process of this executable (--drawn DIR) on the meshes the first part baked, two
//      levels at 1280x720 with every frame drawn on llvmpipe with LP_NUM_THREADS=2: the frame's
//      mean and p99 (printed; bench_render holds the software rasteriser to its goal at 640x360),
//      and the menu to a level's first frame drawn (goal: at most 300 ms). The game's thread is pinned
//      once the rasteriser's two threads run, so they have cores of their own.
//
// The start-up to the interactive menu is bench_menu's figure.
// Run headless: SDL_VIDEODRIVER=offscreen bench_autoplay.

#include "app/GameLaunch.h"
#include "app/Launch.h"
#include "engine/base/Log.h"
#include "engine/runtime/CommandLine.h"
#include "engine/runtime/FrameLoop.h"
#include "game/settings/GameSettings.h"
#include "support/Goals.h"
#include "support/OneCore.h"
#include "support/Stats.h"

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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
    double StartMb = 0, EndMb = 0;
};

struct RunFigures {
    std::vector<double> FrameMs;
    std::vector<double> CachedLoadMs;  // tap to the level's first frame, navigation mesh cached
    std::vector<double> BakedLoadMs;   // the same with the mesh baked (its first load)
    std::vector<LevelMemory> Levels;
    int LevelsPlayed = 0;
    bool Ended = false;
};

// Plays `levels` levels with the built-in player; `drawn` draws every frame at 1280x720 and pins
// the game's thread to one core after the start (the rasteriser's threads, started with the GL
// context, keep the cores they had).
RunFigures Play(int levels, bool drawn, const std::filesystem::path& data) {
    RunFigures figures;
    Engine::LogCapture log;
    Game::Settings::GameSettings::CloseDefault();
    const std::string count = std::to_string(levels);
    std::vector<std::string> args = {"--headless", "--autoplay",   "--levels", count,        "--seed",
                                     "1",          "--screensize", "1280x720", "--data-dir", data.string()};
    std::vector<std::string_view> views(args.begin(), args.end());
    const Engine::LaunchOptions options = Engine::ParseCommandLine(std::span<const std::string_view>(views));
    Engine::LaunchSettings settings = App::GameLaunchSettings();
    settings.HeadlessRendering = drawn;
    settings.HeadlessDrawing = drawn;
    Engine::LaunchSession session(options, settings);
    Engine::FrameLoop& loop = session.Loop();
    if (drawn) std::printf("drawn run: %s\n", Bench::Describe(Bench::PinToOneCore()).c_str());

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
        figures.FrameMs.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        for (const Engine::LogCapture::Line& line : log.Lines()) {
            const std::string& text = line.text;
            if (text.find("Change state Game.States.GameLoadLevelState") != std::string::npos) {
                loadStart = start;
                meshFiles = filesBefore;
            } else if (text.find("Change state Game.States.GamePlayState") != std::string::npos) {
                // The load ends with the level's first frame: this one.
                loadMs = std::chrono::duration<double, std::milli>(end - loadStart).count();
                meshCached = meshFiles > 0 && FilesIn(data / "navmesh") == meshFiles;
                inLevel = true;
                figures.Levels.push_back({"", ResidentMb(), 0});
            } else if (text.find("Autoplay: level ") != std::string::npos && inLevel) {
                // "Autoplay: level N: ..." names the level that was loaded.
                std::string number = text.substr(text.find("level ") + 6);
                number = number.substr(0, number.find(':'));
                (meshCached ? figures.CachedLoadMs : figures.BakedLoadMs).push_back(loadMs);
                figures.Levels.back().Level = number;
                inLevel = false;
                figures.Levels.back().EndMb = ResidentMb();
                ++figures.LevelsPlayed;
            }
        }
        log.Clear();  // kept small: its lines would grow the memory being measured
        if (!more) break;
    }
    figures.Ended = session.Finish() == Engine::kExitOk;
    return figures;
}

double Slowest(const std::vector<double>& ms) { return *std::max_element(ms.begin(), ms.end()); }

// The child's part: two levels drawn, in a process of their own on `data`, whose navigation
// meshes the ten levels left there, so each level starts as it does on a player's later launch.
int DrawnRun(const std::filesystem::path& data) {
    Bench::Goals goals("bench_autoplay");
    const RunFigures drawn = Play(2, true, data);
    const Bench::Summary frames = Bench::Summarise(drawn.FrameMs);
    std::printf(
        "two levels drawn at 1280x720 (llvmpipe, LP_NUM_THREADS=2): %zu frames, mean %.2f ms, p99 %.2f ms, "
        "worst %.1f ms\n",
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

    // 1. Ten levels on one core, nothing drawn. The cores allowed before are the child's.
    cpu_set_t allowed;
    const bool haveAllowed = sched_getaffinity(0, sizeof(allowed), &allowed) == 0;
    const Bench::PinnedCore pinned = Bench::PinToOneCore();
    std::printf("bench_autoplay: %s\n", Bench::Describe(pinned).c_str());
    const double rssStart = ResidentMb();
    const RunFigures ten = Play(10, false, data / "headless");
    const Bench::Summary frames = Bench::Summarise(ten.FrameMs);
    auto over = [&](double ms) {
        return std::count_if(ten.FrameMs.begin(), ten.FrameMs.end(), [ms](double f) { return f > ms; });
    };
    std::printf("ten levels: %zu frames, mean %.3f ms, median %.3f ms, p99 %.3f ms, worst %.1f ms\n",
                frames.Count, frames.Mean, frames.Median, frames.P99, frames.Max);
    std::printf("frames over 16.7 ms: %ld, over 50 ms: %ld, over 700 ms: %ld\n",
                static_cast<long>(over(16.7)), static_cast<long>(over(50)), static_cast<long>(over(700)));
    std::printf("resident memory: %.1f MB before the run, peak %.1f MB (no goal)\n", rssStart,
                PeakResidentMb());
    for (std::size_t i = 0; i < ten.Levels.size(); ++i)
        std::printf("  level run %2zu (level %s): %.1f MB at its start, %.1f MB at its end\n", i + 1,
                    ten.Levels[i].Level.c_str(), ten.Levels[i].StartMb, ten.Levels[i].EndMb);
    goals.Exactly("levels played to their end", ten.LevelsPlayed, 10);
    goals.Exactly("the run ended cleanly", ten.Ended ? 1 : 0, 1);
    goals.AtMost("frame time mean, one core", frames.Mean, 16.7, " ms", 3);
    goals.AtMost("frame time p99, one core", frames.P99, 16.7, " ms", 3);
    goals.Exactly("frames over 50 ms", over(50), 0);
    goals.Exactly("frames over 700 ms", over(700), 0);
    if (ten.CachedLoadMs.empty())
        goals.NotMeasured("menu to a level's first frame, mesh cached", "<= 300 ms",
                          "no load found its navigation mesh cached");
    else
        goals.AtMost("menu to a level's first frame, mesh cached (slowest)", Slowest(ten.CachedLoadMs), 300,
                     " ms", 1);
    if (!ten.BakedLoadMs.empty())
        std::printf("menu to a level's first frame, mesh baked (slowest, no goal): %.1f ms\n",
                    Slowest(ten.BakedLoadMs));
    if (ten.Levels.size() >= 2 && ten.Levels.front().EndMb > 0) {
        double drift = 0;
        for (std::size_t i = 1; i < ten.Levels.size(); ++i)
            drift = std::max(drift, std::abs(ten.Levels[i].EndMb / ten.Levels.front().EndMb - 1.0) * 100.0);
        goals.AtMost("resident memory at level ends 2..10 vs the first's", drift, 2.0, " %", 2);
        // A level scene seen for the first time brings its own models; a level played again
        // must end where its first run ended.
        double repeat = 0;
        for (std::size_t i = 0; i < ten.Levels.size(); ++i)
            for (std::size_t j = 0; j < i; ++j)
                if (ten.Levels[j].Level == ten.Levels[i].Level) {
                    repeat =
                        std::max(repeat, std::abs(ten.Levels[i].EndMb / ten.Levels[j].EndMb - 1.0) * 100.0);
                    break;
                }
        goals.AtMost("resident memory at a level's end, played again vs its first run", repeat, 2.0, " %", 2);
    } else {
        goals.NotMeasured("resident memory at level ends 2..10 vs the first's", "<= 2 %",
                          "fewer than 2 levels");
    }
    const int status = goals.Finish();

    // 2. Every frame drawn, in a new process started on the navigation meshes baked above.
    std::filesystem::create_directories(data / "drawn");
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
