/*
 * Checks the life of scene objects and components: handles, lookups, activation, destruction,
 * copying from templates, parenting and pause messages. Hook order is read from a Journal filled
 * by Recorder components, while state is read straight from the objects. Activation runs its hooks
 * within the call, whereas StartUp and destruction wait for a frame, so many tests look at the
 * journal both before and after a Step. Templates are plain SceneObjects held outside the scenes,
 * from which Instantiate makes live copies.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "tests/engine/core/Recorder.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

// Carries one reference to an object and one to a component, so that a copy can be checked for
// references leading out of the tree as well as for those staying inside it.
class Linker : public ComponentT<Linker> {
public:
    Ref<SceneObject> target;
    Ref<Recorder> recorder;
    int value = 0;
    template <class V>
    void Fields(V& v) {
        v("target", target);
        v("recorder", recorder);
        v("value", value);
    }
};

// Abstract, and derived from Component directly. With DerivedA and DerivedB it forms a three-level
// chain, where the second argument of ComponentT names the parent class, so lookups can be tried
// at each level.
class Base : public Component {
public:
    virtual int Kind() const = 0;
};
class DerivedA : public ComponentT<DerivedA, Base> {
public:
    int Kind() const override { return 1; }
};
class DerivedB : public ComponentT<DerivedB, DerivedA> {
public:
    int Kind() const override { return 2; }
};

class ObjectModelTest : public testing_support::EngineTest {
protected:
    Journal j;
};

TEST_F(ObjectModelTest, HandleReadsAsNoneOnceDestroyedAtEndOfFrame) {
    SceneObject& obj = Scene().CreateObject("A");
    Ref<SceneObject> ref(&obj);
    Ref<Recorder> comp(obj.AddComponent<Recorder>());
    engine->Destroy(&obj);
    EXPECT_TRUE(ref);  // deferred to the end of the frame
    Step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(comp);
    // A new object reusing the slot does not revive the old handle.
    SceneObject& again = Scene().CreateObject("B");
    // Repeated after a new object exists, since a handle that knew just its slot would now point
    // to "B".
    EXPECT_FALSE(ref);
    EXPECT_TRUE(Ref<SceneObject>(&again));
}

TEST_F(ObjectModelTest, DestroyAfterDelayRunsInGameTime) {
    SceneObject& obj = Scene().CreateObject("A");
    Ref<SceneObject> ref(&obj);
    // The delay counts scaled time: 2 s at scale 0 add nothing, then 0.45 s is still short of 0.5
    // s and 0.55 s is past it.
    engine->Destroy(&obj, 0.5f);
    Time::SetTimeScale(0);
    StepSeconds(2);
    EXPECT_TRUE(ref) << "frozen at time scale 0";
    Time::SetTimeScale(1);
    StepSeconds(0.45f);
    EXPECT_TRUE(ref);
    StepSeconds(0.1f);
    EXPECT_FALSE(ref);
}

TEST_F(ObjectModelTest, LookupsByDerivedAndExactType) {
    SceneObject& root = Scene().CreateObject("Root");
    SceneObject& child = root.CreateChild("Child");
    child.AddComponent<DerivedB>();
    SceneObject& hidden = root.CreateChild("Hidden");
    hidden.AddComponent<DerivedA>();
    hidden.SetActive(false);

    // Root has no component of this type itself, so the plain lookup does not descend to the
    // child.
    EXPECT_EQ(root.GetComponent<Base>(), nullptr);
    ASSERT_NE(root.GetComponentInChildren<Base>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Base>()->Kind(), 2);
    EXPECT_NE(child.GetComponent<DerivedA>(), nullptr) << "is-derived lookup";
    EXPECT_EQ(child.GetComponentExact<DerivedA>(), nullptr) << "exact lookup";
    EXPECT_NE(child.GetComponentExact<DerivedB>(), nullptr);
    // DerivedB on the child counts as a DerivedA. The second match sits on the inactive object and
    // appears when inactive ones are included, giving 1 and then 2.
    EXPECT_EQ(root.GetComponentsInChildren<DerivedA>().size(), 1u);
    EXPECT_EQ(root.GetComponentsInChildren<DerivedA>(true).size(), 2u);
    // Root holds no DerivedA, so the hit in the next check is the component on the starting object
    // itself; the upward search begins there.
    EXPECT_EQ(hidden.GetComponentInParent<DerivedA>(), nullptr);
    EXPECT_NE(hidden.GetComponentInParent<DerivedA>(true), nullptr);
    EXPECT_EQ(FindObjectsOfType<Base>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<Base>(true).size(), 2u);
}

TEST_F(ObjectModelTest, InactiveObjectRunsNoHookUntilActivated) {

    SceneObject& obj = Scene().CreateObject("A");
    obj.SetActive(false);
    obj.AddComponent<Recorder>(&j, "a");
    StepFrames(2);
    EXPECT_TRUE(j.lines.empty());
    obj.SetActive(true);
    // OnCreated was held back while the object was inactive, and both hooks have run by the time
    // SetActive returns, before any Step.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"a.OnCreated", "a.OnActivated"}));
    Step();
    // IndexOf gives -1 for a missing line, which would pass the comparison below, so presence is
    // asserted first.
    ASSERT_GE(j.IndexOf("a.StartUp"), 0);
    EXPECT_LT(j.IndexOf("a.StartUp"), j.IndexOf("a.Tick"));
    obj.SetActive(false);
    EXPECT_EQ(j.lines.back(), "a.OnDeactivated");
    obj.SetActive(true);
    // A second activation must not create the component again.
    EXPECT_EQ(j.Count("a.OnCreated"), 1);
    EXPECT_EQ(j.Count("a.StartUp"), 1);
}

TEST_F(ObjectModelTest, ObjectMadeDuringTickStartsBeforeItsFirstTickNextFrame) {

    class Spawner : public ComponentT<Spawner> {
    public:
        Journal* j = nullptr;
        bool done = false;
        void Tick() override {
            // Limits the spawner to one object; otherwise the second Step would add further "late"
            // lines.
            if (done) return;
            done = true;
            Owner().GetScene()->CreateObject("Late").AddComponent<Recorder>(j, "late");
            j->Add("spawned");
        }
    };
    auto* s = Scene().CreateObject("S").AddComponent<Spawner>();
    s->j = &j;
    Step();
    // The new object's creation hooks run inside AddComponent, ahead of "spawned". Neither its
    // StartUp nor its Tick may join the frame in progress.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"late.OnCreated", "late.OnActivated", "spawned"}));
    j.lines.clear();
    Step();
    ASSERT_GE(j.lines.size(), 2u);
    EXPECT_EQ(j.lines[0], "late.StartUp");
    EXPECT_GT(j.IndexOf("late.Tick"), 0);
}

TEST_F(ObjectModelTest, DestroyRunsDeactivateThenRemoveForTheWholeTree) {

    SceneObject& root = Scene().CreateObject("Root");
    root.AddComponent<Recorder>(&j, "root")->recordTicks = false;
    root.CreateChild("Child").AddComponent<Recorder>(&j, "child")->recordTicks = false;
    Step();
    j.lines.clear();
    engine->Destroy(&root);
    // Destroy just marks the tree; no hook runs until the end of the frame.
    EXPECT_TRUE(j.lines.empty());
    Step();
    // The tree is walked twice, parent before child: all deactivations come first, so no object is
    // removed while another is still active.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"root.OnDeactivated", "child.OnDeactivated", "root.OnRemoved",
                                                 "child.OnRemoved"}));
}

TEST_F(ObjectModelTest, InstantiateCopiesTreeRemapsInnerReferencesAndRunsHooksInside) {

    // A template: outside every scene, never awake.
    SceneObject tmpl("Tmpl");
    SceneObject& inner = tmpl.CreateChild("Inner");
    auto* rec = inner.AddComponent<Recorder>(&j, "copy");
    rec->recordTicks = false;
    SceneObject& outside = Scene().CreateObject("Outside");
    auto* link = tmpl.AddComponent<Linker>();
    link->target = &outside;  // outside the tree: kept
    link->recorder = rec;     // inside the tree: remapped
    link->value = 7;
    EXPECT_TRUE(j.lines.empty()) << "templates never run hooks";

    SceneObject* copy = engine->Instantiate(tmpl);
    ASSERT_NE(copy, nullptr);
    // Recorder declares no Fields, yet the copy writes to the same journal under the same tag, so
    // the plain members were copied too.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"copy.OnCreated", "copy.OnActivated"}));
    auto* copiedLink = copy->GetComponent<Linker>();
    ASSERT_NE(copiedLink, nullptr);
    EXPECT_EQ(copiedLink->value, 7);
    EXPECT_EQ(copiedLink->target.Get(), &outside);
    // The reference must lead to the recorder inside the new tree. Keeping the template's pointer
    // would tie the copy to an object that is never live.
    EXPECT_EQ(copiedLink->recorder.Get(), copy->Find("Inner")->GetComponent<Recorder>());
    EXPECT_NE(copiedLink->recorder.Get(), rec);

    // Templates stay live: a value written on the template shows in later copies.
    link->value = 9;
    // Values are read from the template at each Instantiate, and the earlier copy keeps its own 7.
    EXPECT_EQ(engine->Instantiate(tmpl)->GetComponent<Linker>()->value, 9);
    EXPECT_EQ(copiedLink->value, 7);
}

TEST_F(ObjectModelTest, InactiveTemplateCopyWakesWhenActivated) {

    SceneObject tmpl("Tmpl");
    tmpl.AddComponent<Recorder>(&j, "c")->recordTicks = false;
    // The inactive state is copied as well, so Instantiate runs no hooks and the first activation
    // of the copy does.
    tmpl.SetActive(false);
    SceneObject* copy = engine->Instantiate(tmpl);
    EXPECT_TRUE(j.lines.empty());
    copy->SetActive(true);
    EXPECT_TRUE(j.Has("c.OnCreated"));
}

TEST_F(ObjectModelTest, ReparentingKeepsWorldPose) {
    SceneObject& a = Scene().CreateObject("A");
    a.GetTransform().SetPosition({10, 0, 0});
    a.GetTransform().SetEulerAngles({0, 90, 0});
    SceneObject& b = Scene().CreateObject("B");
    b.GetTransform().SetPosition({10, 0, 5});
    // The world offset from A is (0, 0, 5), which under A's yaw of 90 becomes the local position
    // (-5, 0, 0). Keeping the local numbers instead would move B to (15, 0, -10).
    b.SetParent(&a);
    glm::vec3 p = b.GetTransform().Position();
    EXPECT_NEAR(p.x, 10, 1e-4);
    EXPECT_NEAR(p.z, 5, 1e-4);
    // Yaw 90 turns +z to +x.
    glm::vec3 f = a.GetTransform().Forward();
    EXPECT_NEAR(f.x, 1, 1e-5);
    EXPECT_NEAR(f.z, 0, 1e-5);
    EXPECT_EQ(a.Find("B"), &b);
}

TEST_F(ObjectModelTest, AppPauseReachesActiveComponents) {

    Scene().CreateObject("A").AddComponent<Recorder>(&j, "a")->recordTicks = false;
    SceneObject& off = Scene().CreateObject("Off");
    // Added while the object is still active, so this recorder has been created and misses the
    // pause purely because it is inactive at that moment.
    off.AddComponent<Recorder>(&j, "off");
    off.SetActive(false);
    engine->ApplicationPause(true);
    engine->ApplicationPause(false);
    EXPECT_TRUE(j.Has("a.Pause"));
    EXPECT_TRUE(j.Has("a.Resume"));
    EXPECT_FALSE(j.Has("off.Pause"));
}

}  // namespace
