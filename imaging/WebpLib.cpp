/*
 * Ties each library object's set-up to a constructor and its release to the destructor. A refused
 * allocation does not throw but leaves a null handle for the caller to test, and the libraries'
 * delete functions accept null.
 */
#include "imaging/WebpLib.h"

namespace kestrim::imaging {

WebpPicture::WebpPicture() : ok_(WebPPictureInit(&picture_) != 0) {}

WebpPicture::~WebpPicture() {
    // Only a picture that the library has set up is handed back to it for freeing.
    if (ok_)
        WebPPictureFree(&picture_);
}

WebpMemoryOutput::WebpMemoryOutput() {
    WebPMemoryWriterInit(&writer_);
}

WebpMemoryOutput::~WebpMemoryOutput() {
    WebPMemoryWriterClear(&writer_);
}

// The picture keeps a pointer to `writer_`, so this object must stay alive until the encode ends.
void WebpMemoryOutput::attach(WebPPicture& picture) {
    picture.writer = WebPMemoryWrite;
    picture.custom_ptr = &writer_;
}

WebpData::WebpData() {
    WebPDataInit(&data_);
}

WebpData::~WebpData() {
    WebPDataClear(&data_);
}

WebpMux::WebpMux() : mux_(WebPMuxNew()) {}

WebpMux::~WebpMux() {
    WebPMuxDelete(mux_);
}

// `data` may go out of scope here, but the demuxer goes on pointing into `bytes`.
WebpDemuxer::WebpDemuxer(std::string_view bytes) {
    const WebPData data = webpDataOf(bytes);
    demuxer_ = WebPDemux(&data);
}

WebpDemuxer::~WebpDemuxer() {
    WebPDemuxDelete(demuxer_);
}

WebpAnimationEncoder::WebpAnimationEncoder(int width, int height, const WebPAnimEncoderOptions& options)
    : encoder_(WebPAnimEncoderNew(width, height, &options)) {}

WebpAnimationEncoder::~WebpAnimationEncoder() {
    WebPAnimEncoderDelete(encoder_);
}

WebpAnimationDecoder::WebpAnimationDecoder(std::string_view bytes, const WebPAnimDecoderOptions& options) {
    const WebPData data = webpDataOf(bytes);
    decoder_ = WebPAnimDecoderNew(&data, &options);
}

WebpAnimationDecoder::~WebpAnimationDecoder() {
    WebPAnimDecoderDelete(decoder_);
}

// Borrowed bytes: never pass the result to WebPDataClear, which would free them.
WebPData webpDataOf(std::string_view bytes) {
    return WebPData{reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

} // namespace kestrim::imaging
