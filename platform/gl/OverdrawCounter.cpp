/*
 * Counts the fragments that pass the depth test by letting the stencil buffer of a private
 * framebuffer count up at each one. A count starts with a clearing Bind, each counted draw runs
 * between Begin and End, and Read then averages the stencil over the pixels. Release needs the GL
 * context current while the picture exists.
 */
#include "platform/gl/OverdrawCounter.h"

#include "platform/Log.h"
#include "platform/gl/GlApi.h"

namespace platform {

OverdrawCounter::~OverdrawCounter()
{
    Release();
}

void OverdrawCounter::Release()
{
    if (fbo)
        gl::DeleteFramebuffers(1, &fbo);
    if (depthStencil)
        gl::DeleteRenderbuffers(1, &depthStencil);
    fbo = depthStencil = 0;
    width = height = 0;
    counts = std::vector<uint8_t>();
}

bool OverdrawCounter::Bind(int w, int h, bool clear)
{
    if (w <= 0 || h <= 0)
        return false;
    // A new size drops the old counts, and the new storage is undefined until a clear.
    if (w != width || h != height) {
        Release();
        width = w;
        height = h;
        gl::GenFramebuffers(1, &fbo);
        gl::BindFramebuffer(GL_FRAMEBUFFER, fbo);
        // Only the stencil's counts are read: the colours go nowhere, and the picture costs no memory for them.
        gl::DrawBuffer(GL_NONE);
        gl::ReadBuffer(GL_NONE);
        // The same 24 bits of depth as the screen's, so the same fragments pass.
        gl::GenRenderbuffers(1, &depthStencil);
        gl::BindRenderbuffer(GL_RENDERBUFFER, depthStencil);
        gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
        gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil);
        if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            if (!failed)
                Log("Renderer: the overdraw counting picture is incomplete; nothing is counted");
            failed = true;
            // This also zeroes the size, so the next Bind tries again, while failed keeps the log
            // to one line.
            Release();
            return false;
        }
        counts.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    }
    gl::BindFramebuffer(GL_FRAMEBUFFER, fbo);
    if (clear) {
        // glClear obeys the scissor box and the write masks, so state left by an earlier draw
        // could leave old counts or depth behind.
        gl::Disable(GL_SCISSOR_TEST);
        gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        gl::DepthMask(GL_TRUE);
        gl::StencilMask(0xFF);
        gl::ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        gl::ClearStencil(0);
        gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    return true;
}

void OverdrawCounter::Begin()
{
    gl::Enable(GL_STENCIL_TEST);
    gl::StencilMask(0xFF);
    gl::StencilFunc(GL_ALWAYS, 0, 0xFF);
    // Only a depth pass adds one; GL_INCR stops at 255 where GL_INCR_WRAP would return to 0.
    gl::StencilOp(GL_KEEP, GL_KEEP, GL_INCR);
}

void OverdrawCounter::End()
{
    gl::Disable(GL_STENCIL_TEST);
}

double OverdrawCounter::Read()
{
    // Without a picture counts is empty, and the average would divide by zero.
    if (!fbo)
        return 0.0;
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    // Rows must be packed tightly: at the default alignment of 4, a width of 5 would take 8 bytes
    // a row and overrun counts.
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::ReadPixels(0, 0, width, height, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, counts.data());
    uint64_t total = 0;
    for (const uint8_t c : counts)
        total += c;
    // Counts of 1, 1, 2 and 4 on a 2 x 2 picture give 8 / 4 = 2.0.
    return static_cast<double>(total) / static_cast<double>(counts.size());
}

} // namespace platform
