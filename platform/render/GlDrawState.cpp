#include "platform/render/GlDrawState.h"

#include <epoxy/gl.h>

#include <glm/gtc/type_ptr.hpp>

namespace Korvan::Render {
namespace {
void Toggle(GLenum capability, bool on) {
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
}
}  // namespace

void DrawStateSetter::Set(const DrawState& s) {
    const DrawState& c = m_Current;
    const bool all = !m_Known;
    if (all) glUseProgram(m_Program);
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
        m_FaceKnown = false;
    }
    if (all || !m_TextureKnown || s.texture != c.texture) glBindTexture(GL_TEXTURE_2D, s.texture);
    if (all || s.viewProjection != c.viewProjection)
        glUniformMatrix4fv(m_Uniforms.viewProjection, 1, GL_FALSE, glm::value_ptr(s.viewProjection));
    if (all || s.model != c.model) {
        glUniformMatrix4fv(m_Uniforms.model, 1, GL_FALSE, glm::value_ptr(s.model));
        const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(s.model)));
        glUniformMatrix3fv(m_Uniforms.normalMatrix, 1, GL_FALSE, glm::value_ptr(normal));
    }
    if (all || s.inflate != c.inflate) glUniform1f(m_Uniforms.inflate, s.inflate);
    if (all || s.color != c.color) glUniform4f(m_Uniforms.color, s.color.r, s.color.g, s.color.b, s.color.a);
    if (all || s.uvOffset != c.uvOffset) glUniform2f(m_Uniforms.uvOffset, s.uvOffset.x, s.uvOffset.y);
    if (all || s.lit != c.lit) glUniform1i(m_Uniforms.lit, s.lit ? 1 : 0);
    if (all || s.gloss != c.gloss) glUniform1f(m_Uniforms.gloss, s.gloss);
    if (all || s.vertexTint != c.vertexTint) glUniform1i(m_Uniforms.vertexTint, s.vertexTint ? 1 : 0);
    if (all || s.vertexFade != c.vertexFade) glUniform1i(m_Uniforms.vertexFade, s.vertexFade ? 1 : 0);
    m_Current = s;
    m_Known = true;
    m_TextureKnown = true;
}

void DrawStateSetter::ClearDepth() {
    if (!m_Known || !m_Current.depthWrite) glDepthMask(GL_TRUE);
    m_Current.depthWrite = true;
    glClear(GL_DEPTH_BUFFER_BIT);
}

}  // namespace Korvan::Render
