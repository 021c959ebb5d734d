#include "files/KfmRes.h"

#include "app/core/LogTrace.h"
#include "platform/engine/core/NiCloningProcess.h"

NiImplementRTTI(KfmRes, ResObj);

KfmRes::KfmRes(const std::string& name) : ResObj(RES_KFM, name) {}

KfmRes::~KfmRes() = default;

void KfmRes::Load() {
    const std::lock_guard<std::mutex> lock(m_kLoadMutex);
    if (IsLoaded())
        return;
    m_spActorManager = NiActorManager::Create(GetName().c_str(), false, false, nullptr);
    if (m_spActorManager) {
        NiStream stream;
        if (stream.Load(m_spActorManager->GetKFMTool()->GetFullModelPath().c_str())) {
            m_spActorManager->LoadNIFFile(stream, false);
            // The manager reads no sequence file by itself; sequence 0 must be held to be a target.
            m_spActorManager->LoadSequence(0);
            m_spActorManager->SetTargetAnimation(0);
            m_spActorManager->Update(0.0f);
        }
    }
    SetLoaded();
}

void KfmRes::LoadInThread() {
    const std::lock_guard<std::mutex> lock(m_kLoadMutex);
    if (IsLoaded())
        return;
    m_spActorManager = NiActorManager::Create(GetName().c_str(), false, false, nullptr);
    if (m_spActorManager) {
        m_spActorManager->LoadNIFFile(m_kStream, true, true);
        // Read here, off the client's thread, for the finish to make it the target.
        m_spActorManager->LoadSequence(0);
    }
    SetThreadLoadOk(m_spActorManager != nullptr);
}

void KfmRes::FinishLoad() {
    if (!GetThreadLoadOk())
        LogTrace(4, "ModelMgr", 4, "Error Loading KFM from %s failed\n", GetName().c_str());
    m_kStream.CompleteDeferredTextures();
    if (m_spActorManager) {
        if (m_spActorManager->GetKFMTool()->GetSequence(0) && m_spActorManager->GetCurAnimation() != 0)
            m_spActorManager->SetTargetAnimation(0);
        m_spActorManager->Update(0.0f);
    }
    TellListenersThenRunCommands();
}

NiPointer<NiControllerSequence> KfmRes::GetSequence(uint32_t id) {
    const int32_t key = static_cast<int32_t>(id);
    auto cached = m_kSequences.find(key);
    if (cached == m_kSequences.end()) {
        NiKFMTool* tool = m_spActorManager ? m_spActorManager->GetKFMTool() : nullptr;
        const NiKFMTool::Sequence* record = tool ? tool->GetSequence(id) : nullptr;
        const NiControllerSequencePtr sequence =
            record ? NiControllerSequence::CreateFromFile(tool->GetFullKFFilename(id).c_str(),
                                                          static_cast<unsigned int>(record->m_iAnimIndex))
                   : nullptr;
        if (!sequence) {
            LogTrace(4, "ModelMgr", 4, "Error getting sequence %d from %s failed\n", key, GetName().c_str());
            return nullptr;
        }
        cached = m_kSequences.emplace(key, sequence).first;
    }
    NiCloningProcess cloning(NiCloningProcess::COPY_EXACT, 37);
    const NiObjectPtr copy = cached->second->Clone(cloning);
    return NiDynamicCast(NiControllerSequence, static_cast<NiObject*>(copy));
}

NiPointer<NiActorManager> KfmRes::CloneActorManager() {
    if (!m_spActorManager)
        return nullptr;
    NiCloningProcess cloning(NiCloningProcess::COPY_EXACT, 37);
    NiPointer<NiActorManager> copy = m_spActorManager->Clone(&cloning);
    if (!copy)
        return nullptr;
    copy->Update(0.0f);
    if (NiAVObject* root = copy->GetNIFRoot())
        root->Update(0.0f, true);
    return copy;
}
