// Child slots, the update passes (world transforms, bounds, controllers), name search, and the
// property and effect passes.

#include "SceneFixtures.h"

#include "platform/engine/core/NiObjectTestHooks.h"
#include "platform/engine/scene/NiAlphaProperty.h"
#include "platform/engine/scene/NiLight.h"
#include "platform/engine/scene/NiMaterialProperty.h"
#include "platform/engine/scene/NiNode.h"
#include "platform/engine/scene/NiTextureEffect.h"
#include "platform/engine/scene/NiWireframeProperty.h"
#include "tests/support/PointNear.h"

#include <gtest/gtest.h>

#include <cmath>

using pettest::PointNear;

namespace {

using scene_fixtures::MakeQuad;

// Builds small trees of nodes and quads, runs one of the update passes and compares the stored
// results with values worked out by hand. Setters change local state, and world transforms,
// bounds, property states and effect states are refreshed when the matching pass runs, so nearly
// every check follows an explicit update call. Parents hold references to their children, which is
// why many nodes are kept here as raw pointers once attached. Small controller and node subclasses
// step into the update pass to record calls or to change the tree while it is being walked.
constexpr float kPi = 3.14159265f;

// Returns the node with no reference held on it: the caller must attach it or store it in a smart
// pointer.
NiNode* Named(const char* name) {
    NiNode* node = new NiNode;
    node->SetName(name);
    return node;
}

TEST(SceneSlots, HolesFirstFreeAttachAndTheSlotCountRule) {
    NiNodePtr parent = new NiNode;
    NiNodePtr a = Named("a"), b = Named("b"), c = Named("c");
    parent->AttachChild(a);
    parent->AttachChild(b);
    parent->AttachChild(c);
    EXPECT_EQ(parent->GetArrayCount(), 3);

    // Detaching leaves a hole, so the other children keep their slot numbers. The slot count stays
    // at 3 while the child count, which skips holes, drops to 2.
    NiAVObjectPtr detached = parent->DetachChild(b);
    EXPECT_EQ(detached, b);
    EXPECT_EQ(b->GetParent(), nullptr);
    EXPECT_EQ(parent->GetAt(1), nullptr);
    EXPECT_EQ(parent->GetArrayCount(), 3);
    EXPECT_EQ(parent->GetChildCount(), 2u);

    // Appending goes after the last slot; first-free fills the hole.
    NiNodePtr d = Named("d"), e = Named("e");
    parent->AttachChild(d);
    EXPECT_EQ(parent->GetAt(3), d);
    parent->AttachChild(e, true);
    EXPECT_EQ(parent->GetAt(1), e);

    // Detaching the last slot drops the count by one only, even with a hole below it.
    parent->DetachChildAt(1);
    // The slots are now a, hole, c, d. Removing d takes the count from 4 to 3, and removing c
    // takes it from 3 to 2, leaving the empty slot 1 as the last one. A loop over the slots must
    // therefore expect null even at the end.
    parent->DetachChildAt(3);
    EXPECT_EQ(parent->GetArrayCount(), 3);
    parent->DetachChildAt(2);
    EXPECT_EQ(parent->GetArrayCount(), 2);
    EXPECT_EQ(parent->GetAt(1), nullptr);
    // An index past the slot count is answered with null.
    EXPECT_EQ(parent->DetachChildAt(7), nullptr);
}

TEST(SceneSlots, TheSixteenBitSlotCountNeverWraps) {
    NiNodePtr parent = new NiNode;
    NiNodePtr last = new NiNode;
    // Filling the highest permitted slot, 65534, brings the count to 65535 at once, with every
    // slot below it empty.
    EXPECT_EQ(parent->SetAt(NiNode::MAX_SLOTS - 1, last), nullptr);
    EXPECT_EQ(parent->GetArrayCount(), 0xFFFF);
    NiNodePtr extra = new NiNode;
    // Appending would need slot 65535 and a count of 65536, which is 0 in sixteen bits. The attach
    // is refused instead, and since it returns nothing useful here, the missing parent is the sign
    // of it.
    parent->AttachChild(extra);
    EXPECT_EQ(extra->GetParent(), nullptr);
    // Naming the slot directly meets the same limit as appending.
    parent->SetAt(NiNode::MAX_SLOTS, extra);
    EXPECT_EQ(extra->GetParent(), nullptr);
    EXPECT_EQ(parent->GetArrayCount(), 0xFFFF);
    // The holes below still take children.
    parent->AttachChild(extra, true);
    EXPECT_EQ(parent->GetAt(0), extra);
}

TEST(SceneSlots, AttachMovesAChildFromItsOldParentAndLifetimesFollowReferences) {
    NiNodePtr first = new NiNode, second = new NiNode;
    // A raw pointer on purpose: once attached, the child lives through its parent's reference
    // alone.
    NiNode* child = Named("child");
    first->AttachChild(child);
    EXPECT_EQ(child->GetRefCount(), 1u);
    // The old parent holds the only reference: the move must not destroy the child.
    second->AttachChild(child);
    EXPECT_EQ(child->GetParent(), second);
    EXPECT_EQ(first->GetAt(0), nullptr);
    EXPECT_EQ(child->GetRefCount(), 1u);

    // The count is taken while the child is still alive. After the detach the child pointer
    // dangles and must not be used again.
    unsigned int live = NiObjectTestGetLiveCount(&NiNode::ms_RTTI);
    second->DetachChild(child);  // the returned pointer is dropped at once
    EXPECT_EQ(NiObjectTestGetLiveCount(&NiNode::ms_RTTI), live - 1);

    NiNodePtr kept = Named("kept");
    second->AttachChild(kept);
    second->AttachChild(Named("dropped"));
    // Removing all children resets the slot count to zero rather than leaving holes. The node held
    // by kept survives with that one reference, while the other had no holder but its parent.
    second->RemoveAllChildren();
    EXPECT_EQ(second->GetArrayCount(), 0);
    EXPECT_EQ(kept->GetParent(), nullptr);
    EXPECT_EQ(kept->GetRefCount(), 1u);
}

TEST(SceneSearch, SelfThenChildrenInSlotOrderDepthFirst) {
    NiNodePtr root = Named("root");
    NiNode* left = Named("left");
    NiNode* right = Named("right");
    NiNode* deep = Named("twin");
    NiNode* shallow = Named("twin");
    root->AttachChild(left);
    root->AttachChild(right);
    left->AttachChild(deep);
    right->AttachChild(shallow);
    EXPECT_EQ(root->GetObjectByName("root"), root);
    // Both twins sit two levels down, so slot order decides: the whole subtree of left, in slot 0,
    // is searched before right is entered.
    EXPECT_EQ(root->GetObjectByName("twin"), deep);
    EXPECT_EQ(right->GetObjectByName("twin"), shallow);
    EXPECT_EQ(root->GetObjectByName("none"), nullptr);
    // A default-built name finds no node.
    EXPECT_EQ(root->GetObjectByName(NiFixedString()), nullptr);
}

TEST(SceneUpdate, WorldTransformsAndBoundsFollowTheTree) {
    NiNodePtr root = new NiNode;
    // The root is moved, turned a quarter about z and doubled in size, so each part of the
    // transform shows up in the results below.
    root->SetTranslate(10, 0, 0);
    NiMatrix3 turn;
    turn.MakeZRotation(kPi / 2);
    root->SetRotate(turn);
    root->SetScale(2.0f);
    NiNode* arm = new NiNode;
    arm->SetTranslate(1, 0, 0);
    root->AttachChild(arm);
    NiTriShape* quad = MakeQuad(1.0f);
    quad->SetTranslate(0, 0, 1);
    arm->AttachChild(quad);
    NiTriShape* far = MakeQuad(1.0f, 0.0f, 20.0f, 0.0f);
    root->AttachChild(far);

    // Local values are plain stores until the update.
    EXPECT_EQ(quad->GetWorldTranslate(), NiPoint3::ZERO);
    root->Update(0.0f);

    // The arm's local (1, 0, 0) is doubled to (2, 0, 0), turned to (0, 2, 0) and moved by the
    // root's (10, 0, 0). The quad's (0, 0, 1) then adds (0, 0, 2), since the turn about z leaves
    // it alone and the inherited scale doubles it.
    EXPECT_TRUE(PointNear(arm->GetWorldTranslate(), NiPoint3(10, 2, 0)));
    EXPECT_TRUE(PointNear(quad->GetWorldTranslate(), NiPoint3(10, 2, 2)));
    EXPECT_FLOAT_EQ(quad->GetWorldScale(), 2.0f);
    EXPECT_TRUE(PointNear(quad->GetWorldRotate() * NiPoint3::UNIT_X, NiPoint3::UNIT_Y));
    // The quad's bound: its model bound (radius √2) carried into the world.
    EXPECT_TRUE(PointNear(quad->GetWorldBound().GetCenter(), NiPoint3(10, 2, 2)));
    EXPECT_NEAR(quad->GetWorldBound().GetRadius(), 2.0f * std::sqrt(2.0f), 1e-5f);
    // Each node's bound contains its children's.
    for (NiAVObject* child : {static_cast<NiAVObject*>(arm), static_cast<NiAVObject*>(far)}) {
        const NiBound& inner = child->GetWorldBound();
        const NiBound& outer = root->GetWorldBound();
        // One sphere lies inside another when the distance between centres plus the inner radius
        // does not exceed the outer radius. The small allowance covers float rounding.
        EXPECT_LE((inner.GetCenter() - outer.GetCenter()).Length() + inner.GetRadius(), outer.GetRadius() + 1e-4f);
    }

    // Updating a subtree carries the bound change up through the parents.
    quad->SetTranslate(0, 0, 50);
    // The update starts at the quad and uses the world transform its parent already has. The
    // inherited scale puts the quad at z = 100, outside the old root bound, so the check passes
    // only if the bounds above were merged again.
    quad->Update(0.0f);
    const NiBound& outer = root->GetWorldBound();
    EXPECT_LE((quad->GetWorldBound().GetCenter() - outer.GetCenter()).Length() + quad->GetWorldBound().GetRadius(),
              outer.GetRadius() + 1e-3f);

    // The bound pass alone merges without moving anything.
    far->SetTranslate(0, 0, 1000);
    root->UpdateWorldBoundPass();
    // The local z of 1000 was stored but not carried into the world transform, because this pass
    // reads the existing world values.
    EXPECT_NEAR(far->GetWorldTranslate().z, 0.0f, 1e-6f);
}

// Records how often and with what time it ran, and moves its target along x when the target is a
// scene object. On a property the cast gives null, so the call is just counted.
class TimeRecorder : public NiTimeController {
    NiDeclareRTTI;

public:
    void Update(float time) override {
        ++m_iCalls;
        m_fTime = time;
        if (auto* object = NiDynamicCast(NiAVObject, GetTarget()))
            object->SetTranslate(time, 0, 0);
    }
    int m_iCalls = 0;
    float m_fTime = -1.0f;
};
NiImplementRTTI(TimeRecorder, NiTimeController);

TEST(SceneUpdate, ControllersRunBeforeTheTransformsOnlyWhenAsked) {
    NiNodePtr root = new NiNode;
    NiNode* child = new NiNode;
    root->AttachChild(child);
    NiPointer<TimeRecorder> moving = new TimeRecorder;
    child->PrependController(moving);
    NiMaterialProperty* material = new NiMaterialProperty;
    root->AttachProperty(material);
    NiPointer<TimeRecorder> onProperty = new TimeRecorder;
    material->PrependController(onProperty);

    root->Update(2.5f);
    EXPECT_EQ(moving->m_iCalls, 1);
    EXPECT_EQ(moving->m_fTime, 2.5f);
    // The controller writes the local x during this same update, so finding 2.5 in the world
    // position proves that it ran before the transform was computed.
    EXPECT_EQ(child->GetWorldTranslate().x, 2.5f);
    EXPECT_EQ(onProperty->m_iCalls, 1);

    // Passing false skips the controllers, so the call count stays at one.
    root->Update(4.0f, false);
    EXPECT_EQ(moving->m_iCalls, 1);

    // UpdateSelected passes over a stopped controller. Starting it at 5 makes it run again and
    // sets the origin of its elapsed time, so time 6 gives 1.
    moving->Stop();
    root->UpdateSelected(5.0f);
    EXPECT_EQ(moving->m_iCalls, 1);
    moving->Start(5.0f);
    root->UpdateSelected(6.0f);
    EXPECT_EQ(moving->m_iCalls, 2);
    EXPECT_EQ(moving->GetElapsedTime(6.0f), 1.0f);

    // Removal clears the link on both sides. The controller itself lives on through the local
    // smart pointer, which is what allows its target to be read afterwards.
    child->RemoveController(moving);
    EXPECT_EQ(moving->GetTarget(), nullptr);
    EXPECT_EQ(child->GetControllers(), nullptr);
}

// Runs an action on its target's parent when it updates, as a game's controller may re-parent.
class ParentChanger : public NiTimeController {
    NiDeclareRTTI;

public:
    // Takes a plain function pointer, so an action can be a lambda only if it captures nothing.
    explicit ParentChanger(void (*action)(NiNode* parent, NiAVObject* self)) : m_pfnAction(action) {}
    void Update(float) override {
        auto* self = NiDynamicCast(NiAVObject, GetTarget());
        // The action may drop the last reference to self, so nothing touches self after the call.
        if (self && self->GetParent())
            m_pfnAction(self->GetParent(), self);
    }

private:
    void (*m_pfnAction)(NiNode* parent, NiAVObject* self);
};
NiImplementRTTI(ParentChanger, NiTimeController);

TEST(SceneUpdate, AChildsControllerMayChangeItsParentsChildrenDuringTheUpdate) {
    struct Case {
        const char* what;
        void (*action)(NiNode* parent, NiAVObject* self);
    } cases[] = {
        {"the child detaches itself, the only holder of it",
         [](NiNode* parent, NiAVObject* self) { parent->DetachChild(self); }},
        {"the child detaches the last sibling",
         [](NiNode* parent, NiAVObject*) { parent->DetachChildAt(parent->GetArrayCount() - 1); }},
        {"the child attaches enough siblings to move the slots",
         [](NiNode* parent, NiAVObject*) {
             // Sixty-four new children are enough to make the slot array grow while the pass is
             // walking it, so the pass cannot rely on an address inside the old array.
             for (int i = 0; i < 64; ++i)
                 parent->AttachChild(new NiNode);
         }},
        {"the child removes every child", [](NiNode* parent, NiAVObject*) { parent->RemoveAllChildren(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NiNodePtr root = new NiNode;
        root->SetTranslate(5, 0, 0);
        NiNode* changer = new NiNode;
        // The changer goes in slot 0 so that its action runs while the siblings in slots 1 and 2
        // still wait for their update.
        changer->PrependController(new ParentChanger(c.action));
        root->AttachChild(changer);
        root->AttachChild(new NiNode);
        root->AttachChild(new NiNode);
        root->Update(1.0f);
        // Every child the node has after the update was updated under it.
        for (unsigned int slot = 0; slot < root->GetArrayCount(); ++slot) {
            // Slots may be holes, as slot 0 is after the child detaches itself. New children must
            // have been reached in the same pass: an update that missed one would leave it at the
            // origin instead of x = 5. When every child was removed, the loop has nothing to check
            // and the case shows that the pass gets through.
            if (NiAVObject* child = root->GetAt(slot)) {
                EXPECT_EQ(child->GetWorldTranslate(), NiPoint3(5, 0, 0)) << slot;
            }
        }
    }
}

// A node that moves and updates its one child after its own pass, as effect nodes do, and a node
// that counts the bounds it takes.
class ChildMover : public NiNode {
public:
    // The base pass runs first, then the child is moved and updated from inside the outer pass. It
    // needs a child in slot 0.
    void UpdateDownwardPass(float time, bool updateControllers) override {
        NiNode::UpdateDownwardPass(time, updateControllers);
        GetAt(0)->SetTranslate(time, 0, 0);
        GetAt(0)->Update(time);
    }
};

class BoundCounter : public NiNode {
public:
    // Counts the call and then lets the base class do the merge, so the bound stays correct while
    // it is being watched.
    void UpdateWorldBound() override {
        ++bounds;
        NiNode::UpdateWorldBound();
    }
    int bounds = 0;
};

TEST(SceneUpdate, AnUpdateInsideAPassLeavesTheBoundsAboveToThePass) {
    NiPointer<BoundCounter> root = new BoundCounter;
    NiNode* middle = new NiNode;
    root->AttachChild(middle);
    for (int i = 0; i < 3; ++i) {
        ChildMover* mover = new ChildMover;
        mover->AttachChild(MakeQuad(1.0f));
        middle->AttachChild(mover);
    }
    // Three nested updates run inside this one. If each carried its bound up to the root, the root
    // would count four merges instead of one.
    root->Update(10.0f);
    // The root took its bound once, at the end of its pass, and it holds the moved quads.
    EXPECT_EQ(root->bounds, 1);
    EXPECT_TRUE(PointNear(root->GetWorldBound().GetCenter(), NiPoint3(10, 0, 0), 1e-4f));

    // Outside any pass the update goes up to the root.
    root->bounds = 0;
    // The quad is updated directly, not through its ChildMover, whose pass would overwrite the new
    // x with the time. With one quad at -10 and two at 10, the root's centre falls from 10 to
    // about 0.
    NiAVObject* quad = static_cast<NiNode*>(middle->GetAt(0))->GetAt(0);
    quad->SetTranslate(-10, 0, 0);
    quad->Update(0.0f);
    EXPECT_EQ(root->bounds, 1);
    EXPECT_LT(root->GetWorldBound().GetCenter().x, 9.0f);
}

TEST(SceneProperties, EachGeometryGetsTheNearestOfEachTypeAndDefaultsElsewhere) {
    NiNodePtr root = new NiNode;
    NiNode* group = new NiNode;
    root->AttachChild(group);
    NiTriShape* inherits = MakeQuad(1.0f);
    NiTriShape* overrides = MakeQuad(1.0f);
    group->AttachChild(inherits);
    group->AttachChild(overrides);

    NiAlphaProperty* rootAlpha = new NiAlphaProperty;
    rootAlpha->SetFlags(0xED);
    root->AttachProperty(rootAlpha);
    NiWireframeProperty* wire = new NiWireframeProperty;
    wire->SetWireframe(true);
    group->AttachProperty(wire);
    NiAlphaProperty* ownAlpha = new NiAlphaProperty;
    ownAlpha->SetFlags(0x8D);
    overrides->AttachProperty(ownAlpha);

    // Attaching a property does not touch the states of the geometry below; this pass builds them
    // from the root down, with nearer properties taking the place of farther ones of the same
    // type.
    root->UpdateProperties();
    ASSERT_NE(inherits->GetPropertyState(), nullptr);
    EXPECT_EQ(inherits->GetPropertyState()->GetAlpha(), rootAlpha);
    EXPECT_EQ(overrides->GetPropertyState()->GetAlpha(), ownAlpha);
    EXPECT_EQ(overrides->GetPropertyState()->GetWireframe(), wire);
    // No material anywhere: the engine default, with the default values.
    NiMaterialProperty* material = inherits->GetPropertyState()->GetMaterial();
    ASSERT_NE(material, nullptr);
    // The default is one shared object, compared here by address, so changing it would affect
    // every geometry that falls back to it.
    EXPECT_EQ(material, NiProperty::GetDefault(NiProperty::MATERIAL));
    EXPECT_EQ(material->GetAmbientColor(), NiColor(0.5f, 0.5f, 0.5f));

    // One per type: a second alpha property replaces the first.
    NiAlphaProperty* replacement = new NiAlphaProperty;
    root->AttachProperty(replacement);
    EXPECT_EQ(root->GetPropertyList().size(), 1u);
    EXPECT_EQ(root->GetProperty(NiProperty::ALPHA), replacement);

    // A pass from inside the tree still sees the properties above it.
    NiPropertyPtr removed = group->RemoveProperty(NiProperty::WIREFRAME);
    EXPECT_EQ(removed, wire);
    // Starting at a leaf still gathers the properties of the parents first. With the wireframe
    // gone from the group, the state falls back to the default one, which is off and not null.
    overrides->UpdateProperties();
    EXPECT_EQ(overrides->GetPropertyState()->GetAlpha(), ownAlpha);
    EXPECT_FALSE(overrides->GetPropertyState()->GetWireframe()->GetWireframe());
    // The previous pass covered just the other quad. This one needs its own before its state shows
    // the alpha property that replaced the root's.
    inherits->UpdateProperties();
    EXPECT_EQ(inherits->GetPropertyState()->GetAlpha(), replacement);
}

TEST(SceneEffects, AnEffectReachesOnlyTheSubtreesOfItsAffectedNodes) {
    NiNodePtr root = new NiNode;
    NiNode* lit = new NiNode;
    NiNode* unlit = new NiNode;
    root->AttachChild(lit);
    root->AttachChild(unlit);
    NiTriShape* litQuad = MakeQuad(1.0f);
    NiTriShape* unlitQuad = MakeQuad(1.0f);
    lit->AttachChild(litQuad);
    unlit->AttachChild(unlitQuad);

    // Not in the scene itself, yet it lights what it affects.
    NiPointer<NiDirectionalLight> light = new NiDirectionalLight;
    // Linking from the light's side also enters the light in the node's effect list, as the count
    // below confirms. The texture effect is linked from the node's side, and both ways must feed
    // the same pass.
    light->AttachAffectedNode(lit);
    NiPointer<NiTextureEffect> clouds = new NiTextureEffect;
    root->AttachEffect(clouds);
    ASSERT_EQ(lit->GetEffectList().size(), 1u);

    root->UpdateEffects();
    ASSERT_NE(litQuad->GetEffectState(), nullptr);
    ASSERT_EQ(litQuad->GetEffectState()->GetLights().size(), 1u);
    EXPECT_EQ(litQuad->GetEffectState()->GetLights()[0], light);
    EXPECT_EQ(litQuad->GetEffectState()->GetTextureEffects().size(), 1u);
    // The light stops at the lit branch, while the effect on the root reaches both branches.
    EXPECT_TRUE(unlitQuad->GetEffectState()->GetLights().empty());
    EXPECT_EQ(unlitQuad->GetEffectState()->GetTextureEffects().size(), 1u);

    // The effect forgets the node and the node the effect.
    lit->DetachEffect(light);
    EXPECT_TRUE(light->GetAffectedNodeList().empty());
    EXPECT_TRUE(lit->GetEffectList().empty());
    litQuad->UpdateEffects();
    EXPECT_TRUE(litQuad->GetEffectState()->GetLights().empty());
}

TEST(SceneEffects, LightDirectionAndProjectionFollowTheUpdate) {
    NiPointer<NiDirectionalLight> light = new NiDirectionalLight;
    unsigned int revision = light->GetRevisionID();
    light->SetDiffuseColor(NiColor(1, 0, 0));
    // Changing a colour raises the revision, so a user of the light can notice the change by
    // comparing numbers.
    EXPECT_GT(light->GetRevisionID(), revision);
    NiMatrix3 down;
    down.MakeYRotation(kPi / 2);  // x turns to −z
    // A light shines along its own x axis, so the direction is the rotated (1, 0, 0), and it is
    // refreshed by the update.
    light->SetRotate(down);
    light->Update(0.0f);
    EXPECT_TRUE(PointNear(light->GetWorldDirection(), NiPoint3(0, 0, -1)));

    NiPointer<NiTextureEffect> effect = new NiTextureEffect;
    // The model projection must be set before the update, which combines it with the world
    // transform into the world projection read below.
    effect->m_kModelProjMat.SetRow(0, 0.5f, 0.0f, 0.0f);
    effect->m_kModelProjMat.SetRow(1, 0.0f, 0.5f, 0.0f);
    effect->m_kModelProjMat.SetRow(2, 0.0f, 0.0f, 0.0f);
    effect->SetScale(0.01f);
    effect->SetTranslate(100, 0, 0);
    effect->Update(0.0f);
    // u = 0.5 · 0.01 · (x − 100).
    NiPoint3 uv = effect->m_kWorldProjMat * NiPoint3(300, 0, 0) + effect->m_kWorldProjTrans;
    EXPECT_NEAR(uv.x, 1.0f, 1e-5f);
}

}  // namespace
