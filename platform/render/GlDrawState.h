#pragma once
// The one place the GL pass changes draw state: a draw describes everything it depends on besides
// its vertices (DrawState) and DrawStateSetter issues only the GL calls for what differs from the
// state GL already holds. Needs the window's GL context to be current.
#include <glm/glm.hpp>

#include "platform/engine/Math.h"

namespace Korvan::Render {

enum class CullFace { None, Back, Front };

// Fixed-function state and the uniforms of the renderer's one shader.
struct DrawState {
    bool blend = false;  // source alpha over what is there
    bool depthTest = true;
    bool depthWrite = true;
    CullFace cull = CullFace::Back;
    unsigned texture = 0;  // on texture unit 0
    glm::mat4 viewProjection{1.0f};
    glm::mat4 model{1.0f};  // the normal matrix follows from it
    float inflate = 0.0f;   // vertices pushed out along their normals (outline shells)
    Engine::Color color = Engine::Color::White();
    Engine::Vector2 uvOffset;
    bool lit = false;
    float gloss = 0.0f;       // specular highlight of lit draws
    bool vertexFade = false;  // the normal's x of each vertex scales the alpha
    bool vertexTint = false;  // the normal of each vertex, as a colour, scales the colour
};

class DrawStateSetter {
public:
    // Uniform locations in `program`.
    struct Uniforms {
        int model = -1, viewProjection = -1, normalMatrix = -1, inflate = -1, color = -1, uvOffset = -1, lit = -1,
            vertexFade = -1, gloss = -1, vertexTint = -1;
    };
    DrawStateSetter(unsigned program, const Uniforms& uniforms) : m_Program(program), m_Uniforms(uniforms) {}

    void Set(const DrawState& state);
    // GL may have been used by others since the last Set (a new frame): the next Set issues all.
    void Invalidate() { m_Known = false; }
    // A texture was bound outside Set (creating or uploading one binds it).
    void TextureBound() { m_TextureKnown = false; }
    // Clears the depth buffer, which takes depth writes: they are turned on for it.
    void ClearDepth();

private:
    unsigned m_Program;
    Uniforms m_Uniforms;
    DrawState m_Current;
    bool m_Known = false;         // m_Current is what GL holds
    bool m_TextureKnown = false;  // m_Current.texture is bound
    CullFace m_CulledFace = CullFace::Back;
    bool m_FaceKnown = false;     // m_CulledFace is GL's cull face
};

}  // namespace Korvan::Render
