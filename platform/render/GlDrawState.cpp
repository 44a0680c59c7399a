/*
 * Turns a description of a draw into the few GL calls that bring the context to it. The
 * description's features pick a shader variant, compiled on first use and kept; fixed-function
 * state is then compared with what GL was last given, and uniforms with what that variant's
 * program last received. The two are tracked apart because uniforms live in a program and survive
 * a switch to another, while blending, depth, culling and the bound texture belong to the context.
 * After an invalidation the fixed-function state is issued afresh, but uniform values are still
 * trusted.
 */
#include "platform/render/GlDrawState.h"

#include <epoxy/gl.h>

#include <glm/gtc/type_ptr.hpp>
#include <utility>

namespace Korvan::Render {
namespace {
void Toggle(GLenum capability, bool on) {
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
}

// The bits combine into an index into m_Variants, so a seventh feature also needs c_Features
// raised.
enum Feature : unsigned { Lit = 1, Gloss = 2, Textured = 4, VertexFade = 8, VertexTint = 16, Blended = 32 };

unsigned FeaturesOf(const DrawState& s) {
    unsigned f = 0;
    if (s.lit) f |= Lit;
    // Gloss counts only on lit draws: lit, gloss 0.5 and a texture give 1 + 2 + 4 = 7, while the
    // same draw with gloss 0 gives 5 and a program without the highlight.
    if (s.lit && s.gloss > 0.0f) f |= Gloss;
    if (s.texture != 0) f |= Textured;
    if (s.vertexFade) f |= VertexFade;
    if (s.vertexTint) f |= VertexTint;
    // Only a blended draw can have a fragment faint enough to discard: an unblended one is
    // opaque (its colour's and texture's alpha are 1).
    if (s.blend) f |= Blended;
    return f;
}

std::string Defines(unsigned f) {
    // GLSL wants #version ahead of everything else, so it is written here and the sources come
    // without it.
    std::string d = "#version 330 core\n";
    for (const auto& [bit, name] : {std::pair{Lit, "LIT"}, std::pair{Gloss, "GLOSS"}, std::pair{Textured, "TEXTURED"},
                                    std::pair{VertexFade, "VERTEX_FADE"}, std::pair{VertexTint, "VERTEX_TINT"},
                                    std::pair{Blended, "BLENDED"}})
        if (f & bit) d += std::string("#define ") + name + "\n";
    return d;
}
}  // namespace

// One compiled variant, its uniform locations and the values they hold.
struct DrawStateSetter::Variant {
    explicit Variant(ShaderProgram s)
        : shader(std::move(s)),
          model(shader.Uniform("uModel")),
          viewProjection(shader.Uniform("uViewProjection")),
          normalMatrix(shader.Uniform("uNormalMatrix")),
          inflate(shader.Uniform("uInflate")),
          color(shader.Uniform("uColor")),
          uvOffset(shader.Uniform("uUvOffset")),
          gloss(shader.Uniform("uGloss")) {}
    // Declared before the locations: members are initialised in this order, and the locations are
    // queried from it.
    ShaderProgram shader;
    int model, viewProjection, normalMatrix, inflate, color, uvOffset, gloss;  // -1: the variant has none
    DrawState held;      // the uniforms' values, once `known`
    bool known = false;
};

DrawStateSetter::DrawStateSetter(std::string vertexSource, std::string fragmentSource,
                                 std::function<void(const ShaderProgram&)> prepare)
    : m_VertexSource(std::move(vertexSource)), m_FragmentSource(std::move(fragmentSource)), m_Prepare(std::move(prepare)) {}

// Defined here, where Variant is complete, as the unique_ptrs need to delete it.
DrawStateSetter::~DrawStateSetter() = default;

DrawStateSetter::Variant& DrawStateSetter::VariantFor(const DrawState& state) {
    const unsigned f = FeaturesOf(state);
    std::unique_ptr<Variant>& slot = m_Variants[f];
    if (!slot) {
        const std::string defines = Defines(f);
        // If the build throws, the slot stays null and the next draw with these features tries
        // again.
        slot = std::make_unique<Variant>(ShaderProgram((defines + m_VertexSource).c_str(), (defines + m_FragmentSource).c_str()));
        // glUniform calls write to the program in use, so it is bound before m_Prepare runs, and
        // m_Program records the switch for Set.
        glUseProgram(slot->shader.id());
        m_Program = slot->shader.id();
        if (m_Prepare) m_Prepare(slot->shader);
    }
    return *slot;
}

void DrawStateSetter::Set(const DrawState& s) {
    // Comes first: it may change m_Program, and if it throws, m_Current still describes what GL
    // holds.
    Variant& v = VariantFor(s);
    const DrawState& c = m_Current;
    const bool all = !m_Known;
    if (all || m_Program != v.shader.id()) {
        glUseProgram(v.shader.id());
        m_Program = v.shader.id();
    }
    if (all || s.blend != c.blend) Toggle(GL_BLEND, s.blend);
    if (all || s.depthTest != c.depthTest) Toggle(GL_DEPTH_TEST, s.depthTest);
    if (all || s.depthWrite != c.depthWrite) glDepthMask(s.depthWrite ? GL_TRUE : GL_FALSE);
    const bool cullOn = s.cull != CullFace::None;
    if (all || cullOn != (c.cull != CullFace::None)) Toggle(GL_CULL_FACE, cullOn);
    // GL keeps the face to cull while culling is off, so Back -> None -> Back needs no call.
    if (cullOn && (all || !m_FaceKnown || s.cull != m_CulledFace)) {
        glCullFace(s.cull == CullFace::Front ? GL_FRONT : GL_BACK);
        m_CulledFace = s.cull;
        m_FaceKnown = true;
    } else if (all && !cullOn) {
        // The face was not issued, so the next culling draw has to set it even if it equals
        // m_CulledFace.
        m_FaceKnown = false;
    }
    // A draw without a texture samples none; what is bound stays for the next that has one.
    unsigned texture = c.texture;
    if (s.texture != 0 && (all || !m_TextureKnown || s.texture != c.texture)) {
        glBindTexture(GL_TEXTURE_2D, s.texture);
        texture = s.texture;
        m_TextureKnown = true;
    } else if (all) {
        m_TextureKnown = false;
    }
    const DrawState& h = v.held;
    const bool fresh = !v.known;
    if (fresh || s.viewProjection != h.viewProjection)
        glUniformMatrix4fv(v.viewProjection, 1, GL_FALSE, glm::value_ptr(s.viewProjection));
    if (fresh || s.model != h.model) {
        glUniformMatrix4fv(v.model, 1, GL_FALSE, glm::value_ptr(s.model));
        if (v.normalMatrix >= 0) {
            // The inverse transpose keeps normals perpendicular under uneven scale: a model scaled
            // by (2, 1, 1) scales them by (0.5, 1, 1).
            const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(s.model)));
            glUniformMatrix3fv(v.normalMatrix, 1, GL_FALSE, glm::value_ptr(normal));
        }
    }
    if (fresh || s.inflate != h.inflate) glUniform1f(v.inflate, s.inflate);
    if (fresh || s.color != h.color) glUniform4f(v.color, s.color.r, s.color.g, s.color.b, s.color.a);
    if (v.uvOffset >= 0 && (fresh || s.uvOffset != h.uvOffset)) glUniform2f(v.uvOffset, s.uvOffset.x, s.uvOffset.y);
    if (v.gloss >= 0 && (fresh || s.gloss != h.gloss)) glUniform1f(v.gloss, s.gloss);
    v.held = s;
    v.known = true;
    m_Current = s;
    // Keeps the texture really bound rather than the draw's 0: textures 5, 0, 5 in a row need one
    // bind.
    m_Current.texture = texture;
    m_Known = true;
}

void DrawStateSetter::ClearDepth() {
    if (!m_Known || !m_Current.depthWrite) glDepthMask(GL_TRUE);
    // Recorded so that a following draw without depth writes turns the mask off again.
    m_Current.depthWrite = true;
    glClear(GL_DEPTH_BUFFER_BIT);
}

}  // namespace Korvan::Render
