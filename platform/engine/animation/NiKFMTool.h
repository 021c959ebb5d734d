#pragma once
// The KFM tool: an animated model's description read from a KFM file. It names the model's NIF
// file and root node, and keeps the sequence records in file order: an id, the KF file holding the
// sequence (relative to the KFM file's folder) and the sequence's index in it, with its transitions.
// Full paths join the base path (the KFM file's drive and folder, with the trailing separator) and
// the stored path. Reading is safe on the loading thread.

#include "platform/engine/core/NiFixedString.h"
#include "platform/engine/core/NiPointer.h"
#include "platform/engine/core/NiRefObject.h"

#include <string>
#include <vector>

class NiKFMTool : public NiRefObject {
public:
    enum TransitionType { TRANSITION_IMMEDIATE = 0, TRANSITION_BLEND = 1 };
    struct Transition {
        unsigned int m_uiDestinationID;
        TransitionType m_eType;
        float m_fDuration;
    };
    struct Sequence {
        unsigned int m_uiSequenceID;
        std::string m_kFilename;
        int m_iAnimIndex;
        std::vector<Transition> m_kTransitions;
    };

    NiKFMTool() = default;
    ~NiKFMTool() override;

    // Reads the file through the engine's file factory, replacing what the tool held, and makes
    // the file's folder the base path. False when the file is missing or malformed; the tool is
    // then empty.
    bool ReadFile(const char* path);

    // The folder full paths start from; a non-empty folder without a trailing separator gets one.
    void SetBaseKFMPath(const char* path);
    const std::string& GetBaseKFMPath() const { return m_kBasePath; }

    // The model's NIF file as stored; empty when the description names no model.
    const std::string& GetModelPath() const { return m_kModelPath; }
    void SetModelPath(const char* path) { m_kModelPath = path ? path : ""; }
    std::string GetFullModelPath() const { return m_kBasePath + m_kModelPath; }
    const NiFixedString& GetModelRoot() const { return m_kModelRoot; }
    void SetModelRoot(const NiFixedString& name) { m_kModelRoot = name; }

    // Adds a record; false when the id is already used.
    bool AddSequence(unsigned int id, const char* kfFile, int animIndex, std::vector<Transition> transitions = {});
    // Null when the id has no record.
    const Sequence* GetSequence(unsigned int id) const;
    // The base path and the record's KF file; empty when the id has no record.
    std::string GetFullKFFilename(unsigned int id) const;
    // The ids in file order (possibly none).
    std::vector<unsigned int> GetSequenceIDs() const;
    unsigned int GetSequenceCount() const { return static_cast<unsigned int>(m_kSequences.size()); }

private:
    std::string m_kBasePath;
    std::string m_kModelPath;
    NiFixedString m_kModelRoot;
    std::vector<Sequence> m_kSequences;
};

NiSmartPointer(NiKFMTool);
