// bench_balance: how hard the game is, measured with the built-in player (--autoplay's bot).
//
//   1. Each style (stand, kite, fight) plays each level once per seed, with the starter gear (the
//      Ranger and the pistol) and with a mid loadout (the Scout, the assault rifle and the SMG at
//      upgrade 2), the store set up so that the level is open and nothing is bought.
//   2. The campaign: fight from a fresh store, buying as it earns, seeds 1..5, up to 80 levels or
//      until it wins the last level.
// It prints the win rates and checks the difficulty goals (exit status 0 only when all hold):
//   - stand, starter gear: wins level 1 on at least 80 % of the seeds, loses levels 2-6 on 80 %;
//   - kite, starter gear: loses levels 4-6 on at least 80 % of the seeds;
//   - the campaign reaches the last level after 20 to 45 levels and wins it within 80;
//   - fight, mid loadout: wins levels 1-4 on at least 90 % of the seeds.
// Every run is a headless game of its own in a child process (up to --jobs at once).
//
//   bench_balance                              the whole report, 10 seeds (some minutes)
//   bench_balance --seeds 3 --levels 1,4       a short look: fewer seeds, some levels
//   bench_balance --campaign-seeds 0           without the campaign
//   bench_balance --write assets/BALANCE.md    the table also replaces the file's report part
//
// Run headless: SDL_VIDEODRIVER=offscreen bench_balance.

#include "app/GameLaunch.h"
#include "app/Launch.h"
#include "engine/base/Log.h"
#include "engine/runtime/CommandLine.h"
#include "engine/runtime/FrameLoop.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/config/GameConfig.h"
#include "game/domain/GameModel.h"
#include "support/Goals.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Game::Autoplay::AutoplayStyle;

constexpr int kLevels = 6;
constexpr int kCampaignLevels = 80;
const char* const kStyles[] = {"stand", "kite", "fight"};
const char* const kGears[] = {"starter", "mid"};
constexpr std::string_view kBegin = "<!-- BEGIN BALANCE REPORT (bench_balance --write) -->";
constexpr std::string_view kEnd = "<!-- END BALANCE REPORT -->";

struct Job {
    std::string Style;  // stand, kite, fight
    std::string Gear;   // starter, mid; "campaign" for a fresh store that shops
    int Level = 1;      // 1-based; the campaign's last level
    int Seed = 1;
};

// One level's end: the level, won or not.
struct Played {
    int Level = 0;
    bool Won = false;
};

int IndexOf(const auto& records, std::string_view label) {
    for (std::size_t i = 0; i < records.size(); ++i)
        if (records[i].Label == label) return static_cast<int>(i);
    throw std::runtime_error("bench_balance: GameConfig has no \"" + std::string(label) + "\"");
}

// The stored progress a run starts from: the level open (its kills), no cash, the gear owned.
void PrepareStore(const Job& job) {
    if (job.Gear == "campaign") return;  // a fresh store
    const Game::Config::GameConfig config = Game::Config::GameConfig::Load();
    Game::Domain::GameModel model = Game::Domain::GameModel::Load(config);
    model.Cash = 0;
    model.Enemies = config.Levels.at(static_cast<std::size_t>(job.Level - 1)).EnemiesKilledNeeded;
    if (job.Gear == "mid") {
        const int scout = IndexOf(config.Players, "Scout");
        const int rifle = IndexOf(config.Weapons, "Assault Rifle");
        const int smg = IndexOf(config.Weapons, "SMG");
        model.SavePlayerIsAvailable(scout);
        model.SelectedPlayer = scout;
        for (int weapon : {rifle, smg}) {
            model.SaveWeaponIsAvailable(weapon);
            model.SaveWeaponLvl(weapon, 2);
        }
        model.SelectedWeapons = {rifle, smg, Game::Domain::GameModel::kEmptyCell,
                                 Game::Domain::GameModel::kEmptyCell};
    }
    model.Save();
}

// Runs one job in this process (a child's whole life) and returns its levels.
std::vector<Played> RunJob(const Job& job, const std::filesystem::path& data) {
    Engine::LogCapture quiet;  // the game's log stays out of the report
    const std::vector<std::string> args = {"--headless",   "--seed",   std::to_string(job.Seed),
                                           "--screensize", "1280x720", "--data-dir",
                                           data.string()};
    Engine::LaunchSettings settings = App::GameLaunchSettings();
    std::vector<std::string_view> views(args.begin(), args.end());
    const Engine::LaunchOptions options =
        Engine::ParseCommandLine(std::span<const std::string_view>(views), settings.CommandLine);
    const bool campaign = job.Gear == "campaign";

    std::unique_ptr<Game::Autoplay::AutoplayBot> bot;
    std::vector<Played> played;
    const auto gameSetup = settings.Setup;
    const auto gameTeardown = settings.Teardown;
    settings.Setup = [&](Engine::FrameLoop& loop, const Engine::LaunchOptions& launch) {
        gameSetup(loop, launch);
        PrepareStore(job);
        Game::Autoplay::AutoplaySettings botSettings;
        botSettings.Levels = campaign ? kCampaignLevels : 1;
        botSettings.Style = Game::Autoplay::ParseAutoplayStyle(job.Style);
        botSettings.Shop = campaign;
        botSettings.Level = campaign ? 0 : job.Level;
        botSettings.Print = [](const std::string&) {};
        bot = std::make_unique<Game::Autoplay::AutoplayBot>(loop, botSettings);
    };
    settings.Teardown = [&] {
        if (bot)
            for (const Game::Autoplay::LevelReport& report : bot->Reports())
                played.push_back({report.Level, report.Won});
        bot.reset();
        gameTeardown();
    };
    Engine::LaunchSession session(options, settings);
    Engine::FrameLoop& loop = session.Loop();
    while (loop.RunFrame()) {
        quiet.Clear();
        if (campaign && !bot->Reports().empty()) {
            const Game::Autoplay::LevelReport& last = bot->Reports().back();
            if (last.Level == job.Level && last.Won) loop.RequestQuit();
        }
    }
    session.Finish();
    return played;
}

// "3:1 4:0": the levels a child played, for its parent.
std::string Encode(const std::vector<Played>& played) {
    std::string text;
    for (const Played& p : played) text += std::to_string(p.Level) + ":" + (p.Won ? "1 " : "0 ");
    return text;
}

std::vector<Played> Decode(const std::string& text) {
    std::vector<Played> played;
    std::istringstream in(text);
    for (std::string item; in >> item;) {
        const std::size_t colon = item.find(':');
        if (colon == std::string::npos) continue;
        played.push_back({std::stoi(item.substr(0, colon)), item.substr(colon + 1) == "1"});
    }
    return played;
}

struct Child {
    pid_t Pid = -1;
    int Pipe = -1;
    std::size_t Job = 0;
};

// Runs every job in child processes, `jobs` at a time; a child that fails gives no levels.
std::vector<std::vector<Played>> RunAll(const std::vector<Job>& all, int jobs,
                                        const std::filesystem::path& root) {
    std::vector<std::vector<Played>> results(all.size());
    std::vector<Child> running;
    std::size_t next = 0;
    auto reap = [&](Child& child) {
        std::string text;
        char buffer[256];
        for (ssize_t n; (n = read(child.Pipe, buffer, sizeof buffer)) > 0;) text.append(buffer, n);
        close(child.Pipe);
        int status = 0;
        waitpid(child.Pid, &status, 0);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
            results[child.Job] = Decode(text);
        else
            std::fprintf(stderr, "bench_balance: run %zu failed\n", child.Job);
    };
    while (next < all.size() || !running.empty()) {
        while (next < all.size() && static_cast<int>(running.size()) < jobs) {
            int fds[2];
            if (pipe(fds) != 0) throw std::runtime_error("bench_balance: no pipe");
            std::fflush(stdout);
            const pid_t pid = fork();
            if (pid == 0) {
                close(fds[0]);
                int code = 0;
                try {
                    const std::filesystem::path data = root / ("run-" + std::to_string(next));
                    std::filesystem::remove_all(data);
                    const std::string text = Encode(RunJob(all[next], data));
                    std::filesystem::remove_all(data);
                    if (write(fds[1], text.data(), text.size()) < 0) code = 1;
                } catch (const std::exception& error) {
                    std::fprintf(stderr, "bench_balance: %s\n", error.what());
                    code = 1;
                }
                close(fds[1]);
                std::_Exit(code);
            }
            close(fds[1]);
            running.push_back({pid, fds[0], next});
            ++next;
        }
        // The oldest child first: results are kept by job, so the order only paces the work.
        reap(running.front());
        running.erase(running.begin());
    }
    return results;
}

struct Options {
    int Seeds = 10;
    std::vector<int> Levels{1, 2, 3, 4, 5, 6};
    int CampaignSeeds = 5;
    int Jobs = 4;
    std::filesystem::path Write;
};

std::vector<int> ParseList(std::string_view text) {
    std::vector<int> values;
    std::istringstream in{std::string(text)};
    for (std::string item; std::getline(in, item, ',');) values.push_back(std::stoi(item));
    return values;
}

Options ParseOptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw std::runtime_error(std::string(arg) + ": missing value");
            return argv[++i];
        };
        if (arg == "--seeds")
            o.Seeds = std::max(1, std::stoi(value()));
        else if (arg == "--levels")
            o.Levels = ParseList(value());
        else if (arg == "--campaign-seeds")
            o.CampaignSeeds = std::max(0, std::stoi(value()));
        else if (arg == "--jobs")
            o.Jobs = std::max(1, std::stoi(value()));
        else if (arg == "--write")
            o.Write = value();
        else
            throw std::runtime_error("unknown option " + std::string(arg));
    }
    for (int level : o.Levels)
        if (level < 1 || level > kLevels) throw std::runtime_error("--levels: 1 to 6");
    return o;
}

struct Rate {
    int Won = 0, Runs = 0;
};

std::string Cell(const Rate& rate) {
    return rate.Runs ? std::to_string(rate.Won) + "/" + std::to_string(rate.Runs) : "-";
}

// Replaces the part of `file` between the report's marks with `table` (appends both when absent).
void WriteInto(const std::filesystem::path& file, const std::string& table) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("--write: cannot read " + file.string());
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string text = buffer.str();
    const std::string block = std::string(kBegin) + "\n" + table + std::string(kEnd) + "\n";
    const std::size_t begin = text.find(kBegin);
    const std::size_t end = text.find(kEnd);
    if (begin != std::string::npos && end != std::string::npos && end > begin) {
        std::size_t after = end + kEnd.size();
        if (after < text.size() && text[after] == '\n') ++after;
        text.replace(begin, after - begin, block);
    } else {
        text += (text.ends_with("\n") ? "\n" : "\n\n") + block;
    }
    std::ofstream(file) << text;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    try {
        options = ParseOptions(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr,
                     "bench_balance: %s\nusage: bench_balance [--seeds N] [--levels 1,2,..] "
                     "[--campaign-seeds N] [--jobs N] [--write BALANCE.md]\n",
                     error.what());
        return 2;
    }
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("bench-balance-" + std::to_string(getpid()));

    std::vector<Job> jobs;
    for (const char* gear : kGears)
        for (const char* style : kStyles)
            for (int level : options.Levels)
                for (int seed = 1; seed <= options.Seeds; ++seed) jobs.push_back({style, gear, level, seed});
    const std::size_t campaignFrom = jobs.size();
    for (int seed = 1; seed <= options.CampaignSeeds; ++seed)
        jobs.push_back({"fight", "campaign", kLevels, seed});
    std::printf("bench_balance: %zu runs, %d at a time\n", jobs.size(), options.Jobs);
    const std::vector<std::vector<Played>> results = RunAll(jobs, options.Jobs, root);
    std::filesystem::remove_all(root);

    // rates[gear][style][level]
    std::map<std::string, std::map<std::string, std::map<int, Rate>>> rates;
    for (std::size_t i = 0; i < campaignFrom; ++i) {
        Rate& rate = rates[jobs[i].Gear][jobs[i].Style][jobs[i].Level];
        ++rate.Runs;
        for (const Played& p : results[i]) rate.Won += p.Level == jobs[i].Level && p.Won;
    }

    std::ostringstream table;
    table << "Levels won out of the seeds played (" << options.Seeds << " seeds";
    table << "; stand never touches the screen, kite only runs, fight walks off and stands to fire).\n\n";
    table << "| Gear | Style |";
    for (int level : options.Levels) table << " Level " << level << " |";
    table << "\n|---|---|";
    for (std::size_t i = 0; i < options.Levels.size(); ++i) table << "---|";
    table << "\n";
    for (const char* gear : kGears)
        for (const char* style : kStyles) {
            table << "| " << (std::string_view(gear) == "mid" ? "mid loadout" : "starter gear") << " | "
                  << style << " |";
            for (int level : options.Levels) table << " " << Cell(rates[gear][style][level]) << " |";
            table << "\n";
        }

    Bench::Goals goals("bench_balance");
    auto share = [](const Rate& rate, bool wins) {
        return rate.Runs ? 100.0 * (wins ? rate.Won : rate.Runs - rate.Won) / rate.Runs : 0.0;
    };
    for (int level : options.Levels) {
        const std::string name = "level " + std::to_string(level);
        const Rate& stand = rates["starter"]["stand"][level];
        if (level == 1)
            goals.AtLeast("stand, starter gear: wins " + name, share(stand, true), 80, " %", 0);
        else
            goals.AtLeast("stand, starter gear: loses " + name, share(stand, false), 80, " %", 0);
        if (level >= 4)
            goals.AtLeast("kite, starter gear: loses " + name, share(rates["starter"]["kite"][level], false),
                          80, " %", 0);
        if (level <= 4)
            goals.AtLeast("fight, mid loadout: wins " + name, share(rates["mid"]["fight"][level], true), 90,
                          " %", 0);
    }

    if (options.CampaignSeeds > 0) {
        table
            << "\nThe campaign: fight from a fresh store, buying as it earns (levels played up to the first "
               "time on level "
            << kLevels << ", and up to its first win there; \"-\": not within " << kCampaignLevels
            << ").\n\n";
        table << "| Seed | Levels played to reach level " << kLevels
              << " | Levels played to win it | Wins |\n";
        table << "|---|---|---|---|\n";
        for (std::size_t i = campaignFrom; i < jobs.size(); ++i) {
            const std::vector<Played>& played = results[i];
            int reached = 0, won = 0, wins = 0;
            for (std::size_t n = 0; n < played.size(); ++n) {
                wins += played[n].Won;
                if (!reached && played[n].Level == kLevels) reached = static_cast<int>(n + 1);
                if (!won && played[n].Level == kLevels && played[n].Won) won = static_cast<int>(n + 1);
            }
            const std::string seed = std::to_string(jobs[i].Seed);
            table << "| " << seed << " | " << (reached ? std::to_string(reached) : "-") << " | "
                  << (won ? std::to_string(won) : "-") << " | " << wins << "/" << played.size() << " |\n";
            if (reached) {
                goals.AtLeast("campaign seed " + seed + ": levels to reach level 6", reached, 20, "", 0);
                goals.AtMost("campaign seed " + seed + ": levels to reach level 6", reached, 45, "", 0);
            } else {
                goals.NotMeasured("campaign seed " + seed + ": levels to reach level 6", "20 to 45",
                                  "not reached in " + std::to_string(kCampaignLevels));
            }
            if (won)
                goals.AtMost("campaign seed " + seed + ": levels to win level 6", won, 80, "", 0);
            else
                goals.NotMeasured("campaign seed " + seed + ": levels to win level 6", "<= 80", "not won");
        }
    }

    std::printf("\n%s\n", table.str().c_str());
    if (!options.Write.empty()) {
        WriteInto(options.Write, table.str());
        std::printf("bench_balance: the table is in %s\n", options.Write.string().c_str());
    }
    return goals.Finish();
}
