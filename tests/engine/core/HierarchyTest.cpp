/*
 * Tests searching, activation and adoption in the object tree. The fixture builds one small tree
 * with an inactive branch, and the tests compare searches that skip that branch with those that
 * include it. An object counts as active in the hierarchy only if it and its parents are switched
 * on and it belongs to a world. The last test works without the fixture, on a tree built outside
 * the world.
 */
#include "tests/engine/core/Stage.h"

#include <gtest/gtest.h>
#include <vector>

namespace engine {
namespace {

using testkit::Cue;
using testkit::Probe;
using testkit::Stage;

// root ─┬─ a (tag Enemy, Probe) ── a1 (Probe, Cue)
//       ├─ hidden (inactive, tag Enemy, Probe) ── h1 (Probe)
//       └─ b (tag Enemy)
struct HierarchyTest : ::testing::Test {
    // Must stay the first member: members are initialised in declaration order, and the objects
    // below are created in this stage's world. Each parent likewise has to come before its
    // children.
    Stage s;
    GameObject& root = s.world.CreateObject("root");
    GameObject& a = s.world.CreateObject("a", &root);
    GameObject& a1 = s.world.CreateObject("a1", &a);
    GameObject& hidden = s.world.CreateObject("hidden", &root);
    GameObject& h1 = s.world.CreateObject("h1", &hidden);
    GameObject& b = s.world.CreateObject("b", &root);

    void SetUp() override {
        for (GameObject* o : {&a, &a1, &hidden, &h1})
            o->AddComponent<Probe>();
        a1.AddComponent<Cue>();
        for (GameObject* o : {&a, &hidden, &b})
            o->SetTag("Enemy");
        hidden.SetActive(false);
    }
};

TEST_F(HierarchyTest, WorldFindsActiveObjectsInHierarchyOrder) {
    EXPECT_EQ(s.world.Find("a1"), &a1);
    EXPECT_EQ(s.world.Find("h1"), nullptr);
    EXPECT_EQ(s.world.FindAnyByName("h1"), &h1);
    EXPECT_EQ(s.world.FindWithTag("Enemy"), &a);
    // `hidden` carries the tag as well but is left out because it is inactive.
    EXPECT_EQ(s.world.FindAllWithTag("Enemy"), (std::vector<GameObject*>{&a, &b}));
    EXPECT_EQ(s.world.FindWithTag("Boss"), nullptr);
    EXPECT_TRUE(a.CompareTag("Enemy"));
    EXPECT_EQ(root.Tag(), "Untagged");
}

TEST_F(HierarchyTest, ChildrenAndComponentsAreFoundDepthFirst) {
    EXPECT_EQ(root.ChildCount(), 3);
    EXPECT_EQ(root.Child(1), &hidden);
    EXPECT_EQ(root.Child(3), nullptr);
    EXPECT_EQ(root.Child(-1), nullptr);
    EXPECT_EQ(root.FindChild("h1"), &h1);
    // The search covers descendants at any depth, inactive ones included, but not the object it
    // starts from.
    EXPECT_EQ(root.FindChild("root"), nullptr);

    EXPECT_EQ(root.GetComponentInChildren<Probe>(), a.GetComponent<Probe>());
    EXPECT_EQ(hidden.GetComponentInChildren<Probe>(), nullptr);
    EXPECT_EQ(hidden.GetComponentInChildren<Probe>(true), hidden.GetComponent<Probe>());
    std::vector<Probe*> active, all;
    root.GetComponentsInChildren(active);
    root.GetComponentsInChildren(all, true);
    // The two are on a and a1; passing true adds those on hidden and h1.
    EXPECT_EQ(active.size(), 2u);
    EXPECT_EQ(all.size(), 4u);
    // The upward search starts at the object itself, so a1 finds its own Probe before the one on
    // a. For b, neither it nor root has one.
    EXPECT_EQ(a1.GetComponentInParent<Probe>(), a1.GetComponent<Probe>());
    EXPECT_EQ(b.GetComponentInParent<Probe>(), nullptr);
    EXPECT_EQ(a1.GetComponents<Component>().size(), 2u);
    EXPECT_EQ(a1.GetComponentByTypeName("Cue"), a1.GetComponent<Cue>());
    EXPECT_EQ(s.world.FindObjectOfType<Cue>(), a1.GetComponent<Cue>());
    EXPECT_EQ(s.world.FindObjectsOfType<Probe>().size(), 2u);
    EXPECT_EQ(s.world.FindObjectsOfType<Probe>(true).size(), 4u);
}

TEST_F(HierarchyTest, ActiveInHierarchyFollowsTheParents) {
    EXPECT_TRUE(h1.ActiveSelf());
    EXPECT_FALSE(h1.ActiveInHierarchy());
    root.SetActive(false);
    EXPECT_FALSE(a1.ActiveInHierarchy());
    EXPECT_FALSE(a1.GetComponent<Probe>()->IsActiveAndEnabled());
    root.SetActive(true);
    EXPECT_TRUE(a1.ActiveInHierarchy());
    // Switching root back on restores a1 but not hidden, whose own switch is still off. h1 was
    // never switched off itself, so turning hidden on is enough to bring it back.
    EXPECT_FALSE(hidden.ActiveInHierarchy());
    hidden.SetActive(true);
    EXPECT_TRUE(h1.ActiveInHierarchy());
    EXPECT_TRUE(h1.GetComponent<Probe>()->IsActiveAndEnabled());
}

TEST(HierarchyAdoptTest, DetachedTreesHaveNoLifecycleUntilAdopted) {
    Stage s;
    auto tree = s.Detached("T");
    tree->AddChild(s.Detached("U"));
    EXPECT_FALSE(tree->InWorld());
    EXPECT_FALSE(tree->ActiveInHierarchy());
    EXPECT_TRUE(s.journal.lines.empty());
    GameObject& parent = s.world.CreateObject("P");
    GameObject& adopted = s.world.Adopt(std::move(tree), &parent);
    EXPECT_EQ(adopted.Parent(), &parent);
    EXPECT_TRUE(adopted.Child(0)->InWorld());
    EXPECT_TRUE(adopted.Child(0)->ActiveInHierarchy());
    // Adoption runs the hooks at once, without a frame, and T gets both Awake and OnEnable before
    // its child U gets either.
    EXPECT_EQ(s.journal.lines, (std::vector<std::string>{"T:Awake", "T:OnEnable", "U:Awake", "U:OnEnable"}));
}

} // namespace
} // namespace engine
