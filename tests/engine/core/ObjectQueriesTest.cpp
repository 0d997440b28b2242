/*
 * Checks searches over the active scene by name, path and tag, and the ids given to objects. The
 * searches walk depth first, finishing one root's children before the next root, and skip whatever
 * is inactive itself or lies below an inactive parent. Results are compared by address, so the
 * order in which objects are created matters to the tests.
 */
#include "engine/core/ObjectQueries.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/SceneObject.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {
class ObjectQueriesTest : public testing_support::EngineTest {};
}  // namespace

TEST_F(ObjectQueriesTest, FindsTheFirstActiveObjectByNameAtAnyDepth) {
    SceneObject& ui = Scene().CreateObject("UI");
    SceneObject& hidden = ui.CreateChild("Hidden");
    hidden.CreateChild("DragDestination");
    hidden.SetActive(false);
    SceneObject& deck = ui.CreateChild("Deck");
    SceneObject& target = deck.CreateChild("DragDestination");
    Scene().CreateObject("DragDestination");  // a later root: the walk meets the nested one first

    EXPECT_EQ(FindActiveObject("DragDestination"), &target) << "below an inactive parent counts as inactive";
    EXPECT_EQ(FindActiveObject("UI/Deck/DragDestination"), &target);
    EXPECT_EQ(FindActiveObject("UI/Hidden/DragDestination"), nullptr);
    EXPECT_EQ(FindActiveObject("Nothing"), nullptr);
    target.SetActive(false);
    // With the nested object switched off, the search goes on to the root of the same name; a null
    // parent identifies it.
    SceneObject* other = FindActiveObject("DragDestination");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->Parent(), nullptr);
    engine->Destroy(other);
    // Destruction waits for the end of the frame, so the name can be found until then.
    Step();
    EXPECT_EQ(FindActiveObject("DragDestination"), nullptr);
}

TEST_F(ObjectQueriesTest, FindsObjectsByTagInWalkOrder) {
    SceneObject& env = Scene().CreateObject("Env");
    SceneObject& a = env.CreateChild("Rock1");
    SceneObject& b = env.CreateChild("Rock2");
    SceneObject& c = Scene().CreateObject("Rock3");
    // Created after Rock3, but inactive, so it is left out.
    SceneObject& off = env.CreateChild("Rock4");
    for (SceneObject* o : {&a, &b, &c, &off}) o->SetTag("Rock");
    off.SetActive(false);
    // Rock3 comes last because it is a separate root after Env.
    EXPECT_EQ(FindObjectsWithTag("Rock"), (std::vector<SceneObject*>{&a, &b, &c}));
    EXPECT_EQ(FindWithTag("Rock"), &a);
    EXPECT_EQ(FindWithTag("Tree"), nullptr);
    EXPECT_TRUE(FindObjectsWithTag("Tree").empty());
}

TEST_F(ObjectQueriesTest, InstanceIdsAreDistinctAndNeverReusedForANewObject) {
    std::set<int64_t> seen;
    int64_t first = 0;
    {
        SceneObject a("A");
        first = InstanceId(a);
        EXPECT_EQ(InstanceIdText(a), std::to_string(first));
        seen.insert(first);
    }
    for (int i = 0; i < 50; ++i) {
        SceneObject o("O");  // takes the freed slot again
        // insert reports false for a value already in the set, so each id is compared with all
        // earlier ones. Each object dies at the end of its round, which frees its slot for the
        // next.
        EXPECT_TRUE(seen.insert(InstanceId(o)).second) << "id repeated";
    }
}
