// Clones of scene trees: deep copies that keep names, flags, transforms and properties, re-point
// links among the copies, and share nothing mutable with the original.

#include "SceneFixtures.h"

#include "platform/engine/core/NiCloningProcess.h"
#include "platform/engine/core/NiMemoryTestHooks.h"
#include "platform/engine/scene/NiAlphaProperty.h"
#include "platform/engine/scene/NiLight.h"
#include "platform/engine/scene/NiMaterialProperty.h"
#include "platform/engine/scene/NiNode.h"
#include "platform/engine/scene/NiPropertyState.h"
#include "platform/engine/scene/NiTexturingProperty.h"

#include <gtest/gtest.h>

namespace {

using scene_fixtures::MakeQuad;

// Counts its updates; the copy must be a separate controller on the copied node.
class CountingController : public NiTimeController {
    NiDeclareRTTI;
    // Declares the clone functions. The macro after the class supplies the creating one, while
    // CopyMembers is written by hand.
    NiDeclareClone(CountingController);

public:
    void Update(float time) override {
        ++m_iUpdates;
        m_fLastTime = time;
    }
    int m_iUpdates = 0;
    float m_fLastTime = -1.0f;
};
NiImplementRTTI(CountingController, NiTimeController);
NiImplementCreateClone(CountingController)
void CountingController::CopyMembers(CountingController* dest, NiCloningProcess& cloning) {
    // Only the base members are copied. The two counters stay at their initial values, so a copy
    // starts with 0 updates whatever its source has counted.
    NiTimeController::CopyMembers(dest, cloning);
}

// Only root holds a reference. The other members are plain pointers into the tree beneath it or to
// properties attached there, and are valid as long as root keeps those objects alive.
struct Tree {
    NiNodePtr root;
    NiNode* arm;
    NiTriShape* quad;
    NiMaterialProperty* material;
    NiAlphaProperty* alpha;
    NiDirectionalLight* light;
};

// root ─ arm ─ quad, with a hole in slot 0 of root; a material shared by arm and quad; a light
// under root that affects arm.
Tree MakeTree() {
    Tree tree;
    tree.root = new NiNode;
    tree.root->SetName("root");
    // Writing slot 1 directly leaves slot 0 null. Attaching the light later adds a third slot
    // instead of filling the hole, which is why the clone test expects a count of 3.
    tree.root->SetAt(1, new NiNode);
    tree.arm = static_cast<NiNode*>(tree.root->GetAt(1));
    tree.arm->SetName("arm");
    tree.arm->SetTranslate(1.0f, 2.0f, 3.0f);
    tree.arm->SetScale(2.0f);
    tree.arm->SetAppCulled(true);
    tree.quad = MakeQuad(1.0f);
    tree.quad->SetName("quad");
    tree.arm->AttachChild(tree.quad);
    tree.material = new NiMaterialProperty;
    tree.material->SetAlpha(0.8f);
    tree.arm->AttachProperty(tree.material);
    // The same object as on arm, not an equal one, so a clone has to map both uses to a single
    // copy.
    tree.quad->AttachProperty(tree.material);
    tree.alpha = new NiAlphaProperty;
    tree.alpha->SetFlags(0xED);
    tree.quad->AttachProperty(tree.alpha);
    tree.light = new NiDirectionalLight;
    tree.light->SetName("light");
    tree.root->AttachChild(tree.light);
    // The link has two ends: arm lists the light among its effects, and the light lists arm among
    // its affected nodes. A clone has to keep both ends in step.
    tree.arm->AttachEffect(tree.light);
    tree.quad->PrependController(new CountingController);
    return tree;
}

TEST(CoreClone, NodeTreeKeepsNamesFlagsTransformsSlotsAndProperties) {
    Tree tree = MakeTree();
    NiNodePtr copy = static_cast<NiNode*>(tree.root->Clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, tree.root);
    // An exact type test, since a copy of some derived or base class would not be a faithful
    // clone.
    EXPECT_TRUE(NiIsExactKindOf(NiNode, copy));
    EXPECT_STREQ(copy->GetName(), "root");
    // Slots 0 to 2: the hole, arm and the light. A clone that packed its children would give 2
    // here.
    EXPECT_EQ(copy->GetArrayCount(), 3);
    EXPECT_EQ(copy->GetAt(0), nullptr);

    NiNode* arm = NiDynamicCast(NiNode, copy->GetObjectByName("arm"));
    ASSERT_NE(arm, nullptr);
    EXPECT_EQ(arm->GetParent(), copy);
    EXPECT_TRUE(arm->GetAppCulled());
    EXPECT_EQ(arm->GetTranslate(), NiPoint3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(arm->GetScale(), 2.0f);

    NiTriShape* quad = NiDynamicCast(NiTriShape, copy->GetObjectByName("quad"));
    ASSERT_NE(quad, nullptr);
    EXPECT_EQ(quad->GetParent(), arm);
    // Properties are looked up by type, so the static cast is valid once the pointer is known not
    // to be null.
    auto* alpha = static_cast<NiAlphaProperty*>(quad->GetProperty(NiProperty::ALPHA));
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(alpha->GetFlags(), 0xED);
    auto* material = static_cast<NiMaterialProperty*>(quad->GetProperty(NiProperty::MATERIAL));
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->GetAlpha(), 0.8f);
    // Shared within the copy as in the original.
    EXPECT_EQ(arm->GetProperty(NiProperty::MATERIAL), material);
}

TEST(CoreClone, CopySharesNothingMutableWithTheOriginal) {
    Tree tree = MakeTree();
    NiNodePtr copy = static_cast<NiNode*>(tree.root->Clone());
    NiTriShape* quad = static_cast<NiTriShape*>(copy->GetObjectByName("quad"));
    ASSERT_NE(quad, nullptr);

    EXPECT_NE(quad->GetProperty(NiProperty::MATERIAL), tree.material);
    EXPECT_NE(quad->GetProperty(NiProperty::ALPHA), tree.alpha);
    // Geometry is compared layer by layer, because a new model data object could still point at
    // the old vertex or index array.
    EXPECT_NE(quad->GetModelData(), tree.quad->GetModelData());
    EXPECT_NE(quad->GetModelData()->GetVertices(), tree.quad->GetModelData()->GetVertices());
    EXPECT_NE(quad->GetTriList(), tree.quad->GetTriList());

    // Changing the copy leaves the original alone.
    static_cast<NiMaterialProperty*>(quad->GetProperty(NiProperty::MATERIAL))->SetAlpha(0.1f);
    // Writes straight into the copy's vertex array. If the array were shared, the original's first
    // corner would no longer read (-1, -1, 0) below.
    quad->GetModelData()->GetVertices()[0] = NiPoint3(9.0f, 9.0f, 9.0f);
    copy->GetObjectByName("arm")->SetTranslate(NiPoint3::ZERO);
    EXPECT_EQ(tree.material->GetAlpha(), 0.8f);
    EXPECT_EQ(tree.quad->GetModelData()->GetVertices()[0], NiPoint3(-1.0f, -1.0f, 0.0f));
    EXPECT_EQ(tree.arm->GetTranslate(), NiPoint3(1.0f, 2.0f, 3.0f));
    // The pointer checks above show only that the index list is a different block. This value
    // shows that its contents were copied too.
    EXPECT_EQ(quad->GetTriList()[5], 3);
}

TEST(CoreClone, EffectLinksAndControllersFollowTheCopies) {
    Tree tree = MakeTree();
    NiNodePtr copy = static_cast<NiNode*>(tree.root->Clone());
    auto* light = NiDynamicCast(NiDirectionalLight, copy->GetObjectByName("light"));
    auto* arm = NiDynamicCast(NiNode, copy->GetObjectByName("arm"));
    ASSERT_NE(light, nullptr);
    ASSERT_NE(arm, nullptr);
    // Exactly one entry means the link was moved to the copied arm, not added beside a link to the
    // original one. The assertion also guards the indexing that follows.
    ASSERT_EQ(light->GetAffectedNodeList().size(), 1u);
    EXPECT_EQ(light->GetAffectedNodeList()[0], arm);
    ASSERT_EQ(arm->GetEffectList().size(), 1u);
    EXPECT_EQ(arm->GetEffectList()[0], light);
    // The original light still affects only the original arm.
    ASSERT_EQ(tree.light->GetAffectedNodeList().size(), 1u);
    EXPECT_EQ(tree.light->GetAffectedNodeList()[0], tree.arm);

    NiAVObject* quad = copy->GetObjectByName("quad");
    // The cast relies on MakeTree attaching a CountingController as the quad's only controller of
    // its own.
    auto* controller = static_cast<CountingController*>(quad->GetControllers());
    ASSERT_NE(controller, nullptr);
    EXPECT_NE(controller, tree.quad->GetControllers());
    EXPECT_EQ(controller->GetTarget(), quad);
    // Updates only the copied tree. The quad sits under an app-culled arm and is still counted
    // once, so that flag does not hold back controllers.
    copy->Update(0.5f);
    EXPECT_EQ(controller->m_iUpdates, 1);
    EXPECT_EQ(static_cast<CountingController*>(tree.quad->GetControllers())->m_iUpdates, 0);
}

TEST(CoreClone, EffectOutsideTheCopiedSubtreeAlsoAffectsTheCopy) {
    Tree tree = MakeTree();
    // The light hangs under root, outside the part being copied, so there is no copied light to
    // link to. The new arm joins the original light, whose list grows from 1 to 2.
    NiNodePtr arm = static_cast<NiNode*>(tree.arm->Clone());
    ASSERT_EQ(arm->GetEffectList().size(), 1u);
    EXPECT_EQ(arm->GetEffectList()[0], tree.light);
    EXPECT_EQ(tree.light->GetAffectedNodeList().size(), 2u);
    // Drops the only reference to the copy. Without the unlinking on destruction, the light would
    // keep a pointer to a node that is gone.
    arm = nullptr;
    // The copy's destruction removes it from the light again.
    EXPECT_EQ(tree.light->GetAffectedNodeList().size(), 1u);
}

// A copy drawn at once, with no property pass of its own, draws as its source did.
TEST(CoreClone, GeometryCarriesItsSourcesPropertyStateOverTheCopiedProperties) {
    Tree tree = MakeTree();
    NiNodePtr top = new NiNode;
    NiPointer<NiTexturingProperty> texturing = new NiTexturingProperty;
    top->AttachProperty(texturing);
    top->AttachChild(tree.root);
    // This pass builds the property states, so it has to run after the attachments and before the
    // clone. It lets the quad inherit the texturing property set on top, three levels up.
    top->UpdateProperties();

    NiPointer<NiTriShape> copy = static_cast<NiTriShape*>(tree.quad->Clone());
    ASSERT_NE(copy, nullptr);
    NiPropertyState* state = copy->GetPropertyState();
    ASSERT_NE(state, nullptr);
    // The state is a separate object, so later changes to one geometry's state do not reach the
    // other.
    EXPECT_NE(state, tree.quad->GetPropertyState());
    // Its own properties are the copies; the one it inherits from above stays the ancestor's.
    EXPECT_EQ(state->GetAlpha(), copy->GetProperty(NiProperty::ALPHA));
    EXPECT_EQ(state->GetMaterial(), copy->GetProperty(NiProperty::MATERIAL));
    EXPECT_EQ(state->GetTexturing(), texturing);
    EXPECT_EQ(state->GetAlpha()->GetFlags(), 0xED);

    // A source that never had a property pass gives a copy without a state.
    NiPointer<NiTriShape> bare = MakeQuad(1.0f);
    NiPointer<NiTriShape> bareCopy = static_cast<NiTriShape*>(bare->Clone());
    // Null is a legal result, so code that handles a fresh clone cannot count on a state being
    // there.
    EXPECT_EQ(bareCopy->GetPropertyState(), nullptr);
}

TEST(CoreClone, CopyModesNameTheCopies) {
    NiNodePtr node = new NiNode;
    node->SetName("item_root");
    struct Case {
        NiCloningProcess::CopyType type;
        const char* name;
    };
    // COPY_NONE drops the name, COPY_EXACT keeps it, and COPY_UNIQUE appends a dollar sign,
    // turning item_root into item_root$.
    const Case cases[] = {{NiCloningProcess::COPY_NONE, nullptr},
                          {NiCloningProcess::COPY_EXACT, "item_root"},
                          {NiCloningProcess::COPY_UNIQUE, "item_root$"}};
    for (const Case& c : cases) {
        NiCloningProcess cloning(c.type);
        NiObjectPtr copy = node->Clone(cloning);
        ASSERT_NE(copy, nullptr);
        // A reference into the copy, valid only while the pointer above holds that copy.
        const NiFixedString& name = static_cast<NiNode*>(copy.Get())->GetName();
        if (c.name)
            EXPECT_STREQ(name, c.name);
        else
            EXPECT_FALSE(name.Exists());
    }
}

TEST(CoreClone, EveryCallMakesADistinctCopyAndAFailedAllocationGivesNull) {
    NiNodePtr node = new NiNode;
    NiObjectPtr first = node->Clone();
    NiObjectPtr second = node->Clone();
    // Both copies are held at the same time, so the second cannot merely have reused the address
    // of a freed first one.
    EXPECT_NE(first, second);
    NiMemoryTestFailNextAllocations(1);
    // The one armed failure hits an allocation made by the clone, and the caller gets null instead
    // of a partial copy.
    EXPECT_EQ(node->Clone(), nullptr);
    // Clears whatever is still armed, so that a leftover failure cannot hit a later test.
    NiMemoryTestFailNextAllocations(0);
}

}  // namespace
