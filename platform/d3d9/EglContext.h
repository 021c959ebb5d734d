// An OpenGL 3.3 compatibility-profile context through EGL, headless (Mesa's surfaceless platform).
#pragma once

#include <memory>

class EglContext {
public:
    // Null when EGL or the context cannot be had.
    static std::unique_ptr<EglContext> Create();
    ~EglContext();
    EglContext(const EglContext&) = delete;
    EglContext& operator=(const EglContext&) = delete;

    // Makes this context current on the calling thread when it is not already.
    void MakeCurrent() {
        if (current_ != this)
            MakeCurrentNow();
    }

    bool HasS3tc() const { return hasS3tc_; }
    bool HasFogDistance() const { return hasFogDistance_; }
    int TextureUnits() const { return textureUnits_; }

private:
    EglContext() = default;
    void MakeCurrentNow();

    void* context_ = nullptr;
    bool hasS3tc_ = false;
    bool hasFogDistance_ = false;
    int textureUnits_ = 1;
    static thread_local EglContext* current_;
};
