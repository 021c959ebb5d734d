/*
 * Listeners wait in one list until a finish starts, then move to a second list that is walked
 * while they are told. A finish must call BeginTelling first and EndTelling last, with the telling
 * steps between them.
 */
#include "files/ResObj.h"

#include "app/core/LogTrace.h"
#include "files/IOThreadManager.h"
#include "files/ResListener.h"

#include <algorithm>

NiImplementRTTI(ResObj, NiObject);

ResObj::ResObj(uint32_t type, const std::string& name) : type_(type), name_(name) {}

ResObj::~ResObj() = default;

void ResObj::RequestLoad(ResListener* listener) {
    listeners_.push_back(listener);
    if (IsRequested())
        return;
    IOThreadManager::GetInstance()->Request(this);
    LogTrace(0, "ModelMgr", 2, "IO Thread is going to Load %s\n", name_.c_str());
    requested_.store(1, std::memory_order_release);
}

void ResObj::RemoveListener(ResListener* listener) {
    const auto telling = std::find(telling_.begin(), telling_.end(), listener);
    // A listener being told may cause this call, so its slot is nulled, not erased, and the loops
    // keep their indexes. If the first of A, B, C removes B, slot 1 becomes null and C is still
    // reached at index 2.
    if (listener && telling != telling_.end()) {
        *telling = nullptr;
        return;
    }
    const auto waiting = std::find(listeners_.begin(), listeners_.end(), listener);
    if (waiting != listeners_.end())
        listeners_.erase(waiting);
}

void ResObj::BeginTelling() {
    telling_ = std::move(listeners_);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    listeners_.clear();
}

void ResObj::TellLoaded() {
    for (size_t i = 0; i < telling_.size(); ++i) {
        if (ResListener* listener = telling_[i])
            listener->OnResourceLoaded(this);
    }
}

void ResObj::TellProcessCommands() {
    for (size_t i = 0; i < telling_.size(); ++i) {
        if (ResListener* listener = telling_[i])
            listener->ProcessCommands();
    }
}

void ResObj::EndTelling() {
    telling_.clear();
    // Listeners added while the finish ran are dropped here too.
    listeners_.clear();
}

void ResObj::TellListenersThenRunCommands() {
    BeginTelling();
    TellLoaded();
    SetLoaded();
    TellProcessCommands();
    EndTelling();
    LogTrace(0, "ModelMgr", 2, "IO Thread finish Loading %s\n", name_.c_str());
}
