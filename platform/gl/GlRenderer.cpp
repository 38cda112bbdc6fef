#include "platform/gl/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "platform/Application.h"
#include "platform/ImageBlur.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Renderers.h"
#include "platform/Time.h"
#include "platform/gl/DrawList.h"
#include "platform/gl/GlApi.h"
#include "platform/gl/GlShaders.h"
#include "platform/gl/OverdrawCounter.h"

namespace platform {

namespace {

constexpr GLuint kInstanceLocation = 4; // 4..7 model matrix columns, 8 tint
constexpr GLsizei kInstanceStride = sizeof(DrawList::Instance);
// Frames straight to the window after the last one drawn through the off-screen picture before it is freed (a
// benchmark's floor drawn both ways between two frames finds it made).
constexpr int kPictureKeptFrames = 60;
static_assert(sizeof(DrawList::Instance) == 80, "the vertex stage reads a mat4 and a vec4 per instance");

struct GpuMesh
{
    GLuint vao = 0;
    GLuint buffers[4] = {0, 0, 0, 0}; // positions, uv0, uv1, colours
    GLuint indices = 0;
    bool present[4] = {false, false, false, false};
    GLsizei indexCount = 0;
    int64_t vertexCount = 0;
    bool drawable = false;
    uint32_t pending = Mesh::kAll;   // attributes written while the mesh was not drawable
    size_t instanceFirst = SIZE_MAX; // the instance its arrays last pointed at
};

struct GpuTexture
{
    GLuint id = 0;
    uint64_t version = 0;
    Texture::Filter filter = Texture::Filter::Bilinear;
    Texture::Wrap wrap = Texture::Wrap::Clamp;
    bool paramsSet = false;
    // Kept as the picture's alpha alone, read as white (see Upload2D).
    bool alphaOnly = false;
    int64_t bytes = 0;
};

struct GpuTarget
{
    GLuint fbo = 0;
    GLuint color = 0; // texture
    GLuint depth = 0; // renderbuffer
    int width = 0;
    int height = 0;
    int releases = 0;
    Texture::Filter filter = Texture::Filter::Bilinear;
    Texture::Wrap wrap = Texture::Wrap::Clamp;
    bool paramsSet = false;
};

struct Program
{
    GLuint id = 0;
    GLint viewProjection = -1;
    GLint texel = -1;
    GLint direction = -1;
    std::vector<GLint> textureST; // parallel to Shader::textures
    std::vector<bool> overlay;    // parallel to Shader::textures: unset reads as transparent, not white
    std::vector<GLint> floats;    // parallel to Shader::floats
    // The values the draws of one camera (drawnFor) gave it, so that the next draw with it writes only what differs.
    uint64_t drawnFor = 0;
    std::vector<Vector4> textureSTs;
    std::vector<float> floatValues;
};

void SetSampling(GLuint texture, Texture::Filter filter, Texture::Wrap wrap)
{
    gl::BindTexture(GL_TEXTURE_2D, texture);
    const GLint f = filter == Texture::Filter::Point ? GL_NEAREST : GL_LINEAR;
    const GLint w = wrap == Texture::Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
}

GLuint CompileStage(GLenum stage, const char* source, std::string& error)
{
    GLuint s = gl::CreateShader(stage);
    gl::ShaderSource(s, 1, &source, nullptr);
    gl::CompileShader(s);
    GLint ok = 0;
    gl::GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        gl::GetShaderInfoLog(s, sizeof log, nullptr, log);
        error = log;
        gl::DeleteShader(s);
        return 0;
    }
    return s;
}

// The window's framebuffer (0) is read from the buffer it draws into, its back buffer or, single-buffered, its front.
Image ReadFramebuffer(GLuint fbo, int width, int height, GLenum buffer = GL_COLOR_ATTACHMENT0)
{
    Image image;
    if (width <= 0 || height <= 0)
        return image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    gl::ReadBuffer(buffer);
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    return image;
}

} // namespace

struct GlRenderer::Impl
{
    std::unordered_map<uint64_t, GpuMesh> meshes;
    std::unordered_map<uint64_t, GpuTexture> textures;
    std::unordered_map<uint64_t, GpuTarget> targets;
    std::unordered_map<const Shader*, Program> programs;
    GLuint white = 0;
    GLuint clear = 0;
    GLuint instanceBuffer = 0;
    bool software = false;

    // The screen picture: drawn into fbo, resolved into resolvedFbo when multisampled.
    GLuint screenFbo = 0;
    GLuint screenColor = 0; // renderbuffer when multisampled, else the resolved texture itself
    GLuint screenDepth = 0;
    GLuint resolvedFbo = 0;
    GLuint resolvedColor = 0;
    int screenWidth = 0;
    int screenHeight = 0;
    int screenSamples = -1;
    int maxSamples = 0;
    int screenClearedFrame = -1;
    bool screenDrawn = false;

    // The window's framebuffer: the frame goes straight into it while nothing needs it as a picture (ToWindow).
    int windowWidth = 0;
    int windowHeight = 0;
    bool windowFits = false;       // 8-bit colour and a 24-bit depth buffer, as the picture has
    GLenum windowBuffer = GL_BACK; // the buffer it draws into
    int windowClearedFrame = -1;
    bool drawOffScreen = false;
    bool frameOpen = false;    // a screen camera drew since the last EndFrame
    bool toWindow = false;     // where this frame's screen cameras draw
    bool lastToWindow = false; // where the last finished frame went
    int shownWidth = 0;        // its size, when it went to the window
    int shownHeight = 0;
    int pictureUsedFrame = -1;      // the last frame drawn through the picture
    Camera::PixelBox cameraScissor; // of the camera being drawn
    Camera::PixelBox scissor;       // as set on the context

    std::unique_ptr<DrawList> list = std::make_unique<DrawList>();
    std::unique_ptr<Mesh> fullScreenQuad;
    GpuTarget blurTemp;
    FrameStats current;
    FrameStats last;
    int64_t textureBytes = 0;
    OverdrawCounter counter;
    bool countOverdraw = false;
    bool countedFrame = false; // a screen camera drew into the counter since the last EndFrame

    static inline Impl* live = nullptr;

    ~Impl();
    bool Init(std::string& error);
    bool BuildProgram(const Shader& shader, std::string& error);
    static void Released(uint64_t id);

    GpuMesh* Upload(Mesh& mesh);
    GLuint TextureId(Texture* texture, GLuint fallback);
    GLuint Upload2D(Texture2D& texture);
    void SetScissor(const Camera::PixelBox& box);
    GpuTarget& Target(const RenderTexture& texture);
    void DestroyTarget(GpuTarget& t);
    bool CreateTarget(GpuTarget& t, int width, int height, GLenum colorFormat, int depthBits);
    void EnsureScreen(int width, int height, int samples);
    void DestroyScreen();
    void LookAtWindow();
    bool ToWindow() const;
    void BindScreen();
    void UploadInstances(const DrawList::Instance* data, size_t count);
    void BindInstances(size_t firstInstance);
    void Draw(const DrawList::Batch& batch, const Matrix4& viewProjection);
    void Blur(GpuTarget& target, const ImageBlur& blur);

    // What the draws of the camera being drawn have set, so that each draw sets only what differs from the last;
    // forgotten before every camera's draws, since everything else sets the same state.
    struct Bound
    {
        const Program* program = nullptr;
        int blend = -1; // -1 unknown, else 0 or 1
        int cull = -1;
        GLenum unit = 0;              // the active texture unit, 0 unknown
        std::vector<GLuint> textures; // by unit; ~0u unknown
        bool defaults[4] = {};        // the stand-ins for absent vertex arrays are set
    } bound;
    uint64_t cameraDraws = 0; // counts the cameras drawn, for Program::drawnFor
    void ForgetBound();
    void ActiveUnit(GLenum unit);
};

GlRenderer::Impl::~Impl()
{
    if (live == this) {
        live = nullptr;
        RenderAsset::SetReleaseHook(nullptr);
    }
    for (auto& [id, m] : meshes) {
        gl::DeleteVertexArrays(1, &m.vao);
        gl::DeleteBuffers(4, m.buffers);
        gl::DeleteBuffers(1, &m.indices);
    }
    for (auto& [id, t] : textures)
        gl::DeleteTextures(1, &t.id);
    for (auto& [id, t] : targets)
        DestroyTarget(t);
    DestroyTarget(blurTemp);
    DestroyScreen();
    for (auto& [shader, p] : programs)
        gl::DeleteProgram(p.id);
    gl::DeleteTextures(1, &white);
    gl::DeleteTextures(1, &clear);
    gl::DeleteBuffers(1, &instanceBuffer);
}

void GlRenderer::Impl::Released(uint64_t id)
{
    Impl* self = live;
    if (!self)
        return;
    if (auto it = self->meshes.find(id); it != self->meshes.end()) {
        gl::DeleteVertexArrays(1, &it->second.vao);
        gl::DeleteBuffers(4, it->second.buffers);
        gl::DeleteBuffers(1, &it->second.indices);
        self->meshes.erase(it);
    } else if (auto t = self->textures.find(id); t != self->textures.end()) {
        gl::DeleteTextures(1, &t->second.id);
        self->textureBytes -= t->second.bytes;
        self->textures.erase(t);
    } else if (auto r = self->targets.find(id); r != self->targets.end()) {
        self->DestroyTarget(r->second);
        self->targets.erase(r);
    }
}

bool GlRenderer::Impl::Init(std::string& error)
{
    GLint major = 0;
    GLint minor = 0;
    gl::GetIntegerv(GL_MAJOR_VERSION, &major);
    gl::GetIntegerv(GL_MINOR_VERSION, &minor);
    if (major * 10 + minor < 33) {
        error = "OpenGL 3.3 is needed, the context has " + std::to_string(major) + "." + std::to_string(minor);
        return false;
    }
    // The engine's own shaders must build; the game's are built on their first draw.
    for (const Shader* shader : Shader::All())
        if (glsl::Fragment(shader->name.c_str()) && !BuildProgram(*shader, error))
            return false;
    auto solid = [](Color32 c) {
        GLuint id = 0;
        gl::GenTextures(1, &id);
        SetSampling(id, Texture::Filter::Point, Texture::Wrap::Repeat);
        gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &c);
        return id;
    };
    gl::GetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    white = solid(Color32{255, 255, 255, 255});
    clear = solid(Color32{0, 0, 0, 0});
    gl::GenBuffers(1, &instanceBuffer);

    fullScreenQuad = std::make_unique<Mesh>();
    fullScreenQuad->SetVertices({{-1.0f, -1.0f, 0.0f}, {-1.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 0.0f}, {1.0f, -1.0f, 0.0f}});
    fullScreenQuad->SetUVs({{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}});
    fullScreenQuad->SetTriangles({0, 1, 2, 0, 2, 3});

    // Exact colours in and out: no sRGB conversion anywhere.
    gl::Disable(GL_FRAMEBUFFER_SRGB);
    gl::Disable(GL_DITHER);
    gl::DepthFunc(GL_LEQUAL);
    gl::FrontFace(GL_CW);
    gl::CullFace(GL_BACK);
    LookAtWindow();
    live = this;
    RenderAsset::SetReleaseHook(&Released);
    return true;
}

bool GlRenderer::Impl::BuildProgram(const Shader& shader, std::string& error)
{
    // One of the game's shaders that does not build is said once and then draws nothing; the engine's own fail the
    // start-up instead.
    programs[&shader] = Program{};
    auto failed = [&] {
        if (!glsl::Fragment(shader.name.c_str()))
            Log("Renderer: " + error + "; nothing is drawn with it");
        return false;
    };
    const std::string registered = shader.fragment.empty() ? "" : glsl::kFragmentHead + shader.fragment;
    const char* fragment = shader.fragment.empty() ? glsl::Fragment(shader.name.c_str()) : registered.c_str();
    if (!fragment) {
        error = "no GLSL for shader " + shader.name;
        return failed();
    }
    std::string vertexSource = glsl::kVertex;
    std::string fragmentSource = fragment;
    if (shader.flatColors) {
        // Both stages must declare the colour alike.
        auto qualify = [](std::string& source, const std::string& declaration) {
            if (const size_t at = source.find(declaration); at != std::string::npos)
                source.insert(at, "flat ");
        };
        qualify(vertexSource, "out vec4 vColor;");
        qualify(fragmentSource, "in vec4 vColor;");
    }
    GLuint vs = CompileStage(GL_VERTEX_SHADER, vertexSource.c_str(), error);
    GLuint fs = vs ? CompileStage(GL_FRAGMENT_SHADER, fragmentSource.c_str(), error) : 0;
    if (!vs || !fs) {
        error = shader.name + ": " + error;
        if (vs)
            gl::DeleteShader(vs);
        return failed();
    }
    Program p;
    p.id = gl::CreateProgram();
    gl::AttachShader(p.id, vs);
    gl::AttachShader(p.id, fs);
    gl::LinkProgram(p.id);
    gl::DeleteShader(vs);
    gl::DeleteShader(fs);
    GLint ok = 0;
    gl::GetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        gl::GetProgramInfoLog(p.id, sizeof log, nullptr, log);
        error = shader.name + ": " + log;
        gl::DeleteProgram(p.id);
        return failed();
    }
    gl::UseProgram(p.id);
    p.viewProjection = gl::GetUniformLocation(p.id, "uViewProjection");
    p.texel = gl::GetUniformLocation(p.id, "uTexel");
    p.direction = gl::GetUniformLocation(p.id, "uDirection");
    for (size_t i = 0; i < shader.textures.size(); ++i) {
        gl::Uniform1i(gl::GetUniformLocation(p.id, shader.textures[i].c_str()), static_cast<GLint>(i));
        p.textureST.push_back(gl::GetUniformLocation(p.id, (shader.textures[i] + "_ST").c_str()));
        p.overlay.push_back(std::find(shader.overlays.begin(), shader.overlays.end(), shader.textures[i]) !=
                            shader.overlays.end());
    }
    for (const std::string& f : shader.floats)
        p.floats.push_back(gl::GetUniformLocation(p.id, f.c_str()));
    programs[&shader] = std::move(p);
    return true;
}

GpuMesh* GlRenderer::Impl::Upload(Mesh& mesh)
{
    auto [it, added] = meshes.try_emplace(mesh.assetId());
    GpuMesh& g = it->second;
    if (added) {
        gl::GenVertexArrays(1, &g.vao);
        gl::GenBuffers(4, g.buffers);
        gl::GenBuffers(1, &g.indices);
        gl::BindVertexArray(g.vao);
        gl::BindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        for (GLuint i = 0; i < 5; ++i) {
            gl::EnableVertexAttribArray(kInstanceLocation + i);
            gl::VertexAttribDivisor(kInstanceLocation + i, 1);
        }
        gl::BindVertexArray(0);
    }
    uint32_t dirty = mesh.dirtyMask() | (added ? Mesh::kAll : 0u);
    if (!dirty)
        return g.drawable ? &g : nullptr;
    mesh.ClearDirty(dirty);
    g.pending |= dirty;
    std::string why;
    if (!mesh.IsDrawable(&why)) {
        if (g.drawable || added)
            Log("Renderer: mesh " + (mesh.name.empty() ? std::to_string(mesh.assetId()) : mesh.name) +
                " is not drawn: " + why);
        g.drawable = false;
        return nullptr;
    }
    dirty = g.pending;
    g.pending = 0;
    gl::BindVertexArray(g.vao);
    auto attribute = [&](int slot, uint32_t bit, const void* data, size_t count, size_t bytesEach, GLint components) {
        if (!(dirty & bit))
            return;
        g.present[slot] = count > 0;
        if (!g.present[slot]) {
            gl::DisableVertexAttribArray(static_cast<GLuint>(slot));
            return;
        }
        gl::BindBuffer(GL_ARRAY_BUFFER, g.buffers[slot]);
        gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * bytesEach), data, GL_DYNAMIC_DRAW);
        gl::EnableVertexAttribArray(static_cast<GLuint>(slot));
        gl::VertexAttribPointer(static_cast<GLuint>(slot), components, GL_FLOAT, GL_FALSE, 0, nullptr);
    };
    attribute(0, Mesh::kVertices, mesh.vertexData().data(), mesh.vertexData().size(), sizeof(Vector3), 3);
    attribute(1, Mesh::kUV, mesh.uvData().data(), mesh.uvData().size(), sizeof(Vector2), 2);
    attribute(2, Mesh::kUV2, mesh.uv2Data().data(), mesh.uv2Data().size(), sizeof(Vector2), 2);
    attribute(3, Mesh::kColors, mesh.colorData().data(), mesh.colorData().size(), sizeof(Color), 4);
    if (dirty & Mesh::kTriangles) {
        gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indices);
        gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.triangleData().size() * sizeof(int32_t)),
                       mesh.triangleData().data(), GL_DYNAMIC_DRAW);
        g.indexCount = static_cast<GLsizei>(mesh.triangleData().size());
    }
    g.vertexCount = static_cast<int64_t>(mesh.vertexData().size());
    gl::BindVertexArray(0);
    g.drawable = true;
    if (mesh.releasedAfterUpload())
        mesh.ReleaseArrays();
    return &g;
}

GLuint GlRenderer::Impl::Upload2D(Texture2D& texture)
{
    if (texture.width() <= 0 || texture.height() <= 0)
        return 0;
    auto [it, added] = textures.try_emplace(texture.assetId());
    GpuTexture& g = it->second;
    if (added)
        gl::GenTextures(1, &g.id);
    if (!g.paramsSet || g.filter != texture.filterMode || g.wrap != texture.wrapMode) {
        SetSampling(g.id, texture.filterMode, texture.wrapMode);
        g.filter = texture.filterMode;
        g.wrap = texture.wrapMode;
        g.paramsSet = true;
    }
    if (g.version != texture.appliedVersion()) {
        gl::BindTexture(GL_TEXTURE_2D, g.id);
        gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        const Texture2D::Region& r = texture.pendingRegion();
        // A picture kept as its alpha that the game has since written is given all its channels again.
        if (added || g.alphaOnly) {
            const std::vector<Color32>& pixels = texture.pixels32();
            // A picture from a file that is white in every pixel, differing only in its alpha (the fonts), is kept as
            // that alpha alone, a quarter of the memory, and read through the swizzle as white with that alpha: the
            // same texels, so it samples as the whole picture would.
            const bool alphaOnly = texture.reloadable() && texture.format() == Texture2D::Format::RGBA32 &&
                                   std::all_of(pixels.begin(), pixels.end(),
                                               [](const Color32& p) { return p.r == 255 && p.g == 255 && p.b == 255; });
            if (alphaOnly) {
                std::vector<uint8_t> alpha(pixels.size());
                std::transform(pixels.begin(), pixels.end(), alpha.begin(), [](const Color32& p) { return p.a; });
                gl::TexImage2D(GL_TEXTURE_2D, 0, GL_R8, texture.width(), texture.height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                               alpha.data());
            } else {
                const GLint internal = texture.format() == Texture2D::Format::RGB24 ? GL_RGB8 : GL_RGBA8;
                gl::TexImage2D(GL_TEXTURE_2D, 0, internal, texture.width(), texture.height(), 0, GL_RGBA,
                               GL_UNSIGNED_BYTE, pixels.data());
            }
            if (alphaOnly || g.alphaOnly) {
                gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, alphaOnly ? GL_ONE : GL_RED);
                gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, alphaOnly ? GL_ONE : GL_GREEN);
                gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, alphaOnly ? GL_ONE : GL_BLUE);
                gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, alphaOnly ? GL_RED : GL_ALPHA);
            }
            g.alphaOnly = alphaOnly;
            textureBytes -= g.bytes;
            g.bytes = static_cast<int64_t>(texture.width()) * texture.height() * (alphaOnly ? 1 : 4);
            textureBytes += g.bytes;
            current.texelsUploaded += static_cast<int64_t>(texture.width()) * texture.height();
            // A picture from a file is read again by whoever wants its pixels later.
            if (texture.reloadable() || texture.releasedAfterUpload())
                texture.ReleasePixels();
        } else if (!r.empty()) {
            // Only the written box: fog and mini maps change a few cells at a time.
            gl::PixelStorei(GL_UNPACK_ROW_LENGTH, texture.width());
            gl::PixelStorei(GL_UNPACK_SKIP_PIXELS, r.x);
            gl::PixelStorei(GL_UNPACK_SKIP_ROWS, r.y);
            gl::TexSubImage2D(GL_TEXTURE_2D, 0, r.x, r.y, r.width, r.height, GL_RGBA, GL_UNSIGNED_BYTE,
                              texture.pixels32().data());
            gl::PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            gl::PixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
            gl::PixelStorei(GL_UNPACK_SKIP_ROWS, 0);
            current.texelsUploaded += static_cast<int64_t>(r.width) * r.height;
            if (texture.releasedAfterUpload())
                texture.ReleasePixels();
        }
        texture.ClearPendingRegion();
        g.version = texture.appliedVersion();
    }
    return g.id;
}

void GlRenderer::Impl::DestroyTarget(GpuTarget& t)
{
    if (t.fbo)
        gl::DeleteFramebuffers(1, &t.fbo);
    if (t.color)
        gl::DeleteTextures(1, &t.color);
    if (t.depth)
        gl::DeleteRenderbuffers(1, &t.depth);
    t = GpuTarget();
}

bool GlRenderer::Impl::CreateTarget(GpuTarget& t, int width, int height, GLenum colorFormat, int depthBits)
{
    // Targets are also made while a camera draws (a material reads one for the first time): leave its state as it was.
    GLint previousFbo = 0;
    GLint scissor = 0;
    gl::GetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previousFbo);
    gl::GetIntegerv(GL_SCISSOR_TEST, &scissor);
    gl::Disable(GL_SCISSOR_TEST);
    t.width = width;
    t.height = height;
    gl::GenTextures(1, &t.color);
    SetSampling(t.color, t.filter, t.wrap);
    t.paramsSet = true;
    gl::TexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(colorFormat), width, height, 0,
                   colorFormat == GL_RGB565 ? GL_RGB : GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    gl::GenFramebuffers(1, &t.fbo);
    gl::BindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    if (depthBits > 0) {
        gl::GenRenderbuffers(1, &t.depth);
        gl::BindRenderbuffer(GL_RENDERBUFFER, t.depth);
        gl::RenderbufferStorage(GL_RENDERBUFFER, depthBits <= 16 ? GL_DEPTH_COMPONENT16 : GL_DEPTH_COMPONENT24, width,
                                height);
        gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
    const bool complete = gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
        gl::ClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        gl::Clear(GL_COLOR_BUFFER_BIT | (depthBits > 0 ? GL_DEPTH_BUFFER_BIT : 0));
    } else {
        Log("Renderer: a " + std::to_string(width) + "x" + std::to_string(height) + " render target is incomplete");
    }
    gl::BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFbo));
    if (scissor)
        gl::Enable(GL_SCISSOR_TEST);
    return complete;
}

GpuTarget& GlRenderer::Impl::Target(const RenderTexture& texture)
{
    GpuTarget& t = targets[texture.assetId()];
    if (t.fbo && t.releases != texture.releases())
        DestroyTarget(t);
    if (!t.fbo) {
        t.filter = texture.filterMode;
        t.wrap = texture.wrapMode;
        const GLenum format = texture.format() == RenderTexture::Format::RGB565 ? GL_RGB565 : GL_RGBA8;
        if (!CreateTarget(t, texture.width(), texture.height(), format, texture.depth()))
            DestroyTarget(t);
        t.releases = texture.releases();
    }
    if (t.filter != texture.filterMode || t.wrap != texture.wrapMode) {
        t.filter = texture.filterMode;
        t.wrap = texture.wrapMode;
        SetSampling(t.color, t.filter, t.wrap);
    }
    return t;
}

GLuint GlRenderer::Impl::TextureId(Texture* texture, GLuint fallback)
{
    if (!texture)
        return fallback;
    if (auto* t2 = dynamic_cast<Texture2D*>(texture)) {
        GLuint id = Upload2D(*t2);
        return id ? id : fallback;
    }
    if (auto* rt = dynamic_cast<const RenderTexture*>(texture))
        return Target(*rt).color;
    return fallback;
}

void GlRenderer::Impl::DestroyScreen()
{
    if (screenFbo && screenFbo != resolvedFbo)
        gl::DeleteFramebuffers(1, &screenFbo);
    if (resolvedFbo)
        gl::DeleteFramebuffers(1, &resolvedFbo);
    if (screenColor && screenColor != resolvedColor)
        gl::DeleteRenderbuffers(1, &screenColor);
    if (resolvedColor)
        gl::DeleteTextures(1, &resolvedColor);
    if (screenDepth)
        gl::DeleteRenderbuffers(1, &screenDepth);
    screenFbo = screenColor = screenDepth = resolvedFbo = resolvedColor = 0;
    screenWidth = screenHeight = 0;
    screenSamples = -1;
}

void GlRenderer::Impl::EnsureScreen(int width, int height, int samples)
{
    samples = std::clamp(samples, 0, maxSamples);
    if (width == screenWidth && height == screenHeight && samples == screenSamples)
        return;
    DestroyScreen();
    screenWidth = width;
    screenHeight = height;
    screenSamples = samples;

    gl::GenTextures(1, &resolvedColor);
    SetSampling(resolvedColor, Texture::Filter::Point, Texture::Wrap::Clamp);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    gl::GenFramebuffers(1, &resolvedFbo);
    gl::BindFramebuffer(GL_FRAMEBUFFER, resolvedFbo);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolvedColor, 0);

    if (samples > 0) {
        gl::GenFramebuffers(1, &screenFbo);
        gl::BindFramebuffer(GL_FRAMEBUFFER, screenFbo);
        gl::GenRenderbuffers(1, &screenColor);
        gl::BindRenderbuffer(GL_RENDERBUFFER, screenColor);
        gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, screenColor);
    } else {
        screenFbo = resolvedFbo;
        screenColor = resolvedColor;
    }
    gl::GenRenderbuffers(1, &screenDepth);
    gl::BindRenderbuffer(GL_RENDERBUFFER, screenDepth);
    if (samples > 0)
        gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    else
        gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, screenDepth);
    if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log("Renderer: the screen picture is incomplete");
    screenClearedFrame = -1;
}

void GlRenderer::Impl::LookAtWindow()
{
    // A frame goes straight into the window only where its buffers are the picture's: 8-bit colours, 24-bit depth.
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    GLint buffer = GL_BACK;
    gl::GetIntegerv(GL_DRAW_BUFFER, &buffer);
    windowBuffer = static_cast<GLenum>(buffer);
    const GLenum colour = windowBuffer == GL_FRONT || windowBuffer == GL_FRONT_LEFT ? GL_FRONT_LEFT : GL_BACK_LEFT;
    auto param = [](GLenum attachment, GLenum name) {
        GLint value = 0;
        gl::GetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, name, &value);
        return value;
    };
    windowFits = param(colour, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE) != GL_NONE &&
                 param(colour, GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE) == 8 &&
                 param(colour, GL_FRAMEBUFFER_ATTACHMENT_GREEN_SIZE) == 8 &&
                 param(colour, GL_FRAMEBUFFER_ATTACHMENT_BLUE_SIZE) == 8 &&
                 param(GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE) != GL_NONE &&
                 param(GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE) == 24;
    while (gl::GetError() != GL_NO_ERROR) {
    }
}

bool GlRenderer::Impl::ToWindow() const
{
    const int samples = std::clamp(software ? 0 : Application::msaaSamples(), 0, maxSamples);
    return windowFits && !drawOffScreen && samples == 0 && windowWidth == Screen::width() &&
           windowHeight == Screen::height();
}

void GlRenderer::Impl::BindScreen()
{
    if (!frameOpen) {
        toWindow = ToWindow();
        frameOpen = true;
    }
    int* cleared = &windowClearedFrame;
    if (toWindow) {
        gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    } else {
        EnsureScreen(Screen::width(), Screen::height(), software ? 0 : Application::msaaSamples());
        gl::BindFramebuffer(GL_FRAMEBUFFER, screenFbo);
        cleared = &screenClearedFrame;
        pictureUsedFrame = Time::frameCount();
    }
    // Whatever no camera covers this frame shows black, not an older frame.
    if (*cleared != Time::frameCount()) {
        gl::Disable(GL_SCISSOR_TEST);
        gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        gl::DepthMask(GL_TRUE);
        gl::ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        *cleared = Time::frameCount();
    }
}

void GlRenderer::Impl::UploadInstances(const DrawList::Instance* data, size_t count)
{
    gl::BindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const size_t bytes = count * sizeof(DrawList::Instance);
    // A fresh store each time, so the driver need not wait for the draws of the last camera.
    size_t store = 4096;
    while (store < bytes)
        store *= 2;
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(store), nullptr, GL_STREAM_DRAW);
    if (bytes)
        gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

void GlRenderer::Impl::ForgetBound()
{
    bound = Bound();
    ++cameraDraws;
}

void GlRenderer::Impl::ActiveUnit(GLenum unit)
{
    if (bound.unit == unit)
        return;
    gl::ActiveTexture(unit);
    bound.unit = unit;
}

void GlRenderer::Impl::BindInstances(size_t firstInstance)
{
    gl::BindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const size_t base = firstInstance * sizeof(DrawList::Instance);
    for (GLuint i = 0; i < 5; ++i)
        gl::VertexAttribPointer(kInstanceLocation + i, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                                reinterpret_cast<const void*>(base + i * sizeof(Vector4)));
}

void GlRenderer::Impl::Draw(const DrawList::Batch& batch, const Matrix4& viewProjection)
{
    GpuMesh* mesh = Upload(*batch.mesh);
    if (!mesh || mesh->indexCount == 0)
        return;
    const Material& material = *batch.material;
    const Shader& shader = material.shader();
    auto pit = programs.find(&shader);
    if (pit == programs.end()) {
        std::string error;
        BuildProgram(shader, error);
        bound.program = nullptr; // building it made it current
        pit = programs.find(&shader);
    }
    if (pit->second.id == 0)
        return;
    Program& program = pit->second;
    if (bound.program != &program) {
        gl::UseProgram(program.id);
        bound.program = &program;
    }
    if (program.drawnFor != cameraDraws) {
        program.drawnFor = cameraDraws;
        program.textureSTs.assign(shader.textureIds.size(), Vector4(std::numeric_limits<float>::quiet_NaN()));
        program.floatValues.assign(shader.floatIds.size(), std::numeric_limits<float>::quiet_NaN());
        gl::UniformMatrix4fv(program.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        if (program.direction >= 0)
            gl::Uniform2f(program.direction, 0.0f, 0.0f);
    }

    if (const int blend = batch.transparent ? 1 : 0; bound.blend != blend) {
        if (batch.transparent) {
            gl::Enable(GL_BLEND);
            gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            gl::DepthMask(GL_FALSE);
        } else {
            gl::Disable(GL_BLEND);
            gl::DepthMask(GL_TRUE);
        }
        bound.blend = blend;
    }
    if (const int cull = material.cullBackFaces ? 1 : 0; bound.cull != cull) {
        if (material.cullBackFaces)
            gl::Enable(GL_CULL_FACE);
        else
            gl::Disable(GL_CULL_FACE);
        bound.cull = cull;
    }

    SetScissor(batch.clipped ? batch.clip : cameraScissor);
    if (bound.textures.size() < shader.textureIds.size())
        bound.textures.resize(shader.textureIds.size(), ~0u);
    for (size_t i = 0; i < shader.textureIds.size(); ++i) {
        const int property = shader.textureIds[i];
        const TextureSlot* slot = material.textureSlot(property);
        Texture* texture = slot ? slot->texture.get() : nullptr;
        if (!texture && property == Material::kMainTex)
            texture = batch.mainTexture;
        const GLenum unit = GL_TEXTURE0 + static_cast<GLenum>(i);
        ActiveUnit(unit);
        // An upload binds the texture it uploads to the active unit: the one wanted here.
        const GLuint id = TextureId(texture, program.overlay[i] ? clear : white);
        if (bound.textures[i] != id) {
            gl::BindTexture(GL_TEXTURE_2D, id);
            bound.textures[i] = id;
        }
        const Vector4 st = slot ? Vector4(slot->scale, slot->offset) : Vector4(1.0f, 1.0f, 0.0f, 0.0f);
        if (!(program.textureSTs[i] == st)) {
            gl::Uniform4f(program.textureST[i], st.x, st.y, st.z, st.w);
            program.textureSTs[i] = st;
        }
    }
    ActiveUnit(GL_TEXTURE0);
    for (size_t i = 0; i < shader.floatIds.size(); ++i)
        if (const float f = material.GetFloat(shader.floatIds[i]); !(program.floatValues[i] == f)) {
            gl::Uniform1f(program.floats[i], f);
            program.floatValues[i] = f;
        }

    gl::BindVertexArray(mesh->vao);
    for (int a = 1; a < 4; ++a)
        if (!mesh->present[a] && !bound.defaults[a]) {
            if (a == 3)
                gl::VertexAttrib4f(3, 1.0f, 1.0f, 1.0f, 1.0f); // no colours draw as white
            else
                gl::VertexAttrib2f(static_cast<GLuint>(a), 0.0f, 0.0f);
            bound.defaults[a] = true;
        } else if (mesh->present[a]) {
            bound.defaults[a] = false; // a draw from an array leaves the attribute's own value undefined
        }
    // The arrays' pointers are the vertex array's own, kept from the last draw of the mesh.
    if (mesh->instanceFirst != batch.first) {
        BindInstances(batch.first);
        mesh->instanceFirst = batch.first;
    }
    gl::DrawElementsInstanced(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                              static_cast<GLsizei>(batch.count));
    gl::BindVertexArray(0);
    list->MarkDrawn(batch, Time::frameCount());
    ++current.batches;
    current.instances += static_cast<int>(batch.count);
    current.vertices += mesh->vertexCount * static_cast<int64_t>(batch.count);
}

void GlRenderer::Impl::SetScissor(const Camera::PixelBox& box)
{
    if (box == scissor)
        return;
    scissor = box;
    gl::Scissor(box.x, box.y, box.width, box.height);
}

void GlRenderer::Impl::Blur(GpuTarget& target, const ImageBlur& blur)
{
    if (blurTemp.width != target.width || blurTemp.height != target.height) {
        DestroyTarget(blurTemp);
        blurTemp.filter = Texture::Filter::Bilinear;
        CreateTarget(blurTemp, target.width, target.height, GL_RGBA8, 0);
    }
    const Program& program = programs.at(Shader::Find("Hidden/Blur"));
    GpuMesh* quad = Upload(*fullScreenQuad);
    if (!quad)
        return;
    const DrawList::Instance identity{Matrix4(1.0f), Vector4(1.0f)};
    UploadInstances(&identity, 1);
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_BLEND);
    gl::Disable(GL_CULL_FACE);
    gl::Disable(GL_SCISSOR_TEST);
    gl::UseProgram(program.id);
    const Matrix4 none(1.0f);
    gl::UniformMatrix4fv(program.viewProjection, 1, GL_FALSE, glm::value_ptr(none));
    gl::Uniform4f(program.textureST[0], 1.0f, 1.0f, 0.0f, 0.0f);
    gl::Uniform1f(program.floats[0], blur.radius);
    gl::Uniform2f(program.texel, 1.0f / static_cast<float>(target.width), 1.0f / static_cast<float>(target.height));
    gl::Viewport(0, 0, target.width, target.height);
    gl::BindVertexArray(quad->vao);
    gl::VertexAttrib2f(2, 0.0f, 0.0f);
    gl::VertexAttrib4f(3, 1.0f, 1.0f, 1.0f, 1.0f);
    BindInstances(0);
    quad->instanceFirst = 0;
    gl::ActiveTexture(GL_TEXTURE0);
    for (int pass = 0; pass < std::max(1, blur.iterations); ++pass) {
        // Across into the spare picture, then down back into the target.
        gl::BindFramebuffer(GL_FRAMEBUFFER, blurTemp.fbo);
        gl::BindTexture(GL_TEXTURE_2D, target.color);
        gl::Uniform2f(program.direction, 1.0f, 0.0f);
        gl::DrawElementsInstanced(GL_TRIANGLES, quad->indexCount, GL_UNSIGNED_INT, nullptr, 1);
        gl::BindFramebuffer(GL_FRAMEBUFFER, target.fbo);
        gl::BindTexture(GL_TEXTURE_2D, blurTemp.color);
        gl::Uniform2f(program.direction, 0.0f, 1.0f);
        gl::DrawElementsInstanced(GL_TRIANGLES, quad->indexCount, GL_UNSIGNED_INT, nullptr, 1);
    }
    gl::BindVertexArray(0);
}

// --- GlRenderer -----------------------------------------------------------------------------------------------------

std::unique_ptr<GlRenderer> GlRenderer::Create(void* (*lookup)(const char* name))
{
    std::string missing;
    if (!gl::Load(lookup, &missing)) {
        Log("Renderer: OpenGL lacks " + missing);
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    std::string error;
    if (!impl->Init(error)) {
        Log("Renderer: " + error);
        return nullptr;
    }
    const char* version = reinterpret_cast<const char*>(gl::GetString(GL_VERSION));
    const char* device = reinterpret_cast<const char*>(gl::GetString(GL_RENDERER));
    const std::string deviceName = device ? device : "?";
    for (const char* rasteriser : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"})
        if (deviceName.find(rasteriser) != std::string::npos)
            impl->software = true;
    Log(std::string("Renderer: OpenGL ") + (version ? version : "?") + " on " + deviceName +
        (impl->software ? ", drawn without multisampling" : "") +
        (impl->windowFits ? "" : ", through a picture of its own (the window lacks 8-bit colour or 24-bit depth)"));
    return std::unique_ptr<GlRenderer>(new GlRenderer(std::move(impl)));
}

GlRenderer::GlRenderer(std::unique_ptr<Impl> i) : impl(std::move(i)) {}

bool GlRenderer::software() const
{
    return impl->software;
}
GlRenderer::~GlRenderer() = default;

void GlRenderer::RenderCamera(Camera& camera)
{
    Impl& d = *impl;
    ++camera.renderCount;
    GpuTarget* target = nullptr;
    if (camera.targetTexture) {
        ++camera.targetTexture->renderCount;
        target = &d.Target(*camera.targetTexture);
        if (!target->fbo)
            return;
        gl::BindFramebuffer(GL_FRAMEBUFFER, target->fbo);
    } else if (d.countOverdraw) {
        if (!d.counter.Bind(Screen::width(), Screen::height(), !d.countedFrame))
            return;
        d.countedFrame = true;
    } else {
        d.BindScreen();
        d.screenDrawn = true;
    }
    ++d.current.cameras;

    const Camera::PixelBox view = camera.viewportPixels();
    d.cameraScissor = camera.scissorPixels();
    if (d.cameraScissor.empty())
        return;
    gl::Viewport(view.x, view.y, view.width, view.height);
    d.scissor = d.cameraScissor;
    gl::Scissor(d.scissor.x, d.scissor.y, d.scissor.width, d.scissor.height);
    gl::Enable(GL_SCISSOR_TEST);
    gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl::DepthMask(GL_TRUE);
    switch (camera.clearFlags) {
    case Camera::ClearFlags::SolidColor: {
        const Color c = camera.backgroundColor;
        gl::ClearColor(c.r, c.g, c.b, c.a);
        gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    }
    case Camera::ClearFlags::Depth:
        gl::Clear(GL_DEPTH_BUFFER_BIT);
        break;
    case Camera::ClearFlags::Nothing:
        break;
    }

    d.list->Build(camera);
    d.current.culled += d.list->stats().culled;
    d.UploadInstances(d.list->instances().data(), d.list->instances().size());
    gl::Enable(GL_DEPTH_TEST);
    const bool counted = !target && d.countOverdraw;
    if (counted)
        d.counter.Begin();
    const Matrix4& viewProjection = d.list->viewProjection();
    d.ForgetBound();
    for (const DrawList::Batch& batch : d.list->batches())
        d.Draw(batch, viewProjection);
    if (counted)
        d.counter.End();
    gl::Disable(GL_SCISSOR_TEST);
    gl::DepthMask(GL_TRUE);

    if (target) {
        auto* blur = camera.GetComponent<ImageBlur>();
        if (blur && blur->isActiveAndEnabled())
            d.Blur(*target, *blur);
    }
}

void GlRenderer::EndFrame()
{
    Impl& d = *impl;
    const bool counted = d.countedFrame;
    if (counted) {
        d.current.overdraw = d.counter.Read();
        d.countedFrame = false;
    }
    if (!d.screenDrawn && !counted) {
        // No screen camera: the frame is black.
        d.BindScreen();
        gl::Disable(GL_SCISSOR_TEST);
        gl::ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    if (d.frameOpen) {
        if (!d.toWindow && d.screenFbo != d.resolvedFbo) {
            gl::BindFramebuffer(GL_READ_FRAMEBUFFER, d.screenFbo);
            gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, d.resolvedFbo);
            gl::BlitFramebuffer(0, 0, d.screenWidth, d.screenHeight, 0, 0, d.screenWidth, d.screenHeight,
                                GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
        d.lastToWindow = d.toWindow;
        d.shownWidth = d.windowWidth;
        d.shownHeight = d.windowHeight;
        // The picture's memory goes once frames have gone straight to the window for a while.
        if (d.toWindow && d.screenFbo && Time::frameCount() - d.pictureUsedFrame > kPictureKeptFrames)
            d.DestroyScreen();
    }
    d.frameOpen = false;
    d.screenDrawn = false;
    d.last = d.current;
    d.current = FrameStats();
}

void GlRenderer::SetWindowSize(int width, int height)
{
    impl->windowWidth = width;
    impl->windowHeight = height;
}

void GlRenderer::SetDrawOffScreen(bool on)
{
    impl->drawOffScreen = on;
}

bool GlRenderer::drewToWindow() const
{
    return impl->lastToWindow;
}

bool GlRenderer::keepsLastFrame() const
{
    return !impl->lastToWindow && impl->resolvedFbo;
}

void GlRenderer::Present(int width, int height)
{
    Impl& d = *impl;
    if (d.lastToWindow || !d.resolvedFbo || width <= 0 || height <= 0)
        return;
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, d.resolvedFbo);
    gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    const bool same = width == d.screenWidth && height == d.screenHeight;
    gl::BlitFramebuffer(0, 0, d.screenWidth, d.screenHeight, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                        same ? GL_NEAREST : GL_LINEAR);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
}

Image GlRenderer::ReadScreen()
{
    Impl& d = *impl;
    if (d.lastToWindow)
        return ReadFramebuffer(0, d.shownWidth, d.shownHeight, d.windowBuffer);
    return ReadFramebuffer(d.resolvedFbo, d.screenWidth, d.screenHeight);
}

Image GlRenderer::ReadTexture(const RenderTexture& texture)
{
    auto it = impl->targets.find(texture.assetId());
    if (it == impl->targets.end() || !it->second.fbo)
        return Image();
    return ReadFramebuffer(it->second.fbo, it->second.width, it->second.height);
}

void GlRenderer::Finish()
{
    gl::Finish();
}

void GlRenderer::SetCountOverdraw(bool on)
{
    impl->countOverdraw = on;
    // Counting is a measurement's, now and then: its screen-sized depth and stencil are not kept between counts.
    if (!on)
        impl->counter.Release();
}

int64_t GlRenderer::textureBytes() const
{
    return impl->textureBytes;
}

const GlRenderer::FrameStats& GlRenderer::lastFrame() const
{
    return impl->last;
}
const DrawList& GlRenderer::lastDrawList() const
{
    return *impl->list;
}

} // namespace platform
