/*
 * Starts the real game without a display on a throwaway save folder and checks its interface tree,
 * everything under "layeredUI", against tables and data files. The fixture builds the scene
 * without running a frame, so the first tests see it exactly as built, while later ones run frames
 * to get texts written and rectangles laid out. Tests that need another language or screen drop
 * the host, write the preference if there is one, and start again, which replaces the host and the
 * tree pointer together. Free helpers walk the tree, name objects in messages and decide which
 * panel an object belongs to.
 */
#include <gtest/gtest.h>

#include "support/headless_options.hpp"
#include "support/temp_dir.hpp"

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "adapters/preferences.hpp"
#include "app/game_host.hpp"
#include "engine/game_object.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/resources.hpp"
#include "engine/scene.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/safe_area.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_system.hpp"
#include "ui/fish_book_item.hpp"
#include "ui/localized_text.hpp"

namespace fs = std::filesystem;

namespace {

// The build has to define SQUID_SOURCE_DIR as a string. Wrapping it in fs::path makes the slash
// join paths, and the data is read from the source tree whatever the working directory.
const fs::path kData = fs::path(SQUID_SOURCE_DIR) / "data";

// What a table row can demand of an object. A new kind needs a case in both nameOf and hasKind, or
// its checks fail with "?" as the name.
enum class Kind { Rect, Image, Text, Button, Slider, Toggle, Input, Scroll, Layout, Sprite };

// Gives the word for failure messages only; no check depends on it. The final "?" is reached by a
// value that has no case.
const char* nameOf(Kind k) {
    switch (k) {
        case Kind::Rect:
            return "rectangle";
        case Kind::Image:
            return "Image";
        case Kind::Text:
            return "Text";
        case Kind::Button:
            return "Button";
        case Kind::Slider:
            return "Slider";
        case Kind::Toggle:
            return "Toggle";
        case Kind::Input:
            return "InputField";
        case Kind::Scroll:
            return "ScrollRect";
        case Kind::Layout:
            return "VerticalLayoutGroup";
        case Kind::Sprite:
            return "SpriteRenderer";
    }
    return "?";
}

// A kind is a minimum, not an exact type: the object passes if it carries that one component,
// whatever else it has. A button that also has an image on it passes as Button and as Image alike.
bool hasKind(const engine::GameObject& o, Kind k) {
    switch (k) {
        case Kind::Rect:
            return o.get<engine::RectTransform>() != nullptr;
        case Kind::Image:
            return o.get<engine::UiImage>() != nullptr;
        case Kind::Text:
            return o.get<engine::Text>() != nullptr;
        case Kind::Button:
            return o.get<engine::Button>() != nullptr;
        case Kind::Slider:
            return o.get<engine::Slider>() != nullptr;
        case Kind::Toggle:
            return o.get<engine::Toggle>() != nullptr;
        case Kind::Input:
            return o.get<engine::InputField>() != nullptr;
        case Kind::Scroll:
            return o.get<engine::ScrollRect>() != nullptr;
        case Kind::Layout:
            return o.get<engine::VerticalLayoutGroup>() != nullptr;
        case Kind::Sprite:
            return o.get<engine::SpriteRenderer>() != nullptr;
    }
    // A kind without a case counts as not met, so a forgotten case makes a test fail instead of
    // passing unnoticed.
    return false;
}

// The attendance test uses this type too, with paths relative to one calendar cell instead of
// layeredUI.
struct PathCase {
    const char* path;  // under layeredUI
    Kind kind;
};

// Every object the interface controller finds at start-up, with what it must be.
const PathCase kScenePaths[] = {
    // The shell: layers, dimmed backgrounds, the toast, the confirm and info dialogs.
    {"floating_panel", Kind::Rect},
    {"layer_panel", Kind::Rect},
    {"confirm_layer", Kind::Rect},
    {"bg", Kind::Image},
    {"bg2", Kind::Image},
    {"cut_scene", Kind::Rect},
    {"tutorial", Kind::Rect},
    {"count_down", Kind::Rect},
    {"count_down/counter", Kind::Text},
    {"confirm_layer/msg", Kind::Rect},
    {"confirm_layer/msg/text", Kind::Text},
    {"confirm_layer/confirm", Kind::Rect},
    {"confirm_layer/confirm/ok", Kind::Button},
    {"confirm_layer/confirm/cancel", Kind::Button},
    {"confirm_layer/confirm/panel/title", Kind::Text},
    {"confirm_layer/confirm/panel/desc/text", Kind::Text},
    {"confirm_layer/info", Kind::Rect},
    {"confirm_layer/info/cancel", Kind::Button},
    {"confirm_layer/info/panel/title", Kind::Text},
    {"confirm_layer/info/panel/desc/text", Kind::Text},
    // The heads-up display.
    {"floating_panel/top_up/left/exp", Kind::Slider},
    {"floating_panel/top_up/left/exp/fill_area/exp_per", Kind::Text},
    {"floating_panel/top_up/left/level", Kind::Text},
    {"floating_panel/top_up/left/coin/value", Kind::Text},
    {"floating_panel/top_up/left/gene", Kind::Slider},
    {"floating_panel/top_right/gene", Kind::Button},
    {"floating_panel/top_right/gene/upgrade", Kind::Rect},
    {"floating_panel/top_right/config", Kind::Button},
    {"floating_panel/top_right/pet", Kind::Button},
    {"floating_panel/top_right/fish_book", Kind::Button},
    {"floating_panel/right_bottom/boost", Kind::Button},
    {"floating_panel/right_bottom/boost/Text", Kind::Text},
    {"floating_panel/left/buff", Kind::Layout},
    {"floating_panel/left/buff/exp", Kind::Button},
    {"floating_panel/left/buff/coin", Kind::Button},
    {"floating_panel/left/buff/speed", Kind::Button},
    {"floating_panel/left/buff/exp/value", Kind::Text},
    {"floating_panel/left/buff/coin/value", Kind::Text},
    {"floating_panel/left/buff/speed/value", Kind::Text},
    {"floating_panel/right/ads", Kind::Rect},
    {"floating_panel/right/ads/Image", Kind::Image},
    {"floating_panel/right/ads/time", Kind::Text},
    // The boost information and boost offer panels.
    {"layer_panel/boost_info", Kind::Rect},
    {"layer_panel/boost_info/close", Kind::Button},
    {"layer_panel/boost_info/wrapper/panel/exp/desc/Text", Kind::Text},
    {"layer_panel/boost_info/wrapper/panel/coin/desc/Text", Kind::Text},
    {"layer_panel/boost_info/wrapper/panel/speed/desc/Text", Kind::Text},
    {"layer_panel/ads", Kind::Rect},
    {"layer_panel/ads/panel/btn/no_ads", Kind::Button},
    {"layer_panel/ads/panel/btn/no_ads/Text", Kind::Text},
    {"layer_panel/ads/panel/btn/ads", Kind::Button},
    {"layer_panel/ads/panel/btn/ads/Text", Kind::Text},
    {"layer_panel/ads/panel/current/desc", Kind::Text},
    {"layer_panel/ads/cancel", Kind::Button},
    // The generation information panel.
    {"layer_panel/gene_info", Kind::Rect},
    {"layer_panel/gene_info/panel/frame/img", Kind::Image},
    {"layer_panel/gene_info/panel/progress", Kind::Slider},
    {"layer_panel/gene_info/panel/progress/Text", Kind::Text},
    {"layer_panel/gene_info/panel/current/title", Kind::Text},
    {"layer_panel/gene_info/panel/current/desc", Kind::Text},
    {"layer_panel/gene_info/panel/next/title", Kind::Text},
    {"layer_panel/gene_info/panel/next/desc", Kind::Text},
    {"layer_panel/gene_info/panel/gene", Kind::Button},
    {"layer_panel/gene_info/close", Kind::Button},
    // Cut scenes; the start-up cover is one of their children.
    {"cut_scene/loading", Kind::Image},
    {"cut_scene/intro/fade_in", Kind::Image},
    {"cut_scene/intro/whale", Kind::Rect},
    {"cut_scene/intro/btn", Kind::Button},
    {"cut_scene/egg/fade_in", Kind::Image},
    {"cut_scene/egg/egg", Kind::Rect},
    {"cut_scene/egg/text", Kind::Text},
    {"cut_scene/ending/fade_in", Kind::Image},
    {"cut_scene/ending/whale", Kind::Rect},
    {"cut_scene/ending/btn", Kind::Button},
    {"cut_scene/lv/fade_in", Kind::Image},
    {"cut_scene/lv/level", Kind::Text},
    {"cut_scene/lv/legs1", Kind::Rect},
    {"cut_scene/lv/legs2", Kind::Rect},
    {"cut_scene/lv0/level", Kind::Text},
    {"cut_scene/lv0/squid/legs", Kind::Image},
    {"cut_scene/lv3/level", Kind::Text},
    {"cut_scene/lv3/squid/scar", Kind::Image},
    {"cut_scene/lv5/level", Kind::Text},
    {"cut_scene/lv5/squid/ear", Kind::Image},
    {"cut_scene/lv7/level", Kind::Text},
    {"cut_scene/lv7/squid/ring", Kind::Image},
    {"cut_scene/lv9/level", Kind::Text},
    {"cut_scene/lv9/squid/muscle", Kind::Image},
    // Tutorial page sets.
    {"tutorial/start/img", Kind::Image},
    {"tutorial/start/text", Kind::Text},
    {"tutorial/start/btn", Kind::Button},
    {"tutorial/coin/img", Kind::Image},
    {"tutorial/coin/text", Kind::Text},
    {"tutorial/coin/btn", Kind::Button},
    {"tutorial/dna/img", Kind::Image},
    {"tutorial/dna/text", Kind::Text},
    {"tutorial/dna/btn", Kind::Button},
    // Attendance, reward box, event notice (the calendar's cells have a test of their own).
    {"layer_panel/att", Kind::Rect},
    {"layer_panel/att/close", Kind::Button},
    {"layer_panel/att/panel/wrapper/top", Kind::Rect},
    {"layer_panel/att/panel/wrapper/top2", Kind::Rect},
    {"layer_panel/att/panel/wrapper/bottom", Kind::Rect},
    {"layer_panel/att/panel/wrapper/bottom2", Kind::Rect},
    {"layer_panel/box", Kind::Rect},
    {"layer_panel/box/panel/banner/Text", Kind::Text},
    {"layer_panel/box/panel/frame/gene", Kind::Rect},
    {"layer_panel/box/panel/frame/cucumber", Kind::Rect},
    {"layer_panel/box/panel/frame/coin", Kind::Rect},
    {"layer_panel/box/panel/current/desc", Kind::Text},
    {"layer_panel/box/panel/btn/no_ads", Kind::Button},
    {"layer_panel/box/panel/btn/no_ads/Text", Kind::Text},
    {"layer_panel/box/panel/btn/ads", Kind::Button},
    {"layer_panel/box/panel/btn/ads/Text", Kind::Text},
    {"layer_panel/box/cancel", Kind::Button},
    {"layer_panel/halloween", Kind::Rect},
    {"layer_panel/halloween/cancel", Kind::Button},
    // Settings, code, review, quit and debug.
    {"layer_panel/config", Kind::Rect},
    {"layer_panel/config/close", Kind::Button},
    {"layer_panel/config/panel/wrapper/section2/toggle/bgm", Kind::Toggle},
    {"layer_panel/config/panel/wrapper/section2/toggle/effect", Kind::Toggle},
    {"layer_panel/config/panel/wrapper/section2/toggle/battery", Kind::Toggle},
    {"layer_panel/config/panel/wrapper/section2/toggle/push", Kind::Toggle},
    {"layer_panel/config/panel/wrapper/section3/btn/reset_pos", Kind::Button},
    {"layer_panel/config/panel/wrapper/section3/btn/code", Kind::Button},
    {"confirm_layer/code", Kind::Rect},
    {"confirm_layer/code/ok", Kind::Button},
    {"confirm_layer/code/panel/desc/input", Kind::Input},
    {"confirm_layer/review", Kind::Rect},
    {"confirm_layer/review/ok", Kind::Button},
    {"confirm_layer/review/cancel", Kind::Button},
    {"confirm_layer/review_y", Kind::Rect},
    {"confirm_layer/review_y/ok", Kind::Button},
    {"confirm_layer/review_y/cancel", Kind::Button},
    {"confirm_layer/review_n", Kind::Rect},
    {"confirm_layer/review_n/cancel", Kind::Button},
    {"confirm_layer/quit", Kind::Rect},
    {"confirm_layer/quit/ok", Kind::Button},
    {"confirm_layer/quit/cancel", Kind::Button},
    {"layer_panel/debug", Kind::Rect},
    {"layer_panel/debug/close", Kind::Button},
    {"layer_panel/debug/panel/wrapper/section1/level", Kind::Button},
    {"layer_panel/debug/panel/wrapper/section1/coin", Kind::Button},
    {"layer_panel/debug/panel/wrapper/section1/breed", Kind::Button},
    {"layer_panel/debug/panel/wrapper/section1/reset", Kind::Button},
    {"layer_panel/debug/panel/wrapper/section2/turtle", Kind::Button},
    {"layer_panel/debug/panel/wrapper/section2/stop_boost", Kind::Button},
    {"layer_panel/debug/panel/wrapper/section2/simulate", Kind::Button},
    // Fish book, level-up panel and pet list.
    {"layer_panel/fish_book", Kind::Rect},
    {"layer_panel/fish_book/close", Kind::Button},
    {"layer_panel/fish_book/scroll", Kind::Scroll},
    {"layer_panel/fish_book/scroll/Viewport/Content", Kind::Layout},
    {"layer_panel/fish_book/scroll/coin/value", Kind::Text},
    {"layer_panel/level_up", Kind::Rect},
    {"layer_panel/level_up/close", Kind::Button},
    {"layer_panel/level_up/book", Kind::Button},
    {"layer_panel/level_up/scroll", Kind::Scroll},
    {"layer_panel/level_up/scroll/Viewport/Content", Kind::Layout},
    {"layer_panel/pet", Kind::Rect},
    {"layer_panel/pet/close", Kind::Button},
    {"layer_panel/pet/scroll", Kind::Scroll},
    {"layer_panel/pet/scroll/Viewport/Content", Kind::Layout},
};

// One part that one row template must have. Entries are independent: the test builds a fresh row
// for each, so their order and grouping matter only to the reader.
struct TemplateCase {
    // The resource name as given to the scene's resources, such as "UI/pet_item".
    const char* templ;
    const char* path;  // under the row's root; "" is the root
    Kind kind;
};

// The row templates the lists are built from, and the parts their rows find.
const TemplateCase kTemplatePaths[] = {
    {"UI/fish_book_item", "", Kind::Image},
    {"UI/fish_book_item", "frame/img", Kind::Image},
    {"UI/fish_book_item", "desc/title", Kind::Text},
    {"UI/fish_book_item", "desc/desc", Kind::Text},
    {"UI/fish_book_item", "unlock", Kind::Button},
    {"UI/fish_book_item", "unlock/price", Kind::Text},
    {"UI/fish_book_item", "unlock/lv", Kind::Text},
    {"UI/fish_book_item", "lvup", Kind::Button},
    {"UI/fish_book_item", "lvup/count", Kind::Text},
    {"UI/fish_book_item", "lvup/panel", Kind::Rect},
    {"UI/fish_book_item", "lvup/panel/price", Kind::Text},
    {"UI/fish_book_item", "lvup/complete", Kind::Text},
    {"UI/level_up_item", "frame/img", Kind::Image},
    {"UI/level_up_item", "desc/title", Kind::Text},
    {"UI/level_up_item", "desc/desc", Kind::Text},
    {"UI/pet_item", "frame/img", Kind::Image},
    {"UI/pet_item", "text/title", Kind::Text},
    {"UI/pet_item", "text/desc", Kind::Text},
    {"UI/pet_item", "btn", Kind::Button},
    {"UI/pet_item", "btn/Text", Kind::Text},
    {"UI/pet_item", "buy", Kind::Button},
    {"UI/pet_item", "buy/Text", Kind::Text},
    {"UI/indicator", "", Kind::Sprite},
};

// The interface containers: what they hold is hidden until the game shows it.
const char* const kContainers[] = {"layer_panel", "confirm_layer", "cut_scene", "tutorial"};

// Parsing runs with exceptions off, so a file that is absent or malformed gives a discarded value
// rather than a throw. Such a value is no object and contains no key, which is what the is_object
// and contains assertions of the callers catch.
nlohmann::json readJson(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, false);
}

// Walks depth first, each parent before its children, starting with the given object itself. It
// follows the child lists without looking at the active flag, so hidden panels are visited too. A
// visitor may switch objects on or off, but adding or removing siblings would change the list its
// parent's loop is still walking.
void forEachObject(engine::GameObject& o, const std::function<void(engine::GameObject&)>& visit) {
    visit(o);
    for (const auto& child : o.children()) forEachObject(*child, visit);
}

// Climbs from the object to its topmost ancestor, putting each name in front. The result starts at
// the top of the tree, unlike the table paths, which start below layeredUI.
std::string pathOf(const engine::GameObject& o) {
    std::string path = o.name();
    for (const engine::GameObject* p = o.parent(); p; p = p->parent())
        path = p->name() + "/" + path;
    return path;
}

// The shipped game scene, built but not yet started (no frame has run).
class ShippedInterface : public ::testing::Test {
  protected:
    // A fatal assertion in SetUp keeps the test body from running, so tests may use host and ui
    // without checking them first.
    void SetUp() override { ASSERT_TRUE(start()); }

    // Returns a bool because gtest's fatal assertions work only in functions that return void. A
    // problem is recorded here with ADD_FAILURE, and the caller's ASSERT_TRUE then stops the test.
    // The default screen has the shape of the 1080 x 1920 reference at half its size.
    bool start(engine::Vec2 screen = {540, 960}) {
        // Each start within a test uses the same save folder, so a preference written between two
        // starts is there for the second game.
        app::HostOptions options = test_support::headlessOptions(saves.path());
        options.windowSize = screen;
        // The new host is constructed before the assignment destroys an old one. Tests that start
        // again therefore call host.reset() first, so that two games never exist side by side.
        host = std::make_unique<app::GameHost>(options);
        if (!host->start()) {
            ADD_FAILURE() << host->error();
            return false;
        }
        // This pointer belongs to the scene just built, so each start has to look it up afresh.
        ui = host->scene().find("layeredUI");
        if (!ui) ADD_FAILURE() << "the scene has no layeredUI";
        return ui != nullptr;
    }

    // Every row template built once under the interface, so its parts are in the tree too.
    std::vector<engine::GameObject*> buildTemplates() {
        // Holds pointers to the rows actually built; the scene owns the rows.
        std::vector<engine::GameObject*> rows;
        // The indicator template is left out: the tables ask a sprite of it, not a text, and the
        // callers look for texts and labels.
        for (const char* name : {"UI/fish_book_item", "UI/level_up_item", "UI/pet_item"}) {
            std::string problem;
            const auto t = host->scene().resources().templ(name, &problem);
            // Not fatal, because this function returns a value. A template that fails to load is
            // reported by name and the others are still built.
            EXPECT_NE(t, nullptr) << name << ": " << problem;
            // Hanging the row under ui is what lets a later walk from ui reach its parts.
            if (t) rows.push_back(host->scene().instantiate(*t, ui));
        }
        return rows;
    }

    // Declared before host on purpose: members are destroyed in reverse order, so the game is gone
    // before its save folder object is.
    test_support::ScopedTempDir saves{"squid-ui-tree"};
    std::unique_ptr<app::GameHost> host;
    // Not owned. It dangles from host.reset() until the next start() sets it again, so nothing may
    // use it in between.
    engine::GameObject* ui = nullptr;
};

}  // namespace

// Looks up each table path and then tests its kind, so a renamed object and one that lost its
// component give different messages.
TEST_F(ShippedInterface, EveryObjectTheInterfaceFindsIsThereWithItsKind) {
    for (const PathCase& c : kScenePaths) {
        const engine::GameObject* o = ui->find(c.path);
        if (!o) {
            ADD_FAILURE() << "no layeredUI/" << c.path;
            // There is no object to test for its kind, but the loop goes on, so a single run lists
            // all the paths that are absent.
            continue;
        }
        EXPECT_TRUE(hasKind(*o, c.kind)) << "layeredUI/" << c.path << " is no " << nameOf(c.kind);
    }
}

// A template that won't load ends the test at once, while an absent part or a wrong kind is noted
// and the remaining entries are still checked.
TEST_F(ShippedInterface, EveryRowTemplateHasThePartsItsRowFinds) {
    for (const TemplateCase& c : kTemplatePaths) {
        std::string problem;
        const auto t = host->scene().resources().templ(c.templ, &problem);
        ASSERT_NE(t, nullptr) << c.templ << ": " << problem;
        engine::GameObject* row = host->scene().instantiate(*t, ui);
        ASSERT_NE(row, nullptr) << c.templ;
        // The test on *c.path looks at the first character. For "" that is the terminating zero,
        // so the row itself is checked; for "frame/img" it is 'f', so the part is looked up below
        // the row.
        const engine::GameObject* o = *c.path ? row->find(c.path) : row;
        if (!o) {
            ADD_FAILURE() << c.templ << " has no " << c.path;
            continue;
        }
        EXPECT_TRUE(hasKind(*o, c.kind))
            << c.templ << " \"" << c.path << "\" is no " << nameOf(c.kind);
    }
}

// The joystick lies under everything (it is drawn first and takes presses last), and the
// heads-up display shows while every panel, dialog, cut scene and page set waits hidden.
TEST_F(ShippedInterface, OnlyTheHeadsUpDisplayShowsAtStart) {
    // front() on an empty list is undefined, so this has to stop the test first.
    ASSERT_FALSE(ui->children().empty());
    EXPECT_EQ(ui->children().front()->name(), "joystick");
    const engine::GameObject* hud = ui->find("floating_panel");
    ASSERT_NE(hud, nullptr);
    EXPECT_TRUE(hud->activeSelf());
    // These three sit directly under layeredUI rather than in a container, so the container loop
    // below doesn't reach them.
    for (const char* hidden : {"bg", "bg2", "count_down"}) {
        const engine::GameObject* o = ui->find(hidden);
        ASSERT_NE(o, nullptr) << hidden;
        EXPECT_FALSE(o->activeSelf()) << hidden << " shows at start";
    }
    for (const char* name : kContainers) {
        const engine::GameObject* container = ui->find(name);
        ASSERT_NE(container, nullptr) << name;
        // The container itself has to be on while its members are off. An object shows only if its
        // ancestors are active too, so with this arrangement switching on one member is enough to
        // show it.
        EXPECT_TRUE(container->activeSelf()) << name;
        // Without this an empty container would pass, since the loop over its members would have
        // nothing to check.
        EXPECT_FALSE(container->children().empty()) << name;
        for (const auto& member : container->children())
            EXPECT_FALSE(member->activeSelf())
                << name << "/" << member->name() << " shows at start";
    }
}

// Each attendance day has its calendar cell, named by the day's key, in one of the four rows.
TEST_F(ShippedInterface, EveryAttendanceDayHasItsCell) {
    const nlohmann::json att = readJson(kData / "Json" / "att.json");
    // Also catches a file that could not be read or parsed, because contains is false for anything
    // but an object.
    ASSERT_TRUE(att.contains("att_item_list"));
    ASSERT_FALSE(att["att_item_list"].empty());
    const engine::GameObject* wrapper = ui->find("layer_panel/att/panel/wrapper");
    ASSERT_NE(wrapper, nullptr);
    for (const auto& day : att["att_item_list"]) {
        const std::string key = day.value("key", "");
        const engine::GameObject* cell = nullptr;
        // Tries the rows in this order and keeps the first match: a key in the third row is looked
        // for as "top/key", "top2/key" and "bottom/key", after which the search stops.
        for (const char* row : {"top", "top2", "bottom", "bottom2"})
            if (!cell) cell = wrapper->find(std::string(row) + "/" + key);
        ASSERT_NE(cell, nullptr) << "no calendar cell " << key;
        // The parts every cell needs. The "ok" image is the stamp, checked further down to be
        // hidden.
        const PathCase parts[] = {
            {"img", Kind::Image}, {"title", Kind::Text}, {"desc", Kind::Text}, {"ok", Kind::Image}};
        for (const PathCase& part : parts) {
            const engine::GameObject* o = cell->find(part.path);
            ASSERT_NE(o, nullptr) << key << "/" << part.path;
            EXPECT_TRUE(hasKind(*o, part.kind)) << key << "/" << part.path;
        }
        // Following the result of find without a check is fine here, because the loop above has
        // already asserted that "ok" exists.
        EXPECT_FALSE(cell->find("ok")->activeSelf()) << key << " starts stamped";
    }
}

// A phone needs 36 px text at the 1080 x 1920 reference to read it.
TEST_F(ShippedInterface, EveryTextIsLargeEnoughToRead) {
    // Texts inside the list rows come from templates, so the rows have to be built before the walk
    // for their sizes to be checked as well.
    buildTemplates();
    // Counted so that a walk that meets no text at all fails instead of passing with nothing
    // checked.
    int texts = 0;
    forEachObject(*ui, [&](engine::GameObject& o) {
        if (const auto* text = o.get<engine::Text>()) {
            ++texts;
            // Compares the size set on the text, not the size it is shown at. Exactly 36 passes
            // and 35 fails.
            EXPECT_GE(text->fontSize(), 36.0f) << pathOf(o);
        }
    });
    EXPECT_GT(texts, 0);
}

// A fixed label names a term that both languages have, and has a Text to write it in.
TEST_F(ShippedInterface, EveryFixedLabelNamesATermOfBothLanguages) {
    buildTemplates();
    const nlohmann::json en = readJson(kData / "Localization" / "en.json");
    const nlohmann::json es = readJson(kData / "Localization" / "es.json");
    // Guards against an unreadable file, which would otherwise be reported as a lacking term for
    // each label.
    ASSERT_TRUE(en.is_object());
    ASSERT_TRUE(es.is_object());
    int labels = 0;
    forEachObject(*ui, [&](engine::GameObject& o) {
        const auto* label = o.get<ui::LocalizedText>();
        if (!label) return;
        ++labels;
        // These three checks aren't fatal, so one label can report an absent Text and a term
        // lacking in either language in the same run.
        EXPECT_NE(o.get<engine::Text>(), nullptr) << pathOf(o);
        EXPECT_TRUE(en.contains(label->term)) << pathOf(o) << ": en lacks " << label->term;
        EXPECT_TRUE(es.contains(label->term)) << pathOf(o) << ": es lacks " << label->term;
    });
    EXPECT_GT(labels, 0);
}

// With Spanish chosen, every fixed label reads Spanish once its panel first shows.
TEST_F(ShippedInterface, FixedLabelsReadThePlayersLanguage) {
    // The game that SetUp started goes first, so the preference is written while no game is
    // running on the folder.
    host.reset();
    {
        // The inner block ends this Preferences object before start(), so the test no longer holds
        // the file's object when the game starts on the folder.
        adapters::Preferences prefs(saves.path() / "preferences.json");
        ASSERT_TRUE(prefs.setString("language", "es"));
    }
    ASSERT_TRUE(start());
    host->frames(1);
    const nlohmann::json es = readJson(kData / "Localization" / "es.json");
    const nlohmann::json en = readJson(kData / "Localization" / "en.json");
    // Labels in hidden panels get their text when they first show, so the whole tree is switched
    // on before anything is compared.
    forEachObject(*ui, [](engine::GameObject& o) { o.setActive(true); });
    int differ = 0;
    forEachObject(*ui, [&](engine::GameObject& o) {
        const auto* label = o.get<ui::LocalizedText>();
        const auto* text = o.get<engine::Text>();
        // A term absent from the Spanish file is skipped, as the test of both languages reports it
        // already.
        if (!label || !text || !es.contains(label->term)) return;
        EXPECT_EQ(text->text(), es[label->term].get<std::string>()) << pathOf(o);
        // A term spelled alike in both languages would pass even if the label had stayed English,
        // so it proves nothing. Only labels whose two texts differ are counted, and at least one
        // is required. A term absent from the English file compares with null and so counts as
        // different.
        if (es[label->term] != en.value(label->term, nlohmann::json())) ++differ;
    });
    EXPECT_GT(differ, 0) << "no label whose Spanish differs from its English was checked";
}

// A fixed label fits its rectangle in every language: one line across its width, or, when
// it wraps, its lines within its height.
TEST_F(ShippedInterface, EveryFixedLabelFitsItsRectangleInEachLanguage) {
    for (const char* language : {"en", "es"}) {
        // Each language gets a game of its own, because the choice is written to the preferences
        // before the start.
        host.reset();
        {
            adapters::Preferences prefs(saves.path() / "preferences.json");
            ASSERT_TRUE(prefs.setString("language", language));
        }
        ASSERT_TRUE(start());
        host->frames(1);
        forEachObject(*ui, [](engine::GameObject& o) { o.setActive(true); });
        // The rectangles are read only after this frame, since panels that were hidden until now
        // have yet to be laid out.
        host->frames(1);  // lays the rectangles out
        int measured = 0;
        forEachObject(*ui, [&](engine::GameObject& o) {
            const auto* text = o.get<engine::Text>();
            const auto* rect = o.get<engine::RectTransform>();
            // Measures fixed labels only; texts the game fills in at run time are left to the test
            // of the list rows.
            if (!o.get<ui::LocalizedText>() || !text || !rect) return;
            const engine::Vec2 need = text->preferredSize();
            const engine::Vec2 room = rect->rect().size();
            ++measured;
            // One unit of slack absorbs rounding: in a rectangle 200 wide, a text needing 201
            // passes and one needing 202 fails.
            EXPECT_LE(need.x, room.x + 1.0f)
                << language << " " << pathOf(o) << ": \"" << text->text() << "\" is too wide";
            EXPECT_LE(need.y, room.y + 1.0f)
                << language << " " << pathOf(o) << ": \"" << text->text() << "\" is too tall";
        });
        EXPECT_GT(measured, 0) << language;
    }
}

// The names and texts the lists write into their rows (fish and pet names, weights,
// bonuses, prices) show whole inside their boxes in every language: a long name shrinks
// or takes a second line instead of being cut.
TEST_F(ShippedInterface, EveryTextOfTheListRowsFitsItsBoxInEachLanguage) {
    // The reference screen, and a tablet's, whose scale rounds the text sizes otherwise.
    for (const engine::Vec2 screen : {engine::Vec2{540, 960}, engine::Vec2{1536, 2048}})
        for (const char* language : {"en", "es"}) {
            // Names the round in messages, such as "es 1536x2048". The casts to int keep to_string
            // from printing six decimals. Two screens and two languages make four rounds, each
            // with a fresh game.
            const std::string where = std::string(language) + " " + std::to_string(int(screen.x)) +
                                      "x" + std::to_string(int(screen.y));
            host.reset();
            {
                adapters::Preferences prefs(saves.path() / "preferences.json");
                ASSERT_TRUE(prefs.setString("language", language));
            }
            ASSERT_TRUE(start(screen));
            host->frames(1);
            // A level-up row for every fish, beside the rows the book and pet list made.
            engine::GameObject* levelUp = ui->find("layer_panel/level_up/scroll/Viewport/Content");
            // The new rows are hung under this object, so a null has to stop the test here.
            ASSERT_NE(levelUp, nullptr);
            const auto templ = host->scene().resources().templ("UI/level_up_item");
            ASSERT_NE(templ, nullptr);
            // The fish book already has its rows after the first frame, and their object names
            // serve as the keys given to init below.
            for (const auto& row :
                 ui->find("layer_panel/fish_book/scroll/Viewport/Content")->children()) {
                engine::GameObject* made = host->scene().instantiate(*templ, levelUp);
                ASSERT_NE(made, nullptr);
                made->add<ui::LevelUpItem>().init(row->name());
            }
            const char* const lists[] = {"layer_panel/fish_book", "layer_panel/level_up",
                                         "layer_panel/pet"};
            // Only the panels themselves are switched on. Parts within a row keep the state the
            // game gave them, and the walk below skips those that aren't showing.
            for (const char* panel : lists) ui->find(panel)->setActive(true);
            host->frames(1);  // lays the rows out
            int measured = 0;
            for (const char* list : lists) {
                engine::GameObject* content =
                    ui->find(std::string(list) + "/scroll/Viewport/Content");
                ASSERT_NE(content, nullptr);
                forEachObject(*content, [&](engine::GameObject& o) {
                    const auto* text = o.get<engine::Text>();
                    const auto* rect = o.get<engine::RectTransform>();
                    // Hidden and empty texts take no room on the screen. The check on
                    // activeInHierarchy also covers a text whose own flag is on below a hidden
                    // parent.
                    if (!text || !rect || !o.activeInHierarchy() || text->text().empty()) return;
                    const engine::Vec2 need = text->preferredSize();
                    const engine::Vec2 room = rect->rect().size();
                    ++measured;
                    EXPECT_LE(need.x, room.x + 1.0f)
                        << where << " " << pathOf(o) << ": \"" << text->text() << "\" is too wide";
                    EXPECT_LE(need.y, room.y + 1.0f)
                        << where << " " << pathOf(o) << ": \"" << text->text() << "\" is too tall";
                    // A single word is never broken over two lines.
                    if (text->text().find_first_of(" \n") == std::string::npos) {
                        EXPECT_LT(need.y, 1.6f * text->shownFontSize())
                            << where << " " << pathOf(o) << ": \"" << text->text()
                            << "\" is broken";
                    }
                });
            }
            EXPECT_GT(measured, 0) << where;
        }
}

namespace {

// The member of an interface layer that holds `o` (a panel, a dialog, a cut scene, a page
// set, or the whole heads-up display), or nullptr outside them.
engine::GameObject* layerMemberOf(engine::GameObject& o, engine::GameObject& ui) {
    // Climbs until p is a direct child of a container. From confirm_layer/info/panel/title it
    // passes title and panel and stops at info, whose parent is confirm_layer. A container itself
    // belongs to no member, so the climb reaches ui and gives nullptr.
    for (engine::GameObject* p = &o; p && p != &ui; p = p->parent()) {
        engine::GameObject* parent = p->parent();
        if (!parent) return nullptr;
        // The heads-up display has no container around it and is its own member. From
        // floating_panel/left/buff the climb goes past "left", whose parent is not in kContainers,
        // and ends here.
        if (parent == &ui && p->name() == "floating_panel") return p;
        if (parent->parent() == &ui)
            for (const char* name : kContainers)
                if (parent->name() == name) return p;
    }
    return nullptr;
}

// Rows the game makes at run time inside a scrolling list: they scroll under the list's
// mask and show one button of two by state, so the checks below leave them to the lists.
bool inScrollList(const engine::GameObject& o) {
    // Starts at the parent, so the Content object itself does not count as being in the list, only
    // what lies below it. Both names have to match, which keeps an object called "Content"
    // elsewhere from being taken for a list.
    for (const engine::GameObject* p = o.parent(); p; p = p->parent())
        if (p->name() == "Content" && p->parent() && p->parent()->name() == "Viewport") return true;
    return false;
}

}  // namespace

// Shown the way the game shows it (its panel open over the dimmed background), every
// control takes the press aimed at its middle: nothing of its own panel lies over it.
TEST_F(ShippedInterface, EveryControlTakesThePressesAimedAtIt) {
    host->frames(1);
    ui->find("cut_scene/loading")->setActive(false);
    std::vector<engine::GameObject*> controls;
    forEachObject(*ui, [&](engine::GameObject& o) {
        // Controls outside every layer member are dropped here, and the loop below relies on it
        // when it follows the member pointer without a check.
        if (o.get<engine::Selectable>() && !o.get<engine::Slider>() && layerMemberOf(o, *ui) &&
            !inScrollList(o))
            controls.push_back(&o);
    });
    ASSERT_FALSE(controls.empty());
    const engine::UiSystem* system = engine::UiSystem::find(host->scene());
    ASSERT_NE(system, nullptr);
    for (engine::GameObject* control : controls) {
        // Each round sets up its own state, so the controls can come in any order. The heads-up
        // display is in no container and is therefore not closed by the loop below; it stays on
        // beneath the open panel.
        engine::GameObject* member = layerMemberOf(*control, *ui);
        // Everything closed, then this one open with all its parts showing.
        for (const char* name : kContainers)
            for (const auto& m : ui->find(name)->children()) m->setActive(false);
        // Picks the background that goes with the member. For confirm_layer/quit only bg2 is on,
        // for layer_panel/att only bg, and for the heads-up display neither, since a background
        // shown there could take its presses.
        const bool confirmLayer = member->parent() && member->parent()->name() == "confirm_layer";
        ui->find("bg")->setActive(!confirmLayer && member->name() != "floating_panel");
        ui->find("bg2")->setActive(confirmLayer);
        forEachObject(*member, [](engine::GameObject& o) { o.setActive(true); });
        // The walk above opened what lies below the member. This climb also switches on the
        // control's ancestors beyond it, up to the top of the tree.
        for (engine::GameObject* p = control; p; p = p->parent()) p->setActive(true);
        // Lets the game lay out what was just switched on before positions are read and the press
        // is aimed.
        host->frames(1);
        const auto at = engine::screenCenterOf(*control);
        ASSERT_TRUE(at.has_value()) << pathOf(*control);
        const auto hit = system->hitTest(*at);
        ASSERT_TRUE(hit.has_value()) << pathOf(*control) << " takes no press";
        // A press often lands on something inside the control, such as its label or picture, so a
        // hit on a descendant counts as a hit on the control.
        EXPECT_TRUE(hit->target == control || hit->target->isChildOf(*control))
            << pathOf(*control) << " is covered by " << pathOf(*hit->target);
    }
}

// On a phone with a notch the heads-up display moves below it (its rows fit themselves to
// the safe area), and every panel, dialog and page set, with all its parts showing, lies
// inside the screen and clear of the notch on its own.
TEST_F(ShippedInterface, EverythingShowsInsideTheScreenAndClearOfTheNotch) {
    // The second screen is taller in proportion than the first, so layouts that fit only the
    // reference shape show up here.
    for (const engine::Vec2 screen : {engine::Vec2{540, 960}, engine::Vec2{1080, 2400}}) {
        host.reset();
        ASSERT_TRUE(start(screen));
        host->frames(1);
        // Five percent of the height: 48 on the 960 screen, which leaves a safe height of 912, and
        // 120 on the 2400 screen, which leaves 2280. The safe area starts at 0 and loses its far
        // end, while the rectangles checked below must begin at or after the notch, so the two
        // count y from opposite edges.
        const float notch = screen.y * 0.05f;
        engine::UiSystem::of(host->scene())
            .setSafeArea(engine::ScreenArea{0, 0, screen.x, screen.y - notch});
        ui->find("cut_scene/loading")->setActive(false);
        // Starts with the heads-up display and takes the members of three containers. Cut scenes
        // are not among them, so their pictures may reach under the notch.
        std::vector<engine::GameObject*> members{ui->find("floating_panel")};
        for (const char* name : {"layer_panel", "confirm_layer", "tutorial"})
            for (const auto& m : ui->find(name)->children()) members.push_back(m.get());
        // All members can be open at once here, because the test compares rectangles with the
        // screen and does not care what covers what.
        for (engine::GameObject* member : members)
            forEachObject(*member, [](engine::GameObject& o) { o.setActive(true); });
        // The safe area and the newly shown parts take effect in this frame, so no rectangle is
        // read before it.
        host->frames(1);
        int checked = 0;
        for (engine::GameObject* member : members) {
            forEachObject(*member, [&](engine::GameObject& o) {
                // Only objects that draw something are held to the limits; a bare grouping
                // rectangle may be larger than the screen.
                if (!o.get<engine::Graphic>() || inScrollList(o)) return;
                const auto r = engine::screenRectOf(o);
                if (!r) return;
                ++checked;
                const std::string where = pathOf(o) + " on " + std::to_string(int(screen.x)) + "x" +
                                          std::to_string(int(screen.y));
                // Half a pixel of slack on each side for rounding: on the 540 x 960 screen x may
                // run from -0.5 to 540.5, and y from 47.5 to 960.5.
                EXPECT_GE(r->min.x, -0.5f) << where;
                EXPECT_LE(r->max.x, screen.x + 0.5f) << where;
                EXPECT_GE(r->min.y, notch - 0.5f) << where << " reaches into the notch";
                EXPECT_LE(r->max.y, screen.y + 0.5f) << where;
            });
        }
        // Fails the round if no rectangle was compared, for instance because screenRectOf gave
        // none.
        EXPECT_GT(checked, 0);
    }
}
