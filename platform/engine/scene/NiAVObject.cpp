/*
 * Keeps a scene object's world transform, world bound and properties in step with its local values
 * and its place under a parent. Update runs controllers, composes the world transform, takes
 * bounds, then merges them upward through the ancestors. UpdateProperties and UpdateEffects are
 * separate passes that gather state from the root down to this object's parent and hand it to a
 * virtual downward method. Skinned geometry met on the way waits in a per-thread list, because its
 * bound depends on bones that may be placed later in the same pass.
 */
#include "platform/engine/scene/NiAVObject.h"

#include "platform/engine/core/NiCloningProcess.h"
#include "platform/engine/scene/NiDynamicEffectState.h"
#include "platform/engine/scene/NiGeometry.h"
#include "platform/engine/scene/NiNode.h"
#include "platform/engine/scene/NiPropertyState.h"
#include "platform/engine/skin/NiSkinInstance.h"

NiImplementRTTI(NiAVObject, NiObjectNET);

NiAVObject::NiAVObject() = default;

NiAVObject::~NiAVObject() = default;

// Changes one bit and keeps the rest: flags 0x0041 become 0x0040 when culling is switched off. The
// cast is needed because ~ promotes its operand to int.
void NiAVObject::SetAppCulled(bool culled) {
    if (culled)
        m_uFlags |= APP_CULLED_MASK;
    else
        m_uFlags &= static_cast<unsigned short>(~APP_CULLED_MASK);
}

void NiAVObject::GetRotate(NiQuaternion& rotation) const { rotation.FromRotation(m_kLocal.m_Rotate); }

void NiAVObject::SetRotate(const NiQuaternion& rotation) { rotation.ToRotation(m_kLocal.m_Rotate); }

// GetProperty and RemoveProperty stop at the first match, so they rely on the one-per-type rule
// kept here. Null is ignored.
void NiAVObject::AttachProperty(NiProperty* property) {
    if (!property)
        return;
    for (NiPropertyPtr& entry : m_kProperties) {
        if (entry->Type() == property->Type()) {
            entry = property;
            return;
        }
    }
    m_kProperties.emplace_back(property);
}

bool NiAVObject::DetachProperty(NiProperty* property) {
    for (auto it = m_kProperties.begin(); it != m_kProperties.end(); ++it) {
        if (*it == property) {
            // This may release the last reference, so the caller's raw pointer can be dangling
            // after a true result.
            m_kProperties.erase(it);
            return true;
        }
    }
    return false;
}

NiPropertyPtr NiAVObject::RemoveProperty(int type) {
    for (auto it = m_kProperties.begin(); it != m_kProperties.end(); ++it) {
        if ((*it)->Type() == type) {
            // Taken before the erase, so the property survives the loss of its list entry.
            NiPropertyPtr removed = *it;
            m_kProperties.erase(it);
            return removed;
        }
    }
    return nullptr;
}

// Looks at this object alone, not at what ancestors pass down. The pointer is borrowed: it stays
// valid while the property is attached or held elsewhere.
NiProperty* NiAVObject::GetProperty(int type) const {
    for (const NiPropertyPtr& entry : m_kProperties) {
        if (entry->Type() == type)
            return entry;
    }
    return nullptr;
}

void NiAVObject::DetachAllProperties() { m_kProperties.clear(); }

namespace {

// The skinned geometry the downward passes of this thread's updates in progress have met, each held
// until its update ends; nested updates (a controller's) take the entries they added.
thread_local std::vector<NiGeometryPtr> t_skinnedInUpdate;
thread_local unsigned int t_updateDepth = 0;

}  // namespace

// Outside an Update nothing would empty the list, so a geometry met by a bare downward pass is not
// recorded.
void NiAVObject::NoteSkinnedInUpdate(NiGeometry* geometry) {
    if (t_updateDepth > 0)
        t_skinnedInUpdate.emplace_back(geometry);
}

void NiAVObject::Update(float time, bool updateControllers) {
    // Marks where this update's entries begin. A nested update that starts with 3 entries handles
    // index 3 onwards and shrinks the list back to 3, leaving the outer update's entries in place.
    const size_t first = t_skinnedInUpdate.size();
    ++t_updateDepth;
    UpdateDownwardPass(time, updateControllers);
    --t_updateDepth;
    // The bones are all placed now: each skinned geometry takes the bound of what is drawn, and its
    // ancestors up to this object merge it again.
    for (size_t i = first; i < t_skinnedInUpdate.size(); ++i) {
        NiGeometry* geometry = t_skinnedInUpdate[i];
        NiSkinInstance::UpdateSkinnedBound(*geometry);
        // For a geometry under a node under this object, the node merges first and this object
        // second. When the geometry is this object, the loop does nothing.
        for (NiAVObject* object = geometry; object != this && object->m_pkParent; object = object->m_pkParent)
            object->m_pkParent->UpdateWorldBound();
    }
    t_skinnedInUpdate.resize(first);
    if (m_pkParent)
        m_pkParent->UpdateUpwardPass();
}

void NiAVObject::UpdateSelected(float time) { Update(time, true); }

// The order matters: controllers may change the local transform that UpdateWorldData reads, and
// bounds are taken in world space.
void NiAVObject::UpdateDownwardPass(float time, bool updateControllers) {
    if (updateControllers)
        UpdateObjectControllers(time);
    UpdateWorldData();
    UpdateWorldBound();
}

// Reads the parent's stored world transform without refreshing it, so after moving an ancestor,
// update from that ancestor rather than from here.
void NiAVObject::UpdateWorldData() {
    if (m_pkParent)
        m_kWorld = m_pkParent->m_kWorld * m_kLocal;
    else
        m_kWorld = m_kLocal;
}

void NiAVObject::UpdateWorldBound() { m_kWorldBound = NiBound(); }

void NiAVObject::UpdateWorldBoundPass() { UpdateWorldBound(); }

void NiAVObject::UpdateUpwardPass() {
    for (NiAVObject* object = this; object && !object->m_bInDownwardPass; object = object->m_pkParent)
        object->UpdateWorldBound();
}

void NiAVObject::UpdateObjectControllers(float time) {
    // Few objects and properties carry controllers; the others cost no call.
    if (GetControllers())
        UpdateControllers(time);
    // A property shared by two objects is advanced once for each of them. Controllers must not
    // attach or detach properties on this object meanwhile, as that would invalidate the
    // iteration.
    for (const NiPropertyPtr& property : m_kProperties) {
        if (property->GetControllers())
            property->UpdateControllers(time);
    }
}

// The parent's state may be shared with siblings, so it is copied before being changed. A new
// state comes back without an owner; the caller must put it in a smart pointer, as
// UpdateProperties does.
NiPropertyState* NiAVObject::PushLocalProperties(NiPropertyState* parentState) {
    if (m_kProperties.empty())
        return parentState;
    NiPropertyState* state = parentState ? new NiPropertyState(*parentState) : new NiPropertyState;
    if (!state)
        return parentState;
    for (const NiPropertyPtr& property : m_kProperties)
        state->SetProperty(property);
    return state;
}

void NiAVObject::UpdateProperties() {
    // The state above this object: defaults, then each ancestor's properties from the root down.
    std::vector<NiAVObject*> ancestors;
    for (NiAVObject* object = m_pkParent; object; object = object->m_pkParent)
        ancestors.push_back(object);
    NiPropertyStatePtr state = new NiPropertyState;
    if (!state)
        return;
    // The list was gathered from the parent upward, so it is walked backwards to apply the nearest
    // ancestor last. This object's own properties are not pushed here.
    for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it)
        state = (*it)->PushLocalProperties(state);
    UpdatePropertiesDownward(state);
}

void NiAVObject::UpdatePropertiesDownward(NiPropertyState*) {}

void NiAVObject::UpdateEffects() {
    NiDynamicEffectStatePtr state = new NiDynamicEffectState;
    if (!state)
        return;
    std::vector<NiNode*> ancestors;
    for (NiNode* node = m_pkParent; node; node = node->m_pkParent)
        ancestors.push_back(node);
    // One state is filled in place, without the copying of the property pass, because it was
    // created for this call and nothing else shares it yet.
    for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it) {
        for (const NiDynamicEffectPtr& effect : (*it)->GetEffectList())
            state->AddEffect(effect);
    }
    UpdateEffectsDownward(state);
}

void NiAVObject::UpdateEffectsDownward(NiDynamicEffectState*) {}

void NiAVObject::OnVisible(NiCullingProcess&) {}

// The Exists test keeps a search for an unset name from matching an unnamed object.
NiAVObject* NiAVObject::GetObjectByName(const NiFixedString& name) {
    return name.Exists() && GetName() == name ? this : nullptr;
}

// The parent link is not copied, so the copy starts detached. Its world values are the source's
// until its own update.
void NiAVObject::CopyMembers(NiAVObject* dest, NiCloningProcess& cloning) {
    NiObjectNET::CopyMembers(dest, cloning);
    dest->m_uFlags = m_uFlags;
    dest->m_kLocal = m_kLocal;
    dest->m_kWorld = m_kWorld;
    dest->m_kWorldBound = m_kWorldBound;
    // A property shared by several objects of the tree stays shared among their copies.
    for (const NiPropertyPtr& property : m_kProperties) {
        if (NiObject* copy = cloning.CloneObject(property))
            dest->m_kProperties.emplace_back(static_cast<NiProperty*>(copy));
    }
}

void NiAVObject::ProcessClone(NiCloningProcess& cloning) {
    NiObjectNET::ProcessClone(cloning);
    for (const NiPropertyPtr& property : m_kProperties)
        property->ProcessClone(cloning);
}
