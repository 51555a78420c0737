// bench_autoplay: the game played through by its built-in player (--autoplay).
//
//   1. In this process, 36 levels headless, nothing drawn, the simulation pinned to one core,
//      from a data folder whose progress opens every level and holds the cash for the whole
//      shop: the six levels once each, then 30 more in a shuffled order (each level five
//      times). The frame's wall time (mean and p99, goal at most 16.7 ms each; frames over 16.7,
//      50 and 700 ms, goal: none over 50 ms), the time from the level slot's tap (the load
//      state's first frame) to the level's first frame when the level's navigation mesh was not
//      baked (shipped with the assets, or cached; in-process and nothing drawn, an extra beside the
//      drawn loads of part 2: goal at most 300 ms), the peak resident memory (figure),
//      the resident memory and the heap in use at each level's end (figures) and at the menu between levels,
//      each level gone (goal: once every level has been played, the 30 more add at most 2 % to
//      the resident memory at the menu after the sixth).
//   2. Every level drawn, each in a new process of this executable (--drawn DIR LEVEL) on a copy
//      of the progress and meshes the first part left (every level open, the shop bought), at
//      1280x720 with every frame drawn on llvmpipe with LP_NUM_THREADS=2; the game's thread is
//      pinned once the rasteriser's two threads run, so they have cores of their own. Levels 1-3
//      are played for their first 10 s (their loads and first-use hitches), the last three, with
//      the biggest crowds, for their first 30 s (BENCH_DRAWN_SECONDS=N plays N s of each, 0 to
//      each level's end). Goals: the menu to each level's first drawn frame at most 150 ms (a
//      launch's first load of it: its models not loaded yet); over every drawn level frame the
//      median at most 33 ms and the p99 at most 50 ms, and no frame over 100 ms after a level's
//      first second (the worst and the count over 50 ms are figures, no goal). Every frame over
//      100 ms, or over 50 ms with first-use work, is listed with its CPU times and what it did
//      for the first time (a model parsed, a mesh uploaded or first drawn, a shader link, a
//      pool's new copy, a ragdoll made, a sound decoded: Engine::ColdWork).
//
// The start-up to the interactive menu is bench_menu's figure.
// Run headless: SDL_VIDEODRIVER=offscreen bench_autoplay.

#include "app/GameLaunch.h"
#include "app/Launch.h"
#include "engine/base/ColdWork.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/Renderer.h"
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
#include <ctime>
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

double CpuMs(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<double>(ts.tv_sec) * 1000.0 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// The machine's load over the last minute: on a shared machine the drawn run's three threads
// wait for cores once it passes the core count, and their frames say so.
std::string LoadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string minute;
    in >> minute;
    return minute.empty() ? "?" : minute;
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
    // Where each level's frames lie in FrameMs: from its first frame to the frame that ended it.
    std::vector<std::pair<std::size_t, std::size_t>> LevelFrames;
    // First-use work done by each load (tap to first frame), and lines naming slow frames.
    std::vector<Engine::ColdWork::Counts> LoadWork;
    std::vector<std::string> Hitches;
    // The render scale each drawn frame's 3D view had (percent), beside FrameMs.
    std::vector<int> ScalePercent;
    int LevelsPlayed = 0;
    bool Ended = false;
};

// 1280x720; BENCH_DRAWN_SIZE=WxH draws at another size (to show what a smaller 3D view would
// give; the goals are the 1280x720 run's).
std::string ScreenSize() {
    const char* given = std::getenv("BENCH_DRAWN_SIZE");
    return given && *given ? given : "1280x720";
}

struct PlayOptions {
    int Levels = 1;
    // Every frame drawn at 1280x720; the game's thread pinned to one core after the start (the
    // rasteriser's threads, started with the GL context, keep the cores they had).
    bool Drawn = false;
    // With an order, the progress opens every level first and the player takes them in turn.
    std::vector<int> Order;
    // Frames a level is played for before the run quits (0: to the level's end).
    int LevelFrameCap = 0;
};

// A frame's line for the hitch list: its level, when in the level it came, its time and what it
// did for the first time.
// The CPU times say whether it worked or waited: the game's thread's own, and the whole process's
// (the rasteriser's threads too; with its three threads on cores of their own it may reach three
// times the frame).
std::string HitchLine(std::size_t frameInLevel, float ms, double threadCpuMs, double processCpuMs,
                      const Engine::ColdWork::Counts& work) {
    char line[300];
    int length = std::snprintf(line, sizeof line,
                               "frame %zu (%.2f s in): %.1f ms (CPU: game thread %.1f, process %.1f",
                               frameInLevel, static_cast<double>(frameInLevel) / 60.0,
                               static_cast<double>(ms), threadCpuMs, processCpuMs);
    // Where the render's wall time went: queueing, uploads, the cameras' passes, the UI.
    if (const Engine::Renderer* renderer = Engine::Renderer::Current(); renderer && length > 0) {
        const Engine::FrameTimings& t = renderer->LastFrameTimings();
        std::snprintf(line + length, sizeof line - static_cast<std::size_t>(length),
                      "; render: collect %.1f, upload %.1f, cameras %.1f, UI %.1f", t.Collect, t.Upload,
                      t.Cameras, t.Overlay);
    }
    return line + std::string("): ") + Engine::ColdWork::Describe(work);
}

// Plays with the built-in player from the data folder `data`.
RunFigures Play(const PlayOptions& play, const std::filesystem::path& data) {
    RunFigures figures;
    Engine::LogCapture log;
    std::vector<std::string> args = {
        "--headless", "--seed",     "1", "--screensize", play.Drawn ? ScreenSize() : "1280x720",
        "--data-dir", data.string()};
    // With an order the bench starts a player of its own, below.
    if (play.Order.empty()) args.insert(args.end(), {"--autoplay", "--levels", std::to_string(play.Levels)});
    Engine::LaunchSettings settings = App::GameLaunchSettings();
    std::vector<std::string_view> views(args.begin(), args.end());
    const Engine::LaunchOptions options =
        Engine::ParseCommandLine(std::span<const std::string_view>(views), settings.CommandLine);
    settings.HeadlessRendering = play.Drawn;
    settings.HeadlessDrawing = play.Drawn;
    std::unique_ptr<Game::Autoplay::AutoplayBot> bot;
    if (!play.Order.empty()) {
        // The game's own set-up without its player; then the progress of one who has killed
        // enough for every level and can buy everything, and a player that follows the order.
        settings.Setup = [setup = settings.Setup, order = play.Order, levels = play.Levels, &bot](
                             Engine::FrameLoop& loop, const Engine::LaunchOptions& given) {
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
    if (play.Drawn) std::printf("drawn run: %s\n", Bench::Describe(Bench::PinToOneCore()).c_str());

    // The frame times go into room made and written once before the run, so that the record
    // itself does not add to the memory measured at each level's end (a level is at most 150 s).
    std::vector<float> frameMs(static_cast<std::size_t>(play.Levels) * 9100, 0.0f);
    std::size_t frames = 0;
    // The last load, classed by whether its navigation mesh came from the cache: a bake writes a
    // new file to the cache folder.
    double loadMs = 0;
    bool meshCached = false;
    std::size_t meshFiles = 0;
    Clock::time_point loadStart{};
    bool inLevel = false, quitting = false;
    std::size_t levelStart = 0;
    Engine::ColdWork::Counts loadWork;
    Engine::ColdWork::Take();
    while (true) {
        // Counted before the frame, untimed: the frame that starts a load may bake its mesh.
        const std::size_t filesBefore = inLevel ? meshFiles : FilesIn(data / "navmesh");
        const auto start = Clock::now();
        const double threadCpu = CpuMs(CLOCK_THREAD_CPUTIME_ID), processCpu = CpuMs(CLOCK_PROCESS_CPUTIME_ID);
        const bool more = loop.RunFrame();
        const auto end = Clock::now();
        const float ms = std::chrono::duration<float, std::milli>(end - start).count();
        if (frames < frameMs.size())
            frameMs[frames] = ms;
        else
            frameMs.push_back(ms);
        if (play.Drawn)
            if (const Engine::Renderer* renderer = Engine::Renderer::Current())
                figures.ScalePercent.push_back(renderer->DrawnScalePercent());
        const Engine::ColdWork::Counts work = Engine::ColdWork::Take();
        for (std::size_t i = 0; i < work.Of.size(); ++i) loadWork.Of[i] += work.Of[i];
        if (play.Drawn && inLevel && ((ms > 50.0f && work.Any()) || ms > 100.0f))
            figures.Hitches.push_back(HitchLine(frames - levelStart, ms,
                                                CpuMs(CLOCK_THREAD_CPUTIME_ID) - threadCpu,
                                                CpuMs(CLOCK_PROCESS_CPUTIME_ID) - processCpu, work));
        ++frames;
        for (const Engine::LogCapture::Line& line : log.Lines()) {
            const std::string& text = line.text;
            if (text.find("Change state Game.States.GameLoadLevelState") != std::string::npos) {
                figures.Between.push_back({ResidentMb(), HeapInUseMb()});
                loadStart = start;
                meshFiles = filesBefore;
                loadWork = work;
            } else if (text.find("Change state Game.States.GamePlayState") != std::string::npos) {
                // The load ends with the level's first frame: this one.
                loadMs = std::chrono::duration<double, std::milli>(end - loadStart).count();
                // Shipped with the assets or cached by an earlier load: no bake wrote a file.
                meshCached = FilesIn(data / "navmesh") == meshFiles;
                inLevel = true;
                levelStart = frames;
                figures.LoadWork.push_back(loadWork);
                figures.Levels.push_back({"", ResidentMb(), 0, 0});
            } else if (text.find("Autoplay: level ") != std::string::npos && inLevel) {
                // "Autoplay: level N: ..." names the level that was loaded.
                std::string number = text.substr(text.find("level ") + 6);
                number = number.substr(0, number.find(':'));
                (meshCached ? figures.CachedLoadMs : figures.BakedLoadMs).push_back(loadMs);
                figures.Levels.back().Level = number;
                figures.LevelFrames.emplace_back(levelStart, frames);
                inLevel = false;
                figures.Levels.back().EndMb = ResidentMb();
                figures.Levels.back().EndHeapMb = HeapInUseMb();
                ++figures.LevelsPlayed;
            }
        }
        log.Clear();  // kept small: its lines would grow the memory being measured
        if (inLevel && !quitting && play.LevelFrameCap > 0 &&
            frames - levelStart >= static_cast<std::size_t>(play.LevelFrameCap)) {
            // Played as long as asked: the level counts as played, and the run ends here.
            (meshCached ? figures.CachedLoadMs : figures.BakedLoadMs).push_back(loadMs);
            figures.LevelFrames.emplace_back(levelStart, frames);
            inLevel = false;
            ++figures.LevelsPlayed;
            quitting = true;
            loop.RequestQuit();
        }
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

// The drawn run's levels: each in a process of its own, so that each load is a player's first
// of the launch (its models not loaded yet). The first levels are played for their first
// seconds (their loads and first-use hitches), the last three, with the biggest crowds, longer.
constexpr int kDrawnLevels = 6;
int DrawnSeconds(int level) {
    if (const char* given = std::getenv("BENCH_DRAWN_SECONDS")) return std::atoi(given);
    return level > kDrawnLevels - 3 ? 30 : 10;
}

// What a drawn child leaves for its parent, in `data`/drawn.txt: its load, then its level's
// frame times, one a line.
void WriteDrawn(const std::filesystem::path& data, double loadMs, const std::vector<double>& frames) {
    std::ofstream out(data / "drawn.txt");
    out << loadMs << "\n";
    for (double ms : frames) out << ms << "\n";
}

struct DrawnLevel {
    bool Read = false;
    double LoadMs = 0;
    std::vector<double> FrameMs;
};

DrawnLevel ReadDrawn(const std::filesystem::path& data) {
    DrawnLevel level;
    std::ifstream in(data / "drawn.txt");
    if (!(in >> level.LoadMs)) return level;
    for (double ms; in >> ms;) level.FrameMs.push_back(ms);
    level.Read = !level.FrameMs.empty();
    return level;
}

// The child's part: one level drawn, in a process of its own on `data`, from the progress the
// headless levels left (every level open, the shop bought) with its navigation meshes.
int DrawnRun(const std::filesystem::path& data, int level) {
    Bench::Goals goals("bench_autoplay");
    const int seconds = DrawnSeconds(level);
    const RunFigures drawn =
        Play({.Levels = 1, .Drawn = true, .Order = {level}, .LevelFrameCap = seconds * 60}, data);
    goals.Exactly("drawn level " + std::to_string(level) + " played", drawn.LevelsPlayed, 1);
    goals.Exactly("drawn level " + std::to_string(level) + ": the run ended cleanly", drawn.Ended ? 1 : 0, 1);
    if (drawn.LevelFrames.empty()) return goals.Finish();
    const auto [first, last] = drawn.LevelFrames.front();
    const std::vector<double> frames(drawn.FrameMs.begin() + static_cast<std::ptrdiff_t>(first),
                                     drawn.FrameMs.begin() + static_cast<std::ptrdiff_t>(last));
    const double load = drawn.CachedLoadMs.empty() ? drawn.BakedLoadMs.front() : drawn.CachedLoadMs.front();
    WriteDrawn(data, load, frames);
    const Bench::Summary summary = Bench::Summarise(frames);
    std::printf(
        "  level %d, %s: load %.1f ms (%s); %zu frames, median %.1f ms, p99 %.1f ms, worst %.1f ms; machine "
        "load "
        "%s over %ld cores\n",
        level, seconds > 0 ? ("first " + std::to_string(seconds) + " s").c_str() : "to its end", load,
        Engine::ColdWork::Describe(drawn.LoadWork.front()).c_str(), summary.Count, summary.Median,
        summary.P99, summary.Max, LoadAverage().c_str(), sysconf(_SC_NPROCESSORS_ONLN));
    constexpr std::size_t kShown = 12;
    for (std::size_t i = 0; i < drawn.Hitches.size() && i < kShown; ++i)
        std::printf("    slow frame: %s\n", drawn.Hitches[i].c_str());
    if (drawn.Hitches.size() > kShown) std::printf("    ... and %zu more\n", drawn.Hitches.size() - kShown);
    if (drawn.ScalePercent.size() >= last && last > first) {
        const auto begin = drawn.ScalePercent.begin() + static_cast<std::ptrdiff_t>(first);
        const auto end = drawn.ScalePercent.begin() + static_cast<std::ptrdiff_t>(last);
        const auto [low, high] = std::minmax_element(begin, end);
        std::printf(
            "    3D view's render scale (automatic): %d to %d %%, %d %% at the end (figure, no goal)\n", *low,
            *high, *(end - 1));
    }
    if (drawn.CachedLoadMs.empty()) std::printf("  (level %d: its load baked its navigation mesh)\n", level);
    return goals.Finish();
}

// Runs this executable again as a drawn child; its lines are echoed and its goals go to the
// same goal file. Returns its exit status (-1 when it could not run to its end).
int DrawnRunInChild(const char* self, const std::filesystem::path& data, int level) {
    const std::string command =
        "'" + std::string(self) + "' --drawn '" + data.string() + "' " + std::to_string(level);
    std::fflush(stdout);
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) std::fputs(line, stdout);
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Every level drawn, each in a new process on a copy of what the headless run left; then the
// goals over all of them. Returns the exit status (0 when every goal was met).
int DrawnLevels(const char* self, const std::filesystem::path& data) {
    std::vector<DrawnLevel> levels;
    int status = 0;
    std::printf("drawn at %s on llvmpipe, LP_NUM_THREADS=2, each level in a new process:\n",
                ScreenSize().c_str());
    for (int level = 1; level <= kDrawnLevels; ++level) {
        const std::filesystem::path own = data / ("drawn-" + std::to_string(level));
        std::filesystem::create_directories(own);
        for (const char* kept : {"navmesh", "store.sqlite3"})
            if (std::filesystem::exists(data / "headless" / kept))
                std::filesystem::copy(data / "headless" / kept, own / kept,
                                      std::filesystem::copy_options::recursive);
        const int child = DrawnRunInChild(self, own, level);
        if (child != 0) status = 1;
        levels.push_back(ReadDrawn(own));
    }
    Bench::Goals goals("bench_autoplay");
    std::vector<double> all;
    long overAfterFirstSecond = 0;
    double worstAfterFirstSecond = 0;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const std::string name = "level " + std::to_string(i + 1);
        if (!levels[i].Read) {
            goals.NotMeasured(name + ": menu to its first drawn frame, new process", "<= 150 ms",
                              "its drawn run left no figures");
            continue;
        }
        goals.AtMost(name + ": menu to its first drawn frame, new process", levels[i].LoadMs, 150, " ms", 1);
        const auto& frames = levels[i].FrameMs;
        all.insert(all.end(), frames.begin(), frames.end());
        for (std::size_t f = 60; f < frames.size(); ++f) {
            overAfterFirstSecond += frames[f] > 100.0;
            worstAfterFirstSecond = std::max(worstAfterFirstSecond, frames[f]);
        }
    }
    if (all.empty()) {
        goals.NotMeasured("drawn frames", "median <= 33 ms, p99 <= 50 ms", "no drawn level left figures");
        goals.Finish();
        return 1;
    }
    const Bench::Summary frames = Bench::Summarise(all);
    const long over50 = std::count_if(all.begin(), all.end(), [](double ms) { return ms > 50.0; });
    std::printf(
        "drawn levels: %zu frames, median %.1f ms, p99 %.1f ms (goals below), worst %.1f ms, over 50 ms: "
        "%ld, "
        "worst after a level's first second %.1f ms (figures, no goal)\n",
        frames.Count, frames.Median, frames.P99, frames.Max, over50, worstAfterFirstSecond);
    goals.AtMost("drawn frame time median", frames.Median, 33, " ms", 1);
    goals.AtMost("drawn frame time p99", frames.P99, 50, " ms", 1);
    goals.Exactly("drawn frames over 100 ms after a level's first second", overAfterFirstSecond, 0);
    return goals.Finish() != 0 || status != 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Before any GL context: Mesa reads it when the rasteriser starts.
    setenv("LP_NUM_THREADS", "2", 1);
    if (argc == 4 && std::string_view(argv[1]) == "--drawn") return DrawnRun(argv[2], std::atoi(argv[3]));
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
    const RunFigures headless =
        Play({.Levels = static_cast<int>(order.size()), .Drawn = false, .Order = order}, data / "headless");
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
        goals.NotMeasured("in-process, nothing drawn: menu to a level's first frame, mesh cached",
                          "<= 300 ms", "no load found its navigation mesh cached");
    else
        goals.AtMost("in-process, nothing drawn: menu to a level's first frame, mesh cached (slowest)",
                     Slowest(headless.CachedLoadMs), 300, " ms", 1);
    if (!headless.BakedLoadMs.empty())
        std::printf(
            "in-process, nothing drawn: menu to a level's first frame, mesh baked (slowest; figure, no "
            "goal): %.1f ms\n",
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

    // 2. Every level drawn, each in a new process started on what the headless run left.
    if (haveAllowed) sched_setaffinity(0, sizeof(allowed), &allowed);
    const int drawnStatus = DrawnLevels(argv[0], data);
    if (status == 0 && drawnStatus == 0)
        std::filesystem::remove_all(data);
    else
        std::printf("bench_autoplay: the runs' logs are kept in %s\n", data.string().c_str());
    return status != 0 || drawnStatus != 0 ? 1 : 0;
}
