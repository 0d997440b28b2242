// Equipment on the bones: the old model goes at once, the new one comes at the end of the
// frame; armour only switches among the body's variants; a weapon sets the numbers it carries.
#include "engine/assets/TemplateRegistry.h"
#include "tests/battle/actors/ActorFixture.h"

using namespace battle_test;

namespace {

// Builds a figure with a hand and a body, plus weapon templates carrying fixed numbers; the tests
// equip from these and look at the bones after a step.
class ActorEquipTest : public ActorTest {
protected:
    // Both variants start hidden, so a visible one later is the work of EquipArmor. The variant's
    // name is used for the object and for its prefabName alike.
    TestActor& Dressed() {
        TestActor& a = Make("Figure", true);
        a.m_RightHand = &a.Owner().CreateChild("RightHand");
        a.m_Body = &a.Owner().CreateChild("Body");
        for (const char* variant : {"Cloth", "Plate"}) {
            engine::SceneObject& v = a.m_Body->CreateChild(variant);
            v.AddComponent<Armor>()->prefabName = variant;
            v.SetActive(false);
        }
        return a;
    }
    engine::SceneObject& WeaponTemplate(const std::string& name, float damage) {
        return engine::TemplateRegistry::Instance().Register(name, [damage](engine::SceneObject& root) {
            auto* w = root.AddComponent<Weapon>();
            w->damage = damage;
            w->attackSpeed = 1.5f;
            w->criticalProb = 0.25f;
            w->criticalDamageRatio = 0.75f;
            // An offset other than zero, so the test can see that the copy on the hand keeps the
            // template's local position.
            root.GetTransform().SetLocalPosition({0.1f, 0.2f, 0.3f});
        });
    }
    static int Weapons(const engine::SceneObject& hand) {
        int n = 0;
        // A model waiting for destruction can still be among the children, so it is left out of
        // the count.
        for (auto& c : hand.Children()) n += (c->GetComponent<Weapon>() && !c->IsDestroying()) ? 1 : 0;
        return n;
    }
};

TEST_F(ActorEquipTest, AWeaponIsSwappedAtTheEndOfTheFrameAndSetsTheNumbers) {
    TestActor& a = Dressed();
    Step();
    engine::SceneObject& sword = WeaponTemplate("TestSword", 33);
    a.EquipWeapon(sword.GetComponent<Weapon>());
    EXPECT_EQ(Weapons(*a.m_RightHand), 0) << "added at the end of the frame";
    // The numbers change within the call; the model alone waits for the end of the frame.
    EXPECT_FLOAT_EQ(a.m_Info.Damage, 33);
    EXPECT_FLOAT_EQ(a.m_Info.CriticalProb, 0.25f);
    Step();
    ASSERT_EQ(Weapons(*a.m_RightHand), 1);
    EXPECT_EQ(a.m_RightHand->Child(0)->GetTransform().LocalPosition(), glm::vec3(0.1f, 0.2f, 0.3f));
    // Two equips on one bone in one frame: both remove first, then both add.
    engine::SceneObject& axe = WeaponTemplate("TestAxe", 40);
    a.EquipWeapon(axe.GetComponent<Weapon>());
    // Neither new model is on the bone when the removal happens, so the second equip cannot take
    // away the axe.
    a.EquipWeapon(sword.GetComponent<Weapon>());
    Step();
    EXPECT_EQ(Weapons(*a.m_RightHand), 2) << "the old sword went; both new ones came";
    // The registry is shared by the whole process, and these templates must not reach the next
    // test.
    engine::TemplateRegistry::Instance().Clear();
}

TEST_F(ActorEquipTest, ArmourSwitchesToTheVariantOfItsNameAndSetsHealthAndDefences) {
    TestActor& a = Dressed();
    Step();
    Armor plate;
    plate.prefabName = "Plate";
    plate.health = 340;
    plate.meleeDefense = 0.2f;
    plate.ldDefence = 0.1f;
    a.EquipArmor(&plate);
    EXPECT_FLOAT_EQ(a.m_Info.MaxHealth, 340);
    EXPECT_FLOAT_EQ(a.m_Info.Health, 340);
    EXPECT_FLOAT_EQ(a.m_Info.MeleeDefense, 0.2f);
    EXPECT_FLOAT_EQ(a.m_Info.LdDefense, 0.1f);
    Step();
    EXPECT_TRUE(a.m_Body->Find("Plate")->ActiveSelf());
    EXPECT_FALSE(a.m_Body->Find("Cloth")->ActiveSelf());
    Armor none;
    none.prefabName = "Missing";
    // A name without a variant is no error: it hides Plate and shows nothing in its place.
    a.EquipArmor(&none);
    Step();
    EXPECT_FALSE(a.m_Body->Find("Plate")->ActiveSelf()) << "no matching model: none shown";
    EXPECT_EQ(a.m_Body->ChildCount(), 2u) << "armour models are never made or destroyed";
}

TEST_F(ActorEquipTest, AMissingMainWeaponIsWarnedAndTheStatsStay) {
    TestActor& a = Dressed();
    Step();
    // Written by hand so that a weapon's number, or a reset to zero, would show up in the check
    // below.
    a.m_Info.Damage = 5;
    a.EquipWeapons();
    EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "m_MainEquip이 설정 되지 않음 : Figure"));
    EXPECT_FLOAT_EQ(a.m_Info.Damage, 5);
}

}  // namespace
