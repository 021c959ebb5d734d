// Streaming of scene objects and nodes.

#include "platform/engine/scene/NiDynamicEffect.h"
#include "platform/engine/scene/NiNode.h"
#include "platform/engine/stream/NiStream.h"
#include "platform/engine/stream/NiStreamTypes.h"
#include "platform/engine/stream/NifTypeGroups.h"

#include <algorithm>

namespace {

// Reads, writes and compares the fields shared by scene objects (flags, local transform,
// properties) and, on top of them, a node's children and effects. The node functions call their
// scene-object counterparts first, and those begin with the named-object fields, so base fields
// come before a node's own in the stream. Load and save keep the same field order, and a change to
// one needs the same change in the other. Children are attached while their node is read, but the
// depth rule is checked again in a link step, once the parents above are known.
bool SameTransform(const NiTransform& a, const NiTransform& b) {
    for (int row = 0; row < 3; ++row) {
        if (!(a.m_Rotate.GetRow(row) == b.m_Rotate.GetRow(row)))
            return false;
    }
    return a.m_Translate == b.m_Translate && a.m_fScale == b.m_fScale;
}

// Deeper scenes do not load: the engine's passes over a tree recurse once per level.
constexpr unsigned int kMaxDepth = 1024;

// Whether the child may go under the node: it must not be the node or above it (a loop), and the
// node must not already be too deep. The walk is bounded, so a long chain costs no more than that.
bool CanAttachBelow(const NiAVObject* child, const NiNode* node) {
    // The node itself is the first level counted: with 1024 objects from the node to the top the
    // walk ends and returns true, and a 1025th makes it return false. Starting at the node also
    // catches a node listed as its own child.
    unsigned int depth = 0;
    for (const NiAVObject* at = node; at; at = at->GetParent()) {
        if (at == child || ++depth > kMaxDepth)
            return false;
    }
    return true;
}

// An object without a parent has depth 1, and one with 1023 objects above it is still accepted.
bool WithinMaxDepth(const NiAVObject* object) {
    unsigned int depth = 0;
    for (const NiAVObject* at = object; at; at = at->GetParent()) {
        if (++depth > kMaxDepth)
            return false;
    }
    return true;
}

bool LoadNode(NiStream& stream, NiNode* node) {
    if (!NiStreamLoadAVObject(stream, node))
        return false;
    uint32_t slots = 0;
    // 65535 slots pass and 65536 fail, before any child is read.
    if (!stream.ReadCount(slots, sizeof(uint32_t)) || slots > 0xFFFF) {
        stream.Reader().Fail();
        return false;
    }
    for (uint32_t slot = 0; slot < slots; ++slot) {
        NiAVObject* child = nullptr;
        if (!stream.ReadLink(child))
            return false;
        // A null link is an empty slot, not an error. The slot number still advances, so the links
        // A, null, B put B at slot 2.
        if (!child)
            continue;
        // A scene is a tree: a child with a parent already, or one above this node, is corrupt.
        if (child->GetParent() || !CanAttachBelow(child, node)) {
            stream.Reader().Fail();
            return false;
        }
        node->SetAt(slot, child);
    }
    uint32_t effects = 0;
    if (!stream.ReadCount(effects, sizeof(uint32_t)))
        return false;
    for (uint32_t i = 0; i < effects; ++i) {
        NiDynamicEffect* effect = nullptr;
        if (!stream.ReadLink(effect))
            return false;
        // Effects form a plain list without empty places, so a null link here fails the load,
        // unlike a null child.
        if (!effect) {
            stream.Reader().Fail();
            return false;
        }
        node->AttachEffect(effect);
    }
    // Parents of this node may be read later, so its depth is known only at the end.
    stream.AddLinkStep([node] { return WithinMaxDepth(node); });
    return true;
}

bool SaveNode(NiStream& stream, const NiNode* node) {
    NiStreamSaveAVObject(stream, node);
    // Writes the length of the slot array rather than the number of children, with a link for each
    // slot, so that LoadNode puts each child back at its own slot.
    stream.Write<uint32_t>(node->GetArrayCount());
    for (unsigned int slot = 0; slot < node->GetArrayCount(); ++slot)
        stream.WriteLink(node->GetAt(slot));
    const auto& effects = node->GetEffectList();
    stream.Write<uint32_t>(static_cast<uint32_t>(effects.size()));
    for (const auto& effect : effects)
        stream.WriteLink(effect);
    return true;
}

bool IsEqualNode(NiStreamCompare& compare, const NiNode* a, const NiNode* b) {
    if (!NiStreamIsEqualAVObject(compare, a, b))
        return false;
    // The longer array sets the range, so a child past the end of the shorter one is compared too:
    // 3 and 5 slots compare slots 0 to 4. The counts alone do not decide the result.
    const unsigned int slots = std::max(a->GetArrayCount(), b->GetArrayCount());
    for (unsigned int slot = 0; slot < slots; ++slot) {
        if (!compare.Links(a->GetAt(slot), b->GetAt(slot)))
            return false;
    }
    const auto& ea = a->GetEffectList();
    const auto& eb = b->GetEffectList();
    if (ea.size() != eb.size())
        return false;
    for (size_t i = 0; i < ea.size(); ++i) {
        if (!compare.Links(ea[i], eb[i]))
            return false;
    }
    return true;
}

}  // namespace

bool NiStreamLoadAVObject(NiStream& stream, NiAVObject* object) {
    uint16_t flags = 0;
    NiTransform local;
    uint32_t count = 0;
    if (!NiStreamLoadObjectNET(stream, object) || !stream.Read(flags) || !stream.Reader().ReadTransform(local) ||
        !stream.ReadCount(count, sizeof(uint32_t)))
        return false;
    object->SetFlags(flags);
    object->SetLocalTransform(local);
    // Properties are attached at once, in stream order, without a link step such as the one extra
    // data needs for its names.
    for (uint32_t i = 0; i < count; ++i) {
        NiProperty* property = nullptr;
        if (!stream.ReadLink(property))
            return false;
        if (!property) {
            stream.Reader().Fail();
            return false;
        }
        object->AttachProperty(property);
    }
    return true;
}

bool NiStreamSaveAVObject(NiStream& stream, const NiAVObject* object) {
    NiStreamSaveObjectNET(stream, object);
    stream.Write<uint16_t>(object->GetFlags());
    stream.Writer().WriteTransform(object->GetLocalTransform());
    const auto& properties = object->GetPropertyList();
    stream.Write<uint32_t>(static_cast<uint32_t>(properties.size()));
    for (const auto& property : properties)
        stream.WriteLink(property);
    return true;
}

bool NiStreamIsEqualAVObject(NiStreamCompare& compare, const NiAVObject* a, const NiAVObject* b) {
    if (!NiStreamIsEqualObjectNET(compare, a, b) || a->GetFlags() != b->GetFlags() ||
        !SameTransform(a->GetLocalTransform(), b->GetLocalTransform()))
        return false;
    const auto& pa = a->GetPropertyList();
    const auto& pb = b->GetPropertyList();
    if (pa.size() != pb.size())
        return false;
    // Compared by position, so the same properties attached in another order count as different.
    for (size_t i = 0; i < pa.size(); ++i) {
        if (!compare.Links(pa[i], pb[i]))
            return false;
    }
    return true;
}

void NifRegisterNodeTypes() { NiStreamRegisterClass<NiNode, LoadNode, SaveNode, IsEqualNode>(); }
