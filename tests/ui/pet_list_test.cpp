#include <cstdint>
#include <string>

#include "adapters/localization.hpp"
#include "engine/resources.hpp"
#include "engine/ui/ui_image.hpp"
#include "support/allocation_count.hpp"
#include "ui_fixture.hpp"

namespace {

using PetList = test_support::ShippedUi;

}  // namespace

// An equipped pet is marked in the list, and its button reads and looks unlike an
// unequipped pet's; pressing it flips both.
TEST_F(PetList, AnEquippedPetIsMarkedAndItsButtonLooksDifferent) {
    const std::string row = "layer_panel/pet/scroll/Viewport/Content/chicken";
    ASSERT_TRUE(gm->isCharged("chicken"));
    ASSERT_FALSE(gm->isPetEquip("chicken"));
    um->togglePetList(true);
    const auto look = [&] { return object(row + "/btn").get<engine::UiImage>()->sprite(); };
    const auto sprite = [&](const char* path) { return host->scene().resources().sprite(path); };
    const auto& terms = gm->localization();

    EXPECT_EQ(textAt(row + "/btn/Text"), terms.translate("btn_equip"));
    EXPECT_EQ(look(), sprite("Img/UI/button_green"));
    EXPECT_FALSE(isOpen(row + "/equipped"));
    EXPECT_FALSE(isOpen(row + "/equipped_tag"));

    ASSERT_TRUE(click(row + "/btn"));
    ASSERT_TRUE(gm->isPetEquip("chicken"));
    EXPECT_EQ(textAt(row + "/btn/Text"), terms.translate("btn_unequip"));
    EXPECT_EQ(look(), sprite("Img/UI/button_secondary"));
    EXPECT_TRUE(isOpen(row + "/equipped"));
    EXPECT_EQ(textAt(row + "/equipped_tag/tag/Text"), terms.translate("pet_equipped"));

    ASSERT_TRUE(click(row + "/btn"));
    EXPECT_FALSE(gm->isPetEquip("chicken"));
    EXPECT_EQ(look(), sprite("Img/UI/button_green"));
    EXPECT_FALSE(isOpen(row + "/equipped_tag"));
}

// Every row is refreshed on each breed and purchase; a row rewrites itself only when its
// pet's state or the language changed, and then shows the new state in full.
TEST_F(PetList, ARefreshRewritesOnlyTheRowsWhosePetOrLanguageChanged) {
    const std::string row = "layer_panel/pet/scroll/Viewport/Content/chicken";
    ASSERT_TRUE(gm->isCharged("chicken"));
    um->togglePetList(true);
    const std::uint64_t before = test_support::allocationsOnThisThread();
    um->refreshPetItems();
    EXPECT_EQ(test_support::allocationsOnThisThread() - before, 0u) << "nothing changed";

    ASSERT_TRUE(gm->localization().setCurrentLanguage("es"));
    um->refreshPetItems();
    const auto& terms = gm->localization();
    EXPECT_EQ(textAt(row + "/text/title"), terms.translate("pet_chicken"));
    EXPECT_EQ(textAt(row + "/btn/Text"), terms.translate("btn_equip"));
    gm->equipPet("chicken");
    EXPECT_EQ(textAt(row + "/btn/Text"), terms.translate("btn_unequip"));
    EXPECT_TRUE(isOpen(row + "/equipped"));
}
