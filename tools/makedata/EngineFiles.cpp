/*
 * Turns scenes, sequences, descriptions and fonts into byte strings ready to be packed. Scenes and
 * fonts are written through StringSink, an engine stream that appends to a string; the KF and KFM
 * writers fill a byte vector that is then copied.
 */
#include "tools/makedata/EngineFiles.h"

#include <stdexcept>

#include "platform/engine/files/NiBinaryStream.h"
#include "platform/engine/renderer/NiFontDescription.h"
#include "platform/engine/stream/NiStream.h"

namespace sampledata {

namespace {

// An engine output stream that appends to a string.
class StringSink : public NiBinaryStream {
public:
    explicit StringSink(std::string& out) : out_(out) {
        // The engine calls a plain function pointer, so the lambda captures nothing and gets its
        // sink back by casting the stream.
        m_pfnWrite = [](NiBinaryStream* stream, const void* data, unsigned int bytes, const unsigned int*,
                        unsigned int) -> unsigned int {
            static_cast<StringSink*>(stream)->out_.append(static_cast<const char*>(data), bytes);
            return bytes;
        };
    }
    explicit operator bool() const override { return true; }
    // Seeking does nothing: bytes land in the order written, so the sink suits only writers that
    // never go back to patch.
    void Seek(int) override {}
    void SetEndianSwap(bool) override {}

private:
    // Refers to the caller's string, which has to outlive the sink.
    std::string& out_;
};

}  // namespace

std::string NifBytes(const std::vector<NiObject*>& topObjects) {
    NiStream stream;
    for (NiObject* object : topObjects)
        stream.InsertObject(object);
    std::string bytes;
    StringSink sink(bytes);
    if (!stream.Save(&sink))
        throw std::runtime_error("the scene stream refused a scene");
    return bytes;
}

std::string KfBytes(const KfFormat::File& file) {
    std::vector<uint8_t> bytes;
    KfFormat::Write(file, bytes);
    return std::string(bytes.begin(), bytes.end());
}

std::string KfmBytes(const KfmFormat::File& file) {
    std::vector<uint8_t> bytes;
    KfmFormat::Write(file, bytes);
    return std::string(bytes.begin(), bytes.end());
}

std::string FontBytes(const NiFontDescription& font) {
    std::string bytes;
    StringSink sink(bytes);
    if (!font.Write(sink))
        throw std::runtime_error("the font writer refused a font");
    return bytes;
}

}  // namespace sampledata
