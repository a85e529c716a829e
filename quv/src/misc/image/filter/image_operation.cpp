// The operation base (binding, acceptance, element loop) and the copy and resize operations.
#include "misc/image/filter/image_operation.h"

#include "misc/image/filter/copy.h"
#include "misc/image/filter/resize.h"
#include "misc/image/image/image.h"
#include "std/stdc/kiv_quv_stdio.h"

namespace quv::image {

namespace {

// Binds an operation to a parent image and, at load time, runs its kernel over the parent's pixel
// arrays. Work is split in two: Init describes the result from the source's attributes and
// dimensions the arrays, and LoadImage later allocates them and calls the virtual OperateImage for
// one element after another. The attributes Init filled in must be the ones given to LoadImage,
// because buffer sizes and pitches are computed from them. Copy and resize fit in as overrides of
// Init and OperateImage, with PrepareWindow turning attributes into the pointers and pitches their
// kernels need.
bool IsIndexMode(ImageMode mode) {
    return mode == ImageMode_index4 || mode == ImageMode_index8 || mode == ImageMode_index16 ||
           mode == ImageMode_index32;
}

// Checks the result's attributes, so mode, extents and alignment must be final before the call.
// The index is the mip level; the frames of a level share one size.
bool FitsBuffer(const ImageAttribute& attr, int32_t levels) {
    for (int32_t x = 0; x < levels; ++x)
        if (attr.GetMemSize(x) > kMaxBufferSize) return false;
    return true;
}

}  // namespace

bool ImageOperation::GetHeader(ImageFormat format, ImageAttribute* attr, ImageArray* images,
                               ImageArray* cluts) {
    kiv_quv_printf("format = %d, attr = 0x%p, images = 0x%p, cluts = 0x%p\n", format,
                   static_cast<void*>(attr), static_cast<void*>(images), static_cast<void*>(cluts));
    return false;
}

// The six-argument Init called at the end is virtual, so this reaches the derived operation's
// acceptance rules. The parent is kept by plain pointer and is not owned: it has to outlive the
// later LoadImage, which reads its pixels.
bool ImageOperation::Init(Image* src, ImageAttribute* attr, ImageArray* images, ImageArray* cluts) {
    if (!src->HasImage()) {
        kiv_quv_printf("src->HasImage() = false in %s\n", "Init");
        return false;
    }
    m_parent = src;
    return Init(src->GetAttribute(), src->GetImage(), src->GetCLUT(), attr, images, cluts);
}

bool ImageOperation::Init(const ImageAttribute* srcattr, const ImageArray* srcimages,
                          const ImageArray* srccluts, ImageAttribute* dstattr, ImageArray*,
                          ImageArray*) {
    // An index image needs either one palette per element or a single 1x1 palette shared by all of
    // them. With 3 levels and 1 frame, palette arrays of 3x1 and 1x1 pass and 2x1 is refused,
    // before dstattr is touched.
    if (IsIndexMode(srcattr->GetMode()) &&
        !(srccluts->GetArraySize() == srcimages->GetArraySize())) {
        ImagePoint c = srccluts->GetArraySize();
        if (c.x != 1 || c.y != 1) return false;
    }
    *dstattr = *srcattr;
    // The result holds just the clipped part: a 100x50 clip of a 640x480 source gives a 100x50
    // image whose extent, sub-rectangle and clip all agree. Derived Inits start from these values.
    ImageExtent e = srcattr->GetClip().extent;
    dstattr->m_originalextent = e;
    dstattr->m_extent = e;
    dstattr->m_subrect = ImageRect(e);
    dstattr->m_clip = ImageRect(e);
    dstattr->m_format = ImageFormat_None;
    return true;
}

bool ImageOperation::ClipMatchesExtent(const ImageAttribute* srcattr) {
    // Moving to a clip by rows and bytes works only in linear order, so other orders must use
    // their full extent.
    return srcattr->GetOrder() == ImageOrder_Linear ||
           srcattr->GetExtent() == srcattr->GetClip().extent;
}

// The result is the inverse of the argument, so calls chain with && and true means carry on. The
// message is a printf format and needs exactly one %s.
bool ImageOperation::Refuse(bool refused, const char* message) {
    if (refused) kiv_quv_printf(message, "Init");
    return !refused;
}

bool ImageOperation::HasRgbaTable(const ImageAttribute* srcattr) {
    ImageMode mode = srcattr->GetMode();
    // Modes without a fixed table size get 0 and pass. That includes index16 and index32, which
    // callers have to refuse themselves.
    uint32_t wanted = mode == ImageMode_index4 ? 16 : mode == ImageMode_index8 ? 256 : 0;
    return wanted == 0 ||
           (srcattr->GetCLUTSize() == wanted && srcattr->GetCLUTMode() == ImageMode_RGBA8888);
}

bool ImageOperation::InitNonEmpty(const ImageAttribute* srcattr, const ImageArray* srcimages,
                                  const ImageArray* srccluts, ImageAttribute* dstattr) {
    // The qualified name bypasses virtual dispatch; a plain Init call would re-enter the derived
    // Init that called this. The null arrays are fine because the base version ignores them.
    if (!ImageOperation::Init(srcattr, srcimages, srccluts, dstattr, nullptr, nullptr)) {
        kiv_quv_printf("ImageOperation::Init() failed in %s\n", "Init");
        return false;
    }
    return Refuse(srcimages->GetMax() == 0, "image not exist in %s\n");
}

bool ImageOperation::Dimension(const ImageAttribute* dstattr, const ImageArray* srcimages,
                               const ImageArray* srccluts, ImageArray* dstimages,
                               ImageArray* dstcluts, bool with_cluts) {
    if (!Refuse(!FitsBuffer(*dstattr, srcimages->GetArraySize().x), "format unsupported in %s\n"))
        return false;
    if (!dstimages->Init(srcimages->GetArraySize())) return false;
    return !with_cluts || dstcluts->Init(srccluts->GetArraySize());
}

bool ImageOperation::LoadImage(ImageAttribute* attr, ImageArray* images, ImageArray* cluts,
                               bool unload, DecodeCancelFunc, void*) {
    if (!m_parent->Load(unload)) {
        m_errortype = m_parent->GetDecErrorType();
        return false;
    }
    // The outcome is held in a local so that the parent's pixels are unloaded after a failed
    // operation as well as after a successful one.
    bool ok = LoadImage(m_parent->GetAttribute(), m_parent->GetImage(), m_parent->GetCLUT(), attr,
                        images, cluts);
    if (unload) m_parent->UnLoad();
    return ok;
}

bool ImageOperation::LoadImage(const ImageAttribute* srcattr, const ImageArray* srcimages,
                               const ImageArray* srccluts, ImageAttribute* dstattr,
                               ImageArray* dstimages, ImageArray* dstcluts) {
    // Alloc relies on the sizes set here from dstattr.
    dstimages->SetSize(*dstattr);
    if (!dstimages->Alloc()) {
        kiv_quv_printf("allocation error in %s\n", "LoadImage");
        Image::SetErrorType(KIV_QUV_ERROR_IMAGE_OUT_OF_MEMORY);
        m_errortype = KIV_QUV_ERROR_IMAGE_OUT_OF_MEMORY;
        return false;
    }
    // Operations that dimensioned no CLUT array in Init, such as those with RGBA output, skip the
    // palette copy.
    if (dstcluts->GetMax() != 0) {
        *dstcluts = *srccluts;
        // A palette image must not lose its palette: a failed deep copy fails the load.
        if (!srccluts->IsEmpty() && dstcluts->IsEmpty()) {
            Image::SetErrorType(KIV_QUV_ERROR_IMAGE_OUT_OF_MEMORY);
            m_errortype = KIV_QUV_ERROR_IMAGE_OUT_OF_MEMORY;
            dstimages->Free();
            return false;
        }
    }
    ImagePoint size = srcimages->GetArraySize();
    ImagePoint csize = srccluts->GetArraySize();
    bool shared_clut = csize.x == 1 && csize.y == 1;
    // An empty source fails here at the latest, since ImageCopy::Init does not test for one.
    bool ok = size.x > 0 && size.y > 0;
    for (int32_t x = 0; ok && x < size.x; ++x) {
        for (int32_t y = 0; ok && y < size.y; ++y) {
            ImagePoint pos{x, y};
            // A shared palette sits at element (0, 0), whatever element is being processed.
            const ImageBuffer* clut = srccluts->GetBuffer(shared_clut ? ImagePoint{} : pos);
            ok = OperateImage(pos, srcattr, srcimages->GetBuffer(pos), clut, dstattr,
                              dstimages->GetBuffer(pos), dstcluts);
        }
    }
    // The first failing element ends both loops, and the finished elements are dropped too, so the
    // caller never gets a partly filled image.
    if (!ok) {
        dstimages->Free();
        dstcluts->Free();
    }
    return ok;
}

bool ImageOperation::PrepareWindow(int32_t level, const ImageAttribute* srcattr,
                                   const ImageBuffer* srcimage, const ImageAttribute* dstattr,
                                   const ImageBuffer* dstimage, Window* w) {
    if (!dstimage || !dstimage->buff || dstimage->size < dstattr->GetMemSize(level) || !srcimage ||
        !srcimage->buff) {
        kiv_quv_printf("argument error in %s\n", "OperateImage");
        return false;
    }
    ImageRect c = srcattr->GetClip(level);
    // Multiplying before dividing by 8 keeps pixels smaller than a byte right: 4 bits at x = 6
    // give 24 / 8 = 3 bytes. At 32 bits, origin (8, 2) and a pitch of 256 give 512 + 32 = 544.
    uint64_t offset = static_cast<uint64_t>(c.origin.y) * srcattr->GetMemPitch(level) +
                      static_cast<uint64_t>(srcattr->GetPixelSizeInBits()) * c.origin.x / 8;
    w->src.buff = static_cast<unsigned char*>(srcimage->buff) + offset;
    w->src.size = srcimage->size;
    w->srcpitch = static_cast<int32_t>(srcattr->GetMemPitch(level));
    w->dstpitch = static_cast<int32_t>(dstattr->GetMemPitch(level));
    w->ext = dstattr->GetExtent(level);
    return true;
}

bool ImageCopy::Init(const ImageAttribute* srcattr, const ImageArray* srcimages,
                     const ImageArray* srccluts, ImageAttribute* dstattr, ImageArray* dstimages,
                     ImageArray* dstcluts) {
    if (!ImageOperation::Init(srcattr, srcimages, srccluts, dstattr, dstimages, dstcluts)) {
        kiv_quv_printf("ImageOperation::Init() failed in %s\n", "Init");
        return false;
    }
    return Refuse(!ClipMatchesExtent(srcattr), "format unsupported in %s\n") &&
           Dimension(dstattr, srcimages, srccluts, dstimages, dstcluts, true);
}

bool ImageCopy::OperateImage(const ImagePoint& pos, const ImageAttribute* srcattr,
                             const ImageBuffer* srcimage, const ImageBuffer*,
                             ImageAttribute* dstattr, ImageBuffer* dstimage, ImageArray*) {
    Window w;
    if (!PrepareWindow(pos.x, srcattr, srcimage, dstattr, dstimage, &w)) return false;
    if (!filter::Copy(dstimage, &w.src, w.dstpitch, w.srcpitch, w.ext, srcattr->GetMode(),
                      srcattr->GetFormat())) {
        kiv_quv_printf("image::filter::Copy() failed in %s\n", "OperateImage");
        return false;
    }
    return true;
}

bool ImageResize::Init(const ImageAttribute* srcattr, const ImageArray* srcimages,
                       const ImageArray* srccluts, ImageAttribute* dstattr, ImageArray* dstimages,
                       ImageArray* dstcluts) {
    if (!InitNonEmpty(srcattr, srcimages, srccluts, dstattr)) return false;
    ImageMode mode = srcattr->GetMode();
    bool nearest = m_type == ImageResizeType_NearestNeighbor;
    // Filters other than nearest neighbour blend pixels, and a mean of two palette indices names
    // an unrelated colour, so they take RGBA8888 only. One target extent cannot describe several
    // mip levels, hence the limit on the array.
    if ((mode == ImageMode_index4 && !nearest) || srcattr->GetOrder() != ImageOrder_Linear ||
        (!nearest && mode != ImageMode_RGBA8888) || srcimages->GetArraySize().x >= 2 ||
        m_ext.w < 1 || m_ext.h < 1) {
        kiv_quv_printf("format unsupported in %s\n", "Init");
        return false;
    }
    // Replaces the clip size set by the base Init, and has to come before Dimension, which
    // measures the result.
    dstattr->m_originalextent = m_ext;
    dstattr->m_extent = m_ext;
    dstattr->m_subrect = ImageRect(m_ext);
    dstattr->m_clip = ImageRect(m_ext);
    return Dimension(dstattr, srcimages, srccluts, dstimages, dstcluts, true);
}

bool ImageResize::OperateImage(const ImagePoint& pos, const ImageAttribute* srcattr,
                               const ImageBuffer* srcimage, const ImageBuffer*,
                               ImageAttribute* dstattr, ImageBuffer* dstimage, ImageArray*) {
    Window w;
    if (!PrepareWindow(pos.x, srcattr, srcimage, dstattr, dstimage, &w)) return false;
    // Source and target sizes differ here, so the source clip's extent is passed beside w.ext,
    // which is the target's.
    if (!filter::Resize(dstimage, &w.src, w.dstpitch, w.srcpitch, srcattr->GetClip(pos.x).extent,
                        srcattr->GetMode(), srcattr->GetFormat(), w.ext, m_type, m_allocator)) {
        kiv_quv_printf("image::filter::Resize() failed in %s\n", "OperateImage");
        // Passes the kernel's out-of-memory error on to GetErrorType; other kernel failures leave
        // m_errortype as it was.
        if (Image::GetErrorType() == KIV_QUV_ERROR_IMAGE_OUT_OF_MEMORY)
            m_errortype = KIV_QUV_ERROR_IMAGE_OUT_OF_MEMORY;
        return false;
    }
    return true;
}

}  // namespace quv::image
