// The JPEG adapter: error recovery through the framework's non-local jump, source managers
// over a framework file and memory, the scale choice and the two decode loops.
#include "misc/image/image/image_jpg.h"

#include <jerror.h>

#include "misc/image/image/image.h"
#include "std/stdc/kiv_quv_stdio.h"

namespace quv::image {

namespace {

// Decodes JPEG data from a file or from memory into one RGBA8888 element, whole or cut to a
// sub-rectangle. An attribute or load call takes the mutex, clears the error word, resets the I/O
// record, builds a fresh decompressor in SetAttributeInfo and destroys it at the end. What carries
// over between calls is m_scaledenom, which RequestRes sets and the two decode loops apply.
// Library errors leave through quv_jpeg_error_exit and land at the setjmp of the method that is
// running, which records an error word and returns false.
constexpr size_t kInputBufferSize = 4096;

// The source record: the library's manager, the adapter's I/O record, the input buffer.
struct JpgSource {
    // Must stay the first member: the callbacks get only cinfo->src, which points here, and cast
    // it back to the whole record.
    jpeg_source_mgr pub;
    ImageIOManager* io;
    JOCTET* buffer;
    // True until the first successful fill, which lets the fill callback tell an empty input from
    // one that ends early.
    boolean start_of_file;
    bool from_file;
};

// The library expects its error exit not to return. The message code travels as the jump value, so
// the setjmp that receives it can pass it straight to SetJpgErrorType.
void quv_jpeg_error_exit(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<JpgErrorManager*>(cinfo->err);
    kiv_quv_longjmp(err->setjmp_buffer, err->pub_.msg_code);
}

size_t quv_jpeg_fread(ImageIOManager* io, void* buffer, size_t size) {
    if (!io || !buffer) {
        kiv_quv_printf("argument error in %s\n", "quv_jpeg_fread");
        return 0;
    }
    int32_t got = static_cast<File*>(io->src)->Read(buffer, size);
    return got > 0 ? size_t(got) : 0;  // an error word reads as nothing, never as a huge count
}

// Copies the next piece and moves io->src forward, so the record is used up by a pass and has to
// be set again before the next one. For 10000 bytes the fills give 4096, 4096, 1808 and then 0.
size_t quv_jpeg_mread(ImageIOManager* io, void* buffer, size_t size) {
    if (!io || !buffer) {
        kiv_quv_printf("argument error in %s\n", "_mread");
        return 0;
    }
    size_t left = io->size - io->read_;
    size_t n = size < left ? size : left;
    kiv_quv_memcpy(buffer, io->src, n);
    io->src = static_cast<unsigned char*>(io->src) + n;
    io->read_ += uint32_t(n);
    return n;
}

void quv_jpeg_buffer_init_source(j_decompress_ptr cinfo) {
    reinterpret_cast<JpgSource*>(cinfo->src)->start_of_file = TRUE;
}

boolean quv_jpeg_buffer_input_buffer(j_decompress_ptr cinfo) {
    auto* src = reinterpret_cast<JpgSource*>(cinfo->src);
    size_t n = src->from_file ? quv_jpeg_fread(src->io, src->buffer, kInputBufferSize)
                              : quv_jpeg_mread(src->io, src->buffer, kInputBufferSize);
    // A file read error arrives here as 0 too, and is handled like the end of the data.
    if (n == 0) {
        if (src->start_of_file) {
            cinfo->err->msg_code = JERR_INPUT_EMPTY;
            // Does not return, as the handler installed by SetAttributeInfo jumps away; the marker
            // below is thus written only after some data have been delivered.
            cinfo->err->error_exit(reinterpret_cast<j_common_ptr>(cinfo));
        }
        // Data that ends early is finished by an end-of-image marker.
        src->buffer[0] = 0xFF;
        src->buffer[1] = JPEG_EOI;
        n = 2;
    }
    src->pub.next_input_byte = src->buffer;
    src->pub.bytes_in_buffer = n;
    src->start_of_file = FALSE;
    return TRUE;
}

// Skips across as many buffer fills as needed. With 1000 bytes left and n = 10000, three refills
// bring n to 9000, 4904 and 808, and the pointer then advances 808 into the last fill. Past the
// end of the data each refill still supplies two marker bytes, so the loop goes on shrinking n.
void quv_jpeg_buffer_skip_input_data(j_decompress_ptr cinfo, long n) {
    auto* src = reinterpret_cast<JpgSource*>(cinfo->src);
    if (n <= 0) return;
    while (size_t(n) > src->pub.bytes_in_buffer) {
        n -= long(src->pub.bytes_in_buffer);
        quv_jpeg_buffer_input_buffer(cinfo);
    }
    src->pub.next_input_byte += n;
    src->pub.bytes_in_buffer -= size_t(n);
}

void quv_jpeg_buffer_term_source(j_decompress_ptr) {}

// Both allocations come from the permanent pool, so they last until jpeg_destroy_decompress and
// need no release of their own. It can run only after jpeg_CreateDecompress, which sets up the
// memory manager used here.
void InstallSource(j_decompress_ptr cinfo, ImageIOManager* io, bool from_file) {
    auto* src = static_cast<JpgSource*>((*cinfo->mem->alloc_small)(
        reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(JpgSource)));
    src->buffer = static_cast<JOCTET*>((*cinfo->mem->alloc_small)(
        reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, kInputBufferSize));
    src->io = io;
    src->from_file = from_file;
    src->pub.init_source = quv_jpeg_buffer_init_source;
    src->pub.fill_input_buffer = quv_jpeg_buffer_input_buffer;
    src->pub.skip_input_data = quv_jpeg_buffer_skip_input_data;
    src->pub.resync_to_restart = jpeg_resync_to_restart;
    src->pub.term_source = quv_jpeg_buffer_term_source;
    // An empty buffer makes the library call the fill callback before it reads its first byte.
    src->pub.bytes_in_buffer = 0;
    src->pub.next_input_byte = nullptr;
    cinfo->src = &src->pub;
}

// Ceil of value / d by the rule the library's output size follows.
int32_t CeilDiv(int32_t value, int32_t d) {
    // Exact multiples must return early, because the formula below adds one and truncates: 100 / 8
    // gives 12.5 + 1 and so 13, but 96 / 8 would also give 13 instead of 12.
    if (value % d == 0) return value / d;
    return int32_t(float(value) / float(d) + 1.0f);
}

// Picks the largest of 1, 2, 4 and 8 that keeps the reduced size at or above the request. For 1000
// and a request of 200 it tries 500 and 250, stops at 125 and returns 4.
int32_t Denominator(int32_t original, int32_t request) {
    int32_t d = 1;
    while (d < 8 && original / (d * 2) >= request) d *= 2;
    return d;
}

// Colour images come out of the library as RGBA8888 already; gray and four-component ones
// are converted here.
void AskForRgba(j_decompress_ptr cinfo) {
    // Has an effect only between jpeg_read_header, which chooses the default output space, and
    // jpeg_start_decompress, which fixes it.
    if (cinfo->out_color_space == JCS_RGB) cinfo->out_color_space = JCS_EXT_RGBA;
}

// One output row's span as RGBA8888; false for a component count it cannot show.
bool ConvertRow(unsigned char* out, const JSAMPLE* in, int32_t width, int components,
                J_COLOR_SPACE space) {
    // Must precede the switch: RGBA rows also have four components, and case 4 would take their
    // alpha for a colour factor.
    if (space == JCS_EXT_RGBA) {
        kiv_quv_memcpy(out, in, size_t(width) * 4);
        return true;
    }
    switch (components) {
        case 3:
            for (int32_t x = 0; x < width; ++x, in += 3, out += 4)
                out[0] = in[0], out[1] = in[1], out[2] = in[2], out[3] = 255;
            return true;
        case 1:
            for (int32_t x = 0; x < width; ++x, ++in, out += 4)
                out[0] = out[1] = out[2] = in[0], out[3] = 255;
            return true;
        // The fourth sample scales the other three, so 255 leaves them as they are and 0 gives
        // black. A sample of 200 with a factor of 128 becomes 25600 / 255 = 100.
        case 4:
            for (int32_t x = 0; x < width; ++x, in += 4, out += 4) {
                unsigned k = in[3];
                out[0] = static_cast<unsigned char>(in[0] * k / 255);
                out[1] = static_cast<unsigned char>(in[1] * k / 255);
                out[2] = static_cast<unsigned char>(in[2] * k / 255);
                out[3] = 255;
            }
            return true;
        default:
            return false;
    }
}

// Without a callback decoding is never cancelled. On true the caller just returns false; the
// unfinished decompressor is torn down in Decode.
bool PollCancel(DecodeCancelFunc cancelfunc, void* userdata, const char* name) {
    if (!cancelfunc || !cancelfunc(userdata)) return false;
    kiv_quv_printf("decode cancel detected in %s\n", name);
    Image::SetErrorType(KIV_QUV_ERROR_IMAGE_DECODE_CANCELLED);
    return true;
}

}  // namespace

// Tests only the two-byte start-of-image marker, so a match does not promise a readable header.
bool ImageJpg::IsJpg(const BufferPtr& buffer) {
    return StartsWith(buffer, "\xFF\xD8", 2);
}

void ImageJpg::SetJpgErrorType(int32_t code) {
    switch (code) {
        case JERR_SOF_UNSUPPORTED:
            kiv_quv_printf("[%s:%d] JERR_SOF_UNSUPPORTED\n", "image_jpg.cpp", __LINE__);
            Image::SetErrorType(KIV_QUV_ERROR_IMAGE_UNSUPPORTED_FORMAT);
            break;
        case JERR_EMPTY_IMAGE:
            kiv_quv_printf("[%s:%d] JERR_EMPTY_IMAGE\n", "image_jpg.cpp", __LINE__);
            Image::SetErrorType(KIV_QUV_ERROR_IMAGE_UNSUPPORTED_FORMAT);
            break;
        case JERR_UNKNOWN_MARKER:
            kiv_quv_printf("[%s:%d] JERR_UNKNOWN_MARKER\n", "image_jpg.cpp", __LINE__);
            Image::SetErrorType(KIV_QUV_ERROR_IMAGE_UNSUPPORTED_FORMAT);
            break;
        case JERR_OUT_OF_MEMORY:
            kiv_quv_printf("[%s:%d] KIV_QUV_ERROR_IMAGE_OUT_OF_MEMORY\n", "image_jpg.cpp",
                           __LINE__);
            Image::SetErrorType(KIV_QUV_ERROR_IMAGE_OUT_OF_MEMORY);
            break;
        // Every other code ends up here, among them the JERR_INPUT_EMPTY that the fill callback
        // raises for an empty input.
        default:
            kiv_quv_printf("[%s:%d] KIV_QUV_ERROR_IMAGE_UNKNOWN\n", "image_jpg.cpp", __LINE__);
            Image::SetErrorType(KIV_QUV_ERROR_IMAGE_UNKNOWN);
            break;
    }
}

// Leaves the file at the offset where the JPEG data begin, whatever position an earlier pass left
// it at. A null file takes the same error path as a failed seek.
bool ImageJpg::SetIOFromFile(File* file, size_t offset) {
    m_iomanager = ImageIOManager{file, 0, 0};
    // A negative result from GetFileSize is stored as 0 and does not fail the call.
    int64_t size = file ? file->GetFileSize() : 0;
    m_iomanager.size = size > 0 ? uint32_t(size) : 0;
    if (!file || file->Seek(0, File::SEEK_FROM_START) < 0 ||
        (offset != 0 && file->Seek(int64_t(offset), File::SEEK_FROM_START) < 0)) {
        kiv_quv_printf("seek error in %s\n", "SetIOFromFile");
        Image::SetErrorType(KIV_QUV_ERROR_IMAGE_FILE_SEEK);
        return false;
    }
    return true;
}

// Borrows the memory without copying it; the caller's buffer pointer keeps it in place during the
// pass. The cast drops const only to fit the record, and the source manager does no more than read
// through it.
void ImageJpg::SetIOFromBuffer(const Buffer* buffer) {
    m_iomanager =
        ImageIOManager{const_cast<void*>(buffer->GetAddr()), uint32_t(buffer->GetSize()), 0};
}

// Builds the decompressor and reads the header, leaving m_dinfo ready for a decode. It never
// destroys m_dinfo, on success or failure, so the caller has to do that in both cases.
bool ImageJpg::SetAttributeInfo(File* file, ImageAttribute* attr) {
    // The error manager and the jump target must be in place before the decompressor is created,
    // because creation itself can already take the error exit.
    m_dinfo.err = jpeg_std_error(&m_errmanager.pub_);
    m_errmanager.pub_.error_exit = quv_jpeg_error_exit;
    if (int code = kiv_quv_setjmp(m_errmanager.setjmp_buffer)) {
        kiv_quv_printf("setjmp() error %d in %s\n", code, "SetAttributeInfo");
        SetJpgErrorType(code);
        return false;
    }
    // The library compares this interface number and structure size with its own and raises an
    // error if either differs.
    jpeg_CreateDecompress(&m_dinfo, 62, sizeof(jpeg_decompress_struct));
    InstallSource(&m_dinfo, &m_iomanager, file != nullptr);
    if (jpeg_read_header(&m_dinfo, TRUE) != JPEG_HEADER_OK) {
        kiv_quv_printf("jpeg_read_header() failed in %s\n", "SetAttributeInfo");
        return false;
    }
    SetDecoderType(ImageDecoderType_OldDecoder);
    // Decode passes null here: it needs the header read again, but must not overwrite attributes
    // that may already describe a scaled or cropped result.
    if (attr) {
        ImageExtent e{int32_t(m_dinfo.image_width), int32_t(m_dinfo.image_height)};
        attr->m_extent = e;
        attr->m_clip = ImageRect(e);
        attr->m_format = ImageFormat_Jpg;
        attr->m_mode = ImageMode_RGBA8888;
        attr->m_order = ImageOrder_Linear;
        attr->m_xtype = ImageXType_ConstantSize;
        attr->m_ytype = ImageYType_Sequence;
        attr->m_pitchalign = 1;
        attr->m_heightalign = 1;
    }
    return true;
}

bool ImageJpg::SetAttribute(FilePtr fileptr, size_t offset, size_t, ImageAttribute* attr,
                            ImageArray* images, ImageArray*) {
    thread::ScopedLock<thread::Mutex> lock(m_mutex);
    if (!attr) {
        kiv_quv_printf("image attribute not exist in %s\n", "SetAttribute");
        return false;
    }
    Image::SetErrorType(0);
    if (!SetIOFromFile(fileptr.get(), offset)) {
        kiv_quv_printf("SetIOFromFile() failed in %s\n", "SetAttribute");
        return false;
    }
    bool ok = SetAttributeInfo(fileptr.get(), attr);
    if (!ok) kiv_quv_printf("SetAttributeInfo() failed in %s\n", "SetAttribute");
    // Runs after a failure as well, since memory taken before an error jump is still held by
    // m_dinfo.
    jpeg_destroy_decompress(&m_dinfo);
    if (ok) images->Init(1, 1);
    return ok;
}

bool ImageJpg::SetAttribute(BufferPtr buffptr, ImageAttribute* attr, ImageArray* images,
                            ImageArray*) {
    thread::ScopedLock<thread::Mutex> lock(m_mutex);
    if (!buffptr || !buffptr->GetAddr() || buffptr->GetSize() == 0 || !attr) {
        kiv_quv_printf("buffer or image attribute not exist in %s\n", "SetAttribute");
        return false;
    }
    Image::SetErrorType(0);
    SetIOFromBuffer(buffptr.get());
    bool ok = SetAttributeInfo(nullptr, attr);
    if (!ok) kiv_quv_printf("SetAttributeInfo() error in %s\n", "SetAttribute");
    jpeg_destroy_decompress(&m_dinfo);
    if (ok) images->Init(1, 1);
    return ok;
}

// Both axes share one denominator, so the smaller of the two is used and neither side drops below
// the request. For 1000x600 and a request of 200x200 the axes allow 4 and 2; the result is 2 and
// 500x300.
ImageExtent ImageJpg::RequestRes(const ImageExtent& original, const ImageExtent& request) {
    if (original.w < request.w || original.h < request.h) {
        m_scaledenom = 1;
        return original;
    }
    int32_t sx = Denominator(original.w, request.w);
    int32_t sy = Denominator(original.h, request.h);
    m_scaledenom = sx < sy ? sx : sy;
    return {CeilDiv(original.w, m_scaledenom), CeilDiv(original.h, m_scaledenom)};
}

// Sets m_scaledenom for the next decode and returns the size that decode will give. On an argument
// error both the denominator and the answer keep their old values.
bool ImageJpg::RequestRes(const ImageExtent& original, const ImageRect& subrect,
                          const ImageExtent& request, ImageExtent* answer) {
    if (original.w < 1 || original.h < 1 || request.w < 1 || request.h < 1 ||
        subrect.extent.w < 1 || subrect.extent.h < 1) {
        kiv_quv_printf("subimage argument error in %s\n", "RequestRes");
        return false;
    }
    if (subrect.origin == ImagePoint{} && subrect.extent == original) {
        if (request == original) {
            m_scaledenom = 1;
            *answer = original;
        } else {
            *answer = RequestRes(original, request);
        }
        return true;
    }
    // A sub-rectangle smaller than the request on either axis is decoded unscaled, as scaling here
    // only reduces.
    if (subrect.extent.w < request.w || subrect.extent.h < request.h) {
        m_scaledenom = 1;
        *answer = subrect.extent;
        return true;
    }
    // Finds how large the whole image must be for the sub-rectangle to reach the request, rounded
    // up. With an image width of 1000, a sub-rectangle of 500 and a request of 125 this is 250,
    // which allows a denominator of 4 and yields 125.
    auto needed = [](int32_t size, int32_t req, int32_t sub) {
        float v = float(size) * (float(req) / float(sub));
        int32_t i = int32_t(v);
        return float(i) != v ? i + 1 : i;
    };
    int32_t nw = needed(original.w, request.w, subrect.extent.w);
    int32_t nh = needed(original.h, request.h, subrect.extent.h);
    if (original.w < nw || original.h < nh) {
        m_scaledenom = 1;
    } else {
        int32_t sx = Denominator(original.w, nw), sy = Denominator(original.h, nh);
        m_scaledenom = sx < sy ? sx : sy;
    }
    *answer = {CeilDiv(subrect.extent.w, m_scaledenom), CeilDiv(subrect.extent.h, m_scaledenom)};
    return true;
}

bool ImageJpg::DecompressImage(ImageAttribute* attr, ImageArray* images,
                               DecodeCancelFunc cancelfunc, void* userdata) {
    // The jump target set in SetAttributeInfo died when that method returned, so each decode
    // method has to set its own before it calls the library.
    if (int code = kiv_quv_setjmp(m_errmanager.setjmp_buffer)) {
        kiv_quv_printf("setjmp() error %d in %s\n", code, "DecompressImage");
        SetJpgErrorType(code);
        return false;
    }
    // Scale and colour space must be set before jpeg_start_decompress, and the row buffer is sized
    // after it, when the output width and component count are final.
    m_dinfo.scale_num = 1;
    m_dinfo.scale_denom = unsigned(m_scaledenom);
    AskForRgba(&m_dinfo);
    jpeg_calc_output_dimensions(&m_dinfo);
    jpeg_start_decompress(&m_dinfo);
    int components = m_dinfo.output_components;
    J_COLOR_SPACE space = m_dinfo.out_color_space;
    JSAMPARRAY row =
        (*m_dinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&m_dinfo), JPOOL_IMAGE,
                                     m_dinfo.output_width * unsigned(components), 1);
    auto* dst = static_cast<unsigned char*>(images->GetBuffer(0)->buff);
    uint64_t pitch = attr->GetMemPitch(0);
    ImageExtent e = attr->GetExtent();
    // The element holds the attribute's extent: never write past it.
    int32_t width = int32_t(m_dinfo.output_width) < e.w ? int32_t(m_dinfo.output_width) : e.w;
    // Colour rows that fit the element are decoded straight into it.
    bool in_place = space == JCS_EXT_RGBA && width == int32_t(m_dinfo.output_width);
    while (m_dinfo.output_scanline < m_dinfo.output_height) {
        if (PollCancel(cancelfunc, userdata, "DecompressImage")) return false;
        // Taken before the read, because jpeg_read_scanlines advances output_scanline.
        uint32_t y = m_dinfo.output_scanline;
        if (in_place && int32_t(y) < e.h) {
            JSAMPROW target = dst + y * pitch;
            jpeg_read_scanlines(&m_dinfo, &target, 1);
            continue;
        }
        jpeg_read_scanlines(&m_dinfo, row, 1);
        // Rows below the element are still read and then dropped, since jpeg_finish_decompress
        // raises an error if scanlines remain.
        if (int32_t(y) >= e.h) continue;
        if (!ConvertRow(dst + y * pitch, row[0], width, components, space)) {
            kiv_quv_printf("format unsupported in %s\n", "DecompressImage");
            Image::SetErrorType(KIV_QUV_ERROR_IMAGE_UNSUPPORTED_FORMAT);
            return false;
        }
    }
    jpeg_finish_decompress(&m_dinfo);
    return true;
}

// Decodes from the top of the image, drops the rows above the sub-rectangle and copies only its
// columns from the rows inside. The element and sub-rectangle are checked before the library
// starts work.
bool ImageJpg::DecompressSubImage(ImageAttribute* attr, ImageArray* images,
                                  DecodeCancelFunc cancelfunc, void* userdata) {
    if (int code = kiv_quv_setjmp(m_errmanager.setjmp_buffer)) {
        kiv_quv_printf("setjmp() error %d in %s\n", code, "DecompressSubImage");
        SetJpgErrorType(code);
        return false;
    }
    ImageExtent e = attr->GetExtent();
    if (images->GetMax() != 1) {
        kiv_quv_printf("images array size error in %s\n", "DecompressSubImage");
        return false;
    }
    ImageBuffer* element = images->GetBuffer(0);
    if (!element->buff || element->size < uint64_t(e.w) * uint64_t(e.h) * 4) {
        kiv_quv_printf("input buffer size error in %s\n", "DecompressSubImage");
        return false;
    }
    m_dinfo.scale_num = 1;
    m_dinfo.scale_denom = unsigned(m_scaledenom);
    ImageRect sub = attr->GetSubRect();
    if (sub.IsEmpty()) {
        kiv_quv_printf("subrect region is empty\n");
        return false;
    }
    // Origin and extent are brought into scaled pixels separately, each rounded up. Origin x 300
    // and width 250 at a denominator of 4 become 75 and 63.
    int32_t d = m_scaledenom;
    int32_t ox = CeilDiv(sub.origin.x, d), oy = CeilDiv(sub.origin.y, d);
    int32_t ow = CeilDiv(sub.extent.w, d), oh = CeilDiv(sub.extent.h, d);
    AskForRgba(&m_dinfo);
    jpeg_calc_output_dimensions(&m_dinfo);
    jpeg_start_decompress(&m_dinfo);
    int components = m_dinfo.output_components;
    J_COLOR_SPACE space = m_dinfo.out_color_space;
    JSAMPARRAY row =
        (*m_dinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&m_dinfo), JPOOL_IMAGE,
                                     m_dinfo.output_width * unsigned(components), 1);
    int32_t out_w = int32_t(m_dinfo.output_width), out_h = int32_t(m_dinfo.output_height);
    if (ow > out_w) ow = out_w;
    if (oh > out_h) oh = out_h;
    // Rounding both values up can pass the edge by a pixel. In an image 1000 wide at a denominator
    // of 4, origin 751 and width 249 become 188 and 63, which end at 251 of 250, so the origin
    // moves back to 187 and the width is kept.
    if (ox + ow > out_w) {
        ox = out_w - ow;
        kiv_quv_printf("[%s:%d] subrect_width_end = %d, out_subrect.origin.x = %d\n",
                       "image_jpg.cpp", __LINE__, out_w, ox);
    }
    int32_t bottom = oy + oh;
    // The same correction for rows: the origin moves up, so the loop below still covers oh rows.
    if (bottom > out_h) {
        oy = out_h - oh;
        bottom = out_h;
        kiv_quv_printf("[%s:%d] subrect_height_end = %d, out_subrect.origin.y = %d\n",
                       "image_jpg.cpp", __LINE__, out_h, oy);
    }
    // The converted span is the output sub-rectangle's, bounded by the element's width.
    int32_t span = ow < e.w ? ow : e.w;
    auto* dst = static_cast<unsigned char*>(element->buff);
    uint64_t pitch = attr->GetMemPitch(0);
    // Scanlines come strictly in order, so the rows above the sub-rectangle have to be decoded to
    // get past them.
    while (int32_t(m_dinfo.output_scanline) < oy) {
        if (PollCancel(cancelfunc, userdata, "DecompressSubImage")) return false;
        jpeg_read_scanlines(&m_dinfo, row, 1);
    }
    while (int32_t(m_dinfo.output_scanline) < bottom) {
        if (PollCancel(cancelfunc, userdata, "DecompressSubImage")) return false;
        int32_t y = int32_t(m_dinfo.output_scanline) - oy;
        jpeg_read_scanlines(&m_dinfo, row, 1);
        if (y >= e.h) continue;
        // The source offset counts samples, hence the factor of components. As ox + ow is at most
        // the output width and the span at most ow, the read stays inside the row.
        if (!ConvertRow(dst + uint64_t(y) * pitch, row[0] + size_t(ox) * unsigned(components), span,
                        components, space)) {
            kiv_quv_printf("format unsupported in %s\n", "DecompressSubImage");
            Image::SetErrorType(KIV_QUV_ERROR_IMAGE_UNSUPPORTED_FORMAT);
            return false;
        }
    }
    // Colour images stop here: jpeg_abort gives up the remaining rows, whereas
    // jpeg_finish_decompress would demand them.
    if (space == JCS_EXT_RGBA) {
        jpeg_abort(reinterpret_cast<j_common_ptr>(&m_dinfo));
        return true;
    }
    // For the other colour spaces the rest is read and dropped so that jpeg_finish_decompress can
    // succeed.
    while (m_dinfo.output_scanline < m_dinfo.output_height) {
        if (PollCancel(cancelfunc, userdata, "DecompressSubImage")) return false;
        jpeg_read_scanlines(&m_dinfo, row, 1);
    }
    jpeg_finish_decompress(&m_dinfo);
    return true;
}

// Expects the I/O record to be freshly set. A null file selects the memory source. It is the one
// place where a decode's m_dinfo is destroyed, which covers success, failure and cancellation
// alike.
bool ImageJpg::Decode(File* file, ImageAttribute* attr, ImageArray* images,
                      DecodeCancelFunc cancelfunc, void* userdata) {
    bool ok = SetAttributeInfo(file, nullptr);
    if (!ok) {
        kiv_quv_printf("SetAttributeInfo() error in %s\n", "LoadImage");
    } else if (attr->GetSubRect() == ImageRect(attr->GetOriginalExtent())) {
        // Taken when the sub-rectangle equals the original extent; scaling is applied on this path
        // too.
        ok = DecompressImage(attr, images, cancelfunc, userdata);
        if (!ok) kiv_quv_printf("DecompressImage() error in %s\n", "LoadImage");
    } else {
        ok = DecompressSubImage(attr, images, cancelfunc, userdata);
        if (!ok) kiv_quv_printf("DecompressSubImage() error in %s\n", "LoadImage");
    }
    jpeg_destroy_decompress(&m_dinfo);
    return ok;
}

namespace {

// Checks the element before any input is read. The product is formed in 64 bits, as 40000 x 30000
// x 4 is 4800000000 and would wrap in 32.
bool CheckElement(ImageAttribute* attr, ImageArray* images) {
    if (images->GetMax() != 1) {
        kiv_quv_printf("images array size error in %s\n", "LoadImage");
        return false;
    }
    ImageBuffer* b = images->GetBuffer(0);
    ImageExtent e = attr->GetExtent();
    if (!b->buff || b->size < uint64_t(e.w) * uint64_t(e.h) * 4) {
        kiv_quv_printf("images buffer error in %s\n", "LoadImage");
        return false;
    }
    return true;
}

}  // namespace

bool ImageJpg::LoadImageFromFile(FilePtr fileptr, size_t offset, size_t, ImageAttribute* attr,
                                 ImageArray* images, ImageArray*, DecodeCancelFunc cancelfunc,
                                 void* userdata) {
    thread::ScopedLock<thread::Mutex> lock(m_mutex);
    if (!images || !attr) {
        kiv_quv_printf("images or image attribute not exist in %s\n", "LoadImageFromFile");
        return false;
    }
    Image::SetErrorType(0);
    if (!CheckElement(attr, images)) return false;
    // The header pass moved the file position, so it must be set to the offset again before
    // decoding.
    if (!SetIOFromFile(fileptr.get(), offset)) {
        kiv_quv_printf("SetIOFromFile() failed in %s\n", "LoadImageFromFile");
        return false;
    }
    return Decode(fileptr.get(), attr, images, cancelfunc, userdata);
}

bool ImageJpg::LoadImageFromBuffer(BufferPtr buffptr, ImageAttribute* attr, ImageArray* images,
                                   ImageArray*, DecodeCancelFunc cancelfunc, void* userdata) {
    thread::ScopedLock<thread::Mutex> lock(m_mutex);
    if (!images || !attr || !buffptr || !buffptr->GetAddr() || buffptr->GetSize() == 0) {
        kiv_quv_printf("images or image attribute not exist in %s\n", "LoadImageFromBuffer");
        return false;
    }
    Image::SetErrorType(0);
    if (!CheckElement(attr, images)) return false;
    // Needed for each load, since the memory source advances the pointer kept in the record.
    SetIOFromBuffer(buffptr.get());
    return Decode(nullptr, attr, images, cancelfunc, userdata);
}

}  // namespace quv::image
