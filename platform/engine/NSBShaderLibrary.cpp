/*
 * Converts shader libraries between a binary form and shader objects. A library is a four-byte
 * tag, a version and a shader count; each shader then has a length-prefixed name, its render
 * states as pairs and its stage states as triples, with integers stored as 32 bits, low byte
 * first. Read decodes what Write lays out, so a change of layout must be made in both. Create
 * walks the given directories and sends each .nsb file through LoadNSBFile and Read, then adds the
 * shaders the NSF parser holds for that directory.
 */
#include "platform/engine/NSBShaderLibrary.h"

#include "platform/engine/NSFShaderParser.h"
#include "platform/engine/NiFile.h"
#include "platform/engine/NiShaderFileWalk.h"

#include <cstring>
#include <memory>

namespace {

// The zero is one of the four tag bytes; the array has no further terminator, so sizeof gives
// exactly 4.
constexpr char kMagic[4] = {'N', 'S', 'B', '\0'};

// A bounds-checked cursor over bytes it does not own. The position never passes the size, so the
// unsigned subtraction that gives the remaining bytes cannot wrap.
class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : m_pData(data), m_uiSize(size) {}
    bool U32(uint32_t& value) {
        if (m_uiSize - m_uiPos < 4)
            return false;
        // Built byte by byte, so neither alignment nor the host's byte order matters: 01 02 00 00
        // reads as 513.
        value = uint32_t(m_pData[m_uiPos]) | uint32_t(m_pData[m_uiPos + 1]) << 8 |
                uint32_t(m_pData[m_uiPos + 2]) << 16 | uint32_t(m_pData[m_uiPos + 3]) << 24;
        m_uiPos += 4;
        return true;
    }
    // A count of items of at least itemBytes each, which must fit in what remains.
    bool Count(uint32_t& count, size_t itemBytes) { return U32(count) && count <= (m_uiSize - m_uiPos) / itemBytes; }
    // The length is explicit, so zero bytes are copied into the text as well; the caller has to
    // look for them.
    bool Bytes(std::string& text, size_t length) {
        if (m_uiSize - m_uiPos < length)
            return false;
        text.assign(reinterpret_cast<const char*>(m_pData + m_uiPos), length);
        m_uiPos += length;
        return true;
    }
    bool AtEnd() const { return m_uiPos == m_uiSize; }

private:
    const uint8_t* m_pData;
    size_t m_uiSize;
    size_t m_uiPos = 0;
};

// The inverse of ByteReader::U32: 513 is appended as 01 02 00 00.
void PutU32(std::vector<uint8_t>& bytes, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<uint8_t>(value >> shift));
}

}  // namespace

// All or nothing: the caller's list is left as it was unless the whole buffer decodes.
bool NSBShaderLibrary::Read(const uint8_t* data, size_t size, std::vector<NiD3DShaderPtr>& shaders) {
    if (!data || size < sizeof(kMagic) || std::memcmp(data, kMagic, sizeof(kMagic)) != 0)
        return false;
    ByteReader reader(data + sizeof(kMagic), size - sizeof(kMagic));
    uint32_t version, shaderCount;
    // Each shader takes at least its name length and its two counts.
    if (!reader.U32(version) || version != CURRENT_VERSION || !reader.Count(shaderCount, 12))
        return false;
    // Shaders gather here first, so an error in a later shader drops the earlier ones too.
    std::vector<NiD3DShaderPtr> read;
    for (uint32_t s = 0; s < shaderCount; ++s) {
        uint32_t nameLength, renderCount, stageCount;
        std::string name;
        // A zero byte inside the name is refused because the shader takes a C string, which would
        // end there. The render count is checked at 8 bytes a pair.
        if (!reader.Count(nameLength, 1) || nameLength == 0 || !reader.Bytes(name, nameLength) ||
            name.find('\0') != std::string::npos || !reader.Count(renderCount, 8))
            return false;
        NiD3DShaderPtr shader = new NiD3DShader(name.c_str());
        if (!shader)
            return false;
        for (uint32_t i = 0; i < renderCount; ++i) {
            uint32_t state, value;
            if (!reader.U32(state) || !reader.U32(value))
                return false;
            shader->AddRenderState(state, value);
        }
        // This count follows the render states in the data, so it can be read only now. A stage
        // state is three integers, 12 bytes.
        if (!reader.Count(stageCount, 12))
            return false;
        for (uint32_t i = 0; i < stageCount; ++i) {
            uint32_t stage, state, value;
            // A stage state the shader does not accept fails the whole library.
            if (!reader.U32(stage) || !reader.U32(state) || !reader.U32(value) ||
                !shader->AddStageState(stage, state, value))
                return false;
        }
        read.push_back(shader);
    }
    // Bytes left over after the last shader mean the counts and the data disagree.
    if (!reader.AtEnd())
        return false;
    shaders.insert(shaders.end(), read.begin(), read.end());
    return true;
}

// Replaces whatever the byte list held before.
void NSBShaderLibrary::Write(const std::vector<NiD3DShaderPtr>& shaders, std::vector<uint8_t>& bytes) {
    bytes.assign(kMagic, kMagic + sizeof(kMagic));
    PutU32(bytes, CURRENT_VERSION);
    PutU32(bytes, static_cast<uint32_t>(shaders.size()));
    for (const NiD3DShaderPtr& shader : shaders) {
        const char* name = shader->GetName().c_str();
        const uint32_t length = name ? static_cast<uint32_t>(std::strlen(name)) : 0;
        PutU32(bytes, length);
        bytes.insert(bytes.end(), name, name + length);
        PutU32(bytes, static_cast<uint32_t>(shader->GetRenderStates().size()));
        for (const NiD3DShader::RenderState& state : shader->GetRenderStates()) {
            PutU32(bytes, state.m_uiState);
            PutU32(bytes, state.m_uiValue);
        }
        PutU32(bytes, static_cast<uint32_t>(shader->GetStageStates().size()));
        for (const NiD3DShader::StageState& state : shader->GetStageStates()) {
            PutU32(bytes, state.m_uiStage);
            PutU32(bytes, state.m_uiState);
            PutU32(bytes, state.m_uiValue);
        }
    }
}

bool NSBShaderLibrary::WriteFile(const char* path, const std::vector<NiD3DShaderPtr>& shaders) {
    std::vector<uint8_t> bytes;
    Write(shaders, bytes);
    std::unique_ptr<NiFile> file(NiFile::GetFile(path, NiFile::WRITE_ONLY));
    if (!file || !*file)
        return false;
    // A short write counts as failure, and so does a file that is in error afterwards.
    return file->Write(bytes.data(), static_cast<unsigned int>(bytes.size())) == bytes.size() && *file;
}

// Shaders are inserted only after the entire file has decoded, so a bad file adds none.
bool NSBShaderLibrary::LoadNSBFile(const std::string& path) {
    std::string bytes;
    std::vector<NiD3DShaderPtr> shaders;
    if (!NiShaderReadFile(path, bytes) ||
        !Read(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), shaders))
        return false;
    for (const NiD3DShaderPtr& shader : shaders)
        InsertShader(shader);
    return true;
}

// Returns false with a null library when no shader was found in any directory.
bool NSBShaderLibrary::Create(int directoryCount, const char* const* directories, bool recurse,
                              NSBShaderLibrary*& library) {
    library = nullptr;
    // Unreferenced until the caller takes it; deleted here when it stays empty.
    NSBShaderLibrary* created = new NSBShaderLibrary;
    if (!created)
        return false;
    for (int i = 0; i < directoryCount && directories; ++i) {
        if (!directories[i])
            continue;
        // The result of each load is ignored, so one unreadable file does not stop the others.
        NiShaderFileWalk(directories[i], recurse, ".nsb",
                         [created](const std::string& path) { created->LoadNSBFile(path); });
        for (const NiD3DShaderPtr& shader : NSFShaderParser::TakeParsedShaders(directories[i]))
            created->InsertShader(shader);
    }
    if (created->GetShaderCount() == 0) {
        delete created;
        return false;
    }
    library = created;
    return true;
}
