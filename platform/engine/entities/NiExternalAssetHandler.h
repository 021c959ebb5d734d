#pragma once
// External asset handlers: the entity library loads the files its scenes refer to (NIF models, KF
// animations, KFM animated models) through one handler per asset type, found in a factory under the
// type's key. A handler keeps a stream of its own, the objects it loaded by asset name, a second
// map with the list each loaded name came from, and two lists of asset names waiting to be loaded:
// assets registered by name and assets registered to be copied from a pristine original.
//
// The virtual operations come in this order: destructor, asset type, parameter check, register,
// unregister, load all (slot 5), load one (slot 6), unload all, retrieve. A derived handler may
// replace how one asset loads (LoadAsset) and keep the rest.

#include "platform/engine/core/NiRefObject.h"
#include "platform/engine/entities/NiEntityInterface.h"
#include "platform/engine/stream/NiStream.h"

#include <map>
#include <vector>

class NiExternalAssetManager;

// What names an asset: its file path.
class NiExternalAssetParams : public NiRefObject {
public:
    explicit NiExternalAssetParams(const NiFixedString& assetPath = NiFixedString()) : m_kAssetPath(assetPath) {}
    const NiFixedString& GetAssetPath() const { return m_kAssetPath; }
    void SetAssetPath(const NiFixedString& path) { m_kAssetPath = path; }

private:
    NiFixedString m_kAssetPath;
};

NiSmartPointer(NiExternalAssetParams);

class NiExternalAssetHandler : public NiMemObject {
public:
    // With cloneFromPristine, registered assets go to the pristine list.
    explicit NiExternalAssetHandler(bool cloneFromPristine);
    virtual ~NiExternalAssetHandler();

    // The key the handler registers under ("NIF", "KF", "KFM").
    virtual NiFixedString GetAssetType() const = 0;
    // The parameter check: params name an asset whose file extension is the asset type's.
    virtual bool CanHandleParams(NiExternalAssetParams* params) const;
    // Adds the asset to the list this handler registers to; false when the check fails.
    virtual bool Register(NiExternalAssetParams* params);
    virtual bool Unregister(NiExternalAssetParams* params);
    // Every listed asset not yet loaded (after the parameter check when params are given); true only
    // when all loaded.
    virtual bool LoadAll(NiExternalAssetParams* params, NiEntityErrorInterface* errors, NiExternalAssetManager* extra);
    // One asset: the parameter check, its name, then its load unless it is loaded already.
    virtual bool Load(NiExternalAssetParams* asset, NiEntityErrorInterface* errors, NiExternalAssetManager* extra);
    // Forgets every loaded object (the lists stay).
    virtual void UnloadAll();
    // The object loaded for the asset, or null.
    virtual NiRefObject* Retrieve(NiExternalAssetParams* params) const;

    // The asset's name: its path; empty for null params.
    static NiFixedString GetAssetName(NiExternalAssetParams* params);
    bool IsAssetLoaded(const NiFixedString& name) const { return m_kAssetMap.count(name) != 0; }
    bool GetCloneFromPristine() const { return m_bCloneFromPristine; }
    const std::vector<NiFixedString>& GetAssetList() const { return m_kAssetList; }
    const std::vector<NiFixedString>& GetPristineList() const { return m_kPristineList; }
    NiStream& GetStream() { return m_kStream; }

protected:
    // Loads one asset and stores what it made; fromPristineList tells the list it came from.
    virtual bool LoadAsset(const NiFixedString& name, bool fromPristineList, NiEntityErrorInterface* errors,
                           NiExternalAssetManager* extra) = 0;
    void StoreAsset(const NiFixedString& name, NiRefObject* object, bool fromPristineList);
    static void Report(NiEntityErrorInterface* errors, NiEntityErrorInterface::ErrorType type,
                       const NiFixedString& name);

    NiStream m_kStream;
    std::map<NiFixedString, NiPointer<NiRefObject>> m_kAssetMap;
    // Loaded names and whether each came from the pristine list.
    std::map<NiFixedString, bool> m_kNameMap;
    std::vector<NiFixedString> m_kAssetList;
    std::vector<NiFixedString> m_kPristineList;
    bool m_bCloneFromPristine;
};

using NiExternalAssetHandlerFactory = NiTFactory<NiExternalAssetHandler*>;
