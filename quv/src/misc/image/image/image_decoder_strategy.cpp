// The three decoder strategies: whole image (then crop and resize), reduced resolution (then
// resize), and line streaming with on-the-fly resampling.
#include "misc/image/filter/image_operation.h"
#include "misc/image/filter/zoom.h"
#include "misc/image/image/image.h"
#include "misc/image/image/image_file_format.h"
#include "std/stdc/kiv_quv_stdio.h"

namespace quv::image {

namespace {

// Allocates both arrays and decodes into them at the size given by attr. The caller must have set
// the array sizes beforehand. On failure both arrays are freed, so callers need to clean up just
// what they hold themselves.
bool _LoadImage(ImageFileFormat* format, FilePtr fileptr, size_t offset, size_t size,
                BufferPtr buffptr, ImageAttribute* attr, ImageArray* images, ImageArray* cluts,
                DecodeCancelFunc cancelfunc, void* userdata) {
    // The CLUT allocation can fail after the images one succeeded, hence both are freed below.
    if (!images->Alloc() || !cluts->Alloc()) {
        kiv_quv_printf("allocation error in %s\n", "_LoadImage");
        Image::SetErrorType(KIV_QUV_ERROR_IMAGE_OUT_OF_MEMORY);
        format->SetErrorType(KIV_QUV_ERROR_IMAGE_OUT_OF_MEMORY);
        images->Free();
        cluts->Free();
        return false;
    }
    bool ok;
    // A buffer takes precedence; the file arguments count when there is none.
    if (buffptr) {
        ok = format->LoadImageFromBuffer(buffptr, attr, images, cluts, cancelfunc, userdata);
        if (!ok) kiv_quv_printf("LoadImageFromBuffer() failed in %s\n", "_LoadImage");
    } else {
        ok = format->LoadImageFromFile(fileptr, offset, size, attr, images, cluts, cancelfunc,
                                       userdata);
        if (!ok) kiv_quv_printf("LoadImageFromFile() failed in %s\n", "_LoadImage");
    }
    if (!ok) {
        images->Free();
        cluts->Free();
    }
    return ok;
}

// Runs `operation` over source arrays into `dst` (emptied first); the operation's own
// destination attribute and CLUT array are scratch.
bool RunOperation(ImageOperation* operation, const ImageAttribute& srcattr,
                  const ImageArray& srcimages, const ImageArray& srccluts, ImageArray* dst,
                  const char* init_failed, const char* load_failed, const char* name) {
    ImageAttribute dstattr;
    ImageArray scratch_cluts(srccluts.GetAllocator());
    dst->Reset();
    // Init sees the source description and the empty destination first; LoadImage runs only if it
    // agreed.
    if (!operation->Init(&srcattr, &srcimages, &srccluts, &dstattr, dst, &scratch_cluts)) {
        // Both message strings must hold exactly one %s, which receives name.
        kiv_quv_printf(init_failed, name);
        return false;
    }
    if (!operation->LoadImage(&srcattr, &srcimages, &srccluts, &dstattr, dst, &scratch_cluts)) {
        kiv_quv_printf(load_failed, name);
        return false;
    }
    return true;
}

}  // namespace

// Decodes the stored picture in full, then crops, then resizes, leaving out the steps that are not
// needed. With 800x600 stored, a subrect of 400x300 at (100, 50) and an extent of 200x150, it
// decodes 800x600, copies out 400x300 and scales that to 200x150. The caller's attr keeps its
// extent, clip and subrect, as the steps work on a copy.
bool ImageFileFormat::LoadImage_ByDefaultDecoder(FilePtr fileptr, size_t offset, size_t size,
                                                 BufferPtr buffptr, ImageAttribute* attr,
                                                 ImageArray* images, ImageArray* cluts,
                                                 DecodeCancelFunc cancelfunc, void* userdata) {
    cluts->SetCLUTSize(*attr);
    ImageRect sub = attr->GetSubRect();
    ImageExtent stored = attr->GetOriginalExtent();
    // A subrect of full size but with a shifted origin also counts as a crop.
    bool subimage = !(sub.origin == ImagePoint{}) || !(sub.extent == stored);
    // Compared with the subrect and not with the stored size: a 400x300 part of an 800x600 picture
    // asked for at 400x300 is cropped without resizing.
    bool resize = !(sub.extent == attr->GetExtent());
    if (!subimage && !resize) {
        images->SetSize(*attr);
        return _LoadImage(this, fileptr, offset, size, buffptr, attr, images, cluts, cancelfunc,
                          userdata);
    }
    // Tells the decoder to produce the stored picture, without the crop and scale that attr asks
    // for.
    ImageAttribute source = *attr;
    source.m_extent = stored;
    source.m_clip = ImageRect(stored);
    source.m_subrect = ImageRect(stored);
    ImageArray whole(images->GetAllocator());
    whole.Init(images->GetArraySize());
    whole.SetSize(source);
    // _LoadImage has already freed cluts when it fails, unlike the failures further down, which
    // free them here.
    if (!_LoadImage(this, fileptr, offset, size, buffptr, &source, &whole, cluts, cancelfunc,
                    userdata)) {
        kiv_quv_printf("_LoadImage() failed in %s\n", "LoadImage_ByDefaultDecoder");
        return false;
    }
    // Declared outside the crop step because current may point to it until the resize has run.
    ImageArray cropped(images->GetAllocator());
    const ImageArray* current = &whole;
    if (subimage) {
        // The rectangle to copy is handed to ImageCopy as the clip of the source.
        source.m_clip = sub;
        ImageCopy copy;
        // The last step writes straight into the caller's images; the crop goes to a temporary
        // only if a resize follows.
        ImageArray* target = resize ? &cropped : images;
        if (!RunOperation(&copy, source, whole, *cluts, target, "copy images init failed in %s\n",
                          "copy images load failed in %s\n", "LoadImage_ByDefaultDecoder")) {
            cluts->Free();
            return false;
        }
        whole.Reset();
        // From here on source has to describe the cropped picture, since the resize reads its
        // input through it.
        source.m_extent = sub.extent;
        source.m_clip = ImageRect(sub.extent);
        current = &cropped;
    }
    if (resize) {
        ImageResize resizer(attr->GetExtent(), attr->GetResizeType(), images->GetAllocator());
        if (!RunOperation(&resizer, source, *current, *cluts, images,
                          "resize images init failed in %s\n", "resize images load failed in %s\n",
                          "LoadImage_ByDefaultDecoder")) {
            // The palette was loaded with the picture, so it goes too when no image can be
            // returned.
            cluts->Free();
            return false;
        }
    }
    return true;
}

// Lets the format choose a decode size and resizes from there. If 300x200 is wanted and RequestRes
// answers 400x300, the picture is decoded at 400x300 into a temporary and then scaled to 300x200.
// If the answer equals the wanted extent, the decode goes straight into images.
bool ImageFileFormat::LoadImage_ByOldDecoder(FilePtr fileptr, size_t offset, size_t size,
                                             BufferPtr buffptr, ImageAttribute* attr,
                                             ImageArray* images, ImageArray* cluts,
                                             DecodeCancelFunc cancelfunc, void* userdata) {
    cluts->SetCLUTSize(*attr);
    ImageExtent answer;
    // A refusal ends the load before any array is allocated; the base RequestRes refuses whenever
    // a part of the picture is asked for.
    if (!RequestRes(attr->GetOriginalExtent(), attr->GetSubRect(), attr->GetExtent(), &answer)) {
        kiv_quv_printf("format->RequestRes() failed in %s\n", "LoadImage_ByOldDecoder");
        return false;
    }
    if (answer == attr->GetExtent()) {
        images->SetSize(*attr);
        if (!_LoadImage(this, fileptr, offset, size, buffptr, attr, images, cluts, cancelfunc,
                        userdata)) {
            kiv_quv_printf("simple load image failed in %s\n", "LoadImage_ByOldDecoder");
            cluts->Free();
            return false;
        }
        return true;
    }
    // Saved before attr is changed; wanted is also the resize target below.
    ImageExtent wanted = attr->GetExtent();
    ImageRect wanted_clip = attr->GetClip();
    // Extent and clip come back on every path, so that a retried load asks for the same size.
    struct Restore {
        ImageAttribute* attr;
        ImageExtent extent;
        ImageRect clip;
        ~Restore() {
            attr->m_extent = extent;
            attr->m_clip = clip;
        }
    } restore{attr, wanted, wanted_clip};
    // attr itself is changed because both SetSize and the decoder take the size from it.
    attr->m_extent = answer;
    attr->m_clip = ImageRect(answer);
    ImageArray reduced(images->GetAllocator());
    reduced.Init(images->GetArraySize());
    reduced.SetSize(*attr);
    if (!_LoadImage(this, fileptr, offset, size, buffptr, attr, &reduced, cluts, cancelfunc,
                    userdata)) {
        kiv_quv_printf("_LoadImage() failed in %s\n", "LoadImage_ByOldDecoder");
        cluts->Free();
        return false;
    }
    // The decoded picture is the whole of what the reduced decode produced.
    ImageAttribute source = *attr;
    // The copied subrect is still in coordinates of the stored picture, which do not fit the
    // reduced one.
    source.m_subrect = ImageRect(answer);
    // Takes wanted and not attr->GetExtent(), which holds the reduced size until restore runs at
    // scope exit.
    ImageResize resizer(wanted, attr->GetResizeType(), images->GetAllocator());
    if (!RunOperation(&resizer, source, reduced, *cluts, images,
                      "resize images init failed in %s\n", "resize images load failed in %s\n",
                      "LoadImage_ByOldDecoder")) {
        cluts->Free();
        return false;
    }
    return true;
}

// Decodes line by line into a buffer the caller has already allocated; unlike the other two
// strategies it does not allocate images. InitPic, the streaming decode and TermPic must run in
// this order.
bool ImageFileFormat::LoadImage_BySSDecoder(FilePtr fileptr, size_t offset, size_t size,
                                            BufferPtr buffptr, ImageAttribute* attr,
                                            ImageArray* images, ImageArray* cluts,
                                            DecodeCancelFunc cancelfunc, void* userdata) {
    Image::SetErrorType(0);
    SetErrorType(0);
    ImageExtent out = attr->GetExtent();
    ImageBuffer* element = images->GetBuffer(0);
    // Output takes 4 bytes per pixel, so 640x480 needs at least 1228800 bytes. The product is
    // formed in 64 bits to keep large sides from overflowing.
    if (!element || !element->buff || element->size < uint64_t(out.w) * uint64_t(out.h) * 4) {
        kiv_quv_printf("images buffer error in %s\n", "LoadImage_BySSDecoder");
        return false;
    }
    ImageRect sub = attr->GetSubRect();
    // Nothing to crop or scale, so the format's ordinary loader writes into the buffer and the
    // streaming set-up is skipped.
    if (out == attr->GetOriginalExtent() && sub.extent == out) {
        if (buffptr) {
            if (LoadImageFromBuffer(buffptr, attr, images, cluts, cancelfunc, userdata))
                return true;
            kiv_quv_printf("LoadImageFromBuffer() failed in %s\n", "LoadImage_BySSDecoder");
        } else {
            if (LoadImageFromFile(fileptr, offset, size, attr, images, cluts, cancelfunc, userdata))
                return true;
            kiv_quv_printf("LoadImageFromFile() failed in %s\n", "LoadImage_BySSDecoder");
        }
        return false;
    }
    bool ok;
    if (buffptr) {
        if (!InitPicFromBuffer(buffptr, attr)) {
            kiv_quv_printf("InitPicFromBuffer() failed in %s\n", "LoadImage_BySSDecoder");
            // TermPic follows a failed InitPic too, as that may have stopped halfway.
            TermPic();
            return false;
        }
        ok = SSLoadImageFromBuffer(attr, images, cluts, cancelfunc, userdata);
        if (!ok) kiv_quv_printf("SSLoadImageFromBuffer() failed in %s\n", "LoadImage_BySSDecoder");
    } else {
        if (!InitPicFromFile(fileptr, offset, size, attr)) {
            kiv_quv_printf("InitPicFromFile() failed in %s\n", "LoadImage_BySSDecoder");
            TermPic();
            return false;
        }
        ok = SSLoadImageFromFile(attr, images, cluts, cancelfunc, userdata);
        if (!ok) kiv_quv_printf("SSLoadImageFromFile() failed in %s\n", "LoadImage_BySSDecoder");
    }
    TermPic();
    return ok;
}

// The streamed images have no palette: `cluts` takes no part.
bool ImageFileFormat::SSLoadImageFromBuffer(ImageAttribute* attr, ImageArray* images, ImageArray*,
                                            DecodeCancelFunc cancelfunc, void* userdata) {
    const char* name = "SSLoadImageFromBuffer";
    bool topdown = true;
    uint32_t rowbytes = 0;
    // Tells how large a decoded line is and whether lines arrive from the top or the bottom; both
    // shape the buffers and offsets below.
    if (!StartDecode(attr, images, &rowbytes, &topdown)) {
        kiv_quv_printf("format->StartDecode() failed in %s\n", name);
        return false;
    }
    ImageRect sub = attr->GetSubRect();
    ImageExtent out = attr->GetExtent();
    if (sub.extent.w < 1 || sub.extent.h < 1) {
        kiv_quv_printf("subrect is empty in %s\n", name);
        return false;
    }
    memory::HeapAllocator* allocator = images->GetAllocator();
    ImageResizeType type = attr->GetResizeType();
    // Horizontal contributions are the same for all lines, so they are built once and used for
    // each DoZoomX call.
    CLIST* xlists = InitZoom(sub.extent.w, out.w, type, allocator);
    if (!xlists) {
        kiv_quv_printf("contrib allocation failed in %s\n", name);
        return false;
    }
    // The intermediate picture is already scaled in width but not in height. A 400x300 subrect
    // going to 200x150 needs 200 * 300 * 4 = 240000 bytes.
    uint64_t work_size = uint64_t(out.w) * uint64_t(sub.extent.h) * 4;
    // line comes from the null allocator and work from the images' one; each must be freed with
    // the allocator it came from.
    auto* line = static_cast<unsigned char*>(MemAlloc(nullptr, rowbytes));
    auto* work = static_cast<unsigned char*>(MemAlloc(allocator, size_t(work_size)));
    if (!line || !work) {
        MemFree(nullptr, line);
        MemFree(allocator, work);
        Image::SetErrorType(KIV_QUV_ERROR_IMAGE_OUT_OF_MEMORY);
        EndZoom(xlists, out.w, allocator);
        return false;
    }
    // Shared exit while line, work and xlists are all alive. It must not be used after the
    // horizontal pass has freed line and xlists; the exits below that point free work themselves.
    // An error of 0 leaves the recorded error type as it is.
    auto fail = [&](int32_t error) {
        MemFree(nullptr, line);
        MemFree(allocator, work);
        if (error) Image::SetErrorType(error);
        EndZoom(xlists, out.w, allocator);
        return false;
    };
    int32_t stored_h = attr->GetOriginalExtent().h;
    // Lines before the subrect in arrival order. With 100 stored lines and a subrect of 30 lines
    // at y 10, top-down skips 10 and bottom-up skips 100 - 40 = 60.
    int32_t skip = topdown ? sub.origin.y : stored_h - (sub.origin.y + sub.extent.h);
    for (int32_t i = 0; i < skip; ++i) {
        // Polled before each line, so a cancel takes effect without waiting for the rest of the
        // picture.
        if (cancelfunc && cancelfunc(userdata)) return fail(KIV_QUV_ERROR_IMAGE_DECODE_CANCELLED);
        if (!SkipLine()) {
            kiv_quv_printf("SkipLine() failed in %s\n", name);
            return fail(0);
        }
    }
    // work is stored transposed: a row holds one output column, with one 4-byte pixel per source
    // line.
    ptrdiff_t stride = ptrdiff_t(sub.extent.h) * 4;
    for (int32_t k = 0; k < sub.extent.h; ++k) {
        if (cancelfunc && cancelfunc(userdata)) return fail(KIV_QUV_ERROR_IMAGE_DECODE_CANCELLED);
        if (!GetLine(line, &sub)) {
            kiv_quv_printf("GetLine() failed in %s\n", name);
            return fail(0);
        }
        // Start of line k in the last row of work. For out.w 3 and a subrect height of 2 the
        // stride is 8: top-down lines start at bytes 16 and 20, bottom-up lines at 20 and 16, so
        // both orders leave the same picture.
        unsigned char* org = topdown ? work + ((out.w - 1) * stride + ptrdiff_t(k) * 4)
                                     : work + (ptrdiff_t(out.w) * sub.extent.h - 1 - k) * 4;
        DoZoomX(line, org, out.w, int(stride), xlists);
    }
    // The horizontal pass is done, so its memory is returned before the vertical lists are
    // allocated.
    MemFree(nullptr, line);
    EndZoom(xlists, out.w, allocator);
    ImageBuffer* dst = images->GetBuffer(0);
    if (!dst || !dst->buff) {
        kiv_quv_printf("dstbuf is invalid in %s()\n", name);
        MemFree(allocator, work);
        return false;
    }
    CLIST* ylists = InitZoom(sub.extent.h, out.h, type, allocator);
    if (!ylists) {
        kiv_quv_printf("contrib allocation failed in %s\n", name);
        MemFree(allocator, work);
        return false;
    }
    // The second pass scales the height from work into the caller's buffer, using the memory pitch
    // of attr as the distance between rows.
    DoZoomY(sub.extent.h, out.h, int(attr->GetMemPitch(0)), work, out.w, dst->buff, ylists);
    EndZoom(ylists, out.h, allocator);
    MemFree(allocator, work);
    // Comes after all lines are read; if it fails the load fails, even though the output has been
    // written.
    if (!EndDecode()) {
        kiv_quv_printf("EndDecode() failed in %s\n", name);
        return false;
    }
    return true;
}

}  // namespace quv::image
