// The animated actor's turning and walking, and its reports to the client.

#include <cmath>

#include "actors/ActorWorld.h"
#include "actors/KfmActor.h"
#include "app/core/AppContext.h"
#include "app/core/ClientServices.h"
#include "app/core/GeometryUtil.h"
#include "app/core/IApp.h"
#include "app/core/ICamera.h"
#include "app/core/LogTrace.h"
#include "app/core/TextUtil.h"
#include "nav/LongPathGrid.h"
#include "nav/PathModel.h"
#include "platform/win/Windows.h"

namespace {

// Single-precision values of 2π and π, as the turn computes with them.
constexpr double kTwoPi = 6.2831854820251465;
constexpr double kPi = 3.1415927410125732;
constexpr float kTurnRate = 5.0f;
constexpr float kTurnDone = 0.001f;
const NiPoint3 kForward(0.0f, -1.0f, 0.0f);
// An accelerating catch-up walk gains this many units per second, every second.
constexpr float kCatchUpAcceleration = 600.0f;
// A catch-up whose goal is this far beyond a second's walk is over: the actor is placed at the end.
constexpr float kCatchUpRange = 300.0f;
// Long walks find the ground under a point from this high.
constexpr float kLongWalkProbeHeight = 2000.0f;

// The client's navigation module, fetched on first need and kept for the rest of the process.
INavigationSystemMgr* g_navigationSystem = nullptr;

void DebugLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
void DebugLine(const char* format, ...) {
    char buffer[kFormatBufferSize];
    va_list args;
    va_start(args, format);
    FormatToBufferV(buffer, format, args);
    va_end(args);
    OutputDebugStringA(buffer);
}

// The interface of that name, looked up at each report; null without the client's manager.
template <class Interface>
Interface* ClientInterface(const char* name) {
    IServiceInterfaceManager* manager = nullptr;
    if (!GetServiceManager(&manager))
        return nullptr;
    return static_cast<Interface*>(manager->GetInterface(name));
}

}  // namespace

bool KfmActor::NotifyStartMoving() {
    if (!bound_)
        return false;
    ActorKey key{hostId_, static_cast<uint16_t>(hostType_)};
    IActionSystemMgr* actions = ClientInterface<IActionSystemMgr>("IActionSystemMgr");
    return actions ? actions->OnActorStartMoving(&key) : false;
}

void KfmActor::NotifyArrived() {
    if (!bound_)
        return;
    ActorKey key{hostId_, static_cast<uint16_t>(hostType_)};
    if (IActionSystemMgr* actions = ClientInterface<IActionSystemMgr>("IActionSystemMgr"))
        actions->OnActorArrived(&key);
    if (IKivNpcLogicModule* npcs = ClientInterface<IKivNpcLogicModule>("IKivNpcLogicModule"))
        npcs->OnNpcArrived(hostId_);
    if (INavigationSystemMgr* navigation = ClientInterface<INavigationSystemMgr>("INavigationSystemMgr"))
        navigation->OnActorArrived(hostId_);
}

void KfmActor::NotifyRotationFinished() {
    if (!bound_)
        return;
    ActorKey key{hostId_, static_cast<uint16_t>(hostType_)};
    if (IActionSystemMgr* actions = ClientInterface<IActionSystemMgr>("IActionSystemMgr"))
        actions->OnActorRotationFinished(&key);
}

void KfmActor::BindHostObject(uint32_t id, uint16_t type) {
    bound_ = 1;
    hostId_ = id;
    hostType_ = type;
}

PathModel* KfmActor::GetPathModel() const { return world_ ? world_->GetPathModel() : nullptr; }

void KfmActor::LookTo(const NiPoint3* point) {
    if (!point)
        return;
    const NiPoint3& position = GetTranslate();
    const NiPoint3 offset(point->x - position.x, point->y - position.y, 0.0f);
    if (offset.x == 0.0f && offset.y == 0.0f) {
        LogTrace(6, nullptr, 4, "[KfmActor::LookTo] rotate to self pos\n");
        NotifyRotationFinished();
        return;
    }
    NiQuaternion rotation;
    RotationBetweenVectors(rotation, kForward, offset);
    rotation.Normalize();
    float angle = 0.0f;
    NiPoint3 axis;
    rotation.ToAngleAxis(angle, axis);
    // The sum and the difference below are exact for values of single precision: a half turn then
    // compares as one however its terms would round.
    double theta = axis.z < 0.0f ? -angle : angle;

    while (yaw_ < 0.0f)
        yaw_ = static_cast<float>(yaw_ + kTwoPi);
    while (yaw_ > kTwoPi)
        yaw_ = static_cast<float>(yaw_ - kTwoPi);
    while (theta < yaw_)
        theta += kTwoPi;
    if (theta - yaw_ < kPi) {
        turnDirection_ = 1;
        targetYaw_ = static_cast<float>(theta);
    } else {
        turnDirection_ = 0;
        targetYaw_ = static_cast<float>(theta - kTwoPi);
    }
    if (std::fabs(yaw_ - targetYaw_) < kTurnDone) {
        LogTrace(6, nullptr, 1, "[KfmActor::LookTo] end rotate 4\n");
        NotifyRotationFinished();
    }
}

void KfmActor::TickByWorld(float step) {
    // The first tick after a model was put on shows its first pose.
    if (animTime_ == 0.0f && manager_) {
        manager_->Update(0.0f);
        NiNode::Update(0.0f, true);
    }
    animTime_ += step;

    if (std::fabs(yaw_ - targetYaw_) >= kTurnDone) {
        const float turn = step * kTurnRate;
        if (turn >= std::fabs(targetYaw_ - yaw_)) {
            yaw_ = targetYaw_;
            LogTrace(6, nullptr, 1, "[KfmActor::TickByWorld] end rotate 2\n");
            NotifyRotationFinished();
        } else {
            yaw_ = turnDirection_ ? yaw_ + turn : yaw_ - turn;
            if (std::fabs(yaw_ - targetYaw_) < kTurnDone) {
                LogTrace(6, nullptr, 1, "[KfmActor::TickByWorld] end rotate 1\n");
                NotifyRotationFinished();
            }
        }
        NiQuaternion rotation(std::cos(yaw_ / 2.0f), 0.0f, 0.0f, std::sin(yaw_ / 2.0f));
        rotation.Normalize();
        SetRotate(rotation);
    }

    WalkStep(step);
    PlaceShadow();
}

void KfmActor::WalkStep(float step) {
    if (walkPath_.GetCount() == 0 || !world_)
        return;
    const bool wasAtEnd = walkPath_.IsAtEnd();
    NiPoint3 current, next;
    if (walkPath_.GetNextPoint(next) && walkPath_.GetCurrentPoint(current) &&
        (next.x != current.x || next.y != current.y))
        LookTo(&next);
    PathModel* model = world_->GetPathModel();
    if (!model)
        return;

    if (!accelerating_) {
        if (!wasAtEnd) {
            NiPoint3 position = walkPath_.Advance(moveSpeed_ * step);
            position.z = model->GetHeight(position.x, position.y);
            SetPosition(&position);
        }
    } else {
        acceleratingSpeed_ += kCatchUpAcceleration * step;
        NiPoint3 position = walkPath_.Advance(acceleratingSpeed_ * step);
        position.z = model->GetHeight(position.x, position.y);
        SetPosition(&position);
        if (walkPath_.MatchesCursor(catchUpPoint_)) {
            OutputDebugStringA("m_walkPath.AlreadyPass\n");
            accelerating_ = 0;
        }
    }

    // Near the end of a leg, the next one is planned only once the actor is past the leg's first
    // segment: a leg of four points or fewer is near its end from its start, and planning on every
    // step would run the long path's cursor two points ahead on each one, to way points too far to
    // plan a leg to.
    const bool nearEnd = walkPath_.IsNearEnd() && walkPath_.GetIndex() > 0;
    if (!walkPath_.IsAtEnd() && !nearEnd)
        return;
    if (longPath_.IsAtEnd()) {
        if (walkPath_.IsAtEnd() && !wasAtEnd && notifyArrival_ != 0 && bound_)
            NotifyArrived();
        return;
    }
    PlanNextLeg();
}

void KfmActor::PlanNextLeg() {
    // Without the client's navigation module the walk stays on this leg; the next step asks again.
    if (!g_navigationSystem && !GetNavigationSystemMgr(&g_navigationSystem))
        return;
    const NiPoint3 position = GetTranslate();
    const NiPoint3 twoAhead = longPath_.GetPointAhead(1);
    if (DefaultGenPath2(&position, &twoAhead, 0)) {
        g_navigationSystem->QueryContinue();
        longPath_.Advance();
        longPath_.Advance();
        return;
    }
    const NiPoint3 oneAhead = longPath_.GetPointAhead(0);
    if (DefaultGenPath2(&position, &oneAhead, 0) && g_navigationSystem->QueryContinue())
        longPath_.Advance();
}

bool KfmActor::DefaultGenPath2(const NiPoint3* start, const NiPoint3* end, uint64_t elapsed) {
    if (!start || !end)
        return false;
    OutputDebugStringA("====================DefaultGenPath2==================\n");
    PathModel* model = GetPathModel();
    if (!model)
        return false;
    if (PointsNearlyEqual(*start, *end)) {
        NotifyArrived();
        walkPath_.Clear();
        walkFinished_ = 1;
        SetPosition(end);
        return false;
    }

    model->FindPath(*start, *end, walkPath_);
    DebugLine("start:%f,%f,%f;end:%f,%f,%f\n", start->x, start->y, start->z, end->x, end->y, end->z);
    WayPoint snapped{};
    model->SnapToMesh(snapped, *start);
    DebugLine("start tmppp:%f,%f,%f;%d\n", snapped.x, snapped.y, snapped.z, snapped.cell);
    snapped = WayPoint{};
    model->SnapToMesh(snapped, *end);
    DebugLine("end tmppp:%f,%f,%f;%d\n", snapped.x, snapped.y, snapped.z, snapped.cell);
    for (int32_t i = 0; i < walkPath_.GetCount(); ++i) {
        const PathPoint& point = walkPath_.GetPoint(i);
        DebugLine("i:%d,x:%f,y:%f,z:%f,index:%d,length:%f\n", i, point.x, point.y, point.z, point.cell, point.length);
    }
    OutputDebugStringA("====================END DefaultGenPath2==================\n");

    // An unreachable end leaves the plan empty: there is nothing to walk down.
    if (elapsed != 0 && walkPath_.GetCount() > 0) {
        const NiPoint3 position = walkPath_.Advance(moveSpeed_ * static_cast<float>(elapsed));
        SetPosition(&position);
        if (PointsNearlyEqual(position, *end)) {
            NotifyArrived();
            walkPath_.Clear();
            walkFinished_ = 1;
            return false;
        }
    }
    walkFinished_ = walkPath_.GetCount() == 0 ? 1 : 0;
    NotifyStartMoving();
    return walkPath_.GetCount() > 0;
}

bool KfmActor::WalkToScreenPoint(int32_t x, int32_t y) {
    AppContext* context = AppContext::Get();
    IApp* app = context ? context->GetApp() : nullptr;
    ICamera* camera = app ? app->GetCamera("MainCamera") : nullptr;
    if (!camera)
        return false;
    const int32_t width = app->GetWidth();
    const int32_t height = app->GetHeight();
    return WalkToRay(camera->GetPickRay(x, y, static_cast<uint32_t>(width > 0 ? width : 0),
                                        static_cast<uint32_t>(height > 0 ? height : 0)));
}

bool KfmActor::WalkToRay(const ::PickRay& ray) {
    PathModel* model = GetPathModel();
    if (!model)
        return false;
    NiPoint3 hit;
    if (!model->PickRay(ray, hit))
        return false;
    const NiPoint3 position = GetTranslate();
    return DefaultGenPath2(&position, &hit, 0);
}

bool KfmActor::LongWalkTo(float x, float y) {
    PathModel* model = GetPathModel();
    LongPathGrid* grid = world_ ? world_->GetLongPathGrid() : nullptr;
    if (!model || !grid)
        return false;
    NiPoint3 ground;
    if (!model->PickRay(::PickRay{x, y, kLongWalkProbeHeight, 0.0f, 0.0f, -1.0f}, ground))
        return false;
    const NiPoint3& position = GetTranslate();
    grid->FindPath(position.x, position.y, x, y, longPath_);
    if (longPath_.IsAtEnd())
        return false;
    // A two-ahead leg that cannot be planned (too many way points) falls back to the next point.
    if (!model->FindPath(longPath_.GetCurrentPoint(), longPath_.GetPointAhead(1), walkPath_)) {
        model->FindPath(longPath_.GetCurrentPoint(), longPath_.GetPointAhead(0), walkPath_);
        longPath_.Advance();
    }
    longPath_.Advance();
    walkFinished_ = walkPath_.GetCount() == 0 ? 1 : 0;
    NotifyStartMoving();
    return walkPath_.GetCount() > 0;
}

void KfmActor::StopAtEnd(const NiPoint3& end) {
    // Reported whatever the arrival word says.
    NotifyArrived();
    walkPath_.Clear();
    walkFinished_ = 1;
    SetPosition(&end);
}

bool KfmActor::CatchUpWalk(const NiPoint3* start, const NiPoint3* end, float elapsed, bool snap) {
    if (!start || !end)
        return false;
    PathModel* model = GetPathModel();
    if (!model)
        return false;
    if (PointsNearlyEqual(*start, *end)) {
        StopAtEnd(*end);
        return true;
    }
    if (elapsed < 0.0f)
        elapsed = 0.0f;
    // A plan without points is a walk that cannot be made: the actor is put at its end.
    if (!model->FindPath(*start, *end, scratchPath_) || scratchPath_.GetCount() == 0) {
        StopAtEnd(*end);
        return true;
    }
    const float distance = moveSpeed_ * elapsed;
    catchUpPoint_ = scratchPath_.Advance(distance);
    const bool caughtUpAtEnd = PointsNearlyEqual(catchUpPoint_, *end);

    if (snap) {
        if (caughtUpAtEnd) {
            StopAtEnd(*end);
            return true;
        }
        accelerating_ = 0;
        walkPath_.CopyFrom(scratchPath_);
    } else {
        if (caughtUpAtEnd && distance >= moveSpeed_ + kCatchUpRange) {
            StopAtEnd(*end);
            return true;
        }
        const NiPoint3 position = GetTranslate();
        if (!model->FindPathVia(position, catchUpPoint_, *end, walkPath_)) {
            StopAtEnd(*end);
            return true;
        }
        // An actor that is not where it should be by now hurries to catch up; one that is there
        // walks on at its own speed.
        accelerating_ = PointsNearlyEqual(position, catchUpPoint_) ? 0 : 1;
    }
    acceleratingSpeed_ = moveSpeed_;
    walkFinished_ = walkPath_.GetCount() == 0 ? 1 : 0;
    NotifyStartMoving();
    return walkPath_.GetCount() > 0;
}

bool KfmActor::IsWalking() { return walkPath_.GetCount() > 0 && !walkPath_.IsAtEnd(); }

void KfmActor::StopWalking() {
    walkPath_.Clear();
    longPath_.Clear();
}

void KfmActor::Teleport(const NiPoint3* point) {
    if (!point)
        return;
    walkPath_.Clear();
    SetPosition(point);
    UpdateNode();
}

NiPoint3* KfmActor::GetFacing(NiPoint3* out) {
    if (out)
        *out = GetRotate() * kForward;
    return out;
}

bool KfmActor::GetWalkPathInfo(WalkPathInfo* out) {
    const int32_t count = walkPath_.GetCount();
    if (!out || walkFinished_ || count <= 0)
        return false;
    const auto wayPoint = [](const PathPoint& p) { return WayPoint{p.x, p.y, p.z, p.cell}; };
    out->first = wayPoint(walkPath_.GetPoint(0));
    out->last = wayPoint(walkPath_.GetPoint(count - 1));
    out->count = count < WalkPathInfo::kMaxPoints ? count : WalkPathInfo::kMaxPoints;
    for (int32_t i = 0; i < out->count; ++i)
        out->points[i] = wayPoint(walkPath_.GetPoint(i));
    return true;
}
