#include "files/KfmRes.h"

#include "app/core/LogTrace.h"
#include "platform/engine/core/NiCloningProcess.h"

NiImplementRTTI(KfmRes, ResObj);

KfmRes::KfmRes(const std::string& name) : ResObj(RES_KFM, name) {}

KfmRes::~KfmRes() = default;

void KfmRes::Load() {
    const std::lock_guard<std::mutex> lock(loadMutex_);
    if (IsLoaded())
        return;
    actorManager_ = NiActorManager::Create(GetName().c_str(), false, false, nullptr);
    if (actorManager_) {
        NiStream stream;
        if (stream.Load(actorManager_->GetKFMTool()->GetFullModelPath().c_str())) {
            actorManager_->LoadNIFFile(stream, false);
            // The manager reads no sequence file by itself; sequence 0 must be held to be a target.
            actorManager_->LoadSequence(0);
            actorManager_->SetTargetAnimation(0);
            actorManager_->Update(0.0f);
        }
    }
    SetLoaded();
}

void KfmRes::LoadInThread() {
    const std::lock_guard<std::mutex> lock(loadMutex_);
    if (IsLoaded())
        return;
    actorManager_ = NiActorManager::Create(GetName().c_str(), false, false, nullptr);
    if (actorManager_) {
        actorManager_->LoadNIFFile(stream_, true, true);
        // Read here, off the client's thread, for the finish to make it the target.
        actorManager_->LoadSequence(0);
    }
    SetThreadLoadOk(actorManager_ != nullptr);
}

void KfmRes::FinishLoad() {
    if (!GetThreadLoadOk())
        LogTrace(4, "ModelMgr", 4, "Error Loading KFM from %s failed\n", GetName().c_str());
    stream_.CompleteDeferredTextures();
    if (actorManager_) {
        if (actorManager_->GetKFMTool()->GetSequence(0) && actorManager_->GetCurAnimation() != 0)
            actorManager_->SetTargetAnimation(0);
        actorManager_->Update(0.0f);
    }
    TellListenersThenRunCommands();
}

NiPointer<NiControllerSequence> KfmRes::GetSequence(uint32_t id) {
    const int32_t key = static_cast<int32_t>(id);
    auto cached = sequences_.find(key);
    if (cached == sequences_.end()) {
        NiKFMTool* tool = actorManager_ ? actorManager_->GetKFMTool() : nullptr;
        const NiKFMTool::Sequence* record = tool ? tool->GetSequence(id) : nullptr;
        const NiControllerSequencePtr sequence =
            record ? NiControllerSequence::CreateFromFile(tool->GetFullKFFilename(id).c_str(),
                                                          static_cast<unsigned int>(record->m_iAnimIndex))
                   : nullptr;
        if (!sequence) {
            LogTrace(4, "ModelMgr", 4, "Error getting sequence %d from %s failed\n", key, GetName().c_str());
            return nullptr;
        }
        cached = sequences_.emplace(key, sequence).first;
    }
    NiCloningProcess cloning(NiCloningProcess::COPY_EXACT, 37);
    const NiObjectPtr copy = cached->second->Clone(cloning);
    return NiDynamicCast(NiControllerSequence, static_cast<NiObject*>(copy));
}

NiPointer<NiActorManager> KfmRes::CloneActorManager() {
    if (!actorManager_)
        return nullptr;
    NiCloningProcess cloning(NiCloningProcess::COPY_EXACT, 37);
    NiPointer<NiActorManager> copy = actorManager_->Clone(&cloning);
    if (!copy)
        return nullptr;
    copy->Update(0.0f);
    if (NiAVObject* root = copy->GetNIFRoot())
        root->Update(0.0f, true);
    return copy;
}
