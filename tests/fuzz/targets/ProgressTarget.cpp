// The stored progress as a damaged or hand-edited store holds it: the "model" document and
// the per-item keys, read and repaired against the shipped configuration. Loading never fails:
// whatever the store holds, the player gets a usable record.
//
// Input: the document's text, then after a NUL byte lines of "<key>=<integer>" (say
// "3Weapon=2", "1Player=1"), each set in the store as it stands.

#include <charconv>
#include <memory>

#include "FuzzSupport.h"
#include "FuzzTargets.h"
#include "engine/storage/KeyValueStore.h"
#include "game/config/GameConfig.h"
#include "game/domain/GameModel.h"
#include "game/domain/ProgressRepair.h"

namespace Fuzz {

namespace {

const Game::Config::GameConfig& ShippedConfig() {
    static const Game::Config::GameConfig config = Game::Config::GameConfig::Load("GameConfig");
    return config;
}

Engine::KeyValueStore& SharedStore() {
    static Engine::KeyValueStore store(ScratchFolder() / "progress.sqlite3");
    return store;
}

void SetItemKeys(Engine::KeyValueStore& store, std::string_view lines) {
    while (!lines.empty()) {
        const std::size_t end = std::min(lines.find('\n'), lines.size());
        const std::string_view line = lines.substr(0, end);
        lines.remove_prefix(std::min(end + 1, lines.size()));
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        int value = 0;
        const std::string_view number = line.substr(equals + 1);
        std::from_chars(number.data(), number.data() + number.size(), value);
        store.SetInt(line.substr(0, equals), value);
    }
}

}  // namespace

void Progress(std::span<const std::uint8_t> data) {
    const std::string_view text = AsText(data);
    const std::size_t split = std::min(text.find('\0'), text.size());
    Engine::KeyValueStore& store = SharedStore();
    store.DeleteAll();
    store.SetString(Game::Domain::GameModel::kModelKey, text.substr(0, split));
    if (split < text.size()) SetItemKeys(store, text.substr(split + 1));

    const Game::Config::GameConfig& config = ShippedConfig();
    Game::Domain::GameModel model = Game::Domain::GameModel::Load(config, store);
    Game::Domain::ProgressRepair::Apply(model, config);
}

}  // namespace Fuzz
