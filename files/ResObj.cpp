#include "files/ResObj.h"

#include "app/core/LogTrace.h"
#include "files/IOThreadManager.h"
#include "files/ResListener.h"

#include <algorithm>

NiImplementRTTI(ResObj, NiObject);

ResObj::ResObj(uint32_t type, const std::string& name) : m_uiType(type), m_kName(name) {}

ResObj::~ResObj() = default;

void ResObj::RequestLoad(ResListener* listener) {
    m_kListeners.push_back(listener);
    if (IsRequested())
        return;
    IOThreadManager::GetInstance()->Request(this);
    LogTrace(0, "ModelMgr", 2, "IO Thread is going to Load %s\n", m_kName.c_str());
    m_ucRequested.store(1, std::memory_order_release);
}

void ResObj::RemoveListener(ResListener* listener) {
    const auto telling = std::find(m_kTelling.begin(), m_kTelling.end(), listener);
    if (listener && telling != m_kTelling.end()) {
        *telling = nullptr;
        return;
    }
    const auto waiting = std::find(m_kListeners.begin(), m_kListeners.end(), listener);
    if (waiting != m_kListeners.end())
        m_kListeners.erase(waiting);
}

void ResObj::BeginTelling() {
    m_kTelling = std::move(m_kListeners);
    m_kListeners.clear();
}

void ResObj::TellLoaded() {
    for (size_t i = 0; i < m_kTelling.size(); ++i) {
        if (ResListener* listener = m_kTelling[i])
            listener->OnResourceLoaded(this);
    }
}

void ResObj::TellProcessCommands() {
    for (size_t i = 0; i < m_kTelling.size(); ++i) {
        if (ResListener* listener = m_kTelling[i])
            listener->ProcessCommands();
    }
}

void ResObj::EndTelling() {
    m_kTelling.clear();
    m_kListeners.clear();
}

void ResObj::TellListenersThenRunCommands() {
    BeginTelling();
    TellLoaded();
    SetLoaded();
    TellProcessCommands();
    EndTelling();
    LogTrace(0, "ModelMgr", 2, "IO Thread finish Loading %s\n", m_kName.c_str());
}
