#pragma once
// A NIF scene whose root node the actors clone. The stream that loaded it stays with the resource,
// since a load on the loading thread leaves the renderer copies of its textures for the finish.

#include "files/ResObj.h"
#include "platform/engine/scene/NiNode.h"
#include "platform/engine/stream/NiStream.h"

class NifRes : public ResObj {
    NiDeclareRTTI;

public:
    // The resource's stream; it lets its objects go before the stream itself goes.
    class LoadStream : public NiStream {
    public:
        ~LoadStream() override;
    };

    explicit NifRes(const std::string& name);

    // Loads the file under its name, or else under the data path followed by the name. Does
    // nothing once loaded or while the loading thread has it; a failure leaves loaded 0.
    void Load() override;
    void LoadInThread() override;
    void FinishLoad() override;

    // A copy of the root for one actor; null when there is no root.
    NiPointer<NiNode> CloneScene();
    NiNode* GetRoot() const { return root_; }

protected:
    ~NifRes() override;

private:
    LoadStream stream_;
    NiNodePtr root_;
};

NiSmartPointer(NifRes);
