#pragma once
// The base of scene objects: a local transform relative to the parent, the world transform and world
// bound the update passes compute, the object flags, the properties attached here, and the cull-time
// hook. Local values are plain stores; world values are current after the last update.

#include "platform/engine/core/NiObjectNET.h"
#include "platform/engine/math/NiBound.h"
#include "platform/engine/math/NiMatrix3.h"
#include "platform/engine/math/NiPoint3.h"
#include "platform/engine/math/NiQuaternion.h"
#include "platform/engine/math/NiTransform.h"
#include "platform/engine/scene/NiProperty.h"

#include <vector>

class NiCullingProcess;
class NiDynamicEffectState;
class NiGeometry;
class NiNode;
class NiPropertyState;

class NiAVObject : public NiObjectNET {
    NiDeclareRTTI;

public:
    // Flags word. Bit 0: app-culled (the object and its subtree are not drawn). 0x0040: a no-sort
    // hint, kept but not acted on.
    static constexpr unsigned short APP_CULLED_MASK = 0x0001;
    static constexpr unsigned short NO_SORT_HINT_MASK = 0x0040;

    ~NiAVObject() override;

    unsigned short GetFlags() const { return m_uFlags; }
    void SetFlags(unsigned short flags) { m_uFlags = flags; }
    bool GetAppCulled() const { return (m_uFlags & APP_CULLED_MASK) != 0; }
    void SetAppCulled(bool culled);

    NiNode* GetParent() const { return m_pkParent; }

    const NiPoint3& GetTranslate() const { return m_kLocal.m_Translate; }
    void SetTranslate(const NiPoint3& translate) { m_kLocal.m_Translate = translate; }
    void SetTranslate(float x, float y, float z) { m_kLocal.m_Translate = NiPoint3(x, y, z); }
    const NiMatrix3& GetRotate() const { return m_kLocal.m_Rotate; }
    void GetRotate(NiQuaternion& rotation) const;
    void SetRotate(const NiMatrix3& rotation) { m_kLocal.m_Rotate = rotation; }
    void SetRotate(const NiQuaternion& rotation);
    float GetScale() const { return m_kLocal.m_fScale; }
    void SetScale(float scale) { m_kLocal.m_fScale = scale; }
    const NiTransform& GetLocalTransform() const { return m_kLocal; }
    void SetLocalTransform(const NiTransform& transform) { m_kLocal = transform; }

    const NiPoint3& GetWorldTranslate() const { return m_kWorld.m_Translate; }
    const NiMatrix3& GetWorldRotate() const { return m_kWorld.m_Rotate; }
    float GetWorldScale() const { return m_kWorld.m_fScale; }
    const NiTransform& GetWorldTransform() const { return m_kWorld; }
    const NiBound& GetWorldBound() const { return m_kWorldBound; }

    // One property per type: attaching a second of a type replaces the first.
    void AttachProperty(NiProperty* property);
    // Detaches this exact property; false when it is not attached here.
    bool DetachProperty(NiProperty* property);
    // Detaches the property of the type and hands it back.
    NiPropertyPtr RemoveProperty(int type);
    NiProperty* GetProperty(int type) const;
    void DetachAllProperties();
    const std::vector<NiPropertyPtr>& GetPropertyList() const { return m_kProperties; }

    // The update at a time: the downward pass (controllers when asked, world transforms, children,
    // bounds), the bounds of the skinned geometry it met taken from their deformation (their bones
    // may come after them in the subtree), then the bound pass up through the parents.
    void Update(float time, bool updateControllers = true);
    // The update of the parts of a subtree that can change over time; here a full update.
    void UpdateSelected(float time);
    virtual void UpdateDownwardPass(float time, bool updateControllers);
    // This object's world transform from its parent's and its local one.
    virtual void UpdateWorldData();
    // This object's world bound from its current data (a node: its children's current bounds).
    virtual void UpdateWorldBound();
    // The world-bound pass over the subtree, children first, without transform updates.
    virtual void UpdateWorldBoundPass();
    // This object's bound, then its parents' in turn, up to the first node whose downward pass is
    // under way: that pass takes its children's bounds when it ends, and so does every pass above it.
    void UpdateUpwardPass();

    // The property pass: brings the properties from the root down to every geometry below.
    void UpdateProperties();
    virtual void UpdatePropertiesDownward(NiPropertyState* parentState);
    // The effect pass: brings dynamic effects down to every geometry below their affected nodes.
    void UpdateEffects();
    virtual void UpdateEffectsDownward(NiDynamicEffectState* parentState);

    // Called by a culling process on an object that is not app-culled and meets the frustum. A
    // node's default culls its children; a geometry's adds itself to the visible array.
    virtual void OnVisible(NiCullingProcess& culler);

    // This object when it has the name, else the first match below it in slot order, depth first.
    virtual NiAVObject* GetObjectByName(const NiFixedString& name);

    virtual void ProcessClone(NiCloningProcess& cloning) override;

protected:
    NiAVObject();
    // A skinned geometry met by the downward pass of an update in progress on this thread.
    static void NoteSkinnedInUpdate(NiGeometry* geometry);
    void CopyMembers(NiAVObject* dest, NiCloningProcess& cloning);
    // Advances the controllers of this object and of its properties.
    void UpdateObjectControllers(float time);
    // The parent's state with this object's properties applied: the same state when it has none.
    NiPropertyState* PushLocalProperties(NiPropertyState* parentState);

    NiNode* m_pkParent = nullptr;  // the parent owns this object
    unsigned short m_uFlags = 0;
    bool m_bInDownwardPass = false;  // a node's, while its children update
    NiTransform m_kLocal;
    NiTransform m_kWorld;
    NiBound m_kWorldBound;
    std::vector<NiPropertyPtr> m_kProperties;

private:
    friend class NiNode;
};

NiSmartPointer(NiAVObject);
