#pragma once
// A world: the engine scene of a level with its fog and projected clouds, its three actor layers (main,
// toggle and overlay, each a map by name), the screen textures and screen texts it draws, the on-screen
// log, the message line, its path model and its long-range grid. The application's world map holds
// it; the client holds the IWorld part. Client thread only.
//
// Scene, as every ResetScene builds it (plain unnamed nodes):
//   scene root ─ world node (fog property; level models; sky)
//              ─ actor node (main-layer actors; the sub-group node with the sub-group's actors)
//              ─ toggle node, only while the toggle layer is shown
//   overlay node, never under the scene root: drawn in a pass of its own while enabled.
// The cloud effect projects over the world node and the actor node; the main light lights the world
// node. Neither hangs in the tree.
//
// The frame: Update, then UpdateScene, once per frame; then, inside the application's frame, each
// camera that shows the world calls Render (which ends with DrawScreenTexts) and DrawLayerTextures.
// Actors reach their world while they are culled: they queue screen texts (AddScreenText) and
// objects to draw after the scene (DeferDraw).

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "actors/ActorWorld.h"
#include "actors/PetActorInternal.h"
#include "app/core/IWorld.h"
#include "nav/LongPathGrid.h"
#include "nav/PathModel.h"
#include "platform/engine/core/NiObject.h"
#include "platform/engine/pick/NiPick.h"
#include "platform/engine/renderer/NiString2D.h"
#include "platform/engine/scene/NiLight.h"
#include "platform/engine/scene/NiNode.h"
#include "platform/engine/scene/NiTextureEffect.h"
#include "render/Camera.h"
#include "render/CameraWorld.h"
#include "render/ScreenTexture.h"
#include "world/WorldTextItem.h"

class IUIRenderer;
class TiXmlDocument;
class TiXmlElement;

class World : public IWorld, public NiObject, public PathModelSource, public ActorWorld, public CameraWorld {
    NiDeclareRTTI;

public:
    // An empty level under the name: the twenty log lines, the main light, then ResetScene.
    explicit World(const char* name);
    ~World() override;

    // 4.101: the object and its scene.
    void Reserved1(uint32_t) override {}
    void ResetScene() override;
    void SetFogEnabled(bool enabled) override;
    void SetAmbientColor(float red, float green, float blue) override;
    float* GetAmbientColor(float* color) override;
    void SetDiffuseColor(float red, float green, float blue) override;
    float* GetDiffuseColor(float* color) override;
    void SetLightDirection(float x, float y, float z) override;
    float* GetLightDirection(float* direction) override;
    void SetUserInt0(int32_t value) override { userInts_[0] = value; }
    int32_t GetUserInt0() override { return userInts_[0]; }
    void SetUserInt1(int32_t value) override { userInts_[1] = value; }
    int32_t GetUserInt1() override { return userInts_[1]; }
    void SetUserInt2(int32_t value) override { userInts_[2] = value; }
    int32_t GetUserInt2() override { return userInts_[2]; }
    void SetUserFlag(uint8_t flag) override { userFlag_ = flag; }
    uint8_t GetUserFlag() override { return userFlag_; }
    // Stored only; the world forgets it at a reset.
    void SetCurrentActor(PetActor* actor) override { currentActor_ = actor; }
    // Whether Render draws the overlay node.
    void EnableOverlayDraw() override { overlayDraw_ = 1; }
    void DisableOverlayDraw() override { overlayDraw_ = 0; }

    // 4.102: the frame.
    void Update(float step) override;
    void UpdateScene() override;
    float GetTime() override { return time_; }
    uint32_t ResetFrameCount() override;
    uint32_t GetFrameCount() override { return static_cast<uint32_t>(frameCount_); }
    void ShowMessage(const char* text) override;
    void AddLogLine(const char* text) override;
    void ClearLogLines() override;
    IScreenTexture* CreateLayerTexture(uint32_t layer, const char* file) override;
    void DestroyLayerTexture(IScreenTexture* texture) override;
    IScreenTexture* CreateScreenTexture(const char* file) override;
    void DestroyScreenTexture(IScreenTexture* texture) override;
    void DrawScreenTextures() override;

    // The actor layers, level models and sky (WorldLayers.cpp, WorldModels.cpp), the picks and
    // path queries (WorldPicks.cpp), the level, configuration and tag-point files (WorldLevelFiles.cpp,
    // WorldTagFiles.cpp) and the map export.
    int32_t GetNavCellId(float x, float y, float z) override;
    PetActor* PickActor(int32_t x, int32_t y) override;
    bool PickGroundAtScreen(int32_t x, int32_t y, float* point) override;
    const char* PickActorName(const float* ray, const void* unused) override;
    void PurgeTagActors() override;
    bool ExportMapData(const char* path) override;
    bool PickTerrain(const float* ray, float* point) override;
    void LoadWorldConfig(const char* file) override;
    void LoadModel(const char* file) override;
    uint32_t GetModelCount() override;
    const char* GetModelName(uint32_t index) override;
    void RemoveModel(uint32_t index) override;
    void SetSkyPosition(const float* point) override;
    void GetBounds(float* minX, float* minY, float* maxX, float* maxY) override;
    PetActor* CreateActor(const char* name, bool animated, bool attach, bool subGroup) override;
    void DestroyActor(PetActor* actor) override;
    PetActor* FindActor(const char* name) override;
    void SaveLevel(const char* file) override;
    void LoadLevel(const char* file) override;
    void SaveTagPoints(const char* file) override;
    void LoadTagPoints(const char* file, int32_t* nextNpcId, int32_t* nextPetEnterId) override;
    void ShowMarker(int32_t shown) override;
    void SetMarkerPosition(float x, float y, float z) override;
    PetActor* PickActorDirect(int32_t x, int32_t y) override;
    PetActor* PickActorWithSubGroup(int32_t x, int32_t y) override;
    bool ShowToggleGroup(uint32_t shown) override;
    PetActor* CreateToggleActor(const char* name, bool animated, bool attach) override;
    void DestroyToggleActor(PetActor* actor) override;
    PetActor* FindToggleActor(const char* name) override;
    void CreateTagMarker(const char* name) override;
    void MoveActor(const char* name, float x, float y, float z) override;
    void DestroyActorByName(const char* name) override;
    void CreateOverlayActor(const char* name, const char* file) override;
    void DestroyOverlayActor(const char* name) override;
    void MoveOverlayActor(const char* name, float x, float y, float z) override;
    void RefreshNpcTags() override;
    bool FindPath(const float* from, const float* to, PathPointList* list) override;

    // What the rest of the library calls directly.
    const char* GetName() const { return name_.c_str(); }
    // A new sky from the file under the data path, appended under the world node and named after
    // the file as given; a former sky's model stays where it is. Nothing for null.
    void SetSkyModel(const char* file);
    // The first object named "terrain" under the world node leaves the scene for a new path model
    // built from it alone; without one the path model stays.
    void SetupTerrain();
    // Shared by the world's picks and the actors' own.
    NiPick& GetPicker() override { return picker_; }
    PathModel* GetPathModel() override;
    // Made and built over this world on the first call; never rebuilt.
    LongPathGrid* GetLongPathGrid() override;
    // The ".nav" file of the path model's mesh at path (WorldMapExport.cpp); false without a mesh or
    // when the file cannot be opened, written or closed.
    bool WriteNavFile(const char* path);
    // After the renderer reset its device: the main layer's actors, then the toggle layer's, each in
    // name order. Overlay actors, the sky and the level models are not told.
    void OnDeviceReset();

    // Draws the scene for the camera, which becomes the current camera: the scene root, the overlay
    // node while enabled, the blob shadows, the deferred objects, then the screen texts.
    void Render(Camera* camera) override;
    // Draws and empties the queued screen texts through the canvas's UI renderer in its default
    // font; without either they are emptied undrawn.
    void DrawScreenTexts() override;
    // The texts' batch on a given UI renderer in a given font: drawn when both are given and a text
    // is queued; emptied in any case.
    void DrawTextBatch(IUIRenderer* renderer, const char* fontName);
    // Draws the textures of layers 0, 1 and 2, inside the frame; nothing while the device is lost.
    void DrawLayerTextures() override;
    // Queues an object to be culled and drawn after the scene by this frame's Render (a reference is
    // held until then). False while the deferred objects are being drawn, and for null.
    bool DeferDraw(NiAVObject* object) override;
    // Queues text centred on the window pixel where the point (three floats) shows with the current
    // camera, in the window's size. False before the first Render and for a point behind the camera;
    // points beside the view are kept.
    bool AddScreenText(const float* point, const char* text, uint32_t colour) override;
    void AddScreenTextShadowed(const float* point, const char* text, uint32_t colour, uint32_t shadowColour) override;

    // Read access for the draw passes and for inspection.
    Camera* GetCurrentCamera() const { return currentCamera_; }
    const WorldTextQueue& GetScreenTexts() const { return screenTexts_; }
    const std::list<NiString2DPtr>& GetLogLines() const { return logLines_; }
    NiNode* GetSceneRoot() const { return sceneRoot_; }
    NiNode* GetWorldNode() const { return worldNode_; }
    NiNode* GetActorNode() const { return actorNode_; }
    NiNode* GetSubGroupNode() const { return subGroupNode_; }
    NiNode* GetToggleNode() const { return toggleNode_; }
    NiNode* GetOverlayNode() const { return overlayNode_; }
    NiTextureEffect* GetCloudEffect() const { return cloudEffect_; }
    NiDirectionalLight* GetMainLight() const { return mainLight_; }
    const std::string& GetMessage() const { return message_; }
    float GetMessageTimer() const { return messageTimer_; }

    // A layer's map: byte order of names; lookups by a view make no string.
    using ActorLayer = std::map<std::string, PetActorInternalPtr, std::less<>>;

private:
    friend class WorldTestAccess;

    // Ordered by object identity; lookups by the raw pointer add no reference.
    struct ByAddress {
        using is_transparent = void;
        bool operator()(const ScreenTexturePtr& a, const ScreenTexturePtr& b) const { return a.Get() < b.Get(); }
        bool operator()(const ScreenTexture* a, const ScreenTexturePtr& b) const { return a < b.Get(); }
        bool operator()(const ScreenTexturePtr& a, const ScreenTexture* b) const { return a.Get() < b; }
    };
    using TextureSet = std::set<ScreenTexturePtr, ByAddress>;

    // The log's first line sits at (30, 20), each next one 18 pixels lower, while above 380.
    static constexpr short kLogLineX = 30;
    static constexpr short kLogLineTop = 20;
    static constexpr short kLogLineStep = 18;
    static constexpr short kLogLineBottomLimit = 380;

    void MakeCloudEffect();
    // One of a layer's per-frame walks: its actors as counted copies, each skipped once its name no
    // longer files it, since a tick or reset may call into the client, which may change the layers
    // or release the world meanwhile.
    void WalkLayer(ActorLayer& layer, void (*step)(PetActorInternal& actor, float seconds), float seconds);
    IScreenTexture* CreateTexture(uint32_t layer, const char* file, TextureSet& set);
    void DrawTextures(const TextureSet* sets, size_t count);
    // The queued text, or null when the point does not project.
    WorldTextItem* QueueScreenText(const float* point, const char* text, uint32_t colour);
    // The name of the target's child that holds the ray's nearest hit; null for no hit or no name.
    const char* PickChildName(NiNode* target, const PickRay& ray);
    // The ray through a window point seen by the camera named "MainCamera"; false without it.
    bool WindowRay(int32_t x, int32_t y, PickRay& ray);
    // A new actor named after its layer's key, of this world, in no layer yet.
    PetActorInternalPtr MakeActor(const char* name, bool animated);
    bool BelongsHere(const PetActorInternal& actor) const;
    // A new actor filed in the layer under the name, hung into the node's first free slot when
    // attached (the node then updated when asked); none for a null name or one the layer holds.
    PetActor* FileNewActor(ActorLayer& layer, NiNode* node, bool updateNode, const char* name, bool animated,
                           bool attach);
    // The handle's actor, detached from its parent and held; none for null or an actor of another
    // world.
    PetActorInternalPtr DetachOwnActor(PetActor* handle);
    // The root element of the XML file at the Windows path; null when it does not read or has none.
    static const TiXmlElement* LoadRoot(TiXmlDocument& document, const std::string& path);
    // The name joined to the application's data path (lower-cased); without an application, the
    // name alone, lower-cased.
    static std::string DataPath(const char* name);
    // The model an NPC description file under the data path names (its root's "kfm" "src", joined
    // to the data path); false when the file does not load or names none, or the name is empty.
    static bool ReadNpcModel(const std::string& npcFile, std::string& model);
    // The animated marker of tags without an NPC model, under the application's data path as the
    // client gave it.
    static std::string EditorTagModel();

    // Held counted: a text queued outside a render must not project with a destroyed camera.
    CameraPtr currentCamera_;
    WorldTextQueue screenTexts_;
    TextureSet layerTextures_[3];
    TextureSet screenTextures_;
    float time_ = 0.0f;
    int32_t userInts_[3] = {};
    int32_t deferredPass_ = 0;
    uint8_t userFlag_ = 0;
    std::string name_;
    std::unique_ptr<LongPathGrid> longPathGrid_;
    PathModelPtr pathModel_;
    NiPick picker_{0, 8};
    PetActor* currentActor_ = nullptr;
    NiDirectionalLightPtr mainLight_;
    uint64_t frameCount_ = 0;
    // The first line is the top one. Without the application's font the lines hold no string.
    std::list<NiString2DPtr> logLines_;
    std::vector<NiAVObjectPtr> deferred_;
    std::string lastPickedName_;
    ActorLayer mainLayer_;
    NiNodePtr sceneRoot_;
    NiNodePtr worldNode_;
    NiNodePtr actorNode_;
    NiNodePtr subGroupNode_;
    PetActorInternalPtr sky_;
    NiNodePtr toggleNode_;
    ActorLayer toggleLayer_;
    std::string message_;
    float messageTimer_ = 0.0f;
    NiTextureEffectPtr cloudEffect_;
    NiNodePtr overlayNode_;
    ActorLayer overlayLayer_;
    uint8_t overlayDraw_ = 0;

    // Reused by the layer walks and by AddLogLine's long texts.
    std::vector<PetActorInternalPtr> walkScratch_;
    std::string logText_;
};

NiSmartPointer(World);
