/*
 * Draws frames with OpenGL: camera passes and the overlay go into an offscreen screen framebuffer,
 * which is then blitted to the window or read back, and passes or single meshes can also go into
 * render textures. BeginFrame comes first, as it empties the bin of retired names, uploads the
 * frame's triangles and readies the screen; passes, the overlay and EndFrame follow. Textures and
 * meshes carry their GL copies in backendData, and version numbers decide when these are uploaded
 * again. GL state is shared throughout, so helpers that bind their own framebuffers or programs
 * run before a target is set up.
 */
#include "engine/render/gl/gl_backend.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <set>
#include <unordered_set>

#include "engine/core/log.h"
#include "engine/render/effect_materials.h"
#include "engine/render/gl/gl_shaders.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_materials.h"
#include "engine/render/texture.h"

namespace engine {

static_assert(sizeof(Color32) == 4, "Color32 is read straight from GL as RGBA bytes");

namespace {

// GL names owned by one backend for a texture or mesh (kept in its backendData). When the
// texture or mesh goes, the names go to the backend's bin, emptied at the next frame; when the
// backend goes first, it frees them itself.
struct GpuResource {
  // Null once the names were freed or retired; the destructors then do nothing. Resource also
  // compares it with its own bin to tell whether a copy belongs to this backend.
  struct Bin* bin = nullptr;
  virtual ~GpuResource();
  virtual void Free() = 0;  // deletes the names now (context current)
  virtual void Retire() = 0;  // hands the names to the bin
};

// Deleting GL names needs the context current, which a texture's or mesh's destructor cannot count
// on, so names wait here until Empty runs at the start of a frame or in ~Impl. `live` holds the
// resources that still own their names, so that ~Impl can free those whose texture or mesh
// outlives the backend.
struct Bin {
  std::vector<GLuint> textures, framebuffers, renderbuffers, buffers, vertexArrays;
  std::unordered_set<GpuResource*> live;
  void Empty() {
    if (!textures.empty()) glDeleteTextures(static_cast<GLsizei>(textures.size()), textures.data());
    if (!framebuffers.empty()) glDeleteFramebuffers(static_cast<GLsizei>(framebuffers.size()), framebuffers.data());
    if (!renderbuffers.empty())
      glDeleteRenderbuffers(static_cast<GLsizei>(renderbuffers.size()), renderbuffers.data());
    if (!buffers.empty()) glDeleteBuffers(static_cast<GLsizei>(buffers.size()), buffers.data());
    if (!vertexArrays.empty()) glDeleteVertexArrays(static_cast<GLsizei>(vertexArrays.size()), vertexArrays.data());
    textures.clear();
    framebuffers.clear();
    renderbuffers.clear();
    buffers.clear();
    vertexArrays.clear();
  }
};

// Retire cannot be called from here: by the time a base destructor runs, the derived part is gone
// and the virtual call would not reach it. So each derived destructor calls Retire itself.
GpuResource::~GpuResource() = default;

// Zeroing the name after handing it over makes a second call do nothing, so no name gets into the
// bin twice.
void Put(std::vector<GLuint>& to, GLuint& name) {
  if (name) to.push_back(name);
  name = 0;
}
// Takes a plain function pointer, which the captureless lambdas passed by the Free methods convert
// to. The name is zeroed so that it cannot be deleted twice.
void Delete(void (*fn)(GLsizei, const GLuint*), GLuint& name) {
  if (name) fn(1, &name);
  name = 0;
}

// What a framebuffer's depth and stencil hold, so that clears no draw reads are not done.
struct DepthState {
  // Three states occur: far and owed (a clear was asked for but not done), far and not owed
  // (really cleared), and neither (depth may have been written). Not far yet owed must not occur;
  // BeginTarget keeps to this by paying the clear before it sets far to false.
  bool far = true;     // every depth is the far plane (as cleared), nothing written since
  bool owed = false;   // that clear is owed: the buffer itself may still hold older values
};

struct GpuTexture final : GpuResource {
  GLuint tex = 0, fbo = 0, depthStencil = 0;
  DepthState depth;
  bool fetchArmed = false;  // this backend has set the texture's pending fetch
  // The texture box-blurred over `radius` texels (the blur and soft-shadow effects), made
  // again when the texture or its sampling changes; `across` holds the first, sideways pass.
  struct Blurred {
    // FindBlurred turns away radii of 0 or less, so -1 never matches a request. The zero size
    // below makes PrepareBlur allocate storage for a new entry.
    float radius = -1;
    int width = 0, height = 0;
    // The source's version, filter and wrap when this copy was made; a difference in any of the
    // three makes PrepareBlur draw both passes again.
    uint64_t version = 0;
    FilterMode filter = FilterMode::Bilinear;
    TextureWrapMode wrap = TextureWrapMode::Repeat;
    GLuint tex = 0, fbo = 0, across = 0, acrossFbo = 0;
  };
  // Oldest made first; PrepareBlur drops the front one when it is full. Adding or dropping an
  // entry moves the others, so a pointer from FindBlurred must not be kept across a PrepareBlur.
  std::vector<Blurred> blurred;  // the last few radii drawn
  // Size, format and version as last uploaded, not the texture's current ones; BindOnActiveUnit
  // compares the two to choose between a whole upload, a partial one and none. Version 0 means
  // nothing has been uploaded yet.
  int width = 0, height = 0;
  TextureFormat format = TextureFormat::RGBA32;
  uint64_t version = 0;
  bool paramsSet = false;
  FilterMode filter = FilterMode::Bilinear;
  TextureWrapMode wrap = TextureWrapMode::Repeat;
  ~GpuTexture() override {
    if (bin) Retire();
  }
  // Called from ~Impl while the texture itself lives on. Clearing `bin` keeps the later destructor
  // from retiring names into a backend that is gone. It leaves `live` alone, since ~Impl clears
  // that set itself.
  void Free() override {
    auto textures = [](GLsizei n, const GLuint* p) { glDeleteTextures(n, p); };
    auto framebuffers = [](GLsizei n, const GLuint* p) { glDeleteFramebuffers(n, p); };
    Delete(textures, tex);
    Delete(framebuffers, fbo);
    Delete([](GLsizei n, const GLuint* p) { glDeleteRenderbuffers(n, p); }, depthStencil);
    for (Blurred& b : blurred) {
      Delete(textures, b.tex);
      Delete(textures, b.across);
      Delete(framebuffers, b.fbo);
      Delete(framebuffers, b.acrossFbo);
    }
    blurred.clear();
    bin = nullptr;
  }
  // Must take this object out of `live`, or ~Impl would later call Free on a destroyed resource.
  void Retire() override {
    Put(bin->textures, tex);
    Put(bin->framebuffers, fbo);
    Put(bin->renderbuffers, depthStencil);
    for (Blurred& b : blurred) {
      Put(bin->textures, b.tex);
      Put(bin->textures, b.across);
      Put(bin->framebuffers, b.fbo);
      Put(bin->framebuffers, b.acrossFbo);
    }
    blurred.clear();
    bin->live.erase(this);
    bin = nullptr;
  }
};

struct GpuMesh final : GpuResource {
  GLuint vao = 0, vbo = 0, ebo = 0;
  GLuint skinVbo = 0;  // bone indices and weights, for meshes that have them
  uint64_t version = 0;
  struct Range {
    // The submesh's place in the one index buffer that MeshFor joins all submeshes into, counted
    // in indices; draws multiply `first` by 4 to get a byte offset.
    uint32_t first = 0, count = 0;
  };
  std::vector<Range> subMeshes;
  ~GpuMesh() override {
    if (bin) Retire();
  }
  void Free() override {
    Delete([](GLsizei n, const GLuint* p) { glDeleteVertexArrays(n, p); }, vao);
    Delete([](GLsizei n, const GLuint* p) { glDeleteBuffers(n, p); }, vbo);
    Delete([](GLsizei n, const GLuint* p) { glDeleteBuffers(n, p); }, ebo);
    Delete([](GLsizei n, const GLuint* p) { glDeleteBuffers(n, p); }, skinVbo);
    bin = nullptr;
  }
  void Retire() override {
    Put(bin->vertexArrays, vao);
    Put(bin->buffers, vbo);
    Put(bin->buffers, ebo);
    Put(bin->buffers, skinVbo);
    bin->live.erase(this);
    bin = nullptr;
  }
};

// Uploaded as raw memory: MeshFor hands GL the offset of each field, so a changed field type or
// component count needs its glVertexAttribPointer call changed too.
struct MeshVertex {
  Vector3 position;
  Vector2 uv;
  Color color;
  Vector3 normal;
};

// Bone indices (as floats: exact far past any palette) and weights.
struct SkinVertex {
  float joints[4];
  float weights[4];
};

// A location of -1 means the linked program has no such uniform. GL ignores glUniform calls on -1,
// so most setters need no check for what a given program uses.
struct ProgramInfo {
  GLuint id = 0;
  GLint mvp = -1, texture = -1, tint = -1, cutoff = -1, normalMatrix = -1, ambient = -1, lightColor = -1,
        lightDirection = -1, mask = -1, params = -1, texel = -1, step = -1, model = -1, lightCount = -1,
        lightPosition = -1, lightRange = -1, emission = -1, uvOffset = -1, invViewProj = -1, skyTop = -1,
        skyHorizon = -1, skyBottom = -1, joints = -1, jointCount = -1;
};

// Returns 0 on failure with the compiler's log in `error`. The log is read into one byte less than
// the buffer, so the text stays terminated.
GLuint Compile(GLenum kind, const char* src, const char* name, std::string& error) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char buf[1024] = {};
    glGetShaderInfoLog(s, sizeof buf - 1, nullptr, buf);
    error = std::string("shader ") + name + (kind == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
            " does not compile: " + buf;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// `vertex` replaces the program's own vertex shader when given (its skinned form).
bool Link(const glsl::ProgramSource& src, ProgramInfo& out, std::string& error, const char* vertex = nullptr) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vertex ? vertex : src.vertex, src.name, error);
  if (!vs) return false;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, src.fragment, src.name, error);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // After linking, the program holds the shaders: deleting them here only marks them, and GL frees
  // them together with the program. This also covers the failure path below, where deleting the
  // program releases both.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char buf[1024] = {};
    glGetProgramInfoLog(p, sizeof buf - 1, nullptr, buf);
    error = std::string("shader ") + src.name + " does not link: " + buf;
    glDeleteProgram(p);
    return false;
  }
  // Filled in only after a successful link, so on failure `out.id` stays 0 and ~Impl has nothing
  // to delete for it.
  out.id = p;
  out.mvp = glGetUniformLocation(p, "u_mvp");
  out.texture = glGetUniformLocation(p, "u_texture");
  out.tint = glGetUniformLocation(p, "u_tint");
  out.cutoff = glGetUniformLocation(p, "u_cutoff");
  out.normalMatrix = glGetUniformLocation(p, "u_normalMatrix");
  out.ambient = glGetUniformLocation(p, "u_ambient");
  out.lightColor = glGetUniformLocation(p, "u_lightColor");
  out.lightDirection = glGetUniformLocation(p, "u_lightDirection");
  out.mask = glGetUniformLocation(p, "u_mask");
  out.params = glGetUniformLocation(p, "u_params");
  out.texel = glGetUniformLocation(p, "u_texel");
  out.step = glGetUniformLocation(p, "u_step");
  out.model = glGetUniformLocation(p, "u_model");
  out.lightCount = glGetUniformLocation(p, "u_lightCount");
  out.lightPosition = glGetUniformLocation(p, "u_lightPosition");
  out.lightRange = glGetUniformLocation(p, "u_lightRange");
  out.emission = glGetUniformLocation(p, "u_emission");
  out.uvOffset = glGetUniformLocation(p, "u_uvOffset");
  out.invViewProj = glGetUniformLocation(p, "u_invViewProj");
  out.skyTop = glGetUniformLocation(p, "u_skyTop");
  out.skyHorizon = glGetUniformLocation(p, "u_skyHorizon");
  out.skyBottom = glGetUniformLocation(p, "u_skyBottom");
  out.joints = glGetUniformLocation(p, "u_joints");
  out.jointCount = glGetUniformLocation(p, "u_jointCount");
  return true;
}

std::string Hex(GLenum e) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%04x", static_cast<unsigned>(e));
  return buf;
}

// Modes other than Point sample linearly. Neither answer uses mipmaps, because uploads fill level
// 0 only and GL treats a texture with a mipmapping filter and missing levels as incomplete.
GLint MinFilter(FilterMode m) { return m == FilterMode::Point ? GL_NEAREST : GL_LINEAR; }

// Position and size are rounded separately, halves away from zero: x 0.5 with width 99.5 becomes x
// 1 with width 100.
RectInt Rounded(const Rect& r) {
  return {static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)),
          static_cast<int>(std::lround(r.width)), static_cast<int>(std::lround(r.height))};
}

// Pixels to clip space with every z at 0 (overlay items are flat).
Matrix4x4 PixelProjection(int w, int h) {
  // Indexed by column, then row. Pixel x maps to 2x / w - 1, so with w = 200, x = 50 gives -0.5
  // and x = 200 gives 1. The third column stays zero, which drops z, and sizes below 1 count as 1
  // to avoid dividing by zero.
  Matrix4x4 m(0.0f);
  m[0][0] = 2.0f / static_cast<float>(std::max(1, w));
  m[1][1] = 2.0f / static_cast<float>(std::max(1, h));
  m[3][0] = -1.0f;
  m[3][1] = -1.0f;
  m[3][3] = 1.0f;
  return m;
}
}  // namespace

// --- the backend --------------------------------------------------------------------------------

struct GLRenderBackend::Impl {
  // Resources point at this bin by address, and that address is also how Resource recognises its
  // own copies, so Impl must not move; it stays put behind the backend's unique_ptr.
  Bin bin;
  // Pending fetches hold it weakly: once the backend is gone they fetch nothing.
  std::shared_ptr<bool> token = std::make_shared<bool>(true);
  // Indexed by glsl::Program, as is skinnedPrograms below, so one enumerator finds both forms of a
  // program.
  std::array<ProgramInfo, static_cast<size_t>(glsl::Program::Count)> programs{};
  // The same programs drawing meshes skinned by joints (id 0 for those that draw no meshes).
  std::array<ProgramInfo, static_cast<size_t>(glsl::Program::Count)> skinnedPrograms{};
  bool skinsOnGpu = true;
  // One white texel, bound wherever a texture or mask has no pixels. Multiplying by white changes
  // nothing, so the shaders need no special case.
  GLuint white = 0;
  GLuint frameVao = 0, frameVbo = 0, frameEbo = 0;
  GLuint emptyVao = 0;  // for draws that make their vertices in the shader
  // The screen: colour plus depth and stencil.
  GLuint screenFbo = 0, screenColor = 0, screenDepth = 0;
  int screenW = 0, screenH = 0;
  DepthState screenDepthState;
  // The screen is black (depth far), nothing drawn since it was cleared: a frame that draws
  // nothing there need not clear it again.
  bool screenClean = false;
  bool mirrorClamp = false;
  std::set<std::string, std::less<>> unknownShaders;
  bool loggedIncomplete = false;
  std::set<GLenum> loggedErrors;
  // Used by UploadFrame just for frames with indices out of range; kept as members so that their
  // memory is reused.
  std::vector<RenderVertex> scratchVerts;
  std::vector<uint32_t> scratchIdx;

  struct Target {
    GLuint fbo = 0;
    int width = 0, height = 0;
    DepthState* depth = nullptr;  // null: the framebuffer has no depth
    Matrix4x4 viewProj{1.0f};
    RectInt scissor;
    // Lets items in a row that share a mask set use one stencil fill. Sets used in the order 0, 1,
    // 0 cost three fills, as the stencil holds one set at a time.
    int stencilSet = -1;  // the mask set the stencil holds for this target, -1 none
  };

  // Needs the context current. Live resources are freed first, since their textures and meshes may
  // outlive the backend; then the bin gives up what had been retired. It also runs after a failed
  // Init, where names not yet made are 0, which GL's delete calls ignore.
  ~Impl() {
    std::vector<GpuResource*> live(bin.live.begin(), bin.live.end());
    for (GpuResource* r : live) r->Free();
    bin.live.clear();
    bin.Empty();
    for (auto& p : programs)
      if (p.id) glDeleteProgram(p.id);
    for (auto& p : skinnedPrograms)
      if (p.id) glDeleteProgram(p.id);
    glDeleteTextures(1, &white);
    glDeleteVertexArrays(1, &frameVao);
    glDeleteVertexArrays(1, &emptyVao);
    glDeleteBuffers(1, &frameVbo);
    glDeleteBuffers(1, &frameEbo);
    FreeScreen();
  }

  // Also forgets the size and the clean flag, so the next EnsureScreen builds a new framebuffer
  // and BeginFrame clears it.
  void FreeScreen() {
    if (screenFbo) glDeleteFramebuffers(1, &screenFbo);
    if (screenColor) glDeleteTextures(1, &screenColor);
    if (screenDepth) glDeleteRenderbuffers(1, &screenDepth);
    screenFbo = screenColor = screenDepth = 0;
    screenW = screenH = 0;
    screenClean = false;
  }

  bool Init(std::string& error) {
    for (size_t i = 0; i < programs.size(); ++i)
      if (!Link(glsl::Source(static_cast<glsl::Program>(i)), programs[i], error)) return false;
    // SkinnedVertex gives null for programs with no skinned form. Their entry keeps id 0, which
    // SkinnedProgram reads as "draw without skinning".
    for (size_t i = 0; i < skinnedPrograms.size(); ++i) {
      auto p = static_cast<glsl::Program>(i);
      if (const char* v = glsl::SkinnedVertex(p))
        if (!Link(glsl::Source(p), skinnedPrograms[i], error, v)) return false;
    }
    glGenTextures(1, &white);
    glBindTexture(GL_TEXTURE_2D, white);
    const uint8_t px[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glGenVertexArrays(1, &emptyVao);
    glGenVertexArrays(1, &frameVao);
    glGenBuffers(1, &frameVbo);
    glGenBuffers(1, &frameEbo);
    // The vertex array records the element buffer and the attribute layout bound here, so
    // UploadFrame and the draws need only bind frameVao. The layout must match RenderVertex.
    glBindVertexArray(frameVao);
    glBindBuffer(GL_ARRAY_BUFFER, frameVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, frameEbo);
    auto stride = static_cast<GLsizei>(sizeof(RenderVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(RenderVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(RenderVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(RenderVertex, color)));
    // Triangles have no normals; the lit program sees the default facing the camera.
    glVertexAttrib3f(3, 0.0f, 0.0f, -1.0f);
    glBindVertexArray(0);

    // The mirror-once wrap mode became core in OpenGL 4.4, so a 3.3 context needs the extension.
    // SetSampling falls back to plain mirroring without it.
    mirrorClamp = epoxy_gl_version() >= 44 || epoxy_has_gl_extension("GL_ARB_texture_mirror_clamp_to_edge");
    // Pixel rows are tightly packed. With GL's default alignment of 4, an R8 texture 5 texels wide
    // would be read as 8 bytes per row instead of 5, which skews the picture and runs past the
    // data.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    return true;
  }

  // --- resources ---

  template <class T>
  T* Resource(std::shared_ptr<void>& slot) {
    // The slot is untyped, so T must match what this kind of object stores: GpuTexture for
    // textures, GpuMesh for meshes. A copy whose bin is another backend's, or null because its
    // backend was destroyed, is replaced by an empty one, which its caller then fills by a fresh
    // upload.
    auto* r = static_cast<T*>(slot.get());
    if (r && r->bin == &bin) return r;
    auto fresh = std::make_shared<T>();
    fresh->bin = &bin;
    bin.live.insert(fresh.get());
    slot = fresh;  // a resource of another backend retires to its own bin
    return fresh.get();
  }

  void ApplyParams(GpuTexture& g, const Texture& t) {
    // Sampling settings belong to the GL texture, so they are set again only when they change.
    // BindOnActiveUnit clears paramsSet after a whole upload to force this. The texture must be
    // bound here.
    if (g.paramsSet && g.filter == t.filterMode && g.wrap == t.wrapMode) return;
    SetSampling(t.filterMode, t.wrapMode);
    g.filter = t.filterMode;
    g.wrap = t.wrapMode;
    g.paramsSet = true;
  }

  // Filter and wrap of the bound texture.
  void SetSampling(FilterMode filter, TextureWrapMode wrap) {
    GLint f = MinFilter(filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
    GLint w = GL_REPEAT;
    switch (wrap) {
      case TextureWrapMode::Repeat: w = GL_REPEAT; break;
      case TextureWrapMode::Clamp: w = GL_CLAMP_TO_EDGE; break;
      case TextureWrapMode::Mirror: w = GL_MIRRORED_REPEAT; break;
      case TextureWrapMode::MirrorOnce: w = mirrorClamp ? GL_MIRROR_CLAMP_TO_EDGE : GL_MIRRORED_REPEAT; break;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
  }

  // --- blurred copies ---

  // How far the item's program blurs its texture, in texels (0: not at all).
  static float BlurRadius(glsl::Program p, const Material* material) {
    if (p != glsl::Program::Blur && p != glsl::Program::SoftShadow) return 0;
    EffectParams e = EffectParams::Of(material);
    return p == glsl::Program::Blur ? static_cast<float>(e.blurIntensity) : e.shadowSize;
  }

  // The texture's blurred copy for `radius`, or 0 when none is made.
  static GpuTexture::Blurred* FindBlurred(const Texture* t, float radius) {
    // Looks up without making anything, so PrepareBlur must have run for the same texture and
    // radius; on null the callers keep the sharp texture bound. Radii are compared exactly, which
    // works because both sides get them from BlurRadius.
    if (radius <= 0 || !HasPixels(t)) return nullptr;
    auto* g = static_cast<GpuTexture*>(t->backendData.get());
    if (!g) return nullptr;
    for (GpuTexture::Blurred& b : g->blurred)
      if (b.radius == radius) return &b;
    return nullptr;
  }

  // Makes the blurred copies the items will sample up to date. Binds framebuffers and
  // programs of its own, so it runs before a pass sets up its target.
  void PrepareBlurs(const std::vector<DrawItem>& items) {
    // Takes the same items DrawItems will draw and passes over dead meshes before their data is
    // touched. Items that are not blurred have radius 0 and return at once.
    for (const DrawItem& item : items)
      if (item.kind == DrawKind::Triangles || (item.mesh && IsAlive(item.mesh)))
        PrepareBlur(item.texture, BlurRadius(ProgramFor(item), item.material));
  }

  void PrepareBlur(const Texture* t, float radius) {
    if (radius <= 0 || !HasPixels(t)) return;
    // Must come before the version test below: it brings the GL copy up to date and creates
    // backendData, which is read next.
    GLuint source = BindTexture(t);  // uploads what the CPU changed
    auto* g = static_cast<GpuTexture*>(t->backendData.get());
    GpuTexture::Blurred* b = FindBlurred(t, radius);
    if (b && b->version == t->version() && b->filter == t->filterMode && b->wrap == t->wrapMode) return;
    if (!b) {
      // Evicts the copy made first, not the one used least recently. A radius animating through 1,
      // 2, 3, 4, 5 drops the copy for 1 when 5 is made.
      constexpr size_t kKept = 4;  // radii that animate do not pile up copies
      if (g->blurred.size() >= kKept) {
        GpuTexture::Blurred& old = g->blurred.front();
        GLuint names[] = {old.tex, old.across};
        GLuint fbos[] = {old.fbo, old.acrossFbo};
        glDeleteTextures(2, names);
        glDeleteFramebuffers(2, fbos);
        g->blurred.erase(g->blurred.begin());
      }
      b = &g->blurred.emplace_back();
      b->radius = radius;
    }
    int w = t->width(), h = t->height();
    if (b->width != w || b->height != h) {
      // Gives both passes a texture and framebuffer of the source's size. Names are made once and
      // kept; a later size change only replaces the storage, and attaching the texture again is
      // harmless. The format is RGBA8 even for an R8 source.
      for (auto [tex, fbo] : {std::pair{&b->across, &b->acrossFbo}, std::pair{&b->tex, &b->fbo}}) {
        if (!*tex) glGenTextures(1, tex);
        glBindTexture(GL_TEXTURE_2D, *tex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        if (!*fbo) glGenFramebuffers(1, fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, *fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, *tex, 0);
      }
      b->width = w;
      b->height = h;
    }
    // The copies sample as the texture does, so sideways then up is the 7 x 7 box of taps.
    for (GLuint tex : {b->across, b->tex}) {
      glBindTexture(GL_TEXTURE_2D, tex);
      SetSampling(t->filterMode, t->wrapMode);
    }
    // The passes must replace each texel of the copy, so state left by earlier drawing that could
    // clip, blend or reject fragments is turned off.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_CULL_FACE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glViewport(0, 0, w, h);
    const ProgramInfo& info = programs[static_cast<size_t>(glsl::Program::BoxBlurPass)];
    glUseProgram(info.id);
    glUniform1i(info.texture, 0);
    glBindVertexArray(emptyVao);
    // Three steps to either side of the centre reach the full radius, giving seven taps. For
    // radius 6 the step is 2 texels, or 2 / 256 in texture coordinates for a width of 256.
    float step = radius / 3.0f;
    glBindFramebuffer(GL_FRAMEBUFFER, b->acrossFbo);
    glBindTexture(GL_TEXTURE_2D, source);
    glUniform2f(info.step, step / static_cast<float>(w), 0.0f);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindFramebuffer(GL_FRAMEBUFFER, b->fbo);
    // The second pass reads the sideways result, so the two draws cannot change places. Blurring
    // along one axis at a time takes 14 taps a texel instead of 49.
    glBindTexture(GL_TEXTURE_2D, b->across);
    glUniform2f(info.step, 0.0f, step / static_cast<float>(h));
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Recorded after both passes are drawn, so that the next call with an unchanged texture
    // returns early.
    b->version = t->version();
    b->filter = t->filterMode;
    b->wrap = t->wrapMode;
  }

  // Guards the uploads: GL reads width x height x bytes per pixel from data(), so a shorter buffer
  // would be read past its end. The cast to size_t comes first so that the product is not computed
  // in int.
  static bool HasPixels(const Texture* t) {
    return t && IsAlive(t) && t->width() > 0 && t->height() > 0 &&
           t->dataSize() >= static_cast<size_t>(t->width()) * t->height() * t->bytesPerPixel();
  }

  // The texture's GL name, uploaded up to date (whole when new or resized, else the changed
  // rectangle), bound to `unit` (the active unit is 0 again afterwards). Textures without pixels
  // draw white, as on the CPU.
  GLuint BindTexture(const Texture* ct, int unit = 0) {
    GLuint name = BindOnActiveUnit(ct, unit);
    if (unit != 0) glActiveTexture(GL_TEXTURE0);
    return name;
  }

  // Leaves `unit` active; BindTexture is the form that goes back to unit 0, which later calls that
  // bind to the active unit rely on.
  GLuint BindOnActiveUnit(const Texture* ct, int unit) {
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    if (!HasPixels(ct)) {
      glBindTexture(GL_TEXTURE_2D, white);
      return white;
    }
    // The pixels are not changed here; only the upload bookkeeping is.
    auto* t = const_cast<Texture*>(ct);
    GpuTexture& g = *Resource<GpuTexture>(t->backendData);
    bool r8 = t->format() == TextureFormat::R8;
    GLenum fmt = r8 ? GL_RED : GL_RGBA;
    if (!g.tex) glGenTextures(1, &g.tex);
    glBindTexture(GL_TEXTURE_2D, g.tex);
    // Taken before the decision below, and thereby consumed, so the same region is not uploaded
    // twice. A new version without a region means the changed part is unknown, and the whole image
    // goes up.
    std::optional<RectInt> region = t->TakeUploadRegion();
    bool fresh = g.version == 0 || g.width != t->width() || g.height != t->height() || g.format != t->format();
    if (fresh || (g.version != t->version() && !region)) {
      // The framebuffer and its depth go before the texture is resized; EnsureTargetFbo makes them
      // again at the new size when the texture is next drawn into.
      if (fresh && g.fbo) {
        // The old attachment sizes no longer fit.
        glDeleteFramebuffers(1, &g.fbo);
        glDeleteRenderbuffers(1, &g.depthStencil);
        g.fbo = g.depthStencil = 0;
      }
      glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
      glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
      glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
      glTexImage2D(GL_TEXTURE_2D, 0, r8 ? GL_R8 : GL_RGBA8, t->width(), t->height(), 0, fmt, GL_UNSIGNED_BYTE,
                   t->data());
      g.width = t->width();
      g.height = t->height();
      g.format = t->format();
      g.paramsSet = false;
    } else if (region && !region->empty()) {
      RectInt r = region->Intersect({0, 0, t->width(), t->height()});
      if (!r.empty()) {
        // Row length and skips let GL pick the rectangle out of the full image. For a texture 100
        // wide and a region at (10, 20), reading starts 20 x 100 + 10 = 2010 pixels into data().
        // They are set back to 0 afterwards, since other uploads share this state.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, t->width());
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, r.x);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, r.y);
        glTexSubImage2D(GL_TEXTURE_2D, 0, r.x, r.y, r.width, r.height, fmt, GL_UNSIGNED_BYTE, t->data());
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
      }
    }
    g.version = t->version();
    ApplyParams(g, *t);
    return g.tex;
  }

  std::vector<MeshVertex> meshVerts;
  std::vector<uint32_t> meshIdx;
  // Returns the mesh's GL copy, building it when the version moved. It binds and then unbinds a
  // vertex array, so callers bind the returned `vao` after this call, not before.
  GpuMesh* MeshFor(const Mesh& mc) {
    auto& m = const_cast<Mesh&>(mc);
    GpuMesh& g = *Resource<GpuMesh>(m.backendData);
    if (g.vao && g.version == m.version()) return &g;
    const auto& pos = m.vertices();
    size_t n = pos.size();
    // Attributes are all or nothing: an array shorter than the positions is ignored and the
    // default used for the whole mesh, so no vertex reads past its end.
    bool hasN = m.normals().size() >= n, hasUv = m.uv().size() >= n, hasC = m.colors().size() >= n;
    // Kept between uploads: meshes deformed every frame allocate nothing here.
    std::vector<MeshVertex>& verts = meshVerts;
    std::vector<uint32_t>& idx = meshIdx;
    verts.resize(n + 1);
    idx.clear();
    for (size_t i = 0; i < n; ++i) {
      verts[i] = {pos[i], hasUv ? m.uv()[i] : Vector2(0.0f), hasC ? m.colors()[i] : Color::white(),
                  hasN ? m.normals()[i] : Vector3(0, 0, -1)};
    }
    // The last vertex is invisible: indices past the vertices point at it.
    verts[n] = {Vector3(0.0f), Vector2(0.0f), Color::clear(), Vector3(0, 0, -1)};
    g.subMeshes.assign(static_cast<size_t>(m.subMeshCount()), {});
    for (int s = 0; s < m.subMeshCount(); ++s) {
      const auto& src = m.indices(s);
      g.subMeshes[static_cast<size_t>(s)] = {static_cast<uint32_t>(idx.size()), static_cast<uint32_t>(src.size())};
      // With 4 vertices, an index of 7 becomes 4, the extra vertex, which keeps GL from fetching
      // outside the buffer. The index count is unchanged, so the ranges stay true to the source.
      for (uint32_t i : src) idx.push_back(i < n ? i : static_cast<uint32_t>(n));
    }
    if (!g.vao) {
      glGenVertexArrays(1, &g.vao);
      glGenBuffers(1, &g.vbo);
      glGenBuffers(1, &g.ebo);
      glBindVertexArray(g.vao);
      glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
      auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
      glEnableVertexAttribArray(0);
      glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
      glEnableVertexAttribArray(1);
      glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
      glEnableVertexAttribArray(2);
      glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, color)));
      glEnableVertexAttribArray(3);
      glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    } else {
      // The element buffer is part of the vertex array's state and comes back with it, while the
      // array buffer binding is not and has to be bound for the upload below.
      glBindVertexArray(g.vao);
      glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    }
    GLenum usage = m.isDynamic() ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(MeshVertex)), verts.data(), usage);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(), usage);
    // Must run while the vertex array is still bound, since it switches attributes 4 and 5 on or
    // off in it.
    UploadSkin(m, g, usage);
    glBindVertexArray(0);
    g.version = m.version();
    return &g;
  }

  // Bone indices and weights at locations 4 and 5 (the mesh's vertex array bound), for meshes
  // with a weight per vertex; the invisible last vertex has none.
  std::vector<SkinVertex> skinVerts;
  void UploadSkin(const Mesh& m, GpuMesh& g, GLenum usage) {
    const auto& bw = m.boneWeights();
    const size_t n = m.vertices().size();
    // A mesh that lost its weights must also lose the attributes: left enabled, they would keep
    // pointing at the deleted buffer.
    if (bw.size() < n || n == 0) {
      if (g.skinVbo) {
        glDisableVertexAttribArray(4);
        glDisableVertexAttribArray(5);
        glDeleteBuffers(1, &g.skinVbo);
        g.skinVbo = 0;
      }
      return;
    }
    skinVerts.resize(n + 1);
    for (size_t i = 0; i < n; ++i)
      for (int k = 0; k < 4; ++k) {
        skinVerts[i].joints[k] = static_cast<float>(bw[i].boneIndex[k]);
        skinVerts[i].weights[k] = bw[i].weight[k];
      }
    skinVerts[n] = {};
    if (!g.skinVbo) {
      glGenBuffers(1, &g.skinVbo);
      // glVertexAttribPointer records the array buffer bound at that moment, so the skin buffer is
      // bound before the two pointers are set. Attributes 0 to 3 keep pointing at `vbo`.
      glBindBuffer(GL_ARRAY_BUFFER, g.skinVbo);
      auto stride = static_cast<GLsizei>(sizeof(SkinVertex));
      glEnableVertexAttribArray(4);
      glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(SkinVertex, joints)));
      glEnableVertexAttribArray(5);
      glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(SkinVertex, weights)));
    } else {
      glBindBuffer(GL_ARRAY_BUFFER, g.skinVbo);
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(skinVerts.size() * sizeof(SkinVertex)), skinVerts.data(),
                 usage);
  }

  // The frame's triangles into the shared buffers; indices past the vertices point at an
  // invisible extra vertex.
  void UploadFrame(const RenderFrame& f) {
    const std::vector<RenderVertex>* verts = &f.vertices;
    const std::vector<uint32_t>* idx = &f.indices;
    auto n = static_cast<uint32_t>(f.vertices.size());
    // Scans the indices first so that a well-formed frame uploads without a copy. Otherwise the
    // scratch copies get one clear vertex at index n, and each index of n or more is pointed at
    // it. The frame itself is const and stays as it was.
    if (std::any_of(f.indices.begin(), f.indices.end(), [n](uint32_t i) { return i >= n; })) {
      scratchVerts = f.vertices;
      scratchVerts.push_back({Vector3(0.0f), Vector2(0.0f), Color::clear()});
      scratchIdx = f.indices;
      for (auto& i : scratchIdx)
        if (i >= n) i = n;
      verts = &scratchVerts;
      idx = &scratchIdx;
    }
    glBindVertexArray(frameVao);
    glBindBuffer(GL_ARRAY_BUFFER, frameVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts->size() * sizeof(RenderVertex)), verts->data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx->size() * sizeof(uint32_t)), idx->data(),
                 GL_STREAM_DRAW);
    glBindVertexArray(0);
  }

  // False leaves screenFbo at 0, which the pass, overlay, read and present calls test before using
  // the screen. An unchanged size returns at once and keeps the picture, which is what makes
  // screenClean useful from frame to frame.
  bool EnsureScreen(int w, int h) {
    w = std::max(1, w);
    h = std::max(1, h);
    if (screenFbo && screenW == w && screenH == h) return true;
    FreeScreen();
    glGenTextures(1, &screenColor);
    glBindTexture(GL_TEXTURE_2D, screenColor);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glGenRenderbuffers(1, &screenDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, screenDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glGenFramebuffers(1, &screenFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, screenFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, screenColor, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, screenDepth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      if (!loggedIncomplete) log::Error("OpenGL: the screen framebuffer is incomplete; nothing is drawn");
      loggedIncomplete = true;
      FreeScreen();
      return false;
    }
    screenW = w;
    screenH = h;
    // New storage holds undefined values, so the depth counts as far with its clear still owed.
    screenDepthState = {true, true};
    return true;
  }

  // The texture as a framebuffer, with depth and stencil when `depth` (camera passes; command
  // buffers draw without).
  bool EnsureTargetFbo(GpuTexture& g, bool depth) {
    if (!g.fbo) {
      glGenFramebuffers(1, &g.fbo);
      glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.tex, 0);
      if (!Complete(g)) return false;
    }
    // Depth is added later if a target was first drawn without it, so targets used just by command
    // buffers never pay for a depth buffer.
    if (depth && !g.depthStencil) {
      glGenRenderbuffers(1, &g.depthStencil);
      glBindRenderbuffer(GL_RENDERBUFFER, g.depthStencil);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, g.width, g.height);
      glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, g.depthStencil);
      if (!Complete(g)) return false;
      // New depth starts far and stencil empty, whatever the first pass clears.
      glDisable(GL_SCISSOR_TEST);
      glDepthMask(GL_TRUE);
      glStencilMask(0xFF);
      glClearDepth(1.0);
      glClearStencil(0);
      glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
      // Far and not owed, since the clear above was really done.
      g.depth = {};
    }
    return true;
  }

  bool Complete(GpuTexture& g) {
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
    if (!loggedIncomplete) log::Error("OpenGL: a render texture's framebuffer is incomplete; it is not drawn");
    loggedIncomplete = true;
    // Both attachments go, so the next attempt starts from nothing; the shared loggedIncomplete
    // flag keeps repeated failures to one log line.
    glDeleteFramebuffers(1, &g.fbo);
    glDeleteRenderbuffers(1, &g.depthStencil);
    g.fbo = g.depthStencil = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return false;
  }

  // --- render textures drawn on the GPU ---

  // The target's GPU copy, up to date with its CPU pixels, as a framebuffer; null when it
  // cannot be drawn.
  GpuTexture* BeginTargetDraw(RenderTexture& target, bool depth) {
    if (!target.IsCreated() && !target.Create()) return nullptr;
    if (!HasPixels(&target)) return nullptr;
    // Comes before EnsureTargetFbo, because the upload may find a new size and drop the old
    // framebuffer. It also creates the backendData read below.
    BindTexture(&target);  // uploads what the CPU changed: the starting picture
    auto* g = static_cast<GpuTexture*>(target.backendData.get());
    if (!g || !EnsureTargetFbo(*g, depth)) return nullptr;
    // A texture cannot be sampled while it is drawn into.
    glBindTexture(GL_TEXTURE_2D, 0);
    return g;
  }

  // The GPU copy is now the newer picture: the CPU pixels are fetched when next read.
  void EndTargetDraw(RenderTexture& target, GpuTexture& g) {
    target.MarkWritten({0, 0, g.width, g.height});
    target.TakeUploadRegion();  // the GPU copy already holds these pixels
    g.version = target.version();
    // One already pending from this backend (a target drawn every frame, never read) stays.
    if (g.fetchArmed && target.fetchPending()) return;
    g.fetchArmed = true;
    std::weak_ptr<bool> alive = token;
    target.SetPendingFetch([alive, this](Texture& t) {
      if (!alive.expired()) ReadBack(t);
    });
  }

  // Copies the GPU picture into the CPU pixels when something reads them. It gives up if the GL
  // copy belongs to another backend or no longer matches the texture's size. The previous read
  // framebuffer is restored because a read may come in the middle of other GL work.
  void ReadBack(Texture& t) {
    auto* rt = dynamic_cast<RenderTexture*>(&t);
    auto* g = static_cast<GpuTexture*>(t.backendData.get());
    if (!rt || !g || g->bin != &bin || !g->fbo || g->width != t.width() || g->height != t.height()) return;
    uint8_t* px = rt->pixelsForWriting();
    if (!px) return;
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, g->fbo);
    glReadPixels(0, 0, g->width, g->height, t.format() == TextureFormat::R8 ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, px);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
  }

  // --- drawing ---

  // Binds the target and clears what the pass clears; true when its items need the depth
  // test. Only meshes write depth, so while none has since the last depth clear every test
  // passes: a clear of the whole depth is then owed (done once something needs it) and items
  // draw without the test. The stencil is cleared where a mask set is filled in.
  bool BeginTarget(Target& t, const RenderFrame& frame, const CameraPass& pass) {
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    RectInt vp = Rounded(pass.pixelRect);
    glViewport(vp.x, vp.y, vp.width, vp.height);
    // glClear ignores the viewport and obeys the scissor, so the scissor is what keeps a pass's
    // clears inside its rectangle. It is cut to the target and may come out empty, in which case
    // the callers skip the items.
    t.scissor = vp.Intersect({0, 0, t.width, t.height});
    glEnable(GL_SCISSOR_TEST);
    glScissor(t.scissor.x, t.scissor.y, std::max(0, t.scissor.width), std::max(0, t.scissor.height));
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    t.stencilSet = -1;
    t.viewProj = pass.projection * pass.view;
    if (pass.clearFlags == CameraClearFlags::SolidColor) {
      glClearColor(pass.background.r, pass.background.g, pass.background.b, pass.background.a);
      glClear(GL_COLOR_BUFFER_BIT);
    }
    if (pass.clearFlags == CameraClearFlags::Skybox) DrawSky(frame.lighting, t.viewProj);
    if (!t.depth) return false;
    DepthState& d = *t.depth;
    bool whole = t.scissor.x == 0 && t.scissor.y == 0 && t.scissor.width == t.width && t.scissor.height == t.height;
    if (pass.clearFlags != CameraClearFlags::Nothing) {
      if (whole) {
        // On an 800 x 600 target a clearing pass over all of it ends here. If it holds only
        // sprites, `far` stays true, nothing tests depth, and the clear is never carried out.
        d = {true, true};
      } else {
        // With a pass over the left half, an owed clear is first done for the whole target, then
        // this rectangle is cleared. Without the first step the right half would keep old depths
        // once `owed` is reset.
        PayDepth(t);  // the rest of the target keeps its (cleared) depth
        glDepthMask(GL_TRUE);
        glStencilMask(0xFF);
        glClearDepth(1.0);
        glClearStencil(0);
        glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        d.far = false;  // only this rectangle is known to be far
      }
    }
    bool meshes = std::any_of(pass.items.begin(), pass.items.end(),
                              [](const DrawItem& i) { return i.kind == DrawKind::Mesh; });
    // Triangles alone still need the test if an earlier pass left mesh depths behind. PayDepth
    // comes before `far` is dropped, as the real buffer has to hold far values before a mesh tests
    // against it.
    bool test = meshes || !d.far;
    if (test) PayDepth(t);
    if (meshes) d.far = false;
    return test;
  }

  // Does an owed depth clear (the whole target; the scissor is the target's again after).
  void PayDepth(Target& t) {
    // Wipes the stencil as well, so it must run before FillStencil; BeginTarget calls it ahead of
    // the pass's items, when no mask set is loaded.
    if (!t.depth || !t.depth->owed) return;
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClearDepth(1.0);
    glClearStencil(0);
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(t.scissor.x, t.scissor.y, std::max(0, t.scissor.width), std::max(0, t.scissor.height));
    t.depth->owed = false;
  }

  // The sky over the viewport (the scissor limits it), before anything else of the pass.
  void DrawSky(const SceneLighting& l, const Matrix4x4& viewProj) {
    const ProgramInfo& info = programs[static_cast<size_t>(glsl::Program::Sky)];
    // With the depth test off GL writes no depth either, so the sky leaves DepthState true to the
    // buffer.
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_CULL_FACE);
    glUseProgram(info.id);
    Matrix4x4 inv = glm::inverse(viewProj);
    glUniformMatrix4fv(info.invViewProj, 1, GL_FALSE, &inv[0][0]);
    glUniform4f(info.skyTop, l.skyTop.r, l.skyTop.g, l.skyTop.b, 1.0f);
    glUniform4f(info.skyHorizon, l.skyHorizon.r, l.skyHorizon.g, l.skyHorizon.b, 1.0f);
    glUniform4f(info.skyBottom, l.skyBottom.r, l.skyBottom.g, l.skyBottom.b, 1.0f);
    // The three vertices come from the shader, but a core context still refuses to draw without a
    // vertex array bound.
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
  }

  void SetLights(const ProgramInfo& info, const SceneLighting& l) {
    // Lights past kMaxLights are dropped, in list order; the limit also sizes the local arrays.
    const int n = std::min(static_cast<int>(l.lights.size()), SceneLighting::kMaxLights);
    Vector3 color[SceneLighting::kMaxLights], dir[SceneLighting::kMaxLights], pos[SceneLighting::kMaxLights];
    float range[SceneLighting::kMaxLights] = {};
    for (int i = 0; i < n; ++i) {
      const FrameLight& f = l.lights[static_cast<size_t>(i)];
      color[i] = f.color;
      dir[i] = f.direction;
      pos[i] = f.position;
      // A range of 0 tells the shader that the light is not a point light.
      range[i] = f.type == LightType::Point ? f.range : 0.0f;
    }
    glUniform3f(info.ambient, l.ambient.x, l.ambient.y, l.ambient.z);
    glUniform1i(info.lightCount, n);
    if (n == 0) return;
    // Passing the address of the first component relies on Vector3 being three floats with no
    // padding between elements.
    glUniform3fv(info.lightColor, n, &color[0].x);
    glUniform3fv(info.lightDirection, n, &dir[0].x);
    glUniform3fv(info.lightPosition, n, &pos[0].x);
    glUniform1fv(info.lightRange, n, range);
  }

  // `skinned` (one of skinnedPrograms) in place of the program's own.
  const ProgramInfo& UseProgram(glsl::Program p, const Matrix4x4& mvp, const Color& tint,
                                const ProgramInfo* skinned = nullptr) {
    const ProgramInfo& info = skinned ? *skinned : programs[static_cast<size_t>(p)];
    glUseProgram(info.id);
    glUniformMatrix4fv(info.mvp, 1, GL_FALSE, &mvp[0][0]);
    glUniform1i(info.texture, 0);
    if (info.tint >= 0) glUniform4f(info.tint, tint.r, tint.g, tint.b, tint.a);
    return info;
  }

  // The skinned form of `program` for a mesh item skinned by joints, or null when it is not
  // (or names joints the frame does not have: it then draws in its bind pose).
  const ProgramInfo* SkinnedProgram(const RenderFrame& f, const DrawItem& item, glsl::Program program) const {
    // The draw uploads jointCount + 1 matrices, so that many must exist from firstJoint on. With
    // firstJoint 10 and jointCount 20 the frame needs 31 matrices; with 30 the test 30 >= 30
    // rejects the item. The mesh also needs a weight per vertex, the same condition under which
    // UploadSkin fills attributes 4 and 5.
    if (item.jointCount == 0 || item.jointCount > kMaxSkinJoints ||
        size_t{item.firstJoint} + item.jointCount >= f.joints.size() ||
        item.mesh->boneWeights().size() < item.mesh->vertices().size())
      return nullptr;
    const ProgramInfo& info = skinnedPrograms[static_cast<size_t>(program)];
    return info.id ? &info : nullptr;
  }

  void DrawFrameTriangles(const RenderFrame& f, uint32_t first, uint32_t count) {
    auto total = static_cast<uint32_t>(f.indices.size());
    if (first >= total) return;
    // Cut to the indices that exist and then to whole triangles: with 100 indices, first 90 and
    // count 20 leave 10, of which 9 are drawn. Subtracting from `total` avoids overflow in first +
    // count.
    count = std::min(count, total - first);
    count -= count % 3;
    if (count == 0) return;
    glBindVertexArray(frameVao);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(first) * sizeof(uint32_t)));
  }

  // Stencil 1 where any mask of the set lets pixels through, 0 elsewhere (inside the scissor).
  void FillStencil(const RenderFrame& f, int set, Target& t) {
    glClearStencil(0);
    glStencilMask(0xFF);
    glClear(GL_STENCIL_BUFFER_BIT);
    // Colour and depth writes are off, so the masks mark the stencil without showing. The caller
    // sets its depth and culling state again after this.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_FALSE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, 1, 0xFF);
    // A fragment the cutoff program keeps writes the reference value 1. Overlapping masks write 1
    // again, so the set acts as the union of its masks.
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    const ProgramInfo& info = programs[static_cast<size_t>(glsl::Program::MaskCutoff)];
    for (int mi : f.maskSets[static_cast<size_t>(set)]) {
      if (mi < 0 || static_cast<size_t>(mi) >= f.masks.size()) continue;
      const MaskShape& m = f.masks[static_cast<size_t>(mi)];
      BindTexture(m.texture);
      UseProgram(glsl::Program::MaskCutoff, t.viewProj, Color::white());
      glUniform1f(info.cutoff, m.alphaCutoff);
      DrawFrameTriangles(f, m.firstIndex, m.indexCount);
    }
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    t.stencilSet = set;
  }

  // Draws `pass` into `target` (frame triangles already uploaded) and reads it back.
  void DrawToTexture(const RenderFrame& frame, const CameraPass& pass, RenderTexture& target);

  glsl::Program ProgramFor(const DrawItem& item) { return ProgramFor(item.material, item.kind == DrawKind::Mesh); }

  glsl::Program ProgramFor(const Material* material, bool mesh) {
    // Items without a material are tinted sprites, or lit when they are meshes. An unknown shader
    // name is remembered in unknownShaders, so its warning appears once and not on each draw.
    if (!material) return mesh ? glsl::Program::MeshLit : glsl::Program::SpriteTint;
    bool known = true;
    const std::string& name = material->shaderName();
    glsl::Program p = glsl::ForShader(name, mesh, known);
    if (!known && unknownShaders.insert(name).second)
      log::Warning("OpenGL: no built-in shader for \"" + name + "\"; drawing it plain textured");
    return p;
  }

  // Triangle items drawn alike whose triangles follow on in the frame's buffer: one draw does
  // them all, in the same order.
  static bool SameRun(const DrawItem& a, const DrawItem& b) {
    // `a` is the last item merged so far. Items at 0 and 6 with 6 indices in the first join up; a
    // first item of 7 indices may not, as its leftover index would shift the triangles of those
    // after it.
    return a.kind == DrawKind::Triangles && b.kind == DrawKind::Triangles && a.indexCount % 3 == 0 &&
           b.firstIndex == a.firstIndex + a.indexCount && a.texture == b.texture && a.material == b.material &&
           a.maskInteraction == b.maskInteraction && a.maskSet == b.maskSet;
  }

  // Draws the items in order into the target that is already bound. `depth` is BeginTarget's
  // answer on whether depth matters; the overlay passes false. State is set per item, because
  // filling a mask in between changes much of it.
  void DrawItems(const RenderFrame& f, const std::vector<DrawItem>& items, Target& t, bool depth) {
    glEnable(GL_BLEND);
    // Alpha uses a source factor of 1 so that coverage adds up: 0.5 drawn over 0.5 gives 0.5 +
    // 0.25 = 0.75. With the colour's factor it would stay at 0.5, and a transparent target would
    // come out too thin.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (size_t at = 0, next = 0; at < items.size(); at = next) {
      const DrawItem& item = items[at];
      uint32_t runCount = item.indexCount;
      // `next` ends on the first item outside the run, and the loop goes on from there, so each
      // `continue` below skips the whole run. Mesh items never merge.
      for (next = at + 1; next < items.size() && SameRun(items[next - 1], items[next]); ++next)
        runCount += items[next].indexCount;
      bool mesh = item.kind == DrawKind::Mesh;
      if (mesh && (!item.mesh || !IsAlive(item.mesh))) continue;
      // Masks first: they change the stencil and the depth state.
      if (item.maskInteraction != SpriteMaskInteraction::None) {
        bool inside = item.maskInteraction == SpriteMaskInteraction::VisibleInsideMask;
        if (item.maskSet >= 0 && static_cast<size_t>(item.maskSet) < f.maskSets.size()) {
          if (t.stencilSet != item.maskSet) FillStencil(f, item.maskSet, t);
          glEnable(GL_STENCIL_TEST);
          // "Outside" is tested as not equal to 1, the value FillStencil writes where a mask
          // covers.
          glStencilFunc(inside ? GL_EQUAL : GL_NOTEQUAL, 1, 0xFF);
          glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        } else if (inside) {
          continue;  // no mask: nothing shows inside one
        } else {
          glDisable(GL_STENCIL_TEST);
        }
      } else {
        glDisable(GL_STENCIL_TEST);
      }

      glsl::Program program = ProgramFor(item);
      const MeshShading sh = mesh ? MeshShading::Of(item.material, f.time) : MeshShading{};
      // The item's own texture wins; the material's is used when the item has none.
      const Texture* texture = sh.texture && !item.texture ? sh.texture : item.texture;
      if (depth) {
        glEnable(GL_DEPTH_TEST);
        // Triangles also pass at equal depth, so a flat item lying on a mesh's surface shows,
        // while a second mesh at the same depth does not replace the first.
        glDepthFunc(mesh ? GL_LESS : GL_LEQUAL);
        // Transparent meshes are hidden by what is in front of them but write no depth, so they do
        // not block what is drawn behind them later.
        glDepthMask(mesh && !sh.transparent ? GL_TRUE : GL_FALSE);
      } else {
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
      }
      bool lit = program == glsl::Program::MeshLit;
      if (mesh && (lit || sh.solid)) {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        // Clockwise faces are the front ones; a mirroring matrix turns them around.
        glFrontFace(glm::determinant(glm::mat3(item.matrix)) < 0 ? GL_CCW : GL_CW);
      } else {
        glDisable(GL_CULL_FACE);
      }

      BindTexture(texture);
      // BindTexture has made unit 0 active, so this swaps the sharp texture for the copy that
      // PrepareBlurs made before the pass.
      if (auto* b = FindBlurred(texture, BlurRadius(program, item.material))) glBindTexture(GL_TEXTURE_2D, b->tex);
      Color tint = item.material ? item.material->color() : Color::white();
      // Frame triangles get no model matrix: their vertices are already in the space that viewProj
      // takes.
      Matrix4x4 mvp = mesh ? t.viewProj * item.matrix : t.viewProj;
      const ProgramInfo* skin = mesh ? SkinnedProgram(f, item, program) : nullptr;
      const ProgramInfo& info = UseProgram(program, mvp, tint, skin);
      if (skin) {
        glUniformMatrix4fv(info.joints, static_cast<GLsizei>(item.jointCount + 1), GL_FALSE,
                           &f.joints[item.firstJoint][0][0]);
        glUniform1i(info.jointCount, static_cast<GLint>(item.jointCount));
      }
      // Relies on the order of glsl::Program: programs from AlphaMask on are treated as effects
      // that take a mask and numbers.
      if (program >= glsl::Program::AlphaMask) SetEffect(info, item.material, item.texture);
      if (lit) {
        // The inverse transpose keeps normals at right angles to surfaces under uneven scale: a
        // scale of (2, 1, 1) multiplies a normal's x by 0.5, not 2.
        glm::mat3 normal = mesh ? glm::transpose(glm::inverse(glm::mat3(item.matrix))) : glm::mat3(1.0f);
        glUniformMatrix3fv(info.normalMatrix, 1, GL_FALSE, &normal[0][0]);
        SetLights(info, f.lighting);
        Matrix4x4 model = mesh ? item.matrix : Matrix4x4(1.0f);
        glUniformMatrix4fv(info.model, 1, GL_FALSE, &model[0][0]);
        glUniform3f(info.emission, sh.emission.x, sh.emission.y, sh.emission.z);
        glUniform2f(info.uvOffset, sh.uvOffset.x, sh.uvOffset.y);
      }
      if (mesh) {
        GpuMesh* g = MeshFor(*item.mesh);
        if (item.subMesh < 0 || static_cast<size_t>(item.subMesh) >= g->subMeshes.size()) continue;
        const GpuMesh::Range& r = g->subMeshes[static_cast<size_t>(item.subMesh)];
        GLsizei count = static_cast<GLsizei>(r.count - r.count % 3);
        if (count == 0) continue;
        glBindVertexArray(g->vao);
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(r.first) * sizeof(uint32_t)));
      } else {
        DrawFrameTriangles(f, item.firstIndex, runCount);
      }
    }
    glBindVertexArray(0);
    // No mask stays bound where a later pass could draw into it.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // Depth writes are left on because glClear obeys the depth mask; with it off, a later depth
    // clear would do nothing.
    glDepthMask(GL_TRUE);
  }

  // The effect program's mask and numbers (its program in use, the main texture bound).
  void SetEffect(const ProgramInfo& info, const Material* material, const Texture* mainTexture) {
    EffectParams e = EffectParams::Of(material);
    glUniform1i(info.mask, 1);
    // A missing mask masks nothing, as on the CPU.
    if (e.mask) BindTexture(e.mask, 1);
    else {
      // BindTexture with a null mask would have the same result; in both cases unit 0 is active
      // again for what follows.
      glActiveTexture(GL_TEXTURE1);
      glBindTexture(GL_TEXTURE_2D, white);
      glActiveTexture(GL_TEXTURE0);
    }
    float x = 0, y = 0;
    // One vec4 carries the numbers of whichever effect is in use. Line fill is the one that needs
    // two, tiling in x and filling value in y; effects that rest on the mask alone send zeros.
    switch (e.effect) {
      case ShaderEffect::Shine: x = e.shineLocation; break;
      case ShaderEffect::Blur: x = static_cast<float>(e.blurIntensity); break;
      case ShaderEffect::LineFill:
        x = e.tiling;
        y = e.fillingValue;
        break;
      case ShaderEffect::SoftShadow: x = e.shadowSize; break;
      default: break;
    }
    glUniform4f(info.params, x, y, 0, 0);
    const Texture* t = HasPixels(mainTexture) ? mainTexture : nullptr;
    // The size of one texel in texture coordinates, 1 / 256 for a width of 256. A texture without
    // pixels is drawn with the white texel, whose size is 1.
    glUniform2f(info.texel, t ? 1.0f / static_cast<float>(t->width()) : 1.0f,
                t ? 1.0f / static_cast<float>(t->height()) : 1.0f);
  }
};

// Down, forward and to the left: a box seen from the front, above and one side shows three
// different shades.

GLRenderBackend::GLRenderBackend() : impl_(std::make_unique<Impl>()) {}

// Defaulted here, where Impl is complete, since the unique_ptr has to know how to destroy it.
GLRenderBackend::~GLRenderBackend() = default;

// The context must be current before this call. On failure it returns null with the reason in
// `error`, and whatever Init had made is freed by ~Impl.
std::unique_ptr<GLRenderBackend> GLRenderBackend::Create(std::string& error) {
  if (!epoxy_is_desktop_gl() || epoxy_gl_version() < 33) {
    error = "no current OpenGL 3.3 core context";
    return nullptr;
  }
  std::unique_ptr<GLRenderBackend> b(new GLRenderBackend());
  if (!b->impl_->Init(error)) return nullptr;
  return b;
}

void GLRenderBackend::BeginFrame(const RenderFrame& frame) {
  Impl& s = *impl_;
  // The context is current here, so this is where names retired since the last frame are really
  // deleted.
  s.bin.Empty();
  s.UploadFrame(frame);
  if (!s.EnsureScreen(frame.screenWidth, frame.screenHeight)) return;
  // The last clear still stands if no pass or overlay has drawn to the screen since; a resize
  // resets the flag through FreeScreen.
  if (s.screenClean) return;
  // Outside every camera's rectangle the screen is black; its depth is cleared once a pass
  // needs it.
  glBindFramebuffer(GL_FRAMEBUFFER, s.screenFbo);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  s.screenDepthState = {true, true};
  s.screenClean = true;
}

void GLRenderBackend::DrawPass(const RenderFrame& frame, const CameraPass& pass) {
  Impl& s = *impl_;
  if (pass.target) {
    // BeginFrame uploaded the frame's triangles already.
    if (IsAlive(pass.target)) s.DrawToTexture(frame, pass, *pass.target);
    return;
  }
  // Zero when EnsureScreen failed in BeginFrame; the pass is then dropped. Passes into textures,
  // handled above, do not depend on the screen.
  if (!s.screenFbo) return;
  s.screenClean = false;
  // Before BeginTarget, because blurring binds its own framebuffer, viewport and program.
  s.PrepareBlurs(pass.items);
  Impl::Target t;
  t.fbo = s.screenFbo;
  t.width = s.screenW;
  t.height = s.screenH;
  t.depth = &s.screenDepthState;
  bool depth = s.BeginTarget(t, frame, pass);
  if (!t.scissor.empty()) s.DrawItems(frame, pass.items, t, depth);
  glDisable(GL_SCISSOR_TEST);
}

// Draws over the finished passes in pixel coordinates and without depth, so screenDepthState stays
// as it was. The stencil is cleared over the whole screen first, as earlier passes may have left
// mask values in it.
void GLRenderBackend::DrawOverlay(const RenderFrame& frame) {
  Impl& s = *impl_;
  if (!s.screenFbo || frame.overlay.empty()) return;
  s.screenClean = false;
  s.PrepareBlurs(frame.overlay);
  Impl::Target t;
  t.fbo = s.screenFbo;
  t.width = s.screenW;
  t.height = s.screenH;
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glViewport(0, 0, t.width, t.height);
  glDisable(GL_SCISSOR_TEST);
  glStencilMask(0xFF);
  glClearStencil(0);
  glClear(GL_STENCIL_BUFFER_BIT);
  t.scissor = {0, 0, t.width, t.height};
  t.viewProj = PixelProjection(t.width, t.height);
  s.DrawItems(frame, frame.overlay, t, false);
}

void GLRenderBackend::EndFrame(const RenderFrame&) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glUseProgram(0);
  // A fault in the calls above shows once, not every frame.
  GLenum e = glGetError();
  if (e != GL_NO_ERROR && impl_->loggedErrors.insert(e).second)
    log::Error("OpenGL: error " + Hex(e) + " while drawing a frame");
}

void GLRenderBackend::ReadScreen(const RectInt& area, std::vector<Color32>& out) {
  Impl& s = *impl_;
  int w = std::max(0, area.width), h = std::max(0, area.height);
  // The result is w x h whatever the screen holds; pixels outside the screen stay transparent
  // black, and so does everything when there is no screen.
  out.assign(static_cast<size_t>(w) * h, Color32(0, 0, 0, 0));
  if (!s.screenFbo) return;
  RectInt r = area.Intersect({0, 0, s.screenW, s.screenH});
  if (r.empty()) return;
  std::vector<Color32> rows(static_cast<size_t>(r.width) * r.height);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, s.screenFbo);
  glReadPixels(r.x, r.y, r.width, r.height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  for (int y = 0; y < r.height; ++y) {
    // Puts each row where it belongs in the requested area. For an area at x = -10, 100 wide, on a
    // screen 80 wide, 80 pixels are read per row and row y is written from index y x 100 + 10.
    size_t to = static_cast<size_t>(r.y - area.y + y) * w + (r.x - area.x);
    std::copy_n(rows.begin() + static_cast<ptrdiff_t>(y) * r.width, r.width, out.begin() + static_cast<ptrdiff_t>(to));
  }
}

void GLRenderBackend::DrawPassToTexture(const RenderFrame& frame, const CameraPass& pass, RenderTexture& target) {
  // Uploads for itself, so it works without BeginFrame. This replaces the triangles in the shared
  // buffers, so passes of another frame must not follow without an upload of their own.
  impl_->UploadFrame(frame);
  impl_->DrawToTexture(frame, pass, target);
}

void GLRenderBackend::Impl::DrawToTexture(const RenderFrame& frame, const CameraPass& pass, RenderTexture& target) {
  // Blurs come first because they leave framebuffer 0 bound. BeginTargetDraw then readies the
  // target, BeginTarget binds it, and EndTargetDraw records the new picture even when the scissor
  // left nothing to draw.
  PrepareBlurs(pass.items);
  GpuTexture* g = BeginTargetDraw(target, true);
  if (!g) return;
  Impl::Target t;
  t.fbo = g->fbo;
  t.width = g->width;
  t.height = g->height;
  t.depth = &g->depth;
  bool depth = BeginTarget(t, frame, pass);
  if (!t.scissor.empty()) DrawItems(frame, pass.items, t, depth);
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  EndTargetDraw(target, *g);
}

void GLRenderBackend::ClearTarget(RenderTexture& target, const Color& c) {
  Impl& s = *impl_;
  // False asks for no depth buffer: only colour is cleared, over the whole target, and any depth
  // the target already has is left alone.
  GpuTexture* g = s.BeginTargetDraw(target, false);
  if (!g) return;
  glBindFramebuffer(GL_FRAMEBUFFER, g->fbo);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(c.r, c.g, c.b, c.a);
  glClear(GL_COLOR_BUFFER_BIT);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  s.EndTargetDraw(target, *g);
}

void GLRenderBackend::DrawMeshInto(RenderTexture& target, const Mesh& mesh, int subMesh, const Matrix4x4& mvp,
                                   const Texture* texture, const Color& tint, const Material* material) {
  Impl& s = *impl_;
  if (!IsAlive(&mesh)) return;
  // Unlit whatever the shader, as on the CPU.
  glsl::Program program = s.ProgramFor(material, false);
  float blur = Impl::BlurRadius(program, material);
  // Made before BeginTargetDraw, as it binds framebuffers of its own, and with the radius that the
  // lookup below uses again.
  s.PrepareBlur(texture, blur);
  GpuTexture* g = s.BeginTargetDraw(target, false);
  if (!g) return;
  GpuMesh* m = s.MeshFor(mesh);
  // A submesh out of range draws nothing, yet the target still goes through EndTargetDraw below.
  if (subMesh >= 0 && static_cast<size_t>(subMesh) < m->subMeshes.size()) {
    const GpuMesh::Range& r = m->subMeshes[static_cast<size_t>(subMesh)];
    auto count = static_cast<GLsizei>(r.count - r.count % 3);
    glBindFramebuffer(GL_FRAMEBUFFER, g->fbo);
    glViewport(0, 0, g->width, g->height);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_CULL_FACE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    s.BindTexture(texture);
    if (auto* b = Impl::FindBlurred(texture, blur)) glBindTexture(GL_TEXTURE_2D, b->tex);
    s.UseProgram(program, mvp, tint);
    // Comes after UseProgram, since glUniform calls act on the program in use.
    if (program >= glsl::Program::AlphaMask) s.SetEffect(s.programs[static_cast<size_t>(program)], material, texture);
    if (count > 0) {
      glBindVertexArray(m->vao);
      glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(static_cast<uintptr_t>(r.first) * sizeof(uint32_t)));
      glBindVertexArray(0);
    }
    // Neither the texture nor the mask stays bound, as either could be the target of a later draw,
    // and a texture must not be sampled while it is drawn into.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  s.EndTargetDraw(target, *g);
}

bool GLRenderBackend::SkinsOnGpu() const { return impl_->skinsOnGpu; }
void GLRenderBackend::set_skinsOnGpu(bool on) { impl_->skinsOnGpu = on; }

void GLRenderBackend::PresentToWindow(int width, int height) {
  Impl& s = *impl_;
  // Only the draw framebuffer becomes the window's; the screen is bound for reading below. The
  // scissor is turned off because it would also clip the blit.
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, width, height);
  // Without a screen framebuffer the window is cleared to black, so it does not show undefined
  // contents.
  if (!s.screenFbo) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    return;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, s.screenFbo);
  // Equal sizes copy pixel for pixel. Otherwise the picture is stretched over the whole window
  // with linear filtering, without keeping its proportions: 800 x 600 shown in 1600 x 600 becomes
  // twice as wide.
  bool same = width == s.screenW && height == s.screenH;
  glBlitFramebuffer(0, 0, s.screenW, s.screenH, 0, 0, width, height, GL_COLOR_BUFFER_BIT, same ? GL_NEAREST : GL_LINEAR);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
}

}  // namespace engine
