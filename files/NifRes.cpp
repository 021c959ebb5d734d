/*
 * Loads a NIF scene, either at once or in two steps, and clones its root for actors. In two steps,
 * LoadInThread reads the file and records whether that worked, then FinishLoad completes the
 * textures, takes the root and tells the listeners. Both ways take the stream's first object as
 * the root, which must be a NiNode.
 */
#include "files/NifRes.h"

#include "app/core/AppFacts.h"
#include "app/core/LogTrace.h"
#include "platform/engine/core/NiCloningProcess.h"

NiImplementRTTI(NifRes, ResObj);

NifRes::LoadStream::~LoadStream() { RemoveAllObjects(); }

NifRes::NifRes(const std::string& name) : ResObj(RES_NIF, name) {}

NifRes::~NifRes() = default;

void NifRes::Load() {
    if (IsLoaded() || IsRequested())
        return;
    if (!stream_.Load(GetName().c_str()) && !stream_.Load((AppFacts::Paths().CopyDataPath() + GetName()).c_str()))
        return;
    NiNode* root = NiDynamicCast(NiNode, stream_.GetObjectAt(0));
    if (!root)
        return;
    root_ = root;
    SetLoaded();
}

void NifRes::LoadInThread() {
    if (IsLoaded())
        return;
    const bool ok = stream_.Load(GetName().c_str(), true) ||
                    stream_.Load((AppFacts::Paths().CopyDataPath() + GetName()).c_str(), true);
    SetThreadLoadOk(ok);
}

void NifRes::FinishLoad() {
    if (!GetThreadLoadOk())
        LogTrace(4, "ModelMgr", 4, "Error Loading nif from %s failed\n", GetName().c_str());
    stream_.CompleteDeferredTextures();
    NiNode* root = NiDynamicCast(NiNode, stream_.GetObjectAt(0));
    if (!root)
        LogTrace(4, "ModelMgr", 4, "Error Loading nif from %s failed\n", GetName().c_str());
    root_ = root;
    // Comes after root_ is set, so a listener that calls CloneScene gets the new scene. Listeners
    // are told after a failure too, and then root_ is null.
    TellListenersThenRunCommands();
}

NiPointer<NiNode> NifRes::CloneScene() {
    if (!root_)
        return nullptr;
    NiCloningProcess cloning(NiCloningProcess::COPY_EXACT, 37);
    // Keeps the clone alive until the returned pointer holds its own reference.
    const NiObjectPtr copy = root_->Clone(cloning);
    return NiDynamicCast(NiNode, static_cast<NiObject*>(copy));
}
