// Acceptance and element kernels of the copy-with-edge, fade, transparentize, rotate, flip,
// blur, sharpen and mode conversion operations.
#include "misc/image/filter/blur_sharpen.h"
#include "misc/image/filter/convert.h"
#include "misc/image/filter/edge.h"
#include "misc/image/filter/image_operation.h"
#include "misc/image/filter/rotate_flip.h"
#include "std/stdc/kiv_quv_stdio.h"

namespace quv::image {

namespace {

// Decides which sources the edge, fade, alpha, blur, sharpen, rotate, flip and conversion
// operations accept, and hands each element to its filter kernel. An Init first lets the base fill
// dstattr with the clip's size, then refuses unsuitable sources, then changes mode or extents, and
// calls Dimension last because that measures the finished attributes. An OperateImage checks its
// buffers, calls one kernel and reports a failure by message, which makes the base loop drop the
// whole result. Operations whose output is RGBA or DXT5 leave the CLUT array undimensioned; rotate
// and flip keep the source's mode and so carry the palette along.
bool Linear(const ImageAttribute* a) {
    return a->GetOrder() == ImageOrder_Linear;
}

// The fields have to change together: PrepareWindow takes a kernel's output size from the extent,
// while an operation that later uses this result as its source starts from the clip.
void SetAllExtents(ImageAttribute* a, ImageExtent e) {
    a->m_originalextent = e;
    a->m_extent = e;
    a->m_subrect = ImageRect(e);
    a->m_clip = ImageRect(e);
}

// Palette mode and size are cleared along with the mode so that the attributes do not promise a
// table the result lacks. Callers match this by passing false for with_cluts to Dimension.
void MakeRgba(ImageAttribute* a) {
    a->m_mode = ImageMode_RGBA8888;
    a->m_clutmode = ImageMode_NONE;
    a->m_clutsize = 0;
}

// Passes the kernel's result through unchanged, so it can wrap the return expression. The message
// is a printf format with one %s for the method name.
bool Reported(bool ok, const char* message) {
    if (!ok) kiv_quv_printf(message, "OperateImage");
    return ok;
}

}  // namespace

// --- Copy with edge -------------------------------------------------------------------------

bool ImageCopyWithEdge::Init(const ImageAttribute* srcattr, const ImageArray* srcimages,
                             const ImageArray* srccluts, ImageAttribute* dstattr,
                             ImageArray* dstimages, ImageArray* dstcluts) {
    if (!InitNonEmpty(srcattr, srcimages, srccluts, dstattr)) return false;
    ImageMode mode = srcattr->GetMode();
    // HasRgbaTable lets index16 and index32 through, so they are named here. A second mip level is
    // refused because the border has one width: 100 pixels with 2 extra lines per side grow to
    // 104, whose half is 52, while the 50-pixel level would need 54.
    bool refused = !HasRgbaTable(srcattr) || mode == ImageMode_index16 ||
                   mode == ImageMode_index32 || !Linear(srcattr) ||
                   srcimages->GetArraySize().x >= 2;
    if (!Refuse(refused, "format unsupported in %s\n")) return false;
    // The mode must be RGBA before Dimension runs, or the size check would count one byte or less
    // per pixel for an index source.
    MakeRgba(dstattr);
    // The grown size in 64 bits: a wide border must not wrap the extent.
    int64_t w = int64_t(dstattr->m_extent.w) + 2 * int64_t(m_extlines);
    // Both sides get the border: a 100x50 clip with m_extlines = 2 becomes 104x54.
    int64_t h = int64_t(dstattr->m_extent.h) + 2 * int64_t(m_extlines);
    // Extents are stored as int32_t, so a larger size is refused before the narrowing casts below.
    if (!Refuse(w > INT32_MAX || h > INT32_MAX, "format unsupported in %s\n")) return false;
    SetAllExtents(dstattr, {int32_t(w), int32_t(h)});
    return Dimension(dstattr, srcimages, srccluts, dstimages, dstcluts, false);
}

bool ImageCopyWithEdge::OperateImage(const ImagePoint& pos, const ImageAttribute* srcattr,
                                     const ImageBuffer* srcimage, const ImageBuffer* srcclut,
                                     ImageAttribute* dstattr, ImageBuffer* dstimage, ImageArray*) {
    Window w;
    if (!PrepareWindow(pos.x, srcattr, srcimage, dstattr, dstimage, &w)) return false;
    // w.ext is the grown size, while w.src points at the clip's first pixel without a border;
    // m_extlines tells the kernel how the two relate. The palette goes along because index sources
    // are expanded to RGBA here.
    return Reported(filter::CopyWithEdge(dstimage, &w.src, srcclut, w.dstpitch, w.srcpitch, w.ext,
                                         srcattr->GetMode(), srcattr->GetFormat(), m_extlines),
                    "image::filter::CopyWithEdge() failed in %s\n");
}

// --- Fade with edge, transparentize, blur, sharpen: linear RGBA8888 only ----------------------

namespace {

// With this mode each pixel is 32 bits and needs no palette, which is why the operations that use
// this test ignore their srcclut argument.
bool AcceptsRgba(const ImageAttribute* srcattr) {
    return srcattr->GetMode() == ImageMode_RGBA8888 && Linear(srcattr);
}

}  // namespace

// The && chain keeps the order: dstattr is filled first, the source is judged next, and the arrays
// are dimensioned only for an accepted source. Mode and extents stay as the base Init left them,
// so the result is RGBA8888 at the clip's size, and several mip levels are allowed.
#define QUV_RGBA_OPERATION_INIT(Class)                                                           \
    bool Class::Init(const ImageAttribute* srcattr, const ImageArray* srcimages,                 \
                     const ImageArray* srccluts, ImageAttribute* dstattr, ImageArray* dstimages, \
                     ImageArray* dstcluts) {                                                     \
        return InitNonEmpty(srcattr, srcimages, srccluts, dstattr) &&                            \
               Refuse(!AcceptsRgba(srcattr), "format unsupported in %s\n") &&                    \
               Dimension(dstattr, srcimages, srccluts, dstimages, dstcluts, false);              \
    }
QUV_RGBA_OPERATION_INIT(ImageFadeWithEdge)
QUV_RGBA_OPERATION_INIT(ImageTransparentize)
QUV_RGBA_OPERATION_INIT(ImageBlur)
QUV_RGBA_OPERATION_INIT(ImageSharpen)
#undef QUV_RGBA_OPERATION_INIT

namespace {

// The extra refusal of the RGBA-only kernels.
bool RgbaSource(const ImageAttribute* srcattr) {
    // The element loop can be called directly with attributes other than those Init saw, so the
    // mode is tested again before a kernel treats the bytes as 32-bit pixels.
    if (srcattr->GetMode() == ImageMode_RGBA8888) return true;
    kiv_quv_printf("argument error in %s\n", "OperateImage");
    return false;
}

}  // namespace

bool ImageFadeWithEdge::OperateImage(const ImagePoint& pos, const ImageAttribute* srcattr,
                                     const ImageBuffer* srcimage, const ImageBuffer*,
                                     ImageAttribute* dstattr, ImageBuffer* dstimage, ImageArray*) {
    Window w;
    if (!PrepareWindow(pos.x, srcattr, srcimage, dstattr, dstimage, &w) || !RgbaSource(srcattr))
        return false;
    // w.ext is the extent of the current level, so each mip level gets its own frame rather than a
    // scaled copy of the first level's.
    return Reported(filter::FadeWithEdge(dstimage, &w.src, w.dstpitch, w.srcpitch, w.ext,
                                         srcattr->GetMode(), srcattr->GetFormat()),
                    "image::filter::FadeWithEdge() failed in %s\n");
}

bool ImageTransparentize::OperateImage(const ImagePoint& pos, const ImageAttribute* srcattr,
                                       const ImageBuffer* srcimage, const ImageBuffer*,
                                       ImageAttribute* dstattr, ImageBuffer* dstimage,
                                       ImageArray*) {
    Window w;
    if (!PrepareWindow(pos.x, srcattr, srcimage, dstattr, dstimage, &w) || !RgbaSource(srcattr))
        return false;
    // Init does not look at m_alpha; it reaches the kernel as the constructor received it, so a
    // value the kernel rejects shows up as a failed load and not as a failed Init.
    return Reported(filter::Transparentize(dstimage, &w.src, w.dstpitch, w.srcpitch, w.ext,
                                           srcattr->GetMode(), srcattr->GetFormat(), m_alpha),
                    "image::filter::Transparentize() failed in %s\n");
}

bool ImageBlur::OperateImage(const ImagePoint& pos, const ImageAttribute* srcattr,
                             const ImageBuffer* srcimage, const ImageBuffer*,
                             ImageAttribute* dstattr, ImageBuffer* dstimage, ImageArray*) {
    Window w;
    if (!PrepareWindow(pos.x, srcattr, srcimage, dstattr, dstimage, &w) || !RgbaSource(srcattr))
        return false;
    // The same sigma serves every mip level, so a blur covers a larger share of the picture on the
    // smaller levels. The allocator is the one given to the constructor.
    return Reported(filter::Blur(dstimage, &w.src, w.dstpitch, w.srcpitch, w.ext,
                                 srcattr->GetMode(), srcattr->GetFormat(), m_sigma, m_allocator),
                    "image::filter::Blur() failed in %s\n");
}

bool ImageSharpen::OperateImage(const ImagePoint& pos, const ImageAttribute* srcattr,
                                const ImageBuffer* srcimage, const ImageBuffer*,
                                ImageAttribute* dstattr, ImageBuffer* dstimage, ImageArray*) {
    // The window is local to the call, so nothing carries over from one element to the next.
    Window w;
    if (!PrepareWindow(pos.x, srcattr, srcimage, dstattr, dstimage, &w) || !RgbaSource(srcattr))
        return false;
    return Reported(
        filter::Sharpen(dstimage, &w.src, w.dstpitch, w.srcpitch, w.ext, srcattr->GetMode(),
                        srcattr->GetFormat(), m_amount, m_threshold, nullptr),
        "image::filter::Sharpen() failed in %s\n");
}

// --- Rotate and flip ----------------------------------------------------------------------

namespace {

// In index4 two pixels share a byte, so a single pixel cannot be moved as whole bytes; that mode
// is refused. A source that is not linear must be used at its full extent, since a clip inside it
// cannot be reached by a byte offset.
bool AcceptsMove(const ImageAttribute* srcattr) {
    return srcattr->GetMode() != ImageMode_index4 &&
           (Linear(srcattr) || srcattr->GetExtent() == srcattr->GetClip().extent);
}

}  // namespace

bool ImageRotate::Init(const ImageAttribute* srcattr, const ImageArray* srcimages,
                       const ImageArray* srccluts, ImageAttribute* dstattr, ImageArray* dstimages,
                       ImageArray* dstcluts) {
    // The type test is a range check and relies on the enumerators from Degree90 to Degree270
    // being consecutive. InitNonEmpty has to come first because dstattr's extent is read below.
    if (!InitNonEmpty(srcattr, srcimages, srccluts, dstattr) ||
        !Refuse(!AcceptsMove(srcattr), "format unsupported in %s\n") ||
        !Refuse(m_rotatetype < ImageRotateType_Degree90 || m_rotatetype > ImageRotateType_Degree270,
                "rotate type invalid in %s\n"))
        return false;
    ImageExtent e = dstattr->m_extent;
    // A quarter turn swaps the sides, so 640x480 becomes 480x640; a half turn keeps them. The
    // destination pitch follows from the new width, so this has to precede Dimension.
    if (m_rotatetype != ImageRotateType_Degree180) e = {e.h, e.w};
    SetAllExtents(dstattr, e);
    // Pixels move but keep their index values, so the source palette stays valid and is copied
    // with the image.
    return Dimension(dstattr, srcimages, srccluts, dstimages, dstcluts, true);
}

bool ImageRotate::OperateImage(const ImagePoint& pos, const ImageAttribute* srcattr,
                               const ImageBuffer* srcimage, const ImageBuffer*,
                               ImageAttribute* dstattr, ImageBuffer* dstimage, ImageArray*) {
    Window w;
    if (!PrepareWindow(pos.x, srcattr, srcimage, dstattr, dstimage, &w)) return false;
    // w.ext is the size after the turn: for a 640x480 source and 90 degrees the kernel receives
    // 480x640.
    return Reported(filter::Rotate(dstimage, &w.src, w.dstpitch, w.srcpitch, w.ext,
                                   srcattr->GetMode(), srcattr->GetFormat(), m_rotatetype),
                    "image::filter::Rotate() failed in %s\n");
}

bool ImageFlip::Init(const ImageAttribute* srcattr, const ImageArray* srcimages,
                     const ImageArray* srccluts, ImageAttribute* dstattr, ImageArray* dstimages,
                     ImageArray* dstcluts) {
    // The flip type is not examined here, unlike the rotate type above; it goes to filter::Flip as
    // given.
    if (!InitNonEmpty(srcattr, srcimages, srccluts, dstattr) ||
        !Refuse(!AcceptsMove(srcattr), "format unsupported in %s\n"))
        return false;
    SetAllExtents(dstattr, dstattr->m_extent);
    return Dimension(dstattr, srcimages, srccluts, dstimages, dstcluts, true);
}

bool ImageFlip::OperateImage(const ImagePoint& pos, const ImageAttribute* srcattr,
                             const ImageBuffer* srcimage, const ImageBuffer*,
                             ImageAttribute* dstattr, ImageBuffer* dstimage, ImageArray*) {
    Window w;
    if (!PrepareWindow(pos.x, srcattr, srcimage, dstattr, dstimage, &w)) return false;
    return Reported(filter::Flip(dstimage, &w.src, w.dstpitch, w.srcpitch, w.ext,
                                 srcattr->GetMode(), srcattr->GetFormat(), m_fliptype),
                    "image::filter::Flip() failed in %s\n");
}

// --- Mode conversion ------------------------------------------------------------------------

bool ImageConvertMode32::Init(const ImageAttribute* srcattr, const ImageArray* srcimages,
                              const ImageArray* srccluts, ImageAttribute* dstattr,
                              ImageArray* dstimages, ImageArray* dstcluts) {
    if (!InitNonEmpty(srcattr, srcimages, srccluts, dstattr)) return false;
    ImageMode mode = srcattr->GetMode();
    // Unlike rotate and flip, index4 is accepted, provided its table has 16 RGBA8888 entries;
    // index8 needs 256. An RGBA8888 source has no table to check and passes as well.
    bool refused = mode == ImageMode_index16 || mode == ImageMode_index32 ||
                   !HasRgbaTable(srcattr) ||
                   !(Linear(srcattr) || srcattr->GetExtent() == srcattr->GetClip().extent);
    if (!Refuse(refused, "format unsupported in %s\n")) return false;
    // Comes before Dimension so that the result is measured at four bytes a pixel: 256x256 in
    // index8 takes 65536 bytes unpadded, but 262144 as RGBA.
    MakeRgba(dstattr);
    return Dimension(dstattr, srcimages, srccluts, dstimages, dstcluts, false);
}

bool ImageConvertMode32::OperateImage(const ImagePoint& pos, const ImageAttribute* srcattr,
                                      const ImageBuffer* srcimage, const ImageBuffer* srcclut,
                                      ImageAttribute* dstattr, ImageBuffer* dstimage, ImageArray*) {
    Window w;
    if (!PrepareWindow(pos.x, srcattr, srcimage, dstattr, dstimage, &w)) return false;
    // The palette is the one the element loop picked for this position, either the element's own
    // or the shared one.
    return Reported(
        filter::ConvertMode(dstimage, &w.src, srcclut, w.dstpitch, w.srcpitch, w.ext,
                            srcattr->GetMode(), srcattr->GetFormat(), ImageMode_RGBA8888),
        "image::filter::ConvertMode() failed in %s\n");
}

bool ImageConvertModeDXT5::Init(const ImageAttribute* srcattr, const ImageArray* srcimages,
                                const ImageArray* srccluts, ImageAttribute* dstattr,
                                ImageArray* dstimages, ImageArray* dstcluts) {
    if (!ImageOperation::Init(srcattr, srcimages, srccluts, dstattr, dstimages, dstcluts)) {
        kiv_quv_printf("ImageOperation::Init() failed in %s\n", "Init");
        return false;
    }
    if (!Refuse(srcimages->GetMax() == 0, "srcimages->GetArraySize() faild in %s\n")) return false;
    // Even a linear source must be unclipped, because OperateImage passes the whole source buffer
    // and applies no clip offset. This refusal prints no message.
    if (!AcceptsRgba(srcattr) || !(srcattr->GetExtent() == srcattr->GetClip().extent)) return false;
    dstattr->m_mode = ImageMode_DXT5;
    dstattr->m_clutmode = ImageMode_NONE;
    dstattr->m_clutsize = 0;
    // DXT5 stores blocks of 4x4 pixels, so both sides round up to a multiple of 4: a 10x6 image
    // occupies 12x8 pixels, or 3x2 blocks of 16 bytes, 96 bytes in all. Dimension has to see these
    // alignments.
    dstattr->m_pitchalign = 4;
    dstattr->m_heightalign = 4;
    return Dimension(dstattr, srcimages, srccluts, dstimages, dstcluts, false);
}

bool ImageConvertModeDXT5::OperateImage(const ImagePoint& pos, const ImageAttribute* srcattr,
                                        const ImageBuffer* srcimage, const ImageBuffer* srcclut,
                                        ImageAttribute* dstattr, ImageBuffer* dstimage,
                                        ImageArray*) {
    // Makes the destination checks of PrepareWindow directly, since no window is needed when the
    // clip is the whole image.
    if (!dstimage || !dstimage->buff || dstimage->size < dstattr->GetMemSize(pos.x)) {
        kiv_quv_printf("argument error in %s\n", "OperateImage");
        return false;
    }
    return Reported(
        filter::ConvertMode(dstimage, srcimage, srcclut, int(dstattr->GetMemPitch(pos.x)),
                            int(srcattr->GetMemPitch(pos.x)), dstattr->GetExtent(pos.x),
                            srcattr->GetMode(), srcattr->GetFormat(), ImageMode_DXT5),
        "image::filter::ConvertMode() failed in %s\n");
}

}  // namespace quv::image
