#pragma once
// What a resource tells the actors waiting for it. The actors' common base implements it.

class ResObj;

class ResListener {
public:
    // The resource has run its finishing step; its loaded flag still reads 0. The resource may
    // have no content (a failed load): implementations test for that.
    virtual void OnResourceLoaded(ResObj* resource) = 0;
    // Runs the commands that waited for the resource (model resources only; loaded reads 1).
    virtual void ProcessCommands() = 0;

protected:
    ~ResListener() = default;
};
