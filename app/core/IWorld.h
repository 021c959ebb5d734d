#pragma once
// A world as the client drives it: a level's scene, its three actor layers, its screen textures and
// texts, picking and paths. Operations are declared in table order; the destructor comes first.
//
// Points are world units, z up. A point passed by pointer is three floats (x, y, z); a ray is six
// (origin x, y, z, then direction x, y, z); colours are red, green, blue in 0..1. Window points
// are pixels from the top-left. An actor handle is the actor's PetActor part; null is none. A name,
// file name or handle that is null is ignored, and the operation gives its failure value.

#include <cstdint>

#include "app/core/SharedRecords.h"

class IScreenTexture;
class PetActor;

class IWorld {
public:
    virtual ~IWorld() = default;
    // Has no effect.
    virtual void Reserved1(uint32_t value) = 0;
    // The navigation cell holding the point, once snapped onto the mesh.
    virtual int32_t GetNavCellId(float x, float y, float z) = 0;
    // The main-layer actor under a window point, seen by the camera named "MainCamera".
    virtual PetActor* PickActor(int32_t x, int32_t y) = 0;
    // The terrain point under a window point into point (three floats); false when none.
    virtual bool PickGroundAtScreen(int32_t x, int32_t y, float* point) = 0;
    // The name of the main-layer actor the ray meets first; "" when none. unused is ignored. The
    // text stays valid until the next call.
    virtual const char* PickActorName(const float* ray, const void* unused) = 0;

    // The main light.
    virtual void SetAmbientColor(float red, float green, float blue) = 0;
    // Writes the colour to color (three floats) and returns it.
    virtual float* GetAmbientColor(float* color) = 0;
    virtual void SetDiffuseColor(float red, float green, float blue) = 0;
    virtual float* GetDiffuseColor(float* color) = 0;
    // Turns the light to shine along the direction.
    virtual void SetLightDirection(float x, float y, float z) = 0;
    // Writes the unit direction the light shines along to direction (three floats) and returns it.
    virtual float* GetLightDirection(float* direction) = 0;

    // One frame of step seconds: finished background loads (one at most), the level's animations,
    // every actor's tick, the message line. A step that is not a finite number above 0 does
    // nothing.
    virtual void Update(float step) = 0;
    // Returns 0.
    virtual uint32_t ResetFrameCount() = 0;
    // Updates since construction or the last ResetFrameCount (low 32 bits).
    virtual uint32_t GetFrameCount() = 0;
    // Replaces the oldest of the twenty log lines with text, taken literally, and moves it to the
    // bottom. The log is kept but never drawn.
    virtual void AddLogLine(const char* text) = 0;
    // Back to an empty level: every actor and model goes, handles become invalid.
    virtual void ResetScene() = 0;
    virtual void PurgeTagActors() = 0;
    virtual void ClearLogLines() = 0;
    // False when a file could not be written.
    virtual bool ExportMapData(const char* path) = 0;
    // The terrain point the ray meets into point (three floats); false when none.
    virtual bool PickTerrain(const float* ray, float* point) = 0;
    virtual void LoadWorldConfig(const char* file) = 0;
    virtual void LoadModel(const char* file) = 0;
    virtual uint32_t GetModelCount() = 0;
    virtual const char* GetModelName(uint32_t index) = 0;
    virtual void RemoveModel(uint32_t index) = 0;
    // The scene's update for this frame, after Update. The first call builds the long-range grid
    // over the navigation mesh of that moment; it is never rebuilt.
    virtual void UpdateScene() = 0;
    virtual void SetSkyPosition(const float* point) = 0;

    // Stored for the client; nothing in the world reads them.
    virtual void SetUserInt0(int32_t value) = 0;
    virtual int32_t GetUserInt0() = 0;
    virtual void SetUserInt1(int32_t value) = 0;
    virtual int32_t GetUserInt1() = 0;
    virtual void SetUserInt2(int32_t value) = 0;
    virtual int32_t GetUserInt2() = 0;

    // Seconds of all updates.
    virtual float GetTime() = 0;
    virtual void GetBounds(float* minX, float* minY, float* maxX, float* maxY) = 0;
    virtual PetActor* CreateActor(const char* name, bool animated, bool attach, bool subGroup) = 0;
    virtual void DestroyActor(PetActor* actor) = 0;
    virtual PetActor* FindActor(const char* name) = 0;

    // A texture drawn by the cameras in layer 0, 1 or 2; null for another layer or a texture that
    // does not load.
    virtual IScreenTexture* CreateLayerTexture(uint32_t layer, const char* file) = 0;
    virtual void DestroyLayerTexture(IScreenTexture* texture) = 0;
    // A texture drawn by DrawScreenTextures; null when it does not load.
    virtual IScreenTexture* CreateScreenTexture(const char* file) = 0;
    virtual void DestroyScreenTexture(IScreenTexture* texture) = 0;
    // Draws the textures of CreateScreenTexture, inside the frame; nothing while the device is lost.
    virtual void DrawScreenTextures() = 0;

    // Stored for the client; static model actors of editor tags show only while it is set.
    virtual void SetUserFlag(uint8_t flag) = 0;
    virtual uint8_t GetUserFlag() = 0;

    virtual void SaveLevel(const char* file) = 0;
    virtual void LoadLevel(const char* file) = 0;
    virtual void SaveTagPoints(const char* file) = 0;
    // Reports the next free NPC and pet-enter tag ids.
    virtual void LoadTagPoints(const char* file, int32_t* nextNpcId, int32_t* nextPetEnterId) = 0;
    // Shows the text in red at (300, 200) for the next five seconds of updates.
    virtual void ShowMessage(const char* text) = 0;
    virtual void ShowMarker(int32_t shown) = 0;
    virtual void SetMarkerPosition(float x, float y, float z) = 0;
    virtual void SetCurrentActor(PetActor* actor) = 0;
    virtual PetActor* PickActorDirect(int32_t x, int32_t y) = 0;
    virtual PetActor* PickActorWithSubGroup(int32_t x, int32_t y) = 0;
    // 1 shows the toggle layer, any other value hides it; always true.
    virtual bool ShowToggleGroup(uint32_t shown) = 0;
    virtual PetActor* CreateToggleActor(const char* name, bool animated, bool attach) = 0;
    virtual void DestroyToggleActor(PetActor* actor) = 0;
    virtual PetActor* FindToggleActor(const char* name) = 0;
    virtual void CreateTagMarker(const char* name) = 0;
    virtual void MoveActor(const char* name, float x, float y, float z) = 0;
    virtual void DestroyActorByName(const char* name) = 0;
    virtual void CreateOverlayActor(const char* name, const char* file) = 0;
    virtual void DestroyOverlayActor(const char* name) = 0;
    virtual void MoveOverlayActor(const char* name, float x, float y, float z) = 0;
    virtual void EnableOverlayDraw() = 0;
    virtual void DisableOverlayDraw() = 0;
    virtual void RefreshNpcTags() = 0;
    // Switches the level's fog; a reset switches it on again.
    virtual void SetFogEnabled(bool enabled) = 0;
    // A path between two points (three floats each) into list, [at most 32 points]: true with no
    // points when a point is off the mesh or no route exists, false beyond 32 points.
    virtual bool FindPath(const float* from, const float* to, PathPointList* list) = 0;
};
