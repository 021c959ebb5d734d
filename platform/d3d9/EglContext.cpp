/*
 * Creates OpenGL contexts that need no window, on one EGL display for the process. Create obtains
 * the display, builds a context and makes it current to query its capabilities. Each thread
 * remembers its current context in current_, so switches have to go through this class for that
 * record to stay true.
 */
#include "platform/d3d9/EglContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>

#include <cstring>
#include <mutex>

thread_local EglContext* EglContext::current_ = nullptr;

namespace {

// One display for the process, initialised on first use and kept: terminating it unloads the
// driver, which then cannot be loaded cleanly again in the same process.
std::mutex g_displayMutex;
EGLDisplay g_display = EGL_NO_DISPLAY;

EGLDisplay AcquireDisplay() {
    std::lock_guard<std::mutex> lock(g_displayMutex);
    if (g_display != EGL_NO_DISPLAY)
        return g_display;
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay)
        return EGL_NO_DISPLAY;
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor))
        return EGL_NO_DISPLAY;
    // Stored after initialisation has succeeded, so a failed attempt is tried again on the next
    // call.
    g_display = display;
    return g_display;
}

bool HasExtension(const char* list, const char* name) {
    if (!list)
        return false;
    const size_t length = std::strlen(name);
    for (const char* p = std::strstr(list, name); p; p = std::strstr(p + length, name)) {
        // Accepts whole names, so GL_EXT_texture is not found inside GL_EXT_texture3D. The start
        // of the list is tested first, which keeps p[-1] within the string.
        if ((p == list || p[-1] == ' ') && (p[length] == ' ' || p[length] == '\0'))
            return true;
    }
    return false;
}

}  // namespace

std::unique_ptr<EglContext> EglContext::Create() {
    EGLDisplay display = AcquireDisplay();
    if (display == EGL_NO_DISPLAY)
        return nullptr;
    // EGL's bound API is per thread and starts as OpenGL ES, so this must precede context
    // creation.
    if (!eglBindAPI(EGL_OPENGL_API))
        return nullptr;
    // The compatibility profile keeps the luminance formats and the single GL_EXTENSIONS string,
    // which a core profile drops.
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                 3,
                                 EGL_CONTEXT_MINOR_VERSION,
                                 3,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                 EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT,
                                 EGL_NONE};
    EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT)
        return nullptr;
    std::unique_ptr<EglContext> result(new EglContext);
    result->context_ = context;
    // The queries below need a current context; the new one stays current on this thread
    // afterwards.
    result->MakeCurrentNow();
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    result->hasS3tc_ = HasExtension(extensions, "GL_EXT_texture_compression_s3tc");
    result->hasFogDistance_ = HasExtension(extensions, "GL_NV_fog_distance");
    GLint units = 1;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
    result->textureUnits_ = units;
    return result;
}

EglContext::~EglContext() {
    // EGL puts off destroying a context that is still current. Clearing current_ also prevents a
    // later object at the same address from passing for the current one.
    if (current_ == this) {
        eglMakeCurrent(g_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        current_ = nullptr;
    }
    eglDestroyContext(g_display, static_cast<EGLContext>(context_));
}

void EglContext::MakeCurrentNow() {
    // With no surface bound, drawing has to go to framebuffer objects.
    eglMakeCurrent(g_display, EGL_NO_SURFACE, EGL_NO_SURFACE, static_cast<EGLContext>(context_));
    current_ = this;
}
