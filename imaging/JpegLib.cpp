#include "imaging/JpegLib.h"

#include "imaging/ImagingEngine.h"

#include <jerror.h>

namespace kestrim::imaging {
namespace {

JpegErrorState& stateOf(j_common_ptr cinfo) {
    return *reinterpret_cast<JpegErrorState*>(cinfo->err);
}

[[noreturn]] void jumpOut(j_common_ptr cinfo, int status) {
    JpegErrorState& state = stateOf(cinfo);
    state.status = status;
    std::longjmp(state.jump, 1);
}

// Running out of the memory budget means a picture too large to take, not a damaged one.
[[noreturn]] void onError(j_common_ptr cinfo) {
    const int code = cinfo->err->msg_code;
    const bool overBudget = code == JERR_OUT_OF_MEMORY || code == JERR_NO_BACKING_STORE;
    jumpOut(cinfo, overBudget ? errorTooLarge : errorCorruptImage);
}

// Warnings that mean picture data was lost or made up. libjpeg would carry on and paint the gap
// grey; we refuse the file instead, so a broken original is never replaced by a damaged copy.
// Harmless warnings (extra bytes between markers, odd JFIF versions, bad ICC chunks) pass.
bool losesPictureData(int code) {
    switch (code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_MUST_RESYNC:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_NOT_SEQUENTIAL:
    case JWRN_BOGUS_PROGRESSION:
        return true;
    default:
        return false;
    }
}

void onMessage(j_common_ptr cinfo, int level) {
    if (level >= 0)
        return; // trace messages
    JpegErrorState& state = stateOf(cinfo);
    const int code = cinfo->err->msg_code;
    if (code == JWRN_JPEG_EOF)
        state.ranOutOfData = true;
    if (losesPictureData(code))
        jumpOut(cinfo, errorCorruptImage);
}

void onProgress(j_common_ptr cinfo) {
    auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    JpegErrorState& state = stateOf(cinfo);
    if (cinfo->is_decompressor && d->progressive_mode && d->input_scan_number > state.scanLimit)
        jumpOut(cinfo, errorTooLarge);
}

void setUp(JpegErrorState& state) {
    jpeg_std_error(&state.mgr);
    state.mgr.error_exit = onError;
    state.mgr.emit_message = onMessage;
}

} // namespace

int guardedCall(JpegErrorState& state, void (*step)(void*), void* context) {
    state.status = 0;
    if (setjmp(state.jump))
        return state.status != 0 ? state.status : errorCorruptImage;
    step(context);
    return 0;
}

JpegDecompressor::JpegDecompressor() {
    setUp(errors_);
    info_.err = &errors_.mgr;
    createStatus_ = run([this] { jpeg_create_decompress(&info_); });
}

JpegDecompressor::~JpegDecompressor() {
    jpeg_destroy_decompress(&info_);
}

void JpegDecompressor::limitScans(int scans) {
    errors_.scanLimit = scans;
    errors_.progress.progress_monitor = onProgress;
    info_.progress = &errors_.progress;
}

JpegCompressor::JpegCompressor() {
    setUp(errors_);
    info_.err = &errors_.mgr;
    createStatus_ = run([this] { jpeg_create_compress(&info_); });
}

JpegCompressor::~JpegCompressor() {
    jpeg_destroy_compress(&info_);
}

} // namespace kestrim::imaging
