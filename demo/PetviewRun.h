#pragma once
// One run of petview: the library opened on a window, a camera and a world with the sample level,
// the pets, and the frames of the script (headless) or of the user (in a window), with a line of
// figures every second, screenshots, recovery from a lost device and the totals at the end.

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "EngineLibrary.h"
#include "PetviewOptions.h"
#include "UiPanel.h"
#include "app/PetEngine.h"
#include "platform/win/HostWindow.h"

namespace petview {

class PetviewRun {
public:
    PetviewRun(const Options& options, EngineLibrary& engine);
    // The exit status: 0 when the run went to its end.
    int Run();

private:
    struct Pet {
        std::string name;     // in the world's main layer
        std::string caption;  // GBK
        PetActor* actor = nullptr;
        NiPoint3 home;
    };

    bool Start();
    void LoadScene();
    void MakePets();
    // One frame of step seconds; false once the run should end.
    bool Frame(int32_t frame, float step);
    bool HandleEvents();
    void OnClick(int32_t x, int32_t y);
    void Draw(int32_t frame);
    void RequestScreenshot(int32_t frame);
    void CheckScreenshots();
    void PrintSecond(float simulated);
    void PrintTotals(float simulated, double wall, int32_t frames);
    std::string DescribePets() const;
    void Stop();

    const Options& options_;
    EngineLibrary& engine_;
    HWND window_ = nullptr;
    IApp* app_ = nullptr;
    IRaster* raster_ = nullptr;
    ICamera* camera_ = nullptr;
    IWorld* world_ = nullptr;
    UiPanel panel_;
    std::vector<Pet> pets_;
    size_t selected_ = 0;
    NiPoint3 target_;

    // The orbit the user drags and zooms.
    float elevation_ = 35.0f, heading_ = 225.0f, distance_ = 1400.0f;
    bool buttonDown_ = false, dragging_ = false;
    int32_t downX_ = 0, downY_ = 0, lastX_ = 0, lastY_ = 0;

    // Figures.
    int32_t deviceLosses_ = 0;
    bool wasLost_ = false;
    uint32_t maxTriangles_ = 0;
    int32_t framesDrawn_ = 0;
    struct Shot {
        int32_t frame;
        std::string hostPath;
    };
    std::vector<Shot> shots_;
    int32_t shotsSaved_ = 0;
    std::chrono::steady_clock::time_point secondStart_;
    int32_t framesThisSecond_ = 0;
    int32_t wallFps_ = 0;
};

}  // namespace petview
