/*
 * Converts shaders to and from the NSB byte layout and builds a library from folders. Loading goes
 * from file bytes through Read into a temporary list, then into the library, so a malformed file
 * contributes nothing. Create also collects the shaders NSFShaderParser has pending for each
 * folder, so ParseDirectory must have run beforehand for those to be found. Read and Write must
 * keep the same field order.
 */
#include "platform/engine/shaders/NSBShaderLibrary.h"

#include "platform/engine/shaders/NSFShaderParser.h"
#include "platform/engine/shaders/NiShaderFileWalk.h"
#include "platform/engine/stream/NiStreamIO.h"

namespace {

constexpr uint8_t kMagic[4] = {'N', 'S', 'B', '\0'};

}  // namespace

bool NSBShaderLibrary::Read(const uint8_t* data, size_t size, std::vector<NiD3DShaderPtr>& shaders) {
    if (!data)
        return false;
    NiStreamReader reader(data, size);
    uint32_t version, shaderCount;
    // Each shader takes at least its name length and its two counts.
    if (!reader.ReadHeader(kMagic, CURRENT_VERSION, version) || !reader.ReadCount(shaderCount, 12))
        return false;
    // Shaders gather here first, so a failure in a later one leaves the caller's vector untouched.
    std::vector<NiD3DShaderPtr> read;
    for (uint32_t s = 0; s < shaderCount; ++s) {
        uint32_t nameLength, renderCount, stageCount;
        if (!reader.ReadCount(nameLength, 1) || nameLength == 0)
            return false;
        const uint8_t* nameBytes = reader.Take(nameLength);
        if (!nameBytes)
            return false;
        const std::string name(reinterpret_cast<const char*>(nameBytes), nameLength);
        // The name is passed on as a C string, so an embedded NUL would silently cut it short;
        // such a file is refused. The 8 is the size of one render state entry: two 32-bit fields,
        // state and value.
        if (name.find('\0') != std::string::npos || !reader.ReadCount(renderCount, 8))
            return false;
        NiD3DShaderPtr shader = new NiD3DShader(name.c_str());
        if (!shader)
            return false;
        for (uint32_t i = 0; i < renderCount; ++i) {
            uint32_t state, value;
            if (!reader.Read(state) || !reader.Read(value))
                return false;
            shader->AddRenderState(state, value);
        }
        // A stage entry takes 12 bytes: stage, state and value, each 32 bits.
        if (!reader.ReadCount(stageCount, 12))
            return false;
        for (uint32_t i = 0; i < stageCount; ++i) {
            uint32_t stage, state, value;
            // An entry that AddStageState refuses makes the whole file malformed, just as a short
            // read does.
            if (!reader.Read(stage) || !reader.Read(state) || !reader.Read(value) ||
                !shader->AddStageState(stage, state, value))
                return false;
        }
        read.push_back(shader);
    }
    // Bytes left after the last shader mean the counts do not match the contents, so the file is
    // refused.
    if (!reader.AtEnd())
        return false;
    shaders.insert(shaders.end(), read.begin(), read.end());
    return true;
}

// The layout is the header, the shader count, then for each shader its name, the render state
// count with its pairs and the stage state count with its triples. Whatever bytes held before is
// replaced.
void NSBShaderLibrary::Write(const std::vector<NiD3DShaderPtr>& shaders, std::vector<uint8_t>& bytes) {
    NiStreamWriter out;
    out.WriteHeader(kMagic, CURRENT_VERSION);
    out.Write<uint32_t>(static_cast<uint32_t>(shaders.size()));
    for (const NiD3DShaderPtr& shader : shaders) {
        const char* name = shader->GetName().c_str();
        out.WriteString(name ? name : "");
        out.Write<uint32_t>(static_cast<uint32_t>(shader->GetRenderStates().size()));
        for (const NiD3DShader::RenderState& state : shader->GetRenderStates()) {
            out.Write(state.m_uiState);
            out.Write(state.m_uiValue);
        }
        out.Write<uint32_t>(static_cast<uint32_t>(shader->GetStageStates().size()));
        for (const NiD3DShader::StageState& state : shader->GetStageStates()) {
            out.Write(state.m_uiStage);
            out.Write(state.m_uiState);
            out.Write(state.m_uiValue);
        }
    }
    bytes = std::move(out.GetBytes());
}

bool NSBShaderLibrary::WriteFile(const char* path, const std::vector<NiD3DShaderPtr>& shaders) {
    std::vector<uint8_t> bytes;
    Write(shaders, bytes);
    return NiStreamWriteFile(path, bytes);
}

// Insertion starts after the whole file has parsed, so a false return means the library was not
// changed.
bool NSBShaderLibrary::LoadNSBFile(const std::string& path) {
    std::string bytes;
    std::vector<NiD3DShaderPtr> shaders;
    if (!NiShaderReadFile(path, bytes) || !Read(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), shaders))
        return false;
    for (const NiD3DShaderPtr& shader : shaders)
        InsertShader(shader);
    return true;
}

bool NSBShaderLibrary::Create(int directoryCount, const char* const* directories, bool recurse,
                              NSBShaderLibrary*& library) {
    // Cleared first so that each failing return leaves the caller with null.
    library = nullptr;
    // Unreferenced until the caller takes it; deleted here when it stays empty.
    NSBShaderLibrary* created = new NSBShaderLibrary;
    if (!created)
        return false;
    // A null directories array skips the loop and ends as an empty library; a null entry is passed
    // over and the remaining folders are still searched.
    for (int i = 0; i < directoryCount && directories; ++i) {
        if (!directories[i])
            continue;
        // The result of LoadNSBFile is ignored on purpose of the walk: one unreadable or malformed
        // file does not stop the others from loading.
        NiShaderFileWalk(directories[i], recurse, ".nsb",
                         [created](const std::string& path) { created->LoadNSBFile(path); });
        // Taking removes the shaders from the parser's pending list, so a second library created
        // from the same folder gets them only if the folder is parsed again.
        for (const NiD3DShaderPtr& shader : NSFShaderParser::TakeParsedShaders(directories[i], recurse))
            created->InsertShader(shader);
    }
    if (created->GetShaderCount() == 0) {
        delete created;
        return false;
    }
    library = created;
    return true;
}
