// The table of realm scripts: which row a scene id finds.
#include "scripts/realmscripts.h"

#include <gtest/gtest.h>

#include <string>

TEST(RealmScripts, ASceneIdFindsTheFirstRowWhosePrefixItHolds)
{
    const struct {
        const char* id;
        const char* prefix; // null: no row
        bool scripted;
    } cases[] = {
        {"arc_home", "arc_", true},
        {"dis_island", "dis_", true},
        {"hao_trans", "hao_", true},
        {"sur_a_camp", "sur_", true},
        {"tra_test0", "tra_", true},
        {"old_sur_room", "sur_", true},
        // Rows are tried in order: "kan_" comes before "sur_".
        {"sur_kan_", "kan_", false},
        {"les_forest", "les_", true},
        {"tei_higwst_h2", "tei_", true},
        {"xe8_lab", "xe8_", true},
        {"surface", nullptr, false},
        {"test_box", nullptr, false},
        {"", nullptr, false},
    };
    for (const auto& c : cases) {
        const RealmScript* realm = findRealmScript(c.id);
        if (!c.prefix) {
            EXPECT_EQ(realm, nullptr) << c.id;
            continue;
        }
        ASSERT_NE(realm, nullptr) << c.id;
        EXPECT_STREQ(realm->prefix, c.prefix) << c.id;
        EXPECT_EQ(realm->run != nullptr, c.scripted) << c.id;
    }
    EXPECT_EQ(findRealmScript(nullptr), nullptr);
}
