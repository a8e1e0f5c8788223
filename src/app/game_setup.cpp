/*
 * Gives component type names their C++ types and tests a game's content before it is played. The
 * content test goes from the scene's objects through the balance tables to the templates, and
 * stops at the first problem, whose message it leaves in the caller's string. Templates are built
 * in a scratch scene that goes through the same registration as any other registry, so the same
 * names work there and the game's own scene gets no extra objects. Later steps lean on earlier
 * ones: the game controller is fetched without a test because the scene step has already found it,
 * and the tables supply the fish and pet keys.
 */
#include "app/game_setup.hpp"

#include <functional>
#include <set>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/demo/demo_chain.hpp"
#include "app/demo/demo_panel.hpp"
#include "app/demo/demo_steer.hpp"
#include "avatar/register_avatar.hpp"
#include "companions/register_companions.hpp"
#include "core/collaborators.hpp"
#include "core/game_data.hpp"
#include "core/game_manager.hpp"
#include "engine/game_object.hpp"
#include "engine/render/camera.hpp"
#include "engine/resources.hpp"
#include "engine/scene.hpp"
#include "engine/template.hpp"
#include "services/audio_manager.hpp"
#include "services/log_manager.hpp"
#include "services/push_manager.hpp"
#include "ui/change_language.hpp"
#include "ui/fish_book_item.hpp"
#include "ui/gain_effects.hpp"
#include "ui/localized_text.hpp"
#include "ui/pet_item.hpp"
#include "ui/tutorial_scene.hpp"
#include "ui/ui_manager.hpp"
#include "world/coin_in_game.hpp"
#include "world/gene_in_game.hpp"
#include "world/meat_in_game.hpp"
#include "world/pool_manager.hpp"
#include "world/register_world.hpp"

namespace app {

// The strings are the names by which content refers to these types, so renaming one here means
// changing the content that uses it. The content check fills its scratch registry through this
// function too, which makes a type added here known to both.
void registerGameComponents(engine::ComponentRegistry& registry) {
    registry.add<DemoSteer>("DemoSteer");
    registry.add<DemoChain>("DemoChain");
    registry.add<DemoPanel>("DemoPanel");
    registry.add<core::GameManager>("GameManager");
    registry.add<ui::UIManager>("UIManager");
    registry.add<ui::TutorialScene>("TutorialScene");
    registry.add<ui::FishBookItem>("FishBookItem");
    registry.add<ui::LevelUpItem>("LevelUpItem");
    registry.add<ui::PetItem>("PetItem");
    registry.add<ui::ChangeLanguage>("ChangeLanguage");
    registry.add<services::AudioManager>("AudioManager");
    registry.add<services::PushManager>("PushManager");
    registry.add<services::LogManager>("LogManager");
    registry.add<ui::LocalizedText>("LocalizedText");
    registry.add<ui::GainEffects>("GainEffects");
    world::registerWorldComponents(registry);
    avatar::registerAvatarComponents(registry);
    companions::registerCompanionComponents(registry);
}

namespace {

// What the root of a template must carry; empty when any root will do.
using RootCheck = std::function<std::string(const engine::GameObject& root)>;

// Makes a check that returns an empty string when the root carries a Part and a reason otherwise,
// such as "its root has no CoinInGame". The lambda keeps the pointer `what`, not a copy of the
// text, so pass a string literal or something that lives as long as the check.
template <class Part>
RootCheck needs(const char* what) {
    return [what](const engine::GameObject& root) -> std::string {
        return root.get<Part>() ? "" : std::string("its root has no ") + what;
    };
}

// The templates that game code loads by a fixed name.
struct NamedTemplate {
    const char* path;
    RootCheck check;
};
// An entry with `{}` holds an empty function, which the check skips: such a template only has to
// load and build.
const NamedTemplate kGameTemplates[] = {
    {"Eatable/coin", needs<world::CoinInGame>("CoinInGame")},
    {"Eatable/gene", needs<world::GeneInGame>("GeneInGame")},
    {"Eatable/cucumber", needs<world::MeatInGame>("MeatInGame")},
    {"Env/bg_bubble", {}},
    {"UI/number", {}},
    {"Mark/mark_stun", {}},
};

// Collects the string values of template-naming fields ("template", "squidInGameTemplate",
// "legUnitTemplate", ...) anywhere in a scene or template tree.
void collectTemplateNames(const nlohmann::json& tree, std::vector<std::string>& names) {
    // An array has no keys of its own, so its elements are searched one by one for objects that
    // do.
    if (tree.is_array()) {
        for (const auto& element : tree) collectTemplateNames(element, names);
        return;
    }
    if (!tree.is_object()) return;
    for (const auto& [key, value] : tree.items()) {
        const std::string_view k = key;
        // The suffix test wants more than 8 characters, so something must stand before "Template":
        // "legUnitTemplate" has 15, and its last 8, from position 7, match. The length test also
        // comes first because the subtraction would wrap round on a shorter key.
        const bool namesTemplate =
            k == "template" || (k.size() > 8 && k.substr(k.size() - 8) == "Template");
        // An empty name counts as no template. A matching key whose value is an object or array is
        // still searched, because the else branch takes everything that is not a usable name.
        if (namesTemplate && value.is_string() && !value.get<std::string>().empty())
            names.push_back(value.get<std::string>());
        else
            collectTemplateNames(value, names);
    }
}

// Builds templates one after another and remembers their paths. It keeps references to the
// resources and to the caller's error string, so both must outlive it, and what it builds stays
// under one holder in its own scene.
class ContentCheck {
  public:
    ContentCheck(const std::shared_ptr<engine::Resources>& resources, std::string& error)
        : resources_(*resources), scratch_(resources), error_(error) {
        // The scratch scene has a registry of its own, which must be filled before the first
        // template is built from it.
        registerGameComponents(scratch_.registry());
        // Built under an inactive object, nothing wakes: the check only builds and reads.
        holder_ = &scratch_.createObject("content check");
        holder_->setActive(false);
    }

    // The template at `path` loads and builds; the templates it names are checked in turn.
    bool templ(const std::string& path, const RootCheck& check = {}) {
        // The path is recorded before the template is built, which ends the recursion when
        // templates name each other: if A names B and B names A, the second visit to A returns
        // here. A repeated path can pass as true because callers give up at the first failure.
        if (!checked_.insert(path).second) return true;
        std::string problem;
        const auto t = resources_.templ(path, &problem);
        if (!t) return fail(problem);
        // Used only as a label in messages; the loading above goes by the bare path.
        const std::string file = "Resources/" + path + ".json";
        engine::GameObject* root = scratch_.build(t->root, holder_, file, &problem);
        if (!root) return fail(problem);
        if (check) {
            if (const std::string missing = check(*root); !missing.empty())
                return fail(file + ": " + missing);
        }
        // Names are taken from the template's data, not from the built object, so they are found
        // at any depth of the tree.
        std::vector<std::string> named;
        collectTemplateNames(t->root, named);
        for (const std::string& inner : named)
            if (!templ(inner)) return false;
        return true;
    }

  private:
    // Returns false in every case, so that a caller can report and leave in one statement.
    bool fail(const std::string& message) {
        error_ = message;
        return false;
    }

    engine::Resources& resources_;
    engine::Scene scratch_;
    // Points into `scratch_`, which owns the object.
    engine::GameObject* holder_ = nullptr;
    std::set<std::string> checked_;
    std::string& error_;
};

// The objects the game cannot run without.
bool checkSceneObjects(engine::Scene& scene, const std::string& sceneFile, std::string& error) {
    // Sets the message and returns false, to be used directly in a return statement.
    const auto lacks = [&](const std::string& what) {
        error = sceneFile + ": the scene has no " + what;
        return false;
    };
    const auto managers = scene.activeComponents<core::GameManager>();
    if (managers.empty()) return lacks("GameManager");
    if (scene.activeComponents<world::PoolManager>().empty()) return lacks("PoolManager");
    // The game reaches each of these as the one of its kind; a second would be half-started.
    const auto once = [&](std::size_t count, const char* what) {
        if (count <= 1) return true;
        error = sceneFile + ": the scene has " + std::to_string(count) + " " + what +
                " objects; the game runs one";
        return false;
    };
    // Zero managers or pools were refused above, so for these two exactly one passes. A scene
    // without a UIManager passes as well, since only a second one is refused.
    if (!once(managers.size(), "GameManager") ||
        !once(scene.activeComponents<world::PoolManager>().size(), "PoolManager") ||
        !once(scene.activeComponents<ui::UIManager>().size(), "UIManager"))
        return false;
    if (scene.activeComponents<engine::Camera>().empty()) return lacks("Camera");
    const core::GameManager& gm = *managers.front();
    // The path comes from the scene's own game controller, so moving the zone list means changing
    // that field with it.
    const engine::GameObject* zones = scene.find(gm.zoneListObjPath);
    if (!zones) return lacks("zone list \"" + gm.zoneListObjPath + "\"");
    bool anyZone = false;
    // Only direct children of the list are looked at; a zone nested deeper does not count.
    for (const auto& child : zones->children()) anyZone = anyZone || child->get<core::SeaZone>();
    if (!anyZone) return lacks("zone under \"" + gm.zoneListObjPath + "\"");
    return true;
}

}  // namespace

bool checkGameContent(engine::Scene& scene, const std::shared_ptr<engine::Resources>& resources,
                      const nlohmann::json& sceneDocument, const std::string& sceneFile,
                      std::string& error) {
    if (!checkSceneObjects(scene, sceneFile, error)) return false;
    // A local copy, loaded to test the tables and to list the keys for the loops below.
    core::GameData tables;
    if (!tables.loadGameData(*resources, error)) return false;

    ContentCheck check(resources, error);
    const core::GameManager& gm = *scene.activeComponents<core::GameManager>().front();
    if (!check.templ(gm.squidInGameTemplate, needs<core::SquidAvatar>("squid controller")))
        return false;
    for (const NamedTemplate& named : kGameTemplates)
        if (!check.templ(named.path, named.check)) return false;
    // The table key is also the file name, so a new row in the fish table needs a template under
    // Fish/ with the same key; pets follow the same rule under Pet/.
    for (const core::Fish& fish : tables.fishInfoList())
        if (!check.templ("Fish/" + fish.key, needs<core::SpawnedFish>("fish component")))
            return false;
    for (const core::Pet* pet : tables.getPetList())
        if (!check.templ("Pet/" + pet->key, needs<core::PetCompanion>("pet component")))
            return false;
    // The scene was built before this call, but the templates it names in its fields are tested
    // only here. Those already built above return at once.
    std::vector<std::string> named;
    collectTemplateNames(sceneDocument, named);
    for (const std::string& path : named)
        if (!check.templ(path)) return false;
    return true;
}

}  // namespace app
