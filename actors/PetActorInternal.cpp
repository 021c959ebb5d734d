/*
 * Holds what the actor kinds share: placement, debug lines, render state, picking, resource
 * listening and deferred commands. A command stands in two lists: queue_ of its target, the actor
 * it waits on, and dependents_ of its source, the actor that must be ready first. RunReadyCommands
 * works queue_ from the front and stops at the first source that is not ready, which keeps the
 * order of requests. ProcessCommands runs the actor's own queue and then the queues of the targets
 * in dependents_. ReleaseAllCommands unhooks the actor from both sides, and the destructor relies
 * on it.
 */
#include "actors/PetActorInternal.h"

#include <tinyxml.h>

#include <cmath>
#include <cstring>

#include "actors/ActorWorld.h"
#include "app/core/AppFacts.h"
#include "app/core/LogTrace.h"
#include "app/core/TextUtil.h"
#include "nav/PathModel.h"
#include "platform/engine/core/NiMemory.h"
#include "platform/engine/pick/NiPick.h"
#include "platform/engine/scene/NiAlphaProperty.h"
#include "platform/engine/scene/NiLines.h"
#include "platform/engine/scene/NiMaterialProperty.h"
#include "platform/engine/scene/NiVertexColorProperty.h"
#include "platform/engine/scene/NiWireframeProperty.h"

NiImplementRTTI(PetActorInternal, NiNode);

namespace {

// Blending on, source alpha over the destination colour, alpha test off.
constexpr unsigned short kActorAlphaFlags = 0x8D;
const NiColor kHighlightColour(1.0f, 1.0f, 1.0f);
const NiColor kLightAmbient(0.87f, 0.87f, 0.87f);
const NiColor kLightDiffuse(0.5f, 0.5f, 0.5f);
// Ground projection casts from this far above the point.
constexpr float kGroundProbeHeight = 500.0f;
// NiLines counts its points in 16 bits.
constexpr int32_t kMaxLinePoints = 0xFFFF;

// The scan position of the dependents list as the queue trace prints it: the list element's address,
// as a signed 32-bit number (its low 32 bits on a 64-bit build).
int32_t TracePosition(const ActorCommandPtr* element) {
    // The element may be one past the last entry, as after the final step of a scan. Only the
    // address is used; nothing is read through it.
    return static_cast<int32_t>(reinterpret_cast<intptr_t>(element));
}

}  // namespace

PetActorInternal::PetActorInternal() = default;

// The actor kinds stop listening and release their commands first, in their own order; for them
// these find nothing left.
PetActorInternal::~PetActorInternal() {
    StopListeningToAll();
    ReleaseAllCommands();
}

void PetActorInternal::SetPosition(const NiPoint3* position) {
    if (!position)
        return;
    SetTranslate(*position);
    // The animated actor's cull pass has just updated the node: once is enough.
    if (skipNextUpdate_)
        skipNextUpdate_ = 0;
    else
        UpdateNode();
    // Runs whether or not the node update was skipped.
    OnPositionChanged();
}

void PetActorInternal::SetPositionXYZ(float x, float y, float z) {
    const NiPoint3 position(x, y, z);
    SetPosition(&position);
}

NiPoint3* PetActorInternal::GetPosition(NiPoint3* out) {
    if (out)
        *out = GetTranslate();
    return out;
}

void PetActorInternal::RotateEuler(const float* angles) {
    if (!angles)
        return;
    // Angles are in radians, and a quaternion takes half of each: a quarter turn about Z gives w
    // and z of about 0.707. The constructor's order is w, x, y, z.
    const NiQuaternion aboutX(std::cos(angles[0] / 2.0f), std::sin(angles[0] / 2.0f), 0.0f, 0.0f);
    const NiQuaternion aboutY(std::cos(angles[1] / 2.0f), 0.0f, std::sin(angles[1] / 2.0f), 0.0f);
    const NiQuaternion aboutZ(std::cos(angles[2] / 2.0f), 0.0f, 0.0f, std::sin(angles[2] / 2.0f));
    NiQuaternion current;
    GetRotate(current);
    // The new turns multiply from the left, so they add to the present rotation about the parent's
    // axes. The rightmost factor acts first: current, then Z, Y and X.
    NiQuaternion rotation = aboutX * aboutY * aboutZ * current;
    rotation.Normalize();
    SetRotate(rotation);
    NiNode::UpdateWorldBound();
}

float* PetActorInternal::GetRotation(float* out) {
    if (!out)
        return out;
    NiQuaternion rotation;
    GetRotate(rotation);
    rotation.Normalize();
    // Callers see x, y, z, w, while NiQuaternion is built from w, x, y, z. SetRotation reorders
    // the same way, so {0, 0, 0, 1} means no rotation in both.
    out[0] = rotation.GetX();
    out[1] = rotation.GetY();
    out[2] = rotation.GetZ();
    out[3] = rotation.GetW();
    return out;
}

void PetActorInternal::SetRotation(const float* quaternion) {
    if (!quaternion)
        return;
    NiQuaternion rotation(quaternion[3], quaternion[0], quaternion[1], quaternion[2]);
    rotation.Normalize();
    SetRotate(rotation);
}

void PetActorInternal::SetYawDegrees(float degrees) {
    // 90 degrees gives about 1.5708. The result replaces the whole rotation, so a tilt set earlier
    // is gone, unlike RotateEuler, which adds to it.
    const float radians = static_cast<float>(degrees / 180.0 * 3.1415927410125732);
    SetRotate(NiQuaternion(radians, NiPoint3::UNIT_Z));
}

// The sign is dropped: -2 scales by 2. Zero passes through.
void PetActorInternal::SetScale(float scale) { NiNode::SetScale(std::fabs(scale)); }

const char* PetActorInternal::PickRay(const float* ray, NiPoint3* hit) {
    if (!ray || !hit || !world_)
        return nullptr;
    NiPick& picker = world_->GetPicker();
    // The picker belongs to the world and keeps its target between picks, so it is pointed at this
    // actor each time.
    picker.SetTarget(this);
    // The first three floats of the ray are its origin, the last three its direction.
    if (!picker.PickObjects(NiPoint3(ray[0], ray[1], ray[2]), NiPoint3(ray[3], ray[4], ray[5])))
        return nullptr;
    const NiPick::Record* first = picker.GetResults().GetAt(0);
    *hit = first->GetIntersection();
    // A hit on an object without a name still reads as a hit.
    const char* name = first->GetAVObject()->GetName();
    return name ? name : "";
}

float PetActorInternal::DistanceTo(PetActor* other) {
    const PetActorInternal* actor = FromHandle(other);
    // Compares the actors' own translations, height included, so the result has meaning for actors
    // under the same parent. An unresolved handle gives 0, the same as two actors at one spot.
    return actor ? (actor->GetTranslate() - GetTranslate()).Length() : 0.0f;
}

void PetActorInternal::SetDebugLines(const float* points, int32_t count, const float* colour) {
    SetLines(points, count, colour, "Debug_Lines");
}

void PetActorInternal::SetNamedLines(const float* points, int32_t count, const float* colour, const char* name) {
    if (!name)
        return;
    SetLines(points, count, colour, name);
}

void PetActorInternal::SetLines(const float* points, int32_t count, const float* colour, const char* name) {
    if (count < 1 || count > kMaxLinePoints || !points || !colour)
        return;
    // The copy is made before the old lines are touched: if the allocation fails, what was drawn
    // before stays.
    NiPoint3* copy = NiAlloc<NiPoint3>(static_cast<size_t>(count));
    if (!copy)
        return;
    for (int32_t i = 0; i < count; ++i)
        copy[i] = NiPoint3(points[3 * i], points[3 * i + 1], points[3 * i + 2]);

    const NiFixedString lineName(name);
    NiAVObject* previous = GetObjectByName(lineName);
    // Setting lines under a name in use replaces them. An object of another kind with that name is
    // left alone.
    if (NiIsKindOf(NiLines, previous) && previous->GetParent())
        previous->GetParent()->DetachChild(previous);

    // NiLines takes over the point array, so it is freed here only when no object was created.
    NiLines* lines = new NiLines(static_cast<unsigned short>(count), copy, nullptr, nullptr, 0, nullptr);
    if (!lines) {
        NiFree(copy);
        return;
    }
    lines->SetName(lineName);
    NiMaterialProperty* material = new NiMaterialProperty;
    if (material) {
        material->SetEmittance(NiColor(colour[0], colour[1], colour[2]));
        lines->AttachProperty(material);
    }
    NiVertexColorProperty* vertexColour = new NiVertexColorProperty;
    if (vertexColour) {
        vertexColour->SetFlags(0);
        lines->AttachProperty(vertexColour);
    }
    AttachChild(lines);
    lines->Update(0.0f, true);
    lines->UpdateProperties();
    lines->UpdateEffects();
    lines->UpdateWorldBoundPass();
    // Lines need no file: from now on IsReadyWith answers true even without a main resource, and
    // commands no longer wait for one.
    alwaysReady_ = 1;
}

void PetActorInternal::ShowChild(const char* name, bool show) {
    if (!name)
        return;
    NiAVObject* child = GetObjectByName(NiFixedString(name));
    // Only nodes are switched; a geometry leaf with this name keeps its state. Culling a node
    // hides all that hangs under it.
    if (NiIsKindOf(NiNode, child))
        child->SetAppCulled(!show);
}

void PetActorInternal::SetHighlight(bool on) {
    // Without a light there is nothing to change, and repeating the present state costs no update.
    if (!light_ || on == (highlight_ != 0))
        return;
    light_->SetAmbientColor(on ? kHighlightColour : kLightAmbient);
    light_->SetDiffuseColor(on ? kHighlightColour : kLightDiffuse);
    highlight_ = on ? 1 : 0;
    light_->MarkAsChanged();
    UpdateEffects();
    UpdateProperties();
}

void PetActorInternal::EnableAlphaBlend(uint32_t) {
    // The old property is taken off first, so repeated calls leave one alpha property on the actor
    // and not a growing list.
    if (RemoveProperty(NiProperty::ALPHA))
        UpdateProperties();
    NiAlphaProperty* alpha = new NiAlphaProperty;
    if (!alpha)
        return;
    alpha->SetFlags(kActorAlphaFlags);
    AttachProperty(alpha);
    UpdateEffects();
    UpdateProperties();
}

void PetActorInternal::SetWireframe(bool on) {
    // Removal serves both cases: switching off ends after it, and switching on again starts
    // without a leftover property.
    if (RemoveProperty(NiProperty::WIREFRAME))
        UpdateProperties();
    if (!on)
        return;
    NiWireframeProperty* wireframe = new NiWireframeProperty;
    if (!wireframe)
        return;
    wireframe->SetWireframe(true);
    AttachProperty(wireframe);
    UpdateEffects();
    UpdateProperties();
}

bool PetActorInternal::ProjectToGround(NiPoint3* point) {
    PathModel* model = world_ ? world_->GetPathModel() : nullptr;
    if (!point || !model)
        return false;
    // The global qualifier is needed because PickRay alone names the method inside this class. For
    // a point at height 20 the ray starts at 520 and goes straight down, so ground up to 500 above
    // the point can still be met.
    const ::PickRay ray{point->x, point->y, point->z + kGroundProbeHeight, 0.0f, 0.0f, -1.0f};
    return model->PickRay(ray, *point);
}

NiPoint3* PetActorInternal::GetBound(NiPoint3* centre, float* radius) {
    // Either output may be null, and each is filled independently. A null centre is also what
    // comes back.
    if (centre)
        *centre = GetWorldBound().GetCenter();
    if (radius)
        *radius = GetWorldBound().GetRadius();
    return centre;
}

void PetActorInternal::Update() { UpdateNode(); }

void PetActorInternal::LoadFromXml(const TiXmlElement* element) {
    if (!element)
        return;
    // Every attribute is optional, and a missing one leaves that part of the placement as it was.
    if (const TiXmlElement* trans = element->FirstChildElement("trans")) {
        if (const char* text = trans->Attribute("pos")) {
            NiPoint3 position;
            ParsePoint3(position, text);
            SetPosition(&position);
        }
        if (const char* text = trans->Attribute("rot")) {
            float quaternion[4];
            ParseQuaternion(quaternion, text);
            SetRotation(quaternion);
        }
        if (const char* text = trans->Attribute("scale"))
            SetScale(StringToFloat(text));
    }
    if (const TiXmlElement* model = element->FirstChildElement("model")) {
        if (const char* text = model->Attribute("src")) {
            std::string file;
            AppFacts::Paths().JoinDataPath(file, text);
            // The virtual call lets each actor kind load the file in its own way. The placement is
            // set already, so the model appears in the right spot.
            SetModel(file.c_str());
        }
    }
}

void PetActorInternal::ProcessCommands() {
    RunReadyCommands();
    size_t position = 0;
    while (position < dependents_.size()) {
        LogTrace(0, "ModelMgr", 4,
                 "Temp Error Command iterator has been changed to %d at pos A,recieve command size is %d\n",
                 TracePosition(dependents_.data() + position), static_cast<int32_t>(dependents_.size()));
        // A counted copy, since running the target's queue can take the entry out of dependents_
        // while it is in use here.
        const ActorCommandPtr command = dependents_[position];
        PetActorInternal* target = command->GetTarget();
        if (target && target->IsReady()) {
            // The commands that ran have left this list: the scan starts over.
            if (target->RunReadyCommands()) {
                // Say the list is A, B, C, and A and C wait on the same target. Running it can
                // leave only B, now at index 0; stepping on to 1 would miss it. The loop still
                // ends, because each restart follows at least one command that has run.
                position = 0;
                LogTrace(0, "ModelMgr", 3, "Temp Error Command iterator has been changed to %d at pos B\n",
                         TracePosition(dependents_.data() + position));
            } else {
                ++position;
                LogTrace(0, "ModelMgr", 3, "Temp Error Command iterator has been changed to %d at pos C\n",
                         TracePosition(dependents_.data() + position));
            }
        } else {
            ++position;
            LogTrace(0, "ModelMgr", 3, "Temp Error Command iterator has been changed to %d at pos D\n",
                     TracePosition(dependents_.data() + position));
        }
    }
}

bool PetActorInternal::RunReadyCommands() {
    // A command's work may end up asking this actor to run its queue again (an actor it destroys
    // had commands here): the run in progress goes on, and nothing runs twice.
    if (runningQueue_)
        return false;
    // While this is set a nested call returns false, which ProcessCommands takes as nothing run
    // and steps on.
    runningQueue_ = 1;
    bool ran = false;
    while (!queue_.empty()) {
        const ActorCommandPtr command = queue_.front();
        PetActorInternal* source = command->GetSource();
        // A blocked front command holds back those behind it, even if their sources are ready: a
        // texture queued after a waiting item must not be applied before it.
        if (!source || !source->IsReady())
            break;
        // What the command does may release the source (an item leaving its world); it must still be
        // there to let the command go.
        const PetActorInternalPtr sourceHold = source != this ? source : nullptr;
        // The command is still in queue_ while it runs. CanRunNow therefore says no to requests
        // made from inside it; once queued here, they are reached by this same loop.
        command->Execute();
        command->DetachFromSource();
        // By identity: what the command did may have changed this queue, and the front may be
        // another command by now.
        RemoveFromQueue(command);
        ran = true;
    }
    runningQueue_ = 0;
    return ran;
}

void PetActorInternal::AppendToQueue(ActorCommand* command) {
    if (command)
        queue_.emplace_back(command);
}

void PetActorInternal::AppendDependent(ActorCommand* command) {
    if (command)
        dependents_.emplace_back(command);
}

namespace {

// Removes one entry at most. The list may have held the last reference, so a caller that uses the
// command afterwards must hold its own, as RunReadyCommands does.
void RemoveFirst(std::vector<ActorCommandPtr>& list, ActorCommand* command) {
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (*it == command) {
            // The entry's reference goes after the list has closed up, in case it was the last one.
            const ActorCommandPtr removed = std::move(*it);
            list.erase(it);
            return;
        }
    }
}

}  // namespace

void PetActorInternal::RemoveFromQueue(ActorCommand* command) { RemoveFirst(queue_, command); }

void PetActorInternal::RemoveDependent(ActorCommand* command) { RemoveFirst(dependents_, command); }

bool PetActorInternal::IsReadyWith(const ResObj* mainResource) const {
    // A null resource counts as not ready unless alwaysReady_ is set.
    return alwaysReady_ || (mainResource && mainResource->IsLoaded());
}

bool PetActorInternal::CanRunNow(PetActorInternal* item) {
    if (item && !item->IsReady())
        return false;
    // Being ready is not enough: with one command still waiting, a new request has to line up
    // behind it or it would run out of turn.
    return IsReady() && queue_.empty();
}

void PetActorInternal::Queue(ActorCommand* command) {
    // Commands arrive straight from new with no owner. The hold keeps the command alive through
    // Attach and releases it on return if no list took it.
    const ActorCommandPtr hold = command;
    if (command)
        command->Attach();
}

void PetActorInternal::ListenTo(ResObj* resource) {
    if (!resource)
        return;
    // Each call registers once more with the resource, and the count mirrors that: three calls for
    // one resource make a single entry with count 3.
    resource->RequestLoad(this);
    for (auto& [listened, count] : listening_) {
        if (listened == resource) {
            ++count;
            return;
        }
    }
    listening_.emplace_back(resource, 1u);
}

void PetActorInternal::StopListening(ResObj* resource) {
    if (!resource)
        return;
    resource->RemoveListener(this);
    for (auto it = listening_.begin(); it != listening_.end(); ++it) {
        if (it->first == resource) {
            // Undoes one ListenTo. The entry goes only with the last registration, so a count of 2
            // drops to 1 and stays listed.
            if (--it->second == 0)
                listening_.erase(it);
            return;
        }
    }
}

void PetActorInternal::StopListeningToAll() {
    for (auto& [resource, count] : listening_) {
        // One removal for each registration; a single call would leave the resource with a
        // listener that is about to be destroyed.
        for (uint32_t i = 0; i < count; ++i)
            resource->RemoveListener(this);
    }
    listening_.clear();
}

// The two loops walk copies because detaching may edit the member lists, and the copies keep the
// commands alive meanwhile. All detaching is finished before any target runs, so no command that
// runs in the last step still refers to this actor.
void PetActorInternal::ReleaseAllCommands() {
    // 1. Every command waiting on this actor leaves its source.
    for (const ActorCommandPtr& command : std::vector<ActorCommandPtr>(queue_))
        command->DetachFromSource();
    queue_.clear();

    // 2. Every command waiting for this actor leaves its target, which is noted. The targets are held:
    // running one of them may destroy another.
    std::vector<PetActorInternalPtr> targets;
    for (const ActorCommandPtr& command : std::vector<ActorCommandPtr>(dependents_)) {
        // Read before the command is detached from its target below. A target with two commands
        // here is noted twice; its second run just finds whatever is still left to do.
        PetActorInternal* target = command->GetTarget();
        if (target && target != this)
            targets.emplace_back(target);
        command->DetachFromTarget();
    }
    dependents_.clear();

    // 3. The noted targets move on past what this actor blocked.
    for (const PetActorInternalPtr& target : targets)
        target->RunReadyCommands();
}
