#pragma once
// The one place the GL pass changes draw state: a draw describes everything it depends on besides
// its vertices (DrawState) and DrawStateSetter issues only the GL calls for what differs from the
// state GL already holds. Needs the window's GL context to be current.
//
// The renderer's shader is compiled once per set of features a draw uses (lit, glossy, textured,
// faded, tinted, blended), each the first time a draw needs it: a draw's program holds only the
// work it does (no lighting or texture fetch where it has none) and reads only its varyings, which
// llvmpipe sets up per triangle on the drawing thread (measured: ~10 % more frames/s at 540 x 960
// than one program with uniform switches; the pixels are the same).
#include <array>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "platform/engine/Math.h"
#include "platform/render/GlResources.h"

namespace Korvan::Render {

enum class CullFace { None, Back, Front };

// Fixed-function state and the uniforms of the renderer's shader.
struct DrawState {
    bool blend = false;  // source alpha over what is there
    bool depthTest = true;
    bool depthWrite = true;
    CullFace cull = CullFace::Back;
    unsigned texture = 0;  // on texture unit 0; 0: none, the colour alone (as a white texture gives)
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
    // `vertexSource` and `fragmentSource` are the shader without its #version line; a variant is
    // compiled from them with its features defined (LIT, GLOSS, TEXTURED, VERTEX_FADE,
    // VERTEX_TINT, BLENDED). `prepare` is called with each new program in use, to set the
    // uniforms no draw changes.
    DrawStateSetter(std::string vertexSource, std::string fragmentSource, std::function<void(const ShaderProgram&)> prepare);
    ~DrawStateSetter();
    DrawStateSetter(const DrawStateSetter&) = delete;
    DrawStateSetter& operator=(const DrawStateSetter&) = delete;

    // Throws std::runtime_error when the variant `state` needs does not compile or link.
    void Set(const DrawState& state);
    // Compiles the variant `state` needs now, so that a shader that does not build fails here
    // rather than at a draw.
    void CompileFor(const DrawState& state) { VariantFor(state); }
    // GL may have been used by others since the last Set (a new frame, another program): the
    // next Set issues all fixed-function state and binds its program again. Uniforms stay
    // known: they belong to our programs, which nobody else uses.
    void Invalidate() { m_Known = false; }
    // A texture was bound outside Set (creating or uploading one binds it).
    void TextureBound() { m_TextureKnown = false; }
    // Clears the depth buffer, which takes depth writes: they are turned on for it.
    void ClearDepth();

private:
    struct Variant;
    Variant& VariantFor(const DrawState& state);

    std::string m_VertexSource, m_FragmentSource;
    std::function<void(const ShaderProgram&)> m_Prepare;
    static constexpr int c_Features = 6;
    std::array<std::unique_ptr<Variant>, 1u << c_Features> m_Variants;
    DrawState m_Current;          // fixed-function state and texture GL holds, when m_Known
    bool m_Known = false;
    bool m_TextureKnown = false;  // m_Current.texture is bound (when not 0)
    unsigned m_Program = 0;       // in use, when m_Known
    CullFace m_CulledFace = CullFace::Back;
    bool m_FaceKnown = false;     // m_CulledFace is GL's cull face
};

}  // namespace Korvan::Render
