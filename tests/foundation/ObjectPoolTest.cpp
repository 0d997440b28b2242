#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "foundation/ObjectPool.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

class ObjectPoolTest : public testing_support::EngineTest {
protected:
    // A pool with `count` copies of a template object (kept inactive outside the pool).
    ObjectPool* MakePool(int count) {
        auto& holder = Scene().CreateObject("Templates");
        holder.SetActive(false);
        effect = &holder.CreateChild("Effect");
        auto& poolObj = Scene().CreateObject("ObjectPool");
        poolObj.SetActive(false);
        auto* pool = poolObj.AddComponent<ObjectPool>();
        pool->m_ObjectPoolInfo.Add(effect, count);
        poolObj.SetActive(true);  // the creation hook makes the copies
        return pool;
    }
    SceneObject* effect = nullptr;
};

TEST_F(ObjectPoolTest, CopiesComeOutFirstInFirstOutAndThePoolGrows) {
    ObjectPool* pool = MakePool(3);
    ASSERT_EQ(pool->Owner().ChildCount(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_FALSE(pool->Owner().Child(i)->ActiveSelf());

    SceneObject* a = pool->Get(effect);
    SceneObject* b = pool->Get(effect);
    SceneObject* c = pool->Get(effect);
    EXPECT_EQ(a, pool->Owner().Child(0));
    EXPECT_EQ(b, pool->Owner().Child(1));
    EXPECT_EQ(c, pool->Owner().Child(2));
    EXPECT_TRUE(a->ActiveSelf());

    SceneObject* d = pool->Get(effect);  // the list is dry: a new child
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(pool->Owner().ChildCount(), 4u);
    EXPECT_EQ(d->Parent(), &pool->Owner());

    // b goes back before a: a comes out again only after b.
    a->SetParent(nullptr);
    pool->Release(effect, b);
    pool->Release(effect, a);
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_EQ(a->Parent(), &pool->Owner());
    EXPECT_EQ(pool->Get(effect), b);
    EXPECT_EQ(pool->Get(effect), a);
}

TEST_F(ObjectPoolTest, NoKeyOrNoPoolGivesNoneAndTheErrorLine) {
    ObjectPool* pool = MakePool(1);
    EXPECT_EQ(pool->Get(nullptr), nullptr);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "key값은 null이 될 수 없음"));

    auto& stranger = Scene().CreateObject("Stranger");
    EXPECT_EQ(pool->Get(&stranger), nullptr);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "ObjectPool::Get - Stranger 값에 해당하는 Pool 없음"));

    // Releasing a copy of an unpooled template still parks it, inactive, under the pool.
    auto& loose = Scene().CreateObject("Loose");
    log->Clear();
    pool->Release(&stranger, &loose);
    EXPECT_EQ(loose.Parent(), &pool->Owner());
    EXPECT_FALSE(loose.ActiveSelf());
    EXPECT_TRUE(log->Contains(LogLevel::Error, "ObjectPool::Get - Stranger 값에 해당하는 Pool 없음"));
    EXPECT_EQ(pool->WaitingCount(&stranger), 0u);
}

TEST_F(ObjectPoolTest, ACopyDestroyedWhileWaitingIsNeverHandedOut) {
    ObjectPool* pool = MakePool(2);
    SceneObject* first = pool->Owner().Child(0);
    SceneObject* second = pool->Owner().Child(1);
    engine::Destroy(first);
    Step();
    EXPECT_EQ(pool->Get(effect), second);
    SceneObject* fresh = pool->Get(effect);
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, second);
}

TEST_F(ObjectPoolTest, InstanceFindsTheScenesPoolAgainAfterASceneChange) {
    ObjectPool* pool = MakePool(0);
    EXPECT_EQ(ObjectPool::Instance(), pool);
    engine->Scenes().Register("next", [](engine::Scene& s) { s.CreateObject("Pool").AddComponent<ObjectPool>(); });
    engine->Scenes().LoadScene("next");
    Step();
    ObjectPool* again = ObjectPool::Instance();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(&again->Owner(), engine->ActiveScene().Find("Pool"));
}

}  // namespace

namespace {

// A borrowed copy stands where a fresh one would, goes back by itself once its time is up, and
// the next borrow reuses it; a template the pool never saw needs no set-up.
TEST_F(ObjectPoolTest, ABorrowedCopyComesBackAfterItsTimeAndIsReused) {
    ObjectPool* pool = MakePool(0);
    auto& spark = Scene().CreateObject("Spark");
    spark.SetActive(false);
    spark.GetTransform().SetPosition({1, 0, 2});
    SceneObject* first = pool->Borrow(&spark, 0.5f);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->ActiveSelf());
    EXPECT_EQ(first->GetTransform().Position(), glm::vec3(1, 0, 2));
    EXPECT_FALSE(log->Contains(LogLevel::Error, "Pool 없음"));
    first->GetTransform().SetPosition({5, 0, 5});

    SceneObject* second = pool->Borrow(&spark, 2.f);
    EXPECT_NE(second, first) << "a copy still out is not handed out twice";
    StepSeconds(0.4f);
    EXPECT_TRUE(first->ActiveSelf());
    StepSeconds(0.2f);
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_EQ(pool->WaitingCount(&spark), 1u);
    EXPECT_TRUE(second->ActiveSelf());

    SceneObject* again = pool->Borrow(&spark, 0.5f);
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->GetTransform().Position(), glm::vec3(1, 0, 2)) << "placed afresh, not where it was left";
    EXPECT_EQ(pool->Borrow(nullptr, 1.f), nullptr);
}

// A borrowed copy destroyed while out (its new parent went) is forgotten, not given back.
TEST_F(ObjectPoolTest, ABorrowedCopyDestroyedWhileOutIsForgotten) {
    ObjectPool* pool = MakePool(1);
    SceneObject* copy = pool->Borrow(effect, 0.3f);
    ASSERT_NE(copy, nullptr);
    auto& holder = Scene().CreateObject("Cast");
    copy->SetParent(&holder);
    engine::Destroy(&holder);
    StepSeconds(0.5f);
    EXPECT_EQ(pool->WaitingCount(effect), 0u);
    EXPECT_NE(pool->Borrow(effect, 0.3f), nullptr);
}

}  // namespace
