#pragma once
// The entity library's interfaces: a scene streaming format, a property interface (the base of
// components and entities) and the error interface that loads report to. Each concrete class names
// itself by the key it registers under in its factory.

#include "platform/engine/core/NiFixedString.h"
#include "platform/engine/core/NiMemory.h"
#include "platform/engine/entities/NiTFactory.h"

#include <string>
#include <vector>

// A scene format the entity library reads and writes, found by its key.
class NiEntityStreaming : public NiMemObject {
public:
    virtual ~NiEntityStreaming();
    virtual NiFixedString GetFormat() const = 0;
};

// Properties of an entity or a component, found by class name.
class NiEntityPropertyInterface : public NiMemObject {
public:
    virtual ~NiEntityPropertyInterface();
    virtual NiFixedString GetClassName() const = 0;
};

class NiEntityComponentInterface : public NiEntityPropertyInterface {};
class NiEntityInterface : public NiEntityPropertyInterface {};

using NiEntityStreamingFactory = NiTFactory<NiEntityStreaming*>;
using NiEntityPropertyInterfaceFactory = NiTFactory<NiEntityPropertyInterface*>;

// Where asset loads report what went wrong, with the asset's name.
class NiEntityErrorInterface : public NiMemObject {
public:
    enum ErrorType {
        // The asset's file could not be loaded.
        ERR_ASSET_LOAD_FAILED = 0,
        // The asset's file holds no scene object where one is needed.
        ERR_ASSET_NOT_SCENE_OBJECT = 1,
    };
    virtual ~NiEntityErrorInterface();
    virtual void ReportError(ErrorType type, const NiFixedString& assetName) = 0;
};

// The engine's error handler: keeps every report in order.
class NiDefaultErrorHandler : public NiEntityErrorInterface {
public:
    struct Report {
        ErrorType m_eType;
        NiFixedString m_kAssetName;
    };
    void ReportError(ErrorType type, const NiFixedString& assetName) override;
    const std::vector<Report>& GetReports() const { return m_kReports; }
    void ClearReports() { m_kReports.clear(); }

private:
    std::vector<Report> m_kReports;
};
