// Floating numbers: their texts, colours and sizes by kind, the pop-rise-fade timeline, the pool.
#include "battle/actors/FighterBody.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "tests/support/TestSupport.h"

namespace {

using Type = DamageText::Type;
using engine::Color;

class DamageTextTest : public testing_support::EngineTest {
protected:
    // The generator sits on a child of a world-space canvas. The pool is fetched after the
    // services are built and one frame has run, and the tests then share that pointer.
    void SetUp() override {
        EngineTest::SetUp();
        BuildFighterServices(Scene());
        engine::SceneObject& canvas = Scene().CreateObject("Canvas");
        canvas.AddComponent<engine::RectTransform>();
        canvas.AddComponent<engine::Canvas>()->SetRenderMode(engine::RenderMode::WorldSpace);
        gen = canvas.CreateChild("Numbers").AddComponent<DamageTextGenerator>();
        canvas.GetComponent<engine::RectTransform>();
        Step();
        pool = DamageTextPool::Instance();
    }
    // Labels on show are children of the generator, with the newest at the back. Before the first
    // number there are no children and the result is null.
    DamageText* Last() {
        auto& kids = gen->Owner().Children();
        return kids.empty() ? nullptr : kids.back()->GetComponent<DamageText>();
    }
    DamageTextGenerator* gen = nullptr;
    DamageTextPool* pool = nullptr;
};

// Zero is the one value shown as a word. A negative number keeps its sign, and a large one gets no
// separators.
TEST_F(DamageTextTest, NumbersReadAsWholeNumbersOrMiss) {
    struct {
        int n;
        const char* text;
    } cases[] = {{0, "Miss"}, {12, "12"}, {-5, "-5"}, {1234567, "1234567"}};
    for (auto& c : cases) {
        gen->ShowDamage(c.n, Type::ENEMY_DAMAGED, false);
        ASSERT_NE(Last(), nullptr);
        EXPECT_EQ(Last()->ShownText(), c.text);
    }
}

// A critical hit grows the label for ENEMY_DAMAGED, from 1.2 and 0.7 to 2 and 1. For the minion
// kind it changes the colours but not the size, and the PLAYER_DAMAGED row keeps the black outline
// and small size although it passes critical as true.
TEST_F(DamageTextTest, KindAndCriticalChooseColourOutlineAndSize) {
    struct Case {
        Type type;
        bool critical;
        Color text, outline;
        float peak, settled;
    } cases[] = {
        {Type::ENEMY_DAMAGED, false, Color(1, 1, 1, 1), Color::Black(), 1.2f, 0.7f},
        {Type::ENEMY_DAMAGED, true, Color(1, 0, 0, 1), Color::White(), 2.f, 1.f},
        {Type::ENEMY_DAMAGED_FROM_MINION, false, Color(0.4117647f, 0.9254902f, 1, 1), Color::Black(), 1.2f, 0.7f},
        {Type::ENEMY_DAMAGED_FROM_MINION, true, Color(1, 0.43137255f, 0.2509804f, 1), Color::White(), 1.2f, 0.7f},
        {Type::PLAYER_DAMAGED, true, Color(1, 0.5886495f, 0.09019607f, 1), Color::Black(), 1.2f, 0.7f},
        {Type::PLAYER_HEAL, false, Color(0.09019607f, 1, 0.3830111f, 1), Color::Black(), 1.2f, 0.7f},
        {Type::ENEMY_HEAL, false, Color(0.8406408f, 1, 0.09019607f, 1), Color::Black(), 1.2f, 0.7f},
    };
    // One label object reused through every case: a normal number after a critical keeps nothing.
    auto* label = pool->Fetch()->GetComponent<DamageText>();
    for (const Case& c : cases) {
        label->SetType(c.type, c.critical);
        EXPECT_EQ(label->TextColor(), c.text) << int(c.type) << c.critical;
        EXPECT_EQ(label->OutlineColor(), c.outline);
        // The field names run against the timeline: m_EndScale is the peak of the pop and
        // m_StartScale is the size the label settles at.
        EXPECT_FLOAT_EQ(label->m_EndScale, c.peak);
        EXPECT_FLOAT_EQ(label->m_StartScale, c.settled);
    }
}

TEST_F(DamageTextTest, PopsRisesFadesAndReturnsAtOnePointSevenSeconds) {
    size_t pooled = pool->PooledCount();
    gen->ShowDamage(7, Type::ENEMY_DAMAGED, true);
    DamageText* t = Last();
    ASSERT_NE(t, nullptr);
    // The reference stays usable to the last check because a finished label is switched off and
    // pooled, not destroyed.
    engine::SceneObject& o = t->Owner();
    auto* group = o.GetComponent<engine::CanvasGroup>();
    const float dt = 0.05f;
    // The waits add up: the checks fall at 0.1, 0.2, 0.5, 0.8, 1.3, 1.65 and 1.75 seconds.
    // Changing one wait shifts the later checks. Each wait is a whole number of 0.05 second steps.
    auto at = [&](float s) { StepSeconds(s, dt); };
    at(0.1f);
    EXPECT_NEAR(o.GetTransform().LocalScale().x, 2.f, 1e-3f) << "peak at 0.1 s";
    at(0.1f);
    EXPECT_NEAR(o.GetTransform().LocalScale().x, 1.f, 1e-3f) << "settled at 0.2 s";
    at(0.3f);
    EXPECT_NEAR(group->alpha(), 1.f, 1e-3f) << "the fade starts at 0.5 s";
    at(0.3f);
    EXPECT_NEAR(o.GetTransform().LocalPosition().y, DamageText::kRise, 1e-3f) << "risen at 0.8 s";
    at(0.5f);
    EXPECT_NEAR(group->alpha(), 0.f, 1e-3f) << "faded at 1.3 s";
    // An invisible label still counts as out. It goes back between the checks at 1.65 and 1.75
    // seconds, not when the fade ends at 1.3.
    EXPECT_EQ(pool->PooledCount(), pooled - 1);
    at(0.35f);
    EXPECT_EQ(pool->PooledCount(), pooled - 1);
    at(0.1f);
    EXPECT_EQ(pool->PooledCount(), pooled) << "back at 1.7 s";
    EXPECT_FALSE(o.ActiveSelf());
}

// The pool starts with 50 labels, so 51 numbers in one frame empty it and force one more to be
// made. Two seconds outlast the 1.7 second life, after which the extra label is kept and the count
// is 51.
TEST_F(DamageTextTest, TheFiftyFirstLabelIsMadeAndThenStaysPooled) {
    ASSERT_EQ(pool->PooledCount(), 50u);
    for (int i = 0; i < 51; ++i) gen->ShowDamage(i + 1, Type::PLAYER_DAMAGED, false);
    EXPECT_EQ(pool->PooledCount(), 0u);
    StepSeconds(2.f);
    EXPECT_EQ(pool->PooledCount(), 51u);
}

TEST_F(DamageTextTest, ALabelDestroyedWithItsFighterNeverReturns) {
    gen->ShowDamage(3, Type::ENEMY_DAMAGED, false);
    gen->ShowDamage(4, Type::ENEMY_DAMAGED, false);
    // Half a second leaves both labels in the middle of their timeline, so their return is still
    // pending when the tree goes.
    StepSeconds(0.5f);
    // This takes down the canvas with the generator and both labels, so gen must not be used
    // afterwards. Two of the 50 labels are lost, which leaves 48, and the list must not keep empty
    // references to them.
    engine::Destroy(&gen->Owner().Root());
    StepSeconds(2.f);
    EXPECT_EQ(pool->PooledCount(), 48u);
    for (auto& ref : pool->m_DamageTextList) EXPECT_TRUE(ref.Get() != nullptr);
    // The pool still serves.
    EXPECT_NE(pool->Fetch(), nullptr);
}

// The text stands at height 20 before a frame has run. The wait of 0.85 seconds is just past the
// end of the rise at 0.8, well before the label goes back to the pool.
TEST_F(DamageTextTest, ACardTextShowsTwentyHigherAndRisesToFifty) {
    gen->ShowText("FURY", Color(1, 1, 0, 1), Color::Black());
    DamageText* t = Last();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->ShownText(), "FURY");
    EXPECT_FLOAT_EQ(t->Owner().GetTransform().LocalPosition().y, 20.f);
    StepSeconds(0.85f, 0.05f);
    EXPECT_NEAR(t->Owner().GetTransform().LocalPosition().y, 50.f, 1e-3f);
}

}  // namespace
