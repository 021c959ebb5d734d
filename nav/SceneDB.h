#pragma once
// The scene grid of a sector. Each cell can hold one engine object; the library builds the grid with
// every sector and places nothing in it.

#include <memory>

#include "nav/GridDB.h"
#include "platform/engine/core/NiObject.h"

namespace GFX {

class SceneDBSharedData {
public:
    NiObjectPtr object;
};

class SceneDB : public GridDB {
public:
    class SceneCell : public GridDBCell {
    public:
        bool IsEmpty() const override { return object == nullptr; }

        NiObjectPtr object;
    };

    std::unique_ptr<GridDBCell> CreateCell() override;

    void SetShared(SceneDBSharedData* shared) { shared_ = shared; }

private:
    SceneDBSharedData* shared_ = nullptr;
};

}  // namespace GFX
