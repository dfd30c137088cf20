#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "combat/stickman.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/vec2.h"

namespace fw::engine {
class GameObject;
}

namespace fw {

class SpawnGrid;
class MovingBar;
class CombatRecord;
class CombatRecorder;

/// The match state. Stored values: keep them fixed.
enum class Gameplay_State : std::int32_t {
    None = 0,
    Pregame = 1,
    Ingame = 2,
    Pause = 3,
    PostGame = 4,
};

/// One fighter for Game::SpawnStickman: its name, place, side, team and level, and its outfit,
/// bow and jewel by catalogue id with their upgrade levels. Name only what differs from the
/// defaults:
///
///     SpawnStickman({.name = "Enemy", .position = p, .side = Player_Side::Right, .team = 1,
///                    .outfitid = 4, .outfitlevel = 2});
struct StickmanSpawnDef {
    /// The fighter object's name.
    std::string name;
    /// Where the fighter stands (its hips), in world units.
    engine::Vec2 position{};
    Player_Side side = Player_Side::Left;
    /// 0 is the left (blue) team, anything else the right (red) team.
    int team = 0;
    /// The fighter's PlayerLevel (it drives the base mana).
    int playerlevel = 0;
    /// Catalogue id of the outfit, looked up in the storage of `side` (blue for Left).
    int outfitid = 0;
    /// Upgrade levels start at 0.
    int outfitlevel = 0;
    int bowid = 0;
    int bowlevel = 0;
    int jewelid = 0;
    int jewellevel = 0;
    /// Bob up and down through the middle of the screen.
    bool move = false;
};

/// The match frame: the base of the mode controllers (campaign, survival, two players, the
/// practice range). One lives in each gameplay scene.
///
/// It owns the match state and its change event, spawns fully equipped fighters at free points
/// of the spawn grid, keeps the list of fighters, gives each fighter a floating health bar,
/// drives the optional moving bar and throws the holiday boxes. The modes decide when the state
/// changes; the base checks no order and any state may be set again.
class Game : public engine::Component {
public:
    /// Most holiday boxes thrown in one match.
    static constexpr std::int32_t MaxHolidayBoxes = 10;
    /// Scale and local position of the floating health bar under the fighter's platform.
    static constexpr float HpBarScale = 3.5f;
    static constexpr engine::Vec2 HpBarPosition{-0.25f, 0.25f};

    /// One copy per bow arrow is made for each fighter (a GuideLineDrawer at its root).
    /// Built in Awake when the scene leaves it empty.
    std::unique_ptr<engine::GameObject> lineDrawerPrefab;
    /// The fighters of this match in spawn order. The base only appends; the modes remove the
    /// fighters they replace. Entries read null once their fighter is destroyed.
    std::vector<engine::Ref<Stickman>> sticks;
    /// The scene's spawn grid (found in the scene in Awake when left empty).
    engine::Ref<SpawnGrid> spwnGrid;
    /// Names of the world pictures the mode screens show.
    std::vector<std::string> worldSprs;
    Gameplay_State _gState = Gameplay_State::None;
    /// Raised with the new state on every actual change.
    engine::Event<Gameplay_State> OnGameStateChange;
    /// Copied under each fighter (a FloatingHPBar at its root); built in Awake when empty.
    std::unique_ptr<engine::GameObject> hpBar;
    /// The moving bar obstacle ("thanh lên xuống", Vietnamese for the up-and-down bar); inactive
    /// unless a mode switches it on. Made in Awake.
    engine::Ref<MovingBar> ThanhLenXuong;
    /// The holiday box template; built in Awake when empty.
    std::unique_ptr<engine::GameObject> boxObject;
    /// Holiday boxes thrown this match (at most MaxHolidayBoxes).
    std::int32_t HollidayBoxCount = 0;
    /// Keeps the match's combat record (made in Awake); the record is open while the state is
    /// Ingame or Pause.
    engine::Ref<CombatRecorder> recorder;

    /// The shop hub's currency header, rate prompt, chests, victory spin and holiday box. The
    /// hub sets these when it is created (it outlives scenes); unset, the calls do nothing.
    struct ShopHooks {
        std::function<void(bool)> showCurrency;
        std::function<void()> openRateGame;
        /// Opens a chest: 0 common, 1 rare.
        std::function<void(int kind)> openChest;
        /// The victory spin after a won level (x: the level's place in the spin's table).
        std::function<void(int x)> showVictorySpin;
        /// The holiday box with the `num` boxes collected in the match.
        std::function<void(int num, int level)> showHollidayBox;
        /// The shop's purchase panel on its chest tab, over the screen (a result screen's shop
        /// shortcut, shown only when this is set).
        std::function<void()> openShopChest;
        /// The hub's affordability check: true when the player has `price` coins; when not,
        /// the coin counter flashes. Unset, a plain comparison stands in.
        std::function<bool(std::int64_t price)> checkEnoughCoin;
        /// Closes the hub's topmost dialog (the rate prompt after a match, say); false when
        /// none is open. The back key tries it first.
        std::function<bool()> closeTopDialog;
    };
    static inline ShopHooks shopHooks;

    /// The one Game of the scene (the first found), or null.
    static Game* Current();

    Gameplay_State GameState() const { return _gState; }
    /// The match's combat record (null before Awake). The post-game screens read it.
    std::shared_ptr<CombatRecord> Record() const;
    /// Stores the state and raises OnGameStateChange, unless it equals the current one.
    void SetGameState(Gameplay_State value);

    virtual void StartGame();
    /// Time scale 0 (physics and timed waits stop), then Pause. The scale the match ran at is
    /// kept for ResumeGame (a second pause while paused keeps the first one's).
    virtual void PauseGame();
    /// The time scale the match ran at before the pause (1 in play, the slow scale of an end
    /// sequence that was running), then Ingame.
    virtual void ResumeGame();

    /// The positions of the fighters in `sticks` strictly on one half (x < 0 for left, x > 0
    /// for right; dead fighters count until removed), handed to the grid. `boxed` limits the
    /// preferred points ((0, 0): no box).
    engine::Vec2 GetSpawnPosition(bool left, engine::Vec2 boxed) const;
    /// Switches the moving bar (ThanhLenXuong; "lên xuống" is up and down) on, sliding through
    /// the middle and sometimes rocking, or off.
    void SetupLenXuong(bool flag);
    /// Throws one holiday box from `position` while the holiday is on and fewer than
    /// MaxHolidayBoxes were thrown this match.
    void IncreaseHollidayCount(engine::Vec2 position);

    void Awake() override;
    void OnDestroy() override;

protected:
    /// Pregame, and the currency header shown.
    virtual void PrepareGame();
    /// The currency header and the rate prompt, then PostGame.
    virtual void Endgame();
    /// Called at every spawned fighter's death (subscribed to its OnDie). Nothing in the base.
    virtual void StickmanDie(Stickman* s, Stickman* k, bool headshot);

    /// Spawns one equipped fighter: the outfit `outfitid` in its side's look at `position`,
    /// team, level, name and side set, equipped with the bow and jewel at their levels (the
    /// catalogue's items stay at theirs), one guide line per arrow, OnDie wired to
    /// StickmanDie, a health bar under the platform, and with `move` a bobbing through the
    /// middle of the screen. Appended to `sticks`. Null (with the cause in the log) when an id
    /// is not in the catalogue or the rig does not load.
    Stickman* SpawnStickman(const StickmanSpawnDef& def);

private:
    /// The time scale PauseGame stopped; ResumeGame puts it back.
    float pausedTimeScale_ = 1.0f;
};

}  // namespace fw
