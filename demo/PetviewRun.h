#pragma once
// One run of petview: the library opened on a window, a camera and a world with the sample level,
// the pets and NPCs, and the frames of the script (headless) or of the user (in a window), with a
// line of figures every second, screenshots, recovery from a lost device and the totals at the end.
//
// The script is the same in both: pets and NPCs walk in rounds, every kRoundSeconds of simulated
// time; in a window the user's clicks send the selected pet walking as well.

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
    // A pet or NPC of the script.
    struct Walker {
        std::string name;     // in the world's main layer
        std::string caption;  // GBK
        PetActor* actor = nullptr;
        uint32_t id = 0;  // the key its reports carry
        uint16_t type = 0;
        bool npc = false;
        float speed = 150.0f;
        NiPoint3 home;
        // The walk: where it was sent, the end of the path it is on, and whether it is under way.
        NiPoint3 target, walkEnd;
        bool walking = false;
        int32_t walks = 0;
        float actUntil = -1.0f;  // the time its act after a walk ends
    };

    bool Start();
    void LoadScene();
    void MakePets();
    void FindNpcs();
    void LoadItems();
    void DressPets();
    // Updates until every model has loaded, so that the script starts on the same scene each run.
    void WaitForLoads();
    // One frame of step seconds; false once the run should end.
    bool Frame(int32_t frame, float step);
    void RunScript(float step);
    void SendWalking(Walker& walker, const NiPoint3& target, bool longRoute);
    void FollowWalk(Walker& walker);
    void CheckDisplay(int32_t frame);
    bool HandleEvents();
    void OnClick(int32_t x, int32_t y);
    void Draw(int32_t frame);
    void RequestScreenshot(int32_t frame);
    void ReportUserScreenshot();
    void CheckScreenshots();
    void PrintSecond();
    void PrintWalkers();
    void PrintTotals(double wall, int32_t frames);
    // The ground under (x, y); the point as given when there is none.
    NiPoint3 Ground(float x, float y) const;
    int32_t PendingLoads() const;
    std::string DescribeWalker(const Walker& walker) const;
    void Stop();

    const Options& options_;
    EngineLibrary& engine_;
    HWND window_ = nullptr;
    IApp* app_ = nullptr;
    IRaster* raster_ = nullptr;
    ICamera* camera_ = nullptr;
    IWorld* world_ = nullptr;
    UiPanel panel_;
    std::vector<Walker> walkers_;
    std::vector<PetActor*> items_;
    size_t selected_ = 0;
    NiPoint3 target_;
    float time_ = 0.0f;
    int32_t round_ = -1;
    bool paused_ = false;

    // The orbit the user drags and zooms.
    float elevation_ = 14.0f, heading_ = 60.0f, distance_ = 1500.0f;
    bool buttonDown_ = false, dragging_ = false;
    int32_t downX_ = 0, downY_ = 0, lastX_ = 0, lastY_ = 0;

    // The display taken from the window for a few frames (--lose-device-at).
    int32_t displayBackAt_ = -1;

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
    // The picture the user asked for ('S' in a window) and the frame it was asked of.
    int32_t userShots_ = 0;
    std::string userShot_;
    int32_t userShotFrame_ = -1;
    std::chrono::steady_clock::time_point secondStart_;
    int32_t framesThisSecond_ = 0;
    int32_t wallFps_ = 0;
};

}  // namespace petview
