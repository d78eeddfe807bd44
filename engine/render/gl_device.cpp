#include "engine/render/gl_device.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "engine/log/log.h"
#include "engine/render/gl.h"

namespace eng {

namespace {

const char* kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_uv;
attribute vec4 a_color;
varying highp vec2 v_uv;
varying lowp vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_position, 0.0, 1.0);
}
)";

// A 2048 texel page needs more than mediump's 11 bits of UV where the device offers highp.
const char* kFragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D u_texture;
varying highp vec2 v_uv;
varying lowp vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_texture, v_uv) * v_color;
}
)";

GLuint Compile(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        LogError(std::string("Renderer: shader did not compile: ") + log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint Link(GLuint vs, GLuint fs) {
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        LogError(std::string("Renderer: shader did not link: ") + log);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

const void* ByteOffset(size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

}  // namespace

GlDevice::~GlDevice() {
    Release();
}

bool GlDevice::Init() {
    if (Ready()) return true;
    if (failed_) return false;
    failed_ = true;
    GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (vs == 0 || fs == 0) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    program_ = Link(vs, fs);
    if (program_ == 0) return false;
    positionAttr_ = glGetAttribLocation(program_, "a_position");
    uvAttr_ = glGetAttribLocation(program_, "a_uv");
    colorAttr_ = glGetAttribLocation(program_, "a_color");
    // The sampler reads texture unit 0 for the program's life: set once here, not looked up
    // by name every frame.
    glUseProgram(program_);
    glUniform1i(glGetUniformLocation(program_, "u_texture"), 0);

    // Every quad uses the same two triangles, so one index buffer serves every draw call.
    std::vector<uint16_t> indices(static_cast<size_t>(kMaxQuadsPerDraw) * 6);
    for (size_t q = 0; q < static_cast<size_t>(kMaxQuadsPerDraw); ++q) {
        auto base = static_cast<uint16_t>(q * 4);
        uint16_t* i = &indices[q * 6];
        i[0] = base;
        i[1] = static_cast<uint16_t>(base + 1);
        i[2] = static_cast<uint16_t>(base + 2);
        i[3] = static_cast<uint16_t>(base + 2);
        i[4] = static_cast<uint16_t>(base + 3);
        i[5] = base;
    }
    glGenBuffers(1, &indexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 2),
                 indices.data(), GL_STATIC_DRAW);
    glGenBuffers(kVertexBuffers, vertexBuffers_);
    failed_ = false;
    return true;
}

void GlDevice::Release() {
    if (!textures_.empty()) {
        glDeleteTextures(static_cast<GLsizei>(textures_.size()), textures_.data());
        textures_.clear();
    }
    if (vertexBuffers_[0]) glDeleteBuffers(kVertexBuffers, vertexBuffers_);
    if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
    if (program_) glDeleteProgram(program_);
    for (int i = 0; i < kVertexBuffers; ++i) {
        vertexBuffers_[i] = 0;
        vertexCapacity_[i] = 0;
    }
    nextVertexBuffer_ = 0;
    indexBuffer_ = program_ = 0;
    boundPage_ = blend_ = -1;
    boundFirstVertex_ = static_cast<size_t>(-1);
}

void GlDevice::SyncAtlas(TextureAtlas& atlas) {
    if (textures_.size() == static_cast<size_t>(atlas.PageCount()) &&
        atlas.PendingUploads().empty())
        return;  // most frames: no new page and no new pixels
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    while (textures_.size() < static_cast<size_t>(atlas.PageCount())) {
        const TextureAtlas::Page& page = atlas.GetPage(static_cast<int>(textures_.size()));
        GLuint texture = 0;
        glGenTextures(1, &texture);
        textures_.push_back(texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        // Any page size is fine in GLES2 with clamped edges and no mipmaps. The page starts
        // without pixels: only packed rectangles are ever sampled, and each arrives below.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, page.width, page.height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, nullptr);
    }
    for (const TextureAtlas::Upload& upload : atlas.PendingUploads()) {
        glBindTexture(GL_TEXTURE_2D, textures_[static_cast<size_t>(upload.page)]);
        glTexSubImage2D(GL_TEXTURE_2D, 0, upload.at.x, upload.at.y, upload.size.x, upload.size.y,
                        GL_RGBA, GL_UNSIGNED_BYTE, upload.pixels.data());
    }
    atlas.ClearUploads();
    boundPage_ = -1;
}

void GlDevice::BeginPass(glm::ivec2 viewport, const Color& clearColor) {
    glViewport(0, 0, viewport.x, viewport.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    glClearColor(clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    glClear(GL_COLOR_BUFFER_BIT);
    glUseProgram(program_);
    glActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glEnableVertexAttribArray(static_cast<GLuint>(positionAttr_));
    glEnableVertexAttribArray(static_cast<GLuint>(uvAttr_));
    glEnableVertexAttribArray(static_cast<GLuint>(colorAttr_));
    boundPage_ = blend_ = -1;
    boundFirstVertex_ = static_cast<size_t>(-1);
}

void GlDevice::Upload(const Vertex* vertices, size_t count) {
    // The buffers take turns, so the one written now was last drawn from frames ago and the GPU
    // is done with it: the write neither waits for the GPU nor makes the driver find a new
    // store, as a new store of a new size every frame did.
    const auto turn = static_cast<size_t>(nextVertexBuffer_);
    nextVertexBuffer_ = (nextVertexBuffer_ + 1) % kVertexBuffers;
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffers_[turn]);
    const size_t bytes = count * sizeof(Vertex);
    if (bytes > vertexCapacity_[turn]) {
        // Half as much again, so a field that fills up grows the store a few times, not each
        // frame.
        vertexCapacity_[turn] = bytes + bytes / 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacity_[turn]), nullptr,
                     GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices);
    boundFirstVertex_ = static_cast<size_t>(-1);
}

void GlDevice::BindVertexRange(size_t firstVertex) {
    if (firstVertex == boundFirstVertex_) return;
    size_t base = firstVertex * sizeof(Vertex);
    auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glVertexAttribPointer(static_cast<GLuint>(positionAttr_), 2, GL_FLOAT, GL_FALSE, stride,
                          ByteOffset(base + offsetof(Vertex, x)));
    glVertexAttribPointer(static_cast<GLuint>(uvAttr_), 2, GL_FLOAT, GL_FALSE, stride,
                          ByteOffset(base + offsetof(Vertex, u)));
    glVertexAttribPointer(static_cast<GLuint>(colorAttr_), 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          ByteOffset(base + offsetof(Vertex, color)));
    boundFirstVertex_ = firstVertex;
}

int GlDevice::DrawQuads(size_t firstQuad, size_t quadCount, int page, BlendMode blend) {
    if (quadCount == 0 || page < 0 || static_cast<size_t>(page) >= textures_.size()) return 0;
    if (page != boundPage_) {
        glBindTexture(GL_TEXTURE_2D, textures_[static_cast<size_t>(page)]);
        boundPage_ = page;
    }
    if (static_cast<int>(blend) != blend_) {
        if (blend == BlendMode::Opaque) {
            glDisable(GL_BLEND);
        } else {
            glEnable(GL_BLEND);
            glBlendFunc(GL_ONE, blend == BlendMode::Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        }
        blend_ = static_cast<int>(blend);
    }
    int calls = 0;
    const auto window = static_cast<size_t>(kMaxQuadsPerDraw);
    while (quadCount > 0) {
        // Reuse the bound vertex window while the quads fit in it (an index offset reaches
        // them); move the window only past the 16-bit range.
        size_t bound_quad = boundFirstVertex_ / 4;
        bool in_window = boundFirstVertex_ != static_cast<size_t>(-1) && firstQuad >= bound_quad &&
                         firstQuad < bound_quad + window;
        if (!in_window) {
            BindVertexRange(firstQuad * 4);
            bound_quad = firstQuad;
        }
        size_t offset = firstQuad - bound_quad;
        size_t n = std::min(quadCount, window - offset);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n * 6), GL_UNSIGNED_SHORT,
                       ByteOffset(offset * 6 * sizeof(uint16_t)));
        firstQuad += n;
        quadCount -= n;
        ++calls;
    }
    return calls;
}

}  // namespace eng
