// Which OpenGL renderers draw on the CPU.
#include "host/window/software_drawing.h"

#include <gtest/gtest.h>

namespace {

TEST(SoftwareDrawing, MesasSoftwareRasterisersAreKnownByTheirNames) {
    struct Case {
        const char* gl_renderer;
        bool software;
    };
    // Neither "Mesa" nor "LLVM" can decide alone: the Intel row has the first and the AMD row the
    // second, yet both are hardware. "Mesa DRI swrast" must still count as software, so what
    // matters is the rasteriser's own name.
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa DRI swrast", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(host::is_software_gl(c.gl_renderer), c.software) << c.gl_renderer;
}

}  // namespace
