#pragma once
// Two PNG files read straight from disk, the second blended over the first, as one texture. The
// name is both file names joined by "+". Loaded only at once, never through the loading thread.

#include "files/TextureRes.h"

class TextureMergeRes : public TextureRes {
    NiDeclareRTTI;

public:
    explicit TextureMergeRes(const std::string& name);

    // Reads and blends both files; callers test loaded first. Two readable 32-bit images are blended
    // over the size they share; otherwise the first image alone is used, or no texture at all.
    void Load() override;
    void LoadInThread() override {}
    void FinishLoad() override {}

    const std::string& GetFirstName() const { return firstName_; }
    const std::string& GetSecondName() const { return secondName_; }

protected:
    ~TextureMergeRes() override;

private:
    std::string firstName_;
    std::string secondName_;
};
