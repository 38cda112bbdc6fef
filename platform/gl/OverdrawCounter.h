#pragma once

// A debug count of the fragments a frame writes on the screen. The counted cameras draw into a picture of the
// counter's own, never shown, whose stencil adds one at every fragment that passes the depth test (it saturates at
// 255); the frame's end reads the counts back once and averages them over the pixels. Nothing of it exists until a
// frame is counted, and the drawing of an uncounted frame does not touch it.

#include <cstdint>
#include <vector>

namespace platform {

class OverdrawCounter
{
public:
    OverdrawCounter() = default;
    ~OverdrawCounter();
    OverdrawCounter(const OverdrawCounter&) = delete;
    OverdrawCounter& operator=(const OverdrawCounter&) = delete;

    // Makes the picture at this size if needed and binds it as the draw target; clear starts a new count (and clears
    // its depth). The picture has no colours: what the counted cameras draw shows nowhere. False, with one log line,
    // when the picture cannot be made.
    bool Bind(int width, int height, bool clear);
    // The counting stencil state for the camera being drawn, and back to none.
    void Begin();
    void End();
    // Fragments per pixel since the last clearing Bind; waits for the draws.
    double Read();
    // The picture and its read-back go; the next Bind makes them again.
    void Release();

private:
    uint32_t fbo = 0;
    uint32_t depthStencil = 0;
    int width = 0;
    int height = 0;
    bool failed = false;
    std::vector<uint8_t> counts;
};

} // namespace platform
