/*
 * Defines the interfaces' virtual destructors out of line and appends each reported load error to
 * the default handler's list.
 */
#include "platform/engine/entities/NiEntityInterface.h"

NiEntityStreaming::~NiEntityStreaming() = default;
NiEntityPropertyInterface::~NiEntityPropertyInterface() = default;
NiEntityErrorInterface::~NiEntityErrorInterface() = default;

void NiDefaultErrorHandler::ReportError(ErrorType type, const NiFixedString& assetName) {
    m_kReports.push_back({type, assetName});
}
