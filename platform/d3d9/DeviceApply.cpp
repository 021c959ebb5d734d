// Applying the recorded Direct3D state to OpenGL's fixed-function pipeline before a draw. Only the
// groups marked dirty since the last draw are sent, and of those only the ones whose values differ
// from what OpenGL was last given.
#include "platform/d3d9/Device.h"

#include "platform/d3d9/DeviceSurface.h"
#include "platform/d3d9/DeviceTexture.h"
#include "platform/d3d9/StateValues.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

void Enable(GLenum capability, bool on) {
    if (on) {
        glEnable(capability);
    } else {
        glDisable(capability);
    }
}

// Shared by the depth, alpha and stencil tests. D3DCMP_ALWAYS has no case of its own: it and any
// value outside the enumeration reach the default, so an odd value lets fragments pass instead of
// raising an OpenGL error.
GLenum CompareOf(DWORD func) {
    switch (func) {
        case D3DCMP_NEVER:
            return GL_NEVER;
        case D3DCMP_LESS:
            return GL_LESS;
        case D3DCMP_EQUAL:
            return GL_EQUAL;
        case D3DCMP_LESSEQUAL:
            return GL_LEQUAL;
        case D3DCMP_GREATER:
            return GL_GREATER;
        case D3DCMP_NOTEQUAL:
            return GL_NOTEQUAL;
        case D3DCMP_GREATEREQUAL:
            return GL_GEQUAL;
        default:
            return GL_ALWAYS;
    }
}

// D3DBLEND_ONE goes through the default, together with every factor that has no case here, so a
// new factor needs its own case or it acts as one.
GLenum BlendOf(DWORD blend) {
    switch (blend) {
        case D3DBLEND_ZERO:
            return GL_ZERO;
        case D3DBLEND_SRCCOLOR:
            return GL_SRC_COLOR;
        case D3DBLEND_INVSRCCOLOR:
            return GL_ONE_MINUS_SRC_COLOR;
        case D3DBLEND_SRCALPHA:
            return GL_SRC_ALPHA;
        case D3DBLEND_INVSRCALPHA:
            return GL_ONE_MINUS_SRC_ALPHA;
        case D3DBLEND_DESTALPHA:
            return GL_DST_ALPHA;
        case D3DBLEND_INVDESTALPHA:
            return GL_ONE_MINUS_DST_ALPHA;
        case D3DBLEND_DESTCOLOR:
            return GL_DST_COLOR;
        case D3DBLEND_INVDESTCOLOR:
            return GL_ONE_MINUS_DST_COLOR;
        case D3DBLEND_SRCALPHASAT:
            return GL_SRC_ALPHA_SATURATE;
        default:
            return GL_ONE;
    }
}

GLenum BlendOpOf(DWORD op) {
    switch (op) {
        case D3DBLENDOP_SUBTRACT:
            return GL_FUNC_SUBTRACT;
        case D3DBLENDOP_REVSUBTRACT:
            return GL_FUNC_REVERSE_SUBTRACT;
        case D3DBLENDOP_MIN:
            return GL_MIN;
        case D3DBLENDOP_MAX:
            return GL_MAX;
        default:
            return GL_FUNC_ADD;
    }
}

// INCRSAT and DECRSAT stop at the ends of the range, which is OpenGL's plain GL_INCR and GL_DECR;
// the unsuffixed Direct3D operations wrap around and need the _WRAP forms.
GLenum StencilOpOf(DWORD op) {
    switch (op) {
        case D3DSTENCILOP_ZERO:
            return GL_ZERO;
        case D3DSTENCILOP_REPLACE:
            return GL_REPLACE;
        case D3DSTENCILOP_INCRSAT:
            return GL_INCR;
        case D3DSTENCILOP_DECRSAT:
            return GL_DECR;
        case D3DSTENCILOP_INVERT:
            return GL_INVERT;
        case D3DSTENCILOP_INCR:
            return GL_INCR_WRAP;
        case D3DSTENCILOP_DECR:
            return GL_DECR_WRAP;
        default:
            return GL_KEEP;
    }
}

GLenum AddressOf(DWORD address) {
    switch (address) {
        case D3DTADDRESS_MIRROR:
            return GL_MIRRORED_REPEAT;
        case D3DTADDRESS_CLAMP:
            return GL_CLAMP_TO_EDGE;
        case D3DTADDRESS_BORDER:
            return GL_CLAMP_TO_BORDER;
        case D3DTADDRESS_MIRRORONCE:
            return GL_MIRROR_CLAMP_TO_EDGE;
        default:
            return GL_REPEAT;
    }
}

// OpenGL packs the filter within a level and the filter between levels into one value. A LINEAR
// minification with a POINT mip filter, for example, gives GL_LINEAR_MIPMAP_NEAREST. Anisotropic
// ranks above D3DTEXF_LINEAR, so it counts as linear here.
GLenum MinFilterOf(DWORD minFilter, DWORD mipFilter) {
    const bool linear = minFilter >= D3DTEXF_LINEAR;
    switch (mipFilter) {
        case D3DTEXF_POINT:
            return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
        // Without a mip filter the result must be one of the two values that read the base level
        // alone.
        case D3DTEXF_NONE:
            return linear ? GL_LINEAR : GL_NEAREST;
        default:
            return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    }
}

// A combiner argument: the OpenGL source and operand of a Direct3D texture argument.
void ArgumentOf(DWORD arg, bool alpha, GLint& source, GLint& operand) {
    // The mask strips the COMPLEMENT and ALPHAREPLICATE modifiers, which are turned into the
    // operand below.
    switch (arg & D3DTA_SELECTMASK) {
        case D3DTA_DIFFUSE:
        case D3DTA_SPECULAR:
            source = GL_PRIMARY_COLOR;
            break;
        case D3DTA_TEXTURE:
            source = GL_TEXTURE;
            break;
        case D3DTA_TFACTOR:
        case D3DTA_CONSTANT:
            source = GL_CONSTANT;
            break;
        // D3DTA_CURRENT lands here. On unit 0 GL_PREVIOUS means the primary colour, which matches
        // Direct3D, where the current value of stage 0 is the diffuse colour.
        default:
            source = GL_PREVIOUS;
            break;
    }
    const bool complement = (arg & D3DTA_COMPLEMENT) != 0;
    // The alpha half of a combiner accepts alpha operands only, so `alpha` forces them whatever
    // the argument's modifiers say. In the colour half, ALPHAREPLICATE spreads the source's alpha
    // over red, green and blue.
    if (alpha || (arg & D3DTA_ALPHAREPLICATE)) {
        operand = complement ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA;
    } else {
        operand = complement ? GL_ONE_MINUS_SRC_COLOR : GL_SRC_COLOR;
    }
}

// Sets one half (colour or alpha) of a unit's combiner from a Direct3D operation.
void SetCombiner(bool alpha, DWORD op, DWORD arg0, DWORD arg1, DWORD arg2) {
    // The glTexEnv calls below act on the active texture unit, so the caller selects the unit
    // first.
    const GLenum combine = alpha ? GL_COMBINE_ALPHA : GL_COMBINE_RGB;
    const GLenum scaleName = alpha ? GL_ALPHA_SCALE : GL_RGB_SCALE;
    const GLenum sources[3] = {static_cast<GLenum>(alpha ? GL_SRC0_ALPHA : GL_SRC0_RGB),
                               static_cast<GLenum>(alpha ? GL_SRC1_ALPHA : GL_SRC1_RGB),
                               static_cast<GLenum>(alpha ? GL_SRC2_ALPHA : GL_SRC2_RGB)};
    const GLenum operands[3] = {static_cast<GLenum>(alpha ? GL_OPERAND0_ALPHA : GL_OPERAND0_RGB),
                                static_cast<GLenum>(alpha ? GL_OPERAND1_ALPHA : GL_OPERAND1_RGB),
                                static_cast<GLenum>(alpha ? GL_OPERAND2_ALPHA : GL_OPERAND2_RGB)};
    GLint mode = GL_MODULATE;
    GLfloat scale = 1.f;
    // Slots are in OpenGL's order. GL_INTERPOLATE computes args[0] * args[2] + args[1] * (1 -
    // args[2]), so the blend operations put their factor in the third slot; modes with one or two
    // arguments ignore the slots they do not use.
    DWORD args[3] = {arg1, arg2, D3DTA_CURRENT};
    switch (op) {
        case D3DTOP_DISABLE:  // keep what the stage before produced
            mode = GL_REPLACE;
            args[0] = D3DTA_CURRENT;
            break;
        case D3DTOP_SELECTARG1:
            mode = GL_REPLACE;
            break;
        case D3DTOP_SELECTARG2:
            mode = GL_REPLACE;
            args[0] = arg2;
            break;
        // The mode stays GL_MODULATE and the factor goes into the unit's output scale: 0.5 * 0.5
        // gives 0.25, doubled to 0.5.
        case D3DTOP_MODULATE2X:
            scale = 2.f;
            break;
        case D3DTOP_MODULATE4X:
            scale = 4.f;
            break;
        case D3DTOP_ADD:
        case D3DTOP_ADDSMOOTH:
            mode = GL_ADD;
            break;
        case D3DTOP_ADDSIGNED:
            mode = GL_ADD_SIGNED;
            break;
        case D3DTOP_ADDSIGNED2X:
            mode = GL_ADD_SIGNED;
            scale = 2.f;
            break;
        case D3DTOP_SUBTRACT:
            mode = GL_SUBTRACT;
            break;
        // With a diffuse alpha of 0.25, arg1 at 0.8 and arg2 at 0.4 the result is 0.8 * 0.25 + 0.4
        // * 0.75 = 0.5.
        case D3DTOP_BLENDDIFFUSEALPHA:
            mode = GL_INTERPOLATE;
            args[2] = D3DTA_DIFFUSE | D3DTA_ALPHAREPLICATE;
            break;
        case D3DTOP_BLENDTEXTUREALPHA:
        case D3DTOP_BLENDTEXTUREALPHAPM:
            mode = GL_INTERPOLATE;
            args[2] = D3DTA_TEXTURE | D3DTA_ALPHAREPLICATE;
            break;
        case D3DTOP_BLENDFACTORALPHA:
            mode = GL_INTERPOLATE;
            args[2] = D3DTA_TFACTOR | D3DTA_ALPHAREPLICATE;
            break;
        case D3DTOP_BLENDCURRENTALPHA:
            mode = GL_INTERPOLATE;
            args[2] = D3DTA_CURRENT | D3DTA_ALPHAREPLICATE;
            break;
        case D3DTOP_DOTPRODUCT3:
            // GL_DOT3_RGBA writes the dot product to all four channels and overrides the alpha
            // half. The alpha half has no dot product mode, so it gets a valid one instead.
            mode = alpha ? GL_MODULATE : GL_DOT3_RGBA;
            break;
        case D3DTOP_LERP:
            mode = GL_INTERPOLATE;
            // Direct3D's LERP weighs arg1 against arg2 by its argument 0, which is OpenGL's third
            // argument.
            args[2] = arg0;
            break;
        default:
            break;  // MODULATE, and the operations without a fixed-function match
    }
    glTexEnvi(GL_TEXTURE_ENV, combine, mode);
    // All three slots are set even for modes that use fewer, so that nothing from an earlier
    // operation on this unit remains.
    for (int i = 0; i < 3; ++i) {
        GLint source = GL_PREVIOUS, operand = GL_SRC_COLOR;
        ArgumentOf(args[i], alpha, source, operand);
        glTexEnvi(GL_TEXTURE_ENV, sources[i], source);
        glTexEnvi(GL_TEXTURE_ENV, operands[i], operand);
    }
    // Sent even when it is 1; otherwise a unit that last ran MODULATE2X or ADDSIGNED2X would go on
    // doubling its output.
    glTexEnvf(GL_TEXTURE_ENV, scaleName, scale);
}

// The texture matrix OpenGL needs for a Direct3D texture transform. Direct3D extends two
// coordinates with 1 in the third place and divides by the last counted output when projected;
// OpenGL pads with (0, 1) and always divides by the fourth.
void LoadTextureMatrix(const D3DMATRIX& matrix, DWORD flags, bool generated) {
    // Leaves the matrix mode on GL_TEXTURE; ApplyStages puts GL_MODELVIEW back once its loop is
    // done.
    glMatrixMode(GL_TEXTURE);
    // The low byte is the number of output coordinates; D3DTTFF_PROJECTED lies above it and is
    // tested separately. A count of zero means the transform is disabled.
    const DWORD count = flags & 0xFF;
    if (count == 0) {
        glLoadIdentity();
        return;
    }
    D3DMATRIX m = matrix;
    // Coordinates from the vertex have their constant 1 in Direct3D's third place but OpenGL's
    // fourth, so rows 2 and 3 trade places. A scroll of 0.25 stored in m[2][0] moves to m[3][0],
    // where OpenGL multiplies it by 1. Generated coordinates have a real third component and keep
    // their rows.
    if (!generated) {
        for (int j = 0; j < 4; ++j)
            std::swap(m.m[2][j], m.m[3][j]);
    }
    const bool projected = (flags & D3DTTFF_PROJECTED) != 0;
    // Column index of the divisor. With COUNT3 and PROJECTED it is 2, so the loop copies the third
    // output into the fourth column and OpenGL divides by it. The minimum keeps the index inside
    // the matrix.
    const DWORD last = std::min<DWORD>(count, 4) - 1;
    for (int i = 0; i < 4; ++i) {
        // The loop reads the untouched `matrix`, not `m`, so for swapped rows it has to look up
        // the old position: 5 - 2 = 3 and 5 - 3 = 2. Without projection the column becomes (0, 0,
        // 0, 1), which leaves the fourth coordinate as it came in.
        const int source = !generated && i >= 2 ? 5 - i : i;  // the row before the swap
        m.m[i][3] = projected ? matrix.m[source][last] : (i == 3 ? 1.f : 0.f);
    }
    glLoadMatrixf(&m.m[0][0]);
}

// A stage without a texture: selecting the texture passes the current value on instead (so that
// untextured draws keep their vertex colour and alpha); other operations see white.
DWORD OperationWithout(const BaseTexture* texture, DWORD op, DWORD arg1, DWORD arg2) {
    if (texture)
        return op;
    // Direct3D's default alpha setup for stage 0 is SELECTARG1 of the texture; with no texture
    // bound it becomes DISABLE, which SetCombiner turns into a copy of the previous value, so
    // vertex alpha survives. The mask ignores modifier bits on the argument.
    if (op == D3DTOP_SELECTARG1 && (arg1 & D3DTA_SELECTMASK) == D3DTA_TEXTURE)
        return D3DTOP_DISABLE;
    if (op == D3DTOP_SELECTARG2 && (arg2 & D3DTA_SELECTMASK) == D3DTA_TEXTURE)
        return D3DTOP_DISABLE;
    // MODULATE of texture and diffuse stays as it is: the white texture contributes 1 and the
    // diffuse comes through unchanged.
    return op;
}

// The groups whose OpenGL state follows from their render states alone (and from the scissor
// rectangle), so that equal values mean equal OpenGL state.
constexpr uint32_t kComparedGroups = kDirtyDepth | kDirtyBlend | kDirtyAlphaTest | kDirtyRaster | kDirtyFog |
                                     kDirtyStencil | kDirtyLighting | kDirtyColorWrite | kDirtyScissor;

// The render states of each group, by the group's bit.
struct GroupStates {
    // Indexed by bit number, not by mask. A render state that belongs to several groups is listed
    // under each of them.
    std::vector<DWORD> states[32];
};

// Inverts DirtyBitsOfRenderState once, on first use, so that comparing a group looks at its own
// states and not at the whole render state array.
const GroupStates& StatesOfGroups() {
    static const GroupStates table = [] {
        GroupStates made;
        for (DWORD state = 0; state < D3D9_RENDERSTATE_COUNT; ++state) {
            const uint32_t groups = DirtyBitsOfRenderState(state);
            for (int bit = 0; bit < 32; ++bit) {
                if (groups & (1u << bit))
                    made.states[bit].push_back(state);
            }
        }
        return made;
    }();
    return table;
}

}  // namespace

// Works on the difference between the recorded state and the applied copies that ApplyState stores
// at its end. A state set and set back between two draws leaves its group marked but equal, and
// the mark is dropped here.
void Device::SkipUnchangedGroups() {
    // Stale groups are left out because the applied copies do not describe what OpenGL holds for
    // them. Groups outside kComparedGroups depend on values that are not compared here, such as
    // matrices or the material, and keep their marks.
    uint32_t candidates = dirty_ & ~stale_ & kComparedGroups;
    const GroupStates& groups = StatesOfGroups();
    while (candidates) {
        // Takes the lowest set bit, then clears it: candidates of 0b10100 give bit 2 and leave
        // 0b10000 for the next round.
        const int bit = __builtin_ctz(candidates);
        candidates &= candidates - 1;
        bool same = true;
        for (DWORD state : groups.states[bit])
            same = same && state_.renderStates[state] == appliedRenderStates_[state];
        // The scissor group also depends on the rectangle, which is not a render state and needs
        // its own comparison.
        if (same && (1u << bit) == kDirtyScissor)
            same = std::memcmp(&state_.scissor, &appliedScissor_, sizeof appliedScissor_) == 0;
        if (same)
            dirty_ &= ~(1u << bit);
    }
}

// Brings OpenGL up to date for one draw. The two flags describe the vertex format and must be
// handled before the unchanged groups are dropped, since a change of either alters what the same
// recorded values mean to OpenGL.
void Device::ApplyState(bool pretransformed, bool hasDiffuse) {
    if (pretransformed != lastPretransformed_) {
        lastPretransformed_ = pretransformed;
        // These groups are sent differently, or not at all, for pre-transformed vertices: lights
        // and material are skipped then although their marks are cleared. Marking them stale as
        // well as dirty makes the next draw of the other kind send them even if no recorded value
        // changed.
        MarkStale(kDirtyModelView | kDirtyProjection | kDirtyLighting | kDirtyMaterial | kDirtyLights | kDirtyFog);
    }
    if (hasDiffuse != lastHasDiffuse_) {
        lastHasDiffuse_ = hasDiffuse;
        // Whether vertex colours can replace a material colour depends on the vertex having a
        // diffuse colour, so both the tracking and the material are worked out again.
        MarkStale(kDirtyLighting | kDirtyMaterial);
    }
    SkipUnchangedGroups();
    if (dirty_ == 0)
        return;
    const DWORD* rs = state_.renderStates;

    if (dirty_ & kDirtyViewport) {
        const D3DVIEWPORT9& vp = state_.viewport;
        glViewport(static_cast<GLint>(vp.X), static_cast<GLint>(vp.Y), static_cast<GLsizei>(vp.Width),
                   static_cast<GLsizei>(vp.Height));
        // ApplyProjection yields depth from -1 to 1, which this maps onto MinZ to MaxZ.
        glDepthRange(vp.MinZ, vp.MaxZ);
    }
    if (dirty_ & kDirtyProjection)
        ApplyProjection(pretransformed);
    // Lights go through ApplyModelView even when the matrices are unchanged, because their
    // positions must be given while the view alone is loaded.
    if (dirty_ & (kDirtyModelView | kDirtyLights))
        ApplyModelView(pretransformed);
    if (dirty_ & kDirtyDepth) {
        Enable(GL_DEPTH_TEST, rs[D3DRS_ZENABLE] != D3DZB_FALSE);
        glDepthMask(rs[D3DRS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
        glDepthFunc(CompareOf(rs[D3DRS_ZFUNC]));
        // Direct3D passes float render states as the bits of a DWORD, so they have to be
        // reinterpreted, not converted.
        const float bias = FloatOf(rs[D3DRS_DEPTHBIAS]), slope = FloatOf(rs[D3DRS_SLOPESCALEDEPTHBIAS]);
        Enable(GL_POLYGON_OFFSET_FILL, bias != 0.f || slope != 0.f);
        // Direct3D's bias is in depth units; OpenGL's is in steps of the 24-bit buffer.
        glPolygonOffset(slope, bias * 16777215.f);
    }
    if (dirty_ & kDirtyBlend) {
        Enable(GL_BLEND, rs[D3DRS_ALPHABLENDENABLE] != FALSE);
        // The two branches need no clean-up between them: glBlendFunc and glBlendEquation set the
        // alpha half along with the colour half and so undo an earlier separate setting.
        if (rs[D3DRS_SEPARATEALPHABLENDENABLE]) {
            glBlendFuncSeparate(BlendOf(rs[D3DRS_SRCBLEND]), BlendOf(rs[D3DRS_DESTBLEND]),
                                BlendOf(rs[D3DRS_SRCBLENDALPHA]), BlendOf(rs[D3DRS_DESTBLENDALPHA]));
            glBlendEquationSeparate(BlendOpOf(rs[D3DRS_BLENDOP]), BlendOpOf(rs[D3DRS_BLENDOPALPHA]));
        } else {
            glBlendFunc(BlendOf(rs[D3DRS_SRCBLEND]), BlendOf(rs[D3DRS_DESTBLEND]));
            glBlendEquation(BlendOpOf(rs[D3DRS_BLENDOP]));
        }
    }
    if (dirty_ & kDirtyAlphaTest) {
        Enable(GL_ALPHA_TEST, rs[D3DRS_ALPHATESTENABLE] != FALSE);
        // The reference is a byte in Direct3D and a fraction in OpenGL: 128 becomes about 0.502.
        // Bits above the low eight are ignored.
        glAlphaFunc(CompareOf(rs[D3DRS_ALPHAFUNC]), (rs[D3DRS_ALPHAREF] & 255) / 255.f);
    }
    if (dirty_ & kDirtyRaster) {
        const DWORD cull = rs[D3DRS_CULLMODE];
        Enable(GL_CULL_FACE, cull == D3DCULL_CW || cull == D3DCULL_CCW);
        // The y flip in ApplyProjection reverses the winding OpenGL sees. A triangle that is
        // clockwise in Direct3D arrives counter-clockwise, which is front-facing by OpenGL's
        // default, so culling CW means culling the front.
        glCullFace(cull == D3DCULL_CW ? GL_FRONT : GL_BACK);
        const DWORD fill = rs[D3DRS_FILLMODE];
        glPolygonMode(GL_FRONT_AND_BACK, fill == D3DFILL_POINT       ? GL_POINT
                                         : fill == D3DFILL_WIREFRAME ? GL_LINE
                                                                     : GL_FILL);
        glShadeModel(rs[D3DRS_SHADEMODE] == D3DSHADE_FLAT ? GL_FLAT : GL_SMOOTH);
        // glPointSize rejects sizes of zero or less, and the lower bound of 1 rules them out.
        glPointSize(std::max(FloatOf(rs[D3DRS_POINTSIZE]), 1.f));
    }
    if (dirty_ & kDirtyStencil) {
        Enable(GL_STENCIL_TEST, rs[D3DRS_STENCILENABLE] != FALSE);
        glStencilFunc(CompareOf(rs[D3DRS_STENCILFUNC]), static_cast<GLint>(rs[D3DRS_STENCILREF]),
                      rs[D3DRS_STENCILMASK]);
        glStencilOp(StencilOpOf(rs[D3DRS_STENCILFAIL]), StencilOpOf(rs[D3DRS_STENCILZFAIL]),
                    StencilOpOf(rs[D3DRS_STENCILPASS]));
        glStencilMask(rs[D3DRS_STENCILWRITEMASK]);
    }
    if (dirty_ & kDirtyColorWrite) {
        const DWORD mask = rs[D3DRS_COLORWRITEENABLE];
        // Bits 0 to 3 are red, green, blue and alpha; a mask of 7 writes colour and leaves the
        // target's alpha alone.
        glColorMask((mask & 1) != 0, (mask & 2) != 0, (mask & 4) != 0, (mask & 8) != 0);
    }
    if (dirty_ & kDirtyScissor) {
        Enable(GL_SCISSOR_TEST, rs[D3DRS_SCISSORTESTENABLE] != FALSE);
        const RECT& r = state_.scissor;
        // The right and bottom edges are exclusive, so plain differences give the size: left 10
        // and right 110 make 100 columns. The top needs no flip because the framebuffer's rows
        // already run top to bottom.
        glScissor(r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
    if (dirty_ & kDirtyLighting)
        ApplyLighting(hasDiffuse);
    // Must follow ApplyLighting, which decides the colour that ApplyMaterial has to leave to the
    // vertices. A lighting change alone is reason enough, as the material is not sent while
    // lighting is off.
    if (dirty_ & (kDirtyLighting | kDirtyMaterial))
        ApplyMaterial();
    if (dirty_ & kDirtyFog)
        ApplyFog(pretransformed);
    if (dirty_ & kDirtyStages)
        ApplyStages();
    // Every group that differed was sent: OpenGL now holds all the recorded values.
    std::memcpy(appliedRenderStates_, state_.renderStates, sizeof appliedRenderStates_);
    appliedScissor_ = state_.scissor;
    stale_ = 0;
    // The render target is not bound in this function, so its mark has to outlive it.
    dirty_ &= kDirtyTarget;
}

void Device::ApplyProjection(bool pretransformed) {
    const D3DVIEWPORT9& vp = state_.viewport;
    // A viewport of zero width or height would otherwise divide by zero in the matrices below.
    // Both matrices use the viewport, so a change to it has to mark the projection too.
    const float w = static_cast<float>(std::max<DWORD>(vp.Width, 1));
    const float h = static_cast<float>(std::max<DWORD>(vp.Height, 1));
    // Direct3D clip space to OpenGL's, the one place the conventions meet: y is flipped so that
    // framebuffer rows run top to bottom as Direct3D's do, depth 0..1 becomes -1..1, and everything
    // moves by half a pixel because Direct3D 9 puts pixel centres at integer coordinates.
    const GLfloat clipToGl[16] = {1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 2, 0, 1.f / w, 1.f / h, -1, 1};
    glMatrixMode(GL_PROJECTION);
    // The half pixel in numbers: for a width of 800 the shift is 1/800 in clip space, and 400
    // pixels per clip unit make that 0.5 pixel.
    glLoadMatrixf(clipToGl);
    if (pretransformed) {
        // Render-target pixels to Direct3D's clip space over the viewport.
        const GLfloat screenToClip[16] = {
            2.f / w, 0, 0, 0, 0, -2.f / h, 0, 0, 0, 0, 1, 0, -1.f - 2.f * vp.X / w, 1.f + 2.f * vp.Y / h, 0, 1};
        // The viewport's top left pixel (X, Y) comes out at (-1, 1) in Direct3D clip space, and
        // with X at 0 and a width of 800 the column 400 comes out at 0. Depth passes through
        // unchanged.
        glMultMatrixf(screenToClip);
    } else {
        // No transpose is needed: Direct3D's row vectors with row-major storage and OpenGL's
        // column vectors with column-major storage put the same numbers in the same places.
        glMultMatrixf(&state_.projection.m[0][0]);
    }
    // ApplyModelView loads its matrices without choosing a mode, so GL_MODELVIEW has to be current
    // whenever this file's functions are done with another one.
    glMatrixMode(GL_MODELVIEW);
}

void Device::ApplyModelView(bool pretransformed) {
    if (pretransformed) {
        glLoadIdentity();
        return;
    }
    glLoadMatrixf(&state_.view.m[0][0]);
    // Lights are given in world space: OpenGL takes their positions through the view matrix, so
    // they are set again only when they or the view changed, not for each new world matrix.
    if (dirty_ & kDirtyLights)
        ApplyLights();
    // Multiplied after the view, so that OpenGL applies the world matrix to the vertex first and
    // then the view.
    glMultMatrixf(&state_.world.m[0][0]);
}

// With the view loaded. Lighting as a whole is GL_LIGHTING's, switched with the other lighting
// states, so each light's own switch is the light's enable alone.
void Device::ApplyLights() {
    for (DWORD i = 0; i < D3D9_MAX_LIGHTS; ++i) {
        const GLenum name = GL_LIGHT0 + i;
        const bool on = state_.lightEnabled[i] != FALSE;
        Enable(name, on);
        // The values of a disabled light are not sent. They cannot be missed later, because
        // enabling it has to mark the lights and this loop then visits every one.
        if (!on)
            continue;
        const D3DLIGHT9& light = state_.lights[i];
        glLightfv(name, GL_DIFFUSE, &light.Diffuse.r);
        glLightfv(name, GL_SPECULAR, &light.Specular.r);
        glLightfv(name, GL_AMBIENT, &light.Ambient.r);
        if (light.Type == D3DLIGHT_DIRECTIONAL) {
            // Direct3D stores the way the light travels, OpenGL wants the way towards the light,
            // with a fourth component of 0 for a source at infinity. A light shining down, (0, -1,
            // 0), becomes (0, 1, 0, 0).
            const GLfloat towards[4] = {-light.Direction.x, -light.Direction.y, -light.Direction.z, 0.f};
            glLightfv(name, GL_POSITION, towards);
            glLightf(name, GL_CONSTANT_ATTENUATION, 1.f);
            glLightf(name, GL_LINEAR_ATTENUATION, 0.f);
            glLightf(name, GL_QUADRATIC_ATTENUATION, 0.f);
            // 180 is OpenGL's value for no cone at all. It is set explicitly since the same slot
            // may have held a spot light before.
            glLightf(name, GL_SPOT_CUTOFF, 180.f);
            continue;
        }
        const GLfloat position[4] = {light.Position.x, light.Position.y, light.Position.z, 1.f};
        glLightfv(name, GL_POSITION, position);
        // OpenGL divides by the attenuation sum, so three zeros would divide by zero; a constant
        // of 1 gives an unattenuated light.
        const bool noAttenuation = light.Attenuation0 == 0.f && light.Attenuation1 == 0.f && light.Attenuation2 == 0.f;
        glLightf(name, GL_CONSTANT_ATTENUATION, noAttenuation ? 1.f : light.Attenuation0);
        glLightf(name, GL_LINEAR_ATTENUATION, light.Attenuation1);
        glLightf(name, GL_QUADRATIC_ATTENUATION, light.Attenuation2);
        if (light.Type == D3DLIGHT_SPOT) {
            glLightfv(name, GL_SPOT_DIRECTION, &light.Direction.x);
            // Phi is the full cone angle in radians and OpenGL takes half of it in degrees: a Phi
            // of 1.5708 gives 45. Apart from 180, OpenGL accepts only 0 to 90.
            glLightf(name, GL_SPOT_CUTOFF, std::clamp(light.Phi * 0.5f * 57.2957795f, 0.f, 90.f));
            glLightf(name, GL_SPOT_EXPONENT, std::clamp(light.Falloff, 0.f, 128.f));
        } else {
            glLightf(name, GL_SPOT_CUTOFF, 180.f);
        }
    }
}

void Device::ApplyLighting(bool hasDiffuse) {
    const DWORD* rs = state_.renderStates;
    // Relies on ApplyState having stored the current draw's flag in lastPretransformed_ already.
    // Pre-transformed vertices are not lit, whatever the render state says.
    const bool lighting = rs[D3DRS_LIGHTING] && !lastPretransformed_;
    Enable(GL_LIGHTING, lighting);
    // The colour sum adds the vertex's secondary colour after texturing. It is for unlit draws;
    // with lighting on, OpenGL computes the specular part itself.
    Enable(GL_COLOR_SUM, !lighting && rs[D3DRS_SPECULARENABLE]);
    // Cleared before the early return so that no tracking from an earlier lit draw is left on
    // record.
    trackedMaterial_ = 0;
    if (!lighting) {
        glDisable(GL_COLOR_MATERIAL);
        return;
    }
    GLfloat ambient[4];
    UnpackColor(rs[D3DRS_AMBIENT], ambient);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, rs[D3DRS_LOCALVIEWER] ? GL_TRUE : GL_FALSE);
    Enable(GL_NORMALIZE, rs[D3DRS_NORMALIZENORMALS] != FALSE);

    // Vertex colours stand in for one material colour (OpenGL tracks one at a time).
    GLenum tracked = 0;
    if (rs[D3DRS_COLORVERTEX] && hasDiffuse) {
        const bool diffuse = rs[D3DRS_DIFFUSEMATERIALSOURCE] == D3DMCS_COLOR1;
        const bool ambientSource = rs[D3DRS_AMBIENTMATERIALSOURCE] == D3DMCS_COLOR1;
        // When several sources ask for the vertex colour, the first match wins: emissive, then
        // ambient and diffuse together, then each alone, then specular. With Direct3D's defaults
        // the diffuse source alone is COLOR1, which gives GL_DIFFUSE.
        if (rs[D3DRS_EMISSIVEMATERIALSOURCE] == D3DMCS_COLOR1) {
            tracked = GL_EMISSION;
        } else if (diffuse && ambientSource) {
            tracked = GL_AMBIENT_AND_DIFFUSE;
        } else if (diffuse) {
            tracked = GL_DIFFUSE;
        } else if (ambientSource) {
            tracked = GL_AMBIENT;
        } else if (rs[D3DRS_SPECULARMATERIALSOURCE] == D3DMCS_COLOR1) {
            tracked = GL_SPECULAR;
        }
    }
    if (tracked) {
        // The tracked colour is chosen before tracking is enabled; in the other order the current
        // colour would at once overwrite whichever material colour was tracked before.
        glColorMaterial(GL_FRONT_AND_BACK, tracked);
        glEnable(GL_COLOR_MATERIAL);
    } else {
        glDisable(GL_COLOR_MATERIAL);
    }
    trackedMaterial_ = tracked;
}

void Device::ApplyMaterial() {
    const DWORD* rs = state_.renderStates;
    if (!rs[D3DRS_LIGHTING] || lastPretransformed_)
        return;
    // While a colour is tracked, OpenGL overwrites it with vertex colours, so the others are sent
    // from the material in full. This also restores a colour that was tracked earlier and no
    // longer is.
    const GLenum tracked = trackedMaterial_;
    const D3DMATERIAL9& m = state_.material;
    const GLfloat none[4] = {0, 0, 0, 0};
    if (tracked != GL_AMBIENT && tracked != GL_AMBIENT_AND_DIFFUSE)
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, &m.Ambient.r);
    if (tracked != GL_DIFFUSE && tracked != GL_AMBIENT_AND_DIFFUSE)
        glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, &m.Diffuse.r);
    // Direct3D's switch for specular highlights has no direct counterpart under OpenGL lighting; a
    // black specular material has the same effect.
    if (tracked != GL_SPECULAR)
        glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, rs[D3DRS_SPECULARENABLE] ? &m.Specular.r : none);
    if (tracked != GL_EMISSION)
        glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, &m.Emissive.r);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, std::clamp(m.Power, 0.f, 128.f));
}

void Device::ApplyFog(bool pretransformed) {
    const DWORD* rs = state_.renderStates;
    // Table (pixel) fog takes precedence; pre-transformed vertices have no vertex fog.
    DWORD mode = rs[D3DRS_FOGTABLEMODE];
    if (mode == D3DFOG_NONE && !pretransformed)
        mode = rs[D3DRS_FOGVERTEXMODE];
    // With fog off the parameters below are not sent. Turning it on changes a compared render
    // state or marks the group stale, so they follow then.
    const bool on = rs[D3DRS_FOGENABLE] && mode != D3DFOG_NONE;
    Enable(GL_FOG, on);
    if (!on)
        return;
    glFogi(GL_FOG_MODE, mode == D3DFOG_EXP ? GL_EXP : mode == D3DFOG_EXP2 ? GL_EXP2 : GL_LINEAR);
    glFogf(GL_FOG_START, FloatOf(rs[D3DRS_FOGSTART]));
    glFogf(GL_FOG_END, FloatOf(rs[D3DRS_FOGEND]));
    glFogf(GL_FOG_DENSITY, FloatOf(rs[D3DRS_FOGDENSITY]));
    GLfloat color[4];
    UnpackColor(rs[D3DRS_FOGCOLOR], color);
    glFogfv(GL_FOG_COLOR, color);
    // Fog is computed from the fragment's depth and not from a fog coordinate supplied with the
    // vertex.
    glFogi(GL_FOG_COORDINATE_SOURCE, GL_FRAGMENT_DEPTH);
    // Needs the NV_fog_distance extension. Range fog measures the distance from the eye, the other
    // mode the depth along the view axis; without the extension the driver's own choice stands.
    if (context_->HasFogDistance()) {
        glFogi(GL_FOG_DISTANCE_MODE_NV,
               rs[D3DRS_RANGEFOGENABLE] && !pretransformed ? GL_EYE_RADIAL_NV : GL_EYE_PLANE_ABSOLUTE_NV);
    }
}

void Device::ApplyStages() {
    // The stages that run: up to the first whose colour operation is DISABLE.
    int active = 0;
    // Operations of MODULATE, ADD, DISABLE, MODULATE give 2: the fourth stage does not run
    // although it has an operation.
    while (active < units_ && state_.stageStates[active][D3DTSS_COLOROP] != D3DTOP_DISABLE)
        ++active;
    const DWORD factorBits = state_.renderStates[D3DRS_TEXTUREFACTOR];
    GLfloat factor[4];
    UnpackColor(factorBits, factor);

    bool touched = false;
    for (int unit = 0; unit < units_; ++unit) {
        const uint32_t bit = 1u << unit;
        if (!((dirtyStages_ | dirtyBindings_ | dirtySamplers_) & bit))
            continue;
        const DWORD* ts = state_.stageStates[unit];
        const DWORD* ss = state_.samplerStates[unit];
        BaseTexture* texture = state_.textures[unit];
        const GLenum target = texture ? texture->Storage().Target() : GL_TEXTURE_2D;
        const GLuint name = texture ? texture->Storage().Name() : whiteTexture_;
        const bool runs = unit < active;
        AppliedUnit& applied = appliedUnits_[unit];
        // Drops the marks when OpenGL already holds this unit's setup. For a unit that is off
        // before and after, nothing else matters; for a running one the texture, factor, stage
        // states and matrix must all match. Stale units skip the test because their applied record
        // cannot be relied on.
        if (!(staleUnits_ & bit) && ((dirtyStages_ | dirtyBindings_) & bit) && runs == applied.active &&
            (!runs || (applied.target == target && applied.name == name && applied.factor == factorBits &&
                       std::memcmp(applied.states, ts, sizeof applied.states) == 0 &&
                       std::memcmp(&applied.matrix, &state_.textureMatrices[unit], sizeof applied.matrix) == 0))) {
            dirtyStages_ &= ~bit;
            dirtyBindings_ &= ~bit;
        }
        if (!(staleSamplers_ & bit) && (dirtySamplers_ & bit) &&
            std::memcmp(applied.samplers, ss, sizeof applied.samplers) == 0) {
            dirtySamplers_ &= ~bit;
        }
        // Sampler changes on a stage that does not run are not sent; their mark stays set until
        // the stage runs.
        if (!((dirtyStages_ | dirtyBindings_ | (runs ? dirtySamplers_ : 0u)) & bit))
            continue;
        touched = true;
        glActiveTexture(GL_TEXTURE0 + unit);
        // The short path for a texture swapped for one of the same kind: enables, combiner and
        // matrix still fit, so a bind is enough. The record is updated too, or the next comparison
        // would use the old name.
        if ((dirtyBindings_ & bit) && !(dirtyStages_ & bit) && runs) {
            glBindTexture(target, name);
            applied.name = name;
        }
        if (dirtyStages_ & bit) {
            staleUnits_ &= ~bit;
            applied.active = runs;
            // Exactly one target may stay enabled on a running unit, since OpenGL prefers a cube
            // map over 3D and 3D over 2D when several are. On a stopped unit all three are turned
            // off.
            for (GLenum each : {GL_TEXTURE_2D, GL_TEXTURE_CUBE_MAP, GL_TEXTURE_3D}) {
                Enable(each, unit < active && each == target);
            }
            // The high half selects how coordinates are generated, the low half is a coordinate
            // set index: 0x00020001 splits into mode 0x00020000 and set 1.
            const DWORD generation = ts[D3DTSS_TEXCOORDINDEX] & 0xFFFF0000u;
            // All four are turned off first, so that a mode generating two or three coordinates
            // does not inherit the rest from the mode before it.
            for (GLenum coord : {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q}) {
                glDisable(coord);
            }
            if (unit >= active) {
                // Disabled once; the stage is applied again when it runs.
                dirtyStages_ &= ~bit;
                dirtyBindings_ &= ~bit;
                continue;
            }
            applied.target = target;
            applied.name = name;
            applied.factor = factorBits;
            std::memcpy(applied.states, ts, sizeof applied.states);
            applied.matrix = state_.textureMatrices[unit];
            // A stage without a texture samples white, so that its operations still see the diffuse.
            glBindTexture(target, name);
            glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, factor);
            SetCombiner(false,
                        OperationWithout(texture, ts[D3DTSS_COLOROP], ts[D3DTSS_COLORARG1], ts[D3DTSS_COLORARG2]),
                        ts[D3DTSS_COLORARG0], ts[D3DTSS_COLORARG1], ts[D3DTSS_COLORARG2]);
            SetCombiner(true, OperationWithout(texture, ts[D3DTSS_ALPHAOP], ts[D3DTSS_ALPHAARG1], ts[D3DTSS_ALPHAARG2]),
                        ts[D3DTSS_ALPHAARG0], ts[D3DTSS_ALPHAARG1], ts[D3DTSS_ALPHAARG2]);
            if (generation != D3DTSS_TCI_PASSTHRU) {
                // Camera-space position is the remaining mode and uses all four coordinates.
                // Normal and reflection maps are defined for S, T and R only, and a sphere map for
                // S and T.
                GLint mode = GL_EYE_LINEAR;
                int coords = 4;
                if (generation == D3DTSS_TCI_CAMERASPACENORMAL) {
                    mode = GL_NORMAL_MAP;
                    coords = 3;
                } else if (generation == D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR) {
                    mode = GL_REFLECTION_MAP;
                    coords = 3;
                } else if (generation == D3DTSS_TCI_SPHEREMAP) {
                    mode = GL_SPHERE_MAP;
                    coords = 2;
                }
                const GLenum names[4] = {GL_S, GL_T, GL_R, GL_Q};
                const GLenum enables[4] = {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q};
                for (int c = 0; c < coords; ++c) {
                    glTexGeni(names[c], GL_TEXTURE_GEN_MODE, mode);
                    glEnable(enables[c]);
                }
            }
            LoadTextureMatrix(state_.textureMatrices[unit], ts[D3DTSS_TEXTURETRANSFORMFLAGS],
                              generation != D3DTSS_TCI_PASSTHRU);
        }
        // A sampler object bound to a unit replaces the filter and wrap settings of whatever
        // texture is bound there, so changing textures does not require sending these again.
        if (runs && (dirtySamplers_ & bit)) {
            staleSamplers_ &= ~bit;
            std::memcpy(applied.samplers, ss, sizeof applied.samplers);
            const GLuint sampler = samplers_[unit];
            glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, static_cast<GLint>(AddressOf(ss[D3DSAMP_ADDRESSU])));
            glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, static_cast<GLint>(AddressOf(ss[D3DSAMP_ADDRESSV])));
            glSamplerParameteri(sampler, GL_TEXTURE_WRAP_R, static_cast<GLint>(AddressOf(ss[D3DSAMP_ADDRESSW])));
            glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER,
                                ss[D3DSAMP_MAGFILTER] >= D3DTEXF_LINEAR ? GL_LINEAR : GL_NEAREST);
            glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER,
                                static_cast<GLint>(MinFilterOf(ss[D3DSAMP_MINFILTER], ss[D3DSAMP_MIPFILTER])));
            GLfloat border[4];
            UnpackColor(ss[D3DSAMP_BORDERCOLOR], border);
            glSamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR, border);
            glSamplerParameterf(sampler, GL_TEXTURE_LOD_BIAS, FloatOf(ss[D3DSAMP_MIPMAPLODBIAS]));
            // Direct3D's MAXMIPLEVEL is the most detailed level allowed, which is the lowest level
            // number: a value of 2 keeps levels 0 and 1 from being used.
            glSamplerParameterf(sampler, GL_TEXTURE_MIN_LOD, static_cast<GLfloat>(ss[D3DSAMP_MAXMIPLEVEL]));
            // Takes the plain unit index, unlike glActiveTexture, which wants GL_TEXTURE0 added.
            glBindSampler(static_cast<GLuint>(unit), sampler);
            dirtySamplers_ &= ~bit;
        }
        dirtyStages_ &= ~bit;
        dirtyBindings_ &= ~bit;
    }
    // Code elsewhere in this file expects GL_MODELVIEW as the current matrix mode, and
    // LoadTextureMatrix may have changed it. When no unit was touched, neither setting has moved.
    if (touched) {
        glActiveTexture(GL_TEXTURE0);
        glMatrixMode(GL_MODELVIEW);
    }
}
