#pragma once
// Whether two renderers built the same frame: the same vertex bytes and the same batches (atlas
// page, blend, first quad and count), which is what reaches the GPU. The draw's fast paths are
// held to their plain counterparts with it.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/render/renderer.h"

namespace eng {

inline ::testing::AssertionResult SameFrame(const Renderer& a, const Renderer& b) {
    if (a.FrameVertices().size() != b.FrameVertices().size())
        return ::testing::AssertionFailure()
               << "vertices " << a.FrameVertices().size() << " and " << b.FrameVertices().size();
    if (std::memcmp(a.FrameVertices().data(), b.FrameVertices().data(),
                    a.FrameVertices().size() * sizeof(Vertex)) != 0)
        return ::testing::AssertionFailure() << "the vertices' bytes differ";
    if (a.FrameBatches().size() != b.FrameBatches().size())
        return ::testing::AssertionFailure()
               << "batches " << a.FrameBatches().size() << " and " << b.FrameBatches().size();
    for (size_t k = 0; k < a.FrameBatches().size(); ++k) {
        const Renderer::Batch &x = a.FrameBatches()[k], &y = b.FrameBatches()[k];
        if (!(x.page == y.page && x.blend == y.blend && x.firstQuad == y.firstQuad &&
              x.quadCount == y.quadCount))
            return ::testing::AssertionFailure() << "batch " << k << " differs";
    }
    return ::testing::AssertionSuccess();
}

}  // namespace eng
